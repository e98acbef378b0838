// The weather generator and the daily climate driver: statistics recovered over long runs,
// the sub-daily storm's balance, which random streams one generated day advances, and the
// wet/dry chain with measured radiation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "climate/climate.hpp"
#include "state/weather_random.hpp"
#include "input/pinuesamp.hpp"
#include "platform/fatal.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

constexpr integer kMonth = 7;

// A basin of `hrus` HRUs on `subs` subbasins (HRUs numbered consecutively), every source
// generated, Penman-Monteith (so wind is generated), the statistics of month 7 set by hand
// and every other month poisoned so that a wrong month index shows.
std::unique_ptr<ModelState> generated_basin(std::vector<integer> hru_subs, integer subs,
                                            integer step_minutes = 0) {
  const integer hrus = static_cast<integer>(hru_subs.size());
  auto s = testing::sized_state([&](Dimensions& d) {
    d.max_hrus = hrus;
    d.max_subbasins = subs;
    d.max_steps_per_day = step_minutes > 0 ? 1440 / step_minutes + 1 : 1;
  });
  s->hru_count = hrus;
  for (integer j = 1; j <= hrus; ++j) {
    s->hru_subbasin(j) = hru_subs[static_cast<std::size_t>(j - 1)];
    s->hru_wet_dry_state(j) = 1;
    s->hru_tconc(j) = 0.3f;
  }
  s->precip_source = s->temp_source = s->solar_source = s->humidity_source = s->wind_source = 2;
  s->pet_method = 1;
  s->cal_method = 0;
  s->rain_distribution = 0;
  s->step_minutes = step_minutes;
  s->steps_per_day = step_minutes > 0 ? 1440 / step_minutes : 0;
  s->rain_runoff_route_opt = step_minutes > 0 ? 1 : 0;
  s->current_month = kMonth;
  s->day_of_year = 190;
  s->sim_day = 190;
  for (integer sub = 1; sub <= subs; ++sub) {
    for (integer m = 1; m <= 12; ++m) {
      const bool mine = m == kMonth;
      s->wgn_wet_prob(1, m, sub) = mine ? 0.2f : 1.0f;
      s->wgn_wet_prob(2, m, sub) = mine ? 0.6f : 1.0f;
      s->wgn_wet_prob(3, m, sub) = mine ? 1.0f / 3.0f : 1.0f;
      s->wgn_precip_stats(m, 1, sub) = mine ? 10.0f : 100.0f;
      s->wgn_precip_stats(m, 2, sub) = mine ? 8.0f : 1.0f;
      s->wgn_precip_stats(m, 3, sub) = mine ? 1.0f : 1.0f;
      s->wgn_precip_adj(m, sub) = 1.0f;
      s->wgn_tmax_mean(m, sub) = mine ? 25.0f : -40.0f;
      s->wgn_tmin_mean(m, sub) = mine ? 10.0f : -50.0f;
      s->wgn_tmax_sd(m, sub) = mine ? 4.0f : 1.0f;
      s->wgn_tmin_sd(m, sub) = mine ? 3.0f : 1.0f;
      s->wgn_solar_mean(m, sub) = mine ? 20.0f : 1.0f;
      s->wgn_dewpoint(m, sub) = mine ? 8.0f : -50.0f;
      s->wgn_wind_mean(m, sub) = mine ? 3.0f : 30.0f;
      s->wgn_halfhr_alpha(m, sub) = mine ? 0.5f : 0.9f;
    }
    s->sub_lat_sin(sub) = std::sin(0.7f);
    s->sub_lat_cos(sub) = std::cos(0.7f);
  }
  gcycl(*s);
  return s;
}

// What the daily reset clears of the day's weather.
void reset_day(ModelState& s) {
  s.hru_precip.fill(0.0f);
  s.hru_precip_step.fill(0.0f);
  s.hru_precip_hour.fill(0.0f);
  s.hru_tmax.fill(0.0f);
  s.hru_tmin.fill(0.0f);
  s.hru_solar_rad.fill(0.0f);
  s.hru_rel_humidity.fill(0.0f);
  s.hru_wind_speed.fill(0.0f);
}

