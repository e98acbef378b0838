// The reservoir file with its measured outflow files, and the lake water-quality file with
// its defaults: every line, the defaults and conversions, the area fit, the optional tails,
// and the input the model cannot run with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::fatal_message;
using testing::file_text;
using testing::TempBasinDir;
namespace fs = std::filesystem;

constexpr UnitId kReservoirUnit = 105;
constexpr UnitId kLakeUnit = 106;

UnitId daily_unit(integer reservoir) {
  return computed_unit(UnitKind::reservoir_outflow, 350, reservoir);
}

// Two reservoirs, 4 subbasin slots (3 subbasins), a 3-year run whose year tables hold 5
// years.
std::unique_ptr<ModelState> reservoir_state(integer max_years = 5, integer max_subbasins = 4) {
  auto s = testing::sized_state([max_years, max_subbasins](Dimensions& d) {
    d.max_subbasins = max_subbasins;
    d.max_reaches = d.max_reservoirs = 2;
    d.max_hyd_storage = d.max_command_lines = 4;
    d.max_years = max_years;
  });
  s->sim_years = 3;
  return s;
}

std::string fixture_text(const std::string& name) {
  return testing::file_text(testing::fixture_path("reservoir", name));
}

// The lines of a fixture; element 0 is line 1.
std::vector<std::string> fixture_lines(const std::string& name) {
  return testing::file_lines(testing::fixture_path("reservoir", name));
}

// The first count lines (all when count < 0), with lines replaced by number (1-based).
std::string join(std::vector<std::string> lines, const std::map<int, std::string>& changes = {},
                 int count = -1) {
  for (const auto& [line, text] : changes) lines[static_cast<std::size_t>(line - 1)] = text;
  std::string text;
  const std::size_t n = count < 0 ? lines.size() : static_cast<std::size_t>(count);
  for (std::size_t i = 0; i < n && i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

void expect_rel(double actual, double expected, const std::string& what, double rel = 1e-6) {
  EXPECT_NEAR(actual, expected, rel * std::max(1.0, std::abs(expected))) << what;
}

class ReservoirInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("flows.mon", fixture_text("flows.mon"));
    dir.write("daily.flo", fixture_text("daily.flo"));
    testing::open_input_std(*s);
  }
  // Writes text as res.res and reads it as readfig hands it over, for reservoir number.
  void read_res(const std::string& text, integer reservoir = 1) {
    dir.write("res.res", text);
    s->units.close(kReservoirUnit);  // a run stopped by an earlier case may have left it open
    s->units.open_read(kReservoirUnit, "res.res");
    s->sim_day = reservoir;
    readres(*s);
  }
  void read_lwq(const std::string& text, integer reservoir = 1) {
    dir.write("lake.lwq", text);
    s->units.close(kLakeUnit);
    s->units.open_read(kLakeUnit, "lake.lwq");
    s->sim_day = reservoir;
    readlwq(*s);
  }
  std::string warnings() {
    s->units.close(1);
    return file_text(dir.path() / "input.std");
  }

  TempBasinDir dir;
  std::unique_ptr<ModelState> s = reservoir_state();
  std::vector<std::string> res_lines = fixture_lines("full.res");
  std::vector<std::string> lwq_lines = fixture_lines("full.lwq");
};

// ------------------------------------------------------------------------------------------
// Reservoir file

