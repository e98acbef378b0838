#pragma once
// Column titles of the tabular output files and the title block that heads them.
//
// Each title is 10 (HRU, subbasin, impoundment) or 12 characters (reach, reservoir) wide,
// right-aligned by its own leading blanks. The column map files print every title in 12
// columns, a 10-character one followed by two blanks (its 13-character cell, HeadingCell).
#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "platform/files.hpp"
#include "platform/fixed_text.hpp"
#include "state/model_state.hpp"

namespace vorn {

using HeadingCell = FixedText<13>;

// Column k of each table (index k - 1) is slot k of the matching output record, and the
// column order of its file.
extern const std::array<std::string_view, 68> kHruColumnTitles;
extern const std::array<std::string_view, 17> kSubColumnTitles;
extern const std::array<std::string_view, 42> kRchColumnTitles;
extern const std::array<std::string_view, 41> kResColumnTitles;
extern const std::array<std::string_view, 40> kImpndColumnTitles;

// The character column at which value column k (from 1) of each file starts when all its
// columns are printed: the fixed part of the line is 42, 34 and 37 characters wide, and a
// column 10 or 12. The reservoir map uses the reach columns.
constexpr integer hru_column_start(integer k) { return 43 + 10 * (k - 1); }
constexpr integer sub_column_start(integer k) { return 35 + 10 * (k - 1); }
constexpr integer rch_column_start(integer k) { return 38 + 12 * (k - 1); }
constexpr integer res_column_start(integer k) { return 38 + 12 * (k - 1); }

// The codes of the printed columns of the HRU, subbasin or reach tables, in print order:
// entries 1 to count of the selection list as the master-file reader keeps it (codes within
// the table, all of them when the file gave none). Headings, column maps and value lines
// all print this one list.
inline std::span<const integer> selected_codes(const Array1<integer>& list, integer count) {
  const integer n = std::clamp(count, 0, list.extent());
  return {list.data(), static_cast<std::size_t>(n)};
}

// The six lines that open input.std, output.std and every table file: "1", the program
// title with the date and time of the run, an empty line and the three lines of the run
// title.
void write_title_block(const ModelState& s, OutputFile& out);

}  // namespace vorn
