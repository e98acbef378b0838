// The hydrology set-up: times of concentration worked by hand, the HRU's share of the
// tributary, lag-storage release fractions with their limits, bank recession, the reaches'
// travel-time tables, the sub-daily unit hydrographs, and that it derives once per reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

constexpr int kFpTraps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// A state of `subbasins` subbasin numbers (tables by subbasin hold one more) and `hrus` HRUs.
std::unique_ptr<ModelState> hydro_state(integer subbasins, integer hrus) {
  return testing::sized_state([=](Dimensions& d) {
    d.max_subbasins = d.max_reaches = subbasins + 1;
    d.max_hrus = hrus;
    d.max_hyd_storage = d.max_command_lines = 4;
    d.max_soil_layers = 4;
    d.max_rotation_years = d.max_crops_per_year = 2;
    testing::operation_slots(d, 2);
    d.max_grazings_per_year = d.max_harvests_per_year = 2;
  });
}

// HRU j of subbasin i as the readers and the routing set-up leave it: an ordinary HRU with a
// given lateral travel time, no drain, one layer.
void put_hru(ModelState& s, integer j, integer i, real area_frac) {
  s.hru_subbasin(j) = i;
  s.hru_area_frac(j) = area_frac;
  s.hru_slope_length(j) = 50.0f;
  s.hru_overland_n(j) = 0.1f;
  s.hru_slope(j) = 0.05f;
  s.hru_trib_ch_length(j) = 2.0f;
  s.hru_lat_ttime(j) = 2.0f;
  s.hru_lat_slope_length(j) = 50.0f;
  s.hru_layer_count(j) = 1;
  s.sol_ksat(1, j) = 10.0f;
  s.hru_gw_alpha(j) = 0.048f;
  if (s.sub_first_hru(i) == 0) s.sub_first_hru(i) = j;
  s.sub_hru_count(i) += 1;
  s.hru_count = std::max(s.hru_count, j);
}

// Subbasin i's tributary: slope 0.01, Manning's n 0.05; its share of a 40 km2 watershed.
void put_subbasin(ModelState& s, integer i, real area_frac) {
  s.bsn_area_km2 = 40.0f;
  s.sub_area_frac(i) = area_frac;
  s.ch_slope(1, i) = 0.01f;
  s.ch_manning_n(1, i) = 0.05f;
}

bool no_fp_errors() { return std::fetestexcept(kFpTraps) == 0; }

// Subbasin 1 (20 km2 of 40) with HRUs 1 (8 km2) and 2 (12 km2, longer, rougher, flatter):
// overland time 0.0556 (L n)^0.6 / S^0.3, channel time 0.62 L n^0.75 / (A^0.125 S^0.375).
TEST(HydroinitTest, TimesOfConcentrationOfSubbasinAndHrus) {
  auto s = hydro_state(1, 2);
  s->bsn_surlag = 4.0f;
  put_subbasin(*s, 1, 0.5f);
  put_hru(*s, 1, 1, 0.2f);
  put_hru(*s, 2, 1, 0.3f);
  s->hru_slope_length(2) = 80.0f;
  s->hru_overland_n(2) = 0.2f;
  s->hru_slope(2) = 0.02f;
  hydroinit(*s);

  // HRU 1: 0.0556 x 5^0.6 / 0.05^0.3 = 0.3587 h.
  EXPECT_NEAR(s->hru_tconc_overland(1), 0.35873f, 2e-5f);
  EXPECT_NEAR(s->hru_tconc_overland(2), 0.94894f, 5e-5f);
  // The subbasin: its tributary of 2 km over 20 km2 (0.5070 h) plus its last HRU's overland.
  EXPECT_NEAR(s->sub_tconc(1), 0.50701f + 0.94894f, 1e-4f);
  // Each HRU its share of the tributary (0.2 / 0.5 and 0.3 / 0.5 of 2 km) over its own area.
  EXPECT_NEAR(s->hru_trib_ch_length(1), 0.8f, 1e-6f);
  EXPECT_NEAR(s->hru_trib_ch_length(2), 1.2f, 1e-6f);
  EXPECT_NEAR(s->hru_tconc(1), 0.58615f, 5e-5f);
  EXPECT_NEAR(s->hru_tconc(2), 1.27320f, 1e-4f);
  // Surface lag: 1 - exp(-4 / time of concentration).
  EXPECT_NEAR(s->hru_surf_lag_frac(1), 0.99891f, 1e-5f);
  EXPECT_NEAR(s->hru_surf_lag_frac(2), 0.95679f, 1e-5f);
}

