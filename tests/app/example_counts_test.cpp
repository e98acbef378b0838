// The sizing pass on the example basin gives the counts worked out by hand in
// examples/basin/EXPECTED_COUNTS.md.
#include <gtest/gtest.h>

#include <filesystem>

#include "input/sizing.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;

TEST(ExampleBasin, SizingPassCounts) {
  testing::TempBasinDir dir;
  // getallo is given only the state and no path, so the basin files have to be in place in the
  // temporary directory before it runs.
  testing::copy_example_basin(dir);
  ModelState s;
  getallo(s);
  struct Expected {
    const char* name;
    // A pointer to a member of Dimensions lets one table and one loop cover all the counts. It
    // works on s because ModelState derives from Dimensions, and a new count needs only a new row
    // with its hand-worked value.
    integer Dimensions::*count;
    integer value;
  } expected[] = {
      {"max_subbasins", &Dimensions::max_subbasins, 5},
      {"max_hrus", &Dimensions::max_hrus, 13},
      {"max_reaches", &Dimensions::max_reaches, 5},
      {"max_reservoirs", &Dimensions::max_reservoirs, 1},
      {"max_rechour_inputs", &Dimensions::max_rechour_inputs, 1},
      {"max_recmon_inputs", &Dimensions::max_recmon_inputs, 1},
      {"max_recyear_inputs", &Dimensions::max_recyear_inputs, 1},
      {"max_recday_inputs", &Dimensions::max_recday_inputs, 1},
      {"max_reccnst_inputs", &Dimensions::max_reccnst_inputs, 1},
      {"max_autocal_inputs", &Dimensions::max_autocal_inputs, 0},
      {"max_hyd_storage", &Dimensions::max_hyd_storage, 15},
      {"max_crop_db", &Dimensions::max_crop_db, 18},
      {"max_tillage_db", &Dimensions::max_tillage_db, 9},
      {"max_pesticide_db", &Dimensions::max_pesticide_db, 7},
      {"max_fertilizer_db", &Dimensions::max_fertilizer_db, 23},
      {"max_urban_db", &Dimensions::max_urban_db, 8},
      {"max_pesticides_used", &Dimensions::max_pesticides_used, 4},
      {"max_soil_layers", &Dimensions::max_soil_layers, 8},
      {"max_rotation_years", &Dimensions::max_rotation_years, 3},
      {"max_crops_per_year", &Dimensions::max_crops_per_year, 4},
      {"max_ops_per_year", &Dimensions::max_ops_per_year, 9},
      {"max_grazings_per_year", &Dimensions::max_grazings_per_year, 4},
      {"max_harvests_per_year", &Dimensions::max_harvests_per_year, 4},
      {"max_years", &Dimensions::max_years, 5},
      {"max_steps_per_day", &Dimensions::max_steps_per_day, 25},
      {"max_climate_gauges", &Dimensions::max_climate_gauges, 1},
  };
  // `.*` binds more loosely than `.`, so this reads s.*(e.count). EXPECT_EQ carries on after a
  // mismatch, so one run lists each wrong count by its name.
  for (const Expected& e : expected) EXPECT_EQ(s.*e.count, e.value) << e.name;
  // Pesticides are numbered from 1. Flags 1 to 3 are set and the rest clear, which agrees with
  // max_pesticides_used above: three flagged plus one gives 4.
  for (integer k = 1; k <= s.pest_in_use.extent(); ++k)
    EXPECT_EQ(s.pest_in_use(k), k <= 3 ? 1 : 0) << "pesticide " << k;
}

}  // namespace
}  // namespace vorn
