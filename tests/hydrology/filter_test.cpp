// Filter strip and riparian buffer of an HRU: what the strip traps and what it passes add up
// to what reached it; the buffer's nitrate removal grows with the width and stops at all of
// it; the basin's bacteria totals take the HRU's share after the strip, outside the skipped
// years only.
#include <gtest/gtest.h>

#include <memory>

#include "hydrology/hydrology.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// HRU 2 of two (HRU 1 must stay untouched), two pesticides in use, a strip on HRU 2 with the
// fractions the management set-up derives from its width.
std::unique_ptr<ModelState> strip_state(real width, real trap_eff, real bact_pass) {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 2;
    d.max_pesticides_used = 2;
  });
  s->current_hru = 2;
  s->pesticide_count = 2;
  s->hru_filter_width(2) = width;
  s->hru_filter_trap_eff(2) = trap_eff;
  s->hru_filter_bact_pass(2) = bact_pass;
  s->hru_area_frac(2) = 0.25f;
  s->year_index = 2;
  s->skip_years = 1;
  return s;
}

// The loads that reach the strip (sediment t, nutrients and pesticides kg/ha, bacteria
// count/ha), on both HRUs.
struct Loads {
  real sed = 4.0f, orgn = 2.0f, no3 = 1.0f, orgp = 0.5f, stable_p = 0.8f, active_p = 0.3f,
       solp = 0.2f;
  real pst_sol[2] = {0.06f, 0.0f};
  real pst_sorb[2] = {0.02f, 0.4f};
  real bact_p_surq = 1000.0f, bact_lp_surq = 2000.0f, bact_p_sed = 3000.0f, bact_lp_sed = 4000.0f;
  real lat_no3 = 3.0f, gw_no3 = 1.5f;
};

void put(ModelState& s, const Loads& l) {
  for (integer j = 1; j <= 2; ++j) {
    s.hru_sed_yield(j) = l.sed;
    s.hru_sed_orgn(j) = l.orgn;
    s.hru_surq_no3(j) = l.no3;
    s.hru_sed_orgp(j) = l.orgp;
    s.hru_sed_stable_minp(j) = l.stable_p;
    s.hru_sed_active_minp(j) = l.active_p;
    s.hru_surq_solp(j) = l.solp;
    for (integer k = 1; k <= 2; ++k) {
      s.hru_solpst_surq(k, j) = l.pst_sol[k - 1];
      s.hru_sorpst_sed(k, j) = l.pst_sorb[k - 1];
    }
    s.hru_lat_no3(j) = l.lat_no3;
    s.hru_no3_gwq(j) = l.gw_no3;
  }
  s.bact_p_surq_day = l.bact_p_surq;
  s.bact_lp_surq_day = l.bact_lp_surq;
  s.bact_p_sed_day = l.bact_p_sed;
  s.bact_lp_sed_day = l.bact_lp_sed;
}

void expect_hru1_untouched(const ModelState& s, const Loads& l) {
  EXPECT_EQ(s.hru_sed_yield(1), l.sed);
  EXPECT_EQ(s.hru_sed_orgn(1), l.orgn);
  EXPECT_EQ(s.hru_surq_no3(1), l.no3);
  EXPECT_EQ(s.hru_sed_orgp(1), l.orgp);
  EXPECT_EQ(s.hru_sed_stable_minp(1), l.stable_p);
  EXPECT_EQ(s.hru_sed_active_minp(1), l.active_p);
  EXPECT_EQ(s.hru_surq_solp(1), l.solp);
  EXPECT_EQ(s.hru_solpst_surq(1, 1), l.pst_sol[0]);
  EXPECT_EQ(s.hru_sorpst_sed(2, 1), l.pst_sorb[1]);
  EXPECT_EQ(s.hru_lat_no3(1), l.lat_no3);
  EXPECT_EQ(s.hru_no3_gwq(1), l.gw_no3);
}

// Relative closeness, for values worked out by hand to 5 or 6 digits.
void expect_close(real actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 2e-5 * (expected < 0 ? -expected : expected) + 1e-9) << what;
}

