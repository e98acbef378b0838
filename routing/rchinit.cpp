// rchinit: start of a route command: its output location cleared, the hourly values of the
// reach cleared and the current-reach values at their starting state.
#include "routing/routing.hpp"

namespace vorn {

void rchinit(ModelState& s) {
  const integer out = s.cmd_hyd_out;
  const integer r = s.cmd_arg1;

  for (integer slot = 1; slot <= s.hyd_var_count; ++slot) s.hyd_day(slot, out) = 0.0f;
  if (s.rain_runoff_route_opt >= 3) {
    for (integer h = 1; h <= 24; ++h)
      for (integer slot = 1; slot <= s.hyd_var_count; ++slot) s.hyd_hour(slot, out, h) = 0.0f;
  }

  // The hourly bacteria of the reach are not among them: their own routine sets them. Daily
  // routing neither writes nor reads any of these hours (the routing option is fixed for the
  // run), so only hourly routing pays for the clear.
  if (s.rain_runoff_route_opt >= 3) {
    for (Array1<real>* hourly :
         {&s.rch_hr_algae,       &s.rch_hr_cbod,          &s.rch_hr_chla,    &s.rch_hr_depth,
          &s.rch_hr_do,          &s.rch_hr_flow_area,     &s.rch_hr_storage, &s.rch_hr_travel_time,
          &s.rch_hr_nh4,         &s.rch_hr_no2,           &s.rch_hr_no3,     &s.rch_hr_orgn,
          &s.rch_hr_orgp,        &s.rch_hr_storage_start, &s.rch_hr_outflow, &s.rch_hr_flow_rate,
          &s.rch_hr_sed_storage, &s.rch_hr_sed_out,       &s.rch_hr_solp,    &s.rch_hr_solpst,
          &s.rch_hr_sorpst}) {
      hourly->fill(0.0f);
    }
  }

  s.pet_day = s.sub_pet(r);
  s.rch_storage_start = s.rch_storage(r);
  s.rch_bank_return = 0.0f;
  s.rch_flow_area = 0.0f;
  s.rch_flow_depth = 0.0f;
  s.rch_evap_loss = 0.0f;
  s.rch_travel_time = 0.0f;
  s.rch_trans_loss = 0.0f;
  s.rch_outflow_m3 = 0.0f;
  s.rch_flow_rate = 0.0f;
  s.rch_sed_out = 0.0f;
  s.rch_pst_buried = 0.0f;
  s.rch_pst_diffused = 0.0f;
  s.rch_pst_bed_reacted = 0.0f;
  s.rch_pst_reacted = 0.0f;
  s.rch_pst_resusp = 0.0f;
  s.rch_pst_settled = 0.0f;
  s.rch_pst_volat = 0.0f;
  s.rch_solpst_conc = 0.0f;
  s.rch_sorpst_conc = 0.0f;
  s.rch_irr_withdrawn = 0.0f;
  s.rch_wuse_withdrawn = 0.0f;
  s.oxygen_saturation = 0.0f;
  // Land-phase scalars the route command reuses: bank revap (m3) and the channel's peak rate.
  s.revap_day = 0.0f;
  s.peak_runoff_rate = 0.0f;
}

}  // namespace vorn
