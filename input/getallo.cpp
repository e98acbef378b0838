#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "input/messages.hpp"
#include "input/sizing.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Units of the sizing pass; all are closed before it returns.
constexpr UnitId kCioUnit = 1;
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

// A line that the reader of the same file reads as one free-format value. The sizing pass
// reads it the same way and drops the value, so that a blank line (which holds no value)
// moves both of them on to the next line alike. A real takes every number the reader
// takes, whatever its kind; anything else stops the run here as it would there.
void pass_value(InputFile& f, std::string_view what) {
  double ignored = 0.0;
  read_value(f, ignored, what);
}

// A header of lines 1..last: the listed lines hold one free-format value, the others are
// titles or fixed-column lines that the sizing pass passes over whole.
struct ValueLine {
  int line;
  std::string_view what;
};
void pass_header(InputFile& f, int last, std::initializer_list<ValueLine> value_lines,
                 std::string_view other_what) {
  for (int line = 1; line <= last; ++line) {
    const ValueLine* value = nullptr;
    for (const ValueLine& v : value_lines)
      if (v.line == line) value = &v;
    if (value != nullptr)
      pass_value(f, value->what);
    else
      skip_record(f, other_what);
  }
}

// Largest count kept while scanning: 64-bit so that no sum of input values can wrap.
struct Counter {
  std::int64_t value = 0;
  void raise(std::int64_t v) { value = std::max(value, v); }
};

[[noreturn]] void refuse(const InputFile& f, int line, std::string_view what, std::int64_t value,
                         std::int64_t limit) {
  fatal(at_line(f, line) + ": " + std::string(what) + " " + std::to_string(value) + " is beyond " +
        std::to_string(limit) + "; the basin would need more memory than any basin does");
}

void check_limit(const InputFile& f, std::string_view what, std::int64_t value,
                 std::int64_t limit) {
  if (value > limit) refuse(f, f.line_number(), what, value, limit);
}

// Largest record number of a database. A record counts only when all its lines were
// read; reads report end of file and errors instead of stopping, and a number that cannot
// be read counts as 0.
enum class NumberField { free_format, columns_1_3, columns_1_4 };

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
    for (int i = 1; i < lines_per_record && complete; ++i)
      complete = skip_record_status(f) == ReadStatus::ok;
    if (!complete) break;
    if (number > kMaxDatabaseNumber) refuse(f, number_line, what, number, kMaxDatabaseNumber);
    largest.raise(number);
  }
  return largest.value > 0 ? static_cast<integer>(largest.value) : 1;
}

void flag_pesticide(ModelState& s, std::int64_t number) {
  // Numbers outside the database get no flag; the reader that meets them stops the run.
  if (number >= 1 && number <= s.pest_in_use.extent()) s.pest_in_use(number) = 1;
}

// Layer count of a soil file: depths of line 8 before the first of 0.001 mm or less.
void scan_soil(ModelState& s, InputFile& f) {
  skip_records(f, 7, "a title or soil property line");
  FixedRecord fr(f, read_record(f, "line 8 of the soil file (the layer depths)"));
  integer layers = 0;
  for (int k = 0; k < 25; ++k) {
    const float depth = fr.real_field(28 + 12 * k, 12, 2, "a layer depth in mm (F12.2)");
    if (depth <= 0.001f) break;
    ++layers;
  }
  s.max_soil_layers = std::max(s.max_soil_layers, layers);
}

