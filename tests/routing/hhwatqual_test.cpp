// Hourly in-stream kinetics: one hour worked by hand with the rates per hour, each process
// taking at most its pool in the hour (N and P kept in a closed hour, oxygen between none and
// saturation hour after hour), the slow hours that mix instead of emptying the reach (N and P
// kept over the day), the reach keeping the state of hour 24, and the guards on depth, light
// and an hour whose water is all bank return.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/routing/kinetics_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

using namespace testing;

constexpr ValueCheck expect_kinetics{5e-6, 1.0};

// Reach 1 under hourly routing, its rates per hour as the readers store them, holding
// `held` m3 at held_conc at the start of the day; no hour carries water until a test says.
std::unique_ptr<ModelState> hourly_reach(real held, const Conc9& held_conc) {
  auto s = reach_basin();
  s->rain_runoff_route_opt = 3;
  s->instream_wq_code = 1;
  set_water_quality(*s, 24.0f);
  hold_in_reach(*s, held_conc);
  s->rch_storage_start = held;
  for (integer h = 1; h <= 24; ++h) s->rch_hr_storage_start(h) = held;
  return s;
}

// Hour 1: 10000 m3 of river water held and 10000 m3 of it entering, 10000 m3 leaving at
// 0.5 m; a tenth of the day's 20 MJ/m2 falls in it. The other hours neither receive nor
// release. Hour 1 by hand at 20 degrees C with every rate / 24:
//   I = 0.1 x 20 x 0.5 = 1 MJ/m2/h; extinction 5.163413 (self-shading not limited);
//   FL = (1 / 2.581706) ln(1.045 / (0.045 + e^-2.581706)) = 0.836238, used as it is;
//   mu = 2/24 x FL x min(0.992063, 0.8) = 0.0557492 per hour;
//   algae 2 + 2 (0.0557492 - 0.0125 - 0.1/24 / 0.5) = 2.069832;
//   CBOD 4 - 4 (0.25 / 24) = 3.958333;
//   oxygen 7 + 0.5/24 (9.092517 - 7) + (1.6 x 0.0557492 - 2 x 0.0125) 2 - 0.2/24 x 4
//     - 2/24 / 500 - 3.5 x 0.3/24 (1 - e^-4.2) 0.5 - 1.07 x 0.6/24 (1 - e^-4.2) 0.1 = 7.114310;
//   organic N 1 + 0.08 x 0.0125 x 2 - 0.26/24 = 0.991167;
//   ammonium 0.5 + 0.21/24 - 0.3/24 (1 - e^-4.2) 0.5 + 0.5/24/500 - 0.2 x 0.08 x mu x 2
//     = 0.500851; nitrite 0.103694; nitrate 1.995327;
//   organic P 0.2 + 0.015 x 0.0125 x 2 - 0.4/24 x 0.2 = 0.197042; mineral P 0.101248.
// The still hours keep that water as it is, and the reach ends the day with it.
TEST(Hhwatqual, OneHourOfKineticsByHand) {
  auto s = hourly_reach(10000.0f, kRiverWater);
  s->hru_rad_hour_frac(1, 1) = 0.1f;
  hourly_inflow(*s, 1, 10000.0f, kRiverWater);
  s->rch_hr_outflow(1) = 10000.0f;
  s->rch_hr_depth(1) = 0.5f;
  hhwatqual(*s);
  const double expected[9] = {2.06983175,  0.991166667, 0.500851416, 0.103693767, 1.99532661,
                              0.197041667, 0.101248357, 3.95833333,  7.11430972};
  for (integer h : {1, 2, 24}) {
    SCOPED_TRACE(h);
    for (int i = 0; i < 9; ++i)
      expect_kinetics({{kConstituentNames[i], hour_conc(*s, i, h), expected[i]}});
    expect_kinetics({{"chlorophyll-a", s->rch_hr_chla(h), 0.103491588}});
  }
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(reach_conc(*s, i), hour_conc(*s, i, 24)) << kConstituentNames[i];
  EXPECT_EQ(s->rch_chla(1), s->rch_hr_chla(24));
  // Hour 24 ran no kinetics, so no saturation stands.
  EXPECT_EQ(s->oxygen_saturation, 0.0f);
}

