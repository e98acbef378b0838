// Tillage and the year-end biological mixing: the share of every pool within the mixing depth
// that the efficiency takes is spread back over the depth by thickness, so every pool keeps its
// amount (an implement reaching below the profile included); the surface bacteria fall by the
// efficiency; every call sets the current tillage slot's curve number and moves the pointer on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/plants/soil_operations_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::kHru;

// Every mixed pool of the HRU by name, layer by layer.
struct Pool {
  const char* name;
  std::function<real&(ModelState&, integer layer)> at;
};
std::vector<Pool> pools() {
  const auto soil = [](auto a) {  // a member: an array of (layer, HRU)
    return [a](ModelState& s, integer l) -> real& { return (s.*a)(l, kHru); };
  };
  return {
      {"no3", soil(&ModelState::sol_no3)},
      {"orgn_stable", soil(&ModelState::sol_orgn_stable)},
      {"nh4", soil(&ModelState::sol_nh4)},
      {"solp", soil(&ModelState::sol_solp)},
      {"orgp", soil(&ModelState::sol_orgp)},
      {"orgn_active", soil(&ModelState::sol_orgn_active)},
      {"minp_active", soil(&ModelState::sol_minp_active)},
      {"orgn_fresh", soil(&ModelState::sol_orgn_fresh)},
      {"orgp_fresh", soil(&ModelState::sol_orgp_fresh)},
      {"minp_stable", soil(&ModelState::sol_minp_stable)},
      {"residue", soil(&ModelState::sol_residue)},
      {"pesticide", [](ModelState& s, integer l) -> real& { return s.sol_pst(1, kHru, l); }},
  };
}

// Pool number i (from 1) holds i x (10, 29, 50) kg/ha in layers 1 to 3; each bacteria pool 1000.
void fill_pools(ModelState& s) {
  const std::vector<Pool> all = pools();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const real scale = static_cast<real>(i + 1);
    all[i].at(s, 1) = 10.0f * scale;
    all[i].at(s, 2) = 29.0f * scale;
    all[i].at(s, 3) = 50.0f * scale;
  }
  s.hru_bact_p_sol(kHru) = s.hru_bact_p_sorbed(kHru) = 1000.0f;
  s.hru_bact_lp_sol(kHru) = s.hru_bact_lp_sorbed(kHru) = 1000.0f;
}

struct Case {
  const char* name;
  real efficiency;           // argument: 0 for a tillage with implement 1
  real implement_eff;        // implement 1
  real implement_depth;      // mm
  real profile;              // bottom of layer 3, mm
  std::vector<double> mixed; // layers 1-3 of the pool holding 10, 29, 50
  double bacteria;           // share of the bacteria left
};

