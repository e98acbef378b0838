// Snowfall and snowmelt of one HRU-day, with and without elevation bands: melt by the
// temperature index against values worked out by hand, and the water of the day conserved
// between the surface, the hours, the steps and the snow pack.
#include <gtest/gtest.h>

#include <memory>

#include "hydrology/hydrology.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;

double hours_sum(const ModelState& s) {
  double sum = 0.0;
  for (integer h = 1; h <= 24; ++h) sum += s.cur_precip_hour(h);
  return sum;
}

double steps_sum(const ModelState& s) {
  double sum = 0.0;
  for (integer k = 1; k <= s.cur_precip_step.extent(); ++k) sum += s.cur_precip_step(k);
  return sum;
}

// One HRU on 21 March (day 81: melt factor (6 + 2) / 2 = 4 mm/deg C/day), snowfall below 1 deg
// C, melt above 0 deg C, pack temperature lag 0.5, four steps a day, `precip` mm of rain spread
// evenly over hours and steps.
std::unique_ptr<ModelState> snow_hru(float precip, integer steps_per_day = 4) {
  auto s = testing::sized_state([](Dimensions& d) { d.max_steps_per_day = 5; });
  s->current_hru = 1;
  s->hru_subbasin(1) = 1;
  s->day_of_year = 81;
  s->bsn_melt_factor_max = 6.0f;
  s->bsn_melt_factor_min = 2.0f;
  s->bsn_snowfall_temp = 1.0f;
  s->bsn_snowmelt_temp = 0.0f;
  s->bsn_snowpack_temp_lag = 0.5f;
  s->bsn_snow_cover_max = 100.0f;
  s->bsn_snow_cover_shape1 = 2.0f;
  s->bsn_snow_cover_shape2 = 4.0f;
  s->steps_per_day = steps_per_day;
  s->step_minutes = steps_per_day > 0 ? 1440 / steps_per_day : 0;
  s->precip_day = precip;
  s->hru_precip(1) = precip;
  for (integer h = 1; h <= 24; ++h) s->cur_precip_hour(h) = precip / 24.0f;
  for (integer k = 2; k <= steps_per_day + 1; ++k)
    s->cur_precip_step(k) = precip / static_cast<float>(steps_per_day);
  return s;
}

struct SingleCase {
  const char* name;
  integer day;
  float cover_max, snow, tmean, tmax, pack_temp, precip;
  double melt, snowfall, pack_temp_after;
};

// Without bands. Pack temperature 0.5 x tmean + 0.5 x yesterday's; melt = 4 x ((pack + tmax)
// / 2 - 0) x cover.
TEST(Snom, OneDayWithoutBands) {
  const SingleCase cases[] = {
      // Pack at 0.5 x 4 - 0.5 x 2 = 1 deg C; full cover (200 mm above 100): 4 x 5 = 20 mm.
      {"rain on a full pack", 81, 100.0f, 200.0f, 4.0f, 9.0f, -2.0f, 3.0f, 20.0, 0.0, 1.0},
      // 50 mm: x = 0.5, cover = 0.5 / (0.5 + exp(2 - 2)) = 1/3: 20 / 3 mm.
      {"partial cover", 81, 100.0f, 50.0f, 4.0f, 9.0f, -2.0f, 3.0f, 20.0 / 3.0, 0.0, 1.0},
      // Mean at the snowfall temperature: snow, and the pack (-0.5 deg C) still melts 4 x 4.25.
      {"snowfall and melt", 81, 100.0f, 100.0f, 1.0f, 9.0f, -2.0f, 10.0f, 17.0, 10.0, -0.5},
      // 20 mm of melt (full cover above 1 mm) on a 5 mm pack empties it exactly.
      {"melt beyond the pack", 81, 1.0f, 5.0f, 4.0f, 9.0f, -2.0f, 3.0f, 5.0, 0.0, 1.0},
      // Maximum at the melt temperature: no melt.
      {"no melt at the base temperature", 81, 100.0f, 200.0f, 4.0f, 0.0f, -2.0f, 3.0f, 0.0, 0.0,
       1.0},
      // Day 172: 4 + 2 sin(91 / 58.09) = 5.9999818 mm/deg C/day.
      {"midsummer factor", 172, 100.0f, 200.0f, 4.0f, 9.0f, -2.0f, 3.0f, 29.999909, 0.0, 1.0},
  };
  for (const SingleCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = snow_hru(c.precip);
    s->day_of_year = c.day;
    s->bsn_snow_cover_max = c.cover_max;
    s->hru_snow_water(1) = c.snow;
    s->hru_tmean(1) = c.tmean;
    s->hru_tmax(1) = c.tmax;
    s->hru_snow_temp(1) = c.pack_temp;
    snom(*s);
    const double rain = c.snowfall > 0.0 ? 0.0 : c.precip;
    expect_values({{"melt", s->snowmelt_day, c.melt},
                   {"snowfall", s->snowfall_day, c.snowfall},
                   {"pack temperature", s->hru_snow_temp(1), c.pack_temp_after},
                   {"snow", s->hru_snow_water(1), c.snow + c.snowfall - c.melt},
                   {"water on the surface", s->precip_day, rain + c.melt},
                   // The water of the day is the same in the hours and in the steps.
                   {"hours", hours_sum(*s), rain + c.melt},
                   {"steps", steps_sum(*s), rain + c.melt}});
    EXPECT_EQ(s->cur_precip_step(1), 0.0f);
    EXPECT_EQ(s->cur_precip_step(6), 0.0f);
  }
}

