// rtover: the share cmd_real_arg of a reach's inflow spread over the land of its subbasin as
// overland flow onto every HRU and nutrients added to their surface soil layer.
#include "routing/reach_support.hpp"
#include "routing/routing.hpp"

namespace vorn {

void rtover(ModelState& s) {
  const real share = s.cmd_real_arg;
  if (share <= 0.0001f) return;

  const integer r = s.cmd_arg1;
  const integer in = s.cmd_arg2;
  const real area_ha = s.bsn_area_ha * s.sub_area_frac(r);
  expect_positive_divisor(area_ha, "the subbasin area", r);

  // m3 over ha x 10 gives mm; kg over ha gives kg/ha. Nitrite joins the nitrate.
  const real depth_mm = share * s.hyd_day(2, in) / (area_ha * 10.0f);
  const real orgn = share * s.hyd_day(4, in) / area_ha;
  const real orgp = share * s.hyd_day(5, in) / area_ha;
  const real no3 = share * (s.hyd_day(6, in) + s.hyd_day(15, in)) / area_ha;
  const real solp = share * s.hyd_day(7, in) / area_ha;
  const real nh4 = share * s.hyd_day(14, in) / area_ha;

  // The HRUs of a subbasin are numbered consecutively from its first.
  const integer first = s.sub_first_hru(r);
  const integer last = first + s.sub_hru_count(r) - 1;
  for (integer i = first; i <= last; ++i) {
    if (s.hru_subbasin(i) != r) continue;
    s.hru_runon(i) = depth_mm;
    s.sol_orgn_stable(1, i) += orgn;
    s.sol_orgp(1, i) += orgp;
    s.sol_no3(1, i) += no3;
    s.sol_solp(1, i) += solp;
    s.sol_nh4(1, i) += nh4;
  }
}

}  // namespace vorn
