// readwgn: the weather-generator statistics of one subbasin (unit 103, opened by readsub,
// subbasin number in sim_day): a station's monthly statistics, the generator parameters
// derived from them, the subbasin's latitude values and annual climate figures, and the
// starting soil temperature, soil water and dormancy threshold of the subbasin's HRUs.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "input/messages.hpp"
#include "input/readers.hpp"
#include "input/readsub_support.hpp"
#include "input/weather_limits.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"
#include "state/weather_random.hpp"

namespace vorn {

namespace {

// No statistic of the file comes near this magnitude (a field of six or seven columns
// holds less unless it is written with an exponent); below it the float arithmetic of the
// derivations and of the generator cannot overflow.
constexpr real kLargestStatistic = 1.0e6f;
// Monthly mean temperatures and dew points on Earth lie well within this; near -237 deg C
// the saturation vapour pressure of the humidity generator has a pole.
constexpr real kLowestTemperature = -100.0f;
constexpr real kHighestTemperature = 100.0f;
// Standard deviation of a month's daily maximum or minimum temperatures, deg C: they spread
// by a few degrees, by 15 at the most anywhere.
constexpr real kMostTemperatureSd = 50.0f;
// Skew coefficient of daily precipitation: the skew of n values is below sqrt(n), and no
// record holds 10000 wet days of one month.
constexpr real kMostSkew = 100.0f;
// Largest argument of the float exponential that stays clear of overflow (ln FLT_MAX is 88.72).
constexpr real kLargestExpArgument = 88.0f;

constexpr int kDraws = 1000;

using Months = std::array<real, 13>;  // element m is month m; element 0 unused

// One line of the file as read, with its number for messages.
struct StationValue {
  real value = 0.0f;
  int line = 0;
};
struct MonthlyLine {
  Months value{};
  int line = 0;
};

// What a line holds, for messages; lo..hi is the range the values can take at all.
struct Item {
  const char* what;
  const char* unit;
  real lo;
  real hi;
};

constexpr Item kLatitude = {"the station latitude", "degrees", -90.0f, 90.0f};
// The station stands on land; the lapse rates shift each elevation band's weather by its height
// above the station (a station at 1e6 m heated the bands by thousands of degrees).
constexpr Item kElevation = {"the station elevation", "m", weather_limits::kLowestElevation,
                             weather_limits::kHighestElevation};
constexpr Item kRecordYears = {"the years of record of the maximum half-hour rainfall", "years",
                               -kLargestStatistic, kLargestStatistic};

// " (unit)", or nothing for a dimensionless item.
std::string unit_text(const Item& item) {
  return *item.unit ? std::string(" (") + item.unit + ")" : std::string();
}

void check_range(const InputFile& f, int line, int col, int width, const Item& item, int month,
                 real v) {
  if (v >= item.lo && v <= item.hi) return;
  std::string message = at_columns(f, line, col, width) + ": expected " + item.what;
  if (month > 0) message += " of month " + std::to_string(month);
  message += " between " + real_text(item.lo) + " and " + real_text(item.hi) + unit_text(item) +
             ", found " + real_text(v);
  fatal(message);
}

// Lines 2-4: a label in columns 1-12, the value in columns 13-19 with 2 implied decimals.
StationValue read_station_value(InputFile& f, const Item& item) {
  const std::string what = item.what + unit_text(item);
  const FixedRecord rec(f, read_record(f, what));
  StationValue out;
  out.line = f.line_number();
  out.value = rec.real_field(13, 7, 2, what);
  check_range(f, out.line, 13, 7, item, 0, out.value);
  return out;
}

// Lines 5-18: twelve fields of 6 columns, January in columns 1-6, 2 implied decimals.
MonthlyLine read_monthly(InputFile& f, const Item& item) {
  const std::string what = std::string(item.what) + " of each month" + unit_text(item);
  const FixedRecord rec(f, read_record(f, what));
  MonthlyLine out;
  out.line = f.line_number();
  for (int m = 1; m <= 12; ++m) {
    const int col = 6 * m - 5;
    if (!rec.try_real_field(col, 6, 2, out.value[m])) {
      fatal(at_columns(f, out.line, col, 6) + ": expected a number for " + item.what +
            " of month " + std::to_string(m) + unit_text(item) + ", found \"" +
            std::string(rec.field(col, 6)) + "\"");
    }
    check_range(f, out.line, col, 6, item, m, out.value[m]);
  }
  return out;
}

// Checked before anything is written: the subbasin's element, its HRUs and its seed column.
void check_targets(const ModelState& s, const InputFile& f, integer sub) {
  if (sub < 1 || sub > s.max_subbasins) {
    fatal(file_label(f) + ": subbasin number " + std::to_string(sub) + " lies outside 1 to " +
          std::to_string(s.max_subbasins) + ", the subbasins the model state has room for");
  }
  const integer count = s.sub_hru_count(sub);
  if (count > 0) {
    const std::int64_t first = std::int64_t{s.hru_count} + 1;
    const std::int64_t last = std::int64_t{s.hru_count} + count;
    if (first < 1 || last > s.max_hrus) {
      fatal(file_label(f) + ": the HRUs " + std::to_string(first) + " to " + std::to_string(last) +
            " of subbasin " + std::to_string(sub) + " lie beyond the " +
            std::to_string(s.max_hrus) + " HRUs the model state has room for");
    }
  }
  // The rain-amount stream's seed in the column numbered like the subbasin; gcycl fills
  // the table before any configuration is read.
  const integer slot = s.rand_stream_index.extent(1) >= 3 ? s.rand_stream_index(3) : 0;
  const bool has_seed = slot >= 1 && slot <= s.hru_rand_seed.extent(1) &&
                        sub <= s.hru_rand_seed.extent(2) && s.hru_rand_seed(slot, sub) >= 1 &&
                        s.hru_rand_seed(slot, sub) <= 2147483646;
  if (!has_seed) {
    fatal(file_label(f) +
          ": the random-number seed table holds no rain-amount stream for subbasin " +
          std::to_string(sub));
  }
}

void warn(ModelState& s, const InputFile& f, int line, int month, const std::string& text) {
  input_warning(s, at_line(f, line) + ", month " + std::to_string(month) + ": " + text);
}

// Mean fraction of a wet day's rain that falls in its wettest half hour, 0.1 to 0.95.
// The half-hour maxima of the record are taken as exponentially distributed with mean
// beta: the largest of n = years x wet days of them is exceeded with probability 0.5 / n
// at the recorded maximum hs, so beta = -hs / ln(0.5 / n), and the fraction is
// peak_adj x (1 - exp(-beta / mean_wet_day)). at_limit tells that n was exactly 0.5.
real halfhr_fraction(real peak_adj, real hs, real years, real wet_days, real mean_wet_day,
                     bool& at_limit) {
  at_limit = false;
  real alpha = 0.95f;
  if (mean_wet_day > 0.0001f) {
    const real x1 = 0.5f / years;
    const real x2 = x1 / wet_days;
    const real log_x2 = std::log(x2);
    // exp(x3 / mean_wet_day) with x3 = hs / ln x2 = -beta; huge stands for an overflow.
    real growth = 1.0f;
    bool huge = false;
    if (log_x2 == 0.0f) {
      // n = 0.5: beta is unbounded. Its limit from the side of records longer than half
      // an event is +infinity for a positive maximum, 0 for none.
      at_limit = true;
      if (hs > 0.0f) {
        growth = 0.0f;
      } else if (hs < 0.0f) {
        huge = true;
      }
    } else {
      const real t = hs / log_x2 / mean_wet_day;
      if (t > kLargestExpArgument) {
        huge = true;
      } else {
        growth = std::exp(t);
      }
    }
    if (huge) {
      // 1 - exp(t) runs to minus infinity: the sign of the factor picks the bound (a
      // factor of 0 gives the floor).
      alpha = peak_adj < 0.0f ? 0.95f : 0.1f;
    } else {
      // The product of two floats is exact in double; rounding it gives the float product,
      // and values beyond +-1 are clamped below anyway, so no factor can overflow it.
      const double product = static_cast<double>(peak_adj) * static_cast<double>(1.0f - growth);
      alpha = product > 1.0 ? 1.0f : product < -1.0 ? -1.0f : static_cast<real>(product);
    }
  }
  // Written so that a NaN takes the lower bound rather than slipping through both tests.
  if (!(alpha >= 0.1f)) alpha = 0.1f;
  if (alpha > 0.95f) alpha = 0.95f;
  return alpha;
}

}  // namespace

void readwgn(ModelState& s) {
  InputFile& f = s.units.in(subhru_input::kWeatherGeneratorUnit);
  const integer i = s.sim_day;
  check_targets(s, f, i);

  // The file, read whole before anything is stored.
  skip_record(f, "the title line");
  const StationValue latitude = read_station_value(f, kLatitude);
  const StationValue elevation = read_station_value(f, kElevation);
  const StationValue record_years = read_station_value(f, kRecordYears);
  const real big = kLargestStatistic;
  const real t_lo = kLowestTemperature;
  const real t_hi = kHighestTemperature;
  const MonthlyLine tmax =
      read_monthly(f, {"the mean daily maximum air temperature", "deg C", t_lo, t_hi});
  const MonthlyLine tmin =
      read_monthly(f, {"the mean daily minimum air temperature", "deg C", t_lo, t_hi});
  // A spread is not negative; nor is a mean radiation or wind speed.
  const real sd_hi = kMostTemperatureSd;
  const MonthlyLine tmax_sd = read_monthly(
      f, {"the standard deviation of the daily maximum temperature", "deg C", 0.0f, sd_hi});
  const MonthlyLine tmin_sd = read_monthly(
      f, {"the standard deviation of the daily minimum temperature", "deg C", 0.0f, sd_hi});
  MonthlyLine precip = read_monthly(f, {"the mean precipitation of the month", "mm", -big, big});
  const MonthlyLine precip_sd =
      read_monthly(f, {"the standard deviation of the daily precipitation of wet days", "mm", 0.0f,
                       weather_limits::kMostDayPrecip});
  const MonthlyLine skew =
      read_monthly(f, {"the skew coefficient of the daily precipitation", "", -big, kMostSkew});
  MonthlyLine p_wet_dry =
      read_monthly(f, {"the probability of a wet day following a dry day", "", -big, big});
  MonthlyLine p_wet_wet =
      read_monthly(f, {"the probability of a wet day following a wet day", "", -big, big});
  MonthlyLine wet_days =
      read_monthly(f, {"the average number of days with precipitation", "days", -big, big});
  const MonthlyLine halfhr_max =
      read_monthly(f, {"the maximum half-hour rainfall of the month", "mm", -big, big});
  const MonthlyLine solar = read_monthly(
      f, {"the mean daily solar radiation", "MJ/m2/day", 0.0f, weather_limits::kMostSolarRad});
  const MonthlyLine dewpoint =
      read_monthly(f, {"the mean daily dew point temperature", "deg C", t_lo, t_hi});
  const MonthlyLine wind =
      read_monthly(f, {"the mean daily wind speed", "m/s", 0.0f, weather_limits::kMostWindSpeed});

  // Month lengths of the leap-year table (February 29 days).
  Months days{};
  for (int m = 1; m <= 12; ++m)
    days[m] = static_cast<real>(s.month_cum_days(m + 1) - s.month_cum_days(m));

  // Statistics outside what they can mean would divide by zero here or in the generator:
  // a probability above 1 (1 - p2 + p1 can vanish), more wet days than the month has (the
  // wet-day fraction enters the generator as 1 - 0.5 x fraction and 1 - 0.9 x fraction),
  // negative precipitation (the soil-water fraction divides by Pa + exp(...)).
  for (int m = 1; m <= 12; ++m) {
    if (precip.value[m] < 0.0f) {
      warn(s, f, precip.line, m,
           "the mean precipitation " + real_text(precip.value[m]) + " mm is below 0; 0 is used");
      precip.value[m] = 0.0f;
    }
    for (MonthlyLine* p : {&p_wet_dry, &p_wet_wet}) {
      if (p->value[m] > 1.0f) {
        warn(s, f, p->line, m,
             std::string("the probability of a wet day following a ") +
                 (p == &p_wet_dry ? "dry" : "wet") + " day " + real_text(p->value[m]) +
                 " is above 1; 1 is used");
        p->value[m] = 1.0f;
      }
    }
  }

  // The month's rain falls on its wet days (derived as in the loop further down): a mean
  // wet day beyond any day's rain cannot be, and the generator would draw days beyond it.
  for (int m = 1; m <= 12; ++m) {
    const real p1 = p_wet_dry.value[m];
    const real p2 = p_wet_wet.value[m];
    const bool persistence = p1 > 0.0f && p2 > p1;
    real wet = persistence ? days[m] * p1 / (1.0f - p2 + p1)
                           : std::min(std::max(wet_days.value[m], 0.1f), days[m]);
    if (wet <= 0.0f) wet = 0.001f;
    const real mean = precip.value[m] / wet;
    if (mean > weather_limits::kMostDayPrecip)
      fatal(at_columns(f, precip.line, 6 * m - 5, 6) + ": the mean precipitation of month " +
            std::to_string(m) + ", " + real_text(precip.value[m]) + " mm, falls on " +
            real_text(wet) + " days with precipitation (" +
            (persistence
                 ? "from the wet-day probabilities of lines " + std::to_string(p_wet_dry.line) +
                       " and " + std::to_string(p_wet_wet.line)
                 : "line " + std::to_string(wet_days.line)) +
            "): a wet day of " + real_text(mean) + " mm on average, more than the " +
            real_text(weather_limits::kMostDayPrecip) + " mm any day brings");
  }

  // The mean dew point gives the month's mean relative humidity at its mean air temperature
  // (the humidity generator's ratio of saturation vapour pressures): a dew point so far above
  // the air that the ratio passes what any air holds cannot be, and the generator's
  // exp(ratio - 1) would overflow on it.
  for (int m = 1; m <= 12; ++m) {
    const real tav = (tmax.value[m] + tmin.value[m]) / 2.0f;
    const real humidity = ee(dewpoint.value[m]) / ee(tav);
    if (humidity > weather_limits::kMostRelHumidity)
      fatal(at_columns(f, dewpoint.line, 6 * m - 5, 6) + ": the mean dew point of month " +
            std::to_string(m) + ", " + real_text(dewpoint.value[m]) +
            " deg C, makes a mean relative humidity of " + real_text(humidity) +
            " at the month's mean air temperature " + real_text(tav) + " deg C (lines " +
            std::to_string(tmax.line) + " and " + std::to_string(tmin.line) + "); at most " +
            real_text(weather_limits::kMostRelHumidity) + " can be");
  }

  // Stored as read.
  s.wgn_latitude(i) = latitude.value;
  s.wgn_elevation(i) = elevation.value;
  for (int m = 1; m <= 12; ++m) {
    s.wgn_tmax_mean(m, i) = tmax.value[m];
    s.wgn_tmin_mean(m, i) = tmin.value[m];
    s.wgn_tmax_sd(m, i) = tmax_sd.value[m];
    s.wgn_tmin_sd(m, i) = tmin_sd.value[m];
    s.wgn_precip_stats(m, 2, i) = precip_sd.value[m];
    s.wgn_precip_stats(m, 3, i) = skew.value[m];
    s.wgn_wet_prob(1, m, i) = p_wet_dry.value[m];
    s.wgn_wet_prob(2, m, i) = p_wet_wet.value[m];
    s.wgn_solar_mean(m, i) = solar.value[m];
    s.wgn_dewpoint(m, i) = dewpoint.value[m];
    s.wgn_wind_mean(m, i) = wind.value[m];
  }

  // Latitude: the station's when the subbasin file gives none (or a southern one).
  if (s.sub_latitude(i) < 0.0001f) s.sub_latitude(i) = s.wgn_latitude(i);
  const real lat_deg = s.sub_latitude(i);
  const real lat_rad = lat_deg / 57.296f;
  s.sub_lat_sin(i) = std::sin(lat_rad);
  s.sub_lat_cos(i) = std::cos(lat_rad);
  // Day length at the winter solstice, 7.6394 h per radian of the sunset hour angle; none
  // beyond the polar circle.
  const real solstice = 0.4348f * std::fabs(std::tan(lat_rad));
  s.sub_min_day_length(i) = solstice < 1.0f ? 7.6394f * std::acos(solstice) : 0.0f;

  // Hours above the shortest day under which plants go dormant: none in the tropics, one
  // hour beyond 40 degrees.
  const real abs_lat = std::fabs(lat_deg);
  real dormancy = 0.0f;
  if (abs_lat > 40.0f) {
    dormancy = 1.0f;
  } else if (abs_lat >= 20.0f) {
    dormancy = (abs_lat - 20.0f) / 20.0f;
  }

  // Maximum half-hour rainfall smoothed over three months, December next to January.
  const Months& h = halfhr_max.value;
  Months h_smooth{};
  h_smooth[1] = (h[12] + h[1] + h[2]) / 3.0f;
  for (int m = 2; m <= 11; ++m) h_smooth[m] = (h[m - 1] + h[m] + h[m + 1]) / 3.0f;
  h_smooth[12] = (h[11] + h[12] + h[1]) / 3.0f;

  // Monthly wet days and amounts; the annual climate figures.
  real sum_tmax = 0.0f;
  real sum_tmin = 0.0f;
  real annual_precip = 0.0f;
  s.sub_precip_days_yr(i) = 0.0f;
  for (int m = 1; m <= 12; ++m) {
    const real tmean = (s.wgn_tmax_mean(m, i) + s.wgn_tmin_mean(m, i)) / 2.0f;
    if (tmean > 0.0f) s.sub_heat_units_annual(i) += days[m] * tmean;
    sum_tmax += s.wgn_tmax_mean(m, i);
    sum_tmin += s.wgn_tmin_mean(m, i);

    real& wet = wet_days.value[m];
    const real p1 = s.wgn_wet_prob(1, m, i);
    const real p2 = s.wgn_wet_prob(2, m, i);
    if (p1 > 0.0f && p2 > p1) {
      // Steady state of the two-state Markov chain: wet fraction p1 / (1 - p2 + p1).
      wet = days[m] * p1 / (1.0f - p2 + p1);
    } else {
      // No usable persistence: probabilities from the wet days of the month.
      if (wet < 0.1f) wet = 0.1f;
      if (wet > days[m]) {
        warn(s, f, wet_days.line, m,
             real_text(wet) + " days with precipitation in a month of " + real_text(days[m]) +
                 " days; " + real_text(days[m]) + " is used");
        wet = days[m];
      }
      const real derived_p1 = 0.75f * wet / days[m];
      s.wgn_wet_prob(1, m, i) = derived_p1;
      s.wgn_wet_prob(2, m, i) = derived_p1 + 0.25f;
    }
    if (wet <= 0.0f) wet = 0.001f;
    s.wgn_wet_prob(3, m, i) = wet / days[m];
    s.wgn_precip_stats(m, 1, i) = precip.value[m] / wet;
    if (s.wgn_precip_stats(m, 3, i) < 0.2f) s.wgn_precip_stats(m, 3, i) = 0.2f;
    annual_precip += precip.value[m];
    s.sub_precip_days_yr(i) += wet;
  }
  s.sub_tmean_annual(i) = (sum_tmax + sum_tmin) / 24.0f;

  // Mean air temperature of the month the simulation starts in, months counted on a
  // 365-day year (February ends on day 59); a start beyond day 365 falls in December.
  int start_month = 1;
  if (s.sim_start_day > 31) {
    start_month = 12;
    for (int m = 2; m <= 12; ++m) {
      if (s.month_cum_days(m + 1) - 1 >= s.sim_start_day) {
        start_month = m;
        break;
      }
    }
  }
  const real start_tmean =
      (s.wgn_tmax_mean(start_month, i) + s.wgn_tmin_mean(start_month, i)) / 2.0f;

  // The normal deviates of the correction below, drawn from a private copy of the
  // rain-amount stream of the seed column numbered like the subbasin (the table itself does
  // not move); kept for the next subbasin whose stream starts from the same seed.
  const integer first_seed = s.hru_rand_seed(s.rand_stream_index(3), i);
  WgnCorrectionDraws& draws = s.wgn_correction_draws;
  if (s.rain_distribution == 0 && (draws.deviates.empty() || draws.seed != first_seed)) {
    draws.deviates.resize(std::size_t{12} * kDraws);
    integer seed = first_seed;
    real u_prev = aunif(seed);
    for (real& z : draws.deviates) {
      const real u = aunif(seed);
      z = dstn1(u_prev, u);
      u_prev = u;
    }
    draws.seed = first_seed;
  }

  const real years = record_years.value < 1.0f ? 10.0f : record_years.value;
  for (int m = 1; m <= 12; ++m) {
    const real mean = s.wgn_precip_stats(m, 1, i);
    const real sd = s.wgn_precip_stats(m, 2, i);
    const real g = s.wgn_precip_stats(m, 3, i);
    if (s.rain_distribution == 0) {
      // Correction of the skewed-normal amounts: the factor that brings the mean of 1000
      // sample amounts of the month, each at least 0.01 mm, back to the mean of a wet day.
      const real r = g / 6.0f;
      real sum = 0.0f;
      const real* month_draws =
          draws.deviates.data() + std::size_t{kDraws} * static_cast<std::size_t>(m - 1);
      for (int k = 0; k < kDraws; ++k) {
        const real z = month_draws[k];
        real w = (z - r) * r + 1.0f;
        w = 2.0f * (w * w * w - 1.0f) / g;
        real amount = w * sd + mean;
        if (amount < 0.01f) amount = 0.01f;
        sum += amount;
      }
      s.wgn_precip_adj(m, i) = sum > 0.0f ? 1000.0f * mean / sum : 1.0f;
    }

    bool at_limit = false;
    s.wgn_halfhr_alpha(m, i) =
        halfhr_fraction(s.bsn_peak_rate_adj, h_smooth[m], years, wet_days.value[m], mean, at_limit);
    if (at_limit) {
      warn(s, f, record_years.line, m,
           real_text(years) + " years of record x " + real_text(wet_days.value[m]) +
               " wet days make half an event, where the half-hour rainfall fraction has no "
               "value; its limit " +
               real_text(s.wgn_halfhr_alpha(m, i)) + " is used");
    }
  }

  // Rainfall class of the annual precipitation.
  if (annual_precip > 508.0f) s.sub_precip_region(i) = 2;
  if (annual_precip > 1016.0f) s.sub_precip_region(i) = 3;

  // Starting soil water, as a fraction of field capacity, wetter in wetter climates.
  const real sw_fraction =
      s.bsn_init_sw_fraction > 0.0f
          ? s.bsn_init_sw_fraction
          : annual_precip / (annual_precip + std::exp(9.043f - 0.002135f * annual_precip));

  // The subbasin's HRUs; current_hru is left at the last of them.
  const integer layers_held = s.sol_temp.extent(1);
  for (integer k = 1; k <= s.sub_hru_count(i); ++k) {
    const integer j = s.hru_count + k;
    s.current_hru = j;
    const integer layers = s.hru_layer_count(j) < layers_held ? s.hru_layer_count(j) : layers_held;
    for (integer layer = 1; layer <= layers; ++layer) s.sol_temp(layer, j) = start_tmean;
    s.hru_sw_init_frac(j) = sw_fraction;
    s.hru_dormancy_hours(j) = dormancy;
  }

  s.units.close(subhru_input::kWeatherGeneratorUnit);
}

}  // namespace vorn