// Rotation years and per-year slot counts of a management file.
void scan_management(ModelState& s, InputFile& f) {
  // Lines 1-28 as the management reader reads them: one value on each of these lines.
  pass_header(f, 28,
              {{2, "the management code"},
               {4, "the plant-growing switch"},
               {5, "the initial plant number"},
               {6, "the initial leaf area index"},
               {7, "the initial plant biomass"},
               {8, "the heat units to maturity of the initial plant"},
               {10, "the biological mixing efficiency"},
               {11, "the curve number"},
               {12, "the USLE support practice factor"},
               {13, "the minimum biomass for grazing"},
               {14, "the filter strip width"},
               {16, "the urban simulation code"},
               {17, "the urban land type"},
               {19, "the irrigation source code"},
               {20, "the irrigation source number"},
               {21, "the minimum in-stream flow for irrigation"},
               {22, "the maximum irrigation diversion"},
               {23, "the fraction of flow that may be diverted"},
               {25, "the tile drain depth"},
               {26, "the tile drain time"},
               {27, "the tile drain lag time"}},
              "a title line of the management file");
  std::int32_t years = 0;
  read_value(f, years, "the number of rotation years");
  check_limit(f, "the number of rotation years", years, kMaxRotationYears);
  s.max_rotation_years = std::max(s.max_rotation_years, years);
  skip_record(f, "the title line before the operation records");
  for (std::int32_t year = 1; year <= years; ++year) {
    // Counter of each operation code 1 to 16; plantings count from 1.
    std::int64_t counter[17] = {};
    counter[1] = 1;
    // Records of each code that fill a slot of their kind: a fertilisation or automatic
    // fertilisation without a fertiliser number (columns 20-23) is skipped by the reader.
    std::int64_t filling[17] = {};
    while (true) {
      FixedRecord fr(f, read_record(f,
                                    "an operation record (each rotation year ends with an "
                                    "operation code 0)"));
      const std::int32_t code = fr.int_field(17, 2, "the operation code");
      const std::int32_t number = fr.int_field(20, 4, "integer field 1 of the operation");
      if (code == 0) break;
      if (code < 0 || code > 16) continue;
      ++counter[code];
      if (!((code == 3 || code == 11) && number < 1)) ++filling[code];
      // Pesticide applications and continuous pesticide records name their pesticide.
      if (code == 4 || code == 15) flag_pesticide(s, number);
    }
    const std::int64_t crops = std::max({counter[1], counter[5], counter[8]});
    std::int64_t ops = counter[1];
    for (int code : {2, 3, 4, 6, 10, 11, 12, 13, 14, 15, 16}) ops = std::max(ops, counter[code]);
    const std::int64_t harvests = std::max(counter[7], counter[15]);
    s.max_crops_per_year = std::max<integer>(s.max_crops_per_year, static_cast<integer>(crops));
    s.max_ops_per_year = std::max<integer>(s.max_ops_per_year, static_cast<integer>(ops));
    s.max_grazings_per_year =
        std::max<integer>(s.max_grazings_per_year, static_cast<integer>(counter[9]));
    s.max_harvests_per_year =
        std::max<integer>(s.max_harvests_per_year, static_cast<integer>(harvests));
    for (const OperationSlotCount& c : kOperationSlotCounts)
      s.*c.count = std::max<integer>(s.*c.count, static_cast<integer>(filling[c.code]));
  }
}

// Pesticides listed in a soil-chemistry file: the first value of every line after the
// 11 heading and layer lines. Nothing here stops the run: its reader takes a missing or
// short file as one without pesticides.
void scan_soil_chemistry(ModelState& s, InputFile& f) {
  for (int i = 0; i < 11; ++i)
    if (skip_record_status(f) != ReadStatus::ok) return;
  while (true) {
    std::int32_t number = 0;
    const ReadStatus st = read_value_status(f, number);
    if (st == ReadStatus::end_of_file) break;
    if (st == ReadStatus::ok && number > 0) flag_pesticide(s, number);
  }
}

// The HRU whose file names stand on the line just read from sub.
void scan_hru(ModelState& s, const InputFile& sub, const FixedRecord& names) {
  const int line = sub.line_number();
  FixedText<13> mgt, sol, chm;
  names.text(14, mgt);
  names.text(27, sol);
  names.text(40, chm);
  scan_soil(s, open_named_file(s.units, kSoilUnit, sol, sub, line, 27, "soil file"));
  scan_management(s, open_named_file(s.units, kMgtUnit, mgt, sub, line, 14, "management file"));
  caps(chm);
  scan_soil_chemistry(s, s.units.open_read(kChmUnit, chm.trimmed(), named_on(sub, line, 40, 13)));
  s.units.close(kChmUnit);
  s.units.close(kMgtUnit);
  s.units.close(kSoilUnit);
}

