#include "state/calendar_basin.hpp"

namespace vorn {

CalendarBasinArrays::CalendarBasinArrays() = default;
CalendarBasinArrays::~CalendarBasinArrays() = default;

void CalendarBasinArrays::allocate_calendar_basin(const Dimensions& d) {
  month_cum_days.allocate(13);
  rand_stream_index.allocate(9);
  calmon_day_count.allocate(12);
  rch_hr_algae.allocate(24);
  rch_hr_bact_lp.allocate(24);
  rch_hr_bact_p.allocate(24);
  rch_hr_cbod.allocate(24);
  rch_hr_chla.allocate(24);
  rch_hr_depth.allocate(24);
  rch_hr_do.allocate(24);
  rch_hr_flow_area.allocate(24);
  rch_hr_storage.allocate(24);
  rch_hr_travel_time.allocate(24);
  rch_hr_nh4.allocate(24);
  rch_hr_no2.allocate(24);
  rch_hr_no3.allocate(24);
  rch_hr_orgn.allocate(24);
  rch_hr_orgp.allocate(24);
  rch_hr_storage_start.allocate(24);
  rch_hr_outflow.allocate(24);
  rch_hr_flow_rate.allocate(24);
  rch_hr_sed_storage.allocate(24);
  rch_hr_sed_out.allocate(24);
  rch_hr_solp.allocate(24);
  rch_hr_solpst.allocate(24);
  rch_hr_sorpst.allocate(24);
  cur_precip_hour.allocate(24);
  surq_hourly.allocate(24);
  out_bsn_aa.allocate(d.basin_summary_var_count);
  out_bsn_day.allocate(d.basin_summary_var_count);
  out_bsn_mon.allocate(d.basin_summary_var_count);
  out_bsn_yr.allocate(d.basin_summary_var_count);
  out_run_summary.allocate(24);
  out_bsn_pest_aa.allocate(d.max_pesticides_used, 5);
  out_bsn_pest_mon.allocate(d.max_pesticides_used, 5);
  out_bsn_pest_yr.allocate(d.max_pesticides_used, 5);
  out_bsn_pest_day.allocate(d.max_pesticides_used, 5);
  out_bsn_calmon.allocate(12, 8);
  run_codes_init.allocate(10);
  bsn_storage_init.allocate(10);
  rch_water_temp.allocate(d.max_reaches);
  cal_point_sums.allocate(d.max_autocal_inputs, 16);
  cal_point_days.allocate(d.max_autocal_inputs);
}

}  // namespace vorn
