// resinit: start of the day of reservoir cmd_arg1: the day values cleared, then set from the
// inflow record at cmd_arg2, and the potential evapotranspiration of the reservoir's subbasin.
#include "reservoir/reservoir_day.hpp"

namespace vorn {

void resinit(ModelState& s) {
  const integer jres = s.cmd_arg1;
  const integer in = s.cmd_arg2;
  const integer out = s.cmd_hyd_out;

  // The inflow is read before the output location is touched: a reservoir may release into
  // the location that feeds it, whose record then stays until the outflow replaces it.
  const real inflow = s.hyd_day(2, in);
  const real sed_in = s.hyd_day(3, in);
  const real solpst_in = s.hyd_day(11, in);
  const real sorpst_in = s.hyd_day(12, in);
  if (out != in) {
    for (integer slot = 1; slot <= s.hyd_var_count; ++slot) s.hyd_day(slot, out) = 0.0f;
  }

  s.res_surf_area = 0.0f;
  s.res_precip = 0.0f;
  s.res_evap = 0.0f;
  s.res_seepage = 0.0f;
  s.res_outflow = 0.0f;
  s.res_sed_out = 0.0f;
  s.res_sed_dep = 0.0f;
  s.res_orgn_out = 0.0f;
  s.res_no3_out = 0.0f;
  s.res_nh4_out = 0.0f;
  s.res_no2_out = 0.0f;
  s.res_orgp_out = 0.0f;
  s.res_solp_out = 0.0f;
  s.res_chla_out = 0.0f;
  s.res_pst_in = 0.0f;
  // The pesticide values the reach routine also uses; the reservoir keeps amounts (mg) in them.
  s.rch_pst_reacted = 0.0f;
  s.rch_pst_volat = 0.0f;
  s.rch_pst_settled = 0.0f;
  s.rch_pst_resusp = 0.0f;
  s.rch_pst_diffused = 0.0f;
  s.rch_pst_bed_reacted = 0.0f;
  s.rch_pst_buried = 0.0f;
  s.rch_solpst_conc = 0.0f;
  s.rch_sorpst_conc = 0.0f;

  // Evaporation from the reservoir follows its subbasin's potential evapotranspiration (mm).
  s.pet_day = s.sub_pet(s.res_subbasin(jres));

  s.res_inflow = inflow;
  s.res_sed_in = sed_in;
  s.res_solpst_in = solpst_in;
  s.res_sorpst_in = sorpst_in;
}

}  // namespace vorn
