// reccnst: the location cmd_hyd_out filled each day with the constant daily loads of
// constant record cmd_arg1.
#include "reservoir/record_support.hpp"
#include "reservoir/reservoir.hpp"

namespace vorn {

void reccnst(ModelState& s) {
  const integer n = s.cmd_arg1;
  const record_loads::Loads loads = {s.reccnst_flow(n),   s.reccnst_sed(n),    s.reccnst_orgn(n),
                                     s.reccnst_orgp(n),   s.reccnst_no3(n),    s.reccnst_nh4(n),
                                     s.reccnst_no2(n),    s.reccnst_minp(n),   s.reccnst_cbod(n),
                                     s.reccnst_do(n),     s.reccnst_chla(n),   s.reccnst_solpst(n),
                                     s.reccnst_sorpst(n), s.reccnst_bact_p(n), s.reccnst_bact_lp(n),
                                     s.reccnst_metal1(n), s.reccnst_metal2(n), s.reccnst_metal3(n)};
  record_loads::fill_location(s, s.cmd_hyd_out, loads);
}

}  // namespace vorn
