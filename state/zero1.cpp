#include "state/model_state.hpp"
#include "state/heat_trigger.hpp"
#include "state/starting_values.hpp"

namespace vorn {

// Starting values of a second share of the arrays, nearly all 0.
void zero1(ModelState& s) {
  // Management schedule.
  clear_arrays(s.sched_manure_amount, s.sched_n_target, s.sched_n_target_last, s.sched_pest_amount,
               s.sched_phu, s.sched_sweep_eff, s.sched_yield_sum);
  // HRU parameters and state.
  clear_arrays(s.hru_crack_vol_potential, s.hru_deep_perc_frac, s.hru_drain_time,
               s.hru_filter_trap_eff, s.hru_ga_suction, s.hru_ga_wet_flag, s.hru_gw_recharge,
               s.hru_lat_slope_length, s.hru_lat_slope_follows, s.hru_layer_count,
               s.hru_phu_frac, s.hru_pot_frac,
               s.hru_residue_init, s.hru_revap_min, s.hru_rock_top, s.hru_root_depth_max,
               s.hru_shallow_aq, s.hru_shallow_aq_no3, s.hru_silt_top, s.hru_slope,
               s.hru_slope_length, s.hru_snow_water, s.hru_soil_albedo, s.hru_soil_wp,
               s.hru_surface_residue, s.hru_tconc, s.hru_tconc_overland, s.hru_usle_k,
               s.hru_usle_ls, s.hru_usle_p);
  // Green-Ampt rate carried to the next day.
  clear_arrays(s.hru_ga_infil_rate_prev);
  // HRU arrays by month, pesticide, band, random stream, lag slot or curve coefficient.
  clear_arrays(s.hru_band_snow, s.hru_pst_enrich_ratio, s.hru_pst_foliage, s.hru_pst_lag,
               s.hru_wuse_deep, s.hru_wuse_shallow);
  // Soil layers and their pesticides.
  clear_arrays(s.sol_bulk_density, s.sol_depth, s.sol_fc, s.sol_ksat, s.sol_minp_active,
               s.sol_minp_stable, s.sol_nh4, s.sol_no3, s.sol_org_carbon, s.sol_orgmatter,
               s.sol_orgn_active, s.sol_orgn_fresh, s.sol_orgn_stable, s.sol_orgp, s.sol_orgp_fresh,
               s.sol_porosity, s.sol_pst, s.sol_pst_kd, s.sol_residue, s.sol_solp, s.sol_wp);
  // Ponds, wetlands and potholes.
  clear_arrays(s.pnd_bottom_k, s.pnd_drain_frac, s.pnd_emerg_area, s.pnd_emerg_volume,
               s.pnd_princ_area, s.pnd_princ_volume, s.pnd_sed_conc, s.pnd_sed_normal_conc,
               s.pnd_volume, s.pot_no3, s.pot_no3_decay, s.pot_sed, s.pot_sed_normal_conc,
               s.pot_tile_max, s.pot_volume, s.wet_bottom_k, s.wet_drain_frac, s.wet_max_area,
               s.wet_max_volume, s.wet_normal_area, s.wet_normal_volume, s.wet_sed_conc,
               s.wet_sed_normal_conc, s.wet_volume);
  // Subbasins, weather-generator statistics and climate gauges.
  clear_arrays(s.sub_area_frac, s.sub_area_km2, s.sub_cc_precip_pct, s.sub_cc_rad_add,
               s.sub_cc_temp_add, s.sub_heat_units_annual, s.sub_precip_lapse, s.sub_temp_lapse,
               s.sub_tmean_annual, s.sub_wuse_reach, s.wgn_precip_stats, s.wgn_solar_mean,
               s.wgn_tmax_mean, s.wgn_tmax_sd, s.wgn_tmin_mean, s.wgn_tmin_sd, s.wgn_wet_prob,
               s.wgn_wind_mean);
  // Reaches: channel parameters and reach state.
  clear_arrays(s.ch_algae_settling, s.ch_benthic_nh4_source, s.ch_benthic_p_source,
               s.ch_cbod_deox_rate, s.ch_cbod_settling, s.ch_orgn_settling, s.ch_orgp_settling,
               s.ch_pst_bed_depth, s.ch_pst_bed_react_rate, s.ch_pst_burial_vel,
               s.ch_reaeration_rate, s.ch_sed_o2_demand, s.ch_swq_spare12, s.ch_swq_spare13,
               s.rch_drainage_area, s.rch_pst_bed_conc, s.rch_sed_storage, s.rch_velocity);
  // Database fields.
  clear_arrays(s.crop_base_temp, s.crop_co2_shape1, s.crop_co2_shape2, s.crop_cond_vpd_slope,
               s.crop_max_root_depth, s.crop_min_harvest_index, s.crop_opt_temp,
               s.crop_rue_vpd_decline, s.pest_koc, s.pest_solubility, s.pest_washoff_frac,
               s.urb_dirt_half_days, s.urb_imp_cn2, s.urb_no3_conc, s.urb_tn_conc, s.urb_tp_conc,
               s.urb_washoff_coef);
  // Loads of the constant, monthly and yearly record commands.
  clear_arrays(s.reccnst_solpst, s.reccnst_sorpst, s.recmon_solpst, s.recmon_sorpst,
               s.recyear_solpst, s.recyear_sorpst);
  // Pass snapshot copies.
  clear_arrays(
      s.bsn_storage_init, s.hru_band_snow_init, s.hru_phu_frac_init, s.hru_pst_foliage_init,
      s.hru_sched_phu_init, s.hru_shallow_aq_init, s.hru_snow_water_init,
      s.hru_surface_residue_init, s.out_hru_mixeff_aa_init, s.pnd_sed_conc_init, s.pnd_volume_init,
      s.pot_no3_init, s.pot_sed_init, s.pot_volume_init, s.rch_pst_bed_conc_init,
      s.sched_n_target_init, s.sol_minp_active_init, s.sol_minp_stable_init, s.sol_no3_init,
      s.sol_orgn_active_init, s.sol_orgn_fresh_init, s.sol_orgn_stable_init, s.sol_orgp_fresh_init,
      s.sol_orgp_init, s.sol_pst_init, s.sol_residue_init, s.sol_solp_init, s.wet_sed_conc_init,
      s.wet_volume_init, s.wgn_precip_stats_init, s.wgn_tmax_mean_init, s.wgn_tmax_sd_init,
      s.wgn_tmin_mean_init, s.wgn_tmin_sd_init, s.wgn_wet_prob_init);
  s.visit_pass_snapshot([](auto& copy) { clear_arrays(copy); });
  // Hydrograph store and command table.
  clear_arrays(s.cmd_tab_real_arg);
  // Output accumulators and basin sums.
  clear_arrays(s.bsn_pst_applied, s.out_hru_aa, s.out_hru_mixeff_aa, s.out_hru_yr, s.out_rch_aa,
               s.out_rch_yr, s.out_res_aa, s.out_res_yr, s.out_sub_aa, s.out_sub_yr,
               s.res_nut_rounding);

  // Heat-unit triggers of the fifteen operation kinds: "no trigger", so a slot scheduled by
  // date, or empty, never falls due by heat units however far the fraction grows.
  s.sched_plant_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_harvkill_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_kill_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_harvest_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_till_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_irr_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_auto_irr_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_fert_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_auto_fert_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_pest_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_graze_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_sweep_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_pot_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_cfrt_hu_frac.fill(kNoHeatUnitTrigger);
  s.sched_cpst_hu_frac.fill(kNoHeatUnitTrigger);

  clear_arrays(s.pest_name, s.till_name, s.hru_soil_name, s.precip_file_names, s.temp_file_names);
  for (auto& field : s.run_title) field.blank();
}

}  // namespace vorn
