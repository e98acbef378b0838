// The end-of-run summary of the example basin: output.std ends with it, and its average
// annual values are the means of the yearly and monthly basin lines and of the HRU table's
// average lines that the same run printed. Without a warm-up year the soil-water budget
// closes over the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/input_std.hpp"

namespace vorn {
namespace {

using Lines = std::vector<std::string>;

double number_at(const std::string& line, std::size_t column, std::size_t width) {
  if (column >= line.size()) return NAN;
  return std::strtod(line.substr(column, width).c_str(), nullptr);
}

// The value printed after `label` on the first line that holds it after line `from`.
double value_after(const Lines& lines, const std::string& label, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::size_t at = lines[i].find(label);
    if (at != std::string::npos)
      return std::strtod(lines[i].substr(at + label.size()).c_str(), nullptr);
  }
  ADD_FAILURE() << "no line with " << label;
  return NAN;
}

std::size_t index_of(const Lines& lines, const std::string& line) {
  return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// Value k (1 to 18) of a basin line of output.std, (I5,15F7.2,1X,4F8.2).
double basin_value(const std::string& line, int k) {
  return k <= 15 ? number_at(line, 5 + 7 * static_cast<std::size_t>(k - 1), 7)
                 : number_at(line, 111 + 8 * static_cast<std::size_t>(k - 16), 8);
}

TEST(ExampleRunSummary, AveragesOfTheYearlyMonthlyAndHruLines) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  const std::string cmd = std::string("'") + VORN_BINARY + "' >console.txt 2>stderr.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << testing::file_text("stderr.txt");
  const Lines out = testing::file_lines("output.std");

  // The summary follows the yearly pages, on a page of its own.
  const std::size_t final_values = index_of(out, "    FINAL VALUES");
  ASSERT_LT(final_values, out.size());
  EXPECT_EQ(out[final_values - 6], "1");
  for (const char* heading : {"                    IRRIGATION - AVE. ANNUAL", "    HRU STATISTICS",
                              "                AVE MONTHLY BASIN VALUES",
                              "         AVE ANNUAL BASIN VALUES", "              NUTRIENTS"})
    EXPECT_LT(index_of(out, heading), out.size()) << heading;

  // No field of the summary overflows (a NaN or an infinity would print as asterisks too),
  // except the bacteria counts, whose narrow fields are kept as they are.
  for (std::size_t i = final_values; i < out.size(); ++i)
    if (out[i].find("(No/HA)") == std::string::npos)
      EXPECT_EQ(out[i].find('*'), std::string::npos) << out[i];

  // The two printed years (2001 is the warm-up year) and their months.
  std::vector<std::string> years;
  std::array<std::vector<std::string>, 13> months;
  for (std::size_t i = 0; i < final_values; ++i) {
    const std::string& l = out[i];
    if (l.size() < 130) continue;
    const long unit = std::strtol(l.substr(0, 5).c_str(), nullptr, 10);
    if (unit >= 2002 && unit <= 2003) years.push_back(l);
    if (unit >= 1 && unit <= 12) months[static_cast<std::size_t>(unit)].push_back(l);
  }
  ASSERT_EQ(years.size(), 2u);

  // Label of the summary, basin line value, half-width of the summary's last printed digit.
  const struct {
    const char* label;
    int value;
    double half_digit;
  } budget[] = {
      {"PRECIP = ", 1, 0.05},
      {"SURFACE RUNOFF Q = ", 2, 0.005},
      {"LATERAL SOIL Q =", 3, 0.005},
      {"GROUNDWATER (SHAL AQ) Q = ", 4, 0.005},
      {"PERCOLATION OUT OF SOIL =", 5, 0.005},
      {"TILE Q = ", 6, 0.005},
      {" ET = ", 8, 0.05},
      {"PET = ", 9, 0.05},
      {"TOTAL WATER YLD = ", 10, 0.005},
      {"TOTAL SEDIMENT LOADING =  ", 11, 0.0005},
      {"NO3 YIELD (SQ) =  ", 12, 0.0005},
      {"NO3 YIELD (SSQ) = ", 13, 0.0005},
      {"NO3 LEACHED =  ", 14, 0.0005},
      {"N UPTAKE =  ", 15, 0.0005},
      {"ORGANIC N =  ", 16, 0.0005},
      {"SOL P YIELD = ", 17, 0.0005},
      {"ORGANIC P =  ", 18, 0.0005},
  };
  for (const auto& row : budget) {
    const double mean = (basin_value(years[0], row.value) + basin_value(years[1], row.value)) / 2;
    // Each yearly value is rounded to its last digit as well.
    EXPECT_NEAR(value_after(out, row.label, final_values), mean, row.half_digit + 0.005 + 1e-9)
        << row.label;
  }

  // Calendar months: RAIN, SURF Q, LAT Q, YIELD, ET, SED YIELD, PET against the monthly
  // lines' values 1, 2, 3, 10, 8, 11, 9.
  const std::size_t monthly = index_of(out, "                AVE MONTHLY BASIN VALUES");
  ASSERT_LT(monthly + 16, out.size());
  const std::array<std::pair<int, int>, 7> columns = {
      {{1, 1}, {3, 2}, {4, 3}, {5, 10}, {6, 8}, {7, 11}, {8, 9}}};
  for (std::size_t m = 1; m <= 12; ++m) {
    ASSERT_EQ(months[m].size(), 2u) << m;
    const std::string& row = out[monthly + 3 + m];
    ASSERT_EQ(std::strtol(row.substr(0, 5).c_str(), nullptr, 10), static_cast<long>(m));
    // The mean over the month-equivalents simulated, each February measured as 29 days: the
    // two common-year Februaries are 56/29 of a month.
    const double equivalents = m == 2 ? 56.0 / 29.0 : 2.0;
    for (const auto& [table, line] : columns) {
      const double mean =
          (basin_value(months[m][0], line) + basin_value(months[m][1], line)) / equivalents;
      EXPECT_NEAR(number_at(row, 5 + 9 * static_cast<std::size_t>(table - 1), 9), mean,
                  0.005 + 0.005 + 1e-9)
          << "month " << m << " column " << table;
    }
  }

  // HRU statistics against the HRU table's average annual lines (its last 13 lines):
  // statistics field (after the 31 fixed columns) and the output.hru columns it adds up.
  const Lines hru = testing::file_lines("output.hru");
  ASSERT_GT(hru.size(), 13u);
  const std::size_t statistics = index_of(out, "    HRU STATISTICS");
  ASSERT_LT(statistics + 4 + 13, out.size());
  const struct {
    int field;
    std::vector<int> hru_columns;
  } fields[] = {{3, {4}},  {7, {1}},   {8, {18}},      {9, {20, 21}},
                {10, {6}}, {11, {29}}, {12, {54, 55}}, {13, {51}}};
  for (std::size_t j = 1; j <= 13; ++j) {
    const std::string& stats = out[statistics + 3 + j];
    const std::string& average = hru[hru.size() - 13 + j - 1];
    ASSERT_EQ(std::strtol(stats.substr(0, 6).c_str(), nullptr, 10), static_cast<long>(j));
    ASSERT_EQ(std::strtol(average.substr(4, 4).c_str(), nullptr, 10), static_cast<long>(j));
    for (const auto& f : fields) {
      double sum = 0.0;
      for (int c : f.hru_columns)
        sum += number_at(average, 42 + 10 * static_cast<std::size_t>(c - 1), 10);
      EXPECT_NEAR(number_at(stats, 31 + 8 * static_cast<std::size_t>(f.field), 8), sum,
                  0.005 + 0.001 + 1e-9)
          << "HRU " << j << " field " << f.field;
    }
  }
}

// With every year summed, the soil-water budget (start water and snow, precipitation and
// irrigation in; runoff, lateral flow, ET, percolation out; end water and snow) closes over
// the three years to a small share of the precipitation.
TEST(ExampleRunSummary, SoilWaterBudgetClosesWithoutWarmUp) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  testing::set_cio_line(60, 0);  // no warm-up year
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(s.years_averaged, 3.0f);
  // out_bsn_aa holds the yearly mean after the pass; the residual is over the whole run.
  const double precipitation = 3.0 * s.out_bsn_aa(1);
  ASSERT_GT(precipitation, 1000.0);
  EXPECT_LT(std::abs(s.bsn_sw_balance), 1e-3 * precipitation) << s.bsn_sw_balance << " mm";
}

