// The end-of-run summary of output.std: a two-year fixture whose run totals are the sums of
// two yearly values, averaged by writeaa and printed by stdaa, checked against lines written
// by hand from the layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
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

std::string blanks(std::size_t n) { return std::string(n, ' '); }

Lines lines_of(const char* name) { return fs::exists(name) ? testing::file_lines(name) : Lines{}; }

// Index of the first line at or after `from` that is exactly `line`; lines.size() if none.
std::size_t find_line(const Lines& lines, const std::string& line, std::size_t from = 0) {
  const auto at = std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), line);
  return static_cast<std::size_t>(at - lines.begin());
}

// Index of the first line that starts with `prefix`; lines.size() if none.
std::size_t find_prefix(const Lines& lines, const std::string& prefix) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  return lines.size();
}

// A crop line: 1X,A4,2X,"HRU ",I6," Rot ",I3 and the values each followed by two blanks, the
// last without them.
std::string crop_line(const char* crop, integer hru, integer year,
                      std::initializer_list<const char*> values) {
  std::string line = std::string(" ") + crop + "  HRU " + blanks(5) + std::to_string(hru) +
                     " Rot " + blanks(2) + std::to_string(year);
  const char* gap = "";
  for (const char* v : values) {
    line += std::string(gap) + v;
    gap = "  ";
  }
  return line;
}

class Stdaa : public ::testing::Test {
 protected:
  explicit Stdaa(integer crops_per_year = 2) {
    s_ = testing::sized_state([crops_per_year](Dimensions& d) {
      d.max_hrus = 2;
      d.max_rotation_years = 2;
      d.max_crops_per_year = crops_per_year;
      d.max_crop_db = 3;
    });
    ModelState& s = *s_;
    s.current_run = 1;
    s.print_code = 1;  // no average annual tables: output.std holds the summary alone
    s.cmd_tab_code.fill(0);
    // Two whole common years, none skipped.
    s.sim_years = 2;
    s.sim_start_day = 1;
    s.not_leap_year = 1;
    s.bsn_area_ha = 100.0f;
    s.hru_count = 2;
    s.program_title = "VORN  TEST";
    s.run_title[0] = "Two ";
    s.run_title[1] = "year";
    s.run_title[2] = "s";
    s.crop_name(1) = "AGRL";
    s.crop_name(2) = "CORN";
    s.crop_name(3) = "SOYB";
    s.hru_area_frac(1) = 0.4f;
    s.hru_area_frac(2) = 0.6f;
    s.hru_layer_count(1) = 1;
    s.hru_layer_count(2) = 1;
  }

  Lines run() {
    open_output_files(*s_);
    writeaa(*s_);
    s_->units.close_all();
    return lines_of("output.std");
  }

