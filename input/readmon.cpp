// readmon: the monthly record file of a recmon command (unit 107): average daily loads of a
// point source or inlet, one record per month, stored by record-file number (in sim_day),
// year index and month.
#include <algorithm>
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
      fields[k + 2] = {nullptr, &(s.*kMonthlyTables[k])(n, y, m), record_file::kLoadNames[k]};
    record_file::read_fields(f, fields);
    return start;
  };

  // The first record of the first simulated year; earlier years are passed over.
  const integer first_year = s.calendar_year;
  int line = 0;
  do {
    if (!record_file::has_record(f))
      fatal(f.name() + ": no record of " + std::to_string(first_year) +
            ", the first simulated year, before the end of the file");
    line = read_record_into(1, 1);
  } while (year != first_year);
  // Records are placed by their order, so they must run month by month from January.
  if (month != 1)
    fatal(f.name() + " line " + std::to_string(line) + ": the first record of " +
          std::to_string(first_year) + " is month " + std::to_string(month) +
          "; the records must start with January of the first simulated year");

  // The simulated years and the two after them, as far as the file goes.
  const integer last_index = std::min(s.sim_years + 2, s.recmon_flow.extent(2));
  for (integer y = 1; y <= last_index; ++y) {
    for (integer m = (y == 1 ? 2 : 1); m <= 12; ++m) {
      if (!record_file::has_record(f)) {
        if (y <= s.sim_years)
          input_warning(s, f.name() + ": the monthly records end before " + kMonthNames[m] + " " +
                               std::to_string(first_year + y - 1) +
                               "; the loads of the later simulated months are 0");
        s.units.close(kMonthlyRecordUnit);
        return;
      }
      line = read_record_into(y, m);
      if (month != m || year != first_year + y - 1)
        fatal(f.name() + " line " + std::to_string(line) + ": expected the record of " +
              kMonthNames[m] + " " + std::to_string(first_year + y - 1) + ", found month " +
              std::to_string(month) + " of " + std::to_string(year) +
              " (one record a month, in calendar order, without gaps)");
    }
  }
  s.units.close(kMonthlyRecordUnit);
}

}  // namespace vorn
