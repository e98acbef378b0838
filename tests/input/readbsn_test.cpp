// The basin parameter file: every line, the defaults, the derived values, the optional
// tail, and the errors that stop the run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "tests/input/basinwide_support.hpp"

namespace vorn {
namespace {

using testing::Expected;
using testing::TempBasinDir;

// Runs readbsn on a basin.bsn built from the fixture's lines and checks what it leaves behind:
// fields of the state, open units, warnings in input.std or the message that stops the run. A test
// usually edits the lines by number, joins them and passes the text to read(), which writes the
// file, opens it, sets the time step and calls the reader. GoogleTest builds a new fixture object
// for each test, so nothing carries over between tests. Inside a loop of cases, s has to be
// replaced by a fresh small_state first, and open_input_std has to come before read() where
// warnings are checked.
class BasinFile : public ::testing::Test {
 protected:
  // Writes text as basin.bsn, opens it on unit 103 as readfile leaves it, and reads it.
  // readfile has also read the rainfall time step: an hour unless a test changes it.
  void read(const std::string& text) {
    dir.write("basin.bsn", text);
    s->units.open_read(103, "basin.bsn");
    s->step_minutes = step_minutes;
    // Whole steps in a day by integer division: 60 minutes give 24, 1440 give 1 and 1441 give 0. A
    // step of 0 or less is also given 0 steps, which keeps the division from running on zero. The
    // test of the runoff options relies on these zeros.
    s->steps_per_day = step_minutes > 0 ? 1440 / step_minutes : 0;
    readbsn(*s);
  }
  // The fixture with line n (1-based) replaced.
  std::vector<std::string> with_line(int n, const std::string& text) const {
    // The edit is made on a copy, so the member lines stays the plain fixture for the next case of
    // a loop. Replacing a line keeps the line count, so the values after it stay on the numbers
    // that the messages name.
    std::vector<std::string> l = lines;
    l[static_cast<std::size_t>(n - 1)] = text;
    return l;
  }

