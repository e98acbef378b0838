// The observed files of the observation points checked before anything is written.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"
#include "calibration/series.hpp"
#include "input/calendar.hpp"
#include "input/messages.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

constexpr integer kValueColumns = 22;

std::string date_text(integer year, integer day, integer hour) {
  return "year " + std::to_string(year) + ", day " + std::to_string(day) + ", hour " +
         std::to_string(hour);
}

// Every record of observed file f in its layout "(1X,I4,2X,I3,1X,I2,22E11.3)" (blank fields
// read 0); the first record whose date does not follow the one before it is warned of, unless
// the file was warned of already (it may serve several points).
void check_records(ModelState& s, InputFile& f, std::vector<std::string>& warned) {
  std::string_view rec;
  std::int32_t previous = 0;
  integer previous_year = 0, previous_day = 0, previous_hour = 0;
  int previous_line = 0;
  bool in_order = std::find(warned.begin(), warned.end(), f.name()) == warned.end();
  while (f.next(rec)) {
    const FixedRecord fr(f, rec);
    const integer year = fr.int_field(2, 4, "the year (I4)");
    const integer day = fr.int_field(8, 3, "the day of year (I3)");
    const integer hour = fr.int_field(12, 2, "the hour (I2)");
    for (integer k = 1; k <= kValueColumns; ++k) {
      const int col = 14 + 11 * (k - 1);
      double v = 0.0;
      if (!parse_fixed_real(fr.field(col, 11), 3, v))
        fatal(at_columns(f, f.line_number(), col, 11) + ": expected the value of column " +
              std::to_string(k) + " (a number in E11.3), found \"" +
              std::string(fr.field(col, 11)) + "\"");
    }
    // The fields hold at most four, three and two digits: the key fits 32 bits.
    const std::int32_t key = year * 100000 + day * 100 + hour;
    if (in_order && previous_line > 0 && key <= previous) {
      const std::string text = at_line(f, f.line_number()) + ": the observed record of " +
                               date_text(year, day, hour) + " does not follow that of line " +
                               std::to_string(previous_line) + " (" +
                               date_text(previous_year, previous_day, previous_hour) +
                               "): the records pair with the simulated series in ascending date "
                               "order, so a record out of order is never paired (the first such "
                               "record of the file)";
      // Every run of the method writes input.std anew and this check comes once, before the
      // first: the warning goes to the error stream too, where it stays.
      lasting_input_warning(s, text);
      warned.push_back(f.name());
      in_order = false;
    }
    previous = key;
    previous_year = year;
    previous_day = day;
    previous_hour = hour;
    previous_line = f.line_number();
  }
}

// The dates of the records the autocal command of a point writes in the run, in the order it
// writes them (ascending), as the keys of the scoring walk: year x 100000 + day x 100 + hour,
// the month in the day field of a monthly record. The run's period is file.cio's: its first
// year from the first day, its last to the last day, the years without printed output left
// out. The check runs before the run moves the calendar year on. A file that `passes` passes
// of the run fill holds the period's records once per pass, one pass after the other.
class PointDates {
 public:
  PointDates(const ModelState& s, integer mode, integer passes = 1)
      : s_(s),
        mode_(mode),
        year_index_(std::int64_t{std::max<integer>(s.skip_years, 0)} + 1),
        passes_left_(std::max<integer>(passes, 1) - 1) {
    if (mode_ != kPointDaily && mode_ != kPointHourly && mode_ != kPointPeriod) return;
    if (mode_ == kPointHourly && s.rain_runoff_route_opt != 3) return;
    writes_ = true;
    active_ = start_year();
  }

  // The next key; false once the run has no more records.
  bool next(std::int64_t& key) {
    while (active_) {
      if (mode_ == kPointHourly && hour_ < 23 && started_) {
        ++hour_;
        key = base_key() + hour_;
        return true;
      }
      if (!advance_day()) continue;
      if (mode_ == kPointDaily || mode_ == kPointHourly) {
        hour_ = 0;
        key = base_key();
        return true;
      }
      // A monthly record closes on the last day of its month or of the run.
      const integer month = month_of(day_, not_leap_);
      if (day_ == month_last(month) || (year_index_ == s_.sim_years && day_ == last_day_)) {
        key = std::int64_t{year_} * 100000 + std::int64_t{month} * 100;
        return true;
      }
    }
    return false;
  }

  // Starts the records of the next pass of the run; false when none is left.
  bool next_pass() {
    if (!writes_ || passes_left_ == 0) return false;
    --passes_left_;
    year_index_ = std::int64_t{std::max<integer>(s_.skip_years, 0)} + 1;
    started_ = false;
    hour_ = 0;
    active_ = start_year();
    return active_;
  }

