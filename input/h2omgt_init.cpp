// h2omgt_init: each HRU's share of its subbasin's monthly water use, and the default limit of
// an HRU's daily irrigation diversion.
#include <string>

#include "input/readers.hpp"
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
  // each HRU takes its share of the subbasin area.
  for (integer j = 1; j <= s.hru_count; ++j) {
    const real share = s.hru_sub_area_frac(j);
    for (integer month = 1; month <= 12; ++month) {
      s.hru_wuse_pond(month, j) *= share;
      s.hru_wuse_shallow(month, j) *= share;
      s.hru_wuse_deep(month, j) *= share;
    }
  }

  // A diversion limit not given (about 0) is the profile's water at field capacity, mm.
  for (integer j = 1; j <= s.hru_count; ++j)
    if (s.hru_irr_max_div(j) > -1e-6f && s.hru_irr_max_div(j) < 1e-6f)
      s.hru_irr_max_div(j) = s.hru_soil_fc(j);
}

}  // namespace vorn
