#include "sim/sumv.hpp"

#include <bit>
#include <cstdint>

namespace vorn {
namespace {

// True when every value is +0.0f, bit for bit (a -0.0f counts as a value).
template <class... V>
bool all_plus_zero(V... values) {
  return (std::bit_cast<std::uint32_t>(values) | ...) == 0u;
}

// Whether the HRU-day moved nothing through a pond, wetland or pothole: the case of every HRU
// without one. Its impoundment terms are then all +0, and adding +0 leaves each of their sums
// as it is (a sum cleared to +0 and only added to never holds -0), so they can be skipped.
bool impoundments_idle(const ModelState& s, integer j) {
  return all_plus_zero(s.pnd_precip_day, s.pnd_inflow_day, s.pnd_outflow_day, s.pnd_evap_day,
                       s.pnd_seep_day, s.pnd_sed_in_day, s.pnd_sed_out_day, s.pnd_sed_settled_day,
                       s.wet_precip_day, s.wet_inflow_day, s.wet_outflow_day, s.wet_evap_day,
                       s.wet_seep_day, s.wet_sed_in_day, s.wet_sed_out_day, s.wet_sed_settled_day,
                       s.pot_precip_day, s.pot_outflow_day, s.pot_evap_day, s.pot_seep_day,
                       s.pot_sed_out_day, s.hru_pot_inflow(j), s.hru_pot_sed_in(j));
}

void add_hru_month(ModelState& s, integer j) {
  // The HRU's month record is one column: its slots are addressed from its start.
  real* const mon = &s.out_hru_mon(1, j);
  auto add = [mon](integer slot, real value) { mon[slot - 1] += value; };
  add(1, s.hru_precip(j));
  add(2, s.snowfall_day);
  add(3, s.snowmelt_day);
  add(4, s.runoff_to_channel + s.tloss_day);
  add(5, s.hru_latq(j));
  add(6, s.hru_gwq(j));
  add(7, s.revap_day);
  add(8, s.deep_recharge_day);
  add(9, s.hru_gw_recharge(j));
  add(10, s.hru_wyld(j));
  add(11, s.hru_perc_bottom(j));
  add(12, s.et_day);
  add(13, s.tloss_day);
  add(14, s.hru_sed_yield(j) / s.hru_area_ha(j));
  add(15, s.transpiration_day);
  add(16, s.soil_evap_day);
  add(17, s.cfrt_n_day);
  add(18, s.cfrt_p_day);
  add(19, s.hru_surq(j));
  add(20, s.hru_cn_day(j));
  add(21, s.hru_sw_start(j));
  // Slot 22, the irrigation applied, is added by each application.
  add(23, s.hru_irr_shallow(j));
  add(24, s.hru_irr_deep(j));
  add(25, s.pet_day);
  add(26, s.graze_n_day);
  add(27, s.graze_p_day);
  add(28, s.auto_fert_n_day);
  add(29, s.auto_fert_p_day);
  add(30, s.sol_temp(2, j));
  // Stress days: a factor of 1 is no stress.
  add(31, 1.0f - s.hru_stress_water(j));
  add(32, 1.0f - s.hru_stress_temp(j));
  add(33, 1.0f - s.hru_stress_n(j));
  add(34, 1.0f - s.hru_stress_p(j));
  add(35, s.hru_sed_orgn(j));
  add(36, s.hru_sed_orgp(j));
  add(37, s.hru_surq_no3(j));
  add(38, s.hru_lat_no3(j));
  add(39, s.hru_surq_solp(j));
  add(40, s.hru_n_uptake(j));
  add(41, s.hru_no3_perc(j));
  add(42, s.hru_p_uptake(j));
  add(43, s.p_sol_to_act_day);
  add(44, s.p_act_to_sta_day);
  add(45, s.fert_n_day);
  add(46, s.fert_p_day);
  add(47, s.n_fixed_day);
  add(48, s.denitrif_day);
  add(49, s.minn_humus_day);
  add(50, s.n_act_to_sta_day);
  add(51, s.minp_humus_day);
  add(52, s.minn_fresh_day);
  add(53, s.minp_fresh_day);
  add(54, s.rain_no3_day);
  add(55, s.hru_tmax(j));
  add(56, s.hru_tmin(j));
  add(57, s.hru_tmean(j));
  add(58, s.hru_solar_rad(j));
  add(61, s.usle_soil_loss_day);
  add(63, s.bact_p_surq_day + s.bact_p_sed_day);
  add(64, s.bact_lp_surq_day + s.bact_lp_sed_day);
  add(65, s.hru_no3_gwq(j));
  add(66, s.hru_solp_gwq(j));
  add(67, s.hru_sed_stable_minp(j) + s.hru_sed_active_minp(j));
}

// Ponds and wetlands report m3 and t, potholes mm (their inflow m3) and t: all become mm and
// t/ha over the HRU.
void add_impoundment_month(ModelState& s, integer j, real volume_factor) {
  real* const mon = &s.out_impnd_mon(1, j);
  auto add = [mon](integer slot, real value) { mon[slot - 1] += value; };
  const real area_ha = s.hru_area_ha(j);
  add(1, s.pnd_evap_day / volume_factor);
  add(2, s.pnd_seep_day / volume_factor);
  add(3, s.pnd_precip_day / volume_factor);
  add(4, s.pnd_inflow_day / volume_factor);
  add(5, s.pnd_sed_in_day / area_ha);
  add(6, s.pnd_outflow_day / volume_factor);
  add(7, s.pnd_sed_out_day / area_ha);
  add(8, s.wet_precip_day / volume_factor);
  add(9, s.wet_inflow_day / volume_factor);
  add(10, s.wet_sed_in_day / area_ha);
  add(11, s.wet_evap_day / volume_factor);
  add(12, s.wet_seep_day / volume_factor);
  add(13, s.wet_outflow_day / volume_factor);
  add(14, s.wet_sed_out_day / area_ha);
  add(15, s.pot_precip_day);
  add(16, s.pot_evap_day);
  add(17, s.pot_seep_day);
  add(18, s.pot_outflow_day);
  add(19, s.hru_pot_inflow(j) / volume_factor);
  add(20, s.hru_pot_sed_in(j) / area_ha);
  add(21, s.pot_sed_out_day / area_ha);
}

// Water depths and temperatures weighted by the HRU's share of the watershed; sediment summed
// plainly. The pond and wetland slots are added apart, by add_basin_impoundments.
void add_basin_day(ModelState& s, integer j) {
  const real frac = s.hru_area_frac(j);
  auto add = [&s](integer slot, real value) { s.out_bsn_day(slot) += value; };
  add(1, s.hru_precip(j) * frac);
  add(3, (s.runoff_to_channel + s.tloss_day) * frac);
  add(4, s.hru_latq(j) * frac);
  add(5, s.hru_perc_bottom(j) * frac);
  add(6, s.hru_wyld(j) * frac);
  add(7, s.et_day * frac);
  add(8, s.hru_tmax(j) * frac);
  add(9, s.hru_tmin(j) * frac);
  add(12, s.hru_sed_yield(j));
  add(35, s.hru_soil_water(j) * frac);
  add(36, s.snowmelt_day * frac);
  add(37, s.sublimation_day * frac);
  add(38, s.tloss_day * frac);
  add(39, s.snowfall_day * frac);
  add(40, s.hru_sed_orgn(j) * frac);
  add(41, s.hru_sed_orgp(j) * frac);
  add(42, s.hru_surq_no3(j) * frac);
  add(43, s.hru_surq_solp(j) * frac);
  add(44, s.hru_n_uptake(j) * frac);
  add(45, s.hru_lat_no3(j) * frac);
  add(46, s.hru_no3_perc(j) * frac);
  add(104, s.hru_gwq(j) * frac);
  add(105, s.revap_day * frac);
  add(106, s.deep_recharge_day * frac);
  add(107, s.hru_gw_recharge(j) * frac);
  add(108, s.pet_day * frac);
  add(109, s.tile_flow_day * frac);
  add(110, s.hru_no3_gwq(j) * frac);
}

// Pond and wetland sediment (t) and water (m3) of the day, summed plainly over the HRUs.
void add_basin_impoundments(ModelState& s) {
  auto add = [&s](integer slot, real value) { s.out_bsn_day(slot) += value; };
  add(13, s.pnd_sed_in_day);
  add(14, s.pnd_sed_out_day);
  add(15, s.pnd_sed_settled_day);
  add(16, s.wet_sed_in_day);
  add(17, s.wet_sed_out_day);
  add(18, s.wet_sed_settled_day);
  add(19, s.pnd_evap_day);
  add(20, s.pnd_seep_day);
  add(21, s.pnd_precip_day);
  add(22, s.pnd_inflow_day);
  add(23, s.pnd_outflow_day);
  add(24, s.wet_evap_day);
  add(25, s.wet_seep_day);
  add(26, s.wet_precip_day);
  add(27, s.wet_inflow_day);
  add(28, s.wet_outflow_day);
  add(33, s.pnd_inflow_day - s.pnd_outflow_day);
}

// Water balance of the forecast period, mm weighted by the HRU's share of the watershed.
void add_run_summary(ModelState& s, integer j) {
  const real frac = s.hru_area_frac(j);
  auto add = [&s, frac](integer slot, real value) { s.out_run_summary(slot) += value * frac; };
  add(1, s.hru_precip(j));
  add(2, s.snowfall_day);
  add(3, s.snowmelt_day);
  add(4, s.sublimation_day);
  add(5, s.runoff_to_channel + s.tloss_day);
  add(6, s.hru_latq(j));
  add(7, s.tile_flow_day);
  add(8, s.hru_gwq(j));
  add(9, s.revap_day);
  add(10, s.deep_recharge_day);
  add(11, s.hru_gw_recharge(j));
  add(12, s.hru_wyld(j));
  add(13, s.hru_perc_bottom(j));
  add(14, s.et_day);
  add(15, s.pet_day);
  add(16, s.tloss_day);
}

// The HRU's pesticide loads are set every day, skip years included: the subbasin record routes
// them to the stream. The month's loads and the basin sums wait for the end of the skip years.
// The month takes the day's loads here, where they are made, rather than as a whole-table sum
// at the day's end: only HRUs with pesticides have loads, and term 3 is never set, so the
// month's other values stay 0 either way.
void set_pesticide_loads(ModelState& s, integer j, bool counting) {
  if (s.hru_has_pesticide(j) != 1) return;
  const real area_ha = s.hru_area_ha(j);
  const real frac = s.hru_area_frac(j);
  for (integer k = 1; k <= s.pesticide_count; ++k) {
    // kg/ha to mg over the HRU.
    const real soluble = s.hru_solpst_surq(k, j) * 1000000.0f * area_ha;
    const real sorbed = s.hru_sorpst_sed(k, j) * 1000000.0f * area_ha;
    const real lateral = s.pst_latq_day(k) * 1000000.0f * area_ha;
    s.out_hru_pest_day(k, 1, j) = soluble;
    s.out_hru_pest_day(k, 2, j) = sorbed;
    s.out_hru_pest_day(k, 4, j) = lateral;
    if (!counting) continue;
    s.out_hru_pest_mon(k, 1, j) += soluble;
    s.out_hru_pest_mon(k, 2, j) += sorbed;
    s.out_hru_pest_mon(k, 4, j) += lateral;
    s.out_bsn_pest_day(k, 1) += s.hru_solpst_surq(k, j) * frac * 1000000.0f;
    s.out_bsn_pest_day(k, 2) += s.hru_sorpst_sed(k, j) * frac * 1000000.0f;
    s.out_bsn_pest_day(k, 3) += s.pst_perc_day(k) * frac;
    s.out_bsn_pest_day(k, 4) += s.pst_latq_day(k) * frac;
  }
}

}  // namespace

void sumv(ModelState& s) {
  const integer j = s.current_hru;
  // Cubic metres per millimetre of water over the HRU.
  const real volume_factor = s.hru_area_ha(j) * 10.0f;
  const bool counting = s.year_index > s.skip_years;

  if (counting) {
    const bool impoundments = !impoundments_idle(s, j);
    add_hru_month(s, j);
    if (impoundments) add_impoundment_month(s, j, volume_factor);
    // The second-output pass repeats the first into the output2 files, so it sums the basin
    // as the first does; a later forecast pass adds no basin sum before the forecast date.
    if (s.forecast_active == 0 && (s.current_run == 1 || s.second_output_flag == 1)) {
      add_basin_day(s, j);
      if (impoundments) add_basin_impoundments(s);
    } else if (s.forecast_active == 1) {
      if (j == 1) ++s.forecast_day_count;
      add_run_summary(s, j);
    }
  }
  set_pesticide_loads(s, j, counting);
}

}  // namespace vorn
