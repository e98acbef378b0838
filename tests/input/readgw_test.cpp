// The groundwater file: aquifer values, their defaults, the daily recession, delay and
// nitrate retention factors, the aquifer nitrate mass and the reach's bank revap.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <fstream>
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

class GroundwaterFile : public SubhruFileTest {
 protected:
  // Reads file for HRU h of subbasin 1.
  void read(const std::string& file, integer h = 2) { read_hru_file(readgw, 110, file, h); }
};

TEST_F(GroundwaterFile, StoresEveryLineAndDerivesTheDailyFactors) {
  read("pot.gw");
  const ModelState& s = *s_;
  expect_values({
      {"hru_shallow_aq", s.hru_shallow_aq(2), 800.0},
      {"hru_deep_aq", s.hru_deep_aq(2), 1000.0},
      {"hru_gw_delay", s.hru_gw_delay(2), 31.0},
      {"hru_gw_alpha", s.hru_gw_alpha(2), 0.048},
      {"hru_gwq_min", s.hru_gwq_min(2), 500.0},
      {"hru_revap_coef", s.hru_revap_coef(2), 0.02},
      {"hru_revap_min", s.hru_revap_min(2), 750.0},
      {"hru_deep_perc_frac", s.hru_deep_perc_frac(2), 0.05},
      {"hru_gw_height", s.hru_gw_height(2), 1.0},
      {"hru_gw_spec_yield", s.hru_gw_spec_yield(2), 0.15},
      {"hru_gw_solp_conc", s.hru_gw_solp_conc(2), 0.02},
      // exp(-0.048); exp(-1 / (31 + 1e-6)); half-life 365 days: exp(-0.693 / 365).
      {"hru_gw_alpha_exp", s.hru_gw_alpha_exp(2), 0.9531337870775047},
      {"hru_gw_delay_exp", s.hru_gw_delay_exp(2), 0.9682566781514617},
      {"hru_gw_no3_decay", s.hru_gw_no3_decay(2), 0.9981031711210576},
      // 5 mg/l in 800 mm of water: 5 x 800 / 100 = 40 kg/ha.
      {"hru_shallow_aq_no3", s.hru_shallow_aq_no3(2), 40.0},
      {"ch_bank_revap_coef(1)", s.ch_bank_revap_coef(1), 0.02},
  });
  EXPECT_FALSE(s_->units.is_open(110));
  EXPECT_FALSE(trapped_);
  EXPECT_EQ(input_std_text(*s_), "");
}

// grass.gw has the nine required lines only: the optional values keep what they hold (the
// nitrate held is a concentration, turned into a mass all the same), the half-life is
// 365 days.
TEST_F(GroundwaterFile, NineLineFileKeepsTheRest) {
  s_->hru_gw_height(2) = 0.8f;
  s_->hru_gw_spec_yield(2) = 0.003f;
  s_->hru_shallow_aq_no3(2) = 2.0f;
  s_->hru_gw_solp_conc(2) = 0.01f;
  read("grass.gw");
  expect_values({{"hru_gw_height", s_->hru_gw_height(2), 0.8},
                 {"hru_gw_spec_yield", s_->hru_gw_spec_yield(2), 0.003},
                 {"hru_gw_solp_conc", s_->hru_gw_solp_conc(2), 0.01},
                 {"hru_shallow_aq_no3", s_->hru_shallow_aq_no3(2), 2.0 * 600.0 / 100.0},
                 {"hru_gw_no3_decay", s_->hru_gw_no3_decay(2), 0.9981031711210576},
                 {"hru_gw_delay_exp", s_->hru_gw_delay_exp(2), 0.92004442101852},
                 {"hru_gw_alpha_exp", s_->hru_gw_alpha_exp(2), 0.9048374180359595}});
  // A deleted line would shift every later value: the short file is told once.
  EXPECT_EQ(input_std_text(*s_),
            " WARNING: grass.gw line 10: the file ends before this line, but its layout reads 14 "
            "lines; the values of the lines missing keep their starting values or take their "
            "defaults\n");
}

