#include "output/hru_line.hpp"

#include <algorithm>

#include "input/open_output_files.hpp"
#include "output/crop_code.hpp"
#include "output/headings.hpp"

namespace vorn {

bool hru_printed(const ModelState& s, integer j) {
  const auto& ids = s.print_hru_ids;
  const integer count = std::clamp(s.print_hru_id_count, 0, ids.extent());
  // With every HRU printed the list is 1, 2, 3, ...: HRU j sits at entry j.
  if (j >= 1 && j <= count && ids(j) == j) return true;
  for (integer i = 1; i <= count; ++i)
    if (ids(i) == j) return true;
  return false;
}

OutputFile* hru_table_file(ModelState& s) {
  return pass_output_file(s, kOutputHruUnit, kOutput2HruUnit);
}

const Layout& hru_line_layout() {
  static const Layout layout("(A4,I4,1X,I8,1X,I4,1X,I4,1X,I4,E10.5,69F10.3)");
  return layout;
}

const Layout& hru_average_line_layout() {
  static const Layout layout("(A4,I4,1X,I8,1X,I4,1X,I4,1X,F4.1,E10.5,69F10.3)");
  return layout;
}

void write_hru_line(const ModelState& s, OutputFile& out, const Layout& layout, integer j,
                    integer subbasin, LayoutItem time, const HruRecord& record) {
  // The selected columns in selection order; a code outside the record has no heading
  // either, so it is left out of the line as well.
  std::array<real, kHruColumns> printed;
  std::size_t n = 0;
  for (integer code : selected_codes(s.print_hru_cols, s.print_hru_col_count))
    if (code >= 1 && code <= kHruColumns && n < printed.size()) printed[n++] = record(code);
  const LayoutItem items[] = {
      hru_crop_code(s, j), j,    s.hru_gis_code(j), subbasin,
      s.hru_mgt_code(j),   time, s.hru_area_km2(j), std::span<const real>(printed.data(), n)};
  write_layout(out, layout, items);
}

}  // namespace vorn
