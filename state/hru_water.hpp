#pragma once
// HRU arrays, one value per HRU: identity, area and shape, the weather of the day with the weather
// generator's per-HRU state, canopy, snow, curve-number and runoff state, soil-profile summary
// values, percolation, lateral flow and drains, and the aquifers. Two arrays in this stretch run
// over other units: print_hru_ids (the HRUs printed) and rch_drainage_area (by reach number, and by
// subbasin number for the subbasin outlets, so it has an entry for every number up to the larger of
// max_subbasins and max_reaches).
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct HruWaterArrays {
  // Number of the subbasin that holds the HRU
  Array1<integer> hru_subbasin{"hru_subbasin"};
  // Position of the HRU within its subbasin, 1 to the subbasin's HRU count; no process reads it
  Array1<integer> hru_index_in_sub{"hru_index_in_sub"};
  // GIS code of the HRU's subbasin, printed in the HRU and impoundment output lines
  Array1<integer> hru_gis_code{"hru_gis_code"};
  // Management code from the HRU's management file, printed in the HRU and impoundment output lines
  Array1<integer> hru_mgt_code{"hru_mgt_code"};
  // Area of the HRU, km2 (subbasin area x hru_sub_area_frac)
  Array1<real> hru_area_km2{"hru_area_km2"};
  // Area of the HRU, ha (hru_area_km2 x 100); turns depths in mm into m3 and loads per ha into kg
  Array1<real> hru_area_ha{"hru_area_ha"};
  // Fraction of the subbasin area in the HRU
  Array1<real> hru_sub_area_frac{"hru_sub_area_frac"};
  // Fraction of the watershed area in the HRU; weight of the HRU in every basin sum
  Array1<real> hru_area_frac{"hru_area_frac"};
  // Average slope steepness, m/m
  Array1<real> hru_slope{"hru_slope"};
  // Average slope length, m
  Array1<real> hru_slope_length{"hru_slope_length"};
  // Slope length for lateral subsurface flow, m
  Array1<real> hru_lat_slope_length{"hru_lat_slope_length"};
  // Manning roughness coefficient for overland flow
  Array1<real> hru_overland_n{"hru_overland_n"};
  // Length of the tributary channel, km: the subbasin's value, replaced during set-up by the HRU's
  // share of it
  Array1<real> hru_trib_ch_length{"hru_trib_ch_length"};
  // Number of the HRU whose pothole receives this HRU's surface runoff; a pothole HRU holds its own
  // number
  Array1<integer> hru_pothole_hru{"hru_pothole_hru"};
  // Number of the HRU named on the second special-HRU line of the subbasin file; no process reads
  // it
  Array1<integer> hru_special2_hru{"hru_special2_hru"};
  // Number of the HRU named on the third special-HRU line of the subbasin file; no process reads it
  Array1<integer> hru_special3_hru{"hru_special3_hru"};
  // Coefficient that the subbasin reader derives from the width of the subbasin's tributary
  // channel; no process reads it
  Array1<real> hru_trib_width_coef{"hru_trib_width_coef"};
  // Value of line 16 of the HRU general file; no process reads it
  Array1<real> hru_reserved_l16{"hru_reserved_l16"};
  // Value of line 17 of the HRU general file; no process reads it
  Array1<real> hru_reserved_l17{"hru_reserved_l17"};
  // Numbers of the HRUs whose lines are written to the HRU output file; without a selection, 1 to
  // max_hrus
  Array1<integer> print_hru_ids{"print_hru_ids"};
  // Drainage area of the reach (indexed by reach number), km2; printed in every reach output line
  Array1<real> rch_drainage_area{"rch_drainage_area"};
  // Solar radiation of the day, measured or generated, MJ/m2
  Array1<real> hru_solar_rad{"hru_solar_rad"};
  // Largest possible solar radiation of the day, MJ/m2
  Array1<real> hru_max_solar_rad{"hru_max_solar_rad"};
  // Day length, h
  Array1<real> hru_day_length{"hru_day_length"};
  // Relative humidity of the day, fraction
  Array1<real> hru_rel_humidity{"hru_rel_humidity"};
  // State of the previous day for the generator's wet/dry chain: 1 dry, 2 wet (precipitation of at
  // least 0.1 mm); its starting value is 1
  Array1<integer> hru_wet_dry_state{"hru_wet_dry_state"};
  // Last uniform deviate of the rainfall-amount random stream, the first member of the next pair
  // for a normal deviate
  Array1<real> hru_rnd_prev_precip{"hru_rnd_prev_precip"};
  // The same for the maximum-temperature stream
  Array1<real> hru_rnd_prev_tmax{"hru_rnd_prev_tmax"};
  // The same for the minimum-temperature stream
  Array1<real> hru_rnd_prev_tmin{"hru_rnd_prev_tmin"};
  // The same for the solar-radiation stream
  Array1<real> hru_rnd_prev_solar{"hru_rnd_prev_solar"};
  // Largest amount of water the canopy can hold, mm
  Array1<real> hru_canopy_max{"hru_canopy_max"};
  // Water held on the canopy, mm
  Array1<real> hru_canopy_water{"hru_canopy_water"};
  // Snow water equivalent, mm; its first value is the subbasin's, copied to each of its HRUs
  Array1<real> hru_snow_water{"hru_snow_water"};
  // Snowpack temperature, deg C
  Array1<real> hru_snow_temp{"hru_snow_temp"};
  // Albedo of the moist soil surface
  Array1<real> hru_soil_albedo{"hru_soil_albedo"};
  // Curve number for moisture condition II
  Array1<real> hru_cn2{"hru_cn2"};
  // Curve number for moisture condition I, derived from the condition-II curve number in force (at
  // set-up, and again at each planting, harvest-and-kill and tillage)
  Array1<real> hru_cn1{"hru_cn1"};
  // Curve number for moisture condition III, derived from the condition-II curve number in force
  Array1<real> hru_cn3{"hru_cn3"};
  // Largest value of the retention parameter, mm
  Array1<real> hru_cn_smax{"hru_cn_smax"};
  // Retention parameter of the curve-number method driven by plant evapotranspiration, updated each
  // day, mm
  Array1<real> hru_cn_retention{"hru_cn_retention"};
  // Curve number of the day
  Array1<real> hru_cn_day{"hru_cn_day"};
  // Cumulative Green-Ampt infiltration at the last step of a wet day, carried into the next day, mm
  Array1<real> hru_ga_cum_infil{"hru_ga_cum_infil"};
  // Fraction of the surface-runoff lag storage released each day
  Array1<real> hru_surf_lag_frac{"hru_surf_lag_frac"};
  // Overland flow arriving from upstream, added to the day's water, mm
  Array1<real> hru_runon{"hru_runon"};
  // Combined soil-loss equation factor of the day (product of the HRU's erosion factors)
  Array1<real> hru_usle_factor{"hru_usle_factor"};
  // Sediment yield of the day after impoundments and filter strips, t
  Array1<real> hru_sed_yield{"hru_sed_yield"};
  // Water yield of the day (surface runoff to the channel + lateral flow + groundwater flow + tile
  // flow, not below 0), mm
  Array1<real> hru_wyld{"hru_wyld"};
  // Initial soil water as a fraction of field capacity
  Array1<real> hru_sw_init_frac{"hru_sw_init_frac"};
  // Soil evaporation compensation factor; the basin value unless the HRU file gives one
  Array1<real> hru_soil_evap_comp{"hru_soil_evap_comp"};
  // Plant uptake compensation factor; the basin value unless the HRU file gives one
  Array1<real> hru_plant_uptake_comp{"hru_plant_uptake_comp"};
  // Thickness-weighted mean porosity of the soil profile, fraction
  Array1<real> hru_soil_por_avg{"hru_soil_por_avg"};
  // Mean bulk density of the soil profile, Mg/m3
  Array1<real> hru_soil_bd_avg{"hru_soil_bd_avg"};
  // Rock fragment content of the top soil layer, %
  Array1<real> hru_rock_top{"hru_rock_top"};
  // Silt content of the top soil layer: % as read, a fraction once impoundment set-up has run
  Array1<real> hru_silt_top{"hru_silt_top"};
  // Fraction of the porosity from which anions are excluded
  Array1<real> hru_anion_excl{"hru_anion_excl"};
  // Residue cover of the soil surface at the start, kg/ha
  Array1<real> hru_residue_init{"hru_residue_init"};
  // Depth to the impervious layer, mm
  Array1<real> hru_impervious_depth{"hru_impervious_depth"};
  // Depth of the subsurface (tile) drains, mm
  Array1<real> hru_drain_depth{"hru_drain_depth"};
  // Lag time of the drain tiles, h
  Array1<real> hru_drain_lag{"hru_drain_lag"};
  // Soil layer that holds the drains; 0 without drains
  Array1<integer> hru_drain_layer{"hru_drain_layer"};
  // Water percolating out of the bottom soil layer today, mm
  Array1<real> hru_perc_bottom{"hru_perc_bottom"};
  // Lateral flow of the day, mm
  Array1<real> hru_latq{"hru_latq"};
  // Lateral-flow travel time in days as read; after set-up the fraction of the lateral-flow store
  // released per day
  Array1<real> hru_lat_ttime{"hru_lat_ttime"};
  // Sediment concentration of lateral and groundwater flow: read in mg/l, stored multiplied by
  // 0.001
  Array1<real> hru_lat_sed_conc{"hru_lat_sed_conc"};
  // Water stored in the shallow aquifer, mm
  Array1<real> hru_shallow_aq{"hru_shallow_aq"};
  // Water stored in the deep aquifer, mm
  Array1<real> hru_deep_aq{"hru_deep_aq"};
  // Recharge reaching the aquifers today after the delay, mm
  Array1<real> hru_gw_recharge{"hru_gw_recharge"};
  // Groundwater (base) flow of the day, mm
  Array1<real> hru_gwq{"hru_gwq"};
  // Depth of water in the shallow aquifer above which return flow occurs, mm
  Array1<real> hru_gwq_min{"hru_gwq_min"};
  // Revap coefficient (water moving from the shallow aquifer back to the root zone, as a multiple
  // of potential evapotranspiration)
  Array1<real> hru_revap_coef{"hru_revap_coef"};
  // Depth of water in the shallow aquifer above which revap occurs, mm
  Array1<real> hru_revap_min{"hru_revap_min"};
  // Fraction of the recharge that goes to the deep aquifer
  Array1<real> hru_deep_perc_frac{"hru_deep_perc_frac"};
  // Baseflow recession constant, 1/day
  Array1<real> hru_gw_alpha{"hru_gw_alpha"};
  // exp(-hru_gw_alpha); computed by the groundwater reader and again by the calibration framework
  // when it changes hru_gw_alpha
  Array1<real> hru_gw_alpha_exp{"hru_gw_alpha_exp"};
  // Groundwater delay time, days
  Array1<real> hru_gw_delay{"hru_gw_delay"};
  // Recharge delay factor exp(-1 / (hru_gw_delay + 0.000001)); computed by the groundwater reader
  // and again by the calibration framework when it changes hru_gw_delay
  Array1<real> hru_gw_delay_exp{"hru_gw_delay_exp"};
  // Specific yield of the shallow aquifer, m3/m3
  Array1<real> hru_gw_spec_yield{"hru_gw_spec_yield"};
  // Height of the water table in the shallow aquifer, m
  Array1<real> hru_gw_height{"hru_gw_height"};
  // Snapshot of hru_snow_water
  Array1<real> hru_snow_water_init{"hru_snow_water_init"};
  // Snapshot of hru_soil_water (soil water of the profile)
  Array1<real> hru_soil_water_init{"hru_soil_water_init"};
  // Snapshot of hru_surface_residue (residue on the soil surface)
  Array1<real> hru_surface_residue_init{"hru_surface_residue_init"};
  // Snapshot of hru_shallow_aq
  Array1<real> hru_shallow_aq_init{"hru_shallow_aq_init"};
  // Snapshot of hru_deep_aq
  Array1<real> hru_deep_aq_init{"hru_deep_aq_init"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  HruWaterArrays();
  ~HruWaterArrays();

  void allocate_hru_water(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_hru_water(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_hru_water(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.hru_subbasin);
    f(self.hru_index_in_sub);
    f(self.hru_gis_code);
    f(self.hru_mgt_code);
    f(self.hru_area_km2);
    f(self.hru_area_ha);
    f(self.hru_sub_area_frac);
    f(self.hru_area_frac);
    f(self.hru_slope);
    f(self.hru_slope_length);
    f(self.hru_lat_slope_length);
    f(self.hru_overland_n);
    f(self.hru_trib_ch_length);
    f(self.hru_pothole_hru);
    f(self.hru_special2_hru);
    f(self.hru_special3_hru);
    f(self.hru_trib_width_coef);
    f(self.hru_reserved_l16);
    f(self.hru_reserved_l17);
    f(self.print_hru_ids);
    f(self.rch_drainage_area);
    f(self.hru_solar_rad);
    f(self.hru_max_solar_rad);
    f(self.hru_day_length);
    f(self.hru_rel_humidity);
    f(self.hru_wet_dry_state);
    f(self.hru_rnd_prev_precip);
    f(self.hru_rnd_prev_tmax);
    f(self.hru_rnd_prev_tmin);
    f(self.hru_rnd_prev_solar);
    f(self.hru_canopy_max);
    f(self.hru_canopy_water);
    f(self.hru_snow_water);
    f(self.hru_snow_temp);
    f(self.hru_soil_albedo);
    f(self.hru_cn2);
    f(self.hru_cn1);
    f(self.hru_cn3);
    f(self.hru_cn_smax);
    f(self.hru_cn_retention);
    f(self.hru_cn_day);
    f(self.hru_ga_cum_infil);
    f(self.hru_surf_lag_frac);
    f(self.hru_runon);
    f(self.hru_usle_factor);
    f(self.hru_sed_yield);
    f(self.hru_wyld);
    f(self.hru_sw_init_frac);
    f(self.hru_soil_evap_comp);
    f(self.hru_plant_uptake_comp);
    f(self.hru_soil_por_avg);
    f(self.hru_soil_bd_avg);
    f(self.hru_rock_top);
    f(self.hru_silt_top);
    f(self.hru_anion_excl);
    f(self.hru_residue_init);
    f(self.hru_impervious_depth);
    f(self.hru_drain_depth);
    f(self.hru_drain_lag);
    f(self.hru_drain_layer);
    f(self.hru_perc_bottom);
    f(self.hru_latq);
    f(self.hru_lat_ttime);
    f(self.hru_lat_sed_conc);
    f(self.hru_shallow_aq);
    f(self.hru_deep_aq);
    f(self.hru_gw_recharge);
    f(self.hru_gwq);
    f(self.hru_gwq_min);
    f(self.hru_revap_coef);
    f(self.hru_revap_min);
    f(self.hru_deep_perc_frac);
    f(self.hru_gw_alpha);
    f(self.hru_gw_alpha_exp);
    f(self.hru_gw_delay);
    f(self.hru_gw_delay_exp);
    f(self.hru_gw_spec_yield);
    f(self.hru_gw_height);
    f(self.hru_snow_water_init);
    f(self.hru_soil_water_init);
    f(self.hru_surface_residue_init);
    f(self.hru_shallow_aq_init);
    f(self.hru_deep_aq_init);
  }
};

}  // namespace vorn
