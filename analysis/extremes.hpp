#pragma once
// The smallest and largest value at each place of a series of value vectors, as the
// analyses report them over all runs and over the selected ones.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "platform/files.hpp"

namespace vorn {

// They start beyond any value, so that the first vector taken in sets both, whatever its
// size; until one is taken `seen` is false and they are no values.
struct Extremes {
  explicit Extremes(std::size_t n)
      : smallest(n, std::numeric_limits<double>::infinity()),
        largest(n, -std::numeric_limits<double>::infinity()) {}

  void take(std::span<const double> values) {
    for (std::size_t i = 0; i < values.size() && i < smallest.size(); ++i) {
      smallest[i] = std::min(smallest[i], values[i]);
      largest[i] = std::max(largest[i], values[i]);
    }
    seen = true;
  }

  std::vector<double> smallest, largest;
  bool seen = false;
};

// The report's line for an analysis that selected no run, in place of the statistics of the
// selected space.
inline constexpr std::string_view kNothingSelected =
    "no run was selected: the selected space has no statistics";

// The two headings of a range in the report, the minima's first.
struct RangeHeadings {
  const char* smallest;
  const char* largest;
};

// Each heading with its vector "(5X,100E12.5)". A range of values never taken (when it has
// places) writes the line `none` instead and returns false.
bool write_ranges(OutputFile& report, RangeHeadings headings, const Extremes& range,
                  std::string_view none);

// 100 x the span of each range over the width low..high at its place; a width of 0 (nothing
// to span) gives 0.
std::vector<double> range_percentages(const Extremes& range, std::span<const double> low,
                                      std::span<const double> high);
// The heading and the percentages "(5X,100F12.5)".
void write_percentages(OutputFile& report, const char* heading, std::span<const double> shares);

}  // namespace vorn
