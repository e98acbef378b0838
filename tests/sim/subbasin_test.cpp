// The daily sequence of a subbasin's HRUs with the process routines still empty: which HRUs
// run, the open-water short cut, the schedule pointers, the retention parameter, the
// infiltration and the water yield.
#include "sim/subbasin.hpp"

#include <gtest/gtest.h>

#include "hydrology/hydrology.hpp"
#include "tests/sim/subbasin_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::expect_values;

// Schedules of 4 operations and 2 plants a year.
void four_operations_two_plants(Dimensions& d) {
  testing::operation_slots(d, 4);
  d.max_crops_per_year = 2;
}

// One subbasin of HRUs of 100 and 300 ha on day 100, schedules of 4 slots, one plant (a land
// plant), pointers at 1, every HRU land with a maximum retention of 100 mm.
std::unique_ptr<ModelState> day_basin() {
  auto s = testing::subbasin_day({{{100.0f, 300.0f}}}, 1, four_operations_two_plants);
  // The half-hour rain fraction: the month's mean, without a random draw.
  s->current_month = 4;
  s->halfhour_rain_code = 1;
  s->bsn_cn_coef = 1.0f;
  s->crop_rue(1) = 30.0f;
  for (integer j = 1; j <= 2; ++j) {
    s->hru_rotation_years(j) = 1;
    s->sched_plant_code(1, 1, j) = 1;
  }
  return s;
}

TEST(Subbasin, RunsEachHruOnceAndEndsPastTheLast) {
  auto s = day_basin();
  s->hru_latq(1) = 2.0f;
  s->hru_gwq(1) = 3.0f;
  s->hru_latq(2) = 3.0f;
  // A groundwater flow below 1e-6 mm counts as none (the aquifer nitrate step sets it to 0
  // before the water yield is formed): HRU 2 yields its 3 mm of lateral flow.
  s->hru_gwq(2) = -10.0f;
  subbasin(*s);
  EXPECT_EQ(s->current_hru, 3);
  EXPECT_EQ(s->hru_pos_in_sub, 3);
  expect_values({{"HRU 1 yield", s->hru_wyld(1), 5.0},
                 {"HRU 2 yield", s->hru_wyld(2), 3.0},
                 {"HRU 2 groundwater flow", s->hru_gwq(2), 0.0},
                 {"record water", s->hyd_day(2, 2), (100.0 * 5.0 + 300.0 * 3.0) * 10.0}});
  EXPECT_EQ(s->surq_fraction_day, 0.0f);
}

// A subbasin without HRUs runs no HRU, reads none and writes no record.
TEST(Subbasin, SubbasinWithoutHrusChangesNothing) {
  auto s = day_basin();
  s->sub_hru_count(1) = 0;
  s->sub_first_hru(1) = 0;
  s->current_hru = 2;
  s->hru_pos_in_sub = 5;
  s->hyd_day.fill(7.0f);
  subbasin(*s);
  EXPECT_EQ(s->current_hru, 2);
  EXPECT_EQ(s->hru_pos_in_sub, 1);  // the position is set before the count is looked at
  EXPECT_EQ(s->hyd_day(2, 2), 7.0f);
  EXPECT_EQ(s->sub_wyld(1), 0.0f);
}

