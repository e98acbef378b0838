// Monthly, yearly and average annual lines of the reach table.
#include <algorithm>

#include "output/output.hpp"
#include "output/rch_sub_line.hpp"

namespace vorn {

namespace {

// Slot of the period sums that each column reads. Column 37, the pesticide in the bed, is a
// stock: the period lines show it on the last simulated day (slot 0 here).
constexpr std::array<integer, kRchColumns> kSlotOfColumn = {
    1,  2,  10, 11, 3,  4,  5,  6,  7,  8,  9,  15, 16, 32, 33, 34, 35, 17, 18, 30, 31,
    36, 37, 38, 39, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 0,  40, 41, 12, 13, 14};

// The period sums of the daily rates (flow in and out, evaporation, transmission losses, in
// m3/s) and of the daily sediment concentration, which the lines show as means per day.
constexpr integer kMeanSlots[] = {1, 2, 5, 10, 11};

bool mean_slot(integer slot) {
  return std::find(std::begin(kMeanSlots), std::end(kMeanSlots), slot) != std::end(kMeanSlots);
}

// Line of reach j from its period sums `sums`, the means divided by `days`.
RchRecord period_record(const ModelState& s, const Array2<real>& sums, integer j, real days) {
  RchRecord r;
  for (integer k = 1; k <= kRchColumns; ++k) {
    const integer slot = kSlotOfColumn[static_cast<std::size_t>(k - 1)];
    if (slot == 0)
      r(k) = s.out_rch_day(k, j);
    else
      r(k) = mean_slot(slot) ? sums(slot, j) / days : sums(slot, j);
  }
  r(1) = reach_flow_shown(s, r(1));
  r(2) = reach_flow_shown(s, r(2));
  return r;
}

integer reach_lines(const ModelState& s, const Array2<real>& sums) {
  return std::min({s.subbasin_count, sums.extent(2), s.out_rch_day.extent(2)});
}

}  // namespace

void rchmon(ModelState& s, integer days) {
  OutputFile* out = reach_table_file(s);
  if (out == nullptr) return;
  const real month_days = static_cast<real>(std::max(days, 1));
  const integer reaches = reach_lines(s, s.out_rch_mon);
  for (integer j = 1; j <= reaches; ++j)
    write_reach_line(s, *out, reach_line_layout(), j, s.previous_day_month,
                     period_record(s, s.out_rch_mon, j, month_days));
}

void rchyr(ModelState& s) {
  OutputFile* out = reach_table_file(s);
  // Days simulated in the year, fewer in a partial first or last year.
  const real days = static_cast<real>(year_days_simulated(s));
  // The run total gets each yearly mean weighted by the year's share of the years simulated,
  // so that the average annual line, divided by their sum, is the mean of the yearly lines.
  // Forecast days are days of their year like any other: the share does not depend on them.
  const real share = year_share_simulated(s);
  Array2<real>& sums = s.out_rch_yr;
  const integer reaches = reach_lines(s, sums);
  for (integer j = 1; j <= reaches; ++j) {
    for (integer slot : kMeanSlots) sums(slot, j) = sums(slot, j) / days;
    if (out != nullptr)
      write_reach_line(s, *out, reach_line_layout(), j, s.calendar_year,
                       period_record(s, sums, j, 1.0f));
    for (integer slot : kMeanSlots) sums(slot, j) = sums(slot, j) * share;
  }
}

void rchaa(ModelState& s, real years) {
  OutputFile* out = reach_table_file(s);
  if (out == nullptr) return;
  const integer reaches = reach_lines(s, s.out_rch_aa);
  for (integer j = 1; j <= reaches; ++j)
    write_reach_line(s, *out, reach_average_line_layout(), j, years,
                     period_record(s, s.out_rch_aa, j, 1.0f));
}

}  // namespace vorn
