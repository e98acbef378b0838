// The HRU table (output.hru, output2.hru): daily lines against lines written by hand from
// their layout, field by field; the HRU and column selection; the target file of each pass;
// and monthly, yearly and average annual lines recomputed from the daily lines of a short
// run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "sim/sumv.hpp"
#include "sim/virtual_sub.hpp"
#include "state/model_state.hpp"
#include "tests/sim/subbasin_support.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::file_lines;
using testing::right;
using testing::TempBasinDir;
using Lines = std::vector<std::string>;

constexpr integer kColumns = 68;
constexpr std::size_t kFixedWidth = 42;  // the fields before the first value column

// Sets what the land phase of HRU j leaves for the day so that record column k of its daily
// line holds value(k). Column 66 has no source (always 0).
void set_hru_day(ModelState& s, integer j, const std::function<real(integer)>& value) {
  auto v = [&value](integer k) { return value(k); };
  s.hru_precip(j) = v(1);
  s.snowfall_day = v(2);
  s.snowmelt_day = v(3);
  s.hru_irr_day(j) = v(4);
  s.pet_day = v(5);
  s.et_day = v(6);
  s.hru_sw_start(j) = v(7);
  s.hru_soil_water(j) = v(8);
  s.hru_perc_bottom(j) = v(9);
  s.hru_gw_recharge(j) = v(10);
  s.deep_recharge_day = v(11);
  s.revap_day = v(12);
  s.hru_irr_shallow(j) = v(13);
  s.hru_irr_deep(j) = v(14);
  s.hru_shallow_aq(j) = v(15);
  s.hru_deep_aq(j) = v(16);
  s.hru_surq(j) = v(17);
  // Column 18 is the runoff reaching the channel plus the transmission losses (column 19).
  s.tloss_day = v(19);
  s.runoff_to_channel = v(18) - v(19);
  s.hru_latq(j) = v(20);
  s.hru_gwq(j) = v(21);
  s.hru_wyld(j) = v(22);
  s.hru_cn_day(j) = v(23);
  s.hru_tmean(j) = v(24);
  s.hru_tmax(j) = v(25);
  s.hru_tmin(j) = v(26);
  s.sol_temp(2, j) = v(27);
  s.hru_solar_rad(j) = v(28);
  s.hru_sed_yield(j) = v(29) * s.hru_area_ha(j);  // t over the HRU
  s.usle_soil_loss_day = v(30);
  s.fert_n_day = v(31);
  s.fert_p_day = v(32);
  s.auto_fert_n_day = v(33);
  s.auto_fert_p_day = v(34);
  s.graze_n_day = v(35);
  s.graze_p_day = v(36);
  s.cfrt_n_day = v(37);
  s.cfrt_p_day = v(38);
  s.rain_no3_day = v(39);
  s.n_fixed_day = v(40);
  s.minn_fresh_day = v(41);
  s.minn_humus_day = v(42);
  s.n_act_to_sta_day = v(43);
  s.minp_fresh_day = v(44);
  s.minp_humus_day = v(45);
  s.p_sol_to_act_day = v(46);
  s.p_act_to_sta_day = v(47);
  s.denitrif_day = v(48);
  s.hru_n_uptake(j) = v(49);
  s.hru_p_uptake(j) = v(50);
  s.hru_sed_orgn(j) = v(51);
  s.hru_sed_orgp(j) = v(52);
  s.hru_sed_active_minp(j) = 0.5f;
  s.hru_sed_stable_minp(j) = v(53) - 0.5f;
  s.hru_surq_no3(j) = v(54);
  s.hru_lat_no3(j) = v(55);
  s.hru_no3_perc(j) = v(56);
  s.hru_no3_gwq(j) = v(57);
  s.hru_surq_solp(j) = v(58);
  s.hru_solp_gwq(j) = v(59);
  // Stress factors: 1 is no stress, the line shows 1 - factor.
  s.hru_stress_water(j) = 1.0f - v(60);
  s.hru_stress_temp(j) = 1.0f - v(61);
  s.hru_stress_n(j) = 1.0f - v(62);
  s.hru_stress_p(j) = 1.0f - v(63);
  s.hru_biomass(j) = v(64);
  s.hru_lai(j) = v(65);
  s.bact_p_surq_day = 1.0f;
  s.bact_p_sed_day = v(67) - 1.0f;
  s.bact_lp_surq_day = 2.0f;
  s.bact_lp_sed_day = v(68) - 2.0f;
}

