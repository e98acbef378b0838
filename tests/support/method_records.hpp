#pragma once
// The records a calibration method writes, read back by tests: parameter-set and run records
// "(I5,100E12.5)", dated point and extremes lines, and the runs the console announced.
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/input_std.hpp"

namespace vorn::testing {

// A parameter-set line "(I5,100E12.5)" as a user writes one: its number, then its values.
inline std::string set_line(int number, const std::vector<double>& set) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5d", number);
  std::string line = buf;
  for (double v : set) {
    std::snprintf(buf, sizeof buf, "%12.5f", v);
    line += buf;
  }
  return line + "\n";
}

// A record's number (I5), then after `leading` I5 fields its values (E12.5 each).
struct RunRecord {
  int number = 0;
  std::vector<double> values;
  std::string text;  // the values' columns as written
};
inline RunRecord run_record(const std::string& line, std::size_t leading = 1) {
  RunRecord r;
  r.number = std::stoi(line.substr(0, 5));
  const std::size_t first = 5 * leading;
  r.text = line.substr(first);
  for (std::size_t at = first; at + 12 <= line.size(); at += 12)
    r.values.push_back(std::stod(line.substr(at, 12)));
  return r;
}
inline std::vector<RunRecord> run_records(const std::string& name, std::size_t leading = 1) {
  std::vector<RunRecord> records;
  for (const std::string& line : file_lines(name)) records.push_back(run_record(line, leading));
  return records;
}

// A daily point record or an extremes line: year (columns 2-5), day (8-10), hour (12-13,
// blank for 0) and the values from column 14, each `width` wide (E11.3 or E10.3).
struct DatedValues {
  int year = 0, day = 0, hour = 0;
  std::vector<double> values;
};
inline DatedValues dated_values(const std::string& line, std::size_t width = 11) {
  DatedValues d;
  d.year = std::stoi(line.substr(1, 4));
  d.day = std::stoi(line.substr(7, 3));
  const std::string hour = line.substr(11, 2);
  d.hour = hour == "  " ? 0 : std::stoi(hour);
  for (std::size_t at = 13; at + width <= line.size(); at += width)
    d.values.push_back(std::stod(line.substr(at, width)));
  return d;
}
inline std::vector<DatedValues> dated_file(const std::string& text, std::size_t width = 11) {
  std::vector<DatedValues> records;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    records.push_back(dated_values(text.substr(start, end - start), width));
  return records;
}

// The runs the console announced with its "simulation" lines, in order.
inline std::vector<int> runs_shown(const std::string& console) {
  static const std::regex line(" simulation +(-?[0-9]+)\n");
  std::vector<int> runs;
  for (auto it = std::sregex_iterator(console.begin(), console.end(), line);
       it != std::sregex_iterator(); ++it)
    runs.push_back(std::stoi((*it)[1]));
  return runs;
}

}  // namespace vorn::testing