TEST(WeatherGenerator, RecoversTheMonthlyStatisticsOverALongRun) {
  auto s = generated_basin({1}, 1);
  const int days = 36500;
  int wet = 0, wet_after_dry = 0, dry_days = 0, wet_after_wet = 0, wet_prev_days = 0;
  double rain = 0, wet_rain = 0, tmax = 0, tmin = 0, humid_min = 1, humid_max = 0;
  bool previous_wet = false;
  for (int d = 0; d < days; ++d) {
    reset_day(*s);
    clicon(*s);
    const real p = s->hru_precip(1);
    const bool is_wet = p > 0.0f;
    ASSERT_TRUE(!is_wet || p >= 0.1f) << "a generated wet day has at least 0.1 mm";
    if (d > 0) {
      if (previous_wet) {
        ++wet_prev_days;
        wet_after_wet += is_wet;
      } else {
        ++dry_days;
        wet_after_dry += is_wet;
      }
    }
    previous_wet = is_wet;
    wet += is_wet;
    rain += p;
    if (is_wet) wet_rain += p;
    tmax += s->hru_tmax(1);
    tmin += s->hru_tmin(1);
    humid_min = std::min<double>(humid_min, s->hru_rel_humidity(1));
    humid_max = std::max<double>(humid_max, s->hru_rel_humidity(1));
  }
  // Stationary wet fraction of the chain: 0.2 / (1 + 0.2 - 0.6) = 1/3; with the lag-one
  // correlation 0.4 the standard error over 36,500 days is about 0.004.
  EXPECT_NEAR(static_cast<double>(wet) / days, 1.0 / 3.0, 0.015);
  EXPECT_NEAR(static_cast<double>(wet_after_dry) / dry_days, 0.2, 0.015);
  EXPECT_NEAR(static_cast<double>(wet_after_wet) / wet_prev_days, 0.6, 0.02);
  // Skewed amounts (mean 10, sd 8, skew 1): the transform keeps the mean to 1e-4; standard
  // error about 0.08 mm over some 12,000 wet days.
  EXPECT_NEAR(wet_rain / wet, 10.0, 0.35);
  EXPECT_NEAR(rain / days, 10.0 / 3.0, 0.2);
  // The wet fraction pw = 1/3 equals the run's: the wet-day cooling averages out and the
  // mean maximum is the monthly mean (standard error about 0.05 deg C).
  EXPECT_NEAR(tmax / days, 25.0, 0.25);
  EXPECT_NEAR(tmin / days, 10.0, 0.25);
  EXPECT_GT(humid_min, 0.0);
  EXPECT_LT(humid_max, 1.0);
}

// The number of draws that moved `before` to `after` (replaying aunif), or -1 beyond 20.
int draws_between(integer before, integer after) {
  for (int n = 0; n <= 20; ++n) {
    if (before == after) return n;
    aunif(before);
  }
  return -1;
}

struct DrawCase {
  const char* name;
  real wet_prob;  // transition probabilities of the day: 1 wet, 0 dry
  std::vector<integer> hru_subs;
  integer subs;
  // Draws per seed slot 1-10 of a subbasin's first HRU; the others draw nothing.
  int first_draws[10];
};