// Hour 1 above with an oxygen ratio of 3.4e38 for ammonium: the hour's uptake is beyond any
// oxygen and beyond a float; the oxygen is all taken, the rest as by hand.
TEST(Hhwatqual, OxygenUptakeBeyondAnyWaterTakesAllTheOxygen) {
  auto s = hourly_reach(10000.0f, kRiverWater);
  s->wq_o2_nh4_ox_rate = 3.4e38f;
  s->hru_rad_hour_frac(1, 1) = 0.1f;
  hourly_inflow(*s, 1, 10000.0f, kRiverWater);
  s->rch_hr_outflow(1) = 10000.0f;
  s->rch_hr_depth(1) = 0.5f;
  const TrappedFlags flags;
  hhwatqual(*s);
  EXPECT_STREQ(TrappedFlags::raised(), "");
  EXPECT_EQ(s->rch_hr_do(1), 0.0f);
  expect_kinetics(
      {{"algae", s->rch_hr_algae(1), 2.06983175}, {"ammonium", s->rch_hr_nh4(1), 0.500851416}});
}

// Hour 1 above with a nitrite oxidation rate of 3.4e38 per hour: the hour oxidises at most
// all the nitrite there is: nitrite only what the hour's ammonium oxidation makes, 0.3/24
// (1 - e^-4.2) 0.5 = 0.006156, nitrate 1.995327 - 0.6/24 (1 - e^-4.2) 0.1 + 0.1
// = 2.092864, and oxygen 7.114310 + 1.07 x 0.6/24 (1 - e^-4.2) 0.1 - 1.07 x 0.1 = 7.009945.
// Every product stays within a float.
TEST(Hhwatqual, NitrificationBeyondAnyReachTakesAtMostTheNitrite) {
  auto s = hourly_reach(10000.0f, kRiverWater);
  s->ch_no2_oxid_rate(1) = 3.4e38f;
  s->hru_rad_hour_frac(1, 1) = 0.1f;
  hourly_inflow(*s, 1, 10000.0f, kRiverWater);
  s->rch_hr_outflow(1) = 10000.0f;
  s->rch_hr_depth(1) = 0.5f;
  const TrappedFlags flags;
  hhwatqual(*s);
  EXPECT_STREQ(TrappedFlags::raised(), "");
  expect_kinetics({{"nitrite", s->rch_hr_no2(1), 0.00615627764},
                   {"nitrate", s->rch_hr_no3(1), 2.0928641},
                   {"oxygen", s->rch_hr_do(1), 7.00994461},
                   {"ammonium", s->rch_hr_nh4(1), 0.500851416}});
}

// Hour 1 above at the reader's default reaeration, 50 per day (50/24 per hour): the hour
// brings the oxygen to saturation and no further, 9.092517 with the hour's other terms,
// 7.114310 - 7 - 0.5/24 (9.092517 - 7): 9.163233.
TEST(Hhwatqual, ReaerationStopsAtSaturationInAnHour) {
  auto s = hourly_reach(10000.0f, kRiverWater);
  s->ch_reaeration_rate(1) = 50.0f / 24.0f;
  s->hru_rad_hour_frac(1, 1) = 0.1f;
  hourly_inflow(*s, 1, 10000.0f, kRiverWater);
  s->rch_hr_outflow(1) = 10000.0f;
  s->rch_hr_depth(1) = 0.5f;
  hhwatqual(*s);
  expect_kinetics({{"oxygen", s->rch_hr_do(1), 9.16323276}});
}

