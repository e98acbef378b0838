#pragma once
// The reach of reach_fixture.hpp set up for in-stream water quality: basin and stream
// water-quality parameters, the nine held concentrations of the reach and the loads of an
// inflow record given as concentrations, and the masses they stand for.
#include <array>
#include <memory>

#include "tests/routing/reach_fixture.hpp"

namespace vorn::testing {

// The nine constituents in one order: algae, organic N, ammonium, nitrite, nitrate,
// organic P, mineral P, CBOD, oxygen (mg/L).
using Conc9 = std::array<real, 9>;
inline constexpr const char* kConstituentNames[9] = {"algae",     "organic N", "ammonium",
                                                     "nitrite",   "nitrate",   "organic P",
                                                     "mineral P", "CBOD",      "oxygen"};
// The inflow record slot of each constituent's load (kg); algae travel as chlorophyll-a.
inline constexpr integer kConstituentSlots[9] = {13, 4, 14, 15, 6, 5, 7, 16, 17};

// A river at 20 degrees C: the water-quality parameters at the values the tests work with
// (per day; `per_step` 24 gives them per hour as the readers store them for hourly routing).
inline void set_water_quality(ModelState& s, float per_step = 1.0f) {
  s.algae_growth_method = 2;
  s.wq_chla_algae_ratio = 50.0f;
  s.wq_algae_n_frac = 0.08f;
  s.wq_algae_p_frac = 0.015f;
  s.wq_o2_prod_rate = 1.6f;
  s.wq_o2_resp_rate = 2.0f;
  s.wq_o2_nh4_ox_rate = 3.5f;
  s.wq_o2_no2_ox_rate = 1.07f;
  s.wq_algae_max_growth = 2.0f / per_step;
  s.wq_algae_resp_rate = 0.3f / per_step;
  s.wq_par_fraction = 0.5f;
  s.wq_light_half_sat = 0.045f;
  s.wq_n_half_sat = 0.02f;
  s.wq_p_half_sat = 0.025f;
  s.wq_light_ext_base = 1.0f;
  s.wq_light_ext_linear = 0.03f;
  s.wq_light_ext_nonlinear = 0.054f;
  s.wq_nh4_preference = 0.5f;

  const integer j = kReach;
  s.ch_algae_settling(j) = 0.1f / per_step;
  s.ch_benthic_p_source(j) = 0.05f / per_step;
  s.ch_benthic_nh4_source(j) = 0.5f / per_step;
  s.ch_orgn_settling(j) = 0.05f / per_step;
  s.ch_orgp_settling(j) = 0.05f / per_step;
  s.ch_cbod_deox_rate(j) = 0.2f / per_step;
  s.ch_reaeration_rate(j) = 0.5f / per_step;
  s.ch_cbod_settling(j) = 0.05f / per_step;
  s.ch_sed_o2_demand(j) = 2.0f / per_step;
  s.ch_nh4_oxid_rate(j) = 0.3f / per_step;
  s.ch_no2_oxid_rate(j) = 0.6f / per_step;
  s.ch_orgn_hydrol_rate(j) = 0.21f / per_step;
  s.ch_orgp_mineral_rate(j) = 0.35f / per_step;

  // Air at 20 degrees C gives water at 5 + 0.75 x 20 = 20 degrees C; 20 MJ/m2 of sun over
  // 12 hours on the first HRU of the subbasin.
  for (integer h = 1; h <= s.hru_tmean.extent(1); ++h) s.hru_tmean(h) = 20.0f;
  s.hru_solar_rad(1) = 20.0f;
  s.hru_day_length(1) = 12.0f;
  s.rch_water_temp(j) = 20.0f;
}

// A reach rich in nutrients: 2 mg/L algae (0.1 mg/L chlorophyll-a), 1 organic N, 0.5
// ammonium, 0.1 nitrite, 2 nitrate, 0.2 organic P, 0.1 mineral P, 4 CBOD, 7 oxygen.
inline constexpr Conc9 kRiverWater = {2.0f, 1.0f, 0.5f, 0.1f, 2.0f, 0.2f, 0.1f, 4.0f, 7.0f};

inline real& reach_conc(ModelState& s, int c) {
  const integer j = kReach;
  switch (c) {
    case 0: return s.rch_algae(j);
    case 1: return s.rch_orgn(j);
    case 2: return s.rch_nh4(j);
    case 3: return s.rch_no2(j);
    case 4: return s.rch_no3(j);
    case 5: return s.rch_orgp(j);
    case 6: return s.rch_solp(j);
    case 7: return s.rch_cbod(j);
    default: return s.rch_do(j);
  }
}

inline real& hour_conc(ModelState& s, int c, integer h) {
  switch (c) {
    case 0: return s.rch_hr_algae(h);
    case 1: return s.rch_hr_orgn(h);
    case 2: return s.rch_hr_nh4(h);
    case 3: return s.rch_hr_no2(h);
    case 4: return s.rch_hr_no3(h);
    case 5: return s.rch_hr_orgp(h);
    case 6: return s.rch_hr_solp(h);
    case 7: return s.rch_hr_cbod(h);
    default: return s.rch_hr_do(h);
  }
}

// The nine concentrations reach j holds now.
inline Conc9 reach_now(ModelState& s) {
  Conc9 c;
  for (int i = 0; i < 9; ++i) c[i] = reach_conc(s, i);
  return c;
}

// Total nitrogen and phosphorus (mg/L) of water at the nine concentrations: algal N and P
// (the fixture's 0.08 and 0.015 of the algae) with organic N, ammonium, nitrite and nitrate,
// and with organic and mineral P.
struct TotalNP {
  double n, p;
};
inline TotalNP total_np(const Conc9& c) {
  return {0.08 * c[0] + c[1] + c[2] + c[3] + c[4], 0.015 * c[0] + c[5] + c[6]};
}

// Closed steps of a table: river water, or with scarce nitrogen or phosphorus, at rates
// below and above 1 per step and growth rates up to 500 per step; the algae take ammonium and
// nitrate at the preference `nh4_preference`.
struct ClosedStep {
  const char* what;
  Conc9 water;
  real rate, growth;
  real nh4_preference = 0.5f;
};
// The river water with one nutrient scarce: nitrogen (ammonium and nitrate), dissolved P,
// ammonium alone, nitrate alone. Where one form of nitrogen is scarce and the other ample, a
// preference far from the forms' own proportion would take more of the scarce form than there is.
inline constexpr Conc9 with_scarce(Conc9 water, int slot, real value) {
  water[static_cast<std::size_t>(slot)] = value;
  return water;
}
inline constexpr Conc9 kNitrogenScarce = with_scarce(with_scarce(kRiverWater, 2, 0.01f), 4, 0.02f);
inline constexpr Conc9 kPhosphorusScarce = with_scarce(kRiverWater, 6, 0.005f);
inline constexpr Conc9 kAmmoniumScarce = with_scarce(kRiverWater, 2, 0.01f);
inline constexpr Conc9 kNitrateScarce = with_scarce(kRiverWater, 4, 0.01f);

inline std::array<ClosedStep, 8> closed_steps() {
  return {
      {{"rates of the fixture's order", kRiverWater, 0.3f, 2.0f},
       {"every rate 5 per step", kRiverWater, 5.0f, 2.0f},
       {"growth 50 per step on scarce nitrogen", kNitrogenScarce, 0.3f, 50.0f},
       {"growth 50 per step on scarce phosphorus", kPhosphorusScarce, 0.3f, 50.0f},
       {"growth 50 and nitrification 5 per step", kRiverWater, 5.0f, 50.0f},
       {"growth 500 and every rate 5 per step", kNitrogenScarce, 5.0f, 500.0f},
       {"growth 50 per step preferring the scarce ammonium", kAmmoniumScarce, 0.3f, 50.0f, 1.0f},
       {"growth 50 per step shunning the ample ammonium", kNitrateScarce, 0.3f, 50.0f, 0.01f}}};
}

// Rates of a closed step (per step): nothing settles, the bed adds nothing, so the N and P of
// the water only change form. Every first-order rate is the step's `rate`, the growth rate its
// `growth`.
inline void closed_step_rates(ModelState& s, const ClosedStep& c) {
  const integer j = kReach;
  s.wq_algae_max_growth = c.growth;
  s.wq_algae_resp_rate = c.rate;
  s.wq_nh4_preference = c.nh4_preference;
  s.ch_algae_settling(j) = 0.0f;
  s.ch_orgn_settling(j) = 0.0f;
  s.ch_orgp_settling(j) = 0.0f;
  s.ch_benthic_p_source(j) = 0.0f;
  s.ch_benthic_nh4_source(j) = 0.0f;
  s.ch_nh4_oxid_rate(j) = c.rate;
  s.ch_no2_oxid_rate(j) = c.rate;
  s.ch_orgn_hydrol_rate(j) = c.rate;
  s.ch_orgp_mineral_rate(j) = c.rate;
  s.ch_cbod_deox_rate(j) = c.rate;
  s.ch_reaeration_rate(j) = c.rate;
}

inline void hold_in_reach(ModelState& s, const Conc9& c) {
  for (int i = 0; i < 9; ++i) reach_conc(s, i) = c[i];
  s.rch_chla(kReach) = 50.0f * c[0] / 1000.0f;
}

// Load (kg) of `water` m3 at concentration c (mg/L): c x water / 1000; algae as
// chlorophyll-a, 50 ug per mg.
inline real load_of(int constituent, real conc, real water) {
  const real mass_conc = constituent == 0 ? 50.0f * conc / 1000.0f : conc;
  return mass_conc * water / 1000.0f;
}

// The daily inflow record of the reach: `water` m3 at the concentrations c.
inline void daily_inflow(ModelState& s, real water, const Conc9& c) {
  s.hyd_day(2, kInflow) = water;
  for (int i = 0; i < 9; ++i) s.hyd_day(kConstituentSlots[i], kInflow) = load_of(i, c[i], water);
}

// The inflow record of hour h.
inline void hourly_inflow(ModelState& s, integer h, real water, const Conc9& c) {
  s.hyd_hour(2, kInflow, h) = water;
  for (int i = 0; i < 9; ++i)
    s.hyd_hour(kConstituentSlots[i], kInflow, h) = load_of(i, c[i], water);
}

}  // namespace vorn::testing