// Replaces every line of `name` that reads `from` with `to`; returns how many it replaced.
int replace_lines(const char* name, const std::string& from, const std::string& to) {
  std::ifstream in(name);
  Lines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  in.close();
  int replaced = 0;
  for (std::string& line : lines)
    if (line == from) {
      line = to;
      ++replaced;
    }
  std::ofstream out(name, std::ios::binary);
  for (const std::string& l : lines) out << l << '\n';
  return replaced;
}

// The pond and reservoir budgets leave out withdrawals: without the summer draws from the
// ponds of subbasin 2 and the irrigation draws from the reservoir, the water of both stores
// closes over the three years, and what the reservoir budget leaves of its sediment is the
// sediment that settled in it (the budget has no settling term).
TEST(ExampleRunSummary, PondAndReservoirBudgetsCloseWithoutWithdrawals) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  testing::set_cio_line(60, 0);  // no warm-up year
  const std::string none = "      0.00      0.00      0.00      0.00      0.00      0.00";
  ASSERT_EQ(replace_lines("s0002.wus",
                          "      0.00      0.00      0.00      0.00      0.01      0.02", none),
            1);
  ASSERT_EQ(replace_lines("s0002.wus",
                          "      0.04      0.04      0.02      0.00      0.00      0.00", none),
            1);
  const std::string no_draw = "   0.000   0.000   0.000   0.000   0.000   0.000";
  ASSERT_EQ(replace_lines("res1.res", "   0.000   0.000   0.000   0.000   0.000   0.020", no_draw),
            1);
  ASSERT_EQ(replace_lines("res1.res", "   0.030   0.030   0.010   0.000   0.000   0.000", no_draw),
            1);
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(s.years_averaged, 3.0f);
  ASSERT_EQ(s.reservoir_count, 1);
  ASSERT_GT(s.bsn_pnd_area_ha, 0.0001f);
  // Residuals in mm over the pond area and over the reservoir's basin area; a cubic metre
  // over the 8000 ha is 1.25e-5 mm.
  EXPECT_NEAR(s.bsn_pnd_vol_init, 0.0, 1e-3);
  EXPECT_NEAR(s.bsn_pnd_sed_init, 0.0, 1e-4);
  EXPECT_NEAR(s.bsn_res_vol_init, 0.0, 1e-3);
  // Slot 11: the sediment settled in the reservoir, t/ha a year over the basin.
  ASSERT_GT(s.out_bsn_aa(11), 0.0f);
  EXPECT_NEAR(s.bsn_res_sed_init, 3.0 * s.out_bsn_aa(11) * s.bsn_area_ha / s.bsn_res_check_area,
              1e-3 * s.bsn_res_sed_init);
}

}  // namespace
}  // namespace vorn
