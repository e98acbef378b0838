// The management schedule built from a management file: every operation code in its
// rotation year and slot, the year-end and end-of-file fills, the list of simulated
// pesticides, and jdt. Expected values are worked out by hand from the records of
// tests/fixtures/mgt/every_op.mgt (two rotation years, HRU 2 of 3).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/calendar.hpp"
#include "input/readers.hpp"
#include "state/model_state.hpp"
#include "tests/input/mgt_support.hpp"
#include "tests/input/subhru_support.hpp"
#include "tests/support/basin_fixture.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;
using testing::mgt::copy_mgt_fixture;
using testing::mgt::read_mgt;
using testing::mgt::read_mgt_file;
using testing::mgt::schedule_state;
using testing::subhru::expect_values;
using testing::subhru::Expected;

// Copies the fixture before reading it, because the reader opens it by the same bare name. The
// caller owns the returned state. HRU 2 is the default, the middle of three, so that a write to
// the wrong HRU can show up on either side.
std::unique_ptr<ModelState> read_every_op(integer hru = 2) {
  copy_mgt_fixture("every_op.mgt");
  return read_mgt("every_op.mgt", hru);
}

// Reads the whole two-year fixture once and compares the finished schedule with hand-worked
// values. Since the checks run after the end of the file, they see the results of the year-end and
// end-of-file fills, not the state just after each record.
TEST(ManagementSchedule, EveryOperationCodeLandsInItsYearAndSlot) {
  // Declared before the copy and kept in scope to the end of the test, so the fixture is written
  // and read while the temporary directory exists.
  TempBasinDir dir;
  const auto p = read_every_op();
  // A reference into the object that p owns, so p has to outlive the checks below.
  const ModelState& s = *p;
  // Last index of the schedule arrays, which are addressed as (year, slot, HRU) and count from 1.
  constexpr integer h = 2;
  // Reading has to leave unit 109 closed once the file is done.
  EXPECT_FALSE(s.units.is_open(109));
  // Expected where a record gives a date instead of heat units. A date and a trigger exclude each
  // other in these rows: fertiliser has day 100 with trigger 300, while automatic irrigation has
  // day 0 with trigger 0.3.
  const real none = 300.0f;  // the starting trigger: no heat-unit trigger
  // Rows hold a label, the value read and the value expected. Days leave out 29 February, so 10
  // April is 91 + 10 - 1 = 100. Two operations keep their settings one slot above their date: the
  // second automatic irrigation of year 2 has its day at slot 2 and its threshold at slot 3, and
  // pothole actions follow the same pattern. Harvest-and-kill copies its day down to slot 1 but
  // its trigger up to slot 3, which leaves slot 1 at 300. In year 1, slot 1 ends with plant 2 from
  // the end-of-file fill, yet keeps the 1500 heat units of plant 1 taken at the year end.
  expect_values({
      // Year 1. Fertiliser 3 on 10 April; the record without a fertiliser number uses no slot.
      {"fert day", s.sched_fert_day(1, 1, h), 100},
      {"fert id", s.sched_fert_id(1, 1, h), 3},
      {"fert amount", s.sched_fert_amount(1, 1, h), 150},
      {"fert surface fraction", s.sched_fert_surf_frac(1, 1, h), 0.2f},
      {"fert trigger", s.sched_fert_hu_frac(1, 1, h), none},
      {"no second fert slot", s.sched_fert_id(1, 2, h), 0},
      {"tillage day", s.sched_till_day(1, 1, h), 102},
      {"tillage id", s.sched_till_id(1, 1, h), 2},
      {"tillage cn2 at slot 1", s.sched_till_cn2(1, 1, h), 0},
      // Planting of plant 1 opens crop slot 2 and carries the plant to slot 3.
      {"plant slot 2", s.sched_plant_code(1, 2, h), 1},
      {"plant slot 3", s.sched_plant_code(1, 3, h), 1},
      {"planting day", s.sched_plant_day(1, 2, h), 105},
      {"planting trigger 0.6 -> 0.15", s.sched_plant_hu_frac(1, 2, h), 0.15f},
      {"phu slot 2", s.sched_phu(1, 2, h), 1500},
      {"phu slot 3", s.sched_phu(1, 3, h), 1500},
      {"planting lai", s.sched_plant_lai(1, 2, h), 0.5f},
      {"planting biomass", s.sched_plant_bio(1, 2, h), 10},
      {"hi target", s.sched_hi_target(1, 2, h), 0.45f},
      {"biomass target t/ha -> kg/ha", s.sched_bio_target(1, 2, h), 12000},
      {"N target grain", s.sched_n_target(1, 2, h), 0.014 * 39 * 350},
      // Harvest and kill on 30 September: crop slot 2, copied to slot 1 (k = 2, slot 1 empty).
      {"harvkill day slot 2", s.sched_harvkill_day(1, 2, h), 273},
      {"harvkill day slot 1", s.sched_harvkill_day(1, 1, h), 273},
      {"harvkill trigger slot 2", s.sched_harvkill_hu_frac(1, 2, h), 1.2f},
      {"harvkill trigger slot 3", s.sched_harvkill_hu_frac(1, 3, h), 1.2f},
      {"harvkill trigger slot 1", s.sched_harvkill_hu_frac(1, 1, h), none},
      {"planting cn2 kept", s.sched_plant_cn2(1, 2, h), 77},
      {"harvkill cn2 in its own array", s.sched_harvkill_cn2(1, 2, h), 70},
      {"kill day", s.sched_kill_day(1, 2, h), 278},
      {"kill trigger", s.sched_kill_hu_frac(1, 2, h), none},
      {"pesticide day", s.sched_pest_day(1, 1, h), 121},
      {"pesticide id", s.sched_pest_id(1, 1, h), 2},
      {"pesticide amount", s.sched_pest_amount(1, 1, h), 1.5f},
      {"irrigation day", s.sched_irr_day(1, 1, h), 166},
      {"irrigation amount", s.sched_irr_amount(1, 1, h), 25},
      {"irrigation second real", s.sched_irr_unused(1, 1, h), 3},
      // Automatic irrigation by heat units: date and trigger at slot 1, settings at slot 2.
      {"auto irr day", s.sched_auto_irr_day(1, 1, h), 0},
      {"auto irr trigger", s.sched_auto_irr_hu_frac(1, 1, h), 0.3f},
      {"auto irr indicator 0 -> 1", s.sched_auto_irr_trigger(1, 2, h), 1},
      {"auto irr threshold", s.sched_auto_irr_thresh(1, 2, h), 0.9f},
      {"auto irr threshold slot 1", s.sched_auto_irr_thresh(1, 1, h), 0},
      {"auto fert day", s.sched_auto_fert_day(1, 1, h), 152},
      {"auto N stress", s.hru_auto_n_stress(h), 0.9f},
      {"auto fert id", s.hru_auto_fert_id(h), 1},
      {"auto max app", s.hru_auto_n_max_app(h), 200},
      {"auto max year", s.hru_auto_n_max_year(h), 300},
      {"auto eff", s.hru_auto_fert_eff(h), 1.3f},
      {"auto surface fraction", s.hru_auto_fert_surf_frac(h), 0.2f},
      {"graze day", s.sched_graze_day(1, 1, h), 171},
      {"graze eat", s.sched_graze_eat(1, 1, h), 30},
      {"graze trample", s.sched_graze_trample(1, 1, h), 8},
      {"manure id", s.sched_manure_id(1, 1, h), 5},
      {"manure 0 -> 0.95 x eaten", s.sched_manure_amount(1, 1, h), 28.5f},
      {"graze days", s.sched_graze_days(1, 1, h), 10},
      {"grazing floor 0 -> 3000", s.hru_graze_min_bio(h), 3000},
      {"harvest day", s.sched_harvest_day(1, 1, h), 182},
      {"harvest eff 0 -> 1", s.sched_harvest_eff(1, 1, h), 1},
      {"harvest index override", s.sched_hi_override(1, 1, h), 0.5f},
      {"sweep day", s.sched_sweep_day(1, 1, h), 196},
      {"sweep eff", s.sched_sweep_eff(1, 1, h), 0.5f},
      {"sweep curb 0 -> 1", s.sched_sweep_curb_frac(1, 1, h), 1},
      {"pothole day slot 1", s.sched_pot_day(1, 1, h), 213},
      {"pothole action slot 2", s.sched_pot_action(1, 2, h), 0},
      {"pothole action slot 1 stays release", s.sched_pot_action(1, 1, h), 1},
      {"cfrt day", s.sched_cfrt_day(1, 1, h), 222},
      {"cfrt id", s.sched_cfrt_id(1, 1, h), 3},
      {"cfrt amount", s.sched_cfrt_amount(1, 1, h), 10},
      {"cfrt days", s.sched_cfrt_days(1, 1, h), 30},
      {"cfrt freq 0 -> 1", s.sched_cfrt_freq(1, 1, h), 1},
      {"cpst day", s.sched_cpst_day(1, 1, h), 232},
      {"cpst id", s.sched_cpst_id(1, 1, h), 3},
      {"cpst amount", s.sched_cpst_amount(1, 1, h), 0.2f},
      {"cpst days", s.sched_cpst_days(1, 1, h), 5},
      {"cpst freq", s.sched_cpst_freq(1, 1, h), 7},
      // Year end of year 1: slot 1 takes the current plant and slot 2's heat units.
      {"year 1 slot 1 plant", s.sched_plant_code(1, 1, h), 2},  // end-of-file fill, below
      {"year 1 slot 1 phu", s.sched_phu(1, 1, h), 1500},
      {"year 2 slot 1 plant (carried)", s.sched_plant_code(2, 1, h), 1},
      // Year 2: slot counters restart.
      {"y2 tillage 1 day", s.sched_till_day(2, 1, h), 0},
      {"y2 tillage 1 trigger", s.sched_till_hu_frac(2, 1, h), 0.1f},
      {"y2 tillage 1 id", s.sched_till_id(2, 1, h), 1},
      {"y2 tillage 1 cn2", s.sched_till_cn2(2, 1, h), 72},
      {"y2 tillage 2 day", s.sched_till_day(2, 2, h), 91},
      // Tillage 2, planting and harvest-and-kill all use slot 2, each in its own array.
      {"y2 tillage 2 cn2", s.sched_till_cn2(2, 2, h), 0},
      {"y2 planting cn2", s.sched_plant_cn2(2, 2, h), 75},
      {"y2 harvkill cn2", s.sched_harvkill_cn2(2, 2, h), 0},
      {"y2 plant slot 2", s.sched_plant_code(2, 2, h), 2},
      {"y2 plant slot 3", s.sched_plant_code(2, 3, h), 2},
      {"y2 planting day", s.sched_plant_day(2, 2, h), 130},
      {"y2 phu 0 -> 1700", s.sched_phu(2, 2, h), 1700},
      {"y2 planting trigger 0.5 stays", s.sched_plant_hu_frac(2, 2, h), 0.5f},
      {"y2 N target harvest index >= 1", s.sched_n_target(2, 2, h), 0.065 * 25 * 1000},
      {"tree age: last planting wins", s.hru_tree_age(h), 3},
      {"y2 auto irr 1 day", s.sched_auto_irr_day(2, 1, h), 135},
      {"y2 auto irr 1 indicator", s.sched_auto_irr_trigger(2, 2, h), 2},
      {"y2 auto irr 1 threshold", s.sched_auto_irr_thresh(2, 2, h), 40},
      {"y2 auto irr 2 day", s.sched_auto_irr_day(2, 2, h), 182},
      {"y2 auto irr 2 indicator", s.sched_auto_irr_trigger(2, 3, h), 1},
      {"y2 auto irr 2 threshold", s.sched_auto_irr_thresh(2, 3, h), 0.8f},
      {"y2 pothole day slot 1", s.sched_pot_day(2, 1, h), 274},
      {"y2 pothole action slot 2", s.sched_pot_action(2, 2, h), 1},
      {"y2 pesticide slot 1 day", s.sched_pest_day(2, 1, h), 152},
      {"y2 harvkill slot 2", s.sched_harvkill_day(2, 2, h), 293},
      {"y2 harvkill copied to slot 1", s.sched_harvkill_day(2, 1, h), 293},
      {"y2 phu slot 1 from slot 2", s.sched_phu(2, 1, h), 1700},
      {"year 3 slot 1 plant (carried)", s.sched_plant_code(3, 1, h), 2},
      // End-of-file fill: N targets of year 2 from year 1 and slot 2.
      {"y2 N target slot 1 from slot 2", s.sched_n_target(2, 1, h), 0.065 * 25 * 1000},
      {"y1 N target slot 1 not filled", s.sched_n_target(1, 1, h), 0},
      // Nothing of the HRU's neighbours changes.
      {"HRU 1 untouched", s.sched_plant_code(1, 2, 1), 0},
      {"HRU 3 untouched", s.sched_fert_id(1, 1, 3), 0},
  });
  // Irrigation marks the HRU that was read, and the next check makes sure the mark did not spread
  // to HRU 1.
  EXPECT_EQ(s.hru_irr_mark(h), "x");
  EXPECT_TRUE(s.hru_irr_mark(1).is_blank());
  // A flag, not a count: it stays 1 although the file holds several pesticide records.
  EXPECT_EQ(s.hru_has_pesticide(h), 1);
}

