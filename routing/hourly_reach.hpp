#pragma once
// What the two hourly routing methods of a reach share: the hydraulics of an hour found from
// the water in the reach, the hour's losses and end storage, and the day's totals and means
// made from the 24 hours.
#include "state/model_state.hpp"

namespace vorn {

// The main channel of a reach for the day's 24 hours, read once: a trapezoid of bottom
// width b and side slope c up to bankfull, a floodplain of floor 5 W and sides 4:1 above.
struct HourlyChannel {
  real bottom;            // b, m
  real side_slope;        // c, horizontal per vertical
  real side_factor;       // sqrt(c^2 + 1)
  real bankfull_area;     // m2
  real bankfull_depth;    // m
  real top_width;         // W, m
  real manning_n;         // Manning roughness
  real slope;             // m/m
  real length_km;         // reach length
  real seepage_m3_per_h;  // bed conductivity (mm/h) x length (km): m3 per m of wetted perimeter
  real evap_m3_per_h;     // evaporation (mm/h) x length (km): m3 per m of top width
};
HourlyChannel hourly_channel(const ModelState& s, integer reach);

// An hour's water and section: inflow I and storage at the start S0 (m3), the volume used
// for the hydraulics (I + S0, at least 0.0001 m3), the flow area (m2), depth (m), wetted
// perimeter (m) and Manning flow (m3/s).
struct HourFlow {
  real inflow;
  real start_storage;
  real volume;
  real area;
  real depth;
  real perimeter;
  real flow_rate;
};

// Steps the hydraulics of hour h of the current reach: the hour's inflow from its hourly
// record (less the diverted share), the storage the previous hour left, and the section that
// holds the volume spread over the reach length. Writes the hour's storage at the start,
// area, depth and flow rate.
HourFlow hour_flow(ModelState& s, const HourlyChannel& ch, integer reach, integer h);

// Releases `outflow` m3 in hour h, never more than the hour's water I + S0, less the
// transmission loss through the bed and the evaporation from the surface over `loss_hours`
// (the hour's travel time, at most 1 h); what is not released stays in the reach. Writes the
// hour's outflow and end storage and adds the losses into the day's.
void release_hour(ModelState& s, const HourlyChannel& ch, integer h, const HourFlow& flow,
                  real outflow, real loss_hours);

// After hour 24: a storage below 10 m3 leaves with hour 24, the reach keeps hour 24's
// storage, and the day's outflow is the sum of the hours', its flow area, depth and rate
// the means of the hours'.
void end_hourly_day(ModelState& s, integer reach);

}  // namespace vorn
