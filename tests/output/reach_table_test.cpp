// The reach table (output.rch, output2.rch): daily lines against lines written by hand from
// their layout, field by field; the log switch, the column selection and the target file of
// each pass; the monthly, yearly and average annual lines of the period sums; and a short run
// through the day loop whose period lines are recomputed from its daily lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "routing/routing.hpp"
#include "sim/simulate.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::file_lines;
using Lines = std::vector<std::string>;

constexpr integer kColumns = 42;
// "REACH ", I4, 1X, I8, 1X, I5: the fixed part; then the area and the values, 12 wide each.
constexpr std::size_t kFixedWidth = 25;

std::string fixed_part(const std::string& line) { return line.substr(0, kFixedWidth); }
// The area (field 0) or value column k of a line.
std::string field(const std::string& line, std::size_t k) {
  const std::size_t at = kFixedWidth + 12 * k;
  return at < line.size() ? line.substr(at, 12) : std::string();
}
double value_of(const std::string& line, std::size_t k) {
  return std::strtod(field(line, k).c_str(), nullptr);
}
std::size_t value_count(const std::string& line) { return (line.size() - kFixedWidth) / 12 - 1; }

// The E12.4 field of a whole number n from 1 to 99: 0.n000E+01 or 0.nn00E+02.
std::string e12_4_whole(int n) {
  const std::string digits = std::to_string(n);
  const std::string mantissa = digits + std::string(4 - digits.size(), '0');
  return "  0." + mantissa + "E+0" + std::to_string(digits.size());
}

// Two reaches, every column printed, the first pass.
class ReachTable : public ::testing::Test {
 protected:
  ReachTable() {
    s_ = testing::sized_state([](Dimensions& d) {
      d.max_subbasins = 2;
      d.max_reaches = 2;
      d.max_hrus = 2;
    });
    ModelState& s = *s_;
    s.subbasin_count = 2;
    s.current_run = 1;
    s.year_index = 1;
    s.sim_years = 1;
    for (integer k = 1; k <= kColumns; ++k) s.print_reach_cols(k) = k;
    s.print_reach_col_count = kColumns;
    s.units.open_write(kOutputRchUnit, "output.rch");
    s.units.open_write(kOutput2RchUnit, "output2.rch");
  }

  void select(std::initializer_list<integer> codes) {
    s_->print_reach_cols.fill(0);
    integer i = 0;
    for (integer c : codes) s_->print_reach_cols(++i) = c;
    s_->print_reach_col_count = i;
  }

  Lines lines(const char* file = "output.rch") {
    s_->units.close_all();
    return file_lines(file);
  }

