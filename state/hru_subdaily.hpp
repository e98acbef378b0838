#pragma once
// Remaining HRU arrays: soil-profile totals and erosion factors, the day's weather, stresses,
// runoff and runoff nutrients, yearly application totals, the wetland state and the water table;
// and the arrays that hold a day by hour or by sub-daily time step. cur_precip_step holds the steps
// of the current HRU with element 1 kept at 0, the start of the day.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct HruSubdailyArrays {
  // Soil water of the profile at the start of the day (copy of hru_soil_water); mm
  Array1<real> hru_sw_start{"hru_sw_start"};
  // Plant residue on the soil surface; kg/ha
  Array1<real> hru_surface_residue{"hru_surface_residue"};
  // Potential crack volume of the soil as a fraction of the soil volume (soil file)
  Array1<real> hru_crack_vol_potential{"hru_crack_vol_potential"};
  // Number of soil layers of the HRU; bound of every layer loop
  Array1<integer> hru_layer_count{"hru_layer_count"};
  // Profile water at field capacity (sum over layers); mm
  Array1<real> hru_soil_fc{"hru_soil_fc"};
  // Profile water at saturation (sum over layers); mm
  Array1<real> hru_soil_sat{"hru_soil_sat"};
  // Profile water at wilting point (sum over layers); mm
  Array1<real> hru_soil_wp{"hru_soil_wp"};
  // Water content of the soil profile (sum over layers); mm
  Array1<real> hru_soil_water{"hru_soil_water"};
  // Maximum rooting depth of the soil profile; mm
  Array1<real> hru_root_depth_max{"hru_root_depth_max"};
  // Aeration (waterlogging) stress factor of the day, 1 = none; multiplies the water-stress factor
  Array1<real> hru_stress_aeration{"hru_stress_aeration"};
  // Nitrogen stress factor of the day, 1 = none
  Array1<real> hru_stress_n{"hru_stress_n"};
  // Phosphorus stress factor of the day, 1 = none
  Array1<real> hru_stress_p{"hru_stress_p"};
  // Temperature stress factor of the day, 1 = none
  Array1<real> hru_stress_temp{"hru_stress_temp"};
  // Water stress factor of the day, 1 = none
  Array1<real> hru_stress_water{"hru_stress_water"};
  // Precipitation of the day on the HRU (measured or generated, then adjusted); mm
  Array1<real> hru_precip{"hru_precip"};
  // Sum over the years after skip_years of the mixing efficiencies of the tillage and biological
  // mixing events; divided by the number of years at the end of the run
  Array1<real> out_hru_mixeff_aa{"out_hru_mixeff_aa"};
  // Surface runoff generated on the day, before lag; mm
  Array1<real> hru_surq{"hru_surq"};
  // Nitrate in surface runoff of the day; kg N/ha
  Array1<real> hru_surq_no3{"hru_surq_no3"};
  // Soluble phosphorus in surface runoff of the day; kg P/ha
  Array1<real> hru_surq_solp{"hru_surq_solp"};
  // Green-Ampt carry-over flag: 1 when the day's water on the soil surface (sum of cur_precip_step)
  // exceeded 12 mm, so that the next day's infiltration starts from wet soil; cleared when used
  Array1<integer> hru_ga_wet_flag{"hru_ga_wet_flag"};
  // Overland-flow time of concentration; h
  Array1<real> hru_tconc_overland{"hru_tconc_overland"};
  // N applied by automatic fertilisation in the current year; kg N/ha
  Array1<real> hru_auto_fert_n_year{"hru_auto_fert_n_year"};
  // P applied by automatic fertilisation in the current year; kg P/ha
  Array1<real> hru_auto_fert_p_year{"hru_auto_fert_p_year"};
  // N applied by continuous fertilisation in the current year; kg N/ha
  Array1<real> hru_cfrt_n_year{"hru_cfrt_n_year"};
  // P applied by continuous fertilisation in the current year; kg P/ha
  Array1<real> hru_cfrt_p_year{"hru_cfrt_p_year"};
  // Time of concentration (overland plus channel flow); h
  Array1<real> hru_tconc{"hru_tconc"};
  // Time to drain the soil to field capacity through the tile drains; h
  Array1<real> hru_drain_time{"hru_drain_time"};
  // N applied by scheduled fertiliser operations in the current year; kg N/ha
  Array1<real> hru_fert_n_year{"hru_fert_n_year"};
  // P applied by scheduled fertiliser operations in the current year; kg P/ha
  Array1<real> hru_fert_p_year{"hru_fert_p_year"};
  // Manure N deposited by grazing in the current year; kg N/ha
  Array1<real> hru_graze_n_year{"hru_graze_n_year"};
  // Manure P deposited by grazing in the current year; kg P/ha
  Array1<real> hru_graze_p_year{"hru_graze_p_year"};
  // Fraction of the tile-flow lag storage released per day (0 without a drain layer)
  Array1<real> hru_tile_lag_frac{"hru_tile_lag_frac"};
  // Amount taken from slot 4 of hru_subsurf_lag at the tile lag rate on the day and added back to
  // that slot the next day; mm
  Array1<real> hru_tile_lag_out{"hru_tile_lag_out"};
  // Minimum air temperature of the day; deg C
  Array1<real> hru_tmin{"hru_tmin"};
  // Maximum temperature of the day held by the hourly air-temperature function; deg C
  Array1<real> hru_tair_tmax_hold{"hru_tair_tmax_hold"};
  // Minimum temperature of the day held by the hourly air-temperature function; deg C
  Array1<real> hru_tair_tmin_hold{"hru_tair_tmin_hold"};
  // Mean air temperature of the day (elevation-band weighted); deg C
  Array1<real> hru_tmean{"hru_tmean"};
  // Mean air temperature of the previous day; deg C
  Array1<real> hru_tmean_prev{"hru_tmean_prev"};
  // Maximum air temperature of the day; deg C
  Array1<real> hru_tmax{"hru_tmax"};
  // Filter-strip trapping efficiency, 0..1 (0 without a strip)
  Array1<real> hru_filter_trap_eff{"hru_filter_trap_eff"};
  // Days of solids build-up on the impervious area since the last wash-off; days
  Array1<real> hru_urb_buildup_days{"hru_urb_buildup_days"};
  // Wind speed of the day (with pet_method 1), floored at 0.01; m/s
  Array1<real> hru_wind_speed{"hru_wind_speed"};
  // Urban land type number (index into the urban database)
  Array1<integer> hru_urban_type{"hru_urban_type"};
  // USLE soil erodibility factor K (soil file)
  Array1<real> hru_usle_k{"hru_usle_k"};
  // Time-invariant MUSLE factor (11.8 x K x P x LS x coarse-fragment factor)
  Array1<real> hru_musle_kpls{"hru_musle_kpls"};
  // USLE topographic factor LS
  Array1<real> hru_usle_ls{"hru_usle_ls"};
  // USLE support practice factor P (management file)
  Array1<real> hru_usle_p{"hru_usle_p"};
  // Water-table depth; m
  Array1<real> hru_wtab_depth{"hru_wtab_depth"};
  // Shallowest water-table depth (0); m
  Array1<real> hru_wtab_min_depth{"hru_wtab_min_depth"};
  // Deepest water-table depth (2.5); m
  Array1<real> hru_wtab_max_depth{"hru_wtab_max_depth"};
  // Chlorophyll-a held in the HRU's wetland; kg
  Array1<real> wet_chla{"wet_chla"};
  // Fraction of the HRU area that drains into the wetland; 0 = no wetland
  Array1<real> wet_drain_frac{"wet_drain_frac"};
  // Hydraulic conductivity of the wetland bottom; mm/h
  Array1<real> wet_bottom_k{"wet_bottom_k"};
  // Wetland surface area at the maximum water level; ha
  Array1<real> wet_max_area{"wet_max_area"};
  // Wetland volume at the maximum water level; m3 (read in 10^4 m3)
  Array1<real> wet_max_volume{"wet_max_volume"};
  // Nitrate held in the wetland that came with surface runoff; kg N
  Array1<real> wet_no3_surq{"wet_no3_surq"};
  // Nitrate held in the wetland that came with groundwater flow; kg N
  Array1<real> wet_no3_gw{"wet_no3_gw"};
  // Nitrate held in the wetland that came with lateral flow; kg N
  Array1<real> wet_no3_latq{"wet_no3_latq"};
  // Wetland surface area at the normal water level; ha
  Array1<real> wet_normal_area{"wet_normal_area"};
  // Equilibrium sediment concentration of the wetland water (read in mg/l, stored x 1e-6)
  Array1<real> wet_sed_normal_conc{"wet_sed_normal_conc"};
  // Wetland volume at the normal water level; m3 (read in 10^4 m3)
  Array1<real> wet_normal_volume{"wet_normal_volume"};
  // Organic N held in the wetland; kg N
  Array1<real> wet_orgn{"wet_orgn"};
  // Organic P held in the wetland; kg P
  Array1<real> wet_orgp{"wet_orgp"};
  // Mineral P attached to sediment held in the wetland; kg P
  Array1<real> wet_minp_sed{"wet_minp_sed"};
  // Secchi-disk depth of the wetland; m
  Array1<real> wet_secchi{"wet_secchi"};
  // Sediment concentration of the wetland water (read in mg/l, stored x 1e-6)
  Array1<real> wet_sed_conc{"wet_sed_conc"};
  // Soluble P held in the wetland that came with surface runoff; kg P
  Array1<real> wet_solp_surq{"wet_solp_surq"};
  // Soluble P held in the wetland; kg P
  Array1<real> wet_solp{"wet_solp"};
  // Water stored in the wetland; m3 (read in 10^4 m3)
  Array1<real> wet_volume{"wet_volume"};
  // Wetting-front matric potential for Green-Ampt infiltration; mm
  Array1<real> hru_ga_suction{"hru_ga_suction"};
  // Sum over the years after skip_years of the yearly harvested yield; t/ha
  Array1<real> out_hru_yld_aa{"out_hru_yld_aa"};
  // Crop yield harvested in the current year; t/ha
  Array1<real> hru_yield_year{"hru_yield_year"};
  // Fraction of the day's solar radiation in each hour (HRU, hour)
  Array2<real> hru_rad_hour_frac{"hru_rad_hour_frac"};
  // Precipitation of each hour of the day (HRU, hour); mm
  Array2<real> hru_precip_hour{"hru_precip_hour"};
  // Precipitation of each sub-daily time step of the day (HRU, step); mm
  Array2<real> hru_precip_step{"hru_precip_step"};
  // Precipitation reaching the current HRU's soil surface per time step of the day: element 1 holds
  // 0 (the start of the day), element k + 1 the water of step k, so that cumulative sums start at
  // time 0; mm
  Array1<real> cur_precip_step{"cur_precip_step"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  HruSubdailyArrays();
  ~HruSubdailyArrays();

  void allocate_hru_subdaily(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_hru_subdaily(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_hru_subdaily(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.hru_sw_start);
    f(self.hru_surface_residue);
    f(self.hru_crack_vol_potential);
    f(self.hru_layer_count);
    f(self.hru_soil_fc);
    f(self.hru_soil_sat);
    f(self.hru_soil_wp);
    f(self.hru_soil_water);
    f(self.hru_root_depth_max);
    f(self.hru_stress_aeration);
    f(self.hru_stress_n);
    f(self.hru_stress_p);
    f(self.hru_stress_temp);
    f(self.hru_stress_water);
    f(self.hru_precip);
    f(self.out_hru_mixeff_aa);
    f(self.hru_surq);
    f(self.hru_surq_no3);
    f(self.hru_surq_solp);
    f(self.hru_ga_wet_flag);
    f(self.hru_tconc_overland);
    f(self.hru_auto_fert_n_year);
    f(self.hru_auto_fert_p_year);
    f(self.hru_cfrt_n_year);
    f(self.hru_cfrt_p_year);
    f(self.hru_tconc);
    f(self.hru_drain_time);
    f(self.hru_fert_n_year);
    f(self.hru_fert_p_year);
    f(self.hru_graze_n_year);
    f(self.hru_graze_p_year);
    f(self.hru_tile_lag_frac);
    f(self.hru_tile_lag_out);
    f(self.hru_tmin);
    f(self.hru_tair_tmax_hold);
    f(self.hru_tair_tmin_hold);
    f(self.hru_tmean);
    f(self.hru_tmean_prev);
    f(self.hru_tmax);
    f(self.hru_filter_trap_eff);
    f(self.hru_urb_buildup_days);
    f(self.hru_wind_speed);
    f(self.hru_urban_type);
    f(self.hru_usle_k);
    f(self.hru_musle_kpls);
    f(self.hru_usle_ls);
    f(self.hru_usle_p);
    f(self.hru_wtab_depth);
    f(self.hru_wtab_min_depth);
    f(self.hru_wtab_max_depth);
    f(self.wet_chla);
    f(self.wet_drain_frac);
    f(self.wet_bottom_k);
    f(self.wet_max_area);
    f(self.wet_max_volume);
    f(self.wet_no3_surq);
    f(self.wet_no3_gw);
    f(self.wet_no3_latq);
    f(self.wet_normal_area);
    f(self.wet_sed_normal_conc);
    f(self.wet_normal_volume);
    f(self.wet_orgn);
    f(self.wet_orgp);
    f(self.wet_minp_sed);
    f(self.wet_secchi);
    f(self.wet_sed_conc);
    f(self.wet_solp_surq);
    f(self.wet_solp);
    f(self.wet_volume);
    f(self.hru_ga_suction);
    f(self.out_hru_yld_aa);
    f(self.hru_yield_year);
    f(self.hru_rad_hour_frac);
    f(self.hru_precip_hour);
    f(self.hru_precip_step);
    f(self.cur_precip_step);
  }
};

}  // namespace vorn
