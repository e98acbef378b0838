// readatmodep: the atmospheric deposition file (unit 127, named on the last record of
// "file.cio"): ammonium and nitrate concentrations of rainfall per subbasin, mg N/l.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "input/messages.hpp"
#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

constexpr UnitId kDepositionUnit = 127;

// Subbasins first to last without deposition values: no ammonium, and the basin's nitrate
// concentration of rainfall.
void basin_rain_chemistry(ModelState& s, integer first, integer last) {
  for (integer i = first; i <= last; ++i) {
    s.sub_rain_nh4_conc(i) = 0.0f;
    s.sub_rain_no3_conc(i) = s.bsn_rain_no3_conc;
  }
}

void warn_unreadable(ModelState& s, const InputFile& f, int col, std::string_view field,
                     const char* what, const char* replacement) {
  std::string text = at_columns(f, f.line_number(), col, 10) + ": expected " + what + ", found \"";
  text += field;
  text += "\"; ";
  text += replacement;
  input_warning(s, text);
}

// Stops the run naming the line and the columns of the concentration c (mg N/l), unless it
// lies between 0 and 1e5.
void refuse_outside_rain_range(const InputFile& f, int col, float c, const char* what) {
  if (c >= 0.0f && c <= 1e5f) return;
  fatal(at_columns(f, f.line_number(), col, 10) + ": " + what + " is " + real_text(c) +
        ", outside 0 to 100000 mg N/l");
}

}  // namespace

void readatmodep(ModelState& s) {
  const integer capacity = s.sub_rain_no3_conc.extent();
  if (s.subbasin_count > capacity) {
    throw std::logic_error("readatmodep: " + std::to_string(s.subbasin_count) +
                           " subbasins counted, the subbasin tables hold " +
                           std::to_string(capacity));
  }

  if (s.atmo_dep_file_name.is_blank()) {
    basin_rain_chemistry(s, 1, capacity);
    return;
  }

  caps(s.atmo_dep_file_name);
  // The file is named on a line of file.cio, which its messages name too.
  std::optional<NamedOn> origin;
  if (const int line = s.origins.atmo_dep_name_line; line > 0)
    origin = NamedOn{"file.cio", line, "file.cio line " + std::to_string(line)};
  InputFile& f = s.units.open_read(kDepositionUnit, s.atmo_dep_file_name.view(), origin);
  if (f.missing()) {
    // A misspelt name must not pass for "no deposition file".
    std::string text = file_label(f) + ": cannot open the atmospheric deposition file";
    if (!f.open_error().empty()) text += " (" + f.open_error() + ")";
    input_warning(s, text + "; rainfall carries no ammonium and the basin's nitrate concentration");
    s.units.close(kDepositionUnit);
    basin_rain_chemistry(s, 1, capacity);
    return;
  }

  for (int line = 1; line <= 5; ++line) skip_record(f, "a title line of the deposition file");

  // One line per subbasin, in subbasin order; columns 1-8 label it and are not matched.
  for (integer i = 1; i <= s.subbasin_count; ++i) {
    std::string_view rec;
    if (read_record_status(f, rec) == ReadStatus::end_of_file) {
      // A file cut short would give the later subbasins the basin's rain chemistry unseen.
      input_warning(s, at_line(f, f.line_number() + 1) +
                           ": the file ends before this line, the line of subbasin " +
                           std::to_string(i) + " of " + std::to_string(s.subbasin_count) +
                           "; subbasins " + std::to_string(i) + " to " +
                           std::to_string(s.subbasin_count) +
                           " take rainfall without ammonium and the basin's nitrate concentration");
      basin_rain_chemistry(s, i, s.subbasin_count);
      return;
    }
    const FixedRecord line(f, rec);
    float nh4 = 0.0f;
    float no3 = 0.0f;
    if (!line.try_real_field(9, 10, 3, nh4)) {
      nh4 = 0.0f;
      warn_unreadable(s, f, 9, line.field(9, 10), "the ammonium concentration of rainfall",
                      "0 is used");
    }
    if (!line.try_real_field(19, 10, 3, no3)) {
      no3 = s.bsn_rain_no3_conc;
      warn_unreadable(s, f, 19, line.field(19, 10), "the nitrate concentration of rainfall",
                      "the basin's concentration is used");
    }
    if (no3 < 0.000001f) no3 = s.bsn_rain_no3_conc;
    // Rain carries some mg N/l; 100 g/l, a tenth of the water's own mass, is beyond any (and
    // what the basin file allows its nitrate). Far beyond it the N that every rain adds to
    // the soil overflows; a negative ammonium would take N from the soil.
    refuse_outside_rain_range(f, 9, nh4, "the ammonium concentration of rainfall");
    refuse_outside_rain_range(f, 19, no3, "the nitrate concentration of rainfall");
    s.sub_rain_nh4_conc(i) = nh4;
    s.sub_rain_no3_conc(i) = no3;
  }
  // The file stays open on its unit.
}

}  // namespace vorn
