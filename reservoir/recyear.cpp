// recyear: the location cmd_hyd_out filled each day with the average daily loads of yearly
// record cmd_arg1 for the current simulated year.
#include "reservoir/record_support.hpp"
#include "reservoir/reservoir.hpp"

namespace vorn {

void recyear(ModelState& s) {
  const integer n = s.cmd_arg1;
  const integer y = s.year_index;
  const record_loads::Loads loads = {
      s.recyear_flow(n, y),   s.recyear_sed(n, y),    s.recyear_orgn(n, y),
      s.recyear_orgp(n, y),   s.recyear_no3(n, y),    s.recyear_nh4(n, y),
      s.recyear_no2(n, y),    s.recyear_minp(n, y),   s.recyear_cbod(n, y),
      s.recyear_do(n, y),     s.recyear_chla(n, y),   s.recyear_solpst(n, y),
      s.recyear_sorpst(n, y), s.recyear_bact_p(n, y), s.recyear_bact_lp(n, y),
      s.recyear_metal1(n, y), s.recyear_metal2(n, y), s.recyear_metal3(n, y)};
  record_loads::fill_location(s, s.cmd_hyd_out, loads);
}

}  // namespace vorn