TEST_F(ReservoirInputTest, EveryLineIsReadConvertedAndDefaulted) {
  ASSERT_EQ(res_lines.size(), 37u);
  read_res(join(res_lines), 2);
  const integer r = 2;
  EXPECT_EQ(s->res_subbasin(r), 3);
  EXPECT_EQ(s->res_start_month(r), 4);
  EXPECT_EQ(s->res_start_year(r), 2002);
  EXPECT_EQ(s->res_outflow_method(r), 2);
  EXPECT_EQ(s->res_flood_end_month(r), 6);
  EXPECT_EQ(s->res_flood_start_month(r), 3);
  EXPECT_EQ(s->res_target_days(r), 15) << "0 read";
  expect_rel(s->res_area_emerg(r), 90.0, "res_area_emerg");
  expect_rel(s->res_area_princ(r), 40.0, "res_area_princ");
  expect_rel(s->res_vol_emerg(r), 4.0e6, "res_vol_emerg = 400 x 10^4");
  expect_rel(s->res_vol_princ(r), 1.5e6, "res_vol_princ = 150 x 10^4");
  expect_rel(s->res_volume(r), 1.75e6, "res_volume capped at 150 + 0.1 x (400 - 150)");
  expect_rel(s->res_sed_conc(r), 5.0e-5, "res_sed_conc = 50 mg/L in t/m3");
  expect_rel(s->res_sed_conc_eq(r), 1.0e-5, "res_sed_conc_eq = 10 mg/L in t/m3");
  expect_rel(s->res_hyd_cond(r), 0.05, "res_hyd_cond");
  expect_rel(s->res_release_rate(r), 43200.0, "res_release_rate = 0.5 m3/s x 86400");
  expect_rel(s->res_withdrawal_return(r), 0.3, "res_withdrawal_return");
  expect_rel(s->res_sed_settle_factor(r), 0.39851904, "exp(-0.184 x 5)");
  const double max_flow[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const double target[12] = {100, 100, 120, 150, 150, 140, 130, 120, 110, 100, 100, 100};
  const double withdrawal[12] = {0.5, 0.5, 1.0, 1.0, 1.5, 1.5, 1.5, 1.0, 0.5, 0.5, 0.5, 0.5};
  for (integer m = 1; m <= 12; ++m) {
    const std::size_t k = static_cast<std::size_t>(m - 1);
    const std::string month = " month " + std::to_string(m);
    expect_rel(s->res_max_outflow_mon(m, r), max_flow[k] * 86400.0, "max outflow" + month);
    expect_rel(s->res_min_outflow_mon(m, r), (m <= 6 ? 0.1 : 0.2) * 86400.0, "min outflow" + month);
    expect_rel(s->res_target_vol_mon(m, r), target[k] * 1.0e4, "target" + month);
    expect_rel(s->res_withdrawal_mon(m, r), withdrawal[k] * 1.0e4, "withdrawal" + month);
  }
  // Fit through both spillways: b = log10(90/40) / log10(400/150).
  expect_rel(s->res_area_exp(r), 0.82678021, "res_area_exp", 1e-5);
  expect_rel(s->res_area_coef(r) * std::pow(4.0e6, s->res_area_exp(r)), 90.0,
             "the area relation passes the emergency spillway", 1e-5);
  expect_rel(s->res_area_coef(r) * std::pow(1.5e6, s->res_area_exp(r)), 40.0,
             "the area relation passes the principal spillway", 1e-4);
  expect_rel(s->reservoir_count_real, 1.0, "reservoir_count_real");
  expect_rel(s->bsn_res_vol_init, 1.75e6, "bsn_res_vol_init");
  expect_rel(s->bsn_res_sed_init, 87.5, "bsn_res_sed_init = 1.75e6 m3 x 5e-5 t/m3");
  // Reservoir 1 is untouched.
  EXPECT_EQ(s->res_vol_princ(1), 0.0f);
  EXPECT_EQ(s->res_subbasin(1), 0);

  EXPECT_FALSE(s->units.is_open(kReservoirUnit));
  EXPECT_FALSE(s->units.is_open(101));
  EXPECT_FALSE(s->units.is_open(daily_unit(2)));
  EXPECT_EQ(warnings(), "");
}

TEST_F(ReservoirInputTest, SpillwayDefaultsCapAndAreaFit) {
  struct Case {
    const char* name;
    const char *area_emerg, *vol_emerg, *area_princ, *vol_princ, *volume;  // lines 5-9
    double expect_area_emerg, expect_vol_emerg, expect_area_princ, expect_vol_princ;
    double expect_volume, expect_exp, expect_coef;
  };
  const std::vector<Case> cases = {
      // 60000 and 66600 x 10^4 m3, 4800 and 7200 ha: the fit (3.89) is above 0.9.
      {"all four 0", "0", "0", "0", "0", "0", 7200, 6.66e8, 4800, 6.0e8, 0, 0.9, 6.0381669e-5},
      // Principal volume 0.9 x 200; its area 0.08 x 180 ha; the fit (3.85) is above 0.9.
      {"emergency volume only", "0", "200", "0", "0", "10", 21.6, 2.0e6, 14.4, 1.8e6, 1.0e5, 0.9,
       3.3776702e-5},
      // Start capped at 100 + 0.1 x (200 - 100); the fit (1.0) is above 0.9.
      {"start capped", "20", "200", "10", "100", "180", 20, 2.0e6, 10, 1.0e6, 1.1e6, 0.9,
       3.9810717e-5},
      // b = log10(15/10) / log10(200/100) = 0.585, through the emergency spillway.
      {"fit below 0.9", "15", "200", "10", "100", "50", 15, 2.0e6, 10, 1.0e6, 5.0e5, 0.58496250,
       3.0918968e-3},
      // Equal volumes: no fit, the principal spillway point with 0.9.
      {"equal volumes", "20", "100", "10", "100", "50", 20, 1.0e6, 10, 1.0e6, 5.0e5, 0.9,
       3.9810717e-5},
      // Area shrinking toward the emergency spillway: no fit.
      {"areas not growing", "10", "200", "20", "100", "50", 10, 2.0e6, 20, 1.0e6, 5.0e5, 0.9,
       7.9621434e-5},
      // A negative principal volume with a positive sum: 0.9 x 50.
      {"negative principal volume", "0", "50", "0", "-5", "0", 5.4, 5.0e5, 3.6, 4.5e5, 0, 0.9,
       2.9404327e-5},
      // Sum 0 or less: 60000, then 1.11 x 60000.
      {"negative emergency volume", "0", "-10", "0", "0", "0", 7200, 6.66e8, 4800, 6.0e8, 0, 0.9,
       6.0381669e-5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s = reservoir_state();
    testing::open_input_std(*s);
    read_res(join(
        res_lines,
        {{5, c.area_emerg}, {6, c.vol_emerg}, {7, c.area_princ}, {8, c.vol_princ}, {9, c.volume}}));
    expect_rel(s->res_area_emerg(1), c.expect_area_emerg, "res_area_emerg");
    expect_rel(s->res_vol_emerg(1), c.expect_vol_emerg, "res_vol_emerg");
    expect_rel(s->res_area_princ(1), c.expect_area_princ, "res_area_princ");
    expect_rel(s->res_vol_princ(1), c.expect_vol_princ, "res_vol_princ");
    expect_rel(s->res_volume(1), c.expect_volume, "res_volume");
    expect_rel(s->res_area_exp(1), c.expect_exp, "res_area_exp", 1e-5);
    expect_rel(s->res_area_coef(1) / c.expect_coef, 1.0, "res_area_coef", 1e-4);
  }
}

TEST_F(ReservoirInputTest, NearlyEqualVolumesFitOverAThousandthOfADecade) {
  // log10 of the volume ratio is 4.3e-5, below 0.0001: the area difference is divided by
  // 0.001 instead, b = log10(100.1/100) / 0.001 = 0.434.
  read_res(join(res_lines, {{5, "100.1"}, {6, "100.01"}, {7, "100"}, {8, "100"}, {9, "50"}}));
  EXPECT_NEAR(s->res_area_exp(1), 0.43408, 1e-3);
  expect_rel(s->res_area_coef(1) * std::pow(1.0001e6, s->res_area_exp(1)), 100.1,
             "fit through the emergency spillway", 1e-5);
}

// Lines 1-14 are required: a file empty or cut before the outflow method would otherwise run
// as a reservoir of the default size (6e8 m3 to the principal spillway) that keeps every
// drop. The stop names the line the file ends before and what that line holds.
TEST_F(ReservoirInputTest, FilesEmptyOrCutBeforeTheOutflowMethodStopTheRun) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"0 bytes", "",
       "res.res line 1: expected the title line of the reservoir file, found the end of the "
       "file"},
      {"the title alone", join(res_lines, {}, 1),
       "res.res line 2: expected an integer for res_subbasin, found the end of the file"},
      {"a title and blank lines", res_lines[0] + "\n\n\n",
       "res.res line 4: expected an integer for res_subbasin, found the end of the file"},
      {"cut after the principal spillway", join(res_lines, {}, 8),
       "res.res line 9: expected a number for res_volume, found the end of the file"},
      {"cut before the outflow method", join(res_lines, {}, 13),
       "res.res line 14: expected an integer for res_outflow_method, found the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s = reservoir_state();
    testing::open_input_std(*s);
    EXPECT_EQ(fatal_message([&] { read_res(c.text); }), c.message);
    EXPECT_EQ(s->reservoir_count_real, 0.0f) << "no reservoir is added";
  }
}

// After the outflow method every line is optional: a file that ends there keeps the starting
// values of the later lines before the defaults, and says so on input.std.
TEST_F(ReservoirInputTest, FilesEndingAfterTheOutflowMethodKeepStartingValuesAndWarn) {
  // Ends after the outflow method: no monthly limits, no withdrawal, 15 target days.
  read_res(join(res_lines, {}, 14));
  EXPECT_EQ(s->res_outflow_method(1), 2);
  EXPECT_EQ(s->res_target_days(1), 15);
  expect_rel(s->res_vol_princ(1), 1.5e6, "res_vol_princ still read");
  for (integer m = 1; m <= 12; ++m) {
    EXPECT_EQ(s->res_max_outflow_mon(m, 1), 0.0f);
    EXPECT_EQ(s->res_withdrawal_mon(m, 1), 0.0f);
  }
  EXPECT_EQ(s->res_release_rate(1), 0.0f);
  // Ends within the last list of withdrawals: months 7 and 8 read, the share returned not.
  read_res(join(res_lines, {{36, "1.5 1.0"}}, 36), 2);
  expect_rel(s->res_withdrawal_mon(8, 2), 1.0e4, "res_withdrawal_mon 8");
  EXPECT_EQ(s->res_withdrawal_mon(9, 2), 0.0f);
  EXPECT_EQ(s->res_withdrawal_return(2), 0.0f);
  expect_rel(s->reservoir_count_real, 2.0, "two reservoirs read");
  const std::string tail =
      " the file ends before this line, but its layout reads 37 lines; the values of the lines "
      "missing keep their starting values or take their defaults\n";
  EXPECT_EQ(warnings(), " WARNING: res.res line 15:" + tail + " WARNING: res.res line 37:" + tail);
}

