// The daily sums of an HRU: monthly HRU and impoundment sums, the basin record of the day or
// the forecast-period balance, and the pesticide loads; which of them a day adds to.
#include "sim/sumv.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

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

// The second-output pass writes output2.std as the first writes output.std, from the same
// basin sums: 0.25 x 4 + 0.75 x 8 = 7 mm of rain, 1 + 2 t of sediment.
TEST(Sumv, SecondOutputPassAddsTheBasinSumsAsTheFirst) {
  auto s = rainy_basin();
  s->second_output_flag = 1;
  s->current_run = 2;
  sum_both(*s);
  expect_values({{"precipitation", s->out_bsn_day(1), 7.0}, {"sediment", s->out_bsn_day(12), 3.0}});
  EXPECT_EQ(s->out_run_summary(1), 0.0f);
  EXPECT_EQ(s->forecast_day_count, 0);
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
    // Yesterday's records: the day's reset leaves them, the day's loads replace them.
    for (integer slot : {1, 2, 4}) s->out_hru_pest_day(1, slot, 1) = 5.0f;
    // The month so far: the day's loads add to it once the years count.
    for (integer slot : {1, 2, 4}) s->out_hru_pest_mon(1, slot, 1) = 500.0f;
    s->current_hru = 1;
    sumv(*s);
    expect_values({{"soluble mg", s->out_hru_pest_day(1, 1, 1), 2000.0},
                   {"sorbed mg", s->out_hru_pest_day(1, 2, 1), 4000.0},
                   {"lateral mg", s->out_hru_pest_day(1, 4, 1), 1000.0}});
    EXPECT_EQ(s->out_hru_pest_day(1, 3, 1), 0.0f);
    const bool counts = year == 2;
    expect_values({{"month soluble mg", s->out_hru_pest_mon(1, 1, 1), counts ? 2500.0 : 500.0},
                   {"month sorbed mg", s->out_hru_pest_mon(1, 2, 1), counts ? 4500.0 : 500.0},
                   {"month lateral mg", s->out_hru_pest_mon(1, 4, 1), counts ? 1500.0 : 500.0}});
    EXPECT_EQ(s->out_hru_pest_mon(1, 3, 1), 0.0f);
    // The other HRU has no pesticide: its month stays as it is.
    for (integer slot = 1; slot <= 4; ++slot) EXPECT_EQ(s->out_hru_pest_mon(1, slot, 2), 0.0f);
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
    EXPECT_EQ(s->out_hru_pest_mon(1, 1, 1), 0.0f);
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
      if (slot <= 40) {
        EXPECT_EQ(s->out_impnd_mon(slot, j), 0.0f) << slot;
      }
    }
}