// A small subbasin: one HRU that is the whole 20 km2 subbasin.
TEST(HydroinitTest, WholeSubbasinHruMatchesHandValues) {
  auto s = hydro_state(1, 1);
  s->bsn_surlag = 4.0f;
  put_subbasin(*s, 1, 0.5f);
  put_hru(*s, 1, 1, 0.5f);
  hydroinit(*s);
  EXPECT_NEAR(s->sub_tconc(1), 0.8657f, 1e-4f);
  EXPECT_NEAR(s->hru_tconc(1), 0.8657f, 1e-4f);
  EXPECT_FLOAT_EQ(s->hru_trib_ch_length(1), 2.0f);
  EXPECT_NEAR(s->hru_surf_lag_frac(1), 0.9902f, 1e-4f);
}

struct LateralCase {
  const char* name;
  real travel_time;  // days, as read; 0 or less: estimate
  std::vector<real> ksat;
  integer layers;
  real slope_length;
  real expected;
};

TEST(HydroinitTest, LateralReleaseFraction) {
  const LateralCase cases[] = {
      {"given 2 days", 2.0f, {10.0f}, 1, 50.0f, 0.39347f},
      // 10.4 x 50 m / 10 mm/h = 52 days; the most permeable of the profile counts.
      {"estimated, largest ksat 10", 0.0f, {3.0f, 10.0f, 7.0f}, 3, 50.0f, 0.019047f},
      {"negative means estimate", -1.0f, {10.0f}, 1, 50.0f, 0.019047f},
      // A layer beyond the profile's count is not the HRU's.
      {"layers beyond the count ignored", 0.0f, {10.0f, 500.0f}, 1, 50.0f, 0.019047f},
      // Impermeable: infinite travel time, nothing released.
      {"conductivity 0", 0.0f, {0.0f, 0.0f}, 2, 50.0f, 0.0f},
      {"negative conductivity", 0.0f, {-4.0f}, 1, 50.0f, 0.0f},
      // Travel time 0 (slope length 0) or vanishing: everything released.
      {"slope length 0", 0.0f, {10.0f}, 1, 0.0f, 1.0f},
      {"tiny travel time", 1e-30f, {10.0f}, 1, 50.0f, 1.0f},
  };
  for (const LateralCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = hydro_state(1, 1);
    s->bsn_surlag = 4.0f;
    put_subbasin(*s, 1, 0.5f);
    put_hru(*s, 1, 1, 0.5f);
    s->hru_lat_ttime(1) = c.travel_time;
    s->hru_lat_slope_length(1) = c.slope_length;
    s->hru_layer_count(1) = c.layers;
    for (std::size_t k = 0; k < c.ksat.size(); ++k)
      s->sol_ksat(static_cast<integer>(k) + 1, 1) = c.ksat[k];
    std::feclearexcept(FE_ALL_EXCEPT);
    hydroinit(*s);
    EXPECT_TRUE(no_fp_errors());
    EXPECT_NEAR(s->hru_lat_ttime(1), c.expected, 2e-6f);
  }
}

TEST(HydroinitTest, TileReleaseFraction) {
  struct Case {
    integer layer;
    real lag_h;
    real expected;
  };
  const Case cases[] = {
      {3, 96.0f, 0.22120f},  // 1 - exp(-24 / 96)
      {3, 24.0f, 0.63212f},  // 1 - exp(-1)
      {3, 0.005f, 0.0f},     // lag of 0.01 h or less: no tile lag
      {0, 96.0f, 0.0f},      // no drain
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("layer " + std::to_string(c.layer) + ", lag " + std::to_string(c.lag_h));
    auto s = hydro_state(1, 1);
    s->bsn_surlag = 4.0f;
    put_subbasin(*s, 1, 0.5f);
    put_hru(*s, 1, 1, 0.5f);
    s->hru_drain_layer(1) = c.layer;
    s->hru_drain_lag(1) = c.lag_h;
    hydroinit(*s);
    EXPECT_NEAR(s->hru_tile_lag_frac(1), c.expected, 1e-5f);
  }
}

