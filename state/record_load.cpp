#include "state/record_load.hpp"

namespace vorn {

RecordLoadArrays::RecordLoadArrays() = default;
RecordLoadArrays::~RecordLoadArrays() = default;

void RecordLoadArrays::allocate_record_load(const Dimensions& d) {
  reccnst_flow.allocate(d.max_reccnst_inputs);
  reccnst_sed.allocate(d.max_reccnst_inputs);
  reccnst_orgn.allocate(d.max_reccnst_inputs);
  reccnst_orgp.allocate(d.max_reccnst_inputs);
  reccnst_no3.allocate(d.max_reccnst_inputs);
  reccnst_minp.allocate(d.max_reccnst_inputs);
  reccnst_nh4.allocate(d.max_reccnst_inputs);
  reccnst_no2.allocate(d.max_reccnst_inputs);
  reccnst_bact_p.allocate(d.max_reccnst_inputs);
  reccnst_bact_lp.allocate(d.max_reccnst_inputs);
  reccnst_metal1.allocate(d.max_reccnst_inputs);
  reccnst_metal2.allocate(d.max_reccnst_inputs);
  reccnst_metal3.allocate(d.max_reccnst_inputs);
  reccnst_chla.allocate(d.max_reccnst_inputs);
  reccnst_do.allocate(d.max_reccnst_inputs);
  reccnst_cbod.allocate(d.max_reccnst_inputs);
  reccnst_solpst.allocate(d.max_reccnst_inputs);
  reccnst_sorpst.allocate(d.max_reccnst_inputs);
  recyear_flow.allocate(d.max_recyear_inputs, d.max_years);
  recyear_sed.allocate(d.max_recyear_inputs, d.max_years);
  recyear_orgn.allocate(d.max_recyear_inputs, d.max_years);
  recyear_orgp.allocate(d.max_recyear_inputs, d.max_years);
  recyear_no3.allocate(d.max_recyear_inputs, d.max_years);
  recyear_minp.allocate(d.max_recyear_inputs, d.max_years);
  recyear_nh4.allocate(d.max_recyear_inputs, d.max_years);
  recyear_no2.allocate(d.max_recyear_inputs, d.max_years);
  recyear_bact_p.allocate(d.max_recyear_inputs, d.max_years);
  recyear_bact_lp.allocate(d.max_recyear_inputs, d.max_years);
  recyear_metal1.allocate(d.max_recyear_inputs, d.max_years);
  recyear_metal2.allocate(d.max_recyear_inputs, d.max_years);
  recyear_metal3.allocate(d.max_recyear_inputs, d.max_years);
  recyear_chla.allocate(d.max_recyear_inputs, d.max_years);
  recyear_do.allocate(d.max_recyear_inputs, d.max_years);
  recyear_cbod.allocate(d.max_recyear_inputs, d.max_years);
  recyear_solpst.allocate(d.max_recyear_inputs, d.max_years);
  recyear_sorpst.allocate(d.max_recyear_inputs, d.max_years);
  recmon_flow.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_sed.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_orgn.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_orgp.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_no3.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_minp.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_nh4.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_no2.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_bact_p.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_bact_lp.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_metal1.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_metal2.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_metal3.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_chla.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_do.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_cbod.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_solpst.allocate(d.max_recmon_inputs, d.max_years, 12);
  recmon_sorpst.allocate(d.max_recmon_inputs, d.max_years, 12);
}

}  // namespace vorn
