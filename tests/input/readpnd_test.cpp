// The pond and wetland file: the values copied to each of the subbasin's HRUs, the storage
// caps (only against a bounding volume that is given), defaults, daily settling rates and
// nutrient masses; files cut short, bad values, missing files, subbasins without HRUs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input/readers.hpp"
#include "state/model_state.hpp"
#include "tests/input/subhru_support.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;
using namespace testing::subhru;

constexpr real kOther = -7.0f;  // what HRUs outside the subbasin hold

// Subbasin 2 of a basin of three subbasins and six HRUs; its HRUs are 3 to 5.
class PondFile : public SubbasinTwoFile {
 protected:
  void SetUp() override {
    SubbasinTwoFile::SetUp();
    ModelState& s = *s_;
    for (integer h = 1; h <= 6; ++h) {
      s.pnd_drain_frac(h) = s.pnd_volume(h) = s.pnd_no3_surq(h) = kOther;
      s.wet_drain_frac(h) = s.wet_volume(h) = s.wet_orgp(h) = kOther;
      s.pnd_target_days(h) = -7;
      s.pnd_p_settle_rate(1, h) = s.wet_n_settle_rate(2, h) = kOther;
    }
  }
  void read(const std::string& file, integer subbasin = 2) override {
    s_->units.open_read(104, file);
    s_->sim_day = subbasin;
    readpnd(*s_);
  }
  // The values of every HRU of subbasin 2 (HRUs 3 to 5).
  template <class F>
  void expect_each_hru(F&& expected) {
    for (integer h = 3; h <= 5; ++h) {
      SCOPED_TRACE("HRU " + std::to_string(h));
      expect_values(expected(*s_, h));
    }
  }
  // HRUs 1, 2 and 6 are not the subbasin's: they hold what they held.
  void expect_others_untouched() {
    const ModelState& s = *s_;
    for (integer h : {1, 2, 6}) {
      SCOPED_TRACE("HRU " + std::to_string(h));
      EXPECT_EQ(s.pnd_drain_frac(h), kOther);
      EXPECT_EQ(s.pnd_volume(h), kOther);
      EXPECT_EQ(s.pnd_no3_surq(h), kOther);
      EXPECT_EQ(s.wet_drain_frac(h), kOther);
      EXPECT_EQ(s.wet_volume(h), kOther);
      EXPECT_EQ(s.wet_orgp(h), kOther);
      EXPECT_EQ(s.pnd_target_days(h), -7);
      EXPECT_EQ(s.pnd_p_settle_rate(1, h), kOther);
      EXPECT_EQ(s.wet_n_settle_rate(2, h), kOther);
    }
  }
};