  // The key of the run's last record, worked out without walking the run (for a message);
  // only for a run that writes records at all.
  std::int64_t last_key() const {
    const std::int64_t year = std::int64_t{s_.calendar_year} + s_.sim_years - 1;
    const integer not_leap = leap_year(static_cast<integer>(year % 400)) ? 0 : 1;
    const integer day = s_.sim_end_day >= 1 ? s_.sim_end_day : 366 - not_leap;
    if (mode_ == kPointPeriod) return year * 100000 + std::int64_t{month_of(day, not_leap)} * 100;
    return year * 100000 + std::int64_t{day} * 100 + (mode_ == kPointHourly ? 23 : 0);
  }

 private:
  // Sets up year year_index_; false when the run has no year left.
  bool start_year() {
    while (year_index_ <= s_.sim_years) {
      year_ = std::int64_t{s_.calendar_year} + year_index_ - 1;
      not_leap_ = leap_year(static_cast<integer>(year_ % 400)) ? 0 : 1;
      first_day_ = year_index_ == 1 && s_.sim_start_day >= 1 ? s_.sim_start_day : 1;
      last_day_ =
          year_index_ == s_.sim_years && s_.sim_end_day >= 1 ? s_.sim_end_day : 366 - not_leap_;
      day_ = first_day_ - 1;
      if (first_day_ <= last_day_) return true;
      ++year_index_;
    }
    return false;
  }

  // Moves on to the next simulated day; false (with active_ cleared) after the last.
  bool advance_day() {
    started_ = true;
    if (day_ < last_day_) {
      ++day_;
      return true;
    }
    ++year_index_;
    active_ = start_year();
    if (active_) ++day_;
    return active_;
  }

  std::int64_t base_key() const { return year_ * 100000 + std::int64_t{day_} * 100; }

  // The month of a day of year as the day loop takes it: after February a common year's days
  // are one lower; a day past the year's last is taken as January.
  integer month_of(integer day, integer not_leap) const {
    if (day <= s_.month_cum_days(2)) return 1;
    for (integer m = 2; m <= 12; ++m)
      if (day <= s_.month_cum_days(m + 1) - not_leap) return m;
    return 1;
  }
  integer month_last(integer month) const {
    return s_.month_cum_days(month + 1) - (month >= 2 ? not_leap_ : 0);
  }

  const ModelState& s_;
  integer mode_;
  std::int64_t year_index_;
  integer passes_left_;
  bool writes_ = false;  // the point's print mode writes records in this run
  bool active_ = false;
  bool started_ = false;
  std::int64_t year_ = 0;
  integer not_leap_ = 0, first_day_ = 1, last_day_ = 0, day_ = 0, hour_ = 0;
};

// Why the point file of a point in print mode `mode` gets no record in the run.
std::string why_no_record(const ModelState& s, integer mode) {
  if (mode != kPointDaily && mode != kPointHourly && mode != kPointPeriod)
    return "its autocal command's print mode " + std::to_string(mode) +
           " writes no record (0 daily, 1 hourly, 3 monthly records)";
  if (mode == kPointHourly && s.rain_runoff_route_opt != 3)
    return "its autocal command writes hourly records (print mode 1), which only a run routed "
           "by the hour writes (rain_runoff_route_opt 3 of basin.bsn; this run's is " +
           std::to_string(s.rain_runoff_route_opt) + ")";
  if (s.skip_years >= s.sim_years)
    return "file.cio's " + std::to_string(s.sim_years) + " simulated year(s) are all years " +
           "without printed output (" + std::to_string(s.skip_years) + " skipped)";
  return "the simulated period of file.cio (first day " + std::to_string(s.sim_start_day) +
         ", last day " + std::to_string(s.sim_end_day) + ") holds no day to record";
}

// "year Y day D" (or "month M" on a monthly point) of a key.
std::string key_text(std::int64_t key, integer mode) {
  const std::int64_t year = key / 100000;
  const std::int64_t day = key / 100 % 1000;
  return "year " + std::to_string(year) + (mode == kPointPeriod ? " month " : " day ") +
         std::to_string(day);
}

// The records the run writes to the point file, for a message: their kind, first and last date.
std::string records_text(const ModelState& s, integer mode) {
  PointDates dates(s, mode);
  std::int64_t first = 0;
  if (!dates.next(first)) return "no record";
  const std::int64_t last = dates.last_key();
  const char* kind = mode == kPointHourly   ? "hourly records (hours 0 to 23)"
                     : mode == kPointPeriod ? "monthly records (the month in the day field)"
                                            : "daily records (hour 0)";
  return std::string(kind) + " of " + key_text(first, mode) + " to " + key_text(last, mode);
}

