// Automatic nitrogen fertilisation: the trigger, the amount that brings soil and plant N to the
// target within the caps per application and per year, its split over the top two layers, the
// phosphorus of a P-stressed plant, and the N and P that reach the soil equal to what the day's,
// year's and basin sums record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plants/plants.hpp"
#include "tests/plants/growth_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::growth::kFert;
using testing::growth::one_plant;

constexpr testing::ValueCheck kHandValues{2e-6, 1.0};

// A class-4 plant with N stress 0.5 under the threshold 0.9; target 150 kg N/ha; soil mineral N
// 40 kg/ha (nitrate 10, 20, 5 and ammonium 2, 3, 0), plant N 30, so 80 kg/ha of mineral N is
// due. Fertiliser 1: 40 % mineral N of which a quarter ammonium, 10 % organic N, 5 % mineral P,
// 2 % organic P, bacteria 100 and 50 per unit with 30 % into solution. Defaults: 20 % into
// layer 1, at most 200 kg/ha per application and 300 per year.
std::unique_ptr<ModelState> stressed_plant() {
  auto s = one_plant(4);
  s->hru_stress_n(1) = 0.5f;
  s->hru_auto_n_stress(1) = 0.9f;
  s->hru_auto_fert_id(1) = kFert;
  s->hru_auto_n_max_app(1) = 200.0f;
  s->hru_auto_n_max_year(1) = 300.0f;
  s->hru_auto_fert_surf_frac(1) = 0.2f;
  s->sched_n_target(1, 1, 1) = 150.0f;
  s->hru_plant_n(1) = 30.0f;
  const real no3[3] = {10.0f, 20.0f, 5.0f}, nh4[3] = {2.0f, 3.0f, 0.0f};
  for (integer ly = 1; ly <= 3; ++ly) {
    s->sol_no3(ly, 1) = no3[ly - 1];
    s->sol_nh4(ly, 1) = nh4[ly - 1];
  }
  s->fert_min_n_frac(kFert) = 0.4f;
  s->fert_nh4_frac(kFert) = 0.25f;
  s->fert_org_n_frac(kFert) = 0.1f;
  s->fert_min_p_frac(kFert) = 0.05f;
  s->fert_org_p_frac(kFert) = 0.02f;
  s->fert_bact_p(kFert) = 100.0f;
  s->fert_bact_lp(kFert) = 50.0f;
  s->fert_bact_sol_frac(kFert) = 0.3f;
  return s;
}

struct Pools {
  real n = 0, p = 0;
};
// N and P in the soil pools that fertiliser reaches.
Pools soil_pools(const ModelState& s) {
  Pools total;
  for (integer ly = 1; ly <= s.hru_layer_count(1); ++ly) {
    total.n += s.sol_no3(ly, 1) + s.sol_nh4(ly, 1) + s.sol_orgn_fresh(ly, 1) +
               s.sol_orgn_active(ly, 1);
    total.p += s.sol_orgp_fresh(ly, 1) + s.sol_orgp(ly, 1) + s.sol_solp(ly, 1);
  }
  return total;
}

