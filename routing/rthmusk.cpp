// rthmusk: hourly Muskingum routing of a reach. The hour's section, losses and the day's
// totals are those of hourly variable-storage routing; only the outflow differs.
#include "routing/hourly_reach.hpp"
#include "routing/routing.hpp"
#include "state/run_place_store.hpp"

namespace vorn {

void rthmusk(ModelState& s) {
  const integer reach = s.cmd_arg1;
  const HourlyChannel ch = hourly_channel(s, reach);

  // Coefficients for a step of 1 h; K (h) weights the storage time constants at bankfull and
  // at a tenth of bankfull depth.
  constexpr real step_h = 1.0f;
  const real k =
      s.bsn_msk_co1 * s.ch_geom_table(10, reach) + s.bsn_msk_co2 * s.ch_geom_table(13, reach);
  const real x = s.bsn_msk_x;
  const real denominator = 2.0f * k * (1.0f - x) + step_h;
  const real c1 = (step_h - 2.0f * k * x) / denominator;
  const real c2 = (step_h + 2.0f * k * x) / denominator;
  const real c3 = (2.0f * k * (1.0f - x) - step_h) / denominator;
  const real c4 = s.ch_geom_table(5, reach) * ch.length_km * step_h / denominator;
  const bool first_day = s.year_index == 1 && s.sim_day == s.year_first_day;

  for (integer h = 1; h <= 24; ++h) {
    place_store(s.run_hour, h);
    const HourFlow flow = hour_flow(s, ch, reach, h);

    // On the first hour of the simulation the reach's storage stands in for the previous
    // hour's inflow and outflow.
    real outflow = 0.0f;
    if (first_day && h == 1) {
      const real stored = s.rch_storage(reach);
      outflow = c1 * flow.inflow + c2 * stored + c3 * stored + c4;
    } else {
      outflow = c1 * flow.inflow + c2 * s.rch_musk_prev_in(reach) + c3 * s.rch_musk_prev_out(reach);
    }
    if (outflow < 0.0f) outflow = 0.0f;

    // Travel time, h, of a flowing hour; a still one has none and so no losses.
    real loss_hours = 0.0f;
    if (flow.flow_rate > 0.0001f) {
      const real travel = ch.length_km * flow.area / (flow.flow_rate * 3.6f);
      s.rch_hr_travel_time(h) = travel;
      loss_hours = travel < 1.0f ? travel : 1.0f;
      s.rch_travel_time += loss_hours;
    }

    // The memory holds the Muskingum outflow, before the losses.
    s.rch_musk_prev_in(reach) = flow.inflow;
    s.rch_musk_prev_out(reach) = outflow;

    release_hour(s, ch, h, flow, outflow, loss_hours);
  }
  place_store(s.run_hour, 0);

  end_hourly_day(s, reach);
}

}  // namespace vorn