  // Members are destroyed in reverse order, so the directory, declared first, outlives the state.
  // That matters because the state can still hold the water-quality file open on unit 101 when a
  // test ends.
  TempBasinDir dir;
  // Kept in the fixture and not only in the state: read() copies it into whatever state s points
  // to, so a test may replace s before or after changing the step.
  integer step_minutes = 60;
  std::unique_ptr<ModelState> s = testing::small_state();
  std::vector<std::string> lines = testing::fixture_lines("basin.bsn");
};

// The other tests edit the fixture by line number: its lines hold, where the layout puts
// them, the values read from them.
TEST_F(BasinFile, FixtureIsReadFromItsFirstValueLineToItsLast) {
  // An assertion that ends the test: with another number of lines, the line-by-line expectations
  // below would compare values from shifted places.
  ASSERT_EQ(lines.size(), 85u);
  read(testing::join_lines(lines));
  EXPECT_FLOAT_EQ(s->bsn_snowfall_temp, -1.5f);         // line 4, the first value: "-1.500"
  EXPECT_FLOAT_EQ(s->bsn_snow_cover_50, 0.3f);          // line 10: "0.300"
  // The name is compared with its trailing blanks: 7 characters of text and 6 blanks fill a field
  // of 13.
  EXPECT_EQ(s->pet_file_name.view(), "pet.dat      ");  // line 12: "PET.DAT"
  EXPECT_FLOAT_EQ(s->bsn_surlag, 2.5f);                 // line 20: "2.500"
  EXPECT_EQ(s->halfhour_rain_code, 1);                  // line 56: "   1" in columns 1-4
  EXPECT_EQ(s->units.in(101).name(), "water.wwq");      // line 64: "WATER.WWQ"
  EXPECT_FLOAT_EQ(s->bsn_cn_frozen_coef, 0.001f);       // line 85, the last: "0.001"
}

TEST_F(BasinFile, EveryLineIsReadAndValuesOfZeroOrLessTakeTheirDefaults) {
  // Has to come before the read, so that the check for an empty text at the end covers whatever
  // the reader reports.
  testing::open_input_std(*s);
  read(testing::join_lines(lines));
  const ModelState& m = *s;
  testing::expect_values({
      {"bsn_snowfall_temp (no default: -1.5 stays)", m.bsn_snowfall_temp, -1.5},
      {"bsn_snowmelt_temp", m.bsn_snowmelt_temp, 0.5},
      {"bsn_melt_factor_max (-1 read)", m.bsn_melt_factor_max, 4.5},
      {"bsn_melt_factor_min", m.bsn_melt_factor_min, 2.5},
      {"bsn_snowpack_temp_lag (0 read)", m.bsn_snowpack_temp_lag, 1.0},
      {"bsn_snow_cover_max", m.bsn_snow_cover_max, 25.0},
      {"bsn_snow_cover_50", m.bsn_snow_cover_50, 0.3},
      {"pet_method", m.pet_method, 2},
      {"bsn_evap_lai_limit (0 read)", m.bsn_evap_lai_limit, 3.0},
      {"bsn_init_sw_fraction", m.bsn_init_sw_fraction, 0.75},
      {"rain_runoff_route_opt", m.rain_runoff_route_opt, 1},
      {"crack_flow_code", m.crack_flow_code, 1},
      {"bsn_surlag", m.bsn_surlag, 2.5},
      {"bsn_peak_rate_adj (0 read)", m.bsn_peak_rate_adj, 1.0},
      {"bsn_ch_peak_rate_adj", m.bsn_ch_peak_rate_adj, 1.2},
      {"bsn_sed_transport_coef", m.bsn_sed_transport_coef, 0.0002},
      {"bsn_sed_transport_exp", m.bsn_sed_transport_exp, 1.5},
      {"bsn_rain_no3_conc", m.bsn_rain_no3_conc, 1.5},
      {"bsn_humus_min_rate", m.bsn_humus_min_rate, 0.0005},
      {"bsn_n_uptake_dist (0 read)", m.bsn_n_uptake_dist, 20.0},
      {"bsn_p_uptake_dist", m.bsn_p_uptake_dist, 10.0},
      {"bsn_nitrate_perc_coef", m.bsn_nitrate_perc_coef, 0.3},
      {"bsn_p_perc_coef", m.bsn_p_perc_coef, 12.0},
      {"bsn_p_partition_coef", m.bsn_p_partition_coef, 150.0},
      {"bsn_p_avail_index", m.bsn_p_avail_index, 0.5},
      {"bsn_residue_decomp_coef", m.bsn_residue_decomp_coef, 0.04},
      {"bsn_pest_perc_coef", m.bsn_pest_perc_coef, 0.6},
      {"subbasin_wq_code", m.subbasin_wq_code, 1},
      {"bsn_bact_p_die_sol", m.bsn_bact_p_die_sol, 0.04},
      {"bsn_bact_p_grow_sol", m.bsn_bact_p_grow_sol, 0.01},
      {"bsn_bact_lp_die_sol", m.bsn_bact_lp_die_sol, 0.4},
      {"bsn_bact_lp_grow_sol", m.bsn_bact_lp_grow_sol, 0.1},
      {"bsn_bact_p_die_sorb", m.bsn_bact_p_die_sorb, 0.03},
      {"bsn_bact_p_grow_sorb", m.bsn_bact_p_grow_sorb, 0.005},
      {"bsn_bact_lp_die_sorb", m.bsn_bact_lp_die_sorb, 0.3},
      {"bsn_bact_lp_grow_sorb", m.bsn_bact_lp_grow_sorb, 0.02},
      {"bsn_bact_partition_coef (-5 read)", m.bsn_bact_partition_coef, 75.0},
      {"bsn_bact_temp_adj", m.bsn_bact_temp_adj, 1.05},
      {"bsn_bact_p_washoff", m.bsn_bact_p_washoff, 0.6},
      {"bsn_bact_lp_washoff", m.bsn_bact_lp_washoff, 0.4},
      {"bsn_bact_p_die_fol", m.bsn_bact_p_die_fol, 0.05},
      {"bsn_bact_p_grow_fol", m.bsn_bact_p_grow_fol, 0.01},
      {"bsn_bact_lp_die_fol", m.bsn_bact_lp_die_fol, 0.5},
      {"bsn_bact_lp_grow_fol", m.bsn_bact_lp_grow_fol, 0.0},
      {"halfhour_rain_code (columns 1-4)", m.halfhour_rain_code, 1},
      {"routing_method", m.routing_method, 1},
      {"bsn_msk_co1", m.bsn_msk_co1, 0.6},
      {"bsn_msk_co2", m.bsn_msk_co2, 0.4},
      {"bsn_msk_x (0 read)", m.bsn_msk_x, 0.2},
      {"channel_degradation_code", m.channel_degradation_code, 1},
      {"instream_wq_code", m.instream_wq_code, 2},
      {"bsn_trans_loss_deep_frac", m.bsn_trans_loss_deep_frac, 0.1},
      {"bsn_reach_evap_coef (0 read)", m.bsn_reach_evap_coef, 1.0},
      {"bsn_routed_pst", m.bsn_routed_pst, 2},
      {"cn_method", m.cn_method, 1},
      {"bsn_cn_coef", m.bsn_cn_coef, 0.8},
      {"bsn_denit_rate_coef (0 read)", m.bsn_denit_rate_coef, 1.4},
      {"bsn_denit_sw_threshold", m.bsn_denit_sw_threshold, 1.05},
      {"bsn_bact_active_frac (0.000001 read)", m.bsn_bact_active_frac, 0.15},
      {"bsn_bact_perc_coef (0 read)", m.bsn_bact_perc_coef, 10.0},
      {"bsn_bact_lp_min_loss (-0.5 read)", m.bsn_bact_lp_min_loss, 0.0},
      {"bsn_bact_p_min_loss", m.bsn_bact_p_min_loss, 2.0},
      {"bsn_bact_lp_die_rch", m.bsn_bact_lp_die_rch, 0.45},
      {"bsn_bact_p_die_rch", m.bsn_bact_p_die_rch, 0.035},
      {"bsn_bact_lp_die_res", m.bsn_bact_lp_die_res, 0.4},
      {"bsn_bact_p_die_res", m.bsn_bact_p_die_res, 0.03},
      {"bsn_uh_basetime_adj", m.bsn_uh_basetime_adj, 1.5},
      {"bsn_depth_impervious", m.bsn_depth_impervious, 2500.0},
      {"line 82", m.bsn_line82_value, 1.0},
      {"line 83", m.bsn_line83_value, 2.0},
      {"line 84", m.bsn_line84_value, 3.0},
      {"bsn_cn_frozen_coef", m.bsn_cn_frozen_coef, 0.001},
  });
  // Taking a default is not reported, although several lines of the fixture hold 0 or negative
  // values. The in-stream code 2 is quiet as well because the fixture's runoff option is 1; with
  // option 3 the same code would add a warning here.
  EXPECT_EQ(testing::input_std_text(*s), "");
}

TEST_F(BasinFile, DerivedValuesUseTheDefaultedInputs) {
  read(testing::join_lines(lines));
  const ModelState& m = *s;
  // The normalisers show that the defaults are applied before the derived values are computed. Had
  // the nitrogen distribution still been the 0 read from the file, 1 - exp(-0) would be 0, and the
  // uptake share divides by this value. The net bacteria rates are die-off minus growth.
  testing::expect_values({
      {"bsn_water_uptake_dist", m.bsn_water_uptake_dist, 10.0},
      {"bsn_water_uptake_norm = 1 - exp(-10)", m.bsn_water_uptake_norm, 0.9999546},
      // The N distribution was read as 0: its default 20 gives 1 - exp(-20).
      {"bsn_n_uptake_norm = 1 - exp(-20)", m.bsn_n_uptake_norm, 0.999999998},
      {"bsn_p_uptake_norm = 1 - exp(-10)", m.bsn_p_uptake_norm, 0.9999546},
      {"bsn_bact_p_net_fol = 0.05 - 0.01", m.bsn_bact_p_net_fol, 0.04},
      {"bsn_bact_lp_net_fol = 0.5 - 0", m.bsn_bact_lp_net_fol, 0.5},
      {"bsn_bact_p_net_sol = 0.04 - 0.01", m.bsn_bact_p_net_sol, 0.03},
      {"bsn_bact_lp_net_sol = 0.4 - 0.1", m.bsn_bact_lp_net_sol, 0.3},
      {"bsn_bact_p_net_sorb = 0.03 - 0.005", m.bsn_bact_p_net_sorb, 0.025},
      {"bsn_bact_lp_net_sorb = 0.3 - 0.02", m.bsn_bact_lp_net_sorb, 0.28},
      {"bsn_active_n_frac", m.bsn_active_n_frac, 0.02},
  });
  // Snow cover x / (x + exp(c1 - c2 x)) through (0.3, 0.5) and (0.95, 0.95):
  // c2 = (ln 0.3 - ln 0.05) / 0.65 = ln 6 / 0.65, c1 = ln 0.3 + 0.3 c2.
  EXPECT_NEAR(m.bsn_snow_cover_shape2, 2.7565530, 1e-5);
  // Solving cover = x / (x + exp(c1 - c2 x)) for the exponent gives c1 - c2 x = ln(x / cover - x).
  // At (0.3, 0.5) that is ln 0.3, and at (0.95, 0.95) it is ln 0.05. Subtracting the two leaves c2
  // times 0.65, so c2 = 1.791759 / 0.65, and c1 = -1.203973 + 0.826966.
  EXPECT_NEAR(m.bsn_snow_cover_shape1, -0.3770069, 1e-5);
  const auto cover = [&m](double x) {
    return x / (x + std::exp(m.bsn_snow_cover_shape1 - m.bsn_snow_cover_shape2 * x));
  };
  // Putting the stored coefficients back into the curve checks them as a pair, independently of
  // the figures worked out by hand above.
  EXPECT_NEAR(cover(0.3), 0.5, 1e-5);
  EXPECT_NEAR(cover(0.95), 0.95, 1e-5);
}

// The curve has to be fitted to the default 0.5 and not to the 0 in the file, whose logarithm does
// not exist. With 0.5, c2 = (ln 0.5 - ln 0.05) / 0.45 = 5.11686 and c1 = ln 0.5 + 0.5 c2 =
// 1.86528. At x = 0.95 the exponential is then 0.05, and 0.95 / (0.95 + 0.05) gives the second
// point.
TEST_F(BasinFile, DefaultHalfCoverPointGivesTheCurveThroughHalfAndNinetyFivePercent) {
  read(testing::join_lines(with_line(10, "0.0    | half cover point: default 0.5")));
  EXPECT_FLOAT_EQ(s->bsn_snow_cover_50, 0.5f);
  const auto cover = [this](double x) {
    return x / (x + std::exp(s->bsn_snow_cover_shape1 - s->bsn_snow_cover_shape2 * x));
  };
  EXPECT_NEAR(cover(0.5), 0.5, 1e-5);
  EXPECT_NEAR(cover(0.95), 0.95, 1e-5);
}

TEST_F(BasinFile, CompensationFactorsGoToEveryHru) {
  read(testing::join_lines(lines));
  // The basin file holds one value of each factor, which the reader spreads over the HRUs. The
  // extent is asserted first because the loop below indexes from 1 to 3 and would otherwise run
  // past a shorter array.
  ASSERT_EQ(s->hru_soil_evap_comp.extent(), 3);
  for (integer j = 1; j <= 3; ++j) {
    EXPECT_FLOAT_EQ(s->hru_soil_evap_comp(j), 0.85f) << "HRU " << j;
    EXPECT_FLOAT_EQ(s->hru_plant_uptake_comp(j), 0.9f) << "HRU " << j;
  }
}

TEST_F(BasinFile, NamesAreLowerCasedAndTheWaterQualityFileIsLeftOpenOnUnit101) {
  read(testing::join_lines(lines));
  EXPECT_EQ(s->pet_file_name.view(), "pet.dat      ");
  ASSERT_TRUE(s->units.is_open_for_read(101));
  EXPECT_EQ(s->units.in(101).name(), "water.wwq");
  // The reader closes its own unit when it is done, while unit 101 stays open for readwwq, which
  // reads from it next.
  EXPECT_FALSE(s->units.is_open(103));
}

TEST_F(BasinFile, BlankWaterQualityNameLeavesUnit101Closed) {
  // Whatever was on unit 101 before ("file.cio") is not read as the water-quality file.
  dir.write("file.cio", "master\n");
  // Unit 101 is opened on purpose before the read: starting from a closed unit, the test could not
  // tell a reader that closes it from one that leaves it alone.
  s->units.open_read(101, "file.cio");
  read(testing::join_lines(with_line(64, "")));
  EXPECT_FALSE(s->units.is_open(101));
  EXPECT_TRUE(s->pet_file_name.view() == "pet.dat      ");
}

TEST_F(BasinFile, BlankLineBeforeAValueDoesNotSatisfyTheRead) {
  std::vector<std::string> l = lines;
  // Index 19 is the 20th line, so the file grows to 86 lines and the values from there on sit one
  // line lower. The value before the end of the file is checked too, to show that the shift
  // carries through without losing a line.
  l.insert(l.begin() + 19, "");  // before line 20
  read(testing::join_lines(l));
  EXPECT_FLOAT_EQ(s->bsn_surlag, 2.5f);
  EXPECT_FLOAT_EQ(s->bsn_ch_peak_rate_adj, 1.2f);
  EXPECT_FLOAT_EQ(s->bsn_cn_frozen_coef, 0.001f);
}

// The optional tail, lines 73-85: what a file that ends early leaves.
TEST_F(BasinFile, FileEndingEarlyKeepsStartingValuesOfTheTailBeforeTheDefaults) {
  struct Case {
    int lines_kept;
    double bact_perc, lp_min_loss, p_min_loss, lp_die_rch, p_die_rch, uh_basetime, depth, frozen;
  };
  const std::vector<Case> cases = {
      {72, 10.0, 0.0, 0.0, 0.0, 0.0, 0.0, 6000.0, 0.000862},
      {74, 10.0, 0.0, 0.0, 0.0, 0.0, 0.0, 6000.0, 0.000862},
      {76, 10.0, 0.0, 2.0, 0.45, 0.0, 0.0, 6000.0, 0.000862},
      {81, 10.0, 0.0, 2.0, 0.45, 0.035, 1.5, 2500.0, 0.000862},
      {84, 10.0, 0.0, 2.0, 0.45, 0.035, 1.5, 2500.0, 0.000862},
      {85, 10.0, 0.0, 2.0, 0.45, 0.035, 1.5, 2500.0, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("file of " + std::to_string(c.lines_kept) + " lines");
    // A fresh state drops the values and open units of the longer or shorter file before it.
    // Otherwise a tail value could be left over from another case and hide a wrong starting value.
    s = testing::small_state();
    testing::open_input_std(*s);
    read(testing::join_lines(lines, c.lines_kept));
    testing::expect_values({
        {"bsn_bact_perc_coef", s->bsn_bact_perc_coef, c.bact_perc},
        {"bsn_bact_lp_min_loss", s->bsn_bact_lp_min_loss, c.lp_min_loss},
        {"bsn_bact_p_min_loss", s->bsn_bact_p_min_loss, c.p_min_loss},
        {"bsn_bact_lp_die_rch", s->bsn_bact_lp_die_rch, c.lp_die_rch},
        {"bsn_bact_p_die_rch", s->bsn_bact_p_die_rch, c.p_die_rch},
        {"bsn_uh_basetime_adj", s->bsn_uh_basetime_adj, c.uh_basetime},
        {"bsn_depth_impervious", s->bsn_depth_impervious, c.depth},
        {"bsn_cn_frozen_coef", s->bsn_cn_frozen_coef, c.frozen},
    });
    // An early end is quiet, and the required part was all read.
    EXPECT_EQ(testing::input_std_text(*s), "");
    EXPECT_FLOAT_EQ(s->bsn_bact_active_frac, 0.15f);
    EXPECT_TRUE(s->units.is_open_for_read(101));
  }
}

TEST_F(BasinFile, FrozenSoilCoefficientOfAnEarlierReadingIsNotKept) {
  // Nothing but the reader gives this optional value its starting value: a calibration
  // change of the previous run must not survive a rerun of a file without line 85.
  s->bsn_cn_frozen_coef = 0.5f;
  read(testing::join_lines(lines, 80));
  EXPECT_FLOAT_EQ(s->bsn_cn_frozen_coef, 0.000862f);
}

TEST_F(BasinFile, UnreadableTailValueIsSkippedReportedAndReadingGoesOn) {
  testing::open_input_std(*s);
  // The number is refused as a whole: "2.0x" is not read as 2.0, the value the fixture has on this
  // line. In the required lines an unreadable value stops the run instead, but in the optional
  // tail it costs that one value.
  read(testing::join_lines(with_line(75, "2.0x    | typed wrongly")));
  EXPECT_FLOAT_EQ(s->bsn_bact_p_min_loss, 0.0f);   // kept 0, then the rule
  EXPECT_FLOAT_EQ(s->bsn_bact_lp_die_rch, 0.45f);  // line 76 still read
  EXPECT_FLOAT_EQ(s->bsn_cn_frozen_coef, 0.001f);
  const std::string warnings = testing::input_std_text(*s);
  // The whole text is compared, so a second warning, for instance from lines read out of step
  // afterwards, would fail the test.
  EXPECT_EQ(warnings,
            " WARNING: basin.bsn line 75: expected a number for bsn_bact_p_min_loss, found "
            "\"2.0x\"; the value is skipped\n");
}

TEST_F(BasinFile, DefaultThresholds) {
  struct Case {
    int line;
    const char* text;
    // A pointer to a member lets a table row name the field it checks; it is applied to the
    // current state at the end of the loop.
    float ModelState::*value;
    float expected;
  };
  const std::vector<Case> cases = {
      {72, "0.000001", &ModelState::bsn_bact_active_frac, 0.15f},
      {72, "0.00001", &ModelState::bsn_bact_active_frac, 0.00001f},
      {72, "-1", &ModelState::bsn_bact_active_frac, 0.15f},
      {81, "0.000001", &ModelState::bsn_depth_impervious, 6000.0f},
      {81, "0.00001", &ModelState::bsn_depth_impervious, 0.00001f},
      {81, "0", &ModelState::bsn_depth_impervious, 6000.0f},
      {74, "-3", &ModelState::bsn_bact_lp_min_loss, 0.0f},
      {74, "0.25", &ModelState::bsn_bact_lp_min_loss, 0.25f},
      {75, "-0.1", &ModelState::bsn_bact_p_min_loss, 0.0f},
      {6, "0.000001", &ModelState::bsn_melt_factor_max, 0.000001f},
      {6, "-0.0", &ModelState::bsn_melt_factor_max, 4.5f},
      {4, "-1", &ModelState::bsn_snowfall_temp, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
    s = testing::small_state();
    read(testing::join_lines(with_line(c.line, c.text)));
    EXPECT_FLOAT_EQ((*s).*(c.value), c.expected);
  }
}

TEST_F(BasinFile, ReadErrorsNameTheFileTheLineAndTheItem) {
  struct Case {
    const char* about;
    std::function<std::vector<std::string>(std::vector<std::string>)> edit;
    std::string message;
  };
  const auto set = [](int n, const char* text) {
    // The inner function captures by copy because it is called after set has returned, when n and
    // text no longer exist. The copied pointer stays valid since the texts passed in are string
    // literals.
    return [n, text](std::vector<std::string> l) {
      l[static_cast<std::size_t>(n - 1)] = text;
      return l;
    };
  };
  const auto keep = [](int n) {
    return [n](std::vector<std::string> l) {
      l.resize(static_cast<std::size_t>(n));
      return l;
    };
  };
  const std::vector<Case> cases = {
      {"a word for a real", set(20, "abc    | surlag"),
       "basin.bsn line 20: expected a number for bsn_surlag, found \"abc\""},
      {"a real for an integer", set(18, "1.5"),
       "basin.bsn line 18: expected an integer for rain_runoff_route_opt, found \"1.5\""},
      // The readers take the hourly step from the value 3 (water quality) or 3 and more
      // (streams): a value beyond 3 would run them on different steps.
      {"a rainfall, runoff and routing option of 4", set(18, "4    | option"),
       "basin.bsn line 18: expected a rainfall, runoff and routing option of 0 to 3 for "
       "rain_runoff_route_opt, found \"4\"; the water-quality and stream readers would take "
       "other values for different time steps"},
      {"a negative rainfall, runoff and routing option", set(18, "-1"),
       "basin.bsn line 18: expected a rainfall, runoff and routing option of 0 to 3 for "
       "rain_runoff_route_opt, found \"-1\"; the water-quality and stream readers would take "
       "other values for different time steps"},
      {"a real too large for a float", set(32, "1e39"),
       "basin.bsn line 32: expected a number for bsn_p_partition_coef, found \"1e39\""},
      {"a word in columns 1-4", set(56, "  x1    | code"),
       "basin.bsn line 56, columns 1-4: expected an integer for halfhour_rain_code, found "
       "\"  x1\""},
      {"the end inside the required lines", keep(40),
       "basin.bsn line 41: expected a number for bsn_bact_p_grow_sol, found the end of the file"},
      {"the end inside the titles", keep(2),
       "basin.bsn line 3: expected a title line, found the end of the file"},
      {"the end at a file name", keep(63),
       "basin.bsn line 64: expected the watershed water-quality file name, found the end of "
       "the file"},
      {"a blank last required line",
       [&](std::vector<std::string> l) {
         l.resize(72);
         l[71] = "";
         return l;
       },
       "basin.bsn line 73: expected a number for bsn_bact_active_frac, found the end of the "
       "file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    s = testing::small_state();
    EXPECT_EQ(testing::fatal_message([&] { read(testing::join_lines(c.edit(lines))); }), c.message);
  }
}

TEST_F(BasinFile, MissingBasinFileStopsTheRunNamingIt) {
  // This call stands outside fatal_message, so opening a missing file does not stop the run by
  // itself; the message is expected from readbsn.
  s->units.open_read(103, "nosuch.bsn");
  const std::string message = testing::fatal_message([&] { readbsn(*s); });
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(message.rfind("nosuch.bsn: cannot open file", 0), 0u) << message;
}

TEST_F(BasinFile, RoutedPesticideMustBeInThePesticideDatabase) {
  // The database of the small state is numbered up to 5.
  for (const char* ok : {"0", "-1", "5"}) {
    s = testing::small_state();
    read(testing::join_lines(with_line(67, ok)));
    // Values of 0 and below are stored as typed, without a default; the upper end of the database
    // is what limits the number.
    EXPECT_EQ(s->bsn_routed_pst, std::stoi(ok));
  }
  s = testing::small_state();
  const std::string message =
      testing::fatal_message([&] { read(testing::join_lines(with_line(67, "6"))); });
  EXPECT_EQ(message.rfind("basin.bsn line 67: ", 0), 0u) << message;
  EXPECT_NE(message.find("bsn_routed_pst 6"), std::string::npos) << message;
  EXPECT_NE(message.find("up to 5"), std::string::npos) << message;
}

// Options 1 to 3 run on the rainfall time steps of file.cio; a step that gives no whole step
// in a day (0 or less, or over 1440 minutes) stops the run at the option's line. Daily
// curve-number runoff (option 0) needs no steps.
TEST_F(BasinFile, RunoffOptionsWithStepsNeedATimeStepOfADayOrLess) {
  struct Case {
    integer minutes;
    const char* option;
    bool stops;
  };
  // The cases sit on both sides of the limits: 1440 minutes give one step and pass, while 1441
  // give none and stop. Option 0 passes with 0 and even with -5 minutes, since the step is not
  // checked for it.
  const Case cases[] = {
      {0, "0", false},   {0, "1", true},     {0, "2", true},   {-15, "3", true},
      {1441, "2", true}, {1440, "1", false}, {30, "2", false}, {-5, "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + " minutes, option " + c.option);
    s = testing::small_state();
    // Set through the fixture's member, because read() overwrites the step in the state with it.
    step_minutes = c.minutes;
    const std::string text = testing::join_lines(with_line(18, c.option));
    if (!c.stops) {
      read(text);
      EXPECT_EQ(s->rain_runoff_route_opt, std::stoi(c.option));
      continue;
    }
    const std::string message = testing::fatal_message([&] { read(text); });
    EXPECT_EQ(message,
              "basin.bsn line 18: expected a rainfall, runoff and routing option of 0 for "
              "rain_runoff_route_opt, found \"" +
                  std::string(c.option) +
                  "\"; options 1 to 3 need rainfall time steps, and the rainfall time step of " +
                  std::to_string(c.minutes) + " minutes in file.cio gives none");
  }
}

// The snow-cover curve through (bsn_snow_cover_50, 0.5) and (0.95, 0.95) as ascrv fits it,
// whatever the half-cover point; where no curve through both points can be used from no snow
// upwards, the curve through the half-cover point alone (c2 = 0) is stored with a warning.
TEST_F(BasinFile, SnowCoverCurveForEveryHalfCoverPoint) {
  struct Case {
    const char* text;
    double c1, c2;
    bool warned;
  };
  // A fitted pair can be checked at its half-cover point: for 3, c1 - 3 c2 = -4.893111 + 5.991723
  // = ln 3, and 3 / (3 + 3) = 0.5. In the warned cases c2 = 0 leaves x / (x + x50), which is 0
  // without snow and 0.5 at x50. For 0.95 the exact fit would divide by 0.95 - 0.95 = 0.
  const std::vector<Case> cases = {
      // c2 = (ln 0.9 - ln 0.05) / 0.05 = 57.80744, c1 = ln 0.9 + 0.9 c2 = 51.92133.
      {"0.9", 51.92133, 57.80744, false},
      // Above 0.95 the curve falls: c2 = (ln 0.99 - ln 0.05) / -0.04, c1 = ln 0.99 + 0.99 c2.
      {"0.99", -73.90568, -74.64205, false},
      {"3", -4.893111, -1.997241, false},
      // Both points at 0.95: through (0.95, 0.5) alone, c1 = ln 0.95.
      {"0.95", -0.05129329, 0.0, true},
      // The exact fit (c1 = 275.7) overflows near no snow: through (0.94, 0.5) alone.
      {"0.94", -0.06187540, 0.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    s = testing::small_state();
    testing::open_input_std(*s);
    read(testing::join_lines(with_line(10, c.text)));
    // The tolerance is relative for large coefficients and absolute for small ones: 57.80744 may
    // be off by about 0.0012, while an expected 0 still allows 0.00002. A purely relative one
    // would demand an exact 0.
    EXPECT_NEAR(s->bsn_snow_cover_shape1, c.c1, 2e-5 * std::max(1.0, std::fabs(c.c1)));
    EXPECT_NEAR(s->bsn_snow_cover_shape2, c.c2, 2e-5 * std::max(1.0, std::fabs(c.c2)));
    const std::string warnings = testing::input_std_text(*s);
    if (!c.warned) {
      EXPECT_EQ(warnings, "");
      continue;
    }
    EXPECT_EQ(testing::line_count(warnings), 1) << warnings;
    EXPECT_EQ(warnings.rfind(std::string(" WARNING: basin.bsn line 10: snow-cover curve of "
                                         "bsn_snow_cover_50 = ") +
                                 c.text + ": no S-curve",
                             0),
              0u)
        << warnings;
  }
}

TEST_F(BasinFile, ExampleBasinFilesReadCompletely) {
  const auto example = std::filesystem::path(VORN_SOURCE_DIR) / "examples" / "basin";
  std::filesystem::copy_file(example / "basin.bsn", dir.path() / "basin.bsn");
  // Both files are copied before reading starts, because readbsn opens the water-quality file
  // named in the basin file. Unit 103 is then opened directly, since read() would write its own
  // text over the copied basin.bsn.
  std::filesystem::copy_file(example / "basin.wwq", dir.path() / "basin.wwq");
  testing::open_input_std(*s);
  s->units.open_read(103, "basin.bsn");
  readbsn(*s);
  ASSERT_TRUE(s->units.is_open_for_read(101));
  EXPECT_EQ(s->units.in(101).name(), "basin.wwq");
  // Has to follow readbsn, which leaves the file on unit 101 that this reader takes its values
  // from.
  readwwq(*s);
  // Values of the last required line, of the tail and of the water-quality file.
  EXPECT_FLOAT_EQ(s->bsn_bact_active_frac, 0.15f);
  EXPECT_FLOAT_EQ(s->bsn_bact_lp_die_res, 0.5f);
  EXPECT_FLOAT_EQ(s->bsn_cn_frozen_coef, 0.000862f);
  EXPECT_FLOAT_EQ(s->bsn_rain_no3_conc, 0.8f);
  EXPECT_TRUE(s->pet_file_name.is_blank());
  EXPECT_FLOAT_EQ(s->wq_algae_resp_rate, 0.15f);
  EXPECT_NEAR(s->wq_light_half_sat, 0.045, 1e-8);
  // Checked after both readers have run, so it covers warnings from either file.
  EXPECT_EQ(testing::input_std_text(*s), "");
}

}  // namespace
}  // namespace vorn
