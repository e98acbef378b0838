// Reading the data records of the point-source record files: the monthly, yearly and constant
// ones at start-up, the daily and hourly ones record by record during the run.
#include <string>

#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace record_file {

const char* const kLoadNames[18] = {
    "the water, m3 per day",
    "the sediment, t per day",
    "the organic nitrogen, kg N per day",
    "the organic phosphorus, kg P per day",
    "the nitrate nitrogen, kg N per day",
    "the ammonium nitrogen, kg N per day",
    "the nitrite nitrogen, kg N per day",
    "the soluble mineral phosphorus, kg P per day",
    "the carbonaceous oxygen demand, kg per day",
    "the dissolved oxygen, kg per day",
    "the chlorophyll-a, kg per day",
    "the soluble pesticide, mg per day",
    "the sorbed pesticide, mg per day",
    "the persistent bacteria per day",
    "the less-persistent bacteria per day",
    "the conservative metal 1, kg per day",
    "the conservative metal 2, kg per day",
    "the conservative metal 3, kg per day",
};

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Item number index (0-based) of a free-format record, as far as plain items go: blanks
// and commas separate. Empty when the record has fewer items.
std::string_view item_of(std::string_view rec, int index) {
  std::size_t pos = 0;
  for (int k = 0;; ++k) {
    while (pos < rec.size() && (is_blank(rec[pos]) || rec[pos] == ',')) ++pos;
    std::size_t end = pos;
    while (end < rec.size() && !is_blank(rec[end]) && rec[end] != ',') ++end;
    if (pos == end) return {};
    if (k == index) return rec.substr(pos, end - pos);
    pos = end;
  }
}

}  // namespace

void check_number(const InputFile& f, std::int32_t n, std::int32_t count, std::string_view kind) {
  if (n >= 1 && n <= count) return;
  fatal_outside_range(file_label(f), std::string(kind) + " number", n, count,
                      "the " + std::string(kind) + " files the watershed configuration holds");
}

void skip_titles(InputFile& f) {
  for (int k = 1; k <= kRecordTitleLines; ++k)
    skip_record(f, "the six title lines of the record file");
}

// The largest record load (m3, t, kg, mg or a count, per day or per hour), kMostLoad: more
// than the earth holds of any of them, and 24 hours of it summed into a day, or a run of days
// summed into the output, stay far inside a real.
const char* const kLoadRange = "between 0 and 1e30";

bool load_in_range(float v) { return v >= 0.0f && v <= kMostLoad; }

// The water, though, is routed, and it is a river's: the largest river, the Amazon, carries
// some 2e5 m3/s on average and less than 4e5 m3/s in its greatest floods. A record's water is
// held to 1e6 m3/s, more than any river has carried since flows are measured. The routing's
// arithmetic goes with it (hourly routing moves the sediment out in the share outflow x
// sediment / V, a product of two amounts that both grow with the water): at a water of 1e30
// m3 that product passes the range of a real (a trap).
namespace {

const char* const kWaterPerDayRange = "between 0 and 8.64e10 m3 (1e6 m3/s over the day)";
const char* const kWaterPerHourRange = "between 0 and 3.6e9 m3 (1e6 m3/s over the hour)";

// The bacteria of a record are concentrations (counts per m3 of its water), which the
// hydrograph addition weights and the reaches multiply by the water: at 1e30 a m3 those
// products pass the range of a real with a water of 1e12 m3 a day. A bacterium takes up
// some 1e-18 m3, so a m3 packed solid with them holds 1e18; at that bound the products stay
// below 1e31.
constexpr std::size_t kFirstBacteria = 13;  // values 14 and 15 of a record
constexpr float kMostBacteria = 1.0e18f;
const char* const kBacteriaRange = "between 0 and 1e18 per m3 (a m3 packed solid with bacteria)";

bool bacteria(std::size_t k) { return k == kFirstBacteria || k == kFirstBacteria + 1; }

float most_load(std::size_t k, Period period) {
  if (bacteria(k)) return kMostBacteria;
  if (k != 0) return kMostLoad;
  return period == Period::day ? kMostWaterPerDay : kMostWaterPerHour;
}

}  // namespace

bool load_in_range(std::size_t k, float v, Period period) {
  return v >= 0.0f && v <= most_load(k, period);
}

const char* load_range(std::size_t k, Period period) {
  if (bacteria(k)) return kBacteriaRange;
  if (k != 0) return kLoadRange;
  return period == Period::day ? kWaterPerDayRange : kWaterPerHourRange;
}

Field load_field(float& v, std::size_t k, std::string_view name, Period period) {
  return {nullptr, &v, name, most_load(k, period), load_range(k, period)};
}

void read_fields(InputFile& f, std::span<const Field> fields) {
  FreeRead read(f, {}, true);
  int line = -1;
  int item_in_line = 0;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const Field& field = fields[k];
    if (field.i != nullptr)
      read.value(*field.i);
    else
      read.value(*field.r);
    // The item just taken (or that failed) is the next one of the line the file stands on.
    if (f.line_number() != line) {
      line = f.line_number();
      item_in_line = 0;
    }
    const int item = item_in_line++;
    if (read.status() == ReadStatus::ok) {
      // A load is an amount the source brings; a negative one would take from the location
      // mass or water it does not hold.
      if (field.r == nullptr || (*field.r >= 0.0f && *field.r <= field.most)) continue;
      fatal(read_error_message(f, line,
                               "a value " + std::string(field.range) + " for " +
                                   std::string(field.name) + " (value " + std::to_string(k + 1) +
                                   " of the record)",
                               item_of(f.reread(), item)));
    }
    const std::string what = std::string(field.i != nullptr ? "an integer for " : "a number for ") +
                             std::string(field.name) + " (value " + std::to_string(k + 1) +
                             " of the record)";
    if (read.status() == ReadStatus::end_of_file) fatal(end_of_file_message(f, what));
    // Take the line again to quote what stands there.
    fatal(read_error_message(f, line, what, item_of(f.reread(), item)));
  }
  read.finish();
}

}  // namespace record_file

}  // namespace vorn
