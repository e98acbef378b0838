#include "state/model_state.hpp"

namespace vorn {

void allocate_parms(ModelState& s) {
  s.hyd_var_count = 33;
  s.hru_output_var_count = 68;
  s.reach_output_var_count = 42;
  s.subbasin_output_var_count = 17;
  s.basin_summary_var_count = 112;

  // HRU numbers printed: 20 from "file.cio", or every HRU.
  s.max_print_hrus = s.max_hrus > 20 ? s.max_hrus : 20;

  s.allocate_record_gauge_reach(s);
  s.allocate_subbasin(s);
  s.allocate_soil_layer(s);
  s.allocate_reservoir(s);
  s.allocate_database(s);
  s.allocate_schedule(s);
  s.allocate_command_hydrograph(s);
  s.allocate_hru_water(s);
  s.allocate_hru_impoundment(s);
  s.allocate_hru_plant(s);
  s.allocate_hru_subdaily(s);
  s.allocate_hru_table(s);
  s.allocate_record_load(s);
  s.allocate_calendar_basin(s);
  s.allocate_text_tables(s);

  zero0(s);
  zero1(s);
  zero2(s);
  zeroini(s);
}

std::size_t state_bytes(const ModelState& s) {
  std::size_t total = 0;
  const auto add = [&total](const auto& array) { total += array.bytes(); };
  s.visit_arrays(add);
  s.visit_text_tables(add);
  s.visit_run_control(add);
  return total;
}

}  // namespace vorn
