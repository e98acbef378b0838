// The daily output step: the basin line of output.std against a line written by hand from
// its layout, the print codes and passes that decide which lines are written, the daily
// pesticide records, the velocity line of every reach, and the day's sums into the month.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

Lines lines_of(const char* name) { return fs::exists(name) ? testing::file_lines(name) : Lines{}; }

class Writed : public ::testing::Test {
 protected:
  Writed() {
    s_ = testing::sized_state([](Dimensions& d) {
      d.max_hrus = 3;
      d.max_pesticides_used = 2;
      d.max_reaches = 3;
      d.max_subbasins = 4;
    });
    ModelState& s = *s_;
    s.current_run = 1;
    s.print_code = 1;
    s.pest_output_flag = 1;
    s.day_of_year = 45;
    s.calendar_year = 2003;
    s.bsn_area_ha = 25.0f;
    s.hru_count = 3;
    s.pesticide_count = 2;
    s.reach_count = 0;
  }

  // The basin vector of a day with a value in every printed slot.
  void fill_day() {
    Array1<real>& d = s_->out_bsn_day;
    d(1) = 12345.678f;  // too wide for F7.2
    d(3) = 3.25f;
    d(4) = 0.5f;
    d(104) = 1.75f;
    d(5) = 2.0f;
    d(109) = 0.12f;
    d(35) = 123.45f;
    d(7) = 4.5f;
    d(108) = 6.25f;
    d(6) = 5.5f;
    d(12) = 50.0f;  // t over the 25 ha basin
    d(42) = 0.75f;
    d(45) = 0.25f;
    d(46) = 1.5f;
    d(44) = 12.34f;
    d(40) = 0.6f;
    d(43) = 0.05f;
    d(41) = -0.2f;
  }

  // HRU 1 carries pesticide loads; HRU 2 has pesticides but only load terms that are not
  // printed; HRU 3 simulates no pesticide.
  void fill_pesticides() {
    ModelState& s = *s_;
    s.hru_has_pesticide(1) = 1;
    s.hru_has_pesticide(2) = 1;
    s.hru_has_pesticide(3) = 0;
    s.out_hru_pest_day(1, 1, 1) = 1.5f;
    s.out_hru_pest_day(1, 2, 1) = 0.25f;
    s.out_hru_pest_day(2, 2, 1) = 3.0f;
    s.out_hru_pest_day(1, 3, 2) = 5.0f;
    s.out_hru_pest_day(1, 4, 2) = 1.0f;
    s.out_hru_pest_day(2, 1, 3) = 7.0f;
  }

  void run() {
    open_output_files(*s_);
    writed(*s_);
    s_->units.close_all();
  }

  testing::TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(Writed, DailyBasinLineColumnByColumn) {
  fill_day();
  run();
  const std::string expected = std::string("   45") +  // day, I5
                               "*******" +             // precipitation too wide
                               "   3.25" + "   0.50" + "   1.75" + "   2.00" + "   0.12" +
                               " 123.45" + "   4.50" + "   6.25" + "   5.50" +
                               "   2.00" +                                  // 50 t over 25 ha
                               "   0.75" + "   0.25" + " 1.50" + "12.34" +  // the two F5.2 columns
                               " " + "    0.60" + "    0.05" + "   -0.20";
  const Lines lines = lines_of("output.std");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], expected);
  EXPECT_EQ(lines[0].size(), 131u);
}

TEST_F(Writed, PrintCodeAndPassDecideTheDailyLines) {
  struct Case {
    integer print_code, run, second_flag;
    std::size_t std_lines, std2_lines, pst_lines;
  };
  const Case cases[] = {
      {1, 1, 0, 1, 0, 1},  // daily printing, first pass
      {0, 1, 0, 0, 0, 0},  // monthly printing
      {2, 1, 0, 0, 0, 0},  // yearly printing
      {1, 2, 1, 0, 1, 1},  // second pass with the second output on
      {1, 2, 0, 0, 0, 1},  // a forecast pass: no basin line, the pesticide records still
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("print code " + std::to_string(c.print_code) + ", pass " + std::to_string(c.run) +
                 ", second output " + std::to_string(c.second_flag));
    testing::TempBasinDir dir;
    s_->out_bsn_day.fill(0.0f);
    s_->out_bsn_mon.fill(0.0f);
    s_->out_hru_pest_day.fill(0.0f);
    s_->out_hru_pest_mon.fill(0.0f);
    fill_day();
    fill_pesticides();
    s_->print_code = c.print_code;
    s_->current_run = c.run;
    s_->second_output_flag = c.second_flag;
    run();
    EXPECT_EQ(lines_of("output.std").size(), c.std_lines);
    EXPECT_EQ(lines_of("output2.std").size(), c.std2_lines);
    EXPECT_EQ(lines_of("output.pst").size(), c.pst_lines);
    // Whatever the print code and pass: the velocity line, the sediment in t/ha and the
    // day's basin sums in the month. The HRUs' pesticide loads are in their month already
    // (sumv adds them as it sets them): they are not added a second time.
    EXPECT_EQ(lines_of("tempvel"), Lines{"   45 2003"});
    EXPECT_FLOAT_EQ(s_->out_bsn_day(12), 2.0f);
    EXPECT_FLOAT_EQ(s_->out_bsn_mon(12), 2.0f);
    EXPECT_FLOAT_EQ(s_->out_bsn_mon(1), 12345.678f);
    EXPECT_EQ(s_->out_hru_pest_mon(1, 1, 1), 0.0f);
    EXPECT_EQ(s_->out_hru_pest_mon(2, 1, 3), 0.0f);
  }
}

