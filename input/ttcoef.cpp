// ttcoef: the trapezoidal main channel of a reach and its flow, velocity, wave celerity and
// travel time at bankfull depth and at a tenth of it (column k of ch_geom_table).
#include <cfloat>
#include <cmath>
#include <string>

#include "input/channel.hpp"
#include "input/origins.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// True when the section's table lies well inside single precision: the same geometry in
// double, with every length, area, speed and flow between 1e-30 and 1e30 and the travel
// times below 1e30 h. An absurd section is refused before the float arithmetic below would
// trap: a depth of 1e27 m squares past the float range, and a depth of 1e-38 m (flushed to
// 0 in the run) or an n of 1e35 gives a wave speed of 0 and a travel time of x/0.
bool section_in_range(double width, double depth, double length_km, double manning_n,
                      double slope) {
  double side_slope = 2.0;
  double bottom = width - 2.0 * depth * side_slope;
  if (bottom <= 0.0) {
    bottom = 0.5 * width;
    side_slope = (width - bottom) / (2.0 * depth);
  }
  const double side_factor = std::sqrt(1.0 + side_slope * side_slope);
  if (!(side_factor <= 1e30)) return false;  // false for a NaN too
  for (const double d : {depth, 0.1 * depth}) {
    if (!(d * d <= 1e30)) return false;
    const double perimeter = bottom + 2.0 * d * side_factor;
    const double area = bottom * d + side_slope * (d * d);
    const double radius = area / perimeter;
    const double velocity = std::pow(radius, 0.6666) * std::sqrt(slope) / manning_n;
    const double flow = area * velocity;
    for (const double v : {perimeter, area, radius, velocity, flow})
      if (!(v >= 1e-30 && v <= 1e30)) return false;
    if (!(length_km / (velocity * 5.0 / 3.0) / 3.6 <= 1e30)) return false;
  }
  return true;
}

// The value whose line an out-of-range section names: the first whose change to a common
// river's (10 m wide, 1 m deep, 1 km long, n 0.04, slope 0.001) brings the section into range,
// the roughness and slope first, as the reach file takes any of them above 0; the width when
// no single value does.
ReachValue value_at_fault(double width, double depth, double length_km, double manning_n,
                          double slope) {
  if (section_in_range(width, depth, length_km, 0.04, slope)) return ReachValue::manning_n;
  if (section_in_range(width, depth, length_km, manning_n, 0.001)) return ReachValue::slope;
  if (section_in_range(width, 1.0, length_km, manning_n, slope)) return ReachValue::depth;
  if (section_in_range(width, depth, 1.0, manning_n, slope)) return ReachValue::length;
  return ReachValue::width;
}

}  // namespace

