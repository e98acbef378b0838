// Water and sediment through a chain of three reaches routed hour by hour, by either method,
// over weeks of storms and dry spells: every reach-day closes its water with the reach, its
// banks, its losses and the deep aquifers, and its sediment with the reach; the hours chain
// their storages from one to the next and across midnight; the 24 hourly outflow records add
// up to the day's. The last reach lies in a subbasin without HRUs, numbered beyond them, and
// in one variant releases nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "input/channel.hpp"
#include "routing/routing.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

constexpr integer kReaches = 3;

// Reach 1 is fed by location 1, its own number, so its sediment passes through; a tenth of
// its inflow is spread over its subbasin first. Reaches 2 and 3 follow it.
struct Line {
  integer reach, in, out;
  real diverted;
};
constexpr Line kLines[kReaches] = {{1, 1, 4, 0.1f}, {2, 4, 5, 0.0f}, {3, 5, 2, 0.0f}};

struct Channel {
  real width, depth, slope, manning_n, length_km, hyd_cond;
};
constexpr Channel kChannels[kReaches] = {
    {6.0f, 0.6f, 0.003f, 0.045f, 8.0f, 4.0f},
    {12.0f, 1.0f, 0.001f, 0.035f, 25.0f, 1.5f},
    {25.0f, 1.8f, 0.0005f, 0.03f, 40.0f, 0.5f},
};

std::unique_ptr<ModelState> chain(integer method, bool last_holds) {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_subbasins = d.max_reaches = kReaches;
    d.max_hrus = 2;
    d.max_hyd_storage = 5;
  });
  // Subbasins 1 and 2 hold one HRU each; subbasin 3 none.
  s->hru_count = 2;
  s->subbasin_count = kReaches;
  s->bsn_area_ha = 20000.0f;
  const real area_frac[kReaches] = {0.3f, 0.5f, 0.2f};
  for (integer r = 1; r <= kReaches; ++r) {
    const Channel& c = kChannels[r - 1];
    s->sub_area_frac(r) = area_frac[r - 1];
    s->sub_first_hru(r) = r <= 2 ? r : 0;
    s->sub_hru_count(r) = r <= 2 ? 1 : 0;
    if (r <= 2) s->hru_subbasin(r) = r;
    s->sub_pet(r) = 4.0f;
    s->ch_width(2, r) = c.width;
    s->ch_depth(r) = c.depth;
    s->ch_slope(2, r) = c.slope;
    s->ch_manning_n(2, r) = c.manning_n;
    s->ch_length(r) = c.length_km;
    s->ch_hyd_cond(2, r) = c.hyd_cond;
    s->ch_bank_recession(r) = 0.9f;
    s->ch_bank_revap_coef(r) = 0.05f;
    s->ch_pst_bed_depth(r) = 0.03f;
    // The beds neither erode nor take deposits: every ton that enters leaves or stays.
    s->ch_erodibility(r) = 0.0f;
    s->ch_cover(r) = 1.0f;
    ttcoef(*s, r);
  }
  // The headwater reach's banks return nothing, so that it runs dry in a dry spell.
  s->ch_bank_recession(1) = 1.0f;
  s->ch_no_outflow(3) = last_holds ? 1 : 0;
  s->bsn_trans_loss_deep_frac = 0.3f;
  s->bsn_reach_evap_coef = 1.0f;
  s->bsn_ch_peak_rate_adj = 1.0f;
  s->bsn_sed_transport_coef = 1000000.0f;
  s->bsn_sed_transport_exp = 1.0f;
  s->bsn_msk_co1 = 0.75f;
  s->bsn_msk_co2 = 0.25f;
  s->bsn_msk_x = 0.2f;
  s->wq_chla_algae_ratio = 50.0f;
  s->rain_runoff_route_opt = 3;
  s->routing_method = method;
  s->instream_wq_code = 0;
  s->cmd_code = 2;
  s->year_index = 1;
  s->year_first_day = 1;
  s->current_month = 5;
  return s;
}

// Water (m3) and sediment (t) entering the headwater in hour h of a day: storms on days 3,
// 11 and 25 that swell through the morning, a base flow that dries up on days 14 to 22.
void headwater(ModelState& s, int day, real& water_day, real& sed_day) {
  water_day = 0.0f;
  sed_day = 0.0f;
  const bool storm = day == 3 || day == 11 || day == 25;
  const bool dry = day >= 14 && day <= 22;
  for (integer h = 1; h <= 24; ++h) {
    real water = dry ? 0.0f : 150.0f + 40.0f * static_cast<real>(h % 5);
    if (storm && h >= 6 && h <= 14) water += 20000.0f * static_cast<real>(h - 5);
    const real sed = storm ? 0.002f * water / 100.0f : (day % 4 == 0 ? 0.01f : 0.0f);
    s.hyd_hour(2, 1, h) = water;
    s.hyd_hour(3, 1, h) = sed;
    water_day += water;
    sed_day += sed;
  }
  s.hyd_day(2, 1) = water_day;
  s.hyd_day(3, 1) = sed_day;
}

