#pragma once
// The search controls and files the search tests start from.
#include "analysis/analysis.hpp"
#include "state/model_state.hpp"

namespace vorn::testing {

// Two complexes of five points (two parameters), sub-complexes of three, the first two
// objectives in the criterion, chi-square selection at 90 %.
inline SearchControls two_complex_controls() {
  SearchControls c;
  c.cal_max_trials = 4000;
  c.cal_stop_loops = 5;
  c.cal_stop_fraction = 0.0001;
  c.cal_complex_count = 2;
  c.cal_random_seed = 1969;
  c.cal_complex_points = 5;
  c.cal_subcomplex_points = 3;
  c.cal_evolution_steps = 5;
  c.cal_unc_method = 1;
  c.cal_unc_level = 1;
  c.cal_goc_objective_count = 2;
  c.cal_bayes_intervals = 10;
  return c;
}

// The files a search and its analysis write, opened on their units as the method opens them,
// with parasolout.out as the report.
inline void open_search_files(ModelState& s) {
  s.cal_report_unit = 18011;
  s.units.open_write(18011, "parasolout.out");
  open_parasol_run_files(s);
}

}  // namespace vorn::testing
