// Dormancy: the short-day threshold by latitude, the onset for each plant class with the
// biomass, nitrogen and phosphorus it moves to the surface soil layer (the trees' leaf-fall
// loss booked), and the end on the first long day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plants/plants.hpp"
#include "tests/plants/growth_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::growth::kPlant;
using testing::growth::one_plant;

constexpr testing::ValueCheck kHandValues{2e-6, 1.0};

// The subbasin's shortest day is 10 h.
std::unique_ptr<ModelState> plant_of_class(integer crop_class, real day_length,
                                           real dormancy_hours = 0.0f) {
  auto s = one_plant(crop_class);
  s->sub_min_day_length(1) = 10.0f;
  s->hru_day_length(1) = day_length;
  s->hru_dormancy_hours(1) = dormancy_hours;
  return s;
}

// Short when day length - threshold hours < shortest day: at low latitude (0 h) only a day
// strictly shorter than the shortest; at 30 degrees (0.5 h) and 50 degrees (1 h) earlier.
TEST(Dormant, ShortDayThresholdByLatitude) {
  struct Case {
    real hours, day_length;
    integer dormant;
  };
  const std::vector<Case> cases = {
      {0.0f, 9.99f, 1},  {0.0f, 10.0f, 0}, {0.5f, 10.4f, 1},
      {0.5f, 10.5f, 0},  {1.0f, 10.9f, 1}, {1.0f, 11.0f, 0},
  };
  for (const Case& c : cases) {
    auto s = plant_of_class(6, c.day_length, c.hours);
    s->hru_biomass(1) = 1000.0f;
    dormant(*s);
    EXPECT_EQ(s->hru_dormant(1), c.dormant) << c.hours << " h, day " << c.day_length;
  }
}

// Tree leaf fall, fraction 0.3 of 10000 kg/ha: 3000 kg/ha to layer-1 residue with the optimal
// fractions 0.02 N and 0.002 P (60 and 6 kg/ha); the stand keeps 0.2 x 0.7 x 10000 = 1400
// kg/ha, no N and no P. Of the plant's 80 kg/ha N and 9 kg/ha P, 20 and 3 kg/ha leave the
// system with the cut: the tree-dormancy simplification, booked here.
TEST(Dormant, TreeLeafFall) {
  auto s = plant_of_class(7, 9.0f);
  s->crop_leaf_fall_frac(kPlant) = 0.3f;
  s->hru_biomass(1) = 10000.0f;
  s->hru_plant_n(1) = 80.0f;
  s->hru_plant_p(1) = 9.0f;
  s->hru_plant_n_opt(1) = 0.02f;
  s->hru_plant_p_opt(1) = 0.002f;
  s->hru_phu_frac(1) = 0.6f;
  s->hru_lai(1) = 3.0f;
  s->hru_stress_water(1) = 0.4f;
  s->sol_residue(1, 1) = 500.0f;
  s->sol_orgn_fresh(1, 1) = 5.0f;
  s->sol_orgp_fresh(1, 1) = 1.0f;
  s->sched_bio_sum(1, 1, 1) = 100.0f;
  s->hru_bio_year(1) = 2.0f;
  const real n_before = s->hru_plant_n(1) + s->sol_orgn_fresh(1, 1);
  const real p_before = s->hru_plant_p(1) + s->sol_orgp_fresh(1, 1);
  dormant(*s);
  kHandValues({{"hru_dormant", s->hru_dormant(1), 1},
               {"sol_residue", s->sol_residue(1, 1), 3500.0f},
               {"sol_orgn_fresh", s->sol_orgn_fresh(1, 1), 65.0f},
               {"sol_orgp_fresh", s->sol_orgp_fresh(1, 1), 7.0f},
               {"hru_biomass", s->hru_biomass(1), 1400.0f},
               {"hru_plant_n", s->hru_plant_n(1), 0.0f},
               {"hru_plant_p", s->hru_plant_p(1), 0.0f},
               {"hru_lai", s->hru_lai(1), 0.75f},
               {"hru_phu_frac", s->hru_phu_frac(1), 0.0f},
               {"hru_stress_water", s->hru_stress_water(1), 1.0f},
               {"sched_bio_sum", s->sched_bio_sum(1, 1, 1), 10100.0f},
               {"hru_bio_year", s->hru_bio_year(1), 12.0f}});
  // N and P balance with the kept leaf-fall loss: 80 - 3000 x 0.02 and 9 - 3000 x 0.002.
  const real n_lost = 80.0f - 3000.0f * 0.02f;
  const real p_lost = 9.0f - 3000.0f * 0.002f;
  EXPECT_NEAR(s->hru_plant_n(1) + s->sol_orgn_fresh(1, 1) + n_lost, n_before, 1e-4);
  EXPECT_NEAR(s->hru_plant_p(1) + s->sol_orgp_fresh(1, 1) + p_lost, p_before, 1e-5);
}

