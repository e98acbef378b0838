// Riparian buffer: the filter strip's width removes a share of the nitrate in lateral and
// groundwater flow.
#include "hydrology/hydrology.hpp"

namespace vorn {

void buffer(ModelState& s) {
  const integer j = s.current_hru;
  // Removal in percent, linear in the width (m): nothing below 2.37 m, and a strip wider than
  // 48.53 m cannot remove more nitrate than the flows carry. Widths past 100 m remove all
  // of it alike; bounding them there keeps 2.1661 w finite for any width.
  const real width = s.hru_filter_width(j) < 100.0f ? s.hru_filter_width(j) : 100.0f;
  real removal = 2.1661f * width - 5.1302f;
  if (removal < 0.0f) removal = 0.0f;
  if (removal > 100.0f) removal = 100.0f;
  const real left = 1.0f - removal / 100.0f;
  s.hru_lat_no3(j) = left * s.hru_lat_no3(j);
  s.hru_no3_gwq(j) = left * s.hru_no3_gwq(j);
}

}  // namespace vorn
