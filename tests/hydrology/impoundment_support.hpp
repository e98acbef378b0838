#pragma once
// What the pond and wetland tests share: one impoundment's fields of an HRU under a common
// name, a storm into it worked by hand, the checks of that storm's results, a dry day, a
// surface larger than the drained area, and a year of days whose balances must close.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing::impoundment {

inline constexpr integer kImpoundmentHru = 2;  // HRU 1 must stay untouched

// One impoundment (pond or wetland) of one HRU: its parameters, its pools and the day's
// values, each a reference into the state. `prefix` names the fields in messages ("pnd").
struct ImpoundmentFields {
  std::string prefix;
  real& drain_frac;
  real& area_coef;
  real& area_exp;
  real& volume;
  real& sed_conc;
  real& sed_normal_conc;
  real& bottom_k;
  // Volumes where release starts and above which all spills: the pond's principal and
  // emergency spillway, the wetland's normal and maximum level, m3.
  real& lower_volume;
  real& upper_volume;
  // Settling velocities inside and outside the settling season, m/day.
  real& p_settle_in_season;
  real& p_settle_off_season;
  real& n_settle_in_season;
  real& n_settle_off_season;
  real& chla_coef;
  real& secchi_coef;
  // Pools, kg: P pools then N pools.
  real& solp_surq;
  real& minp_sed;
  real& orgp;
  real& solp;
  real& orgn;
  real& no3_surq;
  real& no3_latq;
  real& no3_gw;
  real& chla;
  real& secchi;
  // The day's values.
  real& inflow_day;
  real& precip_day;
  real& evap_day;
  real& seep_day;
  real& outflow_day;
  real& sed_in_day;
  real& sed_out_day;
  real& sed_settled_day;
  real& seep_to_aq;

  std::string name(const char* field) const { return prefix + "_" + field; }
};

inline ImpoundmentFields pond_fields(ModelState& s, integer j) {
  return {"pnd",
          s.pnd_drain_frac(j),
          s.pnd_area_coef(j),
          s.pnd_area_exp(j),
          s.pnd_volume(j),
          s.pnd_sed_conc(j),
          s.pnd_sed_normal_conc(j),
          s.pnd_bottom_k(j),
          s.pnd_princ_volume(j),
          s.pnd_emerg_volume(j),
          s.pnd_p_settle_rate(1, j),
          s.pnd_p_settle_rate(2, j),
          s.pnd_n_settle_rate(1, j),
          s.pnd_n_settle_rate(2, j),
          s.pnd_chla_coef(j),
          s.pnd_secchi_coef(j),
          s.pnd_solp_surq(j),
          s.pnd_minp_sed(j),
          s.pnd_orgp(j),
          s.pnd_solp(j),
          s.pnd_orgn(j),
          s.pnd_no3_surq(j),
          s.pnd_no3_latq(j),
          s.pnd_no3_gw(j),
          s.pnd_chla(j),
          s.pnd_secchi(j),
          s.pnd_inflow_day,
          s.pnd_precip_day,
          s.pnd_evap_day,
          s.pnd_seep_day,
          s.pnd_outflow_day,
          s.pnd_sed_in_day,
          s.pnd_sed_out_day,
          s.pnd_sed_settled_day,
          s.pnd_seep_to_aq};
}

