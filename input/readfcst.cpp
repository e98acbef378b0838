// readfcst: the weather forecast file (unit 109, opened by readfile): per forecast region,
// twelve monthly temperature and precipitation statistics that replace the subbasins'
// weather-generator statistics from the forecast date on.
#include <array>
#include <string>

#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// No statistic comes near this magnitude (an F6.2 field holds less unless it is written with
// an exponent); below it the derivations here and the weather generator that takes the
// statistics at the forecast date cannot overflow, as for the weather-generator file.
constexpr float kLargestStatistic = 1.0e6f;

// One line of twelve monthly values in F6.2 fields, January in columns 1-6; returns its line.
int read_months(InputFile& f, const char* what, std::array<float, 13>& month_values) {
  const FixedRecord rec(f, read_record(f, what));
  for (int m = 1; m <= 12; ++m) {
    const float v = rec.real_field(6 * m - 5, 6, 2, what);
    if (!(v >= -kLargestStatistic && v <= kLargestStatistic))
      fatal(at_columns(f, f.line_number(), 6 * m - 5, 6) + ": " + what + ", month " +
            std::to_string(m) + ": " + real_text(v) +
            " is beyond 1000000 in magnitude; the weather generated from it would overflow "
            "single precision");
    month_values[m] = v;
  }
  return f.line_number();
}

// A wet-day probability above 1 is no probability (and 1 - p2 + p1 could vanish below).
void check_probabilities(const InputFile& f, const std::array<float, 13>& p, const char* what) {
  for (int m = 1; m <= 12; ++m) {
    if (p[m] > 1.0f) {
      fatal(at_columns(f, f.line_number(), 6 * m - 5, 6) + ": " + what + " of month " +
            std::to_string(m) + " is above 1");
    }
  }
}

}  // namespace

void readfcst(ModelState& s) {
  InputFile& f = s.units.in(kForecastUnit);
  const integer region_capacity = s.fcst_tmax_mean.extent(2);
  s.fcst_region_read.allocate(region_capacity);

  skip_record(f, "the title line of the forecast file");
  const integer region_count = FixedRecord(f, read_record(f, "the number of forecast regions"))
                                   .int_field(1, 6, "the number of forecast regions");

  // Working copies of the monthly precipitation total (mm) and of the wet days per month.
  std::array<float, 13> precip_total{};
  std::array<float, 13> wet_days{};
  std::array<float, 13> values{};

  for (integer block = 1; block <= region_count; ++block) {
    skip_record(f, "the title line of a forecast region");
    integer region = FixedRecord(f, read_record(f, "a forecast region number"))
                         .int_field(1, 6, "a forecast region number");
    if (region < 1) region = 1;
    if (region > region_capacity) {
      fatal(at_line(f, f.line_number()) + ": forecast region " + std::to_string(region) +
            " is beyond the " + std::to_string(region_capacity) +
            " regions the forecast tables hold (the number of subbasins plus 1)");
    }
    // The element being read, as every input reader hands it on; the day loop sets it again.
    s.sim_day = region;

    read_months(f, "the mean daily maximum temperature of each month", values);
    for (int m = 1; m <= 12; ++m) s.fcst_tmax_mean(m, region) = values[m];
    read_months(f, "the mean daily minimum temperature of each month", values);
    for (int m = 1; m <= 12; ++m) s.fcst_tmin_mean(m, region) = values[m];
    read_months(f, "the standard deviation of the daily maximum temperature of each month", values);
    for (int m = 1; m <= 12; ++m) s.fcst_tmax_sd(m, region) = values[m];
    read_months(f, "the standard deviation of the daily minimum temperature of each month", values);
    for (int m = 1; m <= 12; ++m) s.fcst_tmin_sd(m, region) = values[m];
    const int precip_line = read_months(f, "the mean precipitation of each month", precip_total);
    read_months(f, "the standard deviation of daily precipitation of each month", values);
    for (int m = 1; m <= 12; ++m) s.fcst_precip_stats(m, 2, region) = values[m];
    read_months(f, "the skew coefficient of daily precipitation of each month", values);
    for (int m = 1; m <= 12; ++m) s.fcst_precip_stats(m, 3, region) = values[m];
    read_months(f, "the probability of a wet day after a dry day of each month", values);
    check_probabilities(f, values, "the probability of a wet day after a dry day");
    for (int m = 1; m <= 12; ++m) s.fcst_wet_prob(1, m, region) = values[m];
    read_months(f, "the probability of a wet day after a wet day of each month", values);
    check_probabilities(f, values, "the probability of a wet day after a wet day");
    for (int m = 1; m <= 12; ++m) s.fcst_wet_prob(2, m, region) = values[m];
    const int wet_days_line =
        read_months(f, "the average number of days with precipitation of each month", wet_days);
    s.fcst_region_read(region) = 1;

    for (int m = 1; m <= 12; ++m) {
      // Days of the month in the leap-year calendar, February 29 in every year.
      const float days = static_cast<float>(s.month_cum_days(m + 1) - s.month_cum_days(m));
      float wet = wet_days[m];
      const float p_wet_dry = s.fcst_wet_prob(1, m, region);
      const float p_wet_wet = s.fcst_wet_prob(2, m, region);
      const std::string month = ", month " + std::to_string(m);
      if (p_wet_dry > 0.0f && p_wet_wet > p_wet_dry) {
        // Steady state of the two-state Markov chain: the wet-day fraction p1 / (1 - p2 + p1).
        wet = days * p_wet_dry / (1.0f - p_wet_wet + p_wet_dry);
      } else {
        if (wet < 0.1f) wet = 0.1f;
        const float p1 = checked_mul(0.75f, wet,
                                     at_columns(f, wet_days_line, 6 * m - 5, 6) +
                                         ": the wet days" + month) /
                         days;
        s.fcst_wet_prob(1, m, region) = p1;
        s.fcst_wet_prob(2, m, region) = p1 + 0.25f;
      }
      if (wet <= 0.0f) wet = 0.001f;
      s.fcst_wet_prob(3, m, region) = wet / days;
      s.fcst_precip_stats(m, 1, region) =
          checked_div(precip_total[m], wet,
                      at_columns(f, precip_line, 6 * m - 5, 6) +
                          ": the mean precipitation per wet day" + month);
      if (s.fcst_precip_stats(m, 3, region) < 0.2f) s.fcst_precip_stats(m, 3, region) = 0.2f;
    }
  }

  s.units.close(kForecastUnit);
}

}  // namespace vorn