// Every day value of an HRU of 250 ha (a quarter of the watershed, 2500 m3 per mm) set to a
// value of its own, so that each slot of the accumulators shows which value reached it.
std::unique_ptr<ModelState> distinct_day_values() {
  auto s = testing::subbasin_basin({{{250.0f, 750.0f}}});
  s->current_hru = 1;
  // The values numbered by the HRU monthly slot they feed: value n is n in its own unit.
  // clang-format off
  const std::pair<integer, real*> numbered[] = {
      {1, &s->hru_precip(1)},      {2, &s->snowfall_day},        {3, &s->snowmelt_day},
      {4, &s->runoff_to_channel},  {5, &s->hru_latq(1)},         {6, &s->hru_gwq(1)},
      {7, &s->revap_day},          {8, &s->deep_recharge_day},   {9, &s->hru_gw_recharge(1)},
      {10, &s->hru_wyld(1)},       {11, &s->hru_perc_bottom(1)}, {12, &s->et_day},
      {13, &s->tloss_day},         {15, &s->transpiration_day},  {16, &s->soil_evap_day},
      {17, &s->cfrt_n_day},        {18, &s->cfrt_p_day},         {19, &s->hru_surq(1)},
      {20, &s->hru_cn_day(1)},     {21, &s->hru_sw_start(1)},    {23, &s->hru_irr_shallow(1)},
      {24, &s->hru_irr_deep(1)},   {25, &s->pet_day},            {26, &s->graze_n_day},
      {27, &s->graze_p_day},       {28, &s->auto_fert_n_day},    {29, &s->auto_fert_p_day},
      {30, &s->sol_temp(2, 1)},    {35, &s->hru_sed_orgn(1)},    {36, &s->hru_sed_orgp(1)},
      {37, &s->hru_surq_no3(1)},   {38, &s->hru_lat_no3(1)},     {39, &s->hru_surq_solp(1)},
      {40, &s->hru_n_uptake(1)},   {41, &s->hru_no3_perc(1)},    {42, &s->hru_p_uptake(1)},
      {43, &s->p_sol_to_act_day},  {44, &s->p_act_to_sta_day},   {45, &s->fert_n_day},
      {46, &s->fert_p_day},        {47, &s->n_fixed_day},        {48, &s->denitrif_day},
      {49, &s->minn_humus_day},    {50, &s->n_act_to_sta_day},   {51, &s->minp_humus_day},
      {52, &s->minn_fresh_day},    {53, &s->minp_fresh_day},     {54, &s->rain_no3_day},
      {55, &s->hru_tmax(1)},       {56, &s->hru_tmin(1)},        {57, &s->hru_tmean(1)},
      {58, &s->hru_solar_rad(1)},  {61, &s->usle_soil_loss_day}, {65, &s->hru_no3_gwq(1)},
      {66, &s->hru_solp_gwq(1)}};
  // clang-format on
  for (const auto& [n, value] : numbered) *value = static_cast<real>(n);
  s->hru_sed_yield(1) = 3500.0f;  // 14 t/ha
  s->sol_temp(1, 1) = 99.0f;      // the surface layer is not the one summed
  // Stresses whose stress days (1 - factor) are 0.1 to 0.4 for slots 31 to 34.
  s->hru_stress_water(1) = 0.9f;
  s->hru_stress_temp(1) = 0.8f;
  s->hru_stress_n(1) = 0.7f;
  s->hru_stress_p(1) = 0.6f;
  // Pairs that slots 63, 64 and 67 sum: 60 + 3, 60 + 4 and 60 + 7.
  s->bact_p_surq_day = 60.0f;
  s->bact_p_sed_day = 3.0f;
  s->bact_lp_surq_day = 60.0f;
  s->bact_lp_sed_day = 4.0f;
  s->hru_sed_stable_minp(1) = 60.0f;
  s->hru_sed_active_minp(1) = 7.0f;
  // Impoundment slot n: n mm of water as m3 over the HRU's 2500 m3/mm (potholes already in
  // mm), or n t/ha of sediment as t over its 250 ha.
  constexpr real water = 2500.0f, sediment = 250.0f, pothole_mm = 1.0f;
  const std::tuple<integer, real*, real> impoundment[] = {
      {1, &s->pnd_evap_day, water},         {2, &s->pnd_seep_day, water},
      {3, &s->pnd_precip_day, water},       {4, &s->pnd_inflow_day, water},
      {5, &s->pnd_sed_in_day, sediment},    {6, &s->pnd_outflow_day, water},
      {7, &s->pnd_sed_out_day, sediment},   {8, &s->wet_precip_day, water},
      {9, &s->wet_inflow_day, water},       {10, &s->wet_sed_in_day, sediment},
      {11, &s->wet_evap_day, water},        {12, &s->wet_seep_day, water},
      {13, &s->wet_outflow_day, water},     {14, &s->wet_sed_out_day, sediment},
      {15, &s->pot_precip_day, pothole_mm}, {16, &s->pot_evap_day, pothole_mm},
      {17, &s->pot_seep_day, pothole_mm},   {18, &s->pot_outflow_day, pothole_mm},
      {19, &s->hru_pot_inflow(1), water},   {20, &s->hru_pot_sed_in(1), sediment},
      {21, &s->pot_sed_out_day, sediment}};
  for (const auto& [n, value, unit] : impoundment) *value = static_cast<real>(n) * unit;
  // Values of the basin record and the forecast balance only.
  s->pnd_sed_settled_day = 0.5f;
  s->wet_sed_settled_day = 0.25f;
  s->sublimation_day = 0.75f;
  s->tile_flow_day = 1.5f;
  return s;
}

// The slot of each HRU monthly sum, against the table of the HRU's monthly values: slot n
// receives the value numbered n above, except the sums (4: runoff and transmission loss; 31-34:
// stress days; 63, 64: bacteria; 67: mineral P on sediment). Two days add twice.
TEST(Sumv, EverySlotOfTheHrusMonthHoldsItsOwnValue) {
  auto s = distinct_day_values();
  sumv(*s);
  sumv(*s);
  for (integer slot = 1; slot <= 70; ++slot) {
    double expected = slot;
    switch (slot) {
      case 4: expected = 4.0 + 13.0; break;
      case 31: expected = 0.1; break;
      case 32: expected = 0.2; break;
      case 33: expected = 0.3; break;
      case 34: expected = 0.4; break;
      case 22:
      case 59:
      case 60:
      case 62:
      case 68:
      case 69:
      case 70: expected = 0.0; break;
      default: break;
    }
    EXPECT_NEAR(s->out_hru_mon(slot, 1), 2.0 * expected, 2e-6 * std::max(1.0, expected))
        << "slot " << slot;
  }
  for (integer slot = 1; slot <= 70; ++slot) EXPECT_EQ(s->out_hru_mon(slot, 2), 0.0f) << slot;
}