inline ImpoundmentFields wetland_fields(ModelState& s, integer j) {
  return {"wet",
          s.wet_drain_frac(j),
          s.wet_area_coef(j),
          s.wet_area_exp(j),
          s.wet_volume(j),
          s.wet_sed_conc(j),
          s.wet_sed_normal_conc(j),
          s.wet_bottom_k(j),
          s.wet_normal_volume(j),
          s.wet_max_volume(j),
          s.wet_p_settle_rate(1, j),
          s.wet_p_settle_rate(2, j),
          s.wet_n_settle_rate(1, j),
          s.wet_n_settle_rate(2, j),
          s.wet_chla_coef(j),
          s.wet_secchi_coef(j),
          s.wet_solp_surq(j),
          s.wet_minp_sed(j),
          s.wet_orgp(j),
          s.wet_solp(j),
          s.wet_orgn(j),
          s.wet_no3_surq(j),
          s.wet_no3_latq(j),
          s.wet_no3_gw(j),
          s.wet_chla(j),
          s.wet_secchi(j),
          s.wet_inflow_day,
          s.wet_precip_day,
          s.wet_evap_day,
          s.wet_seep_day,
          s.wet_outflow_day,
          s.wet_sed_in_day,
          s.wet_sed_out_day,
          s.wet_sed_settled_day,
          s.wet_seep_to_aq};
}

using FieldsOf = ImpoundmentFields (*)(ModelState&, integer);
using DayRoutine = void (*)(ModelState&);
// A kind's storm state: the shared one with what only that kind reads.
using StormState = std::unique_ptr<ModelState> (*)();

// An impoundment of 10000 m3 on an HRU of 10 ha, half of which drains into it. The area law
// 2^-10 x V^0.5 gives 0.09765625 ha, so every flux of the storm is exact in floats:
// evaporation 6 x 5 mm x A = 2.9296875 m3, seepage 240 x 0.5 mm/h x A = 11.71875 m3, rain
// 10 x 40 mm x A = 39.0625 m3, inflow (5 - A) ha x 20 mm x 10 = 980.46875 m3.
inline constexpr double kSurface = 0.09765625;
inline constexpr double kEvap = 2.9296875, kSeep = 11.71875, kRain = 39.0625, kInflow = 980.46875;
inline constexpr double kStormVolume = 10000.0 - kSeep - kEvap + kRain + kInflow;  // 11004.8828125
// Sediment: 1e-4 t/m3 in 10000 m3, and (0.5 - A / 10) x 2 t brought in.
inline constexpr double kSedIn = 0.98046875;
inline constexpr double kSedHeld = 1.0 + kSedIn;

