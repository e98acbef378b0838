#pragma once
// The five databases, each array running over its database number: pesticides, plants, fertilisers,
// urban land types and tillage implements. The tillage arrays are allocated after the management
// schedule, apart from the other four databases.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct DatabaseArrays {
  // Application efficiency: fraction of the applied amount that reaches plants and soil
  Array1<real> pest_apply_eff{"pest_apply_eff"};
  // Daily decay factor on foliage, exp(-0.693 / pest_hlife_foliage), 0 when the half-life is 0 or
  // less
  Array1<real> pest_foliage_decay{"pest_foliage_decay"};
  // Daily decay factor in the soil, exp(-0.693 / pest_hlife_soil), 0 when the half-life is 0 or
  // less
  Array1<real> pest_soil_decay{"pest_soil_decay"};
  // Half-life of the pesticide on foliage, days
  Array1<real> pest_hlife_foliage{"pest_hlife_foliage"};
  // Half-life of the pesticide in the soil, days
  Array1<real> pest_hlife_soil{"pest_hlife_soil"};
  // Number of the pesticide among the simulated pesticides (the inverse of pesticide_db_index), set
  // when a management or soil chemical file first names it; 0 for a pesticide that is not simulated
  Array1<integer> pest_sim_index{"pest_sim_index"};
  // Fraction of the pesticide on foliage that rainfall washes off
  Array1<real> pest_washoff_frac{"pest_washoff_frac"};
  // Water solubility, mg/L
  Array1<real> pest_solubility{"pest_solubility"};
  // Soil adsorption coefficient normalised for organic carbon
  Array1<real> pest_koc{"pest_koc"};
  // Minimum leaf area index during dormancy
  Array1<real> crop_min_lai{"crop_min_lai"};
  // Value of the plant record that the plant database reader stores (0.85 when the record gives
  // less than 0.000001); no process reads it
  Array1<real> crop_spare_value{"crop_spare_value"};
  // Radiation-use efficiency at ambient CO2; 0.000001 or less marks a water cover
  Array1<real> crop_rue{"crop_rue"};
  // Fraction of the biomass that falls to residue at the start of dormancy (trees)
  Array1<real> crop_leaf_fall_frac{"crop_leaf_fall_frac"};
  // First coefficient of the S-shaped curve of the plant's nitrogen fraction over the heat-unit
  // fraction
  Array1<real> crop_n_curve_shape1{"crop_n_curve_shape1"};
  // Second coefficient of that curve
  Array1<real> crop_n_curve_shape2{"crop_n_curve_shape2"};
  // First coefficient of the S-shaped curve of the plant's phosphorus fraction
  Array1<real> crop_p_curve_shape1{"crop_p_curve_shape1"};
  // Second coefficient of that curve
  Array1<real> crop_p_curve_shape2{"crop_p_curve_shape2"};
  // Maximum potential leaf area index
  Array1<real> crop_max_lai{"crop_max_lai"};
  // Biomass of a full-grown tree, kg/ha
  Array1<real> crop_tree_max_biomass{"crop_tree_max_biomass"};
  // Maximum canopy height, m
  Array1<real> crop_max_canopy_height{"crop_max_canopy_height"};
  // Normal fraction of nitrogen in the yield
  Array1<real> crop_yield_n_frac{"crop_yield_n_frac"};
  // Normal fraction of phosphorus in the yield
  Array1<real> crop_yield_p_frac{"crop_yield_p_frac"};
  // Natural logarithm of the minimum USLE cover factor
  Array1<real> crop_usle_c_ln{"crop_usle_c_ln"};
  // Fraction of the growing season (heat units) after which the leaf area declines
  Array1<real> crop_lai_decline_frac{"crop_lai_decline_frac"};
  // Light extinction coefficient of the canopy
  Array1<real> crop_light_extinction{"crop_light_extinction"};
  // Maximum stomatal conductance
  Array1<real> crop_max_stomatal_cond{"crop_max_stomatal_cond"};
  // Potential harvest index under optimal growing conditions
  Array1<real> crop_harvest_index{"crop_harvest_index"};
  // Land-cover class 1 to 7: 1 to 3 fix nitrogen, 2 and 5 cold-season annuals, 3, 6 and 7
  // perennials, 7 trees
  Array1<integer> crop_class{"crop_class"};
  // First coefficient of the S-shaped leaf-area development curve
  Array1<real> crop_lai_shape1{"crop_lai_shape1"};
  // Second coefficient of that curve
  Array1<real> crop_lai_shape2{"crop_lai_shape2"};
  // Years a tree needs to reach full development
  Array1<integer> crop_years_to_maturity{"crop_years_to_maturity"};
  // Maximum root depth, m
  Array1<real> crop_max_root_depth{"crop_max_root_depth"};
  // Residue decomposition coefficient
  Array1<real> crop_residue_decomp{"crop_residue_decomp"};
  // Base temperature for growth and heat-unit accumulation, degrees C
  Array1<real> crop_base_temp{"crop_base_temp"};
  // Optimal temperature for growth, degrees C
  Array1<real> crop_opt_temp{"crop_opt_temp"};
  // Decline of stomatal conductance per unit of vapour pressure deficit
  Array1<real> crop_cond_vpd_slope{"crop_cond_vpd_slope"};
  // First coefficient of the S-shaped curve of radiation-use efficiency over the CO2 concentration
  Array1<real> crop_co2_shape1{"crop_co2_shape1"};
  // Second coefficient of that curve
  Array1<real> crop_co2_shape2{"crop_co2_shape2"};
  // Decline of radiation-use efficiency per unit of vapour pressure deficit
  Array1<real> crop_rue_vpd_decline{"crop_rue_vpd_decline"};
  // Harvest index under severe water stress
  Array1<real> crop_min_harvest_index{"crop_min_harvest_index"};
  // Nitrogen fraction of the biomass at emergence (1), at half maturity (2) and at maturity (3)
  Array2<real> crop_n_frac_curve{"crop_n_frac_curve"};
  // Phosphorus fraction of the biomass at the same three stages
  Array2<real> crop_p_frac_curve{"crop_p_frac_curve"};
  // Fraction of the applied bacteria that enters the soil solution, the rest being sorbed to
  // particles
  Array1<real> fert_bact_sol_frac{"fert_bact_sol_frac"};
  // Less-persistent bacteria content of the fertiliser
  Array1<real> fert_bact_lp{"fert_bact_lp"};
  // Persistent bacteria content of the fertiliser
  Array1<real> fert_bact_p{"fert_bact_p"};
  // Mineral nitrogen fraction of the fertiliser
  Array1<real> fert_min_n_frac{"fert_min_n_frac"};
  // Mineral phosphorus fraction of the fertiliser
  Array1<real> fert_min_p_frac{"fert_min_p_frac"};
  // Ammonium share of the mineral nitrogen, the rest being nitrate
  Array1<real> fert_nh4_frac{"fert_nh4_frac"};
  // Organic nitrogen fraction of the fertiliser
  Array1<real> fert_org_n_frac{"fert_org_n_frac"};
  // Organic phosphorus fraction of the fertiliser
  Array1<real> fert_org_p_frac{"fert_org_p_frac"};
  // Curb length density, km/ha
  Array1<real> urb_curb_density{"urb_curb_density"};
  // Largest amount of solids built up on impervious areas, kg per curb km
  Array1<real> urb_dirt_max{"urb_dirt_max"};
  // Directly connected impervious fraction of the area
  Array1<real> urb_conn_imp_frac{"urb_conn_imp_frac"};
  // Impervious fraction of the area
  Array1<real> urb_imp_frac{"urb_imp_frac"};
  // Days for the solids build-up to reach half of urb_dirt_max
  Array1<real> urb_dirt_half_days{"urb_dirt_half_days"};
  // Total nitrogen concentration of the washed-off solids, mg/kg
  Array1<real> urb_tn_conc{"urb_tn_conc"};
  // Nitrate concentration of the washed-off solids, mg/kg
  Array1<real> urb_no3_conc{"urb_no3_conc"};
  // Total phosphorus concentration of the washed-off solids, mg/kg
  Array1<real> urb_tp_conc{"urb_tp_conc"};
  // Wash-off coefficient of the solids, 1/mm
  Array1<real> urb_washoff_coef{"urb_washoff_coef"};
  // Curve number (moisture condition II) of the impervious area
  Array1<real> urb_imp_cn2{"urb_imp_cn2"};
  // Mixing depth of the implement, mm
  Array1<real> till_depth{"till_depth"};
  // Mixing efficiency of the implement: fraction of each soil pool that is mixed
  Array1<real> till_mix_efficiency{"till_mix_efficiency"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  DatabaseArrays();
  ~DatabaseArrays();

  // Pesticide, plant, fertiliser and urban arrays.
  void allocate_database(const Dimensions& d);
  // Tillage arrays, allocated after the management schedule.
  void allocate_tillage_database(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_database(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_database(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.pest_apply_eff);
    f(self.pest_foliage_decay);
    f(self.pest_soil_decay);
    f(self.pest_hlife_foliage);
    f(self.pest_hlife_soil);
    f(self.pest_sim_index);
    f(self.pest_washoff_frac);
    f(self.pest_solubility);
    f(self.pest_koc);
    f(self.crop_min_lai);
    f(self.crop_spare_value);
    f(self.crop_rue);
    f(self.crop_leaf_fall_frac);
    f(self.crop_n_curve_shape1);
    f(self.crop_n_curve_shape2);
    f(self.crop_p_curve_shape1);
    f(self.crop_p_curve_shape2);
    f(self.crop_max_lai);
    f(self.crop_tree_max_biomass);
    f(self.crop_max_canopy_height);
    f(self.crop_yield_n_frac);
    f(self.crop_yield_p_frac);
    f(self.crop_usle_c_ln);
    f(self.crop_lai_decline_frac);
    f(self.crop_light_extinction);
    f(self.crop_max_stomatal_cond);
    f(self.crop_harvest_index);
    f(self.crop_class);
    f(self.crop_lai_shape1);
    f(self.crop_lai_shape2);
    f(self.crop_years_to_maturity);
    f(self.crop_max_root_depth);
    f(self.crop_residue_decomp);
    f(self.crop_base_temp);
    f(self.crop_opt_temp);
    f(self.crop_cond_vpd_slope);
    f(self.crop_co2_shape1);
    f(self.crop_co2_shape2);
    f(self.crop_rue_vpd_decline);
    f(self.crop_min_harvest_index);
    f(self.crop_n_frac_curve);
    f(self.crop_p_frac_curve);
    f(self.fert_bact_sol_frac);
    f(self.fert_bact_lp);
    f(self.fert_bact_p);
    f(self.fert_min_n_frac);
    f(self.fert_min_p_frac);
    f(self.fert_nh4_frac);
    f(self.fert_org_n_frac);
    f(self.fert_org_p_frac);
    f(self.urb_curb_density);
    f(self.urb_dirt_max);
    f(self.urb_conn_imp_frac);
    f(self.urb_imp_frac);
    f(self.urb_dirt_half_days);
    f(self.urb_tn_conc);
    f(self.urb_no3_conc);
    f(self.urb_tp_conc);
    f(self.urb_washoff_coef);
    f(self.urb_imp_cn2);
    f(self.till_depth);
    f(self.till_mix_efficiency);
  }
};

}  // namespace vorn
