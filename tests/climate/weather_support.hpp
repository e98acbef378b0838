#pragma once
// A basin of two subbasins (HRUs 1-2 and 3-5) whose weather is measured at two gauges, one
// per subbasin, from the files of tests/fixtures/measured_weather; the run starts on day 1
// of 2001. A second state set up the same way serves as the reference: a test applies to
// it by hand the generator calls the readers must make, and the two must then agree in
// every weather value and every random seed, whatever the generators draw.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "climate/climate.hpp"
#include "state/weather_random.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {

inline std::unique_ptr<ModelState> weather_state(integer route_opt = 0, integer step_minutes = 360) {
  auto s = sized_state([](Dimensions& d) {
    d.max_hrus = 5;
    d.max_subbasins = 2;
    d.max_climate_gauges = 2;
    d.max_steps_per_day = 1440 / 360 + 1;
  });
  s->hru_count = 5;
  const integer subbasin_of[5] = {1, 1, 2, 2, 2};
  for (integer j = 1; j <= 5; ++j) s->hru_subbasin(j) = subbasin_of[j - 1];
  for (integer sub = 1; sub <= 2; ++sub) {
    s->sub_precip_gauge(sub) = s->sub_temp_gauge(sub) = s->sub_solar_gauge(sub) = sub;
    s->sub_humid_gauge(sub) = s->sub_wind_gauge(sub) = sub;
    s->sub_lat_sin(sub) = std::sin(0.7854f);
    s->sub_lat_cos(sub) = std::cos(0.7854f);
    for (integer m = 1; m <= 12; ++m) {
      s->wgn_wet_prob(1, m, sub) = 0.3f;
      s->wgn_wet_prob(2, m, sub) = 0.6f;
      s->wgn_wet_prob(3, m, sub) = 0.35f;
      s->wgn_precip_stats(m, 1, sub) = 8.0f;
      s->wgn_precip_stats(m, 2, sub) = 10.0f;
      s->wgn_precip_stats(m, 3, sub) = 1.5f;
      s->wgn_precip_adj(m, sub) = 1.0f;
      s->wgn_tmax_mean(m, sub) = 15.0f;
      s->wgn_tmin_mean(m, sub) = 3.0f;
      s->wgn_tmax_sd(m, sub) = 4.0f;
      s->wgn_tmin_sd(m, sub) = 3.0f;
      s->wgn_solar_mean(m, sub) = 12.0f;
      s->wgn_dewpoint(m, sub) = 2.0f;
      s->wgn_wind_mean(m, sub) = 3.0f;
      s->wgn_halfhr_alpha(m, sub) = 0.3f;
    }
  }
  s->precip_source = s->temp_source = s->solar_source = s->humidity_source = s->wind_source = 1;
  s->pet_method = 1;
  s->rain_runoff_route_opt = route_opt;
  s->step_minutes = step_minutes;
  s->steps_per_day = 1440 / step_minutes;
  s->precip_file_count = s->temp_file_count = 1;
  s->precip_gauge_count = s->precip_gauges_per_file = 2;
  s->temp_gauge_count = s->temp_gauges_per_file = 2;
  s->solar_gauge_count = s->humid_gauge_count = s->wind_gauge_count = 2;
  s->precip_file_names(1) = route_opt >= 2 ? "subdaily.pcp" : "daily.pcp";
  s->temp_file_names(1) = "daily.tmp";
  s->solar_file_name = "daily.slr";
  s->humid_file_name = "daily.hmd";
  s->wind_file_name = "daily.wnd";
  s->pet_file_name = "daily.pet";
  s->rand_cycle_count = 0;
  gcycl(*s);
  s->hru_wet_dry_state.fill(1);
  s->calendar_year = 2001;
  s->year_first_day = 1;
  s->current_month = 1;
  return s;
}

// The start of day d as the daily reset leaves the weather of every HRU.
inline void start_day(ModelState& s, integer d) {
  s.sim_day = d;
  s.day_of_year = d;
  for (auto* a : {&s.hru_precip, &s.hru_tmax, &s.hru_tmin, &s.hru_solar_rad, &s.hru_rel_humidity,
                  &s.hru_wind_speed, &s.hru_max_solar_rad, &s.hru_day_length})
    a->fill(0.0f);
  s.hru_precip_step.fill(0.0f);
  s.hru_precip_hour.fill(0.0f);
  s.hru_rad_hour_frac.fill(0.0f);
}

