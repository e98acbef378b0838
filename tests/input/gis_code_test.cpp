// The GIS code of a subbasin command (columns 47-55 of its line) is only printed, in 8
// columns of the subbasin, reach, HRU and hydrograph tables: a code that does not fit them
// is kept, and input.std names the line, the columns and the code.
#include <gtest/gtest.h>

#include <string>

#include "state/model_state.hpp"
#include "tests/input/subhru_support.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;
using testing::subhru::input_std_text;

TEST(GisCode, CodesTheTablesCannotPrintAreKeptWithAWarning) {
  struct Case {
    const char* code;  // basin.fig line 5, columns 47-55: subbasin 1
    integer stored;
    bool warned;
  };
  const Case cases[] = {
      {"999999999", 999999999, true},  // nine digits: the largest the field holds
      {"100000000", 100000000, true}, {" 99999999", 99999999, false},
      {" -9999999", -9999999, false}, {"-10000000", -10000000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TempBasinDir dir;
    testing::copy_example_basin(dir);
    std::vector<std::string> fig = testing::subhru::file_lines("basin.fig");
    std::string& line = fig[4];
    line.resize(55, ' ');
    line.replace(46, 9, c.code);
    testing::subhru::edit_line("basin.fig", 5, line);
    ModelState s;
    testing::start_up(s, testing::StartUp::configuration);
    EXPECT_EQ(s.sub_gis_code(1), c.stored);
    EXPECT_EQ(s.hru_gis_code(s.sub_first_hru(1)), c.stored);
    const std::string warning =
        " WARNING: basin.fig line 5, columns 47-55, named on file.cio "
        "line 7: the GIS code " +
        std::to_string(c.stored) +
        " of subbasin 1 does not fit the 8 columns the output tables "
        "print it in (-9999999 to 99999999); they show asterisks "
        "instead\n";
    const std::string said = input_std_text(s);
    EXPECT_EQ(said.find(warning) != std::string::npos, c.warned) << said;
    EXPECT_EQ(said.find("GIS code") != std::string::npos, c.warned) << said;
  }
}

}  // namespace
}  // namespace vorn
