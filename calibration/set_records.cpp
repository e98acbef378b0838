// Parameter-set records of the batch and search methods, and the limit their layout sets; the
// values of the run records as the methods read them back.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "calibration/batch.hpp"
#include "calibration/scoring.hpp"
#include "input/method_files.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

const Layout kRunField("(I5)");
const Layout kValueFields("(100E12.5)");

bool blank(std::string_view rec) { return rec.find_first_not_of(" \t") == std::string_view::npos; }

// The line (1-based) of the first record of f after the one last read that is not blank; 0 when
// only blanks follow. f stays where it is.
int next_filled_line(const InputFile& f) {
  const InputFile::Image& image = *f.image();
  for (auto k = static_cast<std::size_t>(f.line_number()); k < image.starts.size(); ++k)
    if (!blank(std::string_view(image.contents)
                   .substr(image.starts[k], image.ends[k] - image.starts[k])))
      return static_cast<int>(k) + 1;
  return 0;
}

// Whether the record last read from f is the file's last and the file ends without a line end
// after it: a file cut there may have lost the end of that record.
bool cut_by_end_of_file(const InputFile& f) {
  const InputFile::Image& image = *f.image();
  if (static_cast<std::size_t>(f.line_number()) != image.starts.size()) return false;
  const char last = image.contents.empty() ? '\n' : image.contents.back();
  return last != '\n' && last != '\r';
}

bool digit(char c) { return c >= '0' && c <= '9'; }
bool exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
bool sign(char c) { return c == '+' || c == '-'; }

// Whether one number goes on from column `col` of rec into column col + 1. A sign opens the
// next number ("...E+01-0.5..." is the layout's own), except after an exponent letter.
bool number_runs_on(std::string_view rec, std::size_t col) {
  if (col == 0 || col >= rec.size()) return false;
  const char left = rec[col - 1];
  const char right = rec[col];
  const bool in_number = digit(left) || left == '.' || exponent_letter(left) || sign(left);
  const bool goes_on = digit(right) || right == '.' || exponent_letter(right) ||
                       (sign(right) && exponent_letter(left));
  return in_number && goes_on;
}

}  // namespace

std::string extremes_name(bool maxima, integer k) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%02d", maxima ? "mx" : "mn", static_cast<int>(k));
  return name;
}

void require_parameter_limit(integer count, integer limit, std::string_view method) {
  if (count <= limit) return;
  fatal("changepar.dat: " + std::to_string(count) + " parameter lines, expected at most " +
        std::to_string(limit) + ": the parameter-set records of " + std::string(method) + " hold " +
        std::to_string(limit) + " change values");
}

void write_set_record(OutputFile& out, integer run, std::span<const double> values) {
  // The layout's 100 values make one line; a longer set still stays on its line, so that a
  // record is always one line of the file.
  std::string line;
  const LayoutItem run_item(run);
  kRunField.format(line, std::span<const LayoutItem>(&run_item, 1));
  line.pop_back();
  for (std::size_t first = 0; first < values.size(); first += kSetRecordValues) {
    const std::size_t n = std::min<std::size_t>(kSetRecordValues, values.size() - first);
    const LayoutItem chunk(values.subspan(first, n));
    kValueFields.format(line, std::span<const LayoutItem>(&chunk, 1));
    line.pop_back();
  }
  out.write_line(line);
}

bool read_set_record(InputFile& f, integer& label, std::span<double> values,
                     SetRecordValues names) {
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok) return false;
  const FixedRecord fr(f, rec);
  if (!fr.try_int_field(1, 5, label))
    fatal(at_columns(f, f.line_number(), 1, 5) + ": expected the number of " +
          std::string(names.record) + " (I5), found \"" + std::string(fr.field(1, 5)) + "\"");
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int col = 6 + 12 * static_cast<int>(i);
    const std::string_view field = fr.field(col, 12);
    if (!parse_fixed_real(field, 5, values[i]))
      fatal(at_columns(f, f.line_number(), col, 12) + ": expected " + std::string(names.value) +
            " " + std::to_string(i + 1) + " of " + std::string(names.record) +
            " (E12.5), found \"" + std::string(field) + "\"");
  }
  return true;
}

