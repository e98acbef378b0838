// The basin file's routing method and in-stream water-quality code: a value without a
// routine stops the run at its line, as do a Muskingum weighting factor above 1 and a
// phosphorus availability index outside 0.001 to 1; code 2 with hourly routing is warned of.
#include <gtest/gtest.h>

#include <cfenv>
#include <memory>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "tests/input/basinwide_support.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;

// A state as the master file leaves it: hourly rainfall steps, which the fixture's sub-daily
// option needs.
std::unique_ptr<ModelState> hourly_state() {
  auto s = testing::small_state();
  s->step_minutes = 60;
  s->steps_per_day = 24;
  return s;
}

// Line 18 of the fixture holds rain_runoff_route_opt, line 58 routing_method, line 61
// bsn_msk_x, line 63 instream_wq_code.
std::string basin_with(std::initializer_list<std::pair<int, const char*>> edits) {
  std::vector<std::string> lines = testing::fixture_lines("basin.bsn");
  for (const auto& [line, text] : edits) lines[static_cast<std::size_t>(line - 1)] = text;
  return testing::join_lines(lines);
}

// One basin-file value per case: the fixture with `text` on `line`; the run stops with
// `message`, or (message empty) the value is kept as `kept`.
struct ValueCase {
  int line;
  const char* text;
  std::string message;  // empty: kept
  float ModelState::*value;
  float kept;
};

void expect_value_cases(const std::vector<ValueCase>& cases) {
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    TempBasinDir dir;
    auto s = hourly_state();
    dir.write("basin.bsn", basin_with({{c.line, c.text}}));
    s->units.open_read(103, "basin.bsn");
    if (c.message.empty()) {
      readbsn(*s);
      EXPECT_EQ((*s).*c.value, c.kept);
    } else {
      EXPECT_EQ(testing::fatal_message([&] { readbsn(*s); }), c.message);
    }
  }
}

TEST(BasinRoutingCodes, CodesWithoutARoutineStopTheRunAtTheirLine) {
  struct Case {
    const char* about;
    int line;
    const char* text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"routing method 2", 58, "               2    | routing method",
       "basin.bsn line 58: expected a routing method of 0 (variable storage) or 1 (Muskingum) "
       "for routing_method, found \"2\""},
      {"routing method -1", 58, "-1",
       "basin.bsn line 58: expected a routing method of 0 (variable storage) or 1 (Muskingum) "
       "for routing_method, found \"-1\""},
      {"water-quality code 3", 63, "               3    | in-stream water quality",
       "basin.bsn line 63: expected an in-stream water-quality code of 0 to 2 for "
       "instream_wq_code, found \"3\""},
      {"water-quality code -1", 63, "-1",
       "basin.bsn line 63: expected an in-stream water-quality code of 0 to 2 for "
       "instream_wq_code, found \"-1\""},
      // Line 61 holds the Muskingum weighting factor; the fixture routes by Muskingum.
      {"Muskingum X above 1", 61, "1.5",
       "basin.bsn line 61: expected a Muskingum weighting factor of 1 or less for bsn_msk_x, "
       "found \"1.5\""},
      // Lines 59 and 60: the weights of the storage time constants in K.
      {"negative Muskingum weight at bankfull", 59, "-0.5",
       "basin.bsn line 59: expected a Muskingum weight of 0 or more for bsn_msk_co1, found "
       "\"-0.5\""},
      {"negative Muskingum weight at a tenth of bankfull", 60, "          -1e-30",
       "basin.bsn line 60: expected a Muskingum weight of 0 or more for bsn_msk_co2, found "
       "\"-1e-30\""},
      // Line 33: more than all added soluble P staying in solution.
      {"P availability index above 1", 33, "           1.010    | P availability index",
       "basin.bsn line 33: expected a phosphorus availability index of 0.001 to 1 (0 or less: "
       "0.4) for bsn_p_avail_index, found \"1.01\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    TempBasinDir dir;
    auto s = hourly_state();
    dir.write("basin.bsn", basin_with({{c.line, c.text}}));
    s->units.open_read(103, "basin.bsn");
    EXPECT_EQ(testing::fatal_message([&] { readbsn(*s); }), c.message);
  }
}