  testing::TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(ReachTable, DailyLineFieldByField) {
  ModelState& s = *s_;
  s.day_of_year = 123;
  s.sub_gis_code(1) = 17;
  s.sub_gis_code(2) = 1020304;
  s.rch_drainage_area(1) = 0.75f;
  s.rch_drainage_area(2) = 12.5f;
  // Reach 2 carries column k = k; reach 1 had no route command today and holds zeros.
  for (integer k = 1; k <= kColumns; ++k) s.out_rch_day(k, 2) = static_cast<real>(k);
  s.out_rch_day(34, 2) = -34.0f;  // pesticide diffusing from the water into the bed
  rchday(s);

  const Lines out = lines();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(fixed_part(out[0]), "REACH    1       17   123");
  EXPECT_EQ(field(out[0], 0), "  0.7500E+00");
  for (std::size_t k = 1; k <= kColumns; ++k) EXPECT_EQ(field(out[0], k), "  0.0000E+00") << k;

  const std::string& line = out[1];
  EXPECT_EQ(fixed_part(line), "REACH    2  1020304   123");
  EXPECT_EQ(field(line, 0), "  0.1250E+02");
  for (int k = 1; k <= kColumns; ++k) {
    const std::string expected = k == 34 ? " -0.3400E+02" : e12_4_whole(k);
    EXPECT_EQ(field(line, static_cast<std::size_t>(k)), expected) << "column " << k;
  }
  // One line per reach: the fixed part, the area and 42 values, never continued.
  EXPECT_EQ(line.size(), kFixedWidth + 12u * 43u);
}

TEST_F(ReachTable, LogSwitchOnTheTwoFlowColumnsOnly) {
  ModelState& s = *s_;
  s.subbasin_count = 1;
  select({1, 2, 3, 4});
  const struct {
    integer flag;
    real flow;
    const char* shown;  // columns 1 and 2
    const char* rate;   // columns 3 and 4, never logarithms
  } cases[] = {
      {1, 0.5f, "  0.0000E+00", "  0.5000E+00"},  {1, 1.0f, "  0.0000E+00", "  0.1000E+01"},
      {1, 10.0f, "  0.1000E+01", "  0.1000E+02"}, {1, 1000.0f, "  0.3000E+01", "  0.1000E+04"},
      {1, 0.0f, "  0.0000E+00", "  0.0000E+00"},  {2, 100.0f, "  0.2000E+01", "  0.1000E+03"},
      {0, 0.5f, "  0.5000E+00", "  0.5000E+00"},  {0, 10.0f, "  0.1000E+02", "  0.1000E+02"},
  };
  for (const auto& c : cases) {
    s.log_flow_flag = c.flag;
    for (integer k = 1; k <= 4; ++k) s.out_rch_day(k, 1) = c.flow;
    rchday(s);
  }
  const Lines out = lines();
  ASSERT_EQ(out.size(), std::size(cases));
  for (std::size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_EQ(value_count(out[i]), 4u);
    EXPECT_EQ(field(out[i], 1), cases[i].shown);
    EXPECT_EQ(field(out[i], 2), cases[i].shown);
    EXPECT_EQ(field(out[i], 3), cases[i].rate);
    EXPECT_EQ(field(out[i], 4), cases[i].rate);
  }
}

TEST_F(ReachTable, SelectedColumnsInListOrder) {
  ModelState& s = *s_;
  s.subbasin_count = 1;
  s.day_of_year = 5;
  s.rch_drainage_area(1) = 2.0f;
  for (integer k = 1; k <= kColumns; ++k) s.out_rch_day(k, 1) = static_cast<real>(k);
  select({2, 1});  // flow out, then flow in
  rchday(s);
  select({37, 7, 7});  // a code may repeat
  rchday(s);
  const Lines expected = {
      "REACH    1        0     5  0.2000E+01  0.2000E+01  0.1000E+01",
      "REACH    1        0     5  0.2000E+01  0.3700E+02  0.7000E+01  0.7000E+01",
  };
  EXPECT_EQ(lines(), expected);
}

TEST_F(ReachTable, GisCodeTooWideForItsFieldPrintsAsterisks) {
  ModelState& s = *s_;
  s.subbasin_count = 1;
  s.day_of_year = 1;
  s.sub_gis_code(1) = 123456789;
  select({1});
  rchday(s);
  const Lines out = lines();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(fixed_part(out[0]), "REACH    1 ********     1");
}

TEST_F(ReachTable, EachPassWritesItsOwnFileOrNone) {
  const struct {
    integer run, second_output;
    std::size_t first_lines, second_lines;
  } cases[] = {{1, 0, 2, 0}, {1, 1, 2, 0}, {2, 1, 0, 2}, {2, 0, 0, 0}, {3, 0, 0, 0}};
  // Every reach writer of the day, month, year and run follows the same rule.
  const std::function<void(ModelState&)> writers[] = {
      [](ModelState& s) { rchday(s); }, [](ModelState& s) { rchmon(s, 31); },
      [](ModelState& s) { rchyr(s); }, [](ModelState& s) { rchaa(s, 1.0f); }};
  for (const auto& write : writers)
    for (const auto& c : cases) {
      ModelState& s = *s_;
      s.units.close_all();
      testing::TempBasinDir dir;
      s.units.open_write(kOutputRchUnit, "output.rch");
      s.units.open_write(kOutput2RchUnit, "output2.rch");
      s.current_run = c.run;
      s.second_output_flag = c.second_output;
      s.sim_day = s.year_first_day = 1;
      write(s);
      s.units.close_all();
      EXPECT_EQ(file_lines("output.rch").size(), c.first_lines) << c.run << " " << c.second_output;
      EXPECT_EQ(file_lines("output2.rch").size(), c.second_lines)
          << c.run << " " << c.second_output;
    }
}

// The period lines from sums set by hand.
class ReachPeriods : public ReachTable {
 protected:
  ReachPeriods() {
    s_->subbasin_count = 1;
    s_->rch_drainage_area(1) = 2.0f;
  }
};

TEST_F(ReachPeriods, MonthlyMeansOverTheDaysGiven) {
  ModelState& s = *s_;
  s.previous_day_month = 6;
  // Flow out 2 m3/s on 15 days and 0 on 15 of a 30-day month.
  s.out_rch_mon(2, 1) = 15.0f * 2.0f;
  s.out_rch_mon(4, 1) = 90.0f;  // sediment out, t: a total
  select({2, 6});
  rchmon(s, 30);
  s.log_flow_flag = 1;
  rchmon(s, 30);  // a mean of 1.0 is not above 1.0
  s.log_flow_flag = 0;
  // 12 days of a month simulated: the 12 days' sums over 12.
  s.out_rch_mon(2, 1) = 12.0f * 1.5f;
  rchmon(s, 12);
  const Lines expected = {
      "REACH    1        0     6  0.2000E+01  0.1000E+01  0.9000E+02",
      "REACH    1        0     6  0.2000E+01  0.0000E+00  0.9000E+02",
      "REACH    1        0     6  0.2000E+01  0.1500E+01  0.9000E+02",
  };
  EXPECT_EQ(lines(), expected);
  // The monthly sums are left as they are.
  EXPECT_EQ(s.out_rch_mon(2, 1), 18.0f);
}

TEST_F(ReachPeriods, EveryPeriodColumnFromItsSlot) {
  ModelState& s = *s_;
  s.previous_day_month = 2;
  s.calendar_year = 2003;
  s.sim_day = 59;  // a whole February and January: 59 days of the year
  s.year_first_day = 1;
  s.sim_years = 2;  // not the run's last year: counted whole
  // Slot m holds 10 x m days' worth (m per day over 10 days); the bed pesticide of the last
  // day is 3700 mg.
  for (integer m = 1; m <= 41; ++m) {
    s.out_rch_mon(m, 1) = 10.0f * static_cast<real>(m);
    s.out_rch_yr(m, 1) = 59.0f * static_cast<real>(m);
    s.out_rch_aa(m, 1) = 3.0f * static_cast<real>(m);
  }
  s.out_rch_day(37, 1) = 3700.0f;
  // Slot of each column, from the column-to-slot table of the period sums.
  const integer slot_of[kColumns + 1] = {0,  1,  2,  10, 11, 3,  4,  5,  6,  7,  8,  9,  15, 16, 32,
                                         33, 34, 35, 17, 18, 30, 31, 36, 37, 38, 39, 19, 20, 21, 22,
                                         23, 24, 25, 26, 27, 28, 29, 0,  40, 41, 12, 13, 14};
  auto mean_column = [](integer k) { return k <= 4 || k == 7; };

  rchmon(s, 10);
  rchyr(s);
  rchaa(s, 3.0f);
  const Lines out = lines();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(fixed_part(out[0]), "REACH    1        0     2");
  EXPECT_EQ(fixed_part(out[1]), "REACH    1        0  2003");
  EXPECT_EQ(fixed_part(out[2]), "REACH    1        0   3.0");
  for (integer k = 1; k <= kColumns; ++k) {
    SCOPED_TRACE("column " + std::to_string(k));
    const std::size_t c = static_cast<std::size_t>(k);
    const int m = slot_of[k];
    if (m == 0) {
      for (const std::string& line : out) EXPECT_EQ(field(line, c), "  0.3700E+04");
      continue;
    }
    // Month: m per day as a mean, 10 m as a total; year: m as a mean, 59 m as a total; run
    // average: the run total over the 3 years as it stands (divided before the call).
    EXPECT_NEAR(value_of(out[0], c), mean_column(k) ? m : 10.0 * m, 1e-9);
    EXPECT_NEAR(value_of(out[1], c), mean_column(k) ? m : 59.0 * m, 1e-9);
    EXPECT_NEAR(value_of(out[2], c), 3.0 * m, 1e-9);
  }
}

TEST_F(ReachPeriods, YearlyMeansOverTheSimulatedDaysWeightedIntoTheRunTotals) {
  ModelState& s = *s_;
  select({2, 3});
  const struct {
    const char* what;
    integer first_day, last_day, start_day, end_day, year_index, sim_years, year;
    double days, share;
  } cases[] = {
      // From day 100 of a common year: 266 days, the run counting (365 - 99)/365 of it.
      {"first year from day 100", 100, 365, 100, 0, 1, 3, 2003, 266.0, 266.0 / 365.0},
      // A last year to day 200: 200 days, 200 of the last year's 365.
      {"last year to day 200", 1, 200, 100, 200, 3, 3, 2005, 200.0, 200.0 / 365.0},
      {"a whole middle year", 1, 366, 100, 200, 2, 3, 2004, 366.0, 1.0},
      {"a whole year, no end day", 1, 365, 0, 0, 3, 3, 2003, 365.0, 1.0},
      // A first year from day 182 of 2003 in a run whose last year, 2004, is a leap year:
      // the run counts it in days of 2004, (366 - 181)/366.
      {"first year before a leap year", 182, 365, 182, 0, 1, 2, 2003, 184.0, 185.0 / 366.0},
      // A one-year run from a start day counts the first year's share, whatever the end.
      {"one year from day 60 to day 90", 60, 90, 60, 90, 1, 1, 2003, 31.0, 306.0 / 365.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s.units.close_all();
    testing::TempBasinDir dir;
    s.units.open_write(kOutputRchUnit, "output.rch");
    s.year_first_day = c.first_day;
    s.sim_day = c.last_day;
    s.sim_start_day = c.start_day;
    s.sim_end_day = c.end_day;
    s.year_index = c.year_index;
    s.sim_years = c.sim_years;
    s.calendar_year = c.year;
    s.not_leap_year = c.year % 4 == 0 ? 0 : 1;
    // Flow out 1.5 m3/s and evaporation 0.25 m3/s on every simulated day; sediment out 4 t.
    s.out_rch_yr.fill(0.0f);
    s.out_rch_yr(2, 1) = static_cast<real>(1.5 * c.days);
    s.out_rch_yr(10, 1) = static_cast<real>(0.25 * c.days);
    s.out_rch_yr(4, 1) = static_cast<real>(4.0 * c.days);
    rchyr(s);
    const Lines out = lines();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], "REACH    1        0  " + std::to_string(c.year) +
                          "  0.2000E+01  0.1500E+01  0.2500E+00");
    EXPECT_NEAR(year_share_simulated(s), c.share, 1e-6);
    // What the run total receives: each yearly mean times the year's share; sums unchanged.
    testing::expect_values({
        {"flow out", s.out_rch_yr(2, 1), 1.5 * c.share},
        {"evaporation", s.out_rch_yr(10, 1), 0.25 * c.share},
        {"sediment out", s.out_rch_yr(4, 1), 4.0 * c.days},
    });
  }
}

