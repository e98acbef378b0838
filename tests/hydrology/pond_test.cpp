// Ponds: a storm into a pond of an HRU worked by hand for each release rule (emergency spill,
// target storage by season, the month-bound rules, no spillway volumes), sediment and
// nutrient settling and the outflow share returning to the HRU; dry days, a surface larger
// than the drained area, the switch-off; and a year of days whose water, sediment and
// nutrient balances close every day.
#include <gtest/gtest.h>

#include <memory>

#include "hydrology/hydrology.hpp"
#include "tests/hydrology/impoundment_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using namespace testing::impoundment;  // the storm, its checks and the shared day tests

constexpr integer kHru = kImpoundmentHru;

// The shared storm with the pond's spillways (principal 8000 m3, emergency 12000 m3), its
// target of 15 days from April to October and a half-wet soil. Its tiny groundwater nitrate
// pool is cleared before the inflow.
std::unique_ptr<ModelState> storm_state() {
  auto state = storm_state_of(pond_fields);
  ModelState& s = *state;
  const integer j = kHru;
  s.pnd_princ_volume(j) = 8000.0f;
  s.pnd_emerg_volume(j) = 12000.0f;
  s.pnd_target_days(j) = 15;
  s.pnd_nonflood_begin_mon(j) = 4;
  s.pnd_nonflood_end_mon(j) = 10;
  s.pnd_chla_coef(j) = 1.0f;
  s.pnd_secchi_coef(j) = 1.0f;
  s.hru_soil_water(j) = 50.0f;
  s.hru_soil_fc(j) = 100.0f;
  return state;
}

struct StormCase {
  const char* name;
  real princ, emerg;
  integer month, nonflood_begin, nonflood_end;
  real soil_water;
  integer target_days;
  double outflow;  // m3, by hand
};

TEST(Pond, StormOverEachReleaseRule) {
  const double over_9000 = kStormVolume - 9000.0;  // half-wet soil: target 8000 + 0.25 x 4000
  const StormCase cases[] = {
      {"spill over the emergency spillway only", 8000, 10500, 6, 4, 10, 50, 15,
       kStormVolume - 10500.0},
      {"non-flood season keeps the emergency volume", 8000, 12000, 6, 4, 10, 50, 15, 0.0},
      {"flood season, half-wet soil", 8000, 12000, 11, 4, 10, 50, 15, over_9000 / 15.0},
      {"a bound month is flood season", 8000, 12000, 4, 4, 10, 50, 15, over_9000 / 15.0},
      {"soil at field capacity draws down to the principal spillway", 8000, 12000, 11, 4, 10, 130,
       15, (kStormVolume - 8000.0) / 15.0},
      {"season wrapping the year end, after its first bound", 8000, 12000, 11, 10, 4, 50, 15, 0.0},
      {"season wrapping the year end, before its second bound", 8000, 12000, 2, 10, 4, 50, 15, 0.0},
      {"season wrapping the year end, on its second bound", 8000, 12000, 4, 10, 4, 50, 15,
       over_9000 / 15.0},
      {"equal bounds: the bound month is flood season", 8000, 12000, 6, 6, 6, 50, 15,
       over_9000 / 15.0},
      {"equal bounds: any other month is not", 8000, 12000, 7, 6, 6, 50, 15, 0.0},
      {"no emergency volume: all above the principal", 10000, 0, 6, 4, 10, 50, 15,
       kStormVolume - 10000.0},
      {"no spillway volumes: everything leaves", 0, 0, 6, 4, 10, 50, 15, kStormVolume},
      {"a release of 0.00001 m3 or less returns no nutrients", 8000, 12000, 11, 4, 10, 50,
       300000000, over_9000 / 300000000.0},
  };
  for (const StormCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = storm_state();
    ModelState& s = *state;
    const integer j = kHru;
    s.pnd_princ_volume(j) = c.princ;
    s.pnd_emerg_volume(j) = c.emerg;
    s.current_month = c.month;
    s.pnd_nonflood_begin_mon(j) = c.nonflood_begin;
    s.pnd_nonflood_end_mon(j) = c.nonflood_end;
    s.hru_soil_water(j) = c.soil_water;
    s.pnd_target_days(j) = c.target_days;
    hrupond(s);
    // Chlorophyll and Secchi coefficients 1; only a release above 0.00001 m3 carries its
    // share of the pools back to the HRU.
    const double q = c.outflow;
    check_storm(s, pond_fields,
                storm_expected(q, c.month, storm_pools_in(0.0), 1.0, 1.0, q > 0.00001));
  }
}

// The pond dries: what is left below 0.001 m3 goes to seepage, a deficit beyond the seepage
// to evaporation; the day's sediment and nutrients vanish with the pools, not settled.
TEST(Pond, DryDay) {
  check_dry_days(
      storm_state, hrupond, pond_fields, [](ModelState&, const ImpoundmentFields&) {},
      [](ModelState& s, const ImpoundmentFields& f, double) {
        testing::ValueCheck{1e-5, 1e-3}({{"hru_sed_orgn", s.hru_sed_orgn(kHru), 0.1}});
        EXPECT_GE(f.evap_day, 0.0f);
      });
}