// Line 33: the share of added soluble P that stays in solution. A soil starts with an active
// mineral pool of soluble P x (1 - index) / index and a stable one of 4 times that: an index
// of 1e-30 made them 1e30 times the soluble P, which the soils' water then carried into the
// reservoir past single precision. Below 0.001 (a thousandfold) the run stops; 0 or less
// takes 0.4.
TEST(BasinRoutingCodes, PhosphorusAvailabilityIndexBelowAThousandthStopsTheRun) {
  const char* const message =
      "basin.bsn line 33: expected a phosphorus availability index of 0.001 to 1 (0 or less: "
      "0.4) for bsn_p_avail_index, found ";
  const std::vector<ValueCase> cases = {
      {33, "1e-30", std::string(message) + "\"1e-30\"", &ModelState::bsn_p_avail_index, 0.0f},
      {33, "0.00099", std::string(message) + "\"0.00099\"", &ModelState::bsn_p_avail_index, 0.0f},
      {33, "0.001", "", &ModelState::bsn_p_avail_index, 0.001f},
      {33, "1", "", &ModelState::bsn_p_avail_index, 1.0f},
      {33, "0", "", &ModelState::bsn_p_avail_index, 0.4f},
      {33, "-1e30", "", &ModelState::bsn_p_avail_index, 0.4f},
  };
  expect_value_cases(cases);
}

// Shares of an amount on lines 50, 51, 65 and 72: the foliage bacteria washed off, the
// transmission losses to the deep aquifer, the active manure bacteria. Outside 0 to 1 the run
// stops at the line; 0 and 1 are kept, and the active share of 0.000001 or less takes 0.15.
TEST(BasinRoutingCodes, SharesOutsideZeroToOneStopTheRunAtTheirLine) {
  const std::vector<ValueCase> cases = {
      {50, "1.5",
       "basin.bsn line 50: expected a fraction of 0 to 1 for bsn_bact_p_washoff, found \"1.5\"",
       &ModelState::bsn_bact_p_washoff, 0.0f},
      {51, "-0.5",
       "basin.bsn line 51: expected a fraction of 0 to 1 for bsn_bact_lp_washoff, found "
       "\"-0.5\"",
       &ModelState::bsn_bact_lp_washoff, 0.0f},
      {65, "2",
       "basin.bsn line 65: expected a fraction of 0 to 1 for bsn_trans_loss_deep_frac, found "
       "\"2\"",
       &ModelState::bsn_trans_loss_deep_frac, 0.0f},
      {65, "-1e-30",
       "basin.bsn line 65: expected a fraction of 0 to 1 for bsn_trans_loss_deep_frac, found "
       "\"-1e-30\"",
       &ModelState::bsn_trans_loss_deep_frac, 0.0f},
      {72, "1.01",
       "basin.bsn line 72: expected a fraction of 0 to 1 for bsn_bact_active_frac, found "
       "\"1.01\"",
       &ModelState::bsn_bact_active_frac, 0.0f},
      {50, "1", "", &ModelState::bsn_bact_p_washoff, 1.0f},
      {65, "0", "", &ModelState::bsn_trans_loss_deep_frac, 0.0f},
      {65, "1", "", &ModelState::bsn_trans_loss_deep_frac, 1.0f},
      {72, "1", "", &ModelState::bsn_bact_active_frac, 1.0f},
      {72, "-2", "", &ModelState::bsn_bact_active_frac, 0.15f},
  };
  expect_value_cases(cases);
}

