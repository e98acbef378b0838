#include "state/database.hpp"

namespace vorn {

DatabaseArrays::DatabaseArrays() = default;
DatabaseArrays::~DatabaseArrays() = default;

void DatabaseArrays::allocate_database(const Dimensions& d) {
  pest_apply_eff.allocate(d.max_pesticide_db);
  pest_foliage_decay.allocate(d.max_pesticide_db);
  pest_soil_decay.allocate(d.max_pesticide_db);
  pest_hlife_foliage.allocate(d.max_pesticide_db);
  pest_hlife_soil.allocate(d.max_pesticide_db);
  pest_sim_index.allocate(d.max_pesticide_db);
  pest_washoff_frac.allocate(d.max_pesticide_db);
  pest_solubility.allocate(d.max_pesticide_db);
  pest_koc.allocate(d.max_pesticide_db);
  crop_min_lai.allocate(d.max_crop_db);
  crop_spare_value.allocate(d.max_crop_db);
  crop_rue.allocate(d.max_crop_db);
  crop_leaf_fall_frac.allocate(d.max_crop_db);
  crop_n_curve_shape1.allocate(d.max_crop_db);
  crop_n_curve_shape2.allocate(d.max_crop_db);
  crop_p_curve_shape1.allocate(d.max_crop_db);
  crop_p_curve_shape2.allocate(d.max_crop_db);
  crop_max_lai.allocate(d.max_crop_db);
  crop_tree_max_biomass.allocate(d.max_crop_db);
  crop_max_canopy_height.allocate(d.max_crop_db);
  crop_yield_n_frac.allocate(d.max_crop_db);
  crop_yield_p_frac.allocate(d.max_crop_db);
  crop_usle_c_ln.allocate(d.max_crop_db);
  crop_lai_decline_frac.allocate(d.max_crop_db);
  crop_light_extinction.allocate(d.max_crop_db);
  crop_max_stomatal_cond.allocate(d.max_crop_db);
  crop_harvest_index.allocate(d.max_crop_db);
  crop_class.allocate(d.max_crop_db);
  crop_lai_shape1.allocate(d.max_crop_db);
  crop_lai_shape2.allocate(d.max_crop_db);
  crop_years_to_maturity.allocate(d.max_crop_db);
  crop_max_root_depth.allocate(d.max_crop_db);
  crop_residue_decomp.allocate(d.max_crop_db);
  crop_base_temp.allocate(d.max_crop_db);
  crop_opt_temp.allocate(d.max_crop_db);
  crop_cond_vpd_slope.allocate(d.max_crop_db);
  crop_co2_shape1.allocate(d.max_crop_db);
  crop_co2_shape2.allocate(d.max_crop_db);
  crop_rue_vpd_decline.allocate(d.max_crop_db);
  crop_min_harvest_index.allocate(d.max_crop_db);
  crop_n_frac_curve.allocate(3, d.max_crop_db);
  crop_p_frac_curve.allocate(3, d.max_crop_db);
  fert_bact_sol_frac.allocate(d.max_fertilizer_db);
  fert_bact_lp.allocate(d.max_fertilizer_db);
  fert_bact_p.allocate(d.max_fertilizer_db);
  fert_min_n_frac.allocate(d.max_fertilizer_db);
  fert_min_p_frac.allocate(d.max_fertilizer_db);
  fert_nh4_frac.allocate(d.max_fertilizer_db);
  fert_org_n_frac.allocate(d.max_fertilizer_db);
  fert_org_p_frac.allocate(d.max_fertilizer_db);
  urb_curb_density.allocate(d.max_urban_db);
  urb_dirt_max.allocate(d.max_urban_db);
  urb_conn_imp_frac.allocate(d.max_urban_db);
  urb_imp_frac.allocate(d.max_urban_db);
  urb_dirt_half_days.allocate(d.max_urban_db);
  urb_tn_conc.allocate(d.max_urban_db);
  urb_no3_conc.allocate(d.max_urban_db);
  urb_tp_conc.allocate(d.max_urban_db);
  urb_washoff_coef.allocate(d.max_urban_db);
  urb_imp_cn2.allocate(d.max_urban_db);
}

void DatabaseArrays::allocate_tillage_database(const Dimensions& d) {
  till_depth.allocate(d.max_tillage_db);
  till_mix_efficiency.allocate(d.max_tillage_db);
}

}  // namespace vorn