// ponds.pnd worked by hand: the initial pond volume 5 is capped to the principal volume 4,
// the wetland's 10 to 0.95 x 8 = 7.6; settling rates per year / 365; nutrients kept as the
// concentrations read (mg/l), for the impoundment set-up to make masses of the storage it
// settles on; target days 0 -> 15; coefficients of 0 or less -> 1.
TEST_F(PondFile, GivesEveryHruOfTheSubbasinTheConvertedValues) {
  read("ponds.pnd");
  expect_each_hru([](const ModelState& s, integer h) -> std::vector<Expected> {
    return {
        {"pnd_drain_frac", s.pnd_drain_frac(h), 0.25},
        {"pnd_princ_area", s.pnd_princ_area(h), 2.0},
        {"pnd_princ_volume", s.pnd_princ_volume(h), 4.0},
        {"pnd_emerg_area", s.pnd_emerg_area(h), 3.0},
        {"pnd_emerg_volume", s.pnd_emerg_volume(h), 6.0},
        {"pnd_volume", s.pnd_volume(h), 4.0},
        {"pnd_sed_conc", s.pnd_sed_conc(h), 40.0},
        {"pnd_sed_normal_conc", s.pnd_sed_normal_conc(h), 15.0},
        {"pnd_bottom_k", s.pnd_bottom_k(h), 0.6},
        {"pnd_nonflood_begin_mon", s.pnd_nonflood_begin_mon(h), 4},
        {"pnd_nonflood_end_mon", s.pnd_nonflood_end_mon(h), 10},
        {"pnd_target_days", s.pnd_target_days(h), 15},
        {"pnd_p_settle_rate(1)", s.pnd_p_settle_rate(1, h), 0.1},
        {"pnd_p_settle_rate(2)", s.pnd_p_settle_rate(2, h), 0.02},
        {"pnd_n_settle_rate(1)", s.pnd_n_settle_rate(1, h), 0.05},
        {"pnd_n_settle_rate(2)", s.pnd_n_settle_rate(2, h), 0.01},
        {"pnd_chla_coef", s.pnd_chla_coef(h), 1.0},
        {"pnd_secchi_coef", s.pnd_secchi_coef(h), 1.5},
        {"pnd_no3_surq", s.pnd_no3_surq(h), 2.0},
        {"pnd_solp_surq", s.pnd_solp_surq(h), 0.25},
        {"pnd_orgn", s.pnd_orgn(h), 1.5},
        {"pnd_orgp", s.pnd_orgp(h), 0.125},
        {"pnd_settle_begin_mon", s.pnd_settle_begin_mon(h), 5},
        {"pnd_settle_end_mon", s.pnd_settle_end_mon(h), 9},
        {"wet_drain_frac", s.wet_drain_frac(h), 0.3},
        {"wet_normal_area", s.wet_normal_area(h), 8.0},
        {"wet_normal_volume", s.wet_normal_volume(h), 8.0},
        {"wet_max_area", s.wet_max_area(h), 12.0},
        {"wet_max_volume", s.wet_max_volume(h), 14.0},
        {"wet_volume", s.wet_volume(h), 7.6},
        {"wet_sed_conc", s.wet_sed_conc(h), 30.0},
        {"wet_sed_normal_conc", s.wet_sed_normal_conc(h), 12.0},
        {"wet_bottom_k", s.wet_bottom_k(h), 0.2},
        {"wet_p_settle_rate(1)", s.wet_p_settle_rate(1, h), 0.2},
        {"wet_p_settle_rate(2)", s.wet_p_settle_rate(2, h), 0.0},
        {"wet_n_settle_rate(1)", s.wet_n_settle_rate(1, h), 0.025},
        {"wet_n_settle_rate(2)", s.wet_n_settle_rate(2, h), 0.005},
        {"wet_chla_coef", s.wet_chla_coef(h), 2.0},
        {"wet_secchi_coef", s.wet_secchi_coef(h), 1.0},
        {"wet_no3_surq", s.wet_no3_surq(h), 1.0},
        {"wet_solp_surq", s.wet_solp_surq(h), 0.5},
        {"wet_orgn", s.wet_orgn(h), 2.0},
        {"wet_orgp", s.wet_orgp(h), 0.25},
    };
  });
  expect_others_untouched();
  EXPECT_EQ(s_->current_hru, 5);
  EXPECT_FALSE(s_->units.is_open(104));
  EXPECT_EQ(input_std_text(*s_), "");
}

