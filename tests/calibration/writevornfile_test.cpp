// The rewriting batch: drawn parameter sets, one model run and one series file per run, and
// its refusals of missing controls and of series file names outside the working directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"
#include "calibration/unreached.hpp"
#include "tests/calibration/scoring_fixture.hpp"
#include "tests/support/calibration_state.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/method_records.hpp"
#include "tests/support/observation_point.hpp"

namespace vorn {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// The surface runoff lag drawn within 1 to 5, and a second entry of equal bounds 2.
const char* const kBatchin =
    "title\n"
    "   1.00000   5.00000   33    1    0SURLAG\n"
    "   2.00000   2.00000   33    1    0SURLAG\n";

class SeriesFileTest : public testing::ScoringTest {};

// The nitrate of 9.0 in column 5 must not appear in the output. Each point record becomes one line
// of year, day, flow and sediment, the two values in 10 characters with three significant digits,
// so that 1.5 is written 0.150E+01.
TEST_F(SeriesFileTest, DateFlowAndSedimentOfEveryRecordOfPointOne) {
  point(testing::kDailyPoint,
        {testing::series_record(2003, 1, -1, {{1, 1.5}, {2, 0.2}, {5, 9.0}}),
         testing::series_record(2003, 2, -1, {{1, 12.0}, {2, 0.0}})});
  s->units.open_write(kMonteCarloUnit, "series");
  writevornfile(*s);
  // Closed before it is read back, so that every line written is in the file.
  s->units.close(kMonteCarloUnit);
  EXPECT_EQ(testing::file_lines(dir.path() / "series"),
            (Lines{" 2003    1 0.150E+01 0.200E+00", " 2003    2 0.120E+02 0.000E+00"}));
}

// The controls of the batch in the calibration basin, whose runs are never reached here.
class RewritingBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_ = testing::calibration_state();
    // Both files are present but empty, so that a stop names the control a test leaves out or
    // spoils.
    dir_.write("objmet.dat", "");
    dir_.write("responsmet.dat", "");
  }
  // Runs the batch up to its stop and returns the message. The captured output must show no model
  // run, so a refusal has to come before the first one.
  std::string stop() {
    ::testing::internal::CaptureStdout();
    const std::string message = testing::fatal_message([&] { writevornfilemain(*s_); });
    EXPECT_EQ(testing::runs_shown(::testing::internal::GetCapturedStdout()).size(), 0u);
    return message;
  }
  testing::TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(RewritingBatchTest, MissingControlFilesStopNamingThem) {
  dir_.write("vornfilenames.prn", "run1\n");
  dir_.write("mcin.dat", "      1969         1         1\n");
  std::string message = stop();
  EXPECT_NE(message.find("batchin.dat: cannot open file"), std::string::npos) << message;

  // The stopped batch may leave these units open; closing them lets the next call read the files
  // as they now stand.
  for (UnitId u : {kChangeparUnit, kObjmetUnit, kResponsmetUnit, kSeriesNamesUnit})
    s_->units.close(u);
  dir_.write("batchin.dat", kBatchin);
  fs::remove("mcin.dat");
  message = stop();
  EXPECT_NE(message.find("mcin.dat: cannot open file"), std::string::npos) << message;

  for (UnitId u : {kChangeparUnit, kObjmetUnit, kResponsmetUnit, kSeriesNamesUnit})
    s_->units.close(u);
  // An empty file opens, so the stop comes from reading its first line.
  dir_.write("mcin.dat", "");
  message = stop();
  EXPECT_NE(message.find("mcin.dat line 1: expected the seed, the first and the last run number"),
            std::string::npos)
      << message;
}

// First run 11 and last run 10 make an empty range, which is no error: batchpar.dat is created but
// stays empty, and the series file named for a run is not opened.
TEST_F(RewritingBatchTest, NoRunWhenTheFirstRunIsAfterTheLast) {
  dir_.write("batchin.dat", kBatchin);
  dir_.write("mcin.dat", "      1969        11        10\n");
  dir_.write("vornfilenames.prn", "run1\n");
  ::testing::internal::CaptureStdout();
  writevornfilemain(*s_);
  EXPECT_EQ(testing::runs_shown(::testing::internal::GetCapturedStdout()).size(), 0u);
  EXPECT_EQ(fs::file_size("batchpar.dat"), 0u);
  EXPECT_FALSE(fs::exists("run1"));
}

