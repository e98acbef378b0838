// The weather generator's routines one by one, against their equations worked out in double:
// the residual matrices, temperature, solar geometry, radiation, humidity, wind, the wet/dry
// chain with the rain amounts, and the storm of an HRU without time of concentration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "climate/climate.hpp"
#include "state/weather_random.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

constexpr integer kMonth = 4;
// A seed whose next member is next to the modulus: its deviate is exactly 1.0.
constexpr integer kSeedGivingOne = 739806647;

// The sun's geometry of a day at a latitude (radians), from the equations: the declination's
// terms ys and yc, the hour angle of sunset h and the day length and clear-sky radiation.
struct SunOfTheDay {
  double ys, yc, h, day_length, max_solar;
};
SunOfTheDay sun_of_the_day(double lat, integer day) {
  const double sd = std::asin(0.4 * std::sin((day - 82.0) / 58.09));
  const double dd = 1.0 + 0.033 * std::cos(day / 58.09);
  const double ratio = -std::sin(lat) * std::tan(sd) / std::cos(lat);
  const double h = ratio > 1 ? 0.0 : ratio < -1 ? 3.1416 : std::acos(ratio);
  const double ys = std::sin(lat) * std::sin(sd), yc = std::cos(lat) * std::cos(sd);
  return {ys, yc, h, 7.6394 * h, 30.0 * dd * (h * ys + yc * std::sin(h))};
}

// One HRU on one subbasin with the default streams, steps of `step_minutes`, month kMonth.
std::unique_ptr<ModelState> one_hru(integer step_minutes = 60) {
  auto s = testing::sized_state([&](Dimensions& d) {
    d.max_hrus = 1;
    d.max_subbasins = 1;
    d.max_steps_per_day = 1440 / step_minutes + 1;
  });
  s->hru_count = 1;
  s->hru_subbasin(1) = 1;
  s->hru_wet_dry_state(1) = 1;
  s->current_month = kMonth;
  s->step_minutes = step_minutes;
  s->steps_per_day = 1440 / step_minutes;
  s->rain_runoff_route_opt = 0;
  s->wgn_tmax_mean(kMonth, 1) = 25.0f;
  s->wgn_tmin_mean(kMonth, 1) = 10.0f;
  s->wgn_tmax_sd(kMonth, 1) = 4.0f;
  s->wgn_tmin_sd(kMonth, 1) = 3.0f;
  s->wgn_wet_prob(3, kMonth, 1) = 0.5f;
  s->wgn_solar_mean(kMonth, 1) = 20.0f;
  s->wgn_dewpoint(kMonth, 1) = 8.0f;
  s->wgn_wind_mean(kMonth, 1) = 3.0f;
  s->wgn_halfhr_alpha(kMonth, 1) = 0.4f;
  s->rand_cycle_count = 0;
  gcycl(*s);
  return s;
}

// The deviate the next draw from seed gives, the seed left as it was.
double next_deviate(integer seed) { return aunif(seed); }

