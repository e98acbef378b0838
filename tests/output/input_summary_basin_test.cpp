// The input summary of a basin read from its files: the example basin with a fifth subbasin
// that has no HRU. The values checked are those its files give.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "output/output.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/input_std.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::file_lines;
using testing::TempBasinDir;
using Lines = std::vector<std::string>;

std::string blanks(std::size_t n) { return std::string(n, ' '); }
const std::string kT10 = blanks(9);

// Subbasin 5: 10 km2 at 42.00 degrees and 300 m, half of it in elevation band 1, a tributary
// of 2 km (slope 0.01, 3 m wide, 0.5 mm/h, n 0.05), no pond or water-use file and no HRU.
std::string subbasin_without_hrus() {
  const std::string zeros =
      "   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000\n";
  const std::string band1 =
      "   0.500   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000\n";
  const std::string elev1 =
      " 350.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000\n";
  const std::string months = "   0.000   0.000   0.000   0.000   0.000   0.000\n";
  std::string text = " Subbasin 5 without HRUs\n 10.0 | area (km2)\n  0.0023\n" +
                     std::string(" Location and gauges:\n 42.0\n 300.0\n 1\n 1\n 1\n 1\n 1\n") +
                     testing::pad("s0005.wgn", 13) + " | weather generator file\n 1\n Bands:\n" +
                     " Elevations:\n" + elev1 + " Fractions:\n" + band1 + " Snow:\n" + zeros +
                     " 0.0\n 0.0\n 0.0\n Tributary channels:\n 2.0\n 0.01\n 3.0\n 0.5\n 0.05\n" +
                     " Ponds:\n\n Water use:\n\n Climate change:\n 330.0\n";
  for (int k = 0; k < 8; ++k) text += " Adjustment:\n" + months;
  return text + " HRUs:\n 0\n Special HRUs:\n Pothole:\n\n Second:\n\n Third:\n\n HRU files:\n";
}

class ExampleBasinSummary : public ::testing::Test {
 protected:
  ExampleBasinSummary() {
    testing::copy_example_basin(dir_);
    // The fifth subbasin's command after the fourth's file-name line.
    Lines fig = file_lines("basin.fig");
    const auto at = std::find(fig.begin(), fig.end(), "          s0004.sub");
    fig.insert(at + 1, {testing::command_line("subbasin", 1, 15, 5).substr(0, 40),
                        testing::name_line("s0005.sub").substr(0, 23)});
    dir_.write("basin.fig", testing::join_lines(fig));
    dir_.write("s0005.sub", subbasin_without_hrus());
    fs::copy_file("s0001.wgn", "s0005.wgn");

    s_ = std::make_unique<ModelState>();
    read_input(*s_);
    s_->program_title = "VORN  Sept '05 VERSION2005";
    std1(*s_);
    std2(*s_);
    s_->units.close_all();
    summary_ = file_lines("input.std");
  }

  // The line `offset` lines below the first line that reads `heading`.
  std::string below(const std::string& heading, int offset) const {
    const auto at = std::find(summary_.begin(), summary_.end(), heading);
    if (at == summary_.end() || summary_.end() - at <= offset) return "(no line: " + heading + ")";
    return *(at + offset);
  }

  TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
  Lines summary_;
};

TEST_F(ExampleBasinSummary, RunHeaderFollowsTheMasterAndBasinFiles) {
  // The run title's first line opens the block, after the program title line.
  const auto title = std::find(summary_.begin(), summary_.end(), "1");
  ASSERT_NE(title, summary_.end());
  EXPECT_EQ((title + 1)->substr(0, 30), "    VORN  Sept '05 VERSION2005");
  const std::string first_title = "    Example basin: 4 subbasins, 13 HRUs, 1 pothole, generated";
  EXPECT_EQ((title + 3)->substr(0, first_title.size()), first_title);
  // 3 years; 18.4 + 24.6 + 15.2 + 21.8 + 10 km2.
  EXPECT_EQ(*(title + 6), kT10 + "Number of years in run:    3");
  EXPECT_EQ(*(title + 7), kT10 + "Area of watershed:       90.000 km2");
  EXPECT_EQ(*(title + 8), kT10 + "Random number generator cycles: 0, use default numbers");
  EXPECT_EQ(below(kT10 + "Precipitation data used in run:", 1),
            blanks(10) + "Multiple gages simulated for watershed");
  EXPECT_EQ(below(kT10 + "PET method used: Penman-Monteith", -1), "");
  EXPECT_EQ(below(kT10 + "Rainfall/Runoff/Routing Option:", 2),
            blanks(10) + "Runoff estimated with curve number method");
  EXPECT_EQ(below(kT10 + "Rainfall/Runoff/Routing Option:", 4),
            blanks(11) + "Variable Storage routing method");
  EXPECT_EQ(below(kT10 + "Rainfall/Runoff/Routing Option:", 5),
            blanks(11) + "Channel dimensions remain constant");
}

