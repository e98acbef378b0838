// How many units of each kind the per-unit parameter codes change the state holds, and how
// messages name parameters and their kinds of unit.
#include <algorithm>
#include <string>

#include "calibration/control.hpp"

namespace vorn {

const char* change_unit_name(ChangeUnit unit) {
  switch (unit) {
    case ChangeUnit::hru: return "HRU";
    case ChangeUnit::soil_layer: return "soil layer of an HRU";
    case ChangeUnit::reach: return "reach";
    case ChangeUnit::subbasin: return "subbasin";
    case ChangeUnit::crop: return "plant database entry";
    case ChangeUnit::pesticide: return "pesticide database entry";
    case ChangeUnit::none: break;
  }
  return "unit";
}

integer change_unit_limit(const ModelState& s, ChangeUnit unit) {
  // The sizing pass counts one subbasin more than the subbasin commands, and the
  // configuration reader numbers subbasins and reaches below that count, as here.
  const integer subbasins = s.max_subbasins - 1;
  switch (unit) {
    case ChangeUnit::hru:
    case ChangeUnit::soil_layer: return s.max_hrus;
    // The stream water-quality values are held by reach, the main channel's Manning's n and
    // bed conductivity by subbasin number: a reach number must fit both.
    case ChangeUnit::reach: return std::min(subbasins, s.max_reaches);
    case ChangeUnit::subbasin: return subbasins;
    case ChangeUnit::crop: return s.max_crop_db;
    case ChangeUnit::pesticide: return s.max_pesticide_db;
    case ChangeUnit::none: break;
  }
  return 0;
}

std::string parameter_place(const ParameterEntry& entry, std::size_t index) {
  if (!entry.file.empty()) return entry.file + " line " + std::to_string(entry.line);
  return "parameter entry " + std::to_string(index + 1);
}

std::string parameter_text(const ParameterEntry& entry) {
  const std::string_view name = entry.name.trimmed();
  if (name.empty()) return "parameter code " + std::to_string(entry.code);
  return "parameter " + std::string(name) + " (code " + std::to_string(entry.code) + ")";
}

integer change_all_units_count(const ModelState& s, integer code) {
  if (code < 30 || code >= 100) return s.max_hrus;
  if (code <= 59) return s.max_subbasins;
  if (code <= 61) return s.max_crop_db;
  if (code <= 67) return s.max_pesticide_db;
  return 0;
}

}  // namespace vorn