// The storage is capped only against a bounding volume that is given: one left 0 gets its
// default in the impoundment set-up, and capping to 0 here would lose the storage. The
// concentrations (2 and 1 mg N/l) do not depend on the storage.
TEST_F(PondFile, StorageIsCappedOnlyByAGivenBoundingVolume) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> edits;
    double pnd_volume, pnd_no3, wet_volume, wet_no3;
  };
  const Case cases[] = {
      {"principal volume not given", {{5, "0.000"}, {8, "3.000"}}, 3.0, 2.0, 7.6, 1.0},
      {"pond storage below the principal volume", {{8, "3.500"}}, 3.5, 2.0, 7.6, 1.0},
      {"normal volume not given", {{31, "0.000"}}, 4.0, 2.0, 10.0, 1.0},
      {"wetland storage at the normal volume", {{34, "8.000"}}, 4.0, 2.0, 8.0, 1.0},
      {"no wetland storage", {{34, "0.000"}}, 4.0, 2.0, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (const auto& [line, text] : c.edits) edit_line("ponds.pnd", line, text);
    read("ponds.pnd");
    expect_each_hru([&](const ModelState& s, integer h) -> std::vector<Expected> {
      return {{"pnd_volume", s.pnd_volume(h), c.pnd_volume},
              {"pnd_no3_surq", s.pnd_no3_surq(h), c.pnd_no3},
              {"wet_volume", s.wet_volume(h), c.wet_volume},
              {"wet_no3_surq", s.wet_no3_surq(h), c.wet_no3}};
    });
  }
}

TEST_F(PondFile, SecondOutputPassSwitchesTheWetlandsOff) {
  for (const auto& [flag, expected] : {std::pair{0, 0.3}, {1, 0.3}, {2, 0.0}}) {
    SCOPED_TRACE("second_output_flag " + std::to_string(flag));
    SetUp();
    s_->second_output_flag = flag;
    read("ponds.pnd");
    expect_each_hru([&](const ModelState& s, integer h) -> std::vector<Expected> {
      return {{"wet_drain_frac", s.wet_drain_frac(h), expected},
              {"wet_volume", s.wet_volume(h), 7.6}};
    });
  }
}

// The end of the file ends the reading; what was not read is 0 and the defaults still apply.
// A file emptied or cut short is reported once, naming the first line missing: an emptied
// file took the subbasin's ponds and wetlands away without a word.
TEST_F(PondFile, FileCutShortKeepsZeroAndTheDefaults) {
  struct Case {
    int lines;
    double pnd_drain, pnd_p_settle, pnd_secchi, pnd_no3;
    integer settle_begin, settle_end;
    double wet_drain, wet_chla, wet_orgp;
  };
  const Case cases[] = {
      {0, 0.0, 0.0, 1.0, 0.0, 0, 0, 0.0, 1.0, 0.0},
      {2, 0.0, 0.0, 1.0, 0.0, 0, 0, 0.0, 1.0, 0.0},
      {14, 0.25, 0.0, 1.0, 0.0, 0, 0, 0.0, 1.0, 0.0},
      {24, 0.25, 0.1, 1.5, 2.0, 0, 0, 0.0, 1.0, 0.0},
      {26, 0.25, 0.1, 1.5, 2.0, 5, 0, 0.0, 1.0, 0.0},
      {46, 0.25, 0.1, 1.5, 2.0, 5, 9, 0.3, 2.0, 0.0},
  };
  const std::vector<std::string> all = file_lines("ponds.pnd");
  for (const Case& c : cases) {
    SCOPED_TRACE("file of " + std::to_string(c.lines) + " lines");
    SetUp();
    dir_.write("short.pnd",
               join_lines(std::vector<std::string>(all.begin(), all.begin() + c.lines)));
    read("short.pnd");
    expect_each_hru([&](const ModelState& s, integer h) -> std::vector<Expected> {
      return {{"pnd_drain_frac", s.pnd_drain_frac(h), c.pnd_drain},
              {"pnd_target_days", s.pnd_target_days(h), 15},
              {"pnd_p_settle_rate(1)", s.pnd_p_settle_rate(1, h), c.pnd_p_settle},
              {"pnd_chla_coef", s.pnd_chla_coef(h), 1.0},
              {"pnd_secchi_coef", s.pnd_secchi_coef(h), c.pnd_secchi},
              {"pnd_no3_surq", s.pnd_no3_surq(h), c.pnd_no3},
              {"pnd_settle_begin_mon", s.pnd_settle_begin_mon(h), c.settle_begin},
              {"pnd_settle_end_mon", s.pnd_settle_end_mon(h), c.settle_end},
              {"wet_drain_frac", s.wet_drain_frac(h), c.wet_drain},
              {"wet_chla_coef", s.wet_chla_coef(h), c.wet_chla},
              {"wet_secchi_coef", s.wet_secchi_coef(h), 1.0},
              {"wet_orgp", s.wet_orgp(h), c.wet_orgp}};
    });
    EXPECT_FALSE(s_->units.is_open(104));
    EXPECT_EQ(input_std_text(*s_),
              " WARNING: short.pnd line " + std::to_string(c.lines + 1) +
                  ": the file ends before this line, but its layout reads 47 lines; the values "
                  "of the lines missing keep their starting values or take their defaults\n");
  }
}

