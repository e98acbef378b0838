// Groundwater nutrients: soluble P of the groundwater flow from its fixed concentration, and
// the nitrate of the shallow aquifer, which receives the leached nitrate after the recharge
// delay, gives it to the water leaving the aquifer and decays.
#include <gtest/gtest.h>

#include <vector>

#include "soilchem/soilchem.hpp"
#include "tests/soilchem/transport_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::expect_values;
using testing::transport::column;
using testing::transport::kHru;

TEST(Gwnutr, FixedConcentrationTimesTheGroundwaterFlow) {
  auto s = column(2);
  s->hru_gw_solp_conc(kHru) = 0.05f;  // mg P/L
  s->hru_gwq(kHru) = 4.0f;            // mm
  s->sol_solp(1, kHru) = 30.0f;       // no soil pool is read
  gwnutr(*s);
  expect_values({{"hru_solp_gwq", s->hru_solp_gwq(kHru), 0.05 * 4.0 / 100.0}});
}

struct Aquifer {
  real shallow_mm, gwq_mm, revap_mm, deep_mm;
};

void set_aquifer(ModelState& s, const Aquifer& a) {
  s.hru_shallow_aq(kHru) = a.shallow_mm;
  s.hru_gwq(kHru) = a.gwq_mm;
  s.revap_day = a.revap_mm;
  s.deep_recharge_day = a.deep_mm;
}

