// rewind_init: between two passes, the output sums and the day-to-day state back to where the
// first pass started, the derived values recomputed from the restored ones, and every
// measured input file back before its first data record.
#include <algorithm>

#include "app/run.hpp"
#include "climate/climate.hpp"
#include "state/weather_random.hpp"
#include "input/channel.hpp"
#include "input/curves.hpp"
#include "input/rewind_files.hpp"
#include "reservoir/record_support.hpp"
#include "state/snapshot.hpp"
#include "state/run_place_store.hpp"

namespace vorn {

namespace {

constexpr integer kRouteCommand = 2;

// Sets each variable to 0 (0.0 for a real), an array in every element.
template <class... Values>
void clear(Values&... values) {
  const auto one = [](auto& v) {
    if constexpr (requires { v.fill({}); })
      v.fill({});
    else
      v = {};
  };
  (one(values), ...);
}

}  // namespace

void rewind_init(ModelState& s) {
  place_store(s.run_phase, RunPhase::between_passes);
  // Output sums of the run, HRUs and basin.
  clear(s.out_hru_irr_aa);
  clear(s.out_bsn_final_minp, s.out_bsn_final_no3, s.out_bsn_final_orgn, s.out_bsn_final_orgp);
  clear(s.out_hru_aa, s.out_hru_pest_aa, s.out_hru_pest_mon, s.out_hru_pest_yr, s.out_hru_yr);
  // The yearly reset clears the monthly sums again at the next pass's first output year.
  s.summaries_started = 0;
  // Pesticide, reach and reservoir sums.
  clear(s.out_bsn_pest_decay, s.out_rch_aa, s.out_rch_yr, s.out_bsn_res_budget, s.out_res_aa,
        s.out_res_yr, s.res_nut_rounding);
  // Basin bacteria and impounded-water sums.
  clear(s.out_bsn_bactlp_incorp, s.out_bsn_bactp_incorp, s.out_bsn_bactlp_runoff,
        s.out_bsn_bactp_runoff, s.out_bsn_bactlp_sed, s.out_bsn_bactp_sed,
        s.out_bsn_bactlp_dieoff_sol, s.out_bsn_bactlp_dieoff_sed, s.out_bsn_bactp_dieoff_sol,
        s.out_bsn_bactp_dieoff_sed, s.out_bsn_no3_evap_up, s.out_bsn_impnd_evap,
        s.out_bsn_impnd_outflow, s.out_bsn_impnd_rain, s.out_bsn_impnd_seep);
  // Subbasin and basin pesticide sums.
  clear(s.out_sub_aa, s.out_sub_yr, s.out_bsn_pest_aa, s.out_bsn_pest_mon, s.out_bsn_pest_yr,
        s.out_bsn_calmon);
  // Basin nutrient sums.
  clear(s.out_bsn_denitrif, s.out_bsn_n_fixed, s.bsn_fert_minp, s.bsn_fert_nh4, s.bsn_fert_no3,
        s.bsn_fert_orgn, s.bsn_fert_orgp, s.bsn_fert_n, s.bsn_fert_p, s.out_bsn_humus_min_n,
        s.out_bsn_humus_min_p, s.out_bsn_nitrif, s.out_bsn_n_stress_days, s.out_bsn_p_act_to_sol,
        s.out_bsn_p_act_to_sta, s.out_bsn_p_leached, s.out_bsn_p_stress_days, s.out_bsn_p_uptake,
        s.out_bsn_no3_rain, s.out_bsn_minn_fresh, s.out_bsn_minp_fresh, s.out_bsn_act_to_sta_n,
        s.out_bsn_tmp_stress_days, s.out_bsn_volat, s.out_bsn_w_stress_days, s.bsn_yield_n,
        s.bsn_yield_p);
  // Basin vectors, impoundment and forecast sums.
  clear(s.out_bsn_aa, s.out_bsn_mon, s.out_bsn_yr, s.out_impnd_aa, s.out_impnd_yr);
  s.forecast_day_count = 0;
  clear(s.out_run_summary);

  restore_snapshot(s, 1);
  restore_snapshot(s, 2);

  // Time counters.
  s.days_simulated = 0;
  s.months_elapsed = 0;
  clear(s.calmon_day_count);
  s.forecast_active = 0;
  // The observation points' period sums start again empty.
  clear(s.cal_point_sums, s.cal_point_days);

  // Every measured-weather reader searches for the first simulated day again.
  s.precip_file_first_read.fill(1);
  s.temp_file_first_read.fill(1);
  s.humid_file_first_read = 1;
  s.pet_file_first_read = 1;
  s.solar_file_first_read = 1;
  s.wind_file_first_read = 1;

  // Weather generator: the day before the first counts as dry. The random-cycle count goes
  // back before gcycl reads it below.
  s.hru_wet_dry_state.fill(1);
  restore_snapshot(s, 3);
  clear(s.hru_wgn_resid_prev);
  restore_snapshot(s, 4);
  restore_snapshot(s, 5);

  // Snow, plants, management schedule and soil.
  restore_snapshot(s, 6);
  clear(s.hru_snow_temp, s.hru_band_snow_temp, s.hru_tair_tmax_hold, s.hru_tair_tmin_hold,
        s.hru_tmean_prev);
  clear(s.hru_canopy_height, s.hru_canopy_water, s.hru_plant_n_opt, s.hru_plant_p_opt,
        s.hru_plant_n, s.hru_plant_p);
  clear(s.sched_bio_sum, s.out_hru_crop_bio, s.sched_n_target_last, s.sched_yield_sum,
        s.out_hru_crop_yld, s.sched_harvest_count);
  clear(s.hru_harvest_index, s.hru_lai_dev_frac, s.hru_lai_decline_start, s.hru_root_frac,
        s.hru_et_since_plant, s.hru_pet_since_plant);
  clear(s.hru_cfrt_active, s.hru_cfrt_days_since, s.hru_cfrt_days, s.hru_dormant,
        s.hru_graze_active, s.hru_graze_days, s.out_hru_irr_count);
  clear(s.sol_nh4);
  s.hru_crop_index.fill(1);
  s.hru_harv_index.fill(1);
  s.hru_till_index.fill(1);
  s.hru_rot_year.fill(1);

  // Lag stores.
  clear(s.hru_subsurf_lag, s.hru_ga_cum_infil, s.hru_pst_lag, s.hru_surf_lag);
  restore_snapshot(s, 13);

  // Curve numbers of each HRU's as-read condition-II number, in place of those that planting,
  // harvest and tillage set. This also gives the plant-ET retention parameter its start-of-run
  // value of 0.9 times the maximum retention, as in the first pass.
  for (integer j = 1; j <= s.hru_count; ++j) curno(s, s.hru_cn2(j), j);

  // HRU day-to-day values (the retention parameter stays as curno set it).
  clear(s.hru_bact_lp_foliage, s.hru_bact_p_foliage, s.hru_bact_lp_sol, s.hru_bact_lp_sorbed,
        s.hru_bact_p_sol, s.hru_bact_p_sorbed, s.bsn_pst_applied, s.hru_gw_recharge,
        s.hru_ga_wet_flag, s.hru_usle_factor, s.hru_runon, s.hru_urb_buildup_days,
        s.hru_pst_surf_cap, s.hru_irr_day, s.hru_gwq);

  // Aquifers, potholes, ponds and wetlands.
  restore_snapshot(s, 7);
  clear(s.hru_irr_shallow, s.hru_irr_deep);
  restore_snapshot(s, 8);
  clear(s.hru_pot_inflow, s.hru_pot_sed_in);
  restore_snapshot(s, 9);
  clear(s.pnd_chla, s.pnd_no3_gw, s.pnd_no3_latq, s.pnd_secchi, s.pnd_minp_sed, s.pnd_solp);
  restore_snapshot(s, 10);
  clear(s.wet_chla, s.wet_no3_gw, s.wet_no3_latq, s.wet_secchi, s.wet_minp_sed, s.wet_solp);

  // Main channels as read (degradation deepens, widens and flattens them during a pass), and
  // the channel tables of every reach a route command read.
  clear(s.ch_depth);
  const integer depths = std::min(s.ch_depth.extent(), s.ch_depth_init.extent());
  for (integer k = 1; k <= depths; ++k) s.ch_depth(k) = s.ch_depth_init(k);
  // Every line of the command table: entries past the last command hold code 0.
  for (integer c = 1; c <= s.cmd_tab_code.extent(); ++c) {
    if (s.cmd_tab_code(c) != kRouteCommand) continue;
    const integer k = s.cmd_tab_arg1(c);
    if (k < 1 || k > s.ch_slope.extent(2) || k > s.ch_width.extent(2) ||
        k > s.ch_slope_init.extent() || k > s.ch_width_init.extent())
      continue;
    s.ch_slope(2, k) = s.ch_slope_init(k);
    s.ch_width(2, k) = s.ch_width_init(k);
    ttcoef(s, k);
  }

  // Reach state.
  clear(s.rch_storage, s.rch_bank_storage, s.hyd_run_sums, s.rch_musk_prev_in, s.rch_musk_prev_out);
  restore_snapshot(s, 11);
  clear(s.rch_pst_conc, s.rch_nh4, s.rch_chla, s.rch_solp, s.rch_no3, s.rch_no2, s.rch_orgn,
        s.rch_orgp, s.rch_sed_storage, s.rch_algae, s.rch_cbod, s.rch_do);
  clear(s.hyd_day, s.hyd_hour);

  // Reservoirs.
  restore_snapshot(s, 12);
  clear(s.res_chla, s.res_secchi_depth);

  // The random-number seeds of the start of the run, from the restored cycle count.
  gcycl(s);

  // The command walk leaves the current command at the table's last entry, as the first
  // pass's walk did; the next pass sets it again before each use.
  const integer entries = std::min(s.max_hyd_storage, s.cmd_tab_code.extent());
  for (integer c = 1; c <= entries; ++c) {
    s.cmd_code = s.cmd_tab_code(c);
    s.cmd_hyd_out = s.cmd_tab_hyd_out(c);
    s.cmd_arg1 = s.cmd_tab_arg1(c);
    s.cmd_arg2 = s.cmd_tab_arg2(c);
    s.cmd_arg3 = s.cmd_tab_arg3(c);
    s.cmd_real_arg = s.cmd_tab_real_arg(c);
    s.cmd_arg4 = s.cmd_tab_arg4(c);
  }
  // Daily and hourly record files, then the weather and reservoir outflow files, each back
  // before its first data record.
  rewind_record_files(s);
  rewind_weather_files(s);
  rewind_outflow_files(s);
}

}  // namespace vorn
