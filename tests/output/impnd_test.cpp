// The impoundment table (output.wtr): daily, monthly, yearly and average annual lines against
// lines written by hand from their layout, column by column; which HRUs have lines; the crop
// field of a plant outside the plant table; and the monthly line as the sum of the month's
// daily lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "sim/simulate.hpp"
#include "sim/sumv.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::file_lines;
using testing::TempBasinDir;
using Lines = std::vector<std::string>;

constexpr std::size_t kFixedWidth = 32;  // crop, HRU, GIS code, subbasin, management, time
constexpr std::size_t kLineWidth = kFixedWidth + 10 * 41;

// Field k of a value line: 0 the fixed part, 1 the area, 1 + c record column c.
std::string field(const std::string& line, std::size_t k) {
  if (k == 0) return line.substr(0, kFixedWidth);
  const std::size_t at = kFixedWidth + 10 * (k - 1);
  return at < line.size() ? line.substr(at, 10) : std::string();
}
std::string column(const std::string& line, integer c) {
  return field(line, static_cast<std::size_t>(c) + 1);
}

// Checks a line against its hand-written fields: the fixed part, the area and 40 columns.
void expect_line(const std::string& line, const std::string& fixed, const std::string& area,
                 const std::vector<std::string>& columns) {
  ASSERT_EQ(columns.size(), 40u);
  EXPECT_EQ(line.size(), kLineWidth);
  EXPECT_EQ(field(line, 0), fixed);
  EXPECT_EQ(field(line, 1), area);
  for (integer c = 1; c <= 40; ++c)
    EXPECT_EQ(column(line, c), columns[static_cast<std::size_t>(c - 1)]) << "column " << c;
}

// Three HRUs of 4 ha each, none of them an impoundment HRU until a test makes it one; the
// first pass of a daily run.
class ImpndTable : public ::testing::Test {
 protected:
  ImpndTable() {
    s_ = testing::sized_state([](Dimensions& d) {
      d.max_hrus = 3;
      d.max_crop_db = 2;
    });
    ModelState& s = *s_;
    s.hru_count = 3;
    s.current_run = 1;
    s.year_index = 1;
    s.print_code = 1;
    s.crop_name(1) = "CORN";
    s.crop_name(2) = "SOYB";
    for (integer j = 1; j <= 3; ++j) {
      s.hru_rot_year(j) = 1;
      s.hru_crop_index(j) = 1;
      s.hru_area_ha(j) = 4.0f;
      s.hru_area_km2(j) = 0.04f;
      s.hru_pothole_hru(j) = 0;
    }
    s.units.open_write(kOutputWtrUnit, "output.wtr");
  }

  Lines lines() {
    s_->units.close_all();
    return file_lines("output.wtr");
  }

  // The pond, wetland and pothole day of HRU j as the land phase leaves it: every pond and
  // wetland water amount in m3 is 40 x its column (40 m3 is 1 mm on 4 ha), every sediment
  // amount in t 4 x its column, the concentrations and volumes chosen so that column c
  // prints c.
  void set_impoundment_day(integer j) {
    ModelState& s = *s_;
    s.pnd_precip_day = 40.0f;
    s.pnd_inflow_day = 80.0f;
    s.pnd_sed_in_day = 12.0f;
    s.pnd_evap_day = 160.0f;
    s.pnd_seep_day = 200.0f;
    s.pnd_outflow_day = 240.0f;
    s.pnd_sed_out_day = 28.0f;
    s.pnd_volume(j) = 8000.0f;
    s.pnd_orgn(j) = 72.0f;  // 72 kg in 8000 m3: 9 mg/l
    s.pnd_no3_surq(j) = 40.0f;
    s.pnd_no3_latq(j) = 30.0f;
    s.pnd_no3_gw(j) = 10.0f;
    s.pnd_orgp(j) = 88.0f;
    s.pnd_solp_surq(j) = 48.0f;
    s.pnd_minp_sed(j) = 24.0f;
    s.pnd_solp(j) = 24.0f;
    s.pnd_chla(j) = 104.0f;
    s.pnd_secchi(j) = 14.0f;
    s.wet_precip_day = 600.0f;
    s.wet_inflow_day = 640.0f;
    s.wet_sed_in_day = 68.0f;
    s.wet_evap_day = 720.0f;
    s.wet_seep_day = 760.0f;
    s.wet_outflow_day = 800.0f;
    s.wet_sed_out_day = 84.0f;
    s.wet_volume(j) = 2000.0f;
    s.wet_orgn(j) = 46.0f;  // 46 kg in 2000 m3: 23 mg/l
    s.wet_no3_surq(j) = 20.0f;
    s.wet_no3_latq(j) = 20.0f;
    s.wet_no3_gw(j) = 8.0f;
    s.wet_orgp(j) = 50.0f;
    s.wet_solp_surq(j) = 26.0f;
    s.wet_solp(j) = 13.0f;
    s.wet_minp_sed(j) = 13.0f;
    s.wet_chla(j) = 54.0f;
    s.wet_secchi(j) = 28.0f;
    // The pothole keeps its own amounts in mm, its inflow in m3.
    s.pot_precip_day = 29.0f;
    s.hru_pot_inflow(j) = 1200.0f;
    s.hru_pot_sed_in(j) = 124.0f;
    s.pot_evap_day = 32.0f;
    s.pot_seep_day = 33.0f;
    s.pot_outflow_day = 34.0f;
    s.pot_sed_out_day = 140.0f;
    s.pot_volume(j) = 36000.0f;
    s.pot_surface_area(j) = 3.7f;
    s.runoff_to_channel = 30.0f;
    s.tloss_day = 8.0f;
    s.transpiration_day = 39.0f;
    s.soil_evap_day = 40.0f;
  }

  TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(ImpndTable, DailyLineColumnByColumn) {
  ModelState& s = *s_;
  s.pnd_drain_frac(2) = 0.5f;
  s.sched_plant_code(1, 1, 2) = 2;
  s.hru_gis_code(2) = 1020304;
  s.hru_mgt_code(2) = 7;
  s.cmd_arg1 = 3;
  s.hru_subbasin(2) = 9;  // the daily line takes the subbasin of the command being run
  s.day_of_year = 123;
  s.current_hru = 2;
  set_impoundment_day(2);
  impndday(s);

  const Lines out = lines();
  ASSERT_EQ(out.size(), 1u);
  // A4, I4, 1X, I8, 1X, I4, 1X, I4, 1X, I4, F10.3 area, 7F10.3, E10.4, 13F10.3, E10.4,
  // 13F10.3, E10.4, 4F10.3.
  expect_line(out[0], "SOYB   2  1020304    3    7  123", "     0.040",
              {"     1.000", "     2.000", "     3.000", "     4.000", "     5.000", "     6.000",
               "     7.000", "0.8000E+04", "     9.000", "    10.000", "    11.000", "    12.000",
               "    13.000", "    14.000", "    15.000", "    16.000", "    17.000", "    18.000",
               "    19.000", "    20.000", "    21.000", "0.2000E+04", "    23.000", "    24.000",
               "    25.000", "    26.000", "    27.000", "    28.000", "    29.000", "    30.000",
               "    31.000", "    32.000", "    33.000", "    34.000", "    35.000", "0.3600E+05",
               "     3.700", "    38.000", "    39.000", "    40.000"});
}

TEST_F(ImpndTable, WhichHrusHaveLines) {
  const struct {
    const char* what;
    real pond, wetland;
    integer pothole_hru;
    bool line;
  } cases[] = {
      {"pond draining exactly 1 %", 0.01f, 0.0f, 0, true},
      {"pond draining less than 1 %", 0.0099f, 0.0f, 0, false},
      {"wetland draining 1 %", 0.0f, 0.01f, 0, true},
      {"wetland draining less, pond less", 0.0099f, 0.0099f, 0, false},
      {"a pothole of its own", 0.0f, 0.0f, 2, true},
      {"draining into another HRU's pothole", 0.0f, 0.0f, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ModelState& s = *s_;
    s.units.close_all();
    TempBasinDir dir;
    s.units.open_write(kOutputWtrUnit, "output.wtr");
    s.pnd_drain_frac(2) = c.pond;
    s.wet_drain_frac(2) = c.wetland;
    s.hru_pothole_hru(2) = c.pothole_hru;
    s.current_hru = 2;
    impndday(s);
    s.days_in_month = 31;
    s.previous_day_month = 1;
    impndmon(s);
    impndyr(s);
    impndaa(s, 1.0f);
    // The daily line and the three period lines, or none.
    EXPECT_EQ(lines().size(), c.line ? 4u : 0u);
  }
}

TEST_F(ImpndTable, CropOutsideThePlantTableAndEmptyWaterBodies) {
  ModelState& s = *s_;
  // A pothole HRU without pond or wetland water: the concentrations stay 0 although masses
  // are held, a volume of 1 m3 or less being too small to divide by.
  s.hru_pothole_hru(1) = 1;
  s.current_hru = 1;
  s.pnd_volume(1) = 1.0f;
  s.pnd_orgn(1) = 5.0f;
  s.wet_volume(1) = 0.5f;
  s.wet_chla(1) = 5.0f;
  s.pot_volume(1) = 0.0f;
  const integer beyond = s.crop_name.extent() + 1;
  for (integer plant : {0, -1, beyond, 1}) {
    s.sched_plant_code(1, 1, 1) = plant;
    impndday(s);
  }
  const Lines out = lines();
  ASSERT_EQ(out.size(), 4u);
  // No plant, a negative number and one beyond the end of the plant table print "NOCR".
  EXPECT_EQ(out[0].substr(0, 4), "NOCR");
  EXPECT_EQ(out[1].substr(0, 4), "NOCR");
  EXPECT_EQ(out[2].substr(0, 4), "NOCR");
  EXPECT_EQ(out[3].substr(0, 4), "CORN");
  EXPECT_EQ(column(out[0], 8), "0.1000E+01");
  for (integer c : {9, 10, 11, 12, 13, 23, 24, 25, 26, 27})
    EXPECT_EQ(column(out[0], c), "     0.000") << "column " << c;
  EXPECT_EQ(column(out[0], 22), "0.5000E+00");
  EXPECT_EQ(column(out[0], 36), "0.0000E+00");
}

// Sums of the period chosen so that slot k holds k + 0.25; the HRU sums' surface runoff,
// transpiration and soil evaporation 38.5, 39.5, 40.5.
void set_period_sums(Array2<real>& impnd, Array2<real>& hru, integer j) {
  for (integer k = 1; k <= 21; ++k) impnd(k, j) = static_cast<real>(k) + 0.25f;
  hru(4, j) = 38.5f;
  hru(15, j) = 39.5f;
  hru(16, j) = 40.5f;
}

TEST_F(ImpndTable, PeriodLinesColumnByColumn) {
  ModelState& s = *s_;
  // HRU 3 has a wetland, HRU 1 none; HRU 2 a pond.
  s.wet_drain_frac(3) = 0.2f;
  s.pnd_drain_frac(2) = 0.3f;
  for (integer j = 1; j <= 3; ++j) {
    s.hru_subbasin(j) = 4 + j;
    s.hru_gis_code(j) = 700 + j;
    s.hru_mgt_code(j) = j;
  }
  s.sched_plant_code(1, 1, 3) = 1;
  set_impoundment_day(3);  // the state columns: the same values as the daily line
  set_period_sums(s.out_impnd_mon, s.out_hru_mon, 3);
  set_period_sums(s.out_impnd_yr, s.out_hru_yr, 3);
  set_period_sums(s.out_impnd_aa, s.out_hru_aa, 3);
  s.previous_day_month = 11;
  s.days_in_month = 30;
  s.calendar_year = 2005;
  impndmon(s);
  impndyr(s);
  impndaa(s, 2.5f);

  const Lines out = lines();
  ASSERT_EQ(out.size(), 6u);  // HRUs 2 and 3 in each of the three blocks, in HRU order
  // Columns 1-7 from slots 3, 4, 5, 1, 2, 6, 7; 15-21 from slots 8-14; 29-35 from slots 15,
  // 19, 20, 16, 17, 18, 21; 38-40 from the HRU sums; the rest the state now.
  const std::vector<std::string> columns = {
      "     3.250", "     4.250", "     5.250", "     1.250", "     2.250", "     6.250",
      "     7.250", "0.8000E+04", "     9.000", "    10.000", "    11.000", "    12.000",
      "    13.000", "    14.000", "     8.250", "     9.250", "    10.250", "    11.250",
      "    12.250", "    13.250", "    14.250", "0.2000E+04", "    23.000", "    24.000",
      "    25.000", "    26.000", "    27.000", "    28.000", "    15.250", "    19.250",
      "    20.250", "    16.250", "    17.250", "    18.250", "    21.250", "0.3600E+05",
      "     3.700", "    38.500", "    39.500", "    40.500"};
  EXPECT_EQ(out[0].substr(0, kFixedWidth), "NOCR   2      702    6    2   11");
  expect_line(out[1], "CORN   3      703    7    3   11", "     0.040", columns);
  expect_line(out[3], "CORN   3      703    7    3 2005", "     0.040", columns);
  // The average annual line gives the years averaged in F4.1 in the time field.
  expect_line(out[5], "CORN   3      703    7    3  2.5", "     0.040", columns);
  EXPECT_EQ(out[4].substr(0, kFixedWidth), "NOCR   2      702    6    2  2.5");
}

// A hundred years or more do not fit the F4.1 time field of the average annual line; the
// line keeps its width.
TEST_F(ImpndTable, AverageLineOfAHundredYears) {
  ModelState& s = *s_;
  s.pnd_drain_frac(1) = 0.5f;
  s.hru_subbasin(1) = 2;
  impndaa(s, 99.94f);
  impndaa(s, 100.0f);
  const Lines out = lines();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(field(out[0], 0), "NOCR   1        0    2    0 99.9");
  EXPECT_EQ(field(out[1], 0), "NOCR   1        0    2    0 ****");
  EXPECT_EQ(out[1].size(), kLineWidth);
}

TEST_F(ImpndTable, EveryPassAppendsToTheSameFile) {
  ModelState& s = *s_;
  s.pnd_drain_frac(1) = 0.5f;
  s.current_hru = 1;
  for (integer run = 1; run <= 3; ++run) {
    s.current_run = run;
    s.second_output_flag = run == 2 ? 1 : 0;
    impndday(s);
  }
  EXPECT_EQ(lines().size(), 3u);
}

// Five days of HRU 2 (pond, wetland and pothole) summed by the daily bookkeeping: the monthly
// line's amounts are the sums of its daily lines' amounts, its state columns those of the last
// daily line. Every daily amount is a multiple of 1/8 mm or t/ha, so the sums are exact.
TEST_F(ImpndTable, MonthlyLineSumsTheDailyLines) {
  ModelState& s = *s_;
  s.pnd_drain_frac(2) = 0.5f;
  s.hru_pothole_hru(2) = 2;
  s.hru_subbasin(2) = 1;
  s.cmd_arg1 = 1;
  s.current_hru = 2;
  for (integer day = 1; day <= 5; ++day) {
    s.day_of_year = day;
    set_impoundment_day(2);
    const real d = static_cast<real>(day);
    // Amounts that change from day to day, the volumes and masses along with them.
    s.pnd_precip_day *= d;
    s.wet_outflow_day += 5.0f * d;  // 1/8 mm per day more
    s.pnd_sed_in_day += 0.5f * d;
    s.pot_evap_day += 0.125f * d;
    s.hru_pot_inflow(2) *= d;
    s.pot_sed_out_day *= d;
    s.transpiration_day += d;
    s.pnd_volume(2) = 8000.0f * d;
    s.wet_orgn(2) = 46.0f * d;
    sumv(s);
    impndday(s);
  }
  s.previous_day_month = 1;
  s.days_in_month = 5;
  impndmon(s);

  const Lines out = lines();
  ASSERT_EQ(out.size(), 6u);
  const std::string& month = out[5];
  EXPECT_EQ(field(month, 0).substr(28), "   1");
  for (integer c = 1; c <= 40; ++c) {
    const bool state = (c >= 8 && c <= 14) || (c >= 22 && c <= 28) || c == 36 || c == 37;
    double expected = 0.0;
    if (state) {
      expected = std::strtod(column(out[4], c).c_str(), nullptr);
    } else {
      for (std::size_t day = 0; day < 5; ++day)
        expected += std::strtod(column(out[day], c).c_str(), nullptr);
    }
    EXPECT_EQ(std::strtod(column(month, c).c_str(), nullptr), expected) << "column " << c;
  }
  // The pond volume of the last day: 40000 m3, its organic N 72 kg: 1.8 mg/l.
  EXPECT_EQ(column(month, 8), "0.4000E+05");
  EXPECT_EQ(column(month, 9), "     1.800");
}

// The period lines as the roll-ups of a pass write them: 1 July to 31 December 2003 (184 days,
// 184/365 of a common year) of one HRU with a pond. Each day puts 0.25 mm of pond rain and
// 0.5 mm of HRU surface runoff into the month's sums, and leaves 100 m3 per day of year in
// the pond.
void pond_day(ModelState& s) {
  s.out_impnd_mon(3, 1) += 0.25f;
  s.out_hru_mon(4, 1) += 0.5f;
  s.pnd_volume(1) = 100.0f * static_cast<real>(s.day_of_year);
}
void no_step(ModelState&) {}
void no_tillmix(ModelState&, integer, real) {}

class ImpndRollup : public ::testing::Test {
 protected:
  // The lines of output.wtr after the pass and its end-of-run averaging.
  Lines run_pass_with_print_code(integer print_code) {
    s_ = testing::sized_state([](Dimensions&) {});
    ModelState& s = *s_;
    s.current_run = 1;
    s.calendar_year = 2003;
    s.sim_years = 1;
    s.sim_start_day = 182;
    s.print_code = print_code;
    s.bsn_area_ha = 4.0f;
    s.hru_count = 1;
    s.hru_area_ha(1) = 4.0f;
    s.hru_area_km2(1) = 0.04f;
    s.hru_area_frac(1) = 1.0f;
    s.hru_rot_year(1) = 1;
    s.hru_crop_index(1) = 1;
    s.hru_rotation_years(1) = 1;
    s.hru_subbasin(1) = 1;
    s.subbasin_count = 1;
    s.pnd_drain_frac(1) = 0.5f;
    open_output_files(s);
    PassRoutines r = pass_routines();
    r.std3 = no_step;
    r.clicon = no_step;
    r.command = pond_day;
    r.tillmix = no_tillmix;
    run_pass(s, r);
    writeaa(s);
    s.units.close_all();
    return std::filesystem::exists("output.wtr") ? file_lines("output.wtr") : Lines{};
  }

  TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(ImpndRollup, EachPrintCodeWritesItsPeriodsFromSumsNotYetCleared) {
  // Heading block lines come first; the value lines are those of HRU 1.
  auto value_lines = [](const Lines& all) {
    Lines out;
    for (const std::string& l : all)
      if (l.rfind("NOCR   1", 0) == 0) out.push_back(l);
    return out;
  };
  {
    SCOPED_TRACE("print code 0: July to December, the year, the average year");
    const Lines out = value_lines(run_pass_with_print_code(0));
    ASSERT_EQ(out.size(), 8u);
    // July: 31 days; its last day is day 212 of the year.
    EXPECT_EQ(field(out[0], 0).substr(28), "   7");
    EXPECT_EQ(column(out[0], 1), "     7.750");
    EXPECT_EQ(column(out[0], 8), "0.2120E+05");
    EXPECT_EQ(column(out[0], 38), "    15.500");
    // November: 30 days, ends on day 334.
    EXPECT_EQ(field(out[4], 0).substr(28), "  11");
    EXPECT_EQ(column(out[4], 1), "     7.500");
    EXPECT_EQ(column(out[4], 8), "0.3340E+05");
    // The year: 184 days.
    EXPECT_EQ(field(out[6], 0).substr(28), "2003");
    EXPECT_EQ(column(out[6], 1), "    46.000");
    EXPECT_EQ(column(out[6], 8), "0.3650E+05");
    EXPECT_EQ(column(out[6], 38), "    92.000");
    // The average year: 46 mm over 184/365 years is 91.25 mm a year.
    EXPECT_EQ(field(out[7], 0).substr(28), " 0.5");
    EXPECT_EQ(column(out[7], 1), "    91.250");
    EXPECT_EQ(column(out[7], 8), "0.3650E+05");
    EXPECT_EQ(column(out[7], 38), "   182.500");
  }
  {
    SCOPED_TRACE("print code 2: the year and the average year only");
    const Lines out = value_lines(run_pass_with_print_code(2));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(column(out[0], 1), "    46.000");
    EXPECT_EQ(column(out[1], 1), "    91.250");
  }
  {
    SCOPED_TRACE("print code 1: the daily lines alone, which the land phase writes");
    EXPECT_TRUE(value_lines(run_pass_with_print_code(1)).empty());
  }
}

// The daily bookkeeping adds nothing to the impoundment sums in a skipped year.
TEST_F(ImpndTable, NothingSummedInSkippedYears) {
  ModelState& s = *s_;
  s.pnd_drain_frac(1) = 0.5f;
  s.current_hru = 1;
  s.hru_area_frac(1) = 1.0f;
  s.skip_years = 1;
  set_impoundment_day(1);
  sumv(s);
  EXPECT_EQ(s.out_impnd_mon(3, 1), 0.0f);
  s.year_index = 2;
  sumv(s);
  EXPECT_EQ(s.out_impnd_mon(3, 1), 1.0f);  // 40 m3 of pond rain on 4 ha
}

}  // namespace
}  // namespace vorn