// One closed hour (nothing settles, no bed source) keeps the water's total nitrogen and
// phosphorus, whatever the rates per hour: 10000 m3 held and 10000 m3 entering of one water,
// in the light of hour 1 above.
TEST(Hhwatqual, ClosedHourKeepsNitrogenAndPhosphorusAtAnyRate) {
  for (const ClosedStep& c : closed_steps()) {
    SCOPED_TRACE(c.what);
    auto s = hourly_reach(10000.0f, c.water);
    closed_step_rates(*s, c);
    s->hru_rad_hour_frac(1, 1) = 0.1f;
    hourly_inflow(*s, 1, 10000.0f, c.water);
    s->rch_hr_outflow(1) = 10000.0f;
    s->rch_hr_depth(1) = 0.5f;
    const TrappedFlags flags;
    hhwatqual(*s);
    EXPECT_STREQ(TrappedFlags::raised(), "");
    const TotalNP before = total_np(c.water);
    const TotalNP after = total_np(reach_now(*s));
    EXPECT_NEAR(after.n, before.n, 2e-6 * before.n + 2e-6) << "nitrogen";
    EXPECT_NEAR(after.p, before.p, 2e-6 * before.p + 2e-6) << "phosphorus";
  }
}

// The reader's default rates per hour (reaeration 50/24, CBOD decay 1.71/24, ...) over four
// days of water without algae whose inflow turns from river water to sewage (20 mg/L of CBOD,
// 3 of ammonium) to water supersaturated with oxygen (25 mg/L), in air from 0 to 28 degrees
// C: every hour the oxygen stays between 0 and the saturation, which nothing here exceeds.
TEST(Hhwatqual, OxygenStaysBetweenNoneAndSaturationHourAfterHour) {
  Conc9 river = kRiverWater;
  river[0] = 0.0f;
  const Conc9 sewage = {0.0f, 2.0f, 3.0f, 0.3f, 1.0f, 0.5f, 0.8f, 20.0f, 2.0f};
  const Conc9 supersaturated = {0.0f, 0.5f, 0.2f, 0.05f, 3.0f, 0.1f, 0.2f, 1.0f, 25.0f};
  const Conc9* waters[] = {&river, &sewage, &supersaturated};
  auto s = hourly_reach(5000.0f, river);
  s->ch_algae_settling(1) = 1.0f / 24.0f;
  s->ch_cbod_deox_rate(1) = 1.71f / 24.0f;
  s->ch_reaeration_rate(1) = 50.0f / 24.0f;
  s->ch_cbod_settling(1) = 0.36f / 24.0f;
  s->ch_nh4_oxid_rate(1) = 0.55f / 24.0f;
  s->ch_no2_oxid_rate(1) = 1.1f / 24.0f;
  for (int d = 0; d < 4; ++d) {
    const real air = 14.0f * static_cast<float>(d) - 7.0f;
    for (integer h = 1; h <= s->hru_tmean.extent(1); ++h) s->hru_tmean(h) = air;
    for (integer h = 1; h <= 24; ++h) {
      s->hru_rad_hour_frac(1, h) = h > 6 && h < 19 ? 1.0f / 12.0f : 0.0f;
      hourly_inflow(*s, h, 2000.0f, *waters[(h / 5 + d) % 3]);
      s->rch_hr_storage_start(h) = 5000.0f;
      s->rch_hr_outflow(h) = 2000.0f;
      s->rch_hr_depth(h) = 0.4f;
    }
    hhwatqual(*s);
    const double saturation = s->oxygen_saturation;
    for (integer h = 1; h <= 24; ++h) {
      SCOPED_TRACE(24 * d + h);
      EXPECT_GE(s->rch_hr_do(h), 0.0f);
      EXPECT_LE(s->rch_hr_do(h), saturation + 1e-5);
    }
  }
}

