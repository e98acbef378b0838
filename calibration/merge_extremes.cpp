// The extremes merge of a batch: per date, the smallest and the largest simulated value each
// objective saw over the runs.
#include <string>
#include <vector>

#include "calibration/batch.hpp"
#include "calibration/scoring.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

struct ExtremeRecord {
  integer year = 0;
  integer day = 0;
  integer hour = 0;
  double value = 0.0;
};

// One record "(1X,I4,2X,I3,1X,I2,22E11.3)" of a series: its date and first value. False at
// the end of the series.
bool read_extreme(InputFile& f, ExtremeRecord& r) {
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok) return false;
  const FixedRecord fr(f, rec);
  r.year = fr.int_field(2, 4, "the year (I4)");
  r.day = fr.int_field(8, 3, "the day (I3)");
  r.hour = fr.int_field(12, 2, "the hour (I2)");
  const std::string_view field = fr.field(14, 11);
  if (!parse_fixed_real(field, 3, r.value))
    fatal(at_columns(f, f.line_number(), 14, 11) + ": expected the value (E11.3), found \"" +
          std::string(field) + "\"");
  return true;
}

}  // namespace

void merge_extremes(ModelState& s, integer objective_count, const Layout& line, UnitId min_unit,
                    UnitId max_unit) {
  if (objective_count < 1) return;  // no series: nothing to merge
  const auto count = static_cast<std::size_t>(objective_count);
  for (integer k = 1; k <= objective_count; ++k) {
    s.units.open_read(extreme_min_unit(k), extremes_name(false, k));
    s.units.open_read(extreme_max_unit(k), extremes_name(true, k));
  }
  std::vector<double> minima(count), maxima(count);
  OutputFile& min_out = s.units.out(min_unit);
  OutputFile& max_out = s.units.out(max_unit);
  ExtremeRecord r;
  for (bool more = true; more;) {
    for (integer k = 1; k <= objective_count && more; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      more = read_extreme(s.units.in(extreme_min_unit(k)), r);
      if (more) minima[i] = r.value;
      more = more && read_extreme(s.units.in(extreme_max_unit(k)), r);
      if (more) maxima[i] = r.value;
    }
    if (!more) break;
    // The date is that of the record read last, the maxima of the last objective.
    write_fmt(min_out, line, r.year, r.day, r.hour, std::span<const double>(minima));
    write_fmt(max_out, line, r.year, r.day, r.hour, std::span<const double>(maxima));
  }
  for (integer k = 1; k <= objective_count; ++k) {
    s.units.close(extreme_min_unit(k));
    s.units.close(extreme_max_unit(k));
  }
}

}  // namespace vorn
