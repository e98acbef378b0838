#pragma once
// Reading the model's text output the way a user's script would: the fixed-column tables by
// their column headings, and the labelled values of output.std. Nothing here uses the model's
// own code, so a test built on it checks the files, not the routines that wrote them.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace vorn::testing {

inline std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A number in a field: its last blank-separated token ("REACH    1" gives 1). A field of
// asterisks, a blank field or any text that is not wholly a number gives NaN.
inline double field_number(const std::string& field) {
  const auto end = field.find_last_not_of(' ');
  if (end == std::string::npos) return std::numeric_limits<double>::quiet_NaN();
  const auto begin = field.find_last_of(' ', end);
  const std::string token = field.substr(begin == std::string::npos ? 0 : begin + 1,
                                         end - (begin == std::string::npos ? 0 : begin + 1) + 1);
  char* stop = nullptr;
  const double v = std::strtod(token.c_str(), &stop);
  if (stop == token.c_str() || *stop != '\0') return std::numeric_limits<double>::quiet_NaN();
  return v;
}

// One table of an output file. Every field is right-aligned under its heading, so a column
// runs from the end of the heading before it to the end of its own heading; the headings
// are found in the given order on the heading line (some are written without a blank
// between them, such as "SA_STmm   DA_STmmSURQ_GENmm").
class OutputTable {
 public:
  OutputTable(const std::filesystem::path& path, const std::vector<std::string>& headings)
      : path_(path.filename().string()), names_(headings) {
    const std::vector<std::string> lines = read_lines(path);
    std::size_t h = 0;
    for (; h < lines.size(); ++h) {
      std::vector<std::size_t> ends;
      std::size_t from = 0;
      for (const std::string& name : headings) {
        const auto at = lines[h].find(name, from);
        if (at == std::string::npos) break;
        from = at + name.size();
        ends.push_back(from);
      }
      if (ends.size() == headings.size()) {
        ends_ = ends;
        break;
      }
    }
    if (ends_.empty()) {
      ADD_FAILURE() << path_ << ": no heading line with the expected column headings";
      return;
    }
    for (std::size_t i = h + 1; i < lines.size(); ++i) {
      if (lines[i].find_first_not_of(' ') == std::string::npos) continue;
      rows_.push_back(lines[i]);
    }
  }

  std::size_t rows() const { return rows_.size(); }
  // The text of column `name` on data row r (blanks kept).
  std::string text(std::size_t r, const std::string& name) const {
    const std::size_t c = column(name);
    const std::size_t begin = c == 0 ? 0 : ends_[c - 1];
    const std::string& line = rows_[r];
    if (begin >= line.size()) return "";
    return line.substr(begin, ends_[c] - begin);
  }
  // The value of column `name` on row r; a field that holds no number fails the test.
  double value(std::size_t r, const std::string& name) const {
    const double v = field_number(text(r, name));
    if (std::isnan(v))
      ADD_FAILURE() << path_ << ", data row " << r + 1 << ", column " << name << ": \""
                    << text(r, name) << "\" is not a number";
    return v;
  }

 private:
  std::size_t column(const std::string& name) const {
    for (std::size_t c = 0; c < names_.size(); ++c)
      if (names_[c] == name) return c;
    ADD_FAILURE() << path_ << ": no column " << name;
    return 0;
  }

  std::string path_;
  std::vector<std::string> names_;
  std::vector<std::size_t> ends_;
  std::vector<std::string> rows_;
};

// The number after `label` on the first line of `lines` that holds the label.
inline double labelled_value(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& line : lines) {
    const auto at = line.find(label);
    if (at == std::string::npos) continue;
    std::istringstream rest(line.substr(at + label.size()));
    double v = std::numeric_limits<double>::quiet_NaN();
    rest >> v;
    return v;
  }
  ADD_FAILURE() << "no line with \"" << label << "\"";
  return std::numeric_limits<double>::quiet_NaN();
}

// The number that opens the first line of `lines` holding `label`: input files give the value
// before "| label".
inline double leading_value(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& line : lines) {
    if (line.find(label) == std::string::npos) continue;
    std::istringstream in(line);
    double v = std::numeric_limits<double>::quiet_NaN();
    in >> v;
    if (in.fail()) ADD_FAILURE() << "no number before \"" << label << "\"";
    return v;
  }
  ADD_FAILURE() << "no line with \"" << label << "\"";
  return std::numeric_limits<double>::quiet_NaN();
}

// Every token in the files of `dir` that spells a NaN or an infinity (as the C and C++
// libraries print them, any case, any sign): "file:line: token" per finding.
inline std::vector<std::string> nonfinite_tokens(const std::filesystem::path& dir,
                                                 const std::vector<std::string>& names) {
  std::vector<std::string> found;
  for (const std::string& name : names) {
    const std::vector<std::string> lines = read_lines(dir / name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string lower = lines[i];
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (const char* word : {"nan", "inf"}) {
        for (auto at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
          // A number printed as NaN or Inf stands alone in its field, or right after a sign
          // or a digit-free field start; inside a word ("INFLOW", "FINAL") it is text.
          const bool word_before =
              at > 0 && std::isalpha(static_cast<unsigned char>(lower[at - 1]));
          const std::size_t after = at + 3;
          const bool word_after = after < lower.size() &&
                                  std::isalpha(static_cast<unsigned char>(lower[after])) &&
                                  lower.compare(at, 8, "infinity") != 0;
          if (!word_before && !word_after)
            found.push_back(name + ":" + std::to_string(i + 1) + ": " + lines[i]);
        }
      }
    }
  }
  return found;
}

}  // namespace vorn::testing
