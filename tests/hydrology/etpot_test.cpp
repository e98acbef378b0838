// Potential evapotranspiration of one HRU-day by each method, against values worked out by
// hand from the equations, and the edges of its branches (snow, calm air, polar night, a
// plant without stomatal conductance, tall canopies).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hydrology/hydrology.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::Expected;

// A little wider than expect_values: a dozen single-precision operations with exp and log.
constexpr testing::ValueCheck kHandValues{2e-5, 1.0};

// The weather and cover of one HRU-day; subbasin 1 at 500 m with the default CO2 and
// Hargreaves coefficient, plant 1 of the database with the given conductance.
struct Day {
  integer method = 0;
  real tmean = 20.0f, tmax = 28.0f, tmin = 12.0f;
  real solar = 20.0f, max_solar = 30.0f;  // MJ/m2
  real humidity = 0.5f;
  real wind = 2.0f;  // m/s
  real albedo = 0.18f;
  real snow = 0.0f;  // mm
  real co2 = 330.0f;
  integer growing = 0;
  real canopy_height = 0.5f, lai = 3.0f;
  real max_conductance = 0.006f, vpd_slope = 0.2f;
  real measured = 0.0f;
};

// `hrus` HRUs of subbasin 1 with the same day; HRU 1 is the current one.
std::unique_ptr<ModelState> state_for(const Day& d, integer hrus = 1) {
  auto s = testing::sized_state([hrus](Dimensions& dims) { dims.max_hrus = hrus; });
  for (integer j = 2; j <= hrus; ++j) {
    s->hru_subbasin(j) = 1;
    s->hru_tmean(j) = d.tmean;
    s->hru_solar_rad(j) = d.solar;
    s->hru_max_solar_rad(j) = d.max_solar;
    s->hru_rel_humidity(j) = d.humidity;
    s->hru_wind_speed(j) = d.wind;
    s->hru_snow_water(j) = d.snow;
    s->hru_plant_growing(j) = d.growing;
    s->hru_canopy_height(j) = d.canopy_height;
    s->hru_lai(j) = d.lai;
    s->hru_rot_year(j) = 1;
    s->hru_crop_index(j) = 1;
    s->sched_plant_code(1, 1, j) = 1;
  }
  s->current_hru = 1;
  s->hru_subbasin(1) = 1;
  s->sub_elevation(1) = 500.0f;
  s->sub_co2(1) = d.co2;
  s->sub_hargreaves_coef(1) = 0.0023f;
  s->pet_method = d.method;
  s->hru_tmean(1) = d.tmean;
  s->hru_tmax(1) = d.tmax;
  s->hru_tmin(1) = d.tmin;
  s->hru_solar_rad(1) = d.solar;
  s->hru_max_solar_rad(1) = d.max_solar;
  s->hru_rel_humidity(1) = d.humidity;
  s->hru_wind_speed(1) = d.wind;
  s->albedo_day = d.albedo;
  s->hru_snow_water(1) = d.snow;
  s->hru_plant_growing(1) = d.growing;
  s->hru_canopy_height(1) = d.canopy_height;
  s->hru_lai(1) = d.lai;
  s->hru_rot_year(1) = 1;
  s->hru_crop_index(1) = 1;
  s->sched_plant_code(1, 1, 1) = 1;
  s->crop_max_stomatal_cond(1) = d.max_conductance;
  s->crop_cond_vpd_slope(1) = d.vpd_slope;
  s->pet_measured = d.measured;
  s->pet_day = -1.0f;  // shows whether the method wrote it
  s->transp_max_day = -1.0f;
  return s;
}

