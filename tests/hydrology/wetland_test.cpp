// Wetlands: a storm into the wetland of an HRU worked by hand for each release rule (below,
// at and above the normal level, at and above the maximum, no volumes), sediment and nutrient
// settling and the outflow share returning to the HRU; dry days, a surface larger than the
// drained area, the switch-off; and a year of days whose water, sediment and nutrient
// balances close every day.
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

constexpr integer kHru = 2;  // HRU 1 must stay untouched

// A wetland of 10000 m3 on an HRU of 10 ha, half of which drains into it. The area law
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
  s.wet_drain_frac(j) = 0.5f;
  s.wet_area_coef(j) = 1.0f / 1024.0f;
  s.wet_area_exp(j) = 0.5f;
  s.wet_volume(j) = 10000.0f;
  s.wet_sed_conc(j) = 1e-4f;
  s.wet_sed_normal_conc(j) = 5e-5f;
  s.hru_sed_settle_frac(j) = 0.1f;
  s.wet_bottom_k(j) = 0.5f;
  s.pet_day = 5.0f;
  s.hru_precip(j) = 40.0f;
  s.hru_wyld(j) = 20.0f;
  s.hru_sed_yield(j) = 2.0f;
  s.wet_normal_volume(j) = 10000.0f;
  s.wet_max_volume(j) = 12000.0f;
  s.pnd_settle_begin_mon(j) = 5;
  s.pnd_settle_end_mon(j) = 9;
  s.wet_p_settle_rate(1, j) = 0.01f;  // m/day
  s.wet_p_settle_rate(2, j) = 0.002f;
  s.wet_n_settle_rate(1, j) = 0.02f;
  s.wet_n_settle_rate(2, j) = 0.004f;
  s.wet_chla_coef(j) = 2.0f;
  s.wet_secchi_coef(j) = 1.5f;
  s.hru_shallow_aq(j) = 100.0f;
  s.current_month = 6;
  // Pools, kg; unlike a pond's, the tiny groundwater nitrate is not cleared before the inflow.
  s.wet_solp_surq(j) = 0.4f;
  s.wet_minp_sed(j) = 0.2f;
  s.wet_orgp(j) = 0.5f;
  s.wet_solp(j) = 0.1f;
  s.wet_orgn(j) = 1.0f;
  s.wet_no3_surq(j) = 2.0f;
  s.wet_no3_latq(j) = 0.3f;
  s.wet_no3_gw(j) = 5e-7f;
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
                                1.0 + 5 * 0.2,  2.0 + 5 * 0.1,  0.3 + 5 * 0.06, 5e-7 + 5 * 0.08};
