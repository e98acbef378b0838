#pragma once
// What the daily and the period lines of the impoundment table (output.wtr) share: the 40
// columns of one line, the choice of HRUs, the state columns and the line itself.
#include <array>

#include "platform/files.hpp"
#include "platform/layout.hpp"
#include "state/model_state.hpp"

namespace vorn {

inline constexpr integer kImpndColumns = 40;

// impnd_output_record: the values of one line in column order, column k (from 1) at k - 1.
struct ImpndRecord {
  std::array<real, kImpndColumns> value{};
  real& operator()(integer column) { return value[static_cast<std::size_t>(column - 1)]; }
  real operator()(integer column) const { return value[static_cast<std::size_t>(column - 1)]; }
};

// Whether HRU j has lines in output.wtr: a pond or a wetland draining at least 1 % of it, or
// a pothole of its own.
bool impnd_hru(const ModelState& s, integer j);

// The columns that show the HRU's state at the end of the day or period: volumes (8, 22, 36),
// pond and wetland concentrations in mg/l (9-13, 23-27), Secchi depths (14, 28) and the
// pothole's surface area (37).
void fill_impnd_state_columns(const ModelState& s, integer j, ImpndRecord& record);

// Writes the line of HRU j to output.wtr: crop code, j, GIS code, `subbasin`, management
// code, the time field (`time`, in the time field of `layout`), the area in km2, the 40
// columns.
void write_impnd_line(ModelState& s, const Layout& layout, integer j, integer subbasin,
                      LayoutItem time, const ImpndRecord& record);

// The line layouts: the day, month or year in an I4 time field; the averaged years in F4.1.
const Layout& impnd_line_layout();
const Layout& impnd_average_line_layout();

}  // namespace vorn
