// rtday: daily variable-storage routing of a reach, with the channel hydraulics, losses and
// remainder rule that daily Muskingum routing shares.
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "input/channel.hpp"
#include "input/origins.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"
#include "routing/reach_support.hpp"
#include "routing/routing.hpp"

namespace vorn {

namespace {

// Wetted length per unit of depth of each floodplain side: sqrt(1 + 4^2) for a side slope of
// 4 horizontal to 1 vertical.
constexpr real kFloodplainSide = 4.1231055f;

// Named by the reach file's Manning's n line, the value that most often leaves a channel
// unable to carry its flow.
[[noreturn]] void depth_search_runaway(const ModelState& s, integer r, real depth, real rate) {
  fatal(at_read(s, ReachValue::manning_n, r,
                "routing reach " + std::to_string(r) + ": the flow depth search reached " +
                    real_text(depth) + " m without carrying the day's flow of " + real_text(rate) +
                    " m3/s; the channel's roughness (Manning's n " +
                    real_text(s.ch_manning_n(2, r)) + "), slope or section cannot carry it"));
}

// The reach's kept step flows, emptied first when its section is not the one they were
// computed for (bit for bit: a -0 or NaN never matches a stored key by accident). Returns the
// number of steps kept.
integer kept_step_flows(ModelState& s, integer r, real side_slope, real bottom, real manning_n,
                        real slope) {
  const real section[4] = {side_slope, bottom, manning_n, slope};
  bool same = true;
  for (integer k = 1; k <= 4; ++k) {
    if (std::bit_cast<std::uint32_t>(s.rch_step_section(k, r)) !=
        std::bit_cast<std::uint32_t>(section[k - 1])) {
      s.rch_step_section(k, r) = section[k - 1];
      same = false;
    }
  }
  if (!same) s.rch_step_count(r) = 0;
  return s.rch_step_count(r);
}

// Depth (m) after each number of 0.01 m steps of the in-channel search, summed in single
// precision one step after the other as the search climbs.
const std::array<real, kStepFlowCount + 1> kStepDepths = [] {
  std::array<real, kStepFlowCount + 1> depths{};
  for (std::size_t n = 1; n < depths.size(); ++n) depths[n] = depths[n - 1] + 0.01f;
  return depths;
}();

}  // namespace

real daily_flow_section(ModelState& s, integer r, real volume, real rate) {
  const real side_slope = s.ch_side_slope(r);
  const real bottom = s.ch_geom_table(6, r);
  const real bankfull_area = s.ch_geom_table(1, r);
  const real bankfull_depth = s.ch_depth(r);
  const real top_width = s.ch_width(2, r);
  const real manning_n = s.ch_manning_n(2, r);
  const real slope = s.ch_slope(2, r);
  const real side_factor = std::sqrt(side_slope * side_slope + 1.0f);

  // Bankfull reference.
  const real bankfull_perimeter = bottom + 2.0f * bankfull_depth * side_factor;
  expect_positive_divisor(bankfull_perimeter, "the bankfull wetted perimeter", r);
  const real bankfull_flow =
      qman(bankfull_area, bankfull_area / bankfull_perimeter, manning_n, slope);
  expect_positive_divisor(bankfull_flow, "the bankfull flow", r);

  s.rch_flow_rate = 0.0f;
  s.rch_flow_depth = 0.0f;
  real perimeter = 0.0f;

  if (rate < bankfull_flow) {
    // In the channel: the first 0.01 m step whose Manning flow reaches the day's rate. The
    // flow of a step depends on the section alone, so the reach keeps those already taken.
    const bool keep = r <= s.rch_step_count.extent();
    integer kept = keep ? kept_step_flows(s, r, side_slope, bottom, manning_n, slope) : 0;
    real depth = 0.0f;
    real flow = 0.0f;
    int steps = 0;
    // A step's flow is kept only when it is no less than the step's before, so the kept flows
    // never fall and the first that carries the rate is found by halving; the search then
    // stands at that step (or at the last kept one) as the step-by-step climb would.
    if (kept > 0 && flow < rate) {
      const real* const kept_flow = &s.rch_step_flow(1, r);
      int below = 0;  // kept steps known to carry less than the rate
      int unknown = kept;
      while (unknown > 0) {
        const int half = unknown / 2;
        if (kept_flow[below + half] < rate) {
          below += half + 1;
          unknown -= half + 1;
        } else {
          unknown = half;
        }
      }
      steps = below < kept ? below + 1 : kept;
      flow = kept_flow[steps - 1];
      depth = kStepDepths[static_cast<std::size_t>(steps)];
    }
    while (flow < rate) {
      if (++steps > kMaxDepthSteps) depth_search_runaway(s, r, depth, rate);
      depth += 0.01f;
      const real area = (side_slope * depth + bottom) * depth;
      flow = qman(area, area / (bottom + 2.0f * depth * side_factor), manning_n, slope);
      if (keep && steps == kept + 1 && steps <= kStepFlowCount &&
          (kept == 0 || flow >= s.rch_step_flow(kept, r))) {
        s.rch_step_flow(steps, r) = flow;
        s.rch_step_count(r) = ++kept;
      }
    }
    s.rch_flow_depth = depth;
    if (steps > 0) {
      s.rch_flow_area = (side_slope * depth + bottom) * depth;
      perimeter = bottom + 2.0f * depth * side_factor;
    }
  } else {
    // Bankfull or above: the water rises into the floodplain (floor 5 W, sides 4:1) until the
    // day's volume passes the reach within 24 h.
    s.rch_flow_area = bankfull_area;
    s.rch_flow_depth = bankfull_depth;
    perimeter = bankfull_perimeter;
    s.rch_flow_rate = bankfull_flow;
    real travel_h = volume / (s.rch_flow_rate * 3600.0f);
    if (travel_h > 24.0f) {
      real extra = 0.0f;
      real flood_area = 0.0f;
      real flood_perimeter = 0.0f;
      int steps = 0;
      while (travel_h > 24.0f) {
        if (++steps > kMaxDepthSteps) depth_search_runaway(s, r, bankfull_depth + extra, rate);
        extra += 0.01f;
        flood_area = s.rch_flow_area + (5.0f * top_width + 4.0f * extra) * extra;
        flood_perimeter = perimeter + 4.0f * top_width + 2.0f * extra * kFloodplainSide;
        s.rch_flow_rate = qman(flood_area, flood_area / flood_perimeter, manning_n, slope);
        travel_h = volume / (s.rch_flow_rate * 3600.0f);
      }
      s.rch_flow_area = flood_area;
      s.rch_flow_depth += extra;
      perimeter = flood_perimeter;
    }
  }

  // The search fixes depth, area and perimeter only; the day's rate is the volume's.
  s.rch_flow_rate = rate;
  return perimeter;
}

real split_reach_loss(ModelState& s, integer r, real loss) {
  real stored = s.rch_storage(r);
  real released = s.rch_outflow_m3;
  // A negative storage (a Muskingum release beyond the water held) gives the deficit itself as
  // the stored share, which the outflow then makes good: scaled by the loss it would grow
  // beyond the deficit when the loss exceeds the water, and hand back water that never was.
  real from_stored = stored;
  if (stored > 0.0f) {
    // A loss so large that loss x stored passes the largest float takes the share first.
    from_stored = stored > 1.0f && loss > FLT_MAX / stored ? stored / (released + stored) * loss
                                                           : loss * stored / (released + stored);
  }
  if (stored <= from_stored) from_stored = stored;
  stored -= from_stored;
  real from_released = loss - from_stored;
  if (released <= from_released) from_released = released;
  released -= from_released;
  s.rch_storage(r) = stored;
  s.rch_outflow_m3 = released;
  return from_stored + from_released;
}

void daily_reach_losses(ModelState& s, integer r, real wetted_perimeter) {
  const real length_km = s.ch_length(r);
  // Bed seepage: mm/h over 24 h, km of reach and m of wetted perimeter give m3.
  if (s.rch_outflow_m3 > 0.0f) {
    const real cond = s.ch_hyd_cond(2, r);
    // A loss beyond the largest float is beyond any water: the limit takes it all.
    const real loss = float_product_overflows({cond, 24.0f, length_km, wetted_perimeter})
                          ? FLT_MAX
                          : cond * 24.0f * length_km * wetted_perimeter;
    s.rch_trans_loss = split_reach_loss(s, r, loss);
  }
  // Evaporation over the water surface: mm x km x m of top width gives m3.
  if (s.rch_outflow_m3 > 0.0f) {
    const real bankfull_depth = s.ch_depth(r);
    const real top_width =
        s.rch_flow_depth <= bankfull_depth
            ? s.ch_geom_table(6, r) + 2.0f * s.rch_flow_depth * s.ch_side_slope(r)
            : 5.0f * s.ch_width(2, r) + 2.0f * 4.0f * (s.rch_flow_depth - bankfull_depth);
    const real loss = s.bsn_reach_evap_coef * s.pet_day * length_km * top_width;
    s.rch_evap_loss = split_reach_loss(s, r, loss);
  }
}

void release_small_remainder(ModelState& s, integer r) {
  if (s.rch_storage(r) < 10.0f) {
    s.rch_outflow_m3 += s.rch_storage(r);
    s.rch_storage(r) = 0.0f;
  }
  if (s.rch_outflow_m3 < 0.0f) s.rch_outflow_m3 = 0.0f;
  if (s.rch_storage(r) < 0.0f) s.rch_storage(r) = 0.0f;
}

void rtday(ModelState& s) {
  const integer r = s.cmd_arg1;
  const real inflow = (1.0f - s.cmd_real_arg) * s.hyd_day(2, s.cmd_arg2);
  const real volume = inflow + s.rch_storage(r);
  const real rate = volume / 86400.0f;

  const real perimeter = daily_flow_section(s, r, volume, rate);

  if (rate > 0.0f) {
    s.rch_velocity(r) = rate / s.rch_flow_area;
    s.rch_travel_time = s.ch_length(r) * 1000.0f / (s.rch_velocity(r) * 3600.0f);
    // Storage coefficient 2 dt / (2 TT + dt) for a step of 24 h.
    real coefficient = 48.0f / (2.0f * s.rch_travel_time + 24.0f);
    if (coefficient > 1.0f) coefficient = 1.0f;
    s.rch_outflow_m3 = coefficient * volume;
    s.rch_storage(r) = inflow + s.rch_storage(r) - s.rch_outflow_m3;
    daily_reach_losses(s, r, perimeter);
  } else {
    s.rch_outflow_m3 = 0.0f;
    s.rch_flow_rate = 0.0f;
  }

  release_small_remainder(s, r);
}

}  // namespace vorn