TEST_F(GroundwaterFile, DefaultsOfValuesNotGiven) {
  struct Case {
    int line;
    const char* text;
    const char* name;
    double (*value)(const ModelState&);
    double expected;
  };
  const Case cases[] = {
      {3, "0", "hru_deep_aq", [](const ModelState& s) -> double { return s.hru_deep_aq(2); },
       1000.0},
      {3, "-5", "hru_deep_aq", [](const ModelState& s) -> double { return s.hru_deep_aq(2); },
       1000.0},
      {4, "0", "hru_gw_delay", [](const ModelState& s) -> double { return s.hru_gw_delay(2); },
       1.0},
      {4, "0.000001", "hru_gw_delay",
       [](const ModelState& s) -> double { return s.hru_gw_delay(2); }, 1.0},
      {4, "0", "hru_gw_delay_exp",
       [](const ModelState& s) -> double { return s.hru_gw_delay_exp(2); },
       0.36787980905069956},  // exp(-1 / (1 + 1e-6))
      {4, "0.000002", "hru_gw_delay",
       [](const ModelState& s) -> double { return s.hru_gw_delay(2); }, 0.000002},
      {5, "0", "hru_gw_alpha_exp",
       [](const ModelState& s) -> double { return s.hru_gw_alpha_exp(2); }, 1.0},
      {14, "0", "hru_gw_no3_decay",
       [](const ModelState& s) -> double { return s.hru_gw_no3_decay(2); }, 0.9981031711210576},
      {14, "-10", "hru_gw_no3_decay",
       [](const ModelState& s) -> double { return s.hru_gw_no3_decay(2); }, 0.9981031711210576},
      {14, "100", "hru_gw_no3_decay",
       [](const ModelState& s) -> double { return s.hru_gw_no3_decay(2); }, 0.993093957077207},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
    reset();
    edit_line("pot.gw", c.line, c.text);
    read("pot.gw");
    expect_values({{c.name, c.value(*s_), c.expected}});
    EXPECT_FALSE(trapped_) << "a floating-point trap would have ended the run";
  }
}

// A negative storage, threshold depth or concentration would enter the aquifer balances as
// negative water or mass: the run stops. A negative value with a default takes the default,
// which input.std tells.
TEST_F(GroundwaterFile, NegativeValues) {
  struct Case {
    int line;
    const char* text;
    std::string stop;     // empty: the file is read
    std::string warning;  // what input.std holds then
  };
  const Case cases[] = {
      {2, "-800", "pot.gw line 2: expected an initial shallow aquifer storage of 0 or more (mm), "
                  "found \"-800\"", ""},
      // exp(0.1) per day would make the baseflow grow until it overflows.
      {5, "-0.1", "pot.gw line 5: expected a baseflow recession constant of 0 or more (1/day), "
                  "found \"-0.1\"", ""},
      {5, "-100", "pot.gw line 5: expected a baseflow recession constant of 0 or more (1/day), "
                  "found \"-100\"", ""},
      {6, "-1", "pot.gw line 6: expected a threshold depth for return flow of 0 or more (mm), "
                "found \"-1\"", ""},
      {8, "-750", "pot.gw line 8: expected a threshold depth for revap of 0 or more (mm), found "
                  "\"-750\"", ""},
      {12, "-5", "pot.gw line 12: expected a nitrate concentration of the shallow aquifer of 0 "
                 "or more (mg/l), found \"-5\"", ""},
      {13, "-0.02", "pot.gw line 13: expected a soluble P concentration of groundwater flow of 0 "
                    "or more (mg/l), found \"-0.02\"", ""},
      // Revap of -0.1 x PET would carry water from the root zone into the aquifer.
      {7, "-0.1", "pot.gw line 7: expected a revap coefficient of 0 or more, found \"-0.1\"", ""},
      {3, "-5", "", " WARNING: pot.gw line 3: the initial deep aquifer storage (mm) -5 is "
                    "negative; 1000 is used\n"},
      {4, "-2", "", " WARNING: pot.gw line 4: the groundwater delay time (days) -2 is negative; "
                    "1 is used\n"},
      {14, "-10", "", " WARNING: pot.gw line 14: the half-life of nitrate (days) -10 is "
                      "negative; 365 is used\n"},
      {3, "0", "", ""},  // 0: not given, its default without a word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
    reset();
    edit_line("pot.gw", c.line, c.text);
    if (!c.stop.empty()) {
      EXPECT_EQ(fatal_message([&] { read("pot.gw"); }), c.stop);
      continue;
    }
    read("pot.gw");
    EXPECT_EQ(input_std_text(*s_), c.warning);
  }
}