// The storm's HRU and impoundment; the release volumes, the chlorophyll and Secchi
// coefficients and whatever else only one kind reads are left to the caller.
inline std::unique_ptr<ModelState> storm_state_of(FieldsOf fields_of) {
  auto state = sized_state([](Dimensions& d) { d.max_hrus = 2; });
  ModelState& s = *state;
  s.current_hru = kImpoundmentHru;
  const integer j = kImpoundmentHru;
  const ImpoundmentFields f = fields_of(s, j);
  s.hru_area_ha(j) = 10.0f;
  f.drain_frac = 0.5f;
  f.area_coef = 1.0f / 1024.0f;
  f.area_exp = 0.5f;
  f.volume = 10000.0f;
  f.sed_conc = 1e-4f;
  f.sed_normal_conc = 5e-5f;
  s.hru_sed_settle_frac(j) = 0.1f;
  f.bottom_k = 0.5f;
  s.pet_day = 5.0f;
  s.hru_precip(j) = 40.0f;
  s.hru_wyld(j) = 20.0f;
  s.hru_sed_yield(j) = 2.0f;
  s.pnd_settle_begin_mon(j) = 5;  // the settling season, which a wetland takes from its pond
  s.pnd_settle_end_mon(j) = 9;
  f.p_settle_in_season = 0.01f;  // m/day
  f.p_settle_off_season = 0.002f;
  f.n_settle_in_season = 0.02f;
  f.n_settle_off_season = 0.004f;
  s.hru_shallow_aq(j) = 100.0f;
  s.current_month = 6;
  // Pools, kg, with a groundwater nitrate below 1e-6 kg.
  f.solp_surq = 0.4f;
  f.minp_sed = 0.2f;
  f.orgp = 0.5f;
  f.solp = 0.1f;
  f.orgn = 1.0f;
  f.no3_surq = 2.0f;
  f.no3_latq = 0.3f;
  f.no3_gw = 5e-7f;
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

// Pools after the inflow of 5 ha x the loads: P pools then N pools; `no3_gw_kept` is what
// is left of the tiny groundwater nitrate pool when the inflow arrives.
inline std::array<double, 8> storm_pools_in(double no3_gw_kept) {
  return {0.4 + 5 * 0.05, 0.2 + 5 * 0.01, 0.5 + 5 * 0.04, 0.1 + 5 * 0.005,
          1.0 + 5 * 0.2,  2.0 + 5 * 0.1,  0.3 + 5 * 0.06, no3_gw_kept + 5 * 0.08};
}
// Half of each load stays with the HRU (the stable mineral P load has no pool to return from).
inline constexpr double kLoadsKept[8] = {0.01, 0.005, 0.02, 0.0025, 0.1, 0.05, 0.03, 0.04};

// The storm's results, worked out from its outflow q (m3).
struct StormExpected {
  double outflow, volume, sed_conc, chla, secchi;
  double pools[8], loads[8];
};

// `returned`: whether the outflow carries its share of the pools back to the HRU's loads.
inline StormExpected storm_expected(double q, integer month, const std::array<double, 8>& pools_in,
                                    double chla_coef, double secchi_coef, bool returned) {
  StormExpected e{};
  e.outflow = q;
  const double v = kStormVolume - q;
  e.volume = v;
  // Mixed, then the excess over 5e-5 t/m3 settles to a tenth.
  const double mixed = kSedHeld / kStormVolume;
  e.sed_conc = (mixed - 5e-5) * 0.1 + 5e-5;
  // Settling season May to September: rates 0.01 and 0.02 m/day, else 0.002 and 0.004.
  const bool season = month >= 5 && month <= 9;
  const double p_rate = season ? 0.01 : 0.002, n_rate = season ? 0.02 : 0.004;
  const double fp = v < 0.001 ? 0.0 : std::min(1.0, kSurface * 1e4 * p_rate / v);
  const double fn = v < 0.001 ? 0.0 : std::min(1.0, kSurface * 1e4 * n_rate / v);
  for (int k = 0; k < 8; ++k) e.pools[k] = pools_in[k] * (1.0 - (k < 4 ? fp : fn));
  // Total P over the day's water (outflow plus what is left).
  const double tp = (e.pools[0] + e.pools[1] + e.pools[2] + e.pools[3]) * 1e6 / kStormVolume;
  const double chl = chla_coef * 0.551 * std::pow(tp, 0.76);
  e.chla = kStormVolume * chl * 1e-6;
  e.secchi = secchi_coef * 6.35 * std::pow(chl, -0.473);
  for (int k = 0; k < 8; ++k) e.loads[k] = kLoadsKept[k];
  if (returned) {
    const double f = q / kStormVolume;
    for (int k = 0; k < 8; ++k) {
      e.loads[k] += f * e.pools[k] / 10.0;
      e.pools[k] *= 1.0 - f;
    }
    e.chla *= 1.0 - f;
  }
  return e;
}

// Every value the storm changes, and the water and sediment balances of the day.
inline void check_storm(ModelState& s, FieldsOf fields_of, const StormExpected& e) {
  const integer j = kImpoundmentHru;
  const ImpoundmentFields f = fields_of(s, j);
  const double q = e.outflow, conc = e.sed_conc;
  const ValueCheck check{1e-5, 1e-3};
  check({
      {f.name("inflow_day"), f.inflow_day, kInflow},
      {f.name("precip_day"), f.precip_day, kRain},
      {f.name("evap_day"), f.evap_day, kEvap},
      {f.name("seep_day"), f.seep_day, kSeep},
      {f.name("outflow_day"), f.outflow_day, q},
      {f.name("volume"), f.volume, e.volume},
      {"hru_wyld", s.hru_wyld(j), 10.0 + q / 100.0},
      {f.name("sed_in_day"), f.sed_in_day, kSedIn},
      {f.name("sed_conc"), f.sed_conc, conc},
      {f.name("sed_out_day"), f.sed_out_day, q * conc},
      {f.name("sed_settled_day"), f.sed_settled_day, kSedHeld - conc * kStormVolume},
      {"hru_sed_yield", s.hru_sed_yield(j), 1.0 + q * conc},
      {f.name("solp_surq"), f.solp_surq, e.pools[0]},
      {f.name("minp_sed"), f.minp_sed, e.pools[1]},
      {f.name("orgp"), f.orgp, e.pools[2]},
      {f.name("solp"), f.solp, e.pools[3]},
      {f.name("orgn"), f.orgn, e.pools[4]},
      {f.name("no3_surq"), f.no3_surq, e.pools[5]},
      {f.name("no3_latq"), f.no3_latq, e.pools[6]},
      {f.name("no3_gw"), f.no3_gw, e.pools[7]},
      {"hru_surq_solp", s.hru_surq_solp(j), e.loads[0]},
      {"hru_sed_active_minp", s.hru_sed_active_minp(j), e.loads[1]},
      {"hru_sed_orgp", s.hru_sed_orgp(j), e.loads[2]},
      {"hru_solp_gwq", s.hru_solp_gwq(j), e.loads[3]},
      {"hru_sed_orgn", s.hru_sed_orgn(j), e.loads[4]},
      {"hru_surq_no3", s.hru_surq_no3(j), e.loads[5]},
      {"hru_lat_no3", s.hru_lat_no3(j), e.loads[6]},
      {"hru_no3_gwq", s.hru_no3_gwq(j), e.loads[7]},
      {"hru_sed_stable_minp", s.hru_sed_stable_minp(j), 0.015},
      {f.name("chla"), f.chla, e.chla},
      {f.name("secchi"), f.secchi, e.secchi},
      {"hru_shallow_aq", s.hru_shallow_aq(j), 100.0 + kSeep / 100.0},
      {f.name("seep_to_aq"), f.seep_to_aq, kSeep / 100.0},
  });
  // Water and sediment close: V0 + in + rain - evap - seep - out = V.
  EXPECT_NEAR(10000.0 + f.inflow_day + f.precip_day - f.evap_day - f.seep_day - f.outflow_day,
              f.volume, 0.01);
  EXPECT_NEAR(1.0 + f.sed_in_day - f.sed_out_day - f.sed_settled_day, f.sed_conc * f.volume, 1e-5);
  EXPECT_EQ(s.hru_wyld(1), 0.0f);
  EXPECT_EQ(fields_of(s, 1).volume, 0.0f);
}

// The impoundment dries: the remainder goes to seepage, a deficit beyond it to evaporation;
// the day's sediment and nutrients vanish with the pools, not settled. `prepare` sets what
// else a kind's case needs before the day, `more` checks what else it gives after.
template <class Prepare, class More>
void check_dry_days(StormState storm_state, DayRoutine routine, FieldsOf fields_of, Prepare prepare,
                    More more) {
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
    const integer j = kImpoundmentHru;
    const ImpoundmentFields f = fields_of(s, j);
    f.volume = 100.0f;
    f.bottom_k = c.bottom_k;
    s.pet_day = c.pet;
    s.hru_precip(j) = 0.0f;
    s.hru_wyld(j) = 0.001f;
    prepare(s, f);
    routine(s);
    ValueCheck{1e-5, 1e-3}({
        {f.name("inflow_day"), f.inflow_day, inflow},
        {f.name("seep_day"), f.seep_day, c.seep},
        {f.name("evap_day"), f.evap_day, c.evap},
        {"hru_shallow_aq", s.hru_shallow_aq(j), 100.0 + c.seep / 100.0},
        {"hru_wyld", s.hru_wyld(j), 0.0005},
        {f.name("sed_in_day"), f.sed_in_day, (0.5 - surface / 10.0) * 2.0},
        {"hru_sed_yield", s.hru_sed_yield(j), 1.0},
    });
    EXPECT_EQ(f.volume, 0.0f);
    EXPECT_EQ(f.outflow_day, 0.0f);
    EXPECT_EQ(f.sed_out_day, 0.0f);
    EXPECT_EQ(f.sed_settled_day, 0.0f);
    EXPECT_EQ(f.sed_conc, 0.0f);
    for (real pool : {f.solp_surq, f.minp_sed, f.orgp, f.solp, f.orgn, f.no3_surq, f.no3_latq,
                      f.no3_gw, f.chla, f.secchi})
      EXPECT_EQ(pool, 0.0f);
    more(s, f, c.seep);
  }
}