TEST(GwNo3, DelayedRechargeMixesWithTheAquiferAndLeavesWithItsWater) {
  struct Case {
    const char* name;
    real delay;
    Aquifer water;
    double recharge;
    double gwq_no3, revap_no3, deep_no3;
    double aquifer_after;
  };
  // 20 kg/ha in the aquifer, 3 kg/ha leached today, 1 kg/ha of yesterday's recharge, 1 % of the
  // aquifer nitrate lost each day.
  const std::vector<Case> cases = {
      // 0.1 x 3 + 0.9 x 1 = 1.2 arrives; 21.2 kg/ha in 503.5 mm: the 2 mm of groundwater flow
      // take 0.0842105, revap and deep percolation 0.0631579 with them; 21.2 x 500 / 503.5 x 0.99.
      {"delay factor 0.9",
       0.9f,
       {500.0f, 2.0f, 1.0f, 0.5f},
       1.2,
       21.2 * 2.0 / 503.5,
       21.2 / 503.5,
       21.2 * 0.5 / 503.5,
       21.2 * 500.0 / 503.5 * 0.99},
      // Without delay all of today's leaching arrives, none of yesterday's.
      {"no delay",
       0.0f,
       {500.0f, 2.0f, 1.0f, 0.5f},
       3.0,
       23.0 * 2.0 / 503.5,
       23.0 / 503.5,
       23.0 * 0.5 / 503.5,
       23.0 * 500.0 / 503.5 * 0.99},
      // 1 mm of water or less releases nothing with the flow; revap and deep percolation still
      // take 1e-6 kg/ha each.
      {"0.7 mm of water",
       0.9f,
       {0.5f, 0.2f, 0.0f, 0.0f},
       1.2,
       0.0,
       1e-6,
       1e-6,
       (21.2 - 2e-6) * 0.99},
      // Exactly 1 mm is not more than 1 mm: still no nitrate with the flow.
      {"exactly 1 mm of water",
       0.9f,
       {0.5f, 0.25f, 0.25f, 0.0f},
       1.2,
       0.0,
       1e-6,
       1e-6,
       (21.2 - 2e-6) * 0.99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = column(2);
    s->hru_gw_delay_exp(kHru) = c.delay;
    s->hru_gw_no3_decay(kHru) = 0.99f;
    s->hru_shallow_aq_no3(kHru) = 20.0f;
    s->hru_no3_recharge(kHru) = 1.0f;
    s->hru_no3_perc(kHru) = 3.0f;
    set_aquifer(*s, c.water);
    gw_no3(*s);
    expect_values({{"hru_no3_recharge", s->hru_no3_recharge(kHru), c.recharge},
                   {"hru_no3_gwq", s->hru_no3_gwq(kHru), c.gwq_no3},
                   {"gw_revap_no3_day", s->gw_revap_no3_day, c.revap_no3},
                   {"gw_deep_no3_day", s->gw_deep_no3_day, c.deep_no3},
                   {"hru_shallow_aq_no3", s->hru_shallow_aq_no3(kHru), c.aquifer_after}});
    // The 1e-6 kg/ha floors are below the tolerance above.
    EXPECT_NEAR(s->gw_revap_no3_day, c.revap_no3, 1e-7 + 1e-6 * c.revap_no3);
    EXPECT_NEAR(s->gw_deep_no3_day, c.deep_no3, 1e-7 + 1e-6 * c.deep_no3);
  }
}

TEST(GwNo3, TraceWaterOfTheDayCountsAsNone) {
  auto s = column(2);
  s->hru_gw_no3_decay(kHru) = 1.0f;
  s->hru_shallow_aq_no3(kHru) = 5.0f;
  set_aquifer(*s, {5e-7f, 5e-7f, 5e-7f, 5e-7f});
  gw_no3(*s);
  expect_values({{"hru_shallow_aq", s->hru_shallow_aq(kHru), 0.0},
                 {"hru_gwq", s->hru_gwq(kHru), 0.0},
                 {"revap_day", s->revap_day, 0.0},
                 {"deep_recharge_day", s->deep_recharge_day, 0.0},
                 {"hru_no3_gwq", s->hru_no3_gwq(kHru), 0.0},
                 {"hru_shallow_aq_no3", s->hru_shallow_aq_no3(kHru), 5.0 - 2e-6}});
}

// The small-amount rules of the aquifer: yesterday's recharge below 1e-6 kg/ha is none, an
// aquifer below 1e-6 kg/ha after the recharge is emptied, and the 1e-6 kg/ha taken for revap and
// deep percolation come out of what the aquifer holds: the day values book only what left, so
// that the aquifer's loss is what they and the groundwater flow carry (no water, no decay).
TEST(GwNo3, SmallAmountsAndTheFloorsOfRevapAndDeepNitrate) {
  struct Case {
    const char* name;
    real aquifer, previous, leached, delay;
    double recharge, aquifer_after, revap_no3, deep_no3;
  };
  const std::vector<Case> cases = {
      // 10 kg/ha: both floors leave it, 10 - 2e-6 remain.
      {"ordinary aquifer", 10.0f, 0.0f, 0.0f, 0.5f, 0.0, 10.0 - 2e-6, 1e-6, 1e-6},
      // 5e-7 of yesterday's recharge counts as 0: 0.5 x 0 + 0.5 x 0 arrives.
      {"trace recharge of yesterday", 10.0f, 5e-7f, 0.0f, 0.5f, 0.0, 10.0 - 2e-6, 1e-6, 1e-6},
      // 1.5e-6 kg/ha: revap takes 1e-6, deep percolation the 0.5e-6 left.
      {"aquifer short of the floors", 1.5e-6f, 0.0f, 0.0f, 0.5f, 0.0, 0.0, 1e-6, 0.5e-6},
      // An empty aquifer gives nothing.
      {"empty aquifer", 0.0f, 0.0f, 0.0f, 0.5f, 0.0, 0.0, 0.0, 0.0},
      // 8e-7 kg/ha arrive without delay into an empty aquifer: below 1e-6, emptied.
      {"trace arrival", 0.0f, 0.0f, 8e-7f, 0.0f, 8e-7, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = column(2);
    s->hru_gw_delay_exp(kHru) = c.delay;
    s->hru_gw_no3_decay(kHru) = 1.0f;
    s->hru_shallow_aq_no3(kHru) = c.aquifer;
    s->hru_no3_recharge(kHru) = c.previous;
    s->hru_no3_perc(kHru) = c.leached;
    set_aquifer(*s, {0.0f, 0.0f, 0.0f, 0.0f});
    gw_no3(*s);
    // Relative to each value, down to the 1e-12 kg/ha of the floors' rounding.
    const testing::ValueCheck relative_check{1e-5, 1e-12};
    relative_check({{"hru_no3_recharge", s->hru_no3_recharge(kHru), c.recharge},
                    {"hru_shallow_aq_no3", s->hru_shallow_aq_no3(kHru), c.aquifer_after},
                    {"hru_no3_gwq", s->hru_no3_gwq(kHru), 0.0},
                    {"gw_revap_no3_day", s->gw_revap_no3_day, c.revap_no3},
                    {"gw_deep_no3_day", s->gw_deep_no3_day, c.deep_no3}});
  }
}

// A pulse of leached nitrate spreads over the following days: what has not arrived yet is the
// delay store d / (1 - d) x the day's recharge, and what arrived is in the aquifer (no water
// leaves, no decay, only the 1e-6 kg/ha taken each day for revap and deep percolation).
TEST(GwNo3, LeachedNitrateArrivesOverTheDelayWithNoneLost) {
  const real delay = 0.8f;
  auto s = column(2);
  s->hru_gw_delay_exp(kHru) = delay;
  s->hru_gw_no3_decay(kHru) = 1.0f;
  s->hru_shallow_aq_no3(kHru) = 1.0f;
  const double expected_recharge[] = {2.0, 1.6, 1.28, 1.024, 0.8192};  // 0.2 x 10, then x 0.8
  for (integer day = 1; day <= 5; ++day) {
    SCOPED_TRACE(day);
    s->hru_no3_perc(kHru) = day == 1 ? 10.0f : 0.0f;
    set_aquifer(*s, {0.0f, 0.0f, 0.0f, 0.0f});
    gw_no3(*s);
    expect_values({{"hru_no3_recharge", s->hru_no3_recharge(kHru), expected_recharge[day - 1]}});
    const double in_transit = delay / (1.0 - delay) * s->hru_no3_recharge(kHru);
    const double arrived = s->hru_shallow_aq_no3(kHru) - 1.0 + 2e-6 * day;
    EXPECT_NEAR(arrived + in_transit, 10.0, 4e-6);
  }
}

}  // namespace
}  // namespace vorn
