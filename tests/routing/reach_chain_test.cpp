// Water and sediment through a small network, every day of a run with floods and dry spells:
// two headwater reaches, an add at their junction and the reach below it, walked as the day's
// command table walks them, by either routing method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "input/channel.hpp"
#include "routing/routing.hpp"
#include "sim/command.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// Locations: 1 and 7 hold the headwater inflows; 3 and 4 the headwater reaches' outflows,
// 5 their sum, 6 the outflow of the network.
constexpr integer kHeadwater1 = 1;
constexpr integer kHeadwater2 = 7;
constexpr integer kNetworkOut = 6;
constexpr integer kReaches = 3;

struct Line {
  integer code, hyd_out, arg1, arg2;
  real real_arg;
};
// Reach 1 is fed by location 1, its own number: its sediment passes through without
// settling. A tenth of its inflow is spread over subbasin 1 before routing.
constexpr Line kTable[] = {
    {2, 3, 1, kHeadwater1, 0.1f},  // route reach 1
    {2, 4, 2, kHeadwater2, 0.0f},  // route reach 2
    {5, 5, 3, 4, 0.0f},            // add
    {2, kNetworkOut, 3, 5, 0.0f},  // route reach 3
};

struct Channel {
  real width, depth, slope, manning_n, length_km, hyd_cond, erodibility, cover, area_frac,
      bank_recession;
};
// The beds of the headwater reaches leak fast enough to swallow their low flows whole, and
// their banks return nothing, so such a day releases no water. Reach 2 cannot erode its bed,
// only take deposits.
constexpr Channel kChannels[kReaches] = {
    {8.0f, 0.8f, 0.002f, 0.04f, 15.0f, 3.0f, 0.1f, 0.6f, 0.3f, 1.0f},
    {5.0f, 0.5f, 0.004f, 0.05f, 10.0f, 10.0f, 0.0f, 0.6f, 0.2f, 1.0f},
    {20.0f, 1.5f, 0.0008f, 0.035f, 40.0f, 2.0f, 0.2f, 0.5f, 0.5f, 0.95f},
};

std::unique_ptr<ModelState> network(integer method) {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_subbasins = d.max_reaches = d.max_hrus = kReaches;
    d.max_hyd_storage = 7;
    d.max_command_lines = static_cast<integer>(std::size(kTable));
  });
  for (integer i = 1; i <= static_cast<integer>(std::size(kTable)); ++i) {
    const Line& l = kTable[i - 1];
    s->cmd_tab_code(i) = l.code;
    s->cmd_tab_hyd_out(i) = l.hyd_out;
    s->cmd_tab_arg1(i) = l.arg1;
    s->cmd_tab_arg2(i) = l.arg2;
    s->cmd_tab_real_arg(i) = l.real_arg;
  }

  s->hru_count = kReaches;
  s->subbasin_count = kReaches;
  s->bsn_area_ha = 10000.0f;
  for (integer r = 1; r <= kReaches; ++r) {
    const Channel& c = kChannels[r - 1];
    // Subbasin r holds HRU r alone.
    s->sub_area_frac(r) = c.area_frac;
    s->sub_first_hru(r) = r;
    s->sub_hru_count(r) = 1;
    s->hru_subbasin(r) = r;
    s->sub_pet(r) = 5.0f;
    s->ch_width(2, r) = c.width;
    s->ch_depth(r) = c.depth;
    s->ch_slope(2, r) = c.slope;
    s->ch_manning_n(2, r) = c.manning_n;
    s->ch_length(r) = c.length_km;
    s->ch_pst_bed_depth(r) = 0.03f;  // m, the readers' default active bed layer
    s->ch_width_init(r) = c.width;
    s->ch_depth_init(r) = c.depth;
    s->ch_slope_init(r) = c.slope;
    s->ch_length_init(r) = c.length_km;
    s->ch_width_depth_ratio(r) = c.width / c.depth;
    ttcoef(*s, r);
    s->ch_hyd_cond(2, r) = c.hyd_cond;
    s->ch_erodibility(r) = c.erodibility;
    s->ch_cover(r) = c.cover;
    s->ch_bank_recession(r) = c.bank_recession;
    s->ch_bank_revap_coef(r) = 0.3f;
  }
  s->rch_storage(3) = 20000.0f;
  s->rch_sed_storage(3) = 3.0f;

  s->bsn_trans_loss_deep_frac = 0.25f;
  s->bsn_reach_evap_coef = 0.8f;
  s->bsn_msk_co1 = 0.75f;
  s->bsn_msk_co2 = 0.25f;
  s->bsn_msk_x = 0.2f;
  s->bsn_ch_peak_rate_adj = 1.2f;
  s->bsn_sed_transport_coef = 0.0001f;
  s->bsn_sed_transport_exp = 1.5f;
  s->channel_degradation_code = 1;
  s->wq_chla_algae_ratio = 10.0f;

  s->rain_runoff_route_opt = 0;
  s->routing_method = method;
  s->instream_wq_code = 0;
  s->year_index = 1;
  s->current_month = 1;
  s->year_first_day = 1;
  return s;
}

