// Wetlands: a storm into the wetland of an HRU worked by hand for each release rule (below,
// at and above the normal level, at and above the maximum, no volumes), sediment and nutrient
// settling and the outflow share returning to the HRU; dry days, a surface larger than the
// drained area, the switch-off; and a year of days whose water, sediment and nutrient
// balances close every day.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "hydrology/hydrology.hpp"
#include "tests/hydrology/impoundment_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using namespace testing::impoundment;  // the storm, its checks and the shared day tests

constexpr integer kHru = kImpoundmentHru;

// The shared storm with the wetland's normal level at 10000 m3 and its maximum at 12000 m3,
// chlorophyll and Secchi coefficients 2.0 and 1.5. Unlike a pond's, its tiny groundwater
// nitrate pool is not cleared before the inflow.
std::unique_ptr<ModelState> storm_state() {
  auto state = storm_state_of(wetland_fields);
  ModelState& s = *state;
  const integer j = kHru;
  s.wet_normal_volume(j) = 10000.0f;
  s.wet_max_volume(j) = 12000.0f;
  s.wet_chla_coef(j) = 2.0f;
  s.wet_secchi_coef(j) = 1.5f;
  return state;
}

struct StormCase {
  const char* name;
  real normal, maximum;
  integer month;
  double outflow;  // m3, by hand
};

TEST(Wetland, StormOverEachReleaseRule) {
  const double tenth = (kStormVolume - 10000.0) / 10.0;
  const StormCase cases[] = {
      {"below the normal level nothing leaves", 12000, 13000, 6, 0.0},
      {"a tenth of the excess over the normal level", 10000, 12000, 6, tenth},
      {"the same outside the settling season", 10000, 12000, 11, tenth},
      {"exactly at the normal level nothing leaves", static_cast<real>(kStormVolume), 12000, 6,
       0.0},
      {"exactly at the maximum level a tenth of the excess", 10000, static_cast<real>(kStormVolume),
       6, tenth},
      {"above the maximum only the spill leaves", 8000, 10500, 6, kStormVolume - 10500.0},
      {"no volumes: everything leaves", 0, 0, 6, kStormVolume},
  };
  for (const StormCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = storm_state();
    ModelState& s = *state;
    const integer j = kHru;
    s.wet_normal_volume(j) = c.normal;
    s.wet_max_volume(j) = c.maximum;
    s.current_month = c.month;
    wetlan(s);
    // The 5e-7 kg of groundwater nitrate stays in its pool. No floor under the water for the
    // total P; the outflow's share of the pools returns every day (none without outflow).
    check_storm(s, wetland_fields,
                storm_expected(c.outflow, c.month, storm_pools_in(5e-7), 2.0, 1.5, true));
  }
}

// Below the normal level nothing leaves: the HRU keeps the undrained half of each load, and a
// load of -0 comes back +0, as the outflow's share of 0 added to it would leave it.
TEST(Wetland, NoOutflowLeavesTheKeptHalfOfEachLoad) {
  auto state = storm_state();
  ModelState& s = *state;
  const integer j = kHru;
  s.wet_normal_volume(j) = 12000.0f;
  s.wet_max_volume(j) = 13000.0f;
  s.hru_lat_no3(j) = -0.0f;
  wetlan(s);
  ASSERT_EQ(s.wet_outflow_day, 0.0f);
  struct Load {
    const char* name;
    real value, expected;
  };
  const Load loads[] = {
      {"surq_solp", s.hru_surq_solp(j), 0.01f},
      {"sed_active_minp", s.hru_sed_active_minp(j), 0.005f},
      {"sed_orgp", s.hru_sed_orgp(j), 0.02f},
      {"solp_gwq", s.hru_solp_gwq(j), 0.0025f},
      {"sed_orgn", s.hru_sed_orgn(j), 0.1f},
      {"surq_no3", s.hru_surq_no3(j), 0.05f},
      {"lat_no3", s.hru_lat_no3(j), 0.0f},
      {"no3_gwq", s.hru_no3_gwq(j), 0.04f},
  };
  for (const Load& l : loads) {
    SCOPED_TRACE(l.name);
    EXPECT_FLOAT_EQ(l.value, l.expected);
    EXPECT_FALSE(std::signbit(l.value));
  }
}

// The wetland dries: the remainder goes to seepage (which still recharges the aquifer), a
// deficit beyond it to evaporation; the day's sediment and nutrients vanish with the pools,
// chlorophyll and Secchi depth with them.
TEST(Wetland, DryDay) {
  check_dry_days(
      storm_state, wetlan, wetland_fields,
      [](ModelState&, const ImpoundmentFields& f) {
        f.chla = 0.2f;
        f.secchi = 1.0f;
      },
      [](ModelState& s, const ImpoundmentFields& f, double seep) {
        testing::ValueCheck{1e-5, 1e-3}({
            {"wet_seep_to_aq", f.seep_to_aq, seep / 100.0},
            {"hru_surq_no3", s.hru_surq_no3(kHru), 0.05},
        });
      });
}

// A wetland surface of 1 ha over an HRU of 1 ha of which 5 % drains takes in nothing rather
// than handing water and sediment back; the HRU still loses the drained share.
TEST(Wetland, SurfaceLargerThanTheDrainedAreaTakesNothingIn) {
  check_surface_larger_than_drained(storm_state, wetlan, wetland_fields);
}

// A drainage fraction of 0 switches the wetland off (only the clamps run); any positive
// fraction, even one a pond would ignore, runs it.
TEST(Wetland, SwitchedOffOnlyAtZero) {
  {
    auto state = storm_state();
    ModelState& s = *state;
    const integer j = kHru;
    s.wet_drain_frac(j) = 0.0f;
    s.hru_sed_yield(j) = -0.5f;
    wetlan(s);
    EXPECT_EQ(s.hru_wyld(j), 20.0f);
    EXPECT_EQ(s.hru_sed_yield(j), 0.0f);
    EXPECT_EQ(s.hru_surq_no3(j), 0.1f);
    EXPECT_EQ(s.wet_volume(j), 10000.0f);
    EXPECT_EQ(s.hru_shallow_aq(j), 100.0f);
    EXPECT_EQ(s.wet_seep_day, 0.0f);
  }
  {
    auto state = storm_state();
    ModelState& s = *state;
    const integer j = kHru;
    s.wet_drain_frac(j) = 0.01f;
    s.wet_normal_volume(j) = 12000.0f;  // nothing released
    wetlan(s);
    // (0.1 - A) ha x 20 mm x 10 m3.
    EXPECT_NEAR(s.wet_inflow_day, (0.1 - kSurface) * 200.0, 1e-4);
    EXPECT_FLOAT_EQ(s.hru_wyld(j), 19.8f);
    EXPECT_NEAR(s.wet_seep_day, kSeep, 1e-4);
  }
}

// A year of days: storms, dry spells, releases and spills. Each day the wetland's water and
// sediment close, and each nutrient that reaches it is either in a pool, returned to the
// HRU's loads or settled at the fraction the settling velocity gives.
TEST(Wetland, BalancesCloseEveryDayOfAYear) {
  check_year_balances(storm_state, wetlan, wetland_fields, 987654u, [](ModelState&, Draws&) {});
}

}  // namespace
}  // namespace vorn