// Widths of 10 m, 2 m and 50 m. Trapping 0.367 w^0.2967 and bacteria passing
// 1 - (12 + 4.5 w)/100, both limited to 0..1 by the set-up; buffer removal 2.1661 w - 5.1302 %
// limited to 0..100.
struct StripCase {
  const char* about;
  real width, trap_eff, bact_pass;
  double kept;          // 1 - trap_eff
  double nitrate_left;  // 1 - removal / 100
};
const StripCase kStrips[] = {
    // 10^0.2967 = 1.98016; removal 21.661 - 5.1302 = 16.5308 %.
    {"10 m", 10.0f, 0.726718f, 0.43f, 0.273282, 0.834692},
    // 2^0.2967 = 1.22833; 4.3322 - 5.1302 < 0 removes nothing.
    {"2 m", 2.0f, 0.450798f, 0.79f, 0.549202, 1.0},
    // 0.367 x 3.19216 > 1 traps all; 1 - 237/100 < 0 passes no bacteria; 108.305 - 5.1302 =
    // 103.17 % would leave negative nitrate: all of it is removed, none is made.
    {"50 m, beyond 48.53 m", 50.0f, 1.0f, 0.0f, 0.0, 0.0},
};

TEST(Filter, StripTrapsItsShareAndPassesTheRest) {
  for (const StripCase& c : kStrips) {
    SCOPED_TRACE(c.about);
    auto s = strip_state(c.width, c.trap_eff, c.bact_pass);
    s->hru_has_pesticide(2) = 1;
    const Loads in;
    put(*s, in);
    filter(*s);

    const struct {
      const char* what;
      real in, out;
    } carried[] = {
        {"sediment", in.sed, s->hru_sed_yield(2)},
        {"organic N", in.orgn, s->hru_sed_orgn(2)},
        {"nitrate", in.no3, s->hru_surq_no3(2)},
        {"organic P", in.orgp, s->hru_sed_orgp(2)},
        {"stable mineral P", in.stable_p, s->hru_sed_stable_minp(2)},
        {"active mineral P", in.active_p, s->hru_sed_active_minp(2)},
        {"soluble P", in.solp, s->hru_surq_solp(2)},
        {"soluble pesticide 1", in.pst_sol[0], s->hru_solpst_surq(1, 2)},
        {"soluble pesticide 2", in.pst_sol[1], s->hru_solpst_surq(2, 2)},
        {"sorbed pesticide 1", in.pst_sorb[0], s->hru_sorpst_sed(1, 2)},
        {"sorbed pesticide 2", in.pst_sorb[1], s->hru_sorpst_sed(2, 2)},
    };
    for (const auto& q : carried) {
      expect_close(q.out, q.in * c.kept, q.what);
      // Mass: what the strip holds back and what passes it make up what reached it.
      EXPECT_NEAR(q.in * c.trap_eff + q.out, q.in, 1e-6f * q.in) << q.what;
      EXPECT_GE(q.out, 0.0f) << q.what;
    }
    const double pass = c.bact_pass;
    expect_close(s->bact_p_surq_day, in.bact_p_surq * pass, "persistent bacteria in runoff");
    expect_close(s->bact_lp_surq_day, in.bact_lp_surq * pass, "less persistent in runoff");
    expect_close(s->bact_p_sed_day, in.bact_p_sed * pass, "persistent on sediment");
    expect_close(s->bact_lp_sed_day, in.bact_lp_sed * pass, "less persistent on sediment");
    // The filter leaves the subsurface nitrate to the buffer.
    EXPECT_EQ(s->hru_lat_no3(2), in.lat_no3);
    EXPECT_EQ(s->hru_no3_gwq(2), in.gw_no3);
    expect_hru1_untouched(*s, in);
  }
}

TEST(Filter, TenMetreStripByHand) {
  // 4 t of sediment keep 4 x 0.273282 = 1.09313 t; 1000 bacteria/ha pass as 430.
  auto s = strip_state(10.0f, 0.726718f, 0.43f);
  put(*s, Loads{});
  filter(*s);
  expect_close(s->hru_sed_yield(2), 1.093128, "sediment");
  expect_close(s->bact_p_surq_day, 430.0, "bacteria");
}

TEST(Filter, PesticidesPassUntouchedWithoutThePesticideFlag) {
  auto s = strip_state(10.0f, 0.726718f, 0.43f);
  s->hru_has_pesticide(2) = 0;
  const Loads in;
  put(*s, in);
  filter(*s);
  for (integer k = 1; k <= 2; ++k) {
    EXPECT_EQ(s->hru_solpst_surq(k, 2), in.pst_sol[k - 1]) << k;
    EXPECT_EQ(s->hru_sorpst_sed(k, 2), in.pst_sorb[k - 1]) << k;
  }
  expect_close(s->hru_sed_yield(2), 4.0 * 0.273282, "sediment is still trapped");
}

