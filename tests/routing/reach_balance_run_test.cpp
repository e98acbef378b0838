// Every reach of the example basin keeps its water, every day of whole runs: daily and hourly
// routing, by variable storage and by Muskingum, with each in-stream water-quality code, and
// with irrigation and water use drawing on the reaches.
//
// Around each route command the channel's water closes as
//   inflow + bank return - outflow - transmission loss - evaporation - irrigation - water use
//     = change of the reach storage,
// and its banks as
//   (1 - deep share) x transmission loss - bank revap - bank return = change of bank storage.
// The inflow is what the routing reads: the day's record, or with hourly routing the sum of the
// 24 hourly records, less the share spread over the subbasin. The outflow record written for
// the next command is the day's outflow, and with hourly routing its 24 hours add up to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "climate/climate.hpp"
#include "routing/routing.hpp"
#include "sim/command.hpp"
#include "sim/simulate.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

// The largest residual of one check (m3), and the largest against the water the reach
// handled that day, so that no day's rounding hides behind a larger day's.
struct Worst {
  struct At {
    double m3 = 0, handled = 0, relative = 0;
    integer reach = 0, year = 0, day = 0;
  };
  At absolute, relative;
  void take(double residual, double handled, integer r, const ModelState& s) {
    residual = std::fabs(residual);
    const At here{residual, handled,         handled > 0 ? residual / handled : 0.0,
                  r,        s.calendar_year, s.day_of_year};
    if (residual > absolute.m3) absolute = here;
    if (here.relative > relative.relative) relative = here;
  }
  static std::string text(const At& a) {
    char t[160];
    std::snprintf(t, sizeof t, "%.3g m3 of %.4g m3 handled, %.2g (reach %d, %d day %d)", a.m3,
                  a.handled, a.relative, a.reach, a.year, a.day);
    return t;
  }
  std::string text() const { return "largest " + text(absolute) + "; relative " + text(relative); }
};

struct RunLog {
  long reach_days = 0;
  Worst channel, bank, record, hours, irrigation;
  double inflow = 0, outflow = 0, trans = 0, evap = 0, irrigated = 0, water_use = 0;
  long irrigation_days = 0, water_use_days = 0, emptied_by_use = 0;
};

RunLog* run_log = nullptr;

// The route command between two looks at the reach.
void balanced_route(ModelState& s) {
  RunLog& log = *run_log;
  const integer r = s.cmd_arg1;
  const integer in = s.cmd_arg2;
  const bool hourly = s.rain_runoff_route_opt >= 3;
  const double kept = 1.0 - static_cast<double>(s.cmd_real_arg);
  double inflow = 0;
  if (hourly) {
    for (integer h = 1; h <= 24; ++h) inflow += kept * s.hyd_hour(2, in, h);
  } else {
    inflow = kept * s.hyd_day(2, in);
  }
  const double storage0 = s.rch_storage(r);
  const double bank0 = s.rch_bank_storage(r);
  // What the HRUs drawing on the reach hold of the day's irrigation, m3.
  const auto irrigation_held = [&s, r] {
    double m3 = 0;
    for (integer j = 1; j <= s.hru_count; ++j)
      if (s.hru_irr_source(j) == 1 && s.hru_irr_source_id(j) == r)
        m3 += 10.0 * s.hru_area_ha(j) * s.hru_irr_day(j) + s.pot_volume(j);
    return m3;
  };
  const double irrigation0 = irrigation_held();

  route(s);

  const double storage1 = s.rch_storage(r);
  const double bank1 = s.rch_bank_storage(r);
  const double outflow = s.rch_outflow_m3;
  const double withdrawn = static_cast<double>(s.rch_irr_withdrawn) + s.rch_wuse_withdrawn;
  const double channel = inflow + s.rch_bank_return - outflow - s.rch_trans_loss - s.rch_evap_loss -
                         withdrawn - (storage1 - storage0);
  // Every term's size: the water the reach handled that day, with the Muskingum release
  // (before losses) that the storage and the losses are worked from.
  const double handled = inflow + s.rch_bank_return + outflow + s.rch_trans_loss + s.rch_evap_loss +
                         withdrawn + storage0 + storage1 + std::fabs(s.rch_musk_prev_out(r));
  log.channel.take(channel, handled, r, s);

  const double bank = (1.0 - static_cast<double>(s.bsn_trans_loss_deep_frac)) * s.rch_trans_loss -
                      s.revap_day - s.rch_bank_return - (bank1 - bank0);
  const double bank_handled = bank0 + s.rch_trans_loss + s.revap_day + s.rch_bank_return + bank1;
  log.bank.take(bank, bank_handled, r, s);

  // The HRUs receive what the reach gave: the pothole's volume rounds with its own size.
  const double irrigation1 = irrigation_held();
  log.irrigation.take(irrigation1 - irrigation0 - s.rch_irr_withdrawn,
                      irrigation0 + irrigation1 + s.rch_irr_withdrawn, r, s);

  const double record = s.hyd_day(2, s.cmd_hyd_out) - outflow;
  log.record.take(record, handled, r, s);
  if (hourly) {
    double hours = 0;
    for (integer h = 1; h <= 24; ++h) hours += s.hyd_hour(2, s.cmd_hyd_out, h);
    log.hours.take(hours - outflow, handled, r, s);
  }

  ++log.reach_days;
  log.inflow += inflow;
  log.outflow += outflow;
  log.trans += s.rch_trans_loss;
  log.evap += s.rch_evap_loss;
  log.irrigated += s.rch_irr_withdrawn;
  log.water_use += s.rch_wuse_withdrawn;
  if (s.rch_irr_withdrawn > 0.0f) ++log.irrigation_days;
  if (s.rch_wuse_withdrawn > 0.0f) ++log.water_use_days;
  if (s.rch_wuse_withdrawn > 0.0f && outflow == 0.0) ++log.emptied_by_use;
}

