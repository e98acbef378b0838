// The end of a pass: the years the run totals cover, the totals turned into average annual
// values, the average annual pesticide records and the command table with its run sums
// (hyd.out) against lines written by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

Lines lines_of(const char* name) { return fs::exists(name) ? testing::file_lines(name) : Lines{}; }

class Writeaa : public ::testing::Test {
 protected:
  Writeaa() {
    s_ = testing::sized_state([](Dimensions& d) {
      d.max_hrus = 2;
      d.max_pesticides_used = 2;
      d.max_hyd_storage = 3;
      d.max_command_lines = 3;
      d.max_rotation_years = 2;
      d.max_crops_per_year = 2;
    });
    ModelState& s = *s_;
    s.current_run = 1;
    s.print_code = 0;
    s.calendar_year = 2005;
    s.bsn_area_ha = 10.0f;
    s.sim_years = 10;
    s.not_leap_year = 1;
    // An empty command table: only its closing line.
    s.cmd_tab_code.fill(0);
  }

  void run() {
    open_output_files(*s_);
    writeaa(*s_);
    s_->units.close_all();
  }

  testing::TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(Writeaa, YearsAveraged) {
  struct Case {
    const char* what;
    integer years, skip, start_day, end_day, not_leap, forecast_days;
    double expected;
  };
  const Case cases[] = {
      {"ten whole years", 10, 0, 0, 0, 1, 0, 10.0},
      {"from day 182, last year common", 3, 0, 182, 0, 1, 0, 184.0 / 365 + 2},
      {"from day 182 to day 90", 3, 0, 182, 90, 1, 0, 184.0 / 365 + 1 + 90.0 / 365},
      {"last year a leap year", 2, 0, 182, 0, 0, 0, 185.0 / 366 + 1},
      {"one year with a start day ignores the end day", 1, 0, 100, 200, 1, 0, 266.0 / 365},
      {"first year skipped", 3, 1, 182, 90, 1, 0, 1 + 90.0 / 365},
      {"forecast days: to the first year, off the last", 2, 0, 182, 90, 1, 10,
       194.0 / 365 + 80.0 / 365},
      {"every year skipped", 3, 3, 0, 0, 1, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    s_->sim_years = c.years;
    s_->skip_years = c.skip;
    s_->sim_start_day = c.start_day;
    s_->sim_end_day = c.end_day;
    s_->not_leap_year = c.not_leap;
    s_->forecast_day_count = c.forecast_days;
    run();
    EXPECT_NEAR(s_->years_averaged, c.expected, 1e-6 * c.expected);
  }
}

// The share each year end gives its year (the reach means weigh the run totals by it) must
// add up to the years the reach totals are divided by, and without a forecast to the run's
// year count, the partial years measured in days of the run's last year whatever year they
// lie in.
TEST_F(Writeaa, YearSharesAddUpToTheYearsAveraged) {
  struct Case {
    const char* what;
    integer first_year, years, skip, start_day, end_day;
    double expected;
  };
  const Case cases[] = {
      {"three whole years", 2001, 3, 0, 0, 0, 3.0},
      {"from day 182 of 2003 into leap 2004", 2003, 2, 0, 182, 0, 1 + 185.0 / 366},
      {"from day 100 of 2003 to day 90 of 2005", 2003, 3, 0, 100, 90, 1 + 356.0 / 365},
      {"first year skipped, to day 200 of 2004", 2002, 3, 1, 50, 200, 1 + 200.0 / 366},
      {"one leap year from day 60", 2004, 1, 0, 60, 90, 307.0 / 366},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    ModelState& s = *s_;
    s.sim_years = c.years;
    s.skip_years = c.skip;
    s.sim_start_day = c.start_day;
    s.sim_end_day = c.end_day;
    double shares = 0.0;
    for (integer y = 1; y <= c.years; ++y) {
      s.year_index = y;
      s.calendar_year = c.first_year + y - 1;
      s.not_leap_year = s.calendar_year % 4 == 0 ? 0 : 1;
      shares += year_share_simulated(s);
    }
    EXPECT_NEAR(shares, c.expected, 1e-6);
    EXPECT_NEAR(count_years(s, 0), c.expected, 1e-6);
    run();
    EXPECT_NEAR(s.years_averaged, c.expected, 1e-6);
  }
}

// A forecast run from day 201 of 2002 to the end of 2003: at the end of 2001 no forecast day
// has been counted, at the end of 2002 165, at the end of 2003 530. Each year end rolls the
// year's reach sums into the run totals as the run does, and the average annual line of the
// reach is the mean of its yearly lines whatever the forecast days do to years_averaged:
// flow out (0.5665 + 0.5638 + 0.5362)/3 = 0.5555 m3/s, sediment out (100 + 200 + 600)/3 =
// 300 t, sediment concentration (120 + 150 + 90)/3 = 120 mg/kg; with 2001 skipped, the means
// of 2002 and 2003: 0.55 m3/s, 400 t, 120 mg/kg.
TEST_F(Writeaa, ReachAverageLineOfAForecastRunIsTheMeanOfItsYearlyLines) {
  struct Case {
    const char* what;
    integer skip, end_day;
    double years_averaged;
    const char* average;  // the average annual line
  };
  const Case cases[] = {
      // The first year gains the 530 forecast days the last one loses.
      {"nothing skipped, to day 365", 0, 365, (365.0 + 530) / 365 + 1 + (365.0 - 530) / 365,
       "REACH    1        0   3.0  0.0000E+00  0.5555E+00  0.3000E+03  0.1200E+03"},
      // The last year alone loses them: 165 days in 2003 short of nothing.
      {"2001 skipped, to day 365", 1, 365, 1 + (365.0 - 530) / 365,
       "REACH    1        0   2.0  0.0000E+00  0.5500E+00  0.4000E+03  0.1200E+03"},
      // The first year alone gains them.
      {"nothing skipped, no end day", 0, 0, (365.0 + 530) / 365 + 2,
       "REACH    1        0   3.0  0.0000E+00  0.5555E+00  0.3000E+03  0.1200E+03"},
  };
  const double flow_out[] = {0.5665, 0.5638, 0.5362};
  const double sediment_out[] = {100.0, 200.0, 600.0};
  const double concentration[] = {120.0, 150.0, 90.0};
  const integer forecast_days[] = {0, 165, 530};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    s_ = testing::sized_state([](Dimensions& d) { d.max_hrus = 2; });
    ModelState& s = *s_;
    s.current_run = 1;
    s.print_code = 0;
    s.cmd_tab_code.fill(0);
    s.bsn_area_ha = 10.0f;
    s.subbasin_count = 1;
    for (integer k : {2, 6, 7}) s.print_reach_cols(++s.print_reach_col_count) = k;
    s.sim_years = 3;
    s.skip_years = c.skip;
    s.sim_start_day = 1;
    s.sim_end_day = c.end_day;
    s.not_leap_year = 1;
    open_output_files(s);
    for (integer y = c.skip + 1; y <= 3; ++y) {
      const std::size_t i = static_cast<std::size_t>(y - 1);
      // The year's sums of 365 days: the daily rates and concentrations, and the sediment.
      s.out_rch_yr(2, 1) = static_cast<real>(flow_out[i] * 365);
      s.out_rch_yr(4, 1) = static_cast<real>(sediment_out[i]);
      s.out_rch_yr(5, 1) = static_cast<real>(concentration[i] * 365);
      s.year_index = y;
      s.calendar_year = 2000 + y;
      s.year_first_day = 1;
      s.sim_day = 365;
      s.previous_day_month = 12;
      s.current_month = 1;
      s.forecast_day_count = forecast_days[i];
      writea(s);
    }
    writeaa(s);
    s.units.close_all();
    EXPECT_NEAR(s.years_averaged, c.years_averaged, 1e-5);
    Lines reach;
    for (const std::string& line : lines_of("output.rch"))
      if (line.starts_with("REACH")) reach.push_back(line);
    ASSERT_EQ(reach.size(), static_cast<std::size_t>(3 - c.skip) + 1);
    // The yearly lines show the year's means and total.
    EXPECT_EQ(reach[static_cast<std::size_t>(2 - c.skip)],
              "REACH    1        0  2003  0.0000E+00  0.5362E+00  0.6000E+03  0.9000E+02");
    EXPECT_EQ(reach.back(), c.average);
  }
}

TEST_F(Writeaa, RunTotalsBecomeAverageAnnualValues) {
  ModelState& s = *s_;
  // Three years, the last a leap year ending on day 183: 2.5 years.
  s.sim_years = 3;
  s.sim_end_day = 183;
  s.not_leap_year = 0;
  s.hru_count = 2;
  s.reservoir_count = 1;
  s.pesticide_count = 1;
  s.out_hru_aa(5, 1) = 10.0f;
  s.out_impnd_aa(2, 2) = 5.0f;
  s.out_hru_bio_aa(1) = 20.0f;
  s.out_hru_irr_count(1) = 7;
  s.out_hru_irr_count(2) = 2;
  s.out_hru_irr_aa(1) = 25.0f;
  s.out_hru_pest_aa(1, 2, 1) = 1.0f;
  s.out_rch_aa(6, 1) = 50.0f;
  s.out_sub_aa(1, 1) = 100.0f;
  s.out_res_aa(17, 1) = 2500.0f;  // evaporation, m3
  s.out_res_aa(3, 1) = 25.0f;     // sediment in, t
  s.out_bsn_aa(1) = 2000.0f;
  s.out_bsn_aa(11) = 50.0f;    // t deposited in reservoirs
  s.out_bsn_aa(15) = 25.0f;    // t
  s.out_bsn_aa(20) = 5000.0f;  // m3
  s.out_bsn_pest_aa(1, 3) = 5.0f;
  s.bsn_pst_applied(1) = 5.0f;
  s.out_bsn_denitrif = 5.0f;
  s.out_bsn_w_stress_days = 50.0f;
  s.out_bsn_bactp_runoff = 10.0f;
  // Crop cycles: 9 t/ha in 3 harvests, and a slot never harvested.
  s.hru_rotation_years(1) = 2;
  s.hru_rotation_years(2) = 1;
  s.sched_yield_sum(1, 1, 1) = 9.0f;
  s.sched_bio_sum(1, 1, 1) = 12.0f;
  s.sched_harvest_count(1, 1, 1) = 3;
  // Calendar months: 57 February days (29 + 28) hold 57 mm; May never simulated.
  s.calmon_day_count(2) = 57;
  s.out_bsn_calmon(2, 1) = 57.0f;
  s.out_bsn_calmon(5, 1) = 7.0f;
  // Soil pools at the end: HRU 1 a quarter, HRU 2 three quarters of the basin.
  s.hru_area_frac(1) = 0.25f;
  s.hru_area_frac(2) = 0.75f;
  s.hru_layer_count(1) = 2;
  s.hru_layer_count(2) = 1;
  s.sol_no3(1, 1) = 4.0f;
  s.sol_no3(2, 1) = 6.0f;
  s.sol_no3(1, 2) = 2.0f;
  s.sol_orgn_active(1, 1) = 1.0f;
  s.sol_orgn_stable(2, 1) = 2.0f;
  s.sol_orgn_fresh(1, 2) = 4.0f;
  s.sol_solp(1, 1) = 1.0f;
  s.sol_minp_active(1, 2) = 2.0f;
  s.sol_minp_stable(1, 2) = 2.0f;
  s.sol_orgp(2, 1) = 8.0f;
  s.sol_orgp_fresh(1, 2) = 4.0f;
  run();
  testing::expect_values({
      {"years averaged", s.years_averaged, 2.5},
      {"HRU", s.out_hru_aa(5, 1), 4.0},
      {"impoundment", s.out_impnd_aa(2, 2), 2.0},
      {"biomass", s.out_hru_bio_aa(1), 8.0},
      {"irrigation count, truncated", s.out_hru_irr_count(1), 2},
      {"irrigation count below one a year", s.out_hru_irr_count(2), 0},
      {"irrigation water", s.out_hru_irr_aa(1), 10.0},
      {"HRU pesticide", s.out_hru_pest_aa(1, 2, 1), 0.4},
      {"reach", s.out_rch_aa(6, 1), 20.0},
      {"subbasin", s.out_sub_aa(1, 1), 40.0},
      {"crop yield per cycle", s.out_hru_crop_yld(1, 1, 1), 3.0},
      {"crop biomass per cycle", s.out_hru_crop_bio(1, 1, 1), 4.0},
      {"crop never harvested", s.out_hru_crop_yld(2, 2, 1), 0.0},
      // 2500 m3 / 2.5 years over 10 ha: 1000 m3 is 10 mm; 25 t / 2.5 over 10 ha: 1 t/ha.
      {"reservoir evaporation mm", s.out_bsn_res_budget(1), 10.0},
      {"reservoir sediment in t/ha", s.out_bsn_res_budget(5), 1.0},
      {"basin precipitation", s.out_bsn_aa(1), 800.0},
      {"reservoir deposit t/ha", s.out_bsn_aa(11), 2.0},
      {"wetland sediment t/ha", s.out_bsn_aa(15), 1.0},
      {"pond inflow mm", s.out_bsn_aa(20), 20.0},
      {"basin pesticide", s.out_bsn_pest_aa(1, 3), 2.0},
      {"pesticide applied", s.bsn_pst_applied(1), 2.0},
      {"denitrification", s.out_bsn_denitrif, 2.0},
      {"water stress days", s.out_bsn_w_stress_days, 20.0},
      {"bacteria in runoff", s.out_bsn_bactp_runoff, 4.0},
      // 57 days are 57/29 Februaries of 29 days.
      {"February mean rain", s.out_bsn_calmon(2, 1), 29.0},
      {"May never simulated", s.out_bsn_calmon(5, 1), 7.0},
      {"final nitrate", s.out_bsn_final_no3, 10.0 * 0.25 + 2.0 * 0.75},
      {"final organic N", s.out_bsn_final_orgn, 3.0 * 0.25 + 4.0 * 0.75},
      {"final mineral P", s.out_bsn_final_minp, 1.0 * 0.25 + 4.0 * 0.75},
      {"final organic P", s.out_bsn_final_orgp, 8.0 * 0.25 + 4.0 * 0.75},
  });
}

TEST_F(Writeaa, EveryYearSkippedLeavesEverythingAsItIs) {
  s_->sim_years = 2;
  s_->skip_years = 2;
  s_->out_bsn_aa(1) = 100.0f;
  s_->pest_output_flag = 1;
  s_->cmd_tab_code(1) = 1;
  s_->cmd_tab_hyd_out(1) = 1;
  run();
  EXPECT_EQ(s_->years_averaged, 0.0f);
  EXPECT_EQ(s_->out_bsn_aa(1), 100.0f);
  EXPECT_TRUE(lines_of("hyd.out").empty());
  EXPECT_TRUE(lines_of("output.pst").empty());
}

TEST_F(Writeaa, AverageAnnualPesticideRecordsForEveryHruWithPesticides) {
  ModelState& s = *s_;
  s.pest_output_flag = 1;
  s.hru_count = 2;
  s.pesticide_count = 1;
  s.hru_has_pesticide(1) = 1;  // no load at all: still a record
  s.hru_has_pesticide(2) = 1;
  s.out_hru_pest_aa(1, 1, 2) = 25.0f;
  s.out_hru_pest_aa(1, 2, 2) = 4.0f;
  run();
  // (1X,I4,1X,F4.0,4X,1X,250(E16.4,1X)) after the title; ten years.
  const std::string lead = std::string(" ") + "   1" + " " + " 10." + "    " + " ";
  EXPECT_EQ(lines_of("output.pst"),
            (Lines{"Average Annual Loadings", lead + "      0.0000E+00" + " " + "      0.0000E+00",
                   std::string(" ") + "   2" + " " + " 10." + "    " + " " + "      0.2500E+01" +
                       " " + "      0.4000E+00"}));
}

TEST_F(Writeaa, CommandTableWithRunSums) {
  ModelState& s = *s_;
  // A subbasin into location 1, a monthly record into 2, a route of 2 into 3, the end.
  const integer codes[] = {1, 7, 0};
  const integer outs[] = {1, 2, 0};
  for (integer i = 1; i <= 3; ++i) {
    s.cmd_tab_code(i) = codes[i - 1];
    s.cmd_tab_hyd_out(i) = outs[i - 1];
  }
  s.cmd_tab_arg1(1) = 1;
  s.cmd_tab_arg2(2) = 3;
  s.cmd_tab_arg3(2) = 4;
  s.hyd_gis_code(1) = 12;
  s.hyd_recmon_name(2) = "inflow";
  for (integer k = 1; k <= 7; ++k) s.hyd_run_sums(k, 1) = 1000.0f * static_cast<float>(k);
  s.hyd_run_sums(2, 2) = -0.5f;
  run();
  // (6I8,2(5X,A),7E12.4): the ten-character names after five blanks each.
  const std::string blank_name(10, ' ');
  const std::string first = std::string("       1") + "       1" + "       1" + "       0" +
                            "       0" + "      12" + "     " + blank_name + "     " + blank_name +
                            "  0.1000E+04" + "  0.2000E+04" + "  0.3000E+04" + "  0.4000E+04" +
                            "  0.5000E+04" + "  0.6000E+04" + "  0.7000E+04";
  const std::string second = std::string("       7") + "       2" + "       0" + "       3" +
                             "       4" + "       0" + "     " + "inflow    " + "     " +
                             blank_name + "  0.0000E+00" + " -0.5000E+00" + "  0.0000E+00" +
                             "  0.0000E+00" + "  0.0000E+00" + "  0.0000E+00" + "  0.0000E+00";
  EXPECT_EQ(lines_of("hyd.out"), (Lines{first, second}));
}

TEST_F(Writeaa, CommandTableStopsAtItsExtentAndEachPassAppends) {
  ModelState& s = *s_;
  // Every entry of the table holds a command: the walk ends at the table's end.
  for (integer i = 1; i <= s.cmd_tab_code.extent(); ++i) {
    s.cmd_tab_code(i) = 1;
    s.cmd_tab_hyd_out(i) = i;
  }
  open_output_files(s);
  s.current_run = 1;
  writeaa(s);
  s.current_run = 2;
  writeaa(s);
  s.units.close_all();
  const Lines lines = lines_of("hyd.out");
  ASSERT_EQ(lines.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k)
    EXPECT_EQ(lines[k].substr(8, 8), "       " + std::to_string(k % 3 + 1));
}

TEST_F(Writeaa, ForecastSummaryOnlyInAForecastRun) {
  for (const integer active : {0, 1}) {
    SCOPED_TRACE(active);
    testing::TempBasinDir dir;
    s_->forecast_active = active;
    s_->forecast_day_count = 30;
    s_->current_run = 2;
    s_->out_run_summary(1) = 12.5f;
    s_->out_run_summary(16) = 0.25f;
    run();
    const Lines lines = lines_of("vorn.qst");
    if (active == 0) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 8), " 2 12.5 ");
    EXPECT_EQ(lines[0].substr(lines[0].size() - 5), " 0.25");
  }
}

}  // namespace
}  // namespace vorn
