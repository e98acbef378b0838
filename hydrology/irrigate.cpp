// Irrigation water put into the soil profile of one HRU, and the aquifer sources that the
// scheduled and the automatic irrigation draw on.
#include "hydrology/hydrology.hpp"
#include "hydrology/irrigation_source.hpp"

namespace vorn {

void irrigate(ModelState& s, integer hru, real& amount) {
  real entered = 0.0f;
  const integer layers = s.hru_layer_count(hru);
  // Top down, each layer up to field capacity; what is left over stays with the caller.
  for (integer ly = 1; ly <= layers && amount > 1e-6f; ++ly) {
    const real water = s.sol_water(ly, hru);
    const real capacity = s.sol_fc_water(ly, hru);
    if (water >= capacity) continue;
    real taken;
    if (capacity - water > amount) {
      taken = amount;
      s.sol_water(ly, hru) = water + amount;
    } else {
      taken = capacity - water;
      s.sol_water(ly, hru) = capacity;
    }
    amount -= taken;
    entered += taken;
  }
  s.hru_irr_day(hru) = entered;

  sum_soil_water(s, hru);

  // Every application counts, also one that found the profile full.
  if (s.year_index > s.skip_years) {
    s.out_hru_irr_count(hru) += 1;
    s.out_hru_irr_aa(hru) += entered;
    s.out_hru_mon(22, hru) += entered;
  }
}

IrrigationSupply irrigation_supply(const ModelState& s, integer j) {
  IrrigationSupply supply;
  const integer source = s.hru_irr_source(j);
  if (source == 5) {
    supply.depth = s.hru_soil_fc(j);
    return supply;
  }
  // Sources 3 and 4 name a subbasin; a number that names none gives nothing.
  const integer sub = s.hru_irr_source_id(j);
  if ((source != 3 && source != 4) || sub < 1 || sub > s.subbasin_count) return supply;

  // The HRUs of a subbasin are numbered consecutively. Aquifer depths in mm, 10 m3 per mm-ha.
  const auto& aquifer = source == 3 ? s.hru_shallow_aq : s.hru_deep_aq;
  supply.first_hru = s.sub_first_hru(sub);
  supply.last_hru = supply.first_hru + s.sub_hru_count(sub) - 1;
  real volume = 0.0f;
  for (integer k = supply.first_hru; k <= supply.last_hru; ++k)
    volume += 10.0f * s.hru_area_ha(k) * aquifer(k);
  supply.aquifer_m3 = volume;
  const real depth = volume / (10.0f * s.hru_area_ha(j));
  supply.depth = depth < s.hru_soil_fc(j) ? depth : s.hru_soil_fc(j);
  return supply;
}

void withdraw_irrigation(ModelState& s, integer j, const IrrigationSupply& supply, real volume_m3,
                         real floor_m3) {
  const bool shallow = s.hru_irr_source(j) == 3;
  auto& aquifer = shallow ? s.hru_shallow_aq : s.hru_deep_aq;
  auto& taken = shallow ? s.hru_irr_shallow : s.hru_irr_deep;
  const real stored = supply.aquifer_m3;
  for (integer k = supply.first_hru; k <= supply.last_hru; ++k) {
    // Each aquifer's share of the volume, as a depth over its own HRU.
    real share = stored > floor_m3 ? aquifer(k) * volume_m3 / stored : 0.0f;
    aquifer(k) -= share;
    if (aquifer(k) < 0.0f) {
      share += aquifer(k);
      aquifer(k) = 0.0f;
    }
    taken(k) += share;
  }
}

real irrigate_today(ModelState& s, integer j, real& amount) {
  const real earlier = s.hru_irr_day(j);
  irrigate(s, j, amount);
  const real applied = s.hru_irr_day(j);
  s.hru_irr_day(j) = earlier + applied;
  return applied;
}

}  // namespace vorn
