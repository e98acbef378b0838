// The route command: the day start, overland spreading, bank storage, the no-outflow switch,
// sediment passed through, and the reach's water balance over runs of days for both methods.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "routing/routing.hpp"
#include "tests/routing/kinetics_fixture.hpp"
#include "tests/routing/reach_fixture.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::expect_values;
using testing::kInflow;
using testing::kOutflow;
using testing::kReach;
using testing::reach_basin;

// Water of the reach and its banks at the end of a route command.
struct Stores {
  double channel;
  double banks;
};
Stores stores(const ModelState& s) { return {s.rch_storage(kReach), s.rch_bank_storage(kReach)}; }

// Each day: what entered = what left (outflow, evaporation, bank revap, the deep share of the
// bed losses) + what the channel and the banks gained.
void expect_daily_balance(ModelState& s, const std::vector<double>& inflows, double tolerance) {
  for (std::size_t day = 0; day < inflows.size(); ++day) {
    SCOPED_TRACE(day);
    s.sim_day = static_cast<integer>(day) + 1;
    s.hyd_day(2, kInflow) = static_cast<real>(inflows[day]);
    const Stores before = stores(s);
    route(s);
    const Stores after = stores(s);
    const double entered = (1.0 - s.cmd_real_arg) * inflows[day];
    const double left = s.rch_outflow_m3 + s.rch_evap_loss + s.revap_day +
                        s.bsn_trans_loss_deep_frac * s.rch_trans_loss;
    const double gained = (after.channel - before.channel) + (after.banks - before.banks);
    // Within the rounding of the water in play: the day's, the channel's and the banks'.
    const double in_play = entered + before.channel + before.banks;
    EXPECT_NEAR(entered, left + gained, tolerance * std::max(1.0, in_play));
    EXPECT_GE(s.rch_outflow_m3, 0.0f);
    EXPECT_GE(s.rch_storage(kReach), 0.0f);
  }
}

// A flood wave and dry days: 0 to 1.5 million m3 a day.
std::vector<double> varying_inflow() {
  std::vector<double> inflows;
  for (int day = 0; day < 60; ++day) {
    const double wave = day < 30 ? 1.5e6 * std::exp(-0.5 * std::pow((day - 10) / 3.0, 2.0)) : 0.0;
    inflows.push_back(day % 7 == 3 ? 0.0 : 2000.0 + wave);
  }
  return inflows;
}

TEST(Route, WaterBalanceOfReachAndBanksClosesEveryDay) {
  for (const integer method : {0, 1}) {
    for (const double diverted : {0.0, 0.25}) {
      SCOPED_TRACE(::testing::Message() << "method " << method << ", diverted " << diverted);
      auto s = reach_basin(20.0);
      s->routing_method = method;
      s->bsn_msk_co1 = 0.75f;
      s->bsn_msk_co2 = 0.25f;
      s->cmd_real_arg = static_cast<real>(diverted);
      s->ch_hyd_cond(2, kReach) = 2.0f;
      s->sub_pet(kReach) = 4.0f;
      s->bsn_trans_loss_deep_frac = 0.3f;
      s->ch_bank_recession(kReach) = 0.9f;
      s->ch_bank_revap_coef(kReach) = 0.2f;
      s->sim_day = s->year_first_day;
      s->rch_storage(kReach) = 5000.0f;
      expect_daily_balance(*s, varying_inflow(), 1e-5);
    }
  }
}

