// The plant code of the current crop slot and the pothole state in force, as the HRU-day's
// routines read them through the HRU's copy of them while a pass moves the pointers and the year end
// carries the growing plant into slot 1 of the rotation year it enters.
#include "state/current_slots.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "sim/simulate.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

constexpr integer kHru = 1;
constexpr integer kFirstPlant = 5;    // slot 1 of rotation year 1
constexpr integer kSecondPlant = 7;   // slot 2 of rotation year 1
constexpr integer kYearTwoPlant = 9;  // slot 1 of rotation year 2, until the year end

struct DayRead {
  integer plant;
  integer pot_action;
};

// What the day's routines read on each day of the pass, and the day of year 1 after whose
// reads the crop and pothole pointers move on (as a planting and a pothole operation would).
std::vector<DayRead> g_reads;
integer g_move_day = 0;

void read_and_move(ModelState& s) {
  g_reads.push_back({current_plant_code(s, kHru), current_pot_action(s, kHru)});
  if (s.year_index == 1 && s.sim_day == g_move_day) {
    s.hru_crop_index(kHru) += 1;
    s.hru_pothole_index(kHru) += 1;
  }
}

// Two years of three days: 29-31 December 2001 and 1-3 January 2002. The HRU grows the plant
// of slot 1 of rotation year 1 north of the equator; the year end carries the plant of the slot
// it grows in into slot 1 of the rotation year entered, and the year start puts the pothole
// pointer back to slot 1 (release), after slot 2 (impound).
TEST(CurrentSlots, YearEndCarriesThePlantIntoTheSlotReadToday) {
  struct Case {
    const char* what;
    integer rotation_years;
    integer move_day;
    std::vector<DayRead> reads;
  };
  const DayRead first{kFirstPlant, 1}, second{kSecondPlant, 0}, carried{kSecondPlant, 1};
  const std::vector<Case> cases = {
      // Slot 2 read on the last day; the year end copies it into slot 1 of the same year.
      {"one-year rotation, slot moved mid-year", 1, 363, {first, second, second, carried,
                                                          carried, carried}},
      // The last read of the year was of slot 1, the very slot the year end rewrites.
      {"one-year rotation, slot moved after the last read", 1, 365, {first, first, first,
                                                                     carried, carried, carried}},
      // Rotation year 2's own plant is replaced by the one carried over.
      {"two-year rotation, slot moved after the last read", 2, 365, {first, first, first,
                                                                     carried, carried, carried}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = testing::sized_state([](Dimensions& d) {
      d.max_crop_db = kYearTwoPlant;
      d.max_rotation_years = 2;
      d.max_crops_per_year = 2;
      d.max_ops_per_year = 2;
    });
    ModelState& m = *s;
    m.hru_count = m.subbasin_count = 1;
    m.hru_subbasin(kHru) = 1;
    m.sub_latitude(1) = 45.0f;
    m.hru_rotation_years(kHru) = c.rotation_years;
    m.hru_rot_year(kHru) = 1;
    m.hru_crop_index(kHru) = 1;
    m.hru_plant_growing(kHru) = 1;
    m.sched_plant_code(1, 1, kHru) = kFirstPlant;
    m.sched_plant_code(1, 2, kHru) = kSecondPlant;
    m.sched_plant_code(2, 1, kHru) = kYearTwoPlant;
    for (integer y = 1; y <= 2; ++y) {
      m.sched_pot_action(y, 1, kHru) = 1;
      m.sched_pot_action(y, 2, kHru) = 0;
    }
    m.current_run = 1;
    m.calendar_year = 2001;
    m.sim_years = 2;
    m.sim_start_day = 363;
    m.sim_end_day = 3;

    PassRoutines r = pass_routines();
    r.std3 = r.clicon = r.writed = r.writem = [](ModelState&) {};
    r.command = read_and_move;
    g_reads.clear();
    g_move_day = c.move_day;
    ::testing::internal::CaptureStdout();
    run_pass(m, r);
    (void)::testing::internal::GetCapturedStdout();

    ASSERT_EQ(g_reads.size(), c.reads.size());
    for (std::size_t day = 0; day < c.reads.size(); ++day) {
      EXPECT_EQ(g_reads[day].plant, c.reads[day].plant) << "day " << day + 1;
      EXPECT_EQ(g_reads[day].pot_action, c.reads[day].pot_action) << "day " << day + 1;
    }
  }
}

}  // namespace
}  // namespace vorn