// The counts that size the model state, by name, for the rerun check.
struct NamedCount {
  std::string_view name;
  integer Dimensions::*count;
};
constexpr NamedCount kCounts[] = {
    {"max_subbasins", &Dimensions::max_subbasins},
    {"max_hrus", &Dimensions::max_hrus},
    {"max_reaches", &Dimensions::max_reaches},
    {"max_reservoirs", &Dimensions::max_reservoirs},
    {"max_rechour_inputs", &Dimensions::max_rechour_inputs},
    {"max_recmon_inputs", &Dimensions::max_recmon_inputs},
    {"max_recyear_inputs", &Dimensions::max_recyear_inputs},
    {"max_recday_inputs", &Dimensions::max_recday_inputs},
    {"max_reccnst_inputs", &Dimensions::max_reccnst_inputs},
    {"max_autocal_inputs", &Dimensions::max_autocal_inputs},
    {"max_hyd_storage", &Dimensions::max_hyd_storage},
    {"max_crop_db", &Dimensions::max_crop_db},
    {"max_tillage_db", &Dimensions::max_tillage_db},
    {"max_pesticide_db", &Dimensions::max_pesticide_db},
    {"max_fertilizer_db", &Dimensions::max_fertilizer_db},
    {"max_urban_db", &Dimensions::max_urban_db},
    {"max_pesticides_used", &Dimensions::max_pesticides_used},
    {"max_soil_layers", &Dimensions::max_soil_layers},
    {"max_rotation_years", &Dimensions::max_rotation_years},
    {"max_crops_per_year", &Dimensions::max_crops_per_year},
    {"max_ops_per_year", &Dimensions::max_ops_per_year},
    {"max_grazings_per_year", &Dimensions::max_grazings_per_year},
    {"max_harvests_per_year", &Dimensions::max_harvests_per_year},
    {"max_years", &Dimensions::max_years},
    {"max_steps_per_day", &Dimensions::max_steps_per_day},
    {"max_climate_gauges", &Dimensions::max_climate_gauges},
};

