#include "state/hru_water.hpp"

#include <algorithm>

namespace vorn {

HruWaterArrays::HruWaterArrays() = default;
HruWaterArrays::~HruWaterArrays() = default;

void HruWaterArrays::allocate_hru_water(const Dimensions& d) {
  // Written at reach numbers and at subbasin numbers: room for both.
  const integer subbasin_or_reach = std::max(d.max_subbasins, d.max_reaches);
  hru_subbasin.allocate(d.max_hrus);
  hru_index_in_sub.allocate(d.max_hrus);
  hru_gis_code.allocate(d.max_hrus);
  hru_mgt_code.allocate(d.max_hrus);
  hru_area_km2.allocate(d.max_hrus);
  hru_area_ha.allocate(d.max_hrus);
  hru_sub_area_frac.allocate(d.max_hrus);
  hru_area_frac.allocate(d.max_hrus);
  hru_slope.allocate(d.max_hrus);
  hru_slope_length.allocate(d.max_hrus);
  hru_lat_slope_length.allocate(d.max_hrus);
  hru_overland_n.allocate(d.max_hrus);
  hru_trib_ch_length.allocate(d.max_hrus);
  hru_pothole_hru.allocate(d.max_hrus);
  hru_special2_hru.allocate(d.max_hrus);
  hru_special3_hru.allocate(d.max_hrus);
  hru_trib_width_coef.allocate(d.max_hrus);
  hru_reserved_l16.allocate(d.max_hrus);
  hru_reserved_l17.allocate(d.max_hrus);
  print_hru_ids.allocate(d.max_print_hrus);
  rch_drainage_area.allocate(subbasin_or_reach);
  hru_solar_rad.allocate(d.max_hrus);
  hru_max_solar_rad.allocate(d.max_hrus);
  hru_day_length.allocate(d.max_hrus);
  hru_rel_humidity.allocate(d.max_hrus);
  hru_wet_dry_state.allocate(d.max_hrus);
  hru_rnd_prev_precip.allocate(d.max_hrus);
  hru_rnd_prev_tmax.allocate(d.max_hrus);
  hru_rnd_prev_tmin.allocate(d.max_hrus);
  hru_rnd_prev_solar.allocate(d.max_hrus);
  hru_canopy_max.allocate(d.max_hrus);
  hru_canopy_water.allocate(d.max_hrus);
  hru_snow_water.allocate(d.max_hrus);
  hru_snow_temp.allocate(d.max_hrus);
  hru_soil_albedo.allocate(d.max_hrus);
  hru_cn2.allocate(d.max_hrus);
  hru_cn1.allocate(d.max_hrus);
  hru_cn3.allocate(d.max_hrus);
  hru_cn_smax.allocate(d.max_hrus);
  hru_cn_retention.allocate(d.max_hrus);
  hru_cn_day.allocate(d.max_hrus);
  hru_ga_cum_infil.allocate(d.max_hrus);
  hru_surf_lag_frac.allocate(d.max_hrus);
  hru_runon.allocate(d.max_hrus);
  hru_usle_factor.allocate(d.max_hrus);
  hru_sed_yield.allocate(d.max_hrus);
  hru_wyld.allocate(d.max_hrus);
  hru_sw_init_frac.allocate(d.max_hrus);
  hru_soil_evap_comp.allocate(d.max_hrus);
  hru_plant_uptake_comp.allocate(d.max_hrus);
  hru_soil_por_avg.allocate(d.max_hrus);
  hru_soil_bd_avg.allocate(d.max_hrus);
  hru_rock_top.allocate(d.max_hrus);
  hru_silt_top.allocate(d.max_hrus);
  hru_anion_excl.allocate(d.max_hrus);
  hru_residue_init.allocate(d.max_hrus);
  hru_impervious_depth.allocate(d.max_hrus);
  hru_drain_depth.allocate(d.max_hrus);
  hru_drain_lag.allocate(d.max_hrus);
  hru_drain_layer.allocate(d.max_hrus);
  hru_perc_bottom.allocate(d.max_hrus);
  hru_latq.allocate(d.max_hrus);
  hru_lat_ttime.allocate(d.max_hrus);
  hru_lat_sed_conc.allocate(d.max_hrus);
  hru_shallow_aq.allocate(d.max_hrus);
  hru_deep_aq.allocate(d.max_hrus);
  hru_gw_recharge.allocate(d.max_hrus);
  hru_gwq.allocate(d.max_hrus);
  hru_gwq_min.allocate(d.max_hrus);
  hru_revap_coef.allocate(d.max_hrus);
  hru_revap_min.allocate(d.max_hrus);
  hru_deep_perc_frac.allocate(d.max_hrus);
  hru_gw_alpha.allocate(d.max_hrus);
  hru_gw_alpha_exp.allocate(d.max_hrus);
  hru_gw_delay.allocate(d.max_hrus);
  hru_gw_delay_exp.allocate(d.max_hrus);
  hru_gw_spec_yield.allocate(d.max_hrus);
  hru_gw_height.allocate(d.max_hrus);
  hru_snow_water_init.allocate(d.max_hrus);
  hru_soil_water_init.allocate(d.max_hrus);
  hru_surface_residue_init.allocate(d.max_hrus);
  hru_shallow_aq_init.allocate(d.max_hrus);
  hru_deep_aq_init.allocate(d.max_hrus);
}

}  // namespace vorn
