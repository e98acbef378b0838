// Lag stores of an HRU: what enters a store today and what it held before equals what it
// releases plus what it keeps, for water, sediment, nutrients, bacteria and pesticides; a
// store that receives nothing empties geometrically. Lateral and groundwater sediment.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "hydrology/hydrology.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// HRU 2 of two (HRU 1 must stay untouched), two pesticides in use.
std::unique_ptr<ModelState> lag_state() {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 2;
    d.max_pesticides_used = 2;
  });
  s->current_hru = 2;
  s->pesticide_count = 2;
  return s;
}

// The stores of HRU 1 are all 0 unless a routine wrote to the wrong HRU.
void expect_hru1_untouched(const ModelState& s) {
  for (integer slot = 1; slot <= 12; ++slot) EXPECT_EQ(s.hru_surf_lag(slot, 1), 0.0f) << slot;
  for (integer slot = 1; slot <= 4; ++slot) EXPECT_EQ(s.hru_subsurf_lag(slot, 1), 0.0f) << slot;
  for (integer k = 1; k <= 2; ++k)
    for (integer col = 1; col <= 3; ++col) EXPECT_EQ(s.hru_pst_lag(k, col, 1), 0.0f);
}

// --- surfst_h2o ---------------------------------------------------------------------------

TEST(SurfstH2o, RunoffJoinsTheStoreAndTheReleaseFractionLeaves) {
  struct Case {
    const char* about;
    real store_mm, surq_mm, fraction;
    real released_mm, kept_mm;
  };
  const Case cases[] = {
      {"a quarter of 2 + 6 mm", 2.0f, 6.0f, 0.25f, 2.0f, 6.0f},
      {"no runoff today", 5.0f, 0.0f, 0.2f, 1.0f, 4.0f},
      {"a release fraction of 1", 3.0f, 4.0f, 1.0f, 7.0f, 0.0f},
      {"an empty store", 0.0f, 3.0f, 0.5f, 1.5f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = lag_state();
    s->hru_surf_lag(1, 2) = c.store_mm;
    s->hru_surq(2) = c.surq_mm;
    s->hru_surf_lag_frac(2) = c.fraction;
    surfst_h2o(*s);
    EXPECT_FLOAT_EQ(s->runoff_to_channel, c.released_mm);
    EXPECT_FLOAT_EQ(s->hru_surf_lag(1, 2), c.kept_mm);
    EXPECT_EQ(s->surf_lag_water_start, c.store_mm);
    EXPECT_FLOAT_EQ(c.store_mm + c.surq_mm, s->runoff_to_channel + s->hru_surf_lag(1, 2));
    EXPECT_EQ(s->hru_surq(2), c.surq_mm);  // the generated runoff stays for the erosion
    expect_hru1_untouched(*s);
  }
}

TEST(SurfstH2o, DryStoreIsHeldAtOneMillionthOfAMillimetre) {
  auto s = lag_state();
  s->hru_surf_lag_frac(2) = 0.25f;
  for (int day = 1; day <= 3; ++day) {
    const real before = s->hru_surf_lag(1, 2);
    surfst_h2o(*s);
    EXPECT_EQ(s->surf_lag_water_start, before);
    // 1e-6 x 0.25 a day, far below the 0.0001 mm that starts the peak-rate step.
    EXPECT_FLOAT_EQ(s->runoff_to_channel, 2.5e-7f) << "day " << day;
    EXPECT_FLOAT_EQ(s->hru_surf_lag(1, 2), 7.5e-7f);
  }
}

TEST(SurfstH2o, StoreEmptiesGeometricallyAndClosesOverDays) {
  auto s = lag_state();
  s->hru_surf_lag(1, 2) = 16.0f;
  s->hru_surf_lag_frac(2) = 0.5f;
  // No runoff for five days: releases of 8, 4, 2, 1, 0.5 mm.
  real expected = 8.0f;
  for (int day = 1; day <= 5; ++day) {
    surfst_h2o(*s);
    EXPECT_FLOAT_EQ(s->runoff_to_channel, expected) << "day " << day;
    expected /= 2.0f;
  }
  EXPECT_FLOAT_EQ(s->hru_surf_lag(1, 2), 0.5f);

  // Ten days of runoff: what entered and what was stored leave or stay.
  const real start = s->hru_surf_lag(1, 2);
  double entered = 0.0;
  double released = 0.0;
  for (int day = 1; day <= 10; ++day) {
    s->hru_surq(2) = static_cast<real>(day % 3) * 4.5f;
    entered += s->hru_surq(2);
    surfst_h2o(*s);
    released += s->runoff_to_channel;
  }
  EXPECT_NEAR(start + entered, released + s->hru_surf_lag(1, 2), 1e-5);
}

// --- surfstor -----------------------------------------------------------------------------

// The day's value of slot 2 to 12 of the surface store, in the slot order.
real& carried(ModelState& s, integer slot) {
  const integer j = s.current_hru;
  switch (slot) {
    case 2: return s.hru_sed_yield(j);
    case 3: return s.hru_sed_orgn(j);
    case 4: return s.hru_sed_orgp(j);
    case 5: return s.hru_surq_no3(j);
    case 6: return s.hru_surq_solp(j);
    case 7: return s.hru_sed_stable_minp(j);
    case 8: return s.hru_sed_active_minp(j);
    case 9: return s.bact_lp_surq_day;
    case 10: return s.bact_p_surq_day;
    case 11: return s.bact_lp_sed_day;
    default: return s.bact_p_sed_day;
  }
}

TEST(Surfstor, EveryLoadJoinsItsStoreAndLeavesAtTheRunoffFraction) {
  auto s = lag_state();
  s->hru_surf_lag_frac(2) = 0.4f;
  s->hru_has_pesticide(2) = 1;
  for (integer slot = 2; slot <= 12; ++slot) {
    // Distinct amounts of each quantity: a store of slot x 1.5, a day's load of slot x 3.5
    // (bacteria counts in the hundreds of thousands).
    const real scale = slot >= 9 ? 1e5f : 1.0f;
    s->hru_surf_lag(slot, 2) = 1.5f * static_cast<real>(slot) * scale;
    carried(*s, slot) = 3.5f * static_cast<real>(slot) * scale;
  }
  s->hru_pst_lag(1, 1, 2) = 0.2f;
  s->hru_solpst_surq(1, 2) = 0.3f;
  s->hru_pst_lag(1, 2, 2) = 0.05f;
  s->hru_sorpst_sed(1, 2) = 0.45f;
  s->hru_pst_lag(2, 1, 2) = 1.0f;
  s->hru_solpst_surq(2, 2) = 0.0f;
  s->hru_pst_lag(2, 2, 2) = 0.0f;
  s->hru_sorpst_sed(2, 2) = 2.0f;
  s->hru_surf_lag(1, 2) = 9.0f;  // the water slot is surfst_h2o's

  surfstor(*s);
  for (integer slot = 2; slot <= 12; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    // 5 x slot (x scale) in the store: 2 x slot leaves, 3 x slot stays.
    const real scale = slot >= 9 ? 1e5f : 1.0f;
    EXPECT_FLOAT_EQ(carried(*s, slot), 2.0f * static_cast<real>(slot) * scale);
    EXPECT_FLOAT_EQ(s->hru_surf_lag(slot, 2), 3.0f * static_cast<real>(slot) * scale);
  }
  EXPECT_FLOAT_EQ(s->hru_solpst_surq(1, 2), 0.2f);
  EXPECT_FLOAT_EQ(s->hru_pst_lag(1, 1, 2), 0.3f);
  EXPECT_FLOAT_EQ(s->hru_sorpst_sed(1, 2), 0.2f);
  EXPECT_FLOAT_EQ(s->hru_pst_lag(1, 2, 2), 0.3f);
  EXPECT_FLOAT_EQ(s->hru_solpst_surq(2, 2), 0.4f);
  EXPECT_FLOAT_EQ(s->hru_pst_lag(2, 1, 2), 0.6f);
  EXPECT_FLOAT_EQ(s->hru_sorpst_sed(2, 2), 0.8f);
  EXPECT_FLOAT_EQ(s->hru_pst_lag(2, 2, 2), 1.2f);
  EXPECT_EQ(s->hru_surf_lag(1, 2), 9.0f);
  expect_hru1_untouched(*s);
}

TEST(Surfstor, LoadsCloseOverDaysAndEmptyGeometrically) {
  auto s = lag_state();
  s->hru_surf_lag_frac(2) = 0.3f;
  s->hru_has_pesticide(2) = 1;
  double entered[13] = {};
  double released[13] = {};
  double pst_in = 0.0, pst_out = 0.0;
  for (int day = 1; day <= 8; ++day) {
    for (integer slot = 2; slot <= 12; ++slot) {
      carried(*s, slot) = static_cast<real>((day + slot) % 4) * 0.75f + 0.01f;
      entered[slot] += carried(*s, slot);
    }
    s->hru_sorpst_sed(2, 2) = static_cast<real>(day % 2) * 0.125f;
    pst_in += s->hru_sorpst_sed(2, 2);
    surfstor(*s);
    for (integer slot = 2; slot <= 12; ++slot) released[slot] += carried(*s, slot);
    pst_out += s->hru_sorpst_sed(2, 2);
  }
  for (integer slot = 2; slot <= 12; ++slot)
    EXPECT_NEAR(entered[slot], released[slot] + s->hru_surf_lag(slot, 2), 1e-5) << slot;
  EXPECT_NEAR(pst_in, pst_out + s->hru_pst_lag(2, 2, 2), 1e-6);

  // Nothing more arrives: each day 0.3 of the store leaves, 0.7 stays.
  const real sediment_store = s->hru_surf_lag(2, 2);
  real expected_store = sediment_store;
  for (int day = 1; day <= 4; ++day) {
    for (integer slot = 2; slot <= 12; ++slot) carried(*s, slot) = 0.0f;
    surfstor(*s);
    EXPECT_NEAR(carried(*s, 2), 0.3f * expected_store, 1e-6f * expected_store) << "day " << day;
    expected_store *= 0.7f;
    EXPECT_NEAR(s->hru_surf_lag(2, 2), expected_store, 1e-6f * expected_store);
  }
}

TEST(Surfstor, FloorsOfTheStores) {
  auto s = lag_state();
  s->hru_surf_lag_frac(2) = 0.4f;
  s->hru_has_pesticide(2) = 1;
  // Loads never quite run dry (1e-6); pesticide stores below 1e-10 after the day's addition
  // are cleared.
  s->hru_pst_lag(1, 1, 2) = 5e-11f;
  s->hru_pst_lag(1, 2, 2) = 3e-11f;
  s->hru_sorpst_sed(1, 2) = 1e-11f;
  s->hru_pst_lag(2, 1, 2) = 2e-10f;
  surfstor(*s);
  for (integer slot = 2; slot <= 12; ++slot) {
    EXPECT_FLOAT_EQ(carried(*s, slot), 4e-7f) << slot;
    EXPECT_FLOAT_EQ(s->hru_surf_lag(slot, 2), 6e-7f) << slot;
  }
  EXPECT_EQ(s->hru_pst_lag(1, 1, 2), 0.0f);
  EXPECT_EQ(s->hru_solpst_surq(1, 2), 0.0f);
  EXPECT_EQ(s->hru_pst_lag(1, 2, 2), 0.0f);
  EXPECT_EQ(s->hru_sorpst_sed(1, 2), 0.0f);
  EXPECT_FLOAT_EQ(s->hru_solpst_surq(2, 2), 8e-11f);
  EXPECT_FLOAT_EQ(s->hru_pst_lag(2, 1, 2), 1.2e-10f);
}

// Each slot is its own store: floored or not, whatever its neighbours hold, on one day.
TEST(Surfstor, EachSlotFloorsAndReleasesOnItsOwn) {
  struct Case {
    integer slot;
    real store, amount;   // yesterday's store and the day's load
    real released, kept;  // at a release fraction of one half
  };
  const Case cases[] = {
      {2, 1.0f, 3.0f, 2.0f, 2.0f},       {3, 0.0f, 0.0f, 5e-7f, 5e-7f},  // empty: held at 1e-6
      {4, 2.0f, -2.5f, 5e-7f, 5e-7f},  // a negative sum is held at 1e-6 too
      {5, 0.25f, 0.75f, 0.5f, 0.5f},     {6, 6.0f, 2.0f, 4.0f, 4.0f},
      {7, -1.0f, 0.0f, 5e-7f, 5e-7f},    {8, 10.0f, 10.0f, 10.0f, 10.0f},
      {9, 3.0f, 1.0f, 2.0f, 2.0f},       {10, 0.0f, 5e-7f, 5e-7f, 5e-7f},  // just below the floor
      {11, 100.0f, 28.0f, 64.0f, 64.0f}, {12, 0.5f, 0.5f, 0.5f, 0.5f},
  };
  auto s = lag_state();
  s->hru_surf_lag_frac(2) = 0.5f;
  s->hru_surf_lag(1, 2) = 9.0f;
  for (const Case& c : cases) {
    s->hru_surf_lag(c.slot, 2) = c.store;
    carried(*s, c.slot) = c.amount;
  }
  surfstor(*s);
  for (const Case& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot));
    EXPECT_FLOAT_EQ(carried(*s, c.slot), c.released);
    EXPECT_FLOAT_EQ(s->hru_surf_lag(c.slot, 2), c.kept);
  }
  EXPECT_EQ(s->hru_surf_lag(1, 2), 9.0f);
}