// A pond surface of 1 ha over an HRU of 1 ha of which 5 % drains: the drained area minus the
// surface is negative, and the pond takes in nothing rather than handing water and sediment
// back; the HRU still loses the drained share of its yields.
TEST(Pond, SurfaceLargerThanTheDrainedAreaTakesNothingIn) {
  check_surface_larger_than_drained(storm_state, hrupond, pond_fields);
}

// At a drainage fraction of 0.01 or less the pond is off: nothing changes but the clamps.
TEST(Pond, SwitchedOffAtOneHundredth) {
  for (real drain : {0.0f, 0.01f}) {
    SCOPED_TRACE(drain);
    auto state = storm_state();
    ModelState& s = *state;
    const integer j = kHru;
    s.pnd_drain_frac(j) = drain;
    s.hru_sed_yield(j) = -0.5f;
    hrupond(s);
    EXPECT_EQ(s.hru_wyld(j), 20.0f);
    EXPECT_EQ(s.hru_sed_yield(j), 0.0f);
    EXPECT_EQ(s.hru_surq_no3(j), 0.1f);
    EXPECT_EQ(s.pnd_volume(j), 10000.0f);
    EXPECT_EQ(s.pnd_no3_gw(j), 5e-7f);
    EXPECT_EQ(s.hru_shallow_aq(j), 100.0f);
    EXPECT_EQ(s.pnd_inflow_day, 0.0f);
    EXPECT_EQ(s.pnd_seep_to_aq, 0.0f);
  }
}

// Outflow and what is left of 0.1 m3 or less: no total P, so no chlorophyll-a, no depth.
TEST(Pond, LittleWaterHasNoChlorophyll) {
  auto state = storm_state();
  ModelState& s = *state;
  const integer j = kHru;
  s.pnd_volume(j) = 0.05f;
  s.pnd_bottom_k(j) = 0.0f;
  s.pet_day = 0.0f;
  s.hru_precip(j) = 0.0f;
  s.hru_wyld(j) = 0.0f;
  s.pnd_chla(j) = 3.0f;
  hrupond(s);
  EXPECT_FLOAT_EQ(s.pnd_volume(j), 0.05f);
  EXPECT_GT(s.pnd_orgp(j), 0.1f);  // phosphorus is there, but in too little water
  EXPECT_EQ(s.pnd_chla(j), 0.0f);
  EXPECT_EQ(s.pnd_secchi(j), 0.0f);
}

// The surface of a pond or wetland follows its volume from day to day, also after days on
// the same volume (empty, then filling): area coef x volume^exp with coef 1/1024 ha, so the
// evaporation is 6 x 5 mm x area and the seepage 240 x 0.5 x area, m3. Volumes 0, 10000 and
// 40000 m3 at exponent 0.5 give 0, 100/1024 and 200/1024 ha; at exponent 1 10000 m3 gives
// 10000/1024 ha.
TEST(Impoundment, SurfaceFollowsTheVolumeDayAfterDay) {
  struct Kind {
    const char* name;
    FieldsOf fields_of;
    void (*routine)(ModelState&);
  };
  const Kind kinds[] = {{"pond", pond_fields, hrupond}, {"wetland", wetland_fields, wetlan}};
  struct Day {
    real volume, exponent;
    double area_ha;
  };
  const Day days[] = {{0.0f, 0.5f, 0.0},
                      {0.0f, 0.5f, 0.0},
                      {10000.0f, 0.5f, 100.0 / 1024},
                      {10000.0f, 0.5f, 100.0 / 1024},
                      {40000.0f, 0.5f, 200.0 / 1024},
                      {10000.0f, 1.0f, 10000.0 / 1024},
                      {0.0f, 0.5f, 0.0}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    auto state = storm_state_of(kind.fields_of);
    ModelState& s = *state;
    const ImpoundmentFields f = kind.fields_of(s, kHru);
    for (const Day& d : days) {
      SCOPED_TRACE(d.volume);
      f.volume = d.volume;
      f.area_exp = d.exponent;
      kind.routine(s);
      testing::expect_values({{"evaporation", f.evap_day, 30.0 * d.area_ha},
                              {"seepage", f.seep_day, 120.0 * d.area_ha}});
    }
  }
}

// A year of days: storms, dry spells, spills and releases, with the soil's wetness (which
// sets the pond's target storage) drawn anew each day. Each day the pond's water and
// sediment close, and each nutrient that reaches the pond is either in a pool, returned to
// the HRU's loads or settled at the fraction the settling velocity gives.
TEST(Pond, BalancesCloseEveryDayOfAYear) {
  check_year_balances(storm_state, hrupond, pond_fields, 12345u, [](ModelState& s, Draws& draw) {
    s.hru_soil_water(kHru) = static_cast<real>(120.0 * draw.next());
  });
}

}  // namespace
}  // namespace vorn
