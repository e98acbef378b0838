// The calibration method of file.cio as a user starts it: after the normal run (none for
// method 4) the program counts the control files and starts the method, or stops naming a
// method it does not provide.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/twin_basin.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// The example basin to 20 January of its last year, with method `method`.
void example_with_method(const testing::TempBasinDir& dir, int method) {
  testing::copy_example_basin(dir);
  testing::set_cio_line(11, 20);
  testing::set_cio_line(testing::kMethodLine, method);
}

TEST(Methods, BatchMethodsOverEmptySetFilesRunNothing) {
  struct Case {
    int method;
    const char* set_file;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {4, "bestpar.out", " RERUN best parameter file...\n", ""},
      {5, "goodpar.out", " rerun good parameter sets...\n", " Batchruns completed!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    testing::TempBasinDir dir;
    example_with_method(dir, c.method);
    dir.write(c.set_file, "");
    const testing::RunResult r = testing::run_program();
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string closing = " Execution successfully completed \n";
    const std::size_t end = r.out.find(closing);
    ASSERT_NE(end, std::string::npos);
    const std::string method_part = r.out.substr(end + closing.size());
    EXPECT_EQ(method_part, std::string(c.before) +
                               "  ENTER THE BATCH RUN SUBROUTINE --- \n"
                               "  READING CHANGEPAR.DAT \n" +
                               c.after);
    // Method 4 replaces the normal run: no year was simulated.
    EXPECT_EQ(r.out.find(" Executing year ") == std::string::npos, c.method == 4);
    const auto report = testing::file_lines("fort.18011");
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[0], "          BATCH RUNS ");
    if (c.method == 5) {
      EXPECT_EQ(fs::file_size("minval.out"), 0u);
      EXPECT_EQ(fs::file_size("maxval.out"), 0u);
    }
  }
}

TEST(Methods, MethodSevenCountsAndDoesNothing) {
  testing::TempBasinDir dir;
  example_with_method(dir, 7);
  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string closing = "\n Execution successfully completed \n";
  ASSERT_GE(r.out.size(), closing.size());
  EXPECT_EQ(r.out.substr(r.out.size() - closing.size()), closing);
  EXPECT_FALSE(fs::exists("fort.18011"));
}

}  // namespace
}  // namespace vorn
