// Nitrification and volatilisation of a soil column: ammonium split between nitrate and the
// air against values worked out from the first-order rates, the cold, dry and deep limits, a
// layer whose depth changes, the 1e-6 floor, and the column's N kept apart from what volatilises.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

#include "soilchem/nitvol_threshold.hpp"
#include "tests/soilchem/transformation_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::kColumn;

// Water of a layer: above wilting point, at wilting point and at field capacity, mm.
void set_water(ModelState& s, integer k, real water, real wp, real fc) {
  s.sol_water(k, kColumn) = water;
  s.sol_wp_water(k, kColumn) = wp;
  s.sol_fc_water(k, kColumn) = fc;
}

TEST(Nitvol, WarmLayersNitrifyAndVolatiliseNearTheSurfaceOnly) {
  auto s = testing::soil_column();
  // Layer 1 (centre 5 mm): 25 deg C, tf = 0.82; 2.5 mm of water against sw25 = 2 + 0.25 x 4,
  // wf = 0.5; depth factor 1 - 5 / (5 + exp(4.5535)) = 0.94998209.
  s->sol_temp(1, kColumn) = 25.0f;
  set_water(*s, 1, 0.5f, 2.0f, 4.0f);
  // Layer 2 (centre 155 mm): 15 deg C, tf = 0.41, wet (wf = 1), depth factor 0.0062747625.
  s->sol_temp(2, kColumn) = 15.0f;
  set_water(*s, 2, 40.0f, 20.0f, 60.0f);
  // Layer 3: 4 deg C, below the 5 deg C at which the rates start.
  s->sol_temp(3, kColumn) = 4.0f;
  set_water(*s, 3, 40.0f, 20.0f, 60.0f);
  testing::set_pools(*s, 1, {.no3 = 3.0f, .nh4 = 5.0f});
  testing::set_pools(*s, 2, {.no3 = 10.0f, .nh4 = 8.0f});
  testing::set_pools(*s, 3, {.no3 = 10.0f, .nh4 = 8.0f});

  nitvol(*s);

  // Layer 1: akn = 0.41, akv = 0.82 x 0.94998209 x 0.15 = 0.11684780; loss 5 x (1 -
  // exp(-0.5268478)) = 2.0476835, of which volatilised 2.0476835 x 0.1102794 / (0.1102794 +
  // 0.3363497) = 0.5056036. Layer 2: akv = 3.8589789e-4, loss 8 x (1 - exp(-0.41038590))
  // = 2.6928464, volatilised 0.0030853980.
  testing::expect_values({
      {"layer 1 nitrate", s->sol_no3(1, kColumn), 4.54207990127},
      {"layer 1 ammonium", s->sol_nh4(1, kColumn), 2.95231649515},
      {"layer 2 nitrate", s->sol_no3(2, kColumn), 12.68976101548},
      {"layer 2 ammonium", s->sol_nh4(2, kColumn), 5.30715358650},
      {"layer 3 nitrate", s->sol_no3(3, kColumn), 10.0},
      {"layer 3 ammonium", s->sol_nh4(3, kColumn), 8.0},
      {"out_bsn_nitrif", s->out_bsn_nitrif, 0.5 * (1.54207990127 + 2.68976101548)},
      {"out_bsn_volat", s->out_bsn_volat, 0.5 * (0.50560360357 + 0.00308539803)},
  });
}

TEST(Nitvol, StartsJustAboveFiveDegreesAndNeedsAmmonium) {
  struct Case {
    real temp_c;
    real nh4;
    bool moves;
  };
  // tf = 0.41 x (T - 5) / 10 reaches 0.001 at 5.0244 deg C.
  const std::vector<Case> cases = {
      {5.02f, 5.0f, false}, {5.03f, 5.0f, true}, {20.0f, 0.0f, false}, {-4.0f, 5.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.temp_c);
    auto s = testing::soil_column();
    s->hru_layer_count(kColumn) = 1;
    s->sol_temp(1, kColumn) = c.temp_c;
    set_water(*s, 1, 5.0f, 2.0f, 4.0f);
    testing::set_pools(*s, 1, {.no3 = 1.0f, .nh4 = c.nh4});
    nitvol(*s);
    EXPECT_EQ(s->sol_nh4(1, kColumn) != c.nh4, c.moves);
    EXPECT_EQ(s->out_bsn_nitrif > 0.0f, c.moves);
  }
}

