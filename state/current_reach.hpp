#pragma once
// Values of the reach being routed, for the length of one route command: set to their starting
// state when the command opens, read by the routing steps that follow and by the reach results.
#include "state/arrays.hpp"

namespace vorn {

struct CurrentReach {
  // Reach storage at the start of the day, m3.
  real rch_storage_start = 0;
  // Water returned from bank storage to the reach, m3.
  real rch_bank_return = 0;
  // Cross-section area of flow, m2; depth of flow, m.
  real rch_flow_area = 0;
  real rch_flow_depth = 0;
  // Evaporation and transmission losses of the reach, m3.
  real rch_evap_loss = 0;
  real rch_trans_loss = 0;
  // Travel time through the reach, h.
  real rch_travel_time = 0;
  // Outflow of the day, m3; rate of flow, m3/s.
  real rch_outflow_m3 = 0;
  real rch_flow_rate = 0;
  // Sediment leaving the reach, t.
  real rch_sed_out = 0;
  // Pesticide results of the day, mg: buried, diffused between water and bed, reacted in the
  // bed and in the water, resuspended, settled, volatilised.
  real rch_pst_buried = 0;
  real rch_pst_diffused = 0;
  real rch_pst_bed_reacted = 0;
  real rch_pst_reacted = 0;
  real rch_pst_resusp = 0;
  real rch_pst_settled = 0;
  real rch_pst_volat = 0;
  // Soluble and sorbed pesticide concentration in the reach water, mg/m3.
  real rch_solpst_conc = 0;
  real rch_sorpst_conc = 0;
  // Water the reach gave today to irrigation and to water use, m3: what the two withdrawals
  // actually took from its storage and outflow.
  real rch_irr_withdrawn = 0;
  real rch_wuse_withdrawn = 0;
};

}  // namespace vorn
