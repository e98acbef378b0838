#pragma once
// The calibration control files in memory: the parameters a method may change
// ("changepar.dat"), the objective functions that score a run ("objmet.dat") and the response
// functions that summarise one ("responsmet.dat"), and the kinds of unit the parameter codes
// change.
#include <cstdint>
#include <string>
#include <vector>

#include "input/method_files.hpp"
#include "platform/files.hpp"
#include "platform/fixed_text.hpp"
#include "state/model_state.hpp"

namespace vorn {

// A unit count of 1 to this is followed by its unit list; above it every unit of the code's
// kind from 1 up to the count changes, below 0 none.
inline constexpr integer kMaxUnitList = 2000;

// One parameter line of "changepar.dat" with its unit list.
struct ParameterEntry {
  double lower = 0.0;  // the drivers' sampling range of the change value
  double upper = 0.0;
  integer code = 0;            // which model value changes
  integer method = 0;          // 1 replace, 2 add, 3 percent change
  integer unit_count = 0;      // 0 basin-wide; 1 to 2000 a list; above 2000 every unit; < 0 none
  std::vector<integer> units;  // the unit list (unit_count numbers when that is 1 to 2000)
  FixedText<10> name;
  std::string file;  // the file and line of the parameter line, for messages about it
  int line = 0;
};

// What an objective or response function works on: the variable code (the point-file
// column), the function type, the load flag (1 the load, any other value the concentration)
// and the observation point.
struct PointFunction {
  integer variable = 0;
  integer function_type = 0;
  integer load_flag = 0;
  integer point = 0;
  int line = 0;  // its line in objmet.dat or responsmet.dat, for messages; 0 when not read
};

// One line of "objmet.dat", with its weight.
struct ObjectiveEntry : PointFunction {
  double weight = 0.0;
};

// One line of "responsmet.dat", with the threshold of type 2.
struct ResponseEntry : PointFunction {
  double threshold = 0.0;
};

struct MetricEntries {
  std::vector<ObjectiveEntry> objectives;
  std::vector<ResponseEntry> responses;
};

// How messages name entry number index (from 0) of a set: "<file> line <n>" of its parameter
// line, or "parameter entry <index + 1>" for an entry not read from a file.
std::string parameter_place(const ParameterEntry& entry, std::size_t index);
// How messages name the parameter of an entry: "parameter <name> (code <code>)", or
// "parameter code <code>" for an entry without a name (the batch methods read none).
std::string parameter_text(const ParameterEntry& entry);

// The columns of a point-file record that objective and response entries may name.
inline constexpr integer kPointVariables = 22;

// What the unit numbers of a per-unit parameter code name. soil_layer is an HRU whose layer
// the code itself gives; none is a code that changes nothing.
enum class ChangeUnit : std::uint8_t { none, hru, soil_layer, reach, subbasin, crop, pesticide };

// The kind of unit of parameter code `code` given with a unit count other than 0, and whether
// code names a basin-wide value, given with a unit count of 0: both from the table of
// parameter codes (calibration/parameter_codes.hpp).
ChangeUnit change_unit(integer code);
bool basin_code(integer code);
// How messages name a unit of the kind: "HRU", "reach", "plant database entry".
const char* change_unit_name(ChangeUnit unit);
// The soil layer of a layer code (100 and above): code / 100.
inline integer change_layer(integer code) { return code / 100; }
// The highest unit number of that kind the basin has: a unit list may name 1 to this, and the
// all-units mode passes over numbers above it (the subbasin count of the sizing pass, and
// the reach tables sized by it, hold one number more than the basin's subbasins).
integer change_unit_limit(const ModelState& s, ChangeUnit unit);
// The count of the code's kind at which the all-units mode ends: max_hrus for codes below 30
// and the layer codes, max_subbasins for 30 to 59, max_crop_db for 60 and 61,
// max_pesticide_db for 62 to 67.
integer change_all_units_count(const ModelState& s, integer code);

// Calls f(unit) for each unit that entry changes, in order: the listed units, or in the
// all-units mode 1 up to the count of the code's kind. Numbers without values of the kind
// are passed over (the reader of "changepar.dat" refuses them in a list). Nothing for a unit
// count of 0 or below or a code that changes nothing.
template <class F>
void for_each_changed_unit(const ModelState& s, const ParameterEntry& entry, F&& f) {
  if (entry.unit_count <= 0) return;
  const ChangeUnit unit = change_unit(entry.code);
  if (unit == ChangeUnit::none) return;
  const integer held = change_unit_limit(s, unit);
  if (entry.unit_count <= kMaxUnitList) {
    for (integer u : entry.units)
      if (u >= 1 && u <= held) f(u);
    return;
  }
  const integer kind_count = change_all_units_count(s, entry.code);
  for (integer k = 1; k <= entry.unit_count && k <= kind_count; ++k)
    if (k <= held) f(k);
}

}  // namespace vorn