namespace {

std::string columns(std::size_t first, std::size_t width) {
  return "columns " + std::to_string(first) + "-" + std::to_string(first + width - 1);
}

// "change value 3" for the field of index 2.
std::string value_name(const RecordValues& kind, std::size_t j) {
  return std::string(kind.names.value) + " " + std::to_string(j + 1);
}

// "1 change value", "2 change values"
std::string counted_values(const RecordValues& kind, std::size_t count) {
  return std::to_string(count) + " " + std::string(count == 1 ? kind.names.value : kind.plural);
}

// A number that runs on across the boundary of two fields reads as two other values (one
// typed a column off splits into two): stops on the first such boundary of rec, naming the
// line, the two columns on either side and both fields. The boundaries are those after the
// run number and after each of the `count` values, the last one's included.
void refuse_run_on(const InputFile& f, std::string_view rec, std::size_t count,
                   const RecordValues& kind, std::string_view source) {
  for (std::size_t j = 0; j <= count; ++j) {
    const std::size_t boundary = 5 + 12 * j;  // the last column of the field before it
    if (!number_runs_on(rec, boundary)) continue;
    const std::size_t end = rec.find_last_not_of(" \t") + 1;
    const std::size_t before_start = j == 0 ? 1 : boundary - 11;
    const std::string before =
        j == 0 ? "the run number (" + columns(1, 5) + ")"
               : value_name(kind, j - 1) + " (" + columns(before_start, 12) + ")";
    const std::string after =
        j == count ? std::string("the columns after the ") + (count == 1 ? "" : "last of the ") +
                         counted_values(kind, count) + " (from column " +
                         std::to_string(boundary + 1) + ")"
                   : value_name(kind, j) + " (" + columns(boundary + 1, 12) + ")";
    std::string_view after_text = rec.substr(boundary, j == count ? end - boundary : 12);
    after_text = after_text.substr(0, after_text.find_last_not_of(" \t") + 1);
    const FixedRecord fields(f, rec);
    fatal(at_columns(f, f.line_number(), static_cast<int>(boundary), 2) +
          ": a number runs across the boundary of " + before + " and " + after + " of " +
          std::string(kind.names.record) + ", found \"" +
          std::string(fields.field(static_cast<int>(before_start), j == 0 ? 5 : 12)) + "\" and \"" +
          std::string(after_text) +
          "\"; expected each value within its own columns (the run number in columns 1-5, then "
          "E12.5 each from column 6): " +
          std::string(source));
  }
}

}  // namespace