TEST_F(ExampleBasinSummary, SubbasinAndHruTablesShowTheFilesValues) {
  const std::string subs = kT10 + "Subbasin Input Summary:";
  // Subbasin 2's pond (0.05) and wetland (0.08) shares; subbasin 4's wetland (0.15).
  EXPECT_EQ(below(subs, 2),
            kT10 + "   1    42.06   335.00     3   " + " " + blanks(6) + " " + blanks(7) + " ");
  EXPECT_EQ(below(subs, 3),
            kT10 + "   2    42.02   318.00     4   x" + blanks(6) + " " + blanks(7) + "x");
  EXPECT_EQ(below(subs, 5),
            kT10 + "   4    41.95   290.00     3    " + blanks(6) + " " + blanks(7) + "x");
  // No HRU: no pond or wetland to show; its band 1 holds half of its area.
  EXPECT_EQ(below(subs, 6),
            kT10 + "   5    42.00   300.00     0    " + blanks(6) + "x" + blanks(7) + " ");
  EXPECT_EQ(below(subs, 7), "");

  // HRU 1: 55 % of 18.4 km2, slope 0.09 over 30.5 m, n 0.4, ESCO 0.95, EPCO 1.
  const std::string hru1 = kT10 + "   1     1    1012.00";
  const std::string table1 = below(kT10 + "HRU Input Summary Table 1:", 2);
  EXPECT_EQ(table1.substr(0, 56), hru1 + " 0.090      30.50    0.400");
  EXPECT_EQ(table1.substr(79), " 0.95 1.00");
  // Its soil: FAYETTE, group B, roots to 1520 mm.
  EXPECT_EQ(below(kT10 + "HRU Input Summary Table 2:", 2).substr(0, 68),
            hru1 + " FAYETTE" + blanks(12) + "B" + blanks(10) + "1520.00");
  // Its groundwater file: 31 days, 0.048/day, 500 mm, 0.1, 750 mm, 0.05; 0.02 mg P/l.
  EXPECT_EQ(below(kT10 + "HRU Input Summary Table 4 (Groundwater):", 2),
            hru1 + "        31.000         0.048    500.000   0.100      750.000  0.050" +
                "    0.000     0.020");
  // 13 HRUs in each table, subbasin numbers in order.
  EXPECT_EQ(below(kT10 + "HRU Input Summary Table 3:", 14).substr(0, 19), kT10 + "   4    13");
  EXPECT_EQ(below(kT10 + "HRU Input Summary Table 3:", 15), "");
}

TEST_F(ExampleBasinSummary, ChannelTableAndInitialDimensions) {
  const std::string channels = kT10 + "Tributary/Main Channel Characteristics";
  // Subbasin 1: tributary 4.8 km, 0.012, 3.2 m, 0.5 mm/h, n 0.05; reach 1: 7.2 km, 0.004,
  // 7.404 m wide, 0.417 m deep, 1 mm/h, n 0.04.
  EXPECT_EQ(below(channels, 3), kT10 + "   1        4.80 0.012     3.20      0.5000 0.050" +
                                    "       7.20 0.004     7.40     0.42      1.0000 0.040");
  // Subbasin 5 has no HRU share to turn back into a tributary length.
  EXPECT_EQ(below(channels, 7).substr(0, 58),
            kT10 + "   5        0.00 0.010     3.00      0.5000 0.050");
  EXPECT_EQ(below(channels, 8), "(no line: " + channels + ")");

  const Lines chan = file_lines("chan.deg");
  ASSERT_EQ(chan.size(), 3u + 4u);  // the heading and the 4 reaches of the route commands
  EXPECT_EQ(chan[3], "   1      0.4170      7.4040      0.0040");
}

}  // namespace
}  // namespace vorn
