#pragma once
// Management schedule of every HRU: (rotation year, slot, HRU). A slot numbers the operations of
// one kind within a rotation year, in four families sized by max_ops_per_year, max_crops_per_year,
// max_grazings_per_year and max_harvests_per_year. Heat-unit triggers start at 300, a fraction the
// accumulated heat units never reach, so a slot filled by date or not filled at all never falls due
// by heat units.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"

namespace vorn {

struct ScheduleArrays {
  // Threshold of the auto-irrigation stress indicator: plant water stress factor, or soil water
  // deficit in mm (slot k + 1 of the k-th code-10 record)
  Array3<real> sched_auto_irr_thresh{"sched_auto_irr_thresh"};
  // Fraction of the curb length that street sweeping reaches
  Array3<real> sched_sweep_curb_frac{"sched_sweep_curb_frac"};
  // Number of days of continuous fertilisation
  Array3<integer> sched_cfrt_days{"sched_cfrt_days"};
  // Fertiliser applied at each continuous-fertilisation application, kg/ha
  Array3<real> sched_cfrt_amount{"sched_cfrt_amount"};
  // Pesticide database number of continuous pesticide application
  Array3<integer> sched_cpst_id{"sched_cpst_id"};
  // Pesticide applied at each continuous application, kg/ha
  Array3<real> sched_cpst_amount{"sched_cpst_amount"};
  // Curve number (moisture condition II) that a planting, harvest-and-kill or tillage operation
  // sets
  Array3<real> sched_cn2{"sched_cn2"};
  // Fertiliser applied, kg/ha
  Array3<real> sched_fert_amount{"sched_fert_amount"};
  // Fraction of the fertiliser put into the top 10 mm of soil
  Array3<real> sched_fert_surf_frac{"sched_fert_surf_frac"};
  // Day of year of the auto-fertilisation record
  Array3<integer> sched_auto_fert_day{"sched_auto_fert_day"};
  // Day of year from which the k-th auto-irrigation record applies (slot k)
  Array3<integer> sched_auto_irr_day{"sched_auto_irr_day"};
  // Day of year on which continuous fertilisation starts
  Array3<integer> sched_cfrt_day{"sched_cfrt_day"};
  // Day of year on which continuous pesticide application starts
  Array3<integer> sched_cpst_day{"sched_cpst_day"};
  // Tillage implement number
  Array3<integer> sched_till_id{"sched_till_id"};
  // Stress indicator of auto-irrigation: 1 plant water stress, 2 soil water deficit (slot k + 1 of
  // the k-th code-10 record)
  Array3<integer> sched_auto_irr_trigger{"sched_auto_irr_trigger"};
  // Day of year of the fertiliser application
  Array3<integer> sched_fert_day{"sched_fert_day"};
  // Days between continuous-fertilisation applications
  Array3<integer> sched_cfrt_freq{"sched_cfrt_freq"};
  // Days between continuous pesticide applications
  Array3<integer> sched_cpst_freq{"sched_cpst_freq"};
  // Fertiliser database number of the application
  Array3<integer> sched_fert_id{"sched_fert_id"};
  // Day of year of the scheduled irrigation
  Array3<integer> sched_irr_day{"sched_irr_day"};
  // Day of year of the tillage
  Array3<integer> sched_till_day{"sched_till_day"};
  // Pesticide database number of the application
  Array3<integer> sched_pest_id{"sched_pest_id"};
  // Day of year of the pesticide application
  Array3<integer> sched_pest_day{"sched_pest_day"};
  // Pothole state after the k-th release or impound record (slot k + 1): 0 impound, 1 release; slot
  // 1 holds the state at the start of the year
  Array3<integer> sched_pot_action{"sched_pot_action"};
  // Day of year of the k-th release or impound record (slot k)
  Array3<integer> sched_pot_day{"sched_pot_day"};
  // Depth of water applied by the scheduled irrigation, mm
  Array3<real> sched_irr_amount{"sched_irr_amount"};
  // Second real value of a scheduled irrigation record (code 2), stored by the management reader;
  // no process reads it
  Array3<real> sched_irr_unused{"sched_irr_unused"};
  // Day of year of street sweeping
  Array3<integer> sched_sweep_day{"sched_sweep_day"};
  // Fertiliser database number of continuous fertilisation
  Array3<integer> sched_cfrt_id{"sched_cfrt_id"};
  // Number of days of continuous pesticide application
  Array3<integer> sched_cpst_days{"sched_cpst_days"};
  // Heat-unit fraction of the auto-fertilisation record
  Array3<real> sched_auto_fert_hu_frac{"sched_auto_fert_hu_frac"};
  // Heat-unit fraction from which the k-th auto-irrigation record applies (slot k)
  Array3<real> sched_auto_irr_hu_frac{"sched_auto_irr_hu_frac"};
  // Heat-unit fraction at which continuous fertilisation starts
  Array3<real> sched_cfrt_hu_frac{"sched_cfrt_hu_frac"};
  // Heat-unit fraction at which continuous pesticide application starts
  Array3<real> sched_cpst_hu_frac{"sched_cpst_hu_frac"};
  // Heat-unit fraction of the k-th release or impound record (slot k)
  Array3<real> sched_pot_hu_frac{"sched_pot_hu_frac"};
  // Heat-unit fraction that triggers the scheduled irrigation
  Array3<real> sched_irr_hu_frac{"sched_irr_hu_frac"};
  // Heat-unit fraction that triggers the fertiliser application
  Array3<real> sched_fert_hu_frac{"sched_fert_hu_frac"};
  // Heat-unit fraction that triggers the pesticide application
  Array3<real> sched_pest_hu_frac{"sched_pest_hu_frac"};
  // Heat-unit fraction that triggers street sweeping
  Array3<real> sched_sweep_hu_frac{"sched_sweep_hu_frac"};
  // Heat-unit fraction that triggers the tillage
  Array3<real> sched_till_hu_frac{"sched_till_hu_frac"};
  // Pesticide applied, kg/ha
  Array3<real> sched_pest_amount{"sched_pest_amount"};
  // Removal efficiency of street sweeping, fraction
  Array3<real> sched_sweep_eff{"sched_sweep_eff"};
  // Leaf area index given to the plant at planting
  Array3<real> sched_plant_lai{"sched_plant_lai"};
  // Average biomass of the slot's crop over the run (sum divided by the number of harvests), kg/ha
  Array3<real> out_hru_crop_bio{"out_hru_crop_bio"};
  // Biomass of the slot's crop summed over the run, kg/ha
  Array3<real> sched_bio_sum{"sched_bio_sum"};
  // Biomass given to the plant at planting, kg/ha
  Array3<real> sched_plant_bio{"sched_plant_bio"};
  // Target biomass of the slot's crop, kg/ha
  Array3<real> sched_bio_target{"sched_bio_target"};
  // Target harvest index of the slot's crop
  Array3<real> sched_hi_target{"sched_hi_target"};
  // Plant database number of the slot's crop
  Array3<integer> sched_plant_code{"sched_plant_code"};
  // Day of year of the harvest-and-kill of the slot's crop; 0 = triggered by heat units
  Array3<integer> sched_harvkill_day{"sched_harvkill_day"};
  // Day of year of the kill of the slot's crop; 0 = triggered by heat units
  Array3<integer> sched_kill_day{"sched_kill_day"};
  // Day of year of the planting that opens the slot; 0 = triggered by heat units
  Array3<integer> sched_plant_day{"sched_plant_day"};
  // Divisor of the slot's average yield and biomass: 1 is added at each harvest-and-kill and each
  // kill of the slot's crop, and when a growing crop is carried into the next rotation year its new
  // slot receives the old slot's count plus 1
  Array3<integer> sched_harvest_count{"sched_harvest_count"};
  // Snapshot of sched_phu
  Array3<real> hru_sched_phu_init{"hru_sched_phu_init"};
  // Snapshot of sched_n_target
  Array3<real> sched_n_target_init{"sched_n_target_init"};
  // Heat units to maturity of the slot's crop, degree-days
  Array3<real> sched_phu{"sched_phu"};
  // Heat-unit fraction that triggers the harvest-and-kill, stored at the crop's slot and at the
  // next slot
  Array3<real> sched_harvkill_hu_frac{"sched_harvkill_hu_frac"};
  // Heat-unit fraction that triggers the kill
  Array3<real> sched_kill_hu_frac{"sched_kill_hu_frac"};
  // Heat-unit fraction that triggers the planting when no date is given
  Array3<real> sched_plant_hu_frac{"sched_plant_hu_frac"};
  // Nitrogen in the above-ground biomass at the last harvest of the slot's crop, times the HRU's
  // auto-fertilisation target factor, kg N/ha
  Array3<real> sched_n_target_last{"sched_n_target_last"};
  // Nitrogen target of auto-fertilisation for the slot's crop, kg N/ha: the expected nitrogen
  // removed with the yield, then a running mean over the years
  Array3<real> sched_n_target{"sched_n_target"};
  // Yield of the slot's crop summed over the run, kg/ha
  Array3<real> sched_yield_sum{"sched_yield_sum"};
  // Average yield of the slot's crop over the run (sum divided by the number of harvests), kg/ha
  Array3<real> out_hru_crop_yld{"out_hru_crop_yld"};
  // Plant biomass eaten per grazing day, kg/ha
  Array3<real> sched_graze_eat{"sched_graze_eat"};
  // Plant biomass trampled per grazing day, kg/ha
  Array3<real> sched_graze_trample{"sched_graze_trample"};
  // Fertiliser database number of the manure deposited while grazing
  Array3<integer> sched_manure_id{"sched_manure_id"};
  // Number of consecutive grazing days
  Array3<integer> sched_graze_days{"sched_graze_days"};
  // Day of year on which grazing starts
  Array3<integer> sched_graze_day{"sched_graze_day"};
  // Heat-unit fraction at which grazing starts
  Array3<real> sched_graze_hu_frac{"sched_graze_hu_frac"};
  // Manure deposited per grazing day, kg/ha
  Array3<real> sched_manure_amount{"sched_manure_amount"};
  // Harvest index that the harvest-only operation uses in place of the plant's
  Array3<real> sched_hi_override{"sched_hi_override"};
  // Harvest efficiency of the harvest-only operation, fraction
  Array3<real> sched_harvest_eff{"sched_harvest_eff"};
  // Day of year of the harvest-only operation
  Array3<integer> sched_harvest_day{"sched_harvest_day"};
  // Heat-unit fraction that triggers the harvest-only operation
  Array3<real> sched_harvest_hu_frac{"sched_harvest_hu_frac"};

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  ScheduleArrays();
  ~ScheduleArrays();