// The summer day of most cases: T 20 deg C, 500 m, relative humidity 0.5, 20 of 30 MJ/m2.
//   pressure 101.3 - 500 (0.01152 - 5.44e-7 x 500) = 95.676 kPa; latent heat 2.45378 MJ/kg;
//   psychrometric constant 0.0635019 kPa/C; ee(20) = exp(218.7 / 257.3) = 2.339601 kPa;
//   vapour pressure deficit 1.169801 kPa; slope 4098 x 2.339601 / 257.3^2 = 0.1448219 kPa/C;
//   long-wave -(0.34 - 0.139 sqrt(1.169801)) x (0.9 x 20 / 30 + 0.1) x 4.9e-9 x 293.15^4
//   = -4.804326 MJ/m2; reference net radiation 0.77 x 20 - 4.804326 = 10.595674 MJ/m2.
constexpr real kSummerVpd = 1.1698007f;
// Priestley-Taylor: 1.28 x 0.1448219 / (0.1448219 + 0.0635019) x 10.595674 / 2.45378.
constexpr real kSummerPriestleyTaylor = 3.8423628f;
// Penman-Monteith reference crop: rv 114 / 2 = 57 s/m, rc 49 s/m, fvpd 1710 - 137 = 1573.
constexpr real kSummerPenmanMonteith = 5.5562026f;

struct Case {
  std::string name;
  Day day;
  real pet;
  real transp_max;  // -1: left as it was
  real vpd;
};

// One case's day through etpot: no floating-point exception, and the values worked out by hand.
void expect_case(const Case& c) {
  SCOPED_TRACE(c.name);
  auto s = state_for(c.day);
  testing::TrappedFlags flags;
  etpot(*s);
  EXPECT_STREQ(flags.raised(), "");
  kHandValues({{"pet_day", s->pet_day, c.pet},
               {"transp_max_day", s->transp_max_day, c.transp_max},
               {"vapour_pressure_deficit", s->vapour_pressure_deficit, c.vpd}});
}

TEST(Etpot, OneDaysWeatherByEachMethod) {
  const std::vector<Case> cases = {
      {"Priestley-Taylor", {.method = 0}, kSummerPriestleyTaylor, -1.0f, kSummerVpd},
      // Humid day (humidity 0.95), snow of exactly 0.5 mm still takes the grass albedo:
      // ed 2.222621 kPa, long-wave -(0.34 - 0.139 sqrt(2.222621)) x 0.7 x 4.9e-9 x 293.15^4
      // = -3.363269, reference net radiation 15.4 - 3.363269 = 12.036731 MJ/m2
      // -> 1.28 x 0.1448219 / 0.2083238 x 12.036731 / 2.45378.
      {"Priestley-Taylor, humid, snow 0.5 mm",
       {.method = 0, .humidity = 0.95f, .snow = 0.5f},
       4.3649406f,
       -1.0f,
       0.11698007f},
      // Above 0.5 mm of snow the short-wave is 0.2 x 20 = 4 MJ/m2, less than the 4.80 lost
      // as long-wave: no evaporation.
      {"Priestley-Taylor, snow above 0.5 mm", {.method = 0, .snow = 0.51f}, 0.0f, -1.0f, kSummerVpd},
      // No plant growing: the reference crop only, no transpiration.
      {"Penman-Monteith, no plant", {.method = 1}, kSummerPenmanMonteith, 0.0f, kSummerVpd},
      // Doubled CO2: rc = 49 / (1.4 - 0.8) = 81.6667 s/m.
      {"Penman-Monteith, 660 ppmv", {.method = 1, .co2 = 660.0f}, 4.8806190f, 0.0f, kSummerVpd},
      // Calm air is taken as 0.01 m/s: rv = 11400 s/m.
      {"Penman-Monteith, calm", {.method = 1, .wind = 0.0f}, 3.0179434f, 0.0f, kSummerVpd},
      // Plant 0.5 m high, LAI 3: measured at 170 cm, zom 6.15 cm, d 33.35 cm,
      // rv = ln(136.65 / 0.615) ln(136.65 / 6.15) / (0.1681 x 2) = 49.840182 s/m;
      // conductance factor 1 - 0.169801 x 0.2 = 0.9660399, rc = 1 / (0.9660399 x 0.006)
      // / (0.5 x 3.01) = 114.634991 s/m; net radiation 20 x 0.82 - 4.804326 = 11.595674.
      {"Penman-Monteith, short plant",
       {.method = 1, .growing = 1},
       kSummerPenmanMonteith,
       4.6273156f,
       kSummerVpd},
      // Plant 2.5 m high, LAI 1.5: measured at 350 cm, wind 2 x (350 / 170)^0.2 = 2.310755,
      // zom 0.058 x 250^1.19 = 41.397737 cm, d 166.75 cm, rv = 14.515609 s/m,
      // rc = 228.510811 s/m.
      {"Penman-Monteith, tall plant",
       {.method = 1, .growing = 1, .canopy_height = 2.5f, .lai = 1.5f},
       kSummerPenmanMonteith,
       3.2822917f,
       kSummerVpd},
      // The same tall plant with LAI 6 would transpire 8.629 mm: capped at the reference.
      {"Penman-Monteith, plant above the reference",
       {.method = 1, .growing = 1, .canopy_height = 2.5f, .lai = 6.0f},
       kSummerPenmanMonteith,
       kSummerPenmanMonteith,
       kSummerVpd},
      // Hot dry day, T 35, humidity 0.1, 25 MJ/m2: ee(35) = 5.626606, deficit 5.063945 kPa,
      // which would take the conductance factor to 1 - 4.063945 x 0.25 < 0.1: held at 0.1.
      {"Penman-Monteith, conductance at its floor",
       {.method = 1, .tmean = 35.0f, .solar = 25.0f, .humidity = 0.1f, .growing = 1,
        .vpd_slope = 0.25f},
       11.181622f,
       3.0312724f,
       5.0639454f},
      // Hargreaves: 0.0023 x (30 x 37.59 / 30) / 2.45378 x 37.8 x sqrt(16).
      {"Hargreaves", {.method = 2}, 5.3274126f, -1.0f, kSummerVpd},
      {"Hargreaves, no temperature range",
       {.method = 2, .tmax = 20.0f, .tmin = 20.0f},
       0.0f,
       -1.0f,
       kSummerVpd},
      {"measured", {.method = 3, .measured = 4.2f}, 4.2f, -1.0f, kSummerVpd},
      // An unknown method leaves the PET as it was (-1 here) but still gives the deficit.
      {"unknown method", {.method = 7}, -1.0f, -1.0f, kSummerVpd},
  };
  for (const Case& c : cases) expect_case(c);
}