// The F10.3 field of a value that has exactly three decimals, written as its digits.
std::string f10_3(const std::string& digits) { return right(digits, 10); }

// Field k of a value line: the fixed part is field 0, then 10 characters per value.
std::string field(const std::string& line, std::size_t k) {
  if (k == 0) return line.substr(0, kFixedWidth);
  const std::size_t at = kFixedWidth + 10 * (k - 1);
  return at < line.size() ? line.substr(at, 10) : std::string();
}

double value_of(const std::string& line, std::size_t k) {
  return std::strtod(field(line, k).c_str(), nullptr);
}

// Every column of every HRU printed, the first pass of a daily run in its first year.
class HruTable : public ::testing::Test {
 protected:
  explicit HruTable(integer hrus = 3) {
    s_ = testing::sized_state([hrus](Dimensions& d) {
      d.max_hrus = hrus;
      d.max_crop_db = 2;
    });
    ModelState& s = *s_;
    s.hru_count = hrus;
    s.current_run = 1;
    s.year_index = 1;
    s.print_code = 1;
    s.crop_name(1) = "CORN";
    s.crop_name(2) = "SOYB";
    for (integer j = 1; j <= hrus; ++j) {
      s.print_hru_ids(j) = j;
      s.hru_rot_year(j) = 1;
      s.hru_crop_index(j) = 1;
      s.hru_area_ha(j) = 4.0f;
      s.hru_stress_water(j) = s.hru_stress_temp(j) = s.hru_stress_n(j) = s.hru_stress_p(j) = 1.0f;
    }
    s.print_hru_id_count = hrus;
    for (integer k = 1; k <= kColumns; ++k) s.print_hru_cols(k) = k;
    s.print_hru_col_count = kColumns;
    s.units.open_write(kOutputHruUnit, "output.hru");
    s.units.open_write(kOutput2HruUnit, "output2.hru");
  }

  Lines lines(const char* file = "output.hru") {
    s_->units.close_all();
    return file_lines(file);
  }

  TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(HruTable, DailyLineFieldByField) {
  ModelState& s = *s_;
  s.sched_plant_code(1, 1, 2) = 1;
  s.hru_gis_code(2) = 1020304;
  s.hru_mgt_code(2) = 7;
  s.hru_area_km2(2) = 12.5f;
  s.cmd_arg1 = 3;
  s.day_of_year = 123;
  s.current_hru = 2;
  // Column k holds k + 0.25, printed k.250.
  set_hru_day(s, 2, [](integer k) { return static_cast<real>(k) + 0.25f; });
  hruday(s);

  const Lines out = lines();
  ASSERT_EQ(out.size(), 1u);
  const std::string& line = out[0];
  // A4, I4, 1X, I8, 1X, I4, 1X, I4, 1X, I4, E10.5: the area 12.5 km2 has no room for a 0.
  EXPECT_EQ(field(line, 0), "CORN   2  1020304    3    7  123.12500E+02");
  for (integer k = 1; k <= kColumns; ++k) {
    // The biomass stays in kg/ha, and the yield column is 0 on every daily line.
    const std::string expected = k == 66 ? f10_3("0.000") : f10_3(std::to_string(k) + ".250");
    EXPECT_EQ(field(line, static_cast<std::size_t>(k)), expected) << "column " << k;
  }
  EXPECT_EQ(line.size(), kFixedWidth + 10 * kColumns);
}

TEST_F(HruTable, ValuesTooWideForTheirFieldPrintAsterisks) {
  ModelState& s = *s_;
  s.current_hru = 1;
  s.hru_area_km2(1) = 0.004f;
  set_hru_day(s, 1, [](integer) { return 0.0f; });
  s.hru_precip(1) = -99999.5f;  // just fits: -99999.500
  s.hru_surq(1) = 999999.5f;    // just fits: 999999.500
  s.hru_wyld(1) = -100000.0f;   // -100000.000 is 11 wide
  s.bact_p_surq_day = 1.0e7f;   // bacteria counts per ha overflow the F10.3 field
  hruday(s);
  const Lines out = lines();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(field(out[0], 0).substr(32), ".40000E-02");
  EXPECT_EQ(field(out[0], 1), "-99999.500");
  EXPECT_EQ(field(out[0], 17), "999999.500");
  EXPECT_EQ(field(out[0], 22), "**********");
  EXPECT_EQ(field(out[0], 67), "**********");
}

class HruSelection : public HruTable {
 protected:
  HruSelection() : HruTable(8) {}
};

TEST_F(HruSelection, ListedHrusAndColumnsInListOrder) {
  ModelState& s = *s_;
  // What the reader keeps of the list "5, 0, 7": the positive entries, in order.
  s.print_hru_ids(1) = 5;
  s.print_hru_ids(2) = 7;
  s.print_hru_id_count = 2;
  // Curve number, precipitation, biomass.
  s.print_hru_cols(1) = 23;
  s.print_hru_cols(2) = 1;
  s.print_hru_cols(3) = 64;
  s.print_hru_col_count = 3;
  s.sched_plant_code(1, 1, 7) = 2;  // HRU 7 grows soybeans, HRU 5 nothing
  s.cmd_arg1 = 1;
  s.day_of_year = 1;
  for (integer h = 1; h <= 8; ++h) {
    s.hru_gis_code(h) = 100 * h;
    s.hru_area_km2(h) = 0.5f;
    s.current_hru = h;
    set_hru_day(s, h, [](integer) { return 0.0f; });
    s.hru_cn_day(h) = static_cast<real>(70 + h);
    s.hru_precip(h) = 1.5f * static_cast<real>(h);
    s.hru_biomass(h) = 2500.0f;
    hruday(s);
  }
  const Lines expected = {
      "NOCR   5      500    1    0    1.50000E+00    75.000     7.500  2500.000",
      "SOYB   7      700    1    0    1.50000E+00    77.000    10.500  2500.000",
  };
  EXPECT_EQ(lines(), expected);
}

TEST_F(HruSelection, PeriodLinesFollowTheSameLists) {
  ModelState& s = *s_;
  s.print_hru_ids(1) = 8;
  s.print_hru_ids(2) = 2;
  s.print_hru_id_count = 2;
  s.print_hru_cols(1) = 8;   // soil water now
  s.print_hru_cols(2) = 24;  // mean air temperature
  s.print_hru_col_count = 2;
  s.previous_day_month = 3;
  s.days_in_month = 31;
  for (integer j = 1; j <= 8; ++j) {
    s.hru_subbasin(j) = 1 + j / 5;
    s.hru_soil_water(j) = 100.0f + static_cast<real>(j);
    s.out_hru_mon(57, j) = 31.0f * static_cast<real>(j);  // a mean of j deg C
    s.hru_area_km2(j) = 1.0f;
  }
  hrumon(s);
  // HRU order, whatever the order of the list.
  const Lines expected = {
      "NOCR   2        0    1    0    3.10000E+01   102.000     2.000",
      "NOCR   8        0    2    0    3.10000E+01   108.000     8.000",
  };
  EXPECT_EQ(lines(), expected);
}

TEST_F(HruSelection, NoListedHruPrintsNothing) {
  ModelState& s = *s_;
  s.print_hru_id_count = 0;
  for (integer h = 1; h <= 8; ++h) {
    s.current_hru = h;
    hruday(s);
  }
  s.days_in_month = 31;
  hrumon(s);
  EXPECT_TRUE(lines().empty());
}

TEST_F(HruTable, EachPassWritesItsOwnFileOrNone) {
  const struct {
    integer run, second_output;
    std::size_t first_lines, second_lines;
  } cases[] = {{1, 0, 1, 0}, {1, 1, 1, 0}, {2, 1, 0, 1}, {2, 0, 0, 0}, {3, 0, 0, 0}};
  for (const auto& c : cases) {
    ModelState& s = *s_;
    s.units.close_all();
    TempBasinDir dir;
    s.units.open_write(kOutputHruUnit, "output.hru");
    s.units.open_write(kOutput2HruUnit, "output2.hru");
    s.current_run = c.run;
    s.second_output_flag = c.second_output;
    s.current_hru = 1;
    hruday(s);
    s.units.close_all();
    EXPECT_EQ(file_lines("output.hru").size(), c.first_lines) << c.run << " " << c.second_output;
    EXPECT_EQ(file_lines("output2.hru").size(), c.second_lines) << c.run << " " << c.second_output;
  }
}

// The daily lines of HRUs 1 to 3 over four days with monthly printing: every daily value a
// multiple of 1/8, so each printed digit and each sum is exact.
class HruPeriods : public HruTable {
 protected:
  static real day_value(integer k, integer j, integer day) {
    return static_cast<real>(k) + 0.5f * static_cast<real>(j) + 0.125f * static_cast<real>(day);
  }