// The pass itself; `cio_warnings` holds the warnings of the lines of "file.cio" read so far, for
// a stop to tell.
void size_basin(ModelState& s, bool rerun, std::vector<std::string>& cio_warnings) {
  // A rerun recounts over the arrays of the start-up allocation: the counts of the start-up
  // pass are their sizes, whatever earlier reruns have counted since.
  const Dimensions allocated = rerun ? s.startup_counts : Dimensions{};

  // 1. Stored values start blank or 0.
  for (auto& field : s.run_title) field.blank();
  s.precip_file_count = s.precip_gauge_count = s.precip_gauges_per_file = 0;
  s.temp_file_count = s.temp_gauge_count = s.temp_gauges_per_file = 0;
  s.solar_gauge_count = s.humid_gauge_count = s.wind_gauge_count = 0;
  s.max_steps_per_day = 0;
  s.max_years = 0;

  // 2. "file.cio", line by line as its reader reads it: where the reader takes one
  // free-format value, so does the sizing pass, so that a blank line moves both alike.
  InputFile& cio = s.units.open_read(kCioUnit, "file.cio");
  auto read_gauges = [&cio](integer& count, std::string_view what) {
    read_value(cio, count, what);
    check_limit(cio, what, count, kMaxGauges);
  };
  skip_records(cio, 2, "a title line");
  for (int line = 0; line < 3; ++line) {
    FixedRecord fr(cio, read_record(cio, "a line of the run title"));
    for (int k = 0; k < 20; ++k)
      fr.text(1 + 4 * k, s.run_title[static_cast<std::size_t>(line * 20 + k)]);
  }
  skip_record(cio, "a title line");
  FixedText<13> fig_name;
  FixedRecord(cio, read_record(cio, "the watershed configuration file name")).text(1, fig_name);
  const int fig_name_line = cio.line_number();
  std::int32_t years = 0;
  read_value(cio, years, "the number of simulated years");
  check_limit(cio, "the number of simulated years", years, kMaxSimYears);
  pass_value(cio, "the first calendar year");
  pass_value(cio, "the first day of the simulation");
  pass_value(cio, "the last day of the simulation");
  skip_record(cio, "a title line");
  pass_value(cio, "the random-cycle count");
  pass_value(cio, "the precipitation source code");
  FileCioWarned warned;
  std::int32_t& step_minutes = warned.step_minutes;
  read_value(cio, step_minutes, "the rainfall time step in minutes");
  warned.step_minutes_line = cio.line_number();
  cio_warnings = file_cio_warnings(cio, warned);
  pass_value(cio, "the rain distribution code");
  pass_value(cio, "the exponent of the mixed exponential rain distribution");
  read_gauges(s.precip_file_count, "the number of precipitation files");
  const int precip_files_line = cio.line_number();
  read_gauges(s.precip_gauge_count, "the number of precipitation gauges");
  read_gauges(s.precip_gauges_per_file, "the number of gauges per precipitation file");
  pass_value(cio, "the temperature source code");
  read_gauges(s.temp_file_count, "the number of temperature files");
  const int temp_files_line = cio.line_number();
  read_gauges(s.temp_gauge_count, "the number of temperature gauges");
  read_gauges(s.temp_gauges_per_file, "the number of gauges per temperature file");
  pass_value(cio, "the solar radiation source code");
  read_gauges(s.solar_gauge_count, "the number of solar radiation gauges");
  pass_value(cio, "the relative humidity source code");
  read_gauges(s.humid_gauge_count, "the number of relative humidity gauges");
  pass_value(cio, "the wind speed source code");
  read_gauges(s.wind_gauge_count, "the number of wind speed gauges");
  // Read as their reader reads them, for their warnings.
  read_value(cio, warned.forecast_year, "the first year of the forecast");
  warned.forecast_year_line = cio.line_number();
  cio_warnings = file_cio_warnings(cio, warned);
  read_value(cio, warned.forecast_day, "the first day of the forecast");
  warned.forecast_day_line = cio.line_number();
  cio_warnings = file_cio_warnings(cio, warned);
  pass_value(cio, "the number of forecast passes");
  skip_records(cio, 15, "a title line or a weather, forecast or basin file name line");
  FixedText<13> db_names[5];
  int db_lines[5];
  static constexpr std::string_view kDbWhat[5] = {"plant database", "tillage database",
                                                  "pesticide database", "fertiliser database",
                                                  "urban land-type database"};
  for (int k = 0; k < 5; ++k) {
    const std::string what = "the " + std::string(kDbWhat[k]) + " name";
    FixedRecord(cio, read_record(cio, what)).text(1, db_names[k]);
    db_lines[k] = cio.line_number();
  }

  // 3. Years and sub-daily steps.
  s.max_years = years < 0 ? 2 : years + 2;
  s.max_steps_per_day = (step_minutes > 0 ? 1440 / step_minutes : 1) + 1;

  // 4. The configuration file and the databases. The database scans read with end-of-file
  // status, so a database that does not exist would pass as an empty one.
  InputFile& fig = open_named_file(s.units, kFigUnit, fig_name, cio, fig_name_line, 1,
                                   "watershed configuration file");
  InputFile* db[5];
  constexpr UnitId kDbUnits[5] = {kPlantUnit, kTillUnit, kPestUnit, kFertUnit, kUrbanUnit};
  for (int k = 0; k < 5; ++k)
    db[k] = &open_named_file(s.units, kDbUnits[k], db_names[k], cio, db_lines[k], 1, kDbWhat[k]);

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
  for (const OperationSlotCount& c : kOperationSlotCounts) s.*c.count = 0;

  // 6. Databases, in this order: plant, urban, fertiliser, pesticide, tillage.
  s.max_crop_db = scan_database(*db[0], 5, NumberField::free_format, "plant number");
  s.max_urban_db = scan_database(*db[4], 2, NumberField::columns_1_3, "urban land-type number");
  s.max_fertilizer_db = scan_database(*db[3], 1, NumberField::columns_1_4, "fertiliser number");
  s.max_pesticide_db = scan_database(*db[2], 1, NumberField::columns_1_3, "pesticide number");
  s.max_tillage_db = scan_database(*db[1], 1, NumberField::columns_1_4, "tillage number");

  // 7. Pesticide-in-use flags. A rerun keeps the start-up array and clears its flags.
  if (!rerun) s.pest_in_use.allocate(s.max_pesticide_db);
  s.pest_in_use.fill(0);

  // 8. The command lines of the watershed configuration file. Its reader stops at the
  // line of code 0 only (a negative code is one more line of the command table), so the
  // count goes on to that line too.
  std::int64_t subbasins = 1, reaches = 1, hrus = 0, reservoirs = 0;
  std::int64_t rechour = 0, recmon = 0, recyear = 0, recday = 0, reccnst = 0;
  std::int64_t autocal = 0, saves = 0, command_lines = 0;
  Counter largest_location;
  largest_location.value = 1;
  std::int32_t code = 1;
  while (code != 0) {
    std::string_view rec =
        read_record(fig, "a command line (the file must end with a line of code 0)");
    if (!rec.empty() && rec[0] == '*') continue;  // comment line
    FixedRecord fr(fig, rec);
    code = fr.int_field(11, 6, "the command code");
    const std::int32_t location = fr.int_field(17, 6, "the storage location");
    for (int col : {23, 29, 35}) (void)fr.int_field(col, 6, "an integer argument of the command");
    check_limit(fig, "the storage location", location, kMaxStorageLocation);
    largest_location.raise(location);
    ++command_lines;
    switch (code) {
      case 1: {
        ++subbasins;
        FixedText<13> sub_name;
        FixedRecord(fig, read_record(fig, "the subbasin file name line")).text(11, sub_name);
        InputFile& sub = open_named_file(s.units, kSubUnit, sub_name, fig, fig.line_number(), 11,
                                         "subbasin file");
        pass_header(sub, 52,
                    {{2, "the drainage area of the subbasin"},
                     {5, "the latitude"},
                     {6, "the mean elevation"},
                     {7, "the precipitation gauge number"},
                     {8, "the temperature gauge number"},
                     {9, "the solar radiation gauge number"},
                     {10, "the relative humidity gauge number"},
                     {11, "the wind speed gauge number"},
                     {13, "the forecast region"},
                     {21, "the precipitation lapse rate"},
                     {22, "the temperature lapse rate"},
                     {23, "the initial snow water"},
                     {25, "the tributary channel length"},
                     {26, "the tributary channel slope"},
                     {27, "the tributary channel width"},
                     {28, "the tributary channel conductivity"},
                     {29, "the tributary channel Manning coefficient"},
                     {35, "the CO2 concentration"}},
                    "a title, file name or fixed-column line of the subbasin file");
        std::int32_t count = 0;
        read_value(sub, count, "the number of HRUs");
        hrus += hruallo(s, count);
        check_limit(sub, "the number of HRUs in the basin", hrus, kMaxHrus);
        s.units.close(kSubUnit);
        break;
      }
      case 2:
        ++reaches;
        skip_record(fig, "the reach file name line");
        break;
      case 3:
        ++reservoirs;
        skip_record(fig, "the reservoir file name line");
        break;
      case 6:
        ++rechour;
        skip_record(fig, "the record file name line");
        break;
      case 7:
        ++recmon;
        skip_record(fig, "the record file name line");
        break;
      case 8:
        ++recyear;
        skip_record(fig, "the record file name line");
        break;
      case 10:
        ++recday;
        skip_record(fig, "the record file name line");
        break;
      case 11:
        ++reccnst;
        skip_record(fig, "the record file name line");
        break;
      case 9:
      case 14:
        ++saves;
        skip_record(fig, "the save file name line");
        break;
      case 16:
        ++autocal;
        skip_record(fig, "the calibration point file name line");
        break;
      default: break;  // 0, 4, 5, 12, 13, 15 and other codes have no file-name line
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
  s.max_autocal_inputs = static_cast<integer>(autocal);
  s.max_hyd_storage = static_cast<integer>(saves + largest_location.value + autocal + 1);
  s.max_command_lines = static_cast<integer>(command_lines);
  s.max_soil_layers += 2;
  s.max_crops_per_year += 1;
  s.max_ops_per_year += 1;
  s.max_grazings_per_year += 1;
  s.max_harvests_per_year += 1;
  for (const OperationSlotCount& c : kOperationSlotCounts) s.*c.count += 1;
  s.max_rotation_years += 1;
  integer in_use = 0;
  for (integer k = 1; k <= s.pest_in_use.extent(); ++k) in_use += s.pest_in_use(k);
  s.max_pesticides_used = 1 + in_use;

  // Gauge tables need room for the totals that "file.cio" gives after its defaults: a
  // total of 0 or less means files x gauges per file, 10 per file when that is not given.
  auto gauge_total = [&cio](integer total, integer files, integer per_file, int files_line,
                            std::string_view kind) -> std::int64_t {
    if (total > 0) return total;
    const std::int64_t product = std::int64_t{files} * (per_file > 0 ? per_file : 10);
    if (product > kMaxGauges)
      fatal(at_line(cio, files_line) + ": " + std::to_string(files) + " " + std::string(kind) +
            " files of " + std::to_string(per_file > 0 ? per_file : 10) + " gauges each give " +
            std::to_string(product) + " gauges, beyond " + std::to_string(kMaxGauges) +
            "; the basin would need more memory than any basin does");
    return product;
  };
  const std::int64_t gauges =
      std::max({gauge_total(s.precip_gauge_count, s.precip_file_count, s.precip_gauges_per_file,
                            precip_files_line, "precipitation"),
                gauge_total(s.temp_gauge_count, s.temp_file_count, s.temp_gauges_per_file,
                            temp_files_line, "temperature"),
                std::int64_t{s.solar_gauge_count}, std::int64_t{s.humid_gauge_count},
                std::int64_t{s.wind_gauge_count}, std::int64_t{s.precip_file_count},
                std::int64_t{s.temp_file_count}});
  s.max_climate_gauges = at_least_1(gauges);

  // 10. Close the files of the pass.
  for (UnitId u : {kCioUnit, kFigUnit, kPlantUnit, kTillUnit, kPestUnit, kFertUnit, kUrbanUnit})
    s.units.close(u);

  // The arrays keep their start-up extents for the whole process: a rerun over input that
  // now needs more room is refused rather than run past their ends.
  if (!rerun) s.startup_counts = s;
  if (rerun) {
    const auto refuse_growth = [&](std::string_view name, integer Dimensions::*count) {
      if (s.*count > allocated.*count)
        fatal("rerun: the input files now give " + std::string(name) + " = " +
              std::to_string(s.*count) + ", beyond the " + std::to_string(allocated.*count) +
              " that the model state was sized for at start-up; a rerun cannot enlarge the basin");
    };
    for (const NamedCount& c : kCounts) refuse_growth(c.name, c.count);
    for (const OperationSlotCount& c : kOperationSlotCounts) refuse_growth(c.name, c.count);
    if (s.command_table_size() > allocated.command_table_size())
      fatal("rerun: the watershed configuration file now has " +
            std::to_string(s.max_command_lines) + " command lines, beyond the " +
            std::to_string(allocated.command_table_size()) +
            " entries of the command table sized at start-up; a rerun cannot enlarge the basin");
  }
}

// file.cio's reader gives the warnings of its lines once input.std is open, after this pass. A
// stop here (on a later line of file.cio, a database it names or a file of the basin) ends the
// run before that, so the warnings of the lines read before the stop are given here first; with
// input.std not open, they go to the error stream. A pass that ends gives none: the reader does.
void sizing_pass(ModelState& s, bool rerun) {
  std::vector<std::string> cio_warnings;
  try {
    size_basin(s, rerun, cio_warnings);
  } catch (const FatalError&) {
    for (const std::string& w : cio_warnings) input_warning(s, w);
    throw;
  }
}

}  // namespace

integer hruallo(ModelState& s, integer hru_count) {
  InputFile& sub = s.units.in(kSubUnit);
  skip_record(sub, "the title line after the HRU count");
  std::int64_t used_slots = 0;
  for (int slot = 0; slot < 3; ++slot) {
    skip_record(sub, "the title line of a special HRU");
    FixedRecord names(sub, read_record(sub, "the file names of a special HRU"));
    if (names.field(1, 13).find_first_not_of(' ') == std::string_view::npos) continue;
    ++used_slots;
    scan_hru(s, sub, names);
  }
  skip_record(sub, "the title line before the HRU file names");
  // 64-bit: the count is any integer the file gives, the smallest one included.
  const std::int64_t regular = std::int64_t{hru_count} - used_slots;
  for (std::int64_t k = 0; k < regular; ++k) {
    FixedRecord names(sub, read_record(sub, "the file names of an HRU"));
    scan_hru(s, sub, names);
  }
  // The reader creates every used special HRU and the regular ones, whatever the count.
  return static_cast<integer>(used_slots + (regular > 0 ? regular : 0));
}

void getallo(ModelState& s) { sizing_pass(s, false); }

void getallo2(ModelState& s) { sizing_pass(s, true); }

}  // namespace vorn
