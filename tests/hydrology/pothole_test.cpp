// Potholes: routing of runoff into the pothole HRU, the cone's water surface, rain, spill,
// seepage into the soil with the saturation cascade, evaporation, tiles, settling, the
// release, and the water, sediment and nitrate balances that close over days.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hydrology/hydrology.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// HRU 1 is the subbasin's pothole HRU (10 ha, 100 m3 per mm), HRU 2 drains into it (20 ha,
// 200 m3 per mm). Three soil layers of 400, 600 and 1000 mm bottoms with porosity 0.5 hold
// 200, 100 and 200 mm at saturation. The slope of 0.0002 gives a water surface larger than
// the HRU from about 1200 m3 on, so the surface is the HRU's 10 ha there. Nothing rains,
// evaporates, seeps or drains unless a test says so; the pothole impounds.
std::unique_ptr<ModelState> pothole_state() {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 2;
    d.max_soil_layers = 3;
    testing::operation_slots(d, 3);
  });
  ModelState& m = *s;
  m.current_hru = 1;
  m.day_of_year = 150;
  m.year_index = 2;
  m.skip_years = 0;
  m.bsn_evap_lai_limit = 3.0f;
  for (integer j = 1; j <= 2; ++j) {
    m.hru_pothole_hru(j) = 1;
    m.hru_rot_year(j) = 1;
    m.hru_pothole_index(j) = 1;
    for (integer slot = 1; slot <= 3; ++slot) m.sched_pot_action(1, slot, j) = 0;
    m.hru_slope(j) = 0.0002f;
    m.hru_layer_count(j) = 3;
    const real bottoms[3] = {400.0f, 600.0f, 1000.0f};
    for (integer layer = 1; layer <= 3; ++layer) {
      m.sol_depth(layer, j) = bottoms[layer - 1];
      m.sol_porosity(layer, j) = 0.5f;
      m.sol_water(layer, j) = 20.0f;
    }
    m.hru_soil_water(j) = 60.0f;
    m.hru_soil_fc(j) = 300.0f;
    m.hru_area_frac(j) = 0.25f;
  }
  m.hru_area_ha(1) = 10.0f;
  m.hru_area_ha(2) = 20.0f;
  m.hru_pot_frac(2) = 0.4f;
  m.pot_volume_max(1) = 1e6f;
  return s;
}

// --- routing --------------------------------------------------------------------------

TEST(Pothole, DrainingHruSendsItsShareOfRunoffSedimentAndNitrate) {
  auto s = pothole_state();
  s->current_hru = 2;
  s->runoff_to_channel = 5.0f;
  s->hru_sed_yield(2) = 2.0f;
  s->hru_surq_no3(2) = 0.5f;
  s->pot_volume(1) = 3000.0f;
  s->pot_sed(1) = 1.0f;
  s->pot_no3(1) = 6.0f;
  pothole(*s);
  // 0.4 x 5 mm x 200 m3/mm; 0.4 x 2 t; 0.4 x 0.5 kg/ha x 20 ha.
  EXPECT_FLOAT_EQ(s->pot_volume(1), 3400.0f);
  EXPECT_FLOAT_EQ(s->hru_pot_inflow(1), 400.0f);
  EXPECT_FLOAT_EQ(s->runoff_to_channel, 3.0f);
  EXPECT_FLOAT_EQ(s->pot_sed(1), 1.8f);
  EXPECT_FLOAT_EQ(s->hru_pot_sed_in(1), 0.8f);
  EXPECT_FLOAT_EQ(s->hru_sed_yield(2), 1.2f);
  EXPECT_FLOAT_EQ(s->pot_no3(1), 10.0f);
  EXPECT_FLOAT_EQ(s->hru_surq_no3(2), 0.3f);
  // The pothole's own day runs when the pothole HRU is visited, not here.
  EXPECT_EQ(s->pot_surface_area(1), 0.0f);
  EXPECT_EQ(s->pot_outflow_day, 0.0f);
  EXPECT_EQ(s->pot_volume(2), 0.0f);
}

TEST(Pothole, AFractionOfOneSendsEverything) {
  auto s = pothole_state();
  s->current_hru = 2;
  s->hru_pot_frac(2) = 1.0f;
  s->runoff_to_channel = 2.5f;
  s->hru_sed_yield(2) = 0.7f;
  s->hru_surq_no3(2) = 0.05f;
  pothole(*s);
  EXPECT_FLOAT_EQ(s->pot_volume(1), 500.0f);
  EXPECT_FLOAT_EQ(s->pot_sed(1), 0.7f);
  EXPECT_FLOAT_EQ(s->pot_no3(1), 1.0f);
  EXPECT_EQ(s->runoff_to_channel, 0.0f);
  EXPECT_EQ(s->hru_sed_yield(2), 0.0f);
  EXPECT_EQ(s->hru_surq_no3(2), 0.0f);
}

