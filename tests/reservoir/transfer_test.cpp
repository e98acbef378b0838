// The transfer command: each amount rule from a reach and from a reservoir to a reach, a
// reservoir or out of the basin; never more than the source holds, and the water the source
// loses is the water the destination gains. A reach gives its storage first, then its outflow,
// whose records (hourly ones with hourly routing) shrink by the same factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "reservoir/reservoir.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;

// Reaches 1 and 2 and reservoirs 1 and 2. Reach 1 is routed twice, into locations 3 and 5,
// reach 2 into location 4; line 4 is the transfer. Reach 1 released 1 m3/s today (86 400 m3)
// and holds 13 600 m3: 100 000 m3 are available. Reservoir 2 holds 80 000 m3.
constexpr integer kSrcReach = 1;
constexpr integer kDstReach = 2;
constexpr integer kDstRes = 1;
constexpr integer kSrcRes = 2;
constexpr integer kRoutedA = 3;
constexpr integer kRoutedB = 5;
constexpr integer kOtherRouted = 4;

std::unique_ptr<ModelState> transfer_basin() {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_subbasins = 3;
    d.max_reaches = 2;
    d.max_reservoirs = 2;
    d.max_hyd_storage = 5;
    d.max_command_lines = 5;
  });
  const integer routes[][2] = {
      {kSrcReach, kRoutedA}, {kSrcReach, kRoutedB}, {kDstReach, kOtherRouted}};
  for (integer i = 1; i <= 3; ++i) {
    s->cmd_tab_code(i) = 2;
    s->cmd_tab_arg1(i) = routes[i - 1][0];
    s->cmd_tab_hyd_out(i) = routes[i - 1][1];
  }
  s->cmd_tab_code(4) = 4;

  for (integer c = 1; c <= 42; ++c) {
    s->out_rch_day(c, kSrcReach) = static_cast<real>(c);
    s->out_rch_day(c, kDstReach) = static_cast<real>(c);
    s->out_rch_mon(c, kSrcReach) = static_cast<real>(100 + c);
  }
  s->out_rch_day(2, kSrcReach) = 1.0f;
  s->rch_storage(kSrcReach) = 13600.0f;
  s->rch_storage(kDstReach) = 1000.0f;
  s->res_volume(kDstRes) = 5000.0f;
  s->res_volume(kSrcRes) = 80000.0f;
  // Location n holds 10 x slot + n, slot 2 the water.
  for (integer n = 1; n <= 5; ++n) {
    for (integer k = 1; k <= 33; ++k) s->hyd_day(k, n) = static_cast<real>(10 * k + n);
    for (integer h = 1; h <= 24; ++h)
      for (integer k = 1; k <= 33; ++k) s->hyd_hour(k, n, h) = static_cast<real>(k + h);
  }
  s->hyd_day(2, kRoutedA) = 86400.0f;
  s->hyd_day(2, kRoutedB) = 86400.0f;
  for (integer h = 1; h <= 24; ++h) s->hyd_hour(2, kRoutedA, h) = 3600.0f;
  return s;
}

void set_line(ModelState& s, integer source_kind, integer source, integer dest_kind, integer dest,
              integer rule, real parameter) {
  s.cmd_code = 4;
  s.cmd_hyd_out = source_kind;
  s.cmd_arg1 = source;
  s.cmd_arg2 = dest_kind;
  s.cmd_arg3 = dest;
  s.cmd_arg4 = rule;
  s.cmd_real_arg = parameter;
}

// Water held by the destination of kind `kind` (1 reach, 2 reservoir; else none).
real destination_water(const ModelState& s, integer kind) {
  if (kind == 1) return s.rch_storage(kDstReach);
  if (kind == 2) return s.res_volume(kDstRes);
  return 0.0f;
}

constexpr integer kOutflowColumns[] = {2, 6, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 38, 39};

bool is_outflow_column(integer c) {
  for (integer o : kOutflowColumns)
    if (o == c) return true;
  return false;
}