TEST(Weatgn, LagAndMixMatricesActByRowOnTheResiduals) {
  struct Case {
    const char* name;
    float prev_resid[3];
    float prev_deviate[3];  // tmax, tmin, solar: 1 gives a normal deviate of 0
    double expected[3];
  };
  // sqrt(-2 ln exp(-0.5)) = 1 and sqrt(-2 ln exp(-2)) = 2; each stream's draw of 1.0 gives
  // cos(2 pi) = 1, so the deviates are 1, 2 and 0.
  const float one = std::exp(-0.5f), two = std::exp(-2.0f);
  const Case cases[] = {
      {"yesterday's tmax residual: column 1 of the lag matrix",
       {1, 0, 0},
       {1, 1, 1},
       {0.567, 0.253, -0.006}},
      {"yesterday's radiation residual: column 3", {0, 0, 1}, {1, 1, 1}, {-0.002, -0.05, 0.244}},
      {"deviates 1, 2, 0: the mix matrix's rows",
       {0, 0, 0},
       {one, two, 1},
       {0.781, 0.328 + 2 * 0.637, 0.238 - 2 * 0.341}},
      {"both together add",
       {1, 0, 0},
       {one, two, 1},
       {0.781 + 0.567, 1.602 + 0.253, -0.444 - 0.006}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = one_hru();
    for (integer i = 1; i <= 3; ++i) s->hru_wgn_resid_prev(i, 1) = c.prev_resid[i - 1];
    s->hru_rnd_prev_tmax(1) = c.prev_deviate[0];
    s->hru_rnd_prev_tmin(1) = c.prev_deviate[1];
    s->hru_rnd_prev_solar(1) = c.prev_deviate[2];
    for (const integer stream : {8, 9, 2}) s->hru_rand_seed(stream, 1) = kSeedGivingOne;
    weatgn(*s, 1);
    for (integer i = 1; i <= 3; ++i) {
      EXPECT_NEAR(s->hru_wgn_resid(i, 1), c.expected[i - 1], 2e-5) << "residual " << i;
      EXPECT_EQ(s->hru_wgn_resid_prev(i, 1), s->hru_wgn_resid(i, 1)) << "residual " << i;
    }
    // Today's deviates are kept for tomorrow's pairs.
    EXPECT_EQ(s->hru_rnd_prev_tmax(1), 1.0f);
    EXPECT_EQ(s->hru_rnd_prev_tmin(1), 1.0f);
    EXPECT_EQ(s->hru_rnd_prev_solar(1), 1.0f);
  }
}

TEST(Tgen, WetDayCoolingAndAMinimumAboveTheMaximum) {
  // Means 25 / 10 deg C, sd 4 / 3: half range 7.5; with pw = 0.5 a dry day's mean maximum is
  // 25 + 3.75 = 28.75 and a wet day's 21.25.
  struct Case {
    const char* name;
    float pw, precip, resid_max, resid_min;
    float tmax, tmin;
  };
  const Case cases[] = {
      {"dry, mean residuals", 0.5f, 0.0f, 0.0f, 0.0f, 28.75f, 10.0f},
      {"any rain cools", 0.5f, 0.01f, 0.0f, 0.0f, 21.25f, 10.0f},
      {"residuals in sd", 0.5f, 0.0f, 1.0f, -1.0f, 32.75f, 7.0f},
      {"wet with pw 1: the plain mean", 1.0f, 3.0f, 0.0f, 0.0f, 25.0f, 10.0f},
      {"minimum above a maximum of 10", 0.5f, 0.0f, -4.6875f, 1.0f, 10.0f, 8.0f},
      {"minimum above a maximum of -10", 0.5f, 0.0f, -9.6875f, 1.0f, -10.0f, -12.0f},
      {"a minimum equal to the maximum stays", 0.5f, 0.0f, -4.6875f, 0.0f, 10.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = one_hru();
    s->wgn_wet_prob(3, kMonth, 1) = c.pw;
    s->hru_precip(1) = c.precip;
    s->hru_wgn_resid(1, 1) = c.resid_max;
    s->hru_wgn_resid(2, 1) = c.resid_min;
    tgen(*s, 1);
    EXPECT_EQ(s->hru_tmax(1), c.tmax);
    EXPECT_EQ(s->hru_tmin(1), c.tmin);
  }
}

TEST(Clgen, WetDryStateAndTheSolarGeometryOfTheDay) {
  // Wet from 0.1 mm on.
  const std::pair<float, integer> wet_dry[] = {{0.1f, 2}, {0.0999f, 1}, {0.0f, 1}, {40.0f, 2}};
  for (const auto& [precip, state] : wet_dry) {
    auto s = one_hru();
    s->hru_precip(1) = precip;
    s->day_of_year = 100;
    s->sub_lat_sin(1) = 0.0f;
    s->sub_lat_cos(1) = 1.0f;
    clgen(*s, 1);
    EXPECT_EQ(s->hru_wet_dry_state(1), state) << precip << " mm";
  }

  struct Case {
    const char* name;
    double latitude_deg;
    integer day;
    double day_length;  // h; < 0: worked out from the equations
  };
  const Case cases[] = {
      {"equator", 0.0, 100, 12.0},
      {"45 N at midsummer", 45.0, 172, -1.0},
      {"45 S in winter", -45.0, 172, -1.0},
      {"80 N at midsummer: midnight sun", 80.0, 172, 24.0},
      {"80 N at midwinter: polar night", 80.0, 355, 0.0},
  };
  // The hourly shares serve hourly routing (option 3) only; daily routing has the same sun.
  for (const integer route_opt : {3, 0})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << ", routing option " << route_opt);
      auto s = one_hru();
      s->rain_runoff_route_opt = route_opt;
      const double lat = c.latitude_deg * 3.14159265358979 / 180.0;
      s->sub_lat_sin(1) = static_cast<real>(std::sin(lat));
      s->sub_lat_cos(1) = static_cast<real>(std::cos(lat));
      s->day_of_year = c.day;
      s->hru_rad_hour_frac.fill(0.5f);  // a day without sun leaves yesterday's shares
      clgen(*s, 1);

      const SunOfTheDay sun = sun_of_the_day(lat, c.day);
      const double length = c.day_length >= 0 ? c.day_length : sun.day_length;
      EXPECT_NEAR(s->hru_day_length(1), length, 1e-3);
      EXPECT_NEAR(s->hru_max_solar_rad(1), sun.max_solar, 1e-3);
      double q[24], total = 0.0;
      for (int i = 1; i <= 24; ++i) {
        q[i - 1] = std::max(0.0, sun.ys + sun.yc * std::cos((12.5 - i) * 0.2618));
        total += q[i - 1];
      }
      // Daily routing reads no shares: they are left as they were.
      const bool shared = route_opt >= 3 && total > 0.001;
      for (int i = 1; i <= 24; ++i)
        EXPECT_NEAR(s->hru_rad_hour_frac(1, i), shared ? q[i - 1] / total : 0.5, 1e-5)
            << "hour " << i;
    }
}