TEST(WeatherGenerator, OneGeneratedDayDrawsOnlyForEachSubbasinsFirstHru) {
  const DrawCase cases[] = {
      // wet day: wet/dry 1, solar 1, amount 1, wind 1, humidity 1, tmax 1, tmin 1, storm 1
      {"wet day, one subbasin", 1.0f, {1, 1}, 1, {1, 1, 1, 0, 1, 0, 1, 1, 1, 1}},
      // a dry day draws no amount and no storm
      {"dry day, one subbasin", 0.0f, {1, 1}, 1, {1, 1, 0, 0, 1, 0, 1, 1, 1, 0}},
      {"wet day, two subbasins", 1.0f, {1, 1, 2, 2}, 2, {1, 1, 1, 0, 1, 0, 1, 1, 1, 1}},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = generated_basin(c.hru_subs, c.subs, 60);
    // Hourly routing, the one reader of the hourly radiation shares.
    s->rain_runoff_route_opt = 3;
    for (integer sub = 1; sub <= c.subs; ++sub)
      for (integer k = 1; k <= 2; ++k) s->wgn_wet_prob(k, kMonth, sub) = c.wet_prob;
    const auto seeds = s->hru_rand_seed;
    reset_day(*s);
    clicon(*s);
    for (integer j = 1; j <= s->hru_count; ++j) {
      const bool first = j == 1 || s->hru_subbasin(j) != s->hru_subbasin(j - 1);
      for (integer slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(draws_between(seeds(slot, j), s->hru_rand_seed(slot, j)),
                  first ? c.first_draws[slot - 1] : 0)
            << "HRU " << j << " slot " << slot;
      if (first) continue;
      // The following HRU shares its subbasin's weather exactly.
      const integer f = j - 1;
      EXPECT_EQ(s->hru_precip(j), s->hru_precip(f));
      EXPECT_EQ(s->hru_tmax(j), s->hru_tmax(f));
      EXPECT_EQ(s->hru_tmin(j), s->hru_tmin(f));
      EXPECT_EQ(s->hru_tmean(j), s->hru_tmean(f));
      EXPECT_EQ(s->hru_solar_rad(j), s->hru_solar_rad(f));
      EXPECT_EQ(s->hru_max_solar_rad(j), s->hru_max_solar_rad(f));
      EXPECT_EQ(s->hru_day_length(j), s->hru_day_length(f));
      EXPECT_EQ(s->hru_rel_humidity(j), s->hru_rel_humidity(f));
      EXPECT_EQ(s->hru_wind_speed(j), s->hru_wind_speed(f));
      EXPECT_EQ(s->hru_wet_dry_state(j), s->hru_wet_dry_state(f));
      for (integer h = 1; h <= 24; ++h) {
        EXPECT_EQ(s->hru_precip_hour(j, h), s->hru_precip_hour(f, h));
        EXPECT_EQ(s->hru_rad_hour_frac(j, h), s->hru_rad_hour_frac(f, h));
      }
      for (integer k = 1; k <= s->steps_per_day; ++k)
        EXPECT_EQ(s->hru_precip_step(j, k), s->hru_precip_step(f, k));
    }
    // Wet day: at least 0.1 mm, spread over the steps; dry day: nothing.
    if (c.wet_prob == 1.0f) {
      EXPECT_GE(s->hru_precip(1), 0.1f);
      EXPECT_EQ(s->hru_wet_dry_state(1), s->hru_precip(1) >= 0.1f ? 2 : 1);
    } else {
      EXPECT_EQ(s->hru_precip(1), 0.0f);
      EXPECT_EQ(s->hru_wet_dry_state(1), 1);
    }
    EXPECT_EQ(s->hru_tmean(1), (s->hru_tmax(1) + s->hru_tmin(1)) / 2.0f);
  }
}

TEST(WeatherGenerator, WetDryChainFollowsGeneratedRainWithMeasuredRadiation) {
  // Wet after dry always, wet after wet never: a working chain alternates wet and dry days.
  auto generated = generated_basin({1, 1}, 1);
  auto measured = generated_basin({1, 1}, 1);
  // Radiation from a one-gauge file of undated records, 10 MJ/m2 a day.
  testing::TempBasinDir dir;
  std::string records;
  for (int day = 0; day < 8; ++day) records += "         10.000\n";
  dir.write("solar.slr", records);
  measured->solar_source = 1;
  measured->solar_gauge_count = 1;
  measured->sub_solar_gauge(1) = 1;
  measured->solar_file_first_read = 1;
  measured->calendar_year = 2001;
  measured->year_first_day = 1;
  measured->units.open_read(137, "solar.slr");
  for (auto* s : {generated.get(), measured.get()}) {
    s->wgn_wet_prob(1, kMonth, 1) = 1.0f;
    s->wgn_wet_prob(2, kMonth, 1) = 0.0f;
  }
  for (int day = 0; day < 8; ++day) {
    SCOPED_TRACE(day);
    for (auto* s : {generated.get(), measured.get()}) {
      reset_day(*s);
      clicon(*s);
    }
    const bool wet = day % 2 == 0;
    EXPECT_EQ(measured->hru_precip(1) > 0.0f, wet);
    for (integer j = 1; j <= 2; ++j) EXPECT_EQ(measured->hru_wet_dry_state(j), wet ? 2 : 1);
    // The same draws as with generated radiation: the same rain day by day.
    EXPECT_EQ(measured->hru_precip(1), generated->hru_precip(1));
    EXPECT_EQ(measured->hru_precip(2), generated->hru_precip(2));
    EXPECT_EQ(measured->hru_rand_seed(1, 1), generated->hru_rand_seed(1, 1));
    EXPECT_EQ(measured->hru_rand_seed(3, 1), generated->hru_rand_seed(3, 1));
  }
}

struct StormCase {
  integer step_minutes;
  real rain;   // mm
  real alpha;  // mean half-hour fraction
  real tconc;  // h
  bool hours_hold_all;
};

TEST(SubDailyRain, StepsAndHoursSumToTheDaysRain) {
  const StormCase cases[] = {
      {60, 20.0f, 0.5f, 0.3f, true},    // a storm of a few hours
      {30, 20.0f, 0.5f, 0.3f, true},    // hour 1 = steps 1 + 2
      {15, 3.0f, 0.05f, 10.0f, true},   // longer than a day: cut to 24 h
      {60, 3.0f, 0.05f, 10.0f, true},   // the same on hourly steps
      {7, 20.0f, 0.5f, 0.3f, true},     // 7 does not divide 1440; the storm ends early
      {7, 3.0f, 0.05f, 10.0f, false},   // ... and here it runs past the last whole hour
      {1440, 5.0f, 0.5f, 0.3f, false},  // one step a day: no hours
  };
  for (const StormCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.step_minutes << " min, " << c.rain << " mm, tc "
                                      << c.tconc);
    auto s = generated_basin({1}, 1, c.step_minutes);
    s->wgn_halfhr_alpha(kMonth, 1) = c.alpha;
    s->hru_tconc(1) = c.tconc;
    s->hru_precip(1) = c.rain;
    const integer slot10 = s->hru_rand_seed(10, 1);
    pgenhr(*s, 1);
    EXPECT_EQ(draws_between(slot10, s->hru_rand_seed(10, 1)), 1);
    EXPECT_GT(s->rain_halfhr_frac, 0.0f);
    EXPECT_LT(s->rain_halfhr_frac, 1.0f);
    double steps = 0, hours = 0, steps_in_hours = 0;
    const integer per_hour = s->steps_per_day / 24;
    for (integer k = 1; k <= s->steps_per_day; ++k) {
      EXPECT_GE(s->hru_precip_step(1, k), 0.0f) << "step " << k;
      steps += s->hru_precip_step(1, k);
      if (k <= 24 * per_hour) steps_in_hours += s->hru_precip_step(1, k);
    }
    for (integer h = 1; h <= 24; ++h) hours += s->hru_precip_hour(1, h);
    EXPECT_NEAR(steps, c.rain, 1e-4 * c.rain);
    EXPECT_NEAR(hours, steps_in_hours, 1e-4 * c.rain);
    if (c.hours_hold_all) {
      EXPECT_NEAR(hours, c.rain, 1e-4 * c.rain);
    } else {
      EXPECT_LT(hours, c.rain * (1 - 1e-4));
    }
    if (per_hour == 2) {
      EXPECT_EQ(s->hru_precip_hour(1, 1), s->hru_precip_step(1, 1) + s->hru_precip_step(1, 2));
    }
  }
}

