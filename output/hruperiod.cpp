// Monthly, yearly and average annual lines of the HRU table.
#include <algorithm>

#include "input/calendar.hpp"
#include "output/hru_line.hpp"
#include "output/output.hpp"

namespace vorn {

namespace {

// Where each column of a period line comes from: a slot of the period's sums, the sum
// itself or its mean per day of the period. Slot 0 marks the columns that show a current
// state or a value of their own (8, 15, 16 and 64 to 66).
struct ColumnSource {
  integer slot;
  bool mean;
};

constexpr std::array<ColumnSource, kHruColumns> kColumnSources = {{
    {1, false},  {2, false},  {3, false},  {22, false}, {25, false}, {12, false},  // 1-6
    {21, true},  {0, false},  {11, false}, {9, false},  {8, false},  {7, false},   // 7-12
    {23, false}, {24, false}, {0, false},  {0, false},  {19, false}, {4, false},   // 13-18
    {13, false}, {5, false},  {6, false},  {10, false}, {20, true},  {57, true},   // 19-24
    {55, true},  {56, true},  {30, true},  {58, true},  {14, false}, {61, false},  // 25-30
    {45, false}, {46, false}, {28, false}, {29, false}, {26, false}, {27, false},  // 31-36
    {17, false}, {18, false}, {54, false}, {47, false}, {52, false}, {49, false},  // 37-42
    {50, false}, {53, false}, {51, false}, {43, false}, {44, false}, {48, false},  // 43-48
    {40, false}, {42, false}, {35, false}, {36, false}, {67, false}, {37, false},  // 49-54
    {38, false}, {41, false}, {65, false}, {39, false}, {66, false}, {31, false},  // 55-60
    {32, false}, {33, false}, {34, false}, {0, false},  {0, false},  {0, false},   // 61-66
    {63, false}, {64, false},                                                      // 67-68
}};

// The plant columns of a period line: biomass (t/ha), leaf area index, yield (t/ha).
struct PlantColumns {
  real biomass, lai, yield;
};

// Fills the record of HRU j from the period's sums, the means divided by `days`, and writes
// its line when j is printed.
template <class Plant>
void write_period_lines(ModelState& s, const Array2<real>& sums, real days, const Layout& layout,
                        LayoutItem time, Plant plant) {
  OutputFile* out = hru_table_file(s);
  if (out == nullptr) return;
  const integer hrus = std::min(s.hru_count, sums.extent(2));
  for (integer j = 1; j <= hrus; ++j) {
    if (!hru_printed(s, j)) continue;
    HruRecord r;
    for (integer k = 1; k <= kHruColumns; ++k) {
      const ColumnSource& from = kColumnSources[static_cast<std::size_t>(k - 1)];
      if (from.slot == 0) continue;
      r(k) = from.mean ? sums(from.slot, j) / days : sums(from.slot, j);
    }
    // Water stored at the end of the period's last day.
    r(8) = s.hru_soil_water(j);
    r(15) = s.hru_shallow_aq(j);
    r(16) = s.hru_deep_aq(j);
    const PlantColumns p = plant(j);
    r(64) = p.biomass;
    r(65) = p.lai;
    r(66) = p.yield;
    write_hru_line(s, *out, layout, j, s.hru_subbasin(j), time, r);
  }
}

}  // namespace

void hrumon(ModelState& s) {
  // Means over the days of the month that were simulated (a month cut short by the start
  // or the end of the run counts only its own days); the calendar length should the count
  // be missing.
  const integer month = s.previous_day_month;
  const integer days = s.days_in_month >= 1
                           ? s.days_in_month
                           : month_last_day(s, month) - month_first_day(s, month) + 1;
  write_period_lines(s, s.out_hru_mon, static_cast<real>(days), hru_line_layout(),
                     s.previous_day_month, [&s](integer j) {
                       const real biomass = s.hru_biomass(j) / 1000.0f;  // kg/ha into t/ha
                       // The yield the standing plant would give if harvested now.
                       const real yield =
                           (1.0f - s.hru_root_frac(j)) * biomass * s.hru_harvest_index(j);
                       return PlantColumns{biomass, s.hru_lai(j), yield};
                     });
}

void hruyr(ModelState& s) {
  // Means over the days simulated in the year, fewer in a partial first or last year.
  write_period_lines(
      s, s.out_hru_yr, static_cast<real>(year_days_simulated(s)), hru_line_layout(),
      s.calendar_year, [&s](integer j) {
        return PlantColumns{s.hru_bio_year(j), s.out_hru_laimx_yr(j), s.hru_yield_year(j)};
      });
}

void hruaa(ModelState& s, real years) {
  // The run totals are already annual averages; the means are per day of an average year.
  write_period_lines(s, s.out_hru_aa, 365.4f, hru_average_line_layout(), years, [&s](integer j) {
    return PlantColumns{s.out_hru_bio_aa(j), s.out_hru_laimx_aa(j), s.out_hru_yld_aa(j)};
  });
}

}  // namespace vorn
