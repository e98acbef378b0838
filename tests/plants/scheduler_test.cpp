// The operation scheduler and planting: which operations of the current slots fall due on
// which day over two rotation years (dates are equalities, heat-unit triggers strict, a slot
// that never falls due holds back its sequence), the crop-slot arithmetic (planting opens slot
// c + 1, harvest and kill end slot c), the forced harvest of annuals at dormancy, what a
// planting sets, and the tillage slots run through tillmix (whose call moves the pointer), on
// one day and over two years with the year-end biological mixing.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "plants/plants.hpp"
#include "sim/simulate.hpp"
#include "tests/plants/operations_support.hpp"

namespace vorn {
namespace {

using testing::operations::Crop;
using testing::operations::grow_crop;
using testing::operations::kForage;
using testing::operations::kGrain;
using testing::operations::kHru;
using testing::operations::kTuber;
using testing::operations::operations_state;

// ---------------------------------------------------------------------------------------
// Two rotation years day by day

// Drives operatn over days, with a stand-in for what the rest of the HRU-day does: the day's
// base-zero heat units (1/256 of the year's each day) before the scheduler, and after it one
// day of growth of a growing plant (1/64 of its heat units to maturity each day, a fixed
// biomass and harvest index). Both step sizes are exact in binary, so a fraction lands exactly
// on a trigger. Each operation that ran is logged by what it changed.
class ScheduleRun {
 public:
  explicit ScheduleRun(ModelState& s) : s_(s) {}

  void day(integer d) {
    ModelState& m = s_;
    const integer j = kHru;
    const integer y = m.hru_rot_year(j);
    m.day_of_year = d;
    m.hru_base_hu_frac(j) += 1.0f / 256.0f;

    const integer crop_before = m.hru_crop_index(j);
    const integer harv_before = m.hru_harv_index(j);
    operatn(m);

    const std::string when = "y" + std::to_string(y) + " d" + std::to_string(d) + " ";
    const integer c = m.hru_crop_index(j);
    if (c != crop_before) {
      log_.push_back(when + "plant slot " + std::to_string(c));
      days_grown_ = 0;
    }
    // A cutting moves the harvest pointer; a harvest and kill moves the slot's yield sum
    // without it (no cutting shares a day with a harvest and kill here); every harvest and
    // kill or kill counts one event of the slot.
    const bool cut = m.hru_harv_index(j) != harv_before;
    const real yield = m.sched_yield_sum(y, c, j);
    const bool harvested = !cut && yield != yield_seen_[y][c];
    const integer count = m.sched_harvest_count(y, c, j);
    if (cut) log_.push_back(when + "harvest slot " + std::to_string(harv_before));
    if (harvested) log_.push_back(when + "harvest and kill slot " + std::to_string(c));
    for (integer k = count - count_seen_[y][c] - (harvested ? 1 : 0); k > 0; --k)
      log_.push_back(when + "kill slot " + std::to_string(c));
    yield_seen_[y][c] = yield;
    count_seen_[y][c] = count;

    if (m.hru_plant_growing(j) == 1) {
      ++days_grown_;
      m.hru_phu_frac(j) = static_cast<real>(days_grown_) / 64.0f;
      m.hru_biomass(j) = 2000.0f;
      m.hru_root_frac(j) = 0.2f;
      m.hru_harvest_index(j) = 0.5f;
    }
  }

  // What the year end and the next year's start do to the schedule pointers.
  void year_end() {
    ModelState& m = s_;
    const integer j = kHru;
    m.hru_rot_year(j) = m.hru_rot_year(j) % m.hru_rotation_years(j) + 1;
    m.hru_crop_index(j) = 1;
    m.hru_harv_index(j) = 1;
    m.hru_till_index(j) = 1;
    m.hru_base_hu_frac(j) = 0.0f;
  }

  const std::vector<std::string>& log() const { return log_; }

