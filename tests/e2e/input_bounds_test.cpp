// A value a reader accepts must not trap the run days later: the example basin given elevation
// bands whose second fraction is 99999999 (99999.999 with three implied decimals) ran until
// the routing overflowed (exit 3, naming no file). The subbasin reader now stops at once with
// exit 1, naming the file, the line, the band's columns, the value and the range.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/output_tables.hpp"
#include "tests/support/run_program.hpp"

namespace vorn {
namespace {

void replace_line(const std::string& file, int number, const std::string& text) {
  std::vector<std::string> lines = testing::read_lines(file);
  ASSERT_GE(static_cast<int>(lines.size()), number) << file;
  lines[static_cast<std::size_t>(number - 1)] = text;
  std::string joined;
  for (const std::string& l : lines) joined += l + "\n";
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(joined.data(), 1, joined.size(), out);
  std::fclose(out);
}

TEST(InputBounds, BandFractionBeyondTheSubbasinStopsTheRunNamingTheFile) {
  struct Case {
    const char* fractions;  // s0001.sub line 18
    int status;
    const char* message;  // on the error stream; empty: none
  };
  const Case cases[] = {
      {"   0.50099999999", 1,
       "vorn2003: s0001.sub line 18, columns 9-16, named on basin.fig line 6: the area "
       "fraction of band 2 is 1e+05, outside -1 to 1"},
      // The same bands covering the subbasin run to the end.
      {"   0.500   0.500", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fractions);
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    // Subbasin 1 in two bands at 250 and 350 m.
    replace_line("s0001.sub", 16, " 250.000 350.000");
    replace_line("s0001.sub", 18, c.fractions);
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, c.status) << r.err;
    if (*c.message == '\0') {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
}

}  // namespace
}  // namespace vorn