// Constant inflow with every bed loss going to the deep aquifer: the outflow settles at the
// inflow less the bed and surface losses, and the reach (100 km, a travel time of days) holds
// a constant storage.
TEST(Route, SteadyInflowGivesSteadyOutflowOfInflowLessLosses) {
  for (const integer method : {0, 1}) {
    SCOPED_TRACE(method);
    auto s = reach_basin(100.0);
    s->routing_method = method;
    s->bsn_msk_co1 = 0.75f;
    s->bsn_msk_co2 = 0.25f;
    s->ch_hyd_cond(2, kReach) = 1.0f;
    s->sub_pet(kReach) = 3.0f;
    s->bsn_trans_loss_deep_frac = 1.0f;
    s->hyd_day(2, kInflow) = 200000.0f;
    double last_storage = 0.0;
    for (int day = 1; day <= 120; ++day) {
      s->sim_day = day;
      last_storage = s->rch_storage(kReach);
      route(*s);
    }
    EXPECT_GT(s->rch_trans_loss, 0.0f);
    EXPECT_GT(s->rch_evap_loss, 0.0f);
    EXPECT_NEAR(s->rch_outflow_m3, 200000.0 - s->rch_trans_loss - s->rch_evap_loss, 0.5);
    EXPECT_NEAR(s->rch_storage(kReach), last_storage, 0.5);
    EXPECT_EQ(s->rch_bank_storage(kReach), 0.0f);
  }
}

// The deep share of the bed losses is the same depth over every HRU of the subbasin:
// L x 0.4 / (2000 x 0.5 ha x 10) mm; HRU 3 of the other subbasin gets nothing. The banks keep
// 0.6 L, lose the revap 2 x 0.5 x 20 x 10 = 200 m3, and return 1 - 0.8 of what is left.
TEST(Route, BedLossesFillTheBanksAndTheDeepAquifersOfTheSubbasin) {
  auto s = reach_basin(20.0);
  s->ch_hyd_cond(2, kReach) = 2.0f;
  s->sub_pet(kReach) = 2.0f;
  s->ch_bank_revap_coef(kReach) = 0.5f;
  s->ch_bank_recession(kReach) = 0.8f;
  s->bsn_trans_loss_deep_frac = 0.4f;
  s->hru_deep_aq(1) = 10.0f;
  s->hyd_day(2, kInflow) = 100000.0f;
  route(*s);
  const double loss = s->rch_trans_loss;
  ASSERT_GT(loss, 0.0);
  const double depth_mm = loss * 0.4 / (1000.0 * 10.0);
  const double banks = 0.6 * loss - 200.0;
  expect_values({{"HRU 1 deep aquifer", s->hru_deep_aq(1), 10.0 + depth_mm},
                 {"HRU 2 deep aquifer", s->hru_deep_aq(2), depth_mm},
                 {"revap", s->revap_day, 200.0},
                 {"bank return", s->rch_bank_return, 0.2 * banks},
                 {"banks", s->rch_bank_storage(kReach), 0.8 * banks}});
  EXPECT_EQ(s->hru_deep_aq(3), 0.0f);
}

TEST(Route, ReachWithoutOutflowKeepsItsWaterAndReleasesOnlyTheBankReturn) {
  for (const double banks : {0.0, 1000.0}) {
    SCOPED_TRACE(banks);
    auto s = reach_basin(5.0);
    s->ch_no_outflow(kReach) = 1;
    s->ch_bank_recession(kReach) = 0.9f;
    s->rch_bank_storage(kReach) = static_cast<real>(banks);
    s->rch_storage(kReach) = 500.0f;
    s->hyd_day(2, kInflow) = 30000.0f;
    route(*s);
    // A 5 km reach releases all it holds; the switch keeps it.
    EXPECT_FLOAT_EQ(s->rch_storage(kReach), 30500.0f);
    EXPECT_NEAR(s->rch_outflow_m3, 0.1 * banks, 1e-3);
    EXPECT_NEAR(s->rch_bank_storage(kReach), 0.9 * banks, 1e-3);
  }
}