// True when the observed file of e holds a value the scoring walk pairs on a date the run
// writes: the walk of the scoring functions by ascending date (a record out of order is passed
// over), the value 0 or more, and on a load of daily or hourly records the flow too. A walk
// that leaves the last record of a pass on a pair of equal dates goes on into the next pass
// with the observed record after it; one left on a later observed date pairs in no pass.
bool has_observation(ModelState& s, const ObjectiveEntry& e, const std::string& place,
                     integer passes) {
  const integer mode = point_print_mode(s, e.point);
  const integer column = entry_column(s, e, place);
  const bool with_flow = entry_load(e);
  InputFile& observed = observed_file(s, e.point, place);
  PointDates dates(s, mode, passes);
  SeriesRecord obs;
  std::int64_t key = 0;
  bool found = false;
  if (next_series_record(observed, column, with_flow, obs) && dates.next(key)) {
    for (;;) {
      if (key == obs.key) {
        if (obs.value >= 0.0 && (mode == kPointPeriod || !with_flow || obs.flow >= 0.0)) {
          found = true;
          break;
        }
        if (!dates.next(key) && !(dates.next_pass() && dates.next(key))) break;
        if (!next_series_record(observed, column, with_flow, obs)) break;
      } else if (key < obs.key) {
        if (!dates.next(key)) break;
      } else if (!next_series_record(observed, column, with_flow, obs)) {
        break;
      }
    }
  }
  observed.rewind();
  return found;
}

}  // namespace

void check_observed_files(ModelState& s) {
  std::vector<std::string> warned;
  for (integer c = 1; c <= s.cmd_tab_code.extent(); ++c) {
    if (s.cmd_tab_code(c) == 0) break;
    if (s.cmd_tab_code(c) != 16) continue;
    const integer n = s.cmd_tab_arg1(c);
    if (n < 1 || n > kMaxCalibrationPoints || !s.units.is_open_for_read(observed_series_unit(n)))
      continue;
    // The scoring functions' own rule for the day field of a monthly point comes first.
    const InputFile& open =
        observed_file(s, n, "the autocal command of observation point " + std::to_string(n));
    InputFile f(open.name(), open.image());
    f.set_named_on(open.named_on());
    check_records(s, f, warned);
  }
}

void check_objective_observations(ModelState& s, std::span<const ObjectiveEntry> objectives,
                                  std::size_t required, integer passes, std::string_view need) {
  const std::size_t n = std::min(objectives.size(), required);
  for (std::size_t i = 0; i < n; ++i) {
    const ObjectiveEntry& e = objectives[i];
    const std::string place = entry_place(e, "objmet.dat", i, "objective function");
    if (has_observation(s, e, place, passes)) continue;
    const integer mode = point_print_mode(s, e.point);
    const UnitId unit = calibration_point_unit(e.point);
    const std::string point = s.units.is_open(unit) ? s.units.out(unit).name()
                                                    : "autocal" + std::to_string(e.point) + ".out";
    const std::string head = place + ": objective function " + std::to_string(i + 1) +
                             " has no observation on a simulated date: ";
    PointDates dates(s, mode);
    std::int64_t key = 0;
    if (!dates.next(key))
      fatal(head + "the point file " + point + " of observation point " + std::to_string(e.point) +
            " gets no record in the run: " + why_no_record(s, mode) + "; " + std::string(need));
    InputFile& observed = observed_file(s, e.point, place);
    SeriesRecord r;
    const integer column = entry_column(s, e, place);
    if (!next_series_record(observed, column, false, r))
      fatal(head + "the observed file " + file_label(observed) + " holds no record; " +
            std::string(need));
    observed.rewind();
    const std::string flow =
        entry_load(e) && mode != kPointPeriod ? " with a flow of 0 or more (column 1)" : "";
    fatal(head + "the observed file " + file_label(observed) + (observed.named_on() ? "," : "") +
          " holds no value of 0 or more in column " + std::to_string(column) + flow +
          " on a date of the point file " + point + ", which the run fills with " +
          records_text(s, mode) + "; " + std::string(need));
  }
  // The count of the observations walks the observed file of every objective function, those
  // past the first `required` too, and stops on one without a record.
  for (std::size_t i = n; i < objectives.size(); ++i) {
    const ObjectiveEntry& e = objectives[i];
    const std::string place = entry_place(e, "objmet.dat", i, "objective function");
    const integer column = entry_column(s, e, place);
    InputFile& observed = observed_file(s, e.point, place);
    SeriesRecord r;
    const bool any = next_series_record(observed, column, false, r);
    observed.rewind();
    if (!any)
      fatal(file_label(observed) + ": the observed file of observation point " +
            std::to_string(e.point) + " holds no record; " + place +
            " compares the point's series with it (records of year, day, hour and 22 values, "
            "layout (1X,I4,2X,I3,1X,I2,22E11.3))");
  }
}

}  // namespace vorn