// Short runs through the day loop with monthly printing: a route command fills each day's
// record and the month's sums, its daily line is written beside the period lines, and the
// period lines must follow from the daily ones.
void no_step(ModelState&) {}
void no_tillmix(ModelState&, integer, real) {}

// One routed day of reach 1: values that change from day to day (d is the day of year), and a
// flow out of 3 m3/s in the first calendar year and 1.5 m3/s in the second.
void route_day(ModelState& s) {
  const real d = static_cast<real>(s.sim_day);
  s.cmd_arg1 = 1;
  s.cmd_arg2 = 1;
  s.cmd_hyd_out = 2;
  s.cmd_real_arg = 0.0f;
  s.hyd_day.fill(0.0f);
  s.hyd_day(2, 1) = 86400.0f * (2.0f + 0.5f * d);  // flow in, m3
  s.hyd_day(3, 1) = 10.0f + d;                     // sediment in, t
  s.hyd_day(4, 1) = 3.0f * d;                      // organic N in, kg
  s.hyd_day(20, 1) = 0.25f * d;                    // metal 1, kg
  const real flow_out = s.year_index == 1 ? 3.0f : 1.5f;
  s.rch_outflow_m3 = 86400.0f * flow_out;
  s.rch_evap_loss = 8640.0f * (1.0f + 0.125f * d);  // 0.1 m3/s and more
  s.rch_trans_loss = 4320.0f;                       // 0.05 m3/s
  s.rch_sed_out = 5.0f + 0.5f * d;
  s.rch_orgn(1) = 0.5f + 0.01f * d;  // mg/L
  s.rch_no3(1) = 2.0f;
  s.rch_pst_reacted = 0.2f * d;
  s.rch_pst_diffused = 0.1f * d;
  s.rch_pst_bed_conc(1) = 100.0f + d;
  s.ch_width(2, 1) = 10.0f;
  s.ch_length(1) = 2.0f;
  s.ch_pst_bed_depth(1) = 0.1f;
  s.rch_bact_p(1) = 50.0f + d;
  rtout(s);
  rchday(s);
}

