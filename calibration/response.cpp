// response: summaries of the simulated series of a run, without observations: the mean of a
// point-file column over all its records, or the share of records below a threshold.
#include <string>
#include <vector>

#include "calibration/scoring.hpp"
#include "calibration/series.hpp"

namespace vorn {

void response(ModelState& s, std::span<ResponseEntry> entries, integer run) {
  if (entries.size() > kMaxRecordValues)
    fatal("responsmet.dat: " + std::to_string(entries.size()) +
          " response functions; a response record holds at most " +
          std::to_string(kMaxRecordValues));
  std::vector<double> results(entries.size(), 0.0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ResponseEntry& e = entries[i];
    if (e.threshold < 0.000001) e.threshold = 0.0;
    const std::string place = entry_place(e, "responsmet.dat", i, "response function");
    const integer column = entry_column(s, e, place);
    InputFile& point = point_file(s, e.point, place);
    // A load of a record of concentrations: m3/s x mg/L x 0.0864 is t a day.
    const bool load = entry_load(e);
    const double threshold = static_cast<double>(static_cast<float>(e.threshold));
    integer records = 0, below = 0;
    double sum = 0.0;
    SeriesRecord r;
    while (next_series_record(point, column, load, r)) {
      ++records;
      const double v = load && r.marker != 'm' ? r.value * 0.0864 * r.flow : r.value;
      if (e.function_type == 1) sum += v;
      if (e.function_type == 2 && v < threshold) ++below;
    }
    if (records == 0) {
      warn_empty_point_file(s, e.point, place, "is 0");
      continue;
    }
    if (e.function_type == 1) results[i] = sum / records;
    if (e.function_type == 2) results[i] = static_cast<double>(below) * 100.0 / records;
  }
  write_run_record(s.units.out(kResponseRecordUnit), run, results);
}

}  // namespace vorn
