/*
 * Gathers and words the warnings and refusals of the input phase. Warnings pass through
 * input_warning, which adds them to s.origins.warnings_given and prints them on input.std or the
 * error stream; lasting ones are also kept in warnings_to_repeat until the next reading starts.
 * The optional readers turn an unreadable value into such a warning and go on, while the refusals
 * and check_range stop the run through fatal. Both lists hold one text per line end, and
 * take_warning splits them again.
 */
#include "input/messages.hpp"

#include <cstdio>
#include <limits>
#include <string>
#include <tuple>

#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {
constexpr std::string_view kWarningPrefix = " WARNING: ";
constexpr std::string_view kInputStdName = "input.std";
}  // namespace

const std::string& warnings_given(const ModelState& s) { return s.origins.warnings_given; }

bool warnings_held(const ModelState& s) {
  bool any = false;
  // The lambda captures nothing and reports through the context pointer, so the walk over the held
  // pieces needs no allocation. One piece with text is enough; empty pieces do not count.
  s.units.each_held_piece(
      kInputStdName,
      [](std::string_view piece, void* context) {
        if (!piece.empty()) *static_cast<bool*>(context) = true;
      },
      &any);
  return any;
}

void input_warning(ModelState& s, std::string_view raw_text) {
  // A NUL byte of a name read from a file would cut the line short where it is printed.
  const std::string escaped = escape_nul(raw_text);
  const std::string_view text = escaped;
  // The list takes the text before anything is printed and without the prefix, so write_warnings
  // can later put its own in front.
  s.origins.warnings_given += text;
  s.origins.warnings_given += '\n';
  std::string line(kWarningPrefix);
  line += text;
  // A unit 1 that is open for reading holds some input file, not input.std, so the warning goes to
  // the error stream then too.
  if (s.units.is_open(kInputStdUnit) && !s.units.is_open_for_read(kInputStdUnit)) {
    s.units.out(kInputStdUnit).write_line(line);
    return;
  }
  std::fprintf(stderr, "vorn2003: warning: %.*s\n", static_cast<int>(text.size()), text.data());
}

void lasting_input_warning(ModelState& s, std::string_view text) {
  // Marks where the new warning will start, so that the append below copies just that text and its
  // line end. With 120 characters in the list before the call, the copy starts at offset 120.
  const std::size_t begin = s.origins.warnings_given.size();
  // Without input.std the error stream has it already.
  const bool to_input_std =
      s.units.is_open(kInputStdUnit) && !s.units.is_open_for_read(kInputStdUnit);
  input_warning(s, text);
  if (to_input_std) s.origins.warnings_to_repeat.append(s.origins.warnings_given, begin);
}

void repeat_lasting_warnings(ModelState& s) {
  write_warnings(stderr, s.origins.warnings_to_repeat);
  // Cleared once shown, so a second call prints nothing until another lasting warning is given.
  s.origins.warnings_to_repeat.clear();
}

void write_warnings(std::FILE* err, std::string_view warnings) {
  std::string_view warning;
  while (take_warning(warnings, warning))
    std::fprintf(err, "vorn2003: warning: %.*s\n", static_cast<int>(warning.size()),
                 warning.data());
}

// Both views only move over the caller's text, which must outlive them. "a\nb" gives "a", then
// "b", then false; "a\n" gives "a", then false, so a closing line end makes no empty warning.
bool take_warning(std::string_view& rest, std::string_view& piece) noexcept {
  if (rest.empty()) return false;
  const std::size_t end = rest.find('\n');
  if (end == std::string_view::npos) {
    piece = rest;
    rest = {};
    return true;
  }
  piece = rest.substr(0, end);
  rest.remove_prefix(end + 1);
  return true;
}

std::vector<std::string> file_cio_warnings(const InputFile& cio, const FileCioWarned& v) {
  std::vector<std::string> warnings;
  // 0 means no forecast; a negative year or day is no date either, and means the same.
  for (const auto& [value, line, what] :
       {std::tuple{v.forecast_year, v.forecast_year_line, "the first year of the forecast"},
        std::tuple{v.forecast_day, v.forecast_day_line, "the first day of the forecast"}})
    if (line > 0 && value < 0)
      warnings.push_back(at_line(cio, line) + ": " + what + " " + std::to_string(value) +
                         " is negative; the run makes no forecast");
  // A first day beyond the year's days is never reached: the forecast would never start.
  if (v.forecast_day_line > 0 && v.forecast_year > 0 && v.forecast_day > 366)
    warnings.push_back(at_line(cio, v.forecast_day_line) + ": the first day of the forecast " +
                       std::to_string(v.forecast_day) +
                       " is beyond day 366; no day of the run reaches it");
  // The test for a positive step also keeps the divisions below from dividing by zero.
  if (v.step_minutes_line > 0 && v.step_minutes > 0) {
    // Sub-daily rain is summed into hours by whole groups of steps.
    const std::string step_where = at_line(cio, v.step_minutes_line) +
                                   ": the rainfall time step of " + std::to_string(v.step_minutes) +
                                   " minutes ";
    // Whole steps are counted, and one warning at most is given. 60 minutes make 24 steps and
    // pass; 61 make 23 and take the first warning; 50 make 28 but leave 40 minutes over and take
    // the second.
    if (1440 / v.step_minutes < 24)
      warnings.push_back(step_where + "gives fewer than 24 steps a day; " +
                         "sub-daily rain is not summed into hours");
    else if (1440 % v.step_minutes != 0)
      warnings.push_back(step_where + "does not divide the day's 1440 minutes; " +
                         "the last steps of a day belong to no hour");
  }
  return warnings;
}

