// Ponds: a storm into a pond of an HRU worked by hand for each release rule (emergency spill,
// target storage by season, the month-bound rules, no spillway volumes), sediment and
// nutrient settling and the outflow share returning to the HRU; dry days, a surface larger
// than the drained area, the switch-off; and a year of days whose water, sediment and
// nutrient balances close every day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "hydrology/hydrology.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::Expected;

constexpr integer kHru = 2;  // HRU 1 must stay untouched

// A pond of 10000 m3 on an HRU of 10 ha, half of which drains into it. The area law
// 2^-10 x V^0.5 gives 0.09765625 ha, so every flux of the storm is exact in floats:
// evaporation 6 x 5 mm x A = 2.9296875 m3, seepage 240 x 0.5 mm/h x A = 11.71875 m3, rain
// 10 x 40 mm x A = 39.0625 m3, inflow (5 - A) ha x 20 mm x 10 = 980.46875 m3.
constexpr double kSurface = 0.09765625;
constexpr double kEvap = 2.9296875, kSeep = 11.71875, kRain = 39.0625, kInflow = 980.46875;
constexpr double kStormVolume = 10000.0 - kSeep - kEvap + kRain + kInflow;  // 11004.8828125
// Sediment: 1e-4 t/m3 in 10000 m3, and (0.5 - A / 10) x 2 t brought in.
constexpr double kSedIn = 0.98046875;
constexpr double kSedHeld = 1.0 + kSedIn;

std::unique_ptr<ModelState> storm_state() {
  auto state = testing::sized_state([](Dimensions& d) { d.max_hrus = 2; });
  ModelState& s = *state;
  s.current_hru = kHru;
  const integer j = kHru;
  s.hru_area_ha(j) = 10.0f;
  s.pnd_drain_frac(j) = 0.5f;
  s.pnd_area_coef(j) = 1.0f / 1024.0f;
  s.pnd_area_exp(j) = 0.5f;
  s.pnd_volume(j) = 10000.0f;
  s.pnd_sed_conc(j) = 1e-4f;
  s.pnd_sed_normal_conc(j) = 5e-5f;
  s.hru_sed_settle_frac(j) = 0.1f;
  s.pnd_bottom_k(j) = 0.5f;
  s.pet_day = 5.0f;
  s.hru_precip(j) = 40.0f;
  s.hru_wyld(j) = 20.0f;
  s.hru_sed_yield(j) = 2.0f;
  s.pnd_princ_volume(j) = 8000.0f;
  s.pnd_emerg_volume(j) = 12000.0f;
  s.pnd_target_days(j) = 15;
  s.pnd_nonflood_begin_mon(j) = 4;
  s.pnd_nonflood_end_mon(j) = 10;
  s.pnd_settle_begin_mon(j) = 5;
  s.pnd_settle_end_mon(j) = 9;
  s.pnd_p_settle_rate(1, j) = 0.01f;  // m/day
  s.pnd_p_settle_rate(2, j) = 0.002f;
  s.pnd_n_settle_rate(1, j) = 0.02f;
  s.pnd_n_settle_rate(2, j) = 0.004f;
  s.pnd_chla_coef(j) = 1.0f;
  s.pnd_secchi_coef(j) = 1.0f;
  s.hru_soil_water(j) = 50.0f;
  s.hru_soil_fc(j) = 100.0f;
  s.hru_shallow_aq(j) = 100.0f;
  s.current_month = 6;
  // Pools, kg; the groundwater nitrate below 1e-6 kg is cleared before the inflow.
  s.pnd_solp_surq(j) = 0.4f;
  s.pnd_minp_sed(j) = 0.2f;
  s.pnd_orgp(j) = 0.5f;
  s.pnd_solp(j) = 0.1f;
  s.pnd_orgn(j) = 1.0f;
  s.pnd_no3_surq(j) = 2.0f;
  s.pnd_no3_latq(j) = 0.3f;
  s.pnd_no3_gw(j) = 5e-7f;
  // Loads, kg/ha.
  s.hru_surq_solp(j) = 0.02f;
  s.hru_sed_stable_minp(j) = 0.03f;
  s.hru_sed_active_minp(j) = 0.01f;
  s.hru_sed_orgp(j) = 0.04f;
  s.hru_solp_gwq(j) = 0.005f;
  s.hru_sed_orgn(j) = 0.2f;
  s.hru_surq_no3(j) = 0.1f;
  s.hru_lat_no3(j) = 0.06f;
  s.hru_no3_gwq(j) = 0.08f;
  return state;
}