// The layers are tested on the temperature itself, against the coldest one whose factor
// reaches 0.001: the same layers must be left alone as by the factor, on every float near
// 5 deg C and beyond.
TEST(Nitvol, ColdLimitOnTheTemperatureLeavesTheSameLayersAsTheFactor) {
  // 0.41 (T - 5) / 10 = 0.001 at T = 5 + 0.01 / 0.41 = 5.0243902.
  EXPECT_NEAR(kNitrifyMinTemp, 5.0243902, 1e-6);
  auto left_alone_by_factor = [](real temp_c) {
    volatile real t = temp_c;  // worked out at run time, as in the day loop
    return nitrify_temp_factor(t) < 0.001f;
  };
  for (real t = 4.99f; t <= 5.06f; t = std::nextafter(t, 10.0f)) {
    if ((t < kNitrifyMinTemp) != left_alone_by_factor(t)) {
      ADD_FAILURE() << "at " << t << " deg C";
      break;
    }
  }
  const real inf = std::numeric_limits<real>::infinity();
  for (real t : {-inf, -40.0f, 0.0f, 5.0f, 5.1f, 25.0f, 1.0e30f, inf}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(t < kNitrifyMinTemp, left_alone_by_factor(t));
  }
  // Neither leaves a layer at an undefined temperature alone.
  EXPECT_FALSE(left_alone_by_factor(std::numeric_limits<real>::quiet_NaN()));
  EXPECT_FALSE(std::numeric_limits<real>::quiet_NaN() < kNitrifyMinTemp);
}