TEST_F(ReservoirInputTest, SixValueListsRunOverLinesAndStopAtASlash) {
  read_res(join(res_lines, {{16, "1.0 2.0 3.0\n4.0 5.0 6.0"},  // one statement, two lines
                            {20, "0.3 0.4 / the rest not given"}}));
  for (integer m = 1; m <= 6; ++m) {
    expect_rel(s->res_max_outflow_mon(m, 1), m * 86400.0, "max outflow month " + std::to_string(m));
  }
  expect_rel(s->res_max_outflow_mon(7, 1), 7 * 86400.0, "the next list is still in place");
  expect_rel(s->res_min_outflow_mon(1, 1), 0.3 * 86400.0, "min outflow month 1");
  expect_rel(s->res_min_outflow_mon(2, 1), 0.4 * 86400.0, "min outflow month 2");
  EXPECT_EQ(s->res_min_outflow_mon(3, 1), 0.0f);
  EXPECT_EQ(s->res_min_outflow_mon(6, 1), 0.0f);
  expect_rel(s->res_withdrawal_return(1), 0.3, "last line still in place");
  EXPECT_EQ(warnings(), "");
}

TEST_F(ReservoirInputTest, UnreadableValuesAreSkippedReportedAndReadingGoesOn) {
  read_res(join(res_lines,
                {{6, "4OO.0       | a letter O"}, {14, "2.0"}, {16, "1.0 2.0 x 4.0 5.0 6.0"}}));
  // The emergency volume takes its default, 1.11 x 150.
  expect_rel(s->res_vol_emerg(1), 1.665e6, "res_vol_emerg");
  EXPECT_EQ(s->res_outflow_method(1), 0);
  expect_rel(s->res_max_outflow_mon(2, 1), 2 * 86400.0, "read before the bad item");
  EXPECT_EQ(s->res_max_outflow_mon(3, 1), 0.0f);
  EXPECT_EQ(s->res_max_outflow_mon(6, 1), 0.0f);
  expect_rel(s->res_max_outflow_mon(7, 1), 7 * 86400.0, "the next line is read");
  EXPECT_EQ(warnings(),
            " WARNING: res.res line 6: expected a number for res_vol_emerg, found \"4OO.0\"; "
            "the value is skipped\n"
            " WARNING: res.res line 14: expected an integer for res_outflow_method, found "
            "\"2.0\"; the value is skipped\n"
            " WARNING: res.res line 16: expected 6 numbers for res_max_outflow_mon 1-6, found "
            "\"x\"; the value is skipped\n");
}

TEST_F(ReservoirInputTest, EachReadingConvertsOnce) {
  // A rerun reads the file again into a state whose reservoir values are not reset here:
  // nothing may be converted twice.
  read_res(join(res_lines));
  read_res(join(res_lines, {}, 14));  // the tail of the second reading is missing
  expect_rel(s->res_vol_princ(1), 1.5e6, "res_vol_princ");
  expect_rel(s->res_volume(1), 1.75e6, "res_volume");
  expect_rel(s->res_sed_conc(1), 5.0e-5, "res_sed_conc");
  EXPECT_EQ(s->res_release_rate(1), 0.0f) << "starting value of a line not read";
  EXPECT_EQ(s->res_max_outflow_mon(1, 1), 0.0f) << "starting value of a line not read";
}

// ------------------------------------------------------------------------------------------
// Outflow methods and the measured outflow files

TEST_F(ReservoirInputTest, EachOutflowMethodPreparesItsMeasuredOutflow) {
  for (integer method = 0; method <= 3; ++method) {
    SCOPED_TRACE("outflow method " + std::to_string(method));
    s = reservoir_state();
    read_res(join(res_lines, {{14, std::to_string(method)}}), 2);
    EXPECT_EQ(s->res_outflow_method(2), method);
    EXPECT_EQ(s->units.is_open_for_read(daily_unit(2)), method == 3);
    EXPECT_FALSE(s->units.is_open(101));
    EXPECT_FALSE(s->units.is_open(kReservoirUnit));
    const bool monthly_read = s->res_meas_outflow_mon(2, 4, 1) > 0.0f;
    EXPECT_EQ(monthly_read, method == 1);
  }
}

TEST_F(ReservoirInputTest, MonthlyOutflowsAreTabledByReservoirMonthAndYear) {
  read_res(join(res_lines, {{14, "1"}, {24, "FLOWS.MON      | upper case in the file"}}), 2);
  // Year 1 from one line, year 2 from two lines; the 3-year run has no year 3 in the file.
  const double year1[12] = {0.5, 0.6, 1.2, 2.0, 1.8, 1.1, 0.7, 0.4, 0.3, 0.3, 0.4, 0.5};
  const double year2[12] = {0.4, 0.5, 1.0, 1.6, 1.4, 0.9, 0.6, 0.3, 0.2, 0.2, 0.3, 0.4};
  for (integer m = 1; m <= 12; ++m) {
    const std::size_t k = static_cast<std::size_t>(m - 1);
    const std::string month = "month " + std::to_string(m);
    expect_rel(s->res_meas_outflow_mon(2, m, 1), year1[k] * 86400.0, "year 1 " + month);
    expect_rel(s->res_meas_outflow_mon(2, m, 2), year2[k] * 86400.0, "year 2 " + month);
    for (integer year = 3; year <= 5; ++year) EXPECT_EQ(s->res_meas_outflow_mon(2, m, year), 0.0f);
    for (integer year = 1; year <= 5; ++year) EXPECT_EQ(s->res_meas_outflow_mon(1, m, year), 0.0f);
  }
  EXPECT_FALSE(s->units.is_open(101));
  EXPECT_EQ(warnings(),
            " WARNING: flows.mon, named on res.res line 24: the file gives measured outflows for 2 "
            "of the 3 simulated years: the "
            "outflow of the later years is 0\n");
}

