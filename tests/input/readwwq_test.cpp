// The watershed water-quality file: every record optional, defaults, the unit conversion
// of the light half-saturation and the hourly rates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/readers.hpp"
#include "tests/input/basinwide_support.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;

class WaterQualityFile : public ::testing::Test {
 protected:
  // Writes text as water.wwq, opens it on unit 101 as readbsn leaves it, and reads it.
  void read(const std::string& text, integer route_option = 0) {
    dir.write("water.wwq", text);
    s->units.open_read(101, "water.wwq");
    s->rain_runoff_route_opt = route_option;
    readwwq(*s);
  }
  // The value of every line and its default, for a file that gives none of them.
  void expect_all_defaults(double growth_per_step, double respiration_per_step) {
    testing::expect_values({
        {"algae_growth_method", s->algae_growth_method, 2},
        {"wq_chla_algae_ratio", s->wq_chla_algae_ratio, 50.0},
        {"wq_algae_n_frac", s->wq_algae_n_frac, 0.08},
        {"wq_algae_p_frac", s->wq_algae_p_frac, 0.015},
        {"wq_o2_prod_rate", s->wq_o2_prod_rate, 1.6},
        {"wq_o2_resp_rate", s->wq_o2_resp_rate, 2.0},
        {"wq_o2_nh4_ox_rate", s->wq_o2_nh4_ox_rate, 3.5},
        {"wq_o2_no2_ox_rate", s->wq_o2_no2_ox_rate, 1.07},
        {"wq_algae_max_growth", s->wq_algae_max_growth, growth_per_step},
        {"wq_algae_resp_rate", s->wq_algae_resp_rate, respiration_per_step},
        {"wq_par_fraction", s->wq_par_fraction, 0.3},
        {"wq_light_half_sat = 0.75 x 0.001 x 60", s->wq_light_half_sat, 0.045},
        {"wq_n_half_sat", s->wq_n_half_sat, 0.02},
        {"wq_p_half_sat", s->wq_p_half_sat, 0.025},
        {"wq_light_ext_base", s->wq_light_ext_base, 1.0},
        {"wq_light_ext_linear", s->wq_light_ext_linear, 0.03},
        {"wq_light_ext_nonlinear", s->wq_light_ext_nonlinear, 0.054},
        {"wq_nh4_preference", s->wq_nh4_preference, 0.5},
    });
  }

  TempBasinDir dir;
  std::unique_ptr<ModelState> s = testing::small_state();
  std::vector<std::string> lines = testing::fixture_lines("water.wwq");
};

TEST_F(WaterQualityFile, EveryLineIsReadAndValuesOfZeroOrLessTakeTheirDefaults) {
  ASSERT_EQ(lines.size(), 21u);
  testing::open_input_std(*s);
  read(testing::join_lines(lines), 1);
  testing::expect_values({
      {"wwq_line2_int", s->wwq_line2_int, 7},
      {"algae_growth_method (0 read)", s->algae_growth_method, 2},
      {"wq_chla_algae_ratio", s->wq_chla_algae_ratio, 40.0},
      {"wq_algae_n_frac", s->wq_algae_n_frac, 0.09},
      {"wq_algae_p_frac (0 read)", s->wq_algae_p_frac, 0.015},
      {"wq_o2_prod_rate", s->wq_o2_prod_rate, 1.8},
      {"wq_o2_resp_rate", s->wq_o2_resp_rate, 2.3},
      {"wq_o2_nh4_ox_rate", s->wq_o2_nh4_ox_rate, 3.0},
      {"wq_o2_no2_ox_rate", s->wq_o2_no2_ox_rate, 1.1},
      {"wq_algae_max_growth (daily routing: per day)", s->wq_algae_max_growth, 2.5},
      {"wq_algae_resp_rate", s->wq_algae_resp_rate, 0.2},
      {"wq_par_fraction (-0.1 read)", s->wq_par_fraction, 0.3},
      {"wq_light_half_sat = 1.0 x 0.001 x 60", s->wq_light_half_sat, 0.06},
      {"wq_n_half_sat", s->wq_n_half_sat, 0.03},
      {"wq_p_half_sat", s->wq_p_half_sat, 0.02},
      {"wq_light_ext_base", s->wq_light_ext_base, 0.8},
      {"wq_light_ext_linear", s->wq_light_ext_linear, 0.02},
      {"wq_light_ext_nonlinear", s->wq_light_ext_nonlinear, 0.05},
      {"wq_nh4_preference", s->wq_nh4_preference, 0.7},
  });
  EXPECT_FALSE(s->units.is_open(101));
  EXPECT_EQ(testing::input_std_text(*s), "");
}