TEST(Filter, BasinBacteriaTotalsTakeTheHrusShareAfterTheStripOutsideSkipYears) {
  struct Case {
    const char* about;
    integer year_index, skip_years;
    bool counted;
  };
  const Case cases[] = {
      {"second year after one skipped", 2, 1, true},
      {"first year, nothing skipped", 1, 0, true},
      {"last skipped year", 1, 1, false},
      {"inside two skipped years", 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = strip_state(10.0f, 0.726718f, 0.43f);
    s->year_index = c.year_index;
    s->skip_years = c.skip_years;
    // Totals already collected from other HRUs today.
    s->out_bsn_bactp_runoff = 10.0f;
    s->out_bsn_bactlp_runoff = 20.0f;
    s->out_bsn_bactp_sed = 30.0f;
    s->out_bsn_bactlp_sed = 40.0f;
    put(*s, Loads{});
    filter(*s);
    // Loads are reduced either way.
    expect_close(s->bact_p_surq_day, 430.0, "reduced in every year");
    expect_close(s->hru_sed_yield(2), 1.093128, "sediment reduced in every year");
    // 1000, 2000, 3000, 4000 counts/ha x 0.43 passing x 0.25 of the watershed.
    const double add = c.counted ? 1.0 : 0.0;
    expect_close(s->out_bsn_bactp_runoff, 10.0 + add * 107.5, "persistent, runoff");
    expect_close(s->out_bsn_bactlp_runoff, 20.0 + add * 215.0, "less persistent, runoff");
    expect_close(s->out_bsn_bactp_sed, 30.0 + add * 322.5, "persistent, sediment");
    expect_close(s->out_bsn_bactlp_sed, 40.0 + add * 430.0, "less persistent, sediment");
  }
}

TEST(Buffer, NitrateOfLateralAndGroundwaterFlowLosesTheWidthsShare) {
  for (const StripCase& c : kStrips) {
    SCOPED_TRACE(c.about);
    auto s = strip_state(c.width, c.trap_eff, c.bact_pass);
    const Loads in;
    put(*s, in);
    buffer(*s);
    // 3 and 1.5 kg N/ha: at 10 m 2.50408 and 1.25204 are left.
    expect_close(s->hru_lat_no3(2), in.lat_no3 * c.nitrate_left, "lateral flow nitrate");
    expect_close(s->hru_no3_gwq(2), in.gw_no3 * c.nitrate_left, "groundwater nitrate");
    EXPECT_GE(s->hru_lat_no3(2), 0.0f);
    EXPECT_GE(s->hru_no3_gwq(2), 0.0f);
    // The surface loads belong to the filter.
    EXPECT_EQ(s->hru_sed_yield(2), in.sed);
    EXPECT_EQ(s->hru_surq_no3(2), in.no3);
    EXPECT_EQ(s->bact_p_surq_day, in.bact_p_surq);
    expect_hru1_untouched(*s, in);
  }
}

TEST(Buffer, RemovalStartsAbove2_37MetresAndReachesAllAt48_53) {
  struct Case {
    real width;
    double left;  // 1 - (2.1661 w - 5.1302) / 100, within 0..1
  };
  const Case cases[] = {
      {2.3f, 1.0},        // 4.98203 - 5.1302 < 0
      {3.0f, 0.986319},   // 6.4983 - 5.1302 = 1.3681 %
      {48.0f, 0.011574},  // 103.9728 - 5.1302 = 98.8426 %
      {49.0f, 0.0},       // 106.139 - 5.1302 > 100 %
      {1000.0f, 0.0},
      // 2.1661 w passes the largest float from w = 1.6e38 on: all nitrate is still removed.
      {1.0e38f, 0.0},
      {3.4e38f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    auto s = strip_state(c.width, 1.0f, 0.0f);
    s->hru_lat_no3(2) = 2.0f;
    s->hru_no3_gwq(2) = 4.0f;
    const testing::TrappedFlags flags;
    buffer(*s);
    EXPECT_STREQ(flags.raised(), "");
    EXPECT_NEAR(s->hru_lat_no3(2), 2.0 * c.left, 2e-6);
    EXPECT_NEAR(s->hru_no3_gwq(2), 4.0 * c.left, 4e-6);
  }
}

}  // namespace
}  // namespace vorn