TEST(Etpot, CalmAirIsStoredAsTheFloorWithPenmanMonteithOnly) {
  auto pm = state_for({.method = 1, .wind = 0.0f});
  etpot(*pm);
  EXPECT_EQ(pm->hru_wind_speed(1), 0.01f);
  auto pt = state_for({.method = 0, .wind = 0.0f});
  etpot(*pt);
  EXPECT_EQ(pt->hru_wind_speed(1), 0.0f);
}

// Polar night: no clear-sky radiation, so the sky counts as overcast (cloud factor 0.1)
// instead of a division by zero. T -15, humidity 0.8, wind 3 m/s, 50 mm of snow:
//   ee(-15) = 0.1904968, ed 0.1523975, long-wave -(0.34 - 0.139 sqrt(0.1523975)) x 0.1 x
//   4.9e-9 x 258.15^4 = -0.6218005 MJ/m2, the whole net radiation.
// Priestley-Taylor clips it to 0; Penman-Monteith keeps the drying power of the air:
//   (0.0157972 x -0.6218005 + 0.0614330 x 1812.75 x 0.0380994 / 38) / (2.536415 x
//   (0.0157972 + 0.0614330 x (1 + 49 / 38))) = 0.2566224 mm.
TEST(Etpot, PolarNightTakesAnOvercastSky) {
  for (integer method : {0, 1}) {
    SCOPED_TRACE(method);
    auto s = state_for({.method = method, .tmean = -15.0f, .solar = 0.0f, .max_solar = 0.0f,
                        .humidity = 0.8f, .wind = 3.0f, .albedo = 0.8f, .snow = 50.0f});
    testing::TrappedFlags flags;
    etpot(*s);
    EXPECT_STREQ(flags.raised(), "");
    kHandValues({{"pet_day", s->pet_day, method == 0 ? 0.0f : 0.2566224f},
                 {"vapour_pressure_deficit", s->vapour_pressure_deficit, 0.03809937f}});
  }
}

