#pragma once
// Units and shared pieces of the watershed configuration reader and of the record files it
// has read at start-up (monthly, yearly and constant loads of point sources and inlets).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

// Fixed units of the files that the configuration reader opens for the per-command readers;
// each is read once and closed before the unit is used again.
inline constexpr UnitId kSubbasinFileUnit = 101;
inline constexpr UnitId kConfigurationUnit = 102;
inline constexpr UnitId kReachFileUnit = 103;
inline constexpr UnitId kStreamQualityFileUnit = 104;
inline constexpr UnitId kReservoirFileUnit = 105;
inline constexpr UnitId kLakeQualityFileUnit = 106;
inline constexpr UnitId kMonthlyRecordUnit = 107;
inline constexpr UnitId kYearlyRecordUnit = 108;
inline constexpr UnitId kConstantRecordUnit = 109;

// Files that stay open for the run, one unit per file number n, each kind under its own key.
inline constexpr UnitId rechour_unit(std::int32_t n) {
  return computed_unit(UnitKind::rechour_file, 200, n);
}
inline constexpr UnitId recday_unit(std::int32_t n) {
  return computed_unit(UnitKind::recday_file, 555, n);
}
inline constexpr UnitId save_unit(std::int32_t n) {
  return computed_unit(UnitKind::save_file, 40, n);
}
inline constexpr UnitId saveconc_unit(std::int32_t n) {
  return computed_unit(UnitKind::saveconc_file, 50, n);
}
inline constexpr UnitId calibration_point_unit(std::int32_t n) {
  return computed_unit(UnitKind::calibration_point, 8000, n);
}
inline constexpr UnitId observed_series_unit(std::int32_t n) {
  return computed_unit(UnitKind::observed_series, 9000, n);
}

// Numbers the save, concentration save and calibration point files may take.
inline constexpr std::int32_t kMaxSaveFiles = 10;
inline constexpr std::int32_t kMaxSaveconcFiles = 50;
inline constexpr std::int32_t kMaxCalibrationPoints = 70;

// Title lines at the top of every point-source record file.
inline constexpr int kRecordTitleLines = 6;

// Heading lines of the save and concentration save files.
extern const char* const kSaveHeading;
extern const char* const kSaveconcHeading;
extern const char* const kSaveDateText;

// Names (lower case, without trailing blanks) that a file written by a save command must
// not take: the files the run reads and the files other writers of the run own.
class ProtectedNames {
 public:
  // fig_inputs: every name on the file-name lines of the commands that read files;
  // naming_files: those of them that name further input files (subbasin and reservoir
  // files). Also takes "file.cio" with every name it may give, and the files those name.
  ProtectedNames(ModelState& s, const std::vector<std::string>& fig_inputs,
                 const std::vector<std::string>& naming_files);
  // Why name may not be written ("" when it may). The files the calibration methods write
  // are taken too.
  std::string conflict(std::string_view name) const;

 private:
  void add(std::string_view name, std::string_view why);
  void add_fields_of(const std::string& file);
  std::unordered_map<std::string, std::string> entries_;  // name -> why it is taken
  std::vector<std::string> order_;                        // names in the order added
};

// What a file of this name is to calibration method `method` (file.cio's cal_method), which
// writes it whatever it held (a scratch file of the scoring functions, an extremes series
// "mn01".."mx40", a result file such as "sceobjf.out"); empty for a name that method does not
// write (a plain run writes none). Case is ignored.
std::string_view method_written_file(integer method, std::string_view name);

// Shared by the monthly, yearly and constant record readers and the reading of the daily and
// hourly records.
namespace record_file {

// Names of the 18 loads of a record, in file order.
extern const char* const kLoadNames[18];

// Stops the run, naming the file, unless the record-file number n lies in 1..count.
void check_number(const InputFile& f, std::int32_t n, std::int32_t count, std::string_view kind);

// The six title lines (required).
void skip_titles(InputFile& f);

// Every real value of a record file is a load, and lies between 0 and 1e30 (kLoadRange);
// the water, the first load, lies within what a reach can carry (kMostWaterPerDay or
// kMostWaterPerHour, told as the water's range), and the two bacteria (concentrations) within
// what a m3 of water can hold.
inline constexpr float kMostLoad = 1.0e30f;
extern const char* const kLoadRange;
bool load_in_range(float v);

// The time a record's loads cover: a day (daily, monthly, yearly and constant records, which
// give daily amounts) or an hour (the hourly records).
enum class Period { day, hour };

// The largest water of a record, m3: 1e6 m3/s (five times the Amazon's mean flow, more than
// any river has carried since flows are measured) over the day or the hour.
inline constexpr float kMostWaterPerDay = 8.64e10f;
inline constexpr float kMostWaterPerHour = 3.6e9f;

// Whether value v fits load k (0-based, file order) of a record of that period, and the
// range messages give for it.
bool load_in_range(std::size_t k, float v, Period period);
const char* load_range(std::size_t k, Period period);

// One value of a data record: an integer or a real target, and the name messages give it.
// A real value lies between 0 and `most` (a load's range unless load_field sets another),
// told in messages as `range`.
struct Field {
  std::int32_t* i = nullptr;
  float* r = nullptr;
  std::string_view name;
  float most = kMostLoad;
  const char* range = kLoadRange;
};

// The field of load k (0-based, file order) of a record of that period, read into v.
Field load_field(float& v, std::size_t k, std::string_view name, Period period);

// Reads one data record, free format over as many lines as its values need. A value that is
// not a number of its kind, a real value outside its range, or the end of the file inside
// the record stops the run naming the file, the line and the value. A slash ends the record
// and leaves the rest unchanged. The daily and hourly files are read through it every day:
// it allocates nothing and formats no text unless it stops the run.
void read_fields(InputFile& f, std::span<const Field> fields);

}  // namespace record_file

}  // namespace vorn