TEST(Clgen, OneStateFollowsEveryNewDayAndLatitude) {
  // The sun's terms of a day are shared between calls: one state walked through days and
  // latitudes must match the equations each time, and a state that never saw another day.
  struct Step {
    double latitude_deg;
    integer day;
  };
  const Step steps[] = {{45.0, 172}, {-30.0, 172}, {45.0, 355}, {60.0, 1},
                        {45.0, 172}, {0.0, 366},   {45.0, 355}};
  auto walked = one_hru();
  walked->rain_runoff_route_opt = 3;  // with the hourly shares
  for (const Step& st : steps) {
    SCOPED_TRACE(::testing::Message() << st.latitude_deg << " deg, day " << st.day);
    const double lat = st.latitude_deg * 3.14159265358979 / 180.0;
    auto fresh = one_hru();
    fresh->rain_runoff_route_opt = 3;
    for (ModelState* s : {walked.get(), fresh.get()}) {
      s->sub_lat_sin(1) = static_cast<real>(std::sin(lat));
      s->sub_lat_cos(1) = static_cast<real>(std::cos(lat));
      s->day_of_year = st.day;
      clgen(*s, 1);
    }
    const SunOfTheDay sun = sun_of_the_day(lat, st.day);
    EXPECT_NEAR(walked->hru_day_length(1), sun.day_length, 1e-3);
    EXPECT_NEAR(walked->hru_max_solar_rad(1), sun.max_solar, 1e-3);
    EXPECT_EQ(walked->hru_day_length(1), fresh->hru_day_length(1));
    EXPECT_EQ(walked->hru_max_solar_rad(1), fresh->hru_max_solar_rad(1));
    for (integer i = 1; i <= 24; ++i)
      EXPECT_EQ(walked->hru_rad_hour_frac(1, i), fresh->hru_rad_hour_frac(1, i)) << "hour " << i;
  }
}