// A value that cannot be read keeps 0, is reported, and the next line is read as usual.
TEST_F(PondFile, UnreadableValueKeepsZeroWithAWarning) {
  edit_line("ponds.pnd", 5, "four    | volume of ponds at principal spillway (10^4 m3)");
  edit_line("ponds.pnd", 13, "10.5    | ending month of non-flood season");
  read("ponds.pnd");
  expect_each_hru([](const ModelState& s, integer h) -> std::vector<Expected> {
    // With no principal volume the storage 5 stays for the set-up to cap.
    return {{"pnd_princ_volume", s.pnd_princ_volume(h), 0.0},
            {"pnd_emerg_area", s.pnd_emerg_area(h), 3.0},
            {"pnd_volume", s.pnd_volume(h), 5.0},
            {"pnd_no3_surq", s.pnd_no3_surq(h), 2.0},
            {"pnd_nonflood_end_mon", s.pnd_nonflood_end_mon(h), 0},
            {"pnd_target_days", s.pnd_target_days(h), 15}};
  });
  const std::string text = input_std_text(*s_);
  EXPECT_NE(text.find("ponds.pnd line 5: expected a number for the pond volume at the principal "
                      "spillway (10^4 m3), found \"four\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("ponds.pnd line 13: expected an integer for the second month bound of the "
                      "non-flood season, found \"10.5\""),
            std::string::npos)
      << text;
}