TEST(Transfer, FromReachEachRuleNeverTakesMoreThanAvailableAndConservesWater) {
  struct Case {
    const char* about;
    integer rule;
    real parameter;
    double moved;   // m3
    double factor;  // of the reach's outflow
  };
  // Available 100 000 m3: 13 600 stored, 86 400 out. What exceeds the storage comes from the
  // outflow: factor = 1 - (moved - 13 600) / 86 400.
  const Case cases[] = {
      {"rule 1, a tenth: storage only", 1, 0.1f, 10000.0, 1.0},
      {"rule 1, a quarter", 1, 0.25f, 25000.0, 1.0 - 11400.0 / 86400.0},
      {"rule 1, above 1: all there is", 1, 1.5f, 100000.0, 0.0},
      {"rule 1, a negative fraction: none", 1, -0.5f, 0.0, 1.0},
      {"rule 1, the most negative fraction: none", 1, -3.4e38f, 0.0, 1.0},
      {"rule 2, 40 000 stay", 2, 40000.0f, 60000.0, 1.0 - 46400.0 / 86400.0},
      {"rule 2, all stays", 2, 100000.0f, 0.0, 1.0},
      {"rule 2, negative stay: all there is", 2, -5000.0f, 100000.0, 0.0},
      {"rule 3, storage + half the outflow", 3, 56800.0f, 56800.0, 0.5},
      {"rule 3, beyond what there is", 3, 500000.0f, 100000.0, 0.0},
      {"unknown rule", 7, 5000.0f, 0.0, 1.0},
  };
  for (const integer dest_kind : {1, 2, 0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.about << ", destination kind " << dest_kind);
      auto s = transfer_basin();
      const integer dest = dest_kind == 1 ? kDstReach : kDstRes;
      set_line(*s, 1, kSrcReach, dest_kind, dest, c.rule, c.parameter);
      const real dest_before = destination_water(*s, dest_kind);
      const testing::TrappedFlags flags;
      transfer(*s);
      EXPECT_STREQ(flags.raised(), "");

      const double stored_after = s->rch_storage(kSrcReach);
      const double out_after = static_cast<double>(s->out_rch_day(2, kSrcReach)) * 86400.0;
      const double lost = (13600.0 - stored_after) + (86400.0 - out_after);
      const double gained = destination_water(*s, dest_kind) - dest_before;
      EXPECT_GE(stored_after, 0.0);
      EXPECT_GE(out_after, 0.0);
      testing::ValueCheck{1e-6, 100000.0}(
          {{"water lost by the reach", lost, c.moved},
           {"water gained", gained, dest_kind == 0 ? 0.0 : c.moved},
           {"routed water at the first location", s->hyd_day(2, kRoutedA), 86400.0 * c.factor},
           {"routed water at the second location", s->hyd_day(2, kRoutedB), 86400.0 * c.factor}});
      // The outflow columns and every slot of the routed records scale alike; the inflow and
      // process columns, the metals, the month's sums and the other reach stay.
      for (integer col = 1; col <= 42; ++col) {
        if (col == 2) continue;
        const double expected = is_outflow_column(col) ? col * c.factor : col;
        EXPECT_NEAR(s->out_rch_day(col, kSrcReach), expected, 1e-5 * col) << "column " << col;
        EXPECT_EQ(s->out_rch_day(col, kDstReach), static_cast<real>(col)) << "column " << col;
        EXPECT_EQ(s->out_rch_mon(col, kSrcReach), static_cast<real>(100 + col)) << col;
      }
      for (integer k = 1; k <= 33; ++k) {
        if (k == 2) continue;
        EXPECT_NEAR(s->hyd_day(k, kRoutedB), (10 * k + kRoutedB) * c.factor, 1e-4 * k) << k;
        EXPECT_EQ(s->hyd_day(k, kOtherRouted), static_cast<real>(10 * k + kOtherRouted)) << k;
      }
      // Daily routing: the hourly records stay.
      EXPECT_EQ(s->hyd_hour(2, kRoutedA, 12), 3600.0f);
    }
  }
}

TEST(Transfer, FromReservoirEachRuleNeverTakesMoreThanItHolds) {
  struct Case {
    const char* about;
    real volume;
    integer rule;
    real parameter;
    double moved;
  };
  const Case cases[] = {
      {"rule 1, a quarter", 80000.0f, 1, 0.25f, 20000.0},
      {"rule 1, twice: all it holds", 80000.0f, 1, 2.0f, 80000.0},
      {"rule 2, 30 000 stay", 80000.0f, 2, 30000.0f, 50000.0},
      {"rule 2, more stays than it holds", 80000.0f, 2, 90000.0f, 0.0},
      {"rule 2, negative stay: all it holds", 80000.0f, 2, -10.0f, 80000.0},
      {"rule 1, the most negative fraction: none", 80000.0f, 1, -3.4e38f, 0.0},
      {"rule 3, 1000 m3", 80000.0f, 3, 1000.0f, 1000.0},
      {"rule 3, more than it holds", 80000.0f, 3, 1.0e6f, 80000.0},
      {"rule 0", 80000.0f, 0, 1000.0f, 0.0},
      {"empty reservoir", 0.0f, 2, -100.0f, 0.0},
  };
  for (const integer dest_kind : {1, 2, 5}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.about << ", destination kind " << dest_kind);
      auto s = transfer_basin();
      s->res_volume(kSrcRes) = c.volume;
      s->res_outflow = 77.0f;
      set_line(*s, 2, kSrcRes, dest_kind, dest_kind == 1 ? kDstReach : kDstRes, c.rule,
               c.parameter);
      const real dest_before = destination_water(*s, dest_kind);
      const testing::TrappedFlags flags;
      transfer(*s);
      EXPECT_STREQ(flags.raised(), "");
      const double gained = destination_water(*s, dest_kind) - dest_before;
      EXPECT_GE(s->res_volume(kSrcRes), 0.0f);
      testing::ValueCheck{1e-6, 100000.0}(
          {{"water lost by the reservoir", c.volume - s->res_volume(kSrcRes), c.moved},
           {"water gained", gained, dest_kind == 5 ? 0.0 : c.moved}});
      // Nothing of the reaches moves with a reservoir source.
      EXPECT_EQ(s->rch_storage(kSrcReach), 13600.0f);
      EXPECT_EQ(s->out_rch_day(2, kSrcReach), 1.0f);
      EXPECT_EQ(s->hyd_day(2, kRoutedA), 86400.0f);
      EXPECT_EQ(s->res_outflow, 77.0f);
    }
  }
}

