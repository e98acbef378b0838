// saveconc: location cmd_hyd_out written to concentration save file cmd_arg1 (unit 50 + n)
// every day as a flow (m3/s) and concentrations (mg/L, chlorophyll-a in ug/L): one daily
// line, or with hourly routing and cmd_arg2 = 1 the 24 hourly lines.
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "input/readfig_support.hpp"
#include "platform/layout.hpp"
#include "reservoir/reservoir.hpp"

namespace vorn {

namespace {

constexpr integer kSlots = 33;
using Record = std::array<real, kSlots + 1>;  // 1-based, element 0 unused
// Written as doubles: a concentration beyond the range of a real still gets its digits.
using Values = std::array<double, 19>;

constexpr real kRealMax = std::numeric_limits<real>::max();

// load x factor / q, in single precision like the rest of the model; in double where the
// float product or quotient would overflow (a huge load in little water).
double scaled(real load, real factor, real q) {
  const double wide = static_cast<double>(load) * factor / q;
  if (std::fabs(load) <= kRealMax / factor && std::fabs(wide) < 1.0e38) return load * factor / q;
  return wide;
}

// load / (q x 1000 litres), in double where the litres of a huge water overflow a real.
double per_litre(real load, real q) {
  if (q <= kRealMax / 1000.0f) return load / (q * 1000.0f);
  return static_cast<double>(load) / (static_cast<double>(q) * 1000.0);
}

// Flow and concentrations of a record holding q m3 over `seconds`; bacteria divided by the
// litres when per_litre, else as stored. The caller has made sure q is well above 0.
Values concentrations(const Record& r, real seconds, bool bacteria_per_litre) {
  const real q = r[2];
  return {q / seconds,
          scaled(r[3], 1000000.0f, q),  // t/m3 to mg/L
          scaled(r[4], 1000.0f, q),     // kg/m3 to mg/L
          scaled(r[5], 1000.0f, q),
          scaled(r[6], 1000.0f, q),
          scaled(r[14], 1000.0f, q),
          scaled(r[15], 1000.0f, q),
          scaled(r[7], 1000.0f, q),
          scaled(r[16], 1000.0f, q),
          scaled(r[17], 1000.0f, q),
          scaled(r[13], 1000000.0f, q),  // kg/m3 to ug/L
          per_litre(r[11], q),           // mg to mg/L
          per_litre(r[12], q),
          bacteria_per_litre ? per_litre(r[18], q) : r[18],
          bacteria_per_litre ? per_litre(r[19], q) : r[19],
          scaled(r[20], 1000.0f, q),
          scaled(r[21], 1000.0f, q),
          scaled(r[22], 1000.0f, q),
          r[1]};
}

std::span<const double> span_of(const Values& v) {
  return std::span<const double>(v.data(), v.size());
}

}  // namespace

void saveconc(ModelState& s) {
  const integer n = s.cmd_arg1;
  if (n < 1 || n > kMaxSaveconcFiles) return;
  static const Layout kHourly("(1X,I4,2X,I3,1X,I2,19(1X,E10.3))");
  static const Layout kDaily("(1X,I4,2X,I3,3X,A2,19(1X,E10.3))");
  OutputFile& out = s.units.out(saveconc_unit(n));
  const integer at = s.cmd_hyd_out;
  const bool hourly_routing = s.rain_runoff_route_opt == 3;
  Record r{};

  if (hourly_routing && s.cmd_arg2 == 1) {
    for (integer h = 1; h <= 24; ++h) {
      for (integer k = 1; k <= kSlots; ++k) r[static_cast<std::size_t>(k)] = s.hyd_hour(k, at, h);
      Values v{};
      if (r[2] > 0.01f) v = concentrations(r, 3600.0f, true);
      write_fmt(out, kHourly, s.calendar_year, s.day_of_year, h - 1, span_of(v));
    }
    return;
  }

  if (hourly_routing) {
    // The day's record built from its hours in a copy, so that writing a location leaves the
    // network as it is: loads and bacteria summed, the temperature weighted by the waters.
    for (integer h = 1; h <= 24; ++h) r[2] += s.hyd_hour(2, at, h);
    if (r[2] > 0.1f) {
      for (integer h = 1; h <= 24; ++h) {
        for (integer k = 3; k <= kSlots; ++k)
          r[static_cast<std::size_t>(k)] += s.hyd_hour(k, at, h);
        r[1] += s.hyd_hour(1, at, h) * s.hyd_hour(2, at, h);
      }
      r[1] /= r[2];
    }
  } else {
    for (integer k = 1; k <= kSlots; ++k) r[static_cast<std::size_t>(k)] = s.hyd_day(k, at);
  }
  Values v{};
  if (r[2] > 0.1f) v = concentrations(r, 86400.0f, false);
  write_fmt(out, kDaily, s.calendar_year, s.day_of_year, " 0", span_of(v));
}

}  // namespace vorn
