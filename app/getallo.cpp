/*
 * Sizes the model before it runs: one pass over file.cio, the databases and the watershed
 * configuration file leaves in ModelState the counts that its tables are dimensioned from. Each
 * subbasin command in the configuration file leads to a subbasin file, whose HRU lines lead on to
 * soil, management and soil-chemistry files. Counts are kept as running maxima or sums, and the
 * margins are added only after the last file is read. The databases are scanned before the
 * configuration file because the pesticide flags, sized from the pesticide database, are set while
 * the HRU files are read. Input that cannot be used, or a count beyond its limit, stops the run.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/sizing.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Units of the sizing pass; all are closed before it returns.
constexpr UnitId kCioUnit = 1;
// This unit links sizing_pass and hruallo: the first opens the subbasin file on it and reads up to
// the HRU count, the second fetches the same open file by this number and reads on from there. It
// is closed after each subbasin so the next one can use it.
constexpr UnitId kSubUnit = 2;
constexpr UnitId kFigUnit = 3;
constexpr UnitId kPlantUnit = 4;
constexpr UnitId kTillUnit = 5;
constexpr UnitId kPestUnit = 6;
constexpr UnitId kFertUnit = 7;
constexpr UnitId kUrbanUnit = 8;
constexpr UnitId kSoilUnit = 9;
constexpr UnitId kMgtUnit = 10;
constexpr UnitId kChmUnit = 11;

void skip_records(InputFile& f, int n, std::string_view what) {
  for (int i = 0; i < n; ++i) skip_record(f, what);
}

// Largest count kept while scanning: 64-bit so that no sum of input values can wrap.
struct Counter {
  // Starting at 0 means negative numbers never show in the result; scan_database relies on this to
  // tell "nothing usable found" from a real number.
  std::int64_t value = 0;
  void raise(std::int64_t v) { value = std::max(value, v); }
};

// Takes the line as an argument because scan_database has already read past the line that held the
// number by the time it refuses it.
[[noreturn]] void refuse(const InputFile& f, int line, std::string_view what, std::int64_t value,
                         std::int64_t limit) {
  fatal(f.name() + " line " + std::to_string(line) + ": " + std::string(what) + " " +
        std::to_string(value) + " is beyond " + std::to_string(limit) +
        "; the basin would need more memory than any basin does");
}

// Only the upper side is checked, so zero and negative values pass and each caller copes with
// them. The line named is the last one read from the file, so the call has to come before any
// further read.
void check_limit(const InputFile& f, std::string_view what, std::int64_t value, std::int64_t limit) {
  if (value > limit) refuse(f, f.line_number(), what, value, limit);
}

// Largest record number of a database. A record counts only when all its lines were
// read; reads report end of file and errors instead of stopping, and a number that cannot
// be read counts as 0.
enum class NumberField { free_format, columns_1_3, columns_1_4 };

// Returns at least 1, even for an empty database or one without a positive number, so an array
// sized from it always has an element. The result is the largest number, not the count of records:
// records numbered 1, 2 and 40 give 40, since the number is used as the index.
integer scan_database(InputFile& f, int lines_per_record, NumberField field,
                      std::string_view what) {
  Counter largest;
  while (true) {
    std::int32_t number = 0;
    ReadStatus st;
    int number_line = 0;
    if (field == NumberField::free_format) {
      st = read_value_status(f, number);
      number_line = f.line_number();
      // An unreadable number does not end the scan: it becomes 0, which cannot raise the maximum,
      // and the record's other lines are still skipped so that the next read starts on a record's
      // first line.
      if (st == ReadStatus::error) number = 0;
    } else {
      std::string_view rec;
      st = read_record_status(f, rec);
      number_line = f.line_number();
      if (st == ReadStatus::ok) {
        FixedRecord fr(f, rec);
        if (!fr.try_int_field(1, field == NumberField::columns_1_3 ? 3 : 4, number)) number = 0;
      }
    }
    if (st == ReadStatus::end_of_file) break;
    bool complete = true;
    // Starts at 1 because the line with the number is already read: a plant record of 5 lines
    // skips 4 more, a one-line record none.
    for (int i = 1; i < lines_per_record && complete; ++i)
      complete = skip_record_status(f) == ReadStatus::ok;
    // This comes before the limit check, so a number in a record cut off by the end of the file
    // neither counts nor stops the run.
    if (!complete) break;
    if (number > kMaxDatabaseNumber) refuse(f, number_line, what, number, kMaxDatabaseNumber);
    largest.raise(number);
  }
  return largest.value > 0 ? static_cast<integer>(largest.value) : 1;
}

// The database scans read with end-of-file status, so a database that does not exist
// would pass as an empty one and leave the basin without plants or chemicals.
void require_database(const InputFile& f, std::string_view what) {
  if (f.missing())
    fatal("file.cio: the " + std::string(what) + " \"" + f.name() + "\" does not exist");
}

// Needs pest_in_use allocated and cleared beforehand. A flag is set to 1 rather than counted up,
// so a pesticide named in many files still adds one to the total that sizing_pass takes.
void flag_pesticide(ModelState& s, std::int64_t number) {
  // Numbers outside the database get no flag; the reader that meets them stops the run.
  if (number >= 1 && number <= s.pest_in_use.extent()) s.pest_in_use(number) = 1;
}

// Layer count of a soil file: depths of line 8 before the first of 0.001 mm or less.
void scan_soil(ModelState& s, std::string_view name) {
  InputFile& f = s.units.open_read(kSoilUnit, name);
  skip_records(f, 7, "a heading line of the soil file");
  std::string_view rec = read_record(f, "line 8 of the soil file (the layer depths)");
  FixedRecord fr(f, rec);
  integer layers = 0;
  for (int k = 0; k < 25; ++k) {
    // Fields are 12 columns wide from column 28: layer 1 is in columns 28 to 39, layer 2 in 40 to
    // 51, and the 25th ends at column 327.
    const float depth = fr.real_field(28 + 12 * k, 12, 2, "a layer depth in mm (F12.2)");
    if (depth <= 0.001f) break;
    ++layers;
  }
  // Keeps the deepest profile of all soil files read so far; the two extra layers are added once,
  // at the end of sizing_pass.
  s.max_soil_layers = std::max(s.max_soil_layers, layers);
}

// Rotation years and per-year slot counts of a management file.
void scan_management(ModelState& s, std::string_view name) {
  InputFile& f = s.units.open_read(kMgtUnit, name);
  skip_records(f, 28, "a line of the management file header");
  std::int32_t years = 0;
  read_value(f, years, "the number of rotation years (line 29)");
  check_limit(f, "the number of rotation years", years, kMaxRotationYears);
  s.max_rotation_years = std::max(s.max_rotation_years, years);
  skip_record(f, "the heading line before the operation records");
  // The counters start afresh each year, because the tables need the busiest single year and not
  // the sum over the rotation. A year count of 0 or less reads no operations and leaves the maxima
  // as they were.
  for (std::int32_t year = 1; year <= years; ++year) {
    // Counter of each operation code 1 to 16; plantings count from 1.
    std::int64_t counter[17] = {};
    // With the start at 1, a year with two plantings ends at 3, while two operations of another
    // code end at 2.
    counter[1] = 1;
    while (true) {
      std::string_view rec = read_record(
          f, "an operation record (each rotation year ends with an operation code 0)");
      FixedRecord fr(f, rec);
      const std::int32_t code = fr.int_field(17, 2, "the operation code (columns 17-18)");
      if (code == 0) break;
      // A code outside 1 to 16 has no counter and would index past the array; the record is passed
      // over and the year goes on.
      if (code < 0 || code > 16) continue;
      ++counter[code];
      if (code == 4 || code == 15) {
        // Pesticide applications and continuous pesticide records name their pesticide.
        flag_pesticide(s, fr.int_field(20, 4, "the pesticide number (columns 20-23)"));
      }
    }
    const std::int64_t crops = std::max({counter[1], counter[5], counter[8]});
    std::int64_t ops = counter[1];
    // Codes 5, 7, 8 and 9 are left out here because they feed the crop, harvest and grazing maxima
    // instead.
    for (int code : {2, 3, 4, 6, 10, 11, 12, 13, 14, 15, 16}) ops = std::max(ops, counter[code]);
    const std::int64_t harvests = std::max(counter[7], counter[15]);
    s.max_crops_per_year = std::max<integer>(s.max_crops_per_year, static_cast<integer>(crops));
    s.max_ops_per_year = std::max<integer>(s.max_ops_per_year, static_cast<integer>(ops));
    s.max_grazings_per_year =
        std::max<integer>(s.max_grazings_per_year, static_cast<integer>(counter[9]));
    s.max_harvests_per_year =
        std::max<integer>(s.max_harvests_per_year, static_cast<integer>(harvests));
  }
}

// Pesticides listed in a soil-chemistry file: the first value of every line after the
// 11 heading and layer lines. Nothing here stops the run.
void scan_soil_chemistry(ModelState& s, std::string_view name) {
  InputFile& f = s.units.open_read(kChmUnit, name);
  for (int i = 0; i < 11; ++i)
    if (skip_record_status(f) != ReadStatus::ok) return;
  while (true) {
    std::int32_t number = 0;
    const ReadStatus st = read_value_status(f, number);
    if (st == ReadStatus::end_of_file) break;
    // A line whose first value cannot be read is passed over, and only the end of the file ends
    // the loop.
    if (st == ReadStatus::ok && number > 0) flag_pesticide(s, number);
  }
}

// The names stand in 13-column fields, the management file at column 14, soil at 27 and chemistry
// at 40. The three units are closed at the end because the next HRU opens its own files on the
// same numbers.
void scan_hru(ModelState& s, const FixedRecord& names) {
  FixedText<13> mgt, sol, chm;
  names.text(14, mgt);
  names.text(27, sol);
  names.text(40, chm);
  caps(mgt);
  caps(sol);
  caps(chm);
  scan_soil(s, sol.trimmed());
  scan_management(s, mgt.trimmed());
  scan_soil_chemistry(s, chm.trimmed());
  s.units.close(kChmUnit);
  s.units.close(kMgtUnit);
  s.units.close(kSoilUnit);
}

// The order of the numbered steps matters: the start values must be set before any scan raises
// them, and the margins added after the last scan. Because step 5 resets the maxima, a rerun does
// not pile its margins on those of the first pass.
void sizing_pass(ModelState& s, bool rerun) {
  // 1. Stored values start blank or 0.
  for (auto& field : s.run_title) field.blank();
  s.precip_file_count = s.precip_gauge_count = s.precip_gauges_per_file = 0;
  s.temp_file_count = s.temp_gauge_count = s.temp_gauges_per_file = 0;
  s.solar_gauge_count = s.humid_gauge_count = s.wind_gauge_count = 0;
  s.max_steps_per_day = 0;
  s.max_years = 0;

  // 2. "file.cio" by line position.
  InputFile& cio = s.units.open_read(kCioUnit, "file.cio");
  skip_records(cio, 2, "a title line");
  for (int line = 0; line < 3; ++line) {
    FixedRecord fr(cio, read_record(cio, "a line of the run title"));
    // Each title line fills 20 entries of four columns: the third entry of the second line is read
    // from column 9 into index 22.
    for (int k = 0; k < 20; ++k) fr.text(1 + 4 * k, s.run_title[static_cast<std::size_t>(line * 20 + k)]);
  }
  skip_record(cio, "a title line");
  FixedText<13> fig_name;
  FixedRecord(cio, read_record(cio, "the watershed configuration file name")).text(1, fig_name);
  std::int32_t years = 0;
  read_value(cio, years, "the number of simulated years");
  check_limit(cio, "the number of simulated years", years, kMaxSimYears);
  skip_records(cio, 6, "a line of the simulation period and weather settings");
  std::int32_t step_minutes = 0;
  read_value(cio, step_minutes, "the rainfall time step in minutes");
  skip_records(cio, 2, "a line of the rainfall settings");
  read_value(cio, s.precip_file_count, "the number of precipitation files");
  read_value(cio, s.precip_gauge_count, "the number of precipitation gauges");
  read_value(cio, s.precip_gauges_per_file, "the number of gauges per precipitation file");
  skip_record(cio, "the temperature source code");
  read_value(cio, s.temp_file_count, "the number of temperature files");
  read_value(cio, s.temp_gauge_count, "the number of temperature gauges");
  read_value(cio, s.temp_gauges_per_file, "the number of gauges per temperature file");
  skip_record(cio, "the solar radiation source code");
  read_value(cio, s.solar_gauge_count, "the number of solar radiation gauges");
  skip_record(cio, "the relative humidity source code");
  read_value(cio, s.humid_gauge_count, "the number of relative humidity gauges");
  skip_record(cio, "the wind speed source code");
  read_value(cio, s.wind_gauge_count, "the number of wind speed gauges");
  skip_records(cio, 18, "a line of the forecast, weather file and basin file settings");
  FixedText<13> db_names[5];
  static constexpr std::string_view kDbWhat[5] = {
      "the plant database name", "the tillage database name", "the pesticide database name",
      "the fertiliser database name", "the urban land-type database name"};
  for (int k = 0; k < 5; ++k) FixedRecord(cio, read_record(cio, kDbWhat[k])).text(1, db_names[k]);

  // 3. Years and sub-daily steps.
  s.max_years = years < 0 ? 2 : years + 2;
  // Integer division drops a partial step: 30 minutes gives 48 + 1 = 49, and 1440 minutes or no
  // step at all gives 2. The test for a positive step also keeps a 0 in the file from dividing.
  s.max_steps_per_day = (step_minutes > 0 ? 1440 / step_minutes : 1) + 1;

  // 4. Databases and the configuration file.
  caps(fig_name);
  for (auto& name : db_names) caps(name);
  InputFile& fig = s.units.open_read(kFigUnit, fig_name.trimmed());
  InputFile& plant = s.units.open_read(kPlantUnit, db_names[0].trimmed());
  InputFile& till = s.units.open_read(kTillUnit, db_names[1].trimmed());
  InputFile& pest = s.units.open_read(kPestUnit, db_names[2].trimmed());
  InputFile& fert = s.units.open_read(kFertUnit, db_names[3].trimmed());
  InputFile& urban = s.units.open_read(kUrbanUnit, db_names[4].trimmed());
  require_database(plant, "plant database");
  require_database(till, "tillage database");
  require_database(pest, "pesticide database");
  require_database(fert, "fertiliser database");
  require_database(urban, "urban land-type database");

  // 5. Start values of the counts.
  s.max_subbasins = 1;
  s.max_reaches = 1;
  s.max_hyd_storage = 1;
  s.max_hrus = s.max_reservoirs = 0;
  s.max_rechour_inputs = s.max_recmon_inputs = s.max_recyear_inputs = 0;
  s.max_recday_inputs = s.max_reccnst_inputs = 0;
  s.max_autocal_inputs = 0;
  s.max_soil_layers = s.max_rotation_years = s.max_crops_per_year = 0;
  s.max_ops_per_year = s.max_grazings_per_year = s.max_harvests_per_year = 0;
  s.max_pesticides_used = 0;

  // 6. Databases.
  s.max_crop_db = scan_database(plant, 5, NumberField::free_format, "plant number");
  s.max_urban_db = scan_database(urban, 2, NumberField::columns_1_3, "urban land-type number");
  s.max_fertilizer_db = scan_database(fert, 1, NumberField::columns_1_4, "fertiliser number");
  s.max_pesticide_db = scan_database(pest, 1, NumberField::columns_1_3, "pesticide number");
  s.max_tillage_db = scan_database(till, 1, NumberField::columns_1_4, "tillage number");

  // 7. Pesticide-in-use flags. A rerun keeps the start-up array and clears its flags.
  if (!rerun) s.pest_in_use.allocate(s.max_pesticide_db);
  // Clearing must come before step 8, whose HRU scans set the flags. On a rerun the array keeps
  // its first extent, so a number beyond it gets no flag even if the database has grown.
  s.pest_in_use.fill(0);

  // 8. The command lines of the watershed configuration file.
  std::int64_t subbasins = 1, reaches = 1, hrus = 0, reservoirs = 0;
  std::int64_t rechour = 0, recmon = 0, recyear = 0, recday = 0, reccnst = 0;
  std::int64_t autocal = 0, saves = 0, command_lines = 0;
  Counter largest_location;
  largest_location.value = 1;
  // The 1 only lets the loop start; the first command line read replaces it.
  std::int32_t code = 1;
  while (code > 0) {
    std::string_view rec = read_record(fig, "a command line (the file must end with code 0)");
    // The code still holds the previous line's positive value here, so a comment line cannot end
    // the loop, and it is not counted as a command.
    if (!rec.empty() && rec[0] == '*') continue;  // comment line
    FixedRecord fr(fig, rec);
    code = fr.int_field(11, 6, "the command code (columns 11-16)");
    const std::int32_t location = fr.int_field(17, 6, "the storage location (columns 17-22)");
    check_limit(fig, "storage location", location, kMaxStorageLocation);
    largest_location.raise(location);
    // The closing line with code 0 is counted too, since the loop tests the code only after the
    // whole body has run.
    ++command_lines;
    switch (code) {
      case 1: {
        // The count began at 1, so three subbasin commands give 4; reaches have the same extra
        // one, while HRUs and reservoirs start from 0.
        ++subbasins;
        FixedText<13> sub_name;
        FixedRecord(fig, read_record(fig, "the subbasin file name line")).text(11, sub_name);
        caps(sub_name);
        InputFile& sub = s.units.open_read(kSubUnit, sub_name.trimmed());
        skip_records(sub, 52, "a line of the subbasin file");
        std::int32_t count = 0;
        read_value(sub, count, "the number of HRUs (line 53)");
        // The HRU count must be read first, because hruallo starts at the heading line right after
        // it. The total is checked after each subbasin, so an oversized basin stops the run soon
        // after the limit is passed.
        hrus += hruallo(s, count);
        check_limit(sub, "the number of HRUs in the basin", hrus, kMaxHrus);
        s.units.close(kSubUnit);
        break;
      }
      case 2: ++reaches; skip_record(fig, "the reach file name line"); break;
      case 3: ++reservoirs; skip_record(fig, "the reservoir file name line"); break;
      case 6: ++rechour; skip_record(fig, "the record file name line"); break;
      case 7: ++recmon; skip_record(fig, "the record file name line"); break;
      case 8: ++recyear; skip_record(fig, "the record file name line"); break;
      case 10: ++recday; skip_record(fig, "the record file name line"); break;
      case 11: ++reccnst; skip_record(fig, "the record file name line"); break;
      case 9:
      case 14: ++saves; skip_record(fig, "the save file name line"); break;
      case 16: ++autocal; skip_record(fig, "the calibration point file name line"); break;
      default: break;  // 0, 4, 5, 12, 13, 15 and unknown codes have no file-name line
    }
  }

  // 9. Minimums and the constants added to the counts.
  auto at_least_1 = [](std::int64_t v) { return static_cast<integer>(v > 0 ? v : 1); };
  s.max_subbasins = at_least_1(subbasins);
  s.max_reaches = at_least_1(reaches);
  s.max_hrus = at_least_1(hrus);
  s.max_reservoirs = at_least_1(reservoirs);
  s.max_rechour_inputs = at_least_1(rechour);
  s.max_recmon_inputs = at_least_1(recmon);
  s.max_recyear_inputs = at_least_1(recyear);
  s.max_recday_inputs = at_least_1(recday);
  s.max_reccnst_inputs = at_least_1(reccnst);
  // Unlike its neighbours this count has no minimum and may stay 0.
  s.max_autocal_inputs = static_cast<integer>(autocal);
  // Room is needed for the highest location named on a command line plus one for each save and
  // calibration point: 2 saves, highest location 15 and 1 calibration point give 2 + 15 + 1 + 1 =
  // 19.
  s.max_hyd_storage = static_cast<integer>(saves + largest_location.value + autocal + 1);
  s.max_command_lines = static_cast<integer>(command_lines);
  s.max_soil_layers += 2;
  s.max_crops_per_year += 1;
  s.max_ops_per_year += 1;
  s.max_grazings_per_year += 1;
  s.max_harvests_per_year += 1;
  s.max_rotation_years += 1;
  integer in_use = 0;
  // The flags are 0 or 1 and indexed from 1, so their sum is the number of different pesticides in
  // use.
  for (integer k = 1; k <= s.pest_in_use.extent(); ++k) in_use += s.pest_in_use(k);
  s.max_pesticides_used = 1 + in_use;

  // Gauge tables need room for the totals that "file.cio" gives after its defaults: a
  // total of 0 or less means files x gauges per file, 10 per file when that is not given.
  const std::int64_t precip_per_file = s.precip_gauges_per_file > 0 ? s.precip_gauges_per_file : 10;
  // With no total given, 3 temperature files and no gauges per file make 3 x 10 = 30 gauges; a
  // total above 0 is taken as it stands.
  const std::int64_t temp_per_file = s.temp_gauges_per_file > 0 ? s.temp_gauges_per_file : 10;
  const std::int64_t precip_total = s.precip_gauge_count > 0
                                        ? s.precip_gauge_count
                                        : std::int64_t{s.precip_file_count} * precip_per_file;
  const std::int64_t temp_total = s.temp_gauge_count > 0
                                      ? s.temp_gauge_count
                                      : std::int64_t{s.temp_file_count} * temp_per_file;
  // One size serves all kinds of gauge, so the largest count decides. The products are formed in
  // 64 bits, so the limit check below sees the true value and not a wrapped one.
  const std::int64_t gauges =
      std::max({precip_total, temp_total, std::int64_t{s.solar_gauge_count},
                std::int64_t{s.humid_gauge_count}, std::int64_t{s.wind_gauge_count},
                std::int64_t{s.precip_file_count}, std::int64_t{s.temp_file_count}});
  if (gauges > kMaxGauges)
    fatal("file.cio: the weather gauge counts give " + std::to_string(gauges) +
          " gauges, beyond " + std::to_string(kMaxGauges));
  s.max_climate_gauges = at_least_1(gauges);

  // 10. Close the files of the pass.
  for (UnitId u : {kCioUnit, kFigUnit, kPlantUnit, kTillUnit, kPestUnit, kFertUnit, kUrbanUnit})
    s.units.close(u);
}

}  // namespace

// Reads the rest of the subbasin file from the current position of its unit and scans the files of
// each HRU named there. With a count of 5 and 2 special slots in use, 3 regular lines are read and
// 5 is returned; with a count of 1 and 2 slots in use, no regular line is read and 2 is returned.
integer hruallo(ModelState& s, integer hru_count) {
  InputFile& sub = s.units.in(kSubUnit);
  skip_record(sub, "the heading line after the HRU count");
  integer used_slots = 0;
  for (int slot = 0; slot < 3; ++slot) {
    skip_record(sub, "the heading line of a special HRU");
    FixedRecord names(sub, read_record(sub, "the file names of a special HRU"));
    // A blank first name marks an unused slot, but its heading and name lines have been read by
    // now, so the position in the file stays right.
    if (names.field(1, 13).find_first_not_of(' ') == std::string_view::npos) continue;
    ++used_slots;
    scan_hru(s, names);
  }
  skip_record(sub, "the heading line before the HRU file names");
  const integer regular = hru_count - used_slots;
  for (integer k = 0; k < regular; ++k) {
    FixedRecord names(sub, read_record(sub, "the file names of an HRU"));
    scan_hru(s, names);
  }
  // The reader creates every used special HRU and the regular ones, whatever the count.
  return used_slots + (regular > 0 ? regular : 0);
}

// For the first pass: it allocates the pesticide flags that getallo2 later reuses, so it has to
// run before getallo2.
void getallo(ModelState& s) { sizing_pass(s, false); }

void getallo2(ModelState& s) { sizing_pass(s, true); }

}  // namespace vorn
