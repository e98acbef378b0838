// The daily readers of measured temperature, solar radiation, relative humidity, wind speed
// and potential evapotranspiration, and what they share with the precipitation reader.
#include <algorithm>
#include <cstdio>
#include <string>

#include "climate/climate.hpp"
#include "climate/weather_read.hpp"
#include "input/messages.hpp"
#include "input/weather_limits.hpp"
#include "platform/fatal.hpp"

namespace vorn {

namespace {

// A measured value below this is a missing mark (-99 in the files).
constexpr real kMissingBelow = -97.0f;

// An integer right-aligned in width columns, all asterisks when it does not fit.
std::string int_columns(integer v, int width) {
  // With width 3, the value 7 becomes two blanks and a 7, 365 fills the columns exactly, and 1000
  // becomes three asterisks, so the text keeps its width whatever the value.
  std::string text = std::to_string(v);
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string date_text(integer year, integer day) {
  return "year " + std::to_string(year) + " day " + std::to_string(day);
}

}  // namespace

void refuse_above(const InputFile& f, int col, int width, real v, real most, std::string_view what,
                  std::string_view unit) {
  // The unit is joined to the bound here because relative humidity passes an empty one; the
  // message then reads on without a double blank.
  std::string bound = real_text(most);
  if (!unit.empty()) bound += " " + std::string(unit);
  fatal(at_columns(f, f.line_number(), col, width) + ": expected " + std::string(what) +
        " of at most " + bound + " (or below -97 for a missing value), found " + real_text(v));
}

GaugeRange file_gauges(integer k, integer files, integer per_file, integer total) {
  // With 10 gauges per file and 25 in total, three files hold 1..10, 11..20 and 21..25. With two
  // files the second holds 11..25, more than per_file. With three files and a total of 15 the
  // third gets 21..15, an empty range that the callers' loops skip.
  const integer first = (k - 1) * per_file + 1;
  const integer last = k == files ? total : std::min(k * per_file, total);
  return {first, last};
}

void size_weather_tables(ModelState& s) {
  // At least one gauge is allowed for, and a negative step count is taken as 0, so the casts to an
  // unsigned size cannot wrap.
  const auto gauges = static_cast<std::size_t>(std::max(s.max_climate_gauges, integer{1}));
  const auto steps = static_cast<std::size_t>(std::max(s.steps_per_day, integer{0}));
  // These four tables grow together, so the size of the first stands for all of them. Growing
  // clears them, which is why the readers call this before they store anything.
  if (s.wth_gauge_value.size() < gauges) {
    s.wth_gauge_value.assign(gauges, 0.0f);
    s.wth_gauge_value2.assign(gauges, 0.0f);
    s.wth_gauge_missing.assign(gauges, 0);
    // Each gauge has a row of 25 hour slots. The precipitation reader puts hour 0 in slot 1 and
    // hour 23 in slot 24, so the last place of a row stays 0.
    s.wth_gauge_hour.assign(gauges * 25, 0.0f);
  }
  // The step tables depend on steps_per_day as well, so they are tested apart from the tables
  // sized by gauges alone.
  if (s.wth_gauge_step.size() < gauges * steps) s.wth_gauge_step.assign(gauges * steps, 0.0f);
  if (s.wth_remembered_step.size() < steps) s.wth_remembered_step.assign(steps, 0.0f);
}

void date_mismatch(ModelState& s, const InputFile& f, int line, std::string_view kind, integer year,
                   integer day) {
  const std::string message = "          ERROR: " + std::string(kind) +
                              " data dates do not match for simulation year: " +
                              int_columns(s.calendar_year, 4) +
                              " and julian date: " + int_columns(s.sim_day, 3);
  // This line has to be written first, since fatal does not return.
  if (s.units.is_open(kInputStdUnit)) s.units.out(kInputStdUnit).write_line(message);
  fatal(at_line(f, line) + ": the record is dated " + date_text(year, day) + "; expected " +
        date_text(s.calendar_year, s.sim_day) + " (" + std::string(kind) +
        " data dates do not match the simulation)");
}

std::string_view day_record(const ModelState& s, InputFile& f) {
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok)
    fatal(end_of_file_message(f, "the record of " + date_text(s.calendar_year, s.sim_day)));
  return rec;
}

FixedRecord daily_record(ModelState& s, InputFile& f, integer& first_read, integer& dated,
                         integer search_day, bool undated_ok, std::string_view kind) {
  if (first_read == 1) {
    // The search happens once per file: after this call the reader simply moves forward one record
    // a day.
    first_read = 0;
    const std::string what = "the record of " + date_text(s.calendar_year, search_day) +
                             (undated_ok ? " or an undated record" : "");
    for (;;) {
      std::string_view rec;
      if (read_record_status(f, rec) != ReadStatus::ok) fatal(end_of_file_message(f, what));
      const FixedRecord r(f, rec);
      const integer year = r.int_field(1, 4, "a year");
      const integer day = r.int_field(5, 3, "a day of the year");
      // Records passed over here are consumed, so the file is left just behind the matching one
      // and the next call gets the following day.
      if (year == s.calendar_year && day == search_day) {
        dated = 1;
        return r;
      }
      // A record with year 0 and day 0 sums to 0 and is accepted as undated; year 1990 day 1 sums
      // to 1991 and is skipped unless it is the day sought.
      if (undated_ok && year + day < 1) {
        dated = 0;
        return r;
      }
    }
  }
  // In an undated file the records count as consecutive days by their order alone; the date
  // columns are looked at only when dated is 1.
  const FixedRecord r(f, day_record(s, f));
  if (dated == 1) {
    // A missing or repeated day would shift every later value.
    const integer year = r.int_field(1, 4, "a year");
    const integer day = r.int_field(5, 3, "a day of the year");
    if (year != s.calendar_year || day != s.sim_day)
      date_mismatch(s, f, f.line_number(), kind, year, day);
  }
  return r;
}

namespace {

// One day of a file with one 8-column value of 3 decimals per gauge, gauges 1..count, into
// wth_gauge_value.
void read_single_gauge_file(ModelState& s, UnitId unit, integer& first_read, integer& dated,
                            integer count, std::string_view kind, std::string_view what, real most,
                            std::string_view unit_name) {
  // wth_gauge_value is working space shared by the weather readers, so the values of the previous
  // reader are cleared before this file's are stored.
  size_weather_tables(s);
  std::fill(s.wth_gauge_value.begin(), s.wth_gauge_value.end(), 0.0f);
  InputFile& f = s.units.in(unit);
  const FixedRecord r = daily_record(s, f, first_read, dated, s.year_first_day, true, kind);
  // Limits the writes to the table's size when the file's gauge count is larger than the table.
  const integer gauges = std::min(count, static_cast<integer>(s.wth_gauge_value.size()));
  for (integer g = 1; g <= gauges; ++g) {
    // The date takes columns 1 to 7, so gauge 1 is in columns 8 to 15 and gauge 2 in 16 to 23.
    const int col = 8 + (g - 1) * 8;
    real& value = s.wth_gauge_value[static_cast<std::size_t>(g - 1)];
    value = r.real_field(col, 8, 3, what);
    // The text is cut before its unit, "a wind speed (m/s)" giving "a wind speed", because the
    // unit is passed separately. Missing marks pass this check, as it only has an upper bound.
    check_at_most(f, col, 8, value, most, what.substr(0, what.find(" (")), unit_name);
  }
}

using Generator = void (*)(ModelState&, integer);

// Each HRU takes its subbasin's gauge value; a missing one is generated for the first HRU
// of the subbasin and shared by the HRUs after it. before_each runs for every HRU first.
template <class Target>
void assign_single(ModelState& s, Target& target, const Array1<integer>& sub_gauge,
                   Generator generate, Generator before_each) {
  // Only the latest generated subbasin is remembered, so sharing relies on the HRUs of a subbasin
  // following one another. If another subbasin's missing value comes between them, a new value is
  // generated.
  integer remembered_sub = 0;
  real remembered = 0.0f;
  for (integer j = 1; j <= s.hru_count; ++j) {
    const integer sub = s.hru_subbasin(j);
    if (before_each != nullptr) before_each(s, j);
    target(j) = s.wth_gauge_value[static_cast<std::size_t>(sub_gauge(sub) - 1)];
    // The test is strict: -97 itself is kept as a measured value, while -99 is replaced.
    if (target(j) < kMissingBelow) {
      // Subbasin 0 equals the starting value of remembered_sub, so it is excluded; otherwise such
      // an HRU would take the initial 0 as a generated value.
      if (sub != 0 && sub == remembered_sub) {
        target(j) = remembered;
      } else {
        generate(s, j);
        remembered_sub = sub;
        // Read back only after generate has run, which is expected to leave its result in
        // target(j).
        remembered = target(j);
      }
    }
  }
}

}  // namespace

void tmeas(ModelState& s) {
  size_weather_tables(s);
  std::fill(s.wth_gauge_value.begin(), s.wth_gauge_value.end(), 0.0f);
  std::fill(s.wth_gauge_value2.begin(), s.wth_gauge_value2.end(), 0.0f);
  for (integer k = 1; k <= s.temp_file_count; ++k) {
    InputFile& f = s.units.in(temp_unit(k));
    const FixedRecord r =
        daily_record(s, f, s.temp_file_first_read(k), s.wth_temp_dated[static_cast<std::size_t>(k - 1)],
                     s.year_first_day, true, "Temperature");
    const GaugeRange range = file_gauges(k, s.temp_file_count, s.temp_gauges_per_file, s.temp_gauge_count);
    for (integer g = range.first; g <= range.last; ++g) {
      // Each gauge has a pair of 5-column fields, maximum then minimum: gauge 1 of the file in
      // columns 8-12 and 13-17, gauge 2 in 18-22 and 23-27.
      const int col = 8 + (g - range.first) * 10;
      const auto at = static_cast<std::size_t>(g - 1);
      s.wth_gauge_value[at] = r.real_field(col, 5, 1, "a maximum temperature (deg C)");
      s.wth_gauge_value2[at] = r.real_field(col + 5, 5, 1, "a minimum temperature (deg C)");
      check_at_most(f, col, 5, s.wth_gauge_value[at], weather_limits::kHighestAirTemp,
                    "a maximum temperature", "deg C");
      check_at_most(f, col + 5, 5, s.wth_gauge_value2[at], weather_limits::kHighestAirTemp,
                    "a minimum temperature", "deg C");
    }
  }

  integer remembered_sub = 0;
  real remembered_max = 0.0f, remembered_min = 0.0f;
  for (integer j = 1; j <= s.hru_count; ++j) {
    const integer sub = s.hru_subbasin(j);
    // Runs for every HRU, measured or not, and ahead of tgen.
    weatgn(s, j);
    const auto at = static_cast<std::size_t>(s.sub_temp_gauge(sub) - 1);
    s.hru_tmax(j) = s.wth_gauge_value[at];
    s.hru_tmin(j) = s.wth_gauge_value2[at];
    // A maximum + minimum of exactly 0 (a blank record among them) counts as missing too.
    const bool missing = s.hru_tmax(j) < kMissingBelow || s.hru_tmin(j) < kMissingBelow ||
                         s.hru_tmax(j) + s.hru_tmin(j) == 0.0f;
    // The pair is replaced as a whole: one missing half discards the other, and a measured 5.0
    // with -5.0 sums to 0 and is generated too.
    if (!missing) continue;
    if (sub != 0 && sub == remembered_sub) {
      s.hru_tmax(j) = remembered_max;
      s.hru_tmin(j) = remembered_min;
    } else {
      tgen(s, j);
      remembered_sub = sub;
      remembered_max = s.hru_tmax(j);
      remembered_min = s.hru_tmin(j);
    }
  }
}

void smeas(ModelState& s) {
  read_single_gauge_file(s, kSolarUnit, s.solar_file_first_read, s.wth_solar_dated,
                         s.solar_gauge_count, "Solar radiation", "a solar radiation (MJ/m2)",
                         weather_limits::kMostSolarRad, "MJ/m2/day");
  // Must directly follow the read, because the gauge values sit in the shared table. clgen runs
  // for every HRU, slrgen only where a missing value has to be generated.
  assign_single(s, s.hru_solar_rad, s.sub_solar_gauge, slrgen, clgen);
}

void hmeas(ModelState& s) {
  read_single_gauge_file(s, kHumidUnit, s.humid_file_first_read, s.wth_humid_dated,
                         s.humid_gauge_count, "Relative humidity", "a relative humidity (fraction)",
                         weather_limits::kMostRelHumidity, "");
  // A fraction has no unit, hence the empty unit name in the read above; no step is needed ahead
  // of the generator.
  assign_single(s, s.hru_rel_humidity, s.sub_humid_gauge, rhgen, nullptr);
}

void wmeas(ModelState& s) {
  read_single_gauge_file(s, kWindUnit, s.wind_file_first_read, s.wth_wind_dated, s.wind_gauge_count,
                         "Wind speed", "a wind speed (m/s)", weather_limits::kMostWindSpeed, "m/s");
  assign_single(s, s.hru_wind_speed, s.sub_wind_gauge, wndgen, nullptr);
}

void read_pet_measured(ModelState& s) {
  InputFile& f = s.units.in(kPetUnit);
  // The first read looks for the first simulated day only: the file must be dated.
  const FixedRecord r = daily_record(s, f, s.pet_file_first_read, s.wth_pet_dated, s.year_first_day,
                                     false, "Potential evapotranspiration");
  // A single value in columns 8 to 12 serves the whole run area for the day. It is stored as read,
  // without the replacement of missing marks that the gauge readers do.
  s.pet_measured = r.real_field(8, 5, 1, "a potential evapotranspiration (mm)");
}

}  // namespace vorn