// Layers left alone above and below the first that acts keep their pools; that one acts in
// full. Layer 3 (300 to 1000 mm, centre 650 mm) at 15 deg C and wet: its depth factor rounds
// to 0 (650 + exp(-15.1) is 650 in single precision), so 8 x (1 - exp(-0.41)) = 2.6907980
// kg/ha nitrify and none volatilises.
TEST(Nitvol, OnlyTheLayersWarmEnoughAndHoldingAmmoniumAct) {
  struct Case {
    const char* name;
    real temp1, nh4_1, temp2, nh4_2;
  };
  const real just_below = std::nextafter(kNitrifyMinTemp, 0.0f);
  const std::vector<Case> cases = {
      {"warm surface without ammonium, layer 2 just too cold", 25.0f, 0.0f, just_below, 6.0f},
      {"frozen surface, warm layer 2 without ammonium", -3.0f, 4.0f, 20.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = testing::soil_column();
    s->sol_temp(1, kColumn) = c.temp1;
    s->sol_temp(2, kColumn) = c.temp2;
    s->sol_temp(3, kColumn) = 15.0f;
    for (integer k = 1; k <= 3; ++k) set_water(*s, k, 40.0f, 20.0f, 60.0f);
    testing::set_pools(*s, 1, {.no3 = 1.0f, .nh4 = c.nh4_1});
    testing::set_pools(*s, 2, {.no3 = 2.0f, .nh4 = c.nh4_2});
    testing::set_pools(*s, 3, {.no3 = 10.0f, .nh4 = 8.0f});
    nitvol(*s);
    EXPECT_EQ(s->sol_nh4(1, kColumn), c.nh4_1);
    EXPECT_EQ(s->sol_no3(1, kColumn), 1.0f);
    EXPECT_EQ(s->sol_nh4(2, kColumn), c.nh4_2);
    EXPECT_EQ(s->sol_no3(2, kColumn), 2.0f);
    testing::expect_values({
        {"layer 3 nitrate", s->sol_no3(3, kColumn), 12.69079799891},
        {"layer 3 ammonium", s->sol_nh4(3, kColumn), 5.30920200109},
        {"out_bsn_nitrif", s->out_bsn_nitrif, 0.5 * 2.69079799891},
    });
    EXPECT_EQ(s->out_bsn_volat, 0.0f);
  }
}

TEST(Nitvol, LayerAtWiltingPointOnlyVolatilises) {
  auto s = testing::soil_column();
  s->hru_layer_count(kColumn) = 1;
  s->sol_temp(1, kColumn) = 25.0f;
  set_water(*s, 1, 0.0f, 2.0f, 4.0f);
  testing::set_pools(*s, 1, {.no3 = 3.0f, .nh4 = 5.0f});
  nitvol(*s);
  // akv = 0.11684780: 5 x (1 - exp(-0.11684780)) = 0.5513970 volatilised.
  testing::expect_values({
      {"nitrate", s->sol_no3(1, kColumn), 3.0},
      {"ammonium", s->sol_nh4(1, kColumn), 5.0 - 0.55139700},
      {"out_bsn_volat", s->out_bsn_volat, 0.5 * 0.55139700},
  });
  EXPECT_EQ(s->out_bsn_nitrif, 0.0f);
}

TEST(Nitvol, VolatilisationFollowsAChangedLayerDepth) {
  // The dry layer above on two days; before the second its bottom moves from 10 to 200 mm,
  // centre 100 mm: depth factor 1 - 100 / (100 + exp(1.656)) = 0.049775746, akv =
  // 0.82 x 0.049775746 x 0.15 = 0.0061224167, 5 x (1 - exp(-0.0061224167)) = 0.030518564
  // volatilised; the first day's factor of the 5 mm centre must not stay.
  auto s = testing::soil_column();
  s->hru_layer_count(kColumn) = 1;
  s->sol_temp(1, kColumn) = 25.0f;
  set_water(*s, 1, 0.0f, 2.0f, 4.0f);
  testing::set_pools(*s, 1, {.no3 = 3.0f, .nh4 = 5.0f});
  nitvol(*s);
  EXPECT_NEAR(s->sol_nh4(1, kColumn), 5.0 - 0.55139700, 1e-6 * 5.0);

  testing::set_pools(*s, 1, {.no3 = 3.0f, .nh4 = 5.0f});
  s->out_bsn_volat = 0.0f;
  s->sol_depth(1, kColumn) = 200.0f;
  nitvol(*s);
  testing::expect_values({
      {"nitrate", s->sol_no3(1, kColumn), 3.0},
      {"ammonium", s->sol_nh4(1, kColumn), 5.0 - 0.030518564},
      {"out_bsn_volat", s->out_bsn_volat, 0.5 * 0.030518564},
  });

  // And back to the 5 mm centre: its factor again.
  testing::set_pools(*s, 1, {.no3 = 3.0f, .nh4 = 5.0f});
  s->sol_depth(1, kColumn) = 10.0f;
  nitvol(*s);
  EXPECT_NEAR(s->sol_nh4(1, kColumn), 5.0 - 0.55139700, 1e-6 * 5.0);
}

TEST(Nitvol, SlowNitrificationBelowTheSplitLimitLeavesTheAmmonium) {
  // Deep, nearly dry and just warm: tf = 0.0041, wf = 0.002 / 20 = 1e-4, so 4.1e-7 of the
  // ammonium's fraction nitrifies and practically nothing volatilises; the fraction is moved
  // as an amount, from the ammonium to the nitrate.
  auto s = testing::soil_column();
  for (integer k = 1; k <= 2; ++k) s->sol_temp(k, kColumn) = 0.0f;
  s->sol_temp(3, kColumn) = 5.1f;
  set_water(*s, 3, 0.002f, 30.0f, 80.0f);
  testing::set_pools(*s, 3, {.no3 = 0.0f, .nh4 = 0.5f});
  nitvol(*s);
  // 1 - exp(-4.1e-7) is known to the single-precision spacing below 1, 6e-8.
  const double rnit = 1.0 - std::exp(-0.0041 * 1e-4);
  const double nitrate = s->sol_no3(3, kColumn);
  EXPECT_NEAR(nitrate, rnit, 6e-8);
  EXPECT_NEAR(s->sol_nh4(3, kColumn), 0.5 - nitrate, 6e-8);
  EXPECT_NEAR(s->out_bsn_nitrif, 0.5 * nitrate, 1e-6 * nitrate);
}

TEST(Nitvol, DeepLayerNitrifiesWithoutVolatilisingOrUnderflowing) {
  // Layer 3 from 300 to 7000 mm, centre 3650 mm: the depth factor is 0 (exp(-106.6) is below
  // the smallest float), so at 15 deg C and wet the ammonium only nitrifies, 8 x (1 -
  // exp(-0.41)) = 2.6907980 kg/ha. The layers above are too cold to act.
  auto s = testing::soil_column();
  s->sol_depth(3, kColumn) = 7000.0f;
  s->sol_temp(1, kColumn) = 2.0f;
  s->sol_temp(2, kColumn) = 2.0f;
  s->sol_temp(3, kColumn) = 15.0f;
  set_water(*s, 3, 400.0f, 300.0f, 900.0f);
  testing::set_pools(*s, 3, {.no3 = 10.0f, .nh4 = 8.0f});
  std::feclearexcept(FE_ALL_EXCEPT);
  nitvol(*s);
  EXPECT_FALSE(std::fetestexcept(FE_UNDERFLOW));
  testing::expect_values({
      {"nitrate", s->sol_no3(3, kColumn), 12.69079799891},
      {"ammonium", s->sol_nh4(3, kColumn), 5.30920200109},
      {"out_bsn_nitrif", s->out_bsn_nitrif, 0.5 * 2.69079799891},
  });
  EXPECT_EQ(s->out_bsn_volat, 0.0f);
}

TEST(Nitvol, AmmoniumNeverFallsBelowTheFloor) {
  auto s = testing::soil_column();
  s->hru_layer_count(kColumn) = 1;
  s->sol_temp(1, kColumn) = 45.0f;  // tf = 1.64: most of the ammonium goes in one day
  set_water(*s, 1, 5.0f, 2.0f, 4.0f);
  testing::set_pools(*s, 1, {.nh4 = 2.0e-6f});
  nitvol(*s);
  EXPECT_EQ(s->sol_nh4(1, kColumn), 1.0e-6f);
}

TEST(Nitvol, ColumnKeepsItsNitrogenApartFromWhatVolatilises) {
  auto s = testing::soil_column();
  for (integer k = 1; k <= 3; ++k) {
    testing::set_pools(*s, k, {.no3 = 12.0f, .nh4 = 40.0f});
    set_water(*s, k, 3.0f + 2.0f * static_cast<real>(k), 5.0f, 30.0f);
  }
  for (integer day = 0; day < 10; ++day) {
    SCOPED_TRACE(day);
    for (integer k = 1; k <= 3; ++k)
      s->sol_temp(k, kColumn) = 6.0f + 3.0f * static_cast<real>(day) - static_cast<real>(k);
    const double n_before = testing::column_n(*s);
    const double volat_before = s->out_bsn_volat;
    const double nitrif_before = s->out_bsn_nitrif;
    const double no3_before = s->sol_no3(1, kColumn) + s->sol_no3(2, kColumn) +
                              static_cast<double>(s->sol_no3(3, kColumn));
    nitvol(*s);
    const double volatilised = (s->out_bsn_volat - volat_before) / 0.5;
    const double nitrified = (s->out_bsn_nitrif - nitrif_before) / 0.5;
    const double no3_after = s->sol_no3(1, kColumn) + s->sol_no3(2, kColumn) +
                             static_cast<double>(s->sol_no3(3, kColumn));
    EXPECT_NEAR(testing::column_n(*s), n_before - volatilised, 2e-7 * n_before);
    EXPECT_NEAR(no3_after - no3_before, nitrified, 2e-7 * n_before);
    EXPECT_GE(volatilised, 0.0);
  }
}

TEST(Nitvol, SkippedYearAddsNothingToTheBasinSums) {
  auto s = testing::soil_column();
  s->year_index = 1;
  s->sol_temp(1, kColumn) = 25.0f;
  set_water(*s, 1, 0.5f, 2.0f, 4.0f);
  testing::set_pools(*s, 1, {.no3 = 3.0f, .nh4 = 5.0f});
  nitvol(*s);
  EXPECT_NEAR(s->sol_nh4(1, kColumn), 2.95231649515, 1e-6);
  EXPECT_EQ(s->out_bsn_nitrif, 0.0f);
  EXPECT_EQ(s->out_bsn_volat, 0.0f);
}

}  // namespace
}  // namespace vorn