void balanced_commands(ModelState& s) {
  static const CommandRoutines routines = [] {
    CommandRoutines r = command_routines();
    r[2] = balanced_route;
    return r;
  }();
  walk_commands(s, routines);
}

// Sets the value that line `line` (from 1) of `file` begins with, keeping the rest of the line.
void set_leading_value(const std::string& file, int line, int value) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GE(static_cast<int>(lines.size()), line) << file;
  std::string& l = lines[static_cast<std::size_t>(line - 1)];
  const std::size_t start = l.find_first_not_of(' ');
  const std::size_t end = l.find(' ', start);
  ASSERT_NE(start, std::string::npos) << file << " line " << line;
  const std::string number = std::to_string(value);
  l = std::string(end - number.size(), ' ') + number + l.substr(end);
  std::ofstream out(file);
  for (const std::string& k : lines) out << k << '\n';
}

// HRUs of the example basin (examples/basin/README.md).
constexpr integer kSoybeanHru = 5;   // subbasin 2
constexpr integer kAlfalfaHru = 7;   // subbasin 2
constexpr integer kPotholeHru = 11;  // subbasin 4

// Irrigation from reaches of every kind, and water use from two reaches.
void draw_on_the_reaches(ModelState& s) {
  ASSERT_GE(s.hru_count, kPotholeHru);
  ASSERT_GE(s.sched_irr_day.extent(2), 3);
  ASSERT_EQ(s.hru_pothole_hru(kPotholeHru), kPotholeHru);

  // Scheduled (a depth, then up to the profile at field capacity) and on water stress, from
  // reach 3 above a minimum flow of 0.05 m3/s, half of the water above it.
  const integer j = kSoybeanHru;
  s.hru_irr_source(j) = 1;
  s.hru_irr_source_id(j) = 3;
  s.hru_irr_min_flow(j) = 0.05f;
  s.hru_irr_flow_frac(j) = 0.5f;
  s.hru_irr_max_div(j) = 40.0f;
  for (integer y = 1; y <= s.hru_rotation_years(j); ++y) {
    s.sched_irr_day(y, 1, j) = 180;
    s.sched_irr_amount(y, 1, j) = 30.0f;
    s.sched_irr_day(y, 2, j) = 215;
    s.sched_irr_amount(y, 2, j) = 0.0f;
    s.sched_auto_irr_trigger(y, 1, j) = 1;
    s.sched_auto_irr_thresh(y, 1, j) = 0.9f;
  }

  // On a soil water deficit from reach 1 of a headwater, whenever it flows, its storage
  // first; at most 2 x 10^4 m3 a day.
  const integer a = kAlfalfaHru;
  s.hru_irr_source(a) = 1;
  s.hru_irr_source_id(a) = 1;
  s.hru_irr_min_flow(a) = 0.0f;
  s.hru_irr_flow_frac(a) = 1.0f;
  s.hru_irr_max_div(a) = -2.0f;
  for (integer y = 1; y <= s.hru_rotation_years(a); ++y) {
    s.sched_auto_irr_trigger(y, 1, a) = 2;
    s.sched_auto_irr_thresh(y, 1, a) = 30.0f;
  }

  // The pothole HRU fills its pothole from reach 4 on day 200.
  const integer p = kPotholeHru;
  s.hru_irr_source(p) = 1;
  s.hru_irr_source_id(p) = 4;
  s.hru_irr_min_flow(p) = 0.0f;
  s.hru_irr_flow_frac(p) = 0.8f;
  s.hru_irr_max_div(p) = 50.0f;
  for (integer y = 1; y <= s.hru_rotation_years(p); ++y) {
    s.sched_irr_day(y, 1, p) = 200;
    s.sched_irr_amount(y, 1, p) = 25.0f;
  }

  // Water use: 3000 m3 a day from headwater reach 2 in summer, more than it carries in dry
  // spells, and 5000 m3 a day all year from reach 4.
  for (integer m = 1; m <= 12; ++m) {
    s.sub_wuse_reach(m, 2) = m >= 6 && m <= 9 ? 0.3f : 0.0f;
    s.sub_wuse_reach(m, 4) = 0.5f;
  }
}

