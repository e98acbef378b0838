#pragma once
// What the daily and the period lines of the HRU table (output.hru, output2.hru) share: the
// 68 columns of one line, the choice of HRUs and columns, and the line itself.
#include <array>

#include "platform/files.hpp"
#include "platform/layout.hpp"
#include "state/model_state.hpp"

namespace vorn {

inline constexpr integer kHruColumns = 68;

// The values of one line in column order: column k (from 1) at index k - 1.
struct HruRecord {
  std::array<real, kHruColumns> value{};
  real& operator()(integer column) { return value[static_cast<std::size_t>(column - 1)]; }
  real operator()(integer column) const { return value[static_cast<std::size_t>(column - 1)]; }
};

// Whether HRU j is one of the printed HRUs (entries 1 to print_hru_id_count of the list).
bool hru_printed(const ModelState& s, integer j);

// The HRU table of the current pass, or nullptr when the pass writes no HRU lines.
OutputFile* hru_table_file(ModelState& s);

// Writes the line of HRU j: crop code, j, GIS code, subbasin, management code, the time field
// (`time`, in the time field of `layout`), the area in km2, then the selected columns of
// `record` in selection order.
void write_hru_line(const ModelState& s, OutputFile& out, const Layout& layout, integer j,
                    integer subbasin, LayoutItem time, const HruRecord& record);

// The line layouts: the day, month or year in an I4 time field; the averaged years in F4.1.
const Layout& hru_line_layout();
const Layout& hru_average_line_layout();

}  // namespace vorn