  testing::TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

// The page header: "1", the program title at column 5 with nothing after it, an empty line
// and the three 80-character lines of the run title.
Lines page_header() {
  return {"1",
          blanks(4) + "VORN  TEST" + blanks(70),
          "",
          blanks(4) + "Two years" + blanks(71),
          blanks(4) + blanks(80),
          blanks(4) + blanks(80)};
}

TEST_F(Stdaa, TwoYearSummaryFromItsYearlyValues) {
  ModelState& s = *s_;
  // HRU 1 grows corn (plant 2) in rotation year 1, slot 1, and is irrigated from a source;
  // each run total below is year 1 + year 2.
  s.hru_rotation_years(1) = 2;
  s.hru_rot_year(1) = 1;
  s.hru_crop_index(1) = 1;
  s.sched_plant_code(1, 1, 1) = 2;
  s.hru_rotation_years(2) = 1;
  s.hru_rot_year(2) = 1;
  s.hru_crop_index(2) = 1;
  s.sched_plant_code(1, 1, 2) = 3;
  s.out_hru_irr_count(1) = 3 + 2;  // 2.5 a year: 2 printed
  s.out_hru_irr_aa(1) = 40.0f + 60.0f;
  s.out_hru_irr_aa(2) = 0.0001f + 0.0001f;  // 0.0001 mm a year: no line
  // Corn harvested once in each year (4000 and 5000 kg/ha); 3000 kg/ha of crop 2 in the
  // second rotation year, harvested once.
  s.sched_yield_sum(1, 1, 1) = 4000.0f + 5000.0f;
  s.sched_bio_sum(1, 1, 1) = 9000.0f + 11000.0f;
  s.sched_harvest_count(1, 1, 1) = 2;
  s.sched_yield_sum(2, 2, 1) = 3000.0f;
  s.sched_bio_sum(2, 2, 1) = 6000.0f;
  s.sched_harvest_count(2, 2, 1) = 1;

  s.hru_subbasin(1) = 1;
  s.hru_soil_name(1) = "DRUMMER_SILTY_CL";
  s.hru_area_km2(1) = 0.5f;
  s.hru_cn2(1) = 83.0f;
  s.hru_soil_fc(1) = 278.8f;
  s.hru_usle_ls(1) = 0.17f;
  auto aa = [&s](integer slot, float year1, float year2) { s.out_hru_aa(slot, 1) = year1 + year2; };
  aa(22, 40.0f, 60.0f);    // irrigation 50 mm a year
  aa(28, 12.0f, 8.0f);     // auto N 10
  aa(29, 1.0f, 3.0f);      // auto P 2
  aa(1, 750.0f, 850.0f);   // precipitation 800
  aa(4, 90.0f, 110.0f);    // surface runoff 100
  aa(5, 10.0f, 20.0f);     // lateral flow 15
  aa(6, 30.0f, 40.0f);     // groundwater flow 35: 50 with the lateral flow
  aa(12, 480.0f, 520.0f);  // ET 500
  aa(14, 1.0f, 2.0f);      // sediment 1.5
  aa(37, 0.5f, 0.5f);      // nitrate in runoff 0.5
  aa(38, 1.0f, 1.0f);      // nitrate in lateral flow 1: 1.5 together
  aa(35, 4.0f, 6.0f);      // organic N 5
  s.out_hru_mixeff_aa(1) = 0.7f + 0.9f;
  s.out_hru_bio_aa(1) = 11.0f + 13.0f;
  s.out_hru_yld_aa(1) = 7.0f + 9.0f;

  // January of both years: 62 days are two Januaries.
  s.calmon_day_count(1) = 62;
  const float january[8] = {25.0f, 10.0f, 4.0f, 1.0f, 6.0f, 8.0f, 0.02f, 14.0f};
  const float january2[8] = {35.0f, 20.0f, 6.0f, 3.0f, 10.0f, 12.0f, 0.04f, 16.0f};
  for (integer k = 1; k <= 8; ++k) s.out_bsn_calmon(1, k) = january[k - 1] + january2[k - 1];
  s.out_bsn_w_stress_days = 4.0f + 6.0f;
  s.out_bsn_tmp_stress_days = 3.0f + 5.0f;
  s.out_bsn_n_stress_days = 2.0f + 4.0f;
  s.out_bsn_p_stress_days = 1.0f + 0.5f;

  Array1<real>& bsn = s.out_bsn_aa;
  bsn(1) = 750.0f + 850.0f;      // precipitation
  bsn(7) = 480.0f + 520.0f;      // ET
  bsn(108) = 1100.0f + 1300.0f;  // PET
  bsn(12) = 1.5f + 2.5f;         // sediment yield, t/ha
  bsn(13) = 10.0f + 20.0f;       // pond inflow sediment, t: 15 t a year over 100 ha
  bsn(22) = 8000.0f + 12000.0f;  // pond inflow water, m3: 10000 m3 a year is 10 mm
  bsn(34) = 2500.0f + 3500.0f;   // reservoir water lost, m3: 3 mm a year
  bsn(40) = 5.0f + 7.0f;         // organic N
  s.reservoir_count = 1;
  s.out_res_aa(17, 1) = 1500.0f + 2500.0f;  // reservoir evaporation, m3: 2 mm a year
  s.out_bsn_init_no3 = 123.456f;            // a stock, not averaged
  s.sol_no3(1, 1) = 50.0f;
  s.sol_no3(1, 2) = 20.0f;
  s.out_bsn_bactp_dieoff_sol = 1.2e7f + 0.8e7f;  // 10^7 a year: wider than F8.1
  s.out_bsn_bactlp_dieoff_sol = 1000.0f + 2000.0f;

  const Lines out = run();
  ASSERT_FALSE(out.empty());
  Lines expected = page_header();
  expected.push_back(blanks(4) + "FINAL VALUES");
  expected.push_back("");
  // Irrigation: two empty lines, the title, two heading lines and an empty line, then HRU 1
  // only.
  expected.insert(expected.end(),
                  {"", "", blanks(20) + "IRRIGATION - AVE. ANNUAL",
                   blanks(13) + "HRU" + blanks(10) + "NO.OF " + blanks(11) + "VOLUME",
                   blanks(13) + "NO." + blanks(7) + "APPLICATIONS" + blanks(6) + "APPLIED(MM)", "",
                   blanks(11) + "     1" + blanks(9) + "   2" + blanks(13) + "  50.000"});
  const Lines header = page_header();
  expected.insert(expected.end(), header.begin(), header.end());
  expected.insert(expected.end(),
                  {blanks(41) + "Average Crop Values",
                   blanks(26) + "Crop 1" + blanks(15) + "Crop 2" + blanks(15) + "Crop 3",
                   blanks(20) + "Yld" + blanks(6) + "Biomass" + blanks(4) + "Yld" + blanks(7) +
                       "Biomass" + blanks(4) + "Yld" + blanks(7) + "Biomass",
                   blanks(18) + "(kg/ha)" + blanks(4) + "(kg/ha)" + blanks(3) + "(kg/ha)" +
                       blanks(4) + "(kg/ha)" + blanks(3) + "(kg/ha)" + blanks(4) + "(kg/ha)",
                   "",
                   // 9000 kg/ha over 2 harvests, 20000 kg/ha of biomass; slot 2 never harvested.
                   crop_line("CORN", 1, 1, {"  4500.0", " 10000.0", "     0.0", "     0.0"}),
                   crop_line("CORN", 1, 2, {"     0.0", "     0.0", "  3000.0", "  6000.0"}),
                   crop_line("SOYB", 2, 1, {"     0.0", "     0.0", "     0.0", "     0.0"})});
  ASSERT_GE(out.size(), expected.size());
  EXPECT_EQ(Lines(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);

  // HRU statistics: the heading, then HRU 1 column by column.
  const std::size_t stats = find_line(out, blanks(4) + "HRU STATISTICS");
  ASSERT_LT(stats + 5, out.size());
  EXPECT_EQ(out[stats - 1], "");
  EXPECT_EQ(out[stats + 1], "");
  EXPECT_EQ(out[stats + 2], blanks(16) + "AVE ANNUAL VALUES");
  // The column titles at their tab stops, the trailing blanks of four of them included.
  EXPECT_EQ(out[stats + 3],
            " HRU  SUB CPMN SOIL    AREAkm2     CN    AWCmm USLE_LS   IRRmm "
            "AUTONkh AUTOPkh   MIXEF  PRECmm  SURQmm   GWQmm    ETmm   SEDth  "
            "NO3kgh ORGNkgh  BIOMth   YLDth");
  EXPECT_EQ(out[stats + 4], std::string("     1") + "   1" + " " + "CORN" + "DRUMMER_" +
                                ".500E+00" + "   83.00" + "  278.80" + "    0.17" + "   50.00" +
                                "   10.00" + "    2.00" + "    0.80" + "  800.00" + "  100.00" +
                                "   50.00" + "  500.00" + "    1.50" + "    1.50" + "    5.00" +
                                "   12.00" + "    8.00");

  // Monthly basin values: January is the mean of the two Januaries; a month never simulated
  // stays 0.
  const std::size_t months = find_line(out, blanks(16) + "AVE MONTHLY BASIN VALUES");
  ASSERT_LT(months + 16, out.size());
  EXPECT_EQ(out[months - 3] + out[months - 2] + out[months - 1], "");
  EXPECT_EQ(out[months + 1], blanks(19) + "SNOW" + blanks(22) + "WATER" + blanks(15) + "SED");
  EXPECT_EQ(out[months + 2], "  MON" + blanks(5) + "RAIN" + blanks(5) + "FALL" + blanks(3) +
                                 "SURF Q" + blanks(4) + "LAT Q" + blanks(4) + "YIELD" + blanks(7) +
                                 "ET" + blanks(4) + "YIELD" + blanks(6) + "PET");
  EXPECT_EQ(out[months + 3], blanks(10) + "(MM)" + blanks(5) + "(MM)" + blanks(5) + "(MM)" +
                                 blanks(5) + "(MM)" + blanks(5) + "(MM)" + blanks(5) + "(MM)" +
                                 blanks(3) + "(T/HA)" + blanks(5) + "(MM)");
  EXPECT_EQ(out[months + 4], std::string("    1") + "    30.00" + "    15.00" + "     5.00" +
                                 "     2.00" + "     8.00" + "    10.00" + "     0.03" +
                                 "    15.00");
  EXPECT_EQ(out[months + 15], std::string("   12") + "     0.00" + "     0.00" + "     0.00" +
                                  "     0.00" + "     0.00" + "     0.00" + "     0.00" +
                                  "     0.00");
  EXPECT_EQ(out[months + 16], "");
  EXPECT_EQ(out[months + 17], blanks(4) + " AVE ANNUAL BASIN STRESS DAYS");
  EXPECT_EQ(out[months + 18], blanks(14) + " WATER STRESS DAYS =     5.00");
  EXPECT_EQ(out[months + 19], blanks(14) + " TEMPERATURE STRESS DAYS =     4.00");
  EXPECT_EQ(out[months + 20], blanks(14) + " NITROGEN STRESS DAYS =     3.00");
  EXPECT_EQ(out[months + 21], blanks(14) + " PHOSPHORUS STRESS DAYS =     0.75");

  // Water and sediment budget on its own page.
  const std::size_t budget = find_line(out, blanks(9) + "AVE ANNUAL BASIN VALUES");
  ASSERT_LT(budget + 45, out.size());
  EXPECT_EQ(Lines(out.begin() + static_cast<std::ptrdiff_t>(budget - 6),
                  out.begin() + static_cast<std::ptrdiff_t>(budget)),
            header);
  const std::string t15 = blanks(14), t20 = blanks(19), t25 = blanks(24);
  EXPECT_EQ(out[budget + 1], "");
  EXPECT_EQ(out[budget + 2], t15 + "PRECIP =    800.0 MM");
  EXPECT_EQ(out[budget + 3], t15 + "SNOW FALL =    0.00 MM");
  EXPECT_EQ(out[budget + 15], t15 + "ET =    500.0 MM");
  EXPECT_EQ(out[budget + 16], t15 + "PET =   1200.0MM");
  EXPECT_EQ(out[budget + 18], t15 + "TOTAL SEDIMENT LOADING =     2.000 T/HA");
  EXPECT_EQ(out[budget + 19], t15 + "POND BUDGET");
  EXPECT_EQ(out[budget + 23], t20 + "INFLOW");
  EXPECT_EQ(out[budget + 24], t25 + "WATER =   10.000 MM");
  EXPECT_EQ(out[budget + 25], t25 + "SEDIMENT =    0.150 T/HA");
  EXPECT_EQ(out[budget + 29], t15 + "RESERVOIR BUDGET");
  EXPECT_EQ(out[budget + 30], t20 + "EVAPORATION =    2.000 MM");
  EXPECT_EQ(out[budget + 38], t25 + "SEDIMENT =    0.000 T/HA");
  // The yield losses in F7.3 fields.
  EXPECT_EQ(out[budget + 39], t15 + "YIELD LOSS FROM PONDS");
  EXPECT_EQ(out[budget + 42], t15 + "YIELD LOSS FROM RESERVOIRS");
  EXPECT_EQ(out[budget + 43], t20 + "WATER =   3.000 MM");
  EXPECT_EQ(out[budget + 44], t20 + "SEDIMENT =   0.000 T/HA");
  // No pothole: the nutrient page follows at once.
  EXPECT_EQ(out[budget + 45], "1");

  const std::size_t nutrients = find_line(out, t15 + "NUTRIENTS");
  ASSERT_LT(nutrients + 52, out.size());
  EXPECT_EQ(out[nutrients - 3], t15 + "AVE ANNUAL BASIN VALUES");
  EXPECT_EQ(out[nutrients + 1], t20 + "ORGANIC N =     6.000 (KG/HA)");
  EXPECT_EQ(out[nutrients + 22], t20 + "NO3 IN RAINFALL =     0.000 (KG/HA)");
  EXPECT_EQ(out[nutrients + 23], t20 + "INITIAL NO3 IN SOIL =     123.456 (KG/HA)");
  // 50 kg/ha over 0.4 of the basin and 20 over 0.6.
  EXPECT_EQ(out[nutrients + 24], t20 + "FINAL NO3 IN SOIL =      32.000 (KG/HA)");
  EXPECT_EQ(out[nutrients + 40], t20 + "NO3 EVAP-LAYER 2 TO 1 =    0.000");
  // Bacteria between two empty lines; 10^7 fills its F8.1 field with asterisks.
  EXPECT_EQ(out[nutrients + 41], "");
  EXPECT_EQ(out[nutrients + 42], t20 + "DIE-GRO P Q =  ******** (No/HA)");
  EXPECT_EQ(out[nutrients + 43], t20 + "DIE-GRO LP Q =    1500.0 (No/HA)");
  EXPECT_EQ(out[nutrients + 51], t20 + "BACT LP INCORP =      0.0 (No/HA)");
  EXPECT_EQ(out[nutrients + 52], "");
  EXPECT_EQ(out.size(), nutrients + 53);
}

// The budget, impounded-water, nutrient and bacteria pages, every row with a value of its
// own, as stdaa prints the averaged state it finds: each line written by hand from its
// layout (label, field, unit text).
TEST_F(Stdaa, BasinPagesRowByRow) {
  ModelState& s = *s_;
  s.hru_count = 1;
  s.hru_pothole_hru(1) = 1;  // a pothole HRU: the impounded-water lines are printed
  Array1<real>& bsn = s.out_bsn_aa;
  struct Row {
    integer slot;
    float value;
  };
  const Row slots[] = {
      {1, 812.3f},  {39, 41.5f},   {36, 38.25f},   {37, 2.75f},  {3, 103.5f},  {4, 21.25f},
      {109, 4.5f},  {104, 66.75f}, {105, 12.0f},   {106, 3.25f}, {107, 70.5f}, {6, 195.0f},
      {5, 74.0f},   {7, 488.5f},   {108, 1234.5f}, {38, 1.5f},   {12, 2.625f}, {19, 0.125f},
      {20, 0.25f},  {21, 0.375f},  {22, 10.5f},    {13, 0.5f},   {23, 9.75f},  {14, 0.75f},
      {33, 0.875f}, {15, 0.625f},  {34, 4.5f},     {11, 1.25f},  {40, 1.125f}, {41, 2.125f},
      {42, 3.125f}, {45, 4.125f},  {43, 5.125f},   {46, 6.125f}, {44, 8.125f}, {110, 10.125f},
  };
  for (const Row& r : slots) bsn(r.slot) = r.value;
  const float reservoir[7] = {1.125f, 2.25f, 3.5f, 40.0f, 1.875f, 35.5f, 1.625f};
  for (integer k = 1; k <= 7; ++k) s.out_bsn_res_budget(k) = reservoir[k - 1];
  s.out_bsn_impnd_outflow = 5.5f;
  s.out_bsn_impnd_evap = 1.25f;
  s.out_bsn_impnd_seep = 2.5f;
  s.out_bsn_impnd_rain = 0.875f;
  s.out_bsn_p_leached = 7.125f;
  s.out_bsn_p_uptake = 9.125f;
  s.out_bsn_p_act_to_sol = 11.125f;
  s.out_bsn_p_act_to_sta = 12.125f;
  s.bsn_fert_n = 13.125f;
  s.bsn_fert_p = 14.125f;
  s.out_bsn_n_fixed = 15.125f;
  s.out_bsn_denitrif = 16.125f;
  s.out_bsn_humus_min_n = 17.125f;
  s.out_bsn_act_to_sta_n = 18.125f;
  s.out_bsn_humus_min_p = 19.125f;
  s.out_bsn_minn_fresh = 20.125f;
  s.out_bsn_minp_fresh = 21.125f;
  s.out_bsn_no3_rain = 22.125f;
  s.out_bsn_init_no3 = 1023.125f;
  s.out_bsn_final_no3 = 1024.125f;
  s.out_bsn_init_orgn = 1025.125f;
  s.out_bsn_final_orgn = 1026.125f;
  s.out_bsn_init_minp = 1027.125f;
  s.out_bsn_final_minp = 1028.125f;
  s.out_bsn_init_orgp = 1029.125f;
  s.out_bsn_final_orgp = 1030.125f;
  s.bsn_fert_no3 = 31.125f;
  s.bsn_fert_nh4 = 32.125f;
  s.bsn_fert_orgn = 33.125f;
  s.bsn_fert_minp = 34.125f;
  s.bsn_fert_orgp = 35.125f;
  s.bsn_yield_n = 36.125f;
  s.bsn_yield_p = 37.125f;
  s.out_bsn_volat = 38.125f;
  s.out_bsn_nitrif = 39.125f;
  s.out_bsn_no3_evap_up = 40.125f;
  s.out_bsn_bactp_dieoff_sol = 101.5f;
  s.out_bsn_bactlp_dieoff_sol = 102.5f;
  s.out_bsn_bactp_dieoff_sed = 103.5f;
  s.out_bsn_bactlp_dieoff_sed = 104.5f;
  s.out_bsn_bactp_runoff = 105.5f;
  s.out_bsn_bactlp_runoff = 106.5f;
  s.out_bsn_bactp_sed = 107.5f;
  s.out_bsn_bactlp_sed = 108.5f;
  s.out_bsn_bactp_incorp = 109.5f;
  s.out_bsn_bactlp_incorp = 110.5f;

  open_output_files(s);
  stdaa(s);
  s.units.close_all();
  const Lines out = lines_of("output.std");

  const std::string t10 = blanks(9), t15 = blanks(14), t20 = blanks(19), t25 = blanks(24);
  Lines expected = page_header();
  expected.insert(expected.end(),
                  {
                      t10 + "AVE ANNUAL BASIN VALUES",
                      "",
                      t15 + "PRECIP =    812.3 MM",
                      t15 + "SNOW FALL =   41.50 MM",
                      t15 + "SNOW MELT =    38.25 MM",
                      t15 + "SUBLIMATION =     2.75 MM",
                      t15 + "SURFACE RUNOFF Q =   103.50 MM",
                      t15 + "LATERAL SOIL Q =   21.25 MM",
                      t15 + "TILE Q =     4.50 MM",
                      t15 + "GROUNDWATER (SHAL AQ) Q =    66.75 MM",
                      t15 + "REVAP (SHAL AQ => SOIL/PLANTS) =   12.00 MM",
                      t15 + "DEEP AQ RECHARGE =     3.25 MM",
                      t15 + "TOTAL AQ RECHARGE =   70.50 MM",
                      t15 + "TOTAL WATER YLD =   195.00 MM",
                      t15 + "PERCOLATION OUT OF SOIL =   74.00 MM",
                      t15 + "ET =    488.5 MM",
                      t15 + "PET =   1234.5MM",
                      t15 + "TRANSMISSION LOSSES =     1.50 MM",
                      t15 + "TOTAL SEDIMENT LOADING =     2.625 T/HA",
                      t15 + "POND BUDGET",
                      t20 + "EVAPORATION =    0.125 MM",
                      t20 + "SEEPAGE =    0.250 MM",
                      t20 + "RAINFALL ON POOL =   0.375 MM",
                      t20 + "INFLOW",
                      t25 + "WATER =   10.500 MM",
                      t25 + "SEDIMENT =    0.500 T/HA",
                      t20 + "OUTFLOW",
                      t25 + "WATER =    9.750 MM",
                      t25 + "SEDIMENT =    0.750 T/HA",
                      t15 + "RESERVOIR BUDGET",
                      t20 + "EVAPORATION =    1.125 MM",
                      t20 + "SEEPAGE =    2.250 MM",
                      t20 + "RAINFALL ON RESERVOIR =    3.500 MM",
                      t20 + "INFLOW",
                      t25 + "WATER =   40.000 MM",
                      t25 + "SEDIMENT =    1.875 T/HA",
                      t20 + "OUTFLOW",
                      t25 + "WATER =   35.500 MM",
                      t25 + "SEDIMENT =    1.625 T/HA",
                      // Yield losses in F7.3 fields.
                      t15 + "YIELD LOSS FROM PONDS",
                      t20 + "WATER =   0.875 MM",
                      t20 + "SEDIMENT =   0.625 T/HA",
                      t15 + "YIELD LOSS FROM RESERVOIRS",
                      t20 + "WATER =   4.500 MM",
                      t20 + "SEDIMENT =   1.250 T/HA",
                      t15 + "OUTFLOW FROM IMPOUNDED WATER =     5.500 (MM)",
                      t15 + "EVAPORATION FROM IMPOUNDED WATER =     1.250 (MM)",
                      t15 + "SEEPAGE INTO SOIL FROM IMPOUNDED WATER =    2.500 (MM)",
                      t15 + "RAINFALL ON IMPOUNDED WATER =    0.875 (MM)",
                  });
  const Lines header = page_header();
  expected.insert(expected.end(), header.begin(), header.end());
  const std::string kgha = " (KG/HA)";
  expected.insert(expected.end(), {
                                      t15 + "AVE ANNUAL BASIN VALUES",
                                      "",
                                      "",
                                      t15 + "NUTRIENTS",
                                      t20 + "ORGANIC N =     1.125" + kgha,
                                      t20 + "ORGANIC P =     2.125" + kgha,
                                      t20 + "NO3 YIELD (SQ) =     3.125" + kgha,
                                      t20 + "NO3 YIELD (SSQ) =    4.125" + kgha,
                                      t20 + "SOL P YIELD =    5.125" + kgha,
                                      t20 + "NO3 LEACHED =     6.125" + kgha,
                                      t20 + "P LEACHED =     7.125" + kgha,
                                      t20 + "N UPTAKE =     8.125" + kgha,
                                      t20 + "P UPTAKE =    9.125" + kgha,
                                      t20 + "NO3 YIELD (GWQ) =    10.125" + kgha,
                                      t20 + "ACTIVE TO SOLUTION P FLOW =    11.125" + kgha,
                                      t20 + "ACTIVE TO STABLE P FLOW =    12.125" + kgha,
                                      t20 + "N FERTILIZER APPLIED =   13.125" + kgha,
                                      t20 + "P FERTILIZER APPLIED =   14.125" + kgha,
                                      t20 + "N FIXATION =   15.125" + kgha,
                                      t20 + "DENITRIFICATION =   16.125" + kgha,
                                      t20 + "HUMUS MIN ON ACTIVE ORG N =    17.125" + kgha,
                                      t20 + "ACTIVE TO STABLE ORG N =    18.125" + kgha,
                                      t20 + "HUMUS MIN ON ACTIVE ORG P =   19.125" + kgha,
                                      t20 + "MIN FROM FRESH ORG N =   20.125" + kgha,
                                      t20 + "MIN FROM FRESH ORG P =   21.125" + kgha,
                                      t20 + "NO3 IN RAINFALL =    22.125" + kgha,
                                      // The soil stocks in F10.3 fields.
                                      t20 + "INITIAL NO3 IN SOIL =    1023.125" + kgha,
                                      t20 + "FINAL NO3 IN SOIL =    1024.125" + kgha,
                                      t20 + "INITIAL ORG N IN SOIL =    1025.125" + kgha,
                                      t20 + "FINAL ORG N IN SOIL =    1026.125" + kgha,
                                      t20 + "INITIAL MIN P IN SOIL =    1027.125" + kgha,
                                      t20 + "FINAL MIN P IN SOIL =    1028.125" + kgha,
                                      t20 + "INITIAL ORG P IN SOIL =    1029.125" + kgha,
                                      t20 + "FINAL ORG P IN SOIL =    1030.125" + kgha,
                                      t20 + "NO3 IN FERT =    31.125" + kgha,
                                      t20 + "AMMONIA IN FERT =    32.125" + kgha,
                                      t20 + "ORG N IN FERT =    33.125" + kgha,
                                      t20 + "MINERAL P IN FERT =    34.125" + kgha,
                                      t20 + "ORG P IN FERT =    35.125" + kgha,
                                      t20 + "N REMOVED IN YIELD =    36.125" + kgha,
                                      t20 + "P REMOVED IN YIELD =    37.125" + kgha,
                                      t20 + "AMMONIA VOLATILIZATION =    38.125" + kgha,
                                      t20 + "AMMONIA NITRIFICATION =   39.125" + kgha,
                                      t20 + "NO3 EVAP-LAYER 2 TO 1 =   40.125",
                                      // Bacteria between two empty lines.
                                      "",
                                      t20 + "DIE-GRO P Q =     101.5 (No/HA)",
                                      t20 + "DIE-GRO LP Q =     102.5 (No/HA)",
                                      t20 + "DIE-GRO P SED =    103.5 (No/HA)",
                                      t20 + "DIE-GRO LP SED =    104.5 (No/HA)",
                                      t20 + "BACT P RUNOFF =    105.5 (No/HA)",
                                      t20 + "BACT LP RUNOFF =    106.5 (No/HA)",
                                      t20 + "BACT P SEDIMENT =    107.5 (No/HA)",
                                      t20 + "BACT LP SEDIMENT =    108.5 (No/HA)",
                                      t20 + "BACT P INCORP =    109.5 (No/HA)",
                                      t20 + "BACT LP INCORP =    110.5 (No/HA)",
                                      "",
                                  });
  // From the header of the water page to the end of the file.
  const std::size_t budget = find_line(out, t10 + "AVE ANNUAL BASIN VALUES");
  ASSERT_GE(budget, 6u);
  ASSERT_LT(budget, out.size());
  const Lines tail(out.begin() + static_cast<std::ptrdiff_t>(budget - 6), out.end());
  ASSERT_EQ(tail.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(tail[i], expected[i]) << i;
}

// A crop number outside the plant table (none in the slot, beyond its end, negative, or a
// slot outside the schedule) prints "NOCR" in the crop and the HRU statistics tables.
TEST_F(Stdaa, CropOutsideThePlantTableIsNocr) {
  struct Case {
    const char* what;
    integer plant, rot_year, crop_index;
  };
  const Case cases[] = {
      {"no plant in the slot", 0, 1, 1},
      {"beyond the table", 251, 1, 1},
      {"negative", -3, 1, 1},
      {"crop slot outside the schedule", 2, 1, 3},
      {"rotation year 0", 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    ModelState& s = *s_;
    s.hru_count = 1;
    s.hru_rotation_years(1) = 1;
    s.hru_rot_year(1) = c.rot_year;
    s.hru_crop_index(1) = c.crop_index;
    s.sched_plant_code(1, 1, 1) = c.plant;
    s.hru_soil_name(1) = "TAMA";
    s.hru_subbasin(1) = 1;
    s.hru_area_km2(1) = 2.0f;
    const Lines out = run();
    EXPECT_NE(
        find_line(out, crop_line("NOCR", 1, 1, {"     0.0", "     0.0", "     0.0", "     0.0"})),
        out.size());
    EXPECT_NE(find_prefix(out, "     1   1 NOCRTAMA    .200E+01    0.00"), out.size());
  }
}

TEST_F(Stdaa, OptionalBlocks) {
  ModelState& s = *s_;
  // No irrigation at all: no irrigation heading. No rotation years: no crop lines. A pothole:
  // the impounded-water lines after the yield losses.
  s.hru_pothole_hru(2) = 2;
  s.out_bsn_impnd_outflow = 3.0f + 5.0f;
  s.out_bsn_impnd_rain = 0.5f;
  const Lines out = run();
  EXPECT_EQ(find_prefix(out, blanks(20) + "IRRIGATION"), out.size());
  EXPECT_EQ(out[8], "1");  // the crop page right after "FINAL VALUES" and its empty line
  // HRUs without rotation years have no crop line: the four heading lines and the empty line
  // after them, then the empty line before the HRU statistics.
  ASSERT_GT(out.size(), 20u);
  EXPECT_EQ(out[14], blanks(41) + "Average Crop Values");
  EXPECT_EQ(out[18] + out[19], "");
  EXPECT_EQ(out[20], blanks(4) + "HRU STATISTICS");
  const std::size_t losses = find_line(out, blanks(14) + "YIELD LOSS FROM RESERVOIRS");
  ASSERT_LT(losses + 6, out.size());
  EXPECT_EQ(out[losses + 3], blanks(14) + "OUTFLOW FROM IMPOUNDED WATER =     4.000 (MM)");
  EXPECT_EQ(out[losses + 5], blanks(14) + "SEEPAGE INTO SOIL FROM IMPOUNDED WATER =    0.000 (MM)");
  EXPECT_EQ(out[losses + 6], blanks(14) + "RAINFALL ON IMPOUNDED WATER =    0.250 (MM)");
}

// The pass decides the file: the first pass output.std, the second pass of a second-output
// run output2.std, a later forecast pass none.
TEST_F(Stdaa, TargetFileOfThePass) {
  struct Case {
    integer run, second_output;
    bool in_std, in_std2;
  };
  const Case cases[] = {{1, 0, true, false}, {2, 1, false, true}, {2, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run * 10 + c.second_output);
    testing::TempBasinDir dir;
    s_->current_run = c.run;
    s_->second_output_flag = c.second_output;
    run();
    const Lines std1 = lines_of("output.std"), std2 = lines_of("output2.std");
    EXPECT_EQ(find_line(std1, blanks(4) + "FINAL VALUES") < std1.size(), c.in_std);
    EXPECT_EQ(find_line(std2, blanks(4) + "FINAL VALUES") < std2.size(), c.in_std2);
  }
}

// A crop slot's yield and biomass are averaged over its harvests (a kill counts as one);
// a slot never harvested shows what it gathered. Pasture in slot 1, grazed 10 days at 30 kg/ha
// eaten and 5 kg/ha trampled a day and never harvested, gathered 350 kg/ha of yield (grazing
// adds no biomass); hay in slot 2, cut twice for 4000 and 5000 kg/ha of yield from 5500 and
// 6500 kg/ha of biomass, averages 4500 and 6000 kg/ha. An untouched slot shows 0.
TEST_F(Stdaa, CropValuesPerHarvestOrTheSumOfASlotNeverHarvested) {
  ModelState& s = *s_;
  s.hru_count = 1;
  s.hru_rotation_years(1) = 2;
  s.hru_rot_year(1) = 1;
  s.hru_crop_index(1) = 1;
  s.sched_plant_code(1, 1, 1) = 1;
  s.sched_yield_sum(1, 1, 1) = 10.0f * (30.0f + 5.0f);
  s.sched_yield_sum(1, 2, 1) = 4000.0f + 5000.0f;
  s.sched_bio_sum(1, 2, 1) = 5500.0f + 6500.0f;
  s.sched_harvest_count(1, 2, 1) = 2;
  const Lines out = run();
  testing::expect_values({
      {"grazed slot", s.out_hru_crop_yld(1, 1, 1), 350.0},
      {"grazed slot biomass", s.out_hru_crop_bio(1, 1, 1), 0.0},
      {"cut slot", s.out_hru_crop_yld(1, 2, 1), 4500.0},
      {"cut slot biomass", s.out_hru_crop_bio(1, 2, 1), 6000.0},
      {"untouched slot", s.out_hru_crop_yld(2, 1, 1), 0.0},
  });
  for (const std::string& line :
       {crop_line("AGRL", 1, 1, {"   350.0", "     0.0", "  4500.0", "  6000.0"}),
        crop_line("AGRL", 1, 2, {"     0.0", "     0.0", "     0.0", "     0.0"})})
    EXPECT_NE(find_line(out, line), out.size()) << line;
}

// The crop lines hold one pair per crop of a rotation year, at most three; the heading
// names three crops whatever the count.
class StdaaCrops : public Stdaa, public ::testing::WithParamInterface<integer> {
 protected:
  StdaaCrops() : Stdaa(GetParam()) {}
};

TEST_P(StdaaCrops, OnePairPerCropUpToThree) {
  ModelState& s = *s_;
  const integer crops = GetParam();
  s.hru_count = 1;
  s.hru_rotation_years(1) = 1;
  s.hru_rot_year(1) = 1;
  s.hru_crop_index(1) = 1;
  s.sched_plant_code(1, 1, 1) = 1;
  for (integer l = 1; l <= crops; ++l) {
    s.sched_yield_sum(1, l, 1) = 100.0f * static_cast<float>(l);
    s.sched_harvest_count(1, l, 1) = 1;
  }
  const Lines out = run();
  std::string line = crop_line("AGRL", 1, 1, {});
  const char* yields[] = {"   100.0", "   200.0", "   300.0"};
  for (integer l = 1; l <= std::min(crops, 3); ++l)
    line += std::string(l > 1 ? "  " : "") + yields[l - 1] + "  " + "     0.0";
  EXPECT_NE(find_line(out, line), out.size()) << line;
  EXPECT_NE(find_line(out, blanks(26) + "Crop 1" + blanks(15) + "Crop 2" + blanks(15) + "Crop 3"),
            out.size());
}

INSTANTIATE_TEST_SUITE_P(CropsPerYear, StdaaCrops, ::testing::Values(1, 2, 4));

}  // namespace
}  // namespace vorn
