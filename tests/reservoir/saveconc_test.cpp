// The concentration save command: flow and concentrations of a day or an hour, the water
// thresholds below which a line is all zeros, and the daily line of an hourly-routed
// location, built from its hours without changing the location.
#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <utility>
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

// Loads so large that load x 1000 (or x 1000000), the litres of the water, or the quotient
// overflow a real: the line shows the true concentration, and no floating-point exception is
// raised (the run traps overflows).
TEST_F(Saveconc, HugeLoadsGiveTheirConcentrationWithoutOverflow) {
  struct Case {
    const char* about;
    bool hourly;
    std::vector<std::pair<integer, real>> slots;  // of the daily record or of hour 1
    std::vector<std::pair<std::size_t, std::string>> fields;
  };
  const Case cases[] = {
      // 2E36 m3 over 86400 s is 2.3148E31 m3/s; 3E33 t is 3E39 g in 2E36 m3: 1500 mg/L;
      // 5E35 kg nitrate 250 mg/L; 1E33 kg chlorophyll-a 500 ug/L; 4E36 mg pesticide in 2E39 L
      // 0.002 mg/L; bacteria as stored.
      {"a huge water",
       false,
       {{1, 12.5f},
        {2, 2.0e36f},
        {3, 3.0e33f},
        {6, 5.0e35f},
        {13, 1.0e33f},
        {11, 4.0e36f},
        {18, 7.0e37f}},
       {{0, " 0.231E+32"},
        {1, " 0.150E+04"},
        {4, " 0.250E+03"},
        {10, " 0.500E+03"},
        {11, " 0.200E-02"},
        {13, " 0.700E+38"},
        {18, " 0.125E+02"}}},
      // 1E33 t in 0.2 m3: 5E39 mg/L; 3E35 kg organic N x 1000 fits a real, over 0.5 m3 it is
      // 6E38 mg/L, which does not.
      {"little water", false, {{2, 0.2f}, {3, 1.0e33f}}, {{0, " 0.231E-05"}, {1, " 0.500E+40"}}},
      {"a quotient beyond a real",
       false,
       {{2, 0.5f}, {4, 3.0e35f}},
       {{0, " 0.579E-05"}, {2, " 0.600E+39"}}},
      // 1E36 m3 in an hour: 2.778E32 m3/s; 5E36 bacteria in 1E39 L: 0.005 per litre.
      {"an hour of huge water",
       true,
       {{2, 1.0e36f}, {18, 5.0e36f}, {12, 3.0e36f}},
       {{0, " 0.278E+33"}, {12, " 0.300E-02"}, {13, " 0.500E-02"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    testing::TempBasinDir sub;
    s->units.open_write(saveconc_unit(2), "huge.out");
    s->rain_runoff_route_opt = c.hourly ? 3 : 0;
    fill_location(2, 0.0f);
    for (const auto& [slot, value] : c.slots)
      (c.hourly ? s->hyd_hour(slot, 2, 1) : s->hyd_day(slot, 2)) = value;
    set_command(14, 2, 2, c.hourly ? 1 : 0);
    std::feclearexcept(FE_ALL_EXCEPT);
    saveconc(*s);
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0);
    s->units.close(saveconc_unit(2));
    std::vector<std::string> f = zeros();
    for (const auto& [position, text] : c.fields) f[position] = text;
    const auto written = testing::file_lines("huge.out");
    ASSERT_EQ(written.size(), c.hourly ? 24u : 1u);
    EXPECT_EQ(written[0], line_of(c.hourly ? " 2003   45  0" : " 2003   45    0", f));
  }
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
