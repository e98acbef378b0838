// Reach pesticide: hand-worked days of one reach, and a pulse through a chain of three reaches
// whose water-column, bed and booked masses add up to what entered, day by day and hour by hour.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "routing/routing.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {
namespace {

// Reaches 1 to 3, each 10 m wide and 1 km long over a 0.1 m bed layer (1000 m3); location
// r feeds reach r, whose outflow goes to location r + 1.
std::unique_ptr<ModelState> pesticide_reaches() {
  auto s = sized_state([](Dimensions& d) {
    d.max_subbasins = d.max_reaches = d.max_hrus = 3;
    d.max_hyd_storage = 4;
  });
  for (integer r = 1; r <= 3; ++r) {
    s->ch_width(2, r) = 10.0f;
    s->ch_length(r) = 1.0f;
    s->ch_pst_bed_depth(r) = 0.1f;
  }
  s->bsn_routed_pst_sol = 1e9f;
  s->cmd_real_arg = 0.0f;
  return s;
}

// One daily step of reach r with the water and routing results given.
void daily_step(ModelState& s, integer r, real held, real outflow, real depth, real sed_t) {
  s.cmd_arg1 = r;
  s.cmd_arg2 = r;
  s.rch_storage_start = held;
  s.rch_outflow_m3 = outflow;
  s.rch_flow_depth = depth;
  s.rch_sed_out = sed_t;
  rtpest(s);
}

TEST(Rtpest, ReactionAndVolatilisationOfADissolvedInflow) {
  auto s = pesticide_reaches();
  s->ch_pst_react_rate(1) = 0.1f;
  s->ch_pst_volat_coef(1) = 0.2f;
  s->hyd_day(2, 1) = 86400.0f;
  s->hyd_day(11, 1) = 1000.0f;
  daily_step(*s, 1, 0.0f, 86400.0f, 1.0f, 0.0f);
  // 1000 mg: 100 react, 0.2 m/day over 1 m takes 180 of the 900 left.
  EXPECT_FLOAT_EQ(s->rch_pst_reacted, 100.0f);
  EXPECT_FLOAT_EQ(s->rch_pst_volat, 180.0f);
  EXPECT_FLOAT_EQ(s->rch_pst_conc(1), 720.0f / 86400.0f);
  EXPECT_FLOAT_EQ(s->rch_solpst_conc, 720.0f / 86400.0f);
  EXPECT_FLOAT_EQ(s->rch_sorpst_conc, 0.0f);
}

TEST(Rtpest, BedDiffusesBuriesAndReactsWithoutInflow) {
  auto s = pesticide_reaches();
  s->rch_pst_bed_conc(1) = 1.0f;  // 1000 mg in 1000 m3
  s->ch_pst_mix_vel(1) = 0.01f;
  s->ch_pst_burial_vel(1) = 0.001f;
  s->ch_pst_bed_react_rate(1) = 0.1f;
  s->hyd_day(2, 1) = 86400.0f;
  // Depth 0.05 m counts as 0.1 m. Kd 0: bed dissolved fraction 1 / 0.5 = 2.
  daily_step(*s, 1, 0.0f, 86400.0f, 0.05f, 0.0f);
  const double diffused = 2.0 * 1000.0 * 0.01 / 0.1;        // 200 to the water
  const double buried = (1000.0 - diffused) * 0.001 / 0.1;  // 8
  const double bed_reacted = (1000.0 - diffused - buried) * 0.1;
  EXPECT_FLOAT_EQ(s->rch_pst_diffused, static_cast<float>(diffused));
  EXPECT_FLOAT_EQ(s->rch_pst_buried, static_cast<float>(buried));
  EXPECT_FLOAT_EQ(s->rch_pst_bed_reacted, static_cast<float>(bed_reacted));
  EXPECT_FLOAT_EQ(s->rch_pst_bed_conc(1),
                  static_cast<float>((1000.0 - diffused - buried - bed_reacted) / 1000.0));
  EXPECT_FLOAT_EQ(s->rch_pst_conc(1), static_cast<float>(diffused / 86400.0));
  EXPECT_FLOAT_EQ(s->rch_pst_settled, 0.0f);
}

TEST(Rtpest, EdgeDays) {
  struct Case {
    const char* what;
    real react_rate, outflow, sol, held_conc, bed_conc;
    real water_conc, bed_after, reacted;
  };
  // 1000 mg enter in 86400 m3; 1000 m3 of bed.
  const Case cases[] = {
      // A reaction rate above 1 per day takes the water column, never more.
      {"fast reaction", 3.0f, 86400.0f, 1e9f, 0.0f, 0.0f, 0.0f, 0.0f, 1000.0f},
      // 864 m3 a day is 0.01 m3/s: the water column goes to the bed.
      {"standing water", 0.5f, 864.0f, 1e9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f},
      // Solubility 0.005 mg/m3 holds 432 mg; 568 precipitate.
      {"solubility", 0.0f, 86400.0f, 0.005f, 0.0f, 0.0f, 0.005f, 0.568f, 0.0f},
      // A solubility of 0 or below holds nothing dissolved: all 1000 mg precipitate, none
      // more (a negative capacity had taken more than was dissolved: negative water mass).
      {"no solubility", 0.0f, 86400.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f},
      {"negative solubility", 0.0f, 86400.0f, -1000.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = pesticide_reaches();
    s->ch_pst_react_rate(1) = c.react_rate;
    s->bsn_routed_pst_sol = c.sol;
    s->hyd_day(2, 1) = 86400.0f;
    s->hyd_day(11, 1) = 1000.0f;
    daily_step(*s, 1, 0.0f, c.outflow, 1.0f, 0.0f);
    EXPECT_NEAR(s->rch_pst_conc(1), c.water_conc, 1e-7f);
    EXPECT_NEAR(s->rch_pst_bed_conc(1), c.bed_after, 1e-6f);
    EXPECT_FLOAT_EQ(s->rch_pst_reacted, c.reacted);
    EXPECT_GE(s->rch_pst_conc(1), 0.0f);
  }
}

TEST(Rtpest, NoPesticideAnywhereLeavesEverythingZero) {
  auto s = pesticide_reaches();
  s->hyd_day(2, 1) = 86400.0f;
  s->ch_pst_react_rate(1) = 0.1f;
  daily_step(*s, 1, 100.0f, 86400.0f, 1.0f, 1.0f);
  EXPECT_EQ(s->rch_pst_conc(1), 0.0f);
  EXPECT_EQ(s->rch_pst_bed_conc(1), 0.0f);
  EXPECT_EQ(s->rch_pst_reacted, 0.0f);
  EXPECT_EQ(s->rch_solpst_conc, 0.0f);
}

// Every process at once, with sorption to 50 g/m3 of sediment.
void set_all_processes(ModelState& s) {
  for (integer r = 1; r <= 3; ++r) {
    s.ch_pst_partition(r) = 0.002f;
    s.ch_pst_react_rate(r) = 0.05f;
    s.ch_pst_volat_coef(r) = 0.02f;
    s.ch_pst_settle_vel(r) = 0.5f;
    s.ch_pst_resusp_vel(r) = 0.002f;
    s.ch_pst_mix_vel(r) = 0.01f;
    s.ch_pst_bed_react_rate(r) = 0.03f;
    s.ch_pst_burial_vel(r) = 0.001f;
  }
}

struct Ledger {
  double entered = 0, exported = 0, lost = 0;
  void book(const ModelState& s) {
    lost += s.rch_pst_reacted + s.rch_pst_volat + s.rch_pst_buried + s.rch_pst_bed_reacted;
  }
  double held(const ModelState& s) const {
    double m = 0;
    for (integer r = 1; r <= 3; ++r)
      m += double(s.rch_storage(r)) * s.rch_pst_conc(r) + 1000.0 * s.rch_pst_bed_conc(r);
    return m;
  }
};

TEST(Rtpest, PulseThroughThreeReachesConservesMass) {
  auto s = pesticide_reaches();
  set_all_processes(*s);
  Ledger book;
  for (int day = 1; day <= 6; ++day) {
    s->hyd_day(2, 1) = 50000.0f;
    s->hyd_day(11, 1) = day == 1 ? 4.0e5f : 0.0f;
    s->hyd_day(12, 1) = day == 1 ? 1.0e5f : 0.0f;
    book.entered += s->hyd_day(11, 1) + s->hyd_day(12, 1);
    for (integer r = 1; r <= 3; ++r) {
      const real water = s->hyd_day(2, r) + s->rch_storage(r);
      const real held = s->rch_storage(r);
      const real out = 0.6f * water;
      s->rch_storage(r) = water - out;
      daily_step(*s, r, held, out, 0.5f, out * 50e-6f);
      s->hyd_day(2, r + 1) = out;
      s->hyd_day(11, r + 1) = s->rch_solpst_conc * out;
      s->hyd_day(12, r + 1) = s->rch_sorpst_conc * out;
      book.book(*s);
    }
    book.exported += double(s->hyd_day(11, 4)) + s->hyd_day(12, 4);
    EXPECT_NEAR(book.held(*s) + book.exported + book.lost, book.entered, 1e-5 * book.entered)
        << "day " << day;
  }
  EXPECT_GT(book.exported, 0.0);
  EXPECT_GT(s->rch_pst_bed_conc(3), 0.0f);
}

TEST(Rthpest, PulseThroughThreeReachesConservesMassHourByHour) {
  auto s = pesticide_reaches();
  set_all_processes(*s);
  s->rain_runoff_route_opt = 3;
  Ledger book;
  for (int day = 1; day <= 3; ++day) {
    for (integer h = 1; h <= 24; ++h) {
      s->hyd_hour(2, 1, h) = 2000.0f;
      const bool pulse = day == 1 && h >= 3 && h <= 5;
      s->hyd_hour(11, 1, h) = pulse ? 1.0e5f : 0.0f;
      s->hyd_hour(12, 1, h) = pulse ? 2.0e4f : 0.0f;
      book.entered += s->hyd_hour(11, 1, h) + s->hyd_hour(12, 1, h);
    }
    for (integer r = 1; r <= 3; ++r) {
      s->cmd_arg1 = r;
      s->cmd_arg2 = r;
      // An hour stands still (no outflow): its water column goes to the bed.
      for (integer h = 1; h <= 24; ++h) {
        const real held = s->rch_storage(r);
        const real water = s->hyd_hour(2, r, h) + held;
        const real out = h == 10 ? 0.0f : 0.5f * water;
        s->rch_hr_storage_start(h) = held;
        s->rch_hr_outflow(h) = out;
        s->rch_hr_depth(h) = 0.3f;
        s->rch_hr_sed_out(h) = out * 50e-6f;
        s->rch_storage(r) = water - out;
      }
      rthpest(*s);
      for (integer h = 1; h <= 24; ++h) {
        const real out = s->rch_hr_outflow(h);
        s->hyd_hour(2, r + 1, h) = out;
        s->hyd_hour(11, r + 1, h) = s->rch_hr_solpst(h) * out;
        s->hyd_hour(12, r + 1, h) = s->rch_hr_sorpst(h) * out;
        EXPECT_GE(s->rch_hr_solpst(h), 0.0f);
      }
      EXPECT_EQ(s->rch_solpst_conc, 0.0f);
      book.book(*s);
    }
    for (integer h = 1; h <= 24; ++h)
      book.exported += double(s->hyd_hour(11, 4, h)) + s->hyd_hour(12, 4, h);
    EXPECT_NEAR(book.held(*s) + book.exported + book.lost, book.entered, 1e-5 * book.entered)
        << "day " << day;
  }
  EXPECT_GT(book.exported, 0.0);
}

TEST(Rthpest, DaysProcessAmountsAreTheSumOfTheHours) {
  // Only the water reaction acts: each hour takes 1/24 of the rate from what is left.
  auto s = pesticide_reaches();
  s->rain_runoff_route_opt = 3;
  s->ch_pst_react_rate(1) = 0.48f;
  s->cmd_arg1 = s->cmd_arg2 = 1;
  s->rch_pst_conc(1) = 1.0f;
  for (integer h = 1; h <= 24; ++h) {
    s->rch_hr_storage_start(h) = 1000.0f;
    s->rch_hr_outflow(h) = 3600.0f;
    s->rch_hr_depth(h) = 1.0f;
  }
  rthpest(*s);
  // The held 1000 m3 start every hour at the last hour's concentration, reduced by 2 %.
  double conc = 1.0, reacted = 0.0;
  for (int h = 1; h <= 24; ++h) {
    reacted += conc * 1000.0 * 0.02;
    conc *= 0.98;
  }
  EXPECT_NEAR(s->rch_pst_reacted, reacted, 1e-4 * reacted);
  EXPECT_NEAR(s->rch_pst_conc(1), conc, 1e-5);
  EXPECT_NEAR(s->rch_hr_solpst(24), conc, 1e-5);
}

// A water column and a bed that each hold more than half the range of a real (3e38 mg in
// 1e10 m3, 1e38 mg in the 1000 m3 bed), mixed at the bound of a velocity, 1e5 m/day: the bed's
// dissolved share (2 x 1e38) is below the water's (3e38), so the whole water column diffuses
// into the bed. The bed cannot hold the sum, 4e38 mg, in a real; it stands at the largest real,
// 3.4028235e38 mg over 1000 m3, as every other sum of the balance does (the plain sum
// overflows, which ends a run).
TEST(Rtpest, DiffusionIntoABedNearTheRangeOfARealKeepsTheBedFinite) {
  auto s = pesticide_reaches();
  s->ch_pst_mix_vel(1) = 1e5f;
  s->rch_pst_conc(1) = 3e28f;
  s->rch_pst_bed_conc(1) = 1e35f;
  const TrappedFlags flags;
  daily_step(*s, 1, 1e10f, 1e10f, 1.0f, 0.0f);
  EXPECT_STREQ(flags.raised(), "");
  EXPECT_FLOAT_EQ(s->rch_pst_diffused, -3e38f);
  EXPECT_EQ(s->rch_pst_conc(1), 0.0f);
  EXPECT_FLOAT_EQ(s->rch_pst_bed_conc(1), 3.4028235e38f / 1000.0f);
}

// Each loss at the bound of its rate (1e4 per day) or velocity (1e5 m/day) on a store near
// the range of a real: the water column 3e38 mg (3e28 mg/m3 in 1e10 m3) or the bed 1e38 mg
// (1e35 mg/m3 in 1000 m3, 0.1 m deep), under 1 m of flowing water. Reaction takes 1e4 (a day)
// or 417 (an hour) times the store, volatilisation 1e5 / 0.1 m and burial 1e5 / 0.1 m of bed
// (1e6 or 41667 times it): each product lies beyond a real, and the loss is the whole store.
// Nothing else acts; the store ends empty, its loss booked, without a trapped exception.
TEST(Rtpest, EachLossAtTheBoundOfItsRateTakesTheWholeStoreAndNoMore) {
  struct Case {
    const char* about;
    Array1<real> ModelState::*rate;
    real value;
    bool from_bed;
    real ModelState::*booked;
  };
  const Case cases[] = {
      {"reaction in the water", &ModelState::ch_pst_react_rate, 1e4f, false,
       &ModelState::rch_pst_reacted},
      {"volatilisation", &ModelState::ch_pst_volat_coef, 1e5f, false, &ModelState::rch_pst_volat},
      {"burial", &ModelState::ch_pst_burial_vel, 1e5f, true, &ModelState::rch_pst_buried},
      {"reaction in the bed", &ModelState::ch_pst_bed_react_rate, 1e4f, true,
       &ModelState::rch_pst_bed_reacted},
  };
  for (const bool hourly : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.about) + (hourly ? ", hourly" : ", daily"));
      auto s = pesticide_reaches();
      (s.get()->*c.rate)(1) = c.value;
      s->rch_pst_conc(1) = c.from_bed ? 0.0f : 3e28f;
      s->rch_pst_bed_conc(1) = c.from_bed ? 1e35f : 0.0f;
      const real store = c.from_bed ? 1e38f : 3e38f;
      const TrappedFlags flags;
      if (hourly) {
        s->rain_runoff_route_opt = 3;
        s->cmd_arg1 = s->cmd_arg2 = 1;
        for (integer h = 1; h <= 24; ++h) {
          s->rch_hr_storage_start(h) = 1e10f;
          s->rch_hr_outflow(h) = 1e9f;
          s->rch_hr_depth(h) = 1.0f;
        }
        rthpest(*s);
      } else {
        daily_step(*s, 1, 1e10f, 1e9f, 1.0f, 0.0f);
      }
      EXPECT_STREQ(flags.raised(), "");
      EXPECT_FLOAT_EQ(s.get()->*c.booked, store);
      EXPECT_EQ(s->rch_pst_conc(1), 0.0f);
      EXPECT_EQ(s->rch_pst_bed_conc(1), 0.0f);
    }
  }
}