  void allocate_schedule(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of the group.
  template <class F>
  void visit_schedule(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_schedule(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
    f(self.sched_auto_irr_thresh);
    f(self.sched_sweep_curb_frac);
    f(self.sched_cfrt_days);
    f(self.sched_cfrt_amount);
    f(self.sched_cpst_id);
    f(self.sched_cpst_amount);
    f(self.sched_cn2);
    f(self.sched_fert_amount);
    f(self.sched_fert_surf_frac);
    f(self.sched_auto_fert_day);
    f(self.sched_auto_irr_day);
    f(self.sched_cfrt_day);
    f(self.sched_cpst_day);
    f(self.sched_till_id);
    f(self.sched_auto_irr_trigger);
    f(self.sched_fert_day);
    f(self.sched_cfrt_freq);
    f(self.sched_cpst_freq);
    f(self.sched_fert_id);
    f(self.sched_irr_day);
    f(self.sched_till_day);
    f(self.sched_pest_id);
    f(self.sched_pest_day);
    f(self.sched_pot_action);
    f(self.sched_pot_day);
    f(self.sched_irr_amount);
    f(self.sched_irr_unused);
    f(self.sched_sweep_day);
    f(self.sched_cfrt_id);
    f(self.sched_cpst_days);
    f(self.sched_auto_fert_hu_frac);
    f(self.sched_auto_irr_hu_frac);
    f(self.sched_cfrt_hu_frac);
    f(self.sched_cpst_hu_frac);
    f(self.sched_pot_hu_frac);
    f(self.sched_irr_hu_frac);
    f(self.sched_fert_hu_frac);
    f(self.sched_pest_hu_frac);
    f(self.sched_sweep_hu_frac);
    f(self.sched_till_hu_frac);
    f(self.sched_pest_amount);
    f(self.sched_sweep_eff);
    f(self.sched_plant_lai);
    f(self.out_hru_crop_bio);
    f(self.sched_bio_sum);
    f(self.sched_plant_bio);
    f(self.sched_bio_target);
    f(self.sched_hi_target);
    f(self.sched_plant_code);
    f(self.sched_harvkill_day);
    f(self.sched_kill_day);
    f(self.sched_plant_day);
    f(self.sched_harvest_count);
    f(self.hru_sched_phu_init);
    f(self.sched_n_target_init);
    f(self.sched_phu);
    f(self.sched_harvkill_hu_frac);
    f(self.sched_kill_hu_frac);
    f(self.sched_plant_hu_frac);
    f(self.sched_n_target_last);
    f(self.sched_n_target);
    f(self.sched_yield_sum);
    f(self.out_hru_crop_yld);
    f(self.sched_graze_eat);
    f(self.sched_graze_trample);
    f(self.sched_manure_id);
    f(self.sched_graze_days);
    f(self.sched_graze_day);
    f(self.sched_graze_hu_frac);
    f(self.sched_manure_amount);
    f(self.sched_hi_override);
    f(self.sched_harvest_eff);
    f(self.sched_harvest_day);
    f(self.sched_harvest_hu_frac);
  }
};

}  // namespace vorn
