// The day's growth curves of one HRU over a sequence of days: each curve follows the plant, its
// heat units and its leaf area from day to day, through a replanting with another crop at the
// same heat-unit fraction, a cold day that adds no heat units, and a warm day after it.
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

// Relative to each value: the curves' small values (harvest index 0.0036) are checked as
// closely as the large ones.
constexpr testing::ValueCheck kRelative{2e-6, 1e-30};

constexpr integer kSecondPlant = 2;

// The fixture's plant 1 in crop slot 1 at 40 heat units to maturity, and in slot 2 a
// transplant (LAI 1, 2000 kg/ha) of plant 2: the same class, temperatures and efficiency, other
// curves: leaf shape 3 and 8 to a maximum LAI of 1.5, extinction 0.5, harvest index 0.4, N
// fractions 0.05 to 0.015 with shape 6 and 15, P fractions 0.005 to 0.001 with shape 4 and 9.
std::unique_ptr<ModelState> two_crops() {
  auto s = one_plant(4, 2);
  ModelState& m = *s;
  m.sched_phu(1, 1, 1) = 40.0f;
  m.hru_phu_frac(1) = 0.0f;
  m.hru_lai(1) = 1.0f;
  m.hru_lai_dev_frac(1) = 0.0f;
  m.hru_biomass(1) = 2000.0f;

  m.sched_plant_code(1, 2, 1) = kSecondPlant;
  m.sched_phu(1, 2, 1) = 40.0f;
  m.sched_plant_lai(1, 2, 1) = 1.0f;
  m.sched_plant_bio(1, 2, 1) = 2000.0f;
  const integer p = kSecondPlant;
  m.crop_class(p) = m.crop_class(kPlant);
  m.crop_base_temp(p) = m.crop_base_temp(kPlant);
  m.crop_opt_temp(p) = m.crop_opt_temp(kPlant);
  m.crop_rue(p) = m.crop_rue(kPlant);
  m.crop_lai_decline_frac(p) = m.crop_lai_decline_frac(kPlant);
  m.crop_max_canopy_height(p) = m.crop_max_canopy_height(kPlant);
  m.crop_light_extinction(p) = 0.5f;
  m.crop_max_lai(p) = 1.5f;
  m.crop_lai_shape1(p) = 3.0f;
  m.crop_lai_shape2(p) = 8.0f;
  m.crop_harvest_index(p) = 0.4f;
  m.crop_n_frac_curve(1, p) = 0.05f;
  m.crop_n_frac_curve(3, p) = 0.015f;
  m.crop_n_curve_shape1(p) = 6.0f;
  m.crop_n_curve_shape2(p) = 15.0f;
  m.crop_p_frac_curve(1, p) = 0.005f;
  m.crop_p_frac_curve(3, p) = 0.001f;
  m.crop_p_curve_shape1(p) = 4.0f;
  m.crop_p_curve_shape2(p) = 9.0f;
  return s;
}

// Each day at 20 deg C adds 12 / 40 of the heat units; at 8 deg C (the base) none, and the
// temperature stress 0 stops growth. With h the heat-unit fraction and L the LAI at the start
// of the day, the values worked out from the curves:
//   leaf curve f = h / (h + exp(l1 - l2 h)); LAI L + (f - f_before) Lmax (1 - exp(5 (L - Lmax)));
//   biomass + rue x 0.5 x 20 MJ/m2 x (1 - exp(-k (L + 0.05)));
//   harvest index hi 100 h / (100 h + exp(11.1 - 10 h));
//   optimal N (P) fraction (e - m) (1 - h / (h + exp(s1 - s2 h))) + m.
// Day 1, plant 1 from h 0 to 0.3. Day 2, plant 2 planted, from h 0 to 0.3 again: every curve
// at the same h as the day before, but of another plant (the light and the leaf gain of the
// same LAI 1). Day 3, cold: h stays 0.3, LAI stays 1.1946459, the light is that of the new LAI
// (rue x 10 x (1 - exp(-0.5 x 1.2446459)) = 138.99112 kg/ha unstressed), nothing grows. Day 4,
// warm, from h 0.3 to 0.6: the light of the same LAI as day 3; the LAI reaches its maximum.
TEST(GrowthCurves, FollowThePlantItsHeatUnitsAndItsLeafArea) {
  struct Day {
    std::string name;
    bool plant_second;
    real tmean;
    real phu, leaf_curve, lai, biomass, bio_increment, harvest_index, n_opt, p_opt;
  };
  const std::vector<Day> days = {
      {"plant 1", false, 20.0f, 0.3f, 0.099394297f, 1.3975771f, 2148.3944f, 148.39439f,
       0.0045120000f, 0.056555841f, 0.0057244673f},
      {"plant 2 planted", true, 20.0f, 0.3f, 0.14136815f, 1.1946459f, 2122.5334f, 122.53339f,
       0.0036096000f, 0.047804123f, 0.0046976794f},
      {"cold day", false, 8.0f, 0.3f, 0.14136815f, 1.1946459f, 2122.5334f, 138.99112f,
       0.0036096000f, 0.047804123f, 0.0046976794f},
      {"warm day", false, 20.0f, 0.6f, 0.78400741f, 1.5f, 2261.5245f, 138.99112f, 0.10713238f,
       0.017681721f, 0.0021651209f},
  };
  auto s = two_crops();
  for (const Day& d : days) {
    SCOPED_TRACE(d.name);
    if (d.plant_second) {
      plantop(*s);
      ASSERT_EQ(s->hru_crop_index(1), 2);
      // The transplant brings nutrients enough that neither N nor P stresses it.
      s->hru_plant_n(1) = 1000.0f;
      s->hru_plant_p(1) = 1000.0f;
    }
    s->hru_tmean(1) = d.tmean;
    grow(*s);
    kRelative({{"hru_phu_frac", s->hru_phu_frac(1), d.phu},
               {"hru_lai_dev_frac", s->hru_lai_dev_frac(1), d.leaf_curve},
               {"hru_lai", s->hru_lai(1), d.lai},
               {"hru_biomass", s->hru_biomass(1), d.biomass},
               {"plant_bio_increment", s->plant_bio_increment, d.bio_increment},
               {"hru_harvest_index", s->hru_harvest_index(1), d.harvest_index},
               {"hru_plant_n_opt", s->hru_plant_n_opt(1), d.n_opt},
               {"hru_plant_p_opt", s->hru_plant_p_opt(1), d.p_opt}});
  }
}

}  // namespace
}  // namespace vorn