// The hourly reach pesticide at the extremes that the readers accept, hour after hour for
// three days: an hour's water at its bound (1e6 m3/s over the hour) onto 1e13 m3 held, or a
// trickle of 2e-6 m3 that the bank's return flow carries out; dissolved and sorbed pesticide at
// the bound of a load, 1e30 mg each an hour, none of it lost by reaction, volatilisation or
// burial, and settled, resuspended and mixed at the bound of a velocity, 1e5 m/day; a partition
// coefficient at its bound; and the bed layer of the narrowest, shortest and thinnest reach (1
// mm wide, 1 m long, 1e-6 m deep: 1e-9 m3) or of the widest, longest and deepest (1e14 m3).
// Standing water settles the day's 4.8e31 mg into the thin layer, whose concentration lies
// beyond the range of a real (and the next hour's bed mass, 1e-9 m3 times infinity less what
// left, would be NaN); the balance stays finite and never negative, a value beyond a real
// standing as the largest.
TEST(Rthpest, StaysFiniteAtTheExtremeFlowsVolumesAndLoadsTheReadersAccept) {
  struct Reach {
    const char* about;
    real width_m, length_km, bed_depth_m;
    real water_in, held, outflow;  // m3 in each hour
  };
  const Reach reaches[] = {
      {"a thin bed under a full reach", 1e-3f, 0.001f, 1.0000001e-6f, 3.6e9f, 1e13f, 3.6e9f},
      {"a thin bed under a trickle", 1e-3f, 0.001f, 1.0000001e-6f, 0.0f, 2e-6f, 40.0f},
      {"a deep bed under a full reach", 1e5f, 1e4f, 100.0f, 3.6e9f, 1e13f, 3.6e9f},
      {"a deep bed without outflow", 1e5f, 1e4f, 100.0f, 3.6e9f, 1e13f, 0.0f},
      {"a thin bed without outflow", 1e-3f, 0.001f, 1.0000001e-6f, 3.6e9f, 1e13f, 0.0f},
  };
  for (const Reach& c : reaches) {
    SCOPED_TRACE(c.about);
    auto s = pesticide_reaches();
    s->rain_runoff_route_opt = 3;
    s->cmd_arg1 = s->cmd_arg2 = 1;
    s->ch_width(2, 1) = c.width_m;
    s->ch_length(1) = c.length_km;
    s->ch_pst_bed_depth(1) = c.bed_depth_m;
    s->ch_pst_partition(1) = 1e3f;
    for (real* v : {&s->ch_pst_settle_vel(1), &s->ch_pst_resusp_vel(1), &s->ch_pst_mix_vel(1)})
      *v = 1e5f;
    s->rch_pst_bed_conc(1) = 1e10f;
    s->bsn_routed_pst_sol = 1e10f;
    for (int day = 1; day <= 3; ++day) {
      for (integer h = 1; h <= 24; ++h) {
        s->hyd_hour(2, 1, h) = c.water_in;
        s->hyd_hour(11, 1, h) = 1e30f;
        s->hyd_hour(12, 1, h) = 1e30f;
        s->rch_hr_storage_start(h) = c.held;
        s->rch_hr_outflow(h) = c.outflow;
        s->rch_hr_depth(h) = 0.1f;
        s->rch_hr_sed_out(h) = 2.65f * c.outflow;
      }
      const TrappedFlags flags;
      rthpest(*s);
      EXPECT_STREQ(flags.raised(), "") << "day " << day;
      const real values[] = {s->rch_pst_conc(1), s->rch_pst_bed_conc(1), s->rch_pst_reacted,
                             s->rch_pst_volat,   s->rch_pst_settled,     s->rch_pst_resusp,
                             s->rch_pst_buried,  s->rch_pst_bed_reacted};
      for (const real v : values) {
        EXPECT_TRUE(std::isfinite(v)) << "day " << day;
        EXPECT_GE(v, 0.0f) << "day " << day;
      }
      EXPECT_TRUE(std::isfinite(s->rch_pst_diffused)) << "day " << day;
      for (integer h = 1; h <= 24; ++h) {
        EXPECT_TRUE(std::isfinite(s->rch_hr_solpst(h)) && s->rch_hr_solpst(h) >= 0.0f);
        EXPECT_TRUE(std::isfinite(s->rch_hr_sorpst(h)) && s->rch_hr_sorpst(h) >= 0.0f);
      }
    }
  }
}

}  // namespace
}  // namespace vorn::testing