TEST_F(PondFile, ValuesOutOfTheirRangeStopTheRunNamingTheLine) {
  struct Case {
    int line;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {3, "1.5",
       "ponds.pnd line 3: expected a fraction from 0 to 1 for the fraction of the "
       "subbasin area draining into ponds, found 1.5"},
      {29, "-0.1",
       "ponds.pnd line 29: expected a fraction from 0 to 1 for the fraction of the "
       "subbasin area draining into wetlands, found -0.1"},
      {8, "-2",
       "ponds.pnd line 8: expected 0 or more for the initial pond volume (10^4 m3), "
       "found -2"},
      {26, "13",
       "ponds.pnd line 26: expected a month from 1 to 12 (0: not given) for the first "
       "month of the settling season, found 13"},
      {12, "-1",
       "ponds.pnd line 12: expected a month from 1 to 12 (0: not given) for the first "
       "month bound of the non-flood season, found -1"},
      // Negative sediment or nutrient mass, an aquifer drawn up into the impoundment, or
      // pools that a negative settling rate grows every day until they overflow.
      {9, "-50",
       "ponds.pnd line 9: expected 0 or more for the initial sediment concentration of the "
       "ponds (mg/l), found -50"},
      {36, "-1",
       "ponds.pnd line 36: expected 0 or more for the normal sediment concentration of the "
       "wetlands (mg/l), found -1"},
      {11, "-0.5",
       "ponds.pnd line 11: expected 0 or more for the hydraulic conductivity of the pond "
       "bottom (mm/h), found -0.5"},
      {37, "-0.5",
       "ponds.pnd line 37: expected 0 or more for the hydraulic conductivity of the wetland "
       "bottom (mm/h), found -0.5"},
      {16, "-10",
       "ponds.pnd line 16: expected 0 or more for the P settling rate of the ponds in the "
       "other months (m/year), found -10"},
      {40, "-10",
       "ponds.pnd line 40: expected 0 or more for the N settling rate of the wetlands in the "
       "settling season (m/year), found -10"},
      {24, "-2",
       "ponds.pnd line 24: expected 0 or more for the initial organic P concentration of the "
       "ponds (mg P/l), found -2"},
      {44, "-1",
       "ponds.pnd line 44: expected 0 or more for the initial nitrate concentration of the "
       "wetlands (mg N/l), found -1"},
      // Nutrients in water beyond a tenth of its own mass: 1e30 mg/l left the impoundments
      // with their outflow and carried the subbasin's and the reaches' loads past the tables.
      {21, "1e38",
       "ponds.pnd line 21: expected 100000 or less (a tenth of the water's own mass) for the "
       "initial nitrate concentration of the ponds (mg N/l), found 1e+38"},
      {47, "100001",
       "ponds.pnd line 47: expected 100000 or less (a tenth of the water's own mass) for the "
       "initial organic P concentration of the wetlands (mg P/l), found 100001"},
      // Sizes, sediment, seepage, settling and the lake relations' coefficients beyond any
      // impoundment would overflow the day's balances.
      {30, "3.4e38",
       "ponds.pnd line 30: expected 1e+09 or less (no lake covers 10 million km2) for the "
       "wetland surface area at the normal water level (ha), found 3.4e+38"},
      {5, "1.1e12",
       "ponds.pnd line 5: expected 1e+12 or less (1e+16 m3, over a hundred Caspian Seas) for "
       "the pond volume at the principal spillway (10^4 m3), found 1.1e+12"},
      {10, "2.7e6",
       "ponds.pnd line 10: expected 2650000 or less (a litre of solid sediment) for the normal "
       "sediment concentration of the ponds (mg/l), found 2700000"},
      {37, "1e38",
       "ponds.pnd line 37: expected 1000000 or less (beyond any gravel) for the hydraulic "
       "conductivity of the wetland bottom (mm/h), found 1e+38"},
      {15, "1e38",
       "ponds.pnd line 15: expected 1e+08 or less (3 m/s, faster than any particle falls) for "
       "the P settling rate of the ponds in the settling season (m/year), found 1e+38"},
      {40, "2e8",
       "ponds.pnd line 40: expected 1e+08 or less (3 m/s, faster than any particle falls) for "
       "the N settling rate of the wetlands in the settling season (m/year), found 2e+08"},
      {20, "3.4e38",
       "ponds.pnd line 20: expected 100 or less (0 or less: 1) for the water clarity "
       "coefficient of the ponds, found 3.4e+38"},
      {42, "100.5",
       "ponds.pnd line 42: expected 100 or less (0 or less: 1) for the chlorophyll-a "
       "production coefficient of the wetlands, found 100.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    edit_line("ponds.pnd", c.line, c.text);
    EXPECT_EQ(fatal_message([&] { read("ponds.pnd"); }), c.message);
  }
}

// The bounds themselves are read: a wetland of 1e9 ha, 1e8 m/year of settling (per day
// 1e8 / 365), 1e6 mm/h of seepage, a clarity coefficient of 100, 100000 mg/l of nitrate.
TEST_F(PondFile, BoundsOfSizeSettlingSeepageAndCoefficientsAreKept) {
  edit_line("ponds.pnd", 30, "1e9");
  edit_line("ponds.pnd", 15, "1e8");
  edit_line("ponds.pnd", 37, "1e6");
  edit_line("ponds.pnd", 43, "100");
  edit_line("ponds.pnd", 21, "100000");
  read("ponds.pnd");
  expect_each_hru([](const ModelState& s, integer h) -> std::vector<Expected> {
    return {{"wet_normal_area", s.wet_normal_area(h), 1e9},
            {"pnd_p_settle_rate(1)", s.pnd_p_settle_rate(1, h), 1e8f / 365.0f},
            {"wet_bottom_k", s.wet_bottom_k(h), 1e6},
            {"wet_secchi_coef", s.wet_secchi_coef(h), 100.0},
            {"pnd_no3_surq", s.pnd_no3_surq(h), 100000.0}};
  });
}

// A spillway or water-level size below 0 is not given: it is kept as read for the impoundment
// set-up to default, as a 0 would be; so is a wetland storage below 0 (it starts at the
// normal level). The pond's storage has no default and is refused (see above).
TEST_F(PondFile, SizesBelowZeroAreKeptForTheSetUpToDefault) {
  edit_line("ponds.pnd", 4, "-1");
  edit_line("ponds.pnd", 7, "-3.4e38");
  edit_line("ponds.pnd", 32, "-12");
  edit_line("ponds.pnd", 31, "-0.5");
  edit_line("ponds.pnd", 34, "-2");
  read("ponds.pnd");
  expect_each_hru([](const ModelState& s, integer h) -> std::vector<Expected> {
    return {{"pnd_princ_area", s.pnd_princ_area(h), -1.0},
            {"pnd_emerg_volume", s.pnd_emerg_volume(h), -3.4e38f},
            {"wet_max_area", s.wet_max_area(h), -12.0},
            {"wet_normal_volume", s.wet_normal_volume(h), -0.5},
            {"wet_volume", s.wet_volume(h), -2.0}};
  });
}

TEST_F(PondFile, MissingFileIsNamedInAWarningAndGivesNoPondsOrWetlands) {
  for (const auto& [name, warning] :
       {std::pair<std::string, std::string>{
            "nopond.pnd",
            " WARNING: nopond.pnd: the pond and wetland file cannot be opened (No such file or "
            "directory); subbasin 2 has no ponds or wetlands\n"},
        // A blank name in the subbasin file says the subbasin has none: nothing to warn of.
        {"", ""}}) {
    SCOPED_TRACE("file \"" + name + "\"");
    SetUp();
    read(name);
    expect_each_hru([](const ModelState& s, integer h) -> std::vector<Expected> {
      return {{"pnd_drain_frac", s.pnd_drain_frac(h), 0.0},
              {"pnd_volume", s.pnd_volume(h), 0.0},
              {"pnd_target_days", s.pnd_target_days(h), 15},
              {"pnd_chla_coef", s.pnd_chla_coef(h), 1.0},
              {"wet_drain_frac", s.wet_drain_frac(h), 0.0},
              {"wet_secchi_coef", s.wet_secchi_coef(h), 1.0}};
    });
    EXPECT_EQ(input_std_text(*s_), warning);
  }
}

TEST_F(PondFile, SubbasinWithoutHrusTouchesNoHru) {
  s_->sub_first_hru(2) = 0;
  s_->sub_hru_count(2) = 0;
  s_->current_hru = 2;
  read("ponds.pnd");
  for (integer h = 1; h <= 6; ++h) {
    EXPECT_EQ(s_->pnd_drain_frac(h), kOther) << h;
    EXPECT_EQ(s_->wet_volume(h), kOther) << h;
  }
  EXPECT_EQ(s_->current_hru, 2);
  EXPECT_FALSE(s_->units.is_open(104));
}

TEST_F(PondFile, SubbasinOrHrusOutsideTheArraysStopTheRun) {
  expect_outside_arrays_stop(
      "ponds.pnd",
      {
          {0, 3, 3,
           "ponds.pnd: read for subbasin 0, outside the subbasins 1 to 3 that the sizing "
           "pass counted"},
          {2, 4, 4,
           "ponds.pnd: HRUs 4 to 7 of subbasin 2 lie outside the HRUs 1 to 6 "
           "that the sizing pass counted"},
          {2, 0, 1,
           "ponds.pnd: HRUs 0 to 0 of subbasin 2 lie outside the HRUs 1 to 6 "
           "that the sizing pass counted"},
      });
}

}  // namespace
}  // namespace vorn
