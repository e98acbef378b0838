/*
 * Finds the plant code to print, either from a plant number or through an HRU's current slot in
 * the schedule.
 */
#include "output/crop_code.hpp"

namespace vorn {

std::string_view crop_code(const ModelState& s, integer plant) {
  if (plant < 1 || plant > s.crop_name.extent()) return kNoCropCode;
  return s.crop_name(plant).view();
}

std::string_view hru_crop_code(const ModelState& s, integer j) {
  const auto& plants = s.sched_plant_code;
  // j is tested against all three arrays before the reads below index with it.
  if (j < 1 || j > plants.extent(3) || j > s.hru_rot_year.extent() || j > s.hru_crop_index.extent())
    return kNoCropCode;
  const integer year = s.hru_rot_year(j);
  const integer slot = s.hru_crop_index(j);
  if (year < 1 || year > plants.extent(1) || slot < 1 || slot > plants.extent(2))
    return kNoCropCode;
  return crop_code(s, plants(year, slot, j));
}

}  // namespace vorn