// A reach fed by the location of its own number passes (1 - f) of the entering sediment on
// days with outflow and depth; on a day without, the sediment stays in the reach.
TEST(Route, SedimentPassesThroughAReachFedByItsOwnLocation) {
  struct Case {
    const char* about;
    double water;
    double sed_out;
    double sed_stored;
  };
  const Case cases[] = {{"a day with flow", 50000.0, 0.75 * 12.0, 3.0},
                        {"a day without water", 0.0, 0.0, 3.0 + 0.75 * 12.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = reach_basin(5.0);
    s->cmd_arg2 = kReach;
    s->cmd_real_arg = 0.25f;
    s->bsn_area_ha = 2000.0f;
    s->hyd_day(2, kReach) = static_cast<real>(c.water);
    s->hyd_day(3, kReach) = 12.0f;
    s->rch_sed_storage(kReach) = 3.0f;
    route(*s);
    expect_values({{"sediment out", s->rch_sed_out, c.sed_out},
                   {"sediment stored", s->rch_sed_storage(kReach), c.sed_stored}});
  }
}

// The day start clears the output location (every hour too with hourly routing) and the
// values of the previous route command, and sets the potential evapotranspiration and the
// starting storage of this reach.
TEST(Route, DayStartClearsTheOutputAndTheCurrentReach) {
  auto s = reach_basin();
  s->rain_runoff_route_opt = 3;
  s->hyd_day.fill(1.0f);
  s->hyd_hour.fill(1.0f);
  s->rch_hr_outflow.fill(5.0f);
  s->rch_hr_bact_p.fill(5.0f);
  s->rch_outflow_m3 = s->rch_trans_loss = s->rch_sed_out = s->rch_pst_volat = 7.0f;
  s->revap_day = s->peak_runoff_rate = s->oxygen_saturation = 7.0f;
  s->rch_irr_withdrawn = s->rch_wuse_withdrawn = 7.0f;
  s->sub_pet(kReach) = 4.5f;
  s->rch_storage(kReach) = 321.0f;
  rchinit(*s);
  for (integer k = 1; k <= s->hyd_var_count; ++k) {
    EXPECT_EQ(s->hyd_day(k, kOutflow), 0.0f) << k;
    EXPECT_EQ(s->hyd_day(k, kInflow), 1.0f) << k;
    for (integer h = 1; h <= 24; ++h) EXPECT_EQ(s->hyd_hour(k, kOutflow, h), 0.0f) << k;
  }
  EXPECT_EQ(s->rch_hr_outflow(24), 0.0f);
  EXPECT_EQ(s->rch_hr_bact_p(24), 5.0f);
  for (const real v :
       {s->rch_outflow_m3, s->rch_trans_loss, s->rch_sed_out, s->rch_pst_volat, s->revap_day,
        s->peak_runoff_rate, s->oxygen_saturation, s->rch_irr_withdrawn, s->rch_wuse_withdrawn})
    EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(s->pet_day, 4.5f);
  EXPECT_EQ(s->rch_storage_start, 321.0f);
}

// Daily routing reads none of the hours of the reach (the day start clears them only for
// hourly routing): hours left full change none of a day's results.
TEST(Route, DailyResultsDoNotDependOnTheHours) {
  auto clean = reach_basin();
  auto stale = reach_basin();
  for (ModelState* s : {clean.get(), stale.get()}) {
    testing::set_water_quality(*s);
    s->bsn_bact_p_die_rch = 1.0f;
    s->bsn_bact_lp_die_rch = 2.0f;
    s->bsn_bact_temp_adj = 1.07f;
    s->hyd_day(2, kInflow) = 250000.0f;  // m3
    s->hyd_day(3, kInflow) = 40.0f;      // t of sediment
    for (integer slot : {4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19})
      s->hyd_day(slot, kInflow) = 3.0f;
    s->rch_storage(kReach) = 50000.0f;
  }
  for (Array1<real>* hourly :
       {&stale->rch_hr_algae,     &stale->rch_hr_cbod,          &stale->rch_hr_chla,
        &stale->rch_hr_depth,     &stale->rch_hr_do,            &stale->rch_hr_flow_area,
        &stale->rch_hr_storage,   &stale->rch_hr_travel_time,   &stale->rch_hr_nh4,
        &stale->rch_hr_no2,       &stale->rch_hr_no3,           &stale->rch_hr_orgn,
        &stale->rch_hr_orgp,      &stale->rch_hr_storage_start, &stale->rch_hr_outflow,
        &stale->rch_hr_flow_rate, &stale->rch_hr_sed_storage,   &stale->rch_hr_sed_out,
        &stale->rch_hr_solp,      &stale->rch_hr_solpst,        &stale->rch_hr_sorpst})
    hourly->fill(5.0f);
  route(*clean);
  route(*stale);

  EXPECT_GT(clean->hyd_day(2, kOutflow), 0.0f);
  EXPECT_GT(clean->hyd_day(18, kOutflow), 0.0f);
  for (integer k = 1; k <= clean->hyd_var_count; ++k)
    EXPECT_EQ(stale->hyd_day(k, kOutflow), clean->hyd_day(k, kOutflow)) << "slot " << k;
  for (integer k = 1; k <= 42; ++k)
    EXPECT_EQ(stale->out_rch_day(k, kReach), clean->out_rch_day(k, kReach)) << "column " << k;
  EXPECT_EQ(stale->rch_storage(kReach), clean->rch_storage(kReach));
  EXPECT_EQ(stale->rch_sed_storage(kReach), clean->rch_sed_storage(kReach));
}

// The diverted share f of the inflow goes onto the subbasin's 1000 ha: water f x V / (1000 x
// 10) mm onto every HRU, nutrients f x load / 1000 kg/ha into layer 1, nitrite with nitrate.
TEST(Rtover, DivertedShareIsSpreadOverEveryHruOfTheSubbasin) {
  struct Case {
    const char* about;
    double share;
    bool spread;
  };
  const Case cases[] = {{"a quarter", 0.25, true},
                        {"all of it", 1.0, true},
                        {"0.0001 or less spreads nothing", 0.0001, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = reach_basin();
    s->cmd_real_arg = static_cast<real>(c.share);
    for (integer i = 1; i <= 3; ++i) {
      s->hru_runon(i) = 9.0f;
      s->sol_no3(1, i) = 1.0f;
    }
    s->hyd_day(2, kInflow) = 400000.0f;
    s->hyd_day(4, kInflow) = 100.0f;  // organic N
    s->hyd_day(5, kInflow) = 20.0f;   // organic P
    s->hyd_day(6, kInflow) = 60.0f;   // nitrate
    s->hyd_day(15, kInflow) = 4.0f;   // nitrite
    s->hyd_day(7, kInflow) = 8.0f;    // mineral P
    s->hyd_day(14, kInflow) = 12.0f;  // ammonium
    route(*s);
    const double f = c.spread ? c.share : 0.0;
    for (integer i = 1; i <= 2; ++i) {
      SCOPED_TRACE(i);
      expect_values({{"runon", s->hru_runon(i), c.spread ? f * 40.0 : 9.0},
                     {"organic N", s->sol_orgn_stable(1, i), f * 0.1},
                     {"organic P", s->sol_orgp(1, i), f * 0.02},
                     {"nitrate", s->sol_no3(1, i), 1.0 + f * 0.064},
                     {"soluble P", s->sol_solp(1, i), f * 0.008},
                     {"ammonium", s->sol_nh4(1, i), f * 0.012}});
    }
    EXPECT_EQ(s->hru_runon(3), 9.0f);
    EXPECT_EQ(s->sol_no3(1, 3), 1.0f);
    // The routing sees (1 - f) of the water: with all of it diverted, nothing.
    if (c.share == 1.0) {
      EXPECT_EQ(s->rch_outflow_m3, 0.0f);
      EXPECT_EQ(s->rch_storage(kReach), 0.0f);
    }
  }
}

}  // namespace
}  // namespace vorn
