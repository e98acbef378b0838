#pragma once
// Soil profile of every HRU, layer by layer: (layer, HRU), layer 1 at the surface, and (pesticide
// in use, HRU, layer) for the pesticides. Every HRU has room for max_soil_layers layers: its soil
// file's layers plus the thin top layer and the root-depth split that the soil reader may insert.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct SoilLayerArrays {
  // Soil mass of the layer, kg/ha
  Array2<real> sol_mass{"sol_mass"};
  // Largest crack volume of the layer, mm
  Array2<real> sol_crack_max{"sol_crack_max"};
  // Lateral flow leaving the layer today, mm
  Array2<real> sol_lat_flow{"sol_lat_flow"};
  // Snapshot of sol_minp_active
  Array2<real> sol_minp_active_init{"sol_minp_active_init"};
  // Snapshot of sol_orgn_active
  Array2<real> sol_orgn_active_init{"sol_orgn_active_init"};
  // Snapshot of sol_orgn_fresh
  Array2<real> sol_orgn_fresh_init{"sol_orgn_fresh_init"};
  // Snapshot of sol_orgp_fresh
  Array2<real> sol_orgp_fresh_init{"sol_orgp_fresh_init"};
  // Snapshot of sol_no3
  Array2<real> sol_no3_init{"sol_no3_init"};
  // Snapshot of sol_orgn_stable
  Array2<real> sol_orgn_stable_init{"sol_orgn_stable_init"};
  // Snapshot of sol_orgp
  Array2<real> sol_orgp_init{"sol_orgp_init"};
  // Snapshot of sol_residue
  Array2<real> sol_residue_init{"sol_residue_init"};
  // Snapshot of sol_solp
  Array2<real> sol_solp_init{"sol_solp_init"};
  // Snapshot of sol_water
  Array2<real> sol_water_init{"sol_water_init"};
  // Snapshot of sol_minp_stable
  Array2<real> sol_minp_stable_init{"sol_minp_stable_init"};
  // Snapshot of sol_temp
  Array2<real> sol_temp_init{"sol_temp_init"};
  // Snapshot of sol_crack_vol
  Array2<real> sol_crack_vol_init{"sol_crack_vol_init"};
  // Active mineral P in the layer, kg P/ha
  Array2<real> sol_minp_active{"sol_minp_active"};
  // Active humic organic N in the layer, kg N/ha
  Array2<real> sol_orgn_active{"sol_orgn_active"};
  // Available water capacity, mm water per mm soil
  Array2<real> sol_awc{"sol_awc"};
  // Moist bulk density, Mg/m3
  Array2<real> sol_bulk_density{"sol_bulk_density"};
  // Organic carbon content, % of soil weight
  Array2<real> sol_org_carbon{"sol_org_carbon"};
  // Clay content, % of soil weight; the impoundment initialisation divides layer 1 by 100, after
  // which layer 1 holds a fraction
  Array2<real> sol_clay{"sol_clay"};
  // Water held in the layer at field capacity, mm
  Array2<real> sol_fc_water{"sol_fc_water"};
  // Fresh organic (residue) N in the layer, kg N/ha
  Array2<real> sol_orgn_fresh{"sol_orgn_fresh"};
  // Fresh organic (residue) P in the layer, kg P/ha
  Array2<real> sol_orgp_fresh{"sol_orgp_fresh"};
  // Travel time of percolation through the layer, hours
  Array2<real> sol_perc_ttime{"sol_perc_ttime"};
  // Organic matter of the layer, kg/ha; no process uses it
  Array2<real> sol_orgmatter{"sol_orgmatter"};
  // Saturated hydraulic conductivity, mm/h
  Array2<real> sol_ksat{"sol_ksat"};
  // Ammonium N in the layer, kg N/ha
  Array2<real> sol_nh4{"sol_nh4"};
  // Nitrate N in the layer, kg N/ha
  Array2<real> sol_no3{"sol_no3"};
  // Stable humic organic N in the layer, kg N/ha
  Array2<real> sol_orgn_stable{"sol_orgn_stable"};
  // Humic organic P in the layer, kg P/ha
  Array2<real> sol_orgp{"sol_orgp"};
  // Porosity of the layer, fraction
  Array2<real> sol_porosity{"sol_porosity"};
  // Percolation out of the layer today, macropore flow included, mm
  Array2<real> sol_perc{"sol_perc"};
  // Crop residue in the layer, kg/ha
  Array2<real> sol_residue{"sol_residue"};
  // Soluble (labile) P in the layer, kg P/ha
  Array2<real> sol_solp{"sol_solp"};
  // Water in the layer above the wilting point, mm
  Array2<real> sol_water{"sol_water"};
  // Stable mineral P in the layer, kg P/ha
  Array2<real> sol_minp_stable{"sol_minp_stable"};
  // Soil temperature at the centre of the layer, degrees C
  Array2<real> sol_temp{"sol_temp"};
  // Water held in the layer at saturation, mm
  Array2<real> sol_sat_water{"sol_sat_water"};
  // Water content at field capacity, mm/mm; used only while the soil initialisation derives the
  // other water limits
  Array2<real> sol_fc{"sol_fc"};
  // Water content at the wilting point, mm/mm; used only while the soil initialisation derives the
  // other water limits
  Array2<real> sol_wp{"sol_wp"};
  // Water held in the layer at the wilting point, mm
  Array2<real> sol_wp_water{"sol_wp_water"};
  // Depth from the soil surface to the bottom of the layer, mm
  Array2<real> sol_depth{"sol_depth"};
  // Crack volume of the layer, mm
  Array2<real> sol_crack_vol{"sol_crack_vol"};
  // Snapshot of sol_pst
  Array3<real> sol_pst_init{"sol_pst_init"};
  // Soil-water partition coefficient of the pesticide in the layer, m3/t
  Array3<real> sol_pst_kd{"sol_pst_kd"};
  // Pesticide in the layer, kg/ha
  Array3<real> sol_pst{"sol_pst"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  SoilLayerArrays();
  ~SoilLayerArrays();

  void allocate_soil_layer(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_soil_layer(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_soil_layer(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.sol_mass);
    f(self.sol_crack_max);
    f(self.sol_lat_flow);
    f(self.sol_minp_active_init);
    f(self.sol_orgn_active_init);
    f(self.sol_orgn_fresh_init);
    f(self.sol_orgp_fresh_init);
    f(self.sol_no3_init);
    f(self.sol_orgn_stable_init);
    f(self.sol_orgp_init);
    f(self.sol_residue_init);
    f(self.sol_solp_init);
    f(self.sol_water_init);
    f(self.sol_minp_stable_init);
    f(self.sol_temp_init);
    f(self.sol_crack_vol_init);
    f(self.sol_minp_active);
    f(self.sol_orgn_active);
    f(self.sol_awc);
    f(self.sol_bulk_density);
    f(self.sol_org_carbon);
    f(self.sol_clay);
    f(self.sol_fc_water);
    f(self.sol_orgn_fresh);
    f(self.sol_orgp_fresh);
    f(self.sol_perc_ttime);
    f(self.sol_orgmatter);
    f(self.sol_ksat);
    f(self.sol_nh4);
    f(self.sol_no3);
    f(self.sol_orgn_stable);
    f(self.sol_orgp);
    f(self.sol_porosity);
    f(self.sol_perc);
    f(self.sol_residue);
    f(self.sol_solp);
    f(self.sol_water);
    f(self.sol_minp_stable);
    f(self.sol_temp);
    f(self.sol_sat_water);
    f(self.sol_fc);
    f(self.sol_wp);
    f(self.sol_wp_water);
    f(self.sol_depth);
    f(self.sol_crack_vol);
    f(self.sol_pst_init);
    f(self.sol_pst_kd);
    f(self.sol_pst);
  }
};

}  // namespace vorn
