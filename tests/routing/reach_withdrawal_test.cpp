// Reach withdrawals: irrigation diverted from a reach (storage first, then outflow) and the
// month's water use, daily and hourly, never leaving a negative outflow.
#include <gtest/gtest.h>

#include "hydrology/irrigation_source.hpp"
#include "tests/routing/reach_fixture.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn::testing {
namespace {

// HRU 1 (10 ha, so 100 m3 per mm) holds a pothole and draws on reach 1 with a scheduled
// irrigation of 25 mm due today; the reach released 2400 m3 and keeps 1000 m3.
std::unique_ptr<ModelState> irrigated_reach(bool hourly) {
  auto s = reach_basin();
  s->rain_runoff_route_opt = hourly ? 3 : 0;
  s->hru_area_ha(1) = 10.0f;
  s->hru_irr_source(1) = 1;
  s->hru_irr_source_id(1) = kReach;
  s->hru_irr_min_flow(1) = 0.0f;
  s->hru_irr_flow_frac(1) = 1.0f;
  s->hru_irr_max_div(1) = 100.0f;
  s->hru_pothole_hru(1) = 1;
  s->hru_rot_year(1) = 1;
  s->hru_irr_index(1) = 1;
  s->hru_auto_irr_index(1) = 1;
  s->day_of_year = 100;
  s->sched_irr_day(1, 1, 1) = 100;
  s->sched_irr_hu_frac(1, 1, 1) = 300.0f;
  s->sched_irr_amount(1, 1, 1) = 25.0f;
  s->hru_soil_fc(1) = 200.0f;
  s->rch_outflow_m3 = 2400.0f;
  s->rch_storage(kReach) = 1000.0f;
  s->rch_sed_out = 12.0f;
  for (integer h = 1; h <= 24; ++h) {
    s->rch_hr_outflow(h) = 100.0f;
    s->rch_hr_sed_out(h) = 0.5f;
  }
  return s;
}

real hours_sum(const ModelState& s) {
  real sum = 0.0f;
  for (integer h = 1; h <= 24; ++h) sum += s.rch_hr_outflow(h);
  return sum;
}

TEST(IrrRch, TakesTheStorageFirstThenTheOutflow) {
  struct Case {
    const char* what;
    real amount, min_flow, storage_after, outflow_after;
  };
  const Case cases[] = {
      // 2500 m3: the 1000 stored and 1500 of the outflow.
      {"more than the storage", 25.0f, 0.0f, 0.0f, 900.0f},
      // 500 m3 come out of the storage alone: outflow, hours and sediment unchanged.
      {"less than the storage", 5.0f, 0.0f, 500.0f, 2400.0f},
      // The minimum flow leaves (2400 + 1000 - 1728) = 1672 m3 to divert: 16.72 mm.
      {"above a minimum flow", 25.0f, 0.02f, 0.0f, 1728.0f},
      // An outflow below the minimum flow (2700 m3 a day) gives nothing.
      {"below the minimum flow", 25.0f, 0.03125f, 1000.0f, 2400.0f},
  };
  for (bool hourly : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(hourly ? "hourly" : "daily");
      auto s = irrigated_reach(hourly);
      s->sched_irr_amount(1, 1, 1) = c.amount;
      s->hru_irr_min_flow(1) = c.min_flow;
      irrigation_draws(*s);
      irr_rch(*s);
      EXPECT_NEAR(s->rch_storage(kReach), c.storage_after, 1e-3f);
      EXPECT_NEAR(s->rch_outflow_m3, c.outflow_after, 1e-3f);
      const real taken = 3400.0f - c.storage_after - c.outflow_after;
      EXPECT_NEAR(s->pot_volume(1), taken, 1e-3f);
      EXPECT_NEAR(s->rch_irr_withdrawn, taken, 1e-3f);
      EXPECT_EQ(s->hru_irr_index(1), taken > 0.0f ? 2 : 1);
      EXPECT_NEAR(s->rch_sed_out, 12.0f * c.outflow_after / 2400.0f, 1e-5f);
      if (hourly) {
        EXPECT_NEAR(hours_sum(*s), c.outflow_after, 1e-3f);
        for (integer h = 1; h <= 24; ++h) {
          EXPECT_NEAR(s->rch_hr_outflow(h), c.outflow_after / 24.0f, 1e-4f);
          EXPECT_NEAR(s->rch_hr_sed_out(h), 0.5f * c.outflow_after / 2400.0f, 1e-6f);
        }
      }
    }
  }
}

