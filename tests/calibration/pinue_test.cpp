// Input-uncertainty runs: the control file "pinue.in" with its refusals, and the driver's
// paired runs and good-set runs over the draws (the draw itself: tests/input/pinuesamp_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "calibration/pinue.hpp"
#include "tests/input/pinuesamp_support.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"

namespace vorn {
namespace {

using testing::InputUncertainty;
using testing::file_text;

constexpr const auto& kU = testing::kSeedZeroUniforms;

// "pinue.in" with option 1, seed 1969 and the blocks of kinds 1 to 7 as given (lines joined).
std::string control_file(const std::string& option, const std::vector<std::string>& blocks) {
  std::string text = option + "          | driver option\n1969       | seed\nheading\nheading\n";
  for (const std::string& block : blocks) text += block;
  return text;
}

// A block: mode, count, a heading, the records, two lines.
std::string block(int mode, const std::vector<std::string>& records) {
  std::string text = std::to_string(mode) + "     | mode\n" + std::to_string(records.size()) +
                     "     | records\n  term1     term2 unit value\n";
  for (const std::string& r : records) text += r + "\n";
  return text + "\n\n";
}

TEST_F(InputUncertainty, ControlFileFillsModesAndTablesUntilItEnds) {
  dir.write("pinue.in",
            control_file("2", {block(1, {"    10.000    20.000    0",  // every HRU
                                         "     5.000    -5.000    2"}),  // then HRU 2
                               block(3, {"        10       1.5    3"}),  // 10 reads 0.010
                               block(0, {}), block(4, {}), block(2, {}), block(0, {}),
                               block(1, {"    50.000    25.000    0    3",  // every input
                                         "     1.000     2.000    2   18"})}));
  s->units.open_read(kPinueControlUnit, "pinue.in");
  integer option = 0, seed = 0;
  pinuein(*s, option, seed);
  EXPECT_EQ(option, 2);
  EXPECT_EQ(seed, 1969);
  EXPECT_EQ(s->cal_sample_seed, 0) << "the sampling stream does not take the seed";
  EXPECT_FALSE(s->units.is_open(kPinueControlUnit));
  const integer modes[] = {1, 3, 0, 4, 2, 0, 1};
  for (integer k = 1; k <= 7; ++k) EXPECT_EQ(s->cal_pert_mode(k), modes[k - 1]) << "kind " << k;
  EXPECT_EQ(s->hru_pert_precip(1, 1), 10.0f);
  EXPECT_EQ(s->hru_pert_precip(1, 2), 20.0f);
  EXPECT_EQ(s->hru_pert_precip(2, 1), 5.0f);
  EXPECT_EQ(s->hru_pert_precip(2, 2), -5.0f);
  EXPECT_EQ(s->hru_pert_precip(3, 2), 20.0f);
  EXPECT_EQ(s->hru_pert_temp(3, 1), 0.010f);
  EXPECT_EQ(s->hru_pert_temp(3, 2), 1.5f);
  EXPECT_EQ(s->hru_pert_temp(1, 2), 0.0f);
  EXPECT_EQ(s->reccnst_pert(1, 3, 1), 50.0f);
  EXPECT_EQ(s->reccnst_pert(2, 3, 2), 25.0f);
  EXPECT_EQ(s->reccnst_pert(2, 18, 2), 2.0f);
  EXPECT_EQ(s->reccnst_pert(1, 18, 2), 0.0f);

  // The end of the file in kind 2's records, or an unreadable record, ends the reading there.
  struct Case {
    std::string text;
    integer modes[7];
    float temp_term2;  // HRU 1
  };
  const Case cases[] = {
      {control_file("1", {block(1, {}), "3\n2\nheading\n     1.000     4.000    1\n"}),
       {1, 3, 0, 0, 0, 0, 0},
       4.0f},
      {control_file("1", {block(1, {}), block(3, {"     1.000     x.000    1"}), block(4, {})}),
       {1, 3, 0, 0, 0, 0, 0},
       0.0f},
      {control_file("1", {block(1, {}), "2\n"}), {1, 2, 0, 0, 0, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    s->allocate_cal_perturbation(*s);
    dir.write("pinue.in", c.text);
    s->units.open_read(kPinueControlUnit, "pinue.in");
    pinuein(*s, option, seed);
    for (integer k = 1; k <= 7; ++k)
      EXPECT_EQ(s->cal_pert_mode(k), c.modes[k - 1]) << c.text << "kind " << k;
    EXPECT_EQ(s->hru_pert_temp(1, 2), c.temp_term2) << c.text;
    EXPECT_FALSE(s->units.is_open(kPinueControlUnit));
  }
}

TEST_F(InputUncertainty, NumbersOutsideTheTablesStopNamingTheLine) {
  struct Case {
    std::string text;
    std::vector<std::string> said;
  };
  const std::string precip_line = "pinue.in line 8, columns 21-25";
  const std::string cnst_block = block(0, {}) + block(0, {}) + block(0, {}) + block(0, {}) +
                                 block(0, {}) + block(0, {});
  // Kind 7's first record: 4 lines, 6 blocks of 5 lines, its mode, count and heading: line 38.
  const Case cases[] = {
      {control_file("1", {block(1, {"     1.000     1.000    4"})}),
       {precip_line, "HRU number", "is 4", "expected 0 to 3"}},
      {control_file("1", {block(1, {"     1.000     1.000   -1"})}),
       {precip_line, "is -1", "expected 0 to 3"}},
      {control_file("1", {cnst_block + block(1, {"     1.000     1.000    3    1"})}),
       {"pinue.in line 38, columns 21-25", "constant-load input", "is 3", "expected 0 to 2"}},
      {control_file("1", {cnst_block + block(1, {"     1.000     1.000    0    0"})}),
       {"pinue.in line 38, columns 26-30", "value number", "is 0", "expected 1 to 18"}},
      {control_file("1", {cnst_block + block(1, {"     1.000     1.000    2   19"})}),
       {"pinue.in line 38, columns 26-30", "is 19", "expected 1 to 18"}},
      {control_file("3", {}), {"pinue.in line 1", "driver option is 3", "expected 1"}},
  };
  for (const Case& c : cases) {
    dir.write("pinue.in", c.text);
    s->units.open_read(kPinueControlUnit, "pinue.in");
    integer option = 0, seed = 0;
    const std::string message = testing::fatal_message([&] { pinuein(*s, option, seed); });
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    for (const std::string& part : c.said)
      EXPECT_NE(message.find(part), std::string::npos) << message << "\nexpected " << part;
    s->units.close(kPinueControlUnit);
  }
}

// The lines the file passes over (the heading before a block's records, the two lines between
// two blocks) are required: the end of the file there stops the run naming the line. After
// the last block nothing more is read.
TEST_F(InputUncertainty, LinesPassedOverAreRequired) {
  struct Case {
    std::string text;
    std::string said;  // empty: read to the end without a stop
  };
  const std::string six_blocks = block(0, {}) + block(0, {}) + block(0, {}) + block(0, {}) +
                                 block(0, {}) + block(0, {});
  const Case cases[] = {
      // Block 1 without its two closing lines: lines 5-7, the end at line 8.
      {control_file("1", {"1\n0\nheading\n"}),
       "pinue.in line 8: expected the two lines between the blocks of input kinds 1 and 2, "
       "found the end of the file"},
      {control_file("1", {"1\n0\nheading\n\n"}), "pinue.in line 9: expected the two lines"},
      // Mode and count without the heading before the records.
      {control_file("1", {"3\n2\n"}),
       "pinue.in line 7: expected the heading line before the records of input kind 1, found "
       "the end of the file"},
      // The last block may end the file with its last record.
      {control_file("1", {six_blocks + "4\n1\nheading\n     1.000     2.000    0    5"}), ""},
      // The end where a mode is due is a quiet end, after the two heading lines too.
      {control_file("1", {}), ""},
  };
  for (const Case& c : cases) {
    s->allocate_cal_perturbation(*s);
    dir.write("pinue.in", c.text);
    s->units.open_read(kPinueControlUnit, "pinue.in");
    integer option = 0, seed = 0;
    if (c.said.empty()) {
      pinuein(*s, option, seed);
      EXPECT_FALSE(s->units.is_open(kPinueControlUnit)) << c.text;
      continue;
    }
    const std::string message = testing::fatal_message([&] { pinuein(*s, option, seed); });
    EXPECT_NE(message.find(c.said), std::string::npos) << message << "\nexpected " << c.said;
    s->units.close(kPinueControlUnit);
  }
  // The last case read above was the full file: kind 7 took its mode and its record.
  s->allocate_cal_perturbation(*s);
  dir.write("pinue.in", cases[3].text);
  s->units.open_read(kPinueControlUnit, "pinue.in");
  integer option = 0, seed = 0;
  pinuein(*s, option, seed);
  EXPECT_EQ(s->cal_pert_mode(7), 4);
  EXPECT_EQ(s->reccnst_pert(2, 5, 2), 2.0f);
}

// The draws a model run makes, per run: kind 3 once, then kind 1 on each of four days.
struct Draws {
  std::vector<std::vector<double>> precip;  // per run
  std::vector<double> solar;                // the first draw of each run
};

PinueModelRun drawing_run(Draws& d) {
  return [&d](ModelState& s, std::span<const double>, std::span<const ParameterEntry>, integer) {
    double f = 0.0;
    pinuesamp(s, f, s.cal_pert_mode(3));
    d.solar.push_back(f);
    d.precip.emplace_back();
    for (int day = 0; day < 4; ++day) {
      pinuesamp(s, f, s.cal_pert_mode(1));
      d.precip.back().push_back(f);
    }
  };
}

TEST_F(InputUncertainty, PairedRunsApplyOppositeSignsDrawByDraw) {
  dir.write("pinue.in", control_file("1", {block(1, {}), block(0, {}), block(3, {})}));
  dir.write("objmet.dat", "");  // no objective: no series to merge
  dir.write("responsmet.dat", "");
  Draws d;
  pinue(*s, drawing_run(d));
  ASSERT_EQ(d.precip.size(), 2u);
  // Run 1: kind 3 takes u1, kind 1 u2 to u5 (0.569, 0.325, 0.056, 0.748).
  EXPECT_EQ(d.solar[0], 2.0 * kU[0] - 1.0);
  EXPECT_EQ(d.precip[0], (std::vector<double>{1.0, -1.0, -1.0, 1.0}));
  EXPECT_EQ(d.precip[1], (std::vector<double>{-1.0, 1.0, 1.0, -1.0}));
  // Kind 3 is drawn afresh: the stream's sixth value, not the first again.
  EXPECT_NE(d.solar[1], d.solar[0]);
  EXPECT_EQ(s->cal_pert_mode(1), 2);
  EXPECT_EQ(s->cal_pert_mode(3), 3);
  EXPECT_EQ(file_text("samples.tmp"), "     1.000\n    -1.000\n    -1.000\n     1.000\n");
  EXPECT_EQ(file_text("pinueobjf.out").substr(0, 5), "    1");
  EXPECT_TRUE(std::filesystem::exists("minval.out"));
  EXPECT_EQ(file_text("minval.out"), "");
  EXPECT_EQ(file_text("maxval.out"), "");
}

TEST_F(InputUncertainty, GoodSetRunsSwapWritingAndReadingTheSigns) {
  dir.write("pinue.in", control_file("2", {block(1, {})}));
  dir.write("objmet.dat", "");
  dir.write("responsmet.dat", "");
  dir.write("batchin.dat", "title line\n");  // no parameter line
  dir.write("goodpar.out", "    1\n    2\n    3\n");
  Draws d;
  pinue(*s, drawing_run(d));
  ASSERT_EQ(d.precip.size(), 3u);
  // Run 1 writes signs from u1 to u4, run 2 reads them back negated, run 3 draws u5 on.
  EXPECT_EQ(d.precip[0], (std::vector<double>{-1.0, 1.0, -1.0, -1.0}));
  EXPECT_EQ(d.precip[1], (std::vector<double>{1.0, -1.0, 1.0, 1.0}));
  EXPECT_EQ(d.precip[2][0], 1.0);  // u5 = 0.748
  EXPECT_EQ(s->cal_pert_mode(1), 2);
}

TEST_F(InputUncertainty, MissingControlFilesStopNamingThem) {
  Draws none;
  std::string message = testing::fatal_message([&] { pinue(*s, drawing_run(none)); });
  EXPECT_NE(message.find("pinue.in: cannot open file"), std::string::npos) << message;

  dir.write("pinue.in", control_file("2", {}));
  Draws d;
  message = testing::fatal_message([&] { pinue(*s, drawing_run(d)); });
  EXPECT_NE(message.find("batchin.dat: cannot open file"), std::string::npos) << message;
  EXPECT_TRUE(d.precip.empty());
}

}  // namespace
}  // namespace vorn
