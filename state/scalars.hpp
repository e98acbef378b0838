#pragma once
// Scalars of the model state that the starting-value routines set: run controls of the master
// file, method codes and parameters of the basin and water-quality files, counts and counters,
// basin areas, starting sums and output totals, and the single weather and deposition file names.
// The run controls that the program entry tests (cal_method, second_output_flag and the forecast
// settings) are in RunControl.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct Scalars {
  // Measured-weather files still to be searched for the first simulated day (1), and the simulation
  // index that the next pesticide named by a management or soil chemistry file receives.
  integer solar_file_first_read = 0;
  integer humid_file_first_read = 0;
  integer wind_file_first_read = 0;
  integer pet_file_first_read = 0;
  integer pesticide_count = 0;

  // Names of the measured solar radiation, humidity, wind and potential evapotranspiration files
  // and of the atmospheric deposition file; blank when none is given.
  FixedText<13> atmo_dep_file_name;
  FixedText<13> humid_file_name;
  FixedText<13> pet_file_name;
  FixedText<13> solar_file_name;
  FixedText<13> wind_file_name;

  // Run controls of "file.cio": simulation period, weather sources, sub-daily step, print codes and
  // the counts of the output column lists.
  integer calendar_year = 0;
  integer humidity_source = 0;
  integer log_flow_flag = 0;
  integer pest_output_flag = 0;
  integer precip_source = 0;
  integer print_code = 0;
  integer print_hru_col_count = 0;
  integer print_hru_id_count = 0;
  integer print_reach_col_count = 0;
  integer print_sub_col_count = 0;
  integer rain_distribution = 0;
  real rain_exp_exponent = 0.0f;
  real rain_exp_norm_factor = 0.0f;
  integer rand_cycle_count = 0;
  integer sim_end_day = 0;
  integer sim_start_day = 0;
  integer sim_years = 0;
  integer skip_years = 0;
  integer solar_source = 0;
  integer step_minutes = 0;
  integer steps_per_day = 0;
  integer temp_source = 0;
  integer wind_source = 0;

  // Method codes and switches of the basin and watershed water-quality files.
  integer algae_growth_method = 0;
  integer bsn_routed_pst = 0;
  integer channel_degradation_code = 0;
  integer crack_flow_code = 0;
  integer halfhour_rain_code = 0;
  integer instream_wq_code = 0;
  integer pet_method = 0;
  integer rain_runoff_route_opt = 0;
  integer routing_method = 0;
  integer subbasin_wq_code = 0;
  integer wwq_line2_int = 0;

  // Basin parameters.
  real bsn_ch_peak_rate_adj = 0.0f;
  real bsn_cn_coef = 0.0f;
  real bsn_evap_lai_limit = 0.0f;
  real bsn_humus_min_rate = 0.0f;
  real bsn_init_sw_fraction = 0.0f;
  real bsn_melt_factor_max = 0.0f;
  real bsn_melt_factor_min = 0.0f;
  real bsn_msk_co1 = 0.0f;
  real bsn_msk_co2 = 0.0f;
  real bsn_msk_x = 0.0f;
  real bsn_n_uptake_dist = 0.0f;
  real bsn_nitrate_perc_coef = 0.0f;
  real bsn_p_avail_index = 0.0f;
  real bsn_p_partition_coef = 0.0f;
  real bsn_p_perc_coef = 0.0f;
  real bsn_p_uptake_dist = 0.0f;
  real bsn_peak_rate_adj = 0.0f;
  real bsn_pest_perc_coef = 0.0f;
  real bsn_rain_no3_conc = 0.0f;
  real bsn_reach_evap_coef = 0.0f;
  real bsn_residue_decomp_coef = 0.0f;
  real bsn_routed_pst_sol = 0.0f;
  real bsn_sed_transport_coef = 0.0f;
  real bsn_sed_transport_exp = 0.0f;
  real bsn_snow_cover_50 = 0.0f;
  real bsn_snow_cover_max = 0.0f;
  real bsn_snow_cover_shape1 = 0.0f;
  real bsn_snow_cover_shape2 = 0.0f;
  real bsn_snowfall_temp = 0.0f;
  real bsn_snowmelt_temp = 0.0f;
  real bsn_snowpack_temp_lag = 0.0f;
  real bsn_surlag = 0.0f;
  real bsn_trans_loss_deep_frac = 0.0f;

  // Bacteria parameters of the basin (die-off and growth factors per day).
  real bsn_bact_lp_die_fol = 0.0f;
  real bsn_bact_lp_die_rch = 0.0f;
  real bsn_bact_lp_die_res = 0.0f;
  real bsn_bact_lp_die_sol = 0.0f;
  real bsn_bact_lp_die_sorb = 0.0f;
  real bsn_bact_lp_grow_fol = 0.0f;
  real bsn_bact_lp_grow_sol = 0.0f;
  real bsn_bact_lp_grow_sorb = 0.0f;
  real bsn_bact_lp_min_loss = 0.0f;
  real bsn_bact_lp_net_fol = 0.0f;
  real bsn_bact_lp_net_sol = 0.0f;
  real bsn_bact_lp_net_sorb = 0.0f;
  real bsn_bact_lp_washoff = 0.0f;
  real bsn_bact_p_die_fol = 0.0f;
  real bsn_bact_p_die_rch = 0.0f;
  real bsn_bact_p_die_res = 0.0f;
  real bsn_bact_p_die_sol = 0.0f;
  real bsn_bact_p_grow_fol = 0.0f;
  real bsn_bact_p_grow_sol = 0.0f;
  real bsn_bact_p_grow_sorb = 0.0f;
  real bsn_bact_p_min_loss = 0.0f;
  real bsn_bact_p_net_fol = 0.0f;
  real bsn_bact_p_net_sol = 0.0f;
  real bsn_bact_p_net_sorb = 0.0f;
  real bsn_bact_p_washoff = 0.0f;
  real bsn_bact_partition_coef = 0.0f;
  real bsn_bact_perc_coef = 0.0f;
  real bsn_bact_temp_adj = 0.0f;

  // In-stream water-quality parameters of the watershed.
  real wq_algae_max_growth = 0.0f;
  real wq_algae_n_frac = 0.0f;
  real wq_algae_p_frac = 0.0f;
  real wq_algae_resp_rate = 0.0f;
  real wq_chla_algae_ratio = 0.0f;
  real wq_light_ext_base = 0.0f;
  real wq_light_ext_linear = 0.0f;
  real wq_light_ext_nonlinear = 0.0f;
  real wq_light_half_sat = 0.0f;
  real wq_n_half_sat = 0.0f;
  real wq_nh4_preference = 0.0f;
  real wq_o2_nh4_ox_rate = 0.0f;
  real wq_o2_no2_ox_rate = 0.0f;
  real wq_o2_prod_rate = 0.0f;
  real wq_o2_resp_rate = 0.0f;
  real wq_p_half_sat = 0.0f;
  real wq_par_fraction = 0.0f;

  // Counts, counters and other run state.
  real crack_vol_extra = 0.0f;
  integer day30_slot = 0;
  integer days_simulated = 0;
  integer hru_count = 0;
  integer months_elapsed = 0;
  integer rand_cycle_count_init = 0;
  integer reach_count = 0;
  integer reservoir_count = 0;
  real reservoir_count_real = 0.0f;
  integer subbasin_count = 0;
  integer summaries_started = 0;

  // Basin areas and the starting sums of the end-of-run balances.
  real bsn_area_ha = 0.0f;
  real bsn_area_km2 = 0.0f;
  real bsn_pnd_area_ha = 0.0f;
  real bsn_pnd_frac = 0.0f;
  real bsn_pnd_sed_init = 0.0f;
  real bsn_pnd_vol_init = 0.0f;
  real bsn_res_check_area = 0.0f;
  real bsn_res_sed_init = 0.0f;
  real bsn_res_vol_init = 0.0f;
  real bsn_snow_init = 0.0f;
  real bsn_sw_balance = 0.0f;
  real bsn_wet_frac = 0.0f;
  real out_bsn_init_minp = 0.0f;
  real out_bsn_init_no3 = 0.0f;
  real out_bsn_init_orgn = 0.0f;
  real out_bsn_init_orgp = 0.0f;

  // Basin output totals.
  real bsn_fert_minp = 0.0f;
  real bsn_fert_n = 0.0f;
  real bsn_fert_nh4 = 0.0f;
  real bsn_fert_no3 = 0.0f;
  real bsn_fert_orgn = 0.0f;
  real bsn_fert_orgp = 0.0f;
  real bsn_fert_p = 0.0f;
  real bsn_yield_n = 0.0f;
  real bsn_yield_p = 0.0f;
  real out_bsn_act_to_sta_n = 0.0f;
  real out_bsn_bactlp_dieoff_sed = 0.0f;
  real out_bsn_bactlp_dieoff_sol = 0.0f;
  real out_bsn_bactlp_incorp = 0.0f;
  real out_bsn_bactlp_runoff = 0.0f;
  real out_bsn_bactlp_sed = 0.0f;
  real out_bsn_bactp_dieoff_sed = 0.0f;
  real out_bsn_bactp_dieoff_sol = 0.0f;
  real out_bsn_bactp_incorp = 0.0f;
  real out_bsn_bactp_runoff = 0.0f;
  real out_bsn_bactp_sed = 0.0f;
  real out_bsn_denitrif = 0.0f;
  real out_bsn_final_minp = 0.0f;
  real out_bsn_final_no3 = 0.0f;
  real out_bsn_final_orgn = 0.0f;
  real out_bsn_final_orgp = 0.0f;
  real out_bsn_humus_min_n = 0.0f;
  real out_bsn_humus_min_p = 0.0f;
  real out_bsn_impnd_evap = 0.0f;
  real out_bsn_impnd_outflow = 0.0f;
  real out_bsn_impnd_rain = 0.0f;
  real out_bsn_impnd_seep = 0.0f;
  real out_bsn_minn_fresh = 0.0f;
  real out_bsn_minp_fresh = 0.0f;
  real out_bsn_n_fixed = 0.0f;
  real out_bsn_n_stress_days = 0.0f;
  real out_bsn_nitrif = 0.0f;
  real out_bsn_no3_evap_up = 0.0f;
  real out_bsn_no3_rain = 0.0f;
  real out_bsn_p_act_to_sol = 0.0f;
  real out_bsn_p_act_to_sta = 0.0f;
  real out_bsn_p_leached = 0.0f;
  real out_bsn_p_stress_days = 0.0f;
  real out_bsn_p_uptake = 0.0f;
  real out_bsn_tmp_stress_days = 0.0f;
  real out_bsn_volat = 0.0f;
  real out_bsn_w_stress_days = 0.0f;

  // Forecast period: days summed, and 1 from the forecast start day on.
  integer forecast_day_count = 0;
  integer forecast_active = 0;

  // Optional basin-file values: depth to an impervious layer for HRUs that give none (mm), the
  // addend of the sub-daily unit-hydrograph base time (h), and three values read and kept.
  real bsn_depth_impervious = 0.0f;
  real bsn_uh_basetime_adj = 0.0f;
  real bsn_line82_value = 0.0f;
  real bsn_line83_value = 0.0f;
  real bsn_line84_value = 0.0f;

  // Calls f(name, scalar) for every scalar of the group, the name a string literal.
  template <class F>
  void visit_scalars(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_scalars(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f("solar_file_first_read", self.solar_file_first_read);
    f("humid_file_first_read", self.humid_file_first_read);
    f("wind_file_first_read", self.wind_file_first_read);
    f("pet_file_first_read", self.pet_file_first_read);
    f("pesticide_count", self.pesticide_count);
    f("atmo_dep_file_name", self.atmo_dep_file_name);
    f("humid_file_name", self.humid_file_name);
    f("pet_file_name", self.pet_file_name);
    f("solar_file_name", self.solar_file_name);
    f("wind_file_name", self.wind_file_name);
    f("calendar_year", self.calendar_year);
    f("humidity_source", self.humidity_source);
    f("log_flow_flag", self.log_flow_flag);
    f("pest_output_flag", self.pest_output_flag);
    f("precip_source", self.precip_source);
    f("print_code", self.print_code);
    f("print_hru_col_count", self.print_hru_col_count);
    f("print_hru_id_count", self.print_hru_id_count);
    f("print_reach_col_count", self.print_reach_col_count);
    f("print_sub_col_count", self.print_sub_col_count);
    f("rain_distribution", self.rain_distribution);
    f("rain_exp_exponent", self.rain_exp_exponent);
    f("rain_exp_norm_factor", self.rain_exp_norm_factor);
    f("rand_cycle_count", self.rand_cycle_count);
    f("sim_end_day", self.sim_end_day);
    f("sim_start_day", self.sim_start_day);
    f("sim_years", self.sim_years);
    f("skip_years", self.skip_years);
    f("solar_source", self.solar_source);
    f("step_minutes", self.step_minutes);
    f("steps_per_day", self.steps_per_day);
    f("temp_source", self.temp_source);
    f("wind_source", self.wind_source);
    f("algae_growth_method", self.algae_growth_method);
    f("bsn_routed_pst", self.bsn_routed_pst);
    f("channel_degradation_code", self.channel_degradation_code);
    f("crack_flow_code", self.crack_flow_code);
    f("halfhour_rain_code", self.halfhour_rain_code);
    f("instream_wq_code", self.instream_wq_code);
    f("pet_method", self.pet_method);
    f("rain_runoff_route_opt", self.rain_runoff_route_opt);
    f("routing_method", self.routing_method);
    f("subbasin_wq_code", self.subbasin_wq_code);
    f("wwq_line2_int", self.wwq_line2_int);
    f("bsn_ch_peak_rate_adj", self.bsn_ch_peak_rate_adj);
    f("bsn_cn_coef", self.bsn_cn_coef);
    f("bsn_evap_lai_limit", self.bsn_evap_lai_limit);
    f("bsn_humus_min_rate", self.bsn_humus_min_rate);
    f("bsn_init_sw_fraction", self.bsn_init_sw_fraction);
    f("bsn_melt_factor_max", self.bsn_melt_factor_max);
    f("bsn_melt_factor_min", self.bsn_melt_factor_min);
    f("bsn_msk_co1", self.bsn_msk_co1);
    f("bsn_msk_co2", self.bsn_msk_co2);
    f("bsn_msk_x", self.bsn_msk_x);
    f("bsn_n_uptake_dist", self.bsn_n_uptake_dist);
    f("bsn_nitrate_perc_coef", self.bsn_nitrate_perc_coef);
    f("bsn_p_avail_index", self.bsn_p_avail_index);
    f("bsn_p_partition_coef", self.bsn_p_partition_coef);
    f("bsn_p_perc_coef", self.bsn_p_perc_coef);
    f("bsn_p_uptake_dist", self.bsn_p_uptake_dist);
    f("bsn_peak_rate_adj", self.bsn_peak_rate_adj);
    f("bsn_pest_perc_coef", self.bsn_pest_perc_coef);
    f("bsn_rain_no3_conc", self.bsn_rain_no3_conc);
    f("bsn_reach_evap_coef", self.bsn_reach_evap_coef);
    f("bsn_residue_decomp_coef", self.bsn_residue_decomp_coef);
    f("bsn_routed_pst_sol", self.bsn_routed_pst_sol);
    f("bsn_sed_transport_coef", self.bsn_sed_transport_coef);
    f("bsn_sed_transport_exp", self.bsn_sed_transport_exp);
    f("bsn_snow_cover_50", self.bsn_snow_cover_50);
    f("bsn_snow_cover_max", self.bsn_snow_cover_max);
    f("bsn_snow_cover_shape1", self.bsn_snow_cover_shape1);
    f("bsn_snow_cover_shape2", self.bsn_snow_cover_shape2);
    f("bsn_snowfall_temp", self.bsn_snowfall_temp);
    f("bsn_snowmelt_temp", self.bsn_snowmelt_temp);
    f("bsn_snowpack_temp_lag", self.bsn_snowpack_temp_lag);
    f("bsn_surlag", self.bsn_surlag);
    f("bsn_trans_loss_deep_frac", self.bsn_trans_loss_deep_frac);
    f("bsn_bact_lp_die_fol", self.bsn_bact_lp_die_fol);
    f("bsn_bact_lp_die_rch", self.bsn_bact_lp_die_rch);
    f("bsn_bact_lp_die_res", self.bsn_bact_lp_die_res);
    f("bsn_bact_lp_die_sol", self.bsn_bact_lp_die_sol);
    f("bsn_bact_lp_die_sorb", self.bsn_bact_lp_die_sorb);
    f("bsn_bact_lp_grow_fol", self.bsn_bact_lp_grow_fol);
    f("bsn_bact_lp_grow_sol", self.bsn_bact_lp_grow_sol);
    f("bsn_bact_lp_grow_sorb", self.bsn_bact_lp_grow_sorb);
    f("bsn_bact_lp_min_loss", self.bsn_bact_lp_min_loss);
    f("bsn_bact_lp_net_fol", self.bsn_bact_lp_net_fol);
    f("bsn_bact_lp_net_sol", self.bsn_bact_lp_net_sol);
    f("bsn_bact_lp_net_sorb", self.bsn_bact_lp_net_sorb);
    f("bsn_bact_lp_washoff", self.bsn_bact_lp_washoff);
    f("bsn_bact_p_die_fol", self.bsn_bact_p_die_fol);
    f("bsn_bact_p_die_rch", self.bsn_bact_p_die_rch);
    f("bsn_bact_p_die_res", self.bsn_bact_p_die_res);
    f("bsn_bact_p_die_sol", self.bsn_bact_p_die_sol);
    f("bsn_bact_p_grow_fol", self.bsn_bact_p_grow_fol);
    f("bsn_bact_p_grow_sol", self.bsn_bact_p_grow_sol);
    f("bsn_bact_p_grow_sorb", self.bsn_bact_p_grow_sorb);
    f("bsn_bact_p_min_loss", self.bsn_bact_p_min_loss);
    f("bsn_bact_p_net_fol", self.bsn_bact_p_net_fol);
    f("bsn_bact_p_net_sol", self.bsn_bact_p_net_sol);
    f("bsn_bact_p_net_sorb", self.bsn_bact_p_net_sorb);
    f("bsn_bact_p_washoff", self.bsn_bact_p_washoff);
    f("bsn_bact_partition_coef", self.bsn_bact_partition_coef);
    f("bsn_bact_perc_coef", self.bsn_bact_perc_coef);
    f("bsn_bact_temp_adj", self.bsn_bact_temp_adj);
    f("wq_algae_max_growth", self.wq_algae_max_growth);
    f("wq_algae_n_frac", self.wq_algae_n_frac);
    f("wq_algae_p_frac", self.wq_algae_p_frac);
    f("wq_algae_resp_rate", self.wq_algae_resp_rate);
    f("wq_chla_algae_ratio", self.wq_chla_algae_ratio);
    f("wq_light_ext_base", self.wq_light_ext_base);
    f("wq_light_ext_linear", self.wq_light_ext_linear);
    f("wq_light_ext_nonlinear", self.wq_light_ext_nonlinear);
    f("wq_light_half_sat", self.wq_light_half_sat);
    f("wq_n_half_sat", self.wq_n_half_sat);
    f("wq_nh4_preference", self.wq_nh4_preference);
    f("wq_o2_nh4_ox_rate", self.wq_o2_nh4_ox_rate);
    f("wq_o2_no2_ox_rate", self.wq_o2_no2_ox_rate);
    f("wq_o2_prod_rate", self.wq_o2_prod_rate);
    f("wq_o2_resp_rate", self.wq_o2_resp_rate);
    f("wq_p_half_sat", self.wq_p_half_sat);
    f("wq_par_fraction", self.wq_par_fraction);
    f("crack_vol_extra", self.crack_vol_extra);
    f("day30_slot", self.day30_slot);
    f("days_simulated", self.days_simulated);
    f("hru_count", self.hru_count);
    f("months_elapsed", self.months_elapsed);
    f("rand_cycle_count_init", self.rand_cycle_count_init);
    f("reach_count", self.reach_count);
    f("reservoir_count", self.reservoir_count);
    f("reservoir_count_real", self.reservoir_count_real);
    f("subbasin_count", self.subbasin_count);
    f("summaries_started", self.summaries_started);
    f("bsn_area_ha", self.bsn_area_ha);
    f("bsn_area_km2", self.bsn_area_km2);
    f("bsn_pnd_area_ha", self.bsn_pnd_area_ha);
    f("bsn_pnd_frac", self.bsn_pnd_frac);
    f("bsn_pnd_sed_init", self.bsn_pnd_sed_init);
    f("bsn_pnd_vol_init", self.bsn_pnd_vol_init);
    f("bsn_res_check_area", self.bsn_res_check_area);
    f("bsn_res_sed_init", self.bsn_res_sed_init);
    f("bsn_res_vol_init", self.bsn_res_vol_init);
    f("bsn_snow_init", self.bsn_snow_init);
    f("bsn_sw_balance", self.bsn_sw_balance);
    f("bsn_wet_frac", self.bsn_wet_frac);
    f("out_bsn_init_minp", self.out_bsn_init_minp);
    f("out_bsn_init_no3", self.out_bsn_init_no3);
    f("out_bsn_init_orgn", self.out_bsn_init_orgn);
    f("out_bsn_init_orgp", self.out_bsn_init_orgp);
    f("bsn_fert_minp", self.bsn_fert_minp);
    f("bsn_fert_n", self.bsn_fert_n);
    f("bsn_fert_nh4", self.bsn_fert_nh4);
    f("bsn_fert_no3", self.bsn_fert_no3);
    f("bsn_fert_orgn", self.bsn_fert_orgn);
    f("bsn_fert_orgp", self.bsn_fert_orgp);
    f("bsn_fert_p", self.bsn_fert_p);
    f("bsn_yield_n", self.bsn_yield_n);
    f("bsn_yield_p", self.bsn_yield_p);
    f("out_bsn_act_to_sta_n", self.out_bsn_act_to_sta_n);
    f("out_bsn_bactlp_dieoff_sed", self.out_bsn_bactlp_dieoff_sed);
    f("out_bsn_bactlp_dieoff_sol", self.out_bsn_bactlp_dieoff_sol);
    f("out_bsn_bactlp_incorp", self.out_bsn_bactlp_incorp);
    f("out_bsn_bactlp_runoff", self.out_bsn_bactlp_runoff);
    f("out_bsn_bactlp_sed", self.out_bsn_bactlp_sed);
    f("out_bsn_bactp_dieoff_sed", self.out_bsn_bactp_dieoff_sed);
    f("out_bsn_bactp_dieoff_sol", self.out_bsn_bactp_dieoff_sol);
    f("out_bsn_bactp_incorp", self.out_bsn_bactp_incorp);
    f("out_bsn_bactp_runoff", self.out_bsn_bactp_runoff);
    f("out_bsn_bactp_sed", self.out_bsn_bactp_sed);
    f("out_bsn_denitrif", self.out_bsn_denitrif);
    f("out_bsn_final_minp", self.out_bsn_final_minp);
    f("out_bsn_final_no3", self.out_bsn_final_no3);
    f("out_bsn_final_orgn", self.out_bsn_final_orgn);
    f("out_bsn_final_orgp", self.out_bsn_final_orgp);
    f("out_bsn_humus_min_n", self.out_bsn_humus_min_n);
    f("out_bsn_humus_min_p", self.out_bsn_humus_min_p);
    f("out_bsn_impnd_evap", self.out_bsn_impnd_evap);
    f("out_bsn_impnd_outflow", self.out_bsn_impnd_outflow);
    f("out_bsn_impnd_rain", self.out_bsn_impnd_rain);
    f("out_bsn_impnd_seep", self.out_bsn_impnd_seep);
    f("out_bsn_minn_fresh", self.out_bsn_minn_fresh);
    f("out_bsn_minp_fresh", self.out_bsn_minp_fresh);
    f("out_bsn_n_fixed", self.out_bsn_n_fixed);
    f("out_bsn_n_stress_days", self.out_bsn_n_stress_days);
    f("out_bsn_nitrif", self.out_bsn_nitrif);
    f("out_bsn_no3_evap_up", self.out_bsn_no3_evap_up);
    f("out_bsn_no3_rain", self.out_bsn_no3_rain);
    f("out_bsn_p_act_to_sol", self.out_bsn_p_act_to_sol);
    f("out_bsn_p_act_to_sta", self.out_bsn_p_act_to_sta);
    f("out_bsn_p_leached", self.out_bsn_p_leached);
    f("out_bsn_p_stress_days", self.out_bsn_p_stress_days);
    f("out_bsn_p_uptake", self.out_bsn_p_uptake);
    f("out_bsn_tmp_stress_days", self.out_bsn_tmp_stress_days);
    f("out_bsn_volat", self.out_bsn_volat);
    f("out_bsn_w_stress_days", self.out_bsn_w_stress_days);
    f("forecast_day_count", self.forecast_day_count);
    f("forecast_active", self.forecast_active);
    f("bsn_depth_impervious", self.bsn_depth_impervious);
    f("bsn_uh_basetime_adj", self.bsn_uh_basetime_adj);
    f("bsn_line82_value", self.bsn_line82_value);
    f("bsn_line83_value", self.bsn_line83_value);
    f("bsn_line84_value", self.bsn_line84_value);
  }
};

}  // namespace vorn