// The reach numbered like the subbasin keeps the revap coefficient of the subbasin's last
// HRU line.
TEST_F(GroundwaterFile, BankRevapCoefficientOfTheLastHru) {
  read("pot.gw", 1);  // 0.02
  read("wet.gw", 2);  // 0.2
  expect_values({{"ch_bank_revap_coef(1)", s_->ch_bank_revap_coef(1), 0.2},
                 {"hru_revap_coef(1)", s_->hru_revap_coef(1), 0.02}});
}

// The bounds themselves are read: a revap of the whole PET, 100 g/l of soluble P and of
// nitrate (100000 mg/l x 800 mm / 100 = 800000 kg/ha).
TEST_F(GroundwaterFile, RevapOfTheWholePetAndTheHighestPhosphorusAreKept) {
  edit_line("pot.gw", 7, "1");
  edit_line("pot.gw", 12, "100000");
  edit_line("pot.gw", 13, "100000");
  read("pot.gw", 1);
  expect_values({{"hru_revap_coef(1)", s_->hru_revap_coef(1), 1.0},
                 {"ch_bank_revap_coef(1)", s_->ch_bank_revap_coef(1), 1.0},
                 {"hru_shallow_aq_no3(1)", s_->hru_shallow_aq_no3(1), 800000.0},
                 {"hru_gw_solp_conc(1)", s_->hru_gw_solp_conc(1), 100000.0}});
  EXPECT_EQ(input_std_text(*s_), "");
}

