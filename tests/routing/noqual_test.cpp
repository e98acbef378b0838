// In-stream mixing without kinetics: the day's inflow mixed by volume with the water the
// reach held, every constituent's mass kept, on flowing and on low-flow days.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "routing/routing.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;

// The nine mixed constituents: the reach concentration (mg/L) and the inflow record's slot
// of its load (kg); algae enter as chlorophyll-a (slot 13) at 50 ug per mg of algae.
real& held(ModelState& s, int c) {
  switch (c) {
    case 0: return s.rch_algae(1);
    case 1: return s.rch_orgn(1);
    case 2: return s.rch_nh4(1);
    case 3: return s.rch_no2(1);
    case 4: return s.rch_no3(1);
    case 5: return s.rch_orgp(1);
    case 6: return s.rch_solp(1);
    case 7: return s.rch_cbod(1);
    default: return s.rch_do(1);
  }
}
constexpr int kSlots[9] = {13, 4, 14, 15, 6, 5, 7, 16, 17};
constexpr const char* kNames[9] = {"algae",     "organic N", "ammonium", "nitrite", "nitrate",
                                   "organic P", "mineral P", "CBOD",     "oxygen"};

// Reach 1 fed from location 1 with 0.2 of the inflow diverted before routing.
std::unique_ptr<ModelState> reach_state() {
  auto s = testing::sized_state([](Dimensions&) {});
  s->cmd_arg1 = 1;
  s->cmd_arg2 = 1;
  s->cmd_hyd_out = 2;
  s->cmd_real_arg = 0.2f;
  s->wq_chla_algae_ratio = 50.0f;
  return s;
}

// The reach holds `held_water` m3 at the concentrations held_conc (mg/L) and receives
// `record_water` m3 (before the diversion) carrying the loads record_load (kg).
struct MixDay {
  real held_water;
  std::array<real, 9> held_conc;
  real record_water;
  std::array<real, 9> record_load;
  real outflow;  // m3 of the day
};

void run_noqual(ModelState& s, const MixDay& d) {
  s.rch_storage_start = d.held_water;
  s.rch_outflow_m3 = d.outflow;
  s.hyd_day(2, 1) = d.record_water;
  for (int c = 0; c < 9; ++c) {
    held(s, c) = d.held_conc[c];
    s.hyd_day(kSlots[c], 1) = d.record_load[c];
  }
  s.rch_chla(1) = 50.0f * d.held_conc[0] / 1000.0f;
  noqual(s);
}

// Mass of the held water and of the kept inflow (g), against the mixture x the total volume.
// The inflow's mass in g is 1000 x 0.8 x load in kg; algae 1000 x chlorophyll-a mass / 50.
void expect_mass_kept(ModelState& s, const MixDay& d) {
  const double v_in = 0.8 * d.record_water;
  for (int c = 0; c < 9; ++c) {
    double in_g = 1000.0 * 0.8 * d.record_load[c];
    if (c == 0) in_g = 1000.0 * in_g / 50.0;
    const double before = d.held_water * static_cast<double>(d.held_conc[c]) + in_g;
    const double after = held(s, c) * (d.held_water + v_in);
    EXPECT_NEAR(after, before, 1e-6 * before) << kNames[c];
  }
  const double chla = 50.0 * held(s, 0) / 1000.0;
  EXPECT_NEAR(s.rch_chla(1), chla, 1e-6 * chla) << "chlorophyll-a";
}

// 3000 m3 held at 1, 2, ..., 9 mg/L; 12500 m3 in the record, 10000 m3 kept, with loads of
// 1.25 kg chlorophyll-a (1 kg kept: 0.1 mg/L, 2 mg/L algae) and 5, 10, ... kg of the rest
// (4, 8, ... kg kept: 0.4, 0.8, ... mg/L). Organic N, for one: (3000 x 2 + 10000 x 0.8)
// / 13000 = 1.0769231 mg/L.
MixDay flowing_day() {
  MixDay d;
  d.held_water = 3000.0f;
  d.record_water = 12500.0f;
  d.outflow = 86400.0f;
  for (int c = 0; c < 9; ++c) {
    d.held_conc[c] = static_cast<real>(c + 1);
    d.record_load[c] = 5.0f * static_cast<real>(c);
  }
  d.record_load[0] = 1.25f;
  return d;
}