// Every value the readers or the generators set, and every random seed, agree exactly.
inline void expect_same_weather(const ModelState& a, const ModelState& b, const std::string& when) {
  SCOPED_TRACE(when);
  const auto same = [](const auto& x, const auto& y, const char* name) {
    ASSERT_EQ(x.size(), y.size()) << name;
    for (std::size_t i = 0; i < x.size(); ++i)
      EXPECT_EQ(x.element(i), y.element(i)) << name << " element " << i;
  };
  same(a.hru_precip, b.hru_precip, "hru_precip");
  same(a.hru_precip_step, b.hru_precip_step, "hru_precip_step");
  same(a.hru_precip_hour, b.hru_precip_hour, "hru_precip_hour");
  same(a.hru_tmax, b.hru_tmax, "hru_tmax");
  same(a.hru_tmin, b.hru_tmin, "hru_tmin");
  same(a.hru_solar_rad, b.hru_solar_rad, "hru_solar_rad");
  same(a.hru_max_solar_rad, b.hru_max_solar_rad, "hru_max_solar_rad");
  same(a.hru_rad_hour_frac, b.hru_rad_hour_frac, "hru_rad_hour_frac");
  same(a.hru_wet_dry_state, b.hru_wet_dry_state, "hru_wet_dry_state");
  same(a.hru_rel_humidity, b.hru_rel_humidity, "hru_rel_humidity");
  same(a.hru_wind_speed, b.hru_wind_speed, "hru_wind_speed");
  same(a.hru_rand_seed, b.hru_rand_seed, "hru_rand_seed");
  same(a.hru_wgn_resid_prev, b.hru_wgn_resid_prev, "hru_wgn_resid_prev");
  same(a.hru_rnd_prev_precip, b.hru_rnd_prev_precip, "hru_rnd_prev_precip");
  same(a.hru_rnd_prev_tmax, b.hru_rnd_prev_tmax, "hru_rnd_prev_tmax");
}

// What an HRU's value of the day must be: the gauge's measured value, generated for this
// HRU, or shared from the HRU before it.
struct Expect {
  char kind;  // 'm' measured, 'g' generated, 's' shared
  float value = 0.0f;
  float value2 = 0.0f;  // the minimum temperature
};
inline Expect measured(float v, float v2 = 0.0f) { return {'m', v, v2}; }
inline const Expect kGen{'g'};
inline const Expect kShare{'s'};

// The values of a day that the HRUs read from their gauges, exactly as written in the file.
template <class Values>
void expect_measured(const Values& values, const std::vector<Expect>& hrus, integer day) {
  for (integer j = 1; j <= static_cast<integer>(hrus.size()); ++j)
    if (hrus[static_cast<std::size_t>(j - 1)].kind == 'm')
      EXPECT_EQ(values(j), hrus[static_cast<std::size_t>(j - 1)].value)
          << "day " << day << " HRU " << j;
}

// The fixture files in a temporary directory, the weather files open on `s`, and the
// reference `ref` set up alike, whose days a test builds by hand.
struct MeasuredBasin {
  TempBasinDir dir;
  std::unique_ptr<ModelState> s, ref;

  explicit MeasuredBasin(integer route_opt = 0, integer step_minutes = 360) {
    copy_fixtures("measured_weather");
    s = weather_state(route_opt, step_minutes);
    ref = weather_state(route_opt, step_minutes);
    openwth(*s);
  }

  // The start of `day` on both states, and the day's records read into `s` by `read`.
  void read_day(integer day, void (*read)(ModelState&)) {
    start_day(*s, day);
    start_day(*ref, day);
    read(*s);
  }

  // Day after day from day 1, one day for each of `days`: the day read into `s`, then
  // `check_and_build(day, days[day - 1])` checks what was read and builds the reference day
  // on `ref` by hand, and the two states must then agree in every weather value.
  template <class Day, class CheckAndBuild>
  void compare_days(const std::vector<Day>& days, void (*read)(ModelState&),
                    CheckAndBuild&& check_and_build) {
    for (std::size_t d = 0; d < days.size(); ++d) {
      const integer day = static_cast<integer>(d) + 1;
      read_day(day, read);
      check_and_build(day, days[d]);
      expect_same_weather(*s, *ref, "day " + std::to_string(day));
    }
  }
};

// What a run saw where a weather reader stopped it: the message, and the lines of input.std.
struct ReadStop {
  std::string message;
  std::vector<std::string> input_std;
};

// The fixture files with `file` written as `text`, the weather files opened with input.std
// open, and `read` run day after day up to `stop_day`, where the run must stop.
inline ReadStop read_until_stop(const std::string& file, const std::string& text,
                                void (*read)(ModelState&), integer stop_day, integer route_opt = 0,
                                integer step_minutes = 360) {
  TempBasinDir dir;
  copy_fixtures("measured_weather");
  dir.write(file, text);
  auto s = weather_state(route_opt, step_minutes);
  open_input_std(*s);
  openwth(*s);
  for (integer day = 1; day < stop_day; ++day) {
    start_day(*s, day);
    read(*s);
  }
  start_day(*s, stop_day);
  ReadStop stop;
  stop.message = fatal_message([&] { read(*s); });
  stop.input_std = input_std_lines(*s);
  return stop;
}

// input.std holds `line` alone, or nothing where `line` is empty.
inline void expect_input_std(const std::vector<std::string>& lines, const std::string& line) {
  if (line.empty()) {
    EXPECT_TRUE(lines.empty());
  } else {
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], line);
  }
}

}  // namespace vorn::testing
