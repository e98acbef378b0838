#include "state/reservoir.hpp"

namespace vorn {

ReservoirArrays::ReservoirArrays() = default;
ReservoirArrays::~ReservoirArrays() = default;

void ReservoirArrays::allocate_reservoir(const Dimensions& d) {
  res_area_coef.allocate(d.max_reservoirs);
  res_area_exp.allocate(d.max_reservoirs);
  res_chla_coef.allocate(d.max_reservoirs);
  res_flood_end_month.allocate(d.max_reservoirs);
  res_flood_start_month.allocate(d.max_reservoirs);
  res_settle_start_month.allocate(d.max_reservoirs);
  res_settle_end_month.allocate(d.max_reservoirs);
  res_outflow_method.allocate(d.max_reservoirs);
  res_start_year.allocate(d.max_reservoirs);
  res_pst_conc.allocate(d.max_reservoirs);
  res_pst_partition.allocate(d.max_reservoirs);
  res_pst_mix_vel.allocate(d.max_reservoirs);
  res_pst_react_rate.allocate(d.max_reservoirs);
  res_pst_resusp_vel.allocate(d.max_reservoirs);
  res_pst_settle_vel.allocate(d.max_reservoirs);
  res_pst_volat_coef.allocate(d.max_reservoirs);
  res_pst_bed_depth.allocate(d.max_reservoirs);
  res_pst_burial_vel.allocate(d.max_reservoirs);
  res_pst_bed_conc.allocate(d.max_reservoirs);
  res_pst_bed_react_rate.allocate(d.max_reservoirs);
  res_start_month.allocate(d.max_reservoirs);
  res_target_days.allocate(d.max_reservoirs);
  res_pst_conc_init.allocate(d.max_reservoirs);
  res_pst_bed_conc_init.allocate(d.max_reservoirs);
  res_nh4_init.allocate(d.max_reservoirs);
  res_no2_init.allocate(d.max_reservoirs);
  res_no3_init.allocate(d.max_reservoirs);
  res_orgn_init.allocate(d.max_reservoirs);
  res_orgp_init.allocate(d.max_reservoirs);
  res_sed_conc_init.allocate(d.max_reservoirs);
  res_solp_init.allocate(d.max_reservoirs);
  res_volume_init.allocate(d.max_reservoirs);
  res_bact_lp.allocate(d.max_reservoirs);
  res_bact_p.allocate(d.max_reservoirs);
  res_chla.allocate(d.max_reservoirs);
  res_area_emerg.allocate(d.max_reservoirs);
  res_vol_emerg.allocate(d.max_reservoirs);
  res_hyd_cond.allocate(d.max_reservoirs);
  res_nh4.allocate(d.max_reservoirs);
  res_no2.allocate(d.max_reservoirs);
  res_no3.allocate(d.max_reservoirs);
  res_sed_conc_eq.allocate(d.max_reservoirs);
  res_orgn.allocate(d.max_reservoirs);
  res_orgp.allocate(d.max_reservoirs);
  res_area_princ.allocate(d.max_reservoirs);
  res_vol_princ.allocate(d.max_reservoirs);
  res_release_rate.allocate(d.max_reservoirs);
  res_secchi_depth.allocate(d.max_reservoirs);
  res_sed_conc.allocate(d.max_reservoirs);
  res_solp.allocate(d.max_reservoirs);
  res_subbasin.allocate(d.max_reservoirs);
  res_volume.allocate(d.max_reservoirs);
  res_secchi_coef.allocate(d.max_reservoirs);
  res_sed_settle_factor.allocate(d.max_reservoirs);
  res_withdrawal_return.allocate(d.max_reservoirs);
  res_pst_water_mass.allocate(d.max_reservoirs);
  res_pst_bed_mass.allocate(d.max_reservoirs);
  res_n_settle_rate.allocate(2, d.max_reservoirs);
  res_p_settle_rate.allocate(2, d.max_reservoirs);
  res_max_outflow_mon.allocate(12, d.max_reservoirs);
  res_min_outflow_mon.allocate(12, d.max_reservoirs);
  res_target_vol_mon.allocate(12, d.max_reservoirs);
  res_withdrawal_mon.allocate(12, d.max_reservoirs);
  out_res_headings.allocate(41);
  out_res_mon.allocate(41, d.max_reservoirs);
  out_res_aa.allocate(41, d.max_reservoirs);
  out_res_yr.allocate(41, d.max_reservoirs);
  out_bsn_res_budget.allocate(7);
  res_meas_outflow_mon.allocate(d.max_reservoirs, 12, d.max_years);
}

}  // namespace vorn