  // Runs the four days: the HRU's day, its sums, its irrigation sum and its daily line.
  Lines run_days() {
    ModelState& s = *s_;
    s.cmd_arg1 = 1;
    for (integer j = 1; j <= 3; ++j) {
      s.hru_subbasin(j) = 1;
      s.hru_area_km2(j) = 0.04f;
      s.hru_area_frac(j) = 0.25f;
      s.sched_plant_code(1, 1, j) = 1;
    }
    for (integer day = 1; day <= 4; ++day) {
      s.day_of_year = day;
      for (integer j = 1; j <= 3; ++j) {
        s.current_hru = j;
        set_hru_day(s, j, [j, day](integer k) { return day_value(k, j, day); });
        sumv(s);
        s.out_hru_mon(22, j) += s.hru_irr_day(j);  // as each irrigation adds it
        hruday(s);
      }
    }
    s.units.flush_all();
    return file_lines("output.hru");
  }

  // Columns that hold the state at the end of the period, and the means per day.
  static bool state_column(integer k) { return k == 8 || k == 15 || k == 16; }
  static bool mean_column(integer k) { return k == 7 || (k >= 23 && k <= 28); }
  static bool plant_column(integer k) { return k >= 64 && k <= 66; }

  // Checks a period line of HRU j against the daily lines: sums of the sum columns, sums
  // divided by `days` for the mean columns, the last day's value for the state columns.
  static void expect_from_days(const Lines& daily, const std::string& line, integer j,
                               double days) {
    for (integer k = 1; k <= kColumns; ++k) {
      if (plant_column(k)) continue;
      double sum = 0.0, last = 0.0;
      for (const std::string& d : daily) {
        if (std::atoi(d.substr(4, 4).c_str()) != j) continue;
        last = value_of(d, static_cast<std::size_t>(k));
        sum += last;
      }
      const double expected = state_column(k) ? last : mean_column(k) ? sum / days : sum;
      EXPECT_NEAR(value_of(line, static_cast<std::size_t>(k)), expected, 0.0006)
          << "HRU " << j << " column " << k;
    }
  }
};

TEST_F(HruPeriods, MonthlyLinesFromTheDailyLines) {
  ModelState& s = *s_;
  const Lines daily = run_days();
  ASSERT_EQ(daily.size(), 12u);
  // A run that ends on day 4 of January: the means are over the 4 simulated days, not 31.
  s.previous_day_month = 1;
  s.days_in_month = 4;
  // HRU 2 stands at 2500 kg/ha, a quarter of it roots, with a harvest index of 0.4.
  s.hru_biomass(2) = 2500.0f;
  s.hru_root_frac(2) = 0.25f;
  s.hru_harvest_index(2) = 0.4f;
  hrumon(s);
  const Lines all = lines();
  ASSERT_EQ(all.size(), 15u);
  for (integer j = 1; j <= 3; ++j) {
    const std::string& line = all[static_cast<std::size_t>(11 + j)];
    // Month 1 in the time field.
    EXPECT_EQ(field(line, 0), "CORN   " + std::to_string(j) + "        0    1    0    1.40000E-01")
        << j;
    expect_from_days(daily, line, j, 4.0);
  }
  // HRU 2: 2.5 t/ha of biomass, the LAI of day 4 (65 + 1 + 0.5), and the yield it would
  // give now: 0.75 x 2.5 x 0.4 = 0.75 t/ha.
  const std::string& hru2 = all[13];
  EXPECT_EQ(field(hru2, 64), f10_3("2.500"));
  EXPECT_EQ(field(hru2, 65), f10_3("66.500"));
  EXPECT_EQ(field(hru2, 66), f10_3("0.750"));
}

TEST_F(HruPeriods, YearlyAndAverageAnnualLinesFromTheDailyLines) {
  ModelState& s = *s_;
  const Lines daily = run_days();
  // The month's sums roll into the year; the run ends on day 4 of a year starting on day 1.
  for (integer j = 1; j <= 3; ++j)
    for (integer slot = 1; slot <= 70; ++slot) s.out_hru_yr(slot, j) = s.out_hru_mon(slot, j);
  s.calendar_year = 2003;
  s.sim_day = 4;
  s.year_first_day = 1;
  s.hru_bio_year(3) = 1.25f;
  s.out_hru_laimx_yr(3) = 3.5f;
  s.hru_yield_year(3) = 0.75f;
  hruyr(s);
  Lines all = lines();
  ASSERT_EQ(all.size(), 15u);
  for (integer j = 1; j <= 3; ++j) {
    const std::string& line = all[static_cast<std::size_t>(11 + j)];
    EXPECT_EQ(field(line, 0).substr(0, 32),
              "CORN   " + std::to_string(j) + "        0    1    0 2003")
        << j;
    expect_from_days(daily, line, j, 4.0);
  }
  EXPECT_EQ(field(all[14], 64), f10_3("1.250"));
  EXPECT_EQ(field(all[14], 65), f10_3("3.500"));
  EXPECT_EQ(field(all[14], 66), f10_3("0.750"));

  // The average year of a run of half a year's weight: the totals divided by 0.5, the means
  // per day of a year of 365.4 days.
  s.units.open_write(kOutputHruUnit, "output.hru");
  for (integer j = 1; j <= 3; ++j)
    for (integer slot = 1; slot <= 70; ++slot) s.out_hru_aa(slot, j) = s.out_hru_yr(slot, j) / 0.5f;
  s.out_hru_aa(57, 1) = 730.8f;  // 2 deg C a day
  s.out_hru_bio_aa(1) = 2.5f;
  s.out_hru_laimx_aa(1) = 7.0f;
  s.out_hru_yld_aa(1) = 1.5f;
  s.hru_soil_water(1) = 150.0f;
  hruaa(s, 0.5f);
  all = lines();
  ASSERT_EQ(all.size(), 3u);
  // F4.1 years in the time field.
  EXPECT_EQ(field(all[0], 0), "CORN   1        0    1    0  0.5.40000E-01");
  // Precipitation: 4 x (1 + 0.5) + 0.125 x (1 + 2 + 3 + 4) = 7.25 mm, 14.5 mm a year.
  EXPECT_EQ(field(all[0], 1), f10_3("14.500"));
  EXPECT_EQ(field(all[0], 8), f10_3("150.000"));
  EXPECT_EQ(field(all[0], 24), f10_3("2.000"));
  EXPECT_EQ(field(all[0], 64), f10_3("2.500"));
  EXPECT_EQ(field(all[0], 65), f10_3("7.000"));
  EXPECT_EQ(field(all[0], 66), f10_3("1.500"));
}

TEST_F(HruTable, PeriodMeansDivideByTheSimulatedDays) {
  ModelState& s = *s_;
  s.print_hru_cols(1) = 24;
  s.print_hru_col_count = 1;
  s.print_hru_id_count = 1;
  // Month: the days simulated in it; the calendar length when no count was made.
  const struct {
    integer days, month, not_leap, divisor;
  } months[] = {{15, 1, 1, 15}, {31, 1, 1, 31}, {17, 7, 0, 17}, {0, 2, 0, 29},
                {0, 2, 1, 28},  {0, 4, 1, 30},  {0, 12, 1, 31}};
  for (const auto& m : months) {
    s.units.open_write(kOutputHruUnit, "output.hru");
    s.days_in_month = m.days;
    s.previous_day_month = m.month;
    s.not_leap_year = m.not_leap;
    s.out_hru_mon(57, 1) = 2.0f * static_cast<real>(m.divisor);
    hrumon(s);
    const Lines out = lines();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(field(out[0], 1), f10_3("2.000")) << m.days << " " << m.month;
  }
  // Year: the days from the year's first simulated day to the day just simulated.
  const struct {
    integer first, last, divisor;
  } years[] = {{1, 365, 365}, {1, 366, 366}, {1, 181, 181}, {200, 366, 167}, {15, 15, 1}};
  for (const auto& y : years) {
    s.units.open_write(kOutputHruUnit, "output.hru");
    s.year_first_day = y.first;
    s.sim_day = y.last;
    s.out_hru_yr(57, 1) = 1.5f * static_cast<real>(y.divisor);
    hruyr(s);
    const Lines out = lines();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(field(out[0], 1), f10_3("1.500")) << y.first << " " << y.last;
  }
}

TEST_F(HruTable, AverageYearsBeyondTheTimeFieldPrintAsterisks) {
  ModelState& s = *s_;
  s.print_hru_id_count = 1;
  const struct {
    real years;
    const char* field;
  } cases[] = {{10.0f, "10.0"}, {99.9f, "99.9"},  {2.4f, " 2.4"},
               {0.5f, " 0.5"},  {99.96f, "****"}, {100.0f, "****"}};
  for (const auto& c : cases) {
    s.units.open_write(kOutputHruUnit, "output.hru");
    hruaa(s, c.years);
    const Lines out = lines();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].substr(28, 4), c.field) << c.years;
  }
}

