#pragma once
// What the in-stream kinetics of a reach share (daily, daily at the reach water temperature,
// hourly): the nine mixed constituents, the inflow concentrations of a hydrograph record,
// mixing by volume, the temperature factors, oxygen saturation, the light and nutrient
// limits of algal growth.
#include <cmath>
#include <limits>

#include "soilchem/theta.hpp"
#include "state/model_state.hpp"

namespace vorn::kinetics {

// Concentrations of the reach water, mg/L (algae as biomass, not as chlorophyll-a).
struct Constituents {
  real algae = 0, orgn = 0, nh4 = 0, no2 = 0, no3 = 0, orgp = 0, solp = 0, cbod = 0, dox = 0;
};

// Inflow concentrations of a record whose loads (kg) `load(slot)` returns, of which the
// share `kept_frac` enters `v_in` m3; none below 0.001 m3 of inflow. chla is the inflow
// chlorophyll-a (mg/L), from which the inflow algae follow.
struct Inflow {
  Constituents conc;
  real chla = 0;
};

template <class Load>
Inflow inflow_concentrations(const ModelState& s, Load&& load, real kept_frac, real v_in) {
  Inflow in;
  if (!(v_in > 0.001f)) return in;
  // kg x 1000 / m3 = mg/L
  auto conc = [&](integer slot) { return 1000.0f * kept_frac * load(slot) / v_in; };
  in.chla = conc(13);
  in.conc.algae = 1000.0f * in.chla / s.wq_chla_algae_ratio;
  in.conc.orgn = conc(4);
  in.conc.nh4 = conc(14);
  in.conc.no2 = conc(15);
  in.conc.no3 = conc(6);
  in.conc.orgp = conc(5);
  in.conc.solp = conc(7);
  in.conc.cbod = conc(16);
  in.conc.dox = conc(17);
  return in;
}

// Concentrations below this (mg/L) count as none: far below anything measurable, and it
// keeps the products of the kinetics and the outflow loads clear of subnormal numbers.
inline constexpr real kTraceConc = 1e-12f;

inline real without_trace(real v) { return v < kTraceConc ? 0.0f : v; }

// Field by field rather than a loop over the fields' addresses, so that the nine tests are
// straight code on values kept in registers.
inline Constituents without_traces(const Constituents& c) {
  return {without_trace(c.algae), without_trace(c.orgn), without_trace(c.nh4),
          without_trace(c.no2),   without_trace(c.no3),  without_trace(c.orgp),
          without_trace(c.solp),  without_trace(c.cbod), without_trace(c.dox)};
}

// The concentrations held by reach j from the previous day.
inline Constituents held_by_reach(const ModelState& s, integer j) {
  return {s.rch_algae(j), s.rch_orgn(j), s.rch_nh4(j),  s.rch_no2(j), s.rch_no3(j),
          s.rch_orgp(j),  s.rch_solp(j), s.rch_cbod(j), s.rch_do(j)};
}

inline void store_in_reach(ModelState& s, integer j, const Constituents& c) {
  s.rch_algae(j) = c.algae;
  s.rch_orgn(j) = c.orgn;
  s.rch_nh4(j) = c.nh4;
  s.rch_no2(j) = c.no2;
  s.rch_no3(j) = c.no3;
  s.rch_orgp(j) = c.orgp;
  s.rch_solp(j) = c.solp;
  s.rch_cbod(j) = c.cbod;
  s.rch_do(j) = c.dox;
  s.rch_chla(j) = s.wq_chla_algae_ratio * c.algae / 1000.0f;
}

// The concentrations of hour h of the current reach.
inline Constituents held_in_hour(const ModelState& s, integer h) {
  return {s.rch_hr_algae(h), s.rch_hr_orgn(h), s.rch_hr_nh4(h),  s.rch_hr_no2(h), s.rch_hr_no3(h),
          s.rch_hr_orgp(h),  s.rch_hr_solp(h), s.rch_hr_cbod(h), s.rch_hr_do(h)};
}

inline void store_in_hour(ModelState& s, integer h, const Constituents& c) {
  s.rch_hr_algae(h) = c.algae;
  s.rch_hr_orgn(h) = c.orgn;
  s.rch_hr_nh4(h) = c.nh4;
  s.rch_hr_no2(h) = c.no2;
  s.rch_hr_no3(h) = c.no3;
  s.rch_hr_orgp(h) = c.orgp;
  s.rch_hr_solp(h) = c.solp;
  s.rch_hr_cbod(h) = c.cbod;
  s.rch_hr_do(h) = c.dox;
  s.rch_hr_chla(h) = s.wq_chla_algae_ratio * c.algae / 1000.0f;
}

// The day's ten reach concentrations become those of hour 24.
inline void reach_takes_hour_24(ModelState& s, integer j) {
  store_in_reach(s, j, held_in_hour(s, 24));
}

// v_held m3 at `held` mixed with v_in m3 at `in`; without inflow, or without any water, the
// reach keeps what it held (nothing is divided by an empty volume).
inline Constituents mix(const Constituents& held, real v_held, const Constituents& in, real v_in) {
  const real v_total = v_in + v_held;
  if (!(v_in > 0.0f) || !(v_total > 0.0f)) return held;
  auto m = [&](real c_held, real c_in) { return (v_held * c_held + v_in * c_in) / v_total; };
  return {m(held.algae, in.algae), m(held.orgn, in.orgn), m(held.nh4, in.nh4),
          m(held.no2, in.no2),     m(held.no3, in.no3),   m(held.orgp, in.orgp),
          m(held.solp, in.solp),   m(held.cbod, in.cbod), m(held.dox, in.dox)};
}

// Temperature coefficients of the rates (per degree away from 20 degrees C).
inline constexpr real kGrowthCoef = 1.047f;
inline constexpr real kRespCoef = 1.047f;
inline constexpr real kAlgaeSettleCoef = 1.024f;
inline constexpr real kBenthicPCoef = 1.074f;
inline constexpr real kBenthicNH4Coef = 1.074f;
inline constexpr real kOrgNSettleCoef = 1.024f;
inline constexpr real kOrgPSettleCoef = 1.024f;
inline constexpr real kNH4OxidCoef = 1.083f;
inline constexpr real kNO2OxidCoef = 1.047f;
inline constexpr real kOrgNHydrolCoef = 1.047f;
inline constexpr real kOrgPMineralCoef = 1.047f;
inline constexpr real kCBODDeoxCoef = 1.047f;
inline constexpr real kReaerationCoef = 1.024f;
inline constexpr real kCBODSettleCoef = 1.024f;
inline constexpr real kSedO2DemandCoef = 1.060f;

// theta(rate20, coef, T) for the rates that share one coefficient and one temperature: the
// factor coef^(T - 20) is taken once, and each rate is rate20 times it, theta's own product
// wherever theta takes its ordinary path (coef from 0.5 to 2, T within 100 degrees of 20, a
// rate up to 1e8). Any other rate goes through theta itself.
class ThetaFactor {
 public:
  ThetaFactor() = default;
  ThetaFactor(real coef, real temp_c) : coef_(coef), temp_c_(temp_c) {
    const real dt = temp_c - 20.0f;
    ordinary_ = theta_ordinary_factor(coef, dt);
    if (ordinary_) factor_ = std::pow(coef, dt);
  }
  // The same with the factor kept in `kept` with (coef, T - 20): reach after reach at one
  // temperature takes one power.
  ThetaFactor(real coef, real temp_c, KeptTerm2& kept) : coef_(coef), temp_c_(temp_c) {
    const real dt = temp_c - 20.0f;
    ordinary_ = theta_ordinary_factor(coef, dt);
    if (ordinary_) factor_ = kept.of(coef, dt, [](real c, real d) { return std::pow(c, d); });
  }

