// The kinds of unit that the per-unit parameter codes change, and how many of each the
// state holds.
#include <algorithm>
#include <string>

#include "calibration/control.hpp"

namespace vorn {

ChangeUnit change_unit(integer code) {
  if (code >= 100) {
    // Layer codes: 1 the conductivity, 2 the bottom depth, 3 the available water capacity
    // of the layer code / 100.
    const integer kind = code - 100 * change_layer(code);
    return kind >= 1 && kind <= 3 ? ChangeUnit::soil_layer : ChangeUnit::none;
  }
  switch (code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 55:  // the aquifer nitrate of an HRU
      return ChangeUnit::hru;
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 43:
    case 44:
    case 45:
    case 46:
    case 50:
    case 51:
    case 53:
    case 54: return ChangeUnit::reach;
    case 52: return ChangeUnit::subbasin;
    case 60:
    case 61: return ChangeUnit::crop;
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:
    case 67: return ChangeUnit::pesticide;
    default: return ChangeUnit::none;
  }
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