// Mass (g) of constituent i over the day: what the reach held at the start and every hour's
// inflow, against what left hour by hour and what the reach holds at the end.
void expect_day_mass_kept(ModelState& s, const Conc9& held_conc, real held, const Conc9& in_conc) {
  for (int i = 0; i < 9; ++i) {
    double before = held * static_cast<double>(held_conc[i]);
    double left = 0.0;
    for (integer h = 1; h <= 24; ++h) {
      if (s.hyd_hour(2, kInflow, h) > 0.001f) before += s.hyd_hour(2, kInflow, h) * in_conc[i];
      left += s.rch_hr_outflow(h) * static_cast<double>(hour_conc(s, i, h));
    }
    const double end_water = static_cast<double>(s.rch_hr_storage_start(24)) +
                             s.hyd_hour(2, kInflow, 24) - s.rch_hr_outflow(24);
    const double after = left + end_water * reach_conc(s, i);
    EXPECT_NEAR(after, before, 2e-6 * before) << kConstituentNames[i];
  }
}

// Hours releasing 36 m3 or less (0.01 m3/s) run no kinetics but mix the hour's inflow with
// the water held, so that over the day every constituent, N and P among them, is what was
// held plus what came in, less what left at each hour's mixture.
TEST(Hhwatqual, SlowHoursMixAndKeepNitrogenAndPhosphorus) {
  const Conc9 held_conc = {1.0f, 0.5f, 0.25f, 0.05f, 1.0f, 0.1f, 0.05f, 2.0f, 3.5f};
  auto s = hourly_reach(1000.0f, held_conc);
  s->hru_rad_hour_frac(1, 12) = 0.2f;
  real water = 1000.0f;
  for (integer h = 1; h <= 24; ++h) {
    s->rch_hr_storage_start(h) = water;
    const real inflow = h == 7 ? 0.0f : 20.0f;  // hour 7 receives nothing
    hourly_inflow(*s, h, inflow, kRiverWater);
    s->rch_hr_outflow(h) = h % 2 == 0 ? 36.0f : 30.0f;
    s->rch_hr_depth(h) = 0.2f;
    water += inflow - s->rch_hr_outflow(h);
  }
  hhwatqual(*s);
  expect_day_mass_kept(*s, held_conc, 1000.0f, kRiverWater);
  // Hour 7 keeps the mixture of hour 6.
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(hour_conc(*s, i, 7), hour_conc(*s, i, 6)) << kConstituentNames[i];
  EXPECT_EQ(s->oxygen_saturation, 0.0f);
}

// An hour at depth 0 computes as at 0.01 m; a subbasin without HRUs lights the reach as a
// night hour does; an hour whose outflow is all bank return (no water held, none entering)
// runs its kinetics on the water of the hour before. Nothing is divided by 0.
TEST(Hhwatqual, ZeroDepthUnlitReachAndAnHourOfBankReturnOnly) {
  auto hour_one = [](real depth, integer first_hru, real sun_share, real held) {
    auto s = hourly_reach(held, kRiverWater);
    s->sub_first_hru(1) = first_hru;
    s->hru_rad_hour_frac(1, 1) = sun_share;
    hourly_inflow(*s, 1, held > 0.0f ? 10000.0f : 0.0f, kRiverWater);
    s->rch_hr_outflow(1) = 10000.0f;
    s->rch_hr_depth(1) = depth;
    hhwatqual(*s);
    Conc9 c;
    for (int i = 0; i < 9; ++i) c[i] = hour_conc(*s, i, 1);
    return c;
  };
  const Conc9 at_zero = hour_one(0.0f, 1, 0.1f, 10000.0f);
  const Conc9 at_cm = hour_one(0.01f, 1, 0.1f, 10000.0f);
  const Conc9 unlit = hour_one(0.5f, 0, 0.1f, 10000.0f);
  const Conc9 night = hour_one(0.5f, 1, 0.0f, 10000.0f);
  const Conc9 bank_only = hour_one(0.0f, 1, 0.1f, 0.0f);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(kConstituentNames[i]);
    EXPECT_EQ(at_zero[i], at_cm[i]);
    EXPECT_EQ(unlit[i], night[i]);
    EXPECT_TRUE(std::isfinite(bank_only[i]));
    // With nothing to mix, the held river water goes through the kinetics: the same hour as
    // at depth 0 with river water mixed into river water.
    EXPECT_FLOAT_EQ(bank_only[i], at_zero[i]);
  }
}

}  // namespace
}  // namespace vorn
