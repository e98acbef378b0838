// How the program ends: every stop but a normal one exits non-zero with one line naming
// the failure, after the output files have been written out; nothing ends in a crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/run.hpp"
#include "platform/fatal.hpp"
#include "platform/system.hpp"
#include "tests/support/basin_fixture.hpp"

namespace vorn {
namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

Outcome run(void (*body)(ModelState&)) {
  ModelState s;
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* err = open_memstream(&text, &size);
  Outcome o;
  o.status = run_guarded(s, body, err);
  std::fclose(err);
  o.err.assign(text, size);
  std::free(text);
  return o;
}

std::string file_text(const char* name) {
  std::ifstream in(name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A buffered output file, and one on a device that refuses every write.
void open_outputs(ModelState& s) {
  s.units.open_write(1, "kept.txt").write_line("written before the stop");
  s.units.open_write(2, "/dev/full").write_line("never fits");
}

TEST(RunGuard, EndsOfTheRun) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  struct Case {
    const char* what;
    void (*body)(ModelState&);
    int status;
    const char* in_err;  // nullptr: nothing on the error stream
    bool kept_written;
  } cases[] = {
      {"normal end",
       [](ModelState& s) {
         s.units.open_write(1, "kept.txt").write_line("written before the stop");
       },
       0, nullptr, true},
      {"input error",
       [](ModelState& s) {
         open_outputs(s);
         fatal("basin.fig line 3: expected a command line, found the end of the file");
       },
       1, "vorn2003: basin.fig line 3: expected a command line", true},
      {"a file that cannot be written when the files close", [](ModelState& s) { open_outputs(s); },
       1, "/dev/full: cannot write file", true},
      {"internal error",
       [](ModelState& s) {
         open_outputs(s);
         throw std::logic_error("no such thing");
       },
       2, "vorn2003: internal error: no such thing", true},
      {"underflow before a stop",
       [](ModelState&) {
         volatile float tiny = 1e-30f;
         volatile float product = tiny * tiny;
         (void)product;
         fatal("stop");
       },
       1, "underflow", false},
  };
  for (const Case& c : cases) {
    testing::TempBasinDir dir;
    fp_clear_underflow();
    const Outcome o = run(c.body);
    EXPECT_EQ(o.status, c.status) << c.what << ": " << o.err;
    if (c.in_err == nullptr)
      EXPECT_EQ(o.err, "") << c.what;
    else
      EXPECT_NE(o.err.find(c.in_err), std::string::npos) << c.what << ": " << o.err;
    if (c.kept_written) EXPECT_EQ(file_text("kept.txt"), "written before the stop\n") << c.what;
  }
}

}  // namespace
}  // namespace vorn
