#pragma once
// Calendar and random-stream tables, the hourly arrays of the reach being routed and of the HRU
// being simulated, the basin output accumulators, two snapshot tables, the water temperature of
// each reach and the sums of the calibration points.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct CalendarBasinArrays {
  // Cumulative days of a leap year before each month: 0, 31, 60, 91, 121, 152, 182, 213, 244, 274,
  // 305, 335, 366
  Array1<integer> month_cum_days{"month_cum_days"};
  // Seed column of hru_rand_seed used by each of the 9 random streams: 1 wet/dry day, 2 solar
  // radiation, 3 rain amount, 4 half-hour rain fraction of the erosion index, 5 wind, 6 half-hour
  // rain fraction of the peak runoff rate, 7 humidity, 8 maximum temperature, 9 minimum temperature
  Array1<integer> rand_stream_index{"rand_stream_index"};
  // Per calendar month, number of days simulated after skip_years
  Array1<integer> calmon_day_count{"calmon_day_count"};
  // Algal biomass concentration in each hour of the reach being routed; mg/l
  Array1<real> rch_hr_algae{"rch_hr_algae"};
  // Less-persistent bacteria in the outflow of each hour (hyd_hour slot 19)
  Array1<real> rch_hr_bact_lp{"rch_hr_bact_lp"};
  // Persistent bacteria in the outflow of each hour (hyd_hour slot 18)
  Array1<real> rch_hr_bact_p{"rch_hr_bact_p"};
  // CBOD concentration in each hour; mg/l
  Array1<real> rch_hr_cbod{"rch_hr_cbod"};
  // Chlorophyll-a concentration in each hour; mg/l
  Array1<real> rch_hr_chla{"rch_hr_chla"};
  // Flow depth in each hour; m
  Array1<real> rch_hr_depth{"rch_hr_depth"};
  // Dissolved oxygen concentration in each hour; mg/l
  Array1<real> rch_hr_do{"rch_hr_do"};
  // Cross-sectional flow area in each hour; m2
  Array1<real> rch_hr_flow_area{"rch_hr_flow_area"};
  // Water stored in the reach at the end of each hour; m3
  Array1<real> rch_hr_storage{"rch_hr_storage"};
  // Travel time through the reach in each hour; h
  Array1<real> rch_hr_travel_time{"rch_hr_travel_time"};
  // Ammonium N concentration in each hour; mg/l
  Array1<real> rch_hr_nh4{"rch_hr_nh4"};
  // Nitrite N concentration in each hour; mg/l
  Array1<real> rch_hr_no2{"rch_hr_no2"};
  // Nitrate N concentration in each hour; mg/l
  Array1<real> rch_hr_no3{"rch_hr_no3"};
  // Organic N concentration in each hour; mg/l
  Array1<real> rch_hr_orgn{"rch_hr_orgn"};
  // Organic P concentration in each hour; mg/l
  Array1<real> rch_hr_orgp{"rch_hr_orgp"};
  // Water stored in the reach at the start of each hour; m3
  Array1<real> rch_hr_storage_start{"rch_hr_storage_start"};
  // Water leaving the reach in each hour; m3
  Array1<real> rch_hr_outflow{"rch_hr_outflow"};
  // Flow rate in each hour; m3/s
  Array1<real> rch_hr_flow_rate{"rch_hr_flow_rate"};
  // Sediment stored in the reach at the end of each hour; t
  Array1<real> rch_hr_sed_storage{"rch_hr_sed_storage"};
  // Sediment leaving the reach in each hour; t
  Array1<real> rch_hr_sed_out{"rch_hr_sed_out"};
  // Dissolved P concentration in each hour; mg/l
  Array1<real> rch_hr_solp{"rch_hr_solp"};
  // Soluble pesticide concentration in each hour; mg/m3
  Array1<real> rch_hr_solpst{"rch_hr_solpst"};
  // Sorbed pesticide concentration in each hour; mg/m3
  Array1<real> rch_hr_sorpst{"rch_hr_sorpst"};
  // Precipitation reaching the current HRU's soil surface in each hour of the day; mm
  Array1<real> cur_precip_hour{"cur_precip_hour"};
  // Surface runoff of the current HRU in each hour of the day (sub-daily infiltration); mm
  Array1<real> surq_hourly{"surq_hourly"};
  // Basin output sums over the years after skip_years (the 112 values of bsn_summary_record)
  Array1<real> out_bsn_aa{"out_bsn_aa"};
  // Basin output values of the day (bsn_summary_record)
  Array1<real> out_bsn_day{"out_bsn_day"};
  // Basin output sums of the month (bsn_summary_record)
  Array1<real> out_bsn_mon{"out_bsn_mon"};
  // Basin output sums of the year (bsn_summary_record)
  Array1<real> out_bsn_yr{"out_bsn_yr"};
  // Run summary sums (24 slots), added each day; the run summary writes 16 of them to "vorn.qst"
  Array1<real> out_run_summary{"out_run_summary"};
  // Basin pesticide loads summed over the years after skip_years, same layout as out_bsn_pest_day
  Array2<real> out_bsn_pest_aa{"out_bsn_pest_aa"};
  // Basin pesticide loads summed over the month, same layout as out_bsn_pest_day
  Array2<real> out_bsn_pest_mon{"out_bsn_pest_mon"};
  // Basin pesticide loads summed over the year, same layout as out_bsn_pest_day
  Array2<real> out_bsn_pest_yr{"out_bsn_pest_yr"};
  // Basin pesticide loads of the day (pesticide in use, load term); the 5 load terms of the basin
  // pesticide output
  Array2<real> out_bsn_pest_day{"out_bsn_pest_day"};
  // Basin values summed by calendar month over the years after skip_years (month, value): rain,
  // snowfall, surface runoff, lateral flow, water yield, ET, sediment yield, PET
  Array2<real> out_bsn_calmon{"out_bsn_calmon"};
  // Snapshot of the calendar year (element 1) and the five weather source codes (elements 2-6:
  // precipitation, temperature, humidity, solar, wind) taken before the first of several passes
  Array1<integer> run_codes_init{"run_codes_init"};
  // Snapshot of four basin-wide starting storages (elements 1-4) used by the end-of-run balances,
  // taken before the first of several passes
  Array1<real> bsn_storage_init{"bsn_storage_init"};
  // Water temperature of each reach (daily water-quality method 2); deg C
  Array1<real> rch_water_temp{"rch_water_temp"};
  // Per observation point, 16 output values summed over the current averaging period (point, value)
  Array2<real> cal_point_sums{"cal_point_sums"};
  // Per observation point, number of days summed in cal_point_sums
  Array1<integer> cal_point_days{"cal_point_days"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  CalendarBasinArrays();
  ~CalendarBasinArrays();

  void allocate_calendar_basin(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_calendar_basin(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_calendar_basin(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.month_cum_days);
    f(self.rand_stream_index);
    f(self.calmon_day_count);
    f(self.rch_hr_algae);
    f(self.rch_hr_bact_lp);
    f(self.rch_hr_bact_p);
    f(self.rch_hr_cbod);
    f(self.rch_hr_chla);
    f(self.rch_hr_depth);
    f(self.rch_hr_do);
    f(self.rch_hr_flow_area);
    f(self.rch_hr_storage);
    f(self.rch_hr_travel_time);
    f(self.rch_hr_nh4);
    f(self.rch_hr_no2);
    f(self.rch_hr_no3);
    f(self.rch_hr_orgn);
    f(self.rch_hr_orgp);
    f(self.rch_hr_storage_start);
    f(self.rch_hr_outflow);
    f(self.rch_hr_flow_rate);
    f(self.rch_hr_sed_storage);
    f(self.rch_hr_sed_out);
    f(self.rch_hr_solp);
    f(self.rch_hr_solpst);
    f(self.rch_hr_sorpst);
    f(self.cur_precip_hour);
    f(self.surq_hourly);
    f(self.out_bsn_aa);
    f(self.out_bsn_day);
    f(self.out_bsn_mon);
    f(self.out_bsn_yr);
    f(self.out_run_summary);
    f(self.out_bsn_pest_aa);
    f(self.out_bsn_pest_mon);
    f(self.out_bsn_pest_yr);
    f(self.out_bsn_pest_day);
    f(self.out_bsn_calmon);
    f(self.run_codes_init);
    f(self.bsn_storage_init);
    f(self.rch_water_temp);
    f(self.cal_point_sums);
    f(self.cal_point_days);
  }
};

}  // namespace vorn
