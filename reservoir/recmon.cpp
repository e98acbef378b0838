// recmon: the location cmd_hyd_out filled each day with the average daily loads of monthly
// record cmd_arg1 for the current month of the current simulated year.
#include "reservoir/record_support.hpp"
#include "reservoir/reservoir.hpp"

namespace vorn {

void recmon(ModelState& s) {
  const integer n = s.cmd_arg1;
  const integer y = s.year_index;
  const integer m = s.current_month;
  const record_loads::Loads loads = {
      s.recmon_flow(n, y, m),   s.recmon_sed(n, y, m),    s.recmon_orgn(n, y, m),
      s.recmon_orgp(n, y, m),   s.recmon_no3(n, y, m),    s.recmon_nh4(n, y, m),
      s.recmon_no2(n, y, m),    s.recmon_minp(n, y, m),   s.recmon_cbod(n, y, m),
      s.recmon_do(n, y, m),     s.recmon_chla(n, y, m),   s.recmon_solpst(n, y, m),
      s.recmon_sorpst(n, y, m), s.recmon_bact_p(n, y, m), s.recmon_bact_lp(n, y, m),
      s.recmon_metal1(n, y, m), s.recmon_metal2(n, y, m), s.recmon_metal3(n, y, m)};
  record_loads::fill_location(s, s.cmd_hyd_out, loads);
}

}  // namespace vorn