// The land phase of one HRU on one day with the given print code and year: the daily line
// comes only with daily printing and after the skipped years.
TEST(HruDailyPrinting, OnlyDailyPrintingAfterTheSkippedYears) {
  const struct {
    integer print_code, year_index, skip_years;
    std::size_t lines;
  } cases[] = {{1, 2, 1, 1}, {1, 1, 1, 0}, {0, 2, 1, 0}, {2, 2, 1, 0}, {1, 1, 0, 1}};
  for (const auto& c : cases) {
    TempBasinDir dir;
    auto sp = testing::subbasin_basin({{{100.0f}}});
    ModelState& s = *sp;
    s.units.open_write(kOutputHruUnit, "output.hru");
    s.print_hru_ids(1) = 1;
    s.print_hru_id_count = 1;
    s.print_hru_cols(1) = 1;
    s.print_hru_col_count = 1;
    s.print_code = c.print_code;
    s.year_index = c.year_index;
    s.skip_years = c.skip_years;
    s.cmd_arg1 = 1;
    s.cmd_hyd_out = 2;
    s.current_hru = 1;
    s.hru_pos_in_sub = 1;
    s.hru_precip(1) = 3.0f;
    sumv(s);
    virtual_sub(s);
    s.units.close_all();
    EXPECT_EQ(file_lines("output.hru").size(), c.lines)
        << c.print_code << " " << c.year_index << " " << c.skip_years;
  }
}

}  // namespace
}  // namespace vorn