// The second subbasin starts at its own first HRU: HRUs 3 and 4 run, 1 and 2 are not touched,
// and the record of 100 ha x 2 mm + 300 ha x 4 mm over the 400 ha lands at its own location.
TEST(Subbasin, SecondSubbasinRunsItsOwnHrus) {
  auto s =
      testing::subbasin_day({{{100.0f, 300.0f}, {100.0f, 300.0f}}}, 2, four_operations_two_plants);
  for (integer j = 1; j <= 4; ++j) {
    s->hru_latq(j) = static_cast<real>(j - 2);  // HRU 3: 1 mm, HRU 4: 2 mm
    s->hru_gwq(j) = static_cast<real>(j - 2);
    s->hru_wyld(j) = -1.0f;
    s->sched_fert_day(1, 1, j) = 100;
    s->sched_fert_id(1, 1, j) = 1;
  }
  subbasin(*s);
  EXPECT_EQ(s->current_hru, 5);
  EXPECT_EQ(s->hru_pos_in_sub, 3);
  expect_values({{"HRU 3 yield", s->hru_wyld(3), 2.0},
                 {"HRU 4 yield", s->hru_wyld(4), 4.0},
                 {"record water", s->hyd_day(2, 3), (100.0 * 2.0 + 300.0 * 4.0) * 10.0}});
  EXPECT_EQ(s->hru_wyld(1), -1.0f);
  EXPECT_EQ(s->hru_wyld(2), -1.0f);
  EXPECT_EQ(s->hru_fert_index(1), 1);
  EXPECT_EQ(s->hru_fert_index(2), 1);
  EXPECT_EQ(s->hru_fert_index(3), 2);
  EXPECT_EQ(s->hru_fert_index(4), 2);
  EXPECT_EQ(s->hyd_day(2, 2), 0.0f);
}

struct CoverCase {
  const char* name;
  integer rotation_years, plant;
  float rue;
  bool water;
};

// Open water is decided by the starting plant: a radiation-use efficiency of 1e-6 or less. No
// plant, or a plant code outside the plant table, is land.
TEST(Subbasin, OpenWaterShortCut) {
  const CoverCase cases[] = {
      {"plant with no growth", 1, 1, 0.000001f, true},
      {"growing plant", 1, 1, 30.0f, false},
      {"no rotation", 0, 1, 0.0f, false},
      {"no plant", 1, 0, 0.0f, false},
      {"plant beyond the plant table", 1, 2, 0.0f, false},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = day_basin();
    s->sub_hru_count(1) = 1;
    s->hru_rotation_years(1) = c.rotation_years;
    s->sched_plant_code(1, 1, 1) = c.plant;
    s->crop_rue(1) = c.rue;
    s->hru_tmean(1) = 20.0f;
    s->hru_solar_rad(1) = 20.0f;
    s->hru_wyld(1) = 4.0f;
    s->sched_auto_irr_day(1, 1, 1) = 100;
    s->sched_fert_day(1, 1, 1) = 100;
    s->sched_fert_id(1, 1, 1) = 1;
    s->pet_method = 3;  // land takes the measured PET, none this day: 0 unless open water
    subbasin(*s);
    if (c.water) {
      // Priestley-Taylor over water at 20 deg C and 20 MJ/m2: 6.58 mm, 70 % of it evaporating.
      EXPECT_NEAR(s->pet_day, 6.582, 0.001);
      EXPECT_NEAR(s->et_day, 0.7 * 6.582, 0.001);
      EXPECT_EQ(s->albedo_day, 0.08f);
      EXPECT_EQ(s->hru_auto_irr_index(1), 1);
      EXPECT_EQ(s->hru_fert_index(1), 1);
      EXPECT_EQ(s->hru_wyld(1), 4.0f);  // left as it was
    } else {
      EXPECT_EQ(s->pet_day, 0.0f);
      EXPECT_EQ(s->hru_auto_irr_index(1), 2);
      EXPECT_EQ(s->hru_fert_index(1), 2);
      EXPECT_EQ(s->hru_wyld(1), 0.0f);
    }
  }
}

struct OpenWaterCase {
  float tmean, solar;
  double pet;  // mm
};

