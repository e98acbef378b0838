// irr_res: irrigation of the HRUs that draw on reservoir cmd_arg1, by their schedule or on
// water stress, each from the water the HRUs before it have left.
#include "hydrology/irrigation_source.hpp"
#include "reservoir/reservoir_day.hpp"
#include "state/heat_trigger.hpp"

namespace vorn {

namespace {

enum class Due { none, scheduled, automatic };

// What irrigation HRU j is due today; an automatic trigger overrides the schedule.
Due irrigation_due(const ModelState& s, integer j) {
  const integer year = s.hru_rot_year(j);
  const integer slot = s.hru_irr_index(j);
  Due due = Due::none;
  if (s.day_of_year == s.sched_irr_day(year, slot, j) ||
      heat_units_passed(s.hru_phu_frac(j), s.sched_irr_hu_frac(year, slot, j)))
    due = Due::scheduled;
  const integer a = s.hru_auto_irr_index(j);
  const real threshold = s.sched_auto_irr_thresh(year, a, j);
  if (threshold > 0.0f) {
    const integer trigger = s.sched_auto_irr_trigger(year, a, j);
    if ((trigger == 1 && s.hru_stress_water(j) < threshold) ||
        (trigger == 2 && s.hru_soil_fc(j) - s.hru_soil_water(j) > threshold))
      due = Due::automatic;
  }
  return due;
}

}  // namespace

void irr_res(ModelState& s) {
  const integer jres = s.cmd_arg1;
  // run_pass lists the users of every source before the first day; a state driven day by
  // day without it gets its lists here, once.
  if (s.res_irr_first.extent() == 0) irrigation_draws(s);
  // The HRUs drawing on reservoir jres, in HRU order (listed once by irrigation_draws).
  for (integer k = s.res_irr_first(jres); k < s.res_irr_first(jres + 1); ++k) {
    const integer j = s.res_irr_hrus(k);
    const Due due = irrigation_due(s, j);
    if (due == Due::none) continue;

    // m3 per mm over the HRU, and the depth the reservoir holds for it.
    const real m3_per_mm = s.hru_area_ha(j) * 10.0f;
    real depth = s.res_volume(jres) / m3_per_mm;
    real wanted = s.hru_soil_fc(j);
    if (due == Due::scheduled) {
      const real amount = s.sched_irr_amount(s.hru_rot_year(j), s.hru_irr_index(j), j);
      if (!(amount < 0.000001f)) wanted = amount;
    }
    if (depth > wanted) depth = wanted;
    if (!(depth > 0.0f)) continue;

    real taken;
    if (s.hru_pothole_hru(j) == j) {
      // A pothole HRU takes the whole depth into its pothole.
      taken = depth * m3_per_mm;
      s.pot_volume(j) += taken;
    } else {
      // Only what the soil takes up leaves the reservoir.
      taken = m3_per_mm * irrigate_today(s, j, depth);
    }
    s.res_volume(jres) -= taken;
    if (s.res_volume(jres) < 0.0f) s.res_volume(jres) = 0.0f;

    if (due == Due::scheduled) s.hru_irr_index(j) += 1;
  }
}

}  // namespace vorn
