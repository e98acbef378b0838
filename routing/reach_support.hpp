#pragma once
// What the daily routing methods of a reach share: the depth, area and wetted perimeter of
// the day's flow, the transmission and evaporation losses with their split between the water
// kept and the water released, and the release of a small remainder. Also the checked-build
// guard on the divisors that the readers keep positive.
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "state/model_state.hpp"

namespace vorn {

// Stops the process in the checked build when a divisor the readers guarantee positive (a
// subbasin area, a bankfull flow, a wetted perimeter) is not; the release build trusts them.
inline void expect_positive_divisor([[maybe_unused]] real value, [[maybe_unused]] const char* what,
                                    [[maybe_unused]] integer reach) {
#if defined(VORN_CHECKED)
  if (!(value > 0.0f)) {
    std::fprintf(stderr, "vorn2003: reach %d: %s is %g, not greater than 0\n", reach, what,
                 static_cast<double>(value));
    std::fflush(stderr);
    std::abort();
  }
#endif
}

// True where the single-precision product of the factors, taken left to right, would pass the
// largest float (a bed conductivity of 1e38 mm/h): the caller takes the loss's limit instead.
inline bool float_product_overflows(std::initializer_list<real> factors) {
  double product = 1.0;
  for (const real f : factors) {
    product *= static_cast<double>(f);
    if (product > FLT_MAX || product < -FLT_MAX) return true;
    product = static_cast<double>(static_cast<real>(product));
  }
  return false;
}

// Steps 2 to 5 of the daily routing of reach r for a day holding `volume` m3 (rate `rate` =
// volume / 86400 m3/s): the flow depth, area and wetted perimeter, found by raising the depth
// 0.01 m at a time in the channel, or above bankfull in the floodplain, until the Manning flow
// carries the day's water. Sets rch_flow_depth and rch_flow_area, leaves rch_flow_rate at
// `rate`, and returns the wetted perimeter (m). A search that passes
// kMaxDepthSteps steps stops the run naming the reach.
real daily_flow_section(ModelState& s, integer r, real volume, real rate);
inline constexpr int kMaxDepthSteps = 100000;

// Transmission losses through the bed, then evaporation from the surface, of reach r for the
// day, each taken only while water leaves the reach and split between the stored water
// rch_storage(r) and the outflow rch_outflow_m3; sets rch_trans_loss and rch_evap_loss.
void daily_reach_losses(ModelState& s, integer r, real wetted_perimeter);

// Takes loss (m3) from the stored water and the outflow of reach r in proportion to each as
// they stand, none of either beyond what there is; returns the loss taken. A negative storage
// (Muskingum releasing more than the reach held) is absorbed here by the outflow.
real split_reach_loss(ModelState& s, integer r, real loss);

// A storage below 10 m3 leaves with the day's outflow; then neither is left negative.
void release_small_remainder(ModelState& s, integer r);

}  // namespace vorn
