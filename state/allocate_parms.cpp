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

  zero0(s);
  zero1(s);
  zero2(s);
  zeroini(s);
}

std::size_t state_bytes(const ModelState& s) {
  std::size_t total = s.pest_in_use.bytes();
  s.visit_record_gauge_reach([&total](const auto& array) { total += array.bytes(); });
  return total;
}

}  // namespace vorn
