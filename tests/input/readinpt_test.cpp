// The end of the input phase: pesticide bookkeeping, area fractions and drainage areas from the
// command table, the water-use shares, the routed reaches the hydrology set-up leaves alone, and
// the start-up of the example basin through readinpt.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "input/sizing.hpp"
#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {

namespace {

namespace fs = std::filesystem;
using testing::fatal_message;
using testing::TempBasinDir;

std::unique_ptr<ModelState> small_state(integer subbasins, integer hrus, integer locations,
                                        integer pest_db = 1, integer pests_used = 1) {
  return testing::sized_state([=](Dimensions& d) {
    d.max_subbasins = d.max_reaches = subbasins + 1;
    d.max_hrus = hrus;
    d.max_hyd_storage = d.max_command_lines = locations;
    d.max_crop_db = 3;
    d.max_pesticide_db = pest_db;
    d.max_pesticides_used = pests_used;
    d.max_rotation_years = d.max_crops_per_year = 2;
    testing::operation_slots(d, 2);
    d.max_grazings_per_year = d.max_harvests_per_year = 2;
  });
}

struct Command {
  integer code, out, a1, a2;
  real real_arg = 0.0f;
};

void set_commands(ModelState& s, const std::vector<Command>& commands) {
  integer c = 0;
  for (const Command& cmd : commands) {
    ++c;
    s.cmd_tab_code(c) = cmd.code;
    s.cmd_tab_hyd_out(c) = cmd.out;
    s.cmd_tab_arg1(c) = cmd.a1;
    s.cmd_tab_arg2(c) = cmd.a2;
    s.cmd_tab_real_arg(c) = cmd.real_arg;
  }
}

// Three subbasins of 60, 30 and 10 km2. Subbasin 1 holds HRUs 1-2 (36 and 24 km2, a crop),
// subbasin 2 the open-water HRU 3 (30 km2), subbasin 3 HRUs 4-5 (5 km2 each; HRU 5 has no
// plant, bare land). Reach 1 carries subbasin 1, joined by subbasin 2 and then subbasin 3 and
// a point source of 250 km2 whose record command stands after the add that reads it; reach 3
// carries the sum.
class ThreeSubbasins : public ::testing::Test {
 protected:
  void SetUp() override {
    s_ = small_state(3, 5, 10);
    ModelState& s = *s_;
    s.subbasin_count = 3;
    s.hru_count = 5;
    const real sub_km2[] = {60.0f, 30.0f, 10.0f};
    for (integer i = 1; i <= 3; ++i) s.sub_area_km2(i) = sub_km2[i - 1];
    s.bsn_area_km2 = 100.0f;
    const real hru_km2[] = {36.0f, 24.0f, 30.0f, 5.0f, 5.0f};
    const integer hru_sub[] = {1, 1, 2, 3, 3};
    const integer plant[] = {1, 1, 2, 1, 0};
    for (integer j = 1; j <= 5; ++j) {
      s.hru_area_km2(j) = hru_km2[j - 1];
      s.hru_subbasin(j) = hru_sub[j - 1];
      s.sched_plant_code(1, 1, j) = plant[j - 1];
    }
    s.sub_first_hru(1) = 1;
    s.sub_first_hru(2) = 3;
    s.sub_first_hru(3) = 4;
    s.crop_rue(1) = 30.0f;
    s.crop_rue(2) = 0.0f;  // open water
    set_commands(s, {{1, 1, 1, 0},
                     {1, 2, 2, 0},
                     {1, 3, 3, 0},
                     {2, 4, 1, 1},
                     {5, 5, 4, 2},
                     {5, 6, 5, 3},
                     {5, 7, 6, 9},
                     {2, 8, 3, 7},
                     {10, 9, 1, 0, 250.0f},
                     {0, 0, 0, 0}});
  }
  std::unique_ptr<ModelState> s_;
};

TEST_F(ThreeSubbasins, AreaFractionsAndTheLandShareOfEachSubbasin) {
  rteinit(*s_);
  const ModelState& s = *s_;
  EXPECT_FLOAT_EQ(s.bsn_area_ha, 10000.0f);
  const float sub_frac[] = {0.6f, 0.3f, 0.1f};
  float sub_sum = 0.0f;
  for (integer i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(s.sub_area_frac(i), sub_frac[i - 1]) << "subbasin " << i;
    sub_sum += s.sub_area_frac(i);
  }
  EXPECT_FLOAT_EQ(sub_sum, 1.0f);
  const float hru_frac[] = {0.36f, 0.24f, 0.3f, 0.05f, 0.05f};
  float hru_sum = 0.0f;
  for (integer j = 1; j <= 5; ++j) {
    EXPECT_FLOAT_EQ(s.hru_area_frac(j), hru_frac[j - 1]) << "HRU " << j;
    hru_sum += s.hru_area_frac(j);
  }
  EXPECT_FLOAT_EQ(hru_sum, 1.0f);
  // Fractions of the watershed: the crop of subbasin 1, nothing of the open water of
  // subbasin 2, both HRUs of subbasin 3 (bare land counts as land).
  EXPECT_FLOAT_EQ(s.sub_land_frac(1), 0.6f);
  EXPECT_EQ(s.sub_land_frac(2), 0.0f);
  EXPECT_FLOAT_EQ(s.sub_land_frac(3), 0.1f);
}

TEST_F(ThreeSubbasins, DrainageAreaOfEveryLocationAndReach) {
  rteinit(*s_);
  const ModelState& s = *s_;
  // 1-3 the subbasins; 4 reach 1 out of 1; 5 = 4 + 2; 6 = 5 + 3; 7 = 6 + the record at 9
  // (set before the walk reaches it); 8 reach 3 out of 7.
  const float location_km2[] = {60, 30, 10, 60, 90, 100, 350, 350, 250, 0};
  for (integer loc = 1; loc <= 10; ++loc)
    EXPECT_FLOAT_EQ(s.hyd_drainage_area(loc), location_km2[loc - 1]) << "location " << loc;
  EXPECT_FLOAT_EQ(s.rch_drainage_area(1), 60.0f);   // route over the subbasin's own value
  EXPECT_FLOAT_EQ(s.rch_drainage_area(2), 30.0f);   // no route: the subbasin's outlet
  EXPECT_FLOAT_EQ(s.rch_drainage_area(3), 350.0f);  // route replaces subbasin 3's 10 km2
}

TEST_F(ThreeSubbasins, AWalkStopsAtTheFirstCodeZero) {
  s_->cmd_tab_code(4) = 0;  // everything after subbasin 3 is past the end of the list
  rteinit(*s_);
  EXPECT_FLOAT_EQ(s_->hyd_drainage_area(3), 10.0f);
  EXPECT_EQ(s_->hyd_drainage_area(4), 0.0f);
  EXPECT_EQ(s_->hyd_drainage_area(9), 0.0f);
  EXPECT_FLOAT_EQ(s_->rch_drainage_area(3), 10.0f);
}

TEST_F(ThreeSubbasins, InputThatWouldDivideByZeroOrIndexOutsideStopsTheRun) {
  struct Case {
    const char* what;
    std::function<void(ModelState&)> spoil;
    const char* expected;
  };
  const Case cases[] = {
      {"no watershed area", [](ModelState& s) { s.bsn_area_km2 = 0.0f; }, "watershed area"},
      {"NaN watershed area", [](ModelState& s) { s.bsn_area_km2 = std::nanf(""); },
       "watershed area"},
      {"location beyond the store", [](ModelState& s) { s.cmd_tab_hyd_out(5) = 11; },
       "command 5: storage location 11 is outside 1 to 10"},
      {"record location 0", [](ModelState& s) { s.cmd_tab_hyd_out(9) = 0; },
       "command 9: storage location 0"},
      {"inflow location 0", [](ModelState& s) { s.cmd_tab_arg2(8) = 0; },
       "command 8: inflow location 0"},
      {"reach beyond the tables", [](ModelState& s) { s.cmd_tab_arg1(4) = 99; },
       "command 4: reach number 99"},
      {"subbasin 0", [](ModelState& s) { s.cmd_tab_arg1(2) = 0; }, "command 2: subbasin number 0"},
      {"more HRUs than the tables", [](ModelState& s) { s.hru_count = 6; }, "6 HRUs read"},
  };
  for (const Case& c : cases) {
    SetUp();
    c.spoil(*s_);
    const std::string message = fatal_message([&] { rteinit(*s_); });
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
  }
}

TEST_F(ThreeSubbasins, HrusOutsideAnySubbasinOrPlantTableIndexNothing) {
  // An HRU whose subbasin is 0 and whose plant lies beyond the database: its area fraction is
  // set, no land share is added anywhere (the checked build stops at any bad index).
  s_->hru_subbasin(5) = 0;
  s_->sched_plant_code(1, 1, 4) = 99;
  rteinit(*s_);
  EXPECT_FLOAT_EQ(s_->hru_area_frac(5), 0.05f);
  EXPECT_FLOAT_EQ(s_->sub_land_frac(3), 0.05f);  // HRU 4 only
}

// The reach mend: reach 3 has no subbasin with HRUs of its number, so the hydrology set-up
// leaves its travel-time table and bank recession alone; rteinit_reaches sets them.
class RoutedReaches : public ThreeSubbasins {
 protected:
  void SetUp() override {
    ThreeSubbasins::SetUp();
    ModelState& s = *s_;
    // Subbasin 3 without HRUs: its reader leaves sub_first_hru 0.
    s.hru_count = 3;
    s.sub_first_hru(3) = 0;
    for (integer k = 1; k <= 3; ++k) {
      s.ch_width(2, k) = 10.0f;
      s.ch_depth(k) = 1.0f;
      s.ch_length(k) = 5.0f;
      s.ch_manning_n(2, k) = 0.05f;
      s.ch_slope(2, k) = 0.001f;
    }
    s.hru_gw_alpha(1) = 0.05f;  // first HRU of subbasin 1, the larger branch upstream
    s.hru_gw_alpha(3) = 0.3f;   // first HRU of subbasin 2
    rteinit(s);
  }
};

TEST_F(RoutedReaches, AReachNumberedLikeNoSubbasinWithHrusGetsItsTableAndRecession) {
  ModelState& s = *s_;
  rteinit_reaches(s);
  // 10 m wide, 1 m deep, 5 km, n 0.05, slope 0.001: bottom 6 m, area 8 m2, bankfull flow
  // 4.228 m3/s, travel time 1.577 h bankfull and 6.276 h at a tenth of the depth.
  EXPECT_FLOAT_EQ(s.ch_geom_table(1, 3), 8.0f);
  EXPECT_NEAR(s.ch_geom_table(5, 3), 4.228f, 0.001f);
  EXPECT_NEAR(s.ch_geom_table(10, 3), 1.577f, 0.001f);
  EXPECT_NEAR(s.ch_geom_table(13, 3), 6.276f, 0.002f);
  // Bank alpha not given: the walk up from reach 3 passes the adds to the larger branch,
  // reach 1, and takes subbasin 1's first HRU.
  EXPECT_FLOAT_EQ(s.ch_bank_alpha(3), 0.05f);
  EXPECT_FLOAT_EQ(s.ch_bank_recession(3), std::exp(-0.05f));
  // Reach 1 is the hydrology set-up's: nothing changes here.
  EXPECT_EQ(s.ch_geom_table(1, 1), 0.0f);
  EXPECT_EQ(s.ch_bank_alpha(1), 0.0f);
  EXPECT_EQ(s.ch_bank_recession(1), 0.0f);
}

TEST_F(RoutedReaches, BankRecessionSources) {
  struct Case {
    const char* what;
    std::function<void(ModelState&)> arrange;
    float alpha, recession;
  };
  const Case cases[] = {
      {"given alpha kept", [](ModelState& s) { s.ch_bank_alpha(3) = 0.2f; }, 0.2f, std::exp(-0.2f)},
      {"the larger branch is subbasin 2's",
       [](ModelState& s) { s.sub_area_km2(2) = 90.0f, s.bsn_area_km2 = 160.0f; }, 0.3f,
       std::exp(-0.3f)},
      {"only a point source upstream", [](ModelState& s) { s.cmd_tab_arg2(8) = 9; }, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    c.arrange(*s_);
    s_->bsn_area_ha = 0.0f;
    rteinit(*s_);
    rteinit_reaches(*s_);
    EXPECT_FLOAT_EQ(s_->ch_bank_alpha(3), c.alpha) << c.what;
    EXPECT_FLOAT_EQ(s_->ch_bank_recession(3), c.recession) << c.what;
  }
}

// Pesticide flags of the sizing pass against the list the readers appended to.
struct PesticideCase {
  const char* what;
  std::vector<integer> flagged;  // database numbers in use by the sizing pass
  std::vector<integer> listed;   // database numbers in the readers' order
  integer routed_db;
  integer routed_index;  // expected; -1 when the run must stop
  const char* message = "";
};

TEST(PesticideBookkeeping, CountAndRoutedIndexAgreeWithTheReadersOrStop) {
  const PesticideCase cases[] = {
      {"no pesticides", {}, {}, 0, 0},
      {"routed none stays 0", {3, 5, 9}, {9, 3, 5}, 0, 0},
      {"routed 12, second appended", {7, 12}, {7, 12}, 12, 2},
      {"routed 5, third appended", {3, 5, 9}, {9, 3, 5}, 5, 3},
      {"routed pesticide applied by no file", {3}, {3}, 4, 0},
      {"flagged but not listed",
       {3, 5, 9},
       {3, 9},
       0,
       -1,
       "found in use but not listed: 5; listed but not found in use: none"},
      {"listed but not flagged",
       {3},
       {3, 9},
       0,
       -1,
       "found in use but not listed: none; listed but not found in use: 9"},
      {"same count, other pesticides",
       {3, 5},
       {3, 6},
       0,
       -1,
       "found in use but not listed: 5; listed but not found in use: 6"},
  };
  for (const PesticideCase& c : cases) {
    auto s = small_state(1, 1, 2, 12, 4);
    for (integer n : c.flagged) s->pest_in_use(n) = 1;
    integer slot = 0;
    for (integer n : c.listed) {
      s->pesticide_db_index(++slot) = n;
      s->pest_sim_index(n) = slot;
    }
    s->pesticide_count = slot + 1;  // the readers' next free slot
    s->bsn_routed_pst = c.routed_db;
    if (c.routed_index < 0) {
      const std::string message = fatal_message([&] { readinpt_pesticides(*s); });
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
      continue;
    }
    readinpt_pesticides(*s);
    EXPECT_EQ(s->pesticide_count, static_cast<integer>(c.flagged.size())) << c.what;
    EXPECT_EQ(s->bsn_routed_pst, c.routed_index) << c.what;
  }
}

TEST(WaterUseSetUp, EachHruTakesItsShareOfTheSubbasinWithdrawals) {
  auto s = small_state(1, 2, 2);
  s->hru_count = 2;
  s->hru_sub_area_frac(1) = 0.25f;
  s->hru_sub_area_frac(2) = 0.75f;
  for (integer j = 1; j <= 2; ++j)
    for (integer m = 1; m <= 12; ++m) {
      s->hru_wuse_pond(m, j) = 4.0f * static_cast<float>(m);
      s->hru_wuse_shallow(m, j) = 8.0f;
      s->hru_wuse_deep(m, j) = 2.0f;
    }
  h2omgt_init(*s);
  for (integer m = 1; m <= 12; ++m) {
    EXPECT_FLOAT_EQ(s->hru_wuse_pond(m, 1), static_cast<float>(m)) << m;
    EXPECT_FLOAT_EQ(s->hru_wuse_pond(m, 1) + s->hru_wuse_pond(m, 2), 4.0f * static_cast<float>(m));
  }
  EXPECT_FLOAT_EQ(s->hru_wuse_shallow(7, 1), 2.0f);
  EXPECT_FLOAT_EQ(s->hru_wuse_shallow(7, 2), 6.0f);
  EXPECT_FLOAT_EQ(s->hru_wuse_deep(12, 2), 1.5f);
}

TEST(WaterUseSetUp, DiversionLimitAboutZeroBecomesTheFieldCapacityWater) {
  struct Case {
    float limit, expected;
  };
  const Case cases[] = {{0.0f, 180.0f},   {5e-7f, 180.0f},  {-5e-7f, 180.0f}, {1e-6f, 1e-6f},
                        {-1e-6f, -1e-6f}, {0.001f, 0.001f}, {-5.0f, -5.0f},   {40.0f, 40.0f}};
  for (const Case& c : cases) {
    auto s = small_state(1, 1, 2);
    s->hru_count = 1;
    s->hru_soil_fc(1) = 180.0f;
    s->hru_irr_max_div(1) = c.limit;
    h2omgt_init(*s);
    EXPECT_EQ(s->hru_irr_max_div(1), c.expected) << c.limit;
  }
}

TEST(WaterUseSetUp, MoreHrusThanTheTablesStopsTheRun) {
  auto s = small_state(1, 1, 2);
  s->hru_count = 2;
  EXPECT_NE(fatal_message([&] { h2omgt_init(*s); }).find("2 HRUs read"), std::string::npos);
}

TEST(ExampleBasinStartUp, ReadsAndSetsUpWithoutWarningsAndOnlyOncePerReading) {
  TempBasinDir dir;
  testing::copy_example_basin(dir);
  ModelState s;
  testing::start_up(s, testing::StartUp::configuration);
  if (s.forecast_start_year > 0 && s.forecast_start_day > 0) readfcst(s);
  readatmodep(s);
  std::vector<float> wuse_before;
  for (integer j = 1; j <= s.hru_count; ++j) wuse_before.push_back(s.hru_wuse_shallow(6, j));
  readinpt(s);

  // Subbasin and HRU fractions each cover the 80 km2 watershed once.
  EXPECT_NEAR(s.bsn_area_ha, 8000.0f, 0.01f);
  float sub_sum = 0.0f, hru_sum = 0.0f;
  for (integer i = 1; i <= s.subbasin_count; ++i) sub_sum += s.sub_area_frac(i);
  for (integer j = 1; j <= s.hru_count; ++j) hru_sum += s.hru_area_frac(j);
  EXPECT_NEAR(sub_sum, 1.0f, 1e-5f);
  EXPECT_NEAR(hru_sum, 1.0f, 1e-5f);
  // The reservoir at the outlet (location 14) drains the whole watershed plus the town's
  // record area; reach 4 takes everything above the reservoir.
  EXPECT_NEAR(s.hyd_drainage_area(14), s.bsn_area_km2 + s.cmd_tab_real_arg(9), 1e-3f);
  EXPECT_EQ(s.rch_drainage_area(4), s.hyd_drainage_area(10));
  // Atrazine, S-metolachlor and glyphosate; the routed pesticide is atrazine (number 1), now
  // its index among them.
  EXPECT_EQ(s.pesticide_count, 3);
  EXPECT_EQ(s.bsn_routed_pst, s.pest_sim_index(1));
  EXPECT_GE(s.bsn_routed_pst, 1);
  for (integer j = 1; j <= s.hru_count; ++j)
    EXPECT_FLOAT_EQ(s.hru_wuse_shallow(6, j),
                    wuse_before[static_cast<std::size_t>(j - 1)] * s.hru_sub_area_frac(j))
        << "HRU " << j;

  // A second derivation from the same reading would take every in-place conversion twice.
  const std::string message = fatal_message([&] { readinpt(s); });
  EXPECT_NE(message.find("already set up from this reading"), std::string::npos) << message;

  s.units.close(1);
  const std::string said = testing::file_text("input.std");
  EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
}

}  // namespace
}  // namespace vorn
