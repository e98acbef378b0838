// lwqdef: defaults of the lake water-quality coefficients and pesticide parameters of the
// reservoir in sim_day, for every reservoir, whether or not a lake water-quality file was
// read. A value of 0.000001 or less is taken as not given.
#include <array>
#include <string>

#include "input/readers.hpp"
#include "platform/fatal.hpp"

namespace vorn {

integer reservoir_in_sim_day(const ModelState& s, std::string_view who) {
  const integer i = s.sim_day;
  if (i < 1 || i > s.max_reservoirs)
    fatal_outside_range(who, "reservoir number", i, s.max_reservoirs,
                        "the reservoirs the run was sized for");
  return i;
}

void lwqdef(ModelState& s) {
  const integer i = reservoir_in_sim_day(s, "lake water-quality defaults");
  struct DefaultRule {
    Array1<real>* values;
    float fallback;
  };
  const std::array<DefaultRule, 13> rules = {{
      {&s.res_chla_coef, 1.0f},
      {&s.res_secchi_coef, 1.0f},
      {&s.res_pst_conc, 0.0f},             // mg/m3
      {&s.res_pst_react_rate, 0.007f},     // 1/day
      {&s.res_pst_volat_coef, 0.01f},      // m/day
      {&s.res_pst_partition, 0.0f},        // m3/g
      {&s.res_pst_settle_vel, 1.0f},       // m/day
      {&s.res_pst_resusp_vel, 0.002f},     // m/day
      {&s.res_pst_mix_vel, 0.001f},        // m/day
      {&s.res_pst_bed_conc, 0.0f},         // mg/m3
      {&s.res_pst_bed_react_rate, 0.05f},  // 1/day
      {&s.res_pst_burial_vel, 0.002f},     // m/day
      {&s.res_pst_bed_depth, 0.03f},       // m
  }};
  for (const DefaultRule& rule : rules) {
    real& value = (*rule.values)(i);
    if (value <= 0.000001f) value = rule.fallback;
  }
}

}  // namespace vorn
