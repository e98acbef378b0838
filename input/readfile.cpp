// The master file "file.cio": run title, period, weather sources, forecast settings,
// weather file names, basin and database files, print controls and output selections.
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/dbrecords.hpp"
#include "input/messages.hpp"
#include "input/open_output_files.hpp"
#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"
#include "state/weather_random.hpp"

namespace vorn {

namespace {

constexpr UnitId kCioUnit = 101;
constexpr UnitId kDatabaseUnits[5] = {kPlantDbUnit, kTillageDbUnit, kPesticideDbUnit,
                                      kFertiliserDbUnit, kUrbanDbUnit};

// The precipitation and temperature name tables: three lines of six names.
constexpr integer kMaxWeatherFiles = 18;

// The most forecast passes. Each pass simulates the whole period again and writes its outputs
// again: a pass of the example basin (13 HRUs, 3 years, monthly printing) takes some 0.06 s of
// CPU and writes 1.6 MB, so 1000 passes take a minute and 1.6 GB, a large basin's hours, where
// 2147483647 would run for years without a word. Forecast ensembles have some tens of members.
constexpr integer kMostForecastPasses = 1000;

// Draws summed for the normalising factor of the mixed exponential rain distribution.
constexpr int kRainFactorDraws = 10000;

// A file name in columns 1-13 of the next line, with the line it stands on.
struct NamedFile {
  FixedText<13> name;
  int line = 0;
};

NamedFile read_name(InputFile& cio, std::string_view what) {
  NamedFile n;
  FixedRecord(cio, read_record(cio, what)).text(1, n.name);
  n.line = cio.line_number();
  return n;
}

// Opens an input file that a later reader needs, under its lower-cased name. A blank name
// stops the run here, where the line that should hold it can still be named.
void open_required(ModelState& s, UnitId unit, NamedFile file, const InputFile& cio,
                   std::string_view what) {
  // A name of no file stops the run here, naming this line, rather than at the first read.
  open_named_file(s.units, unit, file.name, cio, file.line, 1, what);
}

// Three lines of six 13-character names (columns 1-13, 14-26, ..., 66-78).
void read_name_table(InputFile& cio, Array1<FixedText<13>>& names, std::string_view what) {
  for (int line = 0; line < 3; ++line) {
    FixedRecord fr(cio, read_record(cio, what));
    for (int k = 0; k < 6; ++k) fr.text(1 + 13 * k, names(line * 6 + k + 1));
  }
}

// A count of measured weather files, which must fit the table of 18 names. Counts are
// otherwise taken as read, as the sizing pass takes them: a count of 0 or less names no file.
void read_file_count(InputFile& cio, integer& count, std::string_view what, std::string_view kind) {
  read_value(cio, count, what);
  if (count > kMaxWeatherFiles)
    fatal(at_line(cio, cio.line_number()) + ": " + std::to_string(count) + " " + std::string(kind) +
          " files; expected at most " + std::to_string(kMaxWeatherFiles) +
          " (their names fill three lines of six)");
}

// A list of output selections as read, before its defaults.
struct SelectionList {
  std::array<std::int32_t, 20> entries{};  // not given: 0
  int read_count = 0;
  int line = 0;  // last line of the list
};

SelectionList read_selection(InputFile& cio, int read_count, std::string_view what) {
  SelectionList list;
  list.read_count = read_count;
  FreeRead r(cio, what);
  for (int k = 0; k < read_count; ++k) r.value(list.entries[static_cast<std::size_t>(k)]);
  r.finish();
  list.line = cio.line_number();
  return list;
}

std::string joined(const std::vector<std::int32_t>& values) {
  std::string text;
  for (std::int32_t v : values) {
    if (!text.empty()) text += ", ";
    text += std::to_string(v);
  }
  return text;
}

// Stores a selection: a first entry of 0 or less selects 1 to top; otherwise the entries
// from 1 to top are kept in their order and the others dropped, so that the writers,
// which print the first `count` entries, never meet a gap or an unknown code. Zeros after
// the last non-zero entry are the list's unused places; any other entry dropped is told.
void store_selection(const InputFile& cio, const SelectionList& read, integer top,
                     Array1<integer>& list, integer& count, std::string_view label,
                     std::vector<std::string>& warnings) {
  const std::string where = at_line(cio, read.line) + ": ";
  int last_nonzero = -1;
  for (int k = 0; k < read.read_count; ++k)
    if (read.entries[static_cast<std::size_t>(k)] != 0) last_nonzero = k;

  std::vector<std::int32_t> kept, dropped;
  if (read.entries[0] > 0) {
    for (int k = 0; k <= last_nonzero; ++k) {
      const std::int32_t v = read.entries[static_cast<std::size_t>(k)];
      (v >= 1 && v <= top ? kept : dropped).push_back(v);
    }
  } else {
    for (int k = 1; k <= last_nonzero; ++k)
      dropped.push_back(read.entries[static_cast<std::size_t>(k)]);
  }

  list.fill(0);
  if (kept.empty()) {
    for (integer k = 1; k <= top; ++k) list(k) = k;
    count = top;
  } else {
    for (std::size_t k = 0; k < kept.size(); ++k) list(static_cast<std::int64_t>(k) + 1) = kept[k];
    count = static_cast<integer>(kept.size());
  }

  if (dropped.empty()) return;
  const std::string range = "1-" + std::to_string(top);
  if (read.entries[0] <= 0)
    warnings.push_back(where + "the " + std::string(label) + " list starts with " +
                       std::to_string(read.entries[0]) + ", which selects all of " + range +
                       "; the entries after it (" + joined(dropped) + ") are ignored");
  else if (kept.empty())
    warnings.push_back(where + "no entry of the " + std::string(label) + " list (" +
                       joined(dropped) + ") is within " + range + "; all of " + range +
                       " are selected");
  else
    warnings.push_back(where + "entries of the " + std::string(label) + " list outside " + range +
                       " are dropped (" + joined(dropped) + "); kept: " + joined(kept));
}

// A gauge total must fit the gauge tables that the sizing pass sized from the same lines.
void check_gauges(const ModelState& s, const InputFile& cio, int line, std::int64_t total,
                  std::string_view kind) {
  if (total > s.max_climate_gauges)
    fatal(at_line(cio, line) + ": " + std::to_string(total) + " " + std::string(kind) +
          " gauges, more than the " + std::to_string(s.max_climate_gauges) +
          " that the gauge tables were sized for");
}

// Gauges per file and total gauges of the precipitation or temperature files: 10 per file
// and files x per file when not given.
void apply_gauge_defaults(const ModelState& s, const InputFile& cio, integer files, integer& total,
                          integer& per_file, int total_line, std::string_view kind) {
  if (per_file <= 0) per_file = 10;
  const std::int64_t after_default = total > 0 ? total : std::int64_t{files} * per_file;
  check_gauges(s, cio, total_line, after_default, kind);
  // Only a negative file count can take the product below the range of a count; wrapped
  // round, it could come back as a total larger than the gauge tables.
  if (after_default < std::numeric_limits<integer>::min())
    fatal(at_line(cio, total_line) + ": " + std::to_string(files) + " " + std::string(kind) +
          " files of " + std::to_string(per_file) + " gauges give " +
          std::to_string(after_default) + " gauges, beyond the range of a count");
  total = static_cast<integer>(after_default);
}

// Normalising factor of the mixed exponential rain amounts: 10100 over the sum of
// (-ln u)^exponent for 10,000 uniform draws from a copy of HRU 1's rain-amount seed.
void rain_normalising_factor(ModelState& s, const InputFile& cio, int exponent_line) {
  if (s.rain_exp_exponent <= 0.0f) s.rain_exp_exponent = 1.3f;
  // The largest term, from the smallest deviate 2^-31, times the draws must stay a float:
  // a larger exponent would overflow single precision.
  const double largest_log = std::log(31.0 * std::log(2.0));
  const double limit =
      (std::log(static_cast<double>(FLT_MAX)) - std::log(kRainFactorDraws)) / largest_log;
  if (static_cast<double>(s.rain_exp_exponent) > limit) {
    char text[96];
    std::snprintf(text, sizeof text, "the exponent %g of the mixed exponential rain distribution",
                  static_cast<double>(s.rain_exp_exponent));
    char most[32];
    std::snprintf(most, sizeof most, "%.1f", std::floor(limit * 10.0) / 10.0);
    fatal(at_line(cio, exponent_line) + ": " + text +
          " is too large for single precision; expected at most " + most);
  }
  integer seed = s.hru_rand_seed(s.rand_stream_index(3), 1);
  real sum = 0.0f;
  for (int k = 0; k < kRainFactorDraws; ++k) {
    const real u = aunif(seed);
    sum += std::pow(-std::log(u), s.rain_exp_exponent);
  }
  s.rain_exp_norm_factor = sum > 0.0f ? 10100.0f / sum : 1.0f;
}

// file.cio from its first line to the lists of output selections; warnings are kept in
// `warnings` until input.std is open.
void read_master_file(ModelState& s, InputFile& cio, std::vector<std::string>& warnings) {
  // Lines 1-11: titles, run title, configuration file, period.
  skip_record(cio, "title line 1");
  skip_record(cio, "title line 2");
  for (int line = 0; line < 3; ++line) {
    FixedRecord fr(cio, read_record(cio, "a line of the run title"));
    for (int k = 0; k < 20; ++k)
      fr.text(1 + 4 * k, s.run_title[static_cast<std::size_t>(line * 20 + k)]);
  }
  skip_record(cio, "the title line before the watershed configuration file");
  const NamedFile fig = read_name(cio, "the watershed configuration file name");
  read_value(cio, s.sim_years, "the number of simulated years");
  // A run of no year would simulate nothing and still end as a success.
  if (s.sim_years <= 0)
    fatal(at_line(cio, cio.line_number()) + ": the number of simulated years is " +
          std::to_string(s.sim_years) + "; a run simulates at least 1 year");
  read_value(cio, s.calendar_year, "the first calendar year");
  // Years before year 0 have no calendar the dates, leap years and measured records follow.
  if (s.calendar_year < 0)
    fatal(at_line(cio, cio.line_number()) + ": the first calendar year is " +
          std::to_string(s.calendar_year) + "; expected a year of 0 or later");
  // A day of year past 366 lies in no year: the day loop would never reach it (0 or less
  // takes the first or the last day of the year).
  const auto day_of_year = [&](integer& day, const char* what) {
    read_value(cio, day, what);
    if (day > 366)
      fatal(at_line(cio, cio.line_number()) + ": " + what + " is " + std::to_string(day) +
            "; expected a day of year of 366 or less");
  };
  day_of_year(s.sim_start_day, "the first day of the simulation");
  day_of_year(s.sim_end_day, "the last day of the simulation");
  open_required(s, kConfigurationUnit, fig, cio, "watershed configuration file");

  // Lines 12-33: climate.
  skip_record(cio, "the climate title line");
  read_value(cio, s.rand_cycle_count, "the random-cycle count");
  // The weather lines are kept for the stops of the weather-file opening.
  InputOrigins::WeatherLines& weather_lines = s.origins.weather;
  read_value(cio, s.precip_source, "the precipitation source code");
  weather_lines.precip_source = cio.line_number();
  read_value(cio, s.step_minutes, "the rainfall time step in minutes");
  const int step_minutes_line = cio.line_number();
  weather_lines.step_minutes = step_minutes_line;
  read_value(cio, s.rain_distribution, "the rain distribution code");
  read_value(cio, s.rain_exp_exponent, "the exponent of the mixed exponential rain distribution");
  const int exponent_line = cio.line_number();
  read_file_count(cio, s.precip_file_count, "the number of precipitation files", "precipitation");
  weather_lines.precip_file_count = cio.line_number();
  read_value(cio, s.precip_gauge_count, "the number of precipitation gauges");
  const int precip_total_line = cio.line_number();
  read_value(cio, s.precip_gauges_per_file, "the number of gauges per precipitation file");
  read_value(cio, s.temp_source, "the temperature source code");
  weather_lines.temp_source = cio.line_number();
  read_file_count(cio, s.temp_file_count, "the number of temperature files", "temperature");
  weather_lines.temp_file_count = cio.line_number();
  read_value(cio, s.temp_gauge_count, "the number of temperature gauges");
  const int temp_total_line = cio.line_number();
  read_value(cio, s.temp_gauges_per_file, "the number of gauges per temperature file");
  read_value(cio, s.solar_source, "the solar radiation source code");
  weather_lines.solar_source = cio.line_number();
  read_value(cio, s.solar_gauge_count, "the number of solar radiation gauges");
  check_gauges(s, cio, cio.line_number(), s.solar_gauge_count, "solar radiation");
  read_value(cio, s.humidity_source, "the relative humidity source code");
  weather_lines.humidity_source = cio.line_number();
  read_value(cio, s.humid_gauge_count, "the number of relative humidity gauges");
  check_gauges(s, cio, cio.line_number(), s.humid_gauge_count, "relative humidity");
  read_value(cio, s.wind_source, "the wind speed source code");
  weather_lines.wind_source = cio.line_number();
  read_value(cio, s.wind_gauge_count, "the number of wind speed gauges");
  check_gauges(s, cio, cio.line_number(), s.wind_gauge_count, "wind speed");
  read_value(cio, s.forecast_start_year, "the first year of the forecast");
  const int forecast_year_line = cio.line_number();
  read_value(cio, s.forecast_start_day, "the first day of the forecast");
  const int forecast_day_line = cio.line_number();
  read_value(cio, s.forecast_run_count, "the number of forecast passes");
  const int forecast_count_line = cio.line_number();
  // The forecast's start and the time step, told as the sizing pass tells them on its stops.
  for (std::string& w :
       file_cio_warnings(cio, {s.step_minutes, step_minutes_line, s.forecast_start_year,
                               forecast_year_line, s.forecast_start_day, forecast_day_line}))
    warnings.push_back(std::move(w));

  // Lines 34-45: measured weather and forecast file names.
  skip_record(cio, "the title line before the precipitation file names");
  weather_lines.precip_names = cio.line_number() + 1;
  read_name_table(cio, s.precip_file_names, "a line of precipitation file names");
  skip_record(cio, "the title line before the temperature file names");
  weather_lines.temp_names = cio.line_number() + 1;
  read_name_table(cio, s.temp_file_names, "a line of temperature file names");
  FixedRecord(cio, read_record(cio, "the solar radiation file name")).text(1, s.solar_file_name);
  weather_lines.solar_name = cio.line_number();
  FixedRecord(cio, read_record(cio, "the relative humidity file name")).text(1, s.humid_file_name);
  weather_lines.humid_name = cio.line_number();
  FixedRecord(cio, read_record(cio, "the wind speed file name")).text(1, s.wind_file_name);
  weather_lines.wind_name = cio.line_number();
  NamedFile forecast = read_name(cio, "the weather forecast file name");

  // Derived values, in this order: the time step, the random streams, the rain factor,
  // the gauge defaults and the forecast passes.
  if (s.step_minutes > 0) s.steps_per_day = 1440 / s.step_minutes;
  gcycl(s);
  if (s.rain_distribution == 1) rain_normalising_factor(s, cio, exponent_line);
  apply_gauge_defaults(s, cio, s.precip_file_count, s.precip_gauge_count, s.precip_gauges_per_file,
                       precip_total_line, "precipitation");
  apply_gauge_defaults(s, cio, s.temp_file_count, s.temp_gauge_count, s.temp_gauges_per_file,
                       temp_total_line, "temperature");
  if (s.forecast_start_year > 0 && s.forecast_start_day > 0) {
    // Only a forecast runs the passes: without one (no date, or no file below) the count is
    // not used.
    if (!forecast.name.is_blank() &&
        (s.forecast_run_count < 0 || s.forecast_run_count > kMostForecastPasses))
      fatal(read_error_message(cio, forecast_count_line,
                               "a number of forecast passes from 0 (one pass) to " +
                                   std::to_string(kMostForecastPasses) +
                                   " (each pass simulates the whole period and writes its "
                                   "outputs again)",
                               std::to_string(s.forecast_run_count)));
    if (s.forecast_run_count <= 0) s.forecast_run_count = 1;
  } else {
    s.forecast_run_count = 1;
  }

  for (integer k = 1; k <= s.precip_file_count; ++k) caps(s.precip_file_names(k));
  for (integer k = 1; k <= s.temp_file_count; ++k) caps(s.temp_file_names(k));
  caps(s.solar_file_name);
  caps(s.humid_file_name);
  caps(s.wind_file_name);
  caps(forecast.name);
  if (!forecast.name.is_blank()) {
    open_named_file(s.units, kForecastUnit, forecast.name, cio, forecast.line, 1,
                    "weather forecast file");
  } else {
    // No forecast file, so no forecast: a single pass, whatever count was given.
    s.forecast_start_year = 0;
    s.forecast_start_day = 0;
    s.forecast_run_count = 1;
  }

  // Lines 46-53: basin file and databases.
  skip_record(cio, "the title line before the basin file name");
  open_required(s, kBasinUnit, read_name(cio, "the basin parameter file name"), cio,
                "basin parameter file");
  skip_record(cio, "the title line before the database names");
  static constexpr std::string_view kDatabaseWhat[5] = {"plant database", "tillage database",
                                                        "pesticide database", "fertiliser database",
                                                        "urban land-type database"};
  static constexpr std::string_view kDatabaseNameWhat[5] = {
      "the plant database name", "the tillage database name", "the pesticide database name",
      "the fertiliser database name", "the urban land-type database name"};
  NamedFile databases[5];
  for (int k = 0; k < 5; ++k) databases[k] = read_name(cio, kDatabaseNameWhat[k]);
  for (int k = 0; k < 5; ++k)
    open_required(s, kDatabaseUnits[k], databases[k], cio, kDatabaseWhat[k]);

  // Lines 54-64: special projects and print controls.
  skip_record(cio, "the title line before the special-project codes");
  read_value(cio, s.second_output_flag, "the second-output code");
  read_value(cio, s.cal_method, "the calibration or analysis method code");
  skip_record(cio, "the file name line after the method code");
  skip_record(cio, "the title line before the print codes");
  read_value(cio, s.print_code, "the print interval code");
  read_value(cio, s.skip_years, "the number of years without printed output");
  read_value(cio, s.log_flow_flag, "the logarithmic reach flow code");
  read_value(cio, s.pest_output_flag, "the pesticide output code");
  std::int32_t unused = 0;
  read_value(cio, unused, "an integer code (not used)");
  skip_record(cio, "the title line before the reach output columns");

  // The output selections; a list shorter than its count ends with a slash.
  const SelectionList reach_cols =
      read_selection(cio, 20, "20 reach output column codes (end a shorter list with /)");
  skip_record(cio, "the title line before the subbasin output columns");
  const SelectionList sub_cols =
      read_selection(cio, 15, "15 subbasin output column codes (end a shorter list with /)");
  skip_record(cio, "the title line before the HRU output columns");
  const SelectionList hru_cols =
      read_selection(cio, 20, "20 HRU output column codes (end a shorter list with /)");
  skip_record(cio, "the title line before the HRU numbers printed");
  const SelectionList hru_ids =
      read_selection(cio, 20, "20 numbers of HRUs printed (end a shorter list with /)");

  // Optional tail: a title and the atmospheric deposition file name. A file ending before
  // either has no deposition file.
  if (skip_record_status(cio) == ReadStatus::ok) {
    std::string name;
    if (FreeRead(cio, {}, true).value(name).finish() == ReadStatus::ok && !name.empty()) {
      if (name.size() > FixedText<13>::size())
        warnings.push_back(at_line(cio, cio.line_number()) +
                           ": the atmospheric deposition file name \"" + name +
                           "\" is longer than 13 characters; its first 13 are used");
      // Kept as written: the deposition reader lower-cases it when it opens the file.
      s.atmo_dep_file_name.assign(name);
      s.origins.atmo_dep_name_line = cio.line_number();
    }
  }

  store_selection(cio, reach_cols, s.reach_output_var_count, s.print_reach_cols,
                  s.print_reach_col_count, "reach output column", warnings);
  store_selection(cio, sub_cols, s.subbasin_output_var_count, s.print_sub_cols,
                  s.print_sub_col_count, "subbasin output column", warnings);
  store_selection(cio, hru_cols, s.hru_output_var_count, s.print_hru_cols, s.print_hru_col_count,
                  "HRU output column", warnings);
  store_selection(cio, hru_ids, s.max_hrus, s.print_hru_ids, s.print_hru_id_count, "printed HRU",
                  warnings);
}

}  // namespace

void readfile(ModelState& s) {
  // A new reading of the input: the places and the warnings of the last one no longer hold.
  repeat_lasting_warnings(s);
  s.origins.clear();
  InputFile& cio = s.units.open_read(kCioUnit, "file.cio");
  // Warnings wait for input.std, which opens with the output files at the end; a stop on a
  // later line, or on a file named there, gives them first.
  std::vector<std::string> warnings;
  try {
    read_master_file(s, cio, warnings);
  } catch (const FatalError&) {
    for (const std::string& w : warnings) input_warning(s, w);
    throw;
  }
  open_output_files(s);
  for (const std::string& w : warnings) input_warning(s, w);
  s.units.close(kCioUnit);
}

}  // namespace vorn