TEST_F(WaterQualityFile, OnlyHourlyRoutingTakesTheAlgalRatesPerHour) {
  struct Case {
    integer route_option;
    double growth, respiration;
  };
  for (const Case& c : std::vector<Case>{{0, 2.5, 0.2},
                                         {1, 2.5, 0.2},
                                         {2, 2.5, 0.2},
                                         {3, 2.5 / 24.0, 0.2 / 24.0},
                                         {4, 2.5, 0.2}}) {
    SCOPED_TRACE("rain_runoff_route_opt " + std::to_string(c.route_option));
    s = testing::small_state();
    read(testing::join_lines(lines), c.route_option);
    testing::expect_values({{"wq_algae_max_growth", s->wq_algae_max_growth, c.growth},
                            {"wq_algae_resp_rate", s->wq_algae_resp_rate, c.respiration}});
  }
}

TEST_F(WaterQualityFile, EmptyFileGivesEveryDefault) {
  testing::open_input_std(*s);
  read("", 0);
  expect_all_defaults(2.0, 0.3);
  EXPECT_EQ(testing::input_std_text(*s), "");

  s = testing::small_state();
  read("", 3);
  expect_all_defaults(2.0 / 24.0, 0.3 / 24.0);
}

TEST_F(WaterQualityFile, FileEndingAfterLineTenKeepsWhatItGives) {
  read(testing::join_lines(lines, 10));
  testing::expect_values({
      {"wq_chla_algae_ratio (line 4)", s->wq_chla_algae_ratio, 40.0},
      {"wq_o2_no2_ox_rate (line 10)", s->wq_o2_no2_ox_rate, 1.1},
      {"wq_algae_max_growth (line 11)", s->wq_algae_max_growth, 2.0},
      {"wq_light_half_sat (line 14)", s->wq_light_half_sat, 0.045},
      {"wq_nh4_preference (line 20)", s->wq_nh4_preference, 0.5},
  });
}

TEST_F(WaterQualityFile, NegativeGrowthMethodTakesTheLimitingNutrientMethod) {
  std::vector<std::string> l = lines;
  l[2] = "-1";
  read(testing::join_lines(l));
  EXPECT_EQ(s->algae_growth_method, 2);
  l[2] = "3";
  s = testing::small_state();
  read(testing::join_lines(l));
  EXPECT_EQ(s->algae_growth_method, 3);
}

TEST_F(WaterQualityFile, UnreadableValueIsSkippedReportedAndReadingGoesOn) {
  std::vector<std::string> l = lines;
  l[6] = "1.8.1    | O2 production";          // line 7
  l[2] = "2.0      | a real for the method";  // line 3
  testing::open_input_std(*s);
  read(testing::join_lines(l));
  EXPECT_EQ(s->algae_growth_method, 2);
  EXPECT_FLOAT_EQ(s->wq_o2_prod_rate, 1.6f);  // the default
  EXPECT_FLOAT_EQ(s->wq_o2_resp_rate, 2.3f);  // line 8 still read
  EXPECT_EQ(testing::input_std_text(*s),
            " WARNING: water.wwq line 3: expected an integer for algae_growth_method, found "
            "\"2.0\"; the value is skipped\n"
            " WARNING: water.wwq line 7: expected a number for wq_o2_prod_rate, found \"1.8.1\"; "
            "the value is skipped\n");
}

