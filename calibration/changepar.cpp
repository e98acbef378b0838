// changepar: a parameter set applied to the freshly read state through the table of
// changeable parameters (calibration/parameter_codes.cpp), basin-wide values and values per
// HRU, soil layer, reach, subbasin, crop and pesticide.
#include <string>

#include "calibration/calibration.hpp"
#include "calibration/parameter_codes.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

// The change of the value of unit u that row holds: a layer code changes its kind's value in
// its own layer.
void change_unit_value(ModelState& s, const ParameterCode& row, integer code, integer u,
                       ValueChange& change) {
  if (code >= 100)
    row.change_layer(s, change_layer(code), u, row, change);
  else
    row.change(s, u, row, change);
}

void report_moved(ModelState& s, const ParameterEntry& entry, std::size_t index,
                  const ValueChange& change) {
  if (change.moved() == 0 || s.cal_report_unit <= 0) return;
  const ChangeBounds& b = change.bounds();
  write_free_line(
      s.units.out(s.cal_report_unit),
      parameter_place(entry, index) + ": " + std::to_string(change.moved()) + " of " +
          std::to_string(change.changed()) + " values changed by " + parameter_text(entry) +
          " lay outside " + (bounds_text(b).starts_with("above") ? "the bounds " : "") +
          bounds_text(b) +
          (change.pulled() > 0 ? " (or beyond what the values they go with allow)" : "") +
          " and were set to the nearer bound");
}

}  // namespace

void changepar(ModelState& s, std::span<const double> set,
               std::span<const ParameterEntry> entries) {
  if (set.size() < entries.size())
    fatal("changepar: a parameter set of " + std::to_string(set.size()) + " change values for " +
          std::to_string(entries.size()) + " parameters");
  console_write(" changing parameters\n");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ParameterEntry& entry = entries[i];
    ValueChange change(entry, i, set[i], entry.method);
    if (entry.unit_count == 0) {
      if (const ParameterCode* row = basin_parameter(entry.code)) row->change(s, 0, *row, change);
    } else {
      if (const ParameterCode* row = unit_parameter(entry.code))
        for_each_changed_unit(
            s, entry, [&](integer u) { change_unit_value(s, *row, entry.code, u, change); });
    }
    report_moved(s, entry, i, change);
  }
}

}  // namespace vorn
