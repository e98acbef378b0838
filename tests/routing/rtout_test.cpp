// Reach results of a route command: the outflow records at the output location, the 42 values
// of the reach output record and their monthly sums.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "routing/routing.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::Expected;
using testing::ValueCheck;

// Relative 1e-6 of the value itself: the record holds values from 0.01 to 1e5.
constexpr ValueCheck expect_close{1e-6, 1e-9};

// Reach 1 routes location 1 into location 2, a quarter of the inflow diverted before.
std::unique_ptr<ModelState> reach_state() {
  auto s = testing::sized_state([](Dimensions&) {});
  s->cmd_arg1 = 1;
  s->cmd_arg2 = 1;
  s->cmd_hyd_out = 2;
  s->cmd_real_arg = 0.25f;
  s->rain_runoff_route_opt = 0;
  s->hyd_day.fill(0.0f);
  s->hyd_hour.fill(0.0f);
  s->out_rch_day.fill(0.0f);
  s->out_rch_mon.fill(0.0f);
  return s;
}

// A hand-set reach day. The inflow record (before the diversion of 0.25): 115200 m3 at
// 15 deg C, 4 t of sediment, loads in kg (pesticides in mg) and metals.
// The reach: 43200 m3 out (0.5 m3/s), 864 m3 evaporated, 1728 m3 lost to the bed, 2.16 t of
// sediment out, the concentrations below, the pesticide transfers 11 to 17 mg and a bed of
// 10 m x 2 km x 0.03 m = 600 m3 at 5 mg/m3.
void set_day(ModelState& s) {
  const std::pair<integer, real> inflow[] = {
      {1, 15.0f},   {2, 115200.0f}, {3, 4.0f},  {4, 8.0f},  {5, 4.0f},  {6, 12.0f},  {7, 2.0f},
      {11, 400.0f}, {12, 200.0f},   {13, 0.8f}, {14, 1.6f}, {15, 0.4f}, {16, 20.0f}, {17, 40.0f},
      {18, 7.0f},   {19, 9.0f},     {20, 2.0f}, {21, 4.0f}, {22, 8.0f}};
  for (const auto& [slot, value] : inflow) s.hyd_day(slot, 1) = value;
  s.rch_outflow_m3 = 43200.0f;
  s.rch_evap_loss = 864.0f;
  s.rch_trans_loss = 1728.0f;
  s.rch_sed_out = 2.16f;
  s.rch_orgn(1) = 0.5f;
  s.rch_orgp(1) = 0.1f;
  s.rch_no3(1) = 2.0f;
  s.rch_solp(1) = 0.05f;
  s.rch_chla(1) = 0.02f;
  s.rch_nh4(1) = 0.25f;
  s.rch_no2(1) = 0.01f;
  s.rch_cbod(1) = 3.0f;
  s.rch_do(1) = 8.0f;
  s.rch_solpst_conc = 2.0f;
  s.rch_sorpst_conc = 0.5f;
  s.rch_pst_reacted = 11.0f;
  s.rch_pst_volat = 12.0f;
  s.rch_pst_settled = 13.0f;
  s.rch_pst_resusp = 14.0f;
  s.rch_pst_diffused = 15.0f;
  s.rch_pst_bed_reacted = 16.0f;
  s.rch_pst_buried = 17.0f;
  s.ch_width(2, 1) = 10.0f;
  s.ch_length(1) = 2.0f;
  s.ch_pst_bed_depth(1) = 0.03f;
  s.rch_pst_bed_conc(1) = 5.0f;
  s.rch_bact_p(1) = 123.0f;
  s.rch_bact_lp(1) = 45.0f;
}

