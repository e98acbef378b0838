// Parameter-set records of the batch and search methods, and the limit their layout sets.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "calibration/batch.hpp"
#include "calibration/scoring.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

const Layout kRunField("(I5)");
const Layout kValueFields("(100E12.5)");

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

void check_set_records(InputFile& f, std::size_t values) {
  f.rewind();
  std::vector<double> set(values);
  integer label = 0;
  while (read_set_record(f, label, set)) {
  }
  f.rewind();
}

}  // namespace vorn