// A plant without stomatal conductance has an infinite canopy resistance: it does not
// transpire, and the reference PET is unchanged.
TEST(Etpot, PlantWithoutConductanceDoesNotTranspire) {
  auto s = state_for({.method = 1, .growing = 1, .max_conductance = 0.0f});
  testing::TrappedFlags flags;
  etpot(*s);
  EXPECT_STREQ(flags.raised(), "");
  kHandValues({{"pet_day", s->pet_day, kSummerPenmanMonteith},
               {"transp_max_day", s->transp_max_day, 0.0f}});
}

// The edges of the plant's wind profile and conductance, on the summer day (reference
// 5.5562026 mm) with a plant of LAI 3 and conductance 0.006, rc = 114.634991 s/m where the
// deficit of 1.169801 kPa cuts the conductance to 0.9660399 of its maximum:
TEST(Etpot, EdgesOfThePlantsWindProfileAndConductance) {
  const std::vector<Case> cases = {
      // 1 m: still measured at 170 cm with the wind as given; zom 12.3 cm, d 66.7 cm,
      // rv = ln(103.3 / 1.23) ln(103.3 / 12.3) / (0.1681 x 2) = 28.044423 s/m.
      {"canopy of exactly 1 m",
       {.method = 1, .growing = 1, .canopy_height = 1.0f},
       kSummerPenmanMonteith,
       5.0917455f,
       kSummerVpd},
      // 1.01 m: measured at 201 cm, wind 2 x (201 / 170)^0.2 = 2.068138 m/s; zom 12.423 cm,
      // d 67.367 cm, rv 31.966063 s/m.
      {"canopy of 1.01 m",
       {.method = 1, .growing = 1, .canopy_height = 1.01f},
       kSummerPenmanMonteith,
       4.9858591f,
       kSummerVpd},
      // Below 1 cm the canopy counts as 1 cm: zom 0.123 cm, d 0.667 cm, rv 204.871068 s/m.
      {"canopy below 1 cm",
       {.method = 1, .growing = 1, .canopy_height = 0.005f},
       kSummerPenmanMonteith,
       3.7596597f,
       kSummerVpd},
      // Humidity 0.6 leaves a deficit of 0.935841 kPa, not above 1: the full conductance,
      // rc = 1 / 0.006 / 1.505 = 110.741971 s/m; reference
      // (0.1448219 x 10.959152 + 0.0635019 x 1573 x 0.935841 / 57) / (2.45378 x (0.1448219 +
      // 0.0635019 x (1 + 49 / 57))) with long-wave -(0.34 - 0.139 sqrt(1.403761)) x 0.7 x
      // 4.9e-9 x 293.15^4.
      {"deficit below 1 kPa",
       {.method = 1, .humidity = 0.6f, .growing = 1},
       5.0022703f,
       4.2075152f,
       0.93584055f},
  };
  for (const Case& c : cases) expect_case(c);
}

// A canopy that grows across the 1 m edge and one that is cut back, on successive days of
// one HRU: each day's transpiration follows that day's height (the values of the edges
// above: 5.0917455 mm at 1 m, 4.9858591 mm at 1.01 m, 3.7596597 mm below 1 cm), not the
// wind profile of an earlier day.
TEST(Etpot, WindProfileFollowsTheCanopyHeightFromDayToDay) {
  struct Day {
    real height, transp_max;
  };
  const std::vector<Day> days = {{1.0f, 5.0917455f},
                                 {1.01f, 4.9858591f},
                                 {1.01f, 4.9858591f},
                                 {0.005f, 3.7596597f},
                                 {1.0f, 5.0917455f}};
  auto s = state_for({.method = 1, .growing = 1});
  for (const Day& d : days) {
    SCOPED_TRACE(d.height);
    s->hru_canopy_height(1) = d.height;
    s->transp_max_day = -1.0f;
    etpot(*s);
    kHandValues({{"pet_day", s->pet_day, kSummerPenmanMonteith},
                 {"transp_max_day", s->transp_max_day, d.transp_max}});
  }
}