// Without sub-daily steps the hours and steps are not touched by melt, and a snowfall day
// clears them.
TEST(Snom, NoStepsLeavesTheSeriesToTheSnowfallDay) {
  auto s = snow_hru(3.0f, 0);
  s->cur_precip_hour(5) = 0.4f;
  s->hru_snow_water(1) = 200.0f;
  s->hru_tmean(1) = 4.0f;
  s->hru_tmax(1) = 9.0f;
  s->hru_snow_temp(1) = -2.0f;
  snom(*s);
  EXPECT_NEAR(s->precip_day, 23.0, 1e-5);
  EXPECT_EQ(s->cur_precip_hour(5), 0.4f);
  s->hru_tmean(1) = -4.0f;
  s->hru_tmax(1) = -1.0f;
  snom(*s);
  EXPECT_EQ(s->cur_precip_hour(5), 0.0f);
  EXPECT_EQ(s->precip_day, 0.0f);
}

// Subbasin of three bands and a fourth that ends the list (negative fraction):
//   band 1 (0.6): -3 deg C, 10 mm, pack 5 mm: snow.
//   band 2 (0.4): mean at the snowfall temperature (rain), maximum 8 deg C, 12 mm, pack 30 mm
//                 (full cover at 20 mm), pack temperature 0.5 x 1 + 0.5 x 1 = 1 deg C:
//                 melt 4 x (9 / 2) = 18 mm.
//   band 3 (0.0): -5 deg C, 7 mm, pack 4 mm: keeps its own snow but adds nothing.
//   band 4 (-1): not processed.
// The HRU's precipitation is 0.6 x 10 + 0.4 x 12 = 10.8 mm; the canopy took 2.7 mm, so 8.1 mm
// reach the bands (each band's rain x 0.75).
std::unique_ptr<ModelState> band_hru() {
  auto s = snow_hru(8.1f);
  s->hru_precip(1) = 10.8f;
  s->bsn_snow_cover_max = 20.0f;
  s->sub_band_elev(1, 1) = 500.0f;
  const float frac[] = {0.6f, 0.4f, 0.0f, -1.0f};
  const float tmean[] = {-3.0f, 1.0f, -5.0f, -10.0f};
  const float tmax[] = {2.0f, 8.0f, -1.0f, 5.0f};
  const float precip[] = {10.0f, 12.0f, 7.0f, 9.0f};
  const float pack[] = {5.0f, 30.0f, 4.0f, 2.0f};
  const float pack_temp[] = {0.0f, 1.0f, 0.0f, 3.0f};
  for (integer b = 1; b <= 4; ++b) {
    s->sub_band_frac(b, 1) = frac[b - 1];
    s->hru_band_tmean(b, 1) = tmean[b - 1];
    s->hru_band_tmax(b, 1) = tmax[b - 1];
    s->hru_band_precip(b, 1) = precip[b - 1];
    s->hru_band_snow(b, 1) = pack[b - 1];
    s->hru_band_snow_temp(b, 1) = pack_temp[b - 1];
  }
  s->hru_snow_water(1) = 0.6f * 5.0f + 0.4f * 30.0f;  // 15 mm
  return s;
}

