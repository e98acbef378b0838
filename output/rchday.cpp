// Daily lines of the reach table, and the reach line that the period lines share.
#include <algorithm>
#include <cmath>

#include "input/open_output_files.hpp"
#include "output/headings.hpp"
#include "output/output.hpp"
#include "output/rch_sub_line.hpp"

namespace vorn {

real reach_flow_shown(const ModelState& s, real flow) {
  if (s.log_flow_flag < 1) return flow;
  return flow > 1.0f ? std::log10(flow) : 0.0f;
}

OutputFile* reach_table_file(ModelState& s) {
  return pass_output_file(s, kOutputRchUnit, kOutput2RchUnit);
}

const Layout& reach_line_layout() {
  static const Layout layout("('REACH ',I4,1X,I8,1X,I5,46(E12.4))");
  return layout;
}

const Layout& reach_average_line_layout() {
  static const Layout layout("('REACH ',I4,1X,I8,1X,F5.1,46(E12.4))");
  return layout;
}

void write_reach_line(const ModelState& s, OutputFile& out, const Layout& layout, integer j,
                      LayoutItem time, const RchRecord& record) {
  // A code outside the record has no heading either, so it is left out of the line too.
  std::array<real, kRchColumns> printed;
  std::size_t n = 0;
  for (integer code : selected_codes(s.print_reach_cols, s.print_reach_col_count))
    if (code >= 1 && code <= kRchColumns && n < printed.size()) printed[n++] = record(code);
  const LayoutItem items[] = {j, s.sub_gis_code(j), time, s.rch_drainage_area(j),
                              std::span<const real>(printed.data(), n)};
  write_layout(out, layout, items);
}

void rchday(ModelState& s) {
  OutputFile* out = reach_table_file(s);
  if (out == nullptr) return;
  // Reach j is the reach of subbasin j; a reach without a route command prints zeros.
  const integer reaches = std::min(s.subbasin_count, s.out_rch_day.extent(2));
  for (integer j = 1; j <= reaches; ++j) {
    RchRecord r;
    for (integer k = 1; k <= kRchColumns; ++k) r(k) = s.out_rch_day(k, j);
    r(1) = reach_flow_shown(s, r(1));
    r(2) = reach_flow_shown(s, r(2));
    write_reach_line(s, *out, reach_line_layout(), j, s.day_of_year, r);
  }
}

}  // namespace vorn
