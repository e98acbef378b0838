#pragma once
// The dates and heat-unit triggers that an HRU-day's due tests read, through the HRU's record
// of them (state/schedule_due.hpp): an entry is read from the schedule tables when the HRU's
// rotation year or pointer moved since it was kept, and comes from the record otherwise. Each
// read returns exactly what the tables hold at (year, slot, HRU), and reads them at the index
// the test gives, so a pointer outside a table is checked as a direct read is.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "state/model_state.hpp"

namespace vorn {
namespace due_detail {

[[gnu::always_inline]] inline DueSlot read_slot(const Array3<integer>& day,
                                                const Array3<real>& hu_frac, integer y, integer k,
                                                integer j) {
  DueSlot entry;
  entry.slot = k;
  entry.day = day(y, k, j);
  entry.hu_frac = hu_frac(y, k, j);
  return entry;
}

#if defined(VORN_CHECKED)
// A table written after the HRU-days began: the record would have tested what it held before.
[[noreturn]] inline void stale_entry(const char* table, integer y, integer k, integer j) {
  std::fprintf(stderr, "vorn2003: %s(%d, %d, %d) changed after it was kept for the due tests\n",
               table, y, k, j);
  std::fflush(stderr);
  std::abort();
}

inline bool same_bits(real a, real b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
#endif

// HRU j's record, holding the slots of rotation year y; nullptr for a state without records.
[[gnu::always_inline]] inline ScheduleDue* record(ModelState& s, integer y, integer j) {
  // One unsigned compare for 1 <= j <= extent: j <= 0 wraps to above any extent.
  if (static_cast<std::uint32_t>(j) - 1u >= static_cast<std::uint32_t>(s.hru_sched_due.extent()))
    return nullptr;
  ScheduleDue& due = s.hru_sched_due(j);
  if (due.year != y) {
    due.slots = DueSlots{};
    due.year = y;
  }
  return &due;
}

// Slot k of rotation year y of HRU j in the tables day and hu_frac, kept as `kind` in the
// record `due` that record(s, y, j) returned (nullptr: none): a routine that tests several
// kinds finds the record once.
[[gnu::always_inline]] inline DueSlot due_slot_in(ScheduleDue* due, DueSlot DueSlots::*kind,
                                                  const Array3<integer>& day,
                                                  const Array3<real>& hu_frac, integer y,
                                                  integer k, integer j) {
  if (due == nullptr) return read_slot(day, hu_frac, y, k, j);
  DueSlot& entry = due->slots.*kind;
  if (entry.slot != k) {
    entry = read_slot(day, hu_frac, y, k, j);
  } else {
#if defined(VORN_CHECKED)
    const DueSlot now = read_slot(day, hu_frac, y, k, j);
    if (now.day != entry.day) stale_entry(day.name(), y, k, j);
    if (!same_bits(now.hu_frac, entry.hu_frac)) stale_entry(hu_frac.name(), y, k, j);
#endif
  }
  return entry;
}

// Slot k of rotation year y of HRU j in the tables day and hu_frac, kept as `kind`. Forced
// inline: the kind is then a constant offset into the record, and the test a compare.
[[gnu::always_inline]] inline DueSlot due_slot(ModelState& s, DueSlot DueSlots::*kind,
                                               const Array3<integer>& day,
                                               const Array3<real>& hu_frac, integer y, integer k,
                                               integer j) {
  return due_slot_in(record(s, y, j), kind, day, hu_frac, y, k, j);
}

}  // namespace due_detail

// Each operation kind's slot k of rotation year y of HRU j: its day of year and heat-unit
// trigger as the schedule tables hold them.
[[gnu::always_inline]] inline DueSlot due_auto_irr(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::auto_irr, s.sched_auto_irr_day,
                              s.sched_auto_irr_hu_frac, y, k, j);
}
[[gnu::always_inline]] inline DueSlot due_auto_fert(ModelState& s, integer y, integer k,
                                                    integer j) {
  return due_detail::due_slot(s, &DueSlots::auto_fert, s.sched_auto_fert_day,
                              s.sched_auto_fert_hu_frac, y, k, j);
}
[[gnu::always_inline]] inline DueSlot due_fert(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::fert, s.sched_fert_day, s.sched_fert_hu_frac, y, k, j);
}
[[gnu::always_inline]] inline DueSlot due_cfrt(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::cfrt, s.sched_cfrt_day, s.sched_cfrt_hu_frac, y, k, j);
}
[[gnu::always_inline]] inline DueSlot due_cpst(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::cpst, s.sched_cpst_day, s.sched_cpst_hu_frac, y, k, j);
}
[[gnu::always_inline]] inline DueSlot due_graze(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::graze, s.sched_graze_day, s.sched_graze_hu_frac, y, k,
                              j);
}
[[gnu::always_inline]] inline DueSlot due_plant(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::plant, s.sched_plant_day, s.sched_plant_hu_frac, y, k,
                              j);
}
[[gnu::always_inline]] inline DueSlot due_harvkill(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::harvkill, s.sched_harvkill_day,
                              s.sched_harvkill_hu_frac, y, k, j);
}
[[gnu::always_inline]] inline DueSlot due_harvest(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::harvest, s.sched_harvest_day, s.sched_harvest_hu_frac,
                              y, k, j);
}
[[gnu::always_inline]] inline DueSlot due_kill(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::kill, s.sched_kill_day, s.sched_kill_hu_frac, y, k, j);
}
[[gnu::always_inline]] inline DueSlot due_till(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::till, s.sched_till_day, s.sched_till_hu_frac, y, k, j);
}
[[gnu::always_inline]] inline DueSlot due_pest(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::pest, s.sched_pest_day, s.sched_pest_hu_frac, y, k, j);
}
[[gnu::always_inline]] inline DueSlot due_pot(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::pot, s.sched_pot_day, s.sched_pot_hu_frac, y, k, j);
}
[[gnu::always_inline]] inline DueSlot due_irr(ModelState& s, integer y, integer k, integer j) {
  return due_detail::due_slot(s, &DueSlots::irr, s.sched_irr_day, s.sched_irr_hu_frac, y, k, j);
}

// The automatic irrigation threshold of slot k of rotation year y of HRU j.
[[gnu::always_inline]] inline real due_auto_irr_thresh(ModelState& s, integer y, integer k,
                                                       integer j) {
  ScheduleDue* due = due_detail::record(s, y, j);
  if (due == nullptr) return s.sched_auto_irr_thresh(y, k, j);
  DueSlots& slots = due->slots;
  if (slots.auto_irr_thresh_slot != k) {
    slots.auto_irr_thresh = s.sched_auto_irr_thresh(y, k, j);
    slots.auto_irr_thresh_slot = k;
  } else {
#if defined(VORN_CHECKED)
    if (!due_detail::same_bits(s.sched_auto_irr_thresh(y, k, j), slots.auto_irr_thresh))
      due_detail::stale_entry(s.sched_auto_irr_thresh.name(), y, k, j);
#endif
  }
  return slots.auto_irr_thresh;
}

}  // namespace vorn
