#include "state/schedule.hpp"

namespace vorn {

ScheduleArrays::ScheduleArrays() = default;
ScheduleArrays::~ScheduleArrays() = default;

void ScheduleArrays::allocate_schedule(const Dimensions& d) {
  sched_auto_irr_thresh.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_sweep_curb_frac.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cfrt_days.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cfrt_amount.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cpst_id.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cpst_amount.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cn2.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_fert_amount.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_fert_surf_frac.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_auto_fert_day.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_auto_irr_day.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cfrt_day.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cpst_day.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_till_id.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_auto_irr_trigger.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_fert_day.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cfrt_freq.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cpst_freq.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_fert_id.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_irr_day.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_till_day.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_pest_id.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_pest_day.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_pot_action.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_pot_day.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_irr_amount.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_irr_unused.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_sweep_day.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cfrt_id.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cpst_days.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_auto_fert_hu_frac.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_auto_irr_hu_frac.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cfrt_hu_frac.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_cpst_hu_frac.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_pot_hu_frac.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_irr_hu_frac.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_fert_hu_frac.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_pest_hu_frac.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_sweep_hu_frac.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_till_hu_frac.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_pest_amount.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_sweep_eff.allocate(d.max_rotation_years, d.max_ops_per_year, d.max_hrus);
  sched_plant_lai.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  out_hru_crop_bio.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_bio_sum.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_plant_bio.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_bio_target.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_hi_target.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_plant_code.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_harvkill_day.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_kill_day.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_plant_day.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_harvest_count.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  hru_sched_phu_init.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_n_target_init.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_phu.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_harvkill_hu_frac.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_kill_hu_frac.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_plant_hu_frac.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_n_target_last.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_n_target.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_yield_sum.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  out_hru_crop_yld.allocate(d.max_rotation_years, d.max_crops_per_year, d.max_hrus);
  sched_graze_eat.allocate(d.max_rotation_years, d.max_grazings_per_year, d.max_hrus);
  sched_graze_trample.allocate(d.max_rotation_years, d.max_grazings_per_year, d.max_hrus);
  sched_manure_id.allocate(d.max_rotation_years, d.max_grazings_per_year, d.max_hrus);
  sched_graze_days.allocate(d.max_rotation_years, d.max_grazings_per_year, d.max_hrus);
  sched_graze_day.allocate(d.max_rotation_years, d.max_grazings_per_year, d.max_hrus);
  sched_graze_hu_frac.allocate(d.max_rotation_years, d.max_grazings_per_year, d.max_hrus);
  sched_manure_amount.allocate(d.max_rotation_years, d.max_grazings_per_year, d.max_hrus);
  sched_hi_override.allocate(d.max_rotation_years, d.max_harvests_per_year, d.max_hrus);
  sched_harvest_eff.allocate(d.max_rotation_years, d.max_harvests_per_year, d.max_hrus);
  sched_harvest_day.allocate(d.max_rotation_years, d.max_harvests_per_year, d.max_hrus);
  sched_harvest_hu_frac.allocate(d.max_rotation_years, d.max_harvests_per_year, d.max_hrus);
}

}  // namespace vorn
