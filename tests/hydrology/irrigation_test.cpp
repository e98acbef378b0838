// Irrigation of an HRU's soil from the aquifers of a source subbasin or from outside the
// watershed, scheduled and automatic, and the water use taken from the pond and the aquifers.
#include <gtest/gtest.h>

#include <memory>

#include "hydrology/hydrology.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;

// Two subbasins: subbasin 1 holds HRU 1 (2 ha, 20 m3 per mm), subbasin 2 holds HRUs 2, 3 and
// 4 (1, 3 and 5 ha: 10, 30 and 50 m3 per mm). Every profile has two layers with field
// capacities of 30 and 50 mm (80 mm in all) holding 10 and 40 mm (a deficit of 30 mm).
// Subbasin 2's shallow aquifers hold 40, 20 and 0 mm (400 + 600 + 0 = 1000 m3), its deep
// aquifers 10, 30 and 0 mm (100 + 900 + 0 = 1000 m3). HRU 1 is irrigated from the shallow
// aquifers of subbasin 2, in a year after the skipped ones.
constexpr real kArea[] = {0.0f, 2.0f, 1.0f, 3.0f, 5.0f};

std::unique_ptr<ModelState> irrigated_basin() {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 4;
    d.max_subbasins = 2;
    testing::operation_slots(d, 3);
  });
  s->subbasin_count = 2;
  s->hru_count = 4;
  s->sub_first_hru(1) = 1;
  s->sub_hru_count(1) = 1;
  s->sub_first_hru(2) = 2;
  s->sub_hru_count(2) = 3;
  const real shallow[] = {0.0f, 0.0f, 40.0f, 20.0f, 0.0f};
  const real deep[] = {0.0f, 0.0f, 10.0f, 30.0f, 0.0f};
  for (integer k = 1; k <= 4; ++k) {
    s->hru_area_ha(k) = kArea[k];
    s->hru_layer_count(k) = 2;
    s->sol_fc_water(1, k) = 30.0f;
    s->sol_fc_water(2, k) = 50.0f;
    s->sol_water(1, k) = 10.0f;
    s->sol_water(2, k) = 40.0f;
    s->hru_soil_fc(k) = 80.0f;
    s->hru_soil_water(k) = 50.0f;
    s->hru_shallow_aq(k) = shallow[k];
    s->hru_deep_aq(k) = deep[k];
    s->hru_rot_year(k) = 1;
    s->hru_irr_index(k) = 1;
    s->hru_auto_irr_index(k) = 1;
    s->hru_stress_water(k) = 1.0f;
    s->hru_irr_source(k) = 3;
    s->hru_irr_source_id(k) = 2;
  }
  s->year_index = 2;
  s->skip_years = 1;
  s->current_hru = 1;
  return s;
}

// Water in the soil, the pothole and the aquifers of the basin, m3.
struct BasinWater {
  double soil = 0, pothole = 0, shallow = 0, deep = 0, taken_shallow = 0, taken_deep = 0;
};

BasinWater basin_water(const ModelState& s) {
  BasinWater w;
  for (integer k = 1; k <= 4; ++k) {
    const double c = 10.0 * kArea[k];
    w.soil += c * (s.sol_water(1, k) + s.sol_water(2, k));
    w.pothole += s.pot_volume(k);
    w.shallow += c * s.hru_shallow_aq(k);
    w.deep += c * s.hru_deep_aq(k);
    w.taken_shallow += c * s.hru_irr_shallow(k);
    w.taken_deep += c * s.hru_irr_deep(k);
  }
  return w;
}

// What the soil and the pothole gained the aquifers lost, and each aquifer's loss is recorded
// as taken for irrigation.
void expect_conserved(const BasinWater& before, const BasinWater& after) {
  const double gained = (after.soil - before.soil) + (after.pothole - before.pothole);
  const double lost = (before.shallow - after.shallow) + (before.deep - after.deep);
  EXPECT_NEAR(gained, lost, 1e-3) << "m3 gained by the soil and pothole vs lost by the aquifers";
  EXPECT_NEAR(after.taken_shallow, before.shallow - after.shallow, 1e-3) << "shallow taken, m3";
  EXPECT_NEAR(after.taken_deep, before.deep - after.deep, 1e-3) << "deep taken, m3";
}

