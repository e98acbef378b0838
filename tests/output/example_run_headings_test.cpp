// A run of the built program on the example basin leaves the input summary in input.std and
// its heading block at the top of every table file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/input_std.hpp"

namespace vorn {
namespace {

using testing::file_lines;
using Lines = std::vector<std::string>;

bool has_line(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ExampleRunHeadings, InputSummaryAndEveryTableHeading) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  const std::string cmd = std::string("'") + VORN_BINARY + "' >console.txt 2>stderr.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << testing::file_text("stderr.txt");

  const Lines summary = file_lines("input.std");
  const std::string t10(9, ' ');
  ASSERT_FALSE(summary.empty());
  EXPECT_EQ(summary[0], "1");
  EXPECT_EQ(summary[1].substr(0, 30), "    VORN  Sept '05 VERSION2005");
  // Example basin: 3 years, 18.4 + 24.6 + 15.2 + 21.8 km2, generated weather.
  EXPECT_EQ(summary[6], t10 + "Number of years in run:    3");
  EXPECT_EQ(summary[7], t10 + "Area of watershed:       80.000 km2");
  for (const char* heading :
       {"Subbasin Input Summary:", "HRU Input Summary Table 1:", "HRU CN Input Summary Table:",
        "HRU Input Summary Table 2:", "HRU Input Summary Table 3:",
        "HRU Input Summary Table 4 (Groundwater):", "Tributary/Main Channel Characteristics"})
    EXPECT_TRUE(has_line(summary, t10 + heading)) << heading;
  // The last HRU of each table and the last subbasin of the channel table.
  EXPECT_EQ(
      std::count_if(summary.begin(), summary.end(),
                    [&](const std::string& l) { return l.rfind(t10 + "   4    13", 0) == 0; }),
      5);
  EXPECT_EQ(summary.back().substr(0, 13), t10 + "   4");