// The state in force is the pothole HRU's action at the draining HRU's own rotation year
// and pointer; the draining HRU's own table does not decide.
TEST(Pothole, RoutingFollowsThePotholeHrusActionAtTheDrainingHrusPointer) {
  struct Case {
    const char* about;
    integer pothole_action;  // sched_pot_action(1, 2, 1)
    integer own_action;      // sched_pot_action(1, 2, 2)
    real routed_m3;
  };
  const Case cases[] = {
      {"pothole impounds, own table releases", 0, 1, 200.0f},
      {"pothole releases, own table impounds", 1, 0, 0.0f},
      {"both release", 1, 1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = pothole_state();
    s->current_hru = 2;
    s->hru_pothole_index(2) = 2;
    s->hru_pothole_index(1) = 1;  // the pothole HRU's own pointer plays no part
    s->sched_pot_action(1, 2, 1) = c.pothole_action;
    s->sched_pot_action(1, 2, 2) = c.own_action;
    s->runoff_to_channel = 2.5f;
    pothole(*s);
    EXPECT_FLOAT_EQ(s->pot_volume(1), c.routed_m3);
    EXPECT_FLOAT_EQ(s->runoff_to_channel, 2.5f - c.routed_m3 / 200.0f);
  }
}

// The pothole HRU routes its own share first; the day then runs on the filled store.
TEST(Pothole, PotholeHruFillsFromItselfBeforeItsDay) {
  auto s = pothole_state();
  s->hru_pot_frac(1) = 0.5f;
  s->pot_volume(1) = 4000.0f;
  s->runoff_to_channel = 20.0f;  // 0.5 x 20 mm x 100 m3/mm = 1000 m3
  s->hru_precip(1) = 30.0f;      // on the whole 10 ha: 3000 m3
  pothole(*s);
  EXPECT_FLOAT_EQ(s->hru_pot_inflow(1), 1000.0f);
  EXPECT_FLOAT_EQ(s->pot_volume(1), 8000.0f);
  EXPECT_FLOAT_EQ(s->runoff_to_channel, 10.0f);
  EXPECT_FLOAT_EQ(s->pot_precip_day, 30.0f);
}

// --- cone, rain and spill ---------------------------------------------------------------

// Surface of the cone, 3.1416 (3 V / (3.1416 slope))^0.66666 m2, at most the HRU; the rain
// it catches is 10 x mm x ha m3, pot_precip_day that over the HRU's 100 m3/mm. The rain on the
// rest of the impounding HRU runs in too: the pothole gains the 10 mm over all 10 ha.
TEST(Pothole, ConeSurfaceCatchesTheRain) {
  struct Case {
    real volume_m3, slope, surface_ha;
  };
  const Case cases[] = {
      {1000.0f, 0.03f, 0.3155152f},
      {50.0f, 0.01f, 0.08907448f},
      {10.0f, 0.0002f, 0.4134407f},
      {2000.0f, 0.0002f, 10.0f},  // 14.14 ha cut to the HRU's area
      // A side slope of the least real: the cone's radius passes a real; it covers the HRU.
      {1000.0f, 1.2e-38f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.volume_m3) + " m3 at slope " + std::to_string(c.slope));
    auto s = pothole_state();
    s->pot_volume(1) = c.volume_m3;
    s->hru_slope(1) = c.slope;
    s->hru_precip(1) = 10.0f;
    const testing::TrappedFlags flags;
    pothole(*s);
    EXPECT_STREQ(flags.raised(), "");
    EXPECT_NEAR(s->pot_surface_area(1), c.surface_ha, 2e-6f * c.surface_ha);
    EXPECT_NEAR(s->pot_volume(1), c.volume_m3 + 1000.0f, 1e-3f);
    EXPECT_NEAR(s->pot_precip_day, c.surface_ha, 2e-6f * c.surface_ha);
    EXPECT_NEAR(s->hru_pot_inflow(1), 100.0f * (10.0f - c.surface_ha), 2e-4f);
  }
}