// What one route command saw and left, taken around the call.
struct ReachDay {
  integer reach = 0;
  real diverted_frac = 0;
  double in_water = 0, in_sed = 0;  // the inflow location's record, before the diversion
  double storage0 = 0, bank0 = 0, sed_storage0 = 0, deep_aq0 = 0;
  double out_water = 0, out_sed = 0;  // the output location's record
  double evap = 0, trans = 0, revap = 0, bank_return = 0;
  double storage = 0, bank = 0, sed_storage = 0, deep_aq = 0, runon = 0;
  double flow_rate = 0, flow_area = 0, flow_depth = 0, peak_rate = 0;
  double record[7] = {};  // columns 1 to 6 of the reach output record
};

std::vector<ReachDay>& days_seen() {
  static std::vector<ReachDay> days;
  return days;
}

void route_and_keep(ModelState& s) {
  ReachDay d;
  const integer r = s.cmd_arg1;
  d.reach = r;
  d.diverted_frac = s.cmd_real_arg;
  d.in_water = s.hyd_day(2, s.cmd_arg2);
  d.in_sed = s.hyd_day(3, s.cmd_arg2);
  d.storage0 = s.rch_storage(r);
  d.bank0 = s.rch_bank_storage(r);
  d.sed_storage0 = s.rch_sed_storage(r);
  d.deep_aq0 = s.hru_deep_aq(r);
  s.hru_runon(r) = 0.0f;

  route(s);

  d.out_water = s.hyd_day(2, s.cmd_hyd_out);
  d.out_sed = s.hyd_day(3, s.cmd_hyd_out);
  d.evap = s.rch_evap_loss;
  d.trans = s.rch_trans_loss;
  d.revap = s.revap_day;
  d.bank_return = s.rch_bank_return;
  d.storage = s.rch_storage(r);
  d.bank = s.rch_bank_storage(r);
  d.sed_storage = s.rch_sed_storage(r);
  d.deep_aq = s.hru_deep_aq(r);
  d.runon = s.hru_runon(r);
  d.flow_rate = s.rch_flow_rate;
  d.flow_area = s.rch_flow_area;
  d.flow_depth = s.rch_flow_depth;
  d.peak_rate = s.peak_runoff_rate;
  for (integer c = 1; c <= 6; ++c) d.record[c] = s.out_rch_day(c, r);
  days_seen().push_back(d);
}

// Headwater inflows (m3, t): a base flow with two floods on location 1, a steadier stream on
// location 7 that dries up for two weeks; dry days on both. The floods carry more sediment
// per m3 than the base flow.
struct Inflow {
  double water1, sed1, water2, sed2;
};
Inflow headwater(int day) {
  const double flood = 2.4e6 * std::exp(-0.5 * std::pow((day - 15) / 3.0, 2.0)) +
                       1.2e6 * std::exp(-0.5 * std::pow((day - 70) / 5.0, 2.0));
  Inflow in{};
  in.water1 = day % 9 == 4 ? 0.0 : 3000.0 + flood;
  in.sed1 = in.water1 * (2e-5 + 1.5e-4 * flood / 2.4e6);
  in.water2 = (day >= 40 && day < 54) || day % 11 == 6 ? 0.0 : 8000.0 + 0.2 * flood;
  in.sed2 = in.water2 * 5e-5;
  return in;
}

// The bed's share of a day's sediment: degradation minus deposition (t) of the transport
// step, from the day's water as the step saw it, the entering sediment E and the stored
// sediment B.
double bed_exchange(const ModelState& s, const ReachDay& d, double entering, double held) {
  const double volume = d.out_water + d.storage;
  const double peak_rate = s.bsn_ch_peak_rate_adj * d.flow_rate;
  // The depth threshold in single precision, as the depths are found: a depth of one 0.01 m
  // step is not below it.
  double velocity = static_cast<real>(d.flow_depth) < 0.01f ? 0.01 : peak_rate / d.flow_area;
  velocity = std::min(velocity, 5.0);
  const double capacity =
      s.bsn_sed_transport_coef * std::pow(velocity, static_cast<double>(s.bsn_sed_transport_exp));
  const double net = (capacity - (entering + held) / volume) * volume;
  if (net > 0.0) return net * s.ch_erodibility(d.reach) * s.ch_cover(d.reach);
  return net;
}

