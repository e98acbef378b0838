// The bounds of the parameter codes against the readers of their files: a code's bounds are
// its reader's stop bounds. Each bound, written into its file of the example basin, reads;
// where the reader stops values on that side, the float just beyond the bound stops the run
// naming the file, and where it stops none, that value reads too (the bound is then the
// quantity's physical range, or the edge of the values whose default the code keeps clear of).
//
// The watershed and stream water-quality codes (basin 1 to 17, reach 31 to 46) are not here.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/run.hpp"
#include "calibration/parameter_codes.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// How a value stands in its file.
enum class Layout {
  free_line,  // the first item of a free-format line
  layers,     // every layer's 12-column field from column 28 (soil and soil chemistry)
  item,       // the n-th item of a free-format line (the plant database)
  columns,    // a fixed field of columns col to col + width - 1 (the pesticide database)
};

// Where a code's value stands: the files it is written into (those of the example basin whose
// names end so), the line and the place on it, and values written beside it in the same files.
struct ValueAt {
  std::string_view files;
  int line;
  Layout layout = Layout::free_line;
  int col = 0;  // the item (from 1) or the first column
  int width = 0;
  std::vector<std::pair<int, float>> beside = {};  // free-format lines and their values
};

// What the reader stops on each side of the code's bounds, read off the readers (and the
// set-ups that stop on a value as read, naming its file).
struct Case {
  bool basin;
  integer code;
  ValueAt at;
  bool stops_below;
  bool stops_above;
};

constexpr float kLeastNormal = std::numeric_limits<float>::min();

// The layer fields of the soil and soil chemistry files.
ValueAt layers(std::string_view files, int line) { return {files, line, Layout::layers, 28, 12}; }

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      // Basin file: the transport capacity coefficient x 5^exponent is at most 2.65 t/m3, so
      // each bound of the one stands with the other at its least; 0 or less takes a default.
      {true, 30, {"basin.bsn", 23, Layout::free_line, 0, 0, {{24, kLeastNormal}}}, false, true},
      {true, 31, {"basin.bsn", 24, Layout::free_line, 0, 0, {{23, kLeastNormal}}}, false, true},
      {true, 33, {"basin.bsn", 20}, false, false},
      {true, 34, {"basin.bsn", 7}, false, true},
      {true, 35, {"basin.bsn", 6}, false, true},
      {true, 36, {"basin.bsn", 4}, true, true},
      {true, 37, {"basin.bsn", 5}, true, true},
      {true, 38, {"basin.bsn", 8}, false, true},
      {true, 39, {"basin.bsn", 9}, false, false},
      {true, 40, {"basin.bsn", 10}, false, false},
      {true, 41, {"basin.bsn", 30}, false, true},
      {true, 42, {"basin.bsn", 31}, false, true},
      {true, 43, {"basin.bsn", 32}, false, true},
      // Groundwater files.
      {false, 1, {".gw", 5}, true, false},
      {false, 2, {".gw", 4}, false, false},
      {false, 3, {".gw", 7}, true, true},
      {false, 4, {".gw", 9}, true, true},
      {false, 5, {".gw", 8}, true, false},
      {false, 6, {".gw", 6}, true, false},
      {false, 8, {".gw", 12}, true, true},
      {false, 55, {".gw", 14}, false, false},
      // HRU general files; the basin file's compensation factors stand for an HRU's 0.
      {false, 7, {".hru", 9}, true, true},
      {false, 23, {".hru", 4}, false, true},
      {false, 24, {".hru", 3}, false, false},
      {false, 27, {".hru", 10}, false, true},
      {false, 27, {"basin.bsn", 13}, false, true},
      {false, 28, {".hru", 11}, false, false},
      {false, 28, {"basin.bsn", 14}, false, false},
      // Management files; the curve number's least is the soil set-up's, naming the file.
      {false, 10, {".mgt", 11}, true, true},
      {false, 25, {".mgt", 10}, false, true},
      {false, 26, {".mgt", 12}, true, true},
      // Soil and soil chemistry files, every layer.
      {false, 15, layers(".sol", 11), true, true},
      {false, 16, layers(".sol", 8), true, true},
      {false, 17, layers(".sol", 10), false, false},
      {false, 22, layers(".sol", 17), false, true},
      {false, 18, layers(".chm", 6), false, true},
      {false, 19, layers(".chm", 5), false, true},
      {false, 20, layers(".chm", 7), false, true},
      {false, 21, layers(".chm", 4), false, true},
      // Reach files.
      {false, 50, {".rte", 8}, true, true},
      {false, 51, {".rte", 6}, false, false},
      {false, 53, {".rte", 9}, true, true},
      {false, 54, {".rte", 7}, true, false},
      // Subbasin files.
      {false, 52, {".sub", 22}, true, true},
      // Plant 1 (corn, planted by the corn-soybean rotation): an entry the database refuses
      // stops the run where a management file plants it. Record 2 is line 2, record 4 line 4.
      {false, 60, {"plant.dat", 4, Layout::item, 2}, false, true},
      {false, 61, {"plant.dat", 2, Layout::item, 3}, true, true},
      // Pesticide 1 (atrazine, applied by the corn-soybean rotation), fixed columns.
      {false, 62, {"pest.dat", 1, Layout::columns, 21, 10}, true, true},
      {false, 63, {"pest.dat", 1, Layout::columns, 31, 5}, true, true},
      {false, 64, {"pest.dat", 1, Layout::columns, 36, 8}, false, false},
      {false, 65, {"pest.dat", 1, Layout::columns, 44, 8}, false, false},
      {false, 66, {"pest.dat", 1, Layout::columns, 52, 5}, true, true},
      {false, 67, {"pest.dat", 1, Layout::columns, 57, 11}, true, true},
  };
  return table;
}

