#pragma once
// The schedule entries that an HRU-day tests for a due operation, kept per HRU in one record.
// The schedule tables have the HRU last, so the ~30 entries one HRU-day tests lie each on a
// cache line of its own; the record holds them together, in HRU order. Each entry is tagged
// with the rotation year and slot it was read for and is read again from the tables whenever
// the HRU's pointer or rotation year no longer matches: whatever moves a pointer needs not
// know of it. The tables it copies are not written while the HRU-days run (the management
// reader fills them before); only the open-water test reads one that the year end rewrites,
// and its tag is the year and pass. The tags say nothing of the tables' values, which a rerun
// reads again, perhaps changed, so every pass starts with the records emptied
// (forget_kept_values).
#include <limits>

#include "state/arrays.hpp"

namespace vorn {

// A tag no pointer, rotation year or year counter takes: an entry not read yet.
inline constexpr integer kDueNotRead = std::numeric_limits<integer>::min();

// The date (day of year) and heat-unit trigger of slot `slot` of one operation kind.
struct DueSlot {
  integer slot = kDueNotRead;
  integer day = 0;
  real hu_frac = 0.0f;
};

// One HRU's entries of its rotation year `year`, in the order the day tests them.
struct DueSlots {
  DueSlot auto_irr;   // automatic irrigation pointer
  DueSlot auto_fert;  // automatic fertilisation pointer
  DueSlot fert;       // fertiliser
  DueSlot cfrt;       // start of continuous fertilisation
  DueSlot cpst;       // start of continuous pesticide application
  DueSlot graze;      // start of grazing
  DueSlot plant;      // planting of the slot after the current crop's
  DueSlot harvkill;   // harvest and kill of the current crop
  DueSlot harvest;    // harvest only
  DueSlot kill;       // kill of the current crop
  DueSlot till;       // tillage
  DueSlot pest;       // pesticide
  DueSlot pot;        // pothole release or impound
  DueSlot irr;        // scheduled irrigation
  // Threshold of the automatic irrigation slot auto_irr_thresh_slot (0 = none).
  integer auto_irr_thresh_slot = kDueNotRead;
  real auto_irr_thresh = 0.0f;
};

// Cache-line aligned, so that one HRU's record spans the fewest lines.
struct alignas(64) ScheduleDue {
  integer year = kDueNotRead;  // rotation year the slots were read for
  DueSlots slots;
  // Whether the HRU is open water, found in year `water_year` of the pass: the year end may
  // carry another plant into slot 1 of rotation year 1 (each pass starts with it unread).
  integer water_year = kDueNotRead;
  bool water = false;
};

struct ScheduleDueState {
  // By HRU (sized by allocate_parms; a state without it reads the tables at every test).
  Array1<ScheduleDue> hru_sched_due{"hru_sched_due"};
};

}  // namespace vorn
