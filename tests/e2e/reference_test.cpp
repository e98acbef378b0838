// The example basin and three reference basins run by the built program: every file a run
// writes must equal its reference in tests/reference/<basin>/expected byte for byte, except
// for the date and time of the run on the title lines. The references are rebuilt with
// tests/reference/update.sh, deliberately and in the commit that changes the outputs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/basin_fixture.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// A title line carries the run's date in columns 105-114 and its time in columns 120-127,
// ending the line; update.sh writes this mark in their place in the references.
constexpr std::size_t kDateColumn = 104;
constexpr std::string_view kDateMark = "MM/DD/YYYY     hh:mm:ss";

// Month, day, year, then hour, minute and second, as a title line prints them.
bool is_run_date(std::string_view t) {
  constexpr std::string_view shape = "#9/#9/9999     #9:#9:#9";
  if (t.size() != shape.size()) return false;
  for (std::size_t k = 0; k < t.size(); ++k) {
    const char c = t[k], want = shape[k];
    const bool digit = c >= '0' && c <= '9';
    if (want == '9' ? !digit : want == '#' ? !(digit || c == ' ') : c != want) return false;
  }
  return true;
}

bool same_line(std::string_view expected, std::string_view actual) {
  if (expected == actual) return true;
  return expected.size() == kDateColumn + kDateMark.size() && actual.size() == expected.size() &&
         expected.substr(kDateColumn) == kDateMark && is_run_date(actual.substr(kDateColumn)) &&
         expected.substr(0, kDateColumn) == actual.substr(0, kDateColumn);
}

// The lines of a text; a text ending in a newline ends with an empty piece, so that a
// missing last newline is a difference too.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// "" when the texts agree; otherwise the file, the number of the first differing line and
// both lines, and how many lines differ.
std::string first_difference(const std::string& name, std::string_view expected,
                             std::string_view actual) {
  const std::vector<std::string_view> e = split_lines(expected), a = split_lines(actual);
  const std::size_t n = std::max(e.size(), a.size());
  std::size_t first = n, differing = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const bool same = k < e.size() && k < a.size() && same_line(e[k], a[k]);
    if (same) continue;
    ++differing;
    first = std::min(first, k);
  }
  if (differing == 0) return "";
  const auto shown = [](const std::vector<std::string_view>& lines, std::size_t k) {
    return k < lines.size() ? "\"" + std::string(lines[k]) + "\"" : std::string("(end of file)");
  };
  return name + " line " + std::to_string(first + 1) + " (" + std::to_string(differing) +
         " lines differ)\n  expected: " + shown(e, first) + "\n  found:    " + shown(a, first);
}

TEST(ReferenceCompare, IgnoresOnlyTheRunDateAndTimeOfMarkedTitleLines) {
  const std::string title = "    VORN" + std::string(96, ' ');
  const std::string marked = "1\n" + title + std::string(kDateMark) + "\n\n  1.000\n";
  struct Case {
    const char* what;
    std::string expected, actual;
    std::string difference;  // "" when the texts count as equal
  };
  const Case cases[] = {
      {"a date and time with blanks before single digits", marked,
       "1\n" + title + " 3/ 7/2026      9: 5: 3\n\n  1.000\n", ""},
      {"a two-digit date and time", marked, "1\n" + title + "12/31/2025     23:59:59\n\n  1.000\n",
       ""},
      {"a changed title", marked,
       "1\n    VORX" + std::string(96, ' ') + "12/31/2025     23:59:59\n\n  1.000\n",
       "f line 2 (1 lines differ)"},
      {"letters where the time stands", marked,
       "1\n" + title + "12/31/2025     ab:cd:ef\n\n  1.000\n", "f line 2 (1 lines differ)"},
      {"a date where the reference has none", "1\n" + title + "12/31/2025     23:59:59\n",
       "1\n" + title + "12/31/2025     23:59:58\n", "f line 2 (1 lines differ)"},
      {"a changed value", marked, "1\n" + title + "12/31/2025     23:59:59\n\n  1.001\n",
       "f line 4 (1 lines differ)\n  expected: \"  1.000\"\n  found:    \"  1.001\""},
      {"a line too many", "a\nb\n", "a\nb\nc\n",
       "f line 3 (2 lines differ)\n  expected: \"\"\n  found:    \"c\""},
      {"a line too few", "a\nb\nc\n", "a\n",
       "f line 2 (3 lines differ)\n  expected: \"b\"\n  found:    \"\""},
      {"no newline after the last line", "a\nb\n", "a\nb",
       "f line 3 (1 lines differ)\n  expected: \"\"\n  found:    (end of file)"},
      {"a trailing blank", "a\nb\n", "a\nb \n", "f line 2 (1 lines differ)"},
  };
  for (const Case& c : cases) {
    const std::string found = first_difference("f", c.expected, c.actual);
    if (c.difference.empty())
      EXPECT_EQ(found, "") << c.what;
    else
      EXPECT_EQ(found.substr(0, c.difference.size()), c.difference) << c.what << "\n" << found;
  }
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> file_names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) names.insert(entry.path().filename().string());
  return names;
}

struct Basin {
  const char* name;
  fs::path input;
};

fs::path reference_dir(const std::string& name = "") {
  return fs::path(VORN_SOURCE_DIR) / "tests" / "reference" / name;
}

class ReferenceOutputs : public ::testing::TestWithParam<Basin> {};

TEST_P(ReferenceOutputs, EveryFileTheRunWritesEqualsItsReference) {
  const Basin& basin = GetParam();
  const fs::path expected_dir = reference_dir(basin.name) / "expected";
  ASSERT_TRUE(fs::is_directory(basin.input)) << basin.input;
  ASSERT_TRUE(fs::is_directory(expected_dir)) << expected_dir;

  testing::TempBasinDir dir;
  fs::copy(basin.input, dir.path(), fs::copy_options::recursive);
  const std::set<std::string> inputs = file_names(dir.path());
  // Console and error stream beside the run's directory, not among its outputs.
  const std::string errors = dir.path().string() + ".errors";
  const std::string cmd = std::string("'") + VORN_BINARY + "' </dev/null >/dev/null 2>'" + errors + "'";
  const int raw = std::system(cmd.c_str());
  const std::string error_text = read_file(errors);
  fs::remove(errors);
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << basin.name << ": " << error_text;

  std::set<std::string> written;
  for (const std::string& name : file_names(dir.path()))
    if (inputs.count(name) == 0) written.insert(name);
  const std::set<std::string> expected = file_names(expected_dir);
  for (const std::string& name : written)
    if (expected.count(name) == 0)
      ADD_FAILURE() << basin.name << ": the run wrote " << name << ", which has no reference";
  for (const std::string& name : expected) {
    if (written.count(name) == 0) {
      ADD_FAILURE() << basin.name << ": the run wrote no " << name;
      continue;
    }
    const std::string difference = first_difference(
        name, read_file(expected_dir / name), read_file(dir.path() / name));
    if (!difference.empty()) ADD_FAILURE() << basin.name << ": " << difference;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Basins, ReferenceOutputs,
    ::testing::Values(Basin{"example", fs::path(VORN_SOURCE_DIR) / "examples" / "basin"},
                      Basin{"ponds", reference_dir("ponds") / "input"},
                      Basin{"measured", reference_dir("measured") / "input"},
                      Basin{"quality", reference_dir("quality") / "input"}),
    [](const ::testing::TestParamInfo<Basin>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn
