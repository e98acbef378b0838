// The daily climate driver's last steps: the elevation bands measured from the gauges'
// elevations, subbasins without bands, the bounds that hold every day, and the wind of a run
// that does not use it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "climate/climate.hpp"
#include "tests/climate/weather_support.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

using testing::copy_fixtures;
using testing::start_day;
using testing::TempBasinDir;
using testing::weather_state;

TEST(CliconBands, MeasuredWeatherShiftsFromTheGaugesElevations) {
  // Subbasin 2 (HRUs 3-5) reads gauge 2, which stands at 450 m in both the temperature and
  // the precipitation file. Bands at 950 and 1450 m, half the area each; -6 deg C and
  // +4 mm per km: dT = -3 and -6, dP = +2 and +4 mm. The generator station at 1000 m is not
  // the reference of measured weather.
  TempBasinDir dir;
  copy_fixtures("measured_weather");
  auto s = weather_state();
  auto ref = weather_state();
  for (ModelState* st : {s.get(), ref.get()}) {
    openwth(*st);
    st->wgn_elevation(2) = 1000.0f;
    st->sub_temp_lapse(2) = -6.0f;
    st->sub_precip_lapse(2) = 4.0f;
  }
  s->sub_band_elev(1, 2) = 950.0f;
  s->sub_band_elev(2, 2) = 1450.0f;
  s->sub_band_frac(1, 2) = 0.5f;
  s->sub_band_frac(2, 2) = 0.5f;
  s->sub_band_frac(3, 2) = -1.0f;
  for (integer day = 1; day <= 3; ++day) {
    SCOPED_TRACE(day);
    for (ModelState* st : {s.get(), ref.get()}) {
      start_day(*st, day);
      st->hru_band_tmax.fill(0.0f);
      st->hru_band_tmin.fill(0.0f);
      st->hru_band_tmean.fill(0.0f);
      st->hru_band_precip.fill(0.0f);
      clicon(*st);
    }
    for (integer j = 1; j <= 2; ++j) {
      EXPECT_EQ(s->hru_tmax(j), ref->hru_tmax(j)) << "subbasin 1 has no bands";
      EXPECT_EQ(s->hru_precip(j), ref->hru_precip(j)) << "subbasin 1 has no bands";
      EXPECT_EQ(s->hru_band_tmax(1, j), 0.0f);
    }
    for (integer j = 3; j <= 5; ++j) {
      SCOPED_TRACE(j);
      const float tmax = ref->hru_tmax(j), tmin = ref->hru_tmin(j), p = ref->hru_precip(j);
      EXPECT_NEAR(s->hru_band_tmax(1, j), tmax - 3.0f, 1e-5f);
      EXPECT_NEAR(s->hru_band_tmin(2, j), tmin - 6.0f, 1e-5f);
      EXPECT_NEAR(s->hru_band_tmean(2, j), (tmax + tmin) / 2.0f - 6.0f, 1e-5f);
      EXPECT_EQ(s->hru_band_tmax(3, j), 0.0f) << "band 3's fraction of -1 ends the bands";
      EXPECT_NEAR(s->hru_tmax(j), tmax - 4.5f, 1e-5f);
      EXPECT_NEAR(s->hru_tmin(j), tmin - 4.5f, 1e-5f);
      if (p > 0.01f) {
        EXPECT_NEAR(s->hru_band_precip(1, j), p + 2.0f, 1e-5f);
        EXPECT_NEAR(s->hru_band_precip(2, j), p + 4.0f, 1e-5f);
        EXPECT_NEAR(s->hru_precip(j), p + 3.0f, 1e-5f);
      } else {
        EXPECT_EQ(s->hru_precip(j), 0.0f);
      }
    }
  }
}

