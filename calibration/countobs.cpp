// countobs, vrval, telobs: how many observations enter each objective, and the mean and
// variance of their observed values, by the pairing of the objective functions.
#include <algorithm>
#include <string>

#include "input/method_files.hpp"
#include "calibration/scoring.hpp"
#include "calibration/series.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"

namespace vorn {

// Gathers each objective's observed values in one pass: the callback of walk_pairs sums them for
// the mean and writes them to the scratch file "help", which vrval then reads back for the
// variance once the mean is known. All three spans are zeroed in full first, so objectives without
// pairs and places past the shortest span report 0.
void countobs(ModelState& s, std::span<const ObjectiveEntry> entries, std::span<integer> counts,
              std::span<double> means, std::span<double> variances) {
  std::fill(counts.begin(), counts.end(), 0);
  std::fill(means.begin(), means.end(), 0.0);
  std::fill(variances.begin(), variances.end(), 0.0);
  const std::size_t n = std::min({entries.size(), counts.size(), means.size(), variances.size()});
  static const Layout kValue("(E12.5)");
  open_method_write(s, FileGroup::scoring, "help").rewind();
  for (std::size_t i = 0; i < n; ++i) {
    const ObjectiveEntry& e = entries[i];
    const std::string place = entry_place(e, "objmet.dat", i, "objective function");
    // Fetched and rewound for each objective, because vrval opens the same name for reading and
    // counts its records from the top of the file.
    OutputFile& help = open_method_write(s, FileGroup::scoring, "help");
    help.rewind();
    double sum = 0.0;
    const integer pairs = walk_pairs(s, e, entry_column(s, e, place), place, [&](double o, double) {
      sum += o;
      write_fmt(help, kValue, o);
    });
    // A negative count is kept apart from 0: it brings the warning and leaves the zeros set above,
    // while 0 passes on silently.
    if (pairs < 0) {
      warn_empty_point_file(s, e.point, place, "has 0 observations");
      continue;
    }
    counts[i] = pairs;
    // Without pairs the mean stays 0.0 instead of dividing by zero, and vrval returns 0.0 before
    // it opens the file.
    if (pairs > 0) means[i] = sum / pairs;
    variances[i] = vrval(s, pairs, means[i]);
  }
  close_method_file(s, FileGroup::scoring, "help");
}

// Divides by n, not n - 1: values 1, 2 and 3 with mean 2 give (1 + 0 + 1) / 3 = 0.667. The values
// come back as rounded by E12.5, whereas countobs took the mean from the unrounded ones.
double vrval(ModelState& s, integer n, double mean) {
  if (n <= 0) return 0.0;
  InputFile& help = open_method_read(s, FileGroup::scoring, "help");
  help.rewind();
  double sum = 0.0;
  for (integer k = 0; k < n; ++k) {
    std::string_view rec;
    if (!help.next(rec))
      fatal(file_label(help) + ": holds " + std::to_string(k) + " values, " + std::to_string(n) +
            " were written to it; was it changed during the run?");
    const FixedRecord fr(help, rec);
    double v = 0.0;
    if (!parse_fixed_real(fr.field(1, 12), 5, v))
      fatal(at_columns(help, help.line_number(), 1, 12) +
            ": expected an observed value (E12.5), "
            "found \"" +
            std::string(fr.field(1, 12)) + "\"");
    sum += (v - mean) * (v - mean);
  }
  return sum / n;
}

// Counts with an empty callback, so neither sums nor the scratch file are involved. Unlike
// countobs, it leaves counts past the number of entries as they were.
void telobs(ModelState& s, std::span<const ObjectiveEntry> entries, std::span<integer> counts) {
  const std::size_t n = std::min(entries.size(), counts.size());
  for (std::size_t i = 0; i < n; ++i) {
    const ObjectiveEntry& e = entries[i];
    const std::string place = entry_place(e, "objmet.dat", i, "objective function");
    const integer pairs = walk_pairs(s, e, entry_column(s, e, place), place, [](double, double) {});
    if (pairs < 0) warn_empty_point_file(s, e.point, place, "has 0 observations");
    // The negative mark has served for the warning and must not reach the caller as a count.
    counts[i] = pairs < 0 ? 0 : pairs;
  }
}

}  // namespace vorn
