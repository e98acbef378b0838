// The ranges of the analyses' reports.
#include "analysis/extremes.hpp"

#include <cmath>

#include "platform/layout.hpp"

namespace vorn {

namespace {

const Layout kVector("(5X,100E12.5)");
const Layout kPercentages("(5X,100F12.5)");

}  // namespace

bool write_ranges(OutputFile& report, RangeHeadings headings, const Extremes& range,
                  std::string_view none) {
  // A range with no places goes on to the headings with empty vectors and returns true, even when
  // nothing was taken.
  if (!range.seen && !range.smallest.empty()) {
    write_free_line(report, none);
    return false;
  }
  write_free_line(report, headings.smallest);
  write_fmt(report, kVector, std::span<const double>(range.smallest));
  write_free_line(report, headings.largest);
  write_fmt(report, kVector, std::span<const double>(range.largest));
  return true;
}

// Both bound spans need at least as many places as the range. The range must have taken a vector
// first, since its starting infinities would give a share of minus infinity.
std::vector<double> range_percentages(const Extremes& range, std::span<const double> low,
                                      std::span<const double> high) {
  std::vector<double> shares(range.smallest.size(), 0.0);
  for (std::size_t j = 0; j < shares.size(); ++j) {
    const double width = high[j] - low[j];
    // An infinite or NaN width leaves the share at 0 too. Bounds 0 and 10 with extremes 2 and 7
    // give 50.
    if (width != 0.0 && std::isfinite(width))
      shares[j] = 100.0 * (range.largest[j] - range.smallest[j]) / width;
  }
  return shares;
}

void write_percentages(OutputFile& report, const char* heading, std::span<const double> shares) {
  write_free_line(report, heading);
  write_fmt(report, kPercentages, shares);
}

}  // namespace vorn