// Priestley-Taylor over open water, D = 5304 / Tk^2 exp(21.255 - 5304 / Tk):
// 20 deg C: Tk = 293.15, D = 1.4575, PET = 1.28 x (0.92 x 20 / 2.44) x D / (D + 0.68) = 6.5817;
// 0 deg C: Tk = 273.15, D = 0.44632, PET = 1.28 x (0.92 x 10 / 2.44) x D / (D + 0.68) = 1.9125.
TEST(Subbasin, OpenWaterEvaporation) {
  const OpenWaterCase cases[] = {{20.0f, 20.0f, 6.5817}, {0.0f, 10.0f, 1.9125}};
  for (const OpenWaterCase& c : cases) {
    SCOPED_TRACE(c.tmean);
    auto s = day_basin();
    s->sub_hru_count(1) = 1;
    s->crop_rue(1) = 0.0f;
    s->hru_tmean(1) = c.tmean;
    s->hru_solar_rad(1) = c.solar;
    subbasin(*s);
    EXPECT_NEAR(s->pet_day, c.pet, 0.0002);
    EXPECT_NEAR(s->et_day, 0.7 * c.pet, 0.0002);
    EXPECT_EQ(s->albedo_day, 0.08f);
  }
}

struct PointerCase {
  const char* name;
  integer growing;     // plant growing: the index is the plant's fraction
  float phu, base;     // plant's and base heat-unit fractions
  integer day1, day2;  // days of slots 1 and 2
  float frac_at_3;     // heat-unit fraction of slot 3
  integer fert, pest;  // pointers after the day
};

// Every operation dated today runs, then at most one whose heat units are passed; the
// pesticide by heat units only with a fraction above 0.
TEST(Subbasin, FertiliserAndPesticidePointers) {
  const PointerCase cases[] = {
      {"two dated and one by heat units", 0, 0.0f, 0.6f, 100, 100, 0.5f, 4, 4},
      {"two dated, heat units not passed", 0, 0.0f, 0.4f, 100, 100, 0.5f, 3, 3},
      {"growing plant: its own fraction counts", 1, 0.4f, 0.9f, 100, 100, 0.5f, 3, 3},
      {"growing plant past the fraction", 1, 0.7f, 0.1f, 100, 100, 0.5f, 4, 4},
      {"one dated", 0, 0.0f, 0.6f, 100, 0, 300.0f, 2, 2},
      {"heat-unit fraction 0: fertiliser only", 0, 0.0f, 0.6f, 100, 100, 0.0f, 4, 3},
      {"nothing today", 0, 0.0f, 0.6f, 99, 100, 300.0f, 1, 1},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = day_basin();
    s->sub_hru_count(1) = 1;
    s->hru_plant_growing(1) = c.growing;
    s->hru_phu_frac(1) = c.phu;
    s->hru_base_hu_frac(1) = c.base;
    s->sched_fert_day(1, 1, 1) = c.day1;
    s->sched_fert_day(1, 2, 1) = c.day2;
    s->sched_fert_hu_frac(1, 3, 1) = c.frac_at_3;
    s->sched_pest_day(1, 1, 1) = c.day1;
    s->sched_pest_day(1, 2, 1) = c.day2 == 0 ? 400 : c.day2;
    s->sched_pest_hu_frac(1, 3, 1) = c.frac_at_3;
    // Fertiliser and pesticide 1 of the databases, pesticide 1 simulated as number 1.
    for (integer k = 1; k <= 3; ++k) {
      s->sched_fert_id(1, k, 1) = 1;
      s->sched_pest_id(1, k, 1) = 1;
    }
    s->pest_sim_index(1) = 1;
    subbasin(*s);
    EXPECT_EQ(s->hru_fert_index(1), c.fert);
    EXPECT_EQ(s->hru_pest_index(1), c.pest);
  }
}