TEST_F(ReservoirInputTest, MonthlyOutflowFileEndsErrorsAndSlashes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::vector<double>> years;  // m3/s by year, months not listed are 0
    std::string warnings;
  };
  const std::string title = "title\n";
  const std::string full_year = "1 2 3 4 5 6 7 8 9 10 11 12\n";
  const std::vector<double> twelve = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::vector<Case> cases = {
      {"last year cut short by the end of the file",
       title + full_year + full_year + "1 2 3 4 5 6",
       {twelve, twelve, {1, 2, 3, 4, 5, 6}},
       " WARNING: flows.mon, named on res.res line 24: the file ends within year 3: months 7-12 of "
       "that year are 0\n"},
      {"unreadable value: the rest of its year is 0, the next year is read",
       title + "1 2 x 4 5 6 7 8 9 10 11 12\n" + full_year + full_year,
       {{1, 2}, twelve, twelve},
       " WARNING: flows.mon line 2, named on res.res line 24: expected a number for a measured "
       "monthly outflow, found "
       "\"x\"; months 3-12 of year 1 are 0\n"},
      {"slash ends a year",
       title + "1 2 / rest\n" + full_year + full_year,
       {{1, 2}, twelve, twelve},
       ""},
      {"values after the twelfth are ignored",
       title + full_year + "9 9 9 9 9 9 9 9 9 9 9 9 8 8\n7\n",
       {twelve, std::vector<double>(12, 9.0), {7}},
       " WARNING: flows.mon, named on res.res line 24: the file ends within year 3: months 2-12 of "
       "that year are 0\n"},
      {"years beyond simulated + 2 are not read",
       title + full_year + full_year + full_year + full_year + full_year + "5 5 5\n",
       {twelve, twelve, twelve, twelve, twelve},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s = reservoir_state();
    testing::open_input_std(*s);
    dir.write("flows.mon", c.text);
    read_res(join(res_lines, {{14, "1"}}));
    for (integer year = 1; year <= 5; ++year) {
      const std::size_t y = static_cast<std::size_t>(year - 1);
      for (integer m = 1; m <= 12; ++m) {
        const std::size_t k = static_cast<std::size_t>(m - 1);
        const double flow = y < c.years.size() && k < c.years[y].size() ? c.years[y][k] : 0.0;
        expect_rel(s->res_meas_outflow_mon(1, m, year), flow * 86400.0,
                   "year " + std::to_string(year) + " month " + std::to_string(m));
      }
    }
    EXPECT_EQ(warnings(), c.warnings);
  }
}

TEST_F(ReservoirInputTest, MonthlyOutflowsBeyondTheSizedYearsAreRefused) {
  // The year table holds 3 years while the run asks for 3 + 2.
  const std::string year = "1 2 3 4 5 6 7 8 9 10 11 12\n";
  s = reservoir_state(3);
  dir.write("flows.mon", "title\n" + year + year + year + "\n\n");  // blank lines are no year
  read_res(join(res_lines, {{14, "1"}}));
  expect_rel(s->res_meas_outflow_mon(1, 12, 3), 12 * 86400.0, "year 3");

  s = reservoir_state(3);
  dir.write("flows.mon", "title\n" + year + year + year + "\n" + year);
  EXPECT_EQ(fatal_message([&] {
              read_res(join(res_lines, {{14, "1"}}));
            }),
            "flows.mon line 6, named on res.res line 24: outflows of year 4 lie beyond the 3 years "
            "of the measured "
            "outflow table (max_years)");
}

TEST_F(ReservoirInputTest, DailyOutflowFileStaysOpenAfterItsTitleOnTheReservoirsUnit) {
  read_res(join(res_lines, {{14, "3"}, {32, "Daily.Flo"}}), 2);
  ASSERT_TRUE(s->units.is_open_for_read(daily_unit(2)));
  EXPECT_FALSE(s->units.is_open(352)) << "a computed unit, not the fixed unit 352";
  InputFile& daily = s->units.in(daily_unit(2));
  EXPECT_EQ(daily.name(), "daily.flo");
  std::string_view rec;
  ASSERT_TRUE(daily.next(rec));
  EXPECT_EQ(rec, "    1.25");
  ASSERT_TRUE(daily.next(rec));

  // A rerun reads the reservoir again with the unit still connected: the next record is
  // the first day's again, not the second or third.
  read_res(join(res_lines, {{14, "3"}, {32, "Daily.Flo"}}), 2);
  ASSERT_TRUE(daily.next(rec));
  EXPECT_EQ(rec, "    1.25");
  EXPECT_FALSE(s->units.is_open(kReservoirUnit));
}

TEST_F(ReservoirInputTest, MeasuredOutflowFilesMustBeNamedAndPresent) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"monthly name blank", join(res_lines, {{14, "1"}, {24, "               | no name"}}),
       "res.res line 24: expected the name of the measured monthly outflow file (outflow "
       "method 1), found a blank name"},
      {"daily name blank", join(res_lines, {{14, "3"}, {32, ""}}),
       "res.res line 32: expected the name of the measured daily outflow file (outflow method "
       "3), found a blank name"},
      {"file ends before the monthly name", join(res_lines, {{14, "1"}}, 20),
       "res.res line 21: expected the name of the measured monthly outflow file (outflow "
       "method 1), found the end of the file"},
      {"monthly file missing", join(res_lines, {{14, "1"}, {24, "nothere.mon"}}),
       "nothere.mon, named on res.res line 24: cannot open file (No such file or directory)"},
      {"daily file missing", join(res_lines, {{14, "3"}, {32, "NotHere.day"}}),
       "nothere.day, named on res.res line 32: cannot open file (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s = reservoir_state();
    EXPECT_EQ(fatal_message([&] { read_res(c.text); }), c.message);
    EXPECT_FALSE(fs::exists(dir.path() / "nothere.mon"));
    EXPECT_FALSE(fs::exists(dir.path() / "nothere.day"));
  }

  // A measured file without its title line.
  dir.write("flows.mon", "");
  EXPECT_EQ(fatal_message([&] {
              read_res(join(res_lines, {{14, "1"}}));
            }),
            "flows.mon line 1, named on res.res line 24: expected the title line of the measured "
            "monthly outflow file, "
            "found the end of the file");
}

// ------------------------------------------------------------------------------------------
// Reservoir input the model cannot run with