// The 42 values of the hand-set day: inflow x 0.75, outflow loads = 43200 m3 x mg/L / 1000.
std::vector<double> expected_day_record() {
  return {1.0,    0.5,     0.01, 0.02,  // 1-4: 86400 m3 in, 43200 out, 864, 1728 per 86400 s
          3.0,    2.16,    50.0,        // 5-7: 2.16 t in 43200 m3 is 50 mg/kg
          6.0,    21.6,                 // 8-9: organic N
          3.0,    4.32,                 // 10-11: organic P
          9.0,    86.4,                 // 12-13: nitrate
          1.2,    10.8,                 // 14-15: ammonium
          0.3,    0.432,                // 16-17: nitrite
          1.5,    2.16,                 // 18-19: mineral P
          0.6,    0.864,                // 20-21: chlorophyll-a
          15.0,   129.6,                // 22-23: CBOD
          30.0,   345.6,                // 24-25: oxygen
          300.0,  86400.0,              // 26-27: soluble pesticide, 2 mg/m3 x 43200 m3
          150.0,  21600.0,              // 28-29: sorbed pesticide, 0.5 mg/m3
          11.0,   12.0,    13.0, 14.0,  // 30-33
          -15.0,  16.0,    17.0,        // 34-36: diffusion printed from water to bed
          3000.0,                       // 37: 600 m3 x 5 mg/m3
          123.0,  45.0,                 // 38-39: bacteria
          1.5,    3.0,     6.0};        // 40-42: metals pass through
}

void expect_day_record(const ModelState& s, const std::vector<double>& expected) {
  std::vector<Expected> values;
  for (integer slot = 1; slot <= 42; ++slot)
    values.emplace_back("column " + std::to_string(slot), s.out_rch_day(slot, 1),
                        expected[static_cast<std::size_t>(slot - 1)]);
  expect_close(values);
}

TEST(Rtout, DailyOutflowRecordAndReachRecordOfAHandSetDay) {
  auto s = reach_state();
  set_day(*s);
  rtout(*s);

  // The outflow record: no temperature, the day's water and sediment, loads of the outflow,
  // nothing in 8 to 10, the reach's bacteria, metals as they came in, nothing after 22.
  const std::vector<double> outflow = {0,     43200, 2.16,  21.6,  4.32,  86.4, 2.16,  0,
                                       0,     0,     86400, 21600, 0.864, 10.8, 0.432, 129.6,
                                       345.6, 123,   45,    1.5,   3,     6};
  std::vector<Expected> values;
  for (integer slot = 1; slot <= 33; ++slot)
    values.emplace_back("outflow slot " + std::to_string(slot), s->hyd_day(slot, 2),
                        slot <= 22 ? outflow[static_cast<std::size_t>(slot - 1)] : 0.0);
  expect_close(values);
  EXPECT_EQ(s->hyd_day(1, 2), 0.0f);

  expect_day_record(*s, expected_day_record());
  // The inflow location is read, not changed.
  EXPECT_EQ(s->hyd_day(2, 1), 115200.0f);
}

// Each monthly slot takes one day column, in the monthly table's own order; day column 37
// (the pesticide held in the bed) is a stock and is not summed, monthly slot 42 takes nothing.
TEST(Rtout, MonthlySumsAddEachDayColumnIntoItsMonthlySlot) {
  // Monthly slot <- day column, by meaning.
  const std::pair<integer, integer> monthly_from_day[] = {
      {1, 1},   {2, 2},                                  // flow in, out
      {3, 5},   {4, 6},   {5, 7},                        // sediment in, out, concentration
      {6, 8},   {7, 9},   {8, 10},  {9, 11},             // organic N and P in, out
      {10, 3},  {11, 4},                                 // evaporation, transmission losses
      {12, 40}, {13, 41}, {14, 42},                      // metals
      {15, 12}, {16, 13}, {17, 18}, {18, 19},            // nitrate, mineral P
      {19, 26}, {20, 27}, {21, 28}, {22, 29},            // soluble, sorbed pesticide
      {23, 30}, {24, 31}, {25, 32}, {26, 33}, {27, 34},  // pesticide transfers
      {28, 35}, {29, 36},                                //
      {30, 20}, {31, 21}, {32, 14}, {33, 15},            // chlorophyll-a, ammonium
      {34, 16}, {35, 17}, {36, 22}, {37, 23},            // nitrite, CBOD
      {38, 24}, {39, 25}, {40, 38}, {41, 39}};           // oxygen, bacteria

  auto s = reach_state();
  set_day(*s);
  rtout(*s);
  const std::vector<double> day1 = expected_day_record();
  // A second day, twice the outflow: every outflow load doubles, the concentration halves.
  s->rch_outflow_m3 = 86400.0f;
  rtout(*s);
  std::vector<double> day2 = day1;
  for (integer slot : {2, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29})
    day2[static_cast<std::size_t>(slot - 1)] *= 2.0;
  day2[6] = 25.0;
  expect_day_record(*s, day2);

  std::vector<Expected> values;
  for (const auto& [month_slot, day_slot] : monthly_from_day) {
    const auto d = static_cast<std::size_t>(day_slot - 1);
    values.emplace_back("monthly slot " + std::to_string(month_slot), s->out_rch_mon(month_slot, 1),
                        day1[d] + day2[d]);
  }
  values.emplace_back("monthly slot 42", s->out_rch_mon(42, 1), 0.0);
  expect_close(values);
}

