#include "plants/ground_cover.hpp"
#include "plants/schedule_due.hpp"
#include "state/heat_trigger.hpp"

namespace vorn {

namespace {

// A day of the running operation of slot k of rotation year y: the spraying when its interval
// is up, and the end of the operation after its last day. Out of line, so that the test of the
// usual day, when nothing runs or starts, saves no registers for it.
[[gnu::noinline]] void conapply_running(ModelState& s, integer j, integer y, integer k) {
  if (s.hru_cpst_days_since(j) != s.sched_cpst_freq(y, k, j)) {
    ++s.hru_cpst_days_since(j);
  } else {
    s.hru_cpst_days_since(j) = 1;
    spray_pesticide(s, j, s.sched_cpst_id(y, k, j), s.sched_cpst_amount(y, k, j));
  }

  if (operation_over(s.hru_cpst_days(j), s.sched_cpst_days(y, k, j))) {
    s.hru_cpst_active(j) = 0;
    s.hru_cpst_days(j) = 0;
    s.hru_cpst_days_since(j) = 0;
    // An operation carried over from an earlier year leaves the new year at its first slot.
    if (s.hru_cpst_op_start(j) == s.year_index) ++s.hru_cpst_index(j);
  }
}

}  // namespace

// Continuous pesticide application of the current HRU: an operation starts on or after its day,
// or once the plant's heat units pass its trigger, and sprays every few days for its duration.
// A running operation keeps the rotation year and slot it started with, also past the year end,
// where the yearly reset already moved the pointer back to 1.
void conapply(ModelState& s) {
  const integer j = s.current_hru;
  if (s.hru_cpst_active(j) == 1) {
    ++s.hru_cpst_days(j);
    conapply_running(s, j, s.hru_cpst_op_year(j), s.hru_cpst_op_slot(j));
    return;
  }
  const integer y = s.hru_rot_year(j);
  const integer k = s.hru_cpst_index(j);
  const DueSlot start = due_cpst(s, y, k, j);
  const bool due = (start.day >= 1 && s.day_of_year >= start.day) ||
                   heat_units_passed(s.hru_phu_frac(j), start.hu_frac);
  if (!due) return;
  s.hru_cpst_active(j) = 1;
  s.hru_cpst_days(j) = 1;
  s.hru_cpst_days_since(j) = s.sched_cpst_freq(y, k, j);
  s.hru_cpst_op_year(j) = y;
  s.hru_cpst_op_slot(j) = k;
  s.hru_cpst_op_start(j) = s.year_index;
  conapply_running(s, j, y, k);
}

}  // namespace vorn
