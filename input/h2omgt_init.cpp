// h2omgt_init: each HRU's share of its subbasin's monthly water use, and the default limit of
// an HRU's daily irrigation diversion.
#include <cfloat>
#include <cmath>
#include <string>

#include "input/origins.hpp"
#include "input/readers.hpp"
#include "platform/read.hpp"
#include "platform/fatal.hpp"

namespace vorn {

void h2omgt_init(ModelState& s) {
  if (s.hru_count < 0 || s.hru_count > s.hru_sub_area_frac.extent() ||
      s.hru_count > s.hru_wuse_pond.extent(2) || s.hru_count > s.hru_wuse_shallow.extent(2) ||
      s.hru_count > s.hru_wuse_deep.extent(2) || s.hru_count > s.hru_irr_max_div.extent() ||
      s.hru_count > s.hru_soil_fc.extent() || s.hru_wuse_pond.extent(1) < 12 ||
      s.hru_wuse_shallow.extent(1) < 12 || s.hru_wuse_deep.extent(1) < 12)
    fatal("water-use set-up: " + std::to_string(s.hru_count) +
          " HRUs read, beyond the water-use tables");

  // The water-use reader copied the subbasin's withdrawals (10^4 m3/day) to each of its HRUs;
  // each HRU takes its share of the subbasin area. A product beyond single precision stops
  // the run naming the withdrawal's line (months 1-6 on the first line, 7-12 on the next).
  for (integer j = 1; j <= s.hru_count; ++j) {
    const real share = s.hru_sub_area_frac(j);
    const integer i = j <= s.hru_subbasin.extent() ? s.hru_subbasin(j) : 0;
    for (integer month = 1; month <= 12; ++month) {
      const auto take_share = [&](real& withdrawal, SubbasinValue origin, const char* what) {
        // In double, so that the check itself cannot overflow; the message is made only
        // for a product beyond single precision.
        const double exact = static_cast<double>(withdrawal) * static_cast<double>(share);
        if (std::fabs(exact) <= FLT_MAX) {
          withdrawal *= share;
          return;
        }
        withdrawal = checked_mul(
            withdrawal, share,
            at_read(s, origin, i, "water-use set-up: HRU " + std::to_string(j), month > 6 ? 1 : 0) +
                ": the " + what + " of month " + std::to_string(month) + ", " +
                real_text(withdrawal) + " x 10^4 m3/day, times the HRU's share of the subbasin " +
                real_text(share));
      };
      take_share(s.hru_wuse_pond(month, j), SubbasinValue::wuse_pond, "pond withdrawal");
      take_share(s.hru_wuse_shallow(month, j), SubbasinValue::wuse_shallow,
                 "shallow aquifer withdrawal");
      take_share(s.hru_wuse_deep(month, j), SubbasinValue::wuse_deep, "deep aquifer withdrawal");
    }
  }

  // A diversion limit not given (about 0) is the profile's water at field capacity, mm.
  for (integer j = 1; j <= s.hru_count; ++j)
    if (s.hru_irr_max_div(j) > -1e-6f && s.hru_irr_max_div(j) < 1e-6f)
      s.hru_irr_max_div(j) = s.hru_soil_fc(j);
}

}  // namespace vorn
