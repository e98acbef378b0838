#include "state/model_state.hpp"
#include "state/starting_values.hpp"

namespace vorn {

// Starting values of the first share of the state: 249 arrays at 0, 15 arrays with
// sentinels or first-read flags, three name tables blank and the scalars at the end at 0.
void zero0(ModelState& s) {
  // Reaches and the reach output selection.
  clear_arrays(s.rch_nh4, s.ch_nh4_oxid_rate, s.ch_no2_oxid_rate, s.ch_orgn_hydrol_rate,
               s.ch_orgp_mineral_rate, s.ch_cover, s.ch_depth, s.ch_depth_init, s.ch_erodibility,
               s.ch_length_init, s.ch_slope_init, s.ch_width_depth_ratio, s.ch_width_init,
               s.rch_chla, s.rch_pst_conc, s.ch_pst_partition, s.ch_pst_mix_vel,
               s.ch_pst_react_rate, s.ch_pst_resusp_vel, s.ch_pst_settle_vel, s.ch_pst_volat_coef,
               s.ch_side_slope, s.rch_solp, s.rch_no3, s.rch_no2, s.rch_orgn, s.rch_orgp,
               s.rch_cbod, s.rch_do, s.print_reach_cols);
  // Subbasins, their channels, weather-generator and forecast statistics, and the subbasin output
  // selection.
  clear_arrays(s.sub_co2, s.sub_min_day_length, s.sub_fcst_region, s.uh_flow_scratch,
               s.uh_flow_carryover, s.sub_precip_gauge, s.sub_uh_count, s.sub_temp_gauge,
               s.sub_lat_cos, s.sub_lat_sin, s.sub_elevation, s.sub_latitude, s.sub_latq,
               s.sub_no3_latq, s.sub_land_frac, s.sub_gis_code, s.sub_cc_humid_add,
               s.sub_uh_ordinates, s.ch_hyd_cond, s.ch_manning_n, s.ch_slope, s.ch_width,
               s.sub_band_elev, s.sub_band_frac, s.wgn_halfhr_alpha, s.wgn_dewpoint,
               s.fcst_tmin_mean, s.fcst_tmax_mean, s.fcst_tmin_sd, s.fcst_tmax_sd,
               s.fcst_precip_stats, s.fcst_wet_prob, s.print_sub_cols);
  // Soil layers.
  clear_arrays(s.sol_mass, s.sol_clay);
  // Pesticide, plant, fertiliser and urban databases.
  clear_arrays(s.pest_apply_eff, s.pest_foliage_decay, s.pest_soil_decay, s.pest_hlife_foliage,
               s.pest_hlife_soil, s.pest_sim_index, s.crop_min_lai, s.crop_rue,
               s.crop_leaf_fall_frac, s.crop_n_curve_shape1, s.crop_n_curve_shape2,
               s.crop_p_curve_shape1, s.crop_p_curve_shape2, s.crop_max_lai,
               s.crop_max_canopy_height, s.crop_yield_n_frac, s.crop_yield_p_frac, s.crop_usle_c_ln,
               s.crop_lai_decline_frac, s.crop_max_stomatal_cond, s.crop_harvest_index,
               s.crop_class, s.crop_lai_shape1, s.crop_lai_shape2, s.crop_n_frac_curve,
               s.crop_p_frac_curve, s.fert_bact_sol_frac, s.fert_bact_lp, s.fert_bact_p,
               s.fert_min_n_frac, s.fert_min_p_frac, s.fert_nh4_frac, s.fert_org_n_frac,
               s.fert_org_p_frac, s.urb_curb_density, s.urb_dirt_max, s.urb_imp_frac);
  // Management schedule.
  clear_arrays(s.sched_auto_irr_thresh, s.sched_cfrt_days, s.sched_cfrt_amount, s.sched_plant_cn2,
               s.sched_harvkill_cn2, s.sched_till_cn2,
               s.sched_fert_amount, s.sched_fert_surf_frac, s.sched_auto_fert_day,
               s.sched_auto_irr_day, s.sched_cfrt_day, s.sched_cpst_day, s.sched_till_id,
               s.sched_auto_irr_trigger, s.sched_fert_day, s.sched_cfrt_freq, s.sched_fert_id,
               s.sched_irr_day, s.sched_till_day, s.sched_pest_id, s.sched_irr_amount,
               s.sched_irr_unused, s.sched_sweep_day, s.sched_cfrt_id, s.sched_plant_lai,
               s.sched_bio_sum, s.sched_plant_bio, s.sched_bio_target, s.sched_hi_target,
               s.sched_plant_code, s.sched_harvkill_day, s.sched_kill_day, s.sched_plant_day,
               s.sched_harvest_count, s.sched_graze_eat, s.sched_graze_trample, s.sched_manure_id,
               s.sched_graze_days, s.sched_graze_day, s.sched_hi_override, s.sched_harvest_day);
  // Tillage database.
  clear_arrays(s.till_depth, s.till_mix_efficiency);
  // Command table and hydrograph storage locations.
  clear_arrays(s.hyd_drainage_area, s.cmd_tab_code, s.cmd_tab_hyd_out, s.cmd_tab_arg1,
               s.cmd_tab_arg2, s.cmd_tab_arg3, s.cmd_tab_arg4, s.hyd_gis_code);
  // HRUs.
  clear_arrays(
      s.hru_auto_fert_surf_frac, s.hru_irr_day, s.hru_gw_alpha, s.hru_gw_alpha_exp,
      s.hru_auto_fert_eff, s.hru_auto_n_max_year, s.hru_auto_n_max_app, s.hru_bact_lp_foliage,
      s.hru_bact_p_foliage, s.hru_graze_min_bio, s.hru_biomass, s.hru_surf_lag_frac,
      s.hru_canopy_max, s.hru_canopy_water, s.hru_cn1, s.hru_cn2, s.hru_cn3, s.hru_tree_age,
      s.hru_drain_depth, s.hru_irr_deep, s.hru_deep_aq, s.hru_gw_delay, s.hru_impervious_depth,
      s.hru_irr_max_div, s.hru_dormancy_hours, s.hru_trib_width_coef, s.hru_plant_uptake_comp,
      s.hru_soil_evap_comp, s.hru_sw_init_frac, s.hru_filter_width, s.hru_reserved_l16,
      s.hru_irr_min_flow, s.hru_drain_lag, s.hru_gw_delay_exp, s.hru_gwq, s.hru_revap_coef,
      s.hru_gw_spec_yield, s.hru_gw_height, s.hru_gwq_min, s.hru_area_frac, s.hru_sub_area_frac,
      s.hru_area_ha, s.hru_area_km2, s.hru_gis_code, s.hru_has_pesticide, s.hru_auto_fert_id,
      s.hru_cfrt_active, s.hru_cpst_active, s.hru_cfrt_days_since, s.hru_dormant,
      s.hru_special2_hru, s.pnd_nonflood_begin_mon, s.pnd_nonflood_end_mon, s.hru_plant_growing,
      s.hru_graze_active, s.print_hru_ids, s.hru_pothole_hru, s.hru_special3_hru,
      s.out_hru_irr_count, s.hru_irr_source_id, s.hru_irr_source, s.hru_urban_method, s.hru_lai,
      s.hru_lat_sed_conc, s.hru_lat_ttime, s.hru_cfrt_days, s.pnd_target_days, s.hru_ga_cum_infil,
      s.hru_mgt_code, s.hru_rotation_years, s.hru_lai_init, s.hru_biomass_init, s.hru_deep_aq_init,
      s.hru_plant_growing_init, s.hru_overland_n, s.hru_no3_recharge, s.hru_drain_time,
      s.hru_tile_lag_frac);
  // Running continuous and grazing operations: their slot of origin and day counters.
  clear_arrays(s.hru_cfrt_op_year, s.hru_cfrt_op_slot, s.hru_cfrt_op_start, s.hru_cpst_op_year,
               s.hru_cpst_op_slot, s.hru_cpst_op_start, s.hru_graze_op_year, s.hru_graze_op_slot,
               s.hru_graze_op_start, s.hru_cpst_days, s.hru_cpst_days_since);
  // HRU tables, HRU pesticide accumulators and the HRU output selection.
  clear_arrays(s.hru_subsurf_lag, s.out_hru_pest_aa, s.out_hru_pest_mon, s.out_hru_pest_yr,
               s.print_hru_cols, s.pesticide_db_index);
  // Record-command load tables.
  clear_arrays(s.reccnst_chla, s.reccnst_do, s.reccnst_cbod, s.recyear_chla, s.recyear_do,
               s.recyear_cbod, s.recmon_flow, s.recmon_chla, s.recmon_do, s.recmon_cbod);
  // Calendar, basin and run tables.
  clear_arrays(s.calmon_day_count, s.out_run_summary, s.out_bsn_calmon, s.run_codes_init);

  // A water table 0.8 m deep at the start; the daily computation moves it from there.
  s.hru_wtab_depth.fill(0.8f);
  // Automatic fertilisation off until a management file sets a stress threshold above 0.
  s.hru_auto_n_stress.fill(-1.0f);
  // A day of year that never comes: an unfilled pesticide slot never falls due.
  s.sched_pest_day.fill(400);
  // First crop, harvest, tillage operation and rotation year; the day before the first
  // simulated day counts as dry; the lowest annual-rainfall class.
  s.hru_crop_index.fill(1);
  s.hru_harv_index.fill(1);
  s.hru_till_index.fill(1);
  s.hru_rot_year.fill(1);
  s.hru_wet_dry_state.fill(1);
  s.sub_precip_region.fill(1);
  // Every measured-weather and record file is still to be searched for the first day.
  s.precip_file_first_read.fill(1);
  s.temp_file_first_read.fill(1);
  s.rechour_first.fill(1);
  s.recday_first.fill(1);
  // No record file name for any storage location; no plant, fertiliser or irrigation mark.
  clear_arrays(s.hyd_reccnst_name, s.hyd_recmon_name, s.crop_name, s.fert_name, s.hru_irr_mark);

  s.forecast_day_count = 0;
  s.forecast_active = 0;
  s.bsn_depth_impervious = 0.0f;
  s.bsn_uh_basetime_adj = 0.0f;
  s.bsn_line82_value = 0.0f;
  s.bsn_line83_value = 0.0f;
  s.bsn_line84_value = 0.0f;
  // Output periods of the pass.
  s.years_averaged = 0.0f;
  s.cal_month_end_flag = 0;
  // The reservoir day's values.
  for (real* v : {&s.res_inflow, &s.res_sed_in, &s.res_solpst_in, &s.res_sorpst_in,
                  &s.res_surf_area, &s.res_precip, &s.res_evap, &s.res_seepage, &s.res_outflow,
                  &s.res_sed_out, &s.res_sed_dep, &s.res_orgn_out, &s.res_no3_out,
                  &s.res_nh4_out, &s.res_no2_out, &s.res_orgp_out, &s.res_solp_out,
                  &s.res_chla_out, &s.res_pst_in})
    *v = 0.0f;
}

}  // namespace vorn
