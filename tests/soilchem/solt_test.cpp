// Soil temperature of a column: a day's temperatures under bare, residue- and snow-covered
// soil against values worked out from the damping-depth equations, the layers following a step
// change of the air temperature by a fifth of the gap a day toward targets set by the damping
// depth, and a dense or one-layer profile.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/soilchem/transformation_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::kColumn;

// The column's soil of 1.4 Mg/m3 (maximum damping depth 1000 + 2500 x 1.4 / (1.4 + 686
// exp(-7.882)) = 3109.769 mm, ww = 0.1544) with `water` mm in its 1000 mm; yesterday's layer
// temperatures 10, 8 and 6 deg C; an annual mean air temperature of 12 deg C; a day of 15 deg C
// (8 to 22) with 20 MJ/m2 at albedo 0.2: bare-soil surface at 15 + 0.5 x 14 x 0.1 = 15.7 deg C.
std::unique_ptr<ModelState> warm_day(real water_mm) {
  auto s = testing::soil_column();
  const integer j = kColumn;
  s->hru_soil_bd_avg(j) = 1.4f;
  s->hru_soil_water(j) = water_mm;
  s->sol_temp(1, j) = 10.0f;
  s->sol_temp(2, j) = 8.0f;
  s->sol_temp(3, j) = 6.0f;
  s->sub_tmean_annual(1) = 12.0f;
  s->hru_tmean(j) = 15.0f;
  s->hru_tmax(j) = 22.0f;
  s->hru_tmin(j) = 8.0f;
  s->hru_solar_rad(j) = 20.0f;
  s->albedo_day = 0.2f;
  return s;
}

constexpr testing::ValueCheck expect_temps{2e-6, 1.0};

TEST(Solt, SurfaceTemperatureUnderBareCoveredAndSnowySoil) {
  struct Case {
    const char* what;
    real residue;  // kg/ha
    real snow;     // mm of water
    real layer2;   // yesterday's layer-2 temperature, deg C
    double temps[3];
  };
  // Half-wet profile: wc = 77.2 / 154.4 = 0.5, damping depth 3109.769 x exp(ln(500 /
  // 3109.769) / 9) = 2538.241 mm; depth weights of the layer centres 0.0046845, 0.14160330
  // and 0.50916352.
  const std::vector<Case> cases = {
      // Bare: the surface is at 15.7 deg C, warmer than layer 2.
      {"bare", 0.0f, 0.0f, 8.0f, {11.13653345, 9.43521356, 7.56321900}},
      {"traces of residue and snow", 0.005f, 0.005f, 8.0f, {11.13653345, 9.43521356, 7.56321900}},
      // 5000 kg/ha of residue covers 0.83239446: the surface at 0.83239 x 8 + 0.16761 x 15.7
      // = 9.29056 deg C.
      {"residue over a colder layer", 5000.0f, 0.0f, 8.0f, {9.86065102, 8.33484559, 6.93402186}},
      // Cover never warms the surface above the bare-soil temperature.
      {"residue over a warmer layer", 5000.0f, 0.0f, 25.0f, {11.13653345, 23.03521356, 7.56321900}},
      // 10 mm of snow covers 10 / (10 + exp(3.053)) = 0.32073090: surface 13.23037 deg C.
      {"thin snow", 0.0f, 10.0f, 8.0f, {10.64492167, 9.01122946, 7.32078230}},
      // Above 120 mm the snow covers all: the surface at yesterday's layer 2.
      {"deep snow", 0.0f, 150.0f, 8.0f, {9.60374762, 8.11328264, 6.80733082}},
      {"deep snow over a warmer layer",
       0.0f,
       150.0f,
       25.0f,
       {11.13653345, 23.03521356, 7.56321900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = warm_day(77.2f);
    s->hru_surface_residue(kColumn) = c.residue;
    s->hru_snow_water(kColumn) = c.snow;
    s->sol_temp(2, kColumn) = c.layer2;
    solt(*s);
    expect_temps({
        {"layer 1", s->sol_temp(1, kColumn), c.temps[0]},
        {"layer 2", s->sol_temp(2, kColumn), c.temps[1]},
        {"layer 3", s->sol_temp(3, kColumn), c.temps[2]},
    });
  }
}

TEST(Solt, LayersFollowAStepOfTheAirTemperatureTowardTargetsSetByTheDampingDepth) {
  struct Case {
    const char* what;
    real water;    // mm in the profile
    double df[3];  // depth weights of the layer centres
  };
  const std::vector<Case> cases = {
      // wc = 0.5: damping depth 2538.241 mm.
      {"half-wet profile", 77.2f, {0.0046845209, 0.14160330, 0.50916352}},
      // Dry: 500 mm whatever the bulk density, and the deep layer stays near the annual mean.
      {"dry profile", 0.0f, {0.023718510, 0.58412785, 0.97875197}},
      // wc = 1: the full 3109.769 mm.
      {"wet profile", 154.4f, {0.0038240055, 0.11625013, 0.43433279}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = warm_day(c.water);
    // At the annual mean of 10 deg C, then a constant 20 deg C with a net radiation of 14
    // MJ/m2 that neither warms nor cools the bare surface.
    s->sub_tmean_annual(1) = 10.0f;
    for (integer k = 1; k <= 3; ++k) s->sol_temp(k, kColumn) = 10.0f;
    s->hru_tmean(kColumn) = s->hru_tmax(kColumn) = s->hru_tmin(kColumn) = 20.0f;
    s->albedo_day = 0.3f;
    s->hru_solar_rad(kColumn) = 20.0f;
    for (integer day = 1; day <= 10; ++day) {
      solt(*s);
      SCOPED_TRACE(day);
      // Target 20 - 10 df; the gap to it shrinks by 0.8 a day.
      for (integer k = 1; k <= 3; ++k) {
        const double target = 20.0 - 10.0 * c.df[k - 1];
        const double expected = target - (target - 10.0) * std::pow(0.8, day);
        EXPECT_NEAR(s->sol_temp(k, kColumn), expected, 2e-5) << "layer " << k;
      }
    }
  }
}

TEST(Solt, DenseSoilKeepsAPositiveWaterScale) {
  // From about 2.47 Mg/m3 the water scale 0.356 - 0.144 bd is 0 or negative; floored at 0.001
  // the 100 mm profile is very wet (wc = 100), near the full damping depth: 3499.710 x
  // exp(ln(500 / 3499.710) x (99 / 101)^2) = 539.643 mm at 2.6 Mg/m3.
  struct Case {
    real bd;
    double temps[3];
  };
  const std::vector<Case> cases = {
      {2.6f, {11.12373359, 9.13017057, 7.22055623}},
      {3.0f, {11.12373363, 9.13017144, 7.22055644}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bd);
    auto s = warm_day(100.0f);
    s->hru_soil_bd_avg(kColumn) = c.bd;
    solt(*s);
    expect_temps({
        {"layer 1", s->sol_temp(1, kColumn), c.temps[0]},
        {"layer 2", s->sol_temp(2, kColumn), c.temps[1]},
        {"layer 3", s->sol_temp(3, kColumn), c.temps[2]},
    });
  }
}

TEST(Solt, DampingDepthFollowsAChangedBulkDensity) {
  // A day at 1.4 Mg/m3 first, then the dense soil's day above at 2.6 Mg/m3 on the same HRU:
  // the damping depth is the new density's.
  auto s = warm_day(100.0f);
  solt(*s);
  s->sol_temp(1, kColumn) = 10.0f;
  s->sol_temp(2, kColumn) = 8.0f;
  s->sol_temp(3, kColumn) = 6.0f;
  s->hru_soil_bd_avg(kColumn) = 2.6f;
  solt(*s);
  expect_temps({
      {"layer 1", s->sol_temp(1, kColumn), 11.12373359},
      {"layer 2", s->sol_temp(2, kColumn), 9.13017057},
      {"layer 3", s->sol_temp(3, kColumn), 7.22055623},
  });
}

// The half-wet day of the first test on one HRU from day to day, yesterday's temperatures put
// back each day: the residue cover is that of the day's residue, whether the residue moved or
// not. 5000 kg/ha covers 0.83239446 (above); 1000 kg/ha covers 1000 / (1000 + exp(7.4333))
// = 0.37155661: surface 0.37155661 x 8 + 0.62844339 x 15.7 = 12.839014 deg C.
TEST(Solt, ResidueCoverFollowsTheResidueFromDayToDay) {
  struct Day {
    real residue;
    double temps[3];
  };
  const std::vector<Day> days = {
      {5000.0f, {9.86065102, 8.33484559, 6.93402186}},
      {5000.0f, {9.86065102, 8.33484559, 6.93402186}},
      {1000.0f, {10.56701675, 8.94404139, 7.28236375}},
      {0.0f, {11.13653345, 9.43521356, 7.56321900}},
      {1000.0f, {10.56701675, 8.94404139, 7.28236375}},
      {5000.0f, {9.86065102, 8.33484559, 6.93402186}},
  };
  auto s = warm_day(77.2f);
  for (const Day& d : days) {
    SCOPED_TRACE(d.residue);
    s->hru_surface_residue(kColumn) = d.residue;
    s->sol_temp(1, kColumn) = 10.0f;
    s->sol_temp(2, kColumn) = 8.0f;
    s->sol_temp(3, kColumn) = 6.0f;
    solt(*s);
    expect_temps({
        {"layer 1", s->sol_temp(1, kColumn), d.temps[0]},
        {"layer 2", s->sol_temp(2, kColumn), d.temps[1]},
        {"layer 3", s->sol_temp(3, kColumn), d.temps[2]},
    });
  }
}

TEST(Solt, ProfileOfOneLayerIsCoveredTowardItsOwnTemperature) {
  auto s = warm_day(1.544f);
  s->hru_layer_count(kColumn) = 1;
  s->sol_depth(1, kColumn) = 10.0f;
  s->sol_temp(2, kColumn) = 0.0f;  // below the profile, never simulated
  s->hru_surface_residue(kColumn) = 5000.0f;
  solt(*s);
  // wc = 1.544 / (0.1544 x 10) = 1: damping depth 3109.769 mm, depth weight 0.0038240055;
  // surface 0.83239446 x 10 + 0.16760554 x 15.7 = 10.955352 deg C.
  expect_temps({{"layer 1", s->sol_temp(1, kColumn), 10.19186926}});
  EXPECT_EQ(s->sol_temp(2, kColumn), 0.0f);
}

// A deep profile of up to nine layers (from 10 mm down to 4000 mm) on the day of warm_day, bare
// soil: every layer moves a fifth of the way toward its own target, whatever its place in the
// profile, and the rows below the profile are left alone. Targets worked out in double from the
// damping-depth equations.
TEST(Solt, EveryLayerOfADeepProfileMovesTowardItsOwnTarget) {
  const std::vector<double> depths = {10, 300, 1000, 1500, 2000, 2500, 3000, 3500, 4000};
  const std::vector<double> yesterday = {10, 8, 6, 5, 4, 3.5, 3, 2.5, 2};
  for (const integer layers : {4, 5, 8, 9}) {
    for (const double wc : {0.0, 0.5, 1.0}) {
      SCOPED_TRACE(layers);
      SCOPED_TRACE(wc);
      auto s = testing::sized_state([](Dimensions& d) { d.max_soil_layers = 10; });
      const integer j = 1;
      s->current_hru = j;
      s->hru_subbasin(j) = 1;
      s->hru_layer_count(j) = layers;
      s->hru_soil_bd_avg(j) = 1.4f;
      const double profile_mm = depths[layers - 1];
      const double ww = 0.356 - 0.144 * 1.4;
      s->hru_soil_water(j) = static_cast<real>(wc * ww * profile_mm);
      for (integer k = 1; k <= 10; ++k) {
        s->sol_depth(k, j) = k <= 9 ? static_cast<real>(depths[k - 1]) : 5000.0f;
        s->sol_temp(k, j) = k <= 9 ? static_cast<real>(yesterday[k - 1]) : -7.0f;
      }
      s->sub_tmean_annual(1) = 12.0f;
      s->hru_tmean(j) = 15.0f;
      s->hru_tmax(j) = 22.0f;
      s->hru_tmin(j) = 8.0f;
      s->hru_solar_rad(j) = 20.0f;
      s->albedo_day = 0.2f;
      solt(*s);

      const double dp = 1000.0 + 2500.0 * 1.4 / (1.4 + 686.0 * std::exp(-5.63 * 1.4));
      const double wet = (1.0 - wc) / (1.0 + wc);
      const double dd = std::exp(std::log(500.0 / dp) * wet * wet) * dp;
      const double surface = 15.7;  // bare: 15 + 0.5 x 14 x 0.1 deg C
      for (integer k = 1; k <= layers; ++k) {
        const double top = k > 1 ? depths[k - 2] : 0.0;
        const double zd = (top + depths[k - 1]) / 2.0 / dd;
        const double df = zd / (zd + std::exp(-0.8669 - 2.0775 * zd));
        const double target = df * (12.0 - surface) + surface;
        const double expected = 0.8 * yesterday[k - 1] + 0.2 * target;
        EXPECT_NEAR(s->sol_temp(k, j), expected, 2e-6 * std::abs(expected)) << "layer " << k;
      }
      for (integer k = layers + 1; k <= 10; ++k) {
        EXPECT_EQ(s->sol_temp(k, j), k <= 9 ? static_cast<real>(yesterday[k - 1]) : -7.0f)
            << "row " << k;
      }
    }
  }
}

TEST(Solt, HruWithoutSoilLayersKeepsNoTemperature) {
  auto s = warm_day(0.0f);
  s->hru_layer_count(kColumn) = 0;
  solt(*s);
  EXPECT_EQ(s->sol_temp(1, kColumn), 10.0f);
  EXPECT_EQ(s->sol_temp(2, kColumn), 8.0f);
}

}  // namespace
}  // namespace vorn