// Line 13, the soil evaporation compensation factor every HRU starts with: above 1 the run
// stops at the line; 1 is kept for every HRU, and 0 or less is left for the HRUs' default.
TEST(BasinRoutingCodes, SoilEvaporationFactorAboveOneStopsTheRunAtItsLine) {
  struct Case {
    const char* text;
    std::string message;  // empty: kept
    float kept;
  };
  const std::vector<Case> cases = {
      {"1.5", "basin.bsn line 13: expected a fraction of 0 to 1 for hru_soil_evap_comp, found "
              "\"1.5\"", 0.0f},
      {"3.4e38", "basin.bsn line 13: expected a fraction of 0 to 1 for hru_soil_evap_comp, "
                 "found \"3.4e+38\"", 0.0f},
      {"1", "", 1.0f},
      {"-1", "", -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempBasinDir dir;
    auto s = hourly_state();
    dir.write("basin.bsn", basin_with({{13, c.text}}));
    s->units.open_read(103, "basin.bsn");
    if (c.message.empty()) {
      readbsn(*s);
      EXPECT_EQ(s->hru_soil_evap_comp(1), c.kept);
      EXPECT_EQ(s->hru_soil_evap_comp(s->hru_soil_evap_comp.extent()), c.kept);
    } else {
      EXPECT_EQ(testing::fatal_message([&] { readbsn(*s); }), c.message);
    }
  }
}

// Coefficients beyond any soil or basin stop the run at their line; the bounds are kept, and
// 0 or less still takes the default.
TEST(BasinRoutingCodes, CoefficientsBeyondAnyBasinStopTheRunAtTheirLine) {
  const std::vector<ValueCase> cases = {
      {8, "99999999",
       "basin.bsn line 8: expected a snow pack temperature lag factor of 1 or less for "
       "bsn_snowpack_temp_lag, found \"1e+08\"",
       &ModelState::bsn_snowpack_temp_lag, 0.0f},
      {8, "1", "", &ModelState::bsn_snowpack_temp_lag, 1.0f},
      {30, "1.01",
       "basin.bsn line 30: expected a nitrate percolation coefficient of 1 or less for "
       "bsn_nitrate_perc_coef, found \"1.01\"",
       &ModelState::bsn_nitrate_perc_coef, 0.0f},
      {30, "1", "", &ModelState::bsn_nitrate_perc_coef, 1.0f},
      {31, "3.4e38",
       "basin.bsn line 31: expected a phosphorus percolation coefficient of 1e+06 m3/t or less "
       "for bsn_p_perc_coef, found \"3.4e+38\"",
       &ModelState::bsn_p_perc_coef, 0.0f},
      {31, "1e6", "", &ModelState::bsn_p_perc_coef, 1e6f},
      {32, "2e6",
       "basin.bsn line 32: expected a phosphorus partitioning coefficient of 1e+06 m3/t or "
       "less for bsn_p_partition_coef, found \"2e+06\"",
       &ModelState::bsn_p_partition_coef, 0.0f},
      {32, "-5", "", &ModelState::bsn_p_partition_coef, 175.0f},
      // Air temperatures colder or hotter than any: -100 and 100 are kept.
      {4, "-3.4e38",
       "basin.bsn line 4: expected a snowfall temperature of -100 to 100 (deg C) for "
       "bsn_snowfall_temp, found \"-3.4e+38\"",
       &ModelState::bsn_snowfall_temp, 0.0f},
      {4, "-100", "", &ModelState::bsn_snowfall_temp, -100.0f},
      {5, "100.5",
       "basin.bsn line 5: expected a snow melt base temperature of -100 to 100 (deg C) for "
       "bsn_snowmelt_temp, found \"100.5\"",
       &ModelState::bsn_snowmelt_temp, 0.0f},
      {5, "100", "", &ModelState::bsn_snowmelt_temp, 100.0f},
      {6, "3.4e38",
       "basin.bsn line 6: expected a melt factor of 1000 or less (mm/deg C/day) for "
       "bsn_melt_factor_max, found \"3.4e+38\"",
       &ModelState::bsn_melt_factor_max, 0.0f},
      {7, "1000", "", &ModelState::bsn_melt_factor_min, 1000.0f},
      // The starting soil water as a share of field capacity: 1e10 times it would run off past
      // what the first reach can carry, and stop the run at the reach file.
      {16, "1e10",
       "basin.bsn line 16: expected a starting soil water of 10 or less (times the water at "
       "field capacity) for bsn_init_sw_fraction, found \"1e+10\"",
       &ModelState::bsn_init_sw_fraction, 0.0f},
      {16, "10", "", &ModelState::bsn_init_sw_fraction, 10.0f},
      {16, "-1", "", &ModelState::bsn_init_sw_fraction, -1.0f},
      {22, "1e38",
       "basin.bsn line 22: expected a channel peak rate adjustment factor of 86400 or less for "
       "bsn_ch_peak_rate_adj, found \"1e+38\"",
       &ModelState::bsn_ch_peak_rate_adj, 0.0f},
      {22, "86400", "", &ModelState::bsn_ch_peak_rate_adj, 86400.0f},
      {26, "1e38",
       "basin.bsn line 26: expected a nitrate concentration in rainfall of 100000 or less "
       "(mg N/l) for bsn_rain_no3_conc, found \"1e+38\"",
       &ModelState::bsn_rain_no3_conc, 0.0f},
      {27, "1.5",
       "basin.bsn line 27: expected a humus mineralisation rate factor of 1 or less for "
       "bsn_humus_min_rate, found \"1.5\"",
       &ModelState::bsn_humus_min_rate, 0.0f},
      {28, "1001",
       "basin.bsn line 28: expected a nitrogen uptake distribution parameter of 0.001 to 1000 "
       "(0 or less: 20) for bsn_n_uptake_dist, found \"1001\"",
       &ModelState::bsn_n_uptake_dist, 0.0f},
      {29, "1000", "", &ModelState::bsn_p_uptake_dist, 1000.0f},
      {36, "3.4e38",
       "basin.bsn line 36: expected a pesticide percolation coefficient of 1 or less for "
       "bsn_pest_perc_coef, found \"3.4e+38\"",
       &ModelState::bsn_pest_perc_coef, 0.0f},
      {48, "1e38",
       "basin.bsn line 48: expected a bacteria partitioning coefficient of 1e+06 m3/t or less "
       "for bsn_bact_partition_coef, found \"1e+38\"",
       &ModelState::bsn_bact_partition_coef, 0.0f},
      // Open water evaporating a little above the land's potential is kept.
      {66, "10.01",
       "basin.bsn line 66: expected a reach evaporation adjustment factor of 10 or less for "
       "bsn_reach_evap_coef, found \"10.01\"",
       &ModelState::bsn_reach_evap_coef, 0.0f},
      {66, "10", "", &ModelState::bsn_reach_evap_coef, 10.0f},
      {66, "1.3", "", &ModelState::bsn_reach_evap_coef, 1.3f},
      {66, "-2", "", &ModelState::bsn_reach_evap_coef, 1.0f},
      {69, "1e10",
       "basin.bsn line 69: expected a curve-number coefficient of 10 or less for bsn_cn_coef, "
       "found \"1e+10\"",
       &ModelState::bsn_cn_coef, 0.0f},
      {69, "10", "", &ModelState::bsn_cn_coef, 10.0f},
      // The optional tail: checked where it is read.
      {73, "3.4e38",
       "basin.bsn line 73: expected a bacteria percolation coefficient of 1e+06 m3/t or less "
       "for bsn_bact_perc_coef, found \"3.4e+38\"",
       &ModelState::bsn_bact_perc_coef, 0.0f},
      {73, "0", "", &ModelState::bsn_bact_perc_coef, 10.0f},
      {85, "3.4e38",
       "basin.bsn line 85: expected a frozen-soil curve-number coefficient of 1 or less (1/mm) "
       "for bsn_cn_frozen_coef, found \"3.4e+38\"",
       &ModelState::bsn_cn_frozen_coef, 0.0f},
      {85, "1", "", &ModelState::bsn_cn_frozen_coef, 1.0f},
  };
  expect_value_cases(cases);
}

// Lines 28 and 29: the share of a plant's N or P demand that the soil down to depth d
// offers is (1 - exp(-k d/R)) / (1 - exp(-k)). A k of 1e-30 made that 0/0 in the plant
// uptake (a floating-point trap, no file named): single precision rounds 1 - exp(-k) to 0
// below some 3e-8. From 0.001 up the share is kept (within 0.0125 % of the even share d/R);
// below it the run stops at the line, and 0 or less still takes 20.
TEST(BasinRoutingCodes, UptakeDistributionBelowAThousandthStopsTheRun) {
  const std::string n_message =
      "basin.bsn line 28: expected a nitrogen uptake distribution parameter of 0.001 to 1000 "
      "(0 or less: 20) for bsn_n_uptake_dist, found ";
  const std::string p_message =
      "basin.bsn line 29: expected a phosphorus uptake distribution parameter of 0.001 to 1000 "
      "(0 or less: 20) for bsn_p_uptake_dist, found ";
  const std::vector<ValueCase> cases = {
      {28, "1e-30", n_message + "\"1e-30\"", &ModelState::bsn_n_uptake_dist, 0.0f},
      {28, "0.00099", n_message + "\"0.00099\"", &ModelState::bsn_n_uptake_dist, 0.0f},
      {29, "1e-30", p_message + "\"1e-30\"", &ModelState::bsn_p_uptake_dist, 0.0f},
      {29, "1e-45", p_message + "\"1e-45\"", &ModelState::bsn_p_uptake_dist, 0.0f},
      {28, "0.001", "", &ModelState::bsn_n_uptake_dist, 0.001f},
      {29, "0.001", "", &ModelState::bsn_p_uptake_dist, 0.001f},
      {28, "0", "", &ModelState::bsn_n_uptake_dist, 20.0f},
      {29, "-1e-30", "", &ModelState::bsn_p_uptake_dist, 20.0f},
  };
  expect_value_cases(cases);
  // At the bound the normalisers stay clear of 0: 1 - exp(-0.001) = 0.0009995.
  TempBasinDir dir;
  auto s = hourly_state();
  dir.write("basin.bsn", basin_with({{28, "0.001"}, {29, "0.001"}}));
  s->units.open_read(103, "basin.bsn");
  readbsn(*s);
  EXPECT_NEAR(s->bsn_n_uptake_norm, 0.0009995, 1e-7);
  EXPECT_NEAR(s->bsn_p_uptake_norm, 0.0009995, 1e-7);
}

// Variable-storage routing never uses the Muskingum factor.
TEST(BasinRoutingCodes, MuskingumFactorAboveOneIsKeptWhenNotRoutingByMuskingum) {
  TempBasinDir dir;
  auto s = hourly_state();
  dir.write("basin.bsn", basin_with({{58, "0"}, {61, "1.5"}}));
  s->units.open_read(103, "basin.bsn");
  readbsn(*s);
  EXPECT_EQ(s->bsn_msk_x, 1.5f);
}

// Variable-storage routing never weights the storage time constants either.
TEST(BasinRoutingCodes, NegativeMuskingumWeightsAreKeptWhenNotRoutingByMuskingum) {
  TempBasinDir dir;
  auto s = hourly_state();
  dir.write("basin.bsn", basin_with({{58, "0"}, {59, "-0.5"}, {60, "-2"}}));
  s->units.open_read(103, "basin.bsn");
  readbsn(*s);
  EXPECT_EQ(s->bsn_msk_co1, -0.5f);
  EXPECT_EQ(s->bsn_msk_co2, -2.0f);
}

// The transport capacity coef x v^exp at the velocity cap of 5 m/s: up to 2.65 t/m3 (a m3
// of solid sediment) it is accepted; beyond, the line of the coefficient is named when the
// coefficient alone (x 5) is beyond, else the line of the exponent. Lines 23 and 24 hold them.
TEST(BasinRoutingCodes, SedimentTransportCapacityBeyondSolidSedimentStopsTheRun) {
  struct Case {
    const char* about;
    const char* coef;
    const char* exponent;
    std::string message;  // the message starts so; empty: accepted
  };
  const std::string capacity =
      " that keeps the channel's sediment transport capacity at 5 m/s, bsn_sed_transport_coef "
      "x 5^bsn_sed_transport_exp, at 2.65 t/m3 or less, found ";
  const std::vector<Case> cases = {
      // 0.0002 x 5^1.5 = 0.0022 t/m3.
      {"the fixture's values", "0.0002", "1.5", ""},
      // 0.0002 x 5^4 = 0.125 t/m3.
      {"exponent 4", "0.0002", "4", ""},
      // 0.5 x 5 = 2.5 t/m3.
      {"coefficient 0.5, exponent 1", "0.5", "1", ""},
      // An exponent of 0 or less takes its default 1: 0.5 x 5 = 2.5 t/m3.
      {"coefficient 0.5, exponent 0", "0.5", "0", ""},
      // 0.0002 x 5^7 = 15.6 t/m3.
      {"coefficient 0.0002, exponent 7", "0.0002", "7",
       "basin.bsn line 24: expected an exponent for bsn_sed_transport_exp" + capacity + "\"7\""},
      // 0.5 x 5^1.5 = 5.6 t/m3.
      {"coefficient 0.5, exponent 1.5", "0.5", "1.5",
       "basin.bsn line 24: expected an exponent for bsn_sed_transport_exp" + capacity +
           "\"1.5\"; with bsn_sed_transport_coef 0.5 and bsn_sed_transport_exp 1.5 the water "
           "would carry more sediment than its volume of solid sediment weighs"},
      // 5^56 = 1.4e39 is beyond single precision itself.
      {"exponent 56", "0.5", "56",
       "basin.bsn line 24: expected an exponent for bsn_sed_transport_exp" + capacity +
           "\"56\"; with bsn_sed_transport_coef 0.5 and bsn_sed_transport_exp 56 the "
           "water would carry more sediment than its volume of solid sediment weighs"},
      // 5^3.4e38 is beyond a double too: refused without taking the power.
      {"exponent 3.4e38", "0.5", "3.4e38",
       "basin.bsn line 24: expected an exponent for bsn_sed_transport_exp" + capacity},
      // 0.6 x 5 = 3 t/m3.
      {"coefficient 0.6, exponent 1", "0.6", "1",
       "basin.bsn line 23: expected a coefficient for bsn_sed_transport_coef" + capacity +
           "\"0.6\"; with bsn_sed_transport_coef 0.6 and bsn_sed_transport_exp 1 the water "
           "would carry more sediment than its volume of solid sediment weighs"},
      // 1000 x 5^1.5 = 11180 t/m3, and 1000 x 5 alone is beyond 2.65.
      {"coefficient 1000, exponent 1.5", "1000", "1.5",
       "basin.bsn line 23: expected a coefficient for bsn_sed_transport_coef" + capacity +
           "\"1000\"; with bsn_sed_transport_coef 1000 and bsn_sed_transport_exp 1.5 the "
           "water would carry more sediment than its volume of solid sediment weighs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    TempBasinDir dir;
    auto s = hourly_state();
    dir.write("basin.bsn", basin_with({{23, c.coef}, {24, c.exponent}}));
    s->units.open_read(103, "basin.bsn");
    std::feclearexcept(FE_ALL_EXCEPT);
    if (c.message.empty())
      EXPECT_NO_THROW(readbsn(*s));
    else
      EXPECT_EQ(testing::fatal_message([&] { readbsn(*s); }).rfind(c.message, 0), 0u)
          << c.message;
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0)
        << "the run must stop on its message, not on a floating-point trap";
  }
}

TEST(BasinRoutingCodes, KineticsAtReachTemperatureWithHourlyRoutingIsWarnedOf) {
  for (const char* option : {"1", "3"}) {
    SCOPED_TRACE(option);
    TempBasinDir dir;
    auto s = hourly_state();
    testing::open_input_std(*s);
    dir.write("basin.bsn", basin_with({{18, option}, {63, "2"}}));
    s->units.open_read(103, "basin.bsn");
    readbsn(*s);
    EXPECT_EQ(s->instream_wq_code, 2);
    const std::string text = testing::input_std_text(*s);
    const std::string warning =
        "basin.bsn line 63: in-stream water-quality code 2 (kinetics at the reach water "
        "temperature) is for daily routing; hourly routing runs the hourly kinetics";
    if (std::string(option) == "3")
      EXPECT_NE(text.find(warning), std::string::npos) << text;
    else
      EXPECT_EQ(text.find("water-quality code 2"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace vorn
