#pragma once
// What the measured-weather readers share: the units of the weather files, the gauges of a
// file, the record of the day with its date search and date check.
#include <string_view>

#include "platform/files.hpp"
#include "platform/read.hpp"
#include "state/model_state.hpp"

namespace vorn {

inline constexpr UnitId kSolarUnit = 137;
inline constexpr UnitId kHumidUnit = 138;
inline constexpr UnitId kWindUnit = 139;
inline constexpr UnitId kPetUnit = 140;

inline UnitId precip_unit(integer k) { return computed_unit(UnitKind::precip_file, 100, k); }
inline UnitId temp_unit(integer k) { return computed_unit(UnitKind::temp_file, 118, k); }

// Gauge numbers first..last held by file k of `files` files (empty when last < first): the
// last file takes the gauges up to the total, the others per_file each, none beyond the total.
struct GaugeRange {
  integer first;
  integer last;
};
GaugeRange file_gauges(integer k, integer files, integer per_file, integer total);

// The record of the day of a daily weather file. On the file's first read (first_read 1) it
// is the first record dated calendar_year, day search_day or, with undated_ok, the first
// whose year + day is below 1; dated tells which it was. On later days it is the next record,
// date-checked against calendar_year and sim_day when the file is dated. kind names the data
// in the date-mismatch line ("Temperature").
FixedRecord daily_record(ModelState& s, InputFile& f, integer& first_read, integer& dated,
                         integer search_day, bool undated_ok, std::string_view kind);

// A record dated year, day on a day whose record must be calendar_year, sim_day: writes
//   "          ERROR: <kind> data dates do not match for simulation year: YYYY and julian date: DDD"
// to input.std (when open) and stops the run naming the file, the line and both dates.
[[noreturn]] void date_mismatch(ModelState& s, const InputFile& f, int line, std::string_view kind,
                                integer year, integer day);

// A measured value beyond the most that one of its kind can be stops the run naming the
// record's line (the one f has just read) and columns col..col + width - 1:
//   "<file> line <n>, columns <a>-<b>: expected <what> of at most <most> <unit> (or below
//   -97 for a missing value), found <v>"
// The day loop makes a comparison only; the message is made on the way out.
[[noreturn]] void refuse_above(const InputFile& f, int col, int width, real v, real most,
                               std::string_view what, std::string_view unit);
inline void check_at_most(const InputFile& f, int col, int width, real v, real most,
                          std::string_view what, std::string_view unit) {
  if (v > most) refuse_above(f, col, width, v, most, what, unit);
}

// The next record of f; at the end of the file the run stops, saying that the record of
// calendar_year, sim_day was expected.
std::string_view day_record(const ModelState& s, InputFile& f);

}  // namespace vorn

namespace vorn {
// Sizes the working tables for max_climate_gauges gauges and steps_per_day steps; nothing
// once they have that size.
void size_weather_tables(ModelState& s);
}  // namespace vorn
