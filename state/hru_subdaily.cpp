#include "state/hru_subdaily.hpp"

namespace vorn {

HruSubdailyArrays::HruSubdailyArrays() = default;
HruSubdailyArrays::~HruSubdailyArrays() = default;

void HruSubdailyArrays::allocate_hru_subdaily(const Dimensions& d) {
  hru_sw_start.allocate(d.max_hrus);
  hru_surface_residue.allocate(d.max_hrus);
  hru_crack_vol_potential.allocate(d.max_hrus);
  hru_layer_count.allocate(d.max_hrus);
  hru_soil_fc.allocate(d.max_hrus);
  hru_soil_sat.allocate(d.max_hrus);
  hru_soil_wp.allocate(d.max_hrus);
  hru_soil_water.allocate(d.max_hrus);
  hru_root_depth_max.allocate(d.max_hrus);
  hru_stress_aeration.allocate(d.max_hrus);
  hru_stress_n.allocate(d.max_hrus);
  hru_stress_p.allocate(d.max_hrus);
  hru_stress_temp.allocate(d.max_hrus);
  hru_stress_water.allocate(d.max_hrus);
  hru_precip.allocate(d.max_hrus);
  out_hru_mixeff_aa.allocate(d.max_hrus);
  hru_surq.allocate(d.max_hrus);
  hru_surq_no3.allocate(d.max_hrus);
  hru_surq_solp.allocate(d.max_hrus);
  hru_ga_wet_flag.allocate(d.max_hrus);
  hru_tconc_overland.allocate(d.max_hrus);
  hru_auto_fert_n_year.allocate(d.max_hrus);
  hru_auto_fert_p_year.allocate(d.max_hrus);
  hru_cfrt_n_year.allocate(d.max_hrus);
  hru_cfrt_p_year.allocate(d.max_hrus);
  hru_tconc.allocate(d.max_hrus);
  hru_drain_time.allocate(d.max_hrus);
  hru_fert_n_year.allocate(d.max_hrus);
  hru_fert_p_year.allocate(d.max_hrus);
  hru_graze_n_year.allocate(d.max_hrus);
  hru_graze_p_year.allocate(d.max_hrus);
  hru_tile_lag_frac.allocate(d.max_hrus);
  hru_tile_lag_out.allocate(d.max_hrus);
  hru_tmin.allocate(d.max_hrus);
  hru_tair_tmax_hold.allocate(d.max_hrus);
  hru_tair_tmin_hold.allocate(d.max_hrus);
  hru_tmean.allocate(d.max_hrus);
  hru_tmean_prev.allocate(d.max_hrus);
  hru_tmax.allocate(d.max_hrus);
  hru_filter_trap_eff.allocate(d.max_hrus);
  hru_urb_buildup_days.allocate(d.max_hrus);
  hru_wind_speed.allocate(d.max_hrus);
  hru_urban_type.allocate(d.max_hrus);
  hru_usle_k.allocate(d.max_hrus);
  hru_musle_kpls.allocate(d.max_hrus);
  hru_usle_ls.allocate(d.max_hrus);
  hru_usle_p.allocate(d.max_hrus);
  hru_wtab_depth.allocate(d.max_hrus);
  hru_wtab_min_depth.allocate(d.max_hrus);
  hru_wtab_max_depth.allocate(d.max_hrus);
  wet_chla.allocate(d.max_hrus);
  wet_drain_frac.allocate(d.max_hrus);
  wet_bottom_k.allocate(d.max_hrus);
  wet_max_area.allocate(d.max_hrus);
  wet_max_volume.allocate(d.max_hrus);
  wet_no3_surq.allocate(d.max_hrus);
  wet_no3_gw.allocate(d.max_hrus);
  wet_no3_latq.allocate(d.max_hrus);
  wet_normal_area.allocate(d.max_hrus);
  wet_sed_normal_conc.allocate(d.max_hrus);
  wet_normal_volume.allocate(d.max_hrus);
  wet_orgn.allocate(d.max_hrus);
  wet_orgp.allocate(d.max_hrus);
  wet_minp_sed.allocate(d.max_hrus);
  wet_secchi.allocate(d.max_hrus);
  wet_sed_conc.allocate(d.max_hrus);
  wet_solp_surq.allocate(d.max_hrus);
  wet_solp.allocate(d.max_hrus);
  wet_volume.allocate(d.max_hrus);
  hru_ga_suction.allocate(d.max_hrus);
  out_hru_yld_aa.allocate(d.max_hrus);
  hru_yield_year.allocate(d.max_hrus);
  hru_rad_hour_frac.allocate(d.max_hrus, 24);
  hru_precip_hour.allocate(d.max_hrus, 24);
  hru_precip_step.allocate(d.max_hrus, d.max_steps_per_day);
  cur_precip_step.allocate(d.max_steps_per_day + 1);
}

}  // namespace vorn
