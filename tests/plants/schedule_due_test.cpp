// The HRU's record of the schedule entries its due tests read: every operation kind reads its
// own two tables and keeps its own entry, an entry is read again when the pointer moves or
// the rotation year changes, and a day's tests follow a pointer that an operation moved.
#include "plants/schedule_due.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/plants/soil_operations_support.hpp"

namespace vorn {
namespace {

using testing::kHru;

using DueRead = DueSlot (*)(ModelState&, integer, integer, integer);

struct DueKind {
  const char* name;
  DueRead read;
  Array3<integer> ModelState::*day;
  Array3<real> ModelState::*hu_frac;
};

// Every kind the day tests, with the tables it must read.
const std::vector<DueKind>& due_kinds() {
  static const std::vector<DueKind> kinds = {
      {"auto_irr", due_auto_irr, &ModelState::sched_auto_irr_day,
       &ModelState::sched_auto_irr_hu_frac},
      {"auto_fert", due_auto_fert, &ModelState::sched_auto_fert_day,
       &ModelState::sched_auto_fert_hu_frac},
      {"fert", due_fert, &ModelState::sched_fert_day, &ModelState::sched_fert_hu_frac},
      {"cfrt", due_cfrt, &ModelState::sched_cfrt_day, &ModelState::sched_cfrt_hu_frac},
      {"cpst", due_cpst, &ModelState::sched_cpst_day, &ModelState::sched_cpst_hu_frac},
      {"graze", due_graze, &ModelState::sched_graze_day, &ModelState::sched_graze_hu_frac},
      {"plant", due_plant, &ModelState::sched_plant_day, &ModelState::sched_plant_hu_frac},
      {"harvkill", due_harvkill, &ModelState::sched_harvkill_day,
       &ModelState::sched_harvkill_hu_frac},
      {"harvest", due_harvest, &ModelState::sched_harvest_day, &ModelState::sched_harvest_hu_frac},
      {"kill", due_kill, &ModelState::sched_kill_day, &ModelState::sched_kill_hu_frac},
      {"till", due_till, &ModelState::sched_till_day, &ModelState::sched_till_hu_frac},
      {"pest", due_pest, &ModelState::sched_pest_day, &ModelState::sched_pest_hu_frac},
      {"pot", due_pot, &ModelState::sched_pot_day, &ModelState::sched_pot_hu_frac},
      {"irr", due_irr, &ModelState::sched_irr_day, &ModelState::sched_irr_hu_frac},
  };
  return kinds;
}

// A distinct day for each (kind, rotation year, slot), and a trigger of a tenth of it.
integer coded_day(std::size_t kind, integer y, integer k) {
  return static_cast<integer>(100 * (kind + 1)) + 10 * y + k;
}

// Slots 1 and 2 of both rotation years of every kind hold their own values; the HRU reads them
// all, kind after kind, as its pointers and rotation year move back and forth. A kind that
// read another's table, shared another's entry or kept an entry across a moved pointer or
// year would return another kind's, slot's or year's code.
TEST(ScheduleDue, EachKindReadsItsOwnSlotOfItsOwnYear) {
  // Two rotation years of two slots in every family of tables.
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 2;
    d.max_rotation_years = 2;
    d.max_crops_per_year = 2;
    testing::operation_slots(d, 2);
    d.max_grazings_per_year = d.max_harvests_per_year = 2;
  });
  ModelState& m = *s;
  const auto& kinds = due_kinds();
  for (std::size_t i = 0; i < kinds.size(); ++i)
    for (integer y = 1; y <= 2; ++y)
      for (integer k = 1; k <= 2; ++k) {
        const integer code = coded_day(i, y, k);
        (m.*kinds[i].day)(y, k, kHru) = code;
        (m.*kinds[i].hu_frac)(y, k, kHru) = static_cast<real>(code) / 10.0f;
      }

  const std::vector<std::pair<integer, integer>> visits = {{1, 1}, {1, 1}, {1, 2}, {1, 1}, {2, 1},
                                                           {2, 2}, {2, 2}, {1, 2}, {2, 2}, {1, 1}};
  for (const auto& [y, k] : visits)
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      SCOPED_TRACE(std::string(kinds[i].name) + " year " + std::to_string(y) + " slot " +
                   std::to_string(k));
      const DueSlot entry = kinds[i].read(m, y, k, kHru);
      EXPECT_EQ(entry.day, coded_day(i, y, k));
      EXPECT_EQ(entry.hu_frac, static_cast<real>(coded_day(i, y, k)) / 10.0f);
    }

  // The automatic irrigation threshold keeps an entry of its own beside the dates.
  m.sched_auto_irr_thresh(1, 1, kHru) = 0.5f;
  m.sched_auto_irr_thresh(1, 2, kHru) = 40.0f;
  m.sched_auto_irr_thresh(2, 2, kHru) = 0.9f;
  EXPECT_EQ(due_auto_irr_thresh(m, 1, 1, kHru), 0.5f);
  EXPECT_EQ(due_auto_irr(m, 1, 2, kHru).day, coded_day(0, 1, 2));
  EXPECT_EQ(due_auto_irr_thresh(m, 1, 2, kHru), 40.0f);
  EXPECT_EQ(due_auto_irr_thresh(m, 2, 2, kHru), 0.9f);
  EXPECT_EQ(due_auto_irr_thresh(m, 1, 2, kHru), 40.0f);
}

