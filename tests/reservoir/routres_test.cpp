// The reservoir command: pass-through before the start date, the outflow record (daily and
// hourly), a reservoir that releases into its own inflow location, the seepage into the
// subbasin's aquifers, the month's sums and the basin summary, the daily line of output.rsv,
// and the water balance of a run of days with irrigation drawn from the reservoir.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hydrology/irrigation_source.hpp"
#include "input/open_output_files.hpp"
#include "tests/reservoir/reservoir_fixture.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/input_std.hpp"

namespace vorn::testing {
namespace {

// HRU 1 is due a scheduled irrigation of 30 mm from reservoir 1 today; its one soil layer
// holds 50 mm of 100 mm at field capacity.
void irrigate_hru1_from_reservoir(ModelState& s) {
  s.hru_irr_source(1) = 2;
  s.hru_irr_source_id(1) = kRes;
  s.hru_rot_year(1) = 1;
  s.hru_irr_index(1) = 1;
  s.hru_auto_irr_index(1) = 1;
  s.hru_pothole_hru(1) = 0;
  s.sched_irr_day(1, 1, 1) = s.day_of_year;
  s.sched_irr_hu_frac(1, 1, 1) = 300.0f;
  s.sched_irr_amount(1, 1, 1) = 30.0f;
  s.hru_layer_count(1) = 1;
  s.sol_water(1, 1) = 50.0f;
  s.sol_fc_water(1, 1) = 100.0f;
  s.hru_soil_water(1) = 50.0f;
  s.hru_soil_fc(1) = 100.0f;
  irrigation_draws(s);
}

TEST(Routres, PassesTheInflowThroughUntilItsStartMonth) {
  struct Case {
    const char* what;
    integer start_year, year, month;
    bool operating;
  };
  const Case cases[] = {
      {"the year before", 1995, 1994, 12, false},
      {"March of the start year", 1995, 1995, 3, false},
      {"April of the start year", 1995, 1995, 4, true},
      {"the year after, January", 1995, 1996, 1, true},
      {"no start year", 0, 1994, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reservoir_basin();
    s->res_start_year(kRes) = c.start_year;
    s->res_start_month(kRes) = 4;
    s->calendar_year = c.year;
    s->current_month = c.month;
    s->res_volume(kRes) = 1500000.0f;
    s->res_release_rate(kRes) = 20000.0f;
    irrigate_hru1_from_reservoir(*s);
    fill_location(*s, kResIn, 5000.0f);

    routres(*s);

    if (!c.operating) {
      for (integer k = 1; k <= 33; ++k)
        EXPECT_EQ(s->hyd_day(k, kResOut), s->hyd_day(k, kResIn)) << "slot " << k;
      EXPECT_EQ(s->res_volume(kRes), 1500000.0f);
      EXPECT_EQ(s->hru_irr_index(1), 1) << "irrigated";
      EXPECT_EQ(s->sol_water(1, 1), 50.0f) << "irrigated";
      for (integer k = 1; k <= 41; ++k) EXPECT_EQ(s->out_res_mon(k, kRes), 0.0f) << "sum " << k;
    } else {
      // 120 000 m3 go to HRU 1 first; the spillway then releases its rate.
      expect_values({{"release", s->hyd_day(2, kResOut), 20000.0},
                     {"volume", s->res_volume(kRes), 1500000.0 - 120000.0 + 5000.0 - 20000.0},
                     {"inflow summed", s->out_res_mon(20, kRes), 5000.0}});
      EXPECT_EQ(s->hru_irr_index(1), 2);
    }
  }
}

TEST(Routres, OutflowRecordOfAnOperationalDay) {
  auto s = reservoir_basin();
  s->res_volume(kRes) = 1500000.0f;
  s->res_release_rate(kRes) = 20000.0f;
  s->res_sed_conc(kRes) = 40e-6f;
  fill_location(*s, kResIn, 5000.0f);
  for (integer k = 1; k <= 33; ++k) s->hyd_day(k, kResOut) = 99.0f;  // yesterday's record

  routres(*s);

  const integer out = kResOut;
  EXPECT_EQ(s->hyd_day(2, out), s->res_outflow);
  expect_values({{"water", s->hyd_day(2, out), 20000.0},
                 {"sediment", s->hyd_day(3, out), 20000.0 * (60.0 + 32.0) / 1505000.0}});
  // Temperature, CBOD, oxygen and the unused slots are 0; bacteria and metals pass unchanged.
  for (integer k : {1, 8, 9, 10, 16, 17}) EXPECT_EQ(s->hyd_day(k, out), 0.0f) << "slot " << k;
  for (integer k = 23; k <= 33; ++k) EXPECT_EQ(s->hyd_day(k, out), 0.0f) << "slot " << k;
  for (integer k = 18; k <= 22; ++k)
    EXPECT_EQ(s->hyd_day(k, out), static_cast<real>(10 * k + kResIn)) << "slot " << k;
  // The released loads are those of the day's nutrient and pesticide balances.
  struct Load {
    integer slot;
    real released;
  };
  const Load loads[] = {{4, s->res_orgn_out},  {5, s->res_orgp_out},     {6, s->res_no3_out},
                        {7, s->res_solp_out},  {11, s->rch_solpst_conc}, {12, s->rch_sorpst_conc},
                        {13, s->res_chla_out}, {14, s->res_nh4_out},     {15, s->res_no2_out}};
  for (const Load& l : loads) EXPECT_EQ(s->hyd_day(l.slot, out), l.released) << "slot " << l.slot;
}

// A reservoir whose outflow location is its inflow location reads the inflow before it
// writes: the same day as into a location of its own.
TEST(Routres, ReleasingIntoItsOwnInflowLocation) {
  for (bool operating : {true, false}) {
    SCOPED_TRACE(operating ? "operating" : "passing through");
    auto apart = reservoir_basin();
    auto same = reservoir_basin();
    for (ModelState* s : {apart.get(), same.get()}) {
      s->res_start_year(kRes) = operating ? 0 : 2001;
      s->res_volume(kRes) = 1500000.0f;
      s->res_release_rate(kRes) = 20000.0f;
      s->res_sed_conc(kRes) = 40e-6f;
      fill_location(*s, kResIn, 5000.0f);
    }
    same->cmd_hyd_out = kResIn;
    routres(*apart);
    routres(*same);
    EXPECT_EQ(same->res_inflow, 5000.0f);
    EXPECT_EQ(same->res_volume(kRes), apart->res_volume(kRes));
    for (integer k = 1; k <= 33; ++k)
      EXPECT_EQ(same->hyd_day(k, kResIn), apart->hyd_day(k, kResOut)) << "slot " << k;
  }
}

// Seepage 10 ha x 0.5 mm/h x 240 = 1200 m3 over subbasin 1 of 1000 ha: 0.12 mm on the aquifer
// of each of its HRUs, whatever their areas; nothing for HRU 3 of subbasin 2.
TEST(Routres, SeepageFillsTheShallowAquifersOfItsSubbasin) {
  struct Case {
    const char* what;
    real hyd_cond, sub_frac;
    double depth;
  };
  const Case cases[] = {
      {"seepage", 0.5f, 0.5f, 0.12},
      {"no seepage", 0.0f, 0.5f, 0.0},
      {"a subbasin of no area takes none", 0.5f, 0.0f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reservoir_basin();
    s->res_area_coef(kRes) = 0.01f;
    s->res_hyd_cond(kRes) = c.hyd_cond;
    s->sub_area_frac(1) = c.sub_frac;
    s->res_volume(kRes) = 1000000.0f;
    for (integer j = 1; j <= 3; ++j) s->hru_shallow_aq(j) = 10.0f * static_cast<real>(j);
    fill_location(*s, kResIn, 0.0f);
    routres(*s);
    expect_values({{"HRU 1", s->hru_shallow_aq(1), 10.0 + c.depth},
                   {"HRU 2", s->hru_shallow_aq(2), 20.0 + c.depth},
                   {"HRU 3", s->hru_shallow_aq(3), 30.0}});
  }
}

TEST(Routres, HourlyRecordsOfAnOperationalDay) {
  auto s = reservoir_basin();
  s->rain_runoff_route_opt = 3;
  s->res_volume(kRes) = 1500000.0f;
  s->res_release_rate(kRes) = 24000.0f;
  fill_location(*s, kResIn, 4800.0f);
  for (integer h = 1; h <= 24; ++h)
    for (integer k = 1; k <= 33; ++k) s->hyd_hour(k, kResOut, h) = 77.0f;

  routres(*s);

  for (integer h = 1; h <= 24; ++h) {
    SCOPED_TRACE("hour " + std::to_string(h));
    expect_values({{"water", s->hyd_hour(2, kResOut, h), 1000.0},
                   {"bacteria", s->hyd_hour(18, kResOut, h), (10.0 * 18 + kResIn) / 24.0},
                   {"metal 3", s->hyd_hour(22, kResOut, h), (10.0 * 22 + kResIn) / 24.0}});
    for (integer k : {1, 8, 9, 10, 16, 17}) EXPECT_EQ(s->hyd_hour(k, kResOut, h), 0.0f) << k;
    for (integer k = 23; k <= 33; ++k) EXPECT_EQ(s->hyd_hour(k, kResOut, h), 77.0f) << k;
  }
}

// Before the start date the inflow's hours pass with its day, so that an hourly reach
// downstream routes the water that arrives.
TEST(Routres, HourlyRecordsPassThroughBeforeTheStart) {
  auto s = reservoir_basin();
  s->rain_runoff_route_opt = 3;
  s->res_start_year(kRes) = 2001;
  fill_location(*s, kResIn, 2400.0f);
  for (integer h = 1; h <= 24; ++h)
    for (integer k = 1; k <= 33; ++k) {
      s->hyd_hour(k, kResIn, h) = static_cast<real>(k + 100 * h);
      s->hyd_hour(k, kResOut, h) = -1.0f;
    }
  routres(*s);
  for (integer h = 1; h <= 24; ++h)
    for (integer k = 1; k <= 33; ++k)
      EXPECT_EQ(s->hyd_hour(k, kResOut, h), static_cast<real>(k + 100 * h)) << k << " " << h;
}

// Three days of a reservoir releasing its measured 43 200 m3 a day from an inflow of
// 172 800 m3 with 32 t of sediment: the month's sums, the basin summary, and what a skip year
// leaves out.
TEST(Routres, MonthSumsAndBasinSummary) {
  for (integer skip : {0, 1}) {
    SCOPED_TRACE("skip years " + std::to_string(skip));
    auto s = reservoir_basin();
    s->skip_years = skip;
    s->res_outflow_method(kRes) = 1;
    s->res_meas_outflow_mon(kRes, 6, 1) = 43200.0f;
    s->res_area_coef(kRes) = 0.01f;
    s->res_hyd_cond(kRes) = 0.1f;
    s->sub_pet(1) = 4.0f;
    s->sub_precip(1) = 2.0f;
    s->res_volume(kRes) = 500000.0f;
    double evap = 0, seep = 0, rain = 0, sed_out = 0, sed_dep = 0, conc = 0, settled = 0,
           diffused = 0;
    for (int day = 1; day <= 3; ++day) {
      fill_location(*s, kResIn, 172800.0f);
      routres(*s);
      evap += s->res_evap;
      seep += s->res_seepage;
      rain += s->res_precip;
      sed_out += s->res_sed_out;
      sed_dep += s->res_sed_dep;
      conc += s->res_sed_conc(kRes) * 1.0e6;
      settled += s->rch_pst_settled;
      diffused += s->rch_pst_diffused;
    }
    if (skip == 1) {
      for (integer k = 1; k <= 41; ++k) EXPECT_EQ(s->out_res_mon(k, kRes), 0.0f) << "sum " << k;
      EXPECT_EQ(s->out_bsn_day(11), 0.0f);
      EXPECT_EQ(s->out_bsn_day(34), 0.0f);
      continue;
    }
    const auto& m = s->out_res_mon;
    expect_values({{"flow in m3/s", m(1, kRes), 6.0},
                   {"flow out m3/s", m(2, kRes), 1.5},
                   {"sediment in", m(3, kRes), 3 * 32.0},
                   {"sediment out", m(4, kRes), sed_out},
                   {"sediment mg/L", m(5, kRes), conc},
                   {"evaporation", m(17, kRes), evap},
                   {"seepage", m(18, kRes), seep},
                   {"rain", m(19, kRes), rain},
                   {"inflow m3", m(20, kRes), 3 * 172800.0},
                   {"outflow m3", m(21, kRes), 3 * 43200.0},
                   {"organic N in", m(22, kRes), 3 * 42.0},
                   {"organic P in", m(24, kRes), 3 * 52.0},
                   {"nitrate in", m(26, kRes), 3 * 62.0},
                   {"nitrite in", m(28, kRes), 3 * 152.0},
                   {"ammonium in", m(30, kRes), 3 * 142.0},
                   {"soluble P in", m(32, kRes), 3 * 72.0},
                   {"chlorophyll-a in", m(34, kRes), 3 * 132.0},
                   {"settled pesticide", m(9, kRes), settled},
                   {"diffusion, water to bed", m(11, kRes), -diffused},
                   {"basin: sediment deposited", s->out_bsn_day(11), sed_dep},
                   {"basin: water kept", s->out_bsn_day(34), 3 * (172800.0 - 43200.0)}});
  }
}

// Lines of output.rsv and output2.rsv after the test's days.
struct RsvFiles {
  std::vector<std::string> first, second;
};
RsvFiles rsv_lines(ModelState& s) {
  s.units.close_all();
  return {file_lines("output.rsv"), file_lines("output2.rsv")};
}

void open_rsv_files(ModelState& s) {
  s.units.open_write(kOutputRsvUnit, "output.rsv");
  s.units.open_write(kOutput2RsvUnit, "output2.rsv");
}

// Column c (1-41) of a daily line: "RES   ", I8, 1X, I4, then 12 characters a value.
std::string column(const std::string& line, int c) {
  return line.substr(19 + 12 * static_cast<std::size_t>(c - 1), 12);
}

// An operational day releasing 43 200 m3 (0.5 m3/s) of 672 800 m3 (2 m3/s came in with 32 t
// of sediment), then a day before the start date, in print code 1: both lines in the layout.
TEST(Routres, DailyLineOfOutputRsv) {
  TempBasinDir dir;
  auto s = reservoir_basin();
  open_rsv_files(*s);
  s->print_code = 1;
  s->res_outflow_method(kRes) = 1;
  s->res_meas_outflow_mon(kRes, 6, 1) = 43200.0f;
  s->res_volume(kRes) = 500000.0f;
  fill_location(*s, kResIn, 172800.0f);
  routres(*s);

  // Then the same reservoir seen on a day before its start: stored values and the inflow.
  s->res_start_year(kRes) = 2001;
  s->day_of_year = 163;
  s->res_orgn(kRes) = 629.6f;
  s->res_secchi_depth(kRes) = 1.25f;
  s->res_pst_conc(kRes) = 3.5f;
  s->res_pst_bed_conc(kRes) = 0.75f;
  fill_location(*s, kResIn, 86400.0f);
  routres(*s);

  const RsvFiles files = rsv_lines(*s);
  ASSERT_EQ(files.first.size(), 2u);
  EXPECT_TRUE(files.second.empty());
  const std::string& day = files.first[0];
  EXPECT_EQ(day.size(), 511u);
  EXPECT_EQ(day.substr(0, 19), "RES          1  162");
  struct Column {
    int c;
    const char* text;
  };
  // Sediment mixes to 32 / 672 800 t/m3 = 47.56 mg/L; 43 200 m3 carry 2.055 t of it.
  const Column operating[] = {{1, "  0.6296E+06"},  {2, "  0.2000E+01"},  {3, "  0.5000E+00"},
                              {4, "  0.0000E+00"},  {7, "  0.3200E+02"},  {8, "  0.2055E+01"},
                              {9, "  0.4756E+02"},  {10, "  0.4200E+02"}, {13, "  0.5200E+02"},
                              {16, "  0.6200E+02"}, {19, "  0.1520E+03"}, {22, "  0.1420E+03"},
                              {25, "  0.7200E+02"}, {28, "  0.1320E+03"}};
  for (const Column& col : operating) EXPECT_EQ(column(day, col.c), col.text) << "column " << col.c;

  // The pass-through line: the stored volume and concentrations, the inflow, nothing out.
  const std::string& through = files.first[1];
  EXPECT_EQ(through.substr(0, 19), "RES          1  163");
  const Column passing[] = {{1, "  0.6296E+06"},  {2, "  0.1000E+01"},  {3, "  0.0000E+00"},
                            {5, "  0.0000E+00"},  {7, "  0.3200E+02"},  {8, "  0.0000E+00"},
                            {12, "  0.1000E+01"}, {19, "  0.1520E+03"}, {30, "  0.1250E+01"},
                            {31, "  0.0000E+00"}, {39, "  0.0000E+00"}, {40, "  0.3500E+01"},
                            {41, "  0.7500E+00"}};
  for (const Column& col : passing)
    EXPECT_EQ(column(through, col.c), col.text) << "column " << col.c;
}

TEST(Routres, WhereTheDailyLineGoes) {
  struct Case {
    const char* what;
    integer print_code, skip_years, run, second_output;
    std::size_t first, second;
  };
  const Case cases[] = {
      {"daily printing", 1, 0, 1, 0, 1, 0},
      {"monthly printing", 0, 0, 1, 0, 0, 0},
      {"yearly printing", 2, 0, 1, 0, 0, 0},
      {"a skipped year", 1, 1, 1, 0, 0, 0},
      {"the second pass of a second output", 1, 0, 2, 1, 0, 1},
      {"a later pass without one", 1, 0, 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    auto s = reservoir_basin();
    open_rsv_files(*s);
    s->print_code = c.print_code;
    s->skip_years = c.skip_years;
    s->current_run = c.run;
    s->second_output_flag = c.second_output;
    s->res_volume(kRes) = 1000.0f;
    fill_location(*s, kResIn, 100.0f);
    routres(*s);
    const RsvFiles files = rsv_lines(*s);
    EXPECT_EQ(files.first.size(), c.first);
    EXPECT_EQ(files.second.size(), c.second);
  }
}

// Twenty days of a reservoir that irrigates HRU 1 on the first, seeps into the aquifers of its
// subbasin and releases by the spillway rule: the stored water changes by what came in less
// what left, and the water that left by seepage and irrigation arrives in the aquifers and
// the soil.
TEST(Routres, WaterBalanceWithIrrigationAndSeepage) {
  auto s = reservoir_basin();
  irrigate_hru1_from_reservoir(*s);
  s->res_area_coef(kRes) = 0.002f;
  s->res_area_exp(kRes) = 0.8f;
  s->res_hyd_cond(kRes) = 0.3f;
  s->res_release_rate(kRes) = 15000.0f;
  s->res_volume(kRes) = 1050000.0f;
  s->sub_pet(1) = 5.0f;
  const double v_start = s->res_volume(kRes);
  double gains = 0, losses = 0, seepage = 0;
  for (int day = 1; day <= 20; ++day) {
    s->day_of_year = 161 + day;
    s->sub_precip(1) = day % 3 == 0 ? 12.0f : 0.0f;
    fill_location(*s, kResIn, 9000.0f + 500.0f * static_cast<real>(day % 4));
    routres(*s);
    gains += static_cast<double>(s->res_precip) + s->res_inflow;
    losses += static_cast<double>(s->res_evap) + s->res_seepage + s->res_outflow;
    seepage += s->res_seepage;
  }
  // HRU 1 of 400 ha took 30 mm into its soil: 120 000 m3.
  const double irrigated = (s->sol_water(1, 1) - 50.0) * 400.0 * 10.0;
  const double aquifers = (s->hru_shallow_aq(1) * 400.0 + s->hru_shallow_aq(2) * 600.0) * 10.0;
  expect_values({{"irrigation m3", irrigated, 120000.0}});
  EXPECT_NEAR(v_start + gains - losses - irrigated, s->res_volume(kRes), 1e-6 * v_start);
  EXPECT_NEAR(aquifers, seepage, 1e-5 * seepage);
  EXPECT_EQ(s->hru_shallow_aq(3), 0.0f);
}

}  // namespace
}  // namespace vorn::testing