TEST_F(ReservoirInputTest, InputTheModelCannotRunWithStopsNamingFileAndLine) {
  struct Case {
    const char* name;
    std::map<int, std::string> changes;
    std::string message;
    int line_count = -1;  // lines of the file, all when -1
  };
  const std::vector<Case> cases = {
      {"outflow method above 3",
       {{14, "5"}},
       "res.res line 14: expected an outflow method of 0 to 3 for res_outflow_method, found "
       "\"5\""},
      {"negative outflow method",
       {{14, "-1"}},
       "res.res line 14: expected an outflow method of 0 to 3 for res_outflow_method, found "
       "\"-1\""},
      {"negative initial volume",
       {{9, "-5"}},
       "res.res line 9: expected an initial volume of 0 or more for res_volume, found \"-5\""},
      // Negative water or mass in the reservoir balances.
      {"negative sediment concentration",
       {{10, "-5"}},
       "res.res line 10: expected a sediment concentration of 0 or more (mg/L) for "
       "res_sed_conc, found \"-5\""},
      {"negative equilibrium concentration",
       {{11, "-1"}},
       "res.res line 11: expected a sediment concentration of 0 or more (mg/L) for "
       "res_sed_conc_eq, found \"-1\""},
      {"negative bottom conductivity",
       {{13, "-0.5"}},
       "res.res line 13: expected a hydraulic conductivity of 0 or more (mm/h) for "
       "res_hyd_cond, found \"-0.5\""},
      {"negative release",
       {{23, "-2"}},
       "res.res line 23: expected a release of 0 or more (m3/s) for res_release_rate, found "
       "\"-2\""},
      {"negative withdrawal",
       {{36, "0 0 0 0 -1.5 0"}},
       "res.res line 36: expected withdrawals of 0 or more (10^4 m3) for res_withdrawal_mon, "
       "found \"-1.5\""},
      {"withdrawal returned beyond all of it",
       {{37, "1.5"}},
       "res.res line 37: expected a share of 0 to 1 for res_withdrawal_return, found \"1.5\""},
      {"negative share of the withdrawal returned",
       {{37, "-0.2"}},
       "res.res line 37: expected a share of 0 to 1 for res_withdrawal_return, found \"-0.2\""},
      {"start year before year 0",
       {{4, "-2002"}},
       "res.res line 4: expected a calendar year of 0 or later for res_start_year, found "
       "\"-2002\""},
      {"subbasin beyond the subbasin tables",
       {{2, "9"}},
       "res.res line 2: expected a subbasin number of 1 to 3 (the subbasins of the run) for "
       "res_subbasin, found \"9\""},
      // Tables by subbasin hold 4 entries for the 3 subbasins: entry 4 is no subbasin.
      {"subbasin one past the last",
       {{2, "4"}},
       "res.res line 2: expected a subbasin number of 1 to 3 (the subbasins of the run) for "
       "res_subbasin, found \"4\""},
      // No lake is that large; the day's rain on it would overflow a real.
      {"principal spillway area beyond any lake",
       {{7, "2e9"}},
       "res.res line 7: expected a surface area of at most 1e+09 ha for res_area_princ, found "
       "\"2e+09\""},
      // Its default, 1.5 times the principal area, is named by the line of that area.
      {"emergency spillway area by default beyond any lake",
       {{5, "0"}, {7, "9e8"}},
       "res.res line 7: expected a surface area of at most 1e+09 ha for res_area_emerg, found "
       "\"1.35e+09\""},
      // The fit runs through the principal point (1 m3, 800 ha) with exponent 0.9 and reaches
      // 800 x (1e13)^0.9 = 4e14 ha at the emergency spillway.
      {"principal spillway volume far too small for its area",
       {{5, "800"}, {6, "1e9"}, {7, "800"}, {8, "0.0001"}, {9, "0"}},
       "res.res line 8: the spillway volumes and surface areas give a surface area beyond "
       "1e+09 ha at the emergency spillway (principal 1 m3, 800 ha; emergency 1e+13 m3)"},
      // 1e+12 x 10^4 m3 is 1e16 m3, over a hundred Caspian Seas of 7.8e13 m3.
      {"emergency volume beyond any lake",
       {{6, "1.1e12"}},
       "res.res line 6: the volume at the emergency spillway (10^4 m3) is 1.1e+12, above "
       "1e+12: 1e+16 m3 is over a hundred Caspian Seas"},
      {"principal volume beyond any lake",
       {{8, "1e36"}},
       "res.res line 8: the volume at the principal spillway (10^4 m3) is 1e+36, above 1e+12: "
       "1e+16 m3 is over a hundred Caspian Seas"},
      {"initial volume beyond any lake",
       {{9, "2e12"}},
       "res.res line 9: the initial volume (10^4 m3) is 2e+12, above 1e+12: 1e+16 m3 is over a "
       "hundred Caspian Seas"},
      {"flow too large for a real in m3/day",
       {{18, "7 8 9 1e34 11 12"}},
       "res.res line 18: expected a flow (m3/s) that fits a real in m3/day, found \"1e+34\""},
      // The values before an unreadable item are kept, and so is the line they came from.
      {"flow too large in a list that an unreadable item cuts short",
       {{18, "7 1e34 x 10 11 12"}},
       "res.res line 18: expected a flow (m3/s) that fits a real in m3/day, found \"1e+34\""},
      {"flow too large in a list that the end of the file cuts short",
       {{20, "1e34 2"}},
       "res.res line 20: expected a flow (m3/s) that fits a real in m3/day, found \"1e+34\"",
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s = reservoir_state();
    testing::open_input_std(*s);
    EXPECT_EQ(fatal_message([&] { read_res(join(res_lines, c.changes, c.line_count)); }),
              c.message);
  }
}

// Sediment concentrations (lines 10 and 11) lie between 0 and 2650000 mg/L, the mass of a
// litre of solid grains of 2650 kg/m3; above 600000 mg/L, the sediment of hyperconcentrated
// flows (printed as its shortest text, 6e+05), a concentration is kept and told. The starting load
// is the initial concentration (t/m3) x the starting volume, 175 x 10^4 m3 (capped at 150 + 0.1 x
// (400 - 150)).
TEST_F(ReservoirInputTest, SedimentConcentrationsLieWithinWhatALitreOfWaterCarries) {
  struct Case {
    int line;
    const char* value;
    std::string stop;     // empty: read
    std::string warning;  // on input.std when read
    double stored = 0.0;  // t/m3
  };
  const std::string harm =
      ", outside 0 to 2650000: a litre of water carries at most a litre of "
      "solid sediment, 2650 g";
  const std::string beyond =
      ", above 6e+05, beyond the sediment of hyperconcentrated flows; it is used as given\n";
  const Case cases[] = {
      {10, "0", "", "", 0.0},
      {10, "600000", "", "", 0.6},
      {10, "600001", "",
       " WARNING: res.res line 10: the initial sediment concentration (mg/L) is 600001" + beyond,
       0.600001},
      {10, "2650000", "",
       " WARNING: res.res line 10: the initial sediment concentration (mg/L) is 2650000" + beyond,
       2.65},
      {10, "2650001",
       "res.res line 10: the initial sediment concentration (mg/L) is 2650001" + harm},
      {10, "1e38", "res.res line 10: the initial sediment concentration (mg/L) is 1e+38" + harm},
      {11, "2650000", "",
       " WARNING: res.res line 11: the equilibrium sediment concentration (mg/L) is 2650000" +
           beyond,
       2.65},
      {11, "2.66e6",
       "res.res line 11: the equilibrium sediment concentration (mg/L) is 2660000" + harm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.value);
    s = reservoir_state();
    s->units.open_write(1, "input.std");
    const std::string text = join(res_lines, {{c.line, c.value}});
    if (!c.stop.empty()) {
      EXPECT_EQ(fatal_message([&] { read_res(text); }), c.stop);
      continue;
    }
    read_res(text);
    if (c.line == 10) {
      expect_rel(s->res_sed_conc(1), c.stored, "res_sed_conc");
      expect_rel(s->bsn_res_sed_init, c.stored * 1.75e6, "bsn_res_sed_init");
    } else {
      expect_rel(s->res_sed_conc_eq(1), c.stored, "res_sed_conc_eq");
    }
    EXPECT_EQ(warnings(), c.warning);
  }
}

// The last subbasin is a subbasin; a number below 1 takes subbasin 1 and is reported.
TEST_F(ReservoirInputTest, SubbasinNumbersBelowOneTakeTheFirstSubbasin) {
  struct Case {
    const char* line2;
    integer subbasin;
    std::string warning;
  };
  const Case cases[] = {
      {"3", 3, ""},
      {"0", 1, ""},
      {"-2", 1,
       " WARNING: res.res line 2: res_subbasin -2 is no subbasin number; subbasin 1 is used\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    s = reservoir_state();
    s->units.open_write(1, "input.std");
    read_res(join(res_lines, {{2, c.line2}}));
    EXPECT_EQ(s->res_subbasin(1), c.subbasin);
    EXPECT_EQ(warnings(), c.warning);
  }
}

// A negative spillway size or particle size takes the default of one not given, and is told.
TEST_F(ReservoirInputTest, NegativeValuesWithADefaultAreTold) {
  read_res(join(res_lines, {{5, "-3"}, {12, "-1"}}));
  // Area at the emergency spillway: 1.5 x the principal area of 40 ha; particle size 10.
  expect_rel(s->res_area_emerg(1), 60.0, "res_area_emerg");
  expect_rel(s->res_sed_settle_factor(1), 0.15881743, "exp(-1.84)");
  EXPECT_EQ(warnings(),
            " WARNING: res.res line 5: res_area_emerg (ha) -3 is negative; its default is used\n"
            " WARNING: res.res line 12: the median particle size -1 is negative; its default is "
            "used\n");
}

TEST_F(ReservoirInputTest, ReservoirNumberOutsideTheTablesWritesNothing) {
  for (integer number : {0, -1, 3}) {
    SCOPED_TRACE("reservoir " + std::to_string(number));
    s = reservoir_state();
    EXPECT_EQ(fatal_message([&] { read_res(join(res_lines), number); }),
              "res.res: reservoir number " + std::to_string(number) +
                  " is outside 1 to 2, the reservoirs the run was sized for");
    EXPECT_EQ(s->reservoir_count_real, 0.0f);
    EXPECT_EQ(s->bsn_res_vol_init, 0.0f);

    dir.write("lake.lwq", join(lwq_lines));
    s->units.open_read(kLakeUnit, "lake.lwq");
    s->sim_day = number;
    EXPECT_EQ(fatal_message([&] { readlwq(*s); }),
              "lake.lwq: reservoir number " + std::to_string(number) +
                  " is outside 1 to 2, the reservoirs the run was sized for");
    EXPECT_EQ(fatal_message([&] { lwqdef(*s); }),
              "lake water-quality defaults: reservoir number " + std::to_string(number) +
                  " is outside 1 to 2, the reservoirs the run was sized for");
    EXPECT_EQ(s->res_chla_coef(1), 0.0f);
    EXPECT_EQ(s->res_chla_coef(2), 0.0f);
  }
}

TEST_F(ReservoirInputTest, NamedFilesThatAreMissingStopTheRun) {
  s->units.open_read(kReservoirUnit, "gone.res");
  s->sim_day = 1;
  EXPECT_EQ(fatal_message([&] { readres(*s); }),
            "gone.res: cannot open file (No such file or directory)");
  s->units.open_read(kLakeUnit, "gone.lwq");
  EXPECT_EQ(fatal_message([&] { readlwq(*s); }),
            "gone.lwq: cannot open file (No such file or directory)");
  EXPECT_FALSE(fs::exists(dir.path() / "gone.res"));
  EXPECT_FALSE(fs::exists(dir.path() / "gone.lwq"));
}

// ------------------------------------------------------------------------------------------
// Lake water-quality file and its defaults

class LakeInputTest : public ReservoirInputTest {
 protected:
  void SetUp() override {
    ReservoirInputTest::SetUp();
    // 2 x 10^6 m3 whose surface is 2e-5 x volume: 40 ha.
    set_reservoir(1);
    set_reservoir(2);
  }
  void set_reservoir(integer r) {
    s->res_volume(r) = 2.0e6f;
    s->res_area_coef(r) = 2.0e-5f;
    s->res_area_exp(r) = 1.0f;
  }
  void read_lake(const std::string& text, integer reservoir = 1) {
    read_lwq(text, reservoir);
    lwqdef(*s);
  }
  // The 11 pesticide values of lines 18-28.
  std::vector<double> pesticide_values(integer r) {
    return {s->res_pst_conc(r),       s->res_pst_react_rate(r), s->res_pst_volat_coef(r),
            s->res_pst_partition(r),  s->res_pst_settle_vel(r), s->res_pst_resusp_vel(r),
            s->res_pst_mix_vel(r),    s->res_pst_bed_conc(r),   s->res_pst_bed_react_rate(r),
            s->res_pst_burial_vel(r), s->res_pst_bed_depth(r)};
  }
  void expect_pesticide(integer r, const std::vector<double>& expected) {
    const std::vector<double> actual = pesticide_values(r);
    for (std::size_t k = 0; k < expected.size(); ++k) {
      expect_rel(actual[k], expected[k], "pesticide value of line " + std::to_string(18 + k));
    }
  }
  const std::vector<double> kPesticideDefaults = {0,     0.007, 0.01, 0,     1.0, 0.002,
                                                  0.001, 0,     0.05, 0.002, 0.03};
};

TEST_F(LakeInputTest, EveryLineIsReadAndTheStartingMassesFormed) {
  ASSERT_EQ(lwq_lines.size(), 28u);
  read_lake(join(lwq_lines), 2);
  const integer r = 2;
  EXPECT_EQ(s->res_settle_start_month(r), 5);
  EXPECT_EQ(s->res_settle_end_month(r), 10);
  expect_rel(s->res_p_settle_rate(1, r), 10.0 / 365.0, "P settling, period 1 (m/day)");
  expect_rel(s->res_p_settle_rate(2, r), 5.0 / 365.0, "P settling, period 2");
  expect_rel(s->res_n_settle_rate(1, r), 5.5 / 365.0, "N settling, period 1");
  expect_rel(s->res_n_settle_rate(2, r), 0.01, "N settling, period 2: 3.65 / 365");
  expect_rel(s->res_chla_coef(r), 0.8, "res_chla_coef");
  expect_rel(s->res_secchi_coef(r), 1.2, "res_secchi_coef");
  // kg = mg/L x 2e6 m3 / 1000.
  expect_rel(s->res_orgp(r), 100.0, "res_orgp");
  expect_rel(s->res_solp(r), 40.0, "res_solp");
  expect_rel(s->res_orgn(r), 1000.0, "res_orgn");
  expect_rel(s->res_no3(r), 6000.0, "res_no3");
  expect_rel(s->res_nh4(r), 100.0, "res_nh4");
  expect_rel(s->res_no2(r), 20.0, "res_no2");
  expect_pesticide(r, {0.5, 0.009, 0.02, 0.000002, 0.8, 0.003, 0.0015, 2.0, 0.04, 0.001, 0.05});
  expect_rel(s->res_pst_water_mass(r), 1.0e6, "0.5 mg/m3 x 2e6 m3");
  expect_rel(s->res_pst_bed_mass(r), 40000.0, "2 mg/m3 x 0.05 m x 40 ha x 10^4");
  EXPECT_EQ(s->res_orgn(1), 0.0f) << "reservoir 1 untouched";
  EXPECT_FALSE(s->units.is_open(kLakeUnit));
  EXPECT_EQ(warnings(), "");
}

TEST_F(LakeInputTest, WithoutALakeFileOnlyTheDefaultsApply) {
  s->sim_day = 1;
  lwqdef(*s);
  expect_rel(s->res_chla_coef(1), 1.0, "res_chla_coef");
  expect_rel(s->res_secchi_coef(1), 1.0, "res_secchi_coef");
  expect_pesticide(1, kPesticideDefaults);
  EXPECT_EQ(s->res_orgn(1), 0.0f);
  EXPECT_EQ(s->res_p_settle_rate(1, 1), 0.0f);
  EXPECT_EQ(s->res_pst_bed_mass(1), 0.0f);
  EXPECT_EQ(s->res_chla_coef(2), 0.0f) << "only the reservoir in sim_day";
}

TEST_F(LakeInputTest, DefaultsReplaceValuesOfAMillionthOrLess) {
  for (const char* value : {"0.000001", "-3", "0"}) {
    SCOPED_TRACE(value);
    s = reservoir_state();
    set_reservoir(1);
    std::map<int, std::string> changes;
    for (int line : {9, 10}) changes[line] = value;
    for (int line = 18; line <= 28; ++line) changes[line] = value;
    read_lake(join(lwq_lines, changes));
    expect_rel(s->res_chla_coef(1), 1.0, "res_chla_coef");
    expect_rel(s->res_secchi_coef(1), 1.0, "res_secchi_coef");
    expect_pesticide(1, kPesticideDefaults);
  }
  s = reservoir_state();
  set_reservoir(1);
  std::map<int, std::string> changes;
  for (int line : {9, 10}) changes[line] = "0.0000011";
  for (int line = 18; line <= 28; ++line) changes[line] = "0.0000011";
  read_lake(join(lwq_lines, changes));
  expect_rel(s->res_chla_coef(1), 1.1e-6, "kept");
  expect_pesticide(1, std::vector<double>(11, 1.1e-6));
}

TEST_F(LakeInputTest, StartingPesticideMassesUseTheValuesTheReservoirCarries) {
  struct Case {
    const char* name;
    std::map<int, std::string> changes;
    int count;  // lines of the file
    double conc, water_mass, bed_conc, bed_depth, bed_mass;
  };
  const std::vector<Case> cases = {
      // Bed depth not given: the default 0.03 m forms the mass, 100 x 0.03 x 40 x 10^4.
      {"no bed depth line", {{25, "100"}}, 27, 0.5, 1.0e6, 100, 0.03, 1.2e6},
      {"bed depth 0", {{25, "100"}, {28, "0"}}, 28, 0.5, 1.0e6, 100, 0.03, 1.2e6},
      {"negative concentrations", {{18, "-5"}, {25, "-1"}}, 28, 0, 0, 0, 0.05, 0},
      {"concentrations of a millionth",
       {{18, "0.000001"}, {25, "0.0000005"}},
       28,
       0,
       0,
       0,
       0.05,
       0},
      {"concentrations just above", {{18, "0.0000011"}}, 28, 1.1e-6, 2.2, 2.0, 0.05, 40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s = reservoir_state();
    set_reservoir(1);
    read_lake(join(lwq_lines, c.changes, c.count));
    expect_rel(s->res_pst_conc(1), c.conc, "res_pst_conc");
    expect_rel(s->res_pst_water_mass(1), c.water_mass, "res_pst_water_mass");
    expect_rel(s->res_pst_bed_conc(1), c.bed_conc, "res_pst_bed_conc");
    expect_rel(s->res_pst_bed_depth(1), c.bed_depth, "res_pst_bed_depth");
    expect_rel(s->res_pst_bed_mass(1), c.bed_mass, "res_pst_bed_mass");
  }
}

TEST_F(LakeInputTest, OptionalTailUnreadableValuesAndRereading) {
  // Ends after line 10: no nutrients, every pesticide value by default.
  read_lake(join(lwq_lines, {}, 10));
  expect_rel(s->res_chla_coef(1), 0.8, "read");
  EXPECT_EQ(s->res_orgn(1), 0.0f);
  EXPECT_EQ(s->res_no3(1), 0.0f);
  expect_pesticide(1, kPesticideDefaults);
  EXPECT_EQ(s->res_pst_water_mass(1), 0.0f);
  EXPECT_EQ(s->res_pst_bed_mass(1), 0.0f);

  // The file cut after line 10 is reported once, naming line 11, the first the defaults
  // replace. An unreadable value keeps its starting value and the next line is still line 14.
  read_lake(join(lwq_lines, {{13, "0.5mg/L"}}), 2);
  EXPECT_EQ(s->res_orgn(2), 0.0f);
  expect_rel(s->res_no3(2), 6000.0, "res_no3 of line 14");
  EXPECT_EQ(warnings(),
            " WARNING: lake.lwq line 11: the file ends before this line, but its layout reads 28 "
            "lines; the values of the lines missing keep their starting values or take their "
            "defaults\n"
            " WARNING: lake.lwq line 13: expected a number for the starting organic nitrogen "
            "(mg/L), found \"0.5mg\"; the value is skipped\n");

  // Read again: the settling rates are divided once.
  read_lake(join(lwq_lines), 2);
  read_lake(join(lwq_lines), 2);
  expect_rel(s->res_p_settle_rate(1, 2), 10.0 / 365.0, "P settling after two readings");
  expect_rel(s->res_orgn(2), 1000.0, "res_orgn after two readings");
}

// A settling period whose first month comes after its last holds no month: the reservoir
// settles by its period-2 rates all year, which input.std points out; the months are kept.
TEST_F(LakeInputTest, SettlingPeriodThatStartsAfterItEndsIsReported) {
  const std::string winter =
      " WARNING: lake.lwq line 3: the settling period starts in month 11, after its last month "
      "2, and does not run over the year end: every month uses the period-2 settling rates\n";
  const std::string no_end =
      " WARNING: lake.lwq line 3: the settling period starts in month 5, after its last month "
      "0, and does not run over the year end: every month uses the period-2 settling rates\n";
  // A file cut short is reported too, naming the first line missing.
  const auto cut = [](int line) {
    return " WARNING: lake.lwq line " + std::to_string(line) +
           ": the file ends before this line, but its layout reads 28 lines; the values of the "
           "lines missing keep their starting values or take their defaults\n";
  };
  struct Case {
    const char* name;
    std::map<int, std::string> changes;
    int count;  // lines of the file
    integer start, end;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"May to October", {}, 28, 5, 10, ""},
      {"one month", {{3, "7"}, {4, "7"}}, 28, 7, 7, ""},
      {"November to February", {{3, "11"}, {4, "2"}}, 28, 11, 2, winter},
      {"no last month: the file ends after line 3", {}, 3, 5, 0, cut(4) + no_end},
      {"no months at all", {}, 2, 0, 0, cut(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s = reservoir_state();
    testing::open_input_std(*s);
    set_reservoir(1);
    read_lake(join(lwq_lines, c.changes, c.count));
    EXPECT_EQ(s->res_settle_start_month(1), c.start);
    EXPECT_EQ(s->res_settle_end_month(1), c.end);
    EXPECT_EQ(warnings(), c.warning);
  }
}

// Concentrations within their bounds whose masses still leave single precision: in a
// reservoir of 3e38 m3, 10 mg/L is 3e36 kg; over a surface of 1e30 x 2e6 = 2e36 ha, the
// fixture's 2 mg/m3 in a bed of 0.05 m is 2e39 mg.
TEST_F(LakeInputTest, MassesBeyondTheRangeOfARealStopTheRun) {
  s->res_volume(1) = 3.0e38f;
  EXPECT_EQ(fatal_message([&] {
              read_lake(join(lwq_lines, {{13, "10"}}));
            }),
            "lake.lwq line 13: expected a starting concentration whose mass in the reservoir "
            "fits a real, found \"10\"");
  set_reservoir(1);
  s->res_area_coef(1) = 1.0e30f;
  EXPECT_EQ(fatal_message([&] { read_lake(join(lwq_lines)); }),
            "lake.lwq line 25: expected a bed concentration whose mass fits a real, found "
            "\"2\"");
}

// Bounds far beyond any lake: coefficients of the fitted chlorophyll and clarity relations
// at most 1000, rates 10000 per day, velocities 100000 m/day, a partition coefficient of
// 1000 m3/g, an active bed of 100 m; settling velocities not below 0, which would lift
// nutrients out of no store. Beyond, the run stops naming the line; the bounds are kept.
TEST_F(LakeInputTest, ValuesBeyondAnyLakeStopTheRunAtTheirLine) {
  struct Case {
    int line;
    const char* text;
    const char* message;  // empty: read as it is
  };
  const Case cases[] = {
      // Settling velocities: none negative, and at most 1e8 m/year (3 m/s); the float just
      // above 1e8 is 100000008.
      {5, "-3.4e38",
       "lake.lwq line 5: expected a value of 0 to 1e+08 for res_p_settle_rate 1 (m/year), found "
       "\"-3.4e+38\""},
      {8, "-1e-30",
       "lake.lwq line 8: expected a value of 0 to 1e+08 for res_n_settle_rate 2 (m/year), found "
       "\"-1e-30\""},
      {6, "100000008",
       "lake.lwq line 6: expected a value of 0 to 1e+08 for res_p_settle_rate 2 (m/year), found "
       "\"100000008\""},
      {7, "1e8", ""},
      {9, "3.4e38",
       "lake.lwq line 9: expected a value of at most 1000 for res_chla_coef, found "
       "\"3.4e+38\""},
      {10, "1e38",
       "lake.lwq line 10: expected a value of at most 1000 for res_secchi_coef, found "
       "\"1e+38\""},
      {19, "10001",
       "lake.lwq line 19: expected a value of at most 10000 for res_pst_react_rate (1/day), "
       "found \"10001\""},
      {21, "1e38",
       "lake.lwq line 21: expected a value of at most 1000 for res_pst_partition (m3/g), found "
       "\"1e+38\""},
      {22, "1e38",
       "lake.lwq line 22: expected a value of at most 1e+05 for res_pst_settle_vel (m/day), "
       "found \"1e+38\""},
      {24, "1e38",
       "lake.lwq line 24: expected a value of at most 1e+05 for res_pst_mix_vel (m/day), found "
       "\"1e+38\""},
      {26, "1e38",
       "lake.lwq line 26: expected a value of at most 10000 for res_pst_bed_react_rate "
       "(1/day), found \"1e+38\""},
      {28, "1e3",
       "lake.lwq line 28: expected a value of at most 100 for res_pst_bed_depth (m), found "
       "\"1000\""},
      // Starting concentrations: nutrients (mg/L) are masses, never negative, and a tenth of
      // the water's own mass at most (1e30 mg/L of P overflows the reservoir's chlorophyll
      // from total P, -1e30 its release); the pesticide's (mg/m3) at most the water's own
      // mass, 1e9 mg/m3, in the bed 1e10, more than the bed's solids weigh.
      {11, "1e30",
       "lake.lwq line 11: expected a value of 0 to 1e+05 for the starting organic P (mg/L), "
       "found \"1e+30\""},
      {12, "-1e30",
       "lake.lwq line 12: expected a value of 0 to 1e+05 for the starting soluble P (mg/L), "
       "found \"-1e+30\""},
      {16, "-0.001",
       "lake.lwq line 16: expected a value of 0 to 1e+05 for the starting nitrite (mg/L), found "
       "\"-0.001\""},
      {15, "100001",
       "lake.lwq line 15: expected a value of 0 to 1e+05 for the starting ammonium (mg/L), found "
       "\"100001\""},
      {18, "1e30",
       "lake.lwq line 18: expected a value of at most 1e+09 for res_pst_conc (mg/m3), found "
       "\"1e+30\""},
      {25, "1.1e10",
       "lake.lwq line 25: expected a value of at most 1e+10 for res_pst_bed_conc (mg/m3), found "
       "\"1.1e+10\""},
      {9, "1000", ""},
      {23, "100000", ""},
      {5, "0", ""},
      {14, "100000", ""},
      {18, "1e9", ""},
      {25, "1e10", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    const std::string text = join(lwq_lines, {{c.line, c.text}});
    if (*c.message) {
      EXPECT_EQ(fatal_message([&] { read_lake(text); }), c.message);
    } else {
      read_lake(text);
      // The nitrate is kept as its mass, kg = mg/L x 2e6 m3 / 1000; settling velocities per
      // day, m/year / 365.
      const double kept = c.line == 9    ? s->res_chla_coef(1)
                          : c.line == 7  ? s->res_n_settle_rate(1, 1) * 365.0
                          : c.line == 23 ? s->res_pst_resusp_vel(1)
                          : c.line == 14 ? s->res_no3(1) / 2000.0
                          : c.line == 18 ? s->res_pst_conc(1)
                          : c.line == 25 ? s->res_pst_bed_conc(1)
                                         : s->res_p_settle_rate(1, 1);
      expect_rel(kept, std::stod(c.text), "the value at the bound");
    }
  }
}

// ------------------------------------------------------------------------------------------
// The example basin's reservoir

TEST(ExampleReservoir, ReadsWithoutWarningsAndMeasuresEverySimulatedMonth) {
  TempBasinDir dir;
  const fs::path example = fs::path(VORN_SOURCE_DIR) / "examples" / "basin";
  for (const auto& entry : fs::directory_iterator(example)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("res1", 0) == 0) fs::copy_file(entry.path(), dir.path() / name);
  }
  auto s = reservoir_state(5, 5);  // the example's 4 subbasins
  testing::open_input_std(*s);
  s->units.open_read(kReservoirUnit, "res1.res");
  s->sim_day = 1;
  readres(*s);
  s->units.open_read(kLakeUnit, "res1.lwq");
  readlwq(*s);
  lwqdef(*s);

  EXPECT_EQ(s->res_outflow_method(1), 1);
  EXPECT_GE(s->res_subbasin(1), 1);
  EXPECT_LE(s->res_subbasin(1), 4);
  EXPECT_GT(s->res_vol_emerg(1), s->res_vol_princ(1));
  EXPECT_GT(s->res_area_emerg(1), s->res_area_princ(1));
  EXPECT_GT(s->res_volume(1), 0.0f);
  EXPECT_LE(s->res_volume(1),
            s->res_vol_princ(1) + 0.1f * (s->res_vol_emerg(1) - s->res_vol_princ(1)));
  for (integer year = 1; year <= 3; ++year) {
    for (integer m = 1; m <= 12; ++m) EXPECT_GT(s->res_meas_outflow_mon(1, m, year), 0.0f);
  }
  EXPECT_GT(s->res_no3(1), 0.0f);
  EXPECT_GT(s->res_pst_bed_mass(1), 0.0f);
  s->units.close(1);
  EXPECT_EQ(file_text(dir.path() / "input.std"), "");
}

}  // namespace
}  // namespace vorn
