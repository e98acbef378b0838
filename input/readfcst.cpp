// readfcst: the weather forecast file (unit 109, opened by readfile): per forecast region,
// twelve monthly temperature and precipitation statistics that replace the subbasins'
// weather-generator statistics from the forecast date on.
#include <array>
#include <limits>
#include <string>

#include "input/messages.hpp"
#include "input/readers.hpp"
#include "input/weather_limits.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();
// No statistic comes near this magnitude (an F6.2 field holds less unless it is written with
// an exponent); below it the derivations here cannot overflow.
constexpr float kLargestStatistic = 1.0e6f;

// The values a line's statistic can take, as the weather-generator file's: from the
// forecast date the generator draws each subbasin's days from them.
struct Statistic {
  const char* what;  // the line, for a field that is no number
  const char* item;  // one month's value, for one out of its range
  const char* unit;
  ValueRange range;
  const char* harm;
};

// Monthly means of the air temperature on Earth lie well within this; near -237 deg C the
// saturation vapour pressure of the generated days has a pole.
constexpr const char* kTemperatureHarm =
    "no month's mean air on Earth lies outside, and the generated days' vapour pressure would "
    "overflow";
// A month's daily temperatures spread by a few degrees, by 15 at the most anywhere.
constexpr const char* kSpreadHarm =
    "a month's days spread by 15 deg C at the most anywhere, and the generated days would leave "
    "any weather";
constexpr const char* kLargeHarm = "the weather generated from it would overflow single precision";

constexpr Statistic kTmaxMean = {"the mean daily maximum temperature of each month",
                                 "the mean daily maximum temperature",
                                 "deg C",
                                 {-100.0f, 100.0f},
                                 kTemperatureHarm};
constexpr Statistic kTminMean = {"the mean daily minimum temperature of each month",
                                 "the mean daily minimum temperature",
                                 "deg C",
                                 {-100.0f, 100.0f},
                                 kTemperatureHarm};
constexpr Statistic kTmaxSd = {
    "the standard deviation of the daily maximum temperature of each month",
    "the standard deviation of the daily maximum temperature",
    "deg C",
    {0.0f, 50.0f},
    kSpreadHarm};
constexpr Statistic kTminSd = {
    "the standard deviation of the daily minimum temperature of each month",
    "the standard deviation of the daily minimum temperature",
    "deg C",
    {0.0f, 50.0f},
    kSpreadHarm};
constexpr Statistic kPrecip = {"the mean precipitation of each month",
                               "the mean precipitation",
                               "mm",
                               {-kLargestStatistic, kLargestStatistic},
                               kLargeHarm};
// A wet day's rain spreads by no more than any day brings.
constexpr Statistic kPrecipSd = {
    "the standard deviation of daily precipitation of each month",
    "the standard deviation of daily precipitation",
    "mm",
    {0.0f, weather_limits::kMostDayPrecip},
    "no day brings so much rain, and the generated wet days would pass any flow"};
// The skew of n values is below sqrt(n), and no record holds 10000 wet days of one month; a
// skew below 0.2 takes 0.2.
constexpr Statistic kSkew = {"the skew coefficient of daily precipitation of each month",
                             "the skew coefficient of daily precipitation",
                             "",
                             {-kNone, 100.0f},
                             "no record of daily rain is so skewed, and the generated wet days "
                             "would pass any flow"};
// A probability above 1 is none (and 1 - p2 + p1 could vanish below); a wet-after-dry one of 0
// or less, or a wet-after-wet one not above it, gives way to the wet days of line 12.
constexpr Statistic kWetAfterDry = {"the probability of a wet day after a dry day of each month",
                                    "the probability of a wet day after a dry day",
                                    "",
                                    {-kNone, 1.0f},
                                    "no probability passes 1"};
constexpr Statistic kWetAfterWet = {"the probability of a wet day after a wet day of each month",
                                    "the probability of a wet day after a wet day",
                                    "",
                                    {-kNone, 1.0f},
                                    "no probability passes 1"};
