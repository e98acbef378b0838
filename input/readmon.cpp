// readmon: the monthly record file of a recmon command (unit 107): average daily loads of a
// point source or inlet, one record per month, stored by record-file number (in sim_day),
// year index and month.
#include <algorithm>
#include <cstdint>
#include <string>

#include "input/messages.hpp"
#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// The tables in the order of the values of a record.
Array3<real> RecordLoadArrays::*const kMonthlyTables[18] = {
    &RecordLoadArrays::recmon_flow,    &RecordLoadArrays::recmon_sed,
    &RecordLoadArrays::recmon_orgn,    &RecordLoadArrays::recmon_orgp,
    &RecordLoadArrays::recmon_no3,     &RecordLoadArrays::recmon_nh4,
    &RecordLoadArrays::recmon_no2,     &RecordLoadArrays::recmon_minp,
    &RecordLoadArrays::recmon_cbod,    &RecordLoadArrays::recmon_do,
    &RecordLoadArrays::recmon_chla,    &RecordLoadArrays::recmon_solpst,
    &RecordLoadArrays::recmon_sorpst,  &RecordLoadArrays::recmon_bact_p,
    &RecordLoadArrays::recmon_bact_lp, &RecordLoadArrays::recmon_metal1,
    &RecordLoadArrays::recmon_metal2,  &RecordLoadArrays::recmon_metal3,
};

const char* const kMonthNames[13] = {"",        "January",  "February", "March",  "April",
                                     "May",     "June",     "July",     "August", "September",
                                     "October", "November", "December"};

}  // namespace

void readmon(ModelState& s) {
  InputFile& f = s.units.in(kMonthlyRecordUnit);
  const integer n = s.sim_day;
  record_file::check_number(f, n, s.recmon_flow.extent(1), "monthly record");
  record_file::skip_titles(f);

  // Month and year of the record last read; the loads go straight into the tables.
  integer month = 0;
  integer year = 0;
  // Returns the line the record starts on.
  auto read_record_into = [&](integer y, integer m) {
    const int start = f.line_number() + 1;
    record_file::Field fields[20];
    fields[0] = {&month, nullptr, "the month"};
    fields[1] = {&year, nullptr, "the year"};
    for (int k = 0; k < 18; ++k)
      fields[k + 2] = record_file::load_field((s.*kMonthlyTables[k])(n, y, m), k,
                                              record_file::kLoadNames[k], record_file::Period::day);
    record_file::read_fields(f, fields);
    return start;
  };

  // The first record of the first simulated year; earlier years are passed over.
  const integer first_year = s.calendar_year;
  int line = 0;
  do {
    if (!skip_blank_records(f))
      fatal(end_of_file_message(
          f, "a record of " + std::to_string(first_year) + ", the first simulated year"));
    line = read_record_into(1, 1);
  } while (year != first_year);

  // From here records are placed by their order, one a month from January of the first
  // simulated year, whatever month and year they carry; the first record whose own date
  // is not the place it takes is reported, since every later one is then out of step too.
  bool reported = false;
  auto check_place = [&](integer y, integer m) {
    const std::int64_t place_year = std::int64_t{first_year} + y - 1;
    if (reported || (month == m && year == place_year)) return;
    reported = true;
    input_warning(s, at_line(f, line) + ": the record of month " + std::to_string(month) + " of " +
                         std::to_string(year) + " is taken for " + kMonthNames[m] + " " +
                         std::to_string(place_year) +
                         ": the records are placed one a month in calendar order from "
                         "January of the first simulated year");
  };
  check_place(1, 1);

  // The simulated years and the two after them, as far as the file goes.
  const std::int64_t last_index =
      std::min<std::int64_t>(std::int64_t{s.sim_years} + 2, s.recmon_flow.extent(2));
  for (integer y = 1; y <= last_index; ++y) {
    for (integer m = (y == 1 ? 2 : 1); m <= 12; ++m) {
      if (!skip_blank_records(f)) {
        if (y <= s.sim_years)
          input_warning(s, file_label(f) + ": the monthly records end before " + kMonthNames[m] + " " +
                               std::to_string(std::int64_t{first_year} + y - 1) +
                               "; the loads of the later simulated months are 0");
        s.units.close(kMonthlyRecordUnit);
        return;
      }
      line = read_record_into(y, m);
      check_place(y, m);
    }
  }
  s.units.close(kMonthlyRecordUnit);
}

}  // namespace vorn
