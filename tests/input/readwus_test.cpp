// The water-use file: monthly withdrawals from ponds, reach and aquifers, the reach's kept
// for the subbasin and the others copied to each of the subbasin's HRUs; files cut short,
// unreadable fields, missing files and subbasins without HRUs.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "state/model_state.hpp"
#include "tests/input/subhru_support.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;
using namespace testing::subhru;

using Months = std::array<double, 12>;

constexpr real kOther = -7.0f;  // what HRUs and subbasins outside the one read hold

// The withdrawals of wells.wus, worked out from its columns (10^4 m3/day): "25" without a
// point is 2.5, a short line and a blank field give 0, "1.5e-2" is 0.015.
constexpr Months kPond = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 2.5, 0.8, 0.9, 1.0, 1.1, 1.2};
constexpr Months kReach = {1.0, 1.0, 1.5, 2.0, 3.0, 4.0, 4.0, 3.5, 2.5, 1.5, 1.0, 1.0};
constexpr Months kShallow = {0.15, 0.15, 0.15, 0, 0, 0, 0.15, 0.15, 0, 0.15, 0.15, 0.15};
constexpr Months kDeep = {0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.02, 0.02, 0.02, 0.02, 0.02, 0.015};

// Subbasin 2 of a basin of three subbasins and six HRUs; its HRUs are 3 to 5, as the
// subbasin reader numbers them after subbasin 1's two.
class WaterUseFile : public SubbasinTwoFile {
 protected:
  void SetUp() override {
    SubbasinTwoFile::SetUp();
    ModelState& s = *s_;
    for (int m = 1; m <= 12; ++m) {
      for (integer h = 1; h <= 6; ++h)
        s.hru_wuse_pond(m, h) = s.hru_wuse_shallow(m, h) = s.hru_wuse_deep(m, h) = kOther;
      for (integer i = 1; i <= 3; ++i) s.sub_wuse_reach(m, i) = kOther;
    }
  }
  void read(const std::string& file, integer subbasin = 2) override {
    s_->units.open_read(105, file);
    s_->sim_day = subbasin;
    readwus(*s_);
  }
  // Every HRU of subbasin 2 holds these months; HRUs 1, 2 and 6 hold what they held.
  void expect_hrus(const Months& pond, const Months& shallow, const Months& deep) {
    const ModelState& s = *s_;
    for (integer h = 1; h <= 6; ++h) {
      const bool in_subbasin = h >= 3 && h <= 5;
      for (int m = 1; m <= 12; ++m) {
        const auto k = static_cast<std::size_t>(m - 1);
        const std::string at = "(" + std::to_string(m) + ", " + std::to_string(h) + ")";
        expect_values({
            {"hru_wuse_pond" + at, s.hru_wuse_pond(m, h), in_subbasin ? pond[k] : kOther},
            {"hru_wuse_shallow" + at, s.hru_wuse_shallow(m, h), in_subbasin ? shallow[k] : kOther},
            {"hru_wuse_deep" + at, s.hru_wuse_deep(m, h), in_subbasin ? deep[k] : kOther},
        });
      }
    }
  }
  void expect_reach(const Months& reach) {
    for (integer i = 1; i <= 3; ++i)
      for (int m = 1; m <= 12; ++m)
        expect_values(
            {{"sub_wuse_reach(" + std::to_string(m) + ", " + std::to_string(i) + ")",
              s_->sub_wuse_reach(m, i), i == 2 ? reach[static_cast<std::size_t>(m - 1)] : kOther}});
  }
};

TEST_F(WaterUseFile, KeepsReachWithdrawalsAndGivesEveryHruTheSubbasinValues) {
  read("wells.wus");
  expect_reach(kReach);
  expect_hrus(kPond, kShallow, kDeep);
  EXPECT_EQ(s_->current_hru, 5);
  EXPECT_FALSE(s_->units.is_open(105));
  EXPECT_EQ(input_std_text(*s_), "");
}

// The end of the file ends the reading: withdrawals not read are 0 in the HRUs, while the
// reach keeps its starting value.
TEST_F(WaterUseFile, FileCutShortLeavesTheMonthsNotRead) {
  const Months zero{};
  const Months kept = {kOther, kOther, kOther, kOther, kOther, kOther,
                       kOther, kOther, kOther, kOther, kOther, kOther};
  const Months reach_first_half = {1.0,    1.0,    1.5,    2.0,    3.0,    4.0,
                                   kOther, kOther, kOther, kOther, kOther, kOther};
  const Months pond_first_half = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0, 0, 0, 0, 0, 0};
  struct Case {
    int lines;
    Months pond, reach, shallow, deep;
  };
  const Case cases[] = {
      {0, zero, kept, zero, zero},
      {2, zero, kept, zero, zero},
      {4, pond_first_half, kept, zero, zero},
      {5, kPond, kept, zero, zero},
      {6, kPond, reach_first_half, zero, zero},
      {9, kPond, kReach, kShallow, zero},
  };
  const std::vector<std::string> all = file_lines("wells.wus");
  for (const Case& c : cases) {
    SCOPED_TRACE("file of " + std::to_string(c.lines) + " lines");
    SetUp();
    const std::vector<std::string> kept_lines(all.begin(), all.begin() + c.lines);
    dir_.write("short.wus", join_lines(kept_lines));
    read("short.wus");
    expect_reach(c.reach);
    expect_hrus(c.pond, c.shallow, c.deep);
    EXPECT_FALSE(s_->units.is_open(105));
  }
}