TEST(Tillmix, MixesWithinTheDepthConservingEveryPool) {
  // Implement 150 mm deep at 0.5: layer 2 lies 140/290 within; the mixed amount
  // 0.5 (10 + 14) = 12 goes back 10/150 to layer 1 and 140/150 to layer 2:
  // 5 + 0.8 = 5.8 and 7 + 15 + 11.2 = 33.2.
  // Below the profile (2000 mm on 1000 mm), the whole profile at 0.5: mixed 44.5 spread by
  // 10, 290 and 700 of 1000 mm: 5.445, 27.405, 56.15.
  // Biological mixing at 0.2 on a 1500 mm profile reaches 300 mm: mixed 0.2 (10 + 29) = 7.8;
  // 8 + 0.26 = 8.26, 23.2 + 7.54 = 30.74; layer 3 untouched.
  const std::vector<Case> cases = {
      {"implement of 150 mm", 0.0f, 0.5f, 150.0f, 1000.0f, {5.8, 33.2, 50.0}, 0.5},
      {"implement deeper than the profile", 0.0f, 0.5f, 2000.0f, 1000.0f, {5.445, 27.405, 56.15},
       0.5},
      {"biological mixing", 0.2f, 0.9f, 150.0f, 1500.0f, {8.26, 30.74, 50.0}, 0.8},
      {"depth of exactly 10 mm", 0.0f, 0.5f, 10.0f, 1000.0f, {10.0, 29.0, 50.0}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = testing::soil_operations_state();
    s->sol_depth(3, kHru) = c.profile;
    s->hru_has_pesticide(kHru) = 1;
    s->sched_till_id(1, 1, kHru) = 1;
    s->till_mix_efficiency(1) = c.implement_eff;
    s->till_depth(1) = c.implement_depth;
    fill_pools(*s);
    tillmix(*s, kHru, c.efficiency);

    const std::vector<Pool> all = pools();
    for (std::size_t i = 0; i < all.size(); ++i) {
      const double scale = static_cast<double>(i + 1);
      const std::string name = all[i].name;
      testing::expect_values({
          {name + " layer 1", all[i].at(*s, 1), c.mixed[0] * scale},
          {name + " layer 2", all[i].at(*s, 2), c.mixed[1] * scale},
          {name + " layer 3", all[i].at(*s, 3), c.mixed[2] * scale},
      });
      const double total = static_cast<double>(all[i].at(*s, 1)) + all[i].at(*s, 2) +
                           all[i].at(*s, 3);
      EXPECT_NEAR(total, 89.0 * scale, 2e-5 * 89.0 * scale) << name;
    }
    EXPECT_FLOAT_EQ(s->hru_bact_p_sol(kHru), static_cast<float>(1000.0 * c.bacteria));
    EXPECT_FLOAT_EQ(s->hru_bact_lp_sorbed(kHru), static_cast<float>(1000.0 * c.bacteria));
    const double applied = c.bacteria < 1.0 ? 1.0 - c.bacteria : 0.0;
    EXPECT_FLOAT_EQ(s->out_hru_mixeff_aa(kHru), static_cast<float>(applied));
    EXPECT_EQ(s->hru_till_index(kHru), 2);
  }
}

// Profiles no deeper than 10 mm (a single thin layer gets no separate surface layer). The
// implement's depth, not the profile's, decides whether it works the soil; the mixing then
// reaches the profile's bottom. Three layers ending at 4, 6 and 8 mm at 0.5: mixed 44.5 spread
// by 4, 2 and 2 of 8 mm: 5 + 22.25, 14.5 + 11.125, 25 + 11.125. One layer cannot be mixed
// with anything, and the residue an implement of 0.95 buries stays in it: there is no layer 2.
// The biological mixing reaches only the profile, 8 mm, and does nothing.
TEST(Tillmix, ProfilesOfTenMillimetresOrLess) {
  struct ThinCase {
    const char* name;
    real efficiency;     // argument: 0 for a tillage with implement 1 (150 mm)
    real implement_eff;  // implement 1
    integer layers;
    std::vector<real> depths;  // bottoms of the layers, mm
    std::vector<double> mixed;  // layers 1-3 of the pool holding 10, 29, 50
    double bacteria;            // share of the bacteria left
    double eff_sum;
  };
  const std::vector<ThinCase> cases = {
      {"three layers within 8 mm", 0.0f, 0.5f, 3, {4, 6, 8}, {27.25, 25.625, 36.125}, 0.5, 0.5},
      {"one layer of 8 mm, implement of 0.95", 0.0f, 0.95f, 1, {8}, {10, 29, 50}, 0.05, 0.95},
      {"one layer of 8 mm, biological mixing", 0.2f, 0.5f, 1, {8}, {10, 29, 50}, 1.0, 0.0},
  };
  for (const ThinCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = testing::soil_operations_state();
    s->hru_layer_count(kHru) = c.layers;
    for (std::size_t l = 0; l < c.depths.size(); ++l)
      s->sol_depth(static_cast<integer>(l + 1), kHru) = c.depths[l];
    s->hru_has_pesticide(kHru) = 1;
    s->sched_till_id(1, 1, kHru) = 1;
    s->till_mix_efficiency(1) = c.implement_eff;
    s->till_depth(1) = 150.0f;
    fill_pools(*s);
    tillmix(*s, kHru, c.efficiency);

    const std::vector<Pool> all = pools();
    for (std::size_t i = 0; i < all.size(); ++i) {
      const double scale = static_cast<double>(i + 1);
      const std::string name = all[i].name;
      testing::expect_values({
          {name + " layer 1", all[i].at(*s, 1), c.mixed[0] * scale},
          {name + " layer 2", all[i].at(*s, 2), c.mixed[1] * scale},
          {name + " layer 3", all[i].at(*s, 3), c.mixed[2] * scale},
      });
    }
    EXPECT_FLOAT_EQ(s->hru_bact_p_sol(kHru), static_cast<float>(1000.0 * c.bacteria));
    EXPECT_FLOAT_EQ(s->hru_bact_lp_sorbed(kHru), static_cast<float>(1000.0 * c.bacteria));
    EXPECT_FLOAT_EQ(s->out_hru_mixeff_aa(kHru), static_cast<float>(c.eff_sum));
    EXPECT_EQ(s->hru_till_index(kHru), 2);
  }
}

// An implement of 0.95 buries the surface residue: after the mixing (layer 1: 0.5 + 22.8 x
// 10/150 = 2.02, layer 2: 0.7 + 15 + 21.28 = 36.98) layer 2 holds all 39 kg/ha.
TEST(Tillmix, ThoroughImplementBuriesTheSurfaceResidue) {
  auto s = testing::soil_operations_state();
  s->sched_till_id(1, 1, kHru) = 2;
  s->till_mix_efficiency(2) = 0.95f;
  s->till_depth(2) = 150.0f;
  fill_pools(*s);
  tillmix(*s, kHru, 0.0f);
  const real residue = 11.0f;  // scale of the residue pool
  testing::expect_values({
      {"residue 1", s->sol_residue(1, kHru), 0.0},
      {"residue 2", s->sol_residue(2, kHru), 39.0 * residue},
      {"residue 3", s->sol_residue(3, kHru), 50.0 * residue},
      {"no3 1", s->sol_no3(1, kHru), 2.02},
      {"no3 2", s->sol_no3(2, kHru), 36.98},
  });
}

TEST(Tillmix, LeavesThePesticidePoolsOfAnHruWithoutPesticides) {
  auto s = testing::soil_operations_state();
  s->sched_till_id(1, 1, kHru) = 1;
  s->till_mix_efficiency(1) = 0.5f;
  s->till_depth(1) = 150.0f;
  fill_pools(*s);
  tillmix(*s, kHru, 0.0f);
  EXPECT_EQ(s->sol_pst(1, kHru, 1), 120.0f);
  EXPECT_EQ(s->sol_pst(1, kHru, 2), 348.0f);
  EXPECT_NEAR(s->sol_no3(1, kHru), 5.8, 1e-5);
}

// Whatever the depth, every call sets the curve number of the current tillage slot when one is
// given (70 at slot 1; slots 2 and 3 give none): a tillage its own, the year-end mixing that of
// the slot its index stands at, the tillage the year did not reach. An index past the last of
// the 3 slots reads none. Every call moves the pointer on. CN3 = 70 exp(0.006729 x 30) =
// 85.6588; 0 where no curve number was set.
TEST(Tillmix, SetsTheCurrentTillageSlotsCurveNumberAndMovesThePointer) {
  struct Case {
    const char* name;
    real efficiency;  // 0: a tillage with the slot's implement
    integer index;
    double cn3;
  };
  const std::vector<Case> cases = {
      {"tillage of slot 1", 0.0f, 1, 85.6588},
      {"year-end mixing before slot 1 was reached", 0.2f, 1, 85.6588},
      {"tillage of slot 2", 0.0f, 2, 0.0},
      {"year-end mixing after slot 1", 0.2f, 2, 0.0},
      {"year-end mixing past the last slot", 0.2f, 4, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = testing::soil_operations_state();
    s->hru_soil_fc(kHru) = 200.0f;
    s->hru_soil_sat(kHru) = 400.0f;
    s->sched_till_id(1, 1, kHru) = 1;
    s->sched_till_id(1, 2, kHru) = 1;
    s->till_mix_efficiency(1) = 0.3f;
    s->till_depth(1) = 10.0f;  // mixes nothing: the curve number is set all the same
    s->sched_till_cn2(1, 1, kHru) = 70.0f;
    s->hru_till_index(kHru) = c.index;
    tillmix(*s, kHru, c.efficiency);
    EXPECT_NEAR(s->hru_cn3(kHru), c.cn3, 1e-3);
    EXPECT_EQ(s->hru_till_index(kHru), c.index + 1);
  }
}

}  // namespace
}  // namespace vorn