// Reach 1: alpha not given, from the first HRU's baseflow alpha (not the second's); reach 2:
// its own alpha; reach 3 is numbered like a subbasin without HRUs: nothing, and no HRU 0.
TEST(HydroinitTest, BankRecessionFromTheFirstHru) {
  auto s = hydro_state(3, 3);
  s->bsn_surlag = 4.0f;
  put_subbasin(*s, 1, 0.4f);
  put_subbasin(*s, 2, 0.4f);
  put_subbasin(*s, 3, 0.2f);
  put_hru(*s, 1, 1, 0.2f);
  put_hru(*s, 2, 1, 0.2f);
  put_hru(*s, 3, 2, 0.4f);
  s->hru_gw_alpha(2) = 0.5f;
  s->ch_bank_alpha(2) = 0.2f;
  s->ch_bank_alpha(3) = -1.0f;
  hydroinit(*s);
  EXPECT_FLOAT_EQ(s->ch_bank_alpha(1), 0.048f);
  EXPECT_NEAR(s->ch_bank_recession(1), 0.953134f, 1e-6f);
  EXPECT_FLOAT_EQ(s->ch_bank_alpha(2), 0.2f);
  EXPECT_NEAR(s->ch_bank_recession(2), 0.818731f, 1e-6f);
  EXPECT_EQ(s->sub_first_hru(3), 0);
  EXPECT_FLOAT_EQ(s->ch_bank_alpha(3), -1.0f);
  EXPECT_EQ(s->ch_bank_recession(3), 0.0f);
}

// The reach numbered like a subbasin with HRUs gets its travel-time table when it has a
// length: W 10 m, D 1 m, L 5 km, n 0.05, S 0.001 gives 1.577 h at bankfull.
TEST(HydroinitTest, TravelTimeTableOfReachesWithLength) {
  auto s = hydro_state(2, 2);
  s->bsn_surlag = 4.0f;
  put_subbasin(*s, 1, 0.5f);
  put_subbasin(*s, 2, 0.5f);
  put_hru(*s, 1, 1, 0.5f);
  put_hru(*s, 2, 2, 0.5f);
  for (integer k : {1, 2}) {
    s->ch_width(2, k) = 10.0f;
    s->ch_depth(k) = 1.0f;
    s->ch_manning_n(2, k) = 0.05f;
    s->ch_slope(2, k) = 0.001f;
  }
  s->ch_length(1) = 5.0f;
  s->ch_length(2) = 0.0f;
  hydroinit(*s);
  EXPECT_NEAR(s->ch_geom_table(10, 1), 1.577f, 1e-3f);
  EXPECT_NEAR(s->ch_geom_table(13, 1), 6.276f, 1e-3f);
  EXPECT_FLOAT_EQ(s->ch_side_slope(1), 2.0f);
  EXPECT_EQ(s->ch_geom_table(10, 2), 0.0f);
  EXPECT_EQ(s->ch_side_slope(2), 0.0f);
}

struct UhCase {
  const char* name;
  real tconc_h;
  real adjustment_h;
  std::vector<real> ordinates;  // empty: only the count and the sum are checked
  integer count;
};

// Subbasins without HRUs keep the time of concentration set here, which the unit hydrograph
// reads: tb = 0.5 + 0.6 tc + adjustment (at most 48 h), peak at 0.375 tb.
TEST(HydroinitTest, UnitHydrographOrdinates) {
  const UhCase cases[] = {
      {"2 h: tb 1.7, tp 0.6375", 2.0f, 0.0f, {0.5f, 0.5f}, 2},
      {"10 h: tb 6.5, tp 2.4375",
       10.0f,
       0.0f,
       {0.064103f, 0.192308f, 0.262821f, 0.230769f, 0.153846f, 0.076923f, 0.019231f},
       7},
      {"adjusted: tb 2.0", 5.0f, -1.5f, {0.5f, 0.5f, 0.0f}, 3},
      {"100 h: tb capped at 48", 100.0f, 0.0f, {}, 49},
      // No HRUs (tc 0): tb 0.5 leaves no hour inside the triangle; all in its own hour.
      {"tb 0.5", 0.0f, 0.0f, {1.0f}, 1},
      {"tb exactly 1", 0.0f, 0.5f, {1.0f}, 1},
      {"negative base time", 2.0f, -5.0f, {1.0f}, 1},
  };
  for (const UhCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = hydro_state(2, 1);
    s->rain_runoff_route_opt = 2;
    s->bsn_uh_basetime_adj = c.adjustment_h;
    s->sub_tconc(1) = c.tconc_h;
    s->sub_tconc(2) = 10.0f;
    for (integer h = 1; h <= 49; ++h) s->sub_uh_ordinates(1, h) = -9.0f;
    std::feclearexcept(FE_ALL_EXCEPT);
    hydroinit(*s);
    EXPECT_TRUE(no_fp_errors());
    ASSERT_EQ(s->sub_uh_count(1), c.count);
    real sum = 0.0f;
    for (integer h = 1; h <= c.count; ++h) sum += s->sub_uh_ordinates(1, h);
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
    for (std::size_t h = 0; h < c.ordinates.size(); ++h)
      EXPECT_NEAR(s->sub_uh_ordinates(1, static_cast<integer>(h) + 1), c.ordinates[h], 2e-6f)
          << "hour " << h + 1;
    // Beyond the count nothing is left over.
    for (integer h = c.count + 1; h <= 49; ++h) EXPECT_EQ(s->sub_uh_ordinates(1, h), 0.0f);
    // The other subbasin has its own, summing to 1 on its own.
    real other = 0.0f;
    for (integer h = 1; h <= s->sub_uh_count(2); ++h) other += s->sub_uh_ordinates(2, h);
    EXPECT_NEAR(other, 1.0f, 1e-5f);
  }
}

