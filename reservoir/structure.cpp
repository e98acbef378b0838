// structure: the record at location cmd_arg1 passes a structure (a weir, a drop) into location
// cmd_hyd_out; the fall re-aerates the water, moving its dissolved oxygen toward saturation
// at the water's temperature. Hourly records too with hourly routing.
#include <array>
#include <cmath>

#include "reservoir/reservoir.hpp"

namespace vorn {

namespace {

constexpr integer kSlots = 33;
using Record = std::array<real, kSlots + 1>;  // 1-based, element 0 unused

// Dissolved-oxygen saturation (mg/L) of fresh water at one atmosphere (Benson and Krause, as
// APHA gives it), in single precision.
real saturation_at(real temp_c) {
  const real tk = temp_c + 273.15f;
  const real saturation =
      std::exp(157570.1f / tk - 6.642308e7f / (tk * tk) + 1.2438e10f / (tk * tk * tk) -
               8.621949e11f / (tk * tk * tk * tk) - 139.3441f);
  return saturation < 0.0f ? 0.0f : saturation;
}

// Oxygen (kg) of `water_m3` carrying `oxygen_kg` after the structure: the deficit to
// saturation `saturation` (mg/L) shrinks by the aeration ratio.
real aerated_oxygen(real oxygen_kg, real water_m3, real saturation, real ratio) {
  const real conc_in = oxygen_kg * 1000.0f / water_m3;
  real conc_out = saturation - (saturation - conc_in) / ratio;
  if (conc_out < 0.0f) conc_out = 0.0f;
  return conc_out * water_m3 / 1000.0f;
}

}  // namespace

void structure(ModelState& s) {
  const integer out = s.cmd_hyd_out;
  const integer in = s.cmd_arg1;
  // Ratio of the oxygen deficit above the structure to that below; 1 aerates nothing.
  const real ratio = s.cmd_real_arg > 1.0f ? s.cmd_real_arg : 1.0f;

  s.oxygen_saturation = 0.0f;
  // The input is read whole before the output is written: the output may be the input.
  Record inflow{};
  for (integer k = 1; k <= kSlots; ++k) inflow[static_cast<std::size_t>(k)] = s.hyd_day(k, in);
  for (integer k = 1; k <= kSlots; ++k) s.hyd_day(k, out) = inflow[static_cast<std::size_t>(k)];
  if (inflow[2] > 0.001f) {
    s.oxygen_saturation = saturation_at(inflow[1]);
    s.hyd_day(17, out) = aerated_oxygen(inflow[17], inflow[2], s.oxygen_saturation, ratio);
  } else {
    s.hyd_day(17, out) = 0.0f;
  }

  if (s.rain_runoff_route_opt < 3) return;

  // An hour with too little water keeps the oxygen it carries.
  for (integer h = 1; h <= 24; ++h) {
    for (integer k = 1; k <= kSlots; ++k) s.hyd_hour(k, out, h) = s.hyd_hour(k, in, h);
    s.oxygen_saturation = 0.0f;
    const real water = s.hyd_hour(2, out, h);
    if (water > 0.0001f) {
      s.oxygen_saturation = saturation_at(s.hyd_hour(1, out, h));
      s.hyd_hour(17, out, h) =
          aerated_oxygen(s.hyd_hour(17, out, h), water, s.oxygen_saturation, ratio);
    }
  }
}

}  // namespace vorn
