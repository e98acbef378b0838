// rthourly: hourly variable-storage routing of a reach, with the hour hydraulics, losses and
// day totals that hourly Muskingum routing shares.
#include <cfloat>
#include <cmath>

#include "input/channel.hpp"
#include "routing/hourly_reach.hpp"
#include "routing/reach_support.hpp"
#include "routing/routing.hpp"
#include "state/run_place_store.hpp"

namespace vorn {

namespace {

// Wetted length per unit of depth of each floodplain side: sqrt(1 + 4^2) for a side slope of
// 4 horizontal to 1 vertical.
constexpr real kFloodplainSide = 4.1231055f;

// Least volume (m3) for which the hydraulics of an hour are computed.
constexpr real kLeastVolume = 0.0001f;

}  // namespace

HourlyChannel hourly_channel(const ModelState& s, integer reach) {
  HourlyChannel ch{};
  ch.bottom = s.ch_geom_table(6, reach);
  ch.side_slope = s.ch_side_slope(reach);
  ch.side_factor = std::sqrt(ch.side_slope * ch.side_slope + 1.0f);
  ch.bankfull_area = s.ch_geom_table(1, reach);
  ch.bankfull_depth = s.ch_depth(reach);
  ch.top_width = s.ch_width(2, reach);
  ch.manning_n = s.ch_manning_n(2, reach);
  ch.slope = s.ch_slope(2, reach);
  ch.length_km = s.ch_length(reach);
  // mm/h x km x m gives m3 per hour.
  // Beyond the largest float the seepage is beyond any hour's water (taken whole there).
  const real cond = s.ch_hyd_cond(2, reach);
  ch.seepage_m3_per_h =
      float_product_overflows({cond, ch.length_km}) ? FLT_MAX : cond * ch.length_km;
  ch.evap_m3_per_h = s.bsn_reach_evap_coef * s.pet_day / 24.0f * ch.length_km;
  return ch;
}

HourFlow hour_flow(ModelState& s, const HourlyChannel& ch, integer reach, integer h) {
  HourFlow f{};
  f.inflow = (1.0f - s.cmd_real_arg) * s.hyd_hour(2, s.cmd_arg2, h);
  f.start_storage = h == 1 ? s.rch_storage(reach) : s.rch_hr_storage(h - 1);
  s.rch_hr_storage_start(h) = f.start_storage;
  f.volume = f.inflow + f.start_storage;
  if (f.volume < kLeastVolume) f.volume = kLeastVolume;

  // The volume spread over the reach length gives the section's area.
  f.area = f.volume / (ch.length_km * 1000.0f);
  s.rch_hr_flow_area(h) = f.area;

  // Depth of that area: the root of (b + c d) d = A in the channel, of (5 W + 4 e) e =
  // A - A_bf above bankfull, each written without the difference of two near roots.
  if (f.area <= ch.bankfull_area) {
    const real half_bottom = ch.bottom / (2.0f * ch.side_slope);
    const real root = std::sqrt(half_bottom * half_bottom + f.area / ch.side_slope);
    f.depth = f.area / ch.side_slope / (root + half_bottom);
  } else {
    const real flood_area = f.area - ch.bankfull_area;
    const real half_floor = 5.0f * ch.top_width / 8.0f;
    const real root = std::sqrt(half_floor * half_floor + flood_area / 4.0f);
    f.depth = ch.bankfull_depth + flood_area / 4.0f / (root + half_floor);
  }
  if (f.depth < 0.0f) f.depth = 0.0f;
  s.rch_hr_depth(h) = f.depth;

  if (f.depth <= ch.bankfull_depth) {
    f.perimeter = ch.bottom + 2.0f * f.depth * ch.side_factor;
  } else {
    f.perimeter = ch.bottom + 2.0f * ch.bankfull_depth * ch.side_factor + 4.0f * ch.top_width +
                  2.0f * (f.depth - ch.bankfull_depth) * kFloodplainSide;
  }
  const real radius = f.perimeter > 0.01f ? f.area / f.perimeter : 0.0f;
  f.flow_rate = qman(f.area, radius, ch.manning_n, ch.slope);
  s.rch_hr_flow_rate(h) = f.flow_rate;
  return f;
}

void release_hour(ModelState& s, const HourlyChannel& ch, integer h, const HourFlow& flow,
                  real outflow, real loss_hours) {
  // Only water that is in the reach leaves it: the hydraulics' least volume and a Muskingum
  // release beyond the water held would otherwise carry losses of water that never was.
  const real water = flow.inflow + flow.start_storage;
  if (outflow > water) outflow = water;
  if (outflow < 0.0f) outflow = 0.0f;
  const real released = outflow;

  // Bed seepage over the wetted perimeter, m3.
  real trans_loss = float_product_overflows({ch.seepage_m3_per_h, flow.perimeter, loss_hours})
                        ? outflow
                        : ch.seepage_m3_per_h * flow.perimeter * loss_hours;
  if (trans_loss > outflow) trans_loss = outflow;
  outflow -= trans_loss;
  s.rch_trans_loss += trans_loss;

  // Evaporation over the water surface, m3.
  real evap = 0.0f;
  if (outflow > 0.0f) {
    const real top_width =
        flow.depth <= ch.bankfull_depth
            ? ch.bottom + 2.0f * flow.depth * ch.side_slope
            : 5.0f * ch.top_width + 2.0f * 4.0f * (flow.depth - ch.bankfull_depth);
    evap = ch.evap_m3_per_h * top_width * loss_hours;
    if (evap < 0.0f) evap = 0.0f;
    if (evap > outflow) evap = outflow;
    outflow -= evap;
    s.rch_evap_loss += evap;
  }

  // What was not released stays; the losses came out of the released water. A negative
  // inflow record beyond the water held leaves an empty reach, not a negative one.
  const real stored = water - released;
  s.rch_hr_storage(h) = stored > 0.0f ? stored : 0.0f;
  s.rch_hr_outflow(h) = outflow;
}

void end_hourly_day(ModelState& s, integer reach) {
  // A remainder below 10 m3 leaves with the last hour.
  if (s.rch_hr_storage(24) < 10.0f) {
    s.rch_hr_outflow(24) += s.rch_hr_storage(24);
    s.rch_hr_storage(24) = 0.0f;
  }
  if (s.rch_hr_outflow(24) < 0.0f) s.rch_hr_outflow(24) = 0.0f;
  s.rch_storage(reach) = s.rch_hr_storage(24);

  real outflow = 0.0f;
  real area = 0.0f;
  real depth = 0.0f;
  real rate = 0.0f;
  for (integer h = 1; h <= 24; ++h) {
    outflow += s.rch_hr_outflow(h);
    area += s.rch_hr_flow_area(h);
    depth += s.rch_hr_depth(h);
    rate += s.rch_hr_flow_rate(h);
  }
  s.rch_outflow_m3 = outflow;
  s.rch_flow_area = area / 24.0f;
  s.rch_flow_depth = depth / 24.0f;
  s.rch_flow_rate = rate / 24.0f;
}

void rthourly(ModelState& s) {
  const integer reach = s.cmd_arg1;
  const HourlyChannel ch = hourly_channel(s, reach);

  for (integer h = 1; h <= 24; ++h) {
    place_store(s.run_hour, h);
    const HourFlow flow = hour_flow(s, ch, reach, h);

    if (!(flow.flow_rate > 0.0f)) {
      // A section that carries no flow keeps the hour's water for the next hour.
      const real water = flow.inflow + flow.start_storage;
      s.rch_hr_storage(h) = water > 0.0f ? water : 0.0f;
      continue;
    }

    // Travel time through the reach, h; the day counts at most one hour of it per hour.
    const real travel = ch.length_km * flow.area / (flow.flow_rate * 3.6f);
    s.rch_hr_travel_time(h) = travel;
    const real loss_hours = travel < 1.0f ? travel : 1.0f;
    s.rch_travel_time += loss_hours;

    // Storage coefficient 2 dt / (2 TT + dt) for a step of 1 h.
    real coefficient = 2.0f / (2.0f * travel + 1.0f);
    if (coefficient > 1.0f) coefficient = 1.0f;
    release_hour(s, ch, h, flow, coefficient * flow.volume, loss_hours);
  }
  place_store(s.run_hour, 0);

  end_hourly_day(s, reach);
}

}  // namespace vorn