TEST_F(Writed, PesticideRecordsOfHrusWithLoads) {
  fill_pesticides();
  s_->print_code = 1;
  run();
  // (1X,I4,1X,I4,1X,I3,1X,250(E16.4,1X)): HRU, year, day, soluble and sorbed load of each
  // pesticide; the trailing blank is not written.
  const std::string expected = std::string(" ") + "   1" + " " + "2003" + " " + " 45" + " " +
                               "      0.1500E+01" + " " + "      0.2500E+00" + " " +
                               "      0.0000E+00" + " " + "      0.3000E+01";
  EXPECT_EQ(lines_of("output.pst"), Lines{expected});
}

TEST_F(Writed, NoDailyPesticideRecordsWithoutTheSwitch) {
  fill_pesticides();
  s_->pest_output_flag = 2;
  run();
  EXPECT_TRUE(lines_of("output.pst").empty());
}

TEST_F(Writed, MonthlySumsAddUpTheDays) {
  // Three days: the month holds their sums in every slot, sediment in t/ha.
  open_output_files(*s_);
  const float sediment_t[] = {25.0f, 0.0f, 100.0f};
  for (int day = 0; day < 3; ++day) {
    s_->out_bsn_day.fill(0.0f);
    s_->out_bsn_pest_day.fill(0.0f);
    s_->out_bsn_day(1) = 10.0f + static_cast<float>(day);
    s_->out_bsn_day(12) = sediment_t[day];
    s_->out_bsn_day(112) = 1.0f;
    s_->out_bsn_pest_day(2, 5) = 0.5f;
    writed(*s_);
  }
  s_->units.close_all();
  EXPECT_FLOAT_EQ(s_->out_bsn_mon(1), 33.0f);
  EXPECT_FLOAT_EQ(s_->out_bsn_mon(12), 5.0f);  // 125 t over 25 ha
  EXPECT_FLOAT_EQ(s_->out_bsn_mon(112), 3.0f);
  EXPECT_FLOAT_EQ(s_->out_bsn_pest_mon(2, 5), 1.5f);
  EXPECT_EQ(lines_of("tempvel").size(), 3u);
}

TEST(WritedVelocity, EveryReachOnOneLine) {
  struct Case {
    integer reaches;
  };
  // 501 reaches: more than a fixed 500-value line would hold.
  for (const Case c : {Case{0}, Case{3}, Case{501}}) {
    SCOPED_TRACE(std::to_string(c.reaches) + " reaches");
    testing::TempBasinDir dir;
    auto s = testing::sized_state([&](Dimensions& d) {
      d.max_reaches = c.reaches > 0 ? c.reaches : 1;
      d.max_subbasins = d.max_reaches + 1;
    });
    s->current_run = 1;
    s->print_code = 2;
    s->bsn_area_ha = 1.0f;
    s->day_of_year = 7;
    s->calendar_year = 1999;
    s->reach_count = c.reaches;
    for (integer i = 1; i <= c.reaches; ++i) s->rch_velocity(i) = 0.25f * static_cast<float>(i);
    open_output_files(*s);
    writed(*s);
    writed(*s);
    s->units.close_all();
    const Lines lines = lines_of("tempvel");
    ASSERT_EQ(lines.size(), 2u);
    const std::string& line = lines[0];
    ASSERT_EQ(line.size(), 10u + 12u * static_cast<std::size_t>(c.reaches));
    EXPECT_EQ(line.substr(0, 10), "    7 1999");
    if (c.reaches >= 3) {
      EXPECT_EQ(line.substr(10, 12), "      0.2500");
      EXPECT_EQ(line.substr(22, 12), "      0.5000");
      EXPECT_EQ(line.substr(34, 12), "      0.7500");
    }
    if (c.reaches == 501) {
      EXPECT_EQ(line.substr(10 + 12 * 500, 12), "    125.2500");
    }
  }
}

}  // namespace
}  // namespace vorn
