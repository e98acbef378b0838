#pragma once
// What the point-source record commands (recday, rechour, recmon, recyear, reccnst) and the
// save command share: the 18 loads of a record in file order and the hydrograph slots they
// fill, the filling of a location from one record, and the reading of the daily and hourly
// record files.
#include <array>
#include <cstddef>

#include "state/model_state.hpp"

namespace vorn {

class InputFile;

namespace record_loads {

inline constexpr std::size_t kCount = 18;

// Hydrograph slot of each load, in the order of the record files and save files: water,
// sediment, organic N, organic P, nitrate, ammonium, nitrite, soluble P, CBOD, dissolved
// oxygen, chlorophyll-a, soluble and sorbed pesticide, the two bacteria, the three metals.
inline constexpr std::array<integer, kCount> kSlots = {2,  3,  4,  5,  6,  14, 15, 7,  16,
                                                       17, 13, 11, 12, 18, 19, 20, 21, 22};

using Loads = std::array<real, kCount>;

// Sets every slot of the location's daily record and of its 24 hourly records to 0.
void clear_location(ModelState& s, integer location);

// The location filled from one day's loads: the daily record holds them, every other slot
// (the temperature among them) is 0; with hourly routing each hour holds 1/24 of every load,
// the bacteria included, and without it the hourly records are 0.
void fill_location(ModelState& s, integer location, const Loads& loads);

// One record of a daily or hourly record file: the day of year, the year and the 18 loads
// (an hourly record's hour field is read and dropped).
struct Record {
  integer day = 0;
  integer year = 0;
  Loads loads{};
  int line = 0;  // the line the record starts on
};

// After the first day, records are taken in file order without a search: a record dated (day
// + year above 0) for another day than the one it is read for means one missing, repeated or
// out of order before it, which shifts every later one. Said once per file on input.std
// (`warned`, the file's flag), naming the file, the record's line and both dates; a date
// compare each day otherwise.
void check_record_date(ModelState& s, const InputFile& f, const Record& r, integer& warned);

// Whether the first call of a pass stops its search at record r: an undated record (day +
// year of 0 or less, summed wide so that no pair of integers overflows) or the first
// simulated day.
bool ends_search(const ModelState& s, const Record& r);

// The record a read wants, for the message when the file has ended before it: the day of
// year and year it stands for, the hourly record's place in its day (0 for a daily file),
// and whether the read searches for the first simulated day.
struct Wanted {
  integer day = 0;
  integer year = 0;
  integer hour = 0;
  bool first_day = false;
};

// Reads the next record of f, free format from a new line over as many lines as its values
// take, the rest of its last line ignored (the temperature column of a save file). Values a
// slash leaves out are 0. The end of the file before the record stops the run naming the
// file, its line and the record wanted; so does a value that is not a number of its kind, or
// a load outside its range (0 to 1e30; the water to 3.6e9 m3 an hour, 8.64e10 m3 a day):
// checked here, as the record is read during the run.
Record read_record(InputFile& f, const Wanted& wanted);

}  // namespace record_loads

// Between the passes of a multi-pass run: every daily and hourly record file back to its
// first record after the six title lines, and every positioning flag back to 1, so that the
// first call of each record command in the next pass searches for the first simulated day
// again.
void rewind_record_files(ModelState& s);

}  // namespace vorn
