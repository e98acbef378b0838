// Daily in-stream kinetics at the reach water temperature: the water held is transformed
// first and mixed with the inflow afterwards, with its temperature; thin populations are
// floored; an empty reach takes the inflow as it comes. (Low-flow days, depth 0 and the
// unlit reach: watqual_test.cpp.)
#include <gtest/gtest.h>

#include "tests/routing/kinetics_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

using namespace testing;

constexpr ValueCheck expect_kinetics{5e-6, 1.0};

// Reach 1 held `held` m3 at held_conc and receives `inflow` m3 at in_conc, 10000 m3 leaving,
// 0.5 m deep; the reach water at 20 degrees C, the inflow at `inflow_temp`.
std::unique_ptr<ModelState> reach_day(real held, const Conc9& held_conc, real inflow,
                                      const Conc9& in_conc, real inflow_temp = 10.0f) {
  auto s = reach_basin();
  set_water_quality(*s);
  s->instream_wq_code = 2;
  s->rch_storage_start = held;
  s->rch_outflow_m3 = 10000.0f;
  s->rch_flow_depth = 0.5f;
  hold_in_reach(*s, held_conc);
  daily_inflow(*s, inflow, in_conc);
  s->hyd_day(1, kInflow) = inflow_temp;
  return s;
}

// 10000 m3 of river water held, 10000 m3 of it entering at 10 degrees C. The held water
// first goes through one day at 20 degrees C, worked by hand as in watqual_test.cpp but with
// the self-shading not limited: extinction 1 + 0.03 x 100 + 0.054 x 100^0.66667 = 5.163413,
// FL = 0.811692, FLd = 0.373378, mu = 0.597405; transformed: algae 2.194810, CBOD 3,
// oxygen 7.373590, organic N 0.788, ammonium 0.544132, nitrite 0.188650, nitrate 1.982632,
// organic P 0.129, mineral P 0.152178. Then half of the mixture is that water and half the
// inflow: algae (2.194810 + 2) / 2 = 2.097405, and so on; temperature (20 + 10) / 2 = 15.
TEST(Watqual2, TransformsTheHeldWaterThenMixesItWithTheInflow) {
  auto s = reach_day(10000.0f, kRiverWater, 10000.0f, kRiverWater);
  watqual2(*s);
  expect_kinetics({{"oxygen saturation", s->oxygen_saturation, 9.09251697},
                   {"oxygen", s->rch_do(1), 7.1867949},
                   {"water temperature", s->rch_water_temp(1), 15.0},
                   {"algae", s->rch_algae(1), 2.09740497},
                   {"chlorophyll-a", s->rch_chla(1), 0.104870249},
                   {"CBOD", s->rch_cbod(1), 3.5},
                   {"organic N", s->rch_orgn(1), 0.894},
                   {"ammonium", s->rch_nh4(1), 0.522066196},
                   {"nitrite", s->rch_no2(1), 0.144325199},
                   {"nitrate", s->rch_no3(1), 1.99131621},
                   {"organic P", s->rch_orgp(1), 0.1645},
                   {"mineral P", s->rch_solp(1), 0.126088925}});
}

// An oxygen ratio of 3.4e38 for nitrite takes all the held water's oxygen (its floor 1e-5
// mg/L) without forming the product; mixed half and half with the inflow's 7 mg/L it gives
// (1e-5 + 7) / 2 mg/L.
TEST(Watqual2, OxygenUptakeBeyondAnyWaterTakesAllTheOxygen) {
  auto s = reach_day(10000.0f, kRiverWater, 10000.0f, kRiverWater);
  s->wq_o2_no2_ox_rate = 3.4e38f;
  const TrappedFlags flags;
  watqual2(*s);
  EXPECT_STREQ(TrappedFlags::raised(), "");
  expect_kinetics(
      {{"oxygen", s->rch_do(1), (1e-5 + 7.0) / 2.0}, {"nitrite", s->rch_no2(1), 0.144325199}});
}

// A settling velocity of 2 m/day over 0.5 m would settle 4 times the algae: at most all of
// them settle, and with the respiration of 0.3 that is less than the 1 + 0.597405 of them the
// day has, so 2 (1 + 0.597405 - 0.3 - 1) = 0.594810 stay, mixed (0.594810 + 2) / 2.
TEST(Watqual2, AtMostAllAlgaeSettleInADay) {
  auto s = reach_day(10000.0f, kRiverWater, 10000.0f, kRiverWater);
  s->ch_algae_settling(1) = 2.0f;
  watqual2(*s);
  expect_kinetics({{"algae", s->rch_algae(1), 1.29740497}});
}

// The same settling in the dark (no growth): all the algae held settle, and the respiration
// of 0.3 beside them would take more than there is; the two take the algae in proportion,
// 0.3 / 1.3 respired and 1 / 1.3 settled, the floor of 1e-5 stays. The respired algae give
// 0.08 x 2 x 0.3 / 1.3 = 0.036923 mg/L of organic N: 1 + 0.036923 - 0.26 = 0.776923, mixed
// (0.776923 + 1) / 2 = 0.888462; organic P 0.2 + 0.03 x 0.3 / 1.3 - 0.08 = 0.126923, mixed
// 0.163462.
TEST(Watqual2, AlgaeRespireAndSettleAtMostTheAlgaeThereAre) {
  auto s = reach_day(10000.0f, kRiverWater, 10000.0f, kRiverWater);
  s->ch_algae_settling(1) = 2.0f;
  s->hru_solar_rad(1) = 0.0f;
  watqual2(*s);
  expect_kinetics({{"algae", s->rch_algae(1), (1e-5 + 2.0) / 2.0},
                   {"organic N", s->rch_orgn(1), 0.888461538},
                   {"organic P", s->rch_orgp(1), 0.163461538}});
}

