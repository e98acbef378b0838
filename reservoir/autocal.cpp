// autocal: the observation point of command code 16. Each simulated day past the skipped years
// it appends the flow and concentrations of storage location cmd_hyd_out to the point file of
// point cmd_arg1 (unit 8000 + n): one daily record, 24 hourly records, or in print mode 3 one
// record of daily mean loads per month.
#include <array>
#include <span>
#include <string>

#include "input/calendar.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "reservoir/reservoir.hpp"

namespace vorn {

namespace {

constexpr integer kHighestPoint = 100;
constexpr integer kDailyRecords = 0;
constexpr integer kHourlyRecords = 1;
constexpr integer kPeriodRecords = 3;

// The 22 columns of a daily or hourly record from one hydrograph record, `slot(k)` giving slot
// k; V (slot 2) is the water of the day or hour, m3, and seconds the length of that period.
template <class Slot>
std::array<float, 22> point_columns(Slot&& slot, float seconds) {
  std::array<float, 22> c{};
  const float v = slot(2);
  c[0] = v / seconds;                 // flow, m3/s
  c[1] = slot(3) * 1000000.0f / v;    // sediment, t -> mg/L
  c[2] = slot(4) * 1000.0f / v;       // organic N, kg -> mg/L
  c[3] = slot(5) * 1000.0f / v;       // organic P
  c[4] = slot(6) * 1000.0f / v;       // nitrate
  c[5] = slot(14) * 1000.0f / v;      // ammonium
  c[6] = slot(15) * 1000.0f / v;      // nitrite
  c[7] = slot(7) * 1000.0f / v;       // mineral P
  c[8] = slot(16) * 1000.0f / v;      // CBOD
  c[9] = slot(17) * 1000.0f / v;      // dissolved oxygen
  c[10] = slot(13) * 1000000.0f / v;  // chlorophyll-a, kg -> ug/L
  c[11] = slot(11) / (v * 1000.0f);   // soluble pesticide, mg -> mg/L
  c[12] = slot(12) / (v * 1000.0f);   // sorbed pesticide
  c[13] = slot(18) / (v * 1000.0f);   // persistent bacteria, per litre
  c[14] = slot(19) / (v * 1000.0f);   // less-persistent bacteria
  c[15] = slot(20) * 1000.0f / v;     // metals 1 to 3, kg -> mg/L
  c[16] = slot(21) * 1000.0f / v;
  c[17] = slot(22) * 1000.0f / v;
  c[18] = slot(1);              // temperature, deg C
  c[19] = c[2] + c[5];          // Kjeldahl N
  c[20] = c[19] + c[4] + c[6];  // total N
  c[21] = c[3] + c[7];          // total P
  return c;
}

// Hydrograph slots summed for a period record, in the order of its first 13 values: water,
// sediment, organic N and P, nitrate, ammonium, nitrite, mineral P, CBOD, oxygen,
// chlorophyll-a, soluble and sorbed pesticide.
constexpr std::array<integer, 13> kPeriodSlots = {2, 3, 4, 5, 6, 14, 15, 7, 16, 17, 13, 11, 12};

// True when the day being simulated is the last of its month or of the run: then the period
// record closes. During the command walk day_of_year is that day and current_month its month.
bool period_closes(const ModelState& s) {
  if (s.day_of_year == month_last_day(s, s.current_month)) return true;
  return s.year_index == s.sim_years && s.sim_day == s.year_last_day;
}

// Adds the day at location `at` into the sums of point n and, on the last day of a month or of
// the run, writes the record of daily mean loads of the days summed and starts the sums anew.
void add_period_day(ModelState& s, OutputFile& out, integer n, integer at) {
  // The sums have one row per autocal command; the configuration reader takes no point number
  // above that count, so a number beyond the rows comes from a table built otherwise.
  if (n > s.cal_point_days.extent())
    fatal("autocal command at storage location " + std::to_string(at) + ": observation point " +
          std::to_string(n) + " in print mode 3 is beyond the " +
          std::to_string(s.cal_point_days.extent()) +
          " points whose monthly sums the run keeps (one per autocal command)");
  s.cal_point_days(n) += 1;
  for (integer k = 1; k <= 13; ++k)
    s.cal_point_sums(n, k) += s.hyd_day(kPeriodSlots[static_cast<std::size_t>(k - 1)], at);
  if (!period_closes(s)) return;

  const real days = static_cast<real>(s.cal_point_days(n));
  std::array<float, 16> v{};
  for (integer k = 1; k <= 13; ++k)
    v[static_cast<std::size_t>(k - 1)] = s.cal_point_sums(n, k) / days;
  v[0] = v[0] / 3600.0f / 24.0f;  // m3 a day -> m3/s
  v[13] = v[2] + v[5];            // Kjeldahl N
  v[14] = v[13] + v[4] + v[6];    // total N
  v[15] = v[3] + v[7];            // total P
  static const Layout kPeriod("(1X,I4,1X,A1,1X,I2,3X,22E11.3)");
  write_fmt(out, kPeriod, s.calendar_year, "m", s.current_month, std::span<const float>(v));
  for (integer k = 1; k <= 16; ++k) s.cal_point_sums(n, k) = 0.0f;
  s.cal_point_days(n) = 0;
}

}  // namespace

void autocal(ModelState& s) {
  if (s.year_index <= s.skip_years) return;
  const integer n = s.cmd_arg1;
  if (n < 1 || n > kHighestPoint) return;
  const integer mode = s.cmd_arg2;
  if (mode != kDailyRecords && mode != kHourlyRecords && mode != kPeriodRecords) return;
  if (mode == kHourlyRecords && s.rain_runoff_route_opt != 3) return;

  // Points 71 to 100 have no file opened by name: their records go to fort.<8000 + n>.
  OutputFile& out = s.units.out(calibration_point_unit(n));
  const integer at = s.cmd_hyd_out;

  switch (mode) {
    case kDailyRecords: {
      static const Layout kDaily("(1X,I4,2X,I3,3X,22E11.3)");
      std::array<float, 22> c{};
      // A day with no more than 0.1 m3 of water records zeros, temperature included.
      if (s.hyd_day(2, at) > 0.1f)
        c = point_columns([&](integer k) { return s.hyd_day(k, at); }, 86400.0f);
      write_fmt(out, kDaily, s.calendar_year, s.day_of_year, std::span<const float>(c));
      break;
    }
    case kHourlyRecords: {
      static const Layout kHourly("(1X,I4,2X,I3,1X,I2,22E11.3)");
      for (integer h = 1; h <= 24; ++h) {
        std::array<float, 22> c{};
        if (s.hyd_hour(2, at, h) > 0.01f)
          c = point_columns([&](integer k) { return s.hyd_hour(k, at, h); }, 3600.0f);
        write_fmt(out, kHourly, s.calendar_year, s.day_of_year, h - 1, std::span<const float>(c));
      }
      break;
    }
    default: add_period_day(s, out, n, at); break;
  }
}

}  // namespace vorn
