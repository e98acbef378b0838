#pragma once
// Arrays of the point-source record files, the run's date and time, the weather gauges and the
// reaches (channel parameters, stream water quality, reach state and the reach output
// accumulators). Several reach arrays are sized by max_subbasins because a reach is numbered like
// the subbasin whose main channel it is.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct RecordGaugeReachArrays {
  // Per hourly record file, in command order: 1 until the file has been positioned on the first
  // simulated day, then 0
  Array1<integer> rechour_first{"rechour_first"};
  // The same per daily record file
  Array1<integer> recday_first{"recday_first"};
  // Local date and time of the run, set at start-up right after the allocation and printed after
  // the program title in the file headings: 1 year, 2 month, 3 day, 5 hour, 6 minute, 7 second; 4
  // and 8 stay 0
  Array1<integer> run_date_values{"run_date_values"};
  // Elevation of each precipitation gauge, m (line 4 of its precipitation file)
  Array1<integer> precip_gauge_elev{"precip_gauge_elev"};
  // Elevation of each temperature gauge, m (line 4 of its temperature file)
  Array1<integer> temp_gauge_elev{"temp_gauge_elev"};
  // Per precipitation file: 1 until the first read has searched the file for the first simulated
  // day, then 0
  Array1<integer> precip_file_first_read{"precip_file_first_read"};
  // The same per temperature file
  Array1<integer> temp_file_first_read{"temp_file_first_read"};
  // Algal biomass concentration in the reach, mg/L
  Array1<real> rch_algae{"rch_algae"};
  // Recession constant of the bank storage, 1/day, by reach number; a value of 0 or less is
  // replaced by the groundwater recession constant of the subbasin's first HRU
  Array1<real> ch_bank_alpha{"ch_bank_alpha"};
  // Bank-storage recession factor exp(-ch_bank_alpha), by reach number
  Array1<real> ch_bank_recession{"ch_bank_recession"};
  // Ammonium concentration in the reach, mg N/L
  Array1<real> rch_nh4{"rch_nh4"};
  // Water in the bank storage of the reach, m3
  Array1<real> rch_bank_storage{"rch_bank_storage"};
  // Rate constant of ammonium oxidation to nitrite, 1/day (per hour with hourly routing)
  Array1<real> ch_nh4_oxid_rate{"ch_nh4_oxid_rate"};
  // Rate constant of nitrite oxidation to nitrate, 1/day (per hour with hourly routing)
  Array1<real> ch_no2_oxid_rate{"ch_no2_oxid_rate"};
  // Rate constant of organic N hydrolysis to ammonium, 1/day (per hour with hourly routing)
  Array1<real> ch_orgn_hydrol_rate{"ch_orgn_hydrol_rate"};
  // Rate constant of organic P mineralisation to dissolved P, 1/day (per hour with hourly routing)
  Array1<real> ch_orgp_mineral_rate{"ch_orgp_mineral_rate"};
  // Channel cover factor, multiplies channel erosion
  Array1<real> ch_cover{"ch_cover"};
  // Bankfull depth of the main channel, m, by reach number; deepened by channel degradation
  Array1<real> ch_depth{"ch_depth"};
  // ch_depth as read from the reach file, m; limit of degradation, and the value restored between
  // passes
  Array1<real> ch_depth_init{"ch_depth_init"};
  // Channel erodibility factor
  Array1<real> ch_erodibility{"ch_erodibility"};
  // Length of the main channel, km, by reach number
  Array1<real> ch_length{"ch_length"};
  // ch_length as read, after its default, km; with ch_slope_init it sets the limit of channel
  // degradation
  Array1<real> ch_length_init{"ch_length_init"};
  // Main-channel slope ch_slope (2, reach) as read, m/m; limit of degradation, and the value
  // restored between passes
  Array1<real> ch_slope_init{"ch_slope_init"};
  // Bankfull width/depth ratio of the main channel
  Array1<real> ch_width_depth_ratio{"ch_width_depth_ratio"};
  // Main-channel width ch_width (2, reach) as read, m; the value restored between passes
  Array1<real> ch_width_init{"ch_width_init"};
  // Chlorophyll-a concentration in the reach, mg/L
  Array1<real> rch_chla{"rch_chla"};
  // Concentration of the routed pesticide in the reach water, mg/m3
  Array1<real> rch_pst_conc{"rch_pst_conc"};
  // Partition coefficient of the routed pesticide between water and suspended sediment, m3/g
  Array1<real> ch_pst_partition{"ch_pst_partition"};
  // Mixing velocity of pesticide between water and bed, m/day
  Array1<real> ch_pst_mix_vel{"ch_pst_mix_vel"};
  // Decay rate of the routed pesticide in the water, 1/day
  Array1<real> ch_pst_react_rate{"ch_pst_react_rate"};
  // Resuspension velocity of pesticide from the bed, m/day
  Array1<real> ch_pst_resusp_vel{"ch_pst_resusp_vel"};
  // Settling velocity of sorbed pesticide, m/day
  Array1<real> ch_pst_settle_vel{"ch_pst_settle_vel"};
  // Volatilisation mass-transfer coefficient of the routed pesticide, m/day
  Array1<real> ch_pst_volat_coef{"ch_pst_volat_coef"};
  // Side slope of the trapezoidal main channel, horizontal per vertical
  Array1<real> ch_side_slope{"ch_side_slope"};
  // Dissolved mineral P concentration in the reach, mg P/L
  Array1<real> rch_solp{"rch_solp"};
  // Per-reach value of the day that the daily reset sets to 0; no process gives it another value or
  // reads it
  Array1<real> rch_spare_daily{"rch_spare_daily"};
  // Muskingum routing: inflow volume of the previous step, m3
  Array1<real> rch_musk_prev_in{"rch_musk_prev_in"};
  // Muskingum routing: outflow volume of the previous step, m3
  Array1<real> rch_musk_prev_out{"rch_musk_prev_out"};
  // 1: the reach adds its outflow to its storage and releases nothing; otherwise 0
  Array1<integer> ch_no_outflow{"ch_no_outflow"};
  // Nitrate concentration in the reach, mg N/L
  Array1<real> rch_no3{"rch_no3"};
  // Nitrite concentration in the reach, mg N/L
  Array1<real> rch_no2{"rch_no2"};
  // Organic N concentration in the reach, mg N/L
  Array1<real> rch_orgn{"rch_orgn"};
  // Organic P concentration in the reach, mg P/L
  Array1<real> rch_orgp{"rch_orgp"};
  // Snapshot of rch_pst_bed_conc
  Array1<real> rch_pst_bed_conc_init{"rch_pst_bed_conc_init"};
  // Less-persistent bacteria in the reach outflow (as hyd_record slot 19)
  Array1<real> rch_bact_lp{"rch_bact_lp"};
  // Persistent bacteria in the reach outflow (as hyd_record slot 18)
  Array1<real> rch_bact_p{"rch_bact_p"};
  // Carbonaceous BOD concentration in the reach, mg/L
  Array1<real> rch_cbod{"rch_cbod"};
  // Dissolved oxygen concentration in the reach, mg/L
  Array1<real> rch_do{"rch_do"};
  // Water stored in the reach at the end of the day, m3
  Array1<real> rch_storage{"rch_storage"};
  // CBOD deoxygenation rate, 1/day (per hour with hourly routing)
  Array1<real> ch_cbod_deox_rate{"ch_cbod_deox_rate"};
  // Reaeration rate, 1/day (per hour with hourly routing)
  Array1<real> ch_reaeration_rate{"ch_reaeration_rate"};
  // CBOD settling rate, 1/day (per hour with hourly routing)
  Array1<real> ch_cbod_settling{"ch_cbod_settling"};
  // Sediment oxygen demand rate (per hour with hourly routing)
  Array1<real> ch_sed_o2_demand{"ch_sed_o2_demand"};
  // Value of line 14 of the stream water-quality file; no process uses it
  Array1<real> ch_swq_spare12{"ch_swq_spare12"};
  // Value of line 15 of the stream water-quality file; no process uses it
  Array1<real> ch_swq_spare13{"ch_swq_spare13"};
  // Settling rate of algae, m/day (per hour with hourly routing)
  Array1<real> ch_algae_settling{"ch_algae_settling"};
  // Benthic source rate of dissolved P (per hour with hourly routing)
  Array1<real> ch_benthic_p_source{"ch_benthic_p_source"};
  // Benthic source rate of ammonium (per hour with hourly routing)
  Array1<real> ch_benthic_nh4_source{"ch_benthic_nh4_source"};
  // Settling rate of organic N, 1/day (per hour with hourly routing)
  Array1<real> ch_orgn_settling{"ch_orgn_settling"};
  // Settling rate of organic P, 1/day (per hour with hourly routing)
  Array1<real> ch_orgp_settling{"ch_orgp_settling"};
  // Value of line 8 of the stream water-quality file; no process uses it
  Array1<real> ch_swq_spare6{"ch_swq_spare6"};
  // Value of line 9 of the stream water-quality file; no process uses it
  Array1<real> ch_swq_spare7{"ch_swq_spare7"};
  // Depth of the active bed-sediment layer, m
  Array1<real> ch_pst_bed_depth{"ch_pst_bed_depth"};
  // Burial velocity of pesticide out of the active bed, m/day
  Array1<real> ch_pst_burial_vel{"ch_pst_burial_vel"};
  // Pesticide concentration in the active bed sediment, mg/m3; starts at the value of the stream
  // water-quality file
  Array1<real> rch_pst_bed_conc{"rch_pst_bed_conc"};
  // Decay rate of pesticide in the bed sediment, 1/day
  Array1<real> ch_pst_bed_react_rate{"ch_pst_bed_react_rate"};
  // Sediment stored in the reach, t
  Array1<real> rch_sed_storage{"rch_sed_storage"};
  // Mean flow velocity of the day, m/s
  Array1<real> rch_velocity{"rch_velocity"};
  // Water taken from the reach on each day of the month, 10^4 m3/day, by month and subbasin (=
  // reach) number
  Array2<real> sub_wuse_reach{"sub_wuse_reach"};
  // Character position at which the column of reach output variable k starts in a line of
  // output.rch; the heading routine sets it and writes it with the column's heading to rch.dat
  Array1<integer> out_rch_headings{"out_rch_headings"};
  // Codes (1 to 42) of the reach output variables to print, in print order; 20 are read from
  // "file.cio"
  Array1<integer> print_reach_cols{"print_reach_cols"};
  // Reach output sums over the years after the skip years, slots as out_rch_mon, by reach number;
  // divided into averages at the end of the run
  Array2<real> out_rch_aa{"out_rch_aa"};
  // Reach output record of the day (rch_output_record), by reach number; reset to 0 each day
  Array2<real> out_rch_day{"out_rch_day"};
  // Reach output sums of the month, in the slot order of the monthly reach table (the owner maps
  // day slots to it), by reach number
  Array2<real> out_rch_mon{"out_rch_mon"};
  // Reach output sums of the year, slots as out_rch_mon, by reach number
  Array2<real> out_rch_yr{"out_rch_yr"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  RecordGaugeReachArrays();
  ~RecordGaugeReachArrays();

  void allocate_record_gauge_reach(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_record_gauge_reach(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_record_gauge_reach(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.rechour_first);
    f(self.recday_first);
    f(self.run_date_values);
    f(self.precip_gauge_elev);
    f(self.temp_gauge_elev);
    f(self.precip_file_first_read);
    f(self.temp_file_first_read);
    f(self.rch_algae);
    f(self.ch_bank_alpha);
    f(self.ch_bank_recession);
    f(self.rch_nh4);
    f(self.rch_bank_storage);
    f(self.ch_nh4_oxid_rate);
    f(self.ch_no2_oxid_rate);
    f(self.ch_orgn_hydrol_rate);
    f(self.ch_orgp_mineral_rate);
    f(self.ch_cover);
    f(self.ch_depth);
    f(self.ch_depth_init);
    f(self.ch_erodibility);
    f(self.ch_length);
    f(self.ch_length_init);
    f(self.ch_slope_init);
    f(self.ch_width_depth_ratio);
    f(self.ch_width_init);
    f(self.rch_chla);
    f(self.rch_pst_conc);
    f(self.ch_pst_partition);
    f(self.ch_pst_mix_vel);
    f(self.ch_pst_react_rate);
    f(self.ch_pst_resusp_vel);
    f(self.ch_pst_settle_vel);
    f(self.ch_pst_volat_coef);
    f(self.ch_side_slope);
    f(self.rch_solp);
    f(self.rch_spare_daily);
    f(self.rch_musk_prev_in);
    f(self.rch_musk_prev_out);
    f(self.ch_no_outflow);
    f(self.rch_no3);
    f(self.rch_no2);
    f(self.rch_orgn);
    f(self.rch_orgp);
    f(self.rch_pst_bed_conc_init);
    f(self.rch_bact_lp);
    f(self.rch_bact_p);
    f(self.rch_cbod);
    f(self.rch_do);
    f(self.rch_storage);
    f(self.ch_cbod_deox_rate);
    f(self.ch_reaeration_rate);
    f(self.ch_cbod_settling);
    f(self.ch_sed_o2_demand);
    f(self.ch_swq_spare12);
    f(self.ch_swq_spare13);
    f(self.ch_algae_settling);
    f(self.ch_benthic_p_source);
    f(self.ch_benthic_nh4_source);
    f(self.ch_orgn_settling);
    f(self.ch_orgp_settling);
    f(self.ch_swq_spare6);
    f(self.ch_swq_spare7);
    f(self.ch_pst_bed_depth);
    f(self.ch_pst_burial_vel);
    f(self.rch_pst_bed_conc);
    f(self.ch_pst_bed_react_rate);
    f(self.rch_sed_storage);
    f(self.rch_velocity);
    f(self.sub_wuse_reach);
    f(self.out_rch_headings);
    f(self.print_reach_cols);
    f(self.out_rch_aa);
    f(self.out_rch_day);
    f(self.out_rch_mon);
    f(self.out_rch_yr);
  }
};

}  // namespace vorn
