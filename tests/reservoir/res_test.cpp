// The reservoir's water and sediment day: rain, evaporation and seepage over the start-of-day
// area, every outflow method with the monthly limits and the withdrawal, the dry day, the
// measured daily outflow file, settling toward the equilibrium concentration, and the water
// and sediment balances over a run of days.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/read.hpp"
#include "tests/reservoir/reservoir_fixture.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/input_std.hpp"

namespace vorn::testing {
namespace {

constexpr UnitId kDailyFileUnit = computed_unit(UnitKind::reservoir_outflow, 350, kRes);

// The day of reservoir 1 with `inflow` m3 arriving: its start, then its water and sediment.
void res_day(ModelState& s, real inflow, real sed_in = 0.0f) {
  s.hyd_day(2, kResIn) = inflow;
  s.hyd_day(3, kResIn) = sed_in;
  resinit(s);
  res(s);
}

// Puts a measured daily outflow file in the current directory and opens it as the reservoir
// reader leaves it: on the reservoir's unit, after its title.
void open_daily_file(ModelState& s, const TempBasinDir& dir, const std::string& records) {
  dir.write("daily.flo", "measured outflow of reservoir 1, m3/s\n" + records);
  InputFile& f = s.units.open_read(kDailyFileUnit, "daily.flo");
  skip_record(f, "the title");
}

// One day of 10 June by hand. Area 0.01 x 1 000 000^0.5 = 10 ha: evaporation 6 x 5 mm x 10 ha
// = 300 m3, seepage 10 ha x 0.5 mm/h x 240 = 1200 m3, rain 10 ha x 10 mm x 10 = 1000 m3, so
// 1 000 000 + 1000 + 50 000 - 300 - 1200 = 1 049 500 m3 before the release. Above the
// principal spillway by 49 500 m3, it releases the rate of 20 000 m3. The sediment, 50 t
// stored and 10 t entering, mixes to 60 / 1 049 500 t/m3 and settles half its excess over
// 20 mg/L.
TEST(Res, OneDayByHand) {
  auto s = reservoir_basin();
  s->res_area_coef(kRes) = 0.01f;
  s->res_hyd_cond(kRes) = 0.5f;
  s->res_release_rate(kRes) = 20000.0f;
  s->res_volume(kRes) = 1000000.0f;
  s->res_sed_conc(kRes) = 50e-6f;
  s->res_sed_conc_eq(kRes) = 20e-6f;
  s->res_sed_settle_factor(kRes) = 0.5f;
  s->sub_pet(1) = 5.0f;
  s->sub_precip(1) = 10.0f;
  s->sub_pet(2) = 99.0f;  // another subbasin's weather plays no part
  s->sub_precip(2) = 99.0f;

  res_day(*s, 50000.0f, 10.0f);

  const double mixed = 60.0 / 1049500.0;
  const double settled = (mixed - 20e-6) * 0.5 + 20e-6;
  const double sed_out = 20000.0 * settled;
  expect_values({{"pet_day", s->pet_day, 5.0},
                 {"evaporation", s->res_evap, 300.0},
                 {"seepage", s->res_seepage, 1200.0},
                 {"rain", s->res_precip, 1000.0},
                 {"release", s->res_outflow, 20000.0},
                 {"volume", s->res_volume(kRes), 1029500.0},
                 {"end-of-day area", s->res_surf_area, 0.01 * std::sqrt(1029500.0)}});
  ValueCheck{2e-6,
             1e-6}({{"concentration", s->res_sed_conc(kRes), settled},
                    {"sediment out", s->res_sed_out, sed_out},
                    {"sediment deposited", s->res_sed_dep, 60.0 - sed_out - settled * 1029500.0}});
}

TEST(Res, SpillwayRule) {
  struct Case {
    const char* what;
    real start, rate;
    double release;
  };
  // Inflow 50 000 m3, spillways at 1 000 000 and 2 000 000 m3.
  const Case cases[] = {
      {"below the principal spillway", 900000.0f, 20000.0f, 0.0},
      {"exactly at the principal spillway", 950000.0f, 20000.0f, 0.0},
      {"between, the rate smaller", 980000.0f, 20000.0f, 20000.0},
      {"between, the water above smaller", 960000.0f, 20000.0f, 10000.0},
      {"above the emergency spillway", 2050000.0f, 20000.0f, 100000.0 + 20000.0},
      {"above, the rate above the spillways' span", 2050000.0f, 3000000.0f, 100000.0 + 1000000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reservoir_basin();
    s->res_volume(kRes) = c.start;
    s->res_release_rate(kRes) = c.rate;
    res_day(*s, 50000.0f);
    expect_values({{"release", s->res_outflow, c.release},
                   {"volume", s->res_volume(kRes), c.start + 50000.0 - c.release}});
  }
}

// A constant inflow of 50 000 m3 a day into a reservoir 10 000 m3 below its principal spillway
// (1 000 000 m3; emergency spillway 1 100 000 m3; release rate 20 000 m3/day). It fills by
// 30 000 m3 a day until the water above the emergency spillway spills the same day: from day
// 4 on it releases 30 000 m3 of spill plus the rate, all that comes in, and holds 1 080 000 m3.
// The end-of-day area is 0.001 x volume^0.5 ha (no rain, evaporation or seepage).
TEST(Res, ConstantInflowFillsToTheEmergencySpillwayAndSpills) {
  auto s = reservoir_basin();
  s->res_area_coef(kRes) = 0.001f;
  s->res_vol_emerg(kRes) = 1100000.0f;
  s->res_release_rate(kRes) = 20000.0f;
  s->res_volume(kRes) = 990000.0f;
  struct Day {
    double release, volume, area;
  };
  const Day days[] = {
      {20000.0, 1020000.0, 1.0099505},  // 1 040 000: 40 000 above the principal spillway
      {20000.0, 1050000.0, 1.0246951},
      {20000.0, 1080000.0, 1.0392305},  // 1 100 000: at the emergency spillway, no spill
      {50000.0, 1080000.0, 1.0392305},  // 1 130 000: 30 000 spill + 20 000
      {50000.0, 1080000.0, 1.0392305},
  };
  int n = 0;
  for (const Day& d : days) {
    SCOPED_TRACE("day " + std::to_string(++n));
    res_day(*s, 50000.0f);
    expect_values({{"release", s->res_outflow, d.release},
                   {"volume", s->res_volume(kRes), d.volume},
                   {"area", s->res_surf_area, d.area}});
  }
}

TEST(Res, TargetStorageByMonthAndFloodSeason) {
  struct Case {
    const char* what;
    integer month, season_start, season_end;
    real monthly_target, sw, sw_fc, start;
    double release;
  };
  // Spillways 1 000 000 and 2 000 000 m3, over 10 days. In season with the soil at a quarter of
  // field capacity the target is 1 000 000 + 1 000 000 x 0.75 x 0.5 = 1 375 000 m3.
  const Case cases[] = {
      {"January in a season over the year end", 1, 11, 3, 0.0f, 50.0f, 200.0f, 1500000.0f, 12500.0},
      {"December in that season", 12, 11, 3, 0.0f, 50.0f, 200.0f, 1500000.0f, 12500.0},
      {"June out of it: the emergency spillway", 6, 11, 3, 0.0f, 50.0f, 200.0f, 1500000.0f, 0.0},
      {"June out of it, above the emergency spillway", 6, 11, 3, 0.0f, 50.0f, 200.0f, 2100000.0f,
       10000.0},
      {"June in a season of April to September", 6, 4, 9, 0.0f, 50.0f, 200.0f, 1500000.0f, 12500.0},
      {"exactly at the target", 6, 4, 9, 0.0f, 50.0f, 200.0f, 1375000.0f, 0.0},
      {"wet soil: the principal spillway", 6, 4, 9, 0.0f, 250.0f, 200.0f, 1500000.0f, 50000.0},
      {"no field capacity counts as wet", 6, 4, 9, 0.0f, 0.0f, 0.0f, 1500000.0f, 50000.0},
      {"a monthly target wins", 6, 4, 9, 1200000.0f, 50.0f, 200.0f, 1500000.0f, 30000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reservoir_basin();
    s->res_outflow_method(kRes) = 2;
    s->res_target_days(kRes) = 10;
    s->res_flood_start_month(kRes) = c.season_start;
    s->res_flood_end_month(kRes) = c.season_end;
    s->res_target_vol_mon(c.month, kRes) = c.monthly_target;
    s->current_month = c.month;
    s->sub_sw(1) = c.sw;
    s->sub_sw_fc(1) = c.sw_fc;
    s->res_volume(kRes) = c.start;
    res_day(*s, 0.0f);
    expect_values({{"release", s->res_outflow, c.release}});
  }
}

TEST(Res, MeasuredMonthlyReleaseWithinTheMonthsLimits) {
  struct Case {
    const char* what;
    integer year;
    real minimum, maximum, start;
    double release;
  };
  // The measured release of June is 30 000 m3 in year 1 and 45 000 m3 in year 2.
  const Case cases[] = {
      {"no limits", 1, 0.0f, 0.0f, 500000.0f, 30000.0},
      {"the second year's", 2, 0.0f, 0.0f, 500000.0f, 45000.0},
      {"raised to the minimum", 1, 40000.0f, 0.0f, 500000.0f, 40000.0},
      {"cut to the maximum", 1, 0.0f, 25000.0f, 500000.0f, 25000.0},
      {"a maximum below the minimum wins", 1, 40000.0f, 35000.0f, 500000.0f, 35000.0},
      {"no more than the water there is", 1, 50000.0f, 0.0f, 10000.0f, 20000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reservoir_basin();
    s->res_outflow_method(kRes) = 1;
    s->res_meas_outflow_mon(kRes, 6, 1) = 30000.0f;
    s->res_meas_outflow_mon(kRes, 6, 2) = 45000.0f;
    s->res_meas_outflow_mon(kRes, 7, 1) = 99000.0f;  // another month's
    s->year_index = c.year;
    s->res_min_outflow_mon(6, kRes) = c.minimum;
    s->res_max_outflow_mon(6, kRes) = c.maximum;
    s->res_volume(kRes) = c.start;
    res_day(*s, 10000.0f);
    expect_values({{"release", s->res_outflow, c.release},
                   {"volume", s->res_volume(kRes), c.start + 10000.0 - c.release}});
  }
}

TEST(Res, WithdrawalTakesOnlyTheWaterLeftAndReturnsItsShare) {
  struct Case {
    const char* what;
    real withdrawal;
    double release, volume;
  };
  // 15 000 m3 after a release of 10 000 m3; half the withdrawal returns to the release.
  const Case cases[] = {
      {"less than the water", 8000.0f, 10000.0 + 4000.0, 7000.0},
      {"more than the water", 20000.0f, 10000.0 + 7500.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reservoir_basin();
    s->res_outflow_method(kRes) = 1;
    s->res_meas_outflow_mon(kRes, 6, 1) = 10000.0f;
    s->res_withdrawal_mon(6, kRes) = c.withdrawal;
    s->res_withdrawal_return(kRes) = 0.5f;
    s->res_volume(kRes) = 20000.0f;
    res_day(*s, 5000.0f);
    expect_values(
        {{"release", s->res_outflow, c.release}, {"volume", s->res_volume(kRes), c.volume}});
  }
}

// A day that ends below 0.001 m3: the losses are cut to the water there was (seepage first,
// then evaporation), nothing is released whatever the method, and the sediment stays behind.
// Area 0.01 x 100^0.5 = 0.1 ha: seepage 0.1 x 10 mm/h x 240 = 240 m3.
TEST(Res, DryDayReleasesNothingAndKeepsTheSedimentBooked) {
  struct Case {
    const char* what;
    integer method;
    real pet;
    double evap, seepage;
    real hyd_cond = 10.0f;
  };
  // 100 m3 stored and 10 entering. PET 50 mm: evaporation 6 x 50 x 0.1 = 30 m3, seepage cut to
  // 80 m3. PET 1000 mm: evaporation 600 m3 is cut to the 110 m3 there were, no seepage. A
  // conductivity whose seepage would overflow a real drains the same 80 m3.
  const Case cases[] = {
      {"spillway rule", 0, 50.0f, 30.0, 80.0},
      {"measured monthly", 1, 50.0f, 30.0, 80.0},
      {"target storage", 2, 50.0f, 30.0, 80.0},
      {"measured daily", 3, 50.0f, 30.0, 80.0},
      {"evaporation alone cut", 1, 1000.0f, 110.0, 0.0},
      {"conductivity beyond any seepage", 1, 50.0f, 30.0, 80.0, 3.4e38f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    auto s = reservoir_basin();
    s->res_area_coef(kRes) = 0.01f;
    s->res_hyd_cond(kRes) = c.hyd_cond;
    s->res_outflow_method(kRes) = c.method;
    s->res_meas_outflow_mon(kRes, 6, 1) = 5000.0f;
    s->res_vol_princ(kRes) = 0.0f;  // the spillway and target rules would release too
    s->res_vol_emerg(kRes) = 0.0f;
    s->res_release_rate(kRes) = 5000.0f;
    s->res_min_outflow_mon(6, kRes) = 5000.0f;
    if (c.method == 3) open_daily_file(*s, dir, "    0.50\n    0.25\n");
    s->sub_pet(1) = c.pet;
    s->res_volume(kRes) = 100.0f;
    s->res_sed_conc(kRes) = 1e-4f;
    const TrappedFlags flags;
    res_day(*s, 10.0f, 0.5f);
    EXPECT_STREQ(TrappedFlags::raised(), "");
    expect_values({{"release", s->res_outflow, 0.0},
                   {"volume", s->res_volume(kRes), 0.0},
                   {"evaporation", s->res_evap, c.evap},
                   {"seepage", s->res_seepage, c.seepage},
                   {"area", s->res_surf_area, 0.0},
                   {"sediment out", s->res_sed_out, 0.0},
                   {"sediment deposited", s->res_sed_dep, 100.0 * 1e-4 + 0.5},
                   {"concentration", s->res_sed_conc(kRes), 0.0}});
    if (c.method == 3) {
      // The dry day took its record: the next day reads the second one.
      s->res_volume(kRes) = 1000000.0f;
      res_day(*s, 0.0f);
      expect_values({{"next day's release", s->res_outflow, 0.25 * 86400.0}});
    }
  }
}

TEST(Res, MeasuredDailyFileOneRecordPerDay) {
  TempBasinDir dir;
  auto s = reservoir_basin();
  s->res_outflow_method(kRes) = 3;
  s->res_volume(kRes) = 10000000.0f;
  // F8.2 in columns 1-8: no point means two implied decimals, a blank field is 0, the rest
  // of the line is not read.
  open_input_std(*s);
  open_daily_file(*s, dir, "     200\n    1.5 and a note\n\n  12.345\n");
  const double expected[] = {2.0 * 86400.0, 1.5 * 86400.0, 0.0, 12.345 * 86400.0};
  for (double release : expected) {
    res_day(*s, 0.0f);
    expect_values({{"release", s->res_outflow, release}});
  }
  // The records carry no date: an empty one, as a record emptied or cut off leaves, is said
  // once for the file.
  EXPECT_EQ(input_std_text(*s),
            " WARNING: daily.flo line 4, columns 1-8: the record holds no outflow and is read as "
            "0 m3/s; records are taken one a day in file order, so a record emptied or cut off "
            "stands for a day without outflow (said once for the file)\n");
  // Line 6 is past the end of the file.
  const std::string message = fatal_message([&] { res_day(*s, 0.0f); });
  EXPECT_NE(message.find("daily.flo line 6"), std::string::npos) << message;
  EXPECT_NE(message.find("end of the file"), std::string::npos) << message;
}

// Two empty records: said once.
TEST(Res, MeasuredDailyFileEmptyRecordsAreSaidOnce) {
  TempBasinDir dir;
  auto s = reservoir_basin();
  s->res_outflow_method(kRes) = 3;
  s->res_volume(kRes) = 10000000.0f;
  open_input_std(*s);
  open_daily_file(*s, dir, "    1.00\n        \n    2.00\n\n");
  for (int day = 1; day <= 4; ++day) res_day(*s, 0.0f);
  EXPECT_EQ(input_std_text(*s),
            " WARNING: daily.flo line 3, columns 1-8: the record holds no outflow and is read as "
            "0 m3/s; records are taken one a day in file order, so a record emptied or cut off "
            "stands for a day without outflow (said once for the file)\n");
}

TEST(Res, MeasuredDailyFileRefusesWhatIsNoOutflow) {
  struct Case {
    const char* record;
    const char* found;
  };
  const Case cases[] = {{"  abc   ", "abc"}, {"   -1.00", "-1.00"}, {"1.0e+38 ", "1.0e+38"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    TempBasinDir dir;
    auto s = reservoir_basin();
    s->res_outflow_method(kRes) = 3;
    s->res_volume(kRes) = 1000.0f;
    open_daily_file(*s, dir, std::string("    1.00\n") + c.record + "\n");
    res_day(*s, 0.0f);
    const std::string message = fatal_message([&] { res_day(*s, 0.0f); });
    EXPECT_NE(message.find("daily.flo line 3"), std::string::npos) << message;
    EXPECT_NE(message.find(c.found), std::string::npos) << message;
  }
}

TEST(Res, SettlingHalvesTheExcessOverEquilibrium) {
  struct Case {
    const char* what;
    real conc_mg_l;
    double after_mg_l;
  };
  const Case cases[] = {{"100 mg/L above", 120.0f, 70.0},
                        {"at equilibrium", 20.0f, 20.0},
                        {"below equilibrium", 10.0f, 10.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reservoir_basin();
    s->res_volume(kRes) = 1000000.0f;
    s->res_sed_conc(kRes) = c.conc_mg_l * 1e-6f;
    s->res_sed_conc_eq(kRes) = 20e-6f;
    s->res_sed_settle_factor(kRes) = 0.5f;
    res_day(*s, 0.0f);
    ValueCheck{1e-6, 1e-6}({{"concentration mg/L", s->res_sed_conc(kRes) * 1e6f, c.after_mg_l}});
  }
}

// Ten days without inflow or release: the excess over equilibrium halves each day, and every
// tonne that leaves the water is booked as deposited.
TEST(Res, SedimentSettlesTowardEquilibrium) {
  auto s = reservoir_basin();
  s->res_volume(kRes) = 1000000.0f;
  s->res_sed_conc(kRes) = 120e-6f;
  s->res_sed_conc_eq(kRes) = 20e-6f;
  s->res_sed_settle_factor(kRes) = 0.5f;
  double deposited = 0.0;
  for (int day = 1; day <= 10; ++day) {
    res_day(*s, 0.0f);
    deposited += s->res_sed_dep;
  }
  const double after = 20.0 + 100.0 * std::pow(0.5, 10);
  ValueCheck{1e-5, 1e-5}({{"concentration mg/L", s->res_sed_conc(kRes) * 1e6f, after},
                          {"deposited t", deposited, 120.0 - after}});
}

// A month of days under each method with rain, evaporation, seepage, a varying inflow
// carrying sediment, monthly limits and a withdrawal: each day's water and sediment close.
TEST(Res, WaterAndSedimentBalancesCloseEveryDay) {
  for (integer method = 0; method <= 3; ++method) {
    SCOPED_TRACE("outflow method " + std::to_string(method));
    TempBasinDir dir;
    auto s = reservoir_basin();
    s->res_outflow_method(kRes) = method;
    s->res_area_coef(kRes) = 0.002f;
    s->res_area_exp(kRes) = 0.8f;
    s->res_hyd_cond(kRes) = 0.1f;
    s->res_release_rate(kRes) = 30000.0f;
    s->res_flood_start_month(kRes) = 5;
    s->res_flood_end_month(kRes) = 7;
    s->sub_sw(1) = 80.0f;
    s->sub_sw_fc(1) = 120.0f;
    s->res_meas_outflow_mon(kRes, 6, 1) = 40000.0f;
    s->res_min_outflow_mon(6, kRes) = 5000.0f;
    s->res_max_outflow_mon(6, kRes) = 90000.0f;
    s->res_withdrawal_mon(6, kRes) = 3000.0f;
    s->res_withdrawal_return(kRes) = 0.25f;
    s->res_sed_conc_eq(kRes) = 30e-6f;
    s->res_sed_settle_factor(kRes) = 0.6f;
    s->res_volume(kRes) = 1100000.0f;
    s->res_sed_conc(kRes) = 80e-6f;
    s->sub_pet(1) = 6.0f;
    std::string records;
    for (int day = 1; day <= 30; ++day) records += "    0.45\n";
    if (method == 3) open_daily_file(*s, dir, records);
    for (int day = 1; day <= 30; ++day) {
      SCOPED_TRACE("day " + std::to_string(day));
      s->sub_precip(1) = static_cast<real>(day % 4) * 7.5f;
      const real inflow = 20000.0f + 3000.0f * static_cast<real>(day % 5);
      const double v0 = s->res_volume(kRes);
      const double m0 = v0 * static_cast<double>(s->res_sed_conc(kRes));
      res_day(*s, inflow, inflow * 150e-6f);
      const double v = s->res_volume(kRes);
      // The withdrawal never empties this reservoir: 3000 m3 leave, a quarter returns.
      const double water = v0 + s->res_precip + inflow - s->res_evap - s->res_seepage -
                           s->res_outflow - 0.75 * 3000.0 - v;
      const double sediment = m0 + static_cast<double>(inflow * 150e-6f) - s->res_sed_out -
                              s->res_sed_dep - v * static_cast<double>(s->res_sed_conc(kRes));
      EXPECT_NEAR(water, 0.0, 1e-6 * v0) << "water m3";
      EXPECT_NEAR(sediment, 0.0, 2e-6 * m0) << "sediment t";
      EXPECT_GE(s->res_sed_dep, 0.0f);
    }
  }
}

}  // namespace
}  // namespace vorn::testing