// Sediment concentration: 0 up to 0.01 m3 of outflow, then mg per kg of water, at most
// 200,000.
TEST(Rtout, SedimentConcentrationNeedsOutflowAndIsCapped) {
  struct Case {
    real outflow, sediment;
    double concentration;
  };
  for (const Case& c : {Case{0.01f, 1.0f, 0.0}, Case{0.0f, 1.0f, 0.0}, Case{0.02f, 1e-9f, 0.05},
                        Case{1.0f, 1.0f, 200000.0}, Case{10.0f, 0.002f, 200.0}}) {
    auto s = reach_state();
    s->rch_outflow_m3 = c.outflow;
    s->rch_sed_out = c.sediment;
    rtout(*s);
    EXPECT_NEAR(s->out_rch_day(7, 1), c.concentration, 1e-5 * c.concentration)
        << c.outflow << " m3, " << c.sediment << " t";
  }
}

// All of the inflow diverted: nothing enters, no metals pass, the outflow columns stand.
TEST(Rtout, AllOfTheInflowDivertedLeavesTheInflowColumnsAndMetalsAtZero) {
  auto s = reach_state();
  set_day(*s);
  s->cmd_real_arg = 1.0f;
  rtout(*s);
  for (integer slot : {1, 5, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 40, 41, 42})
    EXPECT_EQ(s->out_rch_day(slot, 1), 0.0f) << "column " << slot;
  expect_close(
      {{"flow out", s->out_rch_day(2, 1), 0.5}, {"organic N out", s->out_rch_day(9, 1), 21.6}});
}