TEST(SubDailyRain, HourlyStepsFollowTheDoubleExponentialStorm) {
  // The storm worked out in double from its equations, with the half-hour fraction the
  // routine drew and the time-to-peak fraction 0.0320142 that every call gets.
  for (const real tconc : {0.3f, 10.0f}) {
    SCOPED_TRACE(tconc);
    auto s = generated_basin({1}, 1, 60);
    s->hru_tconc(1) = tconc;
    const double rain = 20.0;
    s->hru_precip(1) = static_cast<real>(rain);
    pgenhr(*s, 1);
    const double f = s->rain_halfhr_frac;
    const double rtp = 1.0 - std::exp(2.0 * tconc * std::log(1.0 - f));
    double peak = rtp * rain / tconc;
    const double tpf = 0.0320142, d1 = tpf / 4.605, d2 = (1.0 - tpf) / 4.605;
    double dur = rain / ((d1 + d2) * peak);
    if (dur > 24.0) {
      dur = 24.0;
      peak = rain / ((d1 + d2) * 24.0);
    }
    const double tp = tpf * dur * 60.0, k1 = dur * d1, k2 = dur * d2;
    auto cumulative = [&](double minute) {
      if (minute < std::floor(tp))
        return tpf * rain - peak * k1 * (1.0 - std::exp((minute - tp) / (60.0 * k1)));
      return tpf * rain + peak * k2 * (1.0 - std::exp((tp - minute) / (60.0 * k2)));
    };
    double before = 0.0;
    int k = 1;
    for (; 60 * k < static_cast<int>(dur * 60.0); ++k) {
      const double c = cumulative(60.0 * k);
      EXPECT_NEAR(s->hru_precip_step(1, k), c - before, 2e-4 * rain) << "step " << k;
      EXPECT_EQ(s->hru_precip_hour(1, k), s->hru_precip_step(1, k));
      before = c;
    }
    if (k <= 24) EXPECT_NEAR(s->hru_precip_step(1, k), rain - before, 2e-4 * rain);
    for (++k; k <= 24; ++k) EXPECT_EQ(s->hru_precip_step(1, k), 0.0f) << "step " << k;
  }
}