// An HRU past the end of the records (records sized for fewer HRUs than the tables, or none
// at all) has no record: every read goes to the tables, so a table changed between two reads
// is seen at once, whereas an HRU with a record keeps its entry until its pointer moves.
TEST(ScheduleDue, AnHruWithoutARecordReadsTheTablesEachTime) {
  struct Case {
    const char* name;
    integer records;  // HRUs with a record
    integer hru;
    bool kept;  // whether the second read returns the first read's entry
  };
  const std::vector<Case> cases = {
      {"no records at all", 0, 1, false},
      {"past the last record", 1, 2, false},
      {"last HRU with a record", 2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = testing::sized_state([](Dimensions& d) {
      d.max_hrus = 2;
      d.max_rotation_years = 1;
      d.max_crops_per_year = 1;
      testing::operation_slots(d, 1);
    });
    ModelState& m = *s;
    m.hru_sched_due.allocate(c.records);
    m.sched_till_day(1, 1, c.hru) = 120;
    m.sched_till_hu_frac(1, 1, c.hru) = 0.25f;
    EXPECT_EQ(due_till(m, 1, 1, c.hru).day, 120);
    // The entry lands in the HRU's own record and in no other HRU's.
    for (integer j = 1; j <= c.records; ++j)
      EXPECT_EQ(m.hru_sched_due(j).slots.till.slot, c.kept && j == c.hru ? 1 : kDueNotRead);
    if (c.kept) continue;  // a kept entry whose table changed is a fault the checked build stops
    m.sched_till_day(1, 1, c.hru) = 130;
    m.sched_till_hu_frac(1, 1, c.hru) = 0.5f;
    const DueSlot again = due_till(m, 1, 1, c.hru);
    EXPECT_EQ(again.day, 130);
    EXPECT_EQ(again.hu_frac, 0.5f);
  }
}

// Continuous fertilisation tests the slot its pointer points at on each day: after the first
// operation ends and moves the pointer, the next slot's start day; in the next rotation year,
// that year's slot at the same pointer. Applications by (rotation year, day of year).
TEST(ScheduleDue, ContinuousFertiliserStartsFromTheSlotThePointerMovedTo) {
  struct Slot {
    integer year, slot, day, days;
  };
  struct Case {
    const char* name;
    std::vector<Slot> slots;
    std::vector<std::pair<integer, integer>> applied;
  };
  const std::vector<Case> cases = {
      // Slot 1 ends on day 101 and the pointer moves on that day: days 102-104 test slot 2,
      // which starts on day 105 (slot 1's day 100 would have started it again on day 102).
      {"pointer moved by an operation",
       {{1, 1, 100, 2}, {1, 2, 105, 1}},
       {{1, 100}, {1, 101}, {1, 105}}},
      // Year 1 has no operation, so its slot 1 never falls due; year 2's slot 1, at the same
      // pointer, starts on day 50.
      {"next rotation year at the same pointer", {{2, 1, 50, 1}}, {{2, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = testing::soil_operations_state();
    ModelState& m = *s;
    testing::set_fertiliser(m, 1, {.min_n = 0.2f, .nh4 = 0.0f});
    for (const Slot& slot : c.slots) {
      m.sched_cfrt_day(slot.year, slot.slot, kHru) = slot.day;
      m.sched_cfrt_days(slot.year, slot.slot, kHru) = slot.days;
      m.sched_cfrt_freq(slot.year, slot.slot, kHru) = 1;
      m.sched_cfrt_id(slot.year, slot.slot, kHru) = 1;
      m.sched_cfrt_amount(slot.year, slot.slot, kHru) = 10.0f;
    }
    std::vector<std::pair<integer, integer>> applied;
    const auto record = [&](integer day) {
      if (m.cfrt_n_day > 0.0f) applied.emplace_back(m.hru_rot_year(kHru), day);
    };
    testing::run_days(m, 1, 365, confert, record);
    testing::next_year(m);
    testing::run_days(m, 1, 365, confert, record);
    EXPECT_EQ(applied, c.applied);
  }
}

}  // namespace
}  // namespace vorn