struct Variant {
  const char* name;
  int route_opt;  // basin.bsn line 18
  int method;     // line 58
  int wq_code;    // line 63
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class ReachBalanceRun : public ::testing::TestWithParam<Variant> {};

TEST_P(ReachBalanceRun, EveryReachDayClosesItsWater) {
  const Variant& v = GetParam();
  RunLog log;
  std::string stop;
  const char* trapped = "";
  {
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    set_leading_value("basin.bsn", 18, v.route_opt);
    set_leading_value("basin.bsn", 58, v.method);
    set_leading_value("basin.bsn", 63, v.wq_code);
    ::testing::internal::CaptureStdout();
    try {
      auto s = std::make_unique<ModelState>();
      testing::read_input_with_schedule_room(*s);
      EXPECT_EQ(s->rain_runoff_route_opt, v.route_opt);
      EXPECT_EQ(s->routing_method, v.method);
      EXPECT_EQ(s->instream_wq_code, v.wq_code);
      draw_on_the_reaches(*s);
      openwth(*s);
      s->current_run = 1;
      PassRoutines r = pass_routines();
      r.std3 = r.writed = r.writem = [](ModelState&) {};
      r.command = balanced_commands;
      run_log = &log;
      testing::TrappedFlags flags;
      run_pass(*s, r);
      trapped = testing::TrappedFlags::raised();
    } catch (const std::exception& e) {
      stop = e.what();
    }
    run_log = nullptr;
    (void)::testing::internal::GetCapturedStdout();
  }
  ASSERT_EQ(stop, "");
  EXPECT_STREQ(trapped, "");

  // Three years of four reaches; water flows, the bed and the surface lose some, and the
  // withdrawals draw on the reaches, also beyond what a reach releases.
  EXPECT_EQ(log.reach_days, 3L * 365 * 4);
  EXPECT_GT(log.outflow, 0.0);
  EXPECT_GT(log.trans, 0.0);
  EXPECT_GT(log.evap, 0.0);
  EXPECT_GT(log.irrigated, 0.0);
  EXPECT_GT(log.water_use, 0.0);
  EXPECT_GT(log.emptied_by_use, 0);

  // Single precision: a reach handling V m3 rounds each of its dozen or so steps (hours,
  // losses, withdrawals) at about 6e-8 V.
  EXPECT_LT(log.channel.relative.relative, 2e-6) << log.channel.text();
  EXPECT_LT(log.bank.relative.relative, 2e-6) << log.bank.text();
  EXPECT_EQ(log.record.absolute.m3, 0.0) << log.record.text();
  EXPECT_LT(log.hours.relative.relative, 2e-6) << log.hours.text();
  EXPECT_LT(log.irrigation.relative.relative, 2e-6) << log.irrigation.text();
  std::printf(
      "%s: %ld reach-days\n  channel: %s\n  banks: %s\n  hours against the day: %s\n"
      "  irrigation received against given: %s\n"
      "  m3: in %.4g, out %.4g, bed %.4g, evaporation %.4g, irrigation %.4g on %ld days, "
      "water use %.4g on %ld days (%ld of them taking the whole outflow)\n",
      v.name, log.reach_days, log.channel.text().c_str(), log.bank.text().c_str(),
      log.hours.text().c_str(), log.irrigation.text().c_str(), log.inflow, log.outflow, log.trans,
      log.evap, log.irrigated, log.irrigation_days, log.water_use, log.water_use_days,
      log.emptied_by_use);
}

INSTANTIATE_TEST_SUITE_P(ExampleBasin, ReachBalanceRun,
                         ::testing::Values(Variant{"DailyStorageNoKinetics", 0, 0, 0},
                                           Variant{"DailyStorageKinetics", 0, 0, 1},
                                           Variant{"DailyStorageReachTemperature", 0, 0, 2},
                                           Variant{"DailyMuskingumNoKinetics", 0, 1, 0},
                                           Variant{"DailyMuskingumKinetics", 0, 1, 1},
                                           Variant{"DailyMuskingumReachTemperature", 0, 1, 2},
                                           Variant{"HourlyStorageNoKinetics", 3, 0, 0},
                                           Variant{"HourlyStorageKinetics", 3, 0, 1},
                                           Variant{"HourlyMuskingumNoKinetics", 3, 1, 0},
                                           Variant{"HourlyMuskingumKinetics", 3, 1, 1}),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vorn
