// The floating-point environment of a run and the console/clock helpers.
#include "platform/system.hpp"

#include <fenv.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.hpp"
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

// The report a run registers writes the whole message in place of the plain one.
TEST(FloatingPointDeathTest, ARegisteredReportWritesTheMessage) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        static const char kPlace[] = " at the third step";
        fp_set_trap_report(
            [](const void* context, std::string_view error) {
              SignalText line;
              line.add("vorn2003: ").add(error).add(static_cast<const char*>(context));
              line.add("; the run is stopped\n").write();
            },
            kPlace);
        fp_set_run_environment();
        divide(3e38f, 1e-3f);
        std::exit(0);
      },
      ::testing::ExitedWithCode(3),
      ::testing::Eq("vorn2003: floating-point error: overflow at the third step; the run is "
                    "stopped\n"));
}

// Numbers as digits without a library call, each sign and magnitude; a text longer than the
// room goes out whole.
TEST(SignalText, WritesNumbersAndLongTexts) {
  struct Case {
    std::int64_t number;
    const char* text;
  };
  const Case cases[] = {{0, "0"},
                        {7, "7"},
                        {-7, "-7"},
                        {1994, "1994"},
                        {-2147483648LL, "-2147483648"},
                        {INT64_MAX, "9223372036854775807"},
                        {INT64_MIN, "-9223372036854775808"}};
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    SignalText line;
    line.add("[").add(c.number).add("]").write();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string("[") + c.text + "]");
  }
  const std::string long_text(3000, 'x');
  ::testing::internal::CaptureStderr();
  SignalText line;
  line.add("a").add(long_text).add(12).write();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "a" + long_text + "12");
}

TEST(LastInputRead, TheFileAndLineReadLastOpenOrClosed) {
  std::string_view name;
  int line = 0;
  {
    InputFile first("first.txt", "1\n2\n3\n", false);
    InputFile second("second.txt", "a\nb\n", false);
    std::string_view record;
    ASSERT_TRUE(first.next(record));
    ASSERT_TRUE(second.next(record));
    ASSERT_TRUE(first.next(record));
    ASSERT_TRUE(last_input_read(name, line));
    EXPECT_EQ(name, "first.txt");
    EXPECT_EQ(line, 2);
    ASSERT_TRUE(first.next(record));
    EXPECT_TRUE(last_input_read(name, line));
    EXPECT_EQ(line, 3);
  }
  // Closed: the name and line are kept (second.txt, closed first, is not the last read).
  ASSERT_TRUE(last_input_read(name, line));
  EXPECT_EQ(name, "first.txt");
  EXPECT_EQ(line, 3);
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
