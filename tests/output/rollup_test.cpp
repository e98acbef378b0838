// The month-end and year-end roll-ups driven by the day loop itself: the simulated days of
// every month, the month's sums into the year and the year's into the run totals (each day
// counted once, whatever the partial first and last years), the basin and reservoir lines
// against lines written by hand, and the print codes that decide which lines are written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "sim/simulate.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using testing::Expected;

Lines lines_of(const char* name) { return fs::exists(name) ? testing::file_lines(name) : Lines{}; }

// The days of each month end, in order, as the roll-up counted them.
std::vector<integer> g_month_days;
integer g_days_run = 0;

void no_step(ModelState&) {}
void no_tillmix(ModelState&, integer, real) {}

// One day of the basin: fixed daily values in the basin vector and in the period sums that
// the land phase, the routing and the reservoirs fill.
void basin_day(ModelState& s) {
  Array1<real>& d = s.out_bsn_day;
  d(1) = 1.0f;  // precipitation, mm
  d(3) = 0.5f;
  d(4) = 0.25f;
  d(104) = 0.1f;
  d(5) = 0.2f;
  d(35) = 150.0f;  // soil water, a state
  d(7) = 1.5f;
  d(108) = 3.0f;
  d(6) = 0.75f;
  d(8) = 10.0f;  // maximum and minimum air temperature
  d(9) = -2.0f;
  d(12) = 2.0f * s.bsn_area_ha;  // 2 t/ha
  d(42) = 0.01f;
  d(45) = 0.02f;
  d(46) = 0.03f;
  d(44) = 0.1f;
  d(40) = 0.05f;
  d(43) = 0.004f;
  d(41) = 0.006f;
  s.out_bsn_pest_day(1, 1) = 0.25f;
  s.out_hru_pest_day(1, 1, 1) = 0.5f;
  // The land phase adds the HRU's pesticide loads into its month as it sets them.
  if (s.year_index > s.skip_years) s.out_hru_pest_mon(1, 1, 1) += 0.5f;
  s.out_hru_mon(1, 1) += 2.0f;
  s.out_impnd_mon(1, 1) += 5.0f;
  s.out_sub_mon(1, 1) += 3.0f;
  s.out_rch_mon(6, 1) += 4.0f;  // a reach sum the yearly table leaves as it is
  for (integer k = 1; k <= 41; ++k) s.out_res_mon(k, 1) += static_cast<real>(k);
  if (s.year_index > s.skip_years) ++g_days_run;
}

void recording_writem(ModelState& s) {
  const integer before = s.months_elapsed;
  writem(s);
  if (s.months_elapsed != before) g_month_days.push_back(s.days_in_month);
}

struct RunSpec {
  integer first_year = 2003;
  integer years = 1;
  integer skip = 0;
  integer start_day = 0;
  integer end_day = 0;
  integer print_code = 0;
};

class Rollup : public ::testing::Test {
 protected:
  void start(const RunSpec& r) {
    s_ = testing::sized_state([](Dimensions& d) { d.max_years = 4; });
    ModelState& s = *s_;
    s.current_run = 1;
    s.calendar_year = r.first_year;
    s.sim_years = r.years;
    s.skip_years = r.skip;
    s.sim_start_day = r.start_day;
    s.sim_end_day = r.end_day;
    s.print_code = r.print_code;
    s.bsn_area_ha = 40.0f;
    s.hru_count = 1;
    s.hru_rot_year(1) = 1;
    s.hru_crop_index(1) = 1;
    s.hru_rotation_years(1) = 1;
    s.hru_has_pesticide(1) = 1;
    s.pesticide_count = 1;
    s.subbasin_count = 1;
    s.reservoir_count = 1;
    s.res_start_year(1) = r.first_year;
    s.res_start_month(1) = 1;
    s.res_volume(1) = 1000.0f;
    s.res_secchi_depth(1) = 1.5f;
    g_month_days.clear();
    g_days_run = 0;
  }

  void run_pass_now() {
    open_output_files(*s_);
    PassRoutines r = pass_routines();
    r.std3 = no_step;
    r.clicon = no_step;
    r.command = basin_day;
    r.writem = recording_writem;
    r.tillmix = no_tillmix;
    run_pass(*s_, r);
    s_->units.close_all();
  }