TEST(HydroinitTest, CappedUnitHydrographPeaksAt18Hours) {
  auto s = hydro_state(1, 1);
  s->rain_runoff_route_opt = 3;
  s->sub_tconc(1) = 100.0f;
  hydroinit(*s);
  // Triangle of area 24 h: first hour (0 + 1/18) / 2 / 24, the hour to the peak
  // (17/18 + 1) / 2 / 24, the last 0.
  EXPECT_NEAR(s->sub_uh_ordinates(1, 1), 0.0011574f, 1e-7f);
  EXPECT_NEAR(s->sub_uh_ordinates(1, 18), 0.0405093f, 1e-6f);
  EXPECT_EQ(s->sub_uh_ordinates(1, 49), 0.0f);
}

TEST(HydroinitTest, NoUnitHydrographWithDailyRainfall) {
  for (integer option : {0, 1}) {
    auto s = hydro_state(1, 1);
    s->rain_runoff_route_opt = option;
    s->sub_tconc(1) = 10.0f;
    hydroinit(*s);
    EXPECT_EQ(s->sub_uh_count(1), 0) << "option " << option;
    EXPECT_EQ(s->sub_uh_ordinates(1, 1), 0.0f);
  }
}

// Limits computed, not trapped: an HRU of no area has no share of the tributary and no
// channel time; no overland roughness and no tributary give a time of concentration of 0,
// which releases the whole surface lag storage in a day.
TEST(HydroinitTest, LimitsWithoutFloatingPointErrors) {
  auto s = hydro_state(1, 2);
  s->bsn_surlag = 4.0f;
  put_subbasin(*s, 1, 0.5f);
  put_hru(*s, 1, 1, 0.0f);
  put_hru(*s, 2, 1, 0.5f);
  s->hru_overland_n(2) = 0.0f;
  s->hru_trib_ch_length(2) = 0.0f;
  std::feclearexcept(FE_ALL_EXCEPT);
  hydroinit(*s);
  EXPECT_TRUE(no_fp_errors());
  EXPECT_EQ(s->hru_trib_ch_length(1), 0.0f);
  EXPECT_FLOAT_EQ(s->hru_tconc(1), s->hru_tconc_overland(1));
  EXPECT_EQ(s->hru_tconc(2), 0.0f);
  EXPECT_EQ(s->hru_surf_lag_frac(2), 1.0f);
}

// Input the model cannot use stops the run with a message that names the HRU.
TEST(HydroinitTest, RejectsWhatItCannotUse) {
  struct Case {
    const char* name;
    void (*spoil)(ModelState&);
    const char* message_part;
  };
  const Case cases[] = {
      {"subbasin beyond the tables", [](ModelState& s) { s.hru_subbasin(1) = 7; },
       "subbasin 7 lies outside"},
      {"negative overland n", [](ModelState& s) { s.hru_overland_n(1) = -0.1f; }, "HRU 1"},
      {"flat HRU", [](ModelState& s) { s.hru_slope(1) = 0.0f; }, "slope greater than 0"},
      {"flat tributary", [](ModelState& s) { s.ch_slope(1, 1) = 0.0f; }, "tributary channel"},
      {"negative tributary length", [](ModelState& s) { s.hru_trib_ch_length(1) = -2.0f; },
       "length"},
      {"no subbasin area", [](ModelState& s) { s.sub_area_frac(1) = 0.0f; }, "has no area"},
      {"more HRUs than arrays", [](ModelState& s) { s.hru_count = 5; }, "HRU arrays hold 1"},
      {"more layers than arrays",
       [](ModelState& s) {
         s.hru_lat_ttime(1) = 0.0f;
         s.hru_layer_count(1) = 9;
       },
       "layer arrays hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = hydro_state(1, 1);
    s->bsn_surlag = 4.0f;
    put_subbasin(*s, 1, 0.5f);
    put_hru(*s, 1, 1, 0.5f);
    c.spoil(*s);
    try {
      hydroinit(*s);
      ADD_FAILURE() << "no error";
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vorn
