// readyr: the yearly record file of a recyear command (unit 108): average daily loads of a
// point source or inlet, one record per year, stored by record-file number (in sim_day) and
// year index.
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
Array2<real> RecordLoadArrays::*const kYearlyTables[18] = {
    &RecordLoadArrays::recyear_flow,    &RecordLoadArrays::recyear_sed,
    &RecordLoadArrays::recyear_orgn,    &RecordLoadArrays::recyear_orgp,
    &RecordLoadArrays::recyear_no3,     &RecordLoadArrays::recyear_nh4,
    &RecordLoadArrays::recyear_no2,     &RecordLoadArrays::recyear_minp,
    &RecordLoadArrays::recyear_cbod,    &RecordLoadArrays::recyear_do,
    &RecordLoadArrays::recyear_chla,    &RecordLoadArrays::recyear_solpst,
    &RecordLoadArrays::recyear_sorpst,  &RecordLoadArrays::recyear_bact_p,
    &RecordLoadArrays::recyear_bact_lp, &RecordLoadArrays::recyear_metal1,
    &RecordLoadArrays::recyear_metal2,  &RecordLoadArrays::recyear_metal3,
};

}  // namespace

void readyr(ModelState& s) {
  InputFile& f = s.units.in(kYearlyRecordUnit);
  const integer n = s.sim_day;
  record_file::check_number(f, n, s.recyear_flow.extent(1), "yearly record");
  record_file::skip_titles(f);

  // Year of the record last read; the loads go straight into the tables. Returns the line
  // the record starts on.
  integer year = 0;
  auto read_record_into = [&](integer y) {
    const int start = f.line_number() + 1;
    record_file::Field fields[19];
    fields[0] = {&year, nullptr, "the year"};
    for (int k = 0; k < 18; ++k)
      fields[k + 1] = record_file::load_field((s.*kYearlyTables[k])(n, y), k,
                                              record_file::kLoadNames[k], record_file::Period::day);
    record_file::read_fields(f, fields);
    return start;
  };

  // The record of the first simulated year; earlier years are passed over.
  const integer first_year = s.calendar_year;
  do {
    if (!skip_blank_records(f))
      fatal(end_of_file_message(
          f, "a record of " + std::to_string(first_year) + ", the first simulated year"));
    read_record_into(1);
  } while (year != first_year);

  // The later simulated years and the two after them, as far as the file goes. Records are
  // placed by their order, one a year, whatever year they carry; the first record whose
  // own year is not the place it takes is reported, as every later one is then out of step.
  bool reported = false;
  const std::int64_t last_index =
      std::min<std::int64_t>(std::int64_t{s.sim_years} + 2, s.recyear_flow.extent(2));
  for (integer y = 2; y <= last_index; ++y) {
    const std::int64_t place_year = std::int64_t{first_year} + y - 1;
    if (!skip_blank_records(f)) {
      if (y <= s.sim_years)
        input_warning(s, file_label(f) + ": the yearly records end before " +
                             std::to_string(place_year) +
                             "; the loads of the later simulated years are 0");
      break;
    }
    const int line = read_record_into(y);
    if (!reported && year != place_year) {
      reported = true;
      input_warning(s, at_line(f, line) + ": the record of " + std::to_string(year) +
                           " is taken for " + std::to_string(place_year) +
                           ": the records are placed one a year in calendar order from the "
                           "first simulated year");
    }
  }
  s.units.close(kYearlyRecordUnit);
}

}  // namespace vorn
