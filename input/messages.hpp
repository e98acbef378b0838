#pragma once
// Messages of the input phase that go to input.std (unit 1) as well as the console's
// error stream: warnings about optional input and skipped records.
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.hpp"
#include "platform/read.hpp"
#include "state/model_state.hpp"

namespace vorn {

inline constexpr UnitId kInputStdUnit = 1;

// Writes one warning line to input.std; before input.std is open (during the sizing
// pass) the error stream gets it instead: a warning must never create a stray "fort.1".
// Either way the warning joins the list of warnings_given.
void input_warning(ModelState& s, std::string_view text);

// Every warning given since the input was last read, in the order given: each one's text as
// input_warning got it (NUL bytes written \0) and a line end. A member of the state, not a
// copy: a signal handler may read it.
const std::string& warnings_given(const ModelState& s);

// Whether input.std is held with text in it (not yet written to disk, FileUnits::hold_outputs):
// a stop then writes no file, so the error stream must show the warnings given instead. Reads
// the held text without a copy, so that a signal handler may ask too.
bool warnings_held(const ModelState& s);

// A warning of a check made once, before a method's runs: each of them reads the input again
// and writes input.std anew without it. It goes to input.std now, and to the error stream when
// the first of those readings starts (repeat_lasting_warnings), where it stays; a stop before
// then shows it with the other warnings held.
void lasting_input_warning(ModelState& s, std::string_view text);
// Called where a reading of the input starts, before the warnings given are cleared.
void repeat_lasting_warnings(ModelState& s);

// The values of file.cio that its reader warns about, each with the line it stood on (0: not
// read yet, so not told). The sizing pass reads these lines before file.cio's reader does, and
// a stop of the sizing pass must tell their warnings as that reader would have.
struct FileCioWarned {
  std::int32_t step_minutes = 0;  // the rainfall time step (minutes)
  int step_minutes_line = 0;
  std::int32_t forecast_year = 0;  // the first year and day of the forecast
  int forecast_year_line = 0;
  std::int32_t forecast_day = 0;
  int forecast_day_line = 0;
};
// Their warnings, in the order file.cio's reader gives them:
//   "<file> line <n>: the first year of the forecast <v> is negative; the run makes no forecast"
//   (the same for the first day), "<file> line <n>: the first day of the forecast <v> is beyond
//   day 366; no day of the run reaches it", then the time step's "<file> line <n>: the rainfall
//   time step of <v> minutes gives fewer than 24 steps a day; ..." or "... does not divide the
//   day's 1440 minutes; ...".
std::vector<std::string> file_cio_warnings(const InputFile& cio, const FileCioWarned& v);

// Each warning of a list in the form of warnings_given as "vorn2003: warning: <text>".
void write_warnings(std::FILE* err, std::string_view warnings);

// Takes the first warning of `rest`, a list in the form of warnings_given, off it into `piece`,
// without its line end; false when rest is empty. A last warning without a line end is taken
// whole. Allocates nothing and makes no call: the handler of a floating-point trap walks the
// warnings given with it.
bool take_warning(std::string_view& rest, std::string_view& piece) noexcept;

// One optional free-format value: false at the end of the file. A value that cannot be
// read leaves v unchanged (so its default applies) and is reported on input.std, so that a
// typing error does not pass unseen behind the default; reading goes on with the next line.
bool read_optional_value(ModelState& s, InputFile& f, float& v, std::string_view what);
bool read_optional_value(ModelState& s, InputFile& f, integer& v, std::string_view what);

// The same read, telling what became of the value: read into v, passed over as unreadable
// (v unchanged, reported), or not there at the end of the file.
enum class OptionalValue { read, unreadable, end_of_file };
OptionalValue read_optional(ModelState& s, InputFile& f, float& v, std::string_view what);
OptionalValue read_optional(ModelState& s, InputFile& f, integer& v, std::string_view what);

// One of a run of optional lines: where its value goes (nullptr: a line passed over as
// text, such as a heading), what a value that cannot be read is reported as, and the line
// it stood on once read (0 until then).
struct OptionalLine {
  float* value;
  const char* what;
  int line = 0;
};
// Reads the lines in order, each value as read_optional_value reads it, until the end of
// the file; sets the line of every line read.
void read_optional_lines(ModelState& s, InputFile& f, std::span<OptionalLine> lines);

// One warning that the positional file f ended before the last of the layout_lines lines
// its layout reads: a deleted line would otherwise shift every later value unseen. It names
// the line after the last one read, the first missing.
void warn_file_ends_early(ModelState& s, const InputFile& f, int layout_lines);

// Values that cannot be negative (a storage, depth, mass, concentration, rate), at `where`
// (file, line and columns). warn_if_negative keeps the value and reports a negative one on
// input.std with what becomes of it (`outcome`, e.g. "50 is used");
//   "<where>: <what> <v> is negative; <outcome>"
// refuse_negative stops the run on a negative one, `harm` saying what it would do at run time:
//   "<where>: <what> <v> is negative: <harm>"
void warn_if_negative(ModelState& s, real v, const Place& where, std::string_view what,
                      std::string_view outcome);
void refuse_negative(real v, const Place& where, std::string_view what, std::string_view harm);
// warn_if_negative at line `line` of f; a line of 0 (the value was not read) is not checked.
void warn_if_negative(ModelState& s, const InputFile& f, int line, real v, std::string_view what,
                      std::string_view outcome);
// The same refusal for a table of values of one file, each on its line (0: not read, not
// checked); the message is the read error "<file> line <n>: expected <what>, found "<v>"",
// `what` saying the range ("a depth of 0 or more (mm)").
struct NotNegative {
  real value;
  int line;
  const char* what;
};
void refuse_negatives(const InputFile& f, std::span<const NotNegative> values);

// A share of a mass or an amount of water (0 to 1): one above 1 would create mass or water at
// run time, and one below 0 negative mass or water; either stops the run:
//   "<where>: <what> <v> is outside 0 to 1: <harm>"
void refuse_outside_fraction(real v, const Place& where, std::string_view what,
                             std::string_view harm);

// Where a value can lie: lo to hi (an infinite bound is none), or the run stops; within that,
// basin_least to basin_most are the values some basin has, and outside them the value is kept
// and input.std says that no basin has it (infinite bounds: no such warning).
struct ValueRange {
  real lo = -std::numeric_limits<real>::infinity();
  real hi = std::numeric_limits<real>::infinity();
  real basin_least = -std::numeric_limits<real>::infinity();
  real basin_most = std::numeric_limits<real>::infinity();
};
// Checks v, at `where`, against r. Outside lo to hi the run stops, `harm` saying what the
// value would do at run time:
//   "<where>: <what> is <v>, outside <lo> to <hi>: <harm>"   (or "above <hi>" / "below <lo>")
// Outside basin_least to basin_most the value is kept, with a warning whose `beyond` says what
// no basin passes:
//   "<where>: <what> is <v>, outside <basin_least> to <basin_most>, beyond <beyond>; it is used
//   as given"   (or "above <basin_most>" / "below <basin_least>")
void check_range(ModelState& s, real v, const Place& where, std::string_view what,
                 const ValueRange& r, std::string_view harm, std::string_view beyond = {});

}  // namespace vorn