// One HRU with every source neither measured nor generated, so that the values set by hand
// stand for what a reader left.
std::unique_ptr<ModelState> hand_set_hru() {
  auto s = testing::sized_state([](Dimensions& d) { d.max_steps_per_day = 25; });
  s->hru_count = 1;
  s->hru_subbasin(1) = 1;
  s->current_month = 3;
  s->precip_source = s->temp_source = s->solar_source = s->humidity_source = 0;
  s->wind_source = 0;
  s->pet_method = 1;
  s->rain_runoff_route_opt = 1;
  s->step_minutes = 60;
  s->steps_per_day = 24;
  return s;
}

TEST(CliconBands, BoundsAndSubbasinsWithoutBands) {
  struct Case {
    const char* name;
    float precip, humidity, solar, cc_precip_pct;
    float band_elev1, band_frac1;
    // after the day
    float precip_after, step_after, humidity_after, solar_after;
  };
  const Case cases[] = {
      {"humidity 1 and 0 bounded with no adjustment", 5.0f, 1.0f, 10.0f, 0.0f, 0, 0, 5.0f, 5.0f,
       0.99f, 10.0f},
      {"humidity 0 becomes 0.01, negative radiation 0", 5.0f, 0.0f, -2.0f, 0.0f, 0, 0, 5.0f, 5.0f,
       0.01f, 0.0f},
      {"-100 % rain: no rain, steps or hours", 5.0f, 0.5f, 10.0f, -100.0f, 0, 0, 0.0f, 0.0f, 0.5f,
       10.0f},
      // 5 mm x 1.1 = 5.5 mm in float; a negative reading ends at 0 with or without a change.
      {"+10 % rain: day, steps and hours", 5.0f, 0.5f, 10.0f, 10.0f, 0, 0, 5.5f, 5.5f, 0.5f, 10.0f},
      {"a negative reading, no change: 0", -5.0f, 0.5f, 10.0f, 0.0f, 0, 0, 0.0f, 0.0f, 0.5f, 10.0f},
      {"a negative reading, +10 %: 0", -5.0f, 0.5f, 10.0f, 10.0f, 0, 0, 0.0f, 0.0f, 0.5f, 10.0f},
      // A cut beyond all the rain leaves none, however large: 200 mm x (1 - 3.4e36) would
      // pass the float range before the floor.
      {"-150 % rain: none", 5.0f, 0.5f, 10.0f, -150.0f, 0, 0, 0.0f, 0.0f, 0.5f, 10.0f},
      {"-3.4e38 % rain on 200 mm: none", 200.0f, 0.5f, 10.0f, -3.4e38f, 0, 0, 0.0f, 0.0f, 0.5f,
       10.0f},
      // One band at the station's elevation: nothing moves, and 0.01 mm is below the bands'
      // threshold, so the band keeps 0 mm and so does the HRU.
      {"a band with 0.01 mm: none", 0.01f, 0.5f, 10.0f, 0.0f, 500.0f, 1.0f, 0.0f, 0.01f, 0.5f,
       10.0f},
      {"the same band with 5 mm", 5.0f, 0.5f, 10.0f, 0.0f, 500.0f, 1.0f, 5.0f, 5.0f, 0.5f, 10.0f},
      {"first band elevation 0: no bands", 5.0f, 0.5f, 10.0f, 0.0f, 0.0f, 1.0f, 5.0f, 5.0f, 0.5f,
       10.0f},
      {"first band fraction 0: no bands", 5.0f, 0.5f, 10.0f, 0.0f, 500.0f, 0.0f, 5.0f, 5.0f, 0.5f,
       10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = hand_set_hru();
    s->hru_precip(1) = c.precip;
    s->hru_precip_step(1, 1) = s->hru_precip_hour(1, 1) = c.precip;
    s->hru_tmax(1) = 20.0f;
    s->hru_tmin(1) = 10.0f;
    s->hru_rel_humidity(1) = c.humidity;
    s->hru_solar_rad(1) = c.solar;
    s->sub_cc_precip_pct(1, 3) = c.cc_precip_pct;
    s->wgn_elevation(1) = 500.0f;
    s->sub_temp_lapse(1) = -6.0f;
    s->sub_precip_lapse(1) = 4.0f;
    s->sub_band_elev(1, 1) = c.band_elev1;
    s->sub_band_frac(1, 1) = c.band_frac1;
    s->sub_band_frac(2, 1) = -1.0f;
    const testing::TrappedFlags flags;
    clicon(*s);
    EXPECT_STREQ(flags.raised(), "");
    EXPECT_EQ(s->hru_precip(1), c.precip_after);
    EXPECT_EQ(s->hru_precip_step(1, 1), c.step_after);
    EXPECT_EQ(s->hru_precip_hour(1, 1), c.step_after);
    EXPECT_EQ(s->hru_rel_humidity(1), c.humidity_after);
    EXPECT_EQ(s->hru_solar_rad(1), c.solar_after);
    EXPECT_EQ(s->hru_tmean(1), 15.0f);
    const bool bands = c.band_elev1 > 0.0f && c.band_frac1 > 0.0f;
    EXPECT_EQ(s->hru_band_tmean(1, 1), bands ? 15.0f : 0.0f);
    EXPECT_EQ(s->hru_band_precip(1, 1), bands && c.precip > 0.01f ? c.precip : 0.0f);
  }
}

// The day's reset leaves the bands' weather to the climate: a dry day after a wet one must
// still leave every band dry, and bands with area but no elevation show no warm band to
// sublimation, whatever the arrays held before.
TEST(CliconBands, EachDayWritesEveryBandThatSnowAndSublimationRead) {
  auto s = hand_set_hru();
  s->wgn_elevation(1) = 500.0f;
  s->sub_temp_lapse(1) = -6.0f;
  s->sub_precip_lapse(1) = 4.0f;
  // One band 1000 m above the station: -6 deg C and +4 mm.
  s->sub_band_elev(1, 1) = 1500.0f;
  s->sub_band_frac(1, 1) = 1.0f;
  s->sub_band_frac(2, 1) = -1.0f;
  const struct {
    float precip, band_precip;
  } days[] = {{5.0f, 9.0f}, {0.0f, 0.0f}, {0.005f, 0.0f}};
  for (const auto& day : days) {
    SCOPED_TRACE(day.precip);
    s->hru_precip(1) = day.precip;
    s->hru_tmax(1) = 20.0f;
    s->hru_tmin(1) = 10.0f;
    clicon(*s);
    EXPECT_EQ(s->hru_band_precip(1, 1), day.band_precip);
    EXPECT_EQ(s->hru_precip(1), day.band_precip);
    EXPECT_EQ(s->hru_band_tmean(1, 1), 9.0f);
    EXPECT_EQ(s->hru_band_tmax(1, 1), 14.0f);
    EXPECT_EQ(s->hru_band_tmin(1, 1), 4.0f);
  }

  // The same band with no elevation: no band weather, and no band above freezing.
  s->sub_band_elev(1, 1) = 0.0f;
  s->hru_band_tmean.fill(7.0f);
  s->hru_precip(1) = 5.0f;
  s->hru_tmax(1) = 20.0f;
  s->hru_tmin(1) = 10.0f;
  clicon(*s);
  EXPECT_EQ(s->hru_precip(1), 5.0f);
  EXPECT_EQ(s->hru_tmean(1), 15.0f);
  for (integer b = 1; b <= 10; ++b) EXPECT_EQ(s->hru_band_tmean(b, 1), 0.0f) << b;
}

TEST(CliconBands, GeneratedWindWithoutPenmanMonteithStaysCalm) {
  auto s = hand_set_hru();
  s->wind_source = 2;
  s->pet_method = 0;
  s->wgn_wind_mean(3, 1) = 4.0f;
  gcycl(*s);
  const integer seed = s->hru_rand_seed(5, 1);
  clicon(*s);
  EXPECT_EQ(s->hru_wind_speed(1), 0.0f);
  EXPECT_EQ(s->hru_rand_seed(5, 1), seed) << "stream 5 draws nothing";
}

}  // namespace
}  // namespace vorn