// Pond and wetland m3 over 2500 m3/mm, sediment t over 250 ha, pothole water already mm: each
// of the 21 slots receives its own number; slots 22-40 nothing.
TEST(Sumv, EverySlotOfTheImpoundmentMonthHoldsItsOwnValue) {
  auto s = distinct_day_values();
  sumv(*s);
  for (integer slot = 1; slot <= 40; ++slot)
    EXPECT_NEAR(s->out_impnd_mon(slot, 1), slot <= 21 ? slot : 0.0, 1e-5) << "slot " << slot;
}

// Each impoundment value of the day alone, the others 0, on an HRU of 250 ha (2500 m3 per mm,
// a quarter of the watershed): its own slot of the impoundment month receives it (1 mm or
// 1 t/ha here), and the basin record of the day its pond or wetland amount whole. An HRU-day
// that moves water or sediment through one impoundment only must still be summed.
TEST(Sumv, AnyOneImpoundmentValueReachesItsSums) {
  using Value = real& (*)(ModelState&);
  struct Case {
    const char* name;
    Value value;
    real amount;         // m3, t or mm
    integer impnd_slot;  // 0: not in the impoundment month
    integer basin_slot;  // 0: not in the basin record
  };
  const Case cases[] = {
      {"pond evaporation", [](ModelState& s) -> real& { return s.pnd_evap_day; }, 2500.0f, 1, 19},
      {"pond seepage", [](ModelState& s) -> real& { return s.pnd_seep_day; }, 2500.0f, 2, 20},
      {"pond rain", [](ModelState& s) -> real& { return s.pnd_precip_day; }, 2500.0f, 3, 21},
      {"pond inflow", [](ModelState& s) -> real& { return s.pnd_inflow_day; }, 2500.0f, 4, 22},
      {"pond sediment in", [](ModelState& s) -> real& { return s.pnd_sed_in_day; }, 250.0f, 5, 13},
      {"pond outflow", [](ModelState& s) -> real& { return s.pnd_outflow_day; }, 2500.0f, 6, 23},
      {"pond sediment out", [](ModelState& s) -> real& { return s.pnd_sed_out_day; }, 250.0f, 7,
       14},
      {"pond sediment settled", [](ModelState& s) -> real& { return s.pnd_sed_settled_day; },
       250.0f, 0, 15},
      {"wetland rain", [](ModelState& s) -> real& { return s.wet_precip_day; }, 2500.0f, 8, 26},
      {"wetland inflow", [](ModelState& s) -> real& { return s.wet_inflow_day; }, 2500.0f, 9, 27},
      {"wetland sediment in", [](ModelState& s) -> real& { return s.wet_sed_in_day; }, 250.0f, 10,
       16},
      {"wetland evaporation", [](ModelState& s) -> real& { return s.wet_evap_day; }, 2500.0f, 11,
       24},
      {"wetland seepage", [](ModelState& s) -> real& { return s.wet_seep_day; }, 2500.0f, 12, 25},
      {"wetland outflow", [](ModelState& s) -> real& { return s.wet_outflow_day; }, 2500.0f, 13,
       28},
      {"wetland sediment out", [](ModelState& s) -> real& { return s.wet_sed_out_day; }, 250.0f, 14,
       17},
      {"wetland sediment settled", [](ModelState& s) -> real& { return s.wet_sed_settled_day; },
       250.0f, 0, 18},
      {"pothole rain", [](ModelState& s) -> real& { return s.pot_precip_day; }, 1.0f, 15, 0},
      {"pothole evaporation", [](ModelState& s) -> real& { return s.pot_evap_day; }, 1.0f, 16, 0},
      {"pothole seepage", [](ModelState& s) -> real& { return s.pot_seep_day; }, 1.0f, 17, 0},
      {"pothole outflow", [](ModelState& s) -> real& { return s.pot_outflow_day; }, 1.0f, 18, 0},
      {"pothole inflow", [](ModelState& s) -> real& { return s.hru_pot_inflow(1); }, 2500.0f, 19,
       0},
      {"pothole sediment in", [](ModelState& s) -> real& { return s.hru_pot_sed_in(1); }, 250.0f,
       20, 0},
      {"pothole sediment out", [](ModelState& s) -> real& { return s.pot_sed_out_day; }, 250.0f, 21,
       0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = testing::subbasin_basin({{{250.0f, 750.0f}}});
    s->current_hru = 1;
    c.value(*s) = c.amount;
    sumv(*s);
    for (integer slot = 1; slot <= 40; ++slot)
      EXPECT_NEAR(s->out_impnd_mon(slot, 1), slot == c.impnd_slot ? 1.0 : 0.0, 1e-6) << slot;
    // The pond's net inflow, slot 33, moves with its inflow and outflow.
    double net_inflow = 0.0;
    if (c.basin_slot == 22) net_inflow = c.amount;
    if (c.basin_slot == 23) net_inflow = -c.amount;
    for (integer slot = 13; slot <= 33; ++slot) {
      double expected = slot == c.basin_slot ? c.amount : 0.0;
      if (slot == 33) expected = net_inflow;
      EXPECT_EQ(s->out_bsn_day(slot), expected) << slot;
    }
  }
}

// The basin record of the day from the one HRU of a quarter of the watershed: depths and
// temperatures a quarter of the HRU's, sediment, pond and wetland amounts whole; 45 slots.
TEST(Sumv, EverySlotOfTheBasinDayHoldsItsOwnValue) {
  auto s = distinct_day_values();
  sumv(*s);
  // Basin slots that take a quarter of the HRU's value, and those that take it whole; slot 35,
  // the soil water at the end of the day, is 0 here.
  const std::pair<integer, double> quarter_of[] = {
      {1, 1.0},   {3, 4.0 + 13.0}, {4, 5.0},    {5, 11.0},  {6, 10.0},  {7, 12.0},  {8, 55.0},
      {9, 56.0},  {36, 3.0},       {37, 0.75},  {38, 13.0}, {39, 2.0},  {40, 35.0}, {41, 36.0},
      {42, 37.0}, {43, 39.0},      {44, 40.0},  {45, 38.0}, {46, 41.0}, {104, 6.0}, {105, 7.0},
      {106, 8.0}, {107, 9.0},      {108, 25.0}, {109, 1.5}, {110, 65.0}};
  const std::pair<integer, double> whole[] = {
      {12, 3500.0},  {13, 1250.0},  {14, 1750.0},           {15, 0.5},     {16, 2500.0},
      {17, 3500.0},  {18, 0.25},    {19, 2500.0},           {20, 5000.0},  {21, 7500.0},
      {22, 10000.0}, {23, 15000.0}, {24, 27500.0},          {25, 30000.0}, {26, 20000.0},
      {27, 22500.0}, {28, 32500.0}, {33, 10000.0 - 15000.0}};
  double expected[113] = {};
  for (const auto& [slot, value] : quarter_of) expected[slot] = 0.25 * value;
  for (const auto& [slot, value] : whole) expected[slot] = value;
  for (integer slot = 1; slot <= 112; ++slot)
    EXPECT_NEAR(s->out_bsn_day(slot), expected[slot],
                1e-6 * std::max(1.0, std::abs(expected[slot])))
        << "slot " << slot;
  // Slot 35 is the soil water at the end of the day.
  auto wet = distinct_day_values();
  wet->hru_soil_water(1) = 200.0f;
  sumv(*wet);
  EXPECT_NEAR(wet->out_bsn_day(35), 50.0, 1e-5);
}

// The forecast-period water balance: 16 slots, a quarter of the HRU's depths.
TEST(Sumv, EverySlotOfTheForecastBalanceHoldsItsOwnValue) {
  auto s = distinct_day_values();
  s->forecast_active = 1;
  sumv(*s);
  const double expected[25] = {0,   1.0, 2.0, 3.0,  0.75, 4.0 + 13.0, 5.0,  1.5, 6.0,
                               7.0, 8.0, 9.0, 10.0, 11.0, 12.0,       25.0, 13.0};
  for (integer slot = 1; slot <= 24; ++slot)
    EXPECT_NEAR(s->out_run_summary(slot), 0.25 * expected[slot], 1e-5) << "slot " << slot;
  for (integer slot = 1; slot <= 112; ++slot) EXPECT_EQ(s->out_bsn_day(slot), 0.0f) << slot;
  EXPECT_EQ(s->forecast_day_count, 1);
}

// Forecast days are counted on HRU 1 only, whichever HRU runs first.
TEST(Sumv, ForecastDayCountedOnHruOneOnly) {
  auto s = testing::subbasin_basin({{{250.0f}, {750.0f}}});
  s->forecast_active = 1;
  s->current_hru = 2;
  sumv(*s);
  EXPECT_EQ(s->forecast_day_count, 0);
  s->current_hru = 1;
  sumv(*s);
  EXPECT_EQ(s->forecast_day_count, 1);
}

}  // namespace
}  // namespace vorn