TEST(Irrigate, FillsLayersToFieldCapacity) {
  struct Case {
    const char* name;
    real water1, water2, amount;
    double layer1, layer2, entered, left;
  };
  const Case cases[] = {
      // Layer 1 has room for 20 of the 12.
      {"fits in layer 1", 10.0f, 40.0f, 12.0f, 22.0, 40.0, 12.0, 0.0},
      // Layer 1 takes 20 to its capacity of 30, layer 2 the other 5 (45 of 50).
      {"fills layer 1", 10.0f, 40.0f, 25.0f, 30.0, 45.0, 25.0, 0.0},
      // 20 + 10 enter, 10 come back.
      {"remainder returned", 10.0f, 40.0f, 40.0f, 30.0, 50.0, 30.0, 10.0},
      // A full profile takes nothing and the amount comes back whole.
      {"profile at field capacity", 30.0f, 50.0f, 8.0f, 30.0, 50.0, 0.0, 8.0},
      // A layer above its capacity keeps its water and gives nothing up; layer 2 takes 8.
      {"layer above capacity", 35.0f, 40.0f, 8.0f, 35.0, 48.0, 8.0, 0.0},
      // Amounts of 1e-6 mm or less are not applied.
      {"negligible amount", 10.0f, 40.0f, 1e-6f, 10.0, 40.0, 0.0, 1e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = irrigated_basin();
    s->sol_water(1, 1) = c.water1;
    s->sol_water(2, 1) = c.water2;
    s->hru_irr_day(1) = 7.0f;  // an earlier call's water is replaced by this call's
    s->out_hru_irr_aa(1) = 1.0f;
    s->out_hru_mon(22, 1) = 2.0f;
    real amount = c.amount;
    irrigate(*s, 1, amount);
    expect_values({{"layer 1", s->sol_water(1, 1), c.layer1},
                   {"layer 2", s->sol_water(2, 1), c.layer2},
                   {"entered", s->hru_irr_day(1), c.entered},
                   {"amount left", amount, c.left},
                   {"profile", s->hru_soil_water(1), c.layer1 + c.layer2},
                   {"run total", s->out_hru_irr_aa(1), 1.0 + c.entered},
                   {"month's column", s->out_hru_mon(22, 1), 2.0 + c.entered}});
    // Counted also when nothing entered.
    EXPECT_EQ(s->out_hru_irr_count(1), 1);
  }
}

TEST(Irrigate, WorksOnItsArgumentAndCountsOnlyAfterTheSkippedYears) {
  auto s = irrigated_basin();
  s->year_index = 1;  // still skipped
  real amount = 5.0f;
  irrigate(*s, 3, amount);  // HRU 3 while HRU 1 is the current one
  EXPECT_FLOAT_EQ(s->sol_water(1, 3), 15.0f);
  EXPECT_FLOAT_EQ(s->hru_irr_day(3), 5.0f);
  EXPECT_FLOAT_EQ(s->hru_soil_water(3), 55.0f);
  EXPECT_EQ(amount, 0.0f);
  EXPECT_EQ(s->out_hru_irr_count(3), 0);
  EXPECT_EQ(s->out_hru_irr_aa(3), 0.0f);
  EXPECT_EQ(s->out_hru_mon(22, 3), 0.0f);
  // The current HRU is untouched.
  EXPECT_EQ(s->sol_water(1, 1), 10.0f);
  EXPECT_EQ(s->hru_irr_day(1), 0.0f);
}

// Scheduled irrigation of HRU 1 (20 m3 per mm, deficit 30 mm): the source subbasin's aquifers
// hold 1000 m3, 50 mm over HRU 1, so the available depth is min(50, 80) = 50 mm.
TEST(Irrsub, FromEachSource) {
  struct Case {
    const char* name;
    integer source, source_id;
    real scheduled;
    bool pothole;
    double layer1, layer2, entered, pot_volume;
    double aq2, aq3;  // the source kind's aquifers of HRUs 2 and 3 afterwards, mm
    integer slot_after;
  };
  const Case cases[] = {
      // 25 mm enter (500 m3): HRU 2 gives 40 x 500 / 1000 = 20 mm (200 m3), HRU 3 gives
      // 20 x 0.5 = 10 mm (300 m3), HRU 4's empty aquifer nothing.
      {"shallow, 25 mm", 3, 2, 25.0f, false, 30.0, 45.0, 25.0, 0.0, 20.0, 10.0, 2},
      // 40 mm scheduled, the profile takes its 30 mm deficit (600 m3): 24 and 12 mm.
      {"shallow, more than the profile holds", 3, 2, 40.0f, false, 30.0, 50.0, 30.0, 0.0, 16.0,
       8.0, 2},
      // Deep aquifers of 10 and 30 mm: 5 and 15 mm for 500 m3.
      {"deep, 25 mm", 4, 2, 25.0f, false, 30.0, 45.0, 25.0, 0.0, 5.0, 15.0, 2},
      // Depth 0 scheduled: the field-capacity water, 80 mm, of which the profile takes 30.
      // Outside water leaves every aquifer as it was.
      {"outside, depth 0", 5, 2, 0.0f, false, 30.0, 50.0, 30.0, 0.0, 40.0, 20.0, 2},
      // The pothole HRU holds the whole 25 mm, 500 m3, in its pothole.
      {"pothole", 3, 2, 25.0f, true, 10.0, 40.0, 0.0, 500.0, 20.0, 10.0, 2},
      // 60 mm scheduled, 50 available: the pothole takes all 1000 m3 of the aquifers.
      {"pothole, every aquifer emptied", 3, 2, 60.0f, true, 10.0, 40.0, 0.0, 1000.0, 0.0, 0.0, 2},
      // The outside source fills the pothole with the scheduled depth, from no store.
      {"pothole, outside", 5, 2, 25.0f, true, 10.0, 40.0, 0.0, 500.0, 40.0, 20.0, 2},
      // A source number naming no subbasin, or a reach source, gives nothing: still pending.
      {"subbasin beyond the watershed", 3, 3, 25.0f, false, 10.0, 40.0, 0.0, 0.0, 40.0, 20.0, 1},
      {"source number 0", 4, 0, 25.0f, false, 10.0, 40.0, 0.0, 0.0, 10.0, 30.0, 1},
      {"reach source", 1, 2, 25.0f, false, 10.0, 40.0, 0.0, 0.0, 40.0, 20.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = irrigated_basin();
    s->hru_irr_source(1) = c.source;
    s->hru_irr_source_id(1) = c.source_id;
    s->sched_irr_amount(1, 1, 1) = c.scheduled;
    s->sched_irr_amount(1, 2, 1) = 99.0f;  // the next slot is not read
    if (c.pothole) s->hru_pothole_hru(1) = 1;
    const BasinWater before = basin_water(*s);
    irrsub(*s);
    const bool deep = c.source == 4;
    const auto& aquifer = deep ? s->hru_deep_aq : s->hru_shallow_aq;
    const auto& taken = deep ? s->hru_irr_deep : s->hru_irr_shallow;
    const double aq2_before = deep ? 10.0 : 40.0, aq3_before = deep ? 30.0 : 20.0;
    expect_values({{"layer 1", s->sol_water(1, 1), c.layer1},
                   {"layer 2", s->sol_water(2, 1), c.layer2},
                   {"entered", s->hru_irr_day(1), c.entered},
                   {"profile", s->hru_soil_water(1), c.layer1 + c.layer2},
                   {"pothole", s->pot_volume(1), c.pot_volume},
                   {"aquifer 2", aquifer(2), c.aq2},
                   {"aquifer 3", aquifer(3), c.aq3},
                   {"taken from 2", taken(2), aq2_before - c.aq2},
                   {"taken from 3", taken(3), aq3_before - c.aq3}});
    EXPECT_EQ(s->hru_irr_index(1), c.slot_after);
    EXPECT_EQ(s->hru_shallow_aq(4), 0.0f);
    EXPECT_EQ(taken(4), 0.0f);
    // The other kind of aquifer is never touched.
    const auto& other = deep ? s->hru_shallow_aq : s->hru_deep_aq;
    EXPECT_EQ(other(2), deep ? 40.0f : 10.0f);
    EXPECT_EQ(other(3), deep ? 20.0f : 30.0f);
    // Only an application to the soil is counted.
    const bool soil_applied = c.slot_after == 2 && !c.pothole;
    EXPECT_EQ(s->out_hru_irr_count(1), soil_applied ? 1 : 0);
    if (c.source != 5) expect_conserved(before, basin_water(*s));
  }
}

// The source number of the aquifer sources is a subbasin: an HRU that draws on its own
// subbasin (the reader's default) takes from every HRU of it, its own aquifer among them.
// HRU 3 (30 m3 per mm) is given 10 mm, 300 m3, of the 1000 m3 of subbasin 2: HRU 2 gives
// 40 x 300 / 1000 = 12 mm (120 m3), HRU 3 itself 20 x 0.3 = 6 mm (180 m3), HRU 4 nothing.
TEST(Irrsub, OwnSubbasinsAquifersIncludeTheHrusOwn) {
  auto s = irrigated_basin();
  s->current_hru = 3;
  s->sched_irr_amount(1, 1, 3) = 10.0f;
  const BasinWater before = basin_water(*s);
  irrsub(*s);
  expect_values({{"layer 1", s->sol_water(1, 3), 20.0},
                 {"entered", s->hru_irr_day(3), 10.0},
                 {"aquifer 2", s->hru_shallow_aq(2), 28.0},
                 {"aquifer 3", s->hru_shallow_aq(3), 14.0},
                 {"taken from 2", s->hru_irr_shallow(2), 12.0},
                 {"taken from 3", s->hru_irr_shallow(3), 6.0},
                 {"taken from 4", s->hru_irr_shallow(4), 0.0}});
  EXPECT_EQ(s->hru_irr_index(3), 2);
  expect_conserved(before, basin_water(*s));
}

TEST(Irrsub, EmptySourceLeavesTheOperationPending) {
  auto s = irrigated_basin();
  for (integer k = 2; k <= 4; ++k) s->hru_shallow_aq(k) = 0.0f;
  s->sched_irr_amount(1, 1, 1) = 25.0f;
  irrsub(*s);
  EXPECT_EQ(s->hru_irr_index(1), 1);
  EXPECT_EQ(s->sol_water(1, 1), 10.0f);
  EXPECT_EQ(s->hru_irr_day(1), 0.0f);
  EXPECT_EQ(s->out_hru_irr_count(1), 0);
}

TEST(Irrsub, FullProfileTakesNothingButAdvances) {
  auto s = irrigated_basin();
  s->sol_water(1, 1) = 30.0f;
  s->sol_water(2, 1) = 50.0f;
  s->hru_soil_water(1) = 80.0f;
  s->sched_irr_amount(1, 1, 1) = 25.0f;
  irrsub(*s);
  EXPECT_EQ(s->hru_irr_day(1), 0.0f);
  EXPECT_EQ(s->hru_shallow_aq(2), 40.0f);
  EXPECT_EQ(s->hru_shallow_aq(3), 20.0f);
  EXPECT_EQ(s->hru_irr_shallow(2), 0.0f);
  EXPECT_EQ(s->out_hru_irr_count(1), 1);
  EXPECT_EQ(s->hru_irr_index(1), 2);
}

// HRU 3 (30 m3 per mm) drawing on its own subbasin: 1000 m3 are 33.3 mm over it. 10 mm enter
// (300 m3): HRU 2 gives 40 x 300 / 1000 = 12 mm (120 m3), HRU 3 itself 6 mm (180 m3).
TEST(Irrsub, FromItsOwnSubbasin) {
  auto s = irrigated_basin();
  s->current_hru = 3;
  s->sched_irr_amount(1, 1, 3) = 10.0f;
  const BasinWater before = basin_water(*s);
  irrsub(*s);
  expect_values({{"layer 1", s->sol_water(1, 3), 20.0},
                 {"entered", s->hru_irr_day(3), 10.0},
                 {"aquifer 2", s->hru_shallow_aq(2), 28.0},
                 {"aquifer 3", s->hru_shallow_aq(3), 14.0},
                 {"taken from 2", s->hru_irr_shallow(2), 12.0},
                 {"taken from 3", s->hru_irr_shallow(3), 6.0}});
  expect_conserved(before, basin_water(*s));
}

// Aquifers of the source holding 0.005 m3 (0.0005 mm in HRU 2) give HRU 1 0.00025 mm. Below
// the floor of the withdrawal (0.01 m3 scheduled, 0.0001 m3 automatic) the aquifer is not
// drawn; above it, it is.
TEST(Irrigation, WithdrawalFloors) {
  struct Case {
    const char* name;
    bool automatic;
    real aquifer2;  // mm
    double entered, aquifer2_after;
  };
  const Case cases[] = {
      {"scheduled, 0.005 m3", false, 0.0005f, 0.00025, 0.0005},
      {"automatic, 0.005 m3", true, 0.0005f, 0.00025, 0.0},
      {"automatic, 0.00005 m3", true, 0.000005f, 0.0000025, 0.000005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = irrigated_basin();
    s->hru_shallow_aq(2) = c.aquifer2;
    s->hru_shallow_aq(3) = 0.0f;
    s->sched_irr_amount(1, 1, 1) = 25.0f;
    s->sched_auto_irr_trigger(1, 1, 1) = 2;
    s->sched_auto_irr_thresh(1, 1, 1) = 5.0f;
    if (c.automatic)
      autoirr(*s);
    else
      irrsub(*s);
    EXPECT_NEAR(s->hru_irr_day(1), c.entered, 1e-9);
    EXPECT_NEAR(s->hru_shallow_aq(2), c.aquifer2_after, 1e-9);
    EXPECT_NEAR(s->hru_irr_shallow(2), c.aquifer2 - c.aquifer2_after, 1e-9);
    EXPECT_GE(s->hru_shallow_aq(2), 0.0f);
  }
}

// Automatic irrigation of HRU 1 (deficit 30 mm, 50 mm available from the shallow aquifers):
// when it fires the profile takes its 30 mm (600 m3), 24 mm from HRU 2 and 12 mm from HRU 3.
TEST(Autoirr, Triggers) {
  struct Case {
    const char* name;
    integer indicator;
    real threshold, stress;
    bool fires;
  };
  const Case cases[] = {
      {"stress equal to the threshold", 1, 0.5f, 0.5f, false},
      {"stress below the threshold", 1, 0.5f, 0.25f, true},
      {"deficit equal to the threshold", 2, 30.0f, 1.0f, false},
      {"deficit above the threshold", 2, 29.5f, 1.0f, true},
      {"no indicator", 0, 0.5f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = irrigated_basin();
    s->sched_auto_irr_trigger(1, 1, 1) = c.indicator;
    s->sched_auto_irr_thresh(1, 1, 1) = c.threshold;
    s->hru_stress_water(1) = c.stress;
    const BasinWater before = basin_water(*s);
    autoirr(*s);
    expect_values({{"entered", s->hru_irr_day(1), c.fires ? 30.0 : 0.0},
                   {"profile", s->hru_soil_water(1), c.fires ? 80.0 : 50.0},
                   {"aquifer 2", s->hru_shallow_aq(2), c.fires ? 16.0 : 40.0},
                   {"aquifer 3", s->hru_shallow_aq(3), c.fires ? 8.0 : 20.0}});
    EXPECT_EQ(s->out_hru_irr_count(1), c.fires ? 1 : 0);
    // No slot moves here.
    EXPECT_EQ(s->hru_auto_irr_index(1), 1);
    EXPECT_EQ(s->hru_irr_index(1), 1);
    expect_conserved(before, basin_water(*s));
  }
}

TEST(Autoirr, PotholeHruIrrigatesItsSoil) {
  auto s = irrigated_basin();
  s->hru_pothole_hru(1) = 1;
  s->hru_irr_source(1) = 4;
  s->sched_auto_irr_trigger(1, 1, 1) = 2;
  s->sched_auto_irr_thresh(1, 1, 1) = 10.0f;
  const BasinWater before = basin_water(*s);
  autoirr(*s);
  // 30 mm (600 m3) from the deep aquifers of 10 and 30 mm: 6 and 18 mm.
  expect_values({{"entered", s->hru_irr_day(1), 30.0},
                 {"deep 2", s->hru_deep_aq(2), 4.0},
                 {"deep 3", s->hru_deep_aq(3), 12.0}});
  EXPECT_EQ(s->pot_volume(1), 0.0f);
  expect_conserved(before, basin_water(*s));
}

// Scheduled and automatic irrigation on one day from outside: 10 mm scheduled fill layer 1 to
// 20; the deficit is then 20 mm, above the threshold of 5, and the automatic irrigation adds
// 10 + 10 mm. The day's irrigation is all 30 mm the soil gained, both applications counted.
TEST(Irrigation, ScheduledAndAutomaticOnOneDay) {
  auto s = irrigated_basin();
  s->hru_irr_source(1) = 5;
  s->sched_irr_amount(1, 1, 1) = 10.0f;
  s->sched_auto_irr_trigger(1, 1, 1) = 2;
  s->sched_auto_irr_thresh(1, 1, 1) = 5.0f;
  irrsub(*s);
  EXPECT_FLOAT_EQ(s->hru_irr_day(1), 10.0f);
  autoirr(*s);
  expect_values({{"layer 1", s->sol_water(1, 1), 30.0},
                 {"layer 2", s->sol_water(2, 1), 50.0},
                 {"day's irrigation", s->hru_irr_day(1), 30.0},
                 {"run total", s->out_hru_irr_aa(1), 30.0},
                 {"month's column", s->out_hru_mon(22, 1), 30.0}});
  EXPECT_EQ(s->out_hru_irr_count(1), 2);
}

// Water use of HRU 1 (20 m3 per mm) in March; April's values are large, to show they are not
// taken. 10^4 m3 a day: 0.0125 from the pond is 125 m3, 0.002 from the shallow aquifer 20 m3
// (1 mm), 0.01 from the deep aquifer 100 m3 (5 mm). Withdrawals whose m3 are beyond single
// precision take all the water there.
TEST(Watuse, TakesTheMonthsUseDownToEmpty) {
  struct Case {
    const char* name;
    real pond, shallow, deep;
    double pond_after, shallow_after, deep_after;
    real pond_use = 0.0125f, shallow_use = 0.002f, deep_use = 0.01f;
  };
  const Case cases[] = {
      {"stores larger than the use", 250.0f, 10.0f, 10.0f, 125.0, 9.0, 5.0},
      {"use larger than the stores", 100.0f, 0.5f, 4.99f, 0.0, 0.0, 0.0},
      {"use equal to the stores", 125.0f, 1.0f, 5.0f, 0.0, 0.0, 0.0},
      {"uses of 1e38 and 3.4e38", 250.0f, 10.0f, 10.0f, 0.0, 0.0, 0.0, 1e38f, 3.4e38f, 3.4e38f},
      {"only the pond's use beyond range", 250.0f, 10.0f, 10.0f, 0.0, 9.0, 5.0, 3.4e38f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = irrigated_basin();
    s->current_month = 3;
    s->hru_wuse_pond(3, 1) = c.pond_use;
    s->hru_wuse_shallow(3, 1) = c.shallow_use;
    s->hru_wuse_deep(3, 1) = c.deep_use;
    s->hru_wuse_pond(4, 1) = 100.0f;
    s->hru_wuse_shallow(4, 1) = 100.0f;
    s->hru_wuse_deep(4, 1) = 100.0f;
    s->pnd_volume(1) = c.pond;
    s->hru_shallow_aq(1) = c.shallow;
    s->hru_deep_aq(1) = c.deep;
    const testing::TrappedFlags flags;
    watuse(*s);
    EXPECT_STREQ(testing::TrappedFlags::raised(), "");
    expect_values({{"pond", s->pnd_volume(1), c.pond_after},
                   {"shallow", s->hru_shallow_aq(1), c.shallow_after},
                   {"deep", s->hru_deep_aq(1), c.deep_after}});
    EXPECT_GE(s->pnd_volume(1), 0.0f);
    EXPECT_GE(s->hru_shallow_aq(1), 0.0f);
    EXPECT_GE(s->hru_deep_aq(1), 0.0f);
    // An emptied store holds exactly 0.
    if (c.pond_after == 0.0) EXPECT_EQ(s->pnd_volume(1), 0.0f);
    if (c.shallow_after == 0.0) EXPECT_EQ(s->hru_shallow_aq(1), 0.0f);
    if (c.deep_after == 0.0) EXPECT_EQ(s->hru_deep_aq(1), 0.0f);
    // The water is consumed: no irrigation record, other HRUs untouched.
    EXPECT_EQ(s->hru_irr_shallow(1), 0.0f);
    EXPECT_EQ(s->hru_shallow_aq(2), 40.0f);
  }
}

// The month's withdrawals follow the month through a run: HRU 1 (20 m3 per mm) takes 0.002
// 10^4 m3 (1 mm) a day from its shallow aquifer in March and 0.004 (2 mm) in April, and
// 0.001 10^4 m3 (10 m3) a day from its pond in April only; the year turns back to March.
TEST(Watuse, EachDayTakesItsOwnMonthsUse) {
  auto s = irrigated_basin();
  s->hru_wuse_shallow(3, 1) = 0.002f;
  s->hru_wuse_shallow(4, 1) = 0.004f;
  s->hru_wuse_pond(4, 1) = 0.001f;
  s->hru_shallow_aq(1) = 20.0f;
  s->pnd_volume(1) = 100.0f;
  s->hru_deep_aq(1) = 7.0f;
  struct Day {
    integer month;
    double shallow_after, pond_after;
  };
  const Day days[] = {{3, 19.0, 100.0}, {3, 18.0, 100.0}, {4, 16.0, 90.0},
                      {4, 14.0, 80.0},  {5, 14.0, 80.0},  {3, 13.0, 80.0}};
  for (const Day& d : days) {
    SCOPED_TRACE(d.month);
    s->current_month = d.month;
    watuse(*s);
    expect_values({{"shallow", s->hru_shallow_aq(1), d.shallow_after},
                   {"pond", s->pnd_volume(1), d.pond_after},
                   {"deep", s->hru_deep_aq(1), 7.0}});
  }
}

// The store left by a withdrawal (10^4 m3), in units of m3_per_unit m3: 1e35 is 1e39 m3, and
// 3e34 (3e38 m3) over units of 0.05 m3 would be 6e39 units; both take all there is. No
// withdrawal leaves the store, or 0 for a store below 0.
TEST(Watuse, AWithdrawalBeyondSinglePrecisionTakesTheWholeStore) {
  struct Case {
    const char* what;
    real store, withdrawal, m3_per_unit;
    real left;
  };
  const Case cases[] = {
      {"0.1 m3 from units of 0.05 m3", 5.0f, 1e-5f, 0.05f, 3.0f},
      {"1e39 m3", 5.0f, 1e35f, 20.0f, 0.0f},
      {"6e39 units of 0.05 m3", 5.0f, 3e34f, 0.05f, 0.0f},
      {"3.4e38 from an empty store", 0.0f, 3.4e38f, 1.0f, 0.0f},
      {"nothing from a store", 5.0f, 0.0f, 20.0f, 5.0f},
      {"nothing from a store below zero", -2.0f, 0.0f, 20.0f, 0.0f},
      {"nothing in units of 0.05 m3", 5.0f, 0.0f, 0.05f, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::TrappedFlags flags;
    EXPECT_FLOAT_EQ(after_withdrawal(c.store, c.withdrawal, c.m3_per_unit), c.left);
    EXPECT_STREQ(testing::TrappedFlags::raised(), "");
  }
}

}  // namespace
}  // namespace vorn