// Pools after the inflow of 5 ha x the loads: P pools then N pools.
constexpr double kPoolsIn[8] = {0.4 + 5 * 0.05, 0.2 + 5 * 0.01, 0.5 + 5 * 0.04, 0.1 + 5 * 0.005,
                                1.0 + 5 * 0.2,  2.0 + 5 * 0.1,  0.3 + 5 * 0.06, 0.0 + 5 * 0.08};
// Half of each load stays with the HRU (the stable mineral P load has no pool to return from).
constexpr double kLoadsKept[8] = {0.01, 0.005, 0.02, 0.0025, 0.1, 0.05, 0.03, 0.04};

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

    const double q = c.outflow;
    const double v = kStormVolume - q;
    // Mixed, then the excess over 5e-5 t/m3 settles to a tenth.
    const double mixed = kSedHeld / kStormVolume;
    const double conc = (mixed - 5e-5) * 0.1 + 5e-5;
    // Settling season May to September: rates 0.01 and 0.02 m/day, else 0.002 and 0.004.
    const bool season = c.month >= 5 && c.month <= 9;
    const double p_rate = season ? 0.01 : 0.002, n_rate = season ? 0.02 : 0.004;
    const double fp = v < 0.001 ? 0.0 : std::min(1.0, kSurface * 1e4 * p_rate / v);
    const double fn = v < 0.001 ? 0.0 : std::min(1.0, kSurface * 1e4 * n_rate / v);
    double pools[8];
    for (int k = 0; k < 8; ++k) pools[k] = kPoolsIn[k] * (1.0 - (k < 4 ? fp : fn));
    const double tp = (pools[0] + pools[1] + pools[2] + pools[3]) * 1e6 / kStormVolume;
    const double chl = 0.551 * std::pow(tp, 0.76);
    double chla = kStormVolume * chl * 1e-6;
    const double secchi = 6.35 * std::pow(chl, -0.473);
    double loads[8];
    for (int k = 0; k < 8; ++k) loads[k] = kLoadsKept[k];
    if (q > 0.00001) {
      const double f = q / kStormVolume;
      for (int k = 0; k < 8; ++k) {
        loads[k] += f * pools[k] / 10.0;
        pools[k] *= 1.0 - f;
      }
      chla *= 1.0 - f;
    }

    const testing::ValueCheck check{1e-5, 1e-3};
    check({
        {"pnd_inflow_day", s.pnd_inflow_day, kInflow},
        {"pnd_precip_day", s.pnd_precip_day, kRain},
        {"pnd_evap_day", s.pnd_evap_day, kEvap},
        {"pnd_seep_day", s.pnd_seep_day, kSeep},
        {"pnd_outflow_day", s.pnd_outflow_day, q},
        {"pnd_volume", s.pnd_volume(j), v},
        {"hru_wyld", s.hru_wyld(j), 10.0 + q / 100.0},
        {"pnd_sed_in_day", s.pnd_sed_in_day, kSedIn},
        {"pnd_sed_conc", s.pnd_sed_conc(j), conc},
        {"pnd_sed_out_day", s.pnd_sed_out_day, q * conc},
        {"pnd_sed_settled_day", s.pnd_sed_settled_day, kSedHeld - conc * kStormVolume},
        {"hru_sed_yield", s.hru_sed_yield(j), 1.0 + q * conc},
        {"pnd_solp_surq", s.pnd_solp_surq(j), pools[0]},
        {"pnd_minp_sed", s.pnd_minp_sed(j), pools[1]},
        {"pnd_orgp", s.pnd_orgp(j), pools[2]},
        {"pnd_solp", s.pnd_solp(j), pools[3]},
        {"pnd_orgn", s.pnd_orgn(j), pools[4]},
        {"pnd_no3_surq", s.pnd_no3_surq(j), pools[5]},
        {"pnd_no3_latq", s.pnd_no3_latq(j), pools[6]},
        {"pnd_no3_gw", s.pnd_no3_gw(j), pools[7]},
        {"hru_surq_solp", s.hru_surq_solp(j), loads[0]},
        {"hru_sed_active_minp", s.hru_sed_active_minp(j), loads[1]},
        {"hru_sed_orgp", s.hru_sed_orgp(j), loads[2]},
        {"hru_solp_gwq", s.hru_solp_gwq(j), loads[3]},
        {"hru_sed_orgn", s.hru_sed_orgn(j), loads[4]},
        {"hru_surq_no3", s.hru_surq_no3(j), loads[5]},
        {"hru_lat_no3", s.hru_lat_no3(j), loads[6]},
        {"hru_no3_gwq", s.hru_no3_gwq(j), loads[7]},
        {"hru_sed_stable_minp", s.hru_sed_stable_minp(j), 0.015},
        {"pnd_chla", s.pnd_chla(j), chla},
        {"pnd_secchi", s.pnd_secchi(j), secchi},
        {"hru_shallow_aq", s.hru_shallow_aq(j), 100.0 + kSeep / 100.0},
        {"pnd_seep_to_aq", s.pnd_seep_to_aq, kSeep / 100.0},
    });
    // Water and sediment close: V0 + in + rain - evap - seep - out = V.
    EXPECT_NEAR(10000.0 + s.pnd_inflow_day + s.pnd_precip_day - s.pnd_evap_day - s.pnd_seep_day -
                    s.pnd_outflow_day,
                s.pnd_volume(j), 0.01);
    EXPECT_NEAR(1.0 + s.pnd_sed_in_day - s.pnd_sed_out_day - s.pnd_sed_settled_day,
                s.pnd_sed_conc(j) * s.pnd_volume(j), 1e-5);
    EXPECT_EQ(s.hru_wyld(1), 0.0f);
    EXPECT_EQ(s.pnd_volume(1), 0.0f);
  }
}