 private:
  ModelState& s_;
  std::vector<std::string> log_;
  int days_grown_ = 0;
  real yield_seen_[3][5] = {};
  integer count_seen_[3][5] = {};
};

// Year 1: a grain planted on day 100 and harvested and killed past half its heat units, a
// cutting on day 120 and one past 0.75 of the heat units (which falls to the next crop), a
// cutting dated day 110 that comes too late to fall due, a forage planted past half the year's
// base heat units and killed on day 200, a grain planted on day 250 and harvested, killed and
// killed again on day 300. Year 2, simulated to day 300: a tuber planted past a quarter of the
// base heat units and harvested on day 280, a grain planted on day 290; its cuttings, dated
// day 320 (never simulated) and day 150, never run.
TEST(Operatn, TwoRotationYearsDayByDay) {
  auto s = operations_state();
  ModelState& m = *s;
  const integer j = kHru;
  // Year 1.
  m.sched_plant_code(1, 2, j) = kGrain;
  m.sched_plant_day(1, 2, j) = 100;
  m.sched_harvkill_hu_frac(1, 2, j) = 0.5f;
  m.sched_plant_code(1, 3, j) = kForage;
  m.sched_plant_hu_frac(1, 3, j) = 0.5f;
  m.sched_kill_day(1, 3, j) = 200;
  m.sched_plant_code(1, 4, j) = kGrain;
  m.sched_plant_day(1, 4, j) = 250;
  m.sched_harvkill_day(1, 4, j) = 300;
  m.sched_kill_day(1, 4, j) = 300;
  m.sched_harvest_day(1, 1, j) = 120;
  m.sched_harvest_hu_frac(1, 2, j) = 0.75f;
  m.sched_harvest_day(1, 3, j) = 110;
  // Year 2.
  m.sched_plant_code(2, 2, j) = kTuber;
  m.sched_plant_hu_frac(2, 2, j) = 0.25f;
  m.sched_harvkill_day(2, 2, j) = 280;
  m.sched_plant_code(2, 3, j) = kGrain;
  m.sched_plant_day(2, 3, j) = 290;
  m.sched_harvest_day(2, 1, j) = 320;
  m.sched_harvest_day(2, 2, j) = 150;
  for (integer y = 1; y <= 2; ++y)
    for (integer h = 1; h <= 3; ++h) m.sched_harvest_eff(y, h, j) = 1.0f;

  ScheduleRun run(m);
  for (integer d = 1; d <= 365; ++d) run.day(d);
  EXPECT_EQ(m.hru_crop_index(j), 4);
  EXPECT_EQ(m.hru_harv_index(j), 3);  // the day-110 cutting held back to the year end
  EXPECT_EQ(m.hru_plant_growing(j), 0);
  run.year_end();
  for (integer d = 1; d <= 300; ++d) run.day(d);

  const std::vector<std::string> expected = {
      "y1 d100 plant slot 2",
      "y1 d120 harvest slot 1",
      // 32/64 of the heat units on day 132 equals the trigger: not yet.
      "y1 d133 harvest and kill slot 2",
      // The base heat units passed 0.5 on day 129, while the grain still grew.
      "y1 d134 plant slot 3",
      // 48/64 on day 182 equals the trigger.
      "y1 d183 harvest slot 2",
      "y1 d200 kill slot 3",
      "y1 d250 plant slot 4",
      "y1 d300 harvest and kill slot 4",
      "y1 d300 kill slot 4",
      // 64/256 on day 64 equals the trigger.
      "y2 d65 plant slot 2",
      "y2 d280 harvest and kill slot 2",
      "y2 d290 plant slot 3",
  };
  EXPECT_EQ(run.log(), expected);
  EXPECT_EQ(m.hru_harv_index(j), 1);  // the never-simulated day 320 holds back day 150
  EXPECT_EQ(m.hru_plant_growing(j), 1);
  EXPECT_EQ(m.sched_harvest_count(1, 4, j), 2);
  // HRU 1 has no schedule of its own and is never touched.
  EXPECT_EQ(m.hru_crop_index(1), 1);
  EXPECT_EQ(m.hru_plant_growing(1), 0);
}

// ---------------------------------------------------------------------------------------
// One day's decisions

// Which operation runs on day 150 for a field at crop slot c = 2, harvest slot 1, rotation
// year 2 of 2: each case sets one schedule value and says what must follow.
TEST(Operatn, SlotArithmeticAndSameDayOrder) {
  enum Expect { kNothing, kPlanted, kEnded, kCut, kEndedAndCut };
  struct Case {
    const char* name;
    bool growing;
    void (*set)(ModelState&);
    Expect expect;
    integer expect_count;  // harvest-and-kill and kill events of slot 2 of year 2
  } cases[] = {
      {"planting dated today opens slot c + 1", false,
       [](ModelState& m) { m.sched_plant_day(2, 3, kHru) = 150; }, kPlanted, 0},
      {"a planting date of slot c is not read", false,
       [](ModelState& m) { m.sched_plant_day(2, 2, kHru) = 150; }, kNothing, 0},
      {"a planting date of the other rotation year is not read", false,
       [](ModelState& m) { m.sched_plant_day(1, 3, kHru) = 150; }, kNothing, 0},
      {"a planting trigger passed by the base heat units (0.3 > 0.25)", false,
       [](ModelState& m) { m.sched_plant_hu_frac(2, 3, kHru) = 0.25f; }, kPlanted, 0},
      {"a planting date elsewhere wins over a passed trigger", false,
       [](ModelState& m) {
         m.sched_plant_day(2, 3, kHru) = 151;
         m.sched_plant_hu_frac(2, 3, kHru) = 0.25f;
       },
       kNothing, 0},
      {"a growing plant is not planted over", true,
       [](ModelState& m) { m.sched_plant_day(2, 3, kHru) = 150; }, kNothing, 0},
      {"harvest and kill dated today ends slot c", true,
       [](ModelState& m) { m.sched_harvkill_day(2, 2, kHru) = 150; }, kEnded, 1},
      {"a harvest-and-kill date of slot c + 1 is not read", true,
       [](ModelState& m) { m.sched_harvkill_day(2, 3, kHru) = 150; }, kNothing, 0},
      {"harvest and kill past its trigger (0.6 > 0.5)", true,
       [](ModelState& m) { m.sched_harvkill_hu_frac(2, 2, kHru) = 0.5f; }, kEnded, 1},
      {"harvest and kill at its trigger (0.6 = 0.6) waits", true,
       [](ModelState& m) { m.sched_harvkill_hu_frac(2, 2, kHru) = 0.6f; }, kNothing, 0},
      {"a harvest-and-kill date elsewhere wins over a passed trigger", true,
       [](ModelState& m) {
         m.sched_harvkill_day(2, 2, kHru) = 200;
         m.sched_harvkill_hu_frac(2, 2, kHru) = 0.5f;
       },
       kNothing, 0},
      {"kill dated today", true, [](ModelState& m) { m.sched_kill_day(2, 2, kHru) = 150; }, kEnded,
       1},
      {"kill past its trigger", true,
       [](ModelState& m) { m.sched_kill_hu_frac(2, 2, kHru) = 0.59f; }, kEnded, 1},
      {"cutting dated today", true, [](ModelState& m) { m.sched_harvest_day(2, 1, kHru) = 150; },
       kCut, 0},
      {"cutting of harvest slot 2 is not read", true,
       [](ModelState& m) { m.sched_harvest_day(2, 2, kHru) = 150; }, kNothing, 0},
      {"cutting past its trigger", true,
       [](ModelState& m) { m.sched_harvest_hu_frac(2, 1, kHru) = 0.5f; }, kCut, 0},
      // After the harvest and kill the cutting and the kill of the day still run, on the
      // emptied plant; their triggers no longer fire (heat units 0).
      {"harvest and kill, cutting and kill on one day", true,
       [](ModelState& m) {
         m.sched_harvkill_day(2, 2, kHru) = 150;
         m.sched_harvest_day(2, 1, kHru) = 150;
         m.sched_kill_day(2, 2, kHru) = 150;
       },
       kEndedAndCut, 2},
      {"after a harvest and kill, triggers of the day do not fire", true,
       [](ModelState& m) {
         m.sched_harvkill_day(2, 2, kHru) = 150;
         m.sched_harvest_hu_frac(2, 1, kHru) = 0.5f;
         m.sched_kill_hu_frac(2, 2, kHru) = 0.5f;
       },
       kEnded, 1},
      // Planted today and ended the same day by a kill of the new slot.
      {"planting and kill of the new crop on one day", false,
       [](ModelState& m) {
         m.sched_plant_day(2, 3, kHru) = 150;
         m.sched_plant_code(2, 3, kHru) = kGrain;
         m.sched_kill_day(2, 3, kHru) = 150;
       },
       kEnded, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = operations_state();
    ModelState& m = *s;
    m.day_of_year = 150;
    m.hru_base_hu_frac(kHru) = 0.3f;
    Crop crop;
    crop.year = 2;
    grow_crop(m, crop);
    m.sched_harvest_eff(2, 1, kHru) = 1.0f;
    m.sched_hi_target(2, 2, kHru) = 0.4f;
    // A planting record names its plant: the reader puts it in the slot it opens.
    m.sched_plant_code(2, 3, kHru) = kGrain;
    if (!c.growing) {
      m.hru_plant_growing(kHru) = 0;
      m.hru_phu_frac(kHru) = 0.0f;
    }
    c.set(m);
    const real biomass_before = m.hru_biomass(kHru);

    operatn(m);

    const bool planted = m.hru_crop_index(kHru) == 3;
    const bool cut = m.hru_harv_index(kHru) == 2;
    const bool ended = c.growing || planted ? m.hru_plant_growing(kHru) == 0 : false;
    switch (c.expect) {
      case kNothing:
        EXPECT_FALSE(planted);
        EXPECT_FALSE(cut);
        EXPECT_EQ(m.hru_plant_growing(kHru), c.growing ? 1 : 0);
        EXPECT_EQ(m.hru_biomass(kHru), biomass_before);
        break;
      case kPlanted:
        EXPECT_TRUE(planted);
        EXPECT_EQ(m.hru_plant_growing(kHru), 1);
        EXPECT_FALSE(cut);
        break;
      case kEnded:
        EXPECT_TRUE(ended);
        EXPECT_FALSE(cut);
        break;
      case kCut:
        EXPECT_TRUE(cut);
        EXPECT_EQ(m.hru_plant_growing(kHru), 1);
        EXPECT_LT(m.hru_biomass(kHru), biomass_before);
        break;
      case kEndedAndCut:
        EXPECT_TRUE(ended);
        EXPECT_TRUE(cut);
        break;
    }
    EXPECT_EQ(m.sched_harvest_count(2, 2, kHru), c.expect_count);
  }
}

// Annuals of classes 1, 4 and 5 past 0.75 of their heat units are harvested and killed on a
// day shorter than the subbasin's shortest day (9 h) plus the HRU's threshold (0.5 h); other
// classes, a plant at 0.75 exactly and a day of exactly 9.5 h are left alone.
TEST(Operatn, ForcedHarvestOfAnnualsAtDormancy) {
  struct Case {
    const char* name;
    integer crop_class;
    real phu_frac, day_length;
    bool harvested;
  } cases[] = {
      {"warm-season annual legume", 1, 0.8f, 9.2f, true},
      {"warm-season annual", 4, 0.8f, 9.2f, true},
      {"cold-season annual", 5, 0.8f, 9.2f, true},
      {"cold-season annual legume", 2, 0.8f, 9.2f, false},
      {"perennial legume", 3, 0.8f, 9.2f, false},
      {"perennial", 6, 0.8f, 9.2f, false},
      {"trees", 7, 0.8f, 9.2f, false},
      {"at 0.75 of the heat units", 4, 0.75f, 9.2f, false},
      {"day of exactly the threshold", 4, 0.8f, 9.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = operations_state();
    ModelState& m = *s;
    m.day_of_year = 300;
    Crop crop;
    crop.phu_frac = c.phu_frac;
    grow_crop(m, crop);
    m.crop_class(kGrain) = c.crop_class;
    m.hru_day_length(kHru) = c.day_length;
    operatn(m);
    EXPECT_EQ(m.hru_plant_growing(kHru), c.harvested ? 0 : 1);
    EXPECT_EQ(m.sched_harvest_count(1, 2, kHru), c.harvested ? 1 : 0);
  }
}

// The scheduler starts and ends dormancy as the day length crosses the HRU's threshold (the
// shortest day 9 h plus 0.5 h): a perennial of 5000 kg/ha, 60 kg/ha N and 8 kg/ha P sheds a
// tenth (500 kg/ha, 6 kg/ha N, 0.8 kg/ha P) into the surface layer on its first short day
// only, stays dormant on the next short day without shedding more, and wakes on the first day
// of 9.5 h (9.0 h is not below the shortest day).
TEST(Operatn, DormancyFollowsTheDayLength) {
  auto s = operations_state();
  ModelState& m = *s;
  m.day_of_year = 300;
  Crop crop;
  crop.plant = kForage;
  grow_crop(m, crop);
  struct Day {
    real day_length;
    integer dormant;
    real biomass, residue, orgn_fresh, orgp_fresh;
  };
  const Day days[] = {
      {14.0f, 0, 5000.0f, 0.0f, 0.0f, 0.0f}, {9.4f, 1, 4500.0f, 500.0f, 6.0f, 0.8f},
      {9.4f, 1, 4500.0f, 500.0f, 6.0f, 0.8f}, {9.5f, 0, 4500.0f, 500.0f, 6.0f, 0.8f},
      {12.0f, 0, 4500.0f, 500.0f, 6.0f, 0.8f}, {9.0f, 1, 4050.0f, 950.0f, 11.4f, 1.52f},
  };
  for (const Day& d : days) {
    SCOPED_TRACE("day " + std::to_string(m.day_of_year));
    m.hru_day_length(kHru) = d.day_length;
    operatn(m);
    EXPECT_EQ(m.hru_dormant(kHru), d.dormant);
    EXPECT_EQ(m.hru_plant_growing(kHru), 1);
    EXPECT_NEAR(m.hru_biomass(kHru), d.biomass, 1e-3);
    EXPECT_NEAR(m.sol_residue(1, kHru), d.residue, 1e-3);
    EXPECT_NEAR(m.sol_orgn_fresh(1, kHru), d.orgn_fresh, 1e-5);
    EXPECT_NEAR(m.sol_orgp_fresh(1, kHru), d.orgp_fresh, 1e-5);
    ++m.day_of_year;
  }
}

// ---------------------------------------------------------------------------------------
// Tillage slots

// HRU 2 on two soil layers ending at 10 and 300 mm, tillage slot k of both rotation years
// with implement k; implements 1 to 3 reach 150 mm and mix 0.1, 0.2 and 0.4 of each pool, so
// the sum of the efficiencies applied tells which slots ran. CN3 starts as a marker of 33.
void tillable_field(ModelState& m) {
  const integer j = kHru;
  m.hru_layer_count(j) = 2;
  m.sol_depth(1, j) = 10.0f;
  m.sol_depth(2, j) = 300.0f;
  const real efficiency[] = {0.1f, 0.2f, 0.4f};
  for (integer i = 1; i <= 3; ++i) {
    m.till_mix_efficiency(i) = efficiency[i - 1];
    m.till_depth(i) = 150.0f;
    for (integer y = 1; y <= 2; ++y) m.sched_till_id(y, i, j) = i;
  }
  m.hru_cn3(j) = 33.0f;
}

// CN3 = CN2 exp(0.006729 (100 - CN2)) for the tillage curve numbers 60 and 75.
constexpr double kCn3Of60 = 78.5319;
constexpr double kCn3Of75 = 88.7402;

// Day 150 of rotation year 1, base-zero heat units 0.3, with or without a growing plant: which
// tillage slots run (the pointer after them, the efficiencies applied) and whose curve number
// the HRU keeps.
TEST(Operatn, TillageSlotsOfOneDay) {
  struct Case {
    const char* name;
    bool growing;
    real phu_frac;  // of the growing plant
    void (*set)(ModelState&);
    integer expect_index;
    double expect_eff;
    double expect_cn3;
  } cases[] = {
      {"three tillages dated today run in slot order; the empty fourth slot ends the loop", false,
       0.0f,
       [](ModelState& m) {
         for (integer k = 1; k <= 3; ++k) m.sched_till_day(1, k, kHru) = 150;
         m.sched_till_cn2(1, 1, kHru) = 60.0f;
         m.sched_till_cn2(1, 3, kHru) = 75.0f;
       },
       4, 0.7, kCn3Of75},
      {"a slot dated another day stops the loop; a later slot dated today waits", false, 0.0f,
       [](ModelState& m) {
         m.sched_till_day(1, 1, kHru) = 150;
         m.sched_till_cn2(1, 1, kHru) = 60.0f;
         m.sched_till_day(1, 2, kHru) = 151;
         m.sched_till_day(1, 3, kHru) = 150;
         m.sched_till_cn2(1, 3, kHru) = 75.0f;
       },
       2, 0.1, kCn3Of60},
      {"a first slot dated another day holds every tillage", false, 0.0f,
       [](ModelState& m) {
         m.sched_till_day(1, 1, kHru) = 151;
         m.sched_till_day(1, 2, kHru) = 150;
       },
       1, 0.0, 33.0},
      {"a dated slot of the other rotation year is not read", false, 0.0f,
       [](ModelState& m) { m.sched_till_day(2, 1, kHru) = 150; }, 1, 0.0, 33.0},
      {"without a plant a trigger below the base-zero fraction (0.25 < 0.3)", false, 0.0f,
       [](ModelState& m) { m.sched_till_hu_frac(1, 1, kHru) = 0.25f; }, 2, 0.1, 33.0},
      {"a trigger equal to the base-zero fraction waits", false, 0.0f,
       [](ModelState& m) { m.sched_till_hu_frac(1, 1, kHru) = 0.3f; }, 1, 0.0, 33.0},
      {"with a plant its own fraction counts (0.2 < 0.25), not the base-zero one", true, 0.2f,
       [](ModelState& m) { m.sched_till_hu_frac(1, 1, kHru) = 0.25f; }, 1, 0.0, 33.0},
      {"with a plant past the trigger (0.6 > 0.5)", true, 0.6f,
       [](ModelState& m) { m.sched_till_hu_frac(1, 1, kHru) = 0.5f; }, 2, 0.1, 33.0},
      {"a slot with a later day runs today on its passed trigger", false, 0.0f,
       [](ModelState& m) {
         m.sched_till_day(1, 1, kHru) = 200;
         m.sched_till_hu_frac(1, 1, kHru) = 0.25f;
       },
       2, 0.1, 33.0},
      {"a dated slot, then a heat-unit slot on the same day", false, 0.0f,
       [](ModelState& m) {
         m.sched_till_day(1, 1, kHru) = 150;
         m.sched_till_hu_frac(1, 2, kHru) = 0.25f;
       },
       3, 0.3, 33.0},
      // A harvest and kill earlier in the day leaves no plant: the base-zero fraction 0.3
      // counts, neither the plant's 0.6 before the harvest nor its 0 after it.
      {"after a harvest and kill a trigger above the base-zero fraction waits", true, 0.6f,
       [](ModelState& m) {
         m.sched_harvkill_day(1, 2, kHru) = 150;
         m.sched_till_hu_frac(1, 1, kHru) = 0.5f;
       },
       1, 0.0, 33.0},
      {"after a harvest and kill a trigger below the base-zero fraction runs", true, 0.6f,
       [](ModelState& m) {
         m.sched_harvkill_day(1, 2, kHru) = 150;
         m.sched_till_hu_frac(1, 1, kHru) = 0.25f;
       },
       2, 0.1, 33.0},
      {"a first slot with neither a day nor a trigger above 0 holds the tillages", false, 0.0f,
       [](ModelState& m) {
         m.sched_till_hu_frac(1, 1, kHru) = 0.0f;
         m.sched_till_day(1, 2, kHru) = 150;
       },
       1, 0.0, 33.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = operations_state();
    ModelState& m = *s;
    m.day_of_year = 150;
    m.hru_base_hu_frac(kHru) = 0.3f;
    tillable_field(m);
    if (c.growing) {
      Crop crop;
      crop.phu_frac = c.phu_frac;
      grow_crop(m, crop);
    }
    c.set(m);

    operatn(m);

    EXPECT_EQ(m.hru_till_index(kHru), c.expect_index);
    EXPECT_NEAR(m.out_hru_mixeff_aa(kHru), c.expect_eff, 1e-6);
    EXPECT_NEAR(m.hru_cn3(kHru), c.expect_cn3, 1e-3);
    EXPECT_EQ(m.hru_till_index(1), 1);
  }
}

// What the pass of two years (2001 and 2002, 365 days each) shows of the tillages of HRU 2,
// filled in by the stand-ins of the day's commands and of the year-end mixing below.
std::vector<std::string>* g_tillage_log = nullptr;

std::string cn3_text(const ModelState& m) {
  return "cn3 " + std::to_string(static_cast<int>(m.hru_cn3(kHru) * 100.0f + 0.5f));
}

// The day's commands as far as the tillage schedule sees them: 1/256 of the year's base-zero
// heat units each day, then the scheduler of HRU 2.
void schedule_day(ModelState& m) {
  m.current_hru = kHru;
  m.hru_base_hu_frac(kHru) += 1.0f / 256.0f;
  const integer before = m.hru_till_index(kHru);
  operatn(m);
  const integer after = m.hru_till_index(kHru);
  if (after != before)
    g_tillage_log->push_back("y" + std::to_string(m.year_index) + " d" +
                             std::to_string(m.day_of_year) + " slots " + std::to_string(before) +
                             "-" + std::to_string(after - 1) + " " + cn3_text(m));
}

void logged_tillmix(ModelState& m, integer j, real efficiency) {
  const integer before = m.hru_till_index(j);
  tillmix(m, j, efficiency);
  g_tillage_log->push_back("y" + std::to_string(m.year_index) + " HRU " + std::to_string(j) +
                           " mixed at index " + std::to_string(before) + ", then " +
                           std::to_string(m.hru_till_index(j)) + " " + cn3_text(m));
}

// Year 1: slot 1 dated day 100; slot 2 dated day 366, never simulated in a common year, with
// curve number 60; slot 3 dated day 120 waits behind it. The year-end mixing (0.05) runs at
// index 2, moves it to 3 and sets slot 2's curve number, 60 (CN3 78.5319). Year 2: slot 1 dated
// day 50 with curve number 75; slot 2 by heat units past 0.5 (128/256 on day 128 equals it),
// slot 3 dated day 129, so both run on day 129; the empty slot 4 ends the loop.
TEST(Operatn, TillageSlotsOverTwoYearsWithTheYearEndMixing) {
  auto s = operations_state();
  ModelState& m = *s;
  const integer j = kHru;
  m.hru_count = 2;
  m.subbasin_count = 1;
  m.current_run = 1;
  m.calendar_year = 2001;
  m.sim_years = 2;
  m.skip_years = 0;
  tillable_field(m);
  m.hru_biomix_eff(j) = 0.05f;
  m.sched_till_day(1, 1, j) = 100;
  m.sched_till_day(1, 2, j) = 366;
  m.sched_till_cn2(1, 2, j) = 60.0f;
  m.sched_till_day(1, 3, j) = 120;
  m.sched_till_day(2, 1, j) = 50;
  m.sched_till_cn2(2, 1, j) = 75.0f;
  m.sched_till_hu_frac(2, 2, j) = 0.5f;
  m.sched_till_day(2, 3, j) = 129;

  PassRoutines r = pass_routines();
  r.std3 = r.writed = r.writem = r.clicon = r.sim_initday = [](ModelState&) {};
  r.command = schedule_day;
  r.tillmix = logged_tillmix;
  std::vector<std::string> log;
  g_tillage_log = &log;
  ::testing::internal::CaptureStdout();
  run_pass(m, r);
  (void)::testing::internal::GetCapturedStdout();
  g_tillage_log = nullptr;

  const std::vector<std::string> expected = {
      "y1 d100 slots 1-1 cn3 3300",
      "y1 HRU 2 mixed at index 2, then 3 cn3 7853",
      "y2 d50 slots 1-1 cn3 8874",
      "y2 d129 slots 2-3 cn3 8874",
      "y2 HRU 2 mixed at index 4, then 5 cn3 8874",
  };
  EXPECT_EQ(log, expected);
  // 0.1 + 0.05 in year 1, 0.2 + 0.4 + 0.1 + 0.05 in year 2.
  EXPECT_NEAR(m.out_hru_mixeff_aa(j), 0.9, 1e-6);
  EXPECT_EQ(m.hru_till_index(j), 1);
  EXPECT_EQ(m.hru_rot_year(j), 1);
}

// ---------------------------------------------------------------------------------------
// Planting

// What a planting sets, with and without transplant values: the next crop slot, a fresh
// plant state (N and P from 0 even for transplants), and the leaf area and biomass of
// transplants only when their leaf area is given.
TEST(Plantop, StartsTheNextCropSlotFresh) {
  struct Case {
    const char* name;
    real lai, bio;  // transplant values of the new slot
    real expect_lai, expect_bio;
  } cases[] = {
      {"no transplant keeps what the field had", 0.0f, 0.0f, 0.3f, 150.0f},
      {"transplants", 2.0f, 800.0f, 2.0f, 800.0f},
      {"biomass without leaf area is ignored", 0.0f, 800.0f, 0.3f, 150.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = operations_state();
    ModelState& m = *s;
    const integer j = kHru;
    m.hru_rot_year(j) = 2;
    m.hru_crop_index(j) = 2;
    m.hru_dormant(j) = 1;
    m.hru_lai(j) = 0.3f;
    m.hru_biomass(j) = 150.0f;
    const auto each_reset = [&m](auto&& f) {
      f(m.hru_phu_frac), f(m.hru_plant_n), f(m.hru_plant_p), f(m.hru_et_since_plant);
      f(m.hru_pet_since_plant), f(m.hru_lai_dev_frac), f(m.hru_harvest_index);
      f(m.hru_lai_decline_start), f(m.hru_root_frac);
    };
    each_reset([j](auto& v) { v(j) = 7.0f; });
    m.sched_plant_lai(2, 3, j) = c.lai;
    m.sched_plant_bio(2, 3, j) = c.bio;
    m.sched_plant_lai(2, 2, j) = 5.0f;  // the current slot's values are not the new crop's
    m.sched_plant_bio(2, 2, j) = 5000.0f;

    plantop(m);

    EXPECT_EQ(m.hru_crop_index(j), 3);
    EXPECT_EQ(m.hru_plant_growing(j), 1);
    EXPECT_EQ(m.hru_dormant(j), 0);
    EXPECT_EQ(m.hru_lai(j), c.expect_lai);
    EXPECT_EQ(m.hru_biomass(j), c.expect_bio);
    each_reset([j](const auto& v) { EXPECT_EQ(v(j), 0.0f) << v.name(); });
    EXPECT_EQ(m.hru_crop_index(1), 1);
    EXPECT_EQ(m.hru_plant_growing(1), 0);
  }
}

// A planting sets the curve numbers from its own array at the new slot; the harvest-and-kill
// and tillage curve numbers stored at the same slot number are not a planting's.
TEST(Plantop, SetsTheCurveNumberOfItsOwnSlot) {
  struct Case {
    const char* name;
    real plant_cn;
    real expect_cn1, expect_cn3;
  } cases[] = {
      // CN1 = 75 - 20 x 25 / (25 + exp(2.533 - 0.0636 x 25)), CN3 = 75 exp(0.006729 x 25).
      {"curve number 75", 75.0f, 56.8628f, 88.7402f},
      {"none given", 0.0f, 11.0f, 33.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = operations_state();
    ModelState& m = *s;
    const integer j = kHru;
    m.hru_cn1(j) = 11.0f;
    m.hru_cn3(j) = 33.0f;
    m.sched_plant_cn2(1, 2, j) = c.plant_cn;
    m.sched_harvkill_cn2(1, 2, j) = 60.0f;
    m.sched_till_cn2(1, 2, j) = 60.0f;
    m.sched_plant_cn2(1, 1, j) = 90.0f;  // the slot before
    plantop(m);
    EXPECT_EQ(m.hru_crop_index(j), 2);
    EXPECT_NEAR(m.hru_cn1(j), c.expect_cn1, 0.01f);
    EXPECT_NEAR(m.hru_cn3(j), c.expect_cn3, 0.01f);
    if (c.plant_cn > 0.0f) {
      EXPECT_NEAR(m.hru_cn_smax(j), 192.689f, 0.01f);
    }
    EXPECT_EQ(m.hru_cn1(1), 0.0f);
  }
}

}  // namespace
}  // namespace vorn