TEST(Pgen, ZeroSkewGivesNormalAmountsInsteadOfDividingByZero) {
  auto s = generated_basin({1}, 1);
  s->wgn_wet_prob(1, kMonth, 1) = 1.0f;
  s->wgn_precip_stats(kMonth, 3, 1) = 0.0f;
  s->wgn_precip_stats(kMonth, 2, 1) = 0.0f;  // no spread: every wet day gets the mean
  pgen(*s, 1);
  EXPECT_EQ(s->hru_precip(1), 10.0f);
}

TEST(Pinuesamp, ModeZeroDrawsZeroAndOtherModesLeaveTheFactor) {
  auto s = generated_basin({1}, 1);
  double factor = 0.7;
  pinuesamp(*s, factor, 0);
  EXPECT_EQ(factor, 0.0);
  factor = 0.7;
  pinuesamp(*s, factor, 5);
  EXPECT_EQ(factor, 0.7);
}

TEST(Clicon, ClimateChangeThenElevationBandsWithTheirBounds) {
  // Weather as a reader would leave it (no source is the generator here), then a
  // climate change of -50 % rain, +1 deg C, -5 MJ/m2 and two bands 500 m below and above the
  // generator station, weighted 0.4 and 0.6; band 3's fraction of -1 ends the bands.
  auto s = generated_basin({1}, 1, 60);
  s->precip_source = s->temp_source = s->solar_source = s->humidity_source = 0;
  s->wind_source = 0;
  s->hru_precip(1) = 10.0f;
  s->hru_precip_step(1, 1) = s->hru_precip_hour(1, 1) = 6.0f;
  s->hru_precip_step(1, 2) = s->hru_precip_hour(1, 2) = 4.0f;
  s->hru_precip_step(1, 3) = s->hru_precip_hour(1, 3) = 0.01f;  // too little to shift
  s->hru_tmax(1) = 10.0f;
  s->hru_tmin(1) = 0.0f;
  s->hru_solar_rad(1) = 3.0f;
  s->hru_rel_humidity(1) = 1.0f;
  s->sub_cc_precip_pct(1, kMonth) = -50.0f;
  s->sub_cc_temp_add(1, kMonth) = 1.0f;
  s->sub_cc_rad_add(1, kMonth) = -5.0f;
  s->wgn_elevation(1) = 1000.0f;
  s->sub_temp_lapse(1) = -6.0f;   // deg C per km
  s->sub_precip_lapse(1) = 2.0f;  // mm per km
  s->sub_band_elev(1, 1) = 500.0f;
  s->sub_band_elev(2, 1) = 1500.0f;
  s->sub_band_frac(1, 1) = 0.4f;
  s->sub_band_frac(2, 1) = 0.6f;
  s->sub_band_frac(3, 1) = -1.0f;
  s->sub_band_elev(3, 1) = 2000.0f;
  clicon(*s);
  // After the change: 5 mm, 11 / 1 / 6 deg C, radiation 0, humidity 0.99. Band 1: +3 deg C,
  // 4 mm; band 2: -3 deg C, 6 mm.
  EXPECT_EQ(s->hru_solar_rad(1), 0.0f);
  EXPECT_EQ(s->hru_rel_humidity(1), 0.99f);
  EXPECT_NEAR(s->hru_band_tmax(1, 1), 14.0f, 1e-5f);
  EXPECT_NEAR(s->hru_band_tmin(2, 1), -2.0f, 1e-5f);
  EXPECT_NEAR(s->hru_band_tmean(1, 1), 9.0f, 1e-5f);
  EXPECT_NEAR(s->hru_band_precip(1, 1), 4.0f, 1e-5f);
  EXPECT_NEAR(s->hru_band_precip(2, 1), 6.0f, 1e-5f);
  EXPECT_EQ(s->hru_band_tmax(3, 1), 0.0f);
  EXPECT_NEAR(s->hru_tmax(1), 14.0f * 0.4f + 8.0f * 0.6f, 1e-5f);
  EXPECT_NEAR(s->hru_tmin(1), 4.0f * 0.4f - 2.0f * 0.6f, 1e-5f);
  EXPECT_NEAR(s->hru_tmean(1), 9.0f * 0.4f + 3.0f * 0.6f, 1e-5f);
  EXPECT_NEAR(s->hru_precip(1), 4.0f * 0.4f + 6.0f * 0.6f, 1e-5f);
  // Steps and hours above 0.01 mm follow the bands' net shift, (-1 x 0.4 + 1 x 0.6) / 5 mm.
  EXPECT_NEAR(s->hru_precip_step(1, 1), 3.0f * 1.04f, 1e-5f);
  EXPECT_NEAR(s->hru_precip_hour(1, 2), 2.0f * 1.04f, 1e-5f);
  EXPECT_NEAR(s->hru_precip_step(1, 3), 0.005f, 1e-7f);
}

