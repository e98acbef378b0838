#pragma once
// The search controls the search tests start from.
#include "analysis/analysis.hpp"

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

}  // namespace vorn::testing