  [[gnu::always_inline]] real operator()(real rate20) const {
    if (ordinary_ && std::fabs(rate20) <= kThetaOrdinaryRate) return rate20 * factor_;
    return beyond_ordinary(rate20);
  }

 private:
  [[gnu::noinline]] real beyond_ordinary(real rate20) const {
    return theta(rate20, coef_, temp_c_);
  }

  real coef_ = 1.0f;
  real temp_c_ = 20.0f;
  real factor_ = 1.0f;
  bool ordinary_ = false;
};

// theta(rate20, Coef, T) at one water temperature for the coefficients of the kinetics above:
// one factor per distinct coefficient, shared by the rates that name it.
class ThetaAt {
 public:
  explicit ThetaAt(real temp_c) {
    for (int i = 0; i < kCoefCount; ++i) factors_[i] = ThetaFactor(kCoefs[i], temp_c);
  }
  // The factors kept one per coefficient in `kept`.
  ThetaAt(real temp_c, KeptTerm2 (&kept)[5]) {
    static_assert(kCoefCount == 5, "one kept factor per coefficient");
    for (int i = 0; i < kCoefCount; ++i) factors_[i] = ThetaFactor(kCoefs[i], temp_c, kept[i]);
  }

  // The coefficient is named by reference: clang 14, which builds the fuzz targets, takes no
  // float template parameter.
  template <const real& Coef>
  [[gnu::always_inline]] real of(real rate20) const {
    constexpr int slot = coef_slot(Coef);
    static_assert(slot >= 0, "a temperature coefficient of the kinetics without its factor");
    return factors_[slot](rate20);
  }