TEST(Clicon, SharedGeneratedWeatherTakesEachSubbasinsClimateChangeOncePerHru) {
  // Subbasin 1 holds HRUs 1-3 and, after subbasin 2's HRU 4, HRU 5: HRUs 2 and 3 share HRU
  // 1's draw, HRU 5 draws anew. Subbasin 1's change: +50 % rain (x 1.5), +1 deg C and
  // +2 MJ/m2; subbasin 2 has none. A twin without changes gives the draws; every wet day.
  const std::vector<integer> subs = {1, 1, 1, 2, 1};
  auto s = generated_basin(subs, 2);
  auto ref = generated_basin(subs, 2);
  for (ModelState* st : {s.get(), ref.get()})
    for (integer sub = 1; sub <= 2; ++sub)
      for (integer k = 1; k <= 2; ++k) st->wgn_wet_prob(k, kMonth, sub) = 1.0f;
  s->sub_cc_precip_pct(1, kMonth) = 50.0f;
  s->sub_cc_temp_add(1, kMonth) = 1.0f;
  s->sub_cc_rad_add(1, kMonth) = 2.0f;
  for (int day = 1; day <= 3; ++day) {
    SCOPED_TRACE(day);
    for (ModelState* st : {s.get(), ref.get()}) {
      reset_day(*st);
      clicon(*st);
    }
    for (integer j = 1; j <= 5; ++j) {
      SCOPED_TRACE(j);
      if (subs[static_cast<std::size_t>(j - 1)] == 2) {
        EXPECT_EQ(s->hru_tmax(j), ref->hru_tmax(j));
        EXPECT_EQ(s->hru_precip(j), ref->hru_precip(j));
        continue;
      }
      EXPECT_EQ(s->hru_precip(j), ref->hru_precip(j) * 1.5f);
      EXPECT_EQ(s->hru_tmax(j), ref->hru_tmax(j) + 1.0f);
      EXPECT_EQ(s->hru_tmin(j), ref->hru_tmin(j) + 1.0f);
      EXPECT_EQ(s->hru_tmean(j), ref->hru_tmean(j) + 1.0f);
      EXPECT_EQ(s->hru_solar_rad(j), ref->hru_solar_rad(j) + 2.0f);
    }
    for (integer j : {2, 3}) {
      EXPECT_EQ(s->hru_tmax(j), s->hru_tmax(1)) << j;
      EXPECT_EQ(s->hru_precip(j), s->hru_precip(1)) << j;
    }
    EXPECT_EQ(ref->hru_tmean(1), (ref->hru_tmax(1) + ref->hru_tmin(1)) / 2.0f);
  }
}

