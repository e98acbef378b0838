#pragma once
// Dimension counts of the basin (set by the sizing pass) and the fixed sizes that
// allocate_parms sets; every array of the model state takes its extents from here.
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

}  // namespace vorn
