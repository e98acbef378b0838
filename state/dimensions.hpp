#pragma once
// Dimension counts of the basin (set by the sizing pass) and the fixed sizes that
// allocate_parms sets; every array of the model state takes its extents from here.
#include <string_view>

#include "state/arrays.hpp"

namespace vorn {

struct Dimensions {
  integer max_subbasins = 0;
  integer max_hrus = 0;
  integer max_reaches = 0;
  integer max_reservoirs = 0;
  integer max_rechour_inputs = 0;
  integer max_recmon_inputs = 0;
  integer max_recyear_inputs = 0;
  integer max_recday_inputs = 0;
  integer max_reccnst_inputs = 0;
  integer max_autocal_inputs = 0;
  integer max_hyd_storage = 0;
  // Entries of the command table: one per configuration line (closing line included).
  // Locations and lines are counted apart because transfer lines add lines, not
  // locations; the command-table arrays take the larger of the two.
  integer max_command_lines = 0;
  integer max_crop_db = 0;
  integer max_tillage_db = 0;
  integer max_pesticide_db = 0;
  integer max_fertilizer_db = 0;
  integer max_urban_db = 0;
  integer max_pesticides_used = 0;
  integer max_soil_layers = 0;
  integer max_rotation_years = 0;
  integer max_crops_per_year = 0;
  integer max_ops_per_year = 0;
  // Slots of each operation kind in a rotation year: 1 + the most records of its operation code
  // that fill slots in one rotation year of any HRU (fertilisations and automatic fertilisations
  // only with a fertiliser number). An auto-irrigation or pothole record also fills the slot after
  // its own, and the "next" slot after the last record is read as the one not yet due, so every
  // slot an HRU uses lies within these; each is at most max_ops_per_year.
  integer max_irr_slots = 0;        // code 2, scheduled irrigation
  integer max_fert_slots = 0;       // code 3
  integer max_pest_slots = 0;       // code 4
  integer max_till_slots = 0;       // code 6
  integer max_auto_irr_slots = 0;   // code 10
  integer max_auto_fert_slots = 0;  // code 11
  integer max_sweep_slots = 0;      // code 12
  integer max_pot_slots = 0;        // code 13, pothole release or impound
  integer max_cfrt_slots = 0;       // code 14, continuous fertilisation
  integer max_cpst_slots = 0;       // code 15, continuous pesticide
  // Crop slots up to the last one a planting (code 1) opens: 1 + the plantings of a rotation
  // year. The curve numbers of plantings and of harvest-and-kill lie at these crop slots.
  integer max_planting_slots = 0;
  integer max_grazings_per_year = 0;
  integer max_harvests_per_year = 0;
  integer max_years = 0;
  integer max_steps_per_day = 0;
  integer max_climate_gauges = 0;
  integer max_print_hrus = 0;

  // Fixed sizes.
  integer hyd_var_count = 0;
  integer hru_output_var_count = 0;
  integer reach_output_var_count = 0;
  integer subbasin_output_var_count = 0;
  integer basin_summary_var_count = 0;

  // Extent of the arrays written at reach numbers and at subbasin numbers: room for both.
  integer subbasins_or_reaches() const {
    return max_subbasins > max_reaches ? max_subbasins : max_reaches;
  }

  // Extent of the command-table arrays.
  integer command_table_size() const {
    return max_command_lines > max_hyd_storage ? max_command_lines : max_hyd_storage;
  }
};

// The operation-slot counts with the operation code whose records fill them, for the sizing
// pass and its checks.
struct OperationSlotCount {
  int code;
  std::string_view name;
  integer Dimensions::*count;
};
inline constexpr OperationSlotCount kOperationSlotCounts[] = {
    {1, "max_planting_slots", &Dimensions::max_planting_slots},
    {2, "max_irr_slots", &Dimensions::max_irr_slots},
    {3, "max_fert_slots", &Dimensions::max_fert_slots},
    {4, "max_pest_slots", &Dimensions::max_pest_slots},
    {6, "max_till_slots", &Dimensions::max_till_slots},
    {10, "max_auto_irr_slots", &Dimensions::max_auto_irr_slots},
    {11, "max_auto_fert_slots", &Dimensions::max_auto_fert_slots},
    {12, "max_sweep_slots", &Dimensions::max_sweep_slots},
    {13, "max_pot_slots", &Dimensions::max_pot_slots},
    {14, "max_cfrt_slots", &Dimensions::max_cfrt_slots},
    {15, "max_cpst_slots", &Dimensions::max_cpst_slots},
};

}  // namespace vorn
