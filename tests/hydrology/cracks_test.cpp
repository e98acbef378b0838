// Crack volume of a two-layer profile that opens with a lag and closes at once, and the runoff
// that the cracks take, by day and by hour.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "hydrology/hydrology.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;

// Two layers holding 20 and 40 mm at field capacity (60 mm for the profile), cracking to at
// most 10 and 20 mm.
std::unique_ptr<ModelState> cracking_soil() {
  auto s = testing::sized_state([](Dimensions&) {});
  s->current_hru = 1;
  s->hru_layer_count(1) = 2;
  s->hru_soil_fc(1) = 60.0f;
  s->sol_fc_water(1, 1) = 20.0f;
  s->sol_fc_water(2, 1) = 40.0f;
  s->sol_crack_max(1, 1) = 10.0f;
  s->sol_crack_max(2, 1) = 20.0f;
  return s;
}

struct CrackCase {
  const char* name;
  float profile_water, water1, water2, cracks1, cracks2;
  double after1, after2;
};

// Layer 1 at 10 of 20 mm: potential 10 x 10 / 20 = 5 mm.
TEST(Crackvol, OpensWithALagClosesAtOnce) {
  const CrackCase cases[] = {
      // Dry profile (30 < 54 mm): layer 1 opens 1 % of the way, 0.99 x 1 + 0.01 x 5; layer 2
      // at capacity (potential 0, below its 3 mm) closes at once.
      {"dry profile", 30.0f, 10.0f, 40.0f, 1.0f, 3.0f, 1.04, 0.0},
      // At 90 % of capacity (54 mm) the profile is not dry: layer 1 takes its potential.
      {"profile at 90 %", 54.0f, 10.0f, 40.0f, 1.0f, 3.0f, 5.0, 0.0},
      // Dry profile, cracks already wider than the potential: they close to it at once.
      {"closing", 30.0f, 10.0f, 30.0f, 7.0f, 1.0f, 5.0, 0.99 * 1.0 + 0.01 * 5.0},
      // Wetter than field capacity: negative potential, no cracks.
      {"layer above capacity", 58.0f, 25.0f, 45.0f, 2.0f, 3.0f, 0.0, 0.0},
  };
  for (const CrackCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = cracking_soil();
    s->hru_soil_water(1) = c.profile_water;
    s->sol_water(1, 1) = c.water1;
    s->sol_water(2, 1) = c.water2;
    s->sol_crack_vol(1, 1) = c.cracks1;
    s->sol_crack_vol(2, 1) = c.cracks2;
    s->crack_volume = 99.0f;
    crackvol(*s);
    expect_values({{"layer 1", s->sol_crack_vol(1, 1), c.after1},
                   {"layer 2", s->sol_crack_vol(2, 1), c.after2},
                   {"profile", s->crack_volume, c.after1 + c.after2}});
  }
}

// A layer without water at field capacity (a layer of no thickness) has nothing to shrink
// from: no cracks, and no 0 / 0.
TEST(Crackvol, LayerWithoutCapacityHasNoCracks) {
  auto s = cracking_soil();
  s->sol_fc_water(2, 1) = 0.0f;
  s->sol_water(2, 1) = 0.0f;
  s->sol_crack_vol(2, 1) = 0.5f;
  s->hru_soil_water(1) = 10.0f;
  s->sol_water(1, 1) = 10.0f;
  s->sol_crack_vol(1, 1) = 5.0f;
  crackvol(*s);
  EXPECT_EQ(s->sol_crack_vol(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(s->crack_volume, 5.0f);
}

struct FlowCase {
  const char* name;
  integer route_opt;
  float runoff;
  double runoff_after;
  double hours_after[4];
};

// Crack volume 1.04 mm; runoff 0.5, 0.3, 2.0 and 0.24 mm in hours 1-4.
TEST(Crackflow, CracksTakeRunoffFirst) {
  const FlowCase cases[] = {
      {"runoff above the cracks", 3, 3.0f, 1.96, {0.0, 0.0, 1.76, 0.24}},
      {"runoff equal to the cracks", 3, 1.04f, 0.0, {0.0, 0.0, 1.76, 0.24}},
      {"hourly runoff kept without hourly routing", 2, 3.0f, 1.96, {0.5, 0.3, 2.0, 0.24}},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = cracking_soil();
    s->rain_runoff_route_opt = c.route_opt;
    s->crack_volume = 1.04f;
    s->hru_surq(1) = c.runoff;
    const float hours[] = {0.5f, 0.3f, 2.0f, 0.24f};
    for (integer h = 1; h <= 4; ++h) s->surq_hourly(h) = hours[h - 1];
    crackflow(*s);
    expect_values({{"runoff", s->hru_surq(1), c.runoff_after},
                   {"hour 1", s->surq_hourly(1), c.hours_after[0]},
                   {"hour 2", s->surq_hourly(2), c.hours_after[1]},
                   {"hour 3", s->surq_hourly(3), c.hours_after[2]},
                   {"hour 4", s->surq_hourly(4), c.hours_after[3]}});
    EXPECT_EQ(s->crack_volume, 1.04f) << "percolation routes the whole volume";
  }
}

}  // namespace
}  // namespace vorn
