// Opening of the measured-weather files: title and gauge-elevation lines, and the checks
// that every variable read from a file has one.
#include <optional>
#include <string>

#include "climate/climate.hpp"
#include "climate/weather_read.hpp"
#include "input/weather_limits.hpp"
#include "platform/fatal.hpp"

namespace vorn {

namespace {

constexpr int kTitleLinesBeforeElevation = 3;
// File names stand in 13 columns, six to a line in the tables of precipitation and
// temperature file names.
constexpr int kNameWidth = 13;
constexpr integer kNamesPerLine = 6;

std::string code_text(integer code) { return std::to_string(code); }

// "<file> line <n>" where the line was read, the file alone where it was not (a state set up
// without reading the files).
std::string line_at(std::string_view file, integer line) {
  if (line < 1) return std::string(file);
  return std::string(file) + " line " + std::to_string(line);
}

// Where a file name was read: its line and columns, or none when the line is not known.
struct NamePlace {
  std::string file;
  integer line = 0;
  int col = 1;

  std::string where() const {
    if (line < 1) return file;
    return line_at(file, line) + ", columns " + std::to_string(col) + "-" +
           std::to_string(col + kNameWidth - 1);
  }
  std::optional<NamedOn> named_on() const {
    if (line < 1) return std::nullopt;
    return NamedOn{file, static_cast<int>(line), where()};
  }
};

// Name k of a table of names whose first line is first_line.
NamePlace table_name_place(integer first_line, integer k) {
  if (first_line < 1) return {"file.cio"};
  return {"file.cio", first_line + (k - 1) / kNamesPerLine,
          1 + static_cast<int>((k - 1) % kNamesPerLine) * kNameWidth};
}

// A source code selects measured (1) or generated (2) weather; any other would leave the
// variable at 0 every day without a word.
void check_source(integer code, integer line, std::string_view variable,
                  std::string_view code_name) {
  if (code == 1 || code == 2) return;
  fatal(line_at("file.cio", line) + ": the " + std::string(code_name) + " is " + code_text(code) +
        "; expected 1 (" + std::string(variable) + " read from a file) or 2 (generated)");
}

[[noreturn]] void blank_name(const NamePlace& place, std::string_view variable,
                             std::string_view name_what) {
  fatal(place.where() + ": " + std::string(variable) + " is measured (source code 1) but " +
        std::string(name_what) + " is blank");
}

InputFile& open_weather_file(ModelState& s, UnitId unit, const FixedText<13>& name,
                             const NamePlace& place, std::string_view what) {
  InputFile& f = s.units.open_read(unit, name.trimmed(), place.named_on());
  if (f.missing())
    fatal(place.line < 1 ? std::string(f.name()) + ": cannot open the " + std::string(what) +
                               " named in " + place.file + " (" + f.open_error() + ")"
                         : file_label(f) + ": cannot open the " + std::string(what) + " (" +
                               f.open_error() + ")");
  return f;
}

// The elevation line of a precipitation or temperature file: after `skip` columns one
// field of `width` columns per gauge of the file. A gauge stands on land: the lapse rates shift
// each elevation band's weather by its height above the gauge (a temperature gauge at
// 2147483647 m would heat the bands by millions of degrees and overflow the stream kinetics).
void read_elevations(InputFile& f, GaugeRange range, int skip, int width, Array1<integer>& elev,
                     const char* what) {
  const FixedRecord r(f, read_record(f, "the gauge elevation line"));
  constexpr auto kLowest = static_cast<integer>(weather_limits::kLowestElevation);
  constexpr auto kHighest = static_cast<integer>(weather_limits::kHighestElevation);
  for (integer g = range.first; g <= range.last; ++g) {
    const int col = skip + 1 + (g - range.first) * width;
    elev(g) = r.int_field(col, width, what);
    if (elev(g) < kLowest || elev(g) > kHighest)
      fatal(at_columns(f, f.line_number(), col, width) + ": expected " + what + " between " +
            std::to_string(kLowest) + " and " + std::to_string(kHighest) +
            ", where land lies, found " + std::to_string(elev(g)));
  }
}

void skip_titles(InputFile& f, int count) {
  for (int line = 0; line < count; ++line) skip_record(f, "a title line");
}

}  // namespace

void openwth(ModelState& s) {
  const InputOrigins::WeatherLines& lines = s.origins.weather;
  check_source(s.precip_source, lines.precip_source, "precipitation", "precipitation source code");
  check_source(s.temp_source, lines.temp_source, "temperature", "temperature source code");
  check_source(s.solar_source, lines.solar_source, "solar radiation",
               "solar radiation source code");
  check_source(s.humidity_source, lines.humidity_source, "relative humidity",
               "relative humidity source code");
  // Wind speed is used (read or generated) only by the Penman-Monteith method.
  if (s.pet_method == 1)
    check_source(s.wind_source, lines.wind_source, "wind speed", "wind speed source code");

  // The first-read flags have one element per file, sized by the gauge tables.
  for (const auto& [files, flags, kind, line] :
       {std::tuple{s.precip_file_count, &s.precip_file_first_read, "precipitation",
                   lines.precip_file_count},
        std::tuple{s.temp_file_count, &s.temp_file_first_read, "temperature",
                   lines.temp_file_count}})
    if (files > flags->extent())
      fatal(line_at("file.cio", line) + ": " + std::to_string(files) + " " + kind +
            " files but only " + std::to_string(flags->extent()) + " " + kind +
            " gauges; every file holds at least one gauge");

  if (s.precip_source == 1) {
    if (s.precip_file_count < 1)
      fatal(line_at("file.cio", lines.precip_file_count) +
            ": precipitation is measured (source code 1) but the number of "
            "precipitation files is " +
            std::to_string(s.precip_file_count));
    for (integer k = 1; k <= s.precip_file_count; ++k)
      if (s.precip_file_names(k).is_blank())
        blank_name(table_name_place(lines.precip_names, k), "precipitation",
                   "the name of precipitation file " + std::to_string(k));
    // Sub-daily records come in steps_per_day records a day.
    if (s.rain_runoff_route_opt >= 2 && s.steps_per_day < 1)
      fatal(line_at("file.cio", lines.step_minutes) + ": the rainfall time step of " +
            std::to_string(s.step_minutes) +
            " minutes gives no time step a day; sub-daily precipitation records need at least one");
  }
  if (s.temp_source == 1) {
    if (s.temp_file_count < 1)
      fatal(line_at("file.cio", lines.temp_file_count) +
            ": temperature is measured (source code 1) but the number of temperature "
            "files is " +
            std::to_string(s.temp_file_count));
    for (integer k = 1; k <= s.temp_file_count; ++k)
      if (s.temp_file_names(k).is_blank())
        blank_name(table_name_place(lines.temp_names, k), "temperature",
                   "the name of temperature file " + std::to_string(k));
  }
  const NamePlace solar_place{"file.cio", lines.solar_name};
  const NamePlace humid_place{"file.cio", lines.humid_name};
  const NamePlace wind_place{"file.cio", lines.wind_name};
  const bool basin_known = !s.origins.basin_file.empty();
  const NamePlace pet_place{basin_known ? s.origins.basin_file : "the basin file",
                            basin_known ? lines.pet_name : 0};
  if (s.solar_source == 1 && s.solar_file_name.is_blank())
    blank_name(solar_place, "solar radiation", "the solar radiation file name");
  if (s.humidity_source == 1 && s.humid_file_name.is_blank())
    blank_name(humid_place, "relative humidity", "the relative humidity file name");
  if (s.pet_method == 1 && s.wind_source == 1 && s.wind_file_name.is_blank())
    blank_name(wind_place, "wind speed", "the wind speed file name");
  if (s.pet_method == 3 && s.pet_file_name.is_blank())
    fatal(pet_place.where() +
          ": the potential evapotranspiration method (pet_method) is 3, read from a "
          "file, but the potential evapotranspiration file name is blank");

  // Sub-daily runs put hour, separator and minute before the gauges.
  const int precip_skip = s.rain_runoff_route_opt < 2 ? 7 : 12;
  for (integer k = 1; k <= s.precip_file_count; ++k) {
    if (s.precip_file_names(k).is_blank()) continue;
    InputFile& f = open_weather_file(s, precip_unit(k), s.precip_file_names(k),
                                     table_name_place(lines.precip_names, k), "precipitation file");
    skip_titles(f, kTitleLinesBeforeElevation);
    read_elevations(
        f, file_gauges(k, s.precip_file_count, s.precip_gauges_per_file, s.precip_gauge_count),
        precip_skip, 5, s.precip_gauge_elev, "a precipitation gauge elevation (m)");
  }
  for (integer k = 1; k <= s.temp_file_count; ++k) {
    if (s.temp_file_names(k).is_blank()) continue;
    InputFile& f = open_weather_file(s, temp_unit(k), s.temp_file_names(k),
                                     table_name_place(lines.temp_names, k), "temperature file");
    skip_titles(f, kTitleLinesBeforeElevation);
    read_elevations(f,
                    file_gauges(k, s.temp_file_count, s.temp_gauges_per_file, s.temp_gauge_count),
                    7, 10, s.temp_gauge_elev, "a temperature gauge elevation (m)");
  }
  for (const auto& [unit, name, place, what] :
       {std::tuple{kSolarUnit, &s.solar_file_name, &solar_place, "solar radiation file"},
        std::tuple{kHumidUnit, &s.humid_file_name, &humid_place, "relative humidity file"},
        std::tuple{kWindUnit, &s.wind_file_name, &wind_place, "wind speed file"},
        std::tuple{kPetUnit, &s.pet_file_name, &pet_place, "potential evapotranspiration file"}}) {
    if (name->is_blank()) continue;
    skip_titles(open_weather_file(s, unit, *name, *place, what), 1);
  }
  size_weather_tables(s);
}

void rewind_weather_files(ModelState& s) {
  s.precip_file_first_read.fill(1);
  s.temp_file_first_read.fill(1);
  s.humid_file_first_read = 1;
  s.pet_file_first_read = 1;
  s.solar_file_first_read = 1;
  s.wind_file_first_read = 1;
  // The same header records that openwth passed over or read.
  const auto rewind = [&s](UnitId unit, int records) {
    s.units.rewind(unit);
    InputFile& f = s.units.in(unit);
    for (int k = 0; k < records; ++k) skip_record(f, "a header line");
  };
  for (integer k = 1; k <= s.precip_file_count; ++k)
    if (!s.precip_file_names(k).is_blank()) rewind(precip_unit(k), kTitleLinesBeforeElevation + 1);
  for (integer k = 1; k <= s.temp_file_count; ++k)
    if (!s.temp_file_names(k).is_blank()) rewind(temp_unit(k), kTitleLinesBeforeElevation + 1);
  for (const auto& [unit, name] :
       {std::pair{kSolarUnit, &s.solar_file_name}, std::pair{kHumidUnit, &s.humid_file_name},
        std::pair{kWindUnit, &s.wind_file_name}, std::pair{kPetUnit, &s.pet_file_name}})
    if (!name->is_blank()) rewind(unit, 1);
}

}  // namespace vorn