struct Worst {
  double water = 0, sediment = 0;
};

void expect_reach_day(const ModelState& s, const ReachDay& d, Worst& worst) {
  SCOPED_TRACE(::testing::Message() << "reach " << d.reach);
  const double kept = 1.0 - d.diverted_frac;
  const double entering = kept * d.in_water;
  const double area_ha = s.bsn_area_ha * s.sub_area_frac(d.reach);

  // Channel: the kept inflow leaves (less the bank's return, which joined the outflow), is
  // lost by evaporation or through the bed, or stays.
  const double in_play = entering + d.storage0 + d.bank0 + d.out_water;
  const double tolerance = 2e-6 * std::max(1.0, in_play);
  const double channel =
      entering - ((d.out_water - d.bank_return) + d.evap + d.trans + (d.storage - d.storage0));
  EXPECT_NEAR(channel, 0.0, tolerance) << "channel water";
  // Banks: their share of the bed losses leaves by revap or returns, or stays.
  const double banks =
      (1.0 - s.bsn_trans_loss_deep_frac) * d.trans - (d.revap + d.bank_return + (d.bank - d.bank0));
  EXPECT_NEAR(banks, 0.0, tolerance) << "bank water";
  // The rest of the bed losses reaches the deep aquifer of the subbasin's HRU (mm over ha).
  EXPECT_NEAR((d.deep_aq - d.deep_aq0) * area_ha * 10.0, s.bsn_trans_loss_deep_frac * d.trans,
              tolerance)
      << "deep aquifer";
  // The diverted share runs on to the subbasin's land.
  EXPECT_NEAR(d.runon * area_ha * 10.0, d.diverted_frac * d.in_water, tolerance) << "runon";
  worst.water = std::max({worst.water, std::abs(channel) / std::max(1.0, in_play),
                          std::abs(banks) / std::max(1.0, in_play)});
  EXPECT_GE(d.out_water, 0.0);
  EXPECT_GE(d.storage, 0.0);
  EXPECT_GE(d.bank, 0.0);

  // The reach output record shows the same day: flows in m3/s, sediment in t.
  const double record_tolerance = 1e-6 * std::max(1.0, in_play) / 86400.0;
  EXPECT_NEAR(d.record[1], entering / 86400.0, record_tolerance) << "flow in";
  EXPECT_NEAR(d.record[2], d.out_water / 86400.0, record_tolerance) << "flow out";
  EXPECT_NEAR(d.record[3], d.evap / 86400.0, record_tolerance) << "evaporation";
  EXPECT_NEAR(d.record[4], d.trans / 86400.0, record_tolerance) << "transmission losses";
  EXPECT_NEAR(d.record[5], kept * d.in_sed, 1e-6 * std::max(1.0, d.in_sed)) << "sediment in";
  EXPECT_EQ(d.record[6], d.out_sed) << "sediment out";

  // Sediment: what enters with the kept water and what the reach held leaves, stays, or is
  // exchanged with the bed. A reach fed by its own number exchanges nothing; a day without
  // outflow, depth or water carries nothing and keeps what entered.
  const double sed_in = kept * d.in_sed;
  const bool passes_through = d.reach == kTable[0].arg1;
  const real volume = static_cast<real>(d.out_water) + static_cast<real>(d.storage);
  const bool carries =
      d.out_water > 0.0 && d.flow_depth > 0.0 && (passes_through || volume > 0.01f);
  double bed = 0.0;
  if (!passes_through && carries) bed = bed_exchange(s, d, sed_in, d.sed_storage0);
  if (!carries) EXPECT_EQ(d.out_sed, 0.0) << "sediment out of a day that carries none";
  const double sed_play = sed_in + d.sed_storage0 + std::abs(bed);
  const double sediment = sed_in + d.sed_storage0 + bed - (d.out_sed + d.sed_storage);
  EXPECT_NEAR(sediment, 0.0, 4e-6 * std::max(1e-3, sed_play)) << "sediment";
  worst.sediment = std::max(worst.sediment, std::abs(sediment) / std::max(1e-3, sed_play));
  EXPECT_GE(d.sed_storage, 0.0);
}