TEST_F(RewritingBatchTest, SeriesFileNamesOutsideTheWorkingDirectoryStop) {
  dir_.write("batchin.dat", kBatchin);
  dir_.write("mcin.dat", "      1969         1         1\n");
  const fs::path outside = dir_.path().parent_path() / "x";
  // The parent directory may already hold an x, so the test compares before and after instead of
  // expecting none.
  const bool there_before = fs::exists(outside);
  for (const std::string name : {"../x", "/x", "a\\b", ".", "..", "   "}) {
    SCOPED_TRACE(name);
    for (UnitId u : {kChangeparUnit, kObjmetUnit, kResponsmetUnit, kSeriesNamesUnit})
      s_->units.close(u);
    dir_.write("vornfilenames.prn", name + "\n");
    const std::string message = stop();
    EXPECT_NE(message.find("vornfilenames.prn line 1: series file name"), std::string::npos)
        << message;
    EXPECT_NE(message.find("expected a plain file name"), std::string::npos) << message;
  }
  EXPECT_EQ(fs::exists(outside), there_before);
  EXPECT_FALSE(fs::exists("x"));
}

TEST(RewritingBatch, OneDrawnSetAndOneSeriesFilePerRun) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  testing::set_cio_line(11, 20);  // a short run
  testing::add_observation_point(dir);
  ModelState s;
  ::testing::internal::CaptureStdout();
  // The batch works on the state this plain run leaves. Its output is captured too, yet the count
  // below is 2, the batch's runs alone.
  vorn_main(s);
  dir.write("batchin.dat", kBatchin);
  dir.write("mcin.dat", "      1969         1         2\n");
  // The blanks after run1 are not part of the name: the file is read back below as run1.
  dir.write("vornfilenames.prn", "run1   \nrun2\n");
  dir.write("objmet.dat", "  1  1  0  1   1.000\n");
  dir.write("responsmet.dat", "");
  writevornfilemain(s);
  EXPECT_EQ(testing::runs_shown(::testing::internal::GetCapturedStdout()).size(), 2u);

  // The draws of the generator from 1969 (69069 x + 1 mod 2^32, floor(x / 256) / 2^24):
  // 0.0316642, 0.0171794, 0.566645, 0.635098; the entry of equal bounds takes 2 each time.
  EXPECT_EQ(testing::file_lines("batchpar.dat"),
            (Lines{"    1 0.11267E+01 0.20000E+01", "    2 0.32666E+01 0.20000E+01"}));
  const Lines point = testing::file_lines("autocal1.out");
  ASSERT_GT(point.size(), 0u);
  const Lines run1 = testing::file_lines("run1");
  const Lines run2 = testing::file_lines("run2");
  // autocal1.out holds the last run only, so run1 can be compared by its number of records but not
  // by its values.
  EXPECT_EQ(run1.size(), point.size());
  ASSERT_EQ(run2.size(), point.size());
  // The last file is the series of the last run: its date, flow and sediment.
  for (std::size_t i = 0; i < point.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(point[i].size(), 35u);
    // The expectation above does not end the test, and substr throws when it starts past the end
    // of a short line.
    if (point[i].size() < 35u) continue;
    EXPECT_EQ(run2[i].substr(0, 10), point[i].substr(0, 10));
    // In the point file the hour stands between date and flow, so flow starts at 13 in fields of
    // 11, against 10 in fields of 10 here. Both hold the same three digits, hence the exact
    // comparison.
    EXPECT_DOUBLE_EQ(std::stod(run2[i].substr(10, 10)), std::stod(point[i].substr(13, 11)));
    EXPECT_DOUBLE_EQ(std::stod(run2[i].substr(20, 10)), std::stod(point[i].substr(24, 11)));
  }
  // One objective entry gives a line per run; with no response entries senspar.out stays empty.
  EXPECT_EQ(testing::file_lines("batchobjf.out").size(), 2u);
  EXPECT_EQ(fs::file_size("senspar.out"), 0u);
}

}  // namespace
}  // namespace vorn