TEST_F(WaterUseFile, UnreadableFieldEndsItsLineWithAWarning) {
  edit_line("wells.wus", 8, "      0.15      0.15       abc      0.40");
  read("wells.wus");
  const Months shallow = {0.15, 0.15, 0, 0, 0, 0, 0.15, 0.15, 0, 0.15, 0.15, 0.15};
  expect_hrus(kPond, shallow, kDeep);
  expect_reach(kReach);
  EXPECT_EQ(input_std_text(*s_),
            " WARNING: wells.wus line 8, columns 21-30: expected a number for the shallow aquifer "
            "withdrawal of month 3 (10^4 m3/day, F10.1), found \"       abc\"; this month and "
            "the rest of the line keep 0\n");
}

// A negative withdrawal would put water into the store it is taken from: the run stops,
// naming the field, for every kind of withdrawal.
TEST_F(WaterUseFile, NegativeWithdrawalStopsTheRun) {
  struct Case {
    int line;
    const char* text;
    std::string message;
  };
  const Case cases[] = {
      {4, "      -2.5",
       "wells.wus line 4, columns 1-10: expected a pond withdrawal of 0 or more for month 1 "
       "(10^4 m3/day), found \"-2.5\""},
      {7, "       0.1      -0.3",
       "wells.wus line 7, columns 11-20: expected a reach withdrawal of 0 or more for month 8 "
       "(10^4 m3/day), found \"-0.3\""},
      {9, "       -15",
       "wells.wus line 9, columns 1-10: expected a shallow aquifer withdrawal of 0 or more for "
       "month 7 (10^4 m3/day), found \"-1.5\""},
      {10, "         0         0        -1",
       "wells.wus line 10, columns 21-30: expected a deep aquifer withdrawal of 0 or more for "
       "month 3 (10^4 m3/day), found \"-0.1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    edit_line("wells.wus", c.line, c.text);
    EXPECT_EQ(fatal_message([&] { read("wells.wus"); }), c.message);
  }
}

TEST_F(WaterUseFile, MissingFileIsNamedInAWarningAndWithdrawsNothing) {
  read("nowhere.wus");
  const Months zero{};
  expect_hrus(zero, zero, zero);
  const Months kept = {kOther, kOther, kOther, kOther, kOther, kOther,
                       kOther, kOther, kOther, kOther, kOther, kOther};
  expect_reach(kept);
  EXPECT_EQ(input_std_text(*s_),
            " WARNING: nowhere.wus: the water-use file cannot be opened (No such file or "
            "directory); subbasin 2 withdraws no water\n");
}

// A blank name in the subbasin file means the subbasin has no water use: nothing to warn of.
TEST_F(WaterUseFile, BlankNameWithdrawsNothingWithoutAWarning) {
  read("");
  const Months zero{};
  expect_hrus(zero, zero, zero);
  EXPECT_EQ(input_std_text(*s_), "");
}

TEST_F(WaterUseFile, SubbasinWithoutHrusKeepsItsReachWithdrawalsAndTouchesNoHru) {
  s_->sub_first_hru(2) = 0;
  s_->sub_hru_count(2) = 0;
  s_->current_hru = 2;
  read("wells.wus");
  expect_reach(kReach);
  for (integer h = 1; h <= 6; ++h)
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(s_->hru_wuse_pond(m, h), kOther) << m << ", " << h;
  EXPECT_EQ(s_->current_hru, 2);
  EXPECT_FALSE(s_->units.is_open(105));
}

TEST_F(WaterUseFile, SubbasinOrHrusOutsideTheArraysStopTheRun) {
  expect_outside_arrays_stop(
      "wells.wus",
      {
          {0, 3, 3,
           "wells.wus: read for subbasin 0, outside the subbasins 1 to 3 that the sizing "
           "pass counted"},
          {4, 3, 3,
           "wells.wus: read for subbasin 4, outside the subbasins 1 to 3 that the sizing "
           "pass counted"},
          {2, 5, 3,
           "wells.wus: HRUs 5 to 7 of subbasin 2 lie outside the HRUs 1 to 6 "
           "that the sizing pass counted"},
          {2, 0, 2,
           "wells.wus: HRUs 0 to 1 of subbasin 2 lie outside the HRUs 1 to 6 "
           "that the sizing pass counted"},
      });
}

}  // namespace
}  // namespace vorn