TEST(Slrgen, WetDaysHalveTheDryMeanAndNothingBelowFivePercentOfTheLargest) {
  // Mean 20 MJ/m2 with pw 0.5: the dry-day mean is 20 / 0.75 = 80/3, a wet day's 40/3; the
  // largest possible radiation is 30.
  struct Case {
    const char* name;
    float precip, resid;
    double rad;
  };
  const Case cases[] = {
      {"dry, mean residual", 0.0f, 0.0f, 80.0 / 3},
      {"wet, mean residual", 2.0f, 0.0f, 40.0 / 3},
      {"dry, +2 sd: a quarter of the spread per sd", 0.0f, 2.0f,
       80.0 / 3 + 2 * (30 - 80.0 / 3) / 4},
      {"no upper cap", 0.0f, 8.0f, 80.0 / 3 + 8 * (30 - 80.0 / 3) / 4},
      {"wet, -4 sd: below 0 gives 5 % of 30", 2.0f, -4.0f, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = one_hru();
    s->hru_precip(1) = c.precip;
    s->hru_wgn_resid(3, 1) = c.resid;
    s->hru_max_solar_rad(1) = 30.0f;
    slrgen(*s, 1);
    EXPECT_NEAR(s->hru_solar_rad(1), c.rad, 1e-5 * c.rad);
  }
}

// The triangular deviate of a draw rn, in double: inverse distribution, the mean moved onto
// the mode, then kept within (0, 1).
double triangular(double lower, double mode, double upper, double rn) {
  const double u = mode - lower, y = 2.0 / (upper - lower), b2 = upper - mode, b1 = rn / y;
  double r;
  if (rn <= y * u / 2.0) {
    r = lower + std::sqrt(std::max(0.0, 2.0 * b1 * u));
  } else {
    r = upper - std::sqrt(std::max(0.0, b2 * b2 - 2.0 * b2 * (b1 - 0.5 * u)));
  }
  r = r * mode / ((upper + mode + lower) / 3.0);
  return r >= 1.0 ? 0.99 : r <= 0.0 ? 0.001 : r;
}

double saturation_kpa(double t) { return std::exp((16.78 * t - 116.9) / (t + 237.3)); }

TEST(Rhgen, DryWetAndFallbackMeansOfTheTriangle) {
  // Dew point 8, mean temperature 17.5 deg C: a monthly mean humidity of about 0.536.
  const double monthly = saturation_kpa(8.0) / saturation_kpa(17.5);
  struct Case {
    const char* name;
    float pw, precip;
    double mode;
  };
  const Case cases[] = {
      {"dry day: wet days at 0.9 taken out", 0.5f, 0.0f, (monthly - 0.45) / 0.55},
      // Here the draw lands above 1 once the mean is moved onto the mode: 0.99.
      {"wet day: 0.1 x dry mean + 0.9", 0.5f, 1.0f, 0.1 * (monthly - 0.45) / 0.55 + 0.9},
      {"dry mean below 0.05: half the monthly mean", 0.9f, 0.0f, 0.5 * monthly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = one_hru();
    s->wgn_wet_prob(3, kMonth, 1) = c.pw;
    s->hru_precip(1) = c.precip;
    const integer seed = s->hru_rand_seed(7, 1);
    rhgen(*s, 1);
    const double a = c.mode - 1.0;
    const double upper = c.mode - a * std::exp(a), lower = c.mode * (1.0 - std::exp(-c.mode));
    EXPECT_NEAR(s->hru_rel_humidity(1), triangular(lower, c.mode, upper, next_deviate(seed)), 2e-5);
    integer advanced = seed;
    aunif(advanced);
    EXPECT_EQ(s->hru_rand_seed(7, 1), advanced) << "one draw from stream 7";
  }
}

TEST(Rhgen, OneStateFollowsEveryNewMonthAndWetDay) {
  // The month's humidity terms are kept by subbasin: one state walked through changing
  // statistics and wet and dry days must match the equations each time, and a state that
  // never saw another day.
  struct Step {
    float dewpoint, tmax_mean, tmin_mean, pw, precip;
  };
  const Step steps[] = {
      {8.0f, 25.0f, 10.0f, 0.5f, 0.0f},  {8.0f, 25.0f, 10.0f, 0.5f, 0.0f},
      {8.0f, 25.0f, 10.0f, 0.5f, 3.0f},  {8.0f, 25.0f, 10.0f, 0.5f, 0.0f},
      {2.0f, 25.0f, 10.0f, 0.5f, 0.0f},  {2.0f, 25.0f, 10.0f, 0.5f, 3.0f},
      {2.0f, 15.0f, 4.0f, 0.5f, 3.0f},   {2.0f, 15.0f, 4.0f, 0.2f, 3.0f},
      {2.0f, 15.0f, 4.0f, 0.2f, 0.0f},   {8.0f, 25.0f, 10.0f, 0.5f, 3.0f},
      {-5.0f, 0.0f, -12.0f, 0.3f, 0.0f}, {8.0f, 25.0f, 10.0f, 0.5f, 0.0f},
  };
  auto walked = one_hru();
  for (const Step& st : steps) {
    SCOPED_TRACE(::testing::Message()
                 << "dew point " << st.dewpoint << ", means " << st.tmax_mean << "/" << st.tmin_mean
                 << ", pw " << st.pw << ", rain " << st.precip);
    auto fresh = one_hru();
    fresh->hru_rand_seed(7, 1) = walked->hru_rand_seed(7, 1);
    const integer seed = walked->hru_rand_seed(7, 1);
    for (ModelState* s : {walked.get(), fresh.get()}) {
      s->wgn_dewpoint(kMonth, 1) = st.dewpoint;
      s->wgn_tmax_mean(kMonth, 1) = st.tmax_mean;
      s->wgn_tmin_mean(kMonth, 1) = st.tmin_mean;
      s->wgn_wet_prob(3, kMonth, 1) = st.pw;
      s->hru_precip(1) = st.precip;
      rhgen(*s, 1);
    }
    const double monthly =
        saturation_kpa(st.dewpoint) / saturation_kpa((st.tmax_mean + st.tmin_mean) / 2.0);
    double mode = (monthly - 0.9 * st.pw) / (1.0 - 0.9 * st.pw);
    if (mode < 0.05) mode = 0.5 * monthly;
    if (st.precip > 0.0f) mode = 0.1 * mode + 0.9;
    const double a = mode - 1.0;
    const double upper = mode - a * std::exp(a), lower = mode * (1.0 - std::exp(-mode));
    EXPECT_NEAR(walked->hru_rel_humidity(1), triangular(lower, mode, upper, next_deviate(seed)),
                2e-5);
    EXPECT_EQ(walked->hru_rel_humidity(1), fresh->hru_rel_humidity(1));
  }
}

TEST(Wndgen, ModifiedExponentialOfTheMonthlyMean) {
  auto s = one_hru();
  const integer seed = s->hru_rand_seed(5, 1);
  wndgen(*s, 1);
  EXPECT_NEAR(s->hru_wind_speed(1), 3.0 * std::pow(-std::log(next_deviate(seed)), 0.3), 1e-5);
  s->hru_rand_seed(5, 1) = kSeedGivingOne;
  wndgen(*s, 1);
  EXPECT_EQ(s->hru_wind_speed(1), 0.0f) << "a deviate of 1 gives calm";
}

TEST(Pgen, WetDryDrawAndTheAmountOfAWetDay) {
  struct Case {
    const char* name;
    integer state;         // yesterday: 1 dry, 2 wet
    int prob_vs_draw;      // the day's probability: -1 just below the draw, 0 equal, 1 above
    integer distribution;  // 0 skewed normal, 1 mixed exponential
    float mean;            // mm
    bool wet;
  };
  const Case cases[] = {
      {"after a dry day, probability equal to the draw: wet", 1, 0, 0, 8.0f, true},
      {"after a wet day, probability equal to the draw: wet", 2, 0, 0, 8.0f, true},
      {"probability just below the draw: dry", 1, -1, 0, 8.0f, false},
      {"after a wet day, just below: dry", 2, -1, 0, 8.0f, false},
      {"mixed exponential", 1, 1, 1, 8.0f, true},
      {"skewed amount below 0.1 mm: 0.1 mm", 1, 1, 0, -50.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = one_hru();
    s->hru_wet_dry_state(1) = c.state;
    s->rain_distribution = c.distribution;
    s->rain_exp_exponent = 1.3f;
    s->rain_exp_norm_factor = 0.8f;
    s->wgn_precip_stats(kMonth, 1, 1) = c.mean;
    s->wgn_precip_stats(kMonth, 2, 1) = 10.0f;
    s->wgn_precip_stats(kMonth, 3, 1) = 1.5f;
    s->wgn_precip_adj(kMonth, 1) = 1.1f;
    s->hru_rnd_prev_precip(1) = std::exp(-0.5f);  // the normal deviate is cos(2 pi v)
    const integer seed1 = s->hru_rand_seed(1, 1), seed3 = s->hru_rand_seed(3, 1);
    const float u = static_cast<float>(next_deviate(seed1));
    const float prob = c.prob_vs_draw == 0  ? u
                       : c.prob_vs_draw < 0 ? std::nextafter(u, 0.0f)
                                            : 1.0f;
    // The other state's probability would decide the opposite way.
    s->wgn_wet_prob(c.state, kMonth, 1) = prob;
    s->wgn_wet_prob(3 - c.state, kMonth, 1) = c.prob_vs_draw < 0 ? 1.0f : 0.0f;
    pgen(*s, 1);

    integer seed1_after = seed1;
    aunif(seed1_after);
    EXPECT_EQ(s->hru_rand_seed(1, 1), seed1_after) << "one wet/dry draw";
    if (!c.wet) {
      EXPECT_EQ(s->hru_precip(1), 0.0f);
      EXPECT_EQ(s->hru_rand_seed(3, 1), seed3) << "a dry day draws no amount";
      EXPECT_EQ(s->hru_rnd_prev_precip(1), std::exp(-0.5f));
      continue;
    }
    integer seed3_after = seed3;
    const double v = aunif(seed3_after);
    EXPECT_EQ(s->hru_rand_seed(3, 1), seed3_after) << "one amount draw";
    double amount;
    if (c.distribution == 0) {
      const double g = 1.5 / 6.0, z = std::cos(6.283185 * v);
      const double w = (z - g) * g + 1.0;
      amount = (2.0 * (w * w * w - 1.0) / 1.5 * 10.0 + c.mean) * 1.1;
      EXPECT_EQ(s->hru_rnd_prev_precip(1), static_cast<float>(v));
    } else {
      amount = std::pow(-std::log(v), 1.3) * c.mean * 0.8;
      EXPECT_EQ(s->hru_rnd_prev_precip(1), std::exp(-0.5f)) << "kept by the mixed exponential";
    }
    EXPECT_NEAR(s->hru_precip(1), std::max(amount, 0.1), 2e-5 * std::max(amount, 1.0));
  }
}

TEST(Pgenhr, AnHruWithoutTimeOfConcentrationGetsTheLimitingStorm) {
  // No tributary and no overland roughness give a time of concentration of 0: the share of
  // the rain within it over tc tends to -2 ln(1 - f), and the storm is the one of a very
  // short time of concentration, its steps still summing to the day's rain.
  const float rain = 12.0f;
  auto zero = one_hru(30);
  auto short_tc = one_hru(30);
  zero->hru_tconc(1) = 0.0f;
  short_tc->hru_tconc(1) = 1e-4f;
  for (ModelState* s : {zero.get(), short_tc.get()}) {
    s->hru_precip(1) = rain;
    pgenhr(*s, 1);
  }
  ASSERT_EQ(zero->rain_halfhr_frac, short_tc->rain_halfhr_frac);
  double sum = 0.0;
  for (integer k = 1; k <= zero->steps_per_day; ++k) {
    const real step = zero->hru_precip_step(1, k);
    ASSERT_TRUE(std::isfinite(step)) << "step " << k;
    EXPECT_GE(step, 0.0f) << "step " << k;
    EXPECT_NEAR(step, short_tc->hru_precip_step(1, k), 1e-3 * rain) << "step " << k;
    sum += step;
  }
  EXPECT_NEAR(sum, rain, 1e-4 * rain);
  // Storm duration 4.605 / (-2 ln(1 - f)) hours: its steps of 30 minutes end there.
  const double duration_h = 4.605 / (-2.0 * std::log(1.0 - zero->rain_halfhr_frac));
  const integer last = std::min<integer>(48, static_cast<integer>(std::ceil(duration_h * 2.0)));
  EXPECT_GT(zero->hru_precip_step(1, last), 0.0f);
  if (last < 48) EXPECT_EQ(zero->hru_precip_step(1, last + 1), 0.0f);
}

// A time of concentration of years (a tributary thousands of km long over a flat, rough bed)
// leaves the peak intensity rtp R / tc so low that the storm outlasts the day: it lasts the day,
// its peak R / ((d1 + d2) 24 h) = 12 x 4.605 / 24 = 2.3025 mm/h at 0.0320142 x 24 h = 46.1 min.
// Hour 1 holds C(60 min) = Rp + pk k2 (1 - exp((tp - 60) / (60 k2))) with Rp = 0.0320142 x 12
// and k2 = 24 (1 - 0.0320142) / 4.605 h: 0.905504 mm; hour 2 C(120) - C(60) = 1.994916 mm;
// hour 24 the rest after C(1380), 0.141648 mm. A time of concentration of 1e38 h would divide
// the rain by a peak of 1e-37 mm/h past the range of a real, and one of 3.4e38 h would
// overflow the exponent 2 tc ln(1 - f).
TEST(Pgenhr, ATimeOfConcentrationOfYearsSpreadsTheRainOverTheWholeDay) {
  const float rain = 12.0f;
  for (const float tconc : {1.0e4f, 1.0e38f, 3.4e38f}) {
    SCOPED_TRACE(tconc);
    auto s = one_hru(60);
    s->hru_tconc(1) = tconc;
    s->hru_precip(1) = rain;
    const testing::TrappedFlags flags;
    pgenhr(*s, 1);
    EXPECT_STREQ(flags.raised(), "");
    EXPECT_NEAR(s->hru_precip_hour(1, 1), 0.905504, 1e-5);
    EXPECT_NEAR(s->hru_precip_hour(1, 2), 1.994916, 1e-5);
    EXPECT_NEAR(s->hru_precip_hour(1, 24), 0.141648, 1e-5);
    double sum = 0.0;
    for (integer h = 1; h <= 24; ++h) sum += s->hru_precip_hour(1, h);
    EXPECT_NEAR(sum, rain, 1e-4);
  }
}

}  // namespace
}  // namespace vorn