  testing::TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(Rollup, DaysOfEachMonthEnd) {
  struct Case {
    const char* what;
    RunSpec run;
    std::vector<integer> days;
  };
  const std::vector<integer> common = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const std::vector<integer> leap = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const Case cases[] = {
      {"days 5 to 20 of one January", {2003, 1, 0, 5, 20}, {16}},
      {"from 15 January", {2003, 1, 0, 15, 0}, {17, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
      {"from 15 January, first year skipped", {2003, 2, 1, 15, 0}, leap},
      {"from 1 March of a common year",
       {2003, 1, 0, 60, 0},
       {31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
      {"to day 365 of a common year", {2003, 1, 0, 1, 365}, common},
      {"to 30 December of a common year",
       {2003, 1, 0, 1, 364},
       {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 30}},
      {"a leap year", {2004, 1, 0, 0, 0}, leap},
      {"15 February 2003 to 15 March 2004",
       {2003, 2, 0, 46, 75},
       {14, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 29, 15}},
      {"mid-June to mid-June of the next year, both mid-month",
       {2003, 2, 0, 166, 167},
       {16, 31, 31, 30, 31, 30, 31, 31, 29, 31, 30, 31, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    start(c.run);
    run_pass_now();
    EXPECT_EQ(g_month_days, c.days);
    // Every simulated day after the skipped years in exactly one month.
    EXPECT_EQ(std::accumulate(g_month_days.begin(), g_month_days.end(), 0), g_days_run);
    EXPECT_EQ(s_->months_elapsed, static_cast<integer>(c.days.size()));
  }
}

TEST_F(Rollup, MonthsIntoYearsIntoRunTotalsOverPartialYears) {
  // 1 July 2003 (day 182) to 31 March 2005 (day 90): 184 + 366 + 90 = 640 days.
  start({2003, 3, 0, 182, 90, 0});
  run_pass_now();
  ASSERT_EQ(g_days_run, 640);
  const ModelState& s = *s_;
  const float days = 640.0f;
  // Monthly means of 10 and -2 deg C, summed by month and divided by 12 in each year: six
  // months in 2003, twelve in 2004, three in 2005.
  const float tmax_years = 10.0f * (6.0f + 12.0f + 3.0f) / 12.0f;
  const float tmin_years = -2.0f * (6.0f + 12.0f + 3.0f) / 12.0f;
  // Reservoir slot k gains k a day; its rate and concentration slots enter the run total as
  // one yearly mean (k) per year, the others as sums.
  testing::expect_values({
      {"precipitation", s.out_bsn_aa(1), days},
      {"sediment t/ha", s.out_bsn_aa(12), 2.0f * days},
      {"mean max temperature", s.out_bsn_aa(8), tmax_years},
      {"mean min temperature", s.out_bsn_aa(9), tmin_years},
      {"basin pesticide", s.out_bsn_pest_aa(1, 1), 0.25f * days},
      {"HRU pesticide", s.out_hru_pest_aa(1, 1, 1), 0.5f * days},
      {"HRU", s.out_hru_aa(1, 1), 2.0f * days},
      {"impoundment", s.out_impnd_aa(1, 1), 5.0f * days},
      {"subbasin", s.out_sub_aa(1, 1), 3.0f * days},
      {"reach", s.out_rch_aa(6, 1), 4.0f * days},
      {"reservoir inflow rate", s.out_res_aa(1, 1), 1.0f * 3.0f},
      {"reservoir NH3 concentration", s.out_res_aa(41, 1), 41.0f * 3.0f},
      {"reservoir sediment in", s.out_res_aa(3, 1), 3.0f * days},
      {"reservoir evaporation", s.out_res_aa(17, 1), 17.0f * days},
      // Calendar months: July in 2003 and 2004, February in 2004 (29 days) and 2005 (28).
      {"calendar July rain", s.out_bsn_calmon(7, 1), 62.0f},
      {"calendar February rain", s.out_bsn_calmon(2, 1), 57.0f},
      {"calendar March sediment", s.out_bsn_calmon(3, 7), 2.0f * 62.0f},
  });
  // Nothing left in a monthly or yearly sum after the last year end.
  for (const Array1<real>* a : {&s.out_bsn_mon, &s.out_bsn_yr})
    for (std::size_t i = 0; i < a->size(); ++i) EXPECT_EQ(a->data()[i], 0.0f) << a->name();
  for (const Array2<real>* a :
       {&s.out_hru_mon, &s.out_hru_yr, &s.out_impnd_mon, &s.out_impnd_yr, &s.out_sub_mon,
        &s.out_sub_yr, &s.out_rch_mon, &s.out_rch_yr, &s.out_res_mon, &s.out_res_yr,
        &s.out_bsn_pest_mon, &s.out_bsn_pest_yr})
    for (std::size_t i = 0; i < a->size(); ++i) EXPECT_EQ(a->data()[i], 0.0f) << a->name();

  // The end of the pass: 184/365 + 1 + 90/365 years, the last year a common one.
  s_->current_run = 1;
  open_output_files(*s_);
  writeaa(*s_);
  s_->units.close_all();
  const float years = 184.0f / 365.0f + 1.0f + 90.0f / 365.0f;
  testing::expect_values({
      {"years averaged", s.years_averaged, years},
      {"average annual precipitation", s.out_bsn_aa(1), days / years},
      {"average annual mean max temperature", s.out_bsn_aa(8), tmax_years / years},
      {"average annual HRU", s.out_hru_aa(1, 1), 2.0f * days / years},
      // Month means over the month-equivalents, every February 29 days long.
      {"February mean rain", s.out_bsn_calmon(2, 1), 29.0f},
      {"July mean rain", s.out_bsn_calmon(7, 1), 31.0f},
      {"March mean rain", s.out_bsn_calmon(3, 1), 31.0f},
      {"April mean rain", s.out_bsn_calmon(4, 1), 30.0f},
  });
}

TEST_F(Rollup, SkippedYearsStayOutOfTheSums) {
  start({2003, 3, 1, 182, 90, 2});
  run_pass_now();
  // 2004 whole and 2005 to 31 March.
  ASSERT_EQ(g_days_run, 366 + 90);
  testing::expect_values(
      {{"precipitation", s_->out_bsn_aa(1), 456.0f}, {"HRU", s_->out_hru_aa(1, 1), 2.0f * 456.0f}});
}

// Lines of output.std that carry a value in their first field: daily lines (day of year),
// monthly lines (month) and yearly lines (year), and the empty line before each yearly line.
TEST_F(Rollup, PrintCodesDecideTheBasinLinesAndReservoirRecords) {
  struct Case {
    integer print_code;
    std::size_t std_lines, rsv_lines;
  };
  // A whole common year; the reservoir operates from June.
  const Case cases[] = {
      {1, 365 + 12 + 2, 0},  // daily lines, monthly lines after each month, the yearly line
      {0, 12 + 2, 7 + 1},    // monthly and yearly lines, reservoir records June to December
      {2, 2, 1},             // the yearly line and record only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("print code " + std::to_string(c.print_code));
    testing::TempBasinDir dir;
    start({2003, 1, 0, 0, 0, c.print_code});
    s_->res_start_month(1) = 6;
    run_pass_now();
    const Lines std_lines = lines_of("output.std");
    EXPECT_EQ(std_lines.size(), c.std_lines);
    EXPECT_EQ(lines_of("output.rsv").size(), c.rsv_lines);
    // The year's line closes the file, after an empty line.
    ASSERT_GE(std_lines.size(), 2u);
    EXPECT_EQ(std_lines[std_lines.size() - 2], "");
    EXPECT_EQ(std_lines.back().substr(0, 5), " 2003");
    if (c.print_code == 1) {
      // January's line follows its 31 daily lines; day 32 follows it.
      EXPECT_EQ(std_lines[30].substr(0, 5), "   31");
      EXPECT_EQ(std_lines[31].substr(0, 12), "    1  31.00");
      EXPECT_EQ(std_lines[32].substr(0, 5), "   32");
    }
    if (c.print_code == 0) {
      EXPECT_EQ(lines_of("output.rsv")[0].substr(0, 19), "RES          1    6");
    }
  }
}

TEST_F(Rollup, MonthlyAndYearlyBasinLinesColumnByColumn) {
  start({2003, 1, 0, 0, 0, 0});
  run_pass_now();
  const Lines lines = lines_of("output.std");
  ASSERT_EQ(lines.size(), 14u);
  // January, 31 days: (I5,15F7.2,1X,4F8.2); the soil water is the last day's state.
  const std::string january = std::string("    1") + "  31.00" + "  15.50" + "   7.75" + "   3.10" +
                              "   6.20" + "   0.00" + " 150.00" + "  46.50" + "  93.00" +
                              "  23.25" + "  62.00" + "   0.31" + "   0.62" + "   0.93" +
                              "   3.10" + " " + "    1.55" + "    0.12" + "    0.19";
  EXPECT_EQ(lines[0], january);
  EXPECT_EQ(lines[0].size(), 135u);
  EXPECT_EQ(lines[1].substr(0, 12), "    2  28.00");
  // The year, 365 days: (/,I5,15F7.2,1X,4F8.2,/,/).
  const std::string year = std::string(" 2003") + " 365.00" + " 182.50" + "  91.25" + "  36.50" +
                           "  73.00" + "   0.00" + " 150.00" + " 547.50" + "1095.00" + " 273.75" +
                           " 730.00" + "   3.65" + "   7.30" + "  10.95" + "  36.50" + " " +
                           "   18.25" + "    1.46" + "    2.19";
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[13], year);
}

TEST_F(Rollup, ReservoirRecordsColumnByColumn) {
  start({2003, 1, 0, 0, 0, 0});
  run_pass_now();
  const Lines lines = lines_of("output.rsv");
  ASSERT_EQ(lines.size(), 13u);
  // ('RES   ',I8,1X,I4,41E12.4): slot k gained k a day; the rate and concentration columns
  // are means over the days, the others sums.
  auto column = [](const std::string& line, int c) {
    return line.substr(19 + 12 * static_cast<std::size_t>(c - 1), 12);
  };
  const std::string& january = lines[0];
  EXPECT_EQ(january.size(), 19u + 41u * 12u);
  EXPECT_EQ(january.substr(0, 19), "RES          1    1");
  EXPECT_EQ(column(january, 1), "  0.1000E+04");   // volume at the month end
  EXPECT_EQ(column(january, 2), "  0.1000E+01");   // slot 1 / 31
  EXPECT_EQ(column(january, 3), "  0.2000E+01");   // slot 2 / 31
  EXPECT_EQ(column(january, 4), "  0.5890E+03");   // slot 19, 31 x 19
  EXPECT_EQ(column(january, 5), "  0.5270E+03");   // slot 17
  EXPECT_EQ(column(january, 9), "  0.5000E+01");   // slot 5 / 31
  EXPECT_EQ(column(january, 12), "  0.3800E+02");  // slot 38 / 31
  EXPECT_EQ(column(january, 30), "  0.1500E+01");  // Secchi depth
  EXPECT_EQ(column(january, 31), "  0.1860E+03");  // slot 6
  EXPECT_EQ(column(january, 40), "  0.1500E+02");  // slot 15 / 31
  EXPECT_EQ(column(january, 41), "  0.1600E+02");  // slot 16 / 31
  EXPECT_EQ(lines[1].substr(0, 19), "RES          1    2");
  EXPECT_EQ(column(lines[1], 4), "  0.5320E+03");  // 28 x 19
  const std::string& year = lines[12];
  EXPECT_EQ(year.substr(0, 19), "RES          1 2003");
  EXPECT_EQ(column(year, 2), "  0.1000E+01");   // yearly mean
  EXPECT_EQ(column(year, 4), "  0.6935E+04");   // 365 x 19
  EXPECT_EQ(column(year, 24), "  0.4100E+02");  // slot 41, a yearly mean
}

TEST_F(Rollup, ChannelDimensionsAtEachYearEnd) {
  start({2003, 2, 0, 0, 0, 1});
  s_->channel_degradation_code = 1;
  s_->reach_count = 1;
  s_->ch_depth(1) = 1.25f;
  s_->ch_width(2, 1) = 12.5f;
  s_->ch_slope(2, 1) = 0.001f;
  run_pass_now();
  const Lines block = {"", " Year End 2003 Channel Dimensions ",
                       " Reach    Depth (m)  Width (m)  Slope (m/m)",
                       "   1      1.2500     12.5000      0.0010"};
  Lines expected = block;
  expected.insert(expected.end(), block.begin(), block.end());
  expected[5] = " Year End 2004 Channel Dimensions ";
  EXPECT_EQ(lines_of("chan.deg"), expected);
}

}  // namespace
}  // namespace vorn