// Held water without algae or ammonium (the rest river water), clean inflow of 0.002 m3 that
// barely dilutes it. Algae stay at their floor 1e-5; the oxygen balance leaves out the algal
// and ammonium terms, and the later steps see 0.001 mg/L of each:
//   oxygen 7 + 0.5 (9.092517 - 7) - 0.8 - 0.004 - 1.07 x 0.6 (1 - e^-4.2) 0.1 = 7.179021;
//   organic N 1 + 0.08 x 0.3 x 0.001 - 0.26 = 0.740024;
//   F1 = 0.0005 / (1 + 0.0005 + 1e-6) = 0.00049975; FN = 2 / 2.02, so mu = 0.687872;
//   ammonium 0.001 + 0.21 - 0.3 (1 - e^-4.2) 0.001 + 0.001 - F1 x 0.08 x mu x 0.001
//     = 0.211704; nitrite 0.1 + 0.3 (1 - e^-4.2) 0.001 - 0.6 (1 - e^-4.2) 0.1 = 0.041195;
//   nitrate 2 + 0.6 (1 - e^-4.2) 0.1 - (1 - F1) 0.08 x mu x 0.001 = 2.059045;
//   organic P 0.2 + 0.015 x 0.3 x 0.001 - 0.08 = 0.1200045;
//   mineral P 0.1 + 0.07 + 0.0001 - 0.015 x mu x 0.001 = 0.170090.
TEST(Watqual2, ThinPopulationsAreFlooredForTheLaterSteps) {
  Conc9 held = kRiverWater;
  held[0] = 0.0f;
  held[2] = 0.0f;
  auto s = reach_day(10000.0f, held, 0.002f, Conc9{});
  watqual2(*s);
  expect_kinetics({{"oxygen", s->rch_do(1), 7.1790212},
                   {"algae", s->rch_algae(1), 1e-5},
                   {"CBOD", s->rch_cbod(1), 3.0},
                   {"organic N", s->rch_orgn(1), 0.740024},
                   {"ammonium", s->rch_nh4(1), 0.211704471},
                   {"nitrite", s->rch_no2(1), 0.0411952359},
                   {"nitrate", s->rch_no3(1), 2.05904526},
                   {"organic P", s->rch_orgp(1), 0.1200045},
                   {"mineral P", s->rch_solp(1), 0.170089682}});
}

// The sediment oxygen demand acts only on a flow deeper than 0.001 m. At 0.001 m the held
// river water loses no oxygen to the bed, while the benthic sources and the light still see
// that depth: extinction 5.163413, FL = (1 / 0.005163) ln(0.878333 / (0.045 + 0.833333
// e^-0.005163)) = 0.948641, mu = 2 x 0.46 x FL x 0.8 = 0.698200;
//   the algae settle by 0.1 / 0.001 = 100 per day, so all of them do;
//   oxygen 7 + 0.5 (9.092517 - 7) + (1.6 mu - 0.6) 2 - 0.8 - 0 - 3.5 x 0.3 (1 - e^-4.2) 0.5
//     - 1.07 x 0.6 (1 - e^-4.2) 0.1 = 7.700133, mixed half and half with the inflow's 7:
//   7.350066 (at 0.0011 m the bed would take 2 / 1.1 = 1.818 mg/L more).
TEST(Watqual2, SedimentOxygenDemandOnlyAboveOneMillimetre) {
  auto s = reach_day(10000.0f, kRiverWater, 10000.0f, kRiverWater);
  s->rch_flow_depth = 0.001f;
  watqual2(*s);
  expect_kinetics({{"oxygen", s->rch_do(1), 7.35006648}});
}

// A reach that held no water passes the inflow on as it comes: its concentrations and
// temperature become the inflow's, whatever it held before.
TEST(Watqual2, AnEmptyReachTakesTheInflowAsItComes) {
  Conc9 stale;
  for (int i = 0; i < 9; ++i) stale[i] = 5.0f * kRiverWater[i];
  auto s = reach_day(0.0f, stale, 10000.0f, kRiverWater, 12.5f);
  watqual2(*s);
  for (int i = 0; i < 9; ++i)
    EXPECT_FLOAT_EQ(reach_conc(*s, i), kRiverWater[i]) << kConstituentNames[i];
  EXPECT_FLOAT_EQ(s->rch_chla(1), 0.1f);
  EXPECT_FLOAT_EQ(s->rch_water_temp(1), 12.5f);
}

// A reach fed by an upstream reach receives water without a temperature (0): its kinetics
// run at 0.1 degrees C once its own temperature is 0, with the saturation of that water,
// 14.579691 mg/L, and it mixes to (0.1 x 10000 + 0 x 10000) / 20000 = 0.05 degrees C.
TEST(Watqual2, RoutedInflowCoolsTheReachTowardsZero) {
  auto s = reach_day(10000.0f, kRiverWater, 10000.0f, kRiverWater, 0.0f);
  s->rch_water_temp(1) = 0.0f;
  watqual2(*s);
  expect_kinetics({{"oxygen saturation", s->oxygen_saturation, 14.5796913},
                   {"water temperature", s->rch_water_temp(1), 0.05}});
}

}  // namespace
}  // namespace vorn
