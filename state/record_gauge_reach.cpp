#include "state/record_gauge_reach.hpp"

namespace vorn {

RecordGaugeReachArrays::RecordGaugeReachArrays() = default;
RecordGaugeReachArrays::~RecordGaugeReachArrays() = default;

void RecordGaugeReachArrays::allocate_record_gauge_reach(const Dimensions& d) {
  rechour_first.allocate(d.max_rechour_inputs);
  recday_first.allocate(d.max_recday_inputs);
  run_date_values.allocate(8);
  precip_gauge_elev.allocate(d.max_climate_gauges);
  temp_gauge_elev.allocate(d.max_climate_gauges);
  precip_file_first_read.allocate(d.max_climate_gauges);
  temp_file_first_read.allocate(d.max_climate_gauges);
  rch_algae.allocate(d.max_reaches);
  ch_bank_alpha.allocate(d.max_subbasins);
  ch_bank_recession.allocate(d.max_subbasins);
  rch_nh4.allocate(d.max_reaches);
  rch_bank_storage.allocate(d.max_reaches);
  ch_nh4_oxid_rate.allocate(d.max_reaches);
  ch_no2_oxid_rate.allocate(d.max_reaches);
  ch_orgn_hydrol_rate.allocate(d.max_reaches);
  ch_orgp_mineral_rate.allocate(d.max_reaches);
  ch_cover.allocate(d.max_reaches);
  ch_depth.allocate(d.max_subbasins);
  ch_depth_init.allocate(d.max_reaches);
  ch_erodibility.allocate(d.max_reaches);
  ch_length.allocate(d.max_subbasins);
  ch_length_init.allocate(d.max_reaches);
  ch_slope_init.allocate(d.max_reaches);
  ch_width_depth_ratio.allocate(d.max_reaches);
  ch_width_init.allocate(d.max_reaches);
  rch_chla.allocate(d.max_reaches);
  rch_pst_conc.allocate(d.max_reaches);
  ch_pst_partition.allocate(d.max_reaches);
  ch_pst_mix_vel.allocate(d.max_reaches);
  ch_pst_react_rate.allocate(d.max_reaches);
  ch_pst_resusp_vel.allocate(d.max_reaches);
  ch_pst_settle_vel.allocate(d.max_reaches);
  ch_pst_volat_coef.allocate(d.max_reaches);
  ch_side_slope.allocate(d.max_reaches);
  rch_solp.allocate(d.max_reaches);
  rch_spare_daily.allocate(d.max_reaches);
  rch_musk_prev_in.allocate(d.max_reaches);
  rch_musk_prev_out.allocate(d.max_reaches);
  ch_no_outflow.allocate(d.max_reaches);
  rch_no3.allocate(d.max_reaches);
  rch_no2.allocate(d.max_reaches);
  rch_orgn.allocate(d.max_reaches);
  rch_orgp.allocate(d.max_reaches);
  rch_pst_bed_conc_init.allocate(d.max_reaches);
  rch_bact_lp.allocate(d.max_reaches);
  rch_bact_p.allocate(d.max_reaches);
  rch_cbod.allocate(d.max_reaches);
  rch_do.allocate(d.max_reaches);
  rch_storage.allocate(d.max_reaches);
  ch_cbod_deox_rate.allocate(d.max_reaches);
  ch_reaeration_rate.allocate(d.max_reaches);
  ch_cbod_settling.allocate(d.max_reaches);
  ch_sed_o2_demand.allocate(d.max_reaches);
  ch_swq_spare12.allocate(d.max_reaches);
  ch_swq_spare13.allocate(d.max_reaches);
  ch_algae_settling.allocate(d.max_reaches);
  ch_benthic_p_source.allocate(d.max_reaches);
  ch_benthic_nh4_source.allocate(d.max_reaches);
  ch_orgn_settling.allocate(d.max_reaches);
  ch_orgp_settling.allocate(d.max_reaches);
  ch_swq_spare6.allocate(d.max_reaches);
  ch_swq_spare7.allocate(d.max_reaches);
  ch_pst_bed_depth.allocate(d.max_reaches);
  ch_pst_burial_vel.allocate(d.max_reaches);
  rch_pst_bed_conc.allocate(d.max_reaches);
  ch_pst_bed_react_rate.allocate(d.max_reaches);
  rch_sed_storage.allocate(d.max_reaches);
  rch_velocity.allocate(d.max_reaches);
  sub_wuse_reach.allocate(12, d.max_subbasins);
  out_rch_headings.allocate(d.reach_output_var_count);
  print_reach_cols.allocate(d.reach_output_var_count);
  out_rch_aa.allocate(d.reach_output_var_count, d.max_subbasins);
  out_rch_day.allocate(d.reach_output_var_count, d.max_subbasins);
  out_rch_mon.allocate(d.reach_output_var_count, d.max_subbasins);
  out_rch_yr.allocate(d.reach_output_var_count, d.max_subbasins);
}

}  // namespace vorn
