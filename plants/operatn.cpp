// The operation scheduler of one HRU-day: which plant operations of the HRU's current slots
// fall due today. Order: planting, dormancy, the forced harvest of annuals at dormancy, harvest
// and kill, harvest only, kill, then every due tillage in slot order. A slot's pointer moves on
// only when its operation runs, so a slot that never falls due holds back the rest of its
// sequence until the year end.
#include "plants/plants.hpp"
#include "plants/schedule_due.hpp"
#include "state/heat_trigger.hpp"

namespace vorn {

namespace {

// Heat-unit fraction beyond which an annual is harvested rather than left dormant.
constexpr real kForcedHarvestHeatUnits = 0.75f;

// Warm-season annual legumes (1), warm-season annuals (4) and cold-season annuals (5) are
// harvested and killed when short days stop them near maturity.
bool harvested_at_dormancy(const ModelState& s, integer plant) {
  if (plant < 1 || plant > s.crop_class.extent()) return false;
  const integer cls = s.crop_class(plant);
  return cls == 1 || cls == 4 || cls == 5;
}

// A slot falls due on its day when it has one (equality with the day of year), else once the
// heat-unit value is strictly above its trigger.
bool due(integer today, integer day, real heat_units, real trigger) {
  if (day >= 1) return today == day;
  return heat_units_passed(heat_units, trigger);
}

}  // namespace

void operatn(ModelState& s) {
  const integer j = s.current_hru;
  const integer y = s.hru_rot_year(j);
  const integer today = s.day_of_year;
  // The HRU's record of due entries, found once: the operations run below keep the HRU and
  // its rotation year.
  ScheduleDue* const record = due_detail::record(s, y, j);

  // Planting opens the crop slot after the current one, by date or by the year's base-zero
  // heat units.
  if (s.hru_plant_growing(j) == 0) {
    const integer next = s.hru_crop_index(j) + 1;
    if (next <= s.sched_plant_day.extent(2)) {
      const DueSlot planting = due_detail::due_slot_in(record, &DueSlots::plant, s.sched_plant_day,
                                                       s.sched_plant_hu_frac, y, next, j);
      if (planting.day >= 1) {
        if (today == planting.day) plantop(s);
      } else if (planting.hu_frac > 0.0f &&
                 heat_units_passed(s.hru_base_hu_frac(j), planting.hu_frac)) {
        plantop(s);
      }
    }
  }

  // Operations on the growing plant; a crop planted today takes part, and the flag is not
  // read again, so the later tests of the day still run after a harvest and kill.
  if (s.hru_plant_growing(j) == 1) {
    // Dormancy starts on a short day and ends on a long one: on most days the plant's state
    // already matches the day and dormant has nothing to do. No operation before the
    // harvest and kill below changes the day length or its thresholds.
    const bool short_day = is_short_day(s, j);
    if (s.hru_dormant(j) != (short_day ? 1 : 0)) dormant(s);

    const integer c = s.hru_crop_index(j);
    if (s.hru_phu_frac(j) > kForcedHarvestHeatUnits && short_day &&
        harvested_at_dormancy(s, s.sched_plant_code(y, c, j)))
      harvkillop(s);

    const DueSlot harvkill = due_detail::due_slot_in(
        record, &DueSlots::harvkill, s.sched_harvkill_day, s.sched_harvkill_hu_frac, y, c, j);
    if (due(today, harvkill.day, s.hru_phu_frac(j), harvkill.hu_frac)) harvkillop(s);

    const integer h = s.hru_harv_index(j);
    if (h <= s.sched_harvest_day.extent(2)) {
      const DueSlot harvest = due_detail::due_slot_in(
          record, &DueSlots::harvest, s.sched_harvest_day, s.sched_harvest_hu_frac, y, h, j);
      if (due(today, harvest.day, s.hru_phu_frac(j), harvest.hu_frac)) harvestop(s);
    }

    const DueSlot kill = due_detail::due_slot_in(record, &DueSlots::kill, s.sched_kill_day,
                                                 s.sched_kill_hu_frac, y, c, j);
    if (due(today, kill.day, s.hru_phu_frac(j), kill.hu_frac)) killop(s);
  }

  // Tillage, whatever grows: a slot is due on its day or, day or not, once the heat-unit value
  // passes its trigger; each tillage moves the pointer on and the next slot is tested.
  const integer slots = s.sched_till_day.extent(2);
  integer t = s.hru_till_index(j);
  if (t > slots) return;
  const auto till_slot = [&s, record, y, j](integer slot) {
    return due_detail::due_slot_in(record, &DueSlots::till, s.sched_till_day, s.sched_till_hu_frac,
                                   y, slot, j);
  };
  {
    const DueSlot tillage = till_slot(t);
    if (tillage.day < 1 && tillage.hu_frac <= 0.0f) return;
  }
  while (t <= slots) {
    const real heat_units = s.hru_plant_growing(j) == 1 ? s.hru_phu_frac(j) : s.hru_base_hu_frac(j);
    const DueSlot tillage = till_slot(t);
    if (today != tillage.day && !heat_units_passed(heat_units, tillage.hu_frac)) break;
    tillmix(s, j, 0.0f);
    // tillmix takes the slot's implement and moves the pointer on; without that the same
    // slot would be due again at once.
    if (s.hru_till_index(j) == t) break;
    t = s.hru_till_index(j);
  }
}

}  // namespace vorn
