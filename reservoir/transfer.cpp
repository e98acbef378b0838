// transfer: moves water (volume only, no loads) from reach or reservoir cmd_arg1 to reach or
// reservoir cmd_arg3, or out of the basin. A reach gives its stored water first, then part of
// the day's outflow, whose output record and routed hydrographs shrink by the same factor.
#include "reservoir/reservoir.hpp"

namespace vorn {

namespace {

// Outflow slots of the reach's daily output record: water, sediment, the nutrients,
// chlorophyll-a, CBOD, oxygen, the two pesticide forms and the two bacteria groups.
constexpr integer kOutflowColumns[] = {2, 6, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 38, 39};
constexpr integer kSlots = 33;

// Volume (m3) the rule takes from V m3 available; never more than V, never below 0.
real amount_to_move(integer rule, real parameter, real available) {
  real amount = 0.0f;
  switch (rule) {
    case 1:  // a fraction of the available water; a fraction of 0 or less moves none
      amount = parameter >= 1.0f ? available : parameter > 0.0f ? available * parameter : 0.0f;
      break;
    case 2:  // all but `parameter` m3, which stay in the source
      amount = available - parameter;
      break;
    case 3:  // a fixed volume
      amount = parameter;
      break;
    default: break;
  }
  if (amount > available) amount = available;
  return amount > 0.0f ? amount : 0.0f;
}

// Scales the reach's outflow of the day by `factor`: its output record's outflow columns and
// the records its route commands left at their output locations (hourly too with hourly
// routing, so the water taken does not flow on downstream hour by hour).
void scale_reach_outflow(ModelState& s, integer reach, real factor) {
  for (integer column : kOutflowColumns) s.out_rch_day(column, reach) *= factor;

  const bool hourly = s.rain_runoff_route_opt >= 3;
  const integer lines = s.command_table_size();
  for (integer i = 1; i <= lines; ++i) {
    if (s.cmd_tab_code(i) != 2 || s.cmd_tab_arg1(i) != reach) continue;
    const integer at = s.cmd_tab_hyd_out(i);
    for (integer k = 1; k <= kSlots; ++k) s.hyd_day(k, at) *= factor;
    if (!hourly) continue;
    for (integer h = 1; h <= 24; ++h)
      for (integer k = 1; k <= kSlots; ++k) s.hyd_hour(k, at, h) *= factor;
  }
}

}  // namespace

void transfer(ModelState& s) {
  const bool from_reservoir = s.cmd_hyd_out == 2;
  const integer source = s.cmd_arg1;

  // Water available at the source, m3: a reach's outflow of the day and what it still holds.
  const real available = from_reservoir
                             ? s.res_volume(source)
                             : s.out_rch_day(2, source) * 86400.0f + s.rch_storage(source);
  if (!(available > 0.0f)) return;

  const real amount = amount_to_move(s.cmd_arg4, s.cmd_real_arg, available);
  if (!(amount > 0.0f)) return;

  // Any destination kind but a reach or a reservoir diverts the water out of the basin.
  if (s.cmd_arg2 == 1) s.rch_storage(s.cmd_arg3) += amount;
  if (s.cmd_arg2 == 2) s.res_volume(s.cmd_arg3) += amount;

  if (from_reservoir) {
    s.res_volume(source) -= amount;
    return;
  }

  // The reach gives its stored water first; the rest comes out of the day's outflow.
  real from_outflow = 0.0f;
  if (amount > s.rch_storage(source)) {
    from_outflow = amount - s.rch_storage(source);
    s.rch_storage(source) = 0.0f;
  } else {
    s.rch_storage(source) -= amount;
  }
  if (!(from_outflow > 0.0f)) return;  // the outflow stays whole

  real factor = 0.0f;
  const real outflow_m3s = s.out_rch_day(2, source);
  if (outflow_m3s > 1.0e-6f) {
    factor = 1.0f - from_outflow / (outflow_m3s * 86400.0f);
    if (factor < 0.0f) factor = 0.0f;  // rounding when the whole outflow goes
  }
  scale_reach_outflow(s, source, factor);
}

}  // namespace vorn
