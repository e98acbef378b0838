#include "plants/ground_cover.hpp"
#include "plants/schedule_due.hpp"
#include "state/heat_trigger.hpp"

namespace vorn {

namespace {

// Takes `biomass_lost` kg/ha worth of nutrient at the optimal fraction from the plant's store,
// never below 0; returns what the store actually gave.
real take_from_plant(real& store, real biomass_lost, real optimal_frac) {
  real given = biomass_lost * optimal_frac;
  if (given > store) given = store;
  if (given < 0.0f) given = 0.0f;
  store -= given;
  if (store < 0.0f) store = 0.0f;
  return given;
}

// A day of the running grazing operation of slot k of rotation year y: the animals eat and
// trample while the biomass is above the HRU's floor, and the operation ends after its last
// day. Out of line, so that the test of the usual day, when nothing runs or starts, saves no
// registers for it.
[[gnu::noinline]] void graze_running(ModelState& s, integer j, integer y, integer k) {
  const real floor_bio = s.hru_graze_min_bio(j);  // kg/ha
  if (s.hru_biomass(j) > floor_bio) {
    const real start_bio = s.hru_biomass(j);
    const real n_opt = s.hru_plant_n_opt(j);
    const real p_opt = s.hru_plant_p_opt(j);

    // Eaten: the mass and its N and P leave the HRU.
    real bio = start_bio - s.sched_graze_eat(y, k, j);
    if (bio < floor_bio) bio = floor_bio;
    take_from_plant(s.hru_plant_n(j), start_bio - bio, n_opt);
    take_from_plant(s.hru_plant_p(j), start_bio - bio, p_opt);
    const real after_eating = bio;

    // Trampled: the mass becomes surface residue, down to the floor at most.
    const real trample = s.sched_graze_trample(y, k, j);
    bio -= trample;
    if (bio < floor_bio) {
      s.sol_residue(1, j) += after_eating - floor_bio;
      bio = floor_bio;
    } else {
      s.sol_residue(1, j) += trample;
    }
    if (s.sol_residue(1, j) < 0.0f) s.sol_residue(1, j) = 0.0f;
    if (bio < 0.0f) bio = 0.0f;
    s.hru_biomass(j) = bio;

    // The trampled mass's N and P become fresh organic matter of the surface layer: exactly
    // what the plant gave up, which is less than the optimal content when the plant is short.
    const real trampled = after_eating - bio;
    const real n_trampled = take_from_plant(s.hru_plant_n(j), trampled, n_opt);
    const real p_trampled = take_from_plant(s.hru_plant_p(j), trampled, p_opt);
    if (trampled > 0.0f) {
      s.sol_orgn_fresh(1, j) += n_trampled;
      s.sol_orgp_fresh(1, j) += p_trampled;
    }

    // Manure; fertiliser number 0 means the animals leave none.
    const integer f = s.sched_manure_id(y, k, j);
    const real manure = s.sched_manure_amount(y, k, j);  // kg/ha
    if (f >= 1) {
      surface_fertiliser(s, j, manure, f);
      s.graze_n_day += fertiliser_n(s, manure, f);
      s.graze_p_day += fertiliser_p(s, manure, f);
      add_basin_fertiliser(s, j, manure, f);
    }

    // Leaf area and development shrink with the biomass.
    if (start_bio > 1.0f) {
      s.hru_lai(j) = s.hru_lai(j) * bio / start_bio;
      s.hru_phu_frac(j) = s.hru_phu_frac(j) * bio / start_bio;
    } else {
      s.hru_lai(j) = 0.05f;
      s.hru_phu_frac(j) = 0.0f;
    }

    // Eaten and trampled mass counts as the yield of the rotation year's first crop slot.
    if (s.year_index > s.skip_years) s.sched_yield_sum(s.hru_rot_year(j), 1, j) += start_bio - bio;
  }

  if (operation_over(s.hru_graze_days(j), s.sched_graze_days(y, k, j))) {
    s.hru_graze_active(j) = 0;
    s.hru_graze_days(j) = 0;
    // An operation carried over from an earlier year leaves the new year at its first slot.
    if (s.hru_graze_op_start(j) == s.year_index) ++s.hru_graze_index(j);
  }
}

}  // namespace

// Grazing of the current HRU: an operation starts on or after its day, or once the plant's heat
// units pass its trigger, and lasts its number of days. On each of them, while the biomass is
// above the HRU's grazing floor, the animals eat and trample biomass and leave manure. A running
// operation keeps the rotation year and slot it started with, also past the year end.
void graze(ModelState& s) {
  const integer j = s.current_hru;
  if (s.hru_graze_active(j) == 1) {
    ++s.hru_graze_days(j);
    graze_running(s, j, s.hru_graze_op_year(j), s.hru_graze_op_slot(j));
    return;
  }
  const integer y = s.hru_rot_year(j);
  const integer k = s.hru_graze_index(j);
  // Past the last slot (the pointer moved on after an operation due by heat units alone)
  // there is no grazing to start.
  if (k > s.sched_graze_day.extent(2)) return;
  const DueSlot start = due_graze(s, y, k, j);
  const bool due = (start.day >= 1 && s.day_of_year >= start.day) ||
                   heat_units_passed(s.hru_phu_frac(j), start.hu_frac);
  if (!due) return;
  s.hru_graze_active(j) = 1;
  s.hru_graze_days(j) = 1;
  s.hru_graze_op_year(j) = y;
  s.hru_graze_op_slot(j) = k;
  s.hru_graze_op_start(j) = s.year_index;
  graze_running(s, j, y, k);
}

}  // namespace vorn
