// The observed files of the observation points checked before anything is written.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "calibration/calibration.hpp"
#include "calibration/series.hpp"
#include "input/messages.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

constexpr integer kValueColumns = 22;

std::string date_text(integer year, integer day, integer hour) {
  return "year " + std::to_string(year) + ", day " + std::to_string(day) + ", hour " +
         std::to_string(hour);
}

// Every record of observed file f in its layout "(1X,I4,2X,I3,1X,I2,22E11.3)" (blank fields
// read 0); the first record whose date does not follow the one before it is warned of, unless
// the file was warned of already (it may serve several points).
void check_records(ModelState& s, InputFile& f, std::vector<std::string>& warned) {
  std::string_view rec;
  std::int32_t previous = 0;
  integer previous_year = 0, previous_day = 0, previous_hour = 0;
  int previous_line = 0;
  bool in_order = std::find(warned.begin(), warned.end(), f.name()) == warned.end();
  while (f.next(rec)) {
    const FixedRecord fr(f, rec);
    const integer year = fr.int_field(2, 4, "the year (I4)");
    const integer day = fr.int_field(8, 3, "the day of year (I3)");
    const integer hour = fr.int_field(12, 2, "the hour (I2)");
    for (integer k = 1; k <= kValueColumns; ++k) {
      const int col = 14 + 11 * (k - 1);
      double v = 0.0;
      if (!parse_fixed_real(fr.field(col, 11), 3, v))
        fatal(at_columns(f, f.line_number(), col, 11) + ": expected the value of column " +
              std::to_string(k) + " (a number in E11.3), found \"" +
              std::string(fr.field(col, 11)) + "\"");
    }
    // The fields hold at most four, three and two digits: the key fits 32 bits.
    const std::int32_t key = year * 100000 + day * 100 + hour;
    if (in_order && previous_line > 0 && key <= previous) {
      const std::string text = at_line(f, f.line_number()) + ": the observed record of " +
                               date_text(year, day, hour) + " does not follow that of line " +
                               std::to_string(previous_line) + " (" +
                               date_text(previous_year, previous_day, previous_hour) +
                               "): the records pair with the simulated series in ascending date "
                               "order, so a record out of order is never paired (the first such "
                               "record of the file)";
      input_warning(s, text);
      // Every run of the method writes input.std anew and this check comes once, before the
      // first: the warning goes to the error stream too, where it stays.
      if (s.units.is_open(kInputStdUnit) && !s.units.is_open_for_read(kInputStdUnit))
        std::fprintf(stderr, "vorn2003: warning: %s\n", escape_nul(text).c_str());
      warned.push_back(f.name());
      in_order = false;
    }
    previous = key;
    previous_year = year;
    previous_day = day;
    previous_hour = hour;
    previous_line = f.line_number();
  }
}

}  // namespace

void check_observed_files(ModelState& s) {
  std::vector<std::string> warned;
  for (integer c = 1; c <= s.cmd_tab_code.extent(); ++c) {
    if (s.cmd_tab_code(c) == 0) break;
    if (s.cmd_tab_code(c) != 16) continue;
    const integer n = s.cmd_tab_arg1(c);
    if (n < 1 || n > kMaxCalibrationPoints || !s.units.is_open_for_read(observed_series_unit(n)))
      continue;
    // The scoring functions' own rule for the day field of a monthly point comes first.
    const InputFile& open =
        observed_file(s, n, "the autocal command of observation point " + std::to_string(n));
    InputFile f(open.name(), open.image());
    f.set_named_on(open.named_on());
    check_records(s, f, warned);
  }
}

}  // namespace vorn
