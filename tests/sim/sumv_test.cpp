// The daily sums of an HRU: monthly HRU and impoundment sums, the basin record of the day or
// the forecast-period balance, and the pesticide loads; which of them a day adds to.
#include "sim/sumv.hpp"

#include <gtest/gtest.h>

#include "tests/sim/subbasin_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::expect_values;

// Two HRUs of 250 and 750 ha (shares 0.25 and 0.75) with 4 and 8 mm of rain, 1 and 2 t of
// sediment and a water-stress factor of 0.25 on the first.
std::unique_ptr<ModelState> rainy_basin() {
  auto s = testing::subbasin_basin({{{250.0f, 750.0f}}});
  s->hru_precip(1) = 4.0f;
  s->hru_precip(2) = 8.0f;
  s->hru_sed_yield(1) = 1.0f;
  s->hru_sed_yield(2) = 2.0f;
  s->hru_stress_water.fill(1.0f);
  s->hru_stress_temp.fill(1.0f);
  s->hru_stress_n.fill(1.0f);
  s->hru_stress_p.fill(1.0f);
  s->hru_stress_water(1) = 0.25f;
  return s;
}

void sum_both(ModelState& s) {
  for (integer j = 1; j <= 2; ++j) {
    s.current_hru = j;
    sumv(s);
  }
}

TEST(Sumv, BasinDayIsTheAreaWeightedMeanOfItsHrus) {
  auto s = rainy_basin();
  sum_both(*s);
  // 0.25 x 4 + 0.75 x 8 mm; sediment summed in t.
  expect_values({{"precipitation", s->out_bsn_day(1), 7.0},
                 {"sediment", s->out_bsn_day(12), 3.0},
                 {"HRU 1 month precipitation", s->out_hru_mon(1, 1), 4.0},
                 {"HRU 1 sediment t/ha", s->out_hru_mon(14, 1), 1.0 / 250.0},
                 {"HRU 1 water-stress days", s->out_hru_mon(31, 1), 0.75},
                 {"HRU 2 water-stress days", s->out_hru_mon(31, 2), 0.0},
                 {"HRU 1 temperature-stress days", s->out_hru_mon(32, 1), 0.0}});
  for (real v : {s->out_run_summary(1), s->out_run_summary(12)}) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(s->forecast_day_count, 0);
}

TEST(Sumv, ForecastDaysGoToTheRunSummaryOnEveryPass) {
  for (integer run : {1, 2, 3}) {
    SCOPED_TRACE(run);
    auto s = rainy_basin();
    s->current_run = run;
    s->forecast_active = 1;
    sum_both(*s);
    sum_both(*s);  // a second day
    expect_values({{"precipitation", s->out_run_summary(1), 14.0},
                   {"HRU month precipitation", s->out_hru_mon(1, 2), 16.0}});
    // One day counted per day, on HRU 1.
    EXPECT_EQ(s->forecast_day_count, 2);
    EXPECT_EQ(s->out_bsn_day(1), 0.0f);
  }
}

TEST(Sumv, LaterPassBeforeTheForecastAddsNoBasinSum) {
  auto s = rainy_basin();
  s->current_run = 2;
  sum_both(*s);
  EXPECT_EQ(s->out_bsn_day(1), 0.0f);
  EXPECT_EQ(s->out_run_summary(1), 0.0f);
  expect_values({{"HRU month precipitation", s->out_hru_mon(1, 1), 4.0}});
}

TEST(Sumv, ImpoundmentSumsInMillimetresAndTonsPerHectare) {
  auto s = testing::subbasin_basin({{{2.0f}}});
  s->current_hru = 1;
  s->pnd_evap_day = 100.0f;      // m3 over 2 ha: 5 mm
  s->pnd_sed_in_day = 3.0f;      // t over 2 ha
  s->wet_outflow_day = 40.0f;    // m3: 2 mm
  s->pot_evap_day = 1.5f;        // already mm
  s->hru_pot_inflow(1) = 60.0f;  // m3: 3 mm
  sumv(*s);
  expect_values({{"pond evaporation", s->out_impnd_mon(1, 1), 5.0},
                 {"pond sediment in", s->out_impnd_mon(5, 1), 1.5},
                 {"wetland outflow", s->out_impnd_mon(13, 1), 2.0},
                 {"pothole evaporation", s->out_impnd_mon(16, 1), 1.5},
                 {"pothole inflow", s->out_impnd_mon(19, 1), 3.0}});
}