// Two HRUs whose canopies grow alike or apart, HRU after HRU: each HRU-day's transpiration
// follows its own height, whether the wind profile of that height was last worked out for
// the other HRU or for none (the values of the edges above).
TEST(Etpot, WindProfileOfAHeightSharedBetweenHrus) {
  struct HruDay {
    integer hru;
    real height, transp_max;
  };
  constexpr real k1m = 5.0917455f, k101 = 4.9858591f, kLow = 3.7596597f;
  const std::vector<HruDay> days = {
      {1, 1.0f, k1m},  {2, 1.0f, k1m},    {1, 1.01f, k101}, {2, 1.01f, k101},
      {1, 0.005f, kLow}, {2, 1.01f, k101}, {2, 0.005f, kLow}, {1, 1.0f, k1m},
      {2, 1.0f, k1m},  {1, 1.0f, k1m},    {2, 0.005f, kLow}, {1, 1.01f, k101},
  };
  auto s = state_for({.method = 1, .growing = 1}, 2);
  for (const HruDay& d : days) {
    SCOPED_TRACE(::testing::Message() << "HRU " << d.hru << ", " << d.height << " m");
    s->current_hru = d.hru;
    s->hru_canopy_height(d.hru) = d.height;
    s->transp_max_day = -1.0f;
    etpot(*s);
    kHandValues({{"pet_day", s->pet_day, kSummerPenmanMonteith},
                 {"transp_max_day", s->transp_max_day, d.transp_max}});
  }
}

