#pragma once
// The plant code of the HRU's current crop slot and its pothole state in force, read through
// the HRU's kept copy of them (CurrentSlots, state/schedule_due.hpp). The schedule tables have
// the HRU last, so each direct read is a cache line of its own. Each read returns exactly what
// the table holds at the HRU's rotation year and pointer, and reads it at that index when the
// copy does not hold it, so a pointer outside a table is checked as a direct read is.
#include <cstdio>
#include <cstdlib>

#include "state/model_state.hpp"

namespace vorn {
namespace current_detail {

#if defined(VORN_CHECKED)
// A table written while the HRU's copy of its entry was held.
[[noreturn]] inline void stale_entry(const char* table, integer y, integer k, integer j) {
  std::fprintf(stderr, "vorn2003: %s(%d, %d, %d) changed after it was kept for the HRU-day\n",
               table, y, k, j);
  std::fflush(stderr);
  std::abort();
}
#endif

// HRU j's copy, holding the entries of rotation year y read in this year of this pass;
// nullptr for a state without copies.
[[gnu::always_inline]] inline CurrentSlots* current_slots(const ModelState& s, integer y,
                                                          integer j) {
  if (j < 1 || j > s.hru_sched_now.extent()) return nullptr;
  CurrentSlots& now = s.hru_sched_now(j);
  if (now.year != y || now.run_year != s.year_index || now.run != s.current_run) {
    now = CurrentSlots{};
    now.year = y;
    now.run_year = s.year_index;
    now.run = s.current_run;
  }
  return &now;
}

}  // namespace current_detail

// The plant code of HRU j's current crop slot: sched_plant_code(hru_rot_year, hru_crop_index).
[[gnu::always_inline]] inline integer current_plant_code(const ModelState& s, integer j) {
  const integer y = s.hru_rot_year(j);
  const integer c = s.hru_crop_index(j);
  CurrentSlots* now = current_detail::current_slots(s, y, j);
  if (now == nullptr) return s.sched_plant_code(y, c, j);
  if (now->plant_slot != c) {
    now->plant_code = s.sched_plant_code(y, c, j);
    now->plant_slot = c;
  } else {
#if defined(VORN_CHECKED)
    if (s.sched_plant_code(y, c, j) != now->plant_code)
      current_detail::stale_entry(s.sched_plant_code.name(), y, c, j);
#endif
  }
  return now->plant_code;
}

// HRU j's pothole state in force, 0 impound or 1 release:
// sched_pot_action(hru_rot_year, hru_pothole_index).
[[gnu::always_inline]] inline integer current_pot_action(const ModelState& s, integer j) {
  const integer y = s.hru_rot_year(j);
  const integer p = s.hru_pothole_index(j);
  CurrentSlots* now = current_detail::current_slots(s, y, j);
  if (now == nullptr) return s.sched_pot_action(y, p, j);
  if (now->pot_slot != p) {
    now->pot_action = s.sched_pot_action(y, p, j);
    now->pot_slot = p;
  } else {
#if defined(VORN_CHECKED)
    if (s.sched_pot_action(y, p, j) != now->pot_action)
      current_detail::stale_entry(s.sched_pot_action.name(), y, p, j);
#endif
  }
  return now->pot_action;
}

}  // namespace vorn
