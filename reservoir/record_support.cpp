// The shared pieces of the point-source record commands: filling a location from one record
// and reading the records of the daily and hourly record files.
#include "reservoir/record_support.hpp"

#include <cstdint>
#include <span>
#include <string>

#include "input/messages.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace record_loads {

namespace {

// How messages name the values of a record, in file order.
constexpr const char* kLoadNames[kCount] = {
    "the water, m3",
    "the sediment, t",
    "the organic nitrogen, kg N",
    "the organic phosphorus, kg P",
    "the nitrate nitrogen, kg N",
    "the ammonium nitrogen, kg N",
    "the nitrite nitrogen, kg N",
    "the soluble mineral phosphorus, kg P",
    "the carbonaceous oxygen demand, kg",
    "the dissolved oxygen, kg",
    "the chlorophyll-a, kg",
    "the soluble pesticide, mg",
    "the sorbed pesticide, mg",
    "the persistent bacteria",
    "the less-persistent bacteria",
    "the conservative metal 1, kg",
    "the conservative metal 2, kg",
    "the conservative metal 3, kg",
};

// Builds the phrase that read_record puts into its end-of-file message. An hour of 0 marks a daily
// file: {45, 1990, 3, false} gives "the hourly record 3 of day 45 of 1990 (24 records a simulated
// day)".
std::string wanted_text(const Wanted& w) {
  std::string text = "the ";
  if (w.hour > 0)
    text += "hourly record " + std::to_string(w.hour) + " of day ";
  else
    text += "record of day ";
  text += std::to_string(w.day) + " of " + std::to_string(w.year);
  if (w.first_day)
    text += ", the first simulated day";
  else
    text += w.hour > 0 ? " (24 records a simulated day)" : " (one record a simulated day)";
  return text;
}

}  // namespace

void clear_location(ModelState& s, integer location) {
  // Runs over the state's own slot count, not just kSlots, so slots no load fills, such as the
  // temperature in slot 1, hold nothing from an earlier day. rechour needs this too, as it adds
  // its hours onto the daily record.
  const integer slots = s.hyd_var_count;
  for (integer k = 1; k <= slots; ++k) s.hyd_day(k, location) = 0.0f;
  // Cleared whatever the routing option, which lets fill_location return early with the hours at
  // 0.
  for (integer h = 1; h <= 24; ++h)
    for (integer k = 1; k <= slots; ++k) s.hyd_hour(k, location, h) = 0.0f;
}

void fill_location(ModelState& s, integer location, const Loads& loads) {
  clear_location(s, location);
  // File order is not slot order: load 5, the ammonium, goes to slot 14.
  for (std::size_t v = 0; v < kCount; ++v) s.hyd_day(kSlots[v], location) = loads[v];
  if (s.rain_runoff_route_opt < 3) return;
  // A daily amount spread evenly over the hours of the day.
  for (integer h = 1; h <= 24; ++h)
    for (std::size_t v = 0; v < kCount; ++v) s.hyd_hour(kSlots[v], location, h) = loads[v] / 24.0f;
}

// The record that ends the search is the one the caller then uses for the day; those before it are
// dropped. When none matches, the loop still ends, because read_record stops the run at the end of
// the file.
bool ends_search(const ModelState& s, const Record& r) {
  return std::int64_t{r.day} + r.year <= 0 ||
         (r.year == s.calendar_year && r.day == s.year_first_day);
}

void check_record_date(ModelState& s, const InputFile& f, const Record& r, integer& warned) {
  if ((r.day == s.day_of_year && r.year == s.calendar_year) || warned != 0) return;
  if (std::int64_t{r.day} + r.year <= 0) return;  // undated records are taken as they come
  // The flag is the caller's element for this file, and rewind_record_files leaves it set, so a
  // later pass does not repeat the warning.
  warned = 1;
  input_warning(s, at_line(f, r.line) + ": the record is dated day " + std::to_string(r.day) +
                       " of " + std::to_string(r.year) + " but is read for day " +
                       std::to_string(s.day_of_year) + " of " + std::to_string(s.calendar_year) +
                       ": records are taken in file order, and one missing, repeated or out of "
                       "order before it shifts every later one (said once for the file)");
}

Record read_record(InputFile& f, const Wanted& wanted) {
  Record r;
  if (!skip_blank_records(f)) fatal(end_of_file_message(f, wanted_text(wanted)));
  // Taken after the blank lines are skipped and before read_fields moves on, so that messages
  // point at the record's own first line.
  r.line = f.line_number() + 1;
  integer hour = 0;
  // Room for day, year, hour and 18 loads, 21 in all; a daily record uses 20, hence the span of n
  // below.
  record_file::Field fields[3 + kCount];
  std::size_t n = 0;
  fields[n++] = {&r.day, nullptr, "the day of year"};
  fields[n++] = {&r.year, nullptr, "the year"};
  // The hour must have its own field although its value is unused: without it every load would be
  // read one place early.
  if (wanted.hour > 0) fields[n++] = {&hour, nullptr, "the hour"};
  // An hourly record's amounts are the hour's, a daily record's the day's.
  const auto period = wanted.hour > 0 ? record_file::Period::hour : record_file::Period::day;
  for (std::size_t v = 0; v < kCount; ++v)
    fields[n++] = record_file::load_field(r.loads[v], v, kLoadNames[v], period);
  record_file::read_fields(f, std::span<const record_file::Field>(fields, n));
  return r;
}

}  // namespace record_loads

// Positions and flags must be reset together: a flag of 1 on a file already read past the first
// day would send the search on to its end.
void rewind_record_files(ModelState& s) {
  const auto restart = [&s](UnitId unit) {
    if (!s.units.is_open_for_read(unit)) return;
    InputFile& f = s.units.in(unit);
    f.rewind();
    record_file::skip_titles(f);
  };
  for (integer n = 1; n <= s.recday_first.extent(1); ++n) restart(recday_unit(n));
  for (integer n = 1; n <= s.rechour_first.extent(1); ++n) restart(rechour_unit(n));
  s.recday_first.fill(1);
  s.rechour_first.fill(1);
}

}  // namespace vorn
