// The floating-point environment of a run and the console/clock helpers.
#include <fenv.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.hpp"
#include "platform/system.hpp"
#include "tests/support/basin_fixture.hpp"

namespace vorn {
namespace {

// Restores the test process's environment after a test that changed it.
class FpEnvGuard {
 public:
  FpEnvGuard() { fegetenv(&env_); }
  ~FpEnvGuard() { fesetenv(&env_); }

 private:
  fenv_t env_;
};

float divide(float a, float b) {
  volatile float x = a;
  volatile float y = b;
  volatile float q = x / y;  // kept: the result is stored
  return q;
}

TEST(FloatingPointDeathTest, TrapsEndTheRunAfterFlushingTheFiles) {
  // Forked children share the parent's working directory, where the file must appear.
  GTEST_FLAG_SET(death_test_style, "fast");
  struct Case {
    const char* what;
    float a, b;
    const char* message;
  } cases[] = {
      {"division by zero", 1.0f, 0.0f, "division by zero"},
      {"invalid operation", 0.0f, 0.0f, "invalid operation"},
      {"overflow", 3e38f, 1e-3f, "overflow"},
  };
  for (const Case& c : cases) {
    testing::TempBasinDir dir;
    EXPECT_EXIT(
        {
          fp_set_run_environment();
          FileUnits units;
          units.open_write(2, "output.std").write_line("written before the trap");
          divide(c.a, c.b);
          units.close_all();
          std::exit(0);
        },
        ::testing::ExitedWithCode(3), c.message)
        << c.what;
    std::ifstream in(dir.path() / "output.std");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "written before the trap\n") << c.what;
  }
}

TEST(FloatingPoint, UnderflowGivesZeroAndIsRecorded) {
  FpEnvGuard guard;
  fp_set_run_environment();
  fp_clear_underflow();
  EXPECT_FALSE(fp_underflow_occurred());
  const float tiny = divide(1e-30f, 1e20f);
  EXPECT_EQ(tiny, 0.0f) << "flushed to zero, not a denormal";
  EXPECT_TRUE(fp_underflow_occurred());
  fedisableexcept(FE_ALL_EXCEPT);
}

TEST(Clock, LocalDateTimeIsPlausible) {
  const auto v = local_date_time();
  EXPECT_GE(v[0], 2024);
  EXPECT_GE(v[1], 1);
  EXPECT_LE(v[1], 12);
  EXPECT_GE(v[2], 1);
  EXPECT_LE(v[2], 31);
  EXPECT_LE(v[4], 23);
  EXPECT_LE(v[5], 59);
  EXPECT_LE(v[6], 60);
}

}  // namespace
}  // namespace vorn