// The shortest text that reads back as v.
std::string shortest(float v) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

// A fixed field reads a number without a point as so many hundredths (or tenths): the point
// is written.
std::string with_point(std::string text) {
  if (text.find('.') != std::string::npos) return text;
  const std::size_t e = text.find('e');
  text.insert(e == std::string::npos ? text.size() : e, ".");
  return text;
}

// v rounded to a decimal of `digits` significant digits (decimals after the point where
// `fixed`), on the side `toward` (+1 above, -1 below), as text with a point.
std::string rounded_text(float v, int digits, bool fixed, int toward) {
  const double x = v;
  const int exponent =
      fixed ? -digits : static_cast<int>(std::floor(std::log10(std::fabs(x)))) - digits + 1;
  const double step = std::pow(10.0, exponent);
  const double q = x / step;
  const double rounded = (toward > 0 ? std::ceil(q) : std::floor(q)) * step;
  char buffer[64];
  if (fixed)
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, rounded);
  else
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, rounded);
  return with_point(buffer);
}

// v as a field of `width` columns (0: free format) reads it: its own text where it fits, else
// the nearest number that does, on the side `toward` (+1 above v, -1 below).
std::string text_of(float v, int width, int toward) {
  if (width == 0) return shortest(v);
  const std::string own = with_point(shortest(v));
  if (static_cast<int>(own.size()) <= width) return own;
  std::string best;
  double best_gap = HUGE_VAL;
  for (int digits = 9; digits >= 0; --digits)
    for (const bool fixed : {true, false}) {
      if ((!fixed && digits == 0) || (!fixed && v == 0.0f)) continue;
      const std::string text = rounded_text(v, digits, fixed, toward);
      double parsed = 0.0;
      if (static_cast<int>(text.size()) > width || !parse_free_real(text, parsed)) continue;
      const double gap = std::fabs(parsed - static_cast<double>(v));
      if (gap < best_gap) {
        best = text;
        best_gap = gap;
      }
    }
  if (best.empty()) ADD_FAILURE() << shortest(v) << " fits no field of " << width << " columns";
  return best;
}

// The float just beyond bound on the side `toward`: next to it, but the run reads a denormal
// as 0, so beyond 0 lies the least normal float and beyond that float lies 0.
float beyond(float bound, int toward) {
  const float next = std::nextafter(bound, toward > 0 ? HUGE_VALF : -HUGE_VALF);
  if (next == 0.0f || std::fabs(next) >= kLeastNormal) return next;
  return bound == 0.0f ? std::copysign(kLeastNormal, next) : 0.0f;
}

std::vector<std::string> lines_of(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void write_lines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
}

// The first item of a free-format line replaced by text.
void set_first_item(std::string& line, const std::string& text) {
  const std::size_t from = line.find_first_not_of(' ');
  ASSERT_NE(from, std::string::npos) << line;
  const std::size_t to = line.find_first_of(" |", from);
  line.replace(from, (to == std::string::npos ? line.size() : to) - from, text);
}