// Snowfall 0.6 x 7.5 = 4.5 mm, melt 0.4 x 18 = 7.2 mm: 8.1 + 7.2 - 4.5 = 10.8 mm reach the
// surface, the pack goes from 15 to 0.6 x 12.5 + 0.4 x 12 = 12.3 mm, and the hours and steps
// gain (7.2 - 4.5) / 24 and / 4.
TEST(Snom, ElevationBands) {
  auto s = band_hru();
  snom(*s);
  expect_values({{"snowfall", s->snowfall_day, 4.5},
                 {"melt", s->snowmelt_day, 7.2},
                 {"water on the surface", s->precip_day, 10.8},
                 {"snow", s->hru_snow_water(1), 12.3},
                 {"band 1 snow", s->hru_band_snow(1, 1), 12.5},
                 {"band 2 snow", s->hru_band_snow(2, 1), 12.0},
                 {"band 3 snow", s->hru_band_snow(3, 1), 4.0 + 7.0 * 0.75},
                 {"band 1 pack temperature", s->hru_band_snow_temp(1, 1), -1.5},
                 {"band 2 pack temperature", s->hru_band_snow_temp(2, 1), 1.0},
                 {"band 3 pack temperature", s->hru_band_snow_temp(3, 1), -2.5},
                 {"hour 1", s->cur_precip_hour(1), 8.1 / 24.0 + 2.7 / 24.0},
                 {"step 1", s->cur_precip_step(2), 8.1 / 4.0 + 2.7 / 4.0}});
  EXPECT_EQ(s->hru_band_snow(4, 1), 2.0f);
  EXPECT_EQ(s->hru_band_snow_temp(4, 1), 3.0f);
  // The water that reached the bands ends on the surface or in the pack.
  expect_values({{"balance", s->precip_day + (s->hru_snow_water(1) - 15.0), 8.1},
                 {"hours", hours_sum(*s), 10.8},
                 {"steps", steps_sum(*s), 10.8}});
}

// More snowfall than melt lowers the hours and steps by the difference spread evenly (4.5 / 24
// and 4.5 / 4), never below 0.
TEST(Snom, ElevationBandsSnowfallLowersTheSeries) {
  auto s = band_hru();
  s->hru_band_tmax(2, 1) = -1.0f;  // no melt
  s->cur_precip_hour.fill(0.1f);
  s->cur_precip_hour(1) = 2.0f;
  s->cur_precip_step(2) = 5.0f;
  for (integer k = 3; k <= 5; ++k) s->cur_precip_step(k) = 0.2f;
  snom(*s);
  EXPECT_NEAR(s->precip_day, 8.1 - 4.5, 1e-5);
  EXPECT_NEAR(s->cur_precip_hour(1), 2.0 - 4.5 / 24.0, 1e-6);
  for (integer h = 2; h <= 24; ++h) EXPECT_EQ(s->cur_precip_hour(h), 0.0f) << h;
  EXPECT_NEAR(s->cur_precip_step(2), 5.0 - 4.5 / 4.0, 1e-6);
  for (integer k = 3; k <= 5; ++k) EXPECT_EQ(s->cur_precip_step(k), 0.0f) << k;
}

// A dry day whose canopy drips 1.5 mm: the drip reaches the surface as rain beside the band
// melt of 7.2 mm.
TEST(Snom, ElevationBandsCarryCanopyDripOnADryDay) {
  auto s = band_hru();
  s->hru_precip(1) = 0.0f;
  for (integer b = 1; b <= 4; ++b) s->hru_band_precip(b, 1) = 0.0f;
  s->precip_day = 1.5f;
  snom(*s);
  EXPECT_EQ(s->snowfall_day, 0.0f);
  EXPECT_NEAR(s->precip_day, 1.5 + 7.2, 1e-5);
}

}  // namespace
}  // namespace vorn
