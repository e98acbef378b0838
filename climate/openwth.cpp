// Opening of the measured-weather files: title and gauge-elevation lines, and the checks
// that every variable read from a file has one.
#include <string>

#include "climate/climate.hpp"
#include "climate/weather_read.hpp"
#include "platform/fatal.hpp"

namespace vorn {

namespace {

constexpr int kTitleLinesBeforeElevation = 3;

std::string code_text(integer code) { return std::to_string(code); }

// A source code selects measured (1) or generated (2) weather; any other would leave the
// variable at 0 every day without a word.
void check_source(integer code, std::string_view variable, std::string_view code_name) {
  if (code == 1 || code == 2) return;
  fatal("file.cio: the " + std::string(code_name) + " is " + code_text(code) + "; expected 1 (" +
        std::string(variable) + " read from a file) or 2 (generated)");
}

[[noreturn]] void blank_name(std::string_view source, std::string_view variable,
                             std::string_view name_what) {
  fatal(std::string(source) + ": " + std::string(variable) +
        " is measured (source code 1) but " + std::string(name_what) + " is blank");
}

InputFile& open_weather_file(ModelState& s, UnitId unit, const FixedText<13>& name,
                             std::string_view what) {
  InputFile& f = s.units.open_read(unit, name.trimmed());
  if (f.missing())
    fatal(std::string(f.name()) + ": cannot open the " + std::string(what) + " named in file.cio (" +
          f.open_error() + ")");
  return f;
}

// The elevation line of a precipitation or temperature file: after `skip` columns one
// field of `width` columns per gauge of the file.
void read_elevations(InputFile& f, GaugeRange range, int skip, int width, Array1<integer>& elev,
                     const char* what) {
  const FixedRecord r(f, read_record(f, "the gauge elevation line"));
  for (integer g = range.first; g <= range.last; ++g)
    elev(g) = r.int_field(skip + 1 + (g - range.first) * width, width, what);
}

void skip_titles(InputFile& f, int count) {
  for (int line = 0; line < count; ++line) skip_record(f, "a title line");
}

}  // namespace

void openwth(ModelState& s) {
  check_source(s.precip_source, "precipitation", "precipitation source code");
  check_source(s.temp_source, "temperature", "temperature source code");
  check_source(s.solar_source, "solar radiation", "solar radiation source code");
  check_source(s.humidity_source, "relative humidity", "relative humidity source code");
  // Wind speed is used (read or generated) only by the Penman-Monteith method.
  if (s.pet_method == 1) check_source(s.wind_source, "wind speed", "wind speed source code");

  // The first-read flags have one element per file, sized by the gauge tables.
  for (const auto& [files, flags, kind] :
       {std::tuple{s.precip_file_count, &s.precip_file_first_read, "precipitation"},
        std::tuple{s.temp_file_count, &s.temp_file_first_read, "temperature"}})
    if (files > flags->extent())
      fatal("file.cio: " + std::to_string(files) + " " + kind + " files but only " +
            std::to_string(flags->extent()) + " " + kind +
            " gauges; every file holds at least one gauge");

  if (s.precip_source == 1) {
    if (s.precip_file_count < 1)
      fatal("file.cio: precipitation is measured (source code 1) but the number of "
            "precipitation files is " + std::to_string(s.precip_file_count));
    for (integer k = 1; k <= s.precip_file_count; ++k)
      if (s.precip_file_names(k).is_blank())
        blank_name("file.cio", "precipitation",
                   "the name of precipitation file " + std::to_string(k));
    // Sub-daily records come in steps_per_day records a day.
    if (s.rain_runoff_route_opt >= 2 && s.steps_per_day < 1)
      fatal("file.cio: the rainfall time step of " + std::to_string(s.step_minutes) +
            " minutes gives no time step a day; sub-daily precipitation records need at least one");
  }
  if (s.temp_source == 1) {
    if (s.temp_file_count < 1)
      fatal("file.cio: temperature is measured (source code 1) but the number of temperature "
            "files is " + std::to_string(s.temp_file_count));
    for (integer k = 1; k <= s.temp_file_count; ++k)
      if (s.temp_file_names(k).is_blank())
        blank_name("file.cio", "temperature", "the name of temperature file " + std::to_string(k));
  }
  if (s.solar_source == 1 && s.solar_file_name.is_blank())
    blank_name("file.cio", "solar radiation", "the solar radiation file name");
  if (s.humidity_source == 1 && s.humid_file_name.is_blank())
    blank_name("file.cio", "relative humidity", "the relative humidity file name");
  if (s.pet_method == 1 && s.wind_source == 1 && s.wind_file_name.is_blank())
    blank_name("file.cio", "wind speed", "the wind speed file name");
  if (s.pet_method == 3 && s.pet_file_name.is_blank())
    fatal("the basin file: the potential evapotranspiration method (pet_method) is 3, read from a "
          "file, but the potential evapotranspiration file name is blank");

  // Sub-daily runs put hour, separator and minute before the gauges.
  const int precip_skip = s.rain_runoff_route_opt < 2 ? 7 : 12;
  for (integer k = 1; k <= s.precip_file_count; ++k) {
    if (s.precip_file_names(k).is_blank()) continue;
    InputFile& f = open_weather_file(s, precip_unit(k), s.precip_file_names(k), "precipitation file");
    skip_titles(f, kTitleLinesBeforeElevation);
    read_elevations(f,
                    file_gauges(k, s.precip_file_count, s.precip_gauges_per_file, s.precip_gauge_count),
                    precip_skip, 5, s.precip_gauge_elev, "a precipitation gauge elevation (m)");
  }
  for (integer k = 1; k <= s.temp_file_count; ++k) {
    if (s.temp_file_names(k).is_blank()) continue;
    InputFile& f = open_weather_file(s, temp_unit(k), s.temp_file_names(k), "temperature file");
    skip_titles(f, kTitleLinesBeforeElevation);
    read_elevations(f, file_gauges(k, s.temp_file_count, s.temp_gauges_per_file, s.temp_gauge_count),
                    7, 10, s.temp_gauge_elev, "a temperature gauge elevation (m)");
  }
  for (const auto& [unit, name, what] :
       {std::tuple{kSolarUnit, &s.solar_file_name, "solar radiation file"},
        std::tuple{kHumidUnit, &s.humid_file_name, "relative humidity file"},
        std::tuple{kWindUnit, &s.wind_file_name, "wind speed file"},
        std::tuple{kPetUnit, &s.pet_file_name, "potential evapotranspiration file"}}) {
    if (name->is_blank()) continue;
    skip_titles(open_weather_file(s, unit, *name, what), 1);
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
