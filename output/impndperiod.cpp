// Monthly, yearly and average annual lines of the impoundment table.
#include <algorithm>

#include "output/impnd_line.hpp"
#include "output/output.hpp"

namespace vorn {

namespace {

// The impoundment sums keep their own slot order; slot k of `kSumColumns` is the column it
// is printed in (slots 22 to 40 are never added to).
constexpr std::array<integer, 21> kSumColumns = {4,  5,  1,  2,  3,  6,  7,  15, 16, 17, 18,
                                                 19, 20, 21, 29, 32, 33, 34, 30, 31, 35};

// One line per impoundment HRU from the period's impoundment sums and HRU sums: amounts are
// the period's totals (the run totals come already averaged per year), the state columns
// the HRU's state now.
void write_period_lines(ModelState& s, const Array2<real>& impnd_sums, const Array2<real>& hru_sums,
                        const Layout& layout, LayoutItem time) {
  const integer hrus = std::min({s.hru_count, impnd_sums.extent(2), hru_sums.extent(2)});
  for (integer j = 1; j <= hrus; ++j) {
    const integer subbasin = s.hru_subbasin(j);
    if (!impnd_hru(s, j)) continue;
    ImpndRecord r;
    fill_impnd_state_columns(s, j, r);
    for (integer slot = 1; slot <= static_cast<integer>(kSumColumns.size()); ++slot)
      r(kSumColumns[static_cast<std::size_t>(slot - 1)]) = impnd_sums(slot, j);
    // Surface runoff, plant transpiration and soil evaporation of the HRU sums, mm.
    r(38) = hru_sums(4, j);
    r(39) = hru_sums(15, j);
    r(40) = hru_sums(16, j);
    write_impnd_line(s, layout, j, subbasin, time, r);
  }
}

}  // namespace

void impndmon(ModelState& s) {
  write_period_lines(s, s.out_impnd_mon, s.out_hru_mon, impnd_line_layout(), s.previous_day_month);
}

void impndyr(ModelState& s) {
  write_period_lines(s, s.out_impnd_yr, s.out_hru_yr, impnd_line_layout(), s.calendar_year);
}

void impndaa(ModelState& s, real years) {
  write_period_lines(s, s.out_impnd_aa, s.out_hru_aa, impnd_average_line_layout(), years);
}

}  // namespace vorn