// Half of each load stays with the HRU (the stable mineral P load has no pool to return from).
constexpr double kLoadsKept[8] = {0.01, 0.005, 0.02, 0.0025, 0.1, 0.05, 0.03, 0.04};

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

    const double q = c.outflow;
    const double v = kStormVolume - q;
    const double mixed = kSedHeld / kStormVolume;
    const double conc = (mixed - 5e-5) * 0.1 + 5e-5;
    const bool season = c.month >= 5 && c.month <= 9;
    const double p_rate = season ? 0.01 : 0.002, n_rate = season ? 0.02 : 0.004;
    const double fp = v < 0.001 ? 0.0 : std::min(1.0, kSurface * 1e4 * p_rate / v);
    const double fn = v < 0.001 ? 0.0 : std::min(1.0, kSurface * 1e4 * n_rate / v);
    double pools[8];
    for (int k = 0; k < 8; ++k) pools[k] = kPoolsIn[k] * (1.0 - (k < 4 ? fp : fn));
    // No floor under the water for the total P: outflow plus what is left is the day's water.
    const double tp = (pools[0] + pools[1] + pools[2] + pools[3]) * 1e6 / kStormVolume;
    const double chl = 2.0 * 0.551 * std::pow(tp, 0.76);
    const double secchi = 1.5 * 6.35 * std::pow(chl, -0.473);
    const double f = q / kStormVolume;  // every day, 0 without outflow
    double loads[8];
    for (int k = 0; k < 8; ++k) {
      loads[k] = kLoadsKept[k] + f * pools[k] / 10.0;
      pools[k] *= 1.0 - f;
    }
    const double chla = kStormVolume * chl * 1e-6 * (1.0 - f);

    const testing::ValueCheck check{1e-5, 1e-3};
    check({
        {"wet_inflow_day", s.wet_inflow_day, kInflow},
        {"wet_precip_day", s.wet_precip_day, kRain},
        {"wet_evap_day", s.wet_evap_day, kEvap},
        {"wet_seep_day", s.wet_seep_day, kSeep},
        {"wet_outflow_day", s.wet_outflow_day, q},
        {"wet_volume", s.wet_volume(j), v},
        {"hru_wyld", s.hru_wyld(j), 10.0 + q / 100.0},
        {"wet_sed_in_day", s.wet_sed_in_day, kSedIn},
        {"wet_sed_conc", s.wet_sed_conc(j), conc},
        {"wet_sed_out_day", s.wet_sed_out_day, q * conc},
        {"wet_sed_settled_day", s.wet_sed_settled_day, kSedHeld - conc * kStormVolume},
        {"hru_sed_yield", s.hru_sed_yield(j), 1.0 + q * conc},
        {"wet_solp_surq", s.wet_solp_surq(j), pools[0]},
        {"wet_minp_sed", s.wet_minp_sed(j), pools[1]},
        {"wet_orgp", s.wet_orgp(j), pools[2]},
        {"wet_solp", s.wet_solp(j), pools[3]},
        {"wet_orgn", s.wet_orgn(j), pools[4]},
        {"wet_no3_surq", s.wet_no3_surq(j), pools[5]},
        {"wet_no3_latq", s.wet_no3_latq(j), pools[6]},
        {"wet_no3_gw", s.wet_no3_gw(j), pools[7]},
        {"hru_surq_solp", s.hru_surq_solp(j), loads[0]},
        {"hru_sed_active_minp", s.hru_sed_active_minp(j), loads[1]},
        {"hru_sed_orgp", s.hru_sed_orgp(j), loads[2]},
        {"hru_solp_gwq", s.hru_solp_gwq(j), loads[3]},
        {"hru_sed_orgn", s.hru_sed_orgn(j), loads[4]},
        {"hru_surq_no3", s.hru_surq_no3(j), loads[5]},
        {"hru_lat_no3", s.hru_lat_no3(j), loads[6]},
        {"hru_no3_gwq", s.hru_no3_gwq(j), loads[7]},
        {"hru_sed_stable_minp", s.hru_sed_stable_minp(j), 0.015},
        {"wet_chla", s.wet_chla(j), chla},
        {"wet_secchi", s.wet_secchi(j), secchi},
        {"hru_shallow_aq", s.hru_shallow_aq(j), 100.0 + kSeep / 100.0},
        {"wet_seep_to_aq", s.wet_seep_to_aq, kSeep / 100.0},
    });
    EXPECT_NEAR(10000.0 + s.wet_inflow_day + s.wet_precip_day - s.wet_evap_day - s.wet_seep_day -
                    s.wet_outflow_day,
                s.wet_volume(j), 0.01);
    EXPECT_NEAR(1.0 + s.wet_sed_in_day - s.wet_sed_out_day - s.wet_sed_settled_day,
                s.wet_sed_conc(j) * s.wet_volume(j), 1e-5);
    EXPECT_EQ(s.hru_wyld(1), 0.0f);
    EXPECT_EQ(s.wet_volume(1), 0.0f);
  }
}