// The automatic irrigation and fertilisation pointers move by date and then by the plant's
// fraction, even with no plant growing; the pothole pointer by date or else by heat units.
TEST(Subbasin, AutomaticOperationAndPotholePointers) {
  auto s = day_basin();
  s->sub_hru_count(1) = 1;
  s->hru_plant_growing(1) = 0;
  s->hru_phu_frac(1) = 0.3f;
  s->hru_base_hu_frac(1) = 0.0f;
  s->sched_auto_irr_day(1, 1, 1) = 100;
  s->sched_auto_irr_hu_frac(1, 2, 1) = 0.2f;
  s->sched_auto_fert_day(1, 1, 1) = 100;
  s->sched_auto_fert_hu_frac(1, 2, 1) = 0.4f;
  s->sched_pot_day(1, 1, 1) = 100;
  s->sched_pot_hu_frac(1, 1, 1) = 0.0f;
  subbasin(*s);
  EXPECT_EQ(s->hru_auto_irr_index(1), 3);
  EXPECT_EQ(s->hru_auto_fert_index(1), 2);
  EXPECT_EQ(s->hru_pothole_index(1), 2);

  // Next day: pothole slot 2 by heat units, with the base fraction as no plant grows.
  s->day_of_year = 101;
  s->hru_base_hu_frac(1) = 0.5f;
  s->sched_pot_hu_frac(1, 2, 1) = 0.45f;
  subbasin(*s);
  EXPECT_EQ(s->hru_pothole_index(1), 3);
  // A fraction of 0.0001 or less never fires.
  s->sched_pot_hu_frac(1, 3, 1) = 0.0001f;
  subbasin(*s);
  EXPECT_EQ(s->hru_pothole_index(1), 3);
}

struct PotholeCase {
  const char* name;
  integer day1;        // day of slot 1
  float frac1, frac2;  // heat-unit fractions of slots 1 and 2
  integer growing;
  float phu, base;
  integer pointer;  // after the day
};

// The pothole pointer moves at most once a day: by date, or else by heat units above 0.0001
// (the plant's fraction while a plant grows, else the base fraction).
TEST(Subbasin, PotholePointerMovesOnceADay) {
  const PotholeCase cases[] = {
      {"dated today, next slot's heat units passed", 100, 300.0f, 0.45f, 0, 0.0f, 0.5f, 2},
      {"dated today, own heat units passed", 100, 0.45f, 300.0f, 0, 0.0f, 0.5f, 2},
      {"not dated, heat units passed", 99, 0.45f, 0.45f, 0, 0.0f, 0.5f, 2},
      {"not dated, heat units reached but not passed", 99, 0.5f, 300.0f, 0, 0.0f, 0.5f, 1},
      {"fraction of 0.0001 never fires", 99, 0.0001f, 300.0f, 0, 0.0f, 0.5f, 1},
      {"fraction just above 0.0001", 99, 0.00011f, 300.0f, 0, 0.0f, 0.5f, 2},
      {"growing plant below the fraction", 99, 0.45f, 300.0f, 1, 0.4f, 0.9f, 1},
      {"growing plant past the fraction", 99, 0.45f, 300.0f, 1, 0.5f, 0.0f, 2},
  };
  for (const PotholeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = day_basin();
    s->sub_hru_count(1) = 1;
    s->sched_pot_day(1, 1, 1) = c.day1;
    s->sched_pot_hu_frac(1, 1, 1) = c.frac1;
    s->sched_pot_hu_frac(1, 2, 1) = c.frac2;
    s->hru_plant_growing(1) = c.growing;
    s->hru_phu_frac(1) = c.phu;
    s->hru_base_hu_frac(1) = c.base;
    subbasin(*s);
    EXPECT_EQ(s->hru_pothole_index(1), c.pointer);
  }
}

struct SurfaceCase {
  const char* name;
  float pot_volume;
  integer pot_action;
  float surq;
  float infiltration;
};