// An aquifer holds its saturated thickness times its porosity, metres to a few hundred: a
// storage above 1 km of water (1e6 mm) is beyond any, yet the day's flows follow the recharge
// and the evapotranspiration. It is kept, with a warning naming the file, the line and the
// value.
TEST_F(GroundwaterFile, StoragesBeyondAnyAquiferAreKeptWithAWarning) {
  struct Case {
    int line;
    const char* text;
    std::string warning;  // empty: none
    double shallow, deep;
  };
  const Case cases[] = {
      {2, "1e30",
       " WARNING: pot.gw line 2: the initial shallow aquifer storage (mm) is 1e+30, above "
       "1e+06, beyond the water of any aquifer (1 km of water); it is used as given\n",
       1e30, 1000},
      {3, "1000001",
       " WARNING: pot.gw line 3: the initial deep aquifer storage (mm) is 1000001, above 1e+06, "
       "beyond the water of any aquifer (1 km of water); it is used as given\n",
       800, 1000001},
      {2, "1000000", "", 1000000, 1000},
      {3, "1000000", "", 800, 1000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    reset();
    edit_line("pot.gw", c.line, c.text);
    read("pot.gw");
    expect_values({{"hru_shallow_aq", s_->hru_shallow_aq(2), c.shallow},
                   {"hru_deep_aq", s_->hru_deep_aq(2), c.deep}});
    EXPECT_EQ(input_std_text(*s_), c.warning);
  }
}

TEST_F(GroundwaterFile, OptionalValueThatCannotBeReadIsReportedAndSkipped) {
  s_->hru_gw_height(2) = 0.8f;
  edit_line("pot.gw", 10, "1.0x");
  edit_line("pot.gw", 13, "0.04");
  read("pot.gw");
  expect_values({{"hru_gw_height", s_->hru_gw_height(2), 0.8},
                 {"hru_gw_spec_yield", s_->hru_gw_spec_yield(2), 0.15},
                 {"hru_gw_solp_conc", s_->hru_gw_solp_conc(2), 0.04}});
  EXPECT_EQ(input_std_text(*s_),
            " WARNING: pot.gw line 10: expected a number for the initial height of the water "
            "table (m), found \"1.0x\"; the value is skipped\n");
}

TEST_F(GroundwaterFile, RequiredLinesAndImpossibleValuesStopTheRun) {
  struct Case {
    const char* what;
    int line;
    const char* text;  // nullptr: the file ends after line 8
    std::string message;
  };
  const Case cases[] = {
      {"an unreadable delay", 4, "a month",
       "pot.gw line 4: expected a number for the groundwater "
       "delay time (days), found \"a\""},
      {"a file of eight lines", 9, nullptr,
       "pot.gw line 9: expected a number for the deep percolation fraction, found the end of "
       "the file"},
      // 5 mg/l in a storage of 3e38 mm.
      {"a nitrate mass beyond single precision", 2, "3e38",
       "pot.gw line 12: the nitrate of the shallow aquifer (concentration x storage) (5 x "
       "3e+38) is beyond the range of single precision"},
      // The aquifer's nitrate leaves with the baseflow: 1e30 mg/l carried the reaches' loads
      // past the tables, more made them overflow.
      {"a nitrate concentration beyond a tenth of the water's mass", 12, "100001",
       "pot.gw line 12: expected a nitrate concentration of the shallow aquifer of 100000 or "
       "less (mg/l), found \"100001\""},
      {"a nitrate concentration of 1e30 mg/l", 12, "1e30",
       "pot.gw line 12: expected a nitrate concentration of the shallow aquifer of 100000 or "
       "less (mg/l), found \"1e+30\""},
      // 1.5 of the recharge to the deep aquifer leaves the shallow one -0.5 of it.
      {"a deep percolation fraction above 1", 9, "1.5",
       "pot.gw line 9: the deep percolation fraction 1.5 is outside 0 to 1: the deep aquifer "
       "would take more recharge than there is, or give the shallow aquifer more than it "
       "receives"},
      {"a negative deep percolation fraction", 9, "-0.05",
       "pot.gw line 9: the deep percolation fraction -0.05 is outside 0 to 1: the deep aquifer "
       "would take more recharge than there is, or give the shallow aquifer more than it "
       "receives"},
      // The water table rises by recharge / (800 x yield): a negative yield nears a 0 divisor.
      {"a negative specific yield", 11, "-0.003",
       "pot.gw line 11: the specific yield of the shallow aquifer (m3/m3) -0.003 is outside 0 "
       "to 1: it is the share of the aquifer's volume that drains"},
      {"a specific yield above 1", 11, "1e38",
       "pot.gw line 11: the specific yield of the shallow aquifer (m3/m3) 1e+38 is outside 0 "
       "to 1: it is the share of the aquifer's volume that drains"},
      // Revap at 1.5 x PET would evaporate more than the air takes.
      {"a revap coefficient above 1", 7, "1.5",
       "pot.gw line 7: the revap coefficient 1.5 is outside 0 to 1: the aquifer would give up "
       "more water than the day's potential evapotranspiration"},
      {"a revap coefficient beyond any share", 7, "1e38",
       "pot.gw line 7: the revap coefficient 1e+38 is outside 0 to 1: the aquifer would give "
       "up more water than the day's potential evapotranspiration"},
      {"a soluble P concentration beyond a tenth of the water's mass", 13, "100001",
       "pot.gw line 13: expected a soluble P concentration of groundwater flow of 100000 or "
       "less (mg/l), found \"100001\""},
      {"a soluble P concentration beyond any water", 13, "3.4e38",
       "pot.gw line 13: expected a soluble P concentration of groundwater flow of 100000 or "
       "less (mg/l), found \"3.4e+38\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    if (c.text == nullptr) {
      std::vector<std::string> lines = file_lines("pot.gw");
      lines.resize(8);
      std::ofstream("pot.gw", std::ios::binary) << join_lines(lines);
    } else {
      edit_line("pot.gw", c.line, c.text);
    }
    EXPECT_EQ(fatal_message([&] { read("pot.gw"); }), c.message);
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0)
        << "the run must stop on its message, not on a floating-point trap";
  }
}

}  // namespace
}  // namespace vorn