constexpr Statistic kWetDays = {"the average number of days with precipitation of each month",
                                "the average number of days with precipitation",
                                "days",
                                {-kLargestStatistic, kLargestStatistic},
                                kLargeHarm};

// One line of twelve monthly values in F6.2 fields, January in columns 1-6; returns its line.
int read_months(ModelState& s, InputFile& f, const Statistic& st,
                std::array<float, 13>& month_values) {
  const FixedRecord rec(f, read_record(f, st.what));
  for (int m = 1; m <= 12; ++m) {
    const float v = rec.real_field(6 * m - 5, 6, 2, st.what);
    check_range(s, v, Place::columns(f, f.line_number(), 6 * m - 5, 6),
                std::string(st.item) + " of month " + std::to_string(m) +
                    (*st.unit ? std::string(" (") + st.unit + ")" : std::string()),
                st.range, st.harm);
    month_values[m] = v;
  }
  return f.line_number();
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

    read_months(s, f, kTmaxMean, values);
    for (int m = 1; m <= 12; ++m) s.fcst_tmax_mean(m, region) = values[m];
    read_months(s, f, kTminMean, values);
    for (int m = 1; m <= 12; ++m) s.fcst_tmin_mean(m, region) = values[m];
    read_months(s, f, kTmaxSd, values);
    for (int m = 1; m <= 12; ++m) s.fcst_tmax_sd(m, region) = values[m];
    read_months(s, f, kTminSd, values);
    for (int m = 1; m <= 12; ++m) s.fcst_tmin_sd(m, region) = values[m];
    const int precip_line = read_months(s, f, kPrecip, precip_total);
    read_months(s, f, kPrecipSd, values);
    for (int m = 1; m <= 12; ++m) s.fcst_precip_stats(m, 2, region) = values[m];
    read_months(s, f, kSkew, values);
    for (int m = 1; m <= 12; ++m) s.fcst_precip_stats(m, 3, region) = values[m];
    const int wet_dry_line = read_months(s, f, kWetAfterDry, values);
    for (int m = 1; m <= 12; ++m) s.fcst_wet_prob(1, m, region) = values[m];
    const int wet_wet_line = read_months(s, f, kWetAfterWet, values);
    for (int m = 1; m <= 12; ++m) s.fcst_wet_prob(2, m, region) = values[m];
    const int wet_days_line = read_months(s, f, kWetDays, wet_days);
    s.fcst_region_read(region) = 1;

    for (int m = 1; m <= 12; ++m) {
      // Days of the month in the leap-year calendar, February 29 in every year.
      const float days = static_cast<float>(s.month_cum_days(m + 1) - s.month_cum_days(m));
      float wet = wet_days[m];
      const float p_wet_dry = s.fcst_wet_prob(1, m, region);
      const float p_wet_wet = s.fcst_wet_prob(2, m, region);
      const std::string month = ", month " + std::to_string(m);
      const bool persistence = p_wet_dry > 0.0f && p_wet_wet > p_wet_dry;
      if (persistence) {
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
      // The month's rain falls on its wet days: a mean wet day beyond any day's rain cannot
      // be, and the generator would draw days beyond it (a tiny wet-after-dry probability
      // leaves the month almost no wet day to fall on).
      const float mean = s.fcst_precip_stats(m, 1, region);
      if (mean > weather_limits::kMostDayPrecip)
        fatal(at_columns(f, precip_line, 6 * m - 5, 6) + ": the mean precipitation of month " +
              std::to_string(m) + ", " + real_text(precip_total[m]) + " mm, falls on " +
              real_text(wet) + " days with precipitation (" +
              (persistence
                   ? "from the wet-day probabilities of lines " + std::to_string(wet_dry_line) +
                         " and " + std::to_string(wet_wet_line)
                   : "line " + std::to_string(wet_days_line)) +
              "): a wet day of " + real_text(mean) + " mm on average, more than the " +
              real_text(weather_limits::kMostDayPrecip) + " mm any day brings");
      if (s.fcst_precip_stats(m, 3, region) < 0.2f) s.fcst_precip_stats(m, 3, region) = 0.2f;
    }
  }

  s.units.close(kForecastUnit);
}

}  // namespace vorn