namespace {

template <class T>
OptionalValue read_optional_of(ModelState& s, InputFile& f, T& v, std::string_view what) {
  switch (read_value_status(f, v)) {
    case ReadStatus::ok: return OptionalValue::read;
    case ReadStatus::end_of_file: return OptionalValue::end_of_file;
    case ReadStatus::error: break;
  }
  // Quote what the line held: step back over it and take it again.
  const int line = f.line_number();
  // The number is taken before reread steps back, so that the message names the line that failed.
  input_warning(
      s, read_error_message(f, line, what, first_free_item(f.reread())) + "; the value is skipped");
  return OptionalValue::unreadable;
}

}  // namespace

OptionalValue read_optional(ModelState& s, InputFile& f, float& v, std::string_view what) {
  return read_optional_of(s, f, v, what);
}

OptionalValue read_optional(ModelState& s, InputFile& f, integer& v, std::string_view what) {
  return read_optional_of(s, f, v, what);
}

bool read_optional_value(ModelState& s, InputFile& f, float& v, std::string_view what) {
  // An unreadable value counts as true here, since its line was there and reading can go on.
  return read_optional(s, f, v, what) != OptionalValue::end_of_file;
}

bool read_optional_value(ModelState& s, InputFile& f, integer& v, std::string_view what) {
  return read_optional(s, f, v, what) != OptionalValue::end_of_file;
}

void read_optional_lines(ModelState& s, InputFile& f, std::span<OptionalLine> lines) {
  for (OptionalLine& line : lines) {
    const bool more = line.value == nullptr ? skip_record_status(f) == ReadStatus::ok
                                            : read_optional_value(s, f, *line.value, line.what);
    if (!more) return;
    line.line = f.line_number();
  }
}

void warn_file_ends_early(ModelState& s, const InputFile& f, int layout_lines) {
  input_warning(s, at_line(f, f.line_number() + 1) + ": the file ends before this line, but its " +
                       "layout reads " + std::to_string(layout_lines) +
                       " lines; the values of the lines missing keep their starting values or "
                       "take their defaults");
}

void warn_if_negative(ModelState& s, real v, const Place& where, std::string_view what,
                      std::string_view outcome) {
  // A NaN compares false and gives no warning here; refuse_negative lets it pass in the same way.
  if (v < 0.0f)
    input_warning(s, where.text() + ": " + std::string(what) + " " + real_text(v) +
                         " is negative; " + std::string(outcome));
}

void warn_if_negative(ModelState& s, const InputFile& f, int line, real v, std::string_view what,
                      std::string_view outcome) {
  if (v < 0.0f && line > 0) warn_if_negative(s, v, Place::line(f, line), what, outcome);
}

void refuse_negative(real v, const Place& where, std::string_view what, std::string_view harm) {
  if (v < 0.0f)
    fatal(where.text() + ": " + std::string(what) + " " + real_text(v) +
          " is negative: " + std::string(harm));
}

// Stops on the first bad value in table order, so later ones go untold until that one is mended.
void refuse_negatives(const InputFile& f, std::span<const NotNegative> values) {
  for (const NotNegative& v : values)
    if (v.value < 0.0f && v.line > 0)
      fatal(read_error_message(f, v.line, v.what, real_text(v.value)));
}

namespace {

// "outside <lo> to <hi>", or the side that bounds when the other is infinite.
std::string outside_text(real lo, real hi) {
  constexpr real kNone = std::numeric_limits<real>::infinity();
  if (lo == -kNone) return "above " + real_text(hi);
  if (hi == kNone) return "below " + real_text(lo);
  return "outside " + real_text(lo) + " to " + real_text(hi);
}

}  // namespace

void refuse_outside_fraction(real v, const Place& where, std::string_view what,
                             std::string_view harm) {
  // The negated test also stops a NaN, which would pass a plain test for below 0 or above 1.
  if (!(v >= 0.0f && v <= 1.0f))
    fatal(where.text() + ": " + std::string(what) + " " + real_text(v) + " is " +
          outside_text(0.0f, 1.0f) + ": " + std::string(harm));
}

void check_range(ModelState& s, real v, const Place& where, std::string_view what,
                 const ValueRange& r, std::string_view harm, std::string_view beyond) {
  // Written so that a NaN stops too.
  if (!(v >= r.lo && v <= r.hi))
    fatal(where.text() + ": " + std::string(what) + " is " + real_text(v) + ", " +
          outside_text(r.lo, r.hi) + ": " + std::string(harm));
  // Reached only by values within lo to hi. With hi 100 and basin_most 10, 20 is kept with a
  // warning and 150 has stopped above. The default infinite bounds make both comparisons false, so
  // `beyond` can then stay empty.
  if (v < r.basin_least || v > r.basin_most)
    input_warning(s, where.text() + ": " + std::string(what) + " is " + real_text(v) + ", " +
                         outside_text(r.basin_least, r.basin_most) + ", beyond " +
                         std::string(beyond) + "; it is used as given");
}

}  // namespace vorn
