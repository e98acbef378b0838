// Measured precipitation of the day: daily records, or time-step and whole-day records in
// runs with sub-daily rain.
#include <algorithm>
#include <string>

#include "climate/climate.hpp"
#include "climate/weather_read.hpp"
#include "input/weather_limits.hpp"
#include "platform/fatal.hpp"

namespace vorn {

namespace {

constexpr real kMissingBelow = -97.0f;
// Smallest day total that the sub-daily generator splits, mm.
constexpr real kSplitFrom = 0.01f;
constexpr std::string_view kKind = "Precipitation";
constexpr std::string_view kAmount = "a precipitation amount (mm)";
constexpr std::string_view kDepth = "a day's precipitation";
using weather_limits::kMostDayPrecip;

std::size_t gauge_at(integer g) { return static_cast<std::size_t>(g - 1); }

void daily_files(ModelState& s) {
  for (integer k = 1; k <= s.precip_file_count; ++k) {
    InputFile& f = s.units.in(precip_unit(k));
    const FixedRecord r =
        daily_record(s, f, s.precip_file_first_read(k), s.wth_precip_dated[gauge_at(k)],
                     s.year_first_day, true, kKind);
    const GaugeRange range =
        file_gauges(k, s.precip_file_count, s.precip_gauges_per_file, s.precip_gauge_count);
    for (integer g = range.first; g <= range.last; ++g) {
      const int col = 8 + (g - range.first) * 5;
      s.wth_gauge_value[gauge_at(g)] = r.real_field(col, 5, 1, kAmount);
      check_at_most(f, col, 5, s.wth_gauge_value[gauge_at(g)], kMostDayPrecip, kDepth, "mm");
    }
  }
}

void daily_hrus(ModelState& s) {
  const bool split = s.rain_runoff_route_opt == 1;
  const integer steps = s.steps_per_day;
  integer remembered_sub = 0;
  real remembered_total = 0.0f;
  for (integer j = 1; j <= s.hru_count; ++j) {
    const integer sub = s.hru_subbasin(j);
    s.hru_precip(j) = s.wth_gauge_value[gauge_at(s.sub_precip_gauge(sub))];
    if (s.hru_precip(j) < kMissingBelow) {
      if (sub != 0 && sub == remembered_sub) {
        s.hru_precip(j) = remembered_total;
        if (split) {
          for (integer h = 1; h <= 24; ++h) s.hru_precip_hour(j, h) = s.wth_remembered_hour[gauge_at(h)];
          for (integer i = 1; i <= steps; ++i) s.hru_precip_step(j, i) = s.wth_remembered_step[gauge_at(i)];
        }
      } else {
        pgen(s, j);
        remembered_sub = sub;
        remembered_total = s.hru_precip(j);
        if (split) {
          for (integer h = 1; h <= 24; ++h) s.wth_remembered_hour[gauge_at(h)] = s.hru_precip_hour(j, h);
          for (integer i = 1; i <= steps; ++i) s.wth_remembered_step[gauge_at(i)] = s.hru_precip_step(j, i);
        }
      }
    } else if (split && s.hru_precip(j) >= kSplitFrom) {
      pgenhr(s, j);
    }
  }
}

// The hour of a time-step record, 0 to 23: it names the hour slot the step goes to.
integer step_hour(const FixedRecord& r, const InputFile& f) {
  const integer hour = r.int_field(8, 2, "an hour (0 to 23)");
  if (hour < 0 || hour > 23)
    fatal(at_columns(f, f.line_number(), 8, 2) + ": expected an hour of 0 to 23, found " +
          std::to_string(hour));
  return hour;
}

void check_date(ModelState& s, const FixedRecord& r, const InputFile& f) {
  const integer year = r.int_field(1, 4, "a year");
  const integer day = r.int_field(5, 3, "a day of the year");
  if (year != s.calendar_year || day != s.sim_day) date_mismatch(s, f, f.line_number(), kKind, year, day);
}

// Step `step` of the day from a time-step record: its values added to the totals and the
// hour slots of the file's gauges.
void add_step(ModelState& s, const FixedRecord& r, const InputFile& f, GaugeRange range, integer step) {
  const integer steps = s.steps_per_day;
  const integer slot = step_hour(r, f) + 1;
  // The minute is not used, but a record whose minute is no number is no time-step record.
  (void)r.int_field(11, 2, "a minute");
  for (integer g = range.first; g <= range.last; ++g) {
    const int col = 13 + (g - range.first) * 5;
    const real value = r.real_field(col, 5, 1, kAmount);
    const std::size_t at = gauge_at(g);
    s.wth_gauge_step[at * static_cast<std::size_t>(steps) + gauge_at(step)] = value;
    if (value < kMissingBelow) s.wth_gauge_missing[at] = 1;
    // A missing gauge-day is generated whole, its sums unused: missing marks far below -97
    // summed over the steps would pass the float range.
    if (s.wth_gauge_missing[at] != 0) {
      check_at_most(f, col, 5, value, kMostDayPrecip, kDepth, "mm");
      continue;
    }
    s.wth_gauge_value[at] += value;
    // The day's steps together are a day's precipitation: the step that brings the sum past
    // the most of a day is the one refused.
    if (s.wth_gauge_value[at] > kMostDayPrecip)
      refuse_above(f, col, 5, s.wth_gauge_value[at], kMostDayPrecip,
                   "a day's precipitation up to this step", "mm");
    s.wth_gauge_hour[at * 25 + gauge_at(slot)] += value;
  }
}

// A whole-day record: its values are the day totals, without steps or hours.
void whole_day(ModelState& s, const FixedRecord& r, const InputFile& f, GaugeRange range) {
  for (integer g = range.first; g <= range.last; ++g) {
    const int col = 13 + (g - range.first) * 5;
    const real value = r.real_field(col, 5, 1, kAmount);
    check_at_most(f, col, 5, value, kMostDayPrecip, kDepth, "mm");
    s.wth_gauge_value[gauge_at(g)] = value;
    if (value < kMissingBelow) s.wth_gauge_missing[gauge_at(g)] = 1;
  }
}

bool is_whole_day(const FixedRecord& r) {
  const std::string_view separator = r.field(10, 1);
  return separator.empty() || separator[0] == ' ';
}

void subdaily_files(ModelState& s) {
  const integer steps = s.steps_per_day;
  for (integer k = 1; k <= s.precip_file_count; ++k) {
    InputFile& f = s.units.in(precip_unit(k));
    const GaugeRange range =
        file_gauges(k, s.precip_file_count, s.precip_gauges_per_file, s.precip_gauge_count);
    integer first_step = 1;
    if (s.precip_file_first_read(k) == 1) {
      s.precip_file_first_read(k) = 0;
      // The first simulated day must be in the file: there is no undated escape here.
      const std::string what =
          "the record of year " + std::to_string(s.calendar_year) + " day " + std::to_string(s.sim_day);
      for (;;) {
        std::string_view rec;
        if (read_record_status(f, rec) != ReadStatus::ok) fatal(end_of_file_message(f, what));
        const FixedRecord r(f, rec);
        if (r.int_field(1, 4, "a year") != s.calendar_year || r.int_field(5, 3, "a day of the year") != s.sim_day)
          continue;
        if (is_whole_day(r)) {
          whole_day(s, r, f, range);
          first_step = 0;
        } else {
          add_step(s, r, f, range, 1);
          first_step = 2;
        }
        break;
      }
      if (first_step == 0) continue;
    } else {
      const FixedRecord r(f, day_record(s, f));
      check_date(s, r, f);
      if (is_whole_day(r)) {
        whole_day(s, r, f, range);
        continue;
      }
      add_step(s, r, f, range, 1);
      first_step = 2;
    }
    for (integer i = first_step; i <= steps; ++i) {
      const FixedRecord r(f, day_record(s, f));
      // A step too few or too many would shift every later step and day.
      check_date(s, r, f);
      add_step(s, r, f, range, i);
    }
  }
}

void subdaily_hrus(ModelState& s) {
  const integer steps = s.steps_per_day;
  integer remembered_sub = 0;
  real remembered_total = 0.0f;
  for (integer j = 1; j <= s.hru_count; ++j) {
    const integer sub = s.hru_subbasin(j);
    const std::size_t at = gauge_at(s.sub_precip_gauge(sub));
    if (s.wth_gauge_missing[at] == 0 && s.wth_gauge_value[at] >= kMissingBelow) {
      s.hru_precip(j) = s.wth_gauge_value[at];
      for (integer i = 1; i <= steps; ++i)
        s.hru_precip_step(j, i) = s.wth_gauge_step[at * static_cast<std::size_t>(steps) + gauge_at(i)];
      for (integer h = 1; h <= 24; ++h) s.hru_precip_hour(j, h) = s.wth_gauge_hour[at * 25 + gauge_at(h)];
      continue;
    }
    // A missing gauge-day: no missing mark may reach the HRU's steps and hours.
    if (sub != 0 && sub == remembered_sub) {
      s.hru_precip(j) = remembered_total;
      for (integer h = 1; h <= 24; ++h) s.hru_precip_hour(j, h) = s.wth_remembered_hour[gauge_at(h)];
      for (integer i = 1; i <= steps; ++i) s.hru_precip_step(j, i) = s.wth_remembered_step[gauge_at(i)];
    } else {
      s.hru_precip(j) = s.wth_gauge_value[at];
      for (integer i = 1; i <= steps; ++i) s.hru_precip_step(j, i) = 0.0f;
      for (integer h = 1; h <= 24; ++h) s.hru_precip_hour(j, h) = 0.0f;
      pgen(s, j);
      remembered_sub = sub;
      remembered_total = s.hru_precip(j);
      for (integer h = 1; h <= 24; ++h) s.wth_remembered_hour[gauge_at(h)] = s.hru_precip_hour(j, h);
      for (integer i = 1; i <= steps; ++i) s.wth_remembered_step[gauge_at(i)] = s.hru_precip_step(j, i);
    }
  }
}

}  // namespace

void pmeas(ModelState& s) {
  size_weather_tables(s);
  std::fill(s.wth_gauge_value.begin(), s.wth_gauge_value.end(), 0.0f);
  if (s.rain_runoff_route_opt < 2) {
    daily_files(s);
    daily_hrus(s);
    return;
  }
  std::fill(s.wth_gauge_missing.begin(), s.wth_gauge_missing.end(), 0);
  std::fill(s.wth_gauge_hour.begin(), s.wth_gauge_hour.end(), 0.0f);
  std::fill(s.wth_gauge_step.begin(), s.wth_gauge_step.end(), 0.0f);
  subdaily_files(s);
  subdaily_hrus(s);
}

}  // namespace vorn