// The ammonium preference weighs ammonium against nitrate in the algae's nitrogen uptake:
// the ammonium share p N1 / ((1 - p) N3 + p N1) lies in 0 to 1 only for p up to 1. Above 1
// (with 0.5 ammonium and 2 nitrate, p = 2 gives -1) the uptake would add ammonium and take
// twice the uptake from nitrate, so the run stops at its line; 1 itself is kept.
TEST_F(WaterQualityFile, AmmoniumPreferenceAboveOneStopsTheRunAtItsLine) {
  struct Case {
    const char* text;
    const char* message;  // empty: read as it is
    double kept;
  };
  const Case cases[] = {
      {"           2.000    | NH4 preference",
       "water.wwq line 20: expected an ammonium preference factor of 1 or less for "
       "wq_nh4_preference, found \"2\"",
       0.0},
      {"1.0001",
       "water.wwq line 20: expected an ammonium preference factor of 1 or less for "
       "wq_nh4_preference, found \"1.0001\"",
       0.0},
      {"1.0", "", 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> l = lines;
    l[19] = c.text;  // line 20
    s = testing::small_state();
    if (*c.message) {
      EXPECT_EQ(testing::fatal_message([&] { read(testing::join_lines(l), 3); }), c.message);
    } else {
      read(testing::join_lines(l), 3);
      EXPECT_EQ(s->wq_nh4_preference, static_cast<real>(c.kept));
    }
  }
}

// Lines 5, 6 and 13 are shares: of the algal biomass that is nitrogen or phosphorus, and of
// the solar radiation that is photosynthetically active. Above 1 the run stops at the line;
// 1 itself is kept (and 0 or less takes the default, as every line here).
TEST_F(WaterQualityFile, SharesAboveOneStopTheRunAtTheirLine) {
  struct Case {
    int line;
    const char* text;
    const char* message;  // empty: read as it is
  };
  const Case cases[] = {
      {5, "1.5",
       "water.wwq line 5: expected a nitrogen fraction of algal biomass of 1 or less for "
       "wq_algae_n_frac, found \"1.5\""},
      {6, "2",
       "water.wwq line 6: expected a phosphorus fraction of algal biomass of 1 or less for "
       "wq_algae_p_frac, found \"2\""},
      {13, "1.01",
       "water.wwq line 13: expected a photosynthetically active fraction of solar radiation of "
       "1 or less for wq_par_fraction, found \"1.01\""},
      {5, "1", ""},
      {6, "1", ""},
      {13, "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    std::vector<std::string> l = lines;
    l[static_cast<std::size_t>(c.line - 1)] = c.text;
    s = testing::small_state();
    if (*c.message) {
      EXPECT_EQ(testing::fatal_message([&] { read(testing::join_lines(l)); }), c.message);
    } else {
      read(testing::join_lines(l));
      const real value = c.line == 5   ? s->wq_algae_n_frac
                         : c.line == 6 ? s->wq_algae_p_frac
                                       : s->wq_par_fraction;
      EXPECT_EQ(value, 1.0f);
    }
  }
}

// The kinetics respire rate x step of the algae in one explicit step: a day, or an hour with
// hourly routing (rate / 24 per hour). A rate above 1 per step would respire more algae than
// the water holds (and hand the excess to organic N and P), so the run stops at line 12: above
// 1 per day with daily routing, above 24 per day with hourly routing; the bound itself is kept.
TEST_F(WaterQualityFile, RespirationBeyondTheAlgaeOfAStepStopsTheRunAtItsLine) {
  struct Case {
    integer route_option;
    const char* text;
    const char* message;  // empty: read as it is
    double kept;          // per step
  };
  const Case cases[] = {
      {0, "3.4e38",
       "water.wwq line 12: expected an algal respiration rate of at most 1 per day for "
       "wq_algae_resp_rate, found \"3.4e+38\""},
      {1, "1.01",
       "water.wwq line 12: expected an algal respiration rate of at most 1 per day for "
       "wq_algae_resp_rate, found \"1.01\""},
      {0, "1", "", 1.0},
      {3, "25",
       "water.wwq line 12: expected an algal respiration rate of at most 24 per day (1 per hour "
       "of routing) for wq_algae_resp_rate, found \"25\""},
      {3, "24", "", 1.0},
      {3, "1.5", "", 1.5 / 24.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.route_option) + ": " + c.text);
    std::vector<std::string> l = lines;
    l[11] = c.text;  // line 12
    s = testing::small_state();
    if (*c.message) {
      EXPECT_EQ(testing::fatal_message([&] { read(testing::join_lines(l), c.route_option); }),
                c.message);
    } else {
      read(testing::join_lines(l), c.route_option);
      testing::expect_values({{"wq_algae_resp_rate", s->wq_algae_resp_rate, c.kept}});
    }
  }
}

// Bounds far beyond any water: 100 mg of oxygen per mg of algae grown or respired (about 1.4
// to 2.3 by the chemistry), light extinction and self-shading coefficients of 1000. Beyond,
// the run stops at the line; the bound itself is kept.
TEST_F(WaterQualityFile, CoefficientsBeyondAnyWaterStopTheRunAtTheirLine) {
  struct Case {
    int line;
    const char* text;
    const char* message;  // empty: read as it is
  };
  const Case cases[] = {
      {7, "3.4e38",
       "water.wwq line 7: expected an oxygen production of at most 100 mg per mg of algal "
       "growth for wq_o2_prod_rate, found \"3.4e+38\""},
      {8, "101",
       "water.wwq line 8: expected an oxygen uptake of at most 100 mg per mg of algae respired "
       "for wq_o2_resp_rate, found \"101\""},
      {17, "1e38",
       "water.wwq line 17: expected a light extinction coefficient of at most 1000 per m for "
       "wq_light_ext_base, found \"1e+38\""},
      {18, "1001",
       "water.wwq line 18: expected a linear algal self-shading coefficient of at most 1000 "
       "for wq_light_ext_linear, found \"1001\""},
      {19, "3.4e38",
       "water.wwq line 19: expected a non-linear algal self-shading coefficient of at most "
       "1000 for wq_light_ext_nonlinear, found \"3.4e+38\""},
      {19, "1000", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    std::vector<std::string> l = lines;
    l[static_cast<std::size_t>(c.line - 1)] = c.text;
    s = testing::small_state();
    if (*c.message) {
      EXPECT_EQ(testing::fatal_message([&] { read(testing::join_lines(l)); }), c.message);
    } else {
      read(testing::join_lines(l), 3);
      testing::expect_values({{"the bound", s->wq_light_ext_nonlinear, std::stod(c.text)}});
    }
  }
}

// A line without a value is passed over and the value taken from the next line: a blank line
// after line 3 moves every later value one line down, and a stop or a warning names the line
// the value stands on.
TEST_F(WaterQualityFile, BlankLineMovesTheValuesDownAndMessagesNameTheLineOfTheValue) {
  struct Case {
    int layout_line;  // the value's line without the blank line
    const char* text;
    std::string message;  // the stop's; empty: kept, with `warning` on input.std
    std::string warning = {};
  };
  const Case cases[] = {
      {4, "1001",
       "water.wwq line 5: expected a ratio of chlorophyll a to algal biomass of 0.001 to 1000 "
       "ug/mg (0 or less: 50) for wq_chla_algae_ratio, found \"1001\""},
      {5, "1.5",
       "water.wwq line 6: expected a nitrogen fraction of algal biomass of 1 or less for "
       "wq_algae_n_frac, found \"1.5\""},
      {8, "101",
       "water.wwq line 9: expected an oxygen uptake of at most 100 mg per mg of algae respired "
       "for wq_o2_resp_rate, found \"101\""},
      {11, "100.00001",
       "water.wwq line 12: the maximum algal growth rate at 20 degrees C (1/day; 0 or less: 2) "
       "for wq_algae_max_growth is 100.00001, above 100: no algae grow over thirty times as fast "
       "as the fastest"},
      {11, "4", "",
       " WARNING: water.wwq line 12: the maximum algal growth rate at 20 degrees C (1/day; 0 or "
       "less: 2) for wq_algae_max_growth is 4, above 3, beyond the growth rates of the fastest "
       "algae; it is used as given\n"},
      {12, "1.01",
       "water.wwq line 13: expected an algal respiration rate of at most 1 per day for "
       "wq_algae_resp_rate, found \"1.01\""},
      {14, "9.9999e-7",
       "water.wwq line 15: expected a half-saturation coefficient for light of 1e-06 kJ/(m2 min) "
       "or more (0 or less: 0.75) for wq_light_half_sat, found \"9.9999e-07\""},
      {18, "1001",
       "water.wwq line 19: expected a linear algal self-shading coefficient of at most 1000 "
       "for wq_light_ext_linear, found \"1001\""},
      {20, "1.5",
       "water.wwq line 21: expected an ammonium preference factor of 1 or less for "
       "wq_nh4_preference, found \"1.5\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.layout_line) + ": " + c.text);
    std::vector<std::string> l = lines;
    l[static_cast<std::size_t>(c.layout_line - 1)] = c.text;
    l.insert(l.begin() + 3, "");  // after line 3
    s = testing::small_state();
    testing::open_input_std(*s);
    if (!c.message.empty()) {
      EXPECT_EQ(testing::fatal_message([&] { read(testing::join_lines(l)); }), c.message);
    } else {
      read(testing::join_lines(l));
      EXPECT_EQ(testing::input_std_text(*s), c.warning);
    }
  }
}

// The fastest algae grow by about 3 per day at 20 degrees C; a faster rate is kept and told.
// Above 100 per day, over thirty times the fastest algae's, the run stops at line 11. A value kept
// is per hour with hourly routing; 0 or less takes the default 2.
TEST_F(WaterQualityFile, GrowthRateAboveTheFastestAlgaeIsToldAndBeyond100StopsTheRun) {
  const std::string what =
      "water.wwq line 11: the maximum algal growth rate at 20 degrees C (1/day; 0 or less: 2) "
      "for wq_algae_max_growth is ";
  const std::string harm = ", above 100: no algae grow over thirty times as fast as the fastest";
  const std::string told =
      ", above 3, beyond the growth rates of the fastest algae; it is used "
      "as given\n";
  struct Case {
    integer route_option;
    const char* text;
    std::string message;  // the stop's; empty: read as it is
    double kept;          // per step
    std::string warning = {};
  };
  const Case cases[] = {
      {0, "3", "", 3.0},
      {2, "3", "", 3.0},
      {3, "3", "", 3.0 / 24.0},
      {0, "2.9999998", "", 2.9999998},
      {0, "0", "", 2.0},
      {3, "-5", "", 2.0 / 24.0},
      {0, "3.0000002", "", 3.0000002, " WARNING: " + what + "3.0000002" + told},
      {3, "3.0000002", "", 3.0000002 / 24.0, " WARNING: " + what + "3.0000002" + told},
      {0, "3.5", "", 3.5, " WARNING: " + what + "3.5" + told},
      {2, "8", "", 8.0, " WARNING: " + what + "8" + told},
      {0, "100", "", 100.0, " WARNING: " + what + "100" + told},
      {3, "100", "", 100.0 / 24.0, " WARNING: " + what + "100" + told},
      {0, "100.00001", what + "100.00001" + harm, 0.0},
      {3, "100.00001", what + "100.00001" + harm, 0.0},
      {3, "1e10", what + "1e+10" + harm, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.route_option) + ": " + c.text);
    std::vector<std::string> l = lines;
    l[10] = c.text;  // line 11
    s = testing::small_state();
    testing::open_input_std(*s);
    if (!c.message.empty()) {
      EXPECT_EQ(testing::fatal_message([&] { read(testing::join_lines(l), c.route_option); }),
                c.message);
    } else {
      read(testing::join_lines(l), c.route_option);
      testing::expect_values({{"wq_algae_max_growth", s->wq_algae_max_growth, c.kept}});
      EXPECT_EQ(testing::input_std_text(*s), c.warning);
    }
  }
}

// The light half-saturation is kept x 0.06 (MJ/(m2 h)): below some 2e-37 kJ/(m2 min) that is a
// denormal, read as 0, by which a column deeper than 80 extinction lengths would divide its
// light. Below 0.000001 the run stops at line 14; 0.000001 is kept, 0 or less takes 0.75.
TEST_F(WaterQualityFile, LightHalfSaturationBelowAMillionthStopsTheRunAtItsLine) {
  struct Case {
    const char* text;
    const char* message;  // empty: read as it is
    double kept;          // x 0.06
  };
  const Case cases[] = {
      {"0.000001", "", 0.000001 * 0.06},
      {"1e30", "", 1e30 * 0.06},
      {"0", "", 0.75 * 0.06},
      {"-1", "", 0.75 * 0.06},
      {"9.9999e-7",
       "water.wwq line 14: expected a half-saturation coefficient for light of 1e-06 kJ/(m2 min) "
       "or more (0 or less: 0.75) for wq_light_half_sat, found \"9.9999e-07\"",
       0.0},
      {"1e-37",
       "water.wwq line 14: expected a half-saturation coefficient for light of 1e-06 kJ/(m2 min) "
       "or more (0 or less: 0.75) for wq_light_half_sat, found \"1e-37\"",
       0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> l = lines;
    l[13] = c.text;  // line 14
    s = testing::small_state();
    if (*c.message) {
      EXPECT_EQ(testing::fatal_message([&] { read(testing::join_lines(l)); }), c.message);
    } else {
      read(testing::join_lines(l));
      testing::expect_values({{"wq_light_half_sat", s->wq_light_half_sat, c.kept}});
    }
  }
}

// Chlorophyll a makes up some 0.3 to 5 % of the algae's dry mass: a ratio (ug/mg) below 0.001,
// the least a calibration sets, or above 1000 (more chlorophyll than algae) stops the run at
// line 4; 0 or less takes 50. The inflow's algal biomass, chlorophyll / ratio, overflows for
// a ratio of 1e-30.
TEST_F(WaterQualityFile, ChlorophyllRatioBeyondAnyAlgaStopsTheRunAtItsLine) {
  struct Case {
    const char* text;
    const char* message;  // empty: read as it is
    float kept;
  };
  const Case cases[] = {
      {"1e-20",
       "water.wwq line 4: expected a ratio of chlorophyll a to algal biomass of 0.001 to 1000 "
       "ug/mg (0 or less: 50) for wq_chla_algae_ratio, found \"1e-20\"",
       0.0f},
      {"0.00099",
       "water.wwq line 4: expected a ratio of chlorophyll a to algal biomass of 0.001 to 1000 "
       "ug/mg (0 or less: 50) for wq_chla_algae_ratio, found \"0.00099\"",
       0.0f},
      {"1001",
       "water.wwq line 4: expected a ratio of chlorophyll a to algal biomass of 0.001 to 1000 "
       "ug/mg (0 or less: 50) for wq_chla_algae_ratio, found \"1001\"",
       0.0f},
      {"0.001", "", 0.001f},
      {"0.9", "", 0.9f},
      {"1000", "", 1000.0f},
      {"0", "", 50.0f},
      {"-1e30", "", 50.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> l = lines;
    l[3] = c.text;
    s = testing::small_state();
    if (*c.message) {
      EXPECT_EQ(testing::fatal_message([&] { read(testing::join_lines(l)); }), c.message);
    } else {
      read(testing::join_lines(l));
      EXPECT_EQ(s->wq_chla_algae_ratio, c.kept);
    }
  }
}

TEST_F(WaterQualityFile, MissingFileTakesTheDefaultsWithOneWarningNamingIt) {
  testing::open_input_std(*s);
  s->units.open_read(101, "watr.wwq");
  readwwq(*s);
  expect_all_defaults(2.0, 0.3);
  const std::string warnings = testing::input_std_text(*s);
  EXPECT_EQ(testing::line_count(warnings), 1) << warnings;
  EXPECT_EQ(warnings.rfind(" WARNING: watr.wwq: cannot open", 0), 0u) << warnings;
  EXPECT_FALSE(s->units.is_open(101));
}

TEST_F(WaterQualityFile, NoFileNamedTakesTheDefaultsQuietly) {
  testing::open_input_std(*s);
  readwwq(*s);  // readbsn opened nothing: the basin file names no water-quality file
  expect_all_defaults(2.0, 0.3);
  EXPECT_EQ(testing::input_std_text(*s), "");
}

}  // namespace
}  // namespace vorn