TEST(ReachChain, WaterAndSedimentBalanceInEveryReachEveryDayAndOverTheNetwork) {
  CommandRoutines routines = command_routines();
  routines[2] = route_and_keep;

  for (const integer method : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "routing method " << method);
    auto s = network(method);
    Worst worst;
    // Network totals over the run (m3, t).
    double water_in = 0, water_out = 0, water_lost = 0, water_diverted = 0;
    double sed_in = 0, sed_out = 0, sed_bed = 0, sed_diverted = 0;
    double stored0 = 0, sed_stored0 = 0;
    for (integer r = 1; r <= kReaches; ++r) {
      stored0 += s->rch_storage(r) + s->rch_bank_storage(r);
      sed_stored0 += s->rch_sed_storage(r);
    }
    bool floodplain = false, downcut = false, dry_reach = false, eroded = false, deposited = false;
    bool swallowed[kReaches + 1] = {};

    for (int day = 1; day <= 120; ++day) {
      SCOPED_TRACE(::testing::Message() << "day " << day);
      s->sim_day = day;
      s->day_of_year = day;
      const Inflow in = headwater(day);
      s->hyd_day.fill(0.0f);
      s->hyd_day(2, kHeadwater1) = static_cast<real>(in.water1);
      s->hyd_day(3, kHeadwater1) = static_cast<real>(in.sed1);
      s->hyd_day(2, kHeadwater2) = static_cast<real>(in.water2);
      s->hyd_day(3, kHeadwater2) = static_cast<real>(in.sed2);
      water_in += s->hyd_day(2, kHeadwater1) + s->hyd_day(2, kHeadwater2);
      sed_in += s->hyd_day(3, kHeadwater1) + s->hyd_day(3, kHeadwater2);
      const real depth3 = s->ch_depth(3);

      days_seen().clear();
      walk_commands(*s, routines);
      ASSERT_EQ(days_seen().size(), 3u);

      // The add joins the two headwater outflows.
      EXPECT_EQ(s->hyd_day(2, 5), s->hyd_day(2, 3) + s->hyd_day(2, 4));
      EXPECT_EQ(s->hyd_day(3, 5), s->hyd_day(3, 3) + s->hyd_day(3, 4));

      for (const ReachDay& d : days_seen()) {
        expect_reach_day(*s, d, worst);
        water_lost += d.evap + d.revap + s->bsn_trans_loss_deep_frac * d.trans;
        water_diverted += d.diverted_frac * d.in_water;
        sed_diverted += d.diverted_frac * d.in_sed;
        const double kept_sed = (1.0 - d.diverted_frac) * d.in_sed;
        sed_bed += kept_sed + d.sed_storage0 - d.out_sed - d.sed_storage;
        const double bed = kept_sed + d.sed_storage0 - d.out_sed - d.sed_storage;
        if (bed < -1e-3) eroded = true;
        if (bed > 1e-3) deposited = true;
        if (d.flow_depth > s->ch_depth(d.reach) + 0.005) floodplain = true;
        if (d.in_water == 0.0 && d.storage0 == 0.0) dry_reach = true;
        if (d.in_sed > 0.0 && d.out_water == 0.0) swallowed[d.reach] = true;
      }
      if (s->ch_depth(3) > depth3) downcut = true;
      water_out += s->hyd_day(2, kNetworkOut);
      sed_out += s->hyd_day(3, kNetworkOut);
    }

    double stored = 0, sed_stored = 0;
    for (integer r = 1; r <= kReaches; ++r) {
      stored += s->rch_storage(r) + s->rch_bank_storage(r);
      sed_stored += s->rch_sed_storage(r);
    }
    // Over the whole run: what entered the network left its mouth, was lost, spread over the
    // land, or is held in the channels and banks; sediment likewise, with the bed's net take.
    EXPECT_NEAR(water_in + stored0, water_out + water_lost + water_diverted + stored,
                1e-5 * water_in);
    EXPECT_NEAR(sed_in + sed_stored0, sed_out + sed_bed + sed_diverted + sed_stored, 1e-5 * sed_in);
    EXPECT_GT(water_out, 0.3 * water_in);

    // The run went where it was meant to: over the banks, down into the bed, dry, swallowed
    // by the bed, eroding and depositing.
    EXPECT_TRUE(floodplain);
    EXPECT_TRUE(downcut);
    EXPECT_TRUE(dry_reach);
    EXPECT_TRUE(swallowed[1]);
    EXPECT_TRUE(swallowed[2]);
    EXPECT_TRUE(eroded);
    EXPECT_TRUE(deposited);
    std::printf(
        "routing method %d: largest daily residual, water %.3g, sediment %.3g of what "
        "was in play\n",
        method, worst.water, worst.sediment);
  }
}

}  // namespace
}  // namespace vorn