// A state of one subbasin and its reach, every column of both tables printed, the first pass.
std::unique_ptr<ModelState> one_reach_state(integer first_year, integer years, integer start_day,
                                            integer end_day, integer print_code) {
  auto state = testing::sized_state([](Dimensions& d) { d.max_years = 4; });
  ModelState& s = *state;
  s.current_run = 1;
  s.calendar_year = first_year;
  s.sim_years = years;
  s.sim_start_day = start_day;
  s.sim_end_day = end_day;
  s.print_code = print_code;
  s.bsn_area_ha = 100.0f;
  s.subbasin_count = 1;
  s.reach_count = 1;
  s.rch_drainage_area(1) = 40.0f;
  s.sub_gis_code(1) = 11;
  s.sub_area_km2(1) = 1.0f;
  for (integer k = 1; k <= kColumns; ++k) s.print_reach_cols(k) = k;
  s.print_reach_col_count = kColumns;
  for (integer k = 1; k <= 17; ++k) s.print_sub_cols(k) = k;
  s.print_sub_col_count = 17;
  return state;
}

// Runs the pass with `command` as the day's commands, then the end of the pass.
void run_with(ModelState& s, void (*command)(ModelState&)) {
  open_output_files(s);
  PassRoutines r = pass_routines();
  r.std3 = no_step;
  r.clicon = no_step;
  r.command = command;
  r.tillmix = no_tillmix;
  run_pass(s, r);
  writeaa(s);
  s.units.close_all();
}

