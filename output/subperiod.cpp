// Monthly, yearly and average annual lines of the subbasin table.
#include <algorithm>

#include "output/output.hpp"
#include "output/rch_sub_line.hpp"

namespace vorn {

namespace {

// Slot of the period sums that each column reads; column 5, the soil water, is the state of
// the period's last simulated day instead.
constexpr std::array<integer, kSubColumns> kSlotOfColumn = {1, 2, 5, 6,  0,  13, 3,  12, 4,
                                                            7, 8, 9, 10, 11, 14, 15, 16};

// One line per subbasin from the period's sums, as they stand (sums, no means).
void write_period_lines(ModelState& s, const Array2<real>& sums, const Layout& layout,
                        LayoutItem time) {
  const integer subbasins = std::min(s.subbasin_count, sums.extent(2));
  for (integer j = 1; j <= subbasins; ++j) {
    SubRecord r;
    for (integer k = 1; k <= kSubColumns; ++k) {
      const integer slot = kSlotOfColumn[static_cast<std::size_t>(k - 1)];
      r(k) = slot == 0 ? s.sub_sw(j) : sums(slot, j);
    }
    write_sub_line(s, layout, j, time, r);
  }
}

}  // namespace

void submon(ModelState& s) {
  write_period_lines(s, s.out_sub_mon, sub_line_layout(), s.previous_day_month);
}

void subyr(ModelState& s) {
  write_period_lines(s, s.out_sub_yr, sub_line_layout(), s.calendar_year);
}

void subaa(ModelState& s, real years) {
  write_period_lines(s, s.out_sub_aa, sub_average_line_layout(), years);
}

}  // namespace vorn