// The HRU's pesticide loads are the day's whether or not the year counts: the subbasin record
// routes them. The basin sums wait for the end of the skip years.
TEST(Sumv, PesticideLoadsEveryDayBasinSumsAfterTheSkipYears) {
  for (integer year : {1, 2}) {
    SCOPED_TRACE(year);
    auto s = testing::subbasin_basin({{{2.0f, 18.0f}}});
    s->bsn_area_ha = 20.0f;
    s->hru_area_frac(1) = 0.1f;
    s->year_index = year;
    s->hru_has_pesticide(1) = 1;
    s->hru_solpst_surq(1, 1) = 0.001f;
    s->hru_sorpst_sed(1, 1) = 0.002f;
    s->pst_latq_day(1) = 0.0005f;
    s->pst_perc_day(1) = 0.004f;
    s->current_hru = 1;
    sumv(*s);
    expect_values({{"soluble mg", s->out_hru_pest_day(1, 1, 1), 2000.0},
                   {"sorbed mg", s->out_hru_pest_day(1, 2, 1), 4000.0},
                   {"lateral mg", s->out_hru_pest_day(1, 4, 1), 1000.0}});
    EXPECT_EQ(s->out_hru_pest_day(1, 3, 1), 0.0f);
    const bool counts = year == 2;
    expect_values({{"basin soluble mg/ha", s->out_bsn_pest_day(1, 1), counts ? 100.0 : 0.0},
                   {"basin sorbed mg/ha", s->out_bsn_pest_day(1, 2), counts ? 200.0 : 0.0},
                   {"basin leached kg/ha", s->out_bsn_pest_day(1, 3), counts ? 0.0004 : 0.0},
                   {"basin lateral kg/ha", s->out_bsn_pest_day(1, 4), counts ? 0.00005 : 0.0}});
  }
}

TEST(Sumv, HruWithoutSimulatedPesticideHasNoLoads) {
  for (integer flag : {0, 2}) {
    auto s = testing::subbasin_basin({{{2.0f}}});
    s->hru_has_pesticide(1) = flag;
    s->hru_solpst_surq(1, 1) = 0.001f;
    s->current_hru = 1;
    sumv(*s);
    EXPECT_EQ(s->out_hru_pest_day(1, 1, 1), 0.0f);
    EXPECT_EQ(s->out_bsn_pest_day(1, 1), 0.0f);
  }
}

// In the last skip year nothing is summed, even on a forecast day.
TEST(Sumv, SkipYearAddsToNoAccumulator) {
  auto s = rainy_basin();
  s->year_index = s->skip_years;
  s->forecast_active = 1;
  sum_both(*s);
  s->forecast_active = 0;
  sum_both(*s);
  EXPECT_EQ(s->forecast_day_count, 0);
  for (integer slot = 1; slot <= 112; ++slot) EXPECT_EQ(s->out_bsn_day(slot), 0.0f) << slot;
  for (integer slot = 1; slot <= 24; ++slot) EXPECT_EQ(s->out_run_summary(slot), 0.0f) << slot;
  for (integer j = 1; j <= 2; ++j)
    for (integer slot = 1; slot <= 70; ++slot) {
      EXPECT_EQ(s->out_hru_mon(slot, j), 0.0f) << slot;
      if (slot <= 40) EXPECT_EQ(s->out_impnd_mon(slot, j), 0.0f) << slot;
    }
}

}  // namespace
}  // namespace vorn
