#pragma once
// HRU arrays of the plant cover, the management settings and schedule pointers (the slot subscripts
// of the schedule arrays), the nutrient and bacteria pools and loads held per HRU, the runoff water
// quality and the yearly plant output sums. Integer flags hold 1 while their condition holds.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct HruPlantArrays {
  // 1 while a plant grows on the HRU; selects the plant's heat units (else the base-zero heat
  // units) for scheduling operations
  Array1<integer> hru_plant_growing{"hru_plant_growing"};
  // 1 while the plant is dormant
  Array1<integer> hru_dormant{"hru_dormant"};
  // Dormancy threshold: plants go dormant when the day length falls below the subbasin's shortest
  // day length plus this many hours, h
  Array1<real> hru_dormancy_hours{"hru_dormancy_hours"};
  // Age of the trees on the HRU, years; advanced by 1 at each year end when the HRU's current crop
  // has land-cover class 7 (trees), up to that crop's years to maturity
  Array1<integer> hru_tree_age{"hru_tree_age"};
  // Total plant biomass, kg/ha
  Array1<real> hru_biomass{"hru_biomass"};
  // Plant biomass produced in the year, added at harvest, kill and dormancy, t/ha
  Array1<real> hru_bio_year{"hru_bio_year"};
  // Fraction of the total plant biomass in roots
  Array1<real> hru_root_frac{"hru_root_frac"};
  // Leaf area index of the plant cover, m2/m2
  Array1<real> hru_lai{"hru_lai"};
  // Fraction of the crop's largest leaf area index reached on its development curve by the previous
  // day
  Array1<real> hru_lai_dev_frac{"hru_lai_dev_frac"};
  // Leaf area index on the last day before leaf decline began
  Array1<real> hru_lai_decline_start{"hru_lai_decline_start"};
  // Canopy height of the plant cover, m
  Array1<real> hru_canopy_height{"hru_canopy_height"};
  // Fraction of the plant's heat units to maturity accumulated so far
  Array1<real> hru_phu_frac{"hru_phu_frac"};
  // Fraction of the year's base-zero heat units accumulated so far
  Array1<real> hru_base_hu_frac{"hru_base_hu_frac"};
  // Harvest index of the growing plant
  Array1<real> hru_harvest_index{"hru_harvest_index"};
  // Actual evapotranspiration summed since planting, mm
  Array1<real> hru_et_since_plant{"hru_et_since_plant"};
  // Potential evapotranspiration summed since planting, mm
  Array1<real> hru_pet_since_plant{"hru_pet_since_plant"};
  // Nitrogen held in the plant biomass, kg N/ha
  Array1<real> hru_plant_n{"hru_plant_n"};
  // Phosphorus held in the plant biomass, kg P/ha
  Array1<real> hru_plant_p{"hru_plant_p"};
  // Optimal nitrogen fraction of the plant biomass of the day, kg N/kg
  Array1<real> hru_plant_n_opt{"hru_plant_n_opt"};
  // Optimal phosphorus fraction of the plant biomass of the day, kg P/kg
  Array1<real> hru_plant_p_opt{"hru_plant_p_opt"};
  // Plant nitrogen uptake of the day, kg N/ha
  Array1<real> hru_n_uptake{"hru_n_uptake"};
  // Plant phosphorus uptake of the day, kg P/ha
  Array1<real> hru_p_uptake{"hru_p_uptake"};
  // Number of years of the HRU's management rotation
  Array1<integer> hru_rotation_years{"hru_rotation_years"};
  // Current year of the rotation: moved on by 1 at each year end and back to 1 after the last
  // rotation year
  Array1<integer> hru_rot_year{"hru_rot_year"};
  // Number of the current crop within the rotation year: moved on at each planting, back to 1 each
  // year
  Array1<integer> hru_crop_index{"hru_crop_index"};
  // Next harvest-only operation of the rotation year
  Array1<integer> hru_harv_index{"hru_harv_index"};
  // Next tillage operation of the rotation year
  Array1<integer> hru_till_index{"hru_till_index"};
  // Next fertiliser operation of the rotation year
  Array1<integer> hru_fert_index{"hru_fert_index"};
  // Next pesticide operation of the rotation year
  Array1<integer> hru_pest_index{"hru_pest_index"};
  // Next grazing operation of the rotation year
  Array1<integer> hru_graze_index{"hru_graze_index"};
  // Next scheduled irrigation operation of the rotation year
  Array1<integer> hru_irr_index{"hru_irr_index"};
  // Current auto-irrigation entry of the rotation year
  Array1<integer> hru_auto_irr_index{"hru_auto_irr_index"};
  // Current auto-fertilisation entry of the rotation year
  Array1<integer> hru_auto_fert_index{"hru_auto_fert_index"};
  // Next pothole release or impound operation of the rotation year
  Array1<integer> hru_pothole_index{"hru_pothole_index"};
  // Next street-sweeping operation of the year
  Array1<integer> hru_sweep_seq{"hru_sweep_seq"};
  // Next continuous-fertiliser operation of the rotation year
  Array1<integer> hru_cfrt_index{"hru_cfrt_index"};
  // Next continuous-pesticide operation of the rotation year
  Array1<integer> hru_cpst_index{"hru_cpst_index"};
  // 1 while a continuous-fertiliser operation runs
  Array1<integer> hru_cfrt_active{"hru_cfrt_active"};
  // 1 while a continuous-pesticide operation runs
  Array1<integer> hru_cpst_active{"hru_cpst_active"};
  // 1 while a grazing operation runs
  Array1<integer> hru_graze_active{"hru_graze_active"};
  // Days elapsed in the running grazing operation
  Array1<integer> hru_graze_days{"hru_graze_days"};
  // Days elapsed in the running continuous-fertiliser operation
  Array1<integer> hru_cfrt_days{"hru_cfrt_days"};
  // Days elapsed in the running continuous-pesticide operation
  Array1<integer> hru_cpst_days{"hru_cpst_days"};
  // Days since the last application of the running continuous-fertiliser operation
  Array1<integer> hru_cfrt_days_since{"hru_cfrt_days_since"};
  // Days since the last application of the running continuous-pesticide operation
  Array1<integer> hru_cpst_days_since{"hru_cpst_days_since"};
  // Fertiliser database number used by automatic nitrogen fertilisation
  Array1<integer> hru_auto_fert_id{"hru_auto_fert_id"};
  // Nitrogen stress factor below which automatic fertilisation applies nitrogen; the starting value
  // -1.0 never triggers it
  Array1<real> hru_auto_n_stress{"hru_auto_n_stress"};
  // Largest mineral nitrogen amount of one automatic application, kg N/ha
  Array1<real> hru_auto_n_max_app{"hru_auto_n_max_app"};
  // Largest mineral nitrogen amount applied automatically in one year, kg N/ha
  Array1<real> hru_auto_n_max_year{"hru_auto_n_max_year"};
  // Mineral nitrogen applied automatically so far in the year, kg N/ha
  Array1<real> hru_auto_fert_year{"hru_auto_fert_year"};
  // Multiplier on the nitrogen in the harvested biomass that sets the next automatic-fertilisation
  // nitrogen target
  Array1<real> hru_auto_fert_eff{"hru_auto_fert_eff"};
  // Fraction of automatically applied fertiliser put into the top 10 mm of soil
  Array1<real> hru_auto_fert_surf_frac{"hru_auto_fert_surf_frac"};
  // Plant biomass that grazing leaves at least, kg/ha
  Array1<real> hru_graze_min_bio{"hru_graze_min_bio"};
  // Biological mixing efficiency, applied to the soil by the year-end mixing when above 0.001
  Array1<real> hru_biomix_eff{"hru_biomix_eff"};
  // Width of the edge-of-field filter strip, m; above 0 the filter strip is simulated
  Array1<real> hru_filter_width{"hru_filter_width"};
  // Fraction of the bacteria that passes the filter strip
  Array1<real> hru_filter_bact_pass{"hru_filter_bact_pass"};
  // Urban simulation: 0 none, 1 regression loads, 2 build-up and wash-off with street sweeping
  Array1<integer> hru_urban_method{"hru_urban_method"};
  // 1 when pesticides are simulated on the HRU (a pesticide operation in its management file or
  // pesticides in its soil chemistry file)
  Array1<integer> hru_has_pesticide{"hru_has_pesticide"};
  // Persistent bacteria in the soil solution of the surface layer, count/m2
  Array1<real> hru_bact_p_sol{"hru_bact_p_sol"};
  // Persistent bacteria sorbed to soil particles, count/m2
  Array1<real> hru_bact_p_sorbed{"hru_bact_p_sorbed"};
  // Persistent bacteria on plant foliage, count/m2
  Array1<real> hru_bact_p_foliage{"hru_bact_p_foliage"};
  // Less-persistent bacteria in the soil solution of the surface layer, count/m2
  Array1<real> hru_bact_lp_sol{"hru_bact_lp_sol"};
  // Less-persistent bacteria sorbed to soil particles, count/m2
  Array1<real> hru_bact_lp_sorbed{"hru_bact_lp_sorbed"};
  // Less-persistent bacteria on plant foliage, count/m2
  Array1<real> hru_bact_lp_foliage{"hru_bact_lp_foliage"};
  // Organic nitrogen attached to the sediment of the day, kg N/ha
  Array1<real> hru_sed_orgn{"hru_sed_orgn"};
  // Organic phosphorus attached to the sediment of the day, kg P/ha
  Array1<real> hru_sed_orgp{"hru_sed_orgp"};
  // Active mineral phosphorus attached to the sediment of the day, kg P/ha
  Array1<real> hru_sed_active_minp{"hru_sed_active_minp"};
  // Stable mineral phosphorus attached to the sediment of the day, kg P/ha
  Array1<real> hru_sed_stable_minp{"hru_sed_stable_minp"};
  // Enrichment ratio of organic nitrogen in sediment; values above 0.001 replace the ratio computed
  // each day
  Array1<real> hru_er_orgn{"hru_er_orgn"};
  // Enrichment ratio of organic phosphorus in sediment; values above 0.001 replace the ratio
  // computed each day
  Array1<real> hru_er_orgp{"hru_er_orgp"};
  // Nitrate leached below the soil profile today, kg N/ha
  Array1<real> hru_no3_perc{"hru_no3_perc"};
  // Nitrate in the lateral flow of the day, kg N/ha
  Array1<real> hru_lat_no3{"hru_lat_no3"};
  // Nitrate in the groundwater flow of the day, kg N/ha
  Array1<real> hru_no3_gwq{"hru_no3_gwq"};
  // Soluble phosphorus in the groundwater flow of the day, kg P/ha
  Array1<real> hru_solp_gwq{"hru_solp_gwq"};
  // Nitrate reaching the shallow aquifer today after the recharge delay, kg N/ha
  Array1<real> hru_no3_recharge{"hru_no3_recharge"};
  // Nitrate stored in the shallow aquifer, kg N/ha (read as a concentration in mg/l)
  Array1<real> hru_shallow_aq_no3{"hru_shallow_aq_no3"};
  // Daily retention factor of shallow-aquifer nitrate, exp(-(0.693 / half-life in days))
  Array1<real> hru_gw_no3_decay{"hru_gw_no3_decay"};
  // Soluble phosphorus concentration of the groundwater flow, mg P/l
  Array1<real> hru_gw_solp_conc{"hru_gw_solp_conc"};
  // Nitrate concentration of the groundwater shown in the input summary, mg/l; only the calibration
  // framework changes it
  Array1<real> hru_gw_no3_conc{"hru_gw_no3_conc"};
  // Carbonaceous oxygen demand concentration of the surface runoff of the day, mg/l
  Array1<real> hru_cbod_surq{"hru_cbod_surq"};
  // Chlorophyll-a concentration of the surface runoff of the day
  Array1<real> hru_chla_surq{"hru_chla_surq"};
  // Dissolved oxygen concentration of the surface runoff of the day, mg/l
  Array1<real> hru_do_surq{"hru_do_surq"};
  // Largest leaf area index reached in the current year
  Array1<real> out_hru_laimx_yr{"out_hru_laimx_yr"};
  // Sum of the yearly largest leaf area index over the years after the skipped years; at the end
  // divided by the number of years averaged
  Array1<real> out_hru_laimx_aa{"out_hru_laimx_aa"};
  // Sum of hru_bio_year over the years after the skipped years; at the end divided by the number of
  // years averaged, t/ha
  Array1<real> out_hru_bio_aa{"out_hru_bio_aa"};
  // Snapshot of hru_plant_growing
  Array1<integer> hru_plant_growing_init{"hru_plant_growing_init"};
  // Snapshot of hru_phu_frac
  Array1<real> hru_phu_frac_init{"hru_phu_frac_init"};
  // Snapshot of hru_lai
  Array1<real> hru_lai_init{"hru_lai_init"};
  // Snapshot of hru_biomass
  Array1<real> hru_biomass_init{"hru_biomass_init"};
  // Snapshot of out_hru_mixeff_aa (sum of the mixing efficiencies applied)
  Array1<real> out_hru_mixeff_aa_init{"out_hru_mixeff_aa_init"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  HruPlantArrays();
  ~HruPlantArrays();

  void allocate_hru_plant(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_hru_plant(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_hru_plant(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.hru_plant_growing);
    f(self.hru_dormant);
    f(self.hru_dormancy_hours);
    f(self.hru_tree_age);
    f(self.hru_biomass);
    f(self.hru_bio_year);
    f(self.hru_root_frac);
    f(self.hru_lai);
    f(self.hru_lai_dev_frac);
    f(self.hru_lai_decline_start);
    f(self.hru_canopy_height);
    f(self.hru_phu_frac);
    f(self.hru_base_hu_frac);
    f(self.hru_harvest_index);
    f(self.hru_et_since_plant);
    f(self.hru_pet_since_plant);
    f(self.hru_plant_n);
    f(self.hru_plant_p);
    f(self.hru_plant_n_opt);
    f(self.hru_plant_p_opt);
    f(self.hru_n_uptake);
    f(self.hru_p_uptake);
    f(self.hru_rotation_years);
    f(self.hru_rot_year);
    f(self.hru_crop_index);
    f(self.hru_harv_index);
    f(self.hru_till_index);
    f(self.hru_fert_index);
    f(self.hru_pest_index);
    f(self.hru_graze_index);
    f(self.hru_irr_index);
    f(self.hru_auto_irr_index);
    f(self.hru_auto_fert_index);
    f(self.hru_pothole_index);
    f(self.hru_sweep_seq);
    f(self.hru_cfrt_index);
    f(self.hru_cpst_index);
    f(self.hru_cfrt_active);
    f(self.hru_cpst_active);
    f(self.hru_graze_active);
    f(self.hru_graze_days);
    f(self.hru_cfrt_days);
    f(self.hru_cpst_days);
    f(self.hru_cfrt_days_since);
    f(self.hru_cpst_days_since);
    f(self.hru_auto_fert_id);
    f(self.hru_auto_n_stress);
    f(self.hru_auto_n_max_app);
    f(self.hru_auto_n_max_year);
    f(self.hru_auto_fert_year);
    f(self.hru_auto_fert_eff);
    f(self.hru_auto_fert_surf_frac);
    f(self.hru_graze_min_bio);
    f(self.hru_biomix_eff);
    f(self.hru_filter_width);
    f(self.hru_filter_bact_pass);
    f(self.hru_urban_method);
    f(self.hru_has_pesticide);
    f(self.hru_bact_p_sol);
    f(self.hru_bact_p_sorbed);
    f(self.hru_bact_p_foliage);
    f(self.hru_bact_lp_sol);
    f(self.hru_bact_lp_sorbed);
    f(self.hru_bact_lp_foliage);
    f(self.hru_sed_orgn);
    f(self.hru_sed_orgp);
    f(self.hru_sed_active_minp);
    f(self.hru_sed_stable_minp);
    f(self.hru_er_orgn);
    f(self.hru_er_orgp);
    f(self.hru_no3_perc);
    f(self.hru_lat_no3);
    f(self.hru_no3_gwq);
    f(self.hru_solp_gwq);
    f(self.hru_no3_recharge);
    f(self.hru_shallow_aq_no3);
    f(self.hru_gw_no3_decay);
    f(self.hru_gw_solp_conc);
    f(self.hru_gw_no3_conc);
    f(self.hru_cbod_surq);
    f(self.hru_chla_surq);
    f(self.hru_do_surq);
    f(self.out_hru_laimx_yr);
    f(self.out_hru_laimx_aa);
    f(self.out_hru_bio_aa);
    f(self.hru_plant_growing_init);
    f(self.hru_phu_frac_init);
    f(self.hru_lai_init);
    f(self.hru_biomass_init);
    f(self.out_hru_mixeff_aa_init);
  }
};

}  // namespace vorn
