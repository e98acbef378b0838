// The concentration save command: flow and concentrations of a day or an hour, the water
// thresholds below which a line is all zeros, and the daily line of an hourly-routed
// location, built from its hours without changing the location.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reservoir/reservoir.hpp"
#include "tests/reservoir/record_fixture.hpp"

namespace vorn {
namespace {

// The 19 values of a line as " E10.3" fields after the date and hour.
std::string line_of(const std::string& head, const std::vector<std::string>& fields) {
  std::string line = head;
  for (const std::string& f : fields) line += " " + f;
  return line;
}

const std::string kZero = " 0.000E+00";

std::vector<std::string> zeros() { return std::vector<std::string>(19, kZero); }

class Saveconc : public testing::RecordCommandTest {
 protected:
  Saveconc() {
    s->units.open_write(saveconc_unit(1), "conc.out");
    s->day_of_year = 45;
  }
  std::vector<std::string> lines() { return written_lines("conc.out"); }
};

// 86400 m3 in a day is 1 m3/s; 8.64 t of sediment in it is 100 mg/L, 86.4 kg of nitrate
// 1 mg/L, 0.864 kg of chlorophyll-a 10 ug/L, 8640 mg of soluble pesticide 0.0001 mg/L. The
// daily bacteria are printed as stored.
TEST_F(Saveconc, DailyLineOfFlowAndConcentrations) {
  s->hyd_day(1, 2) = 15.0f;
  s->hyd_day(2, 2) = 86400.0f;
  s->hyd_day(3, 2) = 8.64f;
  s->hyd_day(6, 2) = 86.4f;
  s->hyd_day(13, 2) = 0.864f;
  s->hyd_day(11, 2) = 8640.0f;
  s->hyd_day(18, 2) = 5000.0f;
  s->hyd_day(22, 2) = 172.8f;  // metal 3: 2 mg/L
  set_command(14, 2, 1, 0);
  saveconc(*s);
  std::vector<std::string> f = zeros();
  f[0] = " 0.100E+01";   // flow
  f[1] = " 0.100E+03";   // sediment
  f[4] = " 0.100E+01";   // nitrate
  f[10] = " 0.100E+02";  // chlorophyll-a
  f[11] = " 0.100E-03";  // soluble pesticide
  f[13] = " 0.500E+04";  // persistent bacteria
  f[17] = " 0.200E+01";  // metal 3
  f[18] = " 0.150E+02";  // temperature
  const auto written = lines();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0], line_of(" 2003   45    0", f));
}

TEST_F(Saveconc, WaterAtTheThresholdOrBelowGivesZeros) {
  struct Case {
    const char* about;
    integer route_opt, arg2;
    real water;  // of the day, or of each hour
  };
  const Case cases[] = {
      {"a day of exactly 0.1 m3", 0, 0, 0.1f},
      {"a dry day", 0, 0, 0.0f},
      {"a day of negative water", 0, 0, -5.0f},
      {"hours of exactly 0.01 m3", 3, 1, 0.01f},
      {"hours summing to less than 0.1 m3", 3, 0, 0.004f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    testing::TempBasinDir sub;
    s->units.open_write(saveconc_unit(3), "dry.out");
    s->rain_runoff_route_opt = c.route_opt;
    fill_location(2, 50.0f);
    s->hyd_day(2, 2) = c.water;
    for (integer h = 1; h <= 24; ++h) s->hyd_hour(2, 2, h) = c.water;
    set_command(14, 2, 3, c.arg2);
    saveconc(*s);
    s->units.close(saveconc_unit(3));
    const auto written = testing::file_lines("dry.out");
    ASSERT_EQ(written.size(), c.arg2 == 1 ? 24u : 1u);
    for (std::size_t h = 0; h < written.size(); ++h) {
      const std::string hour = c.arg2 == 1 ? (h < 10 ? "  " : " ") + std::to_string(h) : "    0";
      EXPECT_EQ(written[h], line_of(" 2003   45" + hour, zeros())) << h;
    }
  }
}

// Each hour: 3600 m3 (1 m3/s), 3.6 kg of nitrate (1 mg/L), 7200 bacteria, divided by the
// 3.6 million litres of the hour (0.002 per litre); hour 24 holds no water.
TEST_F(Saveconc, HourlyLinesDivideTheBacteriaByTheLitres) {
  s->rain_runoff_route_opt = 3;
  for (integer h = 1; h <= 23; ++h) {
    s->hyd_hour(1, 2, h) = 20.0f;
    s->hyd_hour(2, 2, h) = 3600.0f;
    s->hyd_hour(6, 2, h) = 3.6f;
    s->hyd_hour(18, 2, h) = 7200.0f;
  }
  s->hyd_hour(18, 2, 24) = 7200.0f;
  set_command(14, 2, 1, 1);
  saveconc(*s);
  std::vector<std::string> f = zeros();
  f[0] = " 0.100E+01";
  f[4] = " 0.100E+01";
  f[13] = " 0.200E-02";
  f[18] = " 0.200E+02";
  const auto written = lines();
  ASSERT_EQ(written.size(), 24u);
  for (std::size_t h = 0; h < 23; ++h) {
    const std::string hour = (h < 10 ? "  " : " ") + std::to_string(h);
    EXPECT_EQ(written[h], line_of(" 2003   45" + hour, f)) << h;
  }
  EXPECT_EQ(written[23], line_of(" 2003   45 23", zeros()));
}

// With hourly routing a daily line is computed from the 24 hours: 3600 m3 each, 10 degrees in
// the first 12 hours and 20 in the last 12 (15 weighted by the waters), 0.36 t of sediment
// each (8.64 t in 86400 m3: 100 mg/L), 100 bacteria each (2400 as stored). The location keeps
// its daily record: an output command changes nothing of the network.
TEST_F(Saveconc, DailyLineOfHourlyRoutingLeavesTheLocationUnchanged) {
  s->rain_runoff_route_opt = 3;
  fill_location(2, 7.0f);
  for (integer h = 1; h <= 24; ++h) {
    s->hyd_hour(1, 2, h) = h <= 12 ? 10.0f : 20.0f;
    s->hyd_hour(2, 2, h) = 3600.0f;
    s->hyd_hour(3, 2, h) = 0.36f;
    s->hyd_hour(18, 2, h) = 100.0f;
    for (integer k : {4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22})
      s->hyd_hour(k, 2, h) = 0.0f;
  }
  set_command(14, 2, 1, 0);
  saveconc(*s);
  std::vector<std::string> f = zeros();
  f[0] = " 0.100E+01";
  f[1] = " 0.100E+03";
  f[13] = " 0.240E+04";
  f[18] = " 0.150E+02";
  const auto written = lines();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0], line_of(" 2003   45    0", f));
  for (integer k = 1; k <= 33; ++k) EXPECT_EQ(s->hyd_day(k, 2), 7.0f) << k;
  EXPECT_EQ(s->hyd_hour(2, 2, 5), 3600.0f);
}

TEST_F(Saveconc, FileNumberOutsideOneToFiftyWritesNothing) {
  s->hyd_day(2, 2) = 86400.0f;
  for (integer n : {0, 51}) {
    set_command(14, 2, n, 0);
    saveconc(*s);
  }
  EXPECT_TRUE(lines().empty());
}

}  // namespace
}  // namespace vorn