 private:
  static constexpr int kCoefCount = 5;
  static constexpr real kCoefs[kCoefCount] = {1.024f, 1.047f, 1.060f, 1.074f, 1.083f};

  static constexpr int coef_slot(real coef) {
    for (int i = 0; i < kCoefCount; ++i)
      if (coef == kCoefs[i]) return i;
    return -1;
  }

  ThetaFactor factors_[kCoefCount];
};

// The reach's rates at water temperature T (per day, or per hour as the readers store them
// with hourly routing), all but the growth and nitrification rates, which depend on the
// water of the step.
struct ReachRates {
  real resp, algae_settling, benthic_p, benthic_nh4, orgn_settling, orgp_settling;
  real orgn_hydrol, orgp_mineral, cbod_deox, reaeration, cbod_settling, sed_o2_demand;
};

// The kinetics take one explicit step, in which a first-order process takes at most its pool
// (step_share); the rates themselves stop at these, which keeps their sums and the bed fluxes'
// products, and the loads the outflow carries, within single precision. First-order rates
// (1/step): 10000 is a turnover in under 10 s of a day step;
inline constexpr real kMostStepRate = 1.0e4f;
// settling velocities (m/step): 100000 m in a day is over 1 m/s, faster than sand settles;
inline constexpr real kMostStepVelocity = 1.0e5f;
// bed fluxes (mg/m2/step): 1000000 is 1 kg per m2 of bed, far above any measured.
inline constexpr real kMostStepBedFlux = 1.0e6f;

inline real at_most(real rate, real most) { return rate > most ? most : rate; }

inline ReachRates reach_rates(const ModelState& s, integer j, const ThetaAt& theta_t) {
  return {theta_t.of<kRespCoef>(s.wq_algae_resp_rate),
          at_most(theta_t.of<kAlgaeSettleCoef>(s.ch_algae_settling(j)), kMostStepVelocity),
          at_most(theta_t.of<kBenthicPCoef>(s.ch_benthic_p_source(j)), kMostStepBedFlux),
          at_most(theta_t.of<kBenthicNH4Coef>(s.ch_benthic_nh4_source(j)), kMostStepBedFlux),
          at_most(theta_t.of<kOrgNSettleCoef>(s.ch_orgn_settling(j)), kMostStepRate),
          at_most(theta_t.of<kOrgPSettleCoef>(s.ch_orgp_settling(j)), kMostStepRate),
          at_most(theta_t.of<kOrgNHydrolCoef>(s.ch_orgn_hydrol_rate(j)), kMostStepRate),
          at_most(theta_t.of<kOrgPMineralCoef>(s.ch_orgp_mineral_rate(j)), kMostStepRate),
          at_most(theta_t.of<kCBODDeoxCoef>(s.ch_cbod_deox_rate(j)), kMostStepRate),
          at_most(theta_t.of<kReaerationCoef>(s.ch_reaeration_rate(j)), kMostStepRate),
          at_most(theta_t.of<kCBODSettleCoef>(s.ch_cbod_settling(j)), kMostStepRate),
          at_most(theta_t.of<kSedO2DemandCoef>(s.ch_sed_o2_demand(j)), kMostStepBedFlux)};
}

// A nitrification rate (1/step) at water temperature T, within kMostStepRate.
template <const real& Coef>
real nitrification_rate(real rate20, const ThetaAt& theta_t) {
  return at_most(theta_t.of<Coef>(rate20), kMostStepRate);
}

// The share of a pool that a first-order process moves in one explicit step: its rate per step
// times the step, at most the whole pool. A reaeration share of 1 brings the oxygen to
// saturation and no further; a decay share of 1 takes all there is.
inline real step_share(real rate_per_step) { return rate_per_step > 1.0f ? 1.0f : rate_per_step; }

// The shares of one pool that two first-order losses take in a step: together at most
// `room` (the whole pool, or the pool with what the step adds to it), split as competing
// losses split it, in proportion to their rates.
struct PoolShares {
  real first, second;
};
inline PoolShares shares_of_pool(real first_rate, real second_rate, real room = 1.0f) {
  const real together = first_rate + second_rate;
  if (together > room) return {first_rate / together * room, second_rate / together * room};
  return {first_rate, second_rate};
}

// What one step of the kinetics moves of each pool, as shares of the pool it acts on (0 to 1):
// organic N hydrolysed and settled, organic P mineralised and settled, CBOD decayed and
// settled, the oxygen deficit made up by reaeration. A negative CBOD settling rate is a source
// in proportion to the CBOD held, not a loss: it stays as it is.
struct StepShares {
  real orgn_hydrol, orgn_settled, orgp_mineral, orgp_settled;
  real cbod_decay, cbod_settled, reaeration;
};

inline StepShares step_shares(const ReachRates& r) {
  const PoolShares orgn = shares_of_pool(r.orgn_hydrol, r.orgn_settling);
  const PoolShares orgp = shares_of_pool(r.orgp_mineral, r.orgp_settling);
  const PoolShares cbod = r.cbod_settling > 0.0f
                              ? shares_of_pool(r.cbod_deox, r.cbod_settling)
                              : PoolShares{step_share(r.cbod_deox), r.cbod_settling};
  StepShares shares;
  shares.orgn_hydrol = orgn.first;
  shares.orgn_settled = orgn.second;
  shares.orgp_mineral = orgp.first;
  shares.orgp_settled = orgp.second;
  shares.cbod_decay = cbod.first;
  shares.cbod_settled = cbod.second;
  shares.reaeration = step_share(r.reaeration);
  return shares;
}

// The shares of the algae that respiration (`resp`, per step) and settling (`settling`, the
// settling velocity over the depth, per step) take in a step: together at most the algae of
// the step, those held and the step's growth (`growth`, a share of those held), so that a
// reach whose algae settle faster than they grow washes them out, and respiration passes on
// no more N, P and oxygen demand than the algae hold.
struct AlgaeLosses {
  real respired, settled;
};
inline AlgaeLosses algae_losses(real resp, real settling, real growth) {
  const PoolShares shares = shares_of_pool(resp, settling, 1.0f + growth);
  return {shares.first, shares.second};
}

// The algal growth of a step (share of the algae, `growth`) that the water feeds: the growth
// takes wq_algae_n_frac of it as nitrogen and wq_algae_p_frac as phosphorus, at most the
// ammonium and nitrate (`nitrogen`, mg N/L) and the dissolved P (`phosphorus`, mg P/L) there
// are; past either the growth shrinks until its uptake is what there is.
inline real growth_the_water_feeds(const ModelState& s, real growth, real algae, real nitrogen,
                                   real phosphorus) {
  const real n_per_growth = s.wq_algae_n_frac * algae;
  if (n_per_growth * growth > nitrogen) growth = nitrogen / n_per_growth;
  const real p_per_growth = s.wq_algae_p_frac * algae;
  if (p_per_growth * growth > phosphorus) growth = phosphorus / p_per_growth;
  return growth;
}

// The algae's nitrogen uptake of a step (`uptake`, mg N/L, at most nh4 + no3) by form: the
// share `nh4_share` from the ammonium, the rest from the nitrate, but of neither form more
// than the water holds; the other form gives what that one lacks.
struct NitrogenUptake {
  real nh4, no3;
};
inline NitrogenUptake nitrogen_uptake(real uptake, real nh4_share, real nh4, real no3) {
  const real from_nh4 = nh4_share * uptake;
  const real from_no3 = (1.0f - nh4_share) * uptake;
  if (from_nh4 > nh4) return {nh4, uptake - nh4};
  if (from_no3 > no3) return {uptake - no3, no3};
  return {from_nh4, from_no3};
}

// The share of the ammonium that nitrification takes in a step (rate per step `rate`), at
// most what the algae, which take `algal_uptake` mg N/L of it, leave of `nh4` mg N/L.
inline real nitrified_share(real rate, real nh4, real algal_uptake) {
  const real share = step_share(rate);
  if (!(share * nh4 + algal_uptake > nh4)) return share;
  return nh4 > algal_uptake ? (nh4 - algal_uptake) / nh4 : 0.0f;
}

// Dissolved-oxygen saturation (mg/L) of fresh water at temp_c degrees C (APHA). Worked in
// double: its terms of about 900 cancel to about 2, which single precision (constants
// included) would leave uncertain in the fourth digit.
inline real oxygen_saturation_at(real temp_c) {
  const double tk = static_cast<double>(temp_c) + 273.15;
  return static_cast<real>(std::exp(-139.3441 + 1.575701e5 / tk - 6.642308e7 / (tk * tk) +
                                    1.2438e10 / (tk * tk * tk) -
                                    8.621949e11 / (tk * tk * tk * tk)));
}

// Air temperature (degrees C) that sets the water temperature of reach j: that of the HRU
// numbered like the reach. A reach numbered beyond the HRUs (subbasins without HRUs) takes
// the first HRU of its subbasin, else the last HRU.
inline real reach_air_temperature(const ModelState& s, integer j) {
  integer hru = j;
  if (hru > s.hru_count) hru = s.sub_first_hru(j) > 0 ? s.sub_first_hru(j) : s.hru_count;
  return hru >= 1 ? s.hru_tmean(hru) : 0.0f;
}

// Water temperature of the reach from the air temperature, never below 0.1 degrees C.
inline real water_temperature(real air_c) {
  const real water_c = 5.0f + 0.75f * air_c;
  return water_c <= 0.0f ? 0.1f : water_c;
}

// Flow depth (m) that the settling, benthic and light terms divide by: a depth of 0 or less
// counts as 0.01 m, the least depth daily routing gives flowing water.
inline real kinetic_depth(real depth_m) { return depth_m > 0.0f ? depth_m : 0.01f; }

// Light extinction (1/m): the water's own, plus algal self-shading of the chlorophyll-a.
inline real light_extinction(const ModelState& s, real algae) {
  const real chla = s.wq_chla_algae_ratio * algae;
  if (!(chla > 1e-6f)) return s.wq_light_ext_base;
  return s.wq_light_ext_base + s.wq_light_ext_linear * chla +
         s.wq_light_ext_nonlinear * std::pow(chla, 0.66667f);
}

// Light factor of algal growth averaged over depth d (m) under the surface intensity
// `light` (MJ/m2/h), extinction `extinction` (1/m).
inline real light_factor(const ModelState& s, real extinction, real depth_m, real light) {
  const real k = s.wq_light_half_sat;
  const real ld = extinction * depth_m;
  // A column so clear or shallow that its extinction rounds to 0 is lit through: the mean of
  // the light factor over its depth is the surface's.
  if (!(ld > 0.0f)) return light > 0.0f ? light / (k + light) : 0.0f;
  // No light reaches the bottom of a column more than 80 extinction lengths deep.
  const real at_bottom = ld < 80.0f ? light * std::exp(-ld) : 0.0f;
  return (1.0f / ld) * std::log((k + light) / (k + at_bottom));
}

// Whether oxidising `amount` mg/L at `ratio` mg of oxygen per mg and the step's rate `rate`
// takes more than 1e30 mg/L of oxygen (an oxygen ratio of 1e38): whatever else the step
// adds, it leaves no oxygen, which the caller then books without forming a product that
// could pass the range of a float.
inline bool uptake_beyond_any_oxygen(real ratio, real rate, real amount) {
  return static_cast<double>(ratio) * static_cast<double>(rate) * static_cast<double>(amount) >
         1e30;
}

// ratio x rate x amount, the oxygen (mg/L) taken up by oxidising `amount`, as the float
// products are formed; when ratio x rate alone passes a float (an oxygen ratio near 1e38) the
// product is rounded once from double, where uptake_beyond_any_oxygen found it within 1e30.
inline real oxygen_uptake(real ratio, real rate, real amount) {
  const double pair = static_cast<double>(ratio) * static_cast<double>(rate);
  if (pair <= static_cast<double>(std::numeric_limits<real>::max())) return ratio * rate * amount;
  return static_cast<real>(pair * static_cast<double>(amount));
}

// Share of the full nitrification rates that the dissolved oxygen (mg/L) allows; above
// 40 mg/L it is 1 to single precision.
inline real nitrification_factor(real dox) {
  return dox > 40.0f ? 1.0f : 1.0f - std::exp(-0.6f * dox);
}

// Nitrogen and phosphorus limits of algal growth.
inline real nitrogen_factor(const ModelState& s, real nh4, real no3) {
  return (nh4 + no3) / (nh4 + no3 + s.wq_n_half_sat);
}
inline real phosphorus_factor(const ModelState& s, real solp) {
  return solp / (solp + s.wq_p_half_sat);
}

// Specific algal growth rate (per step) by algae_growth_method from the light factor of the
// step and the two nutrient factors; an unknown method grows nothing.
inline real algal_growth_rate(const ModelState& s, real light, real fn, real fp) {
  const real max_rate = s.wq_algae_max_growth;
  switch (s.algae_growth_method) {
    case 1: return max_rate * light * fn * fp;
    case 2: return max_rate * light * (fn < fp ? fn : fp);
    case 3:
      if (fn > 1e-6f && fp > 1e-6f) return 2.0f * max_rate * light / (1.0f / fp + 1.0f / fn);
      return 0.0f;
    default: return 0.0f;
  }
}

// Share of the algal nitrogen uptake taken as ammonium, the rest as nitrate.
inline real ammonium_uptake_share(const ModelState& s, real nh4, real no3) {
  const real pref = s.wq_nh4_preference;
  return pref * nh4 / ((1.0f - pref) * no3 + pref * nh4 + 1e-6f);
}

// One explicit step of the kinetics on the mixed water `start` of reach j (oxygen as the step
// takes it), at the step's specific growth rate `growth` and depth d (m): algal growth,
// respiration and settling, CBOD decay and settling, reaeration and the oxygen balance,
// hydrolysis, two-step nitrification, mineralisation and the benthic sources, every change
// taken from the start values. `floor` turns what a step leaves below its least into 0.
template <class Floor>
[[gnu::always_inline]] inline Constituents explicit_step(const ModelState& s, integer j,
                                                         const Constituents& start,
                                                         const ThetaAt& theta_t,
                                                         const ReachRates& r, real saturation,
                                                         real growth, real depth, Floor floor) {
  const real algae = start.algae, orgn = start.orgn, nh4 = start.nh4, no2 = start.no2;
  const real no3 = start.no3, orgp = start.orgp, solp = start.solp, cbod = start.cbod;
  const real dox = start.dox;

  // Nitrification slows as oxygen runs out.
  const real inhibition = nitrification_factor(dox);
  const real nh4_oxid = inhibition * s.ch_nh4_oxid_rate(j);
  const real no2_oxid = inhibition * s.ch_no2_oxid_rate(j);

  const StepShares share = step_shares(r);
  // The growth the step's ammonium, nitrate and dissolved P feed, and the ammonium and nitrate
  // the algae take for it, of neither more than there is; nitrification takes at most the
  // ammonium they leave.
  const real growth_t =
      growth_the_water_feeds(s, theta_t.of<kGrowthCoef>(growth), algae, nh4 + no3, solp);
  const AlgaeLosses algae_loss = algae_losses(r.resp, r.algae_settling / depth, growth_t);
  const real nh4_share = ammonium_uptake_share(s, nh4, no3);
  const NitrogenUptake n_uptake =
      nitrogen_uptake(s.wq_algae_n_frac * growth_t * algae, nh4_share, nh4, no3);
  const real nh4_oxid_t =
      nitrified_share(nitrification_rate<kNH4OxidCoef>(nh4_oxid, theta_t), nh4, n_uptake.nh4);
  const real no2_oxid_t = step_share(nitrification_rate<kNO2OxidCoef>(no2_oxid, theta_t));

  Constituents out;
  out.algae =
      floor(algae + growth_t * algae - algae_loss.respired * algae - algae_loss.settled * algae);
  out.cbod = floor(cbod - (share.cbod_decay * cbod + share.cbod_settled * cbod));
  // Benthic fluxes (mg/m2 per step) over a water column of d m give mg/L after / (d x 1000).
  if (uptake_beyond_any_oxygen(s.wq_o2_nh4_ox_rate, nh4_oxid_t, nh4) ||
      uptake_beyond_any_oxygen(s.wq_o2_no2_ox_rate, no2_oxid_t, no2)) {
    out.dox = 0.0f;
  } else {
    out.dox =
        floor(dox + share.reaeration * (saturation - dox) +
              (s.wq_o2_prod_rate * growth_t - s.wq_o2_resp_rate * algae_loss.respired) * algae -
              share.cbod_decay * cbod - r.sed_o2_demand / (depth * 1000.0f) -
              oxygen_uptake(s.wq_o2_nh4_ox_rate, nh4_oxid_t, nh4) -
              oxygen_uptake(s.wq_o2_no2_ox_rate, no2_oxid_t, no2));
  }
  out.orgn = floor(orgn + s.wq_algae_n_frac * algae_loss.respired * algae -
                   share.orgn_hydrol * orgn - share.orgn_settled * orgn);

  out.nh4 = floor(nh4 + share.orgn_hydrol * orgn - nh4_oxid_t * nh4 +
                  r.benthic_nh4 / (depth * 1000.0f) - n_uptake.nh4);
  out.no2 = floor(no2 + nh4_oxid_t * nh4 - no2_oxid_t * no2);
  out.no3 = floor(no3 + no2_oxid_t * no2 - n_uptake.no3);

  out.orgp = floor(orgp + s.wq_algae_p_frac * algae_loss.respired * algae -
                   share.orgp_mineral * orgp - share.orgp_settled * orgp);
  out.solp = floor(solp + share.orgp_mineral * orgp + r.benthic_p / (depth * 1000.0f) -
                   s.wq_algae_p_frac * growth_t * algae);
  return out;
}

}  // namespace vorn::kinetics
