#include "state/soil_layer.hpp"

namespace vorn {

SoilLayerArrays::SoilLayerArrays() = default;
SoilLayerArrays::~SoilLayerArrays() = default;

void SoilLayerArrays::allocate_soil_layer(const Dimensions& d) {
  sol_mass.allocate(d.max_soil_layers, d.max_hrus);
  sol_crack_max.allocate(d.max_soil_layers, d.max_hrus);
  sol_lat_flow.allocate(d.max_soil_layers, d.max_hrus);
  sol_minp_active_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_orgn_active_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_orgn_fresh_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_orgp_fresh_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_no3_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_orgn_stable_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_orgp_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_residue_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_solp_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_water_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_minp_stable_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_temp_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_crack_vol_init.allocate(d.max_soil_layers, d.max_hrus);
  sol_minp_active.allocate(d.max_soil_layers, d.max_hrus);
  sol_orgn_active.allocate(d.max_soil_layers, d.max_hrus);
  sol_awc.allocate(d.max_soil_layers, d.max_hrus);
  sol_bulk_density.allocate(d.max_soil_layers, d.max_hrus);
  sol_org_carbon.allocate(d.max_soil_layers, d.max_hrus);
  sol_clay.allocate(d.max_soil_layers, d.max_hrus);
  sol_fc_water.allocate(d.max_soil_layers, d.max_hrus);
  sol_orgn_fresh.allocate(d.max_soil_layers, d.max_hrus);
  sol_orgp_fresh.allocate(d.max_soil_layers, d.max_hrus);
  sol_perc_ttime.allocate(d.max_soil_layers, d.max_hrus);
  sol_orgmatter.allocate(d.max_soil_layers, d.max_hrus);
  sol_ksat.allocate(d.max_soil_layers, d.max_hrus);
  sol_nh4.allocate(d.max_soil_layers, d.max_hrus);
  sol_no3.allocate(d.max_soil_layers, d.max_hrus);
  sol_orgn_stable.allocate(d.max_soil_layers, d.max_hrus);
  sol_orgp.allocate(d.max_soil_layers, d.max_hrus);
  sol_porosity.allocate(d.max_soil_layers, d.max_hrus);
  sol_perc.allocate(d.max_soil_layers, d.max_hrus);
  sol_residue.allocate(d.max_soil_layers, d.max_hrus);
  sol_solp.allocate(d.max_soil_layers, d.max_hrus);
  sol_water.allocate(d.max_soil_layers, d.max_hrus);
  sol_minp_stable.allocate(d.max_soil_layers, d.max_hrus);
  sol_temp.allocate(d.max_soil_layers, d.max_hrus);
  sol_sat_water.allocate(d.max_soil_layers, d.max_hrus);
  sol_fc.allocate(d.max_soil_layers, d.max_hrus);
  sol_wp.allocate(d.max_soil_layers, d.max_hrus);
  sol_wp_water.allocate(d.max_soil_layers, d.max_hrus);
  sol_depth.allocate(d.max_soil_layers, d.max_hrus);
  sol_crack_vol.allocate(d.max_soil_layers, d.max_hrus);
  sol_pst_init.allocate(d.max_pesticides_used, d.max_hrus, d.max_soil_layers);
  sol_pst_kd.allocate(d.max_pesticides_used, d.max_hrus, d.max_soil_layers);
  sol_pst.allocate(d.max_pesticides_used, d.max_hrus, d.max_soil_layers);
}

}  // namespace vorn