// While the pothole covers the HRU's surface (it impounds, or it still holds 0.001 m3 or more)
// no surface process runs, and the depression, the HRU's low point, collects all the water
// reaching the surface: the rain on its water as rain, the rain on the land around it and
// the run-on as inflow. Once released and empty, the surface processes take the rain and the
// pothole nothing. 10 mm on the 10 ha HRU is 1000 m3; 10 m3 at slope 0.0002 have a water
// surface of 0.4134407 ha, which catches 41.34407 m3.
TEST(Pothole, CoveredHruSendsAllItsRainIntoThePothole) {
  struct Case {
    const char* about;
    integer action;
    real volume_m3, runon_mm;
    real rain_m3, run_in_m3;
  };
  const Case cases[] = {
      {"impounding", 0, 10.0f, 0.0f, 41.34407f, 958.65593f},
      {"impounding, empty", 0, 0.0f, 0.0f, 0.0f, 1000.0f},
      {"impounding, empty, 4 mm of run-on", 0, 0.0f, 4.0f, 0.0f, 1400.0f},
      {"released, still holding water", 1, 10.0f, 0.0f, 41.34407f, 958.65593f},
      // A surface of 3.1416 (0.003 / 0.00062832)^0.66666 = 8.907805 m2.
      {"released at the limit of 0.001 m3", 1, 0.001f, 0.0f, 0.08907805f, 999.91092f},
      {"released and empty", 1, 0.0f, 4.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = pothole_state();
    s->sched_pot_action(1, 1, 1) = c.action;
    s->pot_volume(1) = c.volume_m3;
    s->hru_precip(1) = 10.0f;
    s->hru_runon(1) = c.runon_mm;
    pothole(*s);
    const real rain_tolerance = 2e-6f * c.rain_m3 + 1e-6f;
    EXPECT_NEAR(s->pot_precip_day * 100.0f, c.rain_m3, rain_tolerance);
    EXPECT_NEAR(s->hru_pot_inflow(1), c.run_in_m3, 3e-4f);
    EXPECT_NEAR(s->pot_volume(1), c.volume_m3 + c.rain_m3 + c.run_in_m3, 3e-4f);
    // The water stays in the pothole: nothing reaches the soil, the channel or the air.
    EXPECT_EQ(s->runoff_to_channel, 0.0f);
    EXPECT_EQ(s->pot_outflow_day, 0.0f);
    EXPECT_EQ(s->pot_seep_day, 0.0f);
    EXPECT_FLOAT_EQ(s->hru_soil_water(1), 60.0f);
  }
}

// What passes the largest volume spills to the channel, with sediment and nitrate at the
// concentration of the full pothole, never more than it holds.
TEST(Pothole, SpillCarriesLoadsAtTheFullPotholesConcentration) {
  struct Case {
    const char* about;
    real volume_m3, max_m3, rain_mm;
    real spill_m3, sed_out_t, no3_out_kg;
  };
  const Case cases[] = {
      // 5000 + 1000 of rain over 5500: 500 m3 at 11 t / 5500 m3 and 55 kg / 5500 m3.
      {"a spill of 500 m3", 5000.0f, 5500.0f, 10.0f, 500.0f, 1.0f, 5.0f},
      // 3000 m3 over a largest volume of 2000 would carry 1.5 times the mass held.
      {"a spill above the largest volume", 5000.0f, 2000.0f, 0.0f, 3000.0f, 11.0f, 55.0f},
      {"exactly full", 5000.0f, 5000.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      // A largest volume of 1e-38 m3 (the HRU file's least normal depth): the whole 5000 m3
      // spill with all the loads, without forming 5000 x 11 / 1e-38, which overflows.
      {"a largest volume of 1e-38 m3", 5000.0f, 1e-38f, 0.0f, 5000.0f, 11.0f, 55.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = pothole_state();
    s->pot_volume(1) = c.volume_m3;
    s->pot_volume_max(1) = c.max_m3;
    s->hru_precip(1) = c.rain_mm;
    s->pot_sed(1) = 11.0f;
    s->pot_no3(1) = 55.0f;
    s->runoff_to_channel = 1.0f;
    s->hru_sed_yield(1) = 0.25f;
    s->hru_surq_no3(1) = 0.125f;
    testing::TrappedFlags flags;
    pothole(*s);
    EXPECT_STREQ(flags.raised(), "");
    EXPECT_FLOAT_EQ(s->pot_volume(1), c.max_m3);
    EXPECT_FLOAT_EQ(s->runoff_to_channel, 1.0f + c.spill_m3 / 100.0f);
    EXPECT_FLOAT_EQ(s->pot_outflow_day, c.spill_m3 / 100.0f);
    EXPECT_FLOAT_EQ(s->pot_sed(1), 11.0f - c.sed_out_t);
    EXPECT_FLOAT_EQ(s->pot_sed_out_day, c.sed_out_t);
    EXPECT_FLOAT_EQ(s->hru_sed_yield(1), 0.25f + c.sed_out_t);
    EXPECT_FLOAT_EQ(s->pot_no3(1), 55.0f - c.no3_out_kg);
    EXPECT_FLOAT_EQ(s->hru_surq_no3(1), 0.125f + c.no3_out_kg / 10.0f);
  }
}

// --- seepage and the saturation cascade ------------------------------------------------

// Seepage factor 1 below half of field capacity, 1 - r up to it, 0 at and above; the top
// layer's 0.5 mm/h over 10 ha for 24 h is 1200 m3 at most.
TEST(Pothole, SeepageSlowsAsTheProfileWetsUp) {
  struct Case {
    real ratio, factor;
  };
  const Case cases[] = {
      {0.25f, 1.0f}, {0.4999f, 1.0f}, {0.5f, 0.5f}, {0.75f, 0.25f}, {1.0f, 0.0f}, {1.2f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("soil water / field capacity " + std::to_string(c.ratio));
    auto s = pothole_state();
    s->pot_volume(1) = 5000.0f;
    s->sol_ksat(1, 1) = 0.5f;
    s->hru_soil_fc(1) = 200.0f;
    // The profile's water split over the layers, below saturation in each.
    const real profile_mm = c.ratio * 200.0f;
    s->sol_water(1, 1) = profile_mm / 2.0f;
    s->sol_water(2, 1) = profile_mm / 4.0f;
    s->sol_water(3, 1) = profile_mm / 4.0f;
    s->hru_soil_water(1) = profile_mm;
    pothole(*s);
    const real seep_m3 = 1200.0f * c.factor;
    EXPECT_FLOAT_EQ(s->pot_volume(1), 5000.0f - seep_m3);
    EXPECT_FLOAT_EQ(s->pot_seep_day, seep_m3 / 100.0f);
    EXPECT_FLOAT_EQ(s->sol_water(1, 1), profile_mm / 2.0f + seep_m3 / 100.0f);
    EXPECT_FLOAT_EQ(s->hru_soil_water(1), profile_mm + seep_m3 / 100.0f);
  }
}

TEST(Pothole, SeepageTakesAtMostTheStore) {
  auto s = pothole_state();
  s->pot_volume(1) = 1500.0f;  // a surface of 10.6 ha, cut to 10
  s->sol_ksat(1, 1) = 1.0f;    // 2400 m3 could seep
  s->pot_sed(1) = 0.5f;
  pothole(*s);
  EXPECT_EQ(s->pot_volume(1), 0.0f);
  EXPECT_FLOAT_EQ(s->pot_seep_day, 15.0f);
  EXPECT_FLOAT_EQ(s->sol_water(1, 1), 35.0f);
  EXPECT_FLOAT_EQ(s->hru_soil_water(1), 75.0f);
  EXPECT_EQ(s->pot_outflow_day, 0.0f);
}

// Water above saturation moves down; the bottom layer keeps its excess, so the profile
// gains exactly the seepage. Saturation: 200, 100 and 200 mm; 12 mm seep into layer 1.
TEST(Pothole, SaturationCascadeKeepsTheWaterInTheProfile) {
  struct Case {
    const char* about;
    real before[3];
    real after[3];
  };
  const Case cases[] = {
      {"no layer saturated", {150.0f, 50.0f, 50.0f}, {162.0f, 50.0f, 50.0f}},
      {"top layer spills into an open second", {195.0f, 50.0f, 50.0f}, {200.0f, 57.0f, 50.0f}},
      {"through the second into the third", {195.0f, 98.0f, 50.0f}, {200.0f, 100.0f, 55.0f}},
      {"the bottom layer keeps its excess", {195.0f, 98.0f, 199.0f}, {200.0f, 100.0f, 204.0f}},
      {"a saturated second below an open top stays",
       {100.0f, 130.0f, 50.0f},
       {112.0f, 130.0f, 50.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = pothole_state();
    s->pot_volume(1) = 5000.0f;
    s->sol_ksat(1, 1) = 0.5f;  // 1200 m3 = 12 mm
    s->hru_soil_fc(1) = 1000.0f;
    real total = 0.0f;
    for (integer layer = 1; layer <= 3; ++layer) {
      s->sol_water(layer, 1) = c.before[layer - 1];
      total += c.before[layer - 1];
    }
    s->hru_soil_water(1) = total;
    pothole(*s);
    for (integer layer = 1; layer <= 3; ++layer)
      EXPECT_FLOAT_EQ(s->sol_water(layer, 1), c.after[layer - 1]) << "layer " << layer;
    EXPECT_FLOAT_EQ(s->hru_soil_water(1), total + 12.0f);
    EXPECT_FLOAT_EQ(s->pot_seep_day, 12.0f);
  }
}

// --- evaporation ---------------------------------------------------------------------

// (1 - LAI / 3) x 4 mm x 5 x 10 ha; none at or above the limit.
TEST(Pothole, EvaporationIsShadedOutByTheCrop) {
  struct Case {
    real lai, pet_mm, volume_m3, evap_m3;
  };
  const Case cases[] = {
      {0.0f, 4.0f, 5000.0f, 200.0f}, {1.5f, 4.0f, 5000.0f, 100.0f},   {3.0f, 4.0f, 5000.0f, 0.0f},
      {4.0f, 4.0f, 5000.0f, 0.0f},   {0.0f, 40.0f, 1500.0f, 1500.0f},  // 2000 m3, capped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("LAI " + std::to_string(c.lai) + ", PET " + std::to_string(c.pet_mm));
    auto s = pothole_state();
    s->pot_volume(1) = c.volume_m3;
    s->hru_lai(1) = c.lai;
    s->pet_day = c.pet_mm;
    pothole(*s);
    EXPECT_FLOAT_EQ(s->pot_volume(1), c.volume_m3 - c.evap_m3);
    EXPECT_FLOAT_EQ(s->pot_evap_day, c.evap_m3 / 100.0f);
  }
}

// --- tiles -------------------------------------------------------------------------------

// The tile water carries sediment and nitrate at the concentration of what remains, never
// more than the pothole holds; with 1 m3 or less left the loads stay where they are.
TEST(Pothole, TileOutflowCarriesLoadsWhileWaterRemains) {
  struct Case {
    const char* about;
    real volume_m3, tile_max_m3, sed_t, no3_kg;
    real tile_m3, sed_out_t, no3_out_kg;
  };
  const Case cases[] = {
      // 300 m3 at 4.7 t / 4700 m3 and 47 kg / 4700 m3.
      {"300 m3 of 5000", 5000.0f, 300.0f, 4.7f, 47.0f, 300.0f, 0.3f, 3.0f},
      // 8 m3 at the concentration of the 2 m3 left would be four times the mass held.
      {"most of a small store", 10.0f, 8.0f, 0.5f, 2.0f, 8.0f, 0.5f, 2.0f},
      {"1 m3 left", 10.0f, 9.0f, 0.5f, 2.0f, 9.0f, 0.0f, 0.0f},
      {"emptied by the tiles", 10.0f, 50.0f, 0.5f, 2.0f, 10.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = pothole_state();
    s->pot_volume(1) = c.volume_m3;
    s->pot_tile_max(1) = c.tile_max_m3;
    s->pot_sed(1) = c.sed_t;
    s->pot_no3(1) = c.no3_kg;
    s->runoff_to_channel = 0.5f;
    s->hru_sed_yield(1) = 0.2f;
    s->hru_surq_no3(1) = 0.1f;
    pothole(*s);
    EXPECT_FLOAT_EQ(s->pot_volume(1), c.volume_m3 - c.tile_m3);
    EXPECT_FLOAT_EQ(s->runoff_to_channel, 0.5f + c.tile_m3 / 100.0f);
    EXPECT_FLOAT_EQ(s->pot_outflow_day, c.tile_m3 / 100.0f);
    EXPECT_FLOAT_EQ(s->pot_sed(1), c.sed_t - c.sed_out_t);
    EXPECT_FLOAT_EQ(s->pot_sed_out_day, c.sed_out_t);
    EXPECT_FLOAT_EQ(s->hru_sed_yield(1), 0.2f + c.sed_out_t);
    EXPECT_FLOAT_EQ(s->pot_no3(1), c.no3_kg - c.no3_out_kg);
    EXPECT_FLOAT_EQ(s->hru_surq_no3(1), 0.1f + c.no3_out_kg / 10.0f);
  }
}

// A spill earlier in the day stays in the HRU's yields when the tiles then leave 1 m3 or
// less: nothing of the day's loads is deleted.
TEST(Pothole, SpillLoadsSurviveAnAlmostEmptyStore) {
  auto s = pothole_state();
  s->pot_volume(1) = 30.0f;
  s->pot_volume_max(1) = 20.0f;  // 10 m3 spill with 10 / 20 of 0.4 t and of 6 kg
  s->pot_tile_max(1) = 19.5f;    // 0.5 m3 left
  s->pot_sed(1) = 0.4f;
  s->pot_no3(1) = 6.0f;
  s->hru_sed_yield(1) = 0.1f;
  s->hru_surq_no3(1) = 0.05f;
  pothole(*s);
  EXPECT_FLOAT_EQ(s->pot_volume(1), 0.5f);
  EXPECT_FLOAT_EQ(s->pot_outflow_day, 0.295f);
  EXPECT_FLOAT_EQ(s->hru_sed_yield(1), 0.3f);
  EXPECT_FLOAT_EQ(s->pot_sed_out_day, 0.2f);
  EXPECT_FLOAT_EQ(s->hru_surq_no3(1), 0.35f);
  EXPECT_FLOAT_EQ(s->pot_sed(1), 0.2f);
  EXPECT_FLOAT_EQ(s->pot_no3(1), 3.0f);
}

// --- settling and decay ----------------------------------------------------------------

// 200 mg/l in 5000 m3 is an equilibrium of 1 t; a quarter of the difference settles (or,
// below it, is taken up again), never more than the pothole holds.
TEST(Pothole, SedimentMovesTowardItsEquilibriumAndNitrateDecays) {
  struct Case {
    real sed_t, settle_frac, sed_after_t;
  };
  const Case cases[] = {
      {3.0f, 0.25f, 2.5f},
      {0.2f, 0.25f, 0.4f},
      {1.0f, 0.25f, 1.0f},
      {3.0f, 1.5f, 0.0f},  // 3 t would settle out of 3 t held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sed_t) + " t, factor " + std::to_string(c.settle_frac));
    auto s = pothole_state();
    s->pot_volume(1) = 5000.0f;
    s->pot_sed_normal_conc(1) = 200.0f;
    s->hru_sed_settle_frac(1) = c.settle_frac;
    s->pot_sed(1) = c.sed_t;
    s->pot_no3(1) = 10.0f;
    s->pot_no3_decay(1) = 0.1f;
    pothole(*s);
    EXPECT_FLOAT_EQ(s->pot_sed(1), c.sed_after_t);
    EXPECT_FLOAT_EQ(s->pot_no3(1), 9.0f);
    EXPECT_EQ(s->pot_sed_out_day, 0.0f);
  }
}

// --- release -----------------------------------------------------------------------------

// Pointer 2: the state in force is release, and day 200 is the day of the next operation.
// On that day the whole store leaves in place of the tile outflow; on other days of the
// release the pothole takes no runoff but its day goes on (here: the tiles drain it).
TEST(Pothole, ReleaseDayEmptiesThePothole) {
  struct Case {
    const char* about;
    integer action, day;
    real volume_after_m3, outflow_m3, sed_out_t, no3_out_kg, routed_m3;
  };
  const Case cases[] = {
      {"release day", 1, 200, 0.0f, 5000.0f, 2.0f, 30.0f, 0.0f},
      // 100 m3 of tile water at 2 t / 4900 m3 and 30 kg / 4900 m3.
      {"another day of the release", 1, 199, 4900.0f, 100.0f, 100.0f * 2.0f / 4900.0f,
       100.0f * 30.0f / 4900.0f, 0.0f},
      // Impounding on an operation's day: the runoff routes in, the tiles drain.
      {"impounding on the operation's day", 0, 200, 5300.0f, 100.0f, 100.0f * 2.0f / 5300.0f,
       100.0f * 30.0f / 5300.0f, 400.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = pothole_state();
    s->hru_pot_frac(1) = 0.5f;
    s->hru_pothole_index(1) = 2;
    s->sched_pot_action(1, 2, 1) = c.action;
    s->sched_pot_day(1, 2, 1) = 200;
    s->day_of_year = c.day;
    s->pot_volume(1) = 5000.0f;
    s->pot_sed(1) = 2.0f;
    s->pot_no3(1) = 30.0f;
    s->pot_tile_max(1) = 100.0f;
    // Runoff without loads, so that the pothole's own masses stay 2 t and 30 kg.
    s->runoff_to_channel = 8.0f;
    pothole(*s);
    const real kept_runoff_mm = 8.0f - c.routed_m3 / 100.0f;
    EXPECT_FLOAT_EQ(s->hru_pot_inflow(1), c.routed_m3);
    EXPECT_FLOAT_EQ(s->pot_volume(1), c.volume_after_m3);
    EXPECT_FLOAT_EQ(s->pot_outflow_day, c.outflow_m3 / 100.0f);
    EXPECT_FLOAT_EQ(s->runoff_to_channel, kept_runoff_mm + c.outflow_m3 / 100.0f);
    EXPECT_FLOAT_EQ(s->pot_sed_out_day, c.sed_out_t);
    EXPECT_FLOAT_EQ(s->pot_sed(1), 2.0f - c.sed_out_t);
    EXPECT_FLOAT_EQ(s->hru_sed_yield(1), c.sed_out_t);
    EXPECT_FLOAT_EQ(s->pot_no3(1), 30.0f - c.no3_out_kg);
    EXPECT_FLOAT_EQ(s->hru_surq_no3(1), c.no3_out_kg / 10.0f);
  }
}

// --- daily values and basin sums ---------------------------------------------------------

TEST(Pothole, BasinSumsCountOnlyAfterTheSkipYears) {
  for (integer year : {1, 2}) {
    SCOPED_TRACE("year " + std::to_string(year) + " after 1 skip year");
    auto s = pothole_state();
    s->year_index = year;
    s->skip_years = 1;
    s->pot_volume(1) = 5000.0f;
    s->pot_volume_max(1) = 5500.0f;
    s->hru_precip(1) = 10.0f;   // 10 mm on 10 ha, 5 mm spill
    s->sol_ksat(1, 1) = 0.25f;  // 600 m3, 6 mm
    s->pet_day = 2.0f;          // 100 m3, 1 mm
    s->out_bsn_impnd_rain = 1.0f;
    pothole(*s);
    EXPECT_FLOAT_EQ(s->pot_precip_day, 10.0f);
    EXPECT_FLOAT_EQ(s->pot_outflow_day, 5.0f);
    EXPECT_FLOAT_EQ(s->pot_seep_day, 6.0f);
    EXPECT_FLOAT_EQ(s->pot_evap_day, 1.0f);
    const real counted = year > 1 ? 0.25f : 0.0f;  // hru_area_frac
    EXPECT_FLOAT_EQ(s->out_bsn_impnd_rain, 1.0f + 10.0f * counted);
    EXPECT_FLOAT_EQ(s->out_bsn_impnd_outflow, 5.0f * counted);
    EXPECT_FLOAT_EQ(s->out_bsn_impnd_seep, 6.0f * counted);
    EXPECT_FLOAT_EQ(s->out_bsn_impnd_evap, 1.0f * counted);
  }
}

TEST(Pothole, DrainingHruHasNoPotholeDay) {
  auto s = pothole_state();
  s->current_hru = 2;
  s->pot_volume(1) = 5000.0f;
  s->hru_precip(2) = 10.0f;
  s->pot_precip_day = 7.0f;  // left from an earlier HRU
  pothole(*s);
  EXPECT_EQ(s->pot_precip_day, 0.0f);
  EXPECT_EQ(s->pot_outflow_day, 0.0f);
  EXPECT_EQ(s->pot_seep_day, 0.0f);
  EXPECT_EQ(s->pot_evap_day, 0.0f);
  EXPECT_EQ(s->pot_volume(1), 5000.0f);
}

// --- conservation ----------------------------------------------------------------------

// Sixty days of a subbasin with the pothole: each day the draining HRU and then the pothole
// HRU (which routes a share of its own runoff) are visited, with rain, evaporation,
// seepage, spills, tiles and a release on day 40. Every day the pothole's water closes:
// V0 + routed in + rain - outflow - seepage - evaporation = V (m3); the soil gains the
// seepage; the channel gets the outflow; sediment and nitrate held or released add up.
TEST(Pothole, WaterSedimentAndNitrateBalancesClose) {
  auto s = pothole_state();
  ModelState& m = *s;
  m.hru_pot_frac(1) = 0.3f;
  m.pot_volume(1) = 3000.0f;
  m.pot_volume_max(1) = 9000.0f;
  m.pot_tile_max(1) = 150.0f;
  m.sol_ksat(1, 1) = 0.05f;
  m.hru_soil_fc(1) = 150.0f;
  m.hru_lai(1) = 1.0f;
  m.pot_sed(1) = 1.0f;
  m.pot_no3(1) = 20.0f;
  m.sched_pot_action(1, 2, 1) = 1;  // released from day 21 to day 40
  m.sched_pot_day(1, 1, 1) = 20;
  m.sched_pot_day(1, 2, 1) = 40;
  m.sched_pot_action(1, 2, 2) = 1;
  m.sched_pot_day(1, 1, 2) = 20;
  m.sched_pot_day(1, 2, 2) = 40;
  bool released = false;
  bool spilled = false;

  for (integer day = 1; day <= 60; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    m.day_of_year = day;
    const real rain_mm = (day % 7 == 0) ? 45.0f : (day % 3 == 0 ? 6.0f : 0.0f);
    const double volume_start = m.pot_volume(1);
    const double sed_start = m.pot_sed(1);
    const double no3_start = m.pot_no3(1);
    m.hru_pot_inflow(1) = 0.0f;
    m.hru_pot_sed_in(1) = 0.0f;

    // The draining HRU.
    m.current_hru = 2;
    m.runoff_to_channel = rain_mm * 0.4f;
    m.hru_sed_yield(2) = rain_mm * 0.05f;
    m.hru_surq_no3(2) = rain_mm * 0.01f;
    const double no3_in_2 = 0.4 * m.hru_surq_no3(2) * 20.0;  // routed share, kg
    const bool impounding = m.sched_pot_action(1, m.hru_pothole_index(2), 1) == 0;
    pothole(m);
    if (m.day_of_year == m.sched_pot_day(1, m.hru_pothole_index(2), 2)) ++m.hru_pothole_index(2);

    // The pothole HRU.
    m.current_hru = 1;
    m.hru_precip(1) = rain_mm;
    m.pet_day = 5.0f;
    const real runoff_mm = rain_mm * 0.2f;
    const real sed_yield_t = rain_mm * 0.02f;
    const real surq_no3 = rain_mm * 0.005f;
    m.runoff_to_channel = runoff_mm;
    m.hru_sed_yield(1) = sed_yield_t;
    m.hru_surq_no3(1) = surq_no3;
    m.pot_sed_out_day = 0.0f;  // cleared at the start of each HRU-day
    const double own_no3_in = impounding ? 0.3 * surq_no3 * 10.0 : 0.0;
    double soil_start = 0.0;
    for (integer layer = 1; layer <= 3; ++layer) soil_start += m.sol_water(layer, 1);
    if (m.sched_pot_action(1, m.hru_pothole_index(1), 1) == 1 &&
        m.day_of_year == m.sched_pot_day(1, m.hru_pothole_index(1), 1) && m.pot_volume(1) > 0.0f)
      released = true;
    pothole(m);
    if (m.day_of_year == m.sched_pot_day(1, m.hru_pothole_index(1), 1)) ++m.hru_pothole_index(1);

    const double in_m3 = m.hru_pot_inflow(1);
    const double rain_m3 = m.pot_precip_day * 100.0;
    const double out_m3 = m.pot_outflow_day * 100.0;
    const double seep_m3 = m.pot_seep_day * 100.0;
    const double evap_m3 = m.pot_evap_day * 100.0;
    EXPECT_EQ(in_m3 > 0.0, impounding && rain_mm > 0.0f);
    EXPECT_NEAR(volume_start + in_m3 + rain_m3 - out_m3 - seep_m3 - evap_m3, m.pot_volume(1),
                1e-5 * (volume_start + in_m3 + rain_m3) + 1e-3);
    EXPECT_GE(m.pot_volume(1), 0.0f);
    EXPECT_LE(m.pot_volume(1), m.pot_volume_max(1));
    if (m.pot_outflow_day * 100.0f > 150.0f && day != 40) spilled = true;
    // The soil takes the seepage, and the profile's sum follows its layers.
    double soil_end = 0.0;
    for (integer layer = 1; layer <= 3; ++layer) soil_end += m.sol_water(layer, 1);
    EXPECT_NEAR(soil_end - soil_start, m.pot_seep_day, 1e-4);
    EXPECT_NEAR(m.hru_soil_water(1), soil_end, 1e-4);
    // The channel gets what the HRU kept of its runoff and the pothole's outflow.
    const double kept_mm = impounding ? 0.7 * runoff_mm : runoff_mm;
    EXPECT_NEAR(m.runoff_to_channel, kept_mm + m.pot_outflow_day, 1e-5 * (kept_mm + 1.0));
    // Sediment: without settling, what the pothole lost went to the HRU's yield.
    const double kept_sed = impounding ? 0.7 * sed_yield_t : sed_yield_t;
    EXPECT_NEAR(sed_start + m.hru_pot_sed_in(1) - m.pot_sed_out_day, m.pot_sed(1),
                1e-5 * (sed_start + m.hru_pot_sed_in(1)) + 1e-7);
    EXPECT_NEAR(m.hru_sed_yield(1), kept_sed + m.pot_sed_out_day, 1e-5 * (kept_sed + 1.0));
    // Nitrate: without decay, what the pothole lost went to the HRU's surface nitrate.
    const double kept_no3 = impounding ? 0.7 * surq_no3 : surq_no3;
    const double no3_out_kg = (m.hru_surq_no3(1) - kept_no3) * 10.0;
    EXPECT_NEAR(no3_start + no3_in_2 * (impounding ? 1 : 0) + own_no3_in - no3_out_kg, m.pot_no3(1),
                1e-5 * (no3_start + no3_in_2 + own_no3_in) + 1e-4);
    if (day == 40) {
      EXPECT_EQ(m.pot_volume(1), 0.0f);
      EXPECT_EQ(m.pot_sed(1), 0.0f);
      EXPECT_EQ(m.pot_no3(1), 0.0f);
    }
  }
  EXPECT_TRUE(released);
  EXPECT_TRUE(spilled);
  EXPECT_EQ(m.hru_pothole_index(1), 3);
}

}  // namespace
}  // namespace vorn
