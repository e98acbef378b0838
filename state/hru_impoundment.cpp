#include "state/hru_impoundment.hpp"

namespace vorn {

HruImpoundmentArrays::HruImpoundmentArrays() = default;
HruImpoundmentArrays::~HruImpoundmentArrays() = default;

void HruImpoundmentArrays::allocate_hru_impoundment(const Dimensions& d) {
  pnd_drain_frac.allocate(d.max_hrus);
  pnd_princ_volume.allocate(d.max_hrus);
  pnd_princ_area.allocate(d.max_hrus);
  pnd_emerg_volume.allocate(d.max_hrus);
  pnd_emerg_area.allocate(d.max_hrus);
  pnd_area_coef.allocate(d.max_hrus);
  pnd_area_exp.allocate(d.max_hrus);
  pnd_volume.allocate(d.max_hrus);
  pnd_bottom_k.allocate(d.max_hrus);
  pnd_target_days.allocate(d.max_hrus);
  pnd_nonflood_begin_mon.allocate(d.max_hrus);
  pnd_nonflood_end_mon.allocate(d.max_hrus);
  pnd_settle_begin_mon.allocate(d.max_hrus);
  pnd_settle_end_mon.allocate(d.max_hrus);
  pnd_sed_conc.allocate(d.max_hrus);
  pnd_sed_normal_conc.allocate(d.max_hrus);
  pnd_no3_surq.allocate(d.max_hrus);
  pnd_no3_latq.allocate(d.max_hrus);
  pnd_no3_gw.allocate(d.max_hrus);
  pnd_orgn.allocate(d.max_hrus);
  pnd_orgp.allocate(d.max_hrus);
  pnd_solp_surq.allocate(d.max_hrus);
  pnd_solp.allocate(d.max_hrus);
  pnd_minp_sed.allocate(d.max_hrus);
  pnd_chla.allocate(d.max_hrus);
  pnd_secchi.allocate(d.max_hrus);
  pnd_chla_coef.allocate(d.max_hrus);
  pnd_secchi_coef.allocate(d.max_hrus);
  wet_area_coef.allocate(d.max_hrus);
  wet_area_exp.allocate(d.max_hrus);
  wet_chla_coef.allocate(d.max_hrus);
  wet_secchi_coef.allocate(d.max_hrus);
  hru_sed_settle_frac.allocate(d.max_hrus);
  hru_pot_frac.allocate(d.max_hrus);
  pot_volume.allocate(d.max_hrus);
  pot_volume_max.allocate(d.max_hrus);
  pot_tile_max.allocate(d.max_hrus);
  pot_surface_area.allocate(d.max_hrus);
  pot_sed.allocate(d.max_hrus);
  pot_sed_normal_conc.allocate(d.max_hrus);
  pot_no3.allocate(d.max_hrus);
  pot_no3_decay.allocate(d.max_hrus);
  hru_pot_inflow.allocate(d.max_hrus);
  hru_pot_sed_in.allocate(d.max_hrus);
  hru_irr_source.allocate(d.max_hrus);
  hru_irr_source_id.allocate(d.max_hrus);
  hru_irr_min_flow.allocate(d.max_hrus);
  hru_irr_max_div.allocate(d.max_hrus);
  hru_irr_flow_frac.allocate(d.max_hrus);
  hru_irr_day.allocate(d.max_hrus);
  hru_irr_shallow.allocate(d.max_hrus);
  hru_irr_deep.allocate(d.max_hrus);
  out_hru_irr_aa.allocate(d.max_hrus);
  out_hru_irr_count.allocate(d.max_hrus);
  pnd_volume_init.allocate(d.max_hrus);
  pnd_sed_conc_init.allocate(d.max_hrus);
  pnd_no3_surq_init.allocate(d.max_hrus);
  pnd_orgn_init.allocate(d.max_hrus);
  pnd_orgp_init.allocate(d.max_hrus);
  pnd_solp_surq_init.allocate(d.max_hrus);
  pot_volume_init.allocate(d.max_hrus);
  pot_sed_init.allocate(d.max_hrus);
  pot_no3_init.allocate(d.max_hrus);
  wet_volume_init.allocate(d.max_hrus);
  wet_sed_conc_init.allocate(d.max_hrus);
  wet_no3_surq_init.allocate(d.max_hrus);
  wet_orgn_init.allocate(d.max_hrus);
  wet_orgp_init.allocate(d.max_hrus);
  wet_solp_surq_init.allocate(d.max_hrus);
}

}  // namespace vorn