// A surface of 1 ha over an HRU of 1 ha of which 5 % drains: the drained area minus the
// surface is negative, and the impoundment takes in nothing rather than handing water and
// sediment back; the HRU still loses the drained share of its yields.
inline void check_surface_larger_than_drained(StormState storm_state, DayRoutine routine,
                                              FieldsOf fields_of) {
  auto state = storm_state();
  ModelState& s = *state;
  const integer j = kImpoundmentHru;
  const ImpoundmentFields f = fields_of(s, j);
  s.hru_area_ha(j) = 1.0f;
  f.drain_frac = 0.05f;
  f.area_coef = 0.001f;
  f.volume = 1000000.0f;  // A = 0.001 x 1000 = 1 ha
  f.lower_volume = 2000000.0f;
  f.upper_volume = 3000000.0f;
  f.bottom_k = 0.0f;
  s.pet_day = 0.0f;
  s.hru_precip(j) = 0.0f;
  routine(s);
  EXPECT_EQ(f.inflow_day, 0.0f);
  EXPECT_EQ(f.sed_in_day, 0.0f);
  EXPECT_FLOAT_EQ(f.volume, 1000000.0f);
  EXPECT_FLOAT_EQ(s.hru_wyld(j), 19.0f);
  EXPECT_FLOAT_EQ(s.hru_sed_yield(j), 1.9f);
  // 1e-4 t/m3 settles to 5e-5 + 5e-6: 1e6 x 4.5e-5 t settle, none is made from nothing.
  EXPECT_NEAR(f.sed_settled_day, 45.0f, 1e-3f);
}