// The reference crop's Penman-Monteith on successive HRU-days of one state, the summer day
// with one input of the air's terms moved from one day to the next (and the polar night of
// above, which moves them all), then the same for a second HRU of another subbasin: each
// day's value is that of its own air.
//   elevation 0 m: pressure 101.3 kPa, psychrometric constant 0.0672346 -> 5.5952599 mm;
//   elevation 1500 m: 85.244 kPa, 0.0565780 -> 5.4780128 mm;
//   10 MJ/m2: long-wave -(0.34 - 0.139 sqrt(1.169801)) x 0.4 x 4.9e-9 x 293.15^4 = -2.745329,
//   net 7.7 - 2.745329 MJ/m2 -> 4.2898846 mm;
//   10 of a clear-sky 40 MJ/m2: cloud factor 0.325, long-wave -2.230580 MJ/m2 -> 4.4054379 mm;
//   20 of 40 MJ/m2: cloud factor 0.55, long-wave -3.774828 MJ/m2 -> 5.7873091 mm;
//   T 25 deg C: ee(25) = 3.169712 kPa, deficit 1.584856 kPa, latent heat 2.441975 MJ/kg,
//   slope 0.1887971 kPa/C, fvpd 1538.75 -> 6.3839186 mm.
TEST(Etpot, AirTermsFollowTheDaysAirFromHruToHru) {
  struct Step {
    const char* what;
    real tmean, elevation, humidity, solar, max_solar, wind, snow;
    real pet, vpd;
  };
  constexpr real kT = 20.0f, kZ = 500.0f, kH = 0.5f, kS = 20.0f, kM = 30.0f, kW = 2.0f;
  const std::vector<Step> steps = {
      {"summer", kT, kZ, kH, kS, kM, kW, 0.0f, kSummerPenmanMonteith, kSummerVpd},
      {"summer again", kT, kZ, kH, kS, kM, kW, 0.0f, kSummerPenmanMonteith, kSummerVpd},
      {"at sea level", kT, 0.0f, kH, kS, kM, kW, 0.0f, 5.5952599f, kSummerVpd},
      {"at 1500 m", kT, 1500.0f, kH, kS, kM, kW, 0.0f, 5.4780128f, kSummerVpd},
      {"back at 500 m", kT, kZ, kH, kS, kM, kW, 0.0f, kSummerPenmanMonteith, kSummerVpd},
      {"humidity 0.6", kT, kZ, 0.6f, kS, kM, kW, 0.0f, 5.0022703f, 0.93584055f},
      {"humidity 0.5", kT, kZ, kH, kS, kM, kW, 0.0f, kSummerPenmanMonteith, kSummerVpd},
      {"10 MJ/m2", kT, kZ, kH, 10.0f, kM, kW, 0.0f, 4.2898846f, kSummerVpd},
      {"10 of 40 MJ/m2", kT, kZ, kH, 10.0f, 40.0f, kW, 0.0f, 4.4054379f, kSummerVpd},
      {"20 of 40 MJ/m2", kT, kZ, kH, kS, 40.0f, kW, 0.0f, 5.7873091f, kSummerVpd},
      {"20 of 30 MJ/m2", kT, kZ, kH, kS, kM, kW, 0.0f, kSummerPenmanMonteith, kSummerVpd},
      {"25 deg C", 25.0f, kZ, kH, kS, kM, kW, 0.0f, 6.3839186f, 1.5848562f},
      {"polar night", -15.0f, kZ, 0.8f, 0.0f, 0.0f, 3.0f, 50.0f, 0.2566224f, 0.03809937f},
      {"summer once more", kT, kZ, kH, kS, kM, kW, 0.0f, kSummerPenmanMonteith, kSummerVpd},
  };
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 2;
    d.max_subbasins = 2;
  });
  s->pet_method = 1;
  s->sub_co2(1) = s->sub_co2(2) = 330.0f;
  s->hru_subbasin(1) = 1;
  s->hru_subbasin(2) = 2;
  for (const integer j : {1, 2}) {
    s->current_hru = j;
    for (const Step& d : steps) {
      SCOPED_TRACE(std::string("HRU ") + std::to_string(j) + ", " + d.what);
      s->sub_elevation(s->hru_subbasin(j)) = d.elevation;
      s->hru_tmean(j) = d.tmean;
      s->hru_rel_humidity(j) = d.humidity;
      s->hru_solar_rad(j) = d.solar;
      s->hru_max_solar_rad(j) = d.max_solar;
      s->hru_wind_speed(j) = d.wind;
      s->hru_snow_water(j) = d.snow;
      etpot(*s);
      kHandValues({{"pet_day", s->pet_day, d.pet},
                   {"vapour_pressure_deficit", s->vapour_pressure_deficit, d.vpd}});
    }
  }
}

// The CO2 term of the canopy resistance, 1.4 - 0.4 CO2 / 330, reaches 0 at 1155 ppmv (the
// subbasin reader takes any positive concentration): the stomata are closed, the canopy
// resistance infinite, and neither the reference crop nor the plant evaporates, where the
// formula would divide by 0 or, above it, turn the resistance negative.
TEST(Etpot, CarbonDioxideThatClosesTheStomata) {
  for (real co2 : {1155.0f, 1500.0f}) {
    for (integer growing : {0, 1}) {
      SCOPED_TRACE(std::to_string(co2) + " ppmv, growing " + std::to_string(growing));
      auto s = state_for({.method = 1, .co2 = co2, .growing = growing});
      testing::TrappedFlags flags;
      etpot(*s);
      EXPECT_STREQ(flags.raised(), "");
      EXPECT_EQ(s->pet_day, 0.0f);
      EXPECT_EQ(s->transp_max_day, 0.0f);
      EXPECT_NEAR(s->vapour_pressure_deficit, kSummerVpd, 1e-5f);
    }
  }
  // Just below, the resistance is large but finite: 1150 ppmv gives
  // rc = 49 / (1.4 - 0.4 x 1150 / 330) = 8085 s/m and a reference PET of 0.1585143 mm
  // (the difference of 1.4 and 1.3939 costs single precision about 2e-5 of it).
  auto s = state_for({.method = 1, .co2 = 1150.0f});
  etpot(*s);
  EXPECT_NEAR(s->pet_day, 0.1585143f, 1e-5f);
}

}  // namespace
}  // namespace vorn