TEST(HourlyNetwork, EveryReachDayClosesItsWaterAndSedimentAndTheHoursMakeTheDay) {
  for (const integer method : {0, 1}) {
    for (const bool last_holds : {false, true}) {
      SCOPED_TRACE(::testing::Message()
                   << "routing method " << method << (last_holds ? ", last reach holds" : ""));
      auto s = chain(method, last_holds);
      bool dry_hour = false, swallowed = false, full_day = false;
      for (int day = 1; day <= 30; ++day) {
        SCOPED_TRACE(::testing::Message() << "day " << day);
        s->sim_day = day;
        s->day_of_year = day;
        real water_day = 0.0f, sed_day = 0.0f;
        headwater(*s, day, water_day, sed_day);

        for (const Line& l : kLines) {
          SCOPED_TRACE(::testing::Message() << "reach " << l.reach);
          s->cmd_arg1 = l.reach;
          s->cmd_arg2 = l.in;
          s->cmd_hyd_out = l.out;
          s->cmd_real_arg = l.diverted;
          const integer r = l.reach;
          const double kept = 1.0 - static_cast<double>(l.diverted);
          double in_water = 0.0, in_sed = 0.0;
          for (integer h = 1; h <= 24; ++h) {
            in_water += kept * s->hyd_hour(2, l.in, h);
            in_sed += kept * s->hyd_hour(3, l.in, h);
          }
          const double storage0 = s->rch_storage(r);
          const double bank0 = s->rch_bank_storage(r);
          const double sed0 = s->rch_sed_storage(r);

          route(*s);

          // Water: what entered and was held in the reach and its banks left, is held, or was
          // lost to the air (evaporation, bank revap) or to the deep aquifers.
          const double out = s->rch_outflow_m3;
          const double held = s->rch_storage(r) + s->rch_bank_storage(r);
          const double gone =
              s->rch_evap_loss + s->revap_day + s->bsn_trans_loss_deep_frac * s->rch_trans_loss;
          const double play = in_water + storage0 + bank0;
          EXPECT_NEAR(in_water + storage0 + bank0, out + held + gone, 2e-6 * std::max(1.0, play));
          EXPECT_GE(s->rch_storage(r), 0.0f);
          EXPECT_LE(s->rch_travel_time, 24.0f);

          // Sediment, with a bed that neither erodes nor takes deposits.
          const double sed_play = in_sed + sed0;
          EXPECT_NEAR(in_sed + sed0, s->rch_sed_out + s->rch_sed_storage(r),
                      2e-6 * std::max(1e-3, sed_play));

          // The hours: each starts from what the one before kept (hour 1 from the day
          // before), hour 24 ends with the reach's storage, and the hourly records add up to
          // the daily one.
          EXPECT_EQ(s->rch_hr_storage_start(1), static_cast<real>(storage0));
          EXPECT_EQ(s->rch_hr_storage(24), s->rch_storage(r));
          double hours_water = 0.0, hours_sed = 0.0;
          for (integer h = 1; h <= 24; ++h) {
            if (h > 1) EXPECT_EQ(s->rch_hr_storage_start(h), s->rch_hr_storage(h - 1)) << h;
            EXPECT_GE(s->rch_hr_outflow(h), 0.0f) << h;
            EXPECT_EQ(s->hyd_hour(2, l.out, h), s->rch_hr_outflow(h)) << h;
            EXPECT_EQ(s->hyd_hour(3, l.out, h), s->rch_hr_sed_out(h)) << h;
            hours_water += s->hyd_hour(2, l.out, h);
            hours_sed += s->hyd_hour(3, l.out, h);
            if (!(s->rch_hr_outflow(h) > 0.0f)) dry_hour = true;
          }
          EXPECT_EQ(s->hyd_day(2, l.out), s->rch_outflow_m3);
          EXPECT_NEAR(hours_water, s->hyd_day(2, l.out), 1e-5 * std::max(1.0, out));
          EXPECT_NEAR(hours_sed, s->hyd_day(3, l.out),
                      1e-5 * std::max(1e-3, static_cast<double>(s->rch_sed_out)));
          if (in_sed > 0.0 && !(out > 0.0)) swallowed = true;
          if (s->rch_travel_time == 24.0f) full_day = true;
        }
        // Only the headwater's water left the network before the reaches: the hours of its
        // record are the day's.
        EXPECT_FLOAT_EQ(static_cast<real>(water_day), s->hyd_day(2, 1));
        EXPECT_FLOAT_EQ(static_cast<real>(sed_day), s->hyd_day(3, 1));
      }
      // The run went where it was meant to: hours without release, sediment entering a dry
      // reach, and days whose every hour took a full hour through a long reach.
      EXPECT_TRUE(dry_hour);
      EXPECT_TRUE(swallowed);
      EXPECT_TRUE(full_day);
    }
  }
}

}  // namespace
}  // namespace vorn