// Item n (from 1) of a line of blank-separated items replaced by text.
void set_item(std::string& line, int n, const std::string& text) {
  std::size_t from = 0;
  for (int k = 1;; ++k) {
    from = line.find_first_not_of(' ', from);
    ASSERT_NE(from, std::string::npos) << line << " has no item " << n;
    const std::size_t to = std::min(line.find(' ', from), line.size());
    if (k == n) {
      line.replace(from, to - from, text);
      return;
    }
    from = to;
  }
}

// Columns col to col + width - 1 replaced by text, right-aligned.
void set_field(std::string& line, int col, int width, const std::string& text) {
  ASSERT_LE(static_cast<int>(text.size()), width) << text;
  if (static_cast<int>(line.size()) < col - 1 + width) line.resize(col - 1 + width, ' ');
  line.replace(col - 1, width, std::string(width - text.size(), ' ') + text);
}

// The value of case c written into every file of the basin in the current directory that its
// place names, with the values beside it.
void write_value(const Case& c, float v, int toward) {
  const ValueAt& at = c.at;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(fs::current_path())) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(at.files)) continue;
    ++files;
    std::vector<std::string> lines = lines_of(entry.path());
    ASSERT_LE(at.line, static_cast<int>(lines.size())) << name;
    std::string& line = lines[at.line - 1];
    switch (at.layout) {
      case Layout::free_line: set_first_item(line, text_of(v, 0, toward)); break;
      case Layout::item: set_item(line, at.col, text_of(v, 0, toward)); break;
      case Layout::columns: set_field(line, at.col, at.width, text_of(v, at.width, toward)); break;
      case Layout::layers: {
        // As many layers as the line gives.
        const std::string text = text_of(v, at.width, toward);
        for (int col = at.col; col + at.width - 1 <= static_cast<int>(line.size()); col += at.width)
          set_field(line, col, at.width, text);
        break;
      }
    }
    for (const auto& [n, value] : at.beside) set_first_item(lines[n - 1], text_of(value, 0, 0));
    write_lines(entry.path(), lines);
  }
  ASSERT_GT(files, 0) << "no file " << at.files;
}

// Reads the example basin with the value of case c; "" when it reads, else the stop's message.
std::string read_with(const Case& c, float v, int toward) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  write_value(c, v, toward);
  auto s = std::make_unique<ModelState>();
  try {
    read_input(*s);
  } catch (const FatalError& e) {
    return e.what();
  }
  return {};
}

const ParameterCode& row_of(const Case& c) {
  const ParameterCode* row = c.basin ? basin_parameter(c.code) : unit_parameter(c.code);
  EXPECT_NE(row, nullptr);
  return *row;
}

// The file a stop names: the part of its name the case gives.
bool names_file(const std::string& message, const Case& c) {
  return message.find(c.at.files) != std::string::npos;
}

TEST(CodeBounds, BoundsAreTheReadersStops) {
  for (const Case& c : cases()) {
    const ParameterCode& row = row_of(c);
    SCOPED_TRACE((c.basin ? "basin code " : "code ") + std::to_string(c.code) + " in " +
                 std::string(c.at.files) + " line " + std::to_string(c.at.line) + ", bounds " +
                 bounds_text(row.bounds));
    for (const bool upper : {false, true}) {
      // The value a change to the bound leaves.
      const float bound = static_cast<float>(upper ? row.bounds.upper : row.bounds.lower);
      const int outward = upper ? 1 : -1;
      const bool stops = upper ? c.stops_above : c.stops_below;
      SCOPED_TRACE(std::string(upper ? "upper" : "lower") + " bound " + shortest(bound));
      // A bound that a field cannot hold is written as the nearest value within.
      const std::string at_bound = read_with(c, bound, -outward);
      EXPECT_EQ(at_bound, "") << "the reader stops the code's bound";
      const float outside = beyond(bound, outward);
      const std::string past = read_with(c, outside, outward);
      if (stops) {
        EXPECT_NE(past, "") << "the reader takes " << shortest(outside) << ", beyond the bound";
        if (!past.empty()) EXPECT_TRUE(names_file(past, c)) << past;
      } else {
        EXPECT_EQ(past, "") << "the reader stops " << shortest(outside)
                            << ", which the case table says it takes";
      }
    }
  }
}

}  // namespace
}  // namespace vorn
