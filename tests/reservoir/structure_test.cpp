// The structure command: the record passes unchanged but for its dissolved oxygen, whose
// deficit to saturation (Benson-Krause, APHA: 14.621 mg/L at 0 degrees C, 9.0925 at 20)
// shrinks by the aeration ratio; the hourly records with hourly routing; an output location
// that is its own input keeps its record.
#include <gtest/gtest.h>

#include <memory>

#include "reservoir/reservoir.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// Saturation (mg/L) from the Benson-Krause equation at 0, 10 and 20 degrees C, worked in
// double precision; single precision holds it to about 1e-4 relative.
constexpr double kSat0 = 14.62098;
constexpr double kSat10 = 11.28806;
constexpr double kSat20 = 9.092517;
constexpr testing::ValueCheck expect_oxygen{1e-4, 1.0};

std::unique_ptr<ModelState> structure_state(integer out, integer in, real ratio) {
  auto s = testing::sized_state([](Dimensions& d) { d.max_hyd_storage = 3; });
  s->cmd_code = 12;
  s->cmd_hyd_out = out;
  s->cmd_arg1 = in;
  s->cmd_real_arg = ratio;
  return s;
}

// Location n holds 10 x slot + n in every slot; then temperature, water and oxygen.
void fill(ModelState& s, integer n, real temp, real water, real oxygen_kg) {
  for (integer k = 1; k <= 33; ++k) s.hyd_day(k, n) = static_cast<real>(10 * k + n);
  s.hyd_day(1, n) = temp;
  s.hyd_day(2, n) = water;
  s.hyd_day(17, n) = oxygen_kg;
}

