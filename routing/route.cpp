// route: one day of the reach cmd_arg1 fed by location cmd_arg2: water, bank storage,
// sediment, water quality, pesticide, bacteria and withdrawals, its outflow into cmd_hyd_out.
#include <cstdio>
#include <cstdlib>

#include "routing/reach_support.hpp"
#include "routing/routing.hpp"

namespace vorn {

namespace {

// The basin reader refuses any other routing method or water-quality code.
[[noreturn]] void unknown_code(const char* what, integer code) {
  std::fprintf(stderr, "vorn2003: route: %s %d has no routine\n", what, code);
  std::fflush(stderr);
  std::abort();
}

void route_water(ModelState& s, bool hourly) {
  switch (s.routing_method) {
    case 0: hourly ? rthourly(s) : rtday(s); break;
    case 1: hourly ? rthmusk(s) : rtmusk(s); break;
    default: unknown_code("routing_method", s.routing_method);
  }
}

// Each hour's routed release stays in the reach: the hour and every later one hold it, so
// that the hourly mixing, pesticide and bacteria steps see the water the reach keeps and hour
// 24 ends with the day's storage.
void withhold_hourly_outflow(ModelState& s) {
  real withheld = 0.0f;
  for (integer h = 1; h <= 24; ++h) {
    withheld += s.rch_hr_outflow(h);
    s.rch_hr_outflow(h) = 0.0f;
    s.rch_hr_storage(h) += withheld;
    if (h < 24) s.rch_hr_storage_start(h + 1) = s.rch_hr_storage(h);
  }
}

// The bed's losses: part to the banks, the rest as a depth (mm) over every HRU's deep aquifer.
void store_transmission_losses(ModelState& s, integer r) {
  if (!(s.rch_trans_loss > 0.0f)) return;
  s.rch_bank_storage(r) += (1.0f - s.bsn_trans_loss_deep_frac) * s.rch_trans_loss;
  const real area_ha = s.bsn_area_ha * s.sub_area_frac(r);
  expect_positive_divisor(area_ha, "the subbasin area", r);
  const real depth_mm = s.rch_trans_loss * s.bsn_trans_loss_deep_frac / (area_ha * 10.0f);
  const integer first = s.sub_first_hru(r);
  const integer last = first + s.sub_hru_count(r) - 1;
  for (integer i = first; i <= last; ++i) s.hru_deep_aq(i) += depth_mm;
}

// Bank revap (leaves the system; mm x km x m gives m3) and the bank's return flow to the
// channel, every day.
void drain_bank_storage(ModelState& s, integer r, bool hourly) {
  real revap = s.pet_day * s.ch_bank_revap_coef(r) * s.ch_length(r) * s.ch_width(2, r);
  if (revap > s.rch_bank_storage(r)) revap = s.rch_bank_storage(r);
  s.revap_day = revap;
  s.rch_bank_storage(r) -= revap;

  s.rch_bank_return = (1.0f - s.ch_bank_recession(r)) * s.rch_bank_storage(r);
  s.rch_bank_storage(r) -= s.rch_bank_return;
  s.rch_outflow_m3 += s.rch_bank_return;
  if (hourly) {
    const real per_hour = s.rch_bank_return / 24.0f;
    for (integer h = 1; h <= 24; ++h) s.rch_hr_outflow(h) += per_hour;
  }
}

// A reach fed by its own location passes its sediment on unchanged; a day (hour) without
// outflow or depth keeps the entering sediment in the reach instead of losing it.
void pass_sediment_through(ModelState& s, integer r, bool hourly) {
  const real kept = 1.0f - s.cmd_real_arg;
  const integer in = s.cmd_arg2;
  if (!hourly) {
    const real entering = kept * s.hyd_day(3, in);
    if (s.rch_outflow_m3 > 0.0f && s.rch_flow_depth > 0.0f)
      s.rch_sed_out = entering;
    else
      s.rch_sed_storage(r) += entering;
    return;
  }
  for (integer h = 1; h <= 24; ++h) {
    const real entering = kept * s.hyd_hour(3, in, h);
    if (s.rch_hr_outflow(h) > 0.0f && s.rch_hr_depth(h) > 0.0f) {
      s.rch_hr_sed_out(h) = entering;
      s.rch_sed_out += s.rch_hr_sed_out(h);
    } else {
      s.rch_sed_storage(r) += entering;
    }
  }
}

void water_quality(ModelState& s, bool hourly) {
  switch (s.instream_wq_code) {
    case 0: hourly ? hhnoqual(s) : noqual(s); break;
    case 1: hourly ? hhwatqual(s) : watqual(s); break;
    // The reach water temperature exists for daily steps only; hourly routing runs the hourly
    // kinetics (the basin reader warns of it).
    case 2: hourly ? hhwatqual(s) : watqual2(s); break;
    default: unknown_code("instream_wq_code", s.instream_wq_code);
  }
}

}  // namespace

void route(ModelState& s) {
  const integer r = s.cmd_arg1;
  const bool hourly = s.rain_runoff_route_opt >= 3;

  rchinit(s);
  rtover(s);
  s.rch_velocity(r) = 0.0f;

  route_water(s, hourly);

  // A reach that releases nothing keeps the routed water, its hourly releases too, so that the
  // hourly records carry no water the reach holds.
  if (s.ch_no_outflow(r) == 1) {
    s.rch_storage(r) += s.rch_outflow_m3;
    s.rch_outflow_m3 = 0.0f;
    if (hourly) withhold_hourly_outflow(s);
  }

  store_transmission_losses(s, r);
  drain_bank_storage(s, r, hourly);

  if (s.cmd_arg1 != s.cmd_arg2) {
    hourly ? rthsed(s) : rtsed(s);
  } else {
    pass_sediment_through(s, r, hourly);
  }

  water_quality(s, hourly);
  hourly ? rthpest(s) : rtpest(s);
  rtbact(s);
  irr_rch(s);
  rchuse(s);
  rtout(s);
}

}  // namespace vorn