void read_record_values(const InputFile& f, std::string_view rec, std::span<double> values,
                        const RecordValues& kind, LastField last, std::string_view source) {
  const FixedRecord fields(f, rec);
  const int line = f.line_number();
  const std::size_t count = values.size();
  // The record ends with its last character that is not a blank; blanks after it hold nothing.
  const std::size_t end = rec.find_last_not_of(" \t") + 1;  // 0 for a blank record
  const std::size_t whole = 5 + 12 * count;
  const std::string record(kind.names.record);
  auto wrong_count = [&](std::size_t found) {
    fatal(at_line(f, line) + ": expected " + counted_values(kind, count) +
          " after the run number (E12.5" + (count == 1 ? "" : " each") +
          ", from column 6), one per " + std::string(kind.one_per) + ", found " +
          std::to_string(found) + ": " + std::string(source));
  };
  refuse_run_on(f, rec, count, kind, source);
  for (std::size_t j = 0; j < count; ++j) {
    const int col = 6 + 12 * static_cast<int>(j);
    std::string_view field = fields.field(col, 12);
    if (field.find_first_not_of(" \t") == std::string_view::npos) wrong_count(j);
    const std::size_t start = static_cast<std::size_t>(col - 1);
    if (start + 12 > end) {
      // The record ends inside this field, after a character of it.
      if (last == LastField::whole)
        fatal(at_columns(f, line, col, 12) + ": " + value_name(kind, j) + " of " + record +
              " is cut off: the record ends after " + std::to_string(end - start) +
              " of the field's 12 columns (\"" + std::string(field.substr(0, end - start)) +
              "\"), expected a whole E12.5 field: " + std::string(source));
      // A short last field is read as typed when its line is ended; the end of a file cut
      // inside it may have taken the rest of the number (its exponent, say).
      if (j + 1 == count && start + 12 > rec.size() && cut_by_end_of_file(f))
        fatal(at_columns(f, line, col, 12) + ": " + value_name(kind, j) + " of " + record +
              " ends the file without a line end after " + std::to_string(rec.size() - start) +
              " of the field's 12 columns (\"" + std::string(field) +
              "\"): a file cut there may have lost the rest of the number; expected the field "
              "written whole (E12.5) or the line ended: " +
              std::string(source));
      field = field.substr(0, end - start);
    }
    if (!parse_fixed_real(field, 5, values[j]))
      fatal(at_columns(f, line, col, 12) + ": expected " + value_name(kind, j) + " of " + record +
            " (E12.5), found \"" + std::string(field) + "\": " + std::string(source));
  }
  if (end > whole) wrong_count(count + (end - whole + 11) / 12);
}

std::string parameter_sets_source(integer method, std::string_view file) {
  return method_title(method) + " reruns the parameter sets of " + std::string(file);
}

namespace {

// What a line of a parameter-set file holds, for its messages.
std::string set_line_layout(std::size_t values, std::string_view parameter_file) {
  return "the run number in columns 1-5, then " +
         (values == 1
              ? std::string("1 change value of 12 columns (E12.5), for the one parameter line")
              : std::to_string(values) +
                    " change values of 12 columns each (E12.5), one per parameter line") +
         " of " + std::string(parameter_file);
}

}  // namespace

bool read_parameter_set(InputFile& f, integer& label, std::span<double> values,
                        std::string_view parameter_file, std::string_view source, LastField last) {
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok) return false;
  if (blank(rec)) {
    const int next = next_filled_line(f);
    if (next == 0) {
      while (f.next(rec)) {
      }
      return false;
    }
    // It would be rerun as a set of zeros.
    fatal(at_line(f, f.line_number()) + ": the line is blank, before the set of line " +
          std::to_string(next) + "; expected a parameter set on every line up to the last set (" +
          set_line_layout(values.size(), parameter_file) + "): " + std::string(source));
  }
  const FixedRecord fields(f, rec);
  if (!fields.try_int_field(1, 5, label))
    fatal(at_columns(f, f.line_number(), 1, 5) +
          ": expected the number of the parameter set (I5), found \"" +
          std::string(fields.field(1, 5)) + "\": " + std::string(source));
  const std::string one_per = "parameter line of " + std::string(parameter_file);
  read_record_values(f, rec, values, {{}, "change values", one_per}, last, source);
  return true;
}

void check_set_records(InputFile& f, std::size_t values, std::string_view parameter_file,
                       std::string_view source) {
  f.rewind();
  std::vector<double> set(values);
  integer label = 0;
  std::size_t sets = 0;
  while (read_parameter_set(f, label, set, parameter_file, source)) ++sets;
  // A batch of no set would end as completed without a run.
  if (sets == 0)
    fatal(file_label(f) + ": expected a parameter set on each line (" +
          set_line_layout(values, parameter_file) + "), found " +
          (f.record_count() == 0 ? "an empty file" : "blank lines only") + ": " +
          std::string(source));
  f.rewind();
}

}  // namespace vorn