void ttcoef(ModelState& s, integer k) {
  if (k < 1 || k > s.ch_width.extent(2) || k > s.ch_depth.extent() ||
      k > s.ch_side_slope.extent() || k > s.ch_geom_table.extent(2)) {
    fatal("channel travel time: reach number " + std::to_string(k) +
          " lies outside the reach tables");
  }
  const real width = s.ch_width(2, k);
  const real depth = s.ch_depth(k);
  const real length_km = s.ch_length(k);
  const real manning_n = s.ch_manning_n(2, k);
  const real slope = s.ch_slope(2, k);
  // Without a section, roughness or slope the velocities are 0 and the travel times have
  // no value; the comparisons are written so that a NaN fails them too.
  if (!(width > 0.0f) || !(depth > 0.0f) || !(manning_n > 0.0f) || !(slope > 0.0f)) {
    // Named by the line of the first value that fails.
    const ReachValue failed = !(width > 0.0f)       ? ReachValue::width
                              : !(depth > 0.0f)     ? ReachValue::depth
                              : !(manning_n > 0.0f) ? ReachValue::manning_n
                                                    : ReachValue::slope;
    fatal(at_read(s, failed, k, "reach " + std::to_string(k)) +
          ": the channel travel time needs a bankfull width, depth, Manning's n and slope "
          "greater than 0, found width " +
          real_text(width) + " m, depth " + real_text(depth) + " m, n " + real_text(manning_n) +
          ", slope " + real_text(slope));
  }

  if (!section_in_range(width, depth, length_km, manning_n, slope)) {
    fatal(at_read(s, value_at_fault(width, depth, length_km, manning_n, slope), k,
                  "reach " + std::to_string(k)) +
          ": the channel's flow and travel time lie beyond the range of single precision "
          "for width " +
          real_text(width) + " m, depth " + real_text(depth) + " m, length " +
          real_text(length_km) + " km, n " + real_text(manning_n) + ", slope " + real_text(slope));
  }

  for (integer slot = 1; slot <= 13; ++slot) s.ch_geom_table(slot, k) = 0.0f;

  // Side slopes of 2 horizontal to 1 vertical, unless the channel is too narrow for them:
  // then the bottom takes half the top width and the sides what is left.
  real side_slope = 2.0f;
  s.ch_side_slope(k) = side_slope;
  real bottom = width - 2.0f * depth * side_slope;
  if (bottom <= 0.0f) {
    bottom = 0.5f * width;
    side_slope = (width - bottom) / (2.0f * depth);
    s.ch_side_slope(k) = side_slope;
  }
  s.ch_geom_table(6, k) = bottom;
  s.ch_geom_table(7, k) = depth;
  const real side_factor = std::sqrt(1.0f + side_slope * side_slope);

  // Bankfull: area (m2), wetted perimeter (m), hydraulic radius (m); the kinematic wave
  // travels at 5/3 of the mean velocity; km over m/s, divided by 3.6, gives hours.
  {
    const real perimeter = bottom + 2.0f * depth * side_factor;
    const real area = bottom * depth + side_slope * (depth * depth);
    const real radius = area / perimeter;
    s.ch_geom_table(1, k) = area;
    s.ch_geom_table(5, k) = qman(area, radius, manning_n, slope);
    s.ch_geom_table(8, k) = qman(1.0f, radius, manning_n, slope);
    s.ch_geom_table(9, k) = s.ch_geom_table(8, k) * 5.0f / 3.0f;
    s.ch_geom_table(10, k) = length_km / s.ch_geom_table(9, k) / 3.6f;
  }

  // Low flow: a tenth of bankfull depth in the same section.
  {
    const real low_depth = 0.1f * depth;
    const real perimeter = bottom + 2.0f * low_depth * side_factor;
    const real area = bottom * low_depth + side_slope * (low_depth * low_depth);
    const real radius = area / perimeter;
    s.ch_geom_table(11, k) = qman(1.0f, radius, manning_n, slope);
    s.ch_geom_table(12, k) = s.ch_geom_table(11, k) * 5.0f / 3.0f;
    s.ch_geom_table(13, k) = length_km / s.ch_geom_table(12, k) / 3.6f;
  }

  // Muskingum routing forms K = co1 x TT(bankfull) + co2 x TT(0.1 bankfull) (h) and, for a
  // step of 24 h, 2K(1 - X) + 24 and 24 +- 2KX: beyond the range of a real no step can be
  // routed. Named by the basin-file line of the weight that makes K so large.
  if (s.routing_method == 1) {
    const double k1 = static_cast<double>(s.bsn_msk_co1) * s.ch_geom_table(10, k);
    const double k2 = static_cast<double>(s.bsn_msk_co2) * s.ch_geom_table(13, k);
    const double x = std::fabs(static_cast<double>(s.bsn_msk_x));
    if (2.0 * (k1 + k2) * (1.0 + x) + 24.0 > FLT_MAX) {
      const bool first = k1 >= k2;
      const int line = first ? s.origins.msk_co1_line : s.origins.msk_co2_line;
      std::string place =
          s.origins.basin_file.empty() ? std::string("the basin file") : s.origins.basin_file;
      if (line > 0) place += " line " + std::to_string(line);
      fatal(place + ": the Muskingum weight " + (first ? "bsn_msk_co1 " : "bsn_msk_co2 ") +
            real_text(first ? s.bsn_msk_co1 : s.bsn_msk_co2) +
            " makes the storage time constant K of reach " + std::to_string(k) +
            " (its travel times " + real_text(s.ch_geom_table(10, k)) + " h at bankfull and " +
            real_text(s.ch_geom_table(13, k)) +
            " h at 0.1 bankfull depth) too large for the routing coefficients to be real numbers");
    }
  }
}

}  // namespace vorn