TEST(Surfstor, PesticidesOnlyOnAnHruThatSimulatesThem) {
  auto s = lag_state();
  s->hru_surf_lag_frac(2) = 0.5f;
  s->hru_has_pesticide(2) = 0;
  s->hru_solpst_surq(1, 2) = 0.8f;
  s->hru_pst_lag(1, 1, 2) = 2.0f;
  s->hru_sed_yield(2) = 4.0f;
  surfstor(*s);
  EXPECT_EQ(s->hru_solpst_surq(1, 2), 0.8f);
  EXPECT_EQ(s->hru_pst_lag(1, 1, 2), 2.0f);
  EXPECT_FLOAT_EQ(s->hru_sed_yield(2), 2.0f);
}

// --- latsed -------------------------------------------------------------------------------

TEST(Latsed, SedimentOfLateralAndGroundwaterFlow) {
  struct Case {
    const char* about;
    real sediment_t, latq_mm, gwq_mm, area_km2, conc_stored, expected_t;
  };
  const Case cases[] = {
      // 1 mm over 1 km2 at 1 mg/l (stored 0.001): 0.001 t.
      {"the unit", 0.0f, 1.0f, 0.0f, 1.0f, 0.001f, 0.001f},
      // (2 + 3) mm x 4 km2 x 50 mg/l: 1 t on 2.5 t.
      {"lateral and groundwater flow", 2.5f, 2.0f, 3.0f, 4.0f, 0.05f, 3.5f},
      {"no concentration", 2.5f, 2.0f, 3.0f, 4.0f, 0.0f, 2.5f},
      {"a negative yield, no concentration", -1.0f, 2.0f, 3.0f, 4.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = lag_state();
    s->hru_sed_yield(2) = c.sediment_t;
    s->hru_latq(2) = c.latq_mm;
    s->hru_gwq(2) = c.gwq_mm;
    s->hru_area_km2(2) = c.area_km2;
    s->hru_lat_sed_conc(2) = c.conc_stored;
    latsed(*s);
    EXPECT_FLOAT_EQ(s->hru_sed_yield(2), c.expected_t);
    EXPECT_EQ(s->hru_latq(2), c.latq_mm);
    EXPECT_EQ(s->hru_gwq(2), c.gwq_mm);
  }
}

// The pesticide store has a column per routine: surfstor moves only the runoff and sediment
// columns, substor only the lateral-flow column, each for every pesticide of its own HRU.
TEST(Lag, EachRoutineMovesOnlyItsOwnPesticideColumns) {
  auto s = lag_state();
  s->hru_surf_lag_frac(2) = 0.5f;
  s->hru_lat_ttime(2) = 0.25f;
  s->hru_has_pesticide(2) = 1;
  for (integer k = 1; k <= 2; ++k)
    for (integer col = 1; col <= 3; ++col)
      s->hru_pst_lag(k, col, 2) = static_cast<real>(10 * k + col);  // 11, 12, 13, 21, 22, 23
  surfstor(*s);
  // Nothing entered: half of each runoff and sediment store leaves, the lateral stays.
  for (integer k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(s->hru_solpst_surq(k, 2), 0.5f * static_cast<real>(10 * k + 1));
    EXPECT_EQ(s->hru_sorpst_sed(k, 2), 0.5f * static_cast<real>(10 * k + 2));
    EXPECT_EQ(s->hru_pst_lag(k, 1, 2), 0.5f * static_cast<real>(10 * k + 1));
    EXPECT_EQ(s->hru_pst_lag(k, 2, 2), 0.5f * static_cast<real>(10 * k + 2));
    EXPECT_EQ(s->hru_pst_lag(k, 3, 2), static_cast<real>(10 * k + 3));
  }
  substor(*s);
  // A quarter of each lateral store leaves (13 and 23 kg/ha); the other columns stay.
  EXPECT_EQ(s->pst_latq_day(1), 3.25f);
  EXPECT_EQ(s->pst_latq_day(2), 5.75f);
  for (integer k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(s->hru_pst_lag(k, 1, 2), 0.5f * static_cast<real>(10 * k + 1));
    EXPECT_EQ(s->hru_pst_lag(k, 2, 2), 0.5f * static_cast<real>(10 * k + 2));
    EXPECT_EQ(s->hru_pst_lag(k, 3, 2), 0.75f * static_cast<real>(10 * k + 3));
  }
  expect_hru1_untouched(*s);
}

// --- substor ------------------------------------------------------------------------------

TEST(Substor, LateralNitrateAndTileFlowJoinTheirStoresAndLeaveAtTheirFractions) {
  auto s = lag_state();
  s->hru_lat_ttime(2) = 0.3f;
  s->hru_tile_lag_frac(2) = 0.5f;
  s->hru_has_pesticide(2) = 1;
  s->hru_subsurf_lag(1, 2) = 4.0f;
  s->hru_latq(2) = 6.0f;
  s->hru_subsurf_lag(2, 2) = 1.0f;
  s->hru_lat_no3(2) = 1.5f;
  s->hru_subsurf_lag(3, 2) = 2.0f;
  s->tile_flow_day = 2.0f;
  s->hru_pst_lag(1, 3, 2) = 0.5f;
  s->pst_latq_day(1) = 0.5f;
  s->hru_pst_lag(2, 3, 2) = 0.0f;
  s->pst_latq_day(2) = 0.02f;

  substor(*s);
  EXPECT_EQ(s->lat_lag_water_start, 4.0f);
  // Lateral flow: 0.3 of 10 mm; nitrate 0.3 of 2.5 kg/ha; tile flow 0.5 of 4 mm.
  EXPECT_FLOAT_EQ(s->hru_latq(2), 3.0f);
  EXPECT_FLOAT_EQ(s->hru_subsurf_lag(1, 2), 7.0f);
  EXPECT_FLOAT_EQ(s->hru_lat_no3(2), 0.75f);
  EXPECT_FLOAT_EQ(s->hru_subsurf_lag(2, 2), 1.75f);
  EXPECT_FLOAT_EQ(s->tile_flow_day, 2.0f);
  EXPECT_FLOAT_EQ(s->hru_subsurf_lag(3, 2), 2.0f);
  EXPECT_EQ(s->hru_subsurf_lag(4, 2), 0.0f);
  // Lateral-flow pesticide at the lateral fraction: 0.3 of 1 and of 0.02 kg/ha.
  EXPECT_FLOAT_EQ(s->pst_latq_day(1), 0.3f);
  EXPECT_FLOAT_EQ(s->hru_pst_lag(1, 3, 2), 0.7f);
  EXPECT_FLOAT_EQ(s->pst_latq_day(2), 0.006f);
  EXPECT_FLOAT_EQ(s->hru_pst_lag(2, 3, 2), 0.014f);
  expect_hru1_untouched(*s);
}

TEST(Substor, StoresCloseOverDaysAndEmptyGeometrically) {
  auto s = lag_state();
  s->hru_lat_ttime(2) = 0.25f;
  s->hru_tile_lag_frac(2) = 0.6f;
  s->hru_has_pesticide(2) = 1;
  double in[4] = {}, out[4] = {};
  double pst_in = 0.0, pst_out = 0.0;
  for (int day = 1; day <= 9; ++day) {
    s->hru_latq(2) = static_cast<real>(day % 4) * 1.25f;
    s->hru_lat_no3(2) = static_cast<real>(day % 3) * 0.2f;
    s->tile_flow_day = static_cast<real>(day % 2) * 3.0f;
    s->pst_latq_day(1) = static_cast<real>(day % 5) * 0.01f;
    in[1] += s->hru_latq(2);
    in[2] += s->hru_lat_no3(2);
    in[3] += s->tile_flow_day;
    pst_in += s->pst_latq_day(1);
    substor(*s);
    out[1] += s->hru_latq(2);
    out[2] += s->hru_lat_no3(2);
    out[3] += s->tile_flow_day;
    pst_out += s->pst_latq_day(1);
  }
  for (integer slot = 1; slot <= 3; ++slot)
    EXPECT_NEAR(in[slot], out[slot] + s->hru_subsurf_lag(slot, 2), 1e-5) << slot;
  EXPECT_NEAR(pst_in, pst_out + s->hru_pst_lag(1, 3, 2), 1e-6);

  // No more inflow: a quarter of the lateral store leaves each day, 0.6 of the tile store.
  real lateral = s->hru_subsurf_lag(1, 2);
  real tile = s->hru_subsurf_lag(3, 2);
  for (int day = 1; day <= 4; ++day) {
    s->hru_latq(2) = 0.0f;
    s->hru_lat_no3(2) = 0.0f;
    s->tile_flow_day = 0.0f;
    s->pst_latq_day(1) = 0.0f;
    substor(*s);
    EXPECT_NEAR(s->hru_latq(2), 0.25f * lateral, 1e-6f * lateral) << "day " << day;
    EXPECT_NEAR(s->tile_flow_day, 0.6f * tile, 1e-6f * tile) << "day " << day;
    lateral *= 0.75f;
    tile *= 0.4f;
    EXPECT_NEAR(s->hru_subsurf_lag(1, 2), lateral, 1e-6f * lateral);
    EXPECT_NEAR(s->hru_subsurf_lag(3, 2), tile, 1e-6f * tile);
  }
}

TEST(Substor, AmountsBelowOneMillionth) {
  struct Case {
    const char* about;
    real store_mm, latq_mm, fraction;
    real released_mm, kept_mm;
  };
  const Case cases[] = {
      // 0.3 x 3e-6 = 9e-7 mm: too little to release; the store keeps it.
      {"a release below 1e-6 stays in the store", 1e-6f, 2e-6f, 0.3f, 0.0f, 3e-6f},
      // A store below 1e-6 after the day's flow is emptied.
      {"a store below 1e-6 is emptied", 4e-7f, 5e-7f, 0.3f, 0.0f, 0.0f},
      {"no lateral travel", 2.0f, 1.0f, 0.0f, 0.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = lag_state();
    s->hru_lat_ttime(2) = c.fraction;
    s->hru_subsurf_lag(1, 2) = c.store_mm;
    s->hru_latq(2) = c.latq_mm;
    substor(*s);
    EXPECT_EQ(s->hru_latq(2), c.released_mm);
    EXPECT_FLOAT_EQ(s->hru_subsurf_lag(1, 2), c.kept_mm);
  }
}

TEST(Substor, LateralPesticideStore) {
  struct Case {
    const char* about;
    integer has_pesticide;
    real store, day, expected_released, expected_kept;
  };
  const Case cases[] = {
      // A store below 1e-6 is cleared before the day's pesticide joins it.
      {"a store of 5e-7 cleared", 1, 5e-7f, 1e-3f, 5e-4f, 5e-4f},
      // No floor on the release.
      {"a tiny release", 1, 0.0f, 1e-6f, 5e-7f, 5e-7f},
      {"no pesticide on the HRU", 0, 0.2f, 0.1f, 0.1f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = lag_state();
    s->hru_lat_ttime(2) = 0.5f;
    s->hru_has_pesticide(2) = c.has_pesticide;
    s->hru_pst_lag(1, 3, 2) = c.store;
    s->pst_latq_day(1) = c.day;
    substor(*s);
    EXPECT_FLOAT_EQ(s->pst_latq_day(1), c.expected_released);
    EXPECT_FLOAT_EQ(s->hru_pst_lag(1, 3, 2), c.expected_kept);
  }
}

}  // namespace
}  // namespace vorn
