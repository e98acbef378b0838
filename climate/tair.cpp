#include <cmath>

#include "climate/climate.hpp"

namespace vorn {

real tair(ModelState& s, integer hour, integer j) {
  // The curve takes the day's minimum from hour 3 on and its maximum from hour 15 on; the
  // hours before use the values remembered from the day before.
  if (hour == 3) s.hru_tair_tmin_hold(j) = s.hru_tmin(j);
  if (hour == 15) s.hru_tair_tmax_hold(j) = s.hru_tmax(j);
  const real tx = s.hru_tair_tmax_hold(j);
  const real tn = s.hru_tair_tmin_hold(j);
  // 0.2618 rad per hour: one cycle in 24 hours, the peak at hour 15.
  return 0.5f * (tx + tn) + 0.5f * (tx - tn) * std::cos(0.2618f * static_cast<real>(hour - 15));
}

}  // namespace vorn
