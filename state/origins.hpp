#pragma once
// Where the input values that the set-ups check were read: for each HRU, subbasin, reach and
// configuration command, the file and line of each such value, so that a set-up stop names
// the line to correct. Filled by the readers, read only by the set-ups' messages; the day
// loop never touches it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// The values of an HRU whose place is kept. `files` is the line of the subbasin file that
// names the HRU's files.
enum class HruValue : std::uint8_t {
  files,
  area_frac,
  slope_length,
  slope,
  overland_n,
  lat_slope_length,
  cn2,
  soil,  // the layer depths of the soil file, for the soil set-ups
  count
};
// The values of a subbasin; pond, wetland and the water uses are the first lines of their
// groups (the water uses: months 1-6, the next line months 7-12).
enum class SubbasinValue : std::uint8_t {
  area,
  trib_length,
  trib_slope,
  trib_n,
  pond,
  wetland,
  wuse_pond,
  wuse_shallow,
  wuse_deep,
  count
};
enum class ReachValue : std::uint8_t { width, depth, length, slope, manning_n, count };
enum class CommandValue : std::uint8_t { line, count };

// A file and line: file is 1 + an index into InputOrigins::files, 0 where nothing was read.
struct ReadPlace {
  std::int32_t file = 0;
  std::int32_t line = 0;
};

// A part of InputOrigins::warnings_given: `size` characters from `begin`.
struct WarningSpan {
  std::size_t begin = 0;
  std::size_t size = 0;
};

// What a database reader did with the entries of its file, so that a use of an entry it did
// not store says why, naming the database's own line rather than only its number. The reasons
// are the warnings' own words, in InputOrigins::warnings_given.
struct DatabaseLog {
  std::string file;  // "<file>, named on <naming file> line <n>"; empty until the file is read
  // By entry number: the line of the entry stored under it (0: none).
  std::vector<std::int32_t> stored;
  // Entries refused (not stored, or stored with growth curves that cannot be fitted) with their
  // number, where they start ("<file> line <n>, named on ..."), and why, in file order.
  struct Refusal {
    std::int32_t number = 0;
    std::string place;
    std::vector<WarningSpan> why;
    bool curves = false;  // stored, but its growth curves cannot be fitted
  };
  std::vector<Refusal> refused;
  // The warnings of entries passed over without a number that could be any entry's (an
  // unreadable number, the number 0 that ends the database and the entries after it).
  std::vector<WarningSpan> passed_over;

  void clear() {
    file.clear();
    stored.clear();
    refused.clear();
    passed_over.clear();
  }
};
enum class Database : std::uint8_t { plant, tillage, pesticide, fertiliser, urban, count };

struct InputOrigins {
  // How messages name a file: its name and where it was named (", named on <file> line
  // <n>", or empty).
  struct FileLabel {
    std::string name;
    std::string named_on;
  };
  std::vector<FileLabel> files;
  // By unit number - 1, then value: hru[(j - 1) * HruValue::count + value].
  std::vector<ReadPlace> hru, subbasin, reach, command;
  // The line of file.cio that names the atmospheric deposition file (0: none).
  std::int32_t atmo_dep_name_line = 0;
  // The lines of file.cio that set the weather sources, the file counts and the weather file
  // names, and of the basin file that set the evapotranspiration method and its file name, so
  // that the opening of the weather files names the line to correct (0: not read).
  struct WeatherLines {
    std::int32_t precip_source = 0, temp_source = 0, solar_source = 0, humidity_source = 0,
                 wind_source = 0;
    std::int32_t step_minutes = 0, precip_file_count = 0, temp_file_count = 0;
    // The first of the three lines of six names.
    std::int32_t precip_names = 0, temp_names = 0;
    std::int32_t solar_name = 0, humid_name = 0, wind_name = 0;
    std::int32_t pet_method = 0, pet_name = 0;
  };
  WeatherLines weather;
  // The basin-file lines of the Muskingum weights, for the check of each reach's K (0: not
  // read).
  std::int32_t msk_co1_line = 0, msk_co2_line = 0;
  std::string basin_file;  // the basin file's name, for the basin-file lines above
  // Where the watershed configuration's command list ended ("<file> line <n>", or the file
  // alone when it held no command line), for the set-up that finds no subbasin in it.
  std::string config_end;
  // The five databases, by Database.
  DatabaseLog databases[static_cast<std::size_t>(Database::count)];
  // Every warning given since the input was last read, in the order given: its text as
  // input_warning got it (NUL bytes written \0), then a line end. A stop while input.std is
  // held shows them, the database logs refer to them, and the handler of a floating-point trap
  // writes them: a member of the state, alive as long as it.
  std::string warnings_given;
  // The warnings of a check made once, before a method's runs, that its runs' readings of the
  // input (each writes input.std anew) do not give again: the error stream shows them when the
  // first of those readings starts.
  std::string warnings_to_repeat;
  DatabaseLog& database(Database d) { return databases[static_cast<std::size_t>(d)]; }
  const DatabaseLog& database(Database d) const { return databases[static_cast<std::size_t>(d)]; }

  void clear() {
    atmo_dep_name_line = 0;
    weather = {};
    msk_co1_line = msk_co2_line = 0;
    basin_file.clear();
    config_end.clear();
    files.clear();
    hru.clear();
    subbasin.clear();
    reach.clear();
    command.clear();
    for (DatabaseLog& d : databases) d.clear();
    warnings_given.clear();
    warnings_to_repeat.clear();
  }
};

}  // namespace vorn