  // The title block opens output.std and each table file; the column titles follow.
  // output.std: the 8-line header, then for each of the 3 simulated years its yearly heading
  // (6 title lines, the year line and a blank, 3 lines of column titles). After the warm-up
  // year each heading is followed by the year's 12 monthly lines and, after a blank, its
  // yearly line. The end-of-run summary follows on a page of its own, and the pass ends with
  // the pesticide summary: 11 lines for each of the 3 pesticides.
  const Lines standard = file_lines("output.std");
  const std::size_t yearly_pages = 8u + 3u * 11u + 2u * (12u + 2u);
  ASSERT_GT(standard.size(), yearly_pages + 6u);
  EXPECT_EQ(standard[yearly_pages], "1");
  EXPECT_EQ(standard[yearly_pages + 6], "    FINAL VALUES");
  ASSERT_GT(standard.size(), yearly_pages + 6u + 3u * 11u);
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_EQ(standard[standard.size() - 33u + 11u * k + 1u].substr(0, 37),
              "AVERAGE ANNUAL PESTICIDE SUMMARY DATA");
  const std::size_t heading_start[] = {8, 8 + 11, 8 + 11 + 11 + 14};
  for (int year = 1; year <= 3; ++year)
    EXPECT_EQ(standard[heading_start[year - 1] + 6],
              "Annual Summary for Watershed in year    " + std::to_string(year) + " of simulation");
  EXPECT_EQ(standard[30].substr(0, 5), "    1");
  EXPECT_EQ(standard[43].substr(0, 5), " 2002");
  EXPECT_EQ(standard[68].substr(0, 5), " 2003");
  const struct {
    const char* file;
    const char* fixed;
  } tables[] = {
      {"output.hru", "LULC HRU      GIS  SUB  MGT  MON   AREAkm2  PRECIPmm"},
      {"output.sub", "       SUB      GIS  MON   AREAkm2  PRECIPmm"},
      {"output.rch", "       RCH      GIS   MON     AREAkm2  FLOW_INcms"},
      {"output.rsv", "           RES  MON    VOLUMEm3"},
      {"output.wtr", "LULC HRU      GIS  SUB  MGT  MON   AREAkm2  PNDPCPmm"},
  };
  // After the 9 heading lines, monthly printing writes for each of the 2 printed years 12
  // monthly blocks and a yearly one, then the average annual block: one line per HRU (13),
  // subbasin (4) and reach (4) in each block, one per reservoir in the monthly and yearly
  // blocks only; one per impoundment HRU in every block of output.wtr (7: HRUs 4 to 7 of
  // subbasin 2, draining into its ponds and wetlands, and 11 to 13 of subbasin 4, into its
  // wetlands, HRU 11 with the pothole).
  const struct {
    const char* file;
    std::size_t lines;
  } counts[] = {
      {"output.hru", 9 + 2 * 13 * 13 + 13},
      {"output.sub", 9 + 2 * 13 * 4 + 4},
      {"output.rch", 9 + 2 * 13 * 4 + 4},
      {"output.rsv", 9 + 2 * 13},
      {"output.wtr", 9 + 2 * 13 * 7 + 7},
  };
  for (const auto& t : tables) {
    const Lines lines = file_lines(t.file);
    const auto count = std::find_if(std::begin(counts), std::end(counts),
                                    [&](const auto& c) { return std::string(c.file) == t.file; });
    ASSERT_EQ(lines.size(), count->lines) << t.file;
    EXPECT_EQ(lines[0], "1") << t.file;
    EXPECT_EQ(lines[8].rfind(t.fixed, 0), 0u) << t.file << ": " << lines[8];
  }
  // The first line under each heading is January of 2002 for the first unit, the last is the
  // run average (2 years) of the last unit.
  const Lines hru = file_lines("output.hru");
  EXPECT_EQ(hru[9].substr(4, 4) + hru[9].substr(28, 4), "   1   1");
  EXPECT_EQ(hru.back().substr(4, 4) + hru.back().substr(28, 4), "  13 2.0");
  const Lines wtr = file_lines("output.wtr");
  EXPECT_EQ(wtr[9].substr(4, 4) + wtr[9].substr(28, 4), "   4   1");
  EXPECT_EQ(wtr.back().substr(4, 4) + wtr.back().substr(28, 4), "  13 2.0");
  const Lines sub = file_lines("output.sub");
  EXPECT_EQ(sub[9].substr(0, 10) + sub[9].substr(19, 5), "BIGSUB   1    1");
  EXPECT_EQ(sub.back().substr(0, 10) + sub.back().substr(19, 5), "BIGSUB   4  2.0");
  const Lines rch = file_lines("output.rch");
  EXPECT_EQ(rch[9].substr(0, 10) + rch[9].substr(19, 6), "REACH    1     1");
  EXPECT_EQ(rch.back().substr(0, 10) + rch.back().substr(19, 6), "REACH    4   2.0");
  // Each reach's mean flow out: the year's is the monthly means weighted by the days of each
  // month (2002 and 2003 are common years), the run average the mean of the two whole years.
  const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  auto flow_out = [&rch](std::size_t i) { return std::strtod(rch[i].substr(49, 12).c_str(), 0); };
  for (std::size_t reach = 0; reach < 4; ++reach) {
    double yearly[2];
    for (std::size_t year = 0; year < 2; ++year) {
      const std::size_t block = 9 + year * 13 * 4;
      double volume = 0.0;
      for (std::size_t m = 0; m < 12; ++m)
        volume += flow_out(block + m * 4 + reach) * month_days[m];
      yearly[year] = flow_out(block + 12 * 4 + reach);
      EXPECT_NEAR(yearly[year], volume / 365.0, 1e-3 * yearly[year] + 1e-9) << reach << year;
    }
    const double average = flow_out(9 + 2 * 13 * 4 + reach);
    EXPECT_NEAR(average, (yearly[0] + yearly[1]) / 2.0, 1e-3 * average + 1e-9) << reach;
  }
  // Pesticide output is on: three pesticides in use.
  const Lines pst = file_lines("output.pst");
  // The heading, the monthly and yearly records of the HRUs whose pesticide left them in
  // the period, then the average annual records of the 4 HRUs with pesticides.
  ASSERT_GT(pst.size(), 11u + 1u + 4u);
  EXPECT_EQ(pst[10].size(), 34u * 3 + 13);
  EXPECT_EQ(pst[pst.size() - 5], "Average Annual Loadings");
  // Every record as wide as an average annual one: HRU, year and month, then a soluble and a
  // sorbed load of each pesticide.
  for (std::size_t i = 11; i < pst.size(); ++i)
    if (i != pst.size() - 5) EXPECT_EQ(pst[i].size(), pst.back().size()) << i;
  // The column maps of the full selection.
  EXPECT_EQ(file_lines("hru.dat").size(), 68u);
  EXPECT_EQ(file_lines("sub.dat").size(), 17u);
  EXPECT_EQ(file_lines("rch.dat").size(), 42u);
  EXPECT_EQ(file_lines("rsv.dat").size(), 18u);
  EXPECT_EQ(file_lines("chan.deg").size(), 3u + 4u);
  // Its heading and one line per command of the configuration (14).
  EXPECT_EQ(file_lines("hyd.out").size(), 1u + 14u);
}

}  // namespace
}  // namespace vorn
