// A forecast run of the example basin: from day 200 of 2002 the weather is generated from the
// forecast statistics to the end of the run, past the end of 2002. The reach table keeps
// every day, the forecast days too, so with monthly printing each reach's average annual
// line is the mean of its yearly lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/forecast_file.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/run_program.hpp"

namespace vorn {
namespace {

using Lines = std::vector<std::string>;

// "REACH ", I4, 1X, I8, 1X, then the time field in 5 columns (I5, or F5.1 on the average
// annual line), then the area and the selected columns, E12.4 each.
constexpr std::size_t kTimeAt = 20;
constexpr std::size_t kValuesAt = 25;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Field k of a line from the values' start: 0 the area, then the columns.
std::string field(const std::string& line, std::size_t k) {
  const std::size_t at = kValuesAt + 12 * k;
  return at < line.size() ? line.substr(at, 12) : std::string();
}

TEST(ForecastRun, ReachAverageLinesAreTheMeansOfTheYearlyLines) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  // The forecast from day 200 of 2002, one pass; the run keeps 2001 as its warm-up year and
  // ends on day 365 of 2003, so 166 + 365 forecast days are counted.
  testing::set_cio_line(31, 2002);
  testing::set_cio_line(32, 200);
  testing::set_cio_line(33, 1);
  Lines cio = testing::file_lines("file.cio");
  ASSERT_GE(cio.size(), 59u);
  ASSERT_EQ(trimmed(cio[8]).substr(0, 4), "2001");
  ASSERT_EQ(trimmed(cio[59]).substr(0, 1), "1") << "one warm-up year";
  cio[44] = "basin.fcst       | weather forecast file";
  dir.write("file.cio", testing::join_lines(cio));
  testing::write_forecast_file(dir);

  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  // The forecast passed the year end: the forecast summary shows the pass.
  const Lines qst = testing::file_lines("vorn.qst");
  ASSERT_EQ(qst.size(), 1u);
  EXPECT_EQ(std::atoi(qst[0].c_str()), 1);

  const Lines rch = testing::file_lines("output.rch");
  const auto heading = std::find_if(rch.begin(), rch.end(), [](const std::string& line) {
    return line.find("RCH      GIS   MON") != std::string::npos;
  });
  ASSERT_NE(heading, rch.end());
  std::vector<std::string> names;
  for (std::size_t k = 0; !field(*heading, k).empty(); ++k)
    names.push_back(trimmed(field(*heading, k)));
  ASSERT_EQ(names.front(), "AREAkm2");

  // The yearly lines (a year in the time field) and the average line of each reach.
  std::map<int, Lines> yearly;
  std::map<int, std::string> average;
  for (const std::string& line : rch) {
    if (!line.starts_with("REACH")) continue;
    const int reach = std::atoi(line.substr(6, 4).c_str());
    const std::string time = line.substr(kTimeAt, 5);
    if (time.find('.') != std::string::npos)
      average[reach] = line;
    else if (std::atoi(time.c_str()) > 12)
      yearly[reach].push_back(line);
  }
  ASSERT_EQ(average.size(), 4u);
  for (const auto& [reach, line] : average) {
    SCOPED_TRACE("reach " + std::to_string(reach));
    const Lines& years = yearly[reach];
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(years[0].substr(kTimeAt, 5), " 2002");
    EXPECT_EQ(years[1].substr(kTimeAt, 5), " 2003");
    // The two years the lines cover.
    EXPECT_EQ(line.substr(kTimeAt, 5), "  2.0");
    for (std::size_t k = 1; k < names.size(); ++k) {
      // The bed pesticide is what the bed holds on the last day, not a mean.
      if (names[k] == "BED_PSTmg") continue;
      const double a = std::strtod(field(years[0], k).c_str(), nullptr);
      const double b = std::strtod(field(years[1], k).c_str(), nullptr);
      const double mean = (a + b) / 2.0;
      const double shown = std::strtod(field(line, k).c_str(), nullptr);
      // Four digits printed: each value within half a unit of its fourth digit, at most
      // 5e-4 of itself (a mantissa of 0.1000).
      const double tolerance = 3e-4 * (std::fabs(a) + std::fabs(b)) + 6e-4 * std::fabs(shown);
      EXPECT_NEAR(shown, mean, tolerance)
          << names[k] << ": yearly " << field(years[0], k) << " and " << field(years[1], k)
          << ", average " << field(line, k);
    }
  }
}

}  // namespace
}  // namespace vorn