TEST(Noqual, MixingKeepsTheMassOfHeldWaterAndInflow) {
  const MixDay d = flowing_day();
  auto s = reach_state();
  run_noqual(*s, d);
  expect_values({{"algae", s->rch_algae(1), (3000.0 * 1 + 10000.0 * 2) / 13000},
                 {"organic N", s->rch_orgn(1), (3000.0 * 2 + 10000.0 * 0.4) / 13000},
                 {"oxygen", s->rch_do(1), (3000.0 * 9 + 10000.0 * 3.2) / 13000}});
  expect_mass_kept(*s, d);
}

// On a low-flow day, whether the outflow is slow or the inflow small, the inflow mixes with
// the held water all the same instead of emptying the reach of its nutrients and oxygen.
TEST(Noqual, LowFlowDaysMixTheInflowWithTheHeldWater) {
  MixDay slow = flowing_day();
  slow.outflow = 864.0f;  // 0.01 m3/s: not above the mixing threshold
  MixDay small = flowing_day();
  small.record_water = 0.00625f;  // 0.005 m3 kept
  for (int c = 0; c < 9; ++c) small.record_load[c] *= 5e-7f;
  MixDay empty_reach = small;  // nothing held: the reach takes the inflow's concentrations
  empty_reach.held_water = 0.0f;
  for (const MixDay& d : {slow, small, empty_reach}) {
    auto s = reach_state();
    run_noqual(*s, d);
    expect_mass_kept(*s, d);
    EXPECT_GT(s->rch_no3(1), 0.0f);
  }
  // The kept 0.005 m3 carry 4 x 5 x 5e-7 x 0.8 = 8e-6 kg of nitrate, 1.6 mg/L, into an empty
  // reach.
  auto s = reach_state();
  run_noqual(*s, empty_reach);
  expect_values({{"nitrate", s->rch_no3(1), 1.6}});
}

// A day on which nothing flows in keeps the held concentrations as they are, traces too, and
// an empty reach with no inflow stays as it was.
TEST(Noqual, NoInflowKeepsTheHeldConcentrations) {
  MixDay dry = flowing_day();
  dry.record_water = 0.0f;
  dry.record_load.fill(0.0f);
  dry.held_conc[4] = 5e-7f;
  MixDay empty = dry;
  empty.held_water = 0.0f;
  for (const MixDay& d : {dry, empty}) {
    auto s = reach_state();
    run_noqual(*s, d);
    for (int c = 0; c < 9; ++c) EXPECT_EQ(held(*s, c), d.held_conc[c]) << kNames[c];
    EXPECT_EQ(s->rch_chla(1), 50.0f * d.held_conc[0] / 1000.0f);
  }
}

// A held concentration below 1e-6 counts as none in the mixing; a mixture below 1e-6 is 0.
TEST(Noqual, TracesBelowOneMicrogramPerLitreCountAsNone) {
  MixDay d = flowing_day();
  // Nitrite: 5e-7 mg/L held in 3000 m3 is ignored; 2.6e-5 kg kept (0.026 g) mix to
  // 0.026 / 13000 = 2e-6 mg/L, not the 2.1154e-6 that counting the trace would give.
  d.held_conc[3] = 5e-7f;
  d.record_load[3] = 3.25e-5f;
  // Organic P: none held, 6.5e-6 kg kept would mix to 5e-7 mg/L, which is below 1e-6.
  d.held_conc[5] = 0.0f;
  d.record_load[5] = 8.125e-6f;
  auto s = reach_state();
  run_noqual(*s, d);
  EXPECT_NEAR(s->rch_no2(1), 2e-6, 2e-9);
  EXPECT_EQ(s->rch_orgp(1), 0.0f);
}

}  // namespace
}  // namespace vorn
