// Daily in-stream kinetics: one day of a river reach worked by hand, the temperature the
// rates run at, each process taking at most its pool and the algae growing on at most the
// nutrients there (N and P kept in a closed day, oxygen between none and saturation day after
// day), the low-flow days that mix instead of emptying the reach (N and P kept), the depth and
// light guards, and the line of "watqual.out".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "tests/routing/kinetics_fixture.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/input_std.hpp"

namespace vorn {
namespace {

using namespace testing;

// A few single-precision operations on values near 10 (the oxygen balance).
constexpr ValueCheck expect_kinetics{5e-6, 1.0};

// Reach 1 of the fixture with its water-quality parameters, in a temporary directory that
// holds "watqual.out".
class DailyKinetics : public ::testing::Test {
 protected:
  DailyKinetics() : s_(reach_basin()) {
    set_water_quality(*s_);
    s_->instream_wq_code = 1;
    s_->units.open_write(kWatqualUnit, "watqual.out");
  }

  // A day on which the reach held `held` m3 at held_conc, receives `inflow` m3 at in_conc and
  // releases `outflow` m3 at a depth of `depth` m.
  void day(real held, const Conc9& held_conc, real inflow, const Conc9& in_conc, real outflow,
           real depth = 0.5f) {
    s_->rch_storage_start = held;
    s_->rch_outflow_m3 = outflow;
    s_->rch_flow_depth = depth;
    hold_in_reach(*s_, held_conc);
    daily_inflow(*s_, inflow, in_conc);
  }

  std::vector<std::string> watqual_lines() {
    s_->units.close_all();
    return file_lines("watqual.out");
  }

  TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

// A reach at steady state: it held 10000 m3 of the water that flows in, 10000 m3 enter and
// leave, 0.5 m deep, at 20 degrees C (every temperature factor 1). The mixture is the river
// water, and one day of kinetics from it, worked by hand:
//   light: extinction limited to the base 1/m; I = 0.5 x 20 / 12 = 0.8333 MJ/m2/h;
//   FL = (1 / 0.5) ln((0.045 + 0.8333) / (0.045 + 0.8333 e^-0.5)) = 0.934608;
//   FLd = 0.92 x 12/24 x FL = 0.429920; FN = 2.5 / 2.52 = 0.992063, FP = 0.1 / 0.125 = 0.8;
//   mu = 2 x FLd x min(FN, FP) = 0.687872 per day;
//   algae 2 + 2 (0.687872 - 0.3 - 0.1 / 0.5) = 2.375744;
//   CBOD 4 - 4 (0.2 + 0.05) = 3;
//   oxygen 7 + 0.5 (9.092517 - 7) + (1.6 x 0.687872 - 2 x 0.3) 2 - 0.2 x 4 - 2 / 500
//     - 3.5 x 0.3 (1 - e^-4.2) 0.5 - 1.07 x 0.6 (1 - e^-4.2) 0.1 = 7.663084, towards
//     saturation;
//   organic N 1 + 0.08 x 0.3 x 2 - 0.21 - 0.05 = 0.788;
//   F1 = 0.5 x 0.5 / (0.5 x 2 + 0.5 x 0.5 + 1e-6) = 0.2; algal N uptake 0.08 x 0.687872 x 2;
//   ammonium 0.5 + 0.21 - 0.3 (1 - e^-4.2) 0.5 + 0.5 / 500 - 0.2 x uptake = 0.541237;
//   nitrite 0.1 + 0.3 (1 - e^-4.2) 0.5 - 0.6 (1 - e^-4.2) 0.1 = 0.188650;
//   nitrate 2 + 0.6 (1 - e^-4.2) 0.1 - 0.8 x uptake = 1.971053;
//   organic P 0.2 + 0.015 x 0.3 x 2 - 0.35 x 0.2 - 0.05 x 0.2 = 0.129;
//   mineral P 0.1 + 0.07 + 0.05 / 500 - 0.015 x 0.687872 x 2 = 0.149464.
TEST_F(DailyKinetics, SteadyReachOneDayByHand) {
  ModelState& s = *s_;
  day(10000.0f, kRiverWater, 10000.0f, kRiverWater, 10000.0f);
  watqual(s);
  expect_kinetics({{"oxygen saturation", s.oxygen_saturation, 9.09251697},
                   {"oxygen", s.rch_do(1), 7.66308352},
                   {"algae", s.rch_algae(1), 2.37574353},
                   {"chlorophyll-a", s.rch_chla(1), 0.118787176},
                   {"CBOD", s.rch_cbod(1), 3.0},
                   {"organic N", s.rch_orgn(1), 0.788},
                   {"ammonium", s.rch_nh4(1), 0.541237458},
                   {"nitrite", s.rch_no2(1), 0.188650398},
                   {"nitrate", s.rch_no3(1), 1.97105266},
                   {"organic P", s.rch_orgp(1), 0.129},
                   {"mineral P", s.rch_solp(1), 0.149463847}});
}

// The steady day above under other self-shading coefficients, with 100 of chlorophyll-a
// (50 x 2 mg/L of algae; 100^0.66667 = 21.544678): shading only adds to the water's own
// extinction of 1/m, which caps it; negative coefficients clear the water below it:
//   1 - 0.005 x 100 - 0.002 x 21.544678 = 0.456911/m: FL = 0.942817, algae 2.387827;
//   1 + 0.003 x 100 - 0.05 x 21.544678 = 0.222766/m: algae 2.392464;
// with algae 2 + 2 (2 x 0.46 FL x 0.8 - 0.3 - 0.2), FL by the formula of the steady day.
TEST_F(DailyKinetics, SelfShadingNeverDarkensBeyondTheWatersOwnExtinction) {
  struct Case {
    const char* about;
    real linear, nonlinear;
    double algae;
  };
  const Case cases[] = {
      {"the fixture's shading, capped", 0.03f, 0.054f, 2.37574353},
      {"no shading", 0.0f, 0.0f, 2.37574353},
      {"strong shading, capped", 5.0f, 5.0f, 2.37574353},
      {"both negative", -0.005f, -0.002f, 2.38782685},
      {"negative power term", 0.003f, -0.05f, 2.39246387},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    ModelState& s = *s_;
    s.wq_light_ext_linear = c.linear;
    s.wq_light_ext_nonlinear = c.nonlinear;
    day(10000.0f, kRiverWater, 10000.0f, kRiverWater, 10000.0f);
    watqual(s);
    expect_kinetics({{"algae", s.rch_algae(1), c.algae}});
  }
}

// The steady day above with an oxygen ratio of 3.4e38 mg O2 per mg of ammonium or of
// nitrite oxidised: the day's uptake (3.4e38 x 0.3 (1 - e^-4.2) x 0.5, or x 0.6 x 0.1 for
// nitrite) is beyond any oxygen and beyond a float; the oxygen is all taken (0), no product
// overflows, and the other constituents are those of the day by hand.
TEST_F(DailyKinetics, OxygenUptakeBeyondAnyWaterTakesAllTheOxygen) {
  for (const bool nitrite : {false, true}) {
    SCOPED_TRACE(nitrite ? "nitrite" : "ammonium");
    ModelState& s = *s_;
    (nitrite ? s.wq_o2_no2_ox_rate : s.wq_o2_nh4_ox_rate) = 3.4e38f;
    day(10000.0f, kRiverWater, 10000.0f, kRiverWater, 10000.0f);
    const TrappedFlags flags;
    watqual(s);
    EXPECT_STREQ(TrappedFlags::raised(), "");
    EXPECT_EQ(s.rch_do(1), 0.0f);
    expect_kinetics({{"algae", s.rch_algae(1), 2.37574353},
                     {"ammonium", s.rch_nh4(1), 0.541237458},
                     {"nitrite", s.rch_no2(1), 0.188650398},
                     {"nitrate", s.rch_no3(1), 1.97105266}});
    s.wq_o2_no2_ox_rate = 1.07f;
    s.wq_o2_nh4_ox_rate = 3.5f;
  }
}

// The steady day above with one rate far beyond any reach (3.4e38 per day, at 20 degrees C a
// factor of 1): a first-order process takes at most its whole pool in the day, the losses of
// one pool together at most all of it, split in proportion to their rates (a bed flux stops at
// 1000000 mg/m2 per day). By hand from the steady day:
//   hydrolysis (10000 beside 0.05 of settling): organic N 1 + 0.048 - 1 = 0.048, ammonium
//     0.541237 - 0.21 + 10000 / 10000.05;
//   CBOD decay (10000 beside 0.05): CBOD none, oxygen 7.663084 + 0.8 - 4 x 10000 / 10000.05;
//   benthic ammonium: 0.541237 - 0.5 / 500 + 1000000 / 500;
//   ammonium oxidation: all the ammonium the algae leave (0.5 less 0.2 x 0.08 x 0.687872 x 2)
//     goes to nitrite, ammonium 0.21 + 0.5 / 500, nitrite 0.188650 + 0.5 - 0.022012
//     - 0.147751, oxygen 7.663084 - 3.5 (0.477988 - 0.147751).
TEST_F(DailyKinetics, RatesBeyondAnyReachTakeAtMostTheWholePool) {
  struct Expect {
    const char* what;
    Array1<real> ModelState::*rate;
    double orgn, nh4, no2, cbod, dox;
  };
  const Expect cases[] = {
      {"hydrolysis", &ModelState::ch_orgn_hydrol_rate, 0.048, 1.33123246, 0.188650398, 3.0,
       7.66308352},
      {"CBOD decay", &ModelState::ch_cbod_deox_rate, 0.788, 0.541237458, 0.188650398, 0.0,
       4.46310352},
      {"benthic ammonium", &ModelState::ch_benthic_nh4_source, 0.788, 2000.540237, 0.188650398, 3.0,
       7.66308352},
      {"ammonium oxidation", &ModelState::ch_nh4_oxid_rate, 0.788, 0.211, 0.518887856, 3.0,
       6.50725242},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(c.what);
    set_water_quality(*s_);
    ModelState& s = *s_;
    (s.*c.rate)(1) = 3.4e38f;
    day(10000.0f, kRiverWater, 10000.0f, kRiverWater, 10000.0f);
    const TrappedFlags flags;
    watqual(s);
    EXPECT_STREQ(TrappedFlags::raised(), "");
    expect_kinetics({{"organic N", s.rch_orgn(1), c.orgn},
                     {"ammonium", s.rch_nh4(1), c.nh4},
                     {"nitrite", s.rch_no2(1), c.no2},
                     {"CBOD", s.rch_cbod(1), c.cbod},
                     {"oxygen", s.rch_do(1), c.dox},
                     {"algae", s.rch_algae(1), 2.37574353}});
  }
}

// The steady day above with an algae settling velocity far beyond any reach (3.4e38 m/day):
// it stops at 100000 m per day, 200000 per day over 0.5 m, beside the respiration of 0.3: the
// algae leave, those held and the day's growth (1 + 0.687872 of them), no more: none stay, nor
// any chlorophyll-a, and nearly all settle; respiration takes 0.3 x 1.687872 / 200000.3 =
// 2.531804e-6 of them. By hand from the steady day with that respiration:
//   oxygen 7.663084 + 2 x 2 (0.3 - 2.531804e-6) = 8.863073;
//   organic N 1 + 0.08 x 2 x 2.531804e-6 - 0.26 = 0.74000041, organic P 0.12000008.
TEST_F(DailyKinetics, AlgaeSettlingBeyondAnyReachTakesAllTheAlgae) {
  ModelState& s = *s_;
  s.ch_algae_settling(1) = 3.4e38f;
  day(10000.0f, kRiverWater, 10000.0f, kRiverWater, 10000.0f);
  const TrappedFlags flags;
  watqual(s);
  EXPECT_STREQ(TrappedFlags::raised(), "");
  expect_kinetics({{"algae", s.rch_algae(1), 0.0},
                   {"chlorophyll-a", s.rch_chla(1), 0.0},
                   {"oxygen", s.rch_do(1), 8.86307339},
                   {"organic N", s.rch_orgn(1), 0.740000405},
                   {"ammonium", s.rch_nh4(1), 0.541237458},
                   {"organic P", s.rch_orgp(1), 0.120000076}});
}

// The steady day above with one rate beyond a day's turnover: each process takes at most its
// pool, the losses of one pool together at most all of it in proportion to their rates. By
// hand from the steady day (the other values stay the steady day's):
//   reaeration 50 per day: the oxygen reaches saturation and no further, 9.092517 and the
//     day's other terms, 7.663084 - 7 - 0.5 (9.092517 - 7): 8.709342;
//   CBOD decay 3 beside settling 0.05: no CBOD stays; the oxygen loses 4 x 3 / 3.05 for it
//     instead of 0.8: 4.528657;
//   ammonium oxidation 2 (1.97 at this oxygen): all the ammonium the algae leave, as in the
//     case of 3.4e38 above;
//   hydrolysis 3 beside settling 0.05: organic N 0.048, ammonium 0.331237 + 3 / 3.05;
//   algae settling 2 m/day over 0.5 m (4 per day) beside respiration 0.3: the algae the day
//     has, 1 + 0.687872 of those held, all leave, respiration taking 0.3 x 1.687872 / 4.3 =
//     0.117758 of them: oxygen 7.663084 + 2 x 2 (0.3 - 0.117758), organic N 0.74 + 0.16 x
//     0.117758, organic P 0.12 + 0.03 x 0.117758.
TEST_F(DailyKinetics, AProcessTakesAtMostItsPoolInADay) {
  struct Case {
    const char* what;
    Array1<real> ModelState::*rate;
    real value;
    double algae, cbod, dox, orgn, nh4, no2, orgp;
  };
  const Case cases[] = {
      {"reaeration", &ModelState::ch_reaeration_rate, 50.0f, 2.37574353, 3.0, 8.70934201, 0.788,
       0.541237458, 0.188650398, 0.129},
      {"CBOD decay", &ModelState::ch_cbod_deox_rate, 3.0f, 2.37574353, 0.0, 4.52865729, 0.788,
       0.541237458, 0.188650398, 0.129},
      {"ammonium oxidation", &ModelState::ch_nh4_oxid_rate, 2.0f, 2.37574353, 3.0, 6.50725242,
       0.788, 0.211, 0.518887856, 0.129},
      {"hydrolysis", &ModelState::ch_orgn_hydrol_rate, 3.0f, 2.37574353, 3.0, 7.66308352, 0.048,
       1.31484402, 0.188650398, 0.129},
      {"algae settling", &ModelState::ch_algae_settling, 2.0f, 0.0, 3.0, 8.39204954, 0.758841359,
       0.541237458, 0.188650398, 0.123532755},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_water_quality(*s_);
    ModelState& s = *s_;
    (s.*c.rate)(1) = c.value;
    day(10000.0f, kRiverWater, 10000.0f, kRiverWater, 10000.0f);
    watqual(s);
    expect_kinetics({{"algae", s.rch_algae(1), c.algae},
                     {"CBOD", s.rch_cbod(1), c.cbod},
                     {"oxygen", s.rch_do(1), c.dox},
                     {"organic N", s.rch_orgn(1), c.orgn},
                     {"ammonium", s.rch_nh4(1), c.nh4},
                     {"nitrite", s.rch_no2(1), c.no2},
                     {"organic P", s.rch_orgp(1), c.orgp}});
  }
}

// A growth rate of 50 per day: mu = 50 x 0.429920 x min(FN, FP) would take more nitrogen or
// phosphorus than the water holds; the day's growth shrinks until the algae take what is
// there, and algae, oxygen and both uptakes see that growth. The algae take the share F1 of
// their nitrogen as ammonium and the rest as nitrate, but of neither form more than there is:
// the other form gives what that one lacks. By hand from the steady day:
//   nitrogen scarce (ammonium 0.01, nitrate 0.02): growth 0.03 / (0.08 x 2) = 0.1875;
//     algae 2 + 0.375 - 0.6 - 0.4 = 1.375; F1 = 0.005 / 0.015001 would take 0.020001 of the
//     0.02 of nitrate: the algae take all the nitrate and the 0.01 of ammonium, none is left
//     to nitrify: oxygen 7 + 0.5 (9.092517 - 7) + (1.6 x 0.1875 - 0.6) 2 - 0.8 - 0.004
//     - 1.07 x 0.6 (1 - e^-4.2) 0.1 = 6.579021; ammonium 0.21 + 0.001, nitrate 0.02
//     + 0.059100 - 0.02;
//   phosphorus scarce (mineral P 0.005): growth 0.005 / (0.015 x 2) = 0.166667; algae
//     1.333333; mineral P 0.005 + 0.07 + 0.0001 - 0.005 = 0.0701; oxygen 5.995227;
//   ammonium scarce (0.01) and preferred (preference 1, F1 = 0.01 / 0.010001): growth
//     0.1 / 0.03 = 3.333333 (the P limits); the uptake 0.16 x 3.333333 = 0.533333 takes
//     the 0.01 of ammonium and 0.523333 of nitrate; algae 2 (1 + 3.333333 - 0.5) = 7.666667,
//     ammonium 0.211, nitrate 2 + 0.059100 - 0.523333 = 1.535767, oxygen 7 + 1.046258
//     + (1.6 x 3.333333 - 0.6) 2 - 0.804 - 0.063237 = 16.645688;
//   nitrate scarce (0.01), ammonium all but shunned (preference 0.01, F1 = 0.005 / 0.014901):
//     growth 0.51 / 0.16 = 3.1875 (the N limits); the uptake 0.51 takes the 0.01 of nitrate
//     and 0.5 of ammonium, none left to nitrify; algae 7.375, ammonium 0.211, nitrate 0.059100,
//     mineral P 0.1701 - 0.03 x 3.1875 = 0.074475, oxygen 7 + 1.046258 + (1.6 x 3.1875 - 0.6) 2
//     - 0.804 - 0.063237 = 16.179021.
TEST_F(DailyKinetics, AlgaeGrowAtMostOnTheNutrientsThere) {
  struct Case {
    const char* what;
    Conc9 water;
    real nh4_preference;
    double algae, dox, nh4, no3, solp;
  };
  const Case cases[] = {
      {"nitrogen scarce", kNitrogenScarce, 0.5f, 1.375, 6.5790212, 0.211, 0.0591002654, 0.164475},
      {"phosphorus scarce", kPhosphorusScarce, 0.5f, 1.33333333, 5.99522721, 0.557916007,
       2.03776693, 0.0701},
      {"ammonium scarce and preferred", kAmmoniumScarce, 1.0f, 7.66666667, 16.6456879, 0.211,
       1.53576693, 0.0701},
      {"nitrate scarce, ammonium shunned", kNitrateScarce, 0.01f, 7.375, 16.1790212, 0.211,
       0.0591002654, 0.074475},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelState& s = *s_;
    s.wq_algae_max_growth = 50.0f;
    s.wq_nh4_preference = c.nh4_preference;
    day(10000.0f, c.water, 10000.0f, c.water, 10000.0f);
    watqual(s);
    expect_kinetics({{"algae", s.rch_algae(1), c.algae},
                     {"oxygen", s.rch_do(1), c.dox},
                     {"ammonium", s.rch_nh4(1), c.nh4},
                     {"nitrate", s.rch_no3(1), c.no3},
                     {"mineral P", s.rch_solp(1), c.solp}});
  }
}

// The reader's default rates (reaeration 50 per day, CBOD decay 1.71, algae settling 1 m/day,
// nitrification 0.55 and 1.1, ...) day after day on a reach whose inflow turns from river
// water to sewage (20 mg/L of CBOD, 3 of ammonium, 2 of oxygen) to water supersaturated with
// oxygen (25 mg/L), in air from 0 to 28 degrees C: every day the oxygen stays between 0 and
// the saturation plus what the algae can produce (1.6 mg per mg of growth, the growth at most
// the maximum rate times its temperature factor, of the day's mixed algae).
TEST_F(DailyKinetics, OxygenStaysBetweenNoneAndSaturationDayAfterDay) {
  ModelState& s = *s_;
  s.ch_algae_settling(1) = 1.0f;
  s.ch_cbod_deox_rate(1) = 1.71f;
  s.ch_reaeration_rate(1) = 50.0f;
  s.ch_cbod_settling(1) = 0.36f;
  s.ch_nh4_oxid_rate(1) = 0.55f;
  s.ch_no2_oxid_rate(1) = 1.1f;
  s.ch_orgp_mineral_rate(1) = 0.35f;
  s.wq_algae_resp_rate = 0.15f;
  const Conc9 sewage = {0.5f, 2.0f, 3.0f, 0.3f, 1.0f, 0.5f, 0.8f, 20.0f, 2.0f};
  const Conc9 supersaturated = {4.0f, 0.5f, 0.2f, 0.05f, 3.0f, 0.1f, 0.2f, 1.0f, 25.0f};
  const Conc9* waters[] = {&kRiverWater, &sewage, &supersaturated};
  Conc9 held = kRiverWater;
  for (int d = 0; d < 120; ++d) {
    SCOPED_TRACE(d);
    const real air = 14.0f + 14.0f * std::sin(0.37f * static_cast<float>(d));
    for (integer h = 1; h <= 3; ++h) s.hru_tmean(h) = air;
    const Conc9& in = *waters[(d / 3) % 3];
    day(5000.0f, held, 10000.0f, in, 10000.0f);
    const double algae = (5000.0 * held[0] + 10000.0 * in[0]) / 15000.0;
    const double water_c = 5.0 + 0.75 * air;
    const double growth_factor = water_c > 20.0 ? std::pow(1.047, water_c - 20.0) : 1.0;
    watqual(s);
    held = reach_now(s);
    EXPECT_GE(s.rch_do(1), 0.0f);
    EXPECT_LE(s.rch_do(1), s.oxygen_saturation + 1.6 * 2.0 * growth_factor * algae + 1e-5);
  }
}

// An oxygen ratio of 3.4e38 per mg of nitrite and a nitrite oxidation rate of 1.1 per day
// (1.1 (1 - e^-4.2) = 1.08 of it at this oxygen) form a product past a float, though the
// water holds no nitrite to oxidise: no oxygen is taken for it. By hand from the steady day
// without its nitrite: oxygen 7.663084 + 1.07 x 0.6 (1 - e^-4.2) 0.1 = 7.726321, nitrate
// 1.971053 - 0.6 (1 - e^-4.2) 0.1 = 1.911952, nitrite 0.3 (1 - e^-4.2) 0.5 = 0.147751.
TEST_F(DailyKinetics, NoNitriteTakesNoOxygenWhateverTheRatio) {
  ModelState& s = *s_;
  s.wq_o2_no2_ox_rate = 3.4e38f;
  s.ch_no2_oxid_rate(1) = 1.1f;
  Conc9 water = kRiverWater;
  water[3] = 0.0f;  // nitrite
  day(10000.0f, water, 10000.0f, water, 10000.0f);
  const TrappedFlags flags;
  watqual(s);
  EXPECT_STREQ(TrappedFlags::raised(), "");
  expect_kinetics({{"oxygen", s.rch_do(1), 7.7263208},
                   {"nitrate", s.rch_no3(1), 1.9119524},
                   {"nitrite", s.rch_no2(1), 0.14775066},
                   {"ammonium", s.rch_nh4(1), 0.541237458}});
}

// Water temperature 5 + 0.75 x air, of the HRU numbered like the reach (HRU 1 at -10 degrees
// C), not of the subbasin's first HRU (here HRU 3 at 20): 5 - 7.5 is below 0, so 0.1 degrees
// C. Only oxygen (7 mg/L held and entering) is in the water; the held CBOD is raised to
// 1e-6 and mixes to 5e-7. By hand, with the rates x coefficient^(0.1 - 20):
//   saturation 14.579691 mg/L;
//   oxygen 7 + 0.5 x 1.024^-19.9 (14.579691 - 7) - 0.2 x 1.047^-19.9 x 5e-7
//     - 2 x 1.060^-19.9 / 500 = 9.362772;
//   ammonium 0.5 x 1.074^-19.9 / 500 = 2.415543e-4 and mineral P 0.05 x 1.074^-19.9 / 500
//   = 2.415543e-5 from the bed; CBOD 5e-7 less its decay is below 1e-6: 0.
TEST_F(DailyKinetics, ColdWaterSlowsEveryRateByItsCoefficient) {
  ModelState& s = *s_;
  s.sub_first_hru(1) = 3;
  s.hru_tmean(1) = -10.0f;
  const Conc9 oxygen_only = {0, 0, 0, 0, 0, 0, 0, 0, 7.0f};
  day(10000.0f, oxygen_only, 10000.0f, oxygen_only, 10000.0f);
  watqual(s);
  expect_kinetics({{"oxygen saturation", s.oxygen_saturation, 14.5796913},
                   {"oxygen", s.rch_do(1), 9.3627722},
                   {"ammonium", s.rch_nh4(1), 0.000241554316},
                   {"mineral P", s.rch_solp(1), 2.41554316e-05},
                   {"CBOD", s.rch_cbod(1), 0.0},
                   {"algae", s.rch_algae(1), 0.0},
                   {"nitrite", s.rch_no2(1), 0.0}});
}

// Inflow above 0.0001 m3 but not above 0.001 m3 still runs the kinetics, the inflow without
// concentrations: 5e-4 m3 dilute 10000 m3 of river water by 5e-8, so the day is the steady
// day worked above (to float rounding), not a day of mixing alone.
TEST_F(DailyKinetics, TrickleAboveTheKineticsThresholdRunsTheKinetics) {
  ModelState& s = *s_;
  day(10000.0f, kRiverWater, 5e-4f, kRiverWater, 10000.0f);
  watqual(s);
  expect_kinetics({{"oxygen saturation", s.oxygen_saturation, 9.09251697},
                   {"oxygen", s.rch_do(1), 7.66308352},
                   {"algae", s.rch_algae(1), 2.37574353},
                   {"nitrite", s.rch_no2(1), 0.188650398},
                   {"mineral P", s.rch_solp(1), 0.149463847}});
}

// The mixed oxygen enters the day's balance limited to 0.001 to 30 mg/L. Only oxygen is in
// the water (10000 m3 held and 10000 m3 entering at X mg/L); the held CBOD raised to 1e-6
// mixes to 5e-7. At 20 degrees C, oxygen = O + 0.5 (9.092517 - O) - 0.2 x 5e-7 - 2 / 500:
//   X = 0 enters as 0.001: 4.542758; X = 40 enters as 30: 19.542258.
// watqual2 limits the held oxygen alike (no CBOD floor), then mixes it half and half with
// the inflow's X: (4.542758 + 0) / 2 = 2.271379 and (19.542258 + 40) / 2 = 29.771129.
TEST_F(DailyKinetics, MixedOxygenEntersTheBalanceBetweenOneThousandthAndThirty) {
  struct Case {
    void (*routine)(ModelState&);
    real oxygen;
    double expected;
  };
  const Case cases[] = {{watqual, 0.0f, 4.5427584},
                        {watqual, 40.0f, 19.5422584},
                        {watqual2, 0.0f, 2.27137924},
                        {watqual2, 40.0f, 29.7711292}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oxygen);
    ModelState& s = *s_;
    Conc9 oxygen_only{};
    oxygen_only[8] = c.oxygen;
    day(10000.0f, oxygen_only, 10000.0f, oxygen_only, 10000.0f);
    s.rch_water_temp(1) = 20.0f;  // an earlier case mixed it with the inflow's
    c.routine(s);
    expect_kinetics({{"oxygen", s.rch_do(1), c.expected}});
  }
}

// The steady day of river water at an air temperature of 6 degrees C: water at 5 + 0.75 x 6
// = 9.5 degrees C, where every rate of the steady day is multiplied by its own coefficient
// ^-10.5 (growth, respiration, nitrite oxidation, hydrolysis, mineralisation and CBOD decay
// 1.047; settling and reaeration 1.024; ammonium oxidation 1.083; benthic sources 1.074;
// sediment demand 1.060); saturation 11.422553 mg/L; mu itself stays 0.687872. By hand
// from the equations of the steady day:
//   algae 2 + 2 (0.687872 x 1.047^-10.5 - 0.3 x 1.047^-10.5 - 0.2 x 1.024^-10.5) = 2.167112;
//   CBOD 4 - 4 (0.2 x 1.047^-10.5 + 0.05 x 1.024^-10.5) = 3.350175; oxygen 8.582956;
//   organic N 0.861005, ammonium 0.552571, nitrite 0.127475, nitrate 1.982128;
//   organic P 0.154544, mineral P 0.130524.
TEST_F(DailyKinetics, ColdDayScalesEveryRateByItsOwnCoefficient) {
  ModelState& s = *s_;
  for (integer h = 1; h <= 3; ++h) s.hru_tmean(h) = 6.0f;
  day(10000.0f, kRiverWater, 10000.0f, kRiverWater, 10000.0f);
  watqual(s);
  expect_kinetics({{"oxygen saturation", s.oxygen_saturation, 11.4225534},
                   {"oxygen", s.rch_do(1), 8.58295603},
                   {"algae", s.rch_algae(1), 2.16711192},
                   {"chlorophyll-a", s.rch_chla(1), 0.108355596},
                   {"CBOD", s.rch_cbod(1), 3.35017539},
                   {"organic N", s.rch_orgn(1), 0.861004681},
                   {"ammonium", s.rch_nh4(1), 0.552571343},
                   {"nitrite", s.rch_no2(1), 0.127475334},
                   {"nitrate", s.rch_no3(1), 1.98212819},
                   {"organic P", s.rch_orgp(1), 0.154543572},
                   {"mineral P", s.rch_solp(1), 0.130524019}});
}

// Day after day (or reach after reach) in one state at 20, 20, 6, 20, 6 and 6 degrees C of air:
// each runs at its own temperature's saturation and rates, the two days worked above.
TEST_F(DailyKinetics, EachDayRunsAtItsOwnTemperature) {
  ModelState& s = *s_;
  struct Day {
    real air;
    double saturation, oxygen, algae, cbod;
  };
  const Day warm = {20.0f, 9.09251697, 7.66308352, 2.37574353, 3.0};
  const Day cold = {6.0f, 11.4225534, 8.58295603, 2.16711192, 3.35017539};
  for (const Day& d : {warm, warm, cold, warm, cold, cold}) {
    SCOPED_TRACE(d.air);
    for (integer h = 1; h <= 3; ++h) s.hru_tmean(h) = d.air;
    day(10000.0f, kRiverWater, 10000.0f, kRiverWater, 10000.0f);
    watqual(s);
    expect_kinetics({{"oxygen saturation", s.oxygen_saturation, d.saturation},
                     {"oxygen", s.rch_do(1), d.oxygen},
                     {"algae", s.rch_algae(1), d.algae},
                     {"CBOD", s.rch_cbod(1), d.cbod}});
  }
}

// One closed day (nothing settles, no bed source) keeps the water's total nitrogen and
// phosphorus, whatever the rates: each process takes at most the pool it acts on, and the
// algae grow on at most the ammonium, nitrate and dissolved P there are. watqual runs the day
// on 10000 m3 held and 10000 m3 entering of one water; watqual2 transforms the 10000 m3 held
// and mixes them half and half with 10000 m3 of the same water as it was.
TEST_F(DailyKinetics, ClosedDayKeepsNitrogenAndPhosphorusAtAnyRate) {
  for (void (*routine)(ModelState&) : {watqual, watqual2}) {
    for (const ClosedStep& c : closed_steps()) {
      SCOPED_TRACE(std::string(routine == watqual ? "watqual, " : "watqual2, ") + c.what);
      set_water_quality(*s_);
      ModelState& s = *s_;
      closed_step_rates(s, c);
      day(10000.0f, c.water, 10000.0f, c.water, 10000.0f);
      const TrappedFlags flags;
      routine(s);
      EXPECT_STREQ(TrappedFlags::raised(), "");
      const TotalNP before = total_np(c.water);
      TotalNP after = total_np(reach_now(s));
      if (routine == watqual2) after = {2.0 * after.n - before.n, 2.0 * after.p - before.p};
      EXPECT_NEAR(after.n, before.n, 2e-6 * before.n + 2e-6) << "nitrogen";
      EXPECT_NEAR(after.p, before.p, 2e-6 * before.p + 2e-6) << "phosphorus";
    }
  }
}

// The masses of N and P (g) in a volume of water at the nine concentrations (mg/L = g/m3).
struct NP {
  double n, p;
};
NP np_mass(const Conc9& c, double volume) {
  return {(c[1] + c[2] + c[3] + c[4]) * volume, (c[5] + c[6]) * volume};
}

// Days on which too little water moves for the kinetics: the inflow mixes with the water
// held by volume instead of the reach's nutrients, algae and oxygen being deleted; each
// constituent's mass, N and P among them, is what was held plus what came in.
TEST_F(DailyKinetics, LowFlowDaysMixAndKeepNitrogenAndPhosphorus) {
  const Conc9 held_conc = {1.0f, 0.5f, 0.25f, 0.05f, 1.0f, 0.1f, 0.05f, 2.0f, 3.5f};
  struct Case {
    const char* name;
    void (*routine)(ModelState&);
    real inflow, outflow;
    bool inflow_counts;  // above 0.001 m3: the inflow has concentrations
  };
  const Case cases[] = {
      // 864 m3 a day is 0.01 m3/s: not above the threshold.
      {"watqual, slow outflow", watqual, 12000.0f, 864.0f, true},
      {"watqual2, slow outflow", watqual2, 12000.0f, 864.0f, true},
      {"watqual, no outflow", watqual, 12000.0f, 0.0f, true},
      {"watqual2, no outflow", watqual2, 12000.0f, 0.0f, true},
      // 5e-5 m3 (watqual) and 8e-4 m3 (watqual2) in: at or below the kinetics threshold.
      {"watqual, trickle in", watqual, 5e-5f, 50000.0f, false},
      {"watqual2, trickle in", watqual2, 8e-4f, 50000.0f, false},
      {"watqual, nothing in", watqual, 0.0f, 50000.0f, false},
      {"watqual2, nothing in", watqual2, 0.0f, 50000.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelState& s = *s_;
    day(3000.0f, held_conc, c.inflow, kRiverWater, c.outflow);
    s.hyd_day(1, kInflow) = 10.0f;  // inflow temperature, degrees C
    s.rch_water_temp(1) = 20.0f;
    c.routine(s);

    const double total = 3000.0 + static_cast<double>(c.inflow);
    const Conc9 after = reach_now(s);
    for (int i = 0; i < 9; ++i) {
      double mass = 3000.0 * held_conc[i];
      if (c.inflow_counts) mass += static_cast<double>(c.inflow) * kRiverWater[i];
      EXPECT_NEAR(after[i] * total, mass, 1e-6 * mass) << kConstituentNames[i];
    }
    const NP before = np_mass(held_conc, 3000.0);
    const NP entering = c.inflow_counts ? np_mass(kRiverWater, c.inflow) : NP{0, 0};
    const NP kept = np_mass(after, total);
    EXPECT_NEAR(kept.n, before.n + entering.n, 1e-6 * kept.n) << "nitrogen";
    EXPECT_NEAR(kept.p, before.p + entering.p, 1e-6 * kept.p) << "phosphorus";
    EXPECT_FLOAT_EQ(s.rch_chla(1), 50.0f * after[0] / 1000.0f);
    EXPECT_EQ(s.oxygen_saturation, 0.0f);
    if (c.routine == watqual2) {
      // The water temperature mixes with the water: (20 x 3000 + 10 x 12000) / 15000 = 12.
      const double temp = (20.0 * 3000.0 + 10.0 * c.inflow) / total;
      EXPECT_NEAR(s.rch_water_temp(1), temp, 1e-5);
    }
  }
}

// With a flow depth of 0 the settling, benthic and light terms take a depth of 0.01 m, and a
// subbasin without HRUs gives the reach no light (the result of a day without sun); neither
// divides by 0 nor reads an HRU 0.
TEST_F(DailyKinetics, ZeroDepthAndUnlitReach) {
  for (void (*routine)(ModelState&) : {watqual, watqual2}) {
    auto run = [&](real depth, integer first_hru, real sun) {
      auto s = reach_basin();
      set_water_quality(*s);
      s->units.open_write(kWatqualUnit, "watqual.out");
      s->sub_first_hru(1) = first_hru;
      s->hru_solar_rad(1) = sun;
      s->rch_storage_start = 10000.0f;
      s->rch_outflow_m3 = 10000.0f;
      s->rch_flow_depth = depth;
      hold_in_reach(*s, kRiverWater);
      daily_inflow(*s, 10000.0f, kRiverWater);
      routine(*s);
      return reach_now(*s);
    };
    const Conc9 at_zero = run(0.0f, 1, 20.0f);
    const Conc9 at_cm = run(0.01f, 1, 20.0f);
    const Conc9 unlit = run(0.5f, 0, 20.0f);
    const Conc9 dark = run(0.5f, 1, 0.0f);
    for (int i = 0; i < 9; ++i) {
      EXPECT_TRUE(std::isfinite(at_zero[i])) << kConstituentNames[i];
      EXPECT_EQ(at_zero[i], at_cm[i]) << kConstituentNames[i];
      EXPECT_EQ(unlit[i], dark[i]) << kConstituentNames[i];
    }
  }
}

// Reach 3 of a basin whose third subbasin has no HRUs (two HRUs in all): there is no HRU 3
// to take the air temperature from, so the last HRU's (20 degrees C, saturation 9.092517 mg/L)
// serves, and the reach has no light; the kinetics run without reading past the HRUs.
TEST(ReachWithoutHrus, TakesTheLastHrusAirAndNoLight) {
  for (void (*routine)(ModelState&) : {watqual, hhwatqual}) {
    TempBasinDir dir;
    auto s = sized_state([](Dimensions& d) {
      d.max_subbasins = d.max_reaches = 3;
      d.max_hrus = 2;
      d.max_hyd_storage = 4;
    });
    set_water_quality(*s);
    s->units.open_write(kWatqualUnit, "watqual.out");
    s->hru_count = 2;
    s->subbasin_count = 3;
    s->sub_first_hru(1) = 1;
    s->sub_first_hru(2) = 2;
    s->sub_first_hru(3) = 0;
    s->hru_tmean(1) = -10.0f;
    s->cmd_arg1 = 3;
    s->cmd_arg2 = kInflow;
    s->cmd_hyd_out = kOutflow;
    s->rch_storage_start = 10000.0f;
    s->rch_outflow_m3 = 10000.0f;
    s->rch_flow_depth = 0.5f;
    s->hyd_day(2, kInflow) = 10000.0f;
    s->hyd_hour(2, kInflow, 1) = 10000.0f;
    s->rch_hr_storage_start(1) = 10000.0f;
    s->rch_hr_outflow(1) = 10000.0f;
    s->rch_hr_depth(1) = 0.5f;
    // Hourly, the saturation of the last hour that ran kinetics stands: make it hour 24.
    s->rch_hr_outflow(24) = 10000.0f;
    routine(*s);
    expect_kinetics({{"oxygen saturation", s->oxygen_saturation, 9.09251697}});
  }
}

// The line of the steady day: "REACH", the reach in 4 characters, a 0 in 5, then air
// temperature, inflow and reach values of chlorophyll-a, organic N, ammonium, nitrite,
// nitrate, organic P, mineral P and CBOD, the oxygen saturation, inflow and reach oxygen,
// the inflow record's water and the travel time, each as E12.4 (values worked above).
TEST_F(DailyKinetics, WatqualLineOfAKineticsDay) {
  ModelState& s = *s_;
  day(10000.0f, kRiverWater, 10000.0f, kRiverWater, 10000.0f);
  s.rch_travel_time = 5.5f;
  watqual(s);
  const std::vector<std::string> lines = watqual_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "REACH   1    0"
            "  0.2000E+02  0.1000E+00  0.1188E+00  0.1000E+01  0.7880E+00  0.5000E+00"
            "  0.5412E+00  0.1000E+00  0.1887E+00  0.2000E+01  0.1971E+01  0.2000E+00"
            "  0.1290E+00  0.1000E+00  0.1495E+00  0.4000E+01  0.3000E+01  0.9093E+01"
            "  0.7000E+01  0.7663E+01  0.1000E+05  0.5500E+01");
}

// A day without kinetics is written too: an empty reach that fills with 500 m3 (of which
// 0.2 diverted: 400 m3 kept, the record's 500 m3 shown) releases nothing, so it takes the
// inflow's concentrations, which its columns show. The inflow columns, the kinetics' starting
// values, are 0 on such a day, as the oxygen saturation is, and so is the travel time.
TEST_F(DailyKinetics, WatqualLineOfALowFlowDayShowsNoInflowConcentrations) {
  ModelState& s = *s_;
  s.cmd_real_arg = 0.2f;
  day(0.0f, Conc9{}, 500.0f, kRiverWater, 0.0f);
  s.hru_tmean(1) = -3.5f;
  watqual(s);
  const std::vector<std::string> lines = watqual_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "REACH   1    0"
            " -0.3500E+01  0.0000E+00  0.1000E+00  0.0000E+00  0.1000E+01  0.0000E+00"
            "  0.5000E+00  0.0000E+00  0.1000E+00  0.0000E+00  0.2000E+01  0.0000E+00"
            "  0.2000E+00  0.0000E+00  0.1000E+00  0.0000E+00  0.4000E+01  0.0000E+00"
            "  0.0000E+00  0.7000E+01  0.5000E+03  0.0000E+00");
}

// A reach that releases nothing keeps its water, and with it every constituent: through the
// whole route command (daily routing, no losses), the reach's store of each is what it held
// plus what entered, whichever in-stream code runs.
TEST(RouteWaterQuality, ClosedReachKeepsWhatEntersWithItsWater) {
  const Conc9 held_conc = {1.0f, 0.5f, 0.25f, 0.05f, 1.0f, 0.1f, 0.05f, 2.0f, 3.5f};
  for (integer code : {0, 1, 2}) {
    SCOPED_TRACE(code);
    TempBasinDir dir;
    auto s = reach_basin();
    set_water_quality(*s);
    s->units.open_write(kWatqualUnit, "watqual.out");
    s->instream_wq_code = code;
    s->ch_no_outflow(kReach) = 1;
    s->rch_storage(kReach) = 2000.0f;
    hold_in_reach(*s, held_conc);
    daily_inflow(*s, 5000.0f, kRiverWater);
    route(*s);
    ASSERT_FLOAT_EQ(s->rch_storage(kReach), 7000.0f);
    EXPECT_EQ(s->hyd_day(2, kOutflow), 0.0f);
    for (int i = 0; i < 9; ++i) {
      const double mass = 2000.0 * held_conc[i] + 5000.0 * kRiverWater[i];
      EXPECT_NEAR(reach_conc(*s, i) * 7000.0, mass, 1e-6 * mass) << kConstituentNames[i];
    }
  }
}

}  // namespace
}  // namespace vorn