// 80 kg/ha of mineral N is 80 / 0.4 = 200 kg/ha of fertiliser: layer 1 gets 0.2 x 200 = 40
// (nitrate 40 x 0.4 x 0.75 = 12, ammonium 4, organic N 2 + 2, organic P 0.4 + 0.4, soluble P
// 2), layer 2 the other 160 (48, 16, 8 + 8, 1.6 + 1.6, 8). Day and year: N 200 x 0.5 = 100, P
// 200 x 0.07 = 14; basin sums by the area fraction 0.5. Bacteria: 0.3 x 100 x 200 = 6000 and
// 3000 in solution, 14000 and 7000 sorbed.
TEST(Anfert, ApplicationBelowTheThreshold) {
  auto s = stressed_plant();
  s->hru_area_frac(1) = 0.5f;
  const Pools before = soil_pools(*s);
  anfert(*s);
  const Pools after = soil_pools(*s);
  kHandValues({{"sol_no3 1", s->sol_no3(1, 1), 22.0f},
               {"sol_nh4 1", s->sol_nh4(1, 1), 6.0f},
               {"sol_orgn_fresh 1", s->sol_orgn_fresh(1, 1), 2.0f},
               {"sol_orgn_active 1", s->sol_orgn_active(1, 1), 2.0f},
               {"sol_orgp_fresh 1", s->sol_orgp_fresh(1, 1), 0.4f},
               {"sol_orgp 1", s->sol_orgp(1, 1), 0.4f},
               {"sol_solp 1", s->sol_solp(1, 1), 2.0f},
               {"sol_no3 2", s->sol_no3(2, 1), 68.0f},
               {"sol_nh4 2", s->sol_nh4(2, 1), 19.0f},
               {"sol_orgn_fresh 2", s->sol_orgn_fresh(2, 1), 8.0f},
               {"sol_orgn_active 2", s->sol_orgn_active(2, 1), 8.0f},
               {"sol_orgp_fresh 2", s->sol_orgp_fresh(2, 1), 1.6f},
               {"sol_orgp 2", s->sol_orgp(2, 1), 1.6f},
               {"sol_solp 2", s->sol_solp(2, 1), 8.0f},
               {"sol_no3 3", s->sol_no3(3, 1), 5.0f},
               {"auto_fert_n_day", s->auto_fert_n_day, 100.0f},
               {"auto_fert_p_day", s->auto_fert_p_day, 14.0f},
               {"hru_auto_fert_year", s->hru_auto_fert_year(1), 80.0f},
               {"hru_auto_fert_n_year", s->hru_auto_fert_n_year(1), 100.0f},
               {"hru_auto_fert_p_year", s->hru_auto_fert_p_year(1), 14.0f},
               {"bsn_fert_n", s->bsn_fert_n, 50.0f},
               {"bsn_fert_orgn", s->bsn_fert_orgn, 10.0f},
               {"bsn_fert_no3", s->bsn_fert_no3, 30.0f},
               {"bsn_fert_nh4", s->bsn_fert_nh4, 10.0f},
               {"bsn_fert_minp", s->bsn_fert_minp, 5.0f},
               {"bsn_fert_orgp", s->bsn_fert_orgp, 2.0f},
               {"hru_bact_p_sol", s->hru_bact_p_sol(1), 6000.0f},
               {"hru_bact_lp_sol", s->hru_bact_lp_sol(1), 3000.0f},
               {"hru_bact_p_sorbed", s->hru_bact_p_sorbed(1), 14000.0f},
               {"hru_bact_lp_sorbed", s->hru_bact_lp_sorbed(1), 7000.0f}});
  // What reaches the soil is what the sums record.
  EXPECT_NEAR(after.n - before.n, s->hru_auto_fert_n_year(1), 1e-4);
  EXPECT_NEAR(after.p - before.p, s->hru_auto_fert_p_year(1), 1e-5);
  EXPECT_NEAR(after.n - before.n, s->bsn_fert_n / 0.5f, 1e-4);
  EXPECT_NEAR(after.p - before.p, (s->bsn_fert_minp + s->bsn_fert_orgp) / 0.5f, 1e-5);
}

// No application: stress at the threshold (the test is strictly below), a target below the N
// in soil and plant, a skipped year (the HRU gets its fertiliser, the basin sums stay 0).
TEST(Anfert, NothingAppliedAtTheThresholdOrAboveTheTarget) {
  auto at_threshold = stressed_plant();
  at_threshold->hru_stress_n(1) = 0.9f;
  anfert(*at_threshold);
  EXPECT_EQ(at_threshold->sol_no3(1, 1), 10.0f);
  EXPECT_EQ(at_threshold->hru_auto_fert_year(1), 0.0f);

  auto satisfied = stressed_plant();
  satisfied->sched_n_target(1, 1, 1) = 60.0f;  // 40 in the soil, 30 in the plant
  anfert(*satisfied);
  EXPECT_EQ(satisfied->sol_no3(1, 1), 10.0f);
  EXPECT_EQ(satisfied->auto_fert_n_day, 0.0f);
  EXPECT_EQ(satisfied->hru_auto_fert_year(1), 0.0f);

  auto skipped = stressed_plant();
  skipped->year_index = 1;
  anfert(*skipped);
  EXPECT_FLOAT_EQ(skipped->hru_auto_fert_n_year(1), 100.0f);
  EXPECT_EQ(skipped->bsn_fert_n, 0.0f);
}

// Caps: a target of 400 asks for 330 kg/ha, cut to the 200 per application (500 kg/ha of
// fertiliser, 250 kg/ha of N); with 280 already applied this year the 80 due becomes 20 and the
// year's total exactly 300 (50 kg/ha of fertiliser); a later trigger that year applies nothing.
TEST(Anfert, PerApplicationAndYearlyCaps) {
  auto big = stressed_plant();
  big->sched_n_target(1, 1, 1) = 400.0f;
  anfert(*big);
  EXPECT_FLOAT_EQ(big->hru_auto_fert_year(1), 200.0f);
  EXPECT_FLOAT_EQ(big->auto_fert_n_day, 250.0f);

  auto late = stressed_plant();
  late->hru_auto_fert_year(1) = 280.0f;
  const Pools before = soil_pools(*late);
  anfert(*late);
  EXPECT_FLOAT_EQ(late->hru_auto_fert_year(1), 300.0f);
  EXPECT_FLOAT_EQ(late->auto_fert_n_day, 25.0f);  // 50 x (0.4 + 0.1)
  EXPECT_NEAR(soil_pools(*late).n - before.n, 25.0f, 1e-5);

  late->auto_fert_n_day = 0.0f;
  const Pools second = soil_pools(*late);
  anfert(*late);
  EXPECT_FLOAT_EQ(late->hru_auto_fert_year(1), 300.0f);
  EXPECT_EQ(late->auto_fert_n_day, 0.0f);
  EXPECT_EQ(soil_pools(*late).n, second.n);
}

