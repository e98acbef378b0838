#include "plants/ground_cover.hpp"
#include "plants/schedule_due.hpp"
#include "state/heat_trigger.hpp"

namespace vorn {

namespace {

// A day of the running operation of slot k of rotation year y: the application when its
// interval is up, and the end of the operation after its last day. Out of line, so that the
// test of the usual day, when nothing runs or starts, saves no registers for it.
[[gnu::noinline]] void confert_running(ModelState& s, integer j, integer y, integer k) {
  if (s.hru_cfrt_days_since(j) != s.sched_cfrt_freq(y, k, j)) {
    ++s.hru_cfrt_days_since(j);
  } else {
    const integer f = s.sched_cfrt_id(y, k, j);
    const real mass = s.sched_cfrt_amount(y, k, j);  // kg/ha
    surface_fertiliser(s, j, mass, f);
    s.hru_cfrt_days_since(j) = 1;
    s.cfrt_n_day += fertiliser_n(s, mass, f);
    s.cfrt_p_day += fertiliser_p(s, mass, f);
    add_basin_fertiliser(s, j, mass, f);
  }

  if (operation_over(s.hru_cfrt_days(j), s.sched_cfrt_days(y, k, j))) {
    s.hru_cfrt_active(j) = 0;
    s.hru_cfrt_days(j) = 0;
    s.hru_cfrt_days_since(j) = 0;
    // An operation carried over from an earlier year leaves the new year at its first slot.
    if (s.hru_cfrt_op_start(j) == s.year_index) ++s.hru_cfrt_index(j);
  }
}

}  // namespace

// Continuous fertilisation of the current HRU: an operation starts on or after its day, or once
// the plant's heat units pass its trigger, and then puts its material on the surface layer every
// few days for its duration. A running operation keeps the rotation year and slot it started
// with, also past the year end, where the yearly reset already moved the pointer back to 1.
void confert(ModelState& s) {
  const integer j = s.current_hru;
  if (s.hru_cfrt_active(j) == 1) {
    ++s.hru_cfrt_days(j);
    confert_running(s, j, s.hru_cfrt_op_year(j), s.hru_cfrt_op_slot(j));
    return;
  }
  const integer y = s.hru_rot_year(j);
  const integer k = s.hru_cfrt_index(j);
  const DueSlot start = due_cfrt(s, y, k, j);
  const bool due = (start.day >= 1 && s.day_of_year >= start.day) ||
                   heat_units_passed(s.hru_phu_frac(j), start.hu_frac);
  if (!due) return;
  s.hru_cfrt_active(j) = 1;
  s.hru_cfrt_days(j) = 1;
  s.hru_cfrt_days_since(j) = s.sched_cfrt_freq(y, k, j);
  s.hru_cfrt_op_year(j) = y;
  s.hru_cfrt_op_slot(j) = k;
  s.hru_cfrt_op_start(j) = s.year_index;
  confert_running(s, j, y, k);
}

}  // namespace vorn