TEST(IrrRch, OutflowEqualToTheMinimumFlowGivesNothing) {
  auto s = irrigated_reach(false);
  s->hru_irr_min_flow(1) = 0.03125f;  // 2700 m3 a day
  s->rch_outflow_m3 = 2700.0f;
  irrigation_draws(*s);
  irr_rch(*s);
  EXPECT_EQ(s->pot_volume(1), 0.0f);
  EXPECT_EQ(s->rch_storage(kReach), 1000.0f);
  EXPECT_EQ(s->hru_irr_index(1), 1);
}

// A minimum flow of 3.4e38 m3/s, 2.9e43 m3 a day, is beyond any outflow: nothing is diverted
// (its day's volume lies beyond single precision).
TEST(IrrRch, MinimumFlowBeyondSinglePrecisionGivesNothing) {
  for (bool hourly : {false, true}) {
    SCOPED_TRACE(hourly ? "hourly" : "daily");
    auto s = irrigated_reach(hourly);
    s->hru_irr_min_flow(1) = 3.4e38f;
    irrigation_draws(*s);
    TrappedFlags flags;
    irr_rch(*s);
    EXPECT_STREQ(flags.raised(), "");
    EXPECT_EQ(s->pot_volume(1), 0.0f);
    EXPECT_EQ(s->rch_storage(kReach), 1000.0f);
    EXPECT_EQ(s->rch_outflow_m3, 2400.0f);
    EXPECT_EQ(s->hru_irr_index(1), 1);
  }
}

TEST(IrrRch, NegativeMinimumFlowOnADryDayTakesOnlyTheStorage) {
  for (bool hourly : {false, true}) {
    SCOPED_TRACE(hourly ? "hourly" : "daily");
    auto s = irrigated_reach(hourly);
    s->rch_outflow_m3 = 0.0f;
    s->rch_hr_outflow.fill(0.0f);
    s->hru_irr_min_flow(1) = -1.0f;
    // 83 ha: the depth 1000 / 830 mm gives back 1000.00006 m3 over the HRU, more than the
    // 1000 m3 the reach holds; the pothole receives what the reach gave.
    s->hru_area_ha(1) = 83.0f;
    irrigation_draws(*s);
    irr_rch(*s);
    EXPECT_EQ(s->rch_outflow_m3, 0.0f);
    EXPECT_EQ(s->rch_storage(kReach), 0.0f);
    EXPECT_EQ(s->pot_volume(1), 1000.0f);
    EXPECT_EQ(s->rch_irr_withdrawn, 1000.0f);
    for (integer h = 1; h <= 24; ++h) EXPECT_EQ(s->rch_hr_outflow(h), 0.0f);
  }
}

TEST(IrrRch, HoursKeepTheirShareOfWhatTheOutflowGave) {
  // Uneven hours (h x 8 m3, 2400 in all) and 1000 m3 stored. A withdrawal of 2200 m3 takes
  // 1200 of the outflow: each hour keeps (2400 - 1200) / 2400 = half. One of 3400 m3 or more
  // takes all of it and leaves every hour exactly empty.
  struct Case {
    real amount_mm, keep, withdrawn;
  };
  for (const Case& c :
       {Case{22.0f, 0.5f, 2200.0f}, Case{34.0f, 0.0f, 3400.0f}, Case{50.0f, 0.0f, 3400.0f}}) {
    SCOPED_TRACE(c.amount_mm);
    auto s = irrigated_reach(true);
    s->sched_irr_amount(1, 1, 1) = c.amount_mm;
    real total = 0.0f;
    for (integer h = 1; h <= 24; ++h) {
      s->rch_hr_outflow(h) = static_cast<real>(h) * 8.0f;
      total += s->rch_hr_outflow(h);
    }
    ASSERT_EQ(total, 2400.0f);
    irrigation_draws(*s);
    irr_rch(*s);
    EXPECT_FLOAT_EQ(s->rch_irr_withdrawn, c.withdrawn);
    EXPECT_FLOAT_EQ(s->pot_volume(1), c.withdrawn);
    EXPECT_NEAR(s->rch_outflow_m3, 2400.0f * c.keep, 1e-3f);
    EXPECT_NEAR(hours_sum(*s), s->rch_outflow_m3, 1e-3f);
    for (integer h = 1; h <= 24; ++h) {
      if (c.keep == 0.0f) {
        EXPECT_EQ(s->rch_hr_outflow(h), 0.0f) << "hour " << h;
      } else {
        EXPECT_FLOAT_EQ(s->rch_hr_outflow(h), static_cast<real>(h) * 8.0f * c.keep) << "hour " << h;
      }
    }
  }
}

