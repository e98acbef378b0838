/*
 * Gives the arrays not covered by zero0 and zero1 their starting values: zero, or blank for the
 * text tables, and 1 in wgn_precip_adj and sched_pot_action. The arrays go to clear_arrays in
 * groups by subject, and none of the values is computed from another, so the groups can stand in
 * any order. Each snapshot copy cleared here, such as sol_water_init, has its live array cleared
 * here as well, so the two start equal. Whatever an array held before the call is overwritten, so
 * the routine has to run ahead of the code that fills these arrays from input.
 */
#include "state/model_state.hpp"
#include "state/starting_values.hpp"

namespace vorn {

// Starting values of the last share of the arrays, nearly all 0.
void zero2(ModelState& s) {
  // Management schedule.
  clear_arrays(s.sched_harvest_eff, s.sched_pot_day, s.sched_sweep_curb_frac);
  // HRU parameters and state.
  clear_arrays(s.hru_anion_excl, s.hru_bact_lp_sol, s.hru_bact_lp_sorbed, s.hru_bact_p_sol,
               s.hru_bact_p_sorbed, s.hru_biomix_eff, s.hru_canopy_height, s.hru_cn_retention,
               s.hru_cn_smax, s.hru_drain_layer, s.hru_er_orgn, s.hru_er_orgp, s.hru_et_since_plant,
               s.hru_filter_bact_pass, s.hru_graze_days, s.hru_gw_no3_conc, s.hru_gw_solp_conc,
               s.hru_harvest_index, s.hru_irr_flow_frac, s.hru_irr_shallow, s.hru_lai_decline_start,
               s.hru_lai_dev_frac, s.hru_musle_kpls, s.hru_pet_since_plant, s.hru_plant_n,
               s.hru_plant_n_opt, s.hru_plant_p, s.hru_plant_p_opt, s.hru_pot_inflow,
               s.hru_pot_sed_in, s.hru_rnd_prev_precip, s.hru_rnd_prev_solar, s.hru_rnd_prev_tmax,
               s.hru_rnd_prev_tmin, s.hru_root_frac, s.hru_runon, s.hru_sed_settle_frac,
               s.hru_snow_temp, s.hru_soil_bd_avg, s.hru_soil_fc, s.hru_soil_por_avg,
               s.hru_soil_sat, s.hru_soil_water, s.hru_subbasin, s.hru_tair_tmax_hold,
               s.hru_tair_tmin_hold, s.hru_tmean_prev, s.hru_trib_ch_length, s.hru_urb_buildup_days,
               s.hru_urban_type, s.hru_usle_factor);
  // HRU arrays by month, pesticide, band, random stream, lag slot or curve coefficient.
  clear_arrays(s.hru_band_snow_temp, s.hru_cn_shape, s.hru_pst_surf_cap, s.hru_rand_seed,
               s.hru_surf_lag, s.hru_wgn_resid_prev, s.hru_wuse_pond);
  // Soil layers and their pesticides.
  clear_arrays(s.sol_awc, s.sol_crack_max, s.sol_crack_vol, s.sol_fc_water, s.sol_perc_ttime,
               s.sol_sat_water, s.sol_temp, s.sol_water, s.sol_wp_water);
  // Ponds, wetlands and potholes.
  clear_arrays(s.pnd_area_coef, s.pnd_area_exp, s.pnd_chla, s.pnd_chla_coef, s.pnd_minp_sed,
               s.pnd_n_settle_rate, s.pnd_no3_gw, s.pnd_no3_latq, s.pnd_no3_surq, s.pnd_orgn,
               s.pnd_orgp, s.pnd_p_settle_rate, s.pnd_secchi, s.pnd_secchi_coef,
               s.pnd_settle_begin_mon, s.pnd_settle_end_mon, s.pnd_solp, s.pnd_solp_surq,
               s.pot_volume_max, s.wet_area_coef, s.wet_area_exp, s.wet_chla, s.wet_chla_coef,
               s.wet_minp_sed, s.wet_n_settle_rate, s.wet_no3_gw, s.wet_no3_latq, s.wet_no3_surq,
               s.wet_orgn, s.wet_orgp, s.wet_p_settle_rate, s.wet_secchi, s.wet_secchi_coef,
               s.wet_solp, s.wet_solp_surq);
  // Subbasins, weather-generator statistics and climate gauges.
  clear_arrays(s.precip_gauge_elev, s.sub_first_hru, s.sub_hru_count, s.sub_humid_gauge,
               s.sub_solar_gauge, s.sub_tconc, s.sub_wind_gauge, s.temp_gauge_elev, s.wgn_elevation,
               s.wgn_latitude);
  // Reaches: channel parameters and reach state.
  clear_arrays(s.ch_bank_alpha, s.ch_bank_recession, s.ch_bank_revap_coef, s.ch_geom_table,
               s.ch_length, s.ch_no_outflow, s.rch_algae, s.rch_bact_lp, s.rch_bact_p,
               s.rch_bank_storage, s.rch_musk_prev_in, s.rch_musk_prev_out, s.rch_storage);
  // Reservoirs.
  clear_arrays(
      s.res_area_coef, s.res_area_emerg, s.res_area_exp, s.res_area_princ, s.res_bact_lp,
      s.res_bact_p, s.res_chla, s.res_chla_coef, s.res_flood_end_month, s.res_flood_start_month,
      s.res_hyd_cond, s.res_max_outflow_mon, s.res_meas_outflow_mon, s.res_min_outflow_mon,
      s.res_n_settle_rate, s.res_nh4, s.res_no2, s.res_no3, s.res_orgn, s.res_orgp,
      s.res_outflow_method, s.res_p_settle_rate, s.res_pst_bed_conc, s.res_pst_bed_depth,
      s.res_pst_bed_react_rate, s.res_pst_burial_vel, s.res_pst_conc, s.res_pst_mix_vel,
      s.res_pst_partition, s.res_pst_react_rate, s.res_pst_resusp_vel, s.res_pst_settle_vel,
      s.res_pst_volat_coef, s.res_release_rate, s.res_secchi_coef, s.res_secchi_depth,
      s.res_sed_conc, s.res_sed_conc_eq, s.res_sed_settle_factor, s.res_settle_end_month,
      s.res_settle_start_month, s.res_solp, s.res_start_month, s.res_start_year, s.res_subbasin,
      s.res_target_days, s.res_target_vol_mon, s.res_vol_emerg, s.res_vol_princ, s.res_volume,
      s.res_withdrawal_mon, s.res_withdrawal_return);
  // Database fields.
  clear_arrays(s.crop_residue_decomp, s.urb_conn_imp_frac);
  // Loads of the constant, monthly and yearly record commands.
  clear_arrays(s.reccnst_bact_lp, s.reccnst_bact_p, s.reccnst_flow, s.reccnst_metal1,
               s.reccnst_metal2, s.reccnst_metal3, s.reccnst_minp, s.reccnst_nh4, s.reccnst_no2,
               s.reccnst_no3, s.reccnst_orgn, s.reccnst_orgp, s.reccnst_sed, s.recmon_bact_lp,
               s.recmon_bact_p, s.recmon_metal1, s.recmon_metal2, s.recmon_metal3, s.recmon_minp,
               s.recmon_nh4, s.recmon_no2, s.recmon_no3, s.recmon_orgn, s.recmon_orgp, s.recmon_sed,
               s.recyear_bact_lp, s.recyear_bact_p, s.recyear_flow, s.recyear_metal1,
               s.recyear_metal2, s.recyear_metal3, s.recyear_minp, s.recyear_nh4, s.recyear_no2,
               s.recyear_no3, s.recyear_orgn, s.recyear_orgp, s.recyear_sed);
  // Pass snapshot copies.
  clear_arrays(s.hru_soil_water_init, s.pnd_no3_surq_init, s.pnd_orgn_init, s.pnd_orgp_init,
               s.pnd_solp_surq_init, s.res_nh4_init, s.res_no2_init, s.res_no3_init,
               s.res_orgn_init, s.res_orgp_init, s.res_pst_bed_conc_init, s.res_pst_conc_init,
               s.res_sed_conc_init, s.res_solp_init, s.res_volume_init, s.sol_crack_vol_init,
               s.sol_temp_init, s.sol_water_init, s.wet_no3_surq_init, s.wet_orgn_init,
               s.wet_orgp_init, s.wet_solp_surq_init);
  // Hydrograph store and command table.
  clear_arrays(s.hyd_day, s.hyd_hour, s.hyd_run_sums);
  // Output accumulators and basin sums.
  clear_arrays(s.out_bsn_aa, s.out_bsn_mon, s.out_bsn_pest_aa, s.out_bsn_pest_decay,
               s.out_bsn_pest_mon, s.out_bsn_pest_yr, s.out_bsn_res_budget, s.out_bsn_yr,
               s.out_hru_crop_bio, s.out_hru_crop_yld, s.out_hru_irr_aa, s.out_impnd_aa,
               s.out_impnd_yr, s.run_date_values);
  // Calibration points.
  clear_arrays(s.cal_point_days, s.cal_point_sums);

  // No correction of generated rain amounts until the weather-generator reader computes one.
  s.wgn_precip_adj.fill(1.0f);
  // Potholes release (1) in every slot that the management file does not set.
  s.sched_pot_action.fill(1);

  // Text tables go through the same call as the numeric arrays, and for them cleared means blank.
  // The other name tables are split over the sister routines: crop_name and fert_name are blanked
  // in zero0, pest_name and till_name in zero1. A new name table needs a place in just one of the
  // three.
  clear_arrays(s.urb_name, s.hru_soil_hyd_group);
}

}  // namespace vorn