TEST(Clicon, InputPerturbationsInDrawModeZeroApplyTheOffsetsWithinTheirBounds) {
  // Draw mode 0 gives the factor 0: only the offsets act, the scales (element 2) do not.
  auto s = generated_basin({1}, 1, 60);
  s->precip_source = s->temp_source = s->solar_source = s->humidity_source = 0;
  s->wind_source = 0;
  s->cal_method = 9;
  s->allocate_cal_perturbation(*s);
  s->hru_precip(1) = 10.0f;
  s->hru_precip_step(1, 1) = s->hru_precip_hour(1, 1) = 10.0f;
  s->hru_tmax(1) = 10.0f;
  s->hru_tmin(1) = 0.0f;
  s->hru_solar_rad(1) = 3.0f;
  s->hru_rel_humidity(1) = 0.8f;
  s->hru_pert_precip(1, 1) = -20.0f;  // percent
  s->hru_pert_temp(1, 1) = 2.0f;
  s->hru_pert_solar(1, 1) = -10.0f;
  s->hru_pert_humidity(1, 1) = 0.5f;
  for (auto* table : {&s->hru_pert_precip, &s->hru_pert_temp, &s->hru_pert_solar,
                      &s->hru_pert_humidity})
    (*table)(1, 2) = 50.0f;
  s->cal_pert_factor = 0.5;
  clicon(*s);
  EXPECT_EQ(s->cal_pert_factor, 0.0);
  EXPECT_NEAR(s->hru_precip(1), 8.0f, 1e-5f);
  EXPECT_NEAR(s->hru_precip_step(1, 1), 8.0f, 1e-5f);
  EXPECT_NEAR(s->hru_precip_hour(1, 1), 8.0f, 1e-5f);
  EXPECT_EQ(s->hru_tmax(1), 12.0f);
  EXPECT_EQ(s->hru_tmin(1), 2.0f);
  EXPECT_EQ(s->hru_tmean(1), 7.0f);
  EXPECT_EQ(s->hru_solar_rad(1), 0.0f);
  EXPECT_EQ(s->hru_rel_humidity(1), 0.99f);
}

TEST(Clicon, MeasuredEvapotranspirationIsSearchedThenReadDayByDayWithItsDates) {
  testing::TempBasinDir dir;
  // Columns 1-4 year, 5-7 day, 8-12 the value (one implied decimal without a point).
  dir.write("pet.pet",
            "2000365   10\n"
            "2001  1   35\n"
            "2001  2  4.2\n"
            "2001  4   50\n");
  auto s = generated_basin({1}, 1);
  s->precip_source = s->temp_source = s->solar_source = s->humidity_source = 0;
  s->wind_source = 0;
  s->pet_method = 3;
  s->pet_file_first_read = 1;
  s->units.open_read(140, "pet.pet");
  s->calendar_year = 2001;
  s->year_first_day = 1;
  s->sim_day = 1;
  clicon(*s);
  EXPECT_EQ(s->pet_measured, 3.5f);
  EXPECT_EQ(s->pet_file_first_read, 0);
  s->sim_day = 2;
  clicon(*s);
  EXPECT_EQ(s->pet_measured, 4.2f);
  // Day 3 is missing from the file: the run stops rather than shift every later value.
  s->sim_day = 3;
  const std::string message = testing::fatal_message([&] { clicon(*s); });
  EXPECT_NE(message.find("pet.pet line 4"), std::string::npos) << message;
  EXPECT_NE(message.find("expected year 2001 day 3 (Potential evapotranspiration data dates do "
                         "not match the simulation)"),
            std::string::npos)
      << message;
}

}  // namespace
}  // namespace vorn