// The pond dries: what is left below 0.001 m3 goes to seepage, a deficit beyond the seepage
// to evaporation; the day's sediment and nutrients vanish with the pools, not settled.
TEST(Pond, DryDay) {
  struct Case {
    const char* name;
    real bottom_k, pet;
    double seep, evap;
  };
  // 100 m3 with a surface of 2^-10 x 10 ha; a trickle of 0.001 mm of yield brings in
  // (5 - A) x 0.01 m3; no rain.
  const double surface = 10.0 / 1024.0;
  const double inflow = (5.0 - surface) * 0.01;
  const Case cases[] = {
      // Seepage 240 x 50 x A = 117.1875 m3, evaporation 6 x 5 x A = 0.29296875 m3.
      {"seepage takes the remainder", 50.0f, 5.0f, 100.0 + inflow - 0.29296875, 0.29296875},
      // No seepage; evaporation 6 x 2000 x A = 117.1875 m3 is cut to what there was.
      {"evaporation takes the deficit", 0.0f, 2000.0f, 0.0, 100.0 + inflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = storm_state();
    ModelState& s = *state;
    const integer j = kHru;
    s.pnd_volume(j) = 100.0f;
    s.pnd_bottom_k(j) = c.bottom_k;
    s.pet_day = c.pet;
    s.hru_precip(j) = 0.0f;
    s.hru_wyld(j) = 0.001f;
    hrupond(s);
    testing::ValueCheck{1e-5, 1e-3}({
        {"pnd_inflow_day", s.pnd_inflow_day, inflow},
        {"pnd_seep_day", s.pnd_seep_day, c.seep},
        {"pnd_evap_day", s.pnd_evap_day, c.evap},
        {"hru_shallow_aq", s.hru_shallow_aq(j), 100.0 + c.seep / 100.0},
        {"hru_wyld", s.hru_wyld(j), 0.0005},
        {"pnd_sed_in_day", s.pnd_sed_in_day, (0.5 - surface / 10.0) * 2.0},
        {"hru_sed_yield", s.hru_sed_yield(j), 1.0},
        {"hru_sed_orgn", s.hru_sed_orgn(j), 0.1},
    });
    EXPECT_EQ(s.pnd_volume(j), 0.0f);
    EXPECT_EQ(s.pnd_outflow_day, 0.0f);
    EXPECT_EQ(s.pnd_sed_out_day, 0.0f);
    EXPECT_EQ(s.pnd_sed_settled_day, 0.0f);
    EXPECT_EQ(s.pnd_sed_conc(j), 0.0f);
    for (real pool :
         {s.pnd_solp_surq(j), s.pnd_minp_sed(j), s.pnd_orgp(j), s.pnd_solp(j), s.pnd_orgn(j),
          s.pnd_no3_surq(j), s.pnd_no3_latq(j), s.pnd_no3_gw(j), s.pnd_chla(j), s.pnd_secchi(j)})
      EXPECT_EQ(pool, 0.0f);
    EXPECT_GE(s.pnd_evap_day, 0.0f);
  }
}

// A pond surface of 1 ha over an HRU of 1 ha of which 5 % drains: the drained area minus the
// surface is negative, and the pond takes in nothing rather than handing water and sediment
// back; the HRU still loses the drained share of its yields.
TEST(Pond, SurfaceLargerThanTheDrainedAreaTakesNothingIn) {
  auto state = storm_state();
  ModelState& s = *state;
  const integer j = kHru;
  s.hru_area_ha(j) = 1.0f;
  s.pnd_drain_frac(j) = 0.05f;
  s.pnd_area_coef(j) = 0.001f;
  s.pnd_volume(j) = 1000000.0f;  // A = 0.001 x 1000 = 1 ha
  s.pnd_princ_volume(j) = 2000000.0f;
  s.pnd_emerg_volume(j) = 3000000.0f;
  s.pnd_bottom_k(j) = 0.0f;
  s.pet_day = 0.0f;
  s.hru_precip(j) = 0.0f;
  hrupond(s);
  EXPECT_EQ(s.pnd_inflow_day, 0.0f);
  EXPECT_EQ(s.pnd_sed_in_day, 0.0f);
  EXPECT_FLOAT_EQ(s.pnd_volume(j), 1000000.0f);
  EXPECT_FLOAT_EQ(s.hru_wyld(j), 19.0f);
  EXPECT_FLOAT_EQ(s.hru_sed_yield(j), 1.9f);
  // 1e-4 t/m3 settles to 5e-5 + 5e-6: 1e6 x 4.5e-5 t settle, none is made from nothing.
  EXPECT_NEAR(s.pnd_sed_settled_day, 45.0f, 1e-3f);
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

// A small deterministic stream of numbers in [0, 1).
struct Draws {
  std::uint32_t state = 12345u;
  double next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0;
  }
};

// Phosphorus and nitrogen of the pond's pools and of the HRU's loads over its 10 ha, kg.
struct Totals {
  double p_pools, p_loads, n_pools, n_loads;
};
Totals totals(const ModelState& s) {
  const integer j = kHru;
  return {
      s.pnd_solp_surq(j) + s.pnd_minp_sed(j) + s.pnd_orgp(j) + s.pnd_solp(j),
      10.0 * (static_cast<double>(s.hru_surq_solp(j)) + s.hru_sed_stable_minp(j) +
              s.hru_sed_active_minp(j) + s.hru_sed_orgp(j) + s.hru_solp_gwq(j)),
      static_cast<double>(s.pnd_orgn(j)) + s.pnd_no3_surq(j) + s.pnd_no3_latq(j) + s.pnd_no3_gw(j),
      10.0 * (static_cast<double>(s.hru_sed_orgn(j)) + s.hru_surq_no3(j) + s.hru_lat_no3(j) +
              s.hru_no3_gwq(j))};
}

// A year of days: storms, dry spells, spills and releases. Each day the pond's water and
// sediment close, and each nutrient that reaches the pond is either in a pool, returned to
// the HRU's loads or settled at the fraction the settling velocity gives.
TEST(Pond, BalancesCloseEveryDayOfAYear) {
  auto state = storm_state();
  ModelState& s = *state;
  const integer j = kHru;
  s.pnd_volume(j) = 500.0f;
  s.pnd_princ_volume(j) = 2000.0f;
  s.pnd_emerg_volume(j) = 3000.0f;
  s.pnd_bottom_k(j) = 20.0f;
  Draws draw;
  int dry_days = 0, spills = 0, releases = 0;
  for (int day = 1; day <= 365; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    s.current_month = 1 + (day - 1) / 31 % 12;
    // Storms on a fifth of the days, none in July and August, when the water dries up.
    const bool summer = s.current_month == 7 || s.current_month == 8;
    const bool storm = draw.next() < 0.2 && !summer;
    s.hru_precip(j) = storm ? static_cast<real>(100.0 * draw.next()) : 0.0f;
    s.hru_wyld(j) = storm ? static_cast<real>(0.4 * s.hru_precip(j)) : summer ? 0.0f : 0.01f;
    s.hru_sed_yield(j) = static_cast<real>(storm ? 3.0 * draw.next() : 0.0);
    s.pet_day = static_cast<real>(1.0 + 6.0 * draw.next());
    s.hru_soil_water(j) = static_cast<real>(120.0 * draw.next());
    for (real* load : {&s.hru_surq_solp(j), &s.hru_sed_stable_minp(j), &s.hru_sed_active_minp(j),
                       &s.hru_sed_orgp(j), &s.hru_solp_gwq(j), &s.hru_sed_orgn(j),
                       &s.hru_surq_no3(j), &s.hru_lat_no3(j), &s.hru_no3_gwq(j)})
      *load = static_cast<real>(0.1 * draw.next());
    s.pnd_inflow_day = s.pnd_precip_day = s.pnd_evap_day = s.pnd_seep_day = 0.0f;
    s.pnd_outflow_day = s.pnd_sed_in_day = s.pnd_sed_out_day = s.pnd_sed_settled_day = 0.0f;

    const double v0 = s.pnd_volume(j), sed0 = v0 * s.pnd_sed_conc(j);
    const double surface = s.pnd_area_coef(j) * std::pow(v0, 0.5);
    const Totals before = totals(s);
    // The pools and the drained half of the loads are what settles from.
    const double p_in = before.p_pools + 0.5 * before.p_loads;
    const double n_in = before.n_pools + 0.5 * before.n_loads;
    const double wyld0 = s.hru_wyld(j);

    hrupond(s);

    const double v = s.pnd_volume(j);
    const double scale = std::max(1.0, v0 + s.pnd_inflow_day + s.pnd_precip_day);
    EXPECT_NEAR(v0 + s.pnd_inflow_day + s.pnd_precip_day - s.pnd_evap_day - s.pnd_seep_day -
                    s.pnd_outflow_day,
                v, 1e-6 * scale);
    EXPECT_NEAR(s.hru_wyld(j), wyld0 * 0.5 + s.pnd_outflow_day / 100.0, 1e-6 * wyld0 + 1e-7);
    EXPECT_GE(s.pnd_seep_day, 0.0f);
    EXPECT_GE(s.pnd_evap_day, 0.0f);
    if (v == 0.0 && s.pnd_outflow_day == 0.0f) {
      ++dry_days;
      continue;  // the day's sediment and nutrients went with the pond
    }
    if (v0 + s.pnd_inflow_day + s.pnd_precip_day - s.pnd_evap_day - s.pnd_seep_day > 3000.0)
      ++spills;
    else if (s.pnd_outflow_day > 0.0f)
      ++releases;
    EXPECT_NEAR(sed0 + s.pnd_sed_in_day - s.pnd_sed_out_day - s.pnd_sed_settled_day,
                s.pnd_sed_conc(j) * v, 1e-6 * (sed0 + s.pnd_sed_in_day) + 1e-9);
    EXPECT_GE(s.pnd_sed_settled_day, -1e-6f);

    const bool season = s.current_month >= 5 && s.current_month <= 9;
    const double p_rate = season ? 0.01 : 0.002, n_rate = season ? 0.02 : 0.004;
    const double fp = v < 0.001 ? 0.0 : std::min(1.0, surface * 1e4 * p_rate / v);
    const double fn = v < 0.001 ? 0.0 : std::min(1.0, surface * 1e4 * n_rate / v);
    // Pools below 1e-6 kg are cleared before the inflow: up to 4e-6 kg of each element.
    const Totals after = totals(s);
    EXPECT_NEAR(before.p_pools + before.p_loads - fp * p_in, after.p_pools + after.p_loads,
                1e-5 * (1.0 + before.p_pools + before.p_loads));
    EXPECT_NEAR(before.n_pools + before.n_loads - fn * n_in, after.n_pools + after.n_loads,
                1e-5 * (1.0 + before.n_pools + before.n_loads));
  }
  EXPECT_GT(dry_days, 0);
  EXPECT_GT(spills, 0);
  EXPECT_GT(releases, 0);
}

}  // namespace
}  // namespace vorn