TEST(IrrRch, SoilTakesOnlyWhatFitsBelowFieldCapacity) {
  auto s = irrigated_reach(false);
  s->hru_pothole_hru(1) = 0;
  s->sched_irr_amount(1, 1, 1) = 0.0f;  // up to the profile at field capacity
  s->hru_layer_count(1) = 1;
  s->sol_fc_water(1, 1) = 50.0f;
  s->sol_water(1, 1) = 42.0f;
  s->hru_soil_fc(1) = 50.0f;
  irrigation_draws(*s);
  irr_rch(*s);
  // 8 mm fit: 800 m3 from the storage.
  EXPECT_FLOAT_EQ(s->hru_irr_day(1), 8.0f);
  EXPECT_FLOAT_EQ(s->rch_storage(kReach), 200.0f);
  EXPECT_FLOAT_EQ(s->rch_outflow_m3, 2400.0f);
  EXPECT_FLOAT_EQ(s->sol_water(1, 1), 50.0f);
}

TEST(IrrRch, NegativeLargestDiversionIsAVolume) {
  // -0.05 x 10^4 m3 over 100 m3 per mm: at most 5 mm, 500 m3 from the storage.
  auto s = irrigated_reach(false);
  s->hru_irr_max_div(1) = -0.05f;
  irrigation_draws(*s);
  irr_rch(*s);
  EXPECT_FLOAT_EQ(s->pot_volume(1), 500.0f);
  EXPECT_FLOAT_EQ(s->rch_storage(kReach), 500.0f);
}

TEST(Rchuse, WithdrawsTheMonthsWaterUseFromTheOutflow) {
  struct Case {
    const char* what;
    real use, q0, outflow_after, sed_after;
  };
  const Case cases[] = {
      {"part of the flow", 0.1f, 2400.0f, 1400.0f, 12.0f * 1400.0f / 2400.0f},
      {"more than the flow", 0.3f, 2400.0f, 0.0f, 0.0f},
      // At or below 0.01 m3 at entry the sediment is left as it was.
      {"a trickle", 0.3f, 0.01f, 0.0f, 12.0f},
      {"none", 0.0f, 2400.0f, 2400.0f, 12.0f},
      // 10^42 m3 would overflow: the withdrawal takes all of the flow.
      {"1e38, beyond single precision in m3", 1e38f, 2400.0f, 0.0f, 0.0f},
      {"the largest float", 3.4e38f, 2400.0f, 0.0f, 0.0f},
  };
  for (bool hourly : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(hourly ? "hourly" : "daily");
      auto s = irrigated_reach(hourly);
      s->current_month = 7;
      s->sub_wuse_reach(7, kReach) = c.use;
      s->rch_outflow_m3 = c.q0;
      for (integer h = 1; h <= 24; ++h) s->rch_hr_outflow(h) = c.q0 / 24.0f;
      const TrappedFlags flags;
      rchuse(*s);
      EXPECT_STREQ(TrappedFlags::raised(), "");
      EXPECT_NEAR(s->rch_outflow_m3, c.outflow_after, 1e-3f);
      EXPECT_NEAR(s->rch_sed_out, c.sed_after, 1e-5f);
      EXPECT_EQ(s->rch_storage(kReach), 1000.0f);
      EXPECT_NEAR(s->rch_wuse_withdrawn, c.q0 - c.outflow_after, 1e-3f);
      if (hourly) {
        EXPECT_NEAR(hours_sum(*s), c.outflow_after, 1e-3f);
        for (integer h = 1; h <= 24; ++h) EXPECT_GE(s->rch_hr_outflow(h), 0.0f);
      }
    }
  }
}

TEST(Rchuse, LowHoursPassTheirShortfallToTheOthers) {
  // Hours of 10 and 190 m3 lose 50 each: the low ones give 10, the 480 m3 they cannot give
  // come from the 12 high ones (140 each), leaving 100 each; the hours still make the day.
  auto s = irrigated_reach(true);
  s->current_month = 1;
  s->sub_wuse_reach(1, kReach) = 0.12f;
  for (integer h = 1; h <= 24; ++h) {
    s->rch_hr_outflow(h) = h <= 12 ? 10.0f : 190.0f;
    s->rch_hr_sed_out(h) = 0.5f;
  }
  rchuse(*s);
  EXPECT_FLOAT_EQ(s->rch_outflow_m3, 1200.0f);
  for (integer h = 1; h <= 24; ++h) {
    EXPECT_NEAR(s->rch_hr_outflow(h), h <= 12 ? 0.0f : 100.0f, 1e-3f) << "hour " << h;
    // An hour left without outflow carries no sediment.
    EXPECT_FLOAT_EQ(s->rch_hr_sed_out(h), h <= 12 ? 0.0f : 0.25f) << "hour " << h;
  }
}

}  // namespace
}  // namespace vorn::testing
