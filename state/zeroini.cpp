/*
 * Sets scalar fields of the state to fixed starting values, nearly all zero, by one plain
 * assignment each, and fills the table of cumulative days per month. The exceptions to zero are
 * the first-read flags and pesticide_count, which start at 1, and the file names, which are
 * blanked. No assignment reads another field, so their order is free and a second call gives the
 * same result. Values already read into these fields are lost, so the routine has to run before
 * the code that reads the control and parameter files.
 */
#include "state/model_state.hpp"

namespace vorn {

// Starting values of the scalars and the month boundaries of a leap year.
void zeroini(ModelState& s) {
  // Measured-weather files still to be searched for the first day; pesticides are indexed from 1.
  s.solar_file_first_read = 1;
  s.humid_file_first_read = 1;
  s.wind_file_first_read = 1;
  s.pet_file_first_read = 1;
  // Starts at 1, unlike hru_count, reach_count and the other object counts further down, which
  // start at 0.
  s.pesticide_count = 1;

  // The names are text fields, so they are emptied with blank() where the numbers get a zero.
  // Without this a name left from earlier use of the same state would still stand here.
  s.atmo_dep_file_name.blank();
  s.humid_file_name.blank();
  s.pet_file_name.blank();
  s.solar_file_name.blank();
  s.wind_file_name.blank();

  // Run controls of "file.cio": simulation period, weather sources, sub-daily step, print codes and
  // the counts of the output column lists.
  s.cal_method = 0;
  s.calendar_year = 0;
  s.forecast_run_count = 0;
  s.forecast_start_day = 0;
  s.forecast_start_year = 0;
  s.humidity_source = 0;
  s.log_flow_flag = 0;
  s.pest_output_flag = 0;
  s.precip_source = 0;
  s.print_code = 0;
  s.print_hru_col_count = 0;
  s.print_hru_id_count = 0;
  s.print_reach_col_count = 0;
  s.print_sub_col_count = 0;
  s.rain_distribution = 0;
  s.rain_exp_exponent = 0.0f;
  s.rain_exp_norm_factor = 0.0f;
  // rand_cycle_count_init further down gets the same 0, so the count and its starting copy agree
  // from the outset.
  s.rand_cycle_count = 0;
  s.second_output_flag = 0;
  s.sim_end_day = 0;
  s.sim_start_day = 0;
  s.sim_years = 0;
  s.skip_years = 0;
  s.solar_source = 0;
  // This and steps_per_day are both 0 until the run controls are known, so neither can serve as a
  // divisor before then.
  s.step_minutes = 0;
  s.steps_per_day = 0;
  s.temp_source = 0;
  s.wind_source = 0;

  // Method codes and switches of the basin and watershed water-quality files.
  s.algae_growth_method = 0;
  s.bsn_routed_pst = 0;
  s.channel_degradation_code = 0;
  s.crack_flow_code = 0;
  s.halfhour_rain_code = 0;
  s.instream_wq_code = 0;
  s.pet_method = 0;
  s.rain_runoff_route_opt = 0;
  s.routing_method = 0;
  s.subbasin_wq_code = 0;
  s.wwq_line2_int = 0;

  // Basin parameters.
  s.bsn_ch_peak_rate_adj = 0.0f;
  s.bsn_cn_coef = 0.0f;
  s.bsn_evap_lai_limit = 0.0f;
  s.bsn_humus_min_rate = 0.0f;
  s.bsn_init_sw_fraction = 0.0f;
  s.bsn_melt_factor_max = 0.0f;
  s.bsn_melt_factor_min = 0.0f;
  s.bsn_msk_co1 = 0.0f;
  s.bsn_msk_co2 = 0.0f;
  s.bsn_msk_x = 0.0f;
  s.bsn_n_uptake_dist = 0.0f;
  s.bsn_nitrate_perc_coef = 0.0f;
  s.bsn_p_avail_index = 0.0f;
  s.bsn_p_partition_coef = 0.0f;
  s.bsn_p_perc_coef = 0.0f;
  s.bsn_p_uptake_dist = 0.0f;
  s.bsn_peak_rate_adj = 0.0f;
  s.bsn_pest_perc_coef = 0.0f;
  s.bsn_rain_no3_conc = 0.0f;
  s.bsn_reach_evap_coef = 0.0f;
  s.bsn_residue_decomp_coef = 0.0f;
  s.bsn_routed_pst_sol = 0.0f;
  s.bsn_sed_transport_coef = 0.0f;
  s.bsn_sed_transport_exp = 0.0f;
  s.bsn_snow_cover_50 = 0.0f;
  s.bsn_snow_cover_max = 0.0f;
  s.bsn_snow_cover_shape1 = 0.0f;
  s.bsn_snow_cover_shape2 = 0.0f;
  s.bsn_snowfall_temp = 0.0f;
  s.bsn_snowmelt_temp = 0.0f;
  s.bsn_snowpack_temp_lag = 0.0f;
  s.bsn_surlag = 0.0f;
  s.bsn_trans_loss_deep_frac = 0.0f;

  // Bacteria parameters of the basin (die-off and growth factors per day).
  s.bsn_bact_lp_die_fol = 0.0f;
  s.bsn_bact_lp_die_rch = 0.0f;
  s.bsn_bact_lp_die_res = 0.0f;
  s.bsn_bact_lp_die_sol = 0.0f;
  s.bsn_bact_lp_die_sorb = 0.0f;
  s.bsn_bact_lp_grow_fol = 0.0f;
  s.bsn_bact_lp_grow_sol = 0.0f;
  s.bsn_bact_lp_grow_sorb = 0.0f;
  s.bsn_bact_lp_min_loss = 0.0f;
  s.bsn_bact_lp_net_fol = 0.0f;
  s.bsn_bact_lp_net_sol = 0.0f;
  s.bsn_bact_lp_net_sorb = 0.0f;
  s.bsn_bact_lp_washoff = 0.0f;
  s.bsn_bact_p_die_fol = 0.0f;
  s.bsn_bact_p_die_rch = 0.0f;
  s.bsn_bact_p_die_res = 0.0f;
  s.bsn_bact_p_die_sol = 0.0f;
  s.bsn_bact_p_grow_fol = 0.0f;
  s.bsn_bact_p_grow_sol = 0.0f;
  s.bsn_bact_p_grow_sorb = 0.0f;
  s.bsn_bact_p_min_loss = 0.0f;
  s.bsn_bact_p_net_fol = 0.0f;
  s.bsn_bact_p_net_sol = 0.0f;
  s.bsn_bact_p_net_sorb = 0.0f;
  s.bsn_bact_p_washoff = 0.0f;
  s.bsn_bact_partition_coef = 0.0f;
  s.bsn_bact_perc_coef = 0.0f;
  s.bsn_bact_temp_adj = 0.0f;

  // In-stream water-quality parameters of the watershed.
  s.wq_algae_max_growth = 0.0f;
  s.wq_algae_n_frac = 0.0f;
  s.wq_algae_p_frac = 0.0f;
  s.wq_algae_resp_rate = 0.0f;
  s.wq_chla_algae_ratio = 0.0f;
  s.wq_light_ext_base = 0.0f;
  s.wq_light_ext_linear = 0.0f;
  s.wq_light_ext_nonlinear = 0.0f;
  s.wq_light_half_sat = 0.0f;
  s.wq_n_half_sat = 0.0f;
  s.wq_nh4_preference = 0.0f;
  s.wq_o2_nh4_ox_rate = 0.0f;
  s.wq_o2_no2_ox_rate = 0.0f;
  s.wq_o2_prod_rate = 0.0f;
  s.wq_o2_resp_rate = 0.0f;
  s.wq_p_half_sat = 0.0f;
  s.wq_par_fraction = 0.0f;

  // Counts, counters and other run state.
  s.crack_vol_extra = 0.0f;
  s.day30_slot = 0;
  s.days_in_month = 0;
  s.days_simulated = 0;
  s.hru_count = 0;
  s.months_elapsed = 0;
  s.rand_cycle_count_init = 0;
  s.reach_count = 0;
  s.reservoir_count = 0;
  // Holds a real next to the integer reservoir_count. Both start at zero, so the two agree until a
  // reservoir is counted.
  s.reservoir_count_real = 0.0f;
  s.subbasin_count = 0;
  s.summaries_started = 0;

  // Basin areas and the starting sums of the end-of-run balances.
  s.bsn_area_ha = 0.0f;
  // Both basin areas stay at 0 until they are set from elsewhere, so a value per unit of area
  // cannot be formed before that.
  s.bsn_area_km2 = 0.0f;
  s.bsn_pnd_area_ha = 0.0f;
  s.bsn_pnd_frac = 0.0f;
  s.bsn_pnd_sed_init = 0.0f;
  s.bsn_pnd_vol_init = 0.0f;
  s.bsn_res_check_area = 0.0f;
  s.bsn_res_sed_init = 0.0f;
  s.bsn_res_vol_init = 0.0f;
  s.bsn_snow_init = 0.0f;
  s.bsn_sw_balance = 0.0f;
  s.bsn_wet_frac = 0.0f;
  // The initial nutrient stocks here and the out_bsn_final_ values below are zeroed in the same
  // pass, so a balance taken between them starts from no difference.
  s.out_bsn_init_minp = 0.0f;
  s.out_bsn_init_no3 = 0.0f;
  s.out_bsn_init_orgn = 0.0f;
  s.out_bsn_init_orgp = 0.0f;

  // Basin output totals.
  s.bsn_fert_minp = 0.0f;
  s.bsn_fert_n = 0.0f;
  s.bsn_fert_nh4 = 0.0f;
  s.bsn_fert_no3 = 0.0f;
  s.bsn_fert_orgn = 0.0f;
  s.bsn_fert_orgp = 0.0f;
  s.bsn_fert_p = 0.0f;
  s.bsn_yield_n = 0.0f;
  s.bsn_yield_p = 0.0f;
  s.out_bsn_act_to_sta_n = 0.0f;
  s.out_bsn_bactlp_dieoff_sed = 0.0f;
  s.out_bsn_bactlp_dieoff_sol = 0.0f;
  s.out_bsn_bactlp_incorp = 0.0f;
  s.out_bsn_bactlp_runoff = 0.0f;
  s.out_bsn_bactlp_sed = 0.0f;
  s.out_bsn_bactp_dieoff_sed = 0.0f;
  s.out_bsn_bactp_dieoff_sol = 0.0f;
  s.out_bsn_bactp_incorp = 0.0f;
  s.out_bsn_bactp_runoff = 0.0f;
  s.out_bsn_bactp_sed = 0.0f;
  s.out_bsn_denitrif = 0.0f;
  s.out_bsn_final_minp = 0.0f;
  s.out_bsn_final_no3 = 0.0f;
  s.out_bsn_final_orgn = 0.0f;
  s.out_bsn_final_orgp = 0.0f;
  s.out_bsn_humus_min_n = 0.0f;
  s.out_bsn_humus_min_p = 0.0f;
  s.out_bsn_impnd_evap = 0.0f;
  s.out_bsn_impnd_outflow = 0.0f;
  s.out_bsn_impnd_rain = 0.0f;
  s.out_bsn_impnd_seep = 0.0f;
  s.out_bsn_minn_fresh = 0.0f;
  s.out_bsn_minp_fresh = 0.0f;
  s.out_bsn_n_fixed = 0.0f;
  s.out_bsn_n_stress_days = 0.0f;
  s.out_bsn_nitrif = 0.0f;
  s.out_bsn_no3_evap_up = 0.0f;
  s.out_bsn_no3_rain = 0.0f;
  s.out_bsn_p_act_to_sol = 0.0f;
  s.out_bsn_p_act_to_sta = 0.0f;
  s.out_bsn_p_leached = 0.0f;
  s.out_bsn_p_stress_days = 0.0f;
  s.out_bsn_p_uptake = 0.0f;
  s.out_bsn_tmp_stress_days = 0.0f;
  s.out_bsn_volat = 0.0f;
  s.out_bsn_w_stress_days = 0.0f;

  // Days of a leap year before each month, then the length of the year.
  constexpr integer kMonthStarts[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
  // The state array is indexed from 1 and the constant table from 0, hence m - 1. For m = 3 the
  // entry is 60, the 31 + 29 days before 1 March. The thirteenth entry lets a month's length be
  // taken as the next entry minus its own, even for December: 366 - 335 = 31. A year without 29
  // February has one day less in every entry from the third on.
  for (integer m = 1; m <= 13; ++m) s.month_cum_days(m) = kMonthStarts[m - 1];
}

}  // namespace vorn
