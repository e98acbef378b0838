#pragma once
// What the daily and the period lines of the reach table (output.rch, output2.rch) and of the
// subbasin table (output.sub) share: the full record of one line, the log switch of the reach
// flows, the choice of file and the line itself with its selected columns.
#include <array>

#include "platform/files.hpp"
#include "platform/layout.hpp"
#include "state/model_state.hpp"

namespace vorn {

inline constexpr integer kRchColumns = 42;
inline constexpr integer kSubColumns = 17;

// The values of one line in column order: column k (from 1) at index k - 1.
template <integer N>
struct TableRecord {
  std::array<real, static_cast<std::size_t>(N)> value{};
  real& operator()(integer column) { return value[static_cast<std::size_t>(column - 1)]; }
  real operator()(integer column) const { return value[static_cast<std::size_t>(column - 1)]; }
};
using RchRecord = TableRecord<kRchColumns>;
using SubRecord = TableRecord<kSubColumns>;

// A reach flow (m3/s) as the line prints it: with the log switch on, its base-10 logarithm
// when above 1 and 0 otherwise; the flow itself when the switch is off.
real reach_flow_shown(const ModelState& s, real flow);

// The reach table of the current pass, or nullptr when the pass writes no reach lines.
OutputFile* reach_table_file(ModelState& s);

// The reach lines: the day, month or year in an I5 time field; the averaged years in F5.1.
const Layout& reach_line_layout();
const Layout& reach_average_line_layout();

// Writes the line of reach j: "REACH ", j, the GIS code of subbasin j, the time field, the
// drainage area in km2, then the selected columns of `record` in selection order.
void write_reach_line(const ModelState& s, OutputFile& out, const Layout& layout, integer j,
                      LayoutItem time, const RchRecord& record);

// The subbasin lines: the day, month or year in an I4 time field; the averaged years in F4.1.
const Layout& sub_line_layout();
const Layout& sub_average_line_layout();

// Writes the line of subbasin j to output.sub (every pass): "BIGSUB", j, its GIS code, the
// time field, its area in km2, then the selected columns of `record` in selection order.
void write_sub_line(ModelState& s, const Layout& layout, integer j, LayoutItem time,
                    const SubRecord& record);

}  // namespace vorn
