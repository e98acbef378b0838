// The basin budgets closed at the end of a pass: the residual of each (start + inputs -
// outputs - end) replaces its start value, worked out here by hand.
#include <gtest/gtest.h>

#include <memory>

#include "output/output.hpp"
#include "state/model_state.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

class Finalbal : public ::testing::Test {
 protected:
  Finalbal() {
    s_ = testing::sized_state([](Dimensions& d) {
      d.max_hrus = 2;
      d.max_reservoirs = 2;
    });
    ModelState& s = *s_;
    s.hru_count = 2;
    s.reservoir_count = 2;
    s.bsn_area_ha = 100.0f;
    s.hru_area_frac(1) = 0.25f;
    s.hru_area_frac(2) = 0.75f;
  }

  // A soil-water budget that closes: start 100 mm, precipitation 800, runoff 100, lateral
  // flow 50, ET 500, percolation 100, end 150.
  void closed_soil_water() {
    ModelState& s = *s_;
    s.bsn_sw_balance = 100.0f;
    s.out_bsn_aa(1) = 800.0f;
    s.out_bsn_aa(3) = 100.0f;
    s.out_bsn_aa(4) = 50.0f;
    s.out_bsn_aa(7) = 500.0f;
    s.out_bsn_aa(5) = 100.0f;
    s.out_bsn_day(35) = 150.0f;
  }

  std::unique_ptr<ModelState> s_;
};

TEST_F(Finalbal, SoilWaterThatBalancesLeavesZero) {
  closed_soil_water();
  finalbal(*s_);
  EXPECT_EQ(s_->bsn_sw_balance, 0.0f);
}

TEST_F(Finalbal, SoilWaterResidualWithSnowIrrigationAndTransmissionLosses) {
  ModelState& s = *s_;
  closed_soil_water();
  s.bsn_snow_init = 20.0f;
  // End snow 8 and 4 mm: 0.25 x 8 + 0.75 x 4 = 5 mm over the basin.
  s.hru_snow_water(1) = 8.0f;
  s.hru_snow_water(2) = 4.0f;
  // 40 mm on HRU 1 from a source (10 mm over the basin); HRU 2's 100 mm have source 0 and
  // stay out of the budget.
  s.hru_irr_source(1) = 1;
  s.out_hru_irr_aa(1) = 40.0f;
  s.hru_irr_source(2) = 0;
  s.out_hru_irr_aa(2) = 100.0f;
  s.out_bsn_aa(38) = 10.0f;
  finalbal(s);
  // 100 + 20 - 5 + 800 - 100 - 50 - 500 - 100 - 150 + 10 + 10
  EXPECT_EQ(s.bsn_sw_balance, 35.0f);
}

TEST_F(Finalbal, PondBudgetResidual) {
  ModelState& s = *s_;
  closed_soil_water();
  s.bsn_pnd_area_ha = 10.0f;
  s.bsn_pnd_vol_init = 1000.0f;  // m3
  s.bsn_pnd_sed_init = 2.0f;     // t
  // Evaporation 50, seepage 30, rain 20, inflow 500, outflow 340 m3; sediment in 0.5, out
  // 0.3, settled 0.2 t.
  const float flows[] = {50.0f, 30.0f, 20.0f, 500.0f, 340.0f};
  for (integer k = 0; k < 5; ++k) s.out_bsn_aa(19 + k) = flows[k];
  s.out_bsn_aa(13) = 0.5f;
  s.out_bsn_aa(14) = 0.3f;
  s.out_bsn_aa(15) = 0.2f;
  // End: 400 + 500 = 900 m3 holding 0.4 + 1.0 = 1.4 t.
  s.pnd_volume(1) = 400.0f;
  s.pnd_volume(2) = 500.0f;
  s.pnd_sed_conc(1) = 0.001f;
  s.pnd_sed_conc(2) = 0.002f;
  finalbal(s);
  testing::expect_values({
      // 1000 - 50 - 30 + 500 + 20 - 340 - 900 = 200 m3; x 0.1 / 10 ha
      {"pond water, mm", s.bsn_pnd_vol_init, 2.0},
      // 2 + 0.5 - 0.3 - 0.2 - 1.4 = 0.6 t over 10 ha
      {"pond sediment, t/ha", s.bsn_pnd_sed_init, 0.06},
      {"soil water", s.bsn_sw_balance, 0.0},
  });
  // No fluxes and an unchanged store: nothing left; 100 m3 lost: 1 mm.
  for (const float end : {1000.0f, 900.0f}) {
    s.out_bsn_aa.fill(0.0f);
    s.pnd_volume(1) = end;
    s.pnd_volume(2) = 0.0f;
    s.bsn_pnd_vol_init = 1000.0f;
    finalbal(s);
    EXPECT_FLOAT_EQ(s.bsn_pnd_vol_init, (1000.0f - end) * 0.1f / 10.0f) << end;
  }
}