TEST(Structure, DailyOxygenMovesTowardSaturationByTheRatio) {
  struct Case {
    const char* about;
    real temp, water, oxygen, ratio;
    double oxygen_out;  // kg
    double saturation;  // mg/L
  };
  // Outflow concentration Cs - (Cs - C) / r, times the water over 1000.
  const Case cases[] = {
      {"5 mg/L at 20 C, ratio 2", 20.0f, 1000.0f, 5.0f, 2.0f, kSat20 - (kSat20 - 5.0) / 2.0,
       kSat20},
      {"supersaturated 12 mg/L, ratio 3", 20.0f, 1000.0f, 12.0f, 3.0f,
       kSat20 + (12.0 - kSat20) / 3.0, kSat20},
      {"temperature 0 (a point source), 2 mg/L, ratio 4", 0.0f, 500.0f, 1.0f, 4.0f,
       0.5 * (kSat0 - (kSat0 - 2.0) / 4.0), kSat0},
      {"ratio 1: no aeration", 20.0f, 1000.0f, 5.0f, 1.0f, 5.0, kSat20},
      {"ratio 0 counts as 1", 10.0f, 200.0f, 0.6f, 0.0f, 0.6, kSat10},
      {"negative ratio counts as 1", 10.0f, 200.0f, 0.6f, -3.0f, 0.6, kSat10},
      {"0.001 m3: no oxygen", 20.0f, 0.001f, 5.0f, 2.0f, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = structure_state(2, 1, c.ratio);
    fill(*s, 1, c.temp, c.water, c.oxygen);
    fill(*s, 2, 99.0f, 99.0f, 99.0f);
    s->oxygen_saturation = 3.0f;
    structure(*s);
    expect_oxygen({{"oxygen out", s->hyd_day(17, 2), c.oxygen_out},
                   {"saturation", s->oxygen_saturation, c.saturation}});
    EXPECT_EQ(s->hyd_day(1, 2), c.temp);
    EXPECT_EQ(s->hyd_day(2, 2), c.water);
    for (integer k = 3; k <= 33; ++k)
      if (k != 17) EXPECT_EQ(s->hyd_day(k, 2), static_cast<real>(10 * k + 1)) << k;
    EXPECT_EQ(s->hyd_day(17, 1), c.oxygen);  // the input stays
  }
}

// An output location equal to the input keeps its record and aerates it (it is not cleared
// away), the hourly records too.
TEST(Structure, OutputEqualToInputKeepsTheRecordAerated) {
  auto s = structure_state(1, 1, 2.0f);
  s->rain_runoff_route_opt = 3;
  fill(*s, 1, 20.0f, 1000.0f, 5.0f);
  for (integer h = 1; h <= 24; ++h) {
    for (integer k = 1; k <= 33; ++k) s->hyd_hour(k, 1, h) = static_cast<real>(k);
    s->hyd_hour(1, 1, h) = 20.0f;
    s->hyd_hour(2, 1, h) = 100.0f;
    s->hyd_hour(17, 1, h) = 0.5f;  // 5 mg/L
  }
  structure(*s);
  const double aerated = kSat20 - (kSat20 - 5.0) / 2.0;  // mg/L
  expect_oxygen({{"daily water", s->hyd_day(2, 1), 1000.0},
                 {"daily oxygen", s->hyd_day(17, 1), aerated},
                 {"hour 24 oxygen", s->hyd_hour(17, 1, 24), aerated / 10.0}});
  for (integer k = 3; k <= 33; ++k)
    if (k != 17) EXPECT_EQ(s->hyd_day(k, 1), static_cast<real>(10 * k + 1)) << k;
  EXPECT_EQ(s->hyd_hour(2, 1, 7), 100.0f);
  EXPECT_EQ(s->hyd_hour(33, 1, 7), 33.0f);
}

// Hourly routing: every hour copied and aerated at its own temperature; an hour of 0.0001 m3
// or less keeps the oxygen it carries. Without hourly routing the hourly store is untouched.
TEST(Structure, HourlyRecordsWithHourlyRouting) {
  for (const integer route_opt : {3, 2}) {
    SCOPED_TRACE(route_opt);
    auto s = structure_state(2, 1, 2.0f);
    s->rain_runoff_route_opt = route_opt;
    fill(*s, 1, 20.0f, 1000.0f, 5.0f);
    for (integer h = 1; h <= 24; ++h) {
      for (integer k = 1; k <= 33; ++k) {
        s->hyd_hour(k, 1, h) = static_cast<real>(k + h);
        s->hyd_hour(k, 2, h) = -1.0f;
      }
      s->hyd_hour(1, 1, h) = h <= 12 ? 20.0f : 0.0f;
      s->hyd_hour(2, 1, h) = h == 24 ? 0.0001f : 200.0f;
      s->hyd_hour(17, 1, h) = 0.6f;  // 3 mg/L in 200 m3
    }
    // An hour above the hourly threshold but within the daily one is aerated: 3 mg/L again.
    s->hyd_hour(2, 1, 23) = 0.0005f;
    s->hyd_hour(17, 1, 23) = 1.5e-6f;
    structure(*s);
    if (route_opt < 3) {
      EXPECT_EQ(s->hyd_hour(17, 2, 1), -1.0f);
      EXPECT_EQ(s->hyd_hour(5, 2, 24), -1.0f);
      continue;
    }
    expect_oxygen({{"hour 1 at 20 C", s->hyd_hour(17, 2, 1), 0.2 * (kSat20 - (kSat20 - 3.0) / 2.0)},
                   {"hour 13 at 0 C", s->hyd_hour(17, 2, 13), 0.2 * (kSat0 - (kSat0 - 3.0) / 2.0)},
                   {"hour 23 of 0.0005 m3 at 0 C, mg/L",
                    s->hyd_hour(17, 2, 23) * 1000.0 / static_cast<double>(0.0005f),
                    kSat0 - (kSat0 - 3.0) / 2.0},
                   {"hour 24 of 0.0001 m3", s->hyd_hour(17, 2, 24), 0.6},
                   {"saturation after hour 24", s->oxygen_saturation, 0.0}});
    for (integer h : {1, 13, 23, 24}) {
      EXPECT_EQ(s->hyd_hour(2, 2, h), s->hyd_hour(2, 1, h)) << h;
      for (integer k = 3; k <= 33; ++k)
        if (k != 17) EXPECT_EQ(s->hyd_hour(k, 2, h), static_cast<real>(k + h)) << h << " " << k;
    }
  }
}

}  // namespace
}  // namespace vorn
