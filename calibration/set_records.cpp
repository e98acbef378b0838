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

// Whether every record of f after the one last read is blank; f stays where it is.
bool only_blanks_follow(const InputFile& f) {
  const InputFile::Image& image = *f.image();
  for (auto k = static_cast<std::size_t>(f.line_number()); k < image.starts.size(); ++k)
    if (!blank(std::string_view(image.contents)
                   .substr(image.starts[k], image.ends[k] - image.starts[k])))
      return false;
  return true;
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
        std::to_string(limit) + ": the parameter-set records of " + std::string(method) +
        " hold " + std::to_string(limit) + " change values");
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

void read_record_values(const InputFile& f, std::string_view rec, std::span<double> values,
                        const RecordValues& kind, LastField last, std::string_view source) {
  const FixedRecord fields(f, rec);
  // The record ends with its last character that is not a blank; blanks after it hold nothing.
  const std::size_t end = rec.find_last_not_of(" \t") + 1;  // 0 for a blank record
  auto wrong_count = [&](std::size_t found) {
    fatal(at_line(f, f.line_number()) + ": expected " + std::to_string(values.size()) + " " +
          std::string(kind.plural) + " after the run number (E12.5 each, from column 6), one per " +
          std::string(kind.one_per) + ", found " + std::to_string(found) + ": " +
          std::string(source));
  };
  for (std::size_t j = 0; j < values.size(); ++j) {
    const int col = 6 + 12 * static_cast<int>(j);
    std::string_view field = fields.field(col, 12);
    if (field.find_first_not_of(" \t") == std::string_view::npos) wrong_count(j);
    const std::size_t start = static_cast<std::size_t>(col - 1);
    if (start + 12 > end) {
      // The record ends inside this field, after a character of it.
      if (last == LastField::whole)
        fatal(at_columns(f, f.line_number(), col, 12) + ": " + std::string(kind.names.value) + " " +
              std::to_string(j + 1) + " of " + std::string(kind.names.record) +
              " is cut off: the record ends after " + std::to_string(end - start) +
              " of the field's 12 columns (\"" + std::string(field.substr(0, end - start)) +
              "\"), expected a whole E12.5 field: " + std::string(source));
      field = field.substr(0, end - start);
    }
    if (!parse_fixed_real(field, 5, values[j]))
      fatal(at_columns(f, f.line_number(), col, 12) + ": expected " +
            std::string(kind.names.value) + " " + std::to_string(j + 1) + " of " +
            std::string(kind.names.record) + " (E12.5), found \"" + std::string(field) +
            "\": " + std::string(source));
  }
  const std::size_t whole = 5 + 12 * values.size();
  if (end > whole) wrong_count(values.size() + (end - whole + 11) / 12);
}

std::string parameter_sets_source(integer method, std::string_view file) {
  return method_title(method) + " reruns the parameter sets of " + std::string(file);
}

bool read_parameter_set(InputFile& f, integer& label, std::span<double> values,
                        std::string_view parameter_file, std::string_view source) {
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok) return false;
  if (blank(rec) && only_blanks_follow(f)) {
    while (f.next(rec)) {
    }
    return false;
  }
  const FixedRecord fields(f, rec);
  if (!fields.try_int_field(1, 5, label))
    fatal(at_columns(f, f.line_number(), 1, 5) +
          ": expected the number of the parameter set (I5), found \"" +
          std::string(fields.field(1, 5)) + "\": " + std::string(source));
  const std::string one_per = "parameter line of " + std::string(parameter_file);
  read_record_values(f, rec, values, {{}, "change values", one_per}, LastField::padded, source);
  return true;
}

void check_set_records(InputFile& f, std::size_t values, std::string_view parameter_file,
                       std::string_view source) {
  f.rewind();
  std::vector<double> set(values);
  integer label = 0;
  while (read_parameter_set(f, label, set, parameter_file, source)) {
  }
  f.rewind();
}

}  // namespace vorn