TEST_F(Finalbal, ReservoirBudgetResidualWithoutSettling) {
  ModelState& s = *s_;
  s.bsn_res_check_area = 200.0f;  // 2 reservoirs x 100 ha
  s.bsn_res_vol_init = 6000.0f;
  s.bsn_res_sed_init = 0.1f;
  // Slots 17-21: evaporation, seepage, rain, inflow, outflow (m3); 3 and 4: sediment in and
  // out (t).
  const float r1[] = {100.0f, 50.0f, 30.0f, 10000.0f, 9000.0f};
  const float r2[] = {20.0f, 10.0f, 10.0f, 1000.0f, 900.0f};
  for (integer k = 0; k < 5; ++k) {
    s.out_res_aa(17 + k, 1) = r1[k];
    s.out_res_aa(17 + k, 2) = r2[k];
  }
  s.out_res_aa(3, 1) = 5.0f;
  s.out_res_aa(4, 1) = 2.0f;
  s.out_res_aa(3, 2) = 1.0f;
  s.out_res_aa(4, 2) = 0.5f;
  // Pond sediment settled is no part of the reservoir budget.
  s.out_bsn_aa(15) = 100.0f;
  s.res_volume(1) = 5000.0f;
  s.res_volume(2) = 2000.0f;
  s.res_sed_conc(1) = 0.0001f;
  s.res_sed_conc(2) = 0.0005f;
  finalbal(s);
  testing::expect_values({
      // 6000 - 120 - 60 + 11000 + 40 - 9900 - 7000 = -40 m3; x 0.1 / 200 ha
      {"reservoir water, mm", s.bsn_res_vol_init, -0.02},
      // 0.1 + 6 - 2.5 - 0 - (0.5 + 1.0) = 2.1 t over 200 ha
      {"reservoir sediment, t/ha", s.bsn_res_sed_init, 0.0105},
  });
}

// Without ponds or reservoirs (an area of 0.0001 ha or less) the stores keep their start
// values; only the soil water is closed.
TEST_F(Finalbal, StoresWithoutAreaKeepTheirStartValues) {
  for (const float area : {0.0f, 0.0001f}) {
    SCOPED_TRACE(area);
    ModelState& s = *s_;
    closed_soil_water();
    s.bsn_pnd_area_ha = area;
    s.bsn_res_check_area = area;
    s.bsn_pnd_vol_init = 1000.0f;
    s.bsn_pnd_sed_init = 3.0f;
    s.bsn_res_vol_init = 5000.0f;
    s.bsn_res_sed_init = 4.0f;
    s.out_res_aa(20, 1) = 700.0f;
    s.out_bsn_aa(22) = 300.0f;
    s.out_bsn_aa(1) = 900.0f;  // 100 mm more rain than the soil shows
    finalbal(s);
    EXPECT_EQ(s.bsn_sw_balance, 100.0f);
    EXPECT_EQ(s.bsn_pnd_vol_init, 1000.0f);
    EXPECT_EQ(s.bsn_pnd_sed_init, 3.0f);
    EXPECT_EQ(s.bsn_res_vol_init, 5000.0f);
    EXPECT_EQ(s.bsn_res_sed_init, 4.0f);
  }
}

}  // namespace
}  // namespace vorn