// Grazing (line 39) and continuous fertiliser (line 43) records give the number of days in
// the first integer field (columns 20-23) and the fertiliser number in the second (25-27).
TEST(ManagementSchedule, GrazingAndContinuousFertiliserGiveTheDaysFirst) {
  using testing::mgt::every_op;
  using testing::mgt::kInt1;
  using testing::mgt::kInt2;
  // Being constexpr lets the lambdas below use h without capturing it.
  constexpr integer h = 2;
  struct Case {
    std::string name;
    // Line number within every_op.mgt. Adding or removing a line above 39 or 43 in the fixture
    // means changing these numbers too.
    int line;
    // Kept as text because the values are written into fixed columns of the record.
    std::string first, second;  // the texts of the first and second integer fields
    // Accessors for the two results, so one loop can serve grazing and continuous fertiliser
    // although they are stored in different arrays.
    std::function<integer(const ModelState&)> days, number;
    integer want_days, want_number;
  };
  const auto graze_days = [](const ModelState& s) { return s.sched_graze_days(1, 1, h); };
  const auto manure = [](const ModelState& s) { return s.sched_manure_id(1, 1, h); };
  const auto cfrt_days = [](const ModelState& s) { return s.sched_cfrt_days(1, 1, h); };
  const auto cfrt_id = [](const ModelState& s) { return s.sched_cfrt_id(1, 1, h); };
  // Small numbers matter as much as large ones here. With 3 days and manure 1, a swapped reading
  // gives 1 day and manure 3, both plausible, so only the exact comparison tells them apart. The
  // 1000-day case needs the four columns of the first field, as the second has three.
  const std::vector<Case> cases = {
      {"grazing 45 days with manure 5", 39, "45", "5", graze_days, manure, 45, 5},
      {"grazing 1000 days: four digits fit the days only", 39, "1000", "5", graze_days, manure,
       1000, 5},
      {"grazing 3 days with manure 1: both could be fertilisers", 39, "3", "1", graze_days,
       manure, 3, 1},
      {"continuous fertiliser 120 days of fertiliser 5", 43, "120", "5", cfrt_days, cfrt_id, 120,
       5},
      {"continuous fertiliser 1 day of fertiliser 3", 43, "1", "3", cfrt_days, cfrt_id, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Created inside the loop so that a case starts from a fresh copy of the fixture and not from
    // the record edited by the previous case.
    TempBasinDir dir;
    copy_mgt_fixture("every_op.mgt");
    // Replaces the whole line with the fixture's own record in which just the two integer fields
    // differ, so the other fields keep their usual values.
    testing::subhru::edit_line("every_op.mgt", c.line,
                               every_op(c.line, {{kInt1, c.first}, {kInt2, c.second}}));
    const auto s = read_mgt("every_op.mgt", h);
    EXPECT_EQ(c.days(*s), c.want_days);
    EXPECT_EQ(c.number(*s), c.want_number);
  }
}

// Checks the list in both directions: pesticide_db_index goes from list position to pesticide
// number, and pest_sim_index from pesticide number back to position.
TEST(ManagementSchedule, PesticidesAreListedOnceInTheOrderTheyFirstAppear) {
  TempBasinDir dir;
  // The state is built here, not by read_mgt, because the list has to be filled before the file is
  // read.
  auto s = schedule_state();
  // The soil chemistry file of the HRU listed pesticide 3 already.
  s->pesticide_db_index(1) = 3;
  s->pest_sim_index(3) = 1;
  // The count is the next free position, one more than the number listed: with one pesticide at
  // position 1 it is 2.
  s->pesticide_count = 2;
  copy_mgt_fixture("every_op.mgt");
  testing::subhru::open_input_std(*s);
  // The first pass puts pesticide 2 at position 2 and raises the count to 3, while pesticide 3 is
  // found at position 1. The second pass finds both and must add nothing.
  for (integer h : {1, 2}) {  // two HRUs with the same schedule list each pesticide once
    read_mgt_file(*s, "every_op.mgt", h);
  }
  EXPECT_EQ(s->pesticide_count, 3);
  EXPECT_EQ(s->pesticide_db_index(1), 3);
  EXPECT_EQ(s->pesticide_db_index(2), 2);
  // Position 3 is now the next free one and must still be empty.
  EXPECT_EQ(s->pesticide_db_index(3), 0);
  EXPECT_EQ(s->pest_sim_index(2), 2);
  EXPECT_EQ(s->pest_sim_index(3), 1);
}

// The search runs up to and including position pesticide_count, one past the last listed entry. A
// number already standing there counts as found, so neither the count nor the reverse index is
// updated.
TEST(ManagementSchedule, PesticideListLookupIncludesTheNextFreePosition) {
  TempBasinDir dir;
  auto s = schedule_state();
  s->pesticide_db_index(1) = 3;
  s->pest_sim_index(3) = 1;
  s->pesticide_count = 2;
  // Only the forward entry is set. The reverse entry for pesticide 2 stays 0, which lets the last
  // check show that a match writes nothing.
  s->pesticide_db_index(2) = 2;  // pesticide 2 already stands at the next free position
  copy_mgt_fixture("every_op.mgt");
  testing::subhru::open_input_std(*s);
  read_mgt_file(*s, "every_op.mgt", 2);
  EXPECT_EQ(s->pesticide_count, 2);
  EXPECT_EQ(s->pest_sim_index(2), 0);
}

// With a plant growing at the start, slot 1 is taken by that plant, so the first harvest-and-kill
// lands in slot 1. In every_op.mgt slot 1 starts empty and the same operation lands in slot 2.
TEST(ManagementSchedule, PlantGrowingAtTheStartHoldsCropSlotOne) {
  TempBasinDir dir;
  auto s = schedule_state();
  copy_mgt_fixture("growing.mgt");
  testing::subhru::open_input_std(*s);
  read_mgt_file(*s, "growing.mgt", 3);
  constexpr integer h = 3;
  // Complements the zero defaults of every_op.mgt: a given grazing floor of 500 and a given manure
  // amount of 12 are kept, where zeros there became 3000 and 0.95 of the amount eaten.
  expect_values({
      {"plant-growing switch kept", s->hru_plant_growing(h), 1},
      {"slot 1 plant", s->sched_plant_code(1, 1, h), 1},
      {"slot 2 plant", s->sched_plant_code(1, 2, h), 1},
      {"phu of the growing plant", s->sched_phu(1, 1, h), 1800},
      {"phu fraction", s->hru_phu_frac(h), 0.1f},
      {"N target", s->sched_n_target(1, 1, h), 0.014 * 39 * 350},
      {"lai", s->hru_lai(h), 1.5f},
      {"biomass", s->hru_biomass(h), 2200},
      // The first harvest-and-kill of a growing crop is count 1: nothing copied.
      {"harvkill slot 1", s->sched_harvkill_day(1, 1, h), 274},
      {"no harvest-and-kill at slot 2", s->sched_harvkill_day(1, 2, h), 0},
      {"grazing floor kept", s->hru_graze_min_bio(h), 500},
      {"manure given", s->sched_manure_amount(1, 1, h), 12},
      {"grazing days", s->sched_graze_days(1, 1, h), 30},
      {"no manure number: the animals leave no manure", s->sched_manure_id(1, 1, h), 0},
      {"next year carries the plant", s->sched_plant_code(2, 1, h), 1},
      {"drain time default", s->hru_drain_time(h), 24},
      {"drain lag default", s->hru_drain_lag(h), 96},
  });
}

// Checks jdt, which turns a day and month into a day number, together with is_calendar_date, which
// judges whether the date exists.
TEST(Jdt, DaysOfTheYearWithoutTheLeapDay) {
  Array1<integer> month_cum_days{"month_cum_days"};
  month_cum_days.allocate(13);
  // Days before the start of each month in a leap year, so March starts after 60. The thirteenth
  // entry is the whole year, 366.
  const integer starts[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
  // The array counts from 1 and the C++ table from 0, hence m - 1.
  for (integer m = 1; m <= 13; ++m) month_cum_days(m) = starts[m - 1];
  struct Case {
    integer day, month, expected;
  };
  // From March on one day is taken off: 1 March is 60 + 1 - 1 = 60, the same as 29 February at 31
  // + 29. Month 0 gives 0 whatever the day, month 13 still works as 366 + 1 - 1 = 366, and months
  // beyond either end give -1. The day itself is not checked, so 31 April gives 121, the same as 1
  // May.
  for (const Case c :
       {Case{15, 0, 0}, Case{1, 1, 1}, Case{29, 2, 60}, Case{1, 3, 60}, Case{31, 4, 121},
        Case{1, 5, 121}, Case{31, 12, 365}, Case{1, 13, 366}, Case{1, 14, -1}, Case{1, -1, -1}})
    EXPECT_EQ(jdt(month_cum_days, c.day, c.month), c.expected)
        << "day " << c.day << " month " << c.month;
  // 29 February is accepted without regard to the year, since the function is given only a day and
  // a month.
  EXPECT_TRUE(is_calendar_date(29, 2));
  EXPECT_FALSE(is_calendar_date(30, 2));
  // jdt returns a day number for this date, so rejecting it depends on this check.
  EXPECT_FALSE(is_calendar_date(31, 4));
  EXPECT_FALSE(is_calendar_date(0, 5));
  EXPECT_FALSE(is_calendar_date(1, 13));
}

}  // namespace
}  // namespace vorn