// Rain of 5 mm with 2 mm of runoff: 3 mm enter the soil when the surface processes run, none
// while the pothole holds water or is impounding, and none (not a negative amount) when the
// runoff exceeds the rain. The retention parameter loses the day's rain (no
// evapotranspiration yet).
TEST(Subbasin, InfiltrationAndRetention) {
  const SurfaceCase cases[] = {
      {"empty released pothole", 0.0f, 1, 2.0f, 3.0f},
      {"pothole just below the limit", 0.00099f, 1, 2.0f, 3.0f},
      {"pothole holding water", 0.001f, 1, 2.0f, 0.0f},
      {"impounding pothole", 0.0f, 0, 2.0f, 0.0f},
      {"runoff above the rain", 0.0f, 1, 6.0f, 0.0f},
  };
  for (const SurfaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = day_basin();
    s->sub_hru_count(1) = 1;
    s->pot_volume(1) = c.pot_volume;
    s->sched_pot_action(1, 1, 1) = c.pot_action;
    s->hru_precip(1) = 5.0f;
    s->hru_surq(1) = c.surq;
    s->hru_cn_retention(1) = 50.0f;
    // A warm day on thawed soil of retention 100 mm (Ia = 20 mm): the rain stays rain and runs
    // nothing off itself, so the runoff set here stands.
    s->hru_tmean(1) = 10.0f;
    s->sol_temp(2, 1) = 10.0f;
    subbasin(*s);
    EXPECT_EQ(s->infiltration_day, c.infiltration);
    expect_values({{"retention", s->hru_cn_retention(1), 45.0}});
  }
}

// A pothole holding water skips the curve-number step, yet the day still starts from the soil
// water the HRU holds: 80 mm, not the 0 of the morning reset.
TEST(Subbasin, PotholeHoldingWaterKeepsItsStartSoilWater) {
  auto s = day_basin();
  s->sub_hru_count(1) = 1;
  s->pot_volume(1) = 50.0f;
  s->sched_pot_action(1, 1, 1) = 1;
  s->hru_soil_water(1) = 80.0f;
  s->hru_sw_start(1) = 0.0f;
  s->hru_tmean(1) = 10.0f;
  s->sol_temp(2, 1) = 10.0f;
  ASSERT_FALSE(surface_runs(*s, 1));
  subbasin(*s);
  EXPECT_EQ(s->hru_sw_start(1), 80.0f);
}

// Open water and land in one subbasin, through the whole sequence: the open water evaporates,
// the land yields, and the record spreads the land's depth over the whole subbasin.
TEST(Subbasin, OpenWaterBesideLandYieldsTheLandDepth) {
  auto s = testing::subbasin_day({{{200.0f, 100.0f, 100.0f}}}, 1, [](Dimensions& d) {
    testing::operation_slots(d, 4);
    d.max_crop_db = 2;
  });
  s->crop_rue(1) = 0.0f;
  s->crop_rue(2) = 30.0f;
  s->sub_land_frac(1) = 0.2f;
  for (integer j = 1; j <= 3; ++j) {
    s->hru_rotation_years(j) = 1;
    s->sched_plant_code(1, 1, j) = j == 1 ? 1 : 2;
    s->hru_tmean(j) = 20.0f;
    s->hru_solar_rad(j) = 20.0f;
  }
  s->hru_latq(2) = 2.0f;
  s->hru_gwq(2) = 3.0f;
  s->hru_latq(3) = 4.0f;
  s->hru_gwq(3) = 6.0f;
  s->pet_method = 3;  // the land's measured PET is 0 this day
  subbasin(*s);
  // Land: (5 x 0.1 + 10 x 0.1) / 0.2 = 7.5 mm over the 400 ha of the subbasin.
  expect_values({{"HRU 3 yield", s->hru_wyld(3), 10.0},
                 {"yield depth", s->sub_wyld(1), 7.5},
                 {"record water", s->hyd_day(2, 2), 400.0 * 7.5 * 10.0},
                 {"temperature", s->hyd_day(1, 2), 20.0}});
  EXPECT_EQ(s->hru_wyld(1), 0.0f);
  // Only the open water has a potential evapotranspiration: 6.58 mm over half the area.
  EXPECT_NEAR(s->sub_pet(1), 6.582 * 0.5, 0.001);
}

#if defined(VORN_CHECKED)
TEST(SubbasinDeathTest, RetentionUpdateNeedsAMaximumRetention) {
  auto s = day_basin();
  s->hru_cn_smax(2) = 0.0f;
  EXPECT_DEATH(subbasin(*s), "HRU 2 has a maximum retention of 0");
}
#endif

}  // namespace
}  // namespace vorn
