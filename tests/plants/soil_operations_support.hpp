#pragma once
// One HRU (number 2 of two) for the tests of the soil operations: three soil layers ending at
// 10, 300 and 1000 mm, two rotation years of three operation slots, two fertilisers, two
// tillage implements and two pesticides in the databases (pesticide 2 simulated as number 1),
// and sums of its nitrogen and phosphorus pools for balances; plus a day loop for the
// operations that run over several days, with the year end between two years.
#include <functional>
#include <memory>
#include <vector>

#include "plants/plants.hpp"
#include "sim/simulate.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {

inline constexpr integer kHru = 2;

inline std::unique_ptr<ModelState> soil_operations_state() {
  auto s = sized_state([](Dimensions& d) {
    d.max_hrus = 2;
    d.max_soil_layers = 3;
    d.max_rotation_years = 2;
    operation_slots(d, 3);
    d.max_grazings_per_year = 3;
    d.max_crops_per_year = 2;
    d.max_fertilizer_db = 2;
    d.max_tillage_db = 2;
    d.max_pesticide_db = 2;
    d.max_pesticides_used = 2;
  });
  s->current_hru = kHru;
  s->year_index = 2;
  s->skip_years = 1;
  s->pesticide_count = 1;
  s->pesticide_db_index(1) = 2;
  s->pest_sim_index(2) = 1;
  s->bsn_bact_active_frac = 0.15f;
  s->hru_area_frac(kHru) = 0.25f;
  s->hru_layer_count(kHru) = 3;
  s->sol_depth(1, kHru) = 10.0f;
  s->sol_depth(2, kHru) = 300.0f;
  s->sol_depth(3, kHru) = 1000.0f;
  s->hru_rotation_years(kHru) = 2;
  for (integer y = 1; y <= 2; ++y)
    for (integer k = 1; k <= 3; ++k) {
      // Unfilled slots never fall due, as the management reader leaves them.
      s->sched_cfrt_hu_frac(y, k, kHru) = 300.0f;
      s->sched_cpst_hu_frac(y, k, kHru) = 300.0f;
      s->sched_graze_hu_frac(y, k, kHru) = 300.0f;
      s->sched_fert_hu_frac(y, k, kHru) = 300.0f;
    }
  s->hru_fert_index(kHru) = 1;
  s->hru_pest_index(kHru) = 1;
  s->hru_cfrt_index(kHru) = 1;
  s->hru_cpst_index(kHru) = 1;
  s->hru_graze_index(kHru) = 1;
  return s;
}

// Fertiliser f of the database with its nutrient fractions and no bacteria.
struct Fertiliser {
  real min_n = 0.0f, nh4 = 0.0f, org_n = 0.0f, min_p = 0.0f, org_p = 0.0f;
  real bact_p = 0.0f, bact_lp = 0.0f, sol_frac = 0.0f;
};
inline void set_fertiliser(ModelState& s, integer f, const Fertiliser& m) {
  s.fert_min_n_frac(f) = m.min_n;
  s.fert_nh4_frac(f) = m.nh4;
  s.fert_org_n_frac(f) = m.org_n;
  s.fert_min_p_frac(f) = m.min_p;
  s.fert_org_p_frac(f) = m.org_p;
  s.fert_bact_p(f) = m.bact_p;
  s.fert_bact_lp(f) = m.bact_lp;
  s.fert_bact_sol_frac(f) = m.sol_frac;
}

// Nitrogen and phosphorus of the HRU's soil in the pools the operations add to or mix, kg/ha.
inline double soil_n(const ModelState& s, integer j = kHru) {
  double n = 0.0;
  for (integer l = 1; l <= s.hru_layer_count(j); ++l)
    n += static_cast<double>(s.sol_no3(l, j)) + s.sol_nh4(l, j) + s.sol_orgn_fresh(l, j) +
         s.sol_orgn_active(l, j) + s.sol_orgn_stable(l, j);
  return n;
}
inline double soil_p(const ModelState& s, integer j = kHru) {
  double p = 0.0;
  for (integer l = 1; l <= s.hru_layer_count(j); ++l)
    p += static_cast<double>(s.sol_solp(l, j)) + s.sol_orgp_fresh(l, j) + s.sol_orgp(l, j) +
         s.sol_minp_active(l, j) + s.sol_minp_stable(l, j);
  return p;
}

// Calls `routine` for the HRU on each day of year from `first` to `last` of the current year,
// with the HRU-day values of the fertiliser operations cleared before each day as the
// HRU-day reset clears them, and `after` called after each day.
inline void run_days(ModelState& s, integer first, integer last,
                     const std::function<void(ModelState&)>& routine,
                     const std::function<void(integer day)>& after = {}) {
  for (integer day = first; day <= last; ++day) {
    s.day_of_year = day;
    s.cfrt_n_day = s.cfrt_p_day = s.graze_n_day = s.graze_p_day = 0.0f;
    s.fert_n_day = s.fert_p_day = 0.0f;
    routine(s);
    if (after) after(day);
  }
}

// The year end as the year loop runs it for the schedule: the next rotation year, the next
// year of the run, and the yearly reset of the operation pointers.
inline void next_year(ModelState& s, integer j = kHru) {
  s.hru_rot_year(j) = s.hru_rot_year(j) % s.hru_rotation_years(j) + 1;
  s.year_index += 1;
  sim_inityr(s);
}

}  // namespace vorn::testing
