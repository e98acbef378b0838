#include "climate/climate.hpp"
#include "sim/virtual_sub.hpp"

namespace vorn {
namespace {
constexpr integer kUhPositions = 49;
}  // namespace

void virtual_hourly_hru(ModelState& s, integer sub, integer j) {
  const real f = s.hru_area_frac(j);
  const real sub_share = s.hru_sub_area_frac(j);
  for (integer hour = 1; hour <= 24; ++hour) {
    const real runoff = s.surq_hourly(hour);
    s.sub_surq_hourly(sub, hour) += runoff * f;
    // Runoff temperature from the hour's air temperature, weighted by the hour's runoff.
    s.sub_water_temp_hr(sub, hour) += (0.75f * tair(s, hour, j) + 5.0f) * runoff * sub_share;
  }
}

void virtual_hourly_route(ModelState& s, integer sub) {
  integer n = s.sub_uh_count(sub);
  if (n > kUhPositions) n = kUhPositions;
  const real area_frac = s.sub_area_frac(sub);

  for (integer hour = 1; hour <= 24; ++hour) {
    real& runoff = s.sub_surq_hourly(sub, hour);
    runoff = runoff / area_frac;
    // The temperature is that of the hour's own runoff; it is not routed.
    real& temp = s.sub_water_temp_hr(sub, hour);
    temp = runoff > 0.1f ? temp / runoff : 0.0f;
  }

  s.uh_flow_scratch.fill(0.0f);
  for (integer hour = 1; hour <= 24; ++hour) {
    const real runoff = s.sub_surq_hourly(sub, hour);
    for (integer i = 1; i <= n; ++i)
      s.uh_flow_scratch(hour + i - 1) += runoff * s.sub_uh_ordinates(sub, i);
  }
  for (integer hour = 1; hour <= 24; ++hour)
    s.sub_surq_hourly(sub, hour) = s.uh_flow_scratch(hour) + s.uh_flow_carryover(sub, hour);

  // Shift the carry-over by a day and add what today's runoff brings after hour 24. Nothing is
  // ever held past position 49, so positions beyond it read as 0.
  for (integer i = 1; i <= n; ++i) {
    const real held = i + 24 <= kUhPositions ? s.uh_flow_carryover(sub, i + 24) : 0.0f;
    s.uh_flow_carryover(sub, i) = held + s.uh_flow_scratch(i + 24);
  }
}

void virtual_hourly_records(ModelState& s, integer sub, integer location) {
  const real area = s.bsn_area_ha * s.sub_area_frac(sub);
  const real yield = s.sub_wyld(sub);

  // Routed surface runoff of the day; the rest of the day's yield is spread evenly as base
  // flow. When the routed runoff is more than the yield, the hours are scaled down to carry
  // exactly the day's yield.
  real routed = 0.0f;
  for (integer hour = 1; hour <= 24; ++hour) routed += s.sub_surq_hourly(sub, hour);
  real base = yield - routed;
  if (base < 0.0f) base = 0.0f;
  real scale = 1.0f;
  if (routed > yield) scale = yield > 0.0f ? yield / routed : 0.0f;

  for (integer hour = 1; hour <= 24; ++hour)
    for (integer slot = 1; slot <= s.hyd_hour.extent(1); ++slot)
      s.hyd_hour(slot, location, hour) = 0.0f;

  for (integer hour = 1; hour <= 24; ++hour) {
    real water = base / 24.0f + s.sub_surq_hourly(sub, hour);
    if (scale != 1.0f) water *= scale;
    if (!(water > 0.0f)) continue;
    // The hour's share of the day's loads.
    const real share = yield > 0.001f ? water / yield : 0.0f;
    s.hyd_hour(1, location, hour) = s.sub_water_temp_hr(sub, hour);
    s.hyd_hour(2, location, hour) = area * water * 10.0f;
    for (integer slot : {3, 4, 5, 6, 7, 11, 12, 13, 16, 17})
      s.hyd_hour(slot, location, hour) = share * s.hyd_day(slot, location);
    // Bacteria are concentrations: each hour that carries loads has the day's.
    if (share > 0.0f) {
      s.hyd_hour(18, location, hour) = s.hyd_day(18, location);
      s.hyd_hour(19, location, hour) = s.hyd_day(19, location);
    }
  }
}

}  // namespace vorn