// Before the reach's route command its outflow of the day is still 0, and a tiny outflow
// counts as none: what comes out of storage alone leaves the routed records as they are.
TEST(Transfer, AmountFromStorageAloneLeavesTheOutflowWhole) {
  struct Case {
    const char* about;
    real outflow_m3s;
    real amount;
    double stored_after;
    double routed_after;
  };
  const Case cases[] = {
      {"before the route command", 0.0f, 5000.0f, 8600.0, 86400.0},
      {"before the route command, more than stored", 0.0f, 50000.0f, 0.0, 86400.0},
      {"outflow of 1e-6 m3/s", 1.0e-6f, 13000.0f, 600.0, 86400.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = transfer_basin();
    s->out_rch_day(2, kSrcReach) = c.outflow_m3s;
    set_line(*s, 1, kSrcReach, 1, kDstReach, 3, c.amount);
    transfer(*s);
    expect_values(
        {{"stored", s->rch_storage(kSrcReach), c.stored_after},
         {"routed water", s->hyd_day(2, kRoutedA), c.routed_after},
         {"outflow", s->out_rch_day(2, kSrcReach), c.outflow_m3s},
         {"sediment out", s->out_rch_day(6, kSrcReach), 6.0},
         {"destination", s->rch_storage(kDstReach), 1000.0 + std::min<double>(c.amount, 13600.0)}});
  }
}

// When part of the amount must come from the outflow, an outflow of 1e-6 m3/s or less counts
// as none: the reach's outflow records are cleared. Just above it they shrink by the share
// taken. The amount exceeds the 13 600 m3 stored by 0.0625 m3 (exact in single precision).
TEST(Transfer, TinyOutflowGivingPartOfTheAmountIsCleared) {
  struct Case {
    real outflow_m3s;
    double factor;
  };
  const Case cases[] = {{1.0e-6f, 0.0}, {2.0e-6f, 1.0 - 0.0625 / (2.0e-6 * 86400.0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outflow_m3s);
    auto s = transfer_basin();
    s->out_rch_day(2, kSrcReach) = c.outflow_m3s;
    set_line(*s, 1, kSrcReach, 1, kDstReach, 3, 13600.0625f);
    transfer(*s);
    testing::ValueCheck{1e-5, 1e-12}(
        {{"outflow", s->out_rch_day(2, kSrcReach), c.outflow_m3s * c.factor},
         {"sediment out", s->out_rch_day(6, kSrcReach), 6.0 * c.factor},
         {"routed water", s->hyd_day(2, kRoutedA), 86400.0 * c.factor},
         {"stored", s->rch_storage(kSrcReach), 0.0},
         {"destination", s->rch_storage(kDstReach), 1000.0 + 13600.0625}});
  }
}

// With hourly routing the routed hourly records shrink with the daily ones, so the water
// taken does not flow on downstream hour by hour.
TEST(Transfer, HourlyRoutingScalesTheRoutedHourlyRecords) {
  for (const integer route_opt : {3, 1}) {
    SCOPED_TRACE(route_opt);
    auto s = transfer_basin();
    s->rain_runoff_route_opt = route_opt;
    // Storage 13 600 + half the outflow, 43 200: factor 0.5.
    set_line(*s, 1, kSrcReach, 1, kDstReach, 3, 56800.0f);
    transfer(*s);
    const double factor = route_opt >= 3 ? 0.5 : 1.0;
    double routed_hours = 0.0;
    for (integer h = 1; h <= 24; ++h) {
      routed_hours += s->hyd_hour(2, kRoutedA, h);
      EXPECT_FLOAT_EQ(s->hyd_hour(6, kRoutedB, h), static_cast<real>((6 + h) * factor)) << h;
      EXPECT_EQ(s->hyd_hour(6, kOtherRouted, h), static_cast<real>(6 + h)) << h;
    }
    // The day's routed water, hour by hour, is what the daily record keeps.
    expect_values({{"hourly routed water", routed_hours, 86400.0 * factor},
                   {"daily routed water", s->hyd_day(2, kRoutedA), 43200.0},
                   {"destination", s->rch_storage(kDstReach), 1000.0 + 56800.0}});
  }
}

}  // namespace
}  // namespace vorn
