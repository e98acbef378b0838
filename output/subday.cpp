// Daily lines of the subbasin table, and the subbasin line that the period lines share.
#include <algorithm>

#include "input/open_output_files.hpp"
#include "output/headings.hpp"
#include "output/output.hpp"
#include "output/rch_sub_line.hpp"

namespace vorn {

const Layout& sub_line_layout() {
  static const Layout layout("('BIGSUB',I4,1X,I8,1X,I4,E10.5,17F10.3)");
  return layout;
}

const Layout& sub_average_line_layout() {
  static const Layout layout("('BIGSUB',I4,1X,I8,1X,F4.1,E10.5,17F10.3)");
  return layout;
}

void write_sub_line(ModelState& s, const Layout& layout, integer j, LayoutItem time,
                    const SubRecord& record) {
  // A code outside the record has no heading either, so it is left out of the line too.
  std::array<real, kSubColumns> printed;
  std::size_t n = 0;
  for (integer code : selected_codes(s.print_sub_cols, s.print_sub_col_count))
    if (code >= 1 && code <= kSubColumns && n < printed.size()) printed[n++] = record(code);
  const LayoutItem items[] = {j, s.sub_gis_code(j), time, s.sub_area_km2(j),
                              std::span<const real>(printed.data(), n)};
  // The subbasin table has no second-pass file: every pass appends to output.sub.
  write_layout(s.units.out(kOutputSubUnit), layout, items);
}

void subday(ModelState& s) {
  // Called on the subbasin's last HRU, once its day values are complete.
  const integer j = s.hru_subbasin(s.current_hru);
  SubRecord r;
  r(1) = s.sub_precip(j);
  r(2) = s.sub_snomelt(j);
  r(3) = s.sub_pet(j);
  r(4) = s.sub_et(j);
  r(5) = s.sub_sw(j);
  r(6) = s.sub_perc(j);
  r(7) = s.sub_runoff_to_channel(j);
  r(8) = s.sub_gwq(j);
  r(9) = s.sub_wyld(j);
  r(10) = s.sub_sed_yield(j) / (s.bsn_area_ha * s.sub_area_frac(j));  // t into t/ha
  r(11) = s.sub_orgn(j);
  r(12) = s.sub_orgp(j);
  r(13) = s.sub_no3_surq(j);
  r(14) = s.sub_solp_surq(j);
  r(15) = s.sub_sedp_stable(j) + s.sub_sedp_active(j);
  r(16) = s.sub_latq(j);
  r(17) = s.sub_no3_latq(j);
  write_sub_line(s, sub_line_layout(), j, s.day_of_year, r);
}

}  // namespace vorn