// Period columns: 1 to 4 and 7 are means per day, 37 the last day's value, the rest sums.
bool mean_column(std::size_t k) { return k <= 4 || k == 7; }

using Days = std::vector<const std::string*>;

// The period line recomputed from the daily lines of the period.
std::vector<double> from_days(const Days& days) {
  std::vector<double> v(kColumns + 1, 0.0);
  for (std::size_t k = 1; k <= kColumns; ++k) {
    for (const std::string* d : days) v[k] += value_of(*d, k);
    if (mean_column(k)) v[k] /= static_cast<double>(days.size());
    if (k == 37) v[k] = value_of(*days.back(), k);
  }
  return v;
}

// Values printed with 4 significant digits, sums of them compared within their rounding.
void expect_line(const std::string& line, const std::vector<double>& expected,
                 const std::string& what) {
  for (std::size_t k = 1; k <= kColumns; ++k)
    EXPECT_NEAR(value_of(line, k), expected[k], 2e-3 * std::max(1e-3, std::abs(expected[k])))
        << what << " column " << k;
}

TEST(ReachRun, PeriodLinesFollowFromTheDailyLinesOverPartialYears) {
  testing::TempBasinDir dir;
  // 16 November 2003 (day 320) to 20 February 2004 (day 51): 46 days in 2003, 51 in 2004.
  auto state = one_reach_state(2003, 2, 320, 51, 0);
  run_with(*state, route_day);
  const Lines out = file_lines("output.rch");
  // 97 daily lines, 4 monthly, 2 yearly and the average annual line.
  ASSERT_EQ(out.size(), 97u + 4u + 2u + 1u);

  std::size_t next = 0;
  auto time_of = [](const std::string& line) { return line.substr(20, 5); };
  auto take_days = [&](int first_day, int count) {
    Days days;
    for (int d = first_day; d < first_day + count; ++d) {
      EXPECT_EQ(std::atoi(time_of(out[next]).c_str()), d) << "line " << next;
      days.push_back(&out[next++]);
    }
    return days;
  };
  auto period_line = [&](const char* time, const Days& days) {
    const std::string& line = out[next++];
    EXPECT_EQ(time_of(line), time);
    expect_line(line, from_days(days), time);
  };
  auto joined = [](Days a, const Days& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Days nov = take_days(320, 15);
  period_line("   11", nov);
  const Days dec = take_days(335, 31);
  period_line("   12", dec);
  const Days y2003 = joined(nov, dec);
  period_line(" 2003", y2003);
  const Days jan = take_days(1, 31);
  period_line("    1", jan);
  const Days feb = take_days(32, 20);
  period_line("    2", feb);
  const Days y2004 = joined(jan, feb);
  period_line(" 2004", y2004);
  ASSERT_EQ(next, out.size() - 1);

  // The run counts (366 - 319)/366 of 2003 and 51/366 of 2004, in days of its last year.
  const double share1 = 47.0 / 366.0, share2 = 51.0 / 366.0;
  const double years = share1 + share2;
  EXPECT_NEAR(state->years_averaged, years, 1e-6);
  const std::string& average = out.back();
  EXPECT_EQ(fixed_part(average), "REACH    1       11   0.3");
  // Flow out: the yearly means weighted by the shares the run counts, (3 x 47 + 1.5 x 51)/98,
  // not their sum over the 0.27 years counted.
  EXPECT_EQ(field(average, 2), "  0.2219E+01");
  const std::vector<double> mean1 = from_days(y2003), mean2 = from_days(y2004);
  const std::vector<double> last = from_days(joined(y2003, y2004));
  std::vector<double> expected(kColumns + 1);
  for (std::size_t k = 1; k <= kColumns; ++k) {
    if (mean_column(k))
      expected[k] = (mean1[k] * share1 + mean2[k] * share2) / years;
    else if (k == 37)
      expected[k] = last[k];
    else
      expected[k] = last[k] / years;  // the run total per year counted
  }
  expect_line(average, expected, "average annual");
}

TEST(ReachRun, PrintCodesDecideWhichReachAndSubbasinLinesAreWritten) {
  // A whole common year without route commands (reach lines of zeros): the daily reach lines
  // come from the daily driver, the period lines of both tables from the roll-ups.
  const struct {
    integer print_code;
    std::size_t rch_lines, sub_lines;
  } cases[] = {
      {1, 365, 0},          // daily lines only (the land phase writes the daily subbasin lines)
      {0, 12 + 1 + 1, 14},  // months, the year, the run average
      {2, 1 + 1, 2},        // the year and the run average
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("print code " + std::to_string(c.print_code));
    testing::TempBasinDir dir;
    auto state = one_reach_state(2003, 1, 0, 0, c.print_code);
    run_with(*state, no_step);
    // No heading was written here: every line is a table line.
    EXPECT_EQ(file_lines("output.rch").size(), c.rch_lines);
    EXPECT_EQ(file_lines("output.sub").size(), c.sub_lines);
  }
}

}  // namespace
}  // namespace vorn
