#pragma once
// Arrays of the subbasins: weather gauges, latitude and climate-change adjustments, the channel
// arrays (row 1 the tributary channel of a subbasin, row 2 the main channel of the reach with that
// number), elevation bands, weather-generator statistics by month, forecast statistics by forecast
// region, the day's sums over the subbasin's HRUs, unit-hydrograph ordinates and the subbasin
// output accumulators.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct SubbasinArrays {
  // Revap coefficient of the reach's bank storage: the groundwater revap coefficient of the last
  // HRU read in the subbasin, by reach number
  Array1<real> ch_bank_revap_coef{"ch_bank_revap_coef"};
  // Atmospheric CO2 concentration, ppmv
  Array1<real> sub_co2{"sub_co2"};
  // Shortest day length of the year at the subbasin's latitude, hours
  Array1<real> sub_min_day_length{"sub_min_day_length"};
  // Forecast region of the subbasin
  Array1<integer> sub_fcst_region{"sub_fcst_region"};
  // Coefficient of the Hargreaves potential-evapotranspiration equation
  Array1<real> sub_hargreaves_coef{"sub_hargreaves_coef"};
  // Work buffer of the hourly unit-hydrograph convolution: 24 hours of runoff spread over up to 24
  // + 49 hours
  Array1<real> uh_flow_scratch{"uh_flow_scratch"};
  // Convolved runoff that falls after hour 24, added to the next day's hourly runoff
  Array1<real> uh_flow_carryover{"uh_flow_carryover"};
  // Number of the subbasin's first HRU; the HRUs of a subbasin are numbered consecutively
  Array1<integer> sub_first_hru{"sub_first_hru"};
  // Number of HRUs in the subbasin
  Array1<integer> sub_hru_count{"sub_hru_count"};
  // Relative-humidity gauge of the subbasin (column of the humidity file)
  Array1<integer> sub_humid_gauge{"sub_humid_gauge"};
  // Annual-rainfall class of the subbasin for the urban load regression: 1, 2 above 508 mm, 3 above
  // 1016 mm
  Array1<integer> sub_precip_region{"sub_precip_region"};
  // Precipitation gauge of the subbasin (column across the precipitation files)
  Array1<integer> sub_precip_gauge{"sub_precip_gauge"};
  // Solar-radiation gauge of the subbasin (column of the solar file)
  Array1<integer> sub_solar_gauge{"sub_solar_gauge"};
  // Number of unit-hydrograph ordinates of the subbasin
  Array1<integer> sub_uh_count{"sub_uh_count"};
  // Temperature gauge of the subbasin
  Array1<integer> sub_temp_gauge{"sub_temp_gauge"};
  // Wind-speed gauge of the subbasin (column of the wind file)
  Array1<integer> sub_wind_gauge{"sub_wind_gauge"};
  // Cosine of the subbasin's latitude
  Array1<real> sub_lat_cos{"sub_lat_cos"};
  // Sine of the subbasin's latitude
  Array1<real> sub_lat_sin{"sub_lat_sin"};
  // Average number of days with precipitation in a year (the sum of the 12 monthly counts of the
  // weather-generator statistics)
  Array1<real> sub_precip_days_yr{"sub_precip_days_yr"};
  // Annual heat units of the subbasin above 0 degrees C, degree-days
  Array1<real> sub_heat_units_annual{"sub_heat_units_annual"};
  // Precipitation lapse rate: mm per km as read, divided by sub_precip_days_yr
  Array1<real> sub_precip_lapse{"sub_precip_lapse"};
  // Ammonium concentration in rain, mg N/L
  Array1<real> sub_rain_nh4_conc{"sub_rain_nh4_conc"};
  // Nitrate concentration in rain, mg N/L
  Array1<real> sub_rain_no3_conc{"sub_rain_no3_conc"};
  // Day's less-persistent bacteria leaving the subbasin, count/ha
  Array1<real> sub_bact_lp{"sub_bact_lp"};
  // Day's persistent bacteria leaving the subbasin, count/ha
  Array1<real> sub_bact_p{"sub_bact_p"};
  // Day's area-weighted bulk density of the top soil layer of the subbasin's HRUs, Mg/m3
  Array1<real> sub_bd_layer1{"sub_bd_layer1"};
  // Day's CBOD load of the subbasin, kg
  Array1<real> sub_cbod{"sub_cbod"};
  // Day's chlorophyll-a load of the subbasin, kg
  Array1<real> sub_chla{"sub_chla"};
  // Day's dissolved-oxygen load of the subbasin, kg
  Array1<real> sub_do{"sub_do"};
  // Mean elevation of the subbasin, m
  Array1<real> sub_elevation{"sub_elevation"};
  // Day's actual evapotranspiration of the subbasin, mm
  Array1<real> sub_et{"sub_et"};
  // Fraction of the basin area in the subbasin
  Array1<real> sub_area_frac{"sub_area_frac"};
  // Day's nitrate in groundwater flow, kg N/ha
  Array1<real> sub_no3_gwq{"sub_no3_gwq"};
  // Day's soluble P in groundwater flow, kg P/ha
  Array1<real> sub_solp_gwq{"sub_solp_gwq"};
  // Day's groundwater flow, mm
  Array1<real> sub_gwq{"sub_gwq"};
  // Drainage area of the subbasin, km2
  Array1<real> sub_area_km2{"sub_area_km2"};
  // Latitude of the subbasin, degrees
  Array1<real> sub_latitude{"sub_latitude"};
  // Day's lateral flow, mm
  Array1<real> sub_latq{"sub_latq"};
  // Day's nitrate in lateral flow, kg N/ha
  Array1<real> sub_no3_latq{"sub_no3_latq"};
  // Per-subbasin value of the day that the daily reset sets to 0 and the subbasin summation divides
  // by the subbasin's area fraction; no process reads it
  Array1<real> sub_spare_daily{"sub_spare_daily"};
  // Day's area-weighted active mineral P of the top soil layer, kg P/ha
  Array1<real> sub_minp_act_layer1{"sub_minp_act_layer1"};
  // Day's area-weighted stable mineral P of the top soil layer, kg P/ha
  Array1<real> sub_minp_sta_layer1{"sub_minp_sta_layer1"};
  // Day's nitrate in surface runoff, kg N/ha
  Array1<real> sub_no3_surq{"sub_no3_surq"};
  // Day's area-weighted organic N of the top soil layer, kg N/ha
  Array1<real> sub_orgn_layer1{"sub_orgn_layer1"};
  // Day's area-weighted organic P of the top soil layer, kg P/ha
  Array1<real> sub_orgp_layer1{"sub_orgp_layer1"};
  // Day's potential evapotranspiration, mm
  Array1<real> sub_pet{"sub_pet"};
  // Day's water reaching the soil surface, mm
  Array1<real> sub_precip_soil{"sub_precip_soil"};
  // Day's surface runoff reaching the channel, mm
  Array1<real> sub_runoff_to_channel{"sub_runoff_to_channel"};
  // Day's stable mineral P on sediment, kg P/ha
  Array1<real> sub_sedp_stable{"sub_sedp_stable"};
  // Day's active mineral P on sediment, kg P/ha
  Array1<real> sub_sedp_active{"sub_sedp_active"};
  // Day's sediment yield, t
  Array1<real> sub_sed_yield{"sub_sed_yield"};
  // Day's percolation below the soil profile, mm
  Array1<real> sub_perc{"sub_perc"};
  // Day's snowmelt, mm
  Array1<real> sub_snomelt{"sub_snomelt"};
  // Day's soluble P in surface runoff, kg P/ha
  Array1<real> sub_solp_surq{"sub_solp_surq"};
  // Day's soluble load of the routed pesticide, mg
  Array1<real> sub_solpst{"sub_solpst"};
  // Day's sorbed load of the routed pesticide, mg
  Array1<real> sub_sorpst{"sub_sorpst"};
  // Day's precipitation, mm
  Array1<real> sub_precip{"sub_precip"};
  // Day's soil water at field capacity, mm
  Array1<real> sub_sw_fc{"sub_sw_fc"};
  // Day's surface runoff generated, mm
  Array1<real> sub_surq_gen{"sub_surq_gen"};
  // Day's soil water content, mm
  Array1<real> sub_sw{"sub_sw"};
  // Time of concentration of the subbasin, hours
  Array1<real> sub_tconc{"sub_tconc"};
  // Day's transmission losses, mm
  Array1<real> sub_tloss{"sub_tloss"};
  // Day's water temperature of the subbasin outflow, degrees C
  Array1<real> sub_water_temp{"sub_water_temp"};
  // Day's water yield, mm
  Array1<real> sub_wyld{"sub_wyld"};
  // Day's organic N on sediment, kg N/ha
  Array1<real> sub_orgn{"sub_orgn"};
  // Day's organic P on sediment, kg P/ha
  Array1<real> sub_orgp{"sub_orgp"};
  // Fraction of the basin area in the subbasin's land HRUs
  Array1<real> sub_land_frac{"sub_land_frac"};
  // GIS code of the subbasin from its subbasin command line, printed in output.rch and output.sub
  Array1<integer> sub_gis_code{"sub_gis_code"};
  // Temperature lapse rate, degrees C per km
  Array1<real> sub_temp_lapse{"sub_temp_lapse"};
  // Average annual air temperature, degrees C
  Array1<real> sub_tmean_annual{"sub_tmean_annual"};
  // Day's area-weighted combined USLE factor of the subbasin's HRUs
  Array1<real> sub_usle_factor{"sub_usle_factor"};
  // Elevation of the weather-generator station, m
  Array1<real> wgn_elevation{"wgn_elevation"};
  // Latitude of the weather-generator station, degrees
  Array1<real> wgn_latitude{"wgn_latitude"};
  // Per pesticide in use and subbasin, a value of the day that the daily reset sets to 0; read only
  // by the subbasin mode of the pesticide sediment-transport routine, which the subbasin day does
  // not use
  Array2<real> sub_pst_layer1{"sub_pst_layer1"};
  // Climate-change adjustment by month: fraction added to relative humidity
  Array2<real> sub_cc_humid_add{"sub_cc_humid_add"};
  // Climate-change adjustment by month: MJ/m2/day added to solar radiation
  Array2<real> sub_cc_rad_add{"sub_cc_rad_add"};
  // Climate-change adjustment by month: percent change of rain
  Array2<real> sub_cc_precip_pct{"sub_cc_precip_pct"};
  // Climate-change adjustment by month: degrees C added to air temperature
  Array2<real> sub_cc_temp_add{"sub_cc_temp_add"};
  // Day's hourly surface runoff of the subbasin when routing is hourly, mm
  Array2<real> sub_surq_hourly{"sub_surq_hourly"};
  // Day's hourly water temperature of the subbasin runoff when routing is hourly, degrees C
  Array2<real> sub_water_temp_hr{"sub_water_temp_hr"};
  // Unit-hydrograph ordinates of the subbasin for hourly runoff, summing to 1
  Array2<real> sub_uh_ordinates{"sub_uh_ordinates"};
  // Effective hydraulic conductivity of the channel bed, mm/h: 1 tributary channel, by subbasin; 2
  // main channel, by reach number
  Array2<real> ch_hyd_cond{"ch_hyd_cond"};
  // Manning's roughness coefficient: 1 tributary channel, 2 main channel
  Array2<real> ch_manning_n{"ch_manning_n"};
  // Channel slope, m/m: 1 tributary channel, 2 main channel (lowered by channel degradation)
  Array2<real> ch_slope{"ch_slope"};
  // Bankfull channel width, m: 1 tributary channel, 2 main channel (widened by channel degradation)
  Array2<real> ch_width{"ch_width"};
  // Elevation of each elevation band, m
  Array2<real> sub_band_elev{"sub_band_elev"};
  // Fraction of the subbasin area in each elevation band
  Array2<real> sub_band_frac{"sub_band_frac"};
  // Mean fraction of the day's rain falling in its wettest half hour, by month
  Array2<real> wgn_halfhr_alpha{"wgn_halfhr_alpha"};
  // Mean dew-point temperature by month, degrees C
  Array2<real> wgn_dewpoint{"wgn_dewpoint"};
  // Correction factor on generated skewed-distribution rain amounts, by month
  Array2<real> wgn_precip_adj{"wgn_precip_adj"};
  // Mean daily solar radiation by month, MJ/m2/day
  Array2<real> wgn_solar_mean{"wgn_solar_mean"};
  // Mean daily minimum air temperature by month, degrees C
  Array2<real> wgn_tmin_mean{"wgn_tmin_mean"};
  // Mean daily maximum air temperature by month, degrees C
  Array2<real> wgn_tmax_mean{"wgn_tmax_mean"};
  // Standard deviation of the daily minimum temperature by month, degrees C
  Array2<real> wgn_tmin_sd{"wgn_tmin_sd"};
  // Standard deviation of the daily maximum temperature by month, degrees C
  Array2<real> wgn_tmax_sd{"wgn_tmax_sd"};
  // Mean daily wind speed by month, m/s
  Array2<real> wgn_wind_mean{"wgn_wind_mean"};
  // Wet-day precipitation statistics by month: 1 mean amount per wet day, 2 standard deviation, 3
  // skew coefficient; mm
  Array3<real> wgn_precip_stats{"wgn_precip_stats"};
  // Wet-day probabilities by month: 1 wet day after a dry day, 2 wet day after a wet day, 3
  // fraction of wet days
  Array3<real> wgn_wet_prob{"wgn_wet_prob"};
  // Forecast-period mean daily minimum temperature by month and forecast region, degrees C
  Array2<real> fcst_tmin_mean{"fcst_tmin_mean"};
  // Forecast-period mean daily maximum temperature by month and forecast region, degrees C
  Array2<real> fcst_tmax_mean{"fcst_tmax_mean"};
  // Forecast-period standard deviation of the daily minimum temperature, degrees C
  Array2<real> fcst_tmin_sd{"fcst_tmin_sd"};
  // Forecast-period standard deviation of the daily maximum temperature, degrees C
  Array2<real> fcst_tmax_sd{"fcst_tmax_sd"};
  // Forecast-period wet-day precipitation statistics by month and forecast region, as
  // wgn_precip_stats
  Array3<real> fcst_precip_stats{"fcst_precip_stats"};
  // Forecast-period wet-day probabilities by month and forecast region, as wgn_wet_prob
  Array3<real> fcst_wet_prob{"fcst_wet_prob"};
  // Snapshot of wgn_tmin_mean
  Array2<real> wgn_tmin_mean_init{"wgn_tmin_mean_init"};
  // Snapshot of wgn_tmax_mean
  Array2<real> wgn_tmax_mean_init{"wgn_tmax_mean_init"};
  // Snapshot of wgn_tmin_sd
  Array2<real> wgn_tmin_sd_init{"wgn_tmin_sd_init"};
  // Snapshot of wgn_tmax_sd
  Array2<real> wgn_tmax_sd_init{"wgn_tmax_sd_init"};
  // Snapshot of wgn_precip_stats
  Array3<real> wgn_precip_stats_init{"wgn_precip_stats_init"};
  // Snapshot of wgn_wet_prob
  Array3<real> wgn_wet_prob_init{"wgn_wet_prob_init"};
  // Subbasin output sums of the month; 17 slots in the order of the monthly subbasin table (the
  // owner maps them to the output.sub columns)
  Array2<real> out_sub_mon{"out_sub_mon"};
  // Subbasin output sums over the years after the skip years, slots as out_sub_mon; divided into
  // averages at the end of the run
  Array2<real> out_sub_aa{"out_sub_aa"};
  // Subbasin output sums of the year, slots as out_sub_mon
  Array2<real> out_sub_yr{"out_sub_yr"};
  // Codes (1 to 17) of the subbasin output variables to print, in print order; 15 are read from
  // "file.cio"
  Array1<integer> print_sub_cols{"print_sub_cols"};
  // Character position at which the column of subbasin output variable k starts in a line of
  // output.sub; the heading routine sets it and writes it with the column's heading to sub.dat
  Array1<integer> out_sub_headings{"out_sub_headings"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  SubbasinArrays();
  ~SubbasinArrays();

  void allocate_subbasin(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_subbasin(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_subbasin(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.ch_bank_revap_coef);
    f(self.sub_co2);
    f(self.sub_min_day_length);
    f(self.sub_fcst_region);
    f(self.sub_hargreaves_coef);
    f(self.uh_flow_scratch);
    f(self.uh_flow_carryover);
    f(self.sub_first_hru);
    f(self.sub_hru_count);
    f(self.sub_humid_gauge);
    f(self.sub_precip_region);
    f(self.sub_precip_gauge);
    f(self.sub_solar_gauge);
    f(self.sub_uh_count);
    f(self.sub_temp_gauge);
    f(self.sub_wind_gauge);
    f(self.sub_lat_cos);
    f(self.sub_lat_sin);
    f(self.sub_precip_days_yr);
    f(self.sub_heat_units_annual);
    f(self.sub_precip_lapse);
    f(self.sub_rain_nh4_conc);
    f(self.sub_rain_no3_conc);
    f(self.sub_bact_lp);
    f(self.sub_bact_p);
    f(self.sub_bd_layer1);
    f(self.sub_cbod);
    f(self.sub_chla);
    f(self.sub_do);
    f(self.sub_elevation);
    f(self.sub_et);
    f(self.sub_area_frac);
    f(self.sub_no3_gwq);
    f(self.sub_solp_gwq);
    f(self.sub_gwq);
    f(self.sub_area_km2);
    f(self.sub_latitude);
    f(self.sub_latq);
    f(self.sub_no3_latq);
    f(self.sub_spare_daily);
    f(self.sub_minp_act_layer1);
    f(self.sub_minp_sta_layer1);
    f(self.sub_no3_surq);
    f(self.sub_orgn_layer1);
    f(self.sub_orgp_layer1);
    f(self.sub_pet);
    f(self.sub_precip_soil);
    f(self.sub_runoff_to_channel);
    f(self.sub_sedp_stable);
    f(self.sub_sedp_active);
    f(self.sub_sed_yield);
    f(self.sub_perc);
    f(self.sub_snomelt);
    f(self.sub_solp_surq);
    f(self.sub_solpst);
    f(self.sub_sorpst);
    f(self.sub_precip);
    f(self.sub_sw_fc);
    f(self.sub_surq_gen);
    f(self.sub_sw);
    f(self.sub_tconc);
    f(self.sub_tloss);
    f(self.sub_water_temp);
    f(self.sub_wyld);
    f(self.sub_orgn);
    f(self.sub_orgp);
    f(self.sub_land_frac);
    f(self.sub_gis_code);
    f(self.sub_temp_lapse);
    f(self.sub_tmean_annual);
    f(self.sub_usle_factor);
    f(self.wgn_elevation);
    f(self.wgn_latitude);
    f(self.sub_pst_layer1);
    f(self.sub_cc_humid_add);
    f(self.sub_cc_rad_add);
    f(self.sub_cc_precip_pct);
    f(self.sub_cc_temp_add);
    f(self.sub_surq_hourly);
    f(self.sub_water_temp_hr);
    f(self.sub_uh_ordinates);
    f(self.ch_hyd_cond);
    f(self.ch_manning_n);
    f(self.ch_slope);
    f(self.ch_width);
    f(self.sub_band_elev);
    f(self.sub_band_frac);
    f(self.wgn_halfhr_alpha);
    f(self.wgn_dewpoint);
    f(self.wgn_precip_adj);
    f(self.wgn_solar_mean);
    f(self.wgn_tmin_mean);
    f(self.wgn_tmax_mean);
    f(self.wgn_tmin_sd);
    f(self.wgn_tmax_sd);
    f(self.wgn_wind_mean);
    f(self.wgn_precip_stats);
    f(self.wgn_wet_prob);
    f(self.fcst_tmin_mean);
    f(self.fcst_tmax_mean);
    f(self.fcst_tmin_sd);
    f(self.fcst_tmax_sd);
    f(self.fcst_precip_stats);
    f(self.fcst_wet_prob);
    f(self.wgn_tmin_mean_init);
    f(self.wgn_tmax_mean_init);
    f(self.wgn_tmin_sd_init);
    f(self.wgn_tmax_sd_init);
    f(self.wgn_precip_stats_init);
    f(self.wgn_wet_prob_init);
    f(self.out_sub_mon);
    f(self.out_sub_aa);
    f(self.out_sub_yr);
    f(self.print_sub_cols);
    f(self.out_sub_headings);
  }
};

}  // namespace vorn