// A small deterministic stream of numbers in [0, 1).
struct Draws {
  std::uint32_t state;
  double next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0;
  }
};

// Phosphorus and nitrogen of the impoundment's pools and of the HRU's loads over its
// 10 ha, kg.
struct Totals {
  double p_pools, p_loads, n_pools, n_loads;
};
inline Totals totals(const ModelState& s, const ImpoundmentFields& f) {
  const integer j = kImpoundmentHru;
  return {static_cast<double>(f.solp_surq) + f.minp_sed + f.orgp + f.solp,
          10.0 * (static_cast<double>(s.hru_surq_solp(j)) + s.hru_sed_stable_minp(j) +
                  s.hru_sed_active_minp(j) + s.hru_sed_orgp(j) + s.hru_solp_gwq(j)),
          static_cast<double>(f.orgn) + f.no3_surq + f.no3_latq + f.no3_gw,
          10.0 * (static_cast<double>(s.hru_sed_orgn(j)) + s.hru_surq_no3(j) + s.hru_lat_no3(j) +
                  s.hru_no3_gwq(j))};
}

// A year of days: storms, dry spells, releases and spills, drawn from `seed`; `each_day`
// draws whatever else a kind reads before the loads are drawn. Each day the water and
// sediment close, and each nutrient that reaches the impoundment is either in a pool,
// returned to the HRU's loads or settled at the fraction the settling velocity gives.
template <class EachDay>
void check_year_balances(StormState storm_state, DayRoutine routine, FieldsOf fields_of,
                         std::uint32_t seed, EachDay each_day) {
  auto state = storm_state();
  ModelState& s = *state;
  const integer j = kImpoundmentHru;
  const ImpoundmentFields f = fields_of(s, j);
  f.volume = 500.0f;
  f.lower_volume = 2000.0f;
  f.upper_volume = 3000.0f;
  f.bottom_k = 20.0f;
  Draws draw{seed};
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
    each_day(s, draw);
    for (real* load : {&s.hru_surq_solp(j), &s.hru_sed_stable_minp(j), &s.hru_sed_active_minp(j),
                       &s.hru_sed_orgp(j), &s.hru_solp_gwq(j), &s.hru_sed_orgn(j),
                       &s.hru_surq_no3(j), &s.hru_lat_no3(j), &s.hru_no3_gwq(j)})
      *load = static_cast<real>(0.1 * draw.next());
    f.inflow_day = f.precip_day = f.evap_day = f.seep_day = 0.0f;
    f.outflow_day = f.sed_in_day = f.sed_out_day = f.sed_settled_day = 0.0f;

    const double v0 = f.volume, sed0 = v0 * f.sed_conc;
    const double surface = f.area_coef * std::pow(v0, 0.5);
    const Totals before = totals(s, f);
    // The pools and the drained half of the loads are what settles from.
    const double p_in = before.p_pools + 0.5 * before.p_loads;
    const double n_in = before.n_pools + 0.5 * before.n_loads;
    const double wyld0 = s.hru_wyld(j);

    routine(s);

    const double v = f.volume;
    const double scale = std::max(1.0, v0 + f.inflow_day + f.precip_day);
    EXPECT_NEAR(v0 + f.inflow_day + f.precip_day - f.evap_day - f.seep_day - f.outflow_day, v,
                1e-6 * scale);
    EXPECT_NEAR(s.hru_wyld(j), wyld0 * 0.5 + f.outflow_day / 100.0, 1e-6 * wyld0 + 1e-7);
    EXPECT_GE(f.seep_day, 0.0f);
    EXPECT_GE(f.evap_day, 0.0f);
    if (v == 0.0 && f.outflow_day == 0.0f) {
      ++dry_days;
      continue;  // the day's sediment and nutrients went with the water
    }
    if (v0 + f.inflow_day + f.precip_day - f.evap_day - f.seep_day > 3000.0)
      ++spills;
    else if (f.outflow_day > 0.0f)
      ++releases;
    EXPECT_NEAR(sed0 + f.sed_in_day - f.sed_out_day - f.sed_settled_day, f.sed_conc * v,
                1e-6 * (sed0 + f.sed_in_day) + 1e-9);
    EXPECT_GE(f.sed_settled_day, -1e-6f);

    const bool season = s.current_month >= 5 && s.current_month <= 9;
    const double p_rate = season ? 0.01 : 0.002, n_rate = season ? 0.02 : 0.004;
    const double fp = v < 0.001 ? 0.0 : std::min(1.0, surface * 1e4 * p_rate / v);
    const double fn = v < 0.001 ? 0.0 : std::min(1.0, surface * 1e4 * n_rate / v);
    // Pools below 1e-6 kg are cleared (a pond before the inflow, a wetland after settling):
    // up to 4e-6 kg of each element.
    const Totals after = totals(s, f);
    EXPECT_NEAR(before.p_pools + before.p_loads - fp * p_in, after.p_pools + after.p_loads,
                1e-5 * (1.0 + before.p_pools + before.p_loads));
    EXPECT_NEAR(before.n_pools + before.n_loads - fn * n_in, after.n_pools + after.n_loads,
                1e-5 * (1.0 + before.n_pools + before.n_loads));
  }
  EXPECT_GT(dry_days, 0);
  EXPECT_GT(spills, 0);
  EXPECT_GT(releases, 0);
}

}  // namespace vorn::testing::impoundment