// The wetland dries: the remainder goes to seepage (which still recharges the aquifer), a
// deficit beyond it to evaporation; the day's sediment and nutrients vanish with the pools.
TEST(Wetland, DryDay) {
  struct Case {
    const char* name;
    real bottom_k, pet;
    double seep, evap;
  };
  const double surface = 10.0 / 1024.0;  // of 100 m3
  const double inflow = (5.0 - surface) * 0.01;
  const Case cases[] = {
      {"seepage takes the remainder", 50.0f, 5.0f, 100.0 + inflow - 0.29296875, 0.29296875},
      {"evaporation takes the deficit", 0.0f, 2000.0f, 0.0, 100.0 + inflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = storm_state();
    ModelState& s = *state;
    const integer j = kHru;
    s.wet_volume(j) = 100.0f;
    s.wet_bottom_k(j) = c.bottom_k;
    s.pet_day = c.pet;
    s.hru_precip(j) = 0.0f;
    s.hru_wyld(j) = 0.001f;
    s.wet_chla(j) = 0.2f;
    s.wet_secchi(j) = 1.0f;
    wetlan(s);
    testing::ValueCheck{1e-5, 1e-3}({
        {"wet_inflow_day", s.wet_inflow_day, inflow},
        {"wet_seep_day", s.wet_seep_day, c.seep},
        {"wet_evap_day", s.wet_evap_day, c.evap},
        {"hru_shallow_aq", s.hru_shallow_aq(j), 100.0 + c.seep / 100.0},
        {"wet_seep_to_aq", s.wet_seep_to_aq, c.seep / 100.0},
        {"hru_wyld", s.hru_wyld(j), 0.0005},
        {"wet_sed_in_day", s.wet_sed_in_day, (0.5 - surface / 10.0) * 2.0},
        {"hru_sed_yield", s.hru_sed_yield(j), 1.0},
        {"hru_surq_no3", s.hru_surq_no3(j), 0.05},
    });
    EXPECT_EQ(s.wet_volume(j), 0.0f);
    EXPECT_EQ(s.wet_outflow_day, 0.0f);
    EXPECT_EQ(s.wet_sed_out_day, 0.0f);
    EXPECT_EQ(s.wet_sed_settled_day, 0.0f);
    EXPECT_EQ(s.wet_sed_conc(j), 0.0f);
    for (real pool :
         {s.wet_solp_surq(j), s.wet_minp_sed(j), s.wet_orgp(j), s.wet_solp(j), s.wet_orgn(j),
          s.wet_no3_surq(j), s.wet_no3_latq(j), s.wet_no3_gw(j), s.wet_chla(j), s.wet_secchi(j)})
      EXPECT_EQ(pool, 0.0f);
  }
}

// A wetland surface of 1 ha over an HRU of 1 ha of which 5 % drains takes in nothing rather
// than handing water and sediment back; the HRU still loses the drained share.
TEST(Wetland, SurfaceLargerThanTheDrainedAreaTakesNothingIn) {
  auto state = storm_state();
  ModelState& s = *state;
  const integer j = kHru;
  s.hru_area_ha(j) = 1.0f;
  s.wet_drain_frac(j) = 0.05f;
  s.wet_area_coef(j) = 0.001f;
  s.wet_volume(j) = 1000000.0f;  // A = 0.001 x 1000 = 1 ha
  s.wet_normal_volume(j) = 2000000.0f;
  s.wet_max_volume(j) = 3000000.0f;
  s.wet_bottom_k(j) = 0.0f;
  s.pet_day = 0.0f;
  s.hru_precip(j) = 0.0f;
  wetlan(s);
  EXPECT_EQ(s.wet_inflow_day, 0.0f);
  EXPECT_EQ(s.wet_sed_in_day, 0.0f);
  EXPECT_FLOAT_EQ(s.wet_volume(j), 1000000.0f);
  EXPECT_FLOAT_EQ(s.hru_wyld(j), 19.0f);
  EXPECT_FLOAT_EQ(s.hru_sed_yield(j), 1.9f);
  EXPECT_NEAR(s.wet_sed_settled_day, 45.0f, 1e-3f);  // 1e6 m3 from 1e-4 to 5.5e-5 t/m3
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

// A small deterministic stream of numbers in [0, 1).
struct Draws {
  std::uint32_t state = 987654u;
  double next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0;
  }
};

// Phosphorus and nitrogen of the wetland's pools and of the HRU's loads over its 10 ha, kg.
struct Totals {
  double p_pools, p_loads, n_pools, n_loads;
};
Totals totals(const ModelState& s) {
  const integer j = kHru;
  return {
      static_cast<double>(s.wet_solp_surq(j)) + s.wet_minp_sed(j) + s.wet_orgp(j) + s.wet_solp(j),
      10.0 * (static_cast<double>(s.hru_surq_solp(j)) + s.hru_sed_stable_minp(j) +
              s.hru_sed_active_minp(j) + s.hru_sed_orgp(j) + s.hru_solp_gwq(j)),
      static_cast<double>(s.wet_orgn(j)) + s.wet_no3_surq(j) + s.wet_no3_latq(j) + s.wet_no3_gw(j),
      10.0 * (static_cast<double>(s.hru_sed_orgn(j)) + s.hru_surq_no3(j) + s.hru_lat_no3(j) +
              s.hru_no3_gwq(j))};
}

// A year of days: storms, dry spells, releases and spills. Each day the wetland's water and
// sediment close, and each nutrient that reaches it is either in a pool, returned to the
// HRU's loads or settled at the fraction the settling velocity gives.
TEST(Wetland, BalancesCloseEveryDayOfAYear) {
  auto state = storm_state();
  ModelState& s = *state;
  const integer j = kHru;
  s.wet_volume(j) = 500.0f;
  s.wet_normal_volume(j) = 2000.0f;
  s.wet_max_volume(j) = 3000.0f;
  s.wet_bottom_k(j) = 20.0f;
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
    for (real* load : {&s.hru_surq_solp(j), &s.hru_sed_stable_minp(j), &s.hru_sed_active_minp(j),
                       &s.hru_sed_orgp(j), &s.hru_solp_gwq(j), &s.hru_sed_orgn(j),
                       &s.hru_surq_no3(j), &s.hru_lat_no3(j), &s.hru_no3_gwq(j)})
      *load = static_cast<real>(0.1 * draw.next());
    s.wet_inflow_day = s.wet_precip_day = s.wet_evap_day = s.wet_seep_day = 0.0f;
    s.wet_outflow_day = s.wet_sed_in_day = s.wet_sed_out_day = s.wet_sed_settled_day = 0.0f;

    const double v0 = s.wet_volume(j), sed0 = v0 * s.wet_sed_conc(j);
    const double surface = s.wet_area_coef(j) * std::pow(v0, 0.5);
    const Totals before = totals(s);
    const double p_in = before.p_pools + 0.5 * before.p_loads;
    const double n_in = before.n_pools + 0.5 * before.n_loads;
    const double wyld0 = s.hru_wyld(j);

    wetlan(s);

    const double v = s.wet_volume(j);
    const double scale = std::max(1.0, v0 + s.wet_inflow_day + s.wet_precip_day);
    EXPECT_NEAR(v0 + s.wet_inflow_day + s.wet_precip_day - s.wet_evap_day - s.wet_seep_day -
                    s.wet_outflow_day,
                v, 1e-6 * scale);
    EXPECT_NEAR(s.hru_wyld(j), wyld0 * 0.5 + s.wet_outflow_day / 100.0, 1e-6 * wyld0 + 1e-7);
    EXPECT_GE(s.wet_seep_day, 0.0f);
    EXPECT_GE(s.wet_evap_day, 0.0f);
    if (v == 0.0 && s.wet_outflow_day == 0.0f) {
      ++dry_days;
      continue;  // the day's sediment and nutrients went with the wetland
    }
    if (v0 + s.wet_inflow_day + s.wet_precip_day - s.wet_evap_day - s.wet_seep_day > 3000.0)
      ++spills;
    else if (s.wet_outflow_day > 0.0f)
      ++releases;
    EXPECT_NEAR(sed0 + s.wet_sed_in_day - s.wet_sed_out_day - s.wet_sed_settled_day,
                s.wet_sed_conc(j) * v, 1e-6 * (sed0 + s.wet_sed_in_day) + 1e-9);
    EXPECT_GE(s.wet_sed_settled_day, -1e-6f);

    const bool season = s.current_month >= 5 && s.current_month <= 9;
    const double p_rate = season ? 0.01 : 0.002, n_rate = season ? 0.02 : 0.004;
    const double fp = v < 0.001 ? 0.0 : std::min(1.0, surface * 1e4 * p_rate / v);
    const double fn = v < 0.001 ? 0.0 : std::min(1.0, surface * 1e4 * n_rate / v);
    // Pools below 1e-6 kg are cleared after settling: up to 4e-6 kg of each element.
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