// Hourly routing: the hourly records carry each hour's outflow, sediment, loads, bacteria and
// metals; the day's loads are the sums of the hours', its water and sediment the routing's
// day totals and its bacteria the reach's daily values.
TEST(Rtout, HourlyRecordsAndTheirDailySums) {
  auto s = reach_state();
  set_day(*s);
  s->rain_runoff_route_opt = 3;
  s->rch_outflow_m3 = 99999.0f;
  s->rch_sed_out = 7.0f;
  for (integer h = 1; h <= 24; ++h) {
    const auto hour = static_cast<real>(h);
    s->rch_hr_outflow(h) = 100.0f * hour;  // 30000 m3 over the day
    s->rch_hr_sed_out(h) = 0.01f * hour;
    s->rch_hr_orgn(h) = 1.0f;
    s->rch_hr_orgp(h) = 0.5f;
    s->rch_hr_no3(h) = h <= 12 ? 2.0f : 0.0f;  // 7800 m3 in hours 1-12
    s->rch_hr_solp(h) = 0.1f;
    s->rch_hr_chla(h) = 0.01f;
    s->rch_hr_nh4(h) = 0.2f;
    s->rch_hr_no2(h) = 0.05f;
    s->rch_hr_cbod(h) = 4.0f;
    s->rch_hr_do(h) = 10.0f;
    s->rch_hr_solpst(h) = 2.0f;
    s->rch_hr_sorpst(h) = 1.0f;
    s->rch_hr_bact_p(h) = hour;
    s->rch_hr_bact_lp(h) = 2.0f * hour;
    s->hyd_hour(20, 1, h) = 4.0f;
    s->hyd_hour(1, 1, h) = 12.0f;
  }
  rtout(*s);

  // Hour 10: 1000 m3.
  expect_close({{"hour 10 temperature", s->hyd_hour(1, 2, 10), 0.0},
                {"hour 10 water", s->hyd_hour(2, 2, 10), 1000.0},
                {"hour 10 sediment", s->hyd_hour(3, 2, 10), 0.1},
                {"hour 10 organic N", s->hyd_hour(4, 2, 10), 1.0},
                {"hour 10 nitrate", s->hyd_hour(6, 2, 10), 2.0},
                {"hour 20 nitrate", s->hyd_hour(6, 2, 20), 0.0},
                {"hour 10 soluble pesticide", s->hyd_hour(11, 2, 10), 2000.0},
                {"hour 10 oxygen", s->hyd_hour(17, 2, 10), 10.0},
                {"hour 10 bacteria", s->hyd_hour(18, 2, 10), 10.0},
                {"hour 10 less-persistent bacteria", s->hyd_hour(19, 2, 10), 20.0},
                {"hour 10 metal 1", s->hyd_hour(20, 2, 10), 3.0}});

  // Day: 30000 m3 of hourly water carry the loads.
  expect_close({{"water", s->hyd_day(2, 2), 99999.0},
                {"sediment", s->hyd_day(3, 2), 7.0},
                {"organic N", s->hyd_day(4, 2), 30.0},
                {"organic P", s->hyd_day(5, 2), 15.0},
                {"nitrate", s->hyd_day(6, 2), 15.6},
                {"mineral P", s->hyd_day(7, 2), 3.0},
                {"soluble pesticide", s->hyd_day(11, 2), 60000.0},
                {"sorbed pesticide", s->hyd_day(12, 2), 30000.0},
                {"chlorophyll-a", s->hyd_day(13, 2), 0.3},
                {"ammonium", s->hyd_day(14, 2), 6.0},
                {"nitrite", s->hyd_day(15, 2), 1.5},
                {"CBOD", s->hyd_day(16, 2), 120.0},
                {"oxygen", s->hyd_day(17, 2), 300.0},
                {"bacteria", s->hyd_day(18, 2), 123.0},
                {"metal 1", s->hyd_day(20, 2), 1.5},
                {"column organic N out", s->out_rch_day(9, 1), 30.0},
                {"column sediment concentration", s->out_rch_day(7, 1), 7.0 / 99999.0 * 1e6}});
}

// reachout is rtout without the outflow bacteria: their slots and columns stay 0.
TEST(Rtout, ReachoutCarriesNoBacteria) {
  for (integer route_opt : {0, 3}) {
    auto s = reach_state();
    set_day(*s);
    s->rain_runoff_route_opt = route_opt;
    for (integer h = 1; h <= 24; ++h) s->rch_hr_bact_p(h) = s->rch_hr_bact_lp(h) = 1.0f;
    reachout(*s);
    EXPECT_EQ(s->hyd_day(18, 2), 0.0f);
    EXPECT_EQ(s->hyd_day(19, 2), 0.0f);
    EXPECT_EQ(s->out_rch_day(38, 1), 0.0f);
    EXPECT_EQ(s->out_rch_day(39, 1), 0.0f);
    EXPECT_EQ(s->out_rch_mon(40, 1), 0.0f);
    EXPECT_EQ(s->out_rch_mon(41, 1), 0.0f);
    for (integer h = 1; h <= 24; ++h) EXPECT_EQ(s->hyd_hour(18, 2, h), 0.0f);
    // The rest is rtout's.
    expect_close({{"flow out", s->out_rch_day(2, 1), 0.5},
                  {"bed pesticide", s->out_rch_day(37, 1), 3000.0}});
  }
}

}  // namespace
}  // namespace vorn