// A P-stressed plant (factor 0.75 or less) gets mineral P at a seventh of the mineral N
// fraction, 0.4 / 7, whatever the fertiliser's own: 200 x 0.4 / 7 = 11.428571 kg/ha of mineral
// P, 2.2857143 into layer 1. At 0.76 the fertiliser's 5 % applies.
TEST(Anfert, PhosphorusForAPStressedPlant) {
  struct Case {
    real stress_p, solp1, p_day;
  };
  const std::vector<Case> cases = {{0.75f, 2.2857143f, 200.0f * (0.4f / 7.0f + 0.02f)},
                                   {0.2f, 2.2857143f, 200.0f * (0.4f / 7.0f + 0.02f)},
                                   {0.76f, 2.0f, 14.0f}};
  for (const Case& c : cases) {
    auto s = stressed_plant();
    s->hru_stress_p(1) = c.stress_p;
    const Pools before = soil_pools(*s);
    anfert(*s);
    EXPECT_NEAR(s->sol_solp(1, 1), c.solp1, 1e-5) << "P stress " << c.stress_p;
    EXPECT_NEAR(s->auto_fert_p_day, c.p_day, 2e-5) << "P stress " << c.stress_p;
    EXPECT_NEAR(soil_pools(*s).p - before.p, s->hru_auto_fert_p_year(1), 2e-5);
  }
}

// A fertiliser without mineral N (0.0001 or less) applies nothing, but the day's 80 kg/ha still
// count against the year's limit.
TEST(Anfert, FertiliserWithoutMineralNitrogen) {
  auto s = stressed_plant();
  s->fert_min_n_frac(kFert) = 0.0001f;
  const Pools before = soil_pools(*s);
  anfert(*s);
  EXPECT_FLOAT_EQ(s->hru_auto_fert_year(1), 80.0f);
  EXPECT_EQ(s->auto_fert_n_day, 0.0f);
  EXPECT_EQ(soil_pools(*s).n, before.n);
  EXPECT_EQ(s->hru_bact_p_sol(1), 0.0f);
}

// A profile of one layer has no layer 2: the whole application goes into layer 1 rather than
// into a layer the HRU does not simulate.
TEST(Anfert, OneLayerProfileKeepsTheWholeApplication) {
  auto s = stressed_plant();
  s->hru_layer_count(1) = 1;
  s->sol_no3(1, 1) = 35.0f;  // the same 40 kg/ha of soil mineral N in the one layer
  s->sol_nh4(1, 1) = 5.0f;
  const Pools before = soil_pools(*s);
  anfert(*s);
  EXPECT_NEAR(soil_pools(*s).n - before.n, 100.0f, 1e-4);
  EXPECT_NEAR(soil_pools(*s).p - before.p, 14.0f, 1e-5);
  EXPECT_NEAR(s->sol_no3(1, 1), 35.0f + 60.0f, 1e-4);
}

// grow fertilises automatically only classes 4 to 7, after the day's uptake; a threshold above
// 1 triggers on any day. A legume with the same settings is never fertilised.
TEST(Anfert, GrowFertilisesOnlyNonLegumes) {
  struct Case {
    integer crop_class;
    bool fertilised;
  };
  const std::vector<Case> cases = {{4, true}, {5, true}, {6, true}, {7, true},
                                   {1, false}, {2, false}, {3, false}};
  for (const Case& c : cases) {
    auto s = stressed_plant();
    s->crop_class(testing::growth::kPlant) = c.crop_class;
    s->hru_auto_n_stress(1) = 1.5f;
    s->hru_phu_frac(1) = 0.3f;
    s->hru_lai(1) = 1.0f;
    s->hru_biomass(1) = 500.0f;
    grow(*s);
    EXPECT_EQ(s->auto_fert_n_day > 0.0f, c.fertilised) << "class " << c.crop_class;
  }
}

}  // namespace
}  // namespace vorn