// Perennials (classes 3 and 6) shed a tenth: of 5000 kg/ha, 60 N and 8 P, 500 kg/ha of residue,
// 6 kg/ha organic N and 0.8 kg/ha organic P go to layer 1; the plant keeps 4500, 54 and 7.2.
// Biomass, N and P are conserved.
TEST(Dormant, PerennialShedsATenth) {
  for (integer crop_class : {3, 6}) {
    auto s = plant_of_class(crop_class, 9.0f);
    s->hru_biomass(1) = 5000.0f;
    s->hru_plant_n(1) = 60.0f;
    s->hru_plant_p(1) = 8.0f;
    s->hru_phu_frac(1) = 0.9f;
    s->hru_lai(1) = 2.5f;
    s->sol_orgn_fresh(1, 1) = 1.0f;
    dormant(*s);
    SCOPED_TRACE("class " + std::to_string(crop_class));
    kHandValues({{"hru_dormant", s->hru_dormant(1), 1},
                 {"hru_biomass", s->hru_biomass(1), 4500.0f},
                 {"hru_plant_n", s->hru_plant_n(1), 54.0f},
                 {"hru_plant_p", s->hru_plant_p(1), 7.2f},
                 {"sol_residue", s->sol_residue(1, 1), 500.0f},
                 {"sol_orgn_fresh", s->sol_orgn_fresh(1, 1), 7.0f},
                 {"sol_orgp_fresh", s->sol_orgp_fresh(1, 1), 0.8f},
                 {"hru_lai", s->hru_lai(1), 0.75f},
                 {"hru_phu_frac", s->hru_phu_frac(1), 0.0f},
                 {"sched_bio_sum", s->sched_bio_sum(1, 1, 1), 500.0f},
                 {"hru_bio_year", s->hru_bio_year(1), 0.5f},
                 {"biomass balance", s->hru_biomass(1) + s->sol_residue(1, 1), 5000.0f},
                 {"N balance", s->hru_plant_n(1) + s->sol_orgn_fresh(1, 1), 61.0f},
                 {"P balance", s->hru_plant_p(1) + s->sol_orgp_fresh(1, 1), 8.0f}});
  }
}

// Cold-season annuals (classes 2 and 5) below 0.75 of their heat units only stop: nothing is
// lost, and they resume at the same heat units on the first long day. At 0.8 they stay active.
// Warm-season annuals (1, 4) and unknown classes never go dormant.
TEST(Dormant, AnnualsKeepEverything) {
  struct Case {
    integer crop_class;
    real phu;
    integer dormant;
  };
  const std::vector<Case> cases = {{2, 0.5f, 1}, {5, 0.5f, 1}, {5, 0.8f, 0}, {2, 0.75f, 0},
                                   {1, 0.5f, 0}, {4, 0.2f, 0}, {9, 0.2f, 0}};
  for (const Case& c : cases) {
    auto s = plant_of_class(c.crop_class, 9.0f);
    s->hru_phu_frac(1) = c.phu;
    s->hru_biomass(1) = 3000.0f;
    s->hru_plant_n(1) = 40.0f;
    s->hru_lai(1) = 2.0f;
    s->hru_stress_water(1) = 0.5f;
    dormant(*s);
    const std::string at = "class " + std::to_string(c.crop_class) + " h " + std::to_string(c.phu);
    EXPECT_EQ(s->hru_dormant(1), c.dormant) << at;
    EXPECT_EQ(s->hru_stress_water(1), c.dormant == 1 ? 1.0f : 0.5f) << at;
    EXPECT_EQ(s->hru_biomass(1), 3000.0f) << at;
    EXPECT_EQ(s->hru_plant_n(1), 40.0f) << at;
    EXPECT_EQ(s->hru_lai(1), 2.0f) << at;
    EXPECT_EQ(s->hru_phu_frac(1), c.phu) << at;
    EXPECT_EQ(s->sol_residue(1, 1), 0.0f) << at;
    if (c.dormant == 1) {
      s->hru_day_length(1) = 12.0f;
      dormant(*s);
      EXPECT_EQ(s->hru_dormant(1), 0) << at << " on a long day";
      EXPECT_EQ(s->hru_phu_frac(1), c.phu) << at << " on a long day";
    }
  }
}

// The first long day ends dormancy of classes 2, 3, 5, 6 and 7 and of no other; a short day
// keeps it (and moves nothing more to the soil).
TEST(Dormant, EndOnTheFirstLongDay) {
  struct Case {
    integer crop_class;
    real day_length;
    integer dormant;
  };
  const std::vector<Case> cases = {{2, 12.0f, 0}, {3, 12.0f, 0}, {5, 12.0f, 0}, {6, 12.0f, 0},
                                   {7, 12.0f, 0}, {1, 12.0f, 1}, {4, 12.0f, 1}, {8, 12.0f, 1},
                                   {6, 9.0f, 1},  {7, 9.0f, 1}};
  for (const Case& c : cases) {
    auto s = plant_of_class(c.crop_class, c.day_length);
    s->hru_dormant(1) = 1;
    s->hru_biomass(1) = 2000.0f;
    dormant(*s);
    const std::string at =
        "class " + std::to_string(c.crop_class) + " day " + std::to_string(c.day_length);
    EXPECT_EQ(s->hru_dormant(1), c.dormant) << at;
    EXPECT_EQ(s->hru_biomass(1), 2000.0f) << at;
    EXPECT_EQ(s->sol_residue(1, 1), 0.0f) << at;
  }
}

}  // namespace
}  // namespace vorn
