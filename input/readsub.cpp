// readsub: the subbasin file (unit 101, opened by the configuration reader) of the subbasin
// whose number is in sim_day: its area, location, weather gauges, elevation bands,
// tributary channel, climate-change adjustments and HRUs. Each HRU line names the HRU's
// five files, which are read at once; the subbasin's weather-generator, pond and water-use
// files are read last.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "input/input_limits.hpp"
#include "input/messages.hpp"
#include "input/origins.hpp"
#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "input/readsub_support.hpp"
#include "input/weather_limits.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "state/weather_random.hpp"

namespace vorn {

namespace {

using namespace subhru_input;

constexpr int kBands = 10;

// Bounds of values that enter the day's physics as read, far beyond any basin's:
// mean and band elevations, m (the Earth's land);
using weather_limits::kHighestElevation;
using weather_limits::kLowestElevation;
// length of the tributary channel, km (as the main channel's: the longest river, the Nile,
// runs 6650 km);
constexpr real kLongestTribChannel = 10000.0f;
// hydraulic conductivity of the tributary channel bed, mm/h (the most pervious bed, clean
// coarse gravel, passes about 1 m/s, 3.6e6 mm/h);
constexpr real kMostBedConductivity = 1.0e7f;
// width of the tributary channel, m (the widest rivers in flood span some tens of km);
constexpr real kWidestTribChannel = 1.0e5f;
// CO2 concentration, ppmv (1e6 is air of nothing but CO2);
constexpr real kMostCo2 = 1.0e6f;
// drainage area of a subbasin and of the whole basin, km2;
using input_limits::kMostArea;
// precipitation lapse rate, mm of yearly precipitation per km of height either way (the
// steepest orographic gradients measured, on monsoon and windward coastal ranges, are some
// thousands of mm per km);
constexpr real kMostPrecipLapse = 1.0e4f;
// temperature lapse rate, deg C per km either way (shared with the parameter codes);
using input_limits::kMostTempLapse;
// monthly climate-change adjustments: a rise of rainfall in percent, a temperature change
// either way in deg C (climate scenarios stay within a few tens of percent and about 10 deg C).
constexpr real kMostRainIncrease = 1000.0f;
constexpr real kMostTempChange = 50.0f;

// A 13-character file name from columns 1-13 of the next record, lowered.
FixedText<13> read_name(InputFile& f, std::string_view what) {
  FixedText<13> name;
  FixedRecord(f, read_record(f, what)).text(1, name);
  caps(name);
  return name;
}

// The five file names of an HRU line, lowered, and the line they stand on.
struct HruLine {
  FixedText<13> general, management, soil, chemistry, groundwater;
  int line = 0;
};

HruLine hru_line(const InputFile& f, std::string_view rec) {
  HruLine names;
  const FixedRecord fr(f, rec);
  fr.text(1, names.general);
  fr.text(14, names.management);
  fr.text(27, names.soil);
  fr.text(40, names.chemistry);
  fr.text(53, names.groundwater);
  for (FixedText<13>* name :
       {&names.general, &names.management, &names.soil, &names.chemistry, &names.groundwater})
    caps(*name);
  names.line = f.line_number();
  return names;
}

// Has HRU h's five files read by their readers, in the order in which each may rely on
// what the one before stored for the HRU. All five are opened first, in the order of their
// columns, so that a missing file stops the run before anything is read for the HRU.
void read_hru_files(ModelState& s, const InputFile& sub, const HruLine& names, integer h) {
  s.current_hru = h;
  note_read(s, HruValue::files, h, sub, names.line);
  open_named_file(s.units, kHruGeneralUnit, names.general, sub, names.line, 1, "HRU general file",
                  false);
  open_named_file(s.units, kManagementUnit, names.management, sub, names.line, 14,
                  "management file", false);
  open_named_file(s.units, kSoilUnit, names.soil, sub, names.line, 27, "soil file", false);
  open_named_file(s.units, kSoilChemistryUnit, names.chemistry, sub, names.line, 40,
                  "soil chemistry file", true);
  open_named_file(s.units, kGroundwaterUnit, names.groundwater, sub, names.line, 53,
                  "groundwater file", false);
  readhru(s);
  readchm(s);
  readmgt(s);
  readsol(s);
  readgw(s);
  // Each reader closes its unit; one that ends early must not leave its file to the next HRU.
  for (UnitId unit :
       {kSoilChemistryUnit, kSoilUnit, kHruGeneralUnit, kManagementUnit, kGroundwaterUnit})
    s.units.close(unit);
}

// A gauge number is a column of the measured weather files of its kind. It is checked only
// where those files are read (source code 1): with generated weather it indexes nothing.
void check_gauge(const InputFile& f, int line, integer gauge, bool measured, integer gauges,
                 integer table, std::string_view kind) {
  if (!measured) return;
  const integer limit = gauges < table ? gauges : table;
  if (gauge >= 1 && gauge <= limit) return;
  std::string message = at_line(f, line) + ": " + std::string(kind) + " gauge " +
                        std::to_string(gauge) + " is not a gauge of the measured " +
                        std::string(kind) + " files, which ";
  message += limit < 1 ? std::string("hold no gauge (file.cio)")
                       : "hold gauges 1 to " + std::to_string(limit) + " (file.cio)";
  fatal(message);
}

// The forecast file as file.cio names it on its line 45, for the stop below: the file was
// read and closed at start-up, and its name is kept nowhere else.
std::string forecast_file_named() {
  constexpr int kForecastNameLine = 45;
  std::string cio;
  if (!read_whole_file("file.cio", cio)) return " (named on file.cio line 45)";
  std::string_view rest(cio);
  for (int line = 1; line < kForecastNameLine && !rest.empty(); ++line) {
    const std::size_t end = rest.find('\n');
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  FixedText<13> name;
  name.assign(rest.substr(0, std::min(rest.find_first_of("\r\n"), std::size_t{13})));
  caps(name);
  if (name.is_blank()) return " (named on file.cio line 45)";
  return " " + std::string(name.trimmed()) + " (file.cio line 45)";
}

// At the forecast date every subbasin takes the statistics of its forecast region (a region
// below 1 is region 1): a region the forecast file did not give would switch the subbasin
// to statistics of 0.
void check_forecast_region(const ModelState& s, const InputFile& f, int line, integer region) {
  if (s.forecast_start_year <= 0 || s.forecast_start_day <= 0) return;
  const integer r = region < 1 ? 1 : region;
  const integer tables = s.fcst_tmax_mean.extent(2);
  if (r > tables)
    fatal(at_line(f, line) + ": forecast region " + std::to_string(region) + " is beyond the " +
          std::to_string(tables) +
          " regions the forecast tables hold (the number of subbasins plus 1)");
  if (!s.forecast_region_read(r))
    fatal(at_line(f, line) + ": forecast region " + std::to_string(region) +
          " has no statistics in the forecast file" + forecast_file_named() +
          ", and the run switches to forecast weather on day " +
          std::to_string(s.forecast_start_day) + " of " + std::to_string(s.forecast_start_year));
}

// From the forecast date the generator draws the subbasin's humidity from its own mean dew
// points under the mean air temperatures of its forecast region: a forecast month so cold
// under the dew point that its mean humidity passes what air holds would overflow the humidity
// generator, as the weather-generator reader refuses for the station's own temperatures.
// wgn_line is the line of the subbasin file that names the weather-generator file.
void check_forecast_humidity(const ModelState& s, const InputFile& f, int wgn_line,
                             std::string_view wgn_name, integer i) {
  if (s.forecast_start_year <= 0 || s.forecast_start_day <= 0) return;
  const integer region = s.sub_fcst_region(i) < 1 ? 1 : s.sub_fcst_region(i);
  if (region > s.fcst_tmax_mean.extent(2) || !s.forecast_region_read(region)) return;
  constexpr int kDewPointLine = 17;  // of the weather-generator file
  for (integer m = 1; m <= 12; ++m) {
    const real tav = (s.fcst_tmax_mean(m, region) + s.fcst_tmin_mean(m, region)) / 2.0f;
    const real dewpoint = s.wgn_dewpoint(m, i);
    const real humidity = ee(dewpoint) / ee(tav);
    if (humidity > weather_limits::kMostRelHumidity)
      fatal(at_line(f, wgn_line) + ": the mean dew point of month " + std::to_string(m) +
            " in the weather-generator file " + std::string(wgn_name) + " (its line " +
            std::to_string(kDewPointLine) + "), " + real_text(dewpoint) +
            " deg C, makes a mean relative humidity of " + real_text(humidity) +
            " at the mean air temperature " + real_text(tav) + " deg C of forecast region " +
            std::to_string(region) + " in the forecast file" + forecast_file_named() +
            "; at most " + real_text(weather_limits::kMostRelHumidity) +
            " can be, and the humidity generator would overflow from the forecast date on");
  }
}

// Lines 16, 18 and 20: ten fields of 8 columns with 3 implied decimals, band 1 first.
std::array<real, kBands> read_bands(InputFile& f, std::string_view what) {
  std::array<real, kBands> values{};
  const FixedRecord fr(f, read_record(f, what));
  for (int b = 0; b < kBands; ++b)
    values[static_cast<std::size_t>(b)] = fr.real_field(1 + 8 * b, 8, 3, what);
  return values;
}

constexpr real kUnbounded = std::numeric_limits<real>::infinity();

// " between lo and hi", " of at most hi" or " of at least lo", as the bounds are finite.
std::string bounds_text(real lo, real hi) {
  if (lo == -kUnbounded) return " of at most " + real_text(hi);
  if (hi == kUnbounded) return " of at least " + real_text(lo);
  return " between " + real_text(lo) + " and " + real_text(hi);
}

// What a climate-change line holds, and the changes of the month it can make at all; an
// infinite bound is none (the day's weather keeps a result beyond it within its own bounds).
struct Adjustment {
  Array2<real>* table;
  const char* what;  // the line, for a field that is no number
  const char* kind;  // one value, for a value out of bounds
  const char* unit;
  real lo;
  real hi;
};

// A climate-change line: months first_month..first_month+5 in six fields of 8 columns with
// 3 implied decimals, stored by (subbasin, month).
void read_months(InputFile& f, const Adjustment& a, integer i, int first_month) {
  const FixedRecord fr(f, read_record(f, a.what));
  for (int k = 0; k < 6; ++k) {
    const int col = 1 + 8 * k;
    const real v = fr.real_field(col, 8, 3, a.what);
    if (!(v >= a.lo && v <= a.hi))
      fatal(at_columns(f, f.line_number(), col, 8) + ": expected " + a.kind + " of month " +
            std::to_string(first_month + k) + bounds_text(a.lo, a.hi) + " (" + a.unit +
            "), found " + real_text(v));
    (*a.table)(i, first_month + k) = v;
  }
}

// The message of a subbasin whose elevation-band fractions cover part of its area only.
void band_message(ModelState& s, integer i) {
  static const Layout kBandMessage(
      "('ERROR: Elevation Band Fractions in Subbasin ',I4,"
      "' do not add up to 100% of subbasin area!')");
  std::string line = format_fmt(kBandMessage, i);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (s.units.is_open(kInputStdUnit) && !s.units.is_open_for_read(kInputStdUnit)) {
    s.units.out(kInputStdUnit).write_line(line);
    return;
  }
  input_warning(s, line);
}

// Values of lines 1-51 held until the subbasin's HRUs are numbered: what every HRU of the
// subbasin takes, and where the lapse rate stood.
struct HeldValues {
  std::array<real, kBands> band_snow{};  // initial snow water of each band, mm
  real snow_water = 0.0f;                // initial snow water, mm
  real trib_length = 0.0f;               // tributary channel length, km
  int area_line = 0;                     // line of the drainage area
  int trib_length_line = 0;              // line of the tributary channel length
  int lapse_line = 0;                    // line of the precipitation lapse rate
  int temp_lapse_line = 0;               // line of the temperature lapse rate
  int latitude_line = 0;                 // line of the latitude
  FixedText<13> wgn_name;                // the weather-generator file, and the line naming it
  int wgn_line = 0;
  int band_elev_line = 0;  // line of the band elevations
  int band_frac_line = 0;  // line of the band fractions
  // Lines of the values checked after the HRUs: Hargreaves coefficient, band snow, snow
  // water, tributary slope, bed conductivity and Manning's n, CO2.
  int hargreaves_line = 0, band_snow_line = 0, snow_line = 0, slope_line = 0, cond_line = 0,
      manning_line = 0, co2_line = 0, width_line = 0, elevation_line = 0;
};

// Lines 1-51: the subbasin's own values. The files named on them are opened here and read
// when the HRUs have been read.
HeldValues read_subbasin_lines(ModelState& s, InputFile& f, integer i) {
  HeldValues held;
  // Lines 1-13: area, location, gauges, weather generator, forecast region.
  skip_record(f, "the title line");
  read_value(f, s.sub_area_km2(i), "a number for the drainage area of the subbasin (km2)");
  held.area_line = f.line_number();
  s.sub_hargreaves_coef(i) =
      FixedRecord(f, read_record(f, "the Hargreaves coefficient line"))
          .real_field(1, 8, 4, "the Hargreaves coefficient (columns 1-8, F8.4)");
  held.hargreaves_line = f.line_number();
  skip_record(f, "the heading before the latitude");
  read_value(f, s.sub_latitude(i), "a number for the latitude of the subbasin (degrees)");
  held.latitude_line = f.line_number();
  read_value(f, s.sub_elevation(i), "a number for the mean elevation of the subbasin (m)");
  held.elevation_line = f.line_number();
  struct Gauge {
    Array1<integer>* number;
    const char* what;
    const char* kind;
    bool measured;
    integer gauges;
  };
  const Gauge gauges[] = {
      {&s.sub_precip_gauge, "an integer for the precipitation gauge number", "precipitation",
       s.precip_source == 1, s.precip_gauge_count},
      {&s.sub_temp_gauge, "an integer for the temperature gauge number", "temperature",
       s.temp_source == 1, s.temp_gauge_count},
      {&s.sub_solar_gauge, "an integer for the solar radiation gauge number", "solar radiation",
       s.solar_source == 1, s.solar_gauge_count},
      {&s.sub_humid_gauge, "an integer for the relative humidity gauge number", "relative humidity",
       s.humidity_source == 1, s.humid_gauge_count},
      // Measured wind speed is read for the Penman-Monteith method only.
      {&s.sub_wind_gauge, "an integer for the wind speed gauge number", "wind speed",
       s.wind_source == 1 && s.pet_method == 1, s.wind_gauge_count},
  };
  for (const Gauge& g : gauges) {
    read_value(f, (*g.number)(i), g.what);
    check_gauge(f, f.line_number(), (*g.number)(i), g.measured, g.gauges, s.max_climate_gauges,
                g.kind);
  }
  held.wgn_name = read_name(f, "the weather generator file name line");
  held.wgn_line = f.line_number();
  open_named_file(s.units, kWeatherGeneratorUnit, held.wgn_name, f, f.line_number(), 1,
                  "weather generator file", false);
  read_value(f, s.sub_fcst_region(i), "an integer for the forecast region");
  check_forecast_region(s, f, f.line_number(), s.sub_fcst_region(i));

  // Lines 14-29: elevation bands, lapse rates, snow, tributary channel.
  skip_record(f, "a heading before the band elevations");
  skip_record(f, "a heading before the band elevations");
  const std::array<real, kBands> band_elev =
      read_bands(f, "the elevations of bands 1-10 (m, 10 fields of F8.3)");
  held.band_elev_line = f.line_number();
  skip_record(f, "the heading before the band fractions");
  const std::array<real, kBands> band_frac =
      read_bands(f, "the area fractions of bands 1-10 (10 fields of F8.3)");
  held.band_frac_line = f.line_number();
  skip_record(f, "the heading before the band snow water");
  held.band_snow = read_bands(f, "the initial snow water of bands 1-10 (mm, 10 fields of F8.3)");
  held.band_snow_line = f.line_number();
  for (int b = 1; b <= kBands; ++b) {
    s.sub_band_elev(b, i) = band_elev[static_cast<std::size_t>(b - 1)];
    s.sub_band_frac(b, i) = band_frac[static_cast<std::size_t>(b - 1)];
  }
  read_value(f, s.sub_precip_lapse(i), "a number for the precipitation lapse rate (mm/km)");
  held.lapse_line = f.line_number();
  read_value(f, s.sub_temp_lapse(i), "a number for the temperature lapse rate (deg C/km)");
  held.temp_lapse_line = f.line_number();
  read_value(f, held.snow_water, "a number for the initial snow water (mm)");
  held.snow_line = f.line_number();
  skip_record(f, "the heading before the tributary channel");
  read_value(f, held.trib_length, "a number for the tributary channel length (km)");
  held.trib_length_line = f.line_number();
  read_value(f, s.ch_slope(1, i), "a number for the tributary channel slope (m/m)");
  held.slope_line = f.line_number();
  read_value(f, s.ch_width(1, i), "a number for the tributary channel width (m)");
  held.width_line = f.line_number();
  read_value(f, s.ch_hyd_cond(1, i),
             "a number for the hydraulic conductivity of the tributary channel bed (mm/h)");
  held.cond_line = f.line_number();
  read_value(f, s.ch_manning_n(1, i), "a number for Manning's n of the tributary channel");
  held.manning_line = f.line_number();

  // Lines 30-51: pond and water-use files, CO2, climate-change adjustments.
  skip_record(f, "the heading before the pond file name");
  const FixedText<13> pond_name = read_name(f, "the pond and wetland file name line");
  open_named_file(s.units, kPondUnit, pond_name, f, f.line_number(), 1, "pond and wetland file",
                  true);
  skip_record(f, "the heading before the water-use file name");
  const FixedText<13> wus_name = read_name(f, "the water-use file name line");
  open_named_file(s.units, kWaterUseUnit, wus_name, f, f.line_number(), 1, "water-use file", true);
  skip_record(f, "the heading before the CO2 concentration");
  read_value(f, s.sub_co2(i), "a number for the CO2 concentration (ppmv)");
  held.co2_line = f.line_number();
  // A cut of rain or radiation below nothing leaves none (the day's bounds), and a humidity
  // is kept within 0.01 to 0.99 whatever is added. A rise has no such bound: it is limited
  // to what no climate scenario comes near, as is a temperature change either way.
  const Adjustment adjustments[] = {
      {&s.sub_cc_precip_pct, "the rainfall adjustments of six months (%, 6 fields of F8.3)",
       "a rainfall adjustment", "%", -kUnbounded, kMostRainIncrease},
      {&s.sub_cc_temp_add, "the temperature adjustments of six months (deg C, 6 fields of F8.3)",
       "a temperature adjustment", "deg C", -kMostTempChange, kMostTempChange},
      {&s.sub_cc_rad_add, "the radiation adjustments of six months (MJ/m2/day, 6 fields of F8.3)",
       "a radiation adjustment", "MJ/m2/day", -kUnbounded, weather_limits::kMostSolarRad},
      {&s.sub_cc_humid_add, "the humidity adjustments of six months (fraction, 6 fields of F8.3)",
       "a humidity adjustment", "fraction", -kUnbounded, kUnbounded},
  };
  for (const Adjustment& a : adjustments) {
    for (int first_month : {1, 7}) {
      skip_record(f, "a heading before climate-change adjustments");
      read_months(f, a, i, first_month);
    }
  }

  return held;
}

// Lines 56 on: the HRUs of subbasin i, numbered from hru_count + 1 in the order of their
// lines, each read from its five files at once. count is the HRU count of line count_line.
void read_hrus(ModelState& s, InputFile& f, integer i, integer count, int count_line) {
  // Lines 56-61: three special HRU slots, each followed by a heading; the first is the
  // pothole HRU, into which the subbasin's ordinary HRUs drain.
  integer j = 1;        // position of the next HRU in the subbasin
  integer pothole = 0;  // number of the pothole HRU, 0 without one
  static constexpr const char* kSpecialWhat[3] = {
      "the pothole HRU line", "the second special HRU line", "the third special HRU line"};
  for (int slot = 0; slot < 3; ++slot) {
    const HruLine names = hru_line(f, read_record(f, kSpecialWhat[slot]));
    skip_record(f, "the heading after a special HRU line");
    if (names.general.is_blank()) continue;
    if (j > count)
      fatal(at_line(f, names.line) + ": this special HRU would be HRU " + std::to_string(j) +
            " of subbasin " + std::to_string(i) + ", but line " + std::to_string(count_line) +
            " gives the subbasin " + std::to_string(count) +
            " HRUs; an HRU beyond them would take the number of the next subbasin's first HRU");
    const integer h = s.hru_count + j;
    if (j == 1) s.sub_first_hru(i) = h;
    if (slot == 0) {
      s.hru_pothole_hru(h) = h;
      pothole = h;
    }
    read_hru_files(s, f, names, h);
    ++j;
  }

  // Lines 62 on: the ordinary HRUs, one line each, draining into the pothole HRU if any.
  for (; j <= count; ++j) {
    std::string_view rec;
    if (read_record_status(f, rec) != ReadStatus::ok)
      fatal(at_line(f, f.line_number() + 1) + ": expected the file names of HRU " +
            std::to_string(j) + " of the " + std::to_string(count) + " HRUs that line " +
            std::to_string(count_line) + " gives the subbasin, found the end of the file");
    const integer h = s.hru_count + j;
    if (j == 1) s.sub_first_hru(i) = h;
    s.hru_pothole_hru(h) = pothole;
    read_hru_files(s, f, hru_line(f, rec), h);
  }

  // HRU lines beyond the count are not read: say so, as their area would be missing.
  {
    int extra = 0;
    int first_extra = 0;
    std::string_view rec;
    while (read_record_status(f, rec) == ReadStatus::ok) {
      if (FixedRecord(f, rec).field(1, 13).find_first_not_of(" \t") == std::string_view::npos)
        continue;
      if (extra++ == 0) first_extra = f.line_number();
    }
    if (extra > 0)
      input_warning(s, at_line(f, first_extra) + ": " + std::to_string(extra) +
                           (extra == 1 ? " line follows" : " lines follow") + " the " +
                           std::to_string(count) + " HRUs that line " + std::to_string(count_line) +
                           " gives the subbasin; they are not read as HRUs");
  }
}

}  // namespace

void readsub(ModelState& s) {
  InputFile& f = s.units.in(kSubbasinFileUnit);
  const integer i = s.sim_day;
  if (i < 1 || i > s.sub_hru_count.extent())
    fatal(file_label(f) + ": subbasin number " + std::to_string(i) +
          " lies outside the subbasins 1 to " + std::to_string(s.sub_hru_count.extent()) +
          " that the sizing pass counted");

  const HeldValues held = read_subbasin_lines(s, f, i);

  // Snow water and the tributary bed's conductivity enter the water balances as read: a
  // negative one would be negative water there (losses that add water to the channel). A
  // negative width turns the transmission-loss decay exp(-b w L) into growth that overflows.
  for (int b = 0; b < kBands; ++b)
    if (held.band_snow[static_cast<std::size_t>(b)] < 0.0f)
      fatal(read_error_message(
          f, held.band_snow_line,
          "an initial snow water of 0 or more (mm) for band " + std::to_string(b + 1),
          real_text(held.band_snow[static_cast<std::size_t>(b)])));
  // A band lies where the subbasin's mean elevation may lie; the lapse rates shift its
  // temperature and rain by its height above the gauge or station. Its fraction weights its
  // weather and snow: a share of the subbasin's area, and a negative one ends the bands in use
  // (down to -1, so that the fractions' sum stays a number). A band of 99999 times the area
  // multiplied the subbasin's water past any flow in the routing.
  for (int b = 1; b <= kBands; ++b) {
    const int col = 1 + 8 * (b - 1);
    check_range(s, s.sub_band_elev(b, i), Place::columns(f, held.band_elev_line, col, 8),
                "the elevation of band " + std::to_string(b) + " (m)",
                {kLowestElevation, kHighestElevation},
                "no land lies there, and the lapse rates would shift the band's temperature and "
                "precipitation beyond any weather");
    check_range(s, s.sub_band_frac(b, i), Place::columns(f, held.band_frac_line, col, 8),
                "the area fraction of band " + std::to_string(b), {-1.0f, 1.0f},
                "a band holds a share of the subbasin's area (a negative fraction ends the bands "
                "in use), and its weather and snow are weighted by it");
  }
  const NotNegative amounts[] = {
      {held.snow_water, held.snow_line, "an initial snow water of 0 or more (mm)"},
      {s.ch_hyd_cond(1, i), held.cond_line,
       "a hydraulic conductivity of the tributary channel bed of 0 or more (mm/h)"},
      {s.ch_width(1, i), held.width_line, "a tributary channel width of 0 or more (m)"},
  };
  refuse_negatives(f, amounts);
  // The air pressure of the evapotranspiration goes with the square of the elevation, the
  // transmission losses with the bed's conductivity and its width (the decay exponent b w L
  // grows with the width), the radiation-use efficiency with the CO2. The latitude sets the day
  // length and the sun's height. The area multiplies every flow and load of the subbasin, and
  // what the reaches carry to the reservoirs and the month's and year's sums add them up; the
  // lapse rates shift each band's rain and temperature by its height (the curve-number
  // retention, the evaporation and the stream kinetics take them). The tributary's length sets
  // the time of concentration and with it the sub-daily rain's peak intensity.
  struct Bounded {
    real value;
    int line;
    const char* what;
    const char* unit;
    real lo;
    real hi;
  };
  const Bounded bounded[] = {
      {s.sub_elevation(i), held.elevation_line, "a mean elevation of the subbasin", "m",
       kLowestElevation, kHighestElevation},
      {s.ch_hyd_cond(1, i), held.cond_line, "a hydraulic conductivity of the tributary channel bed",
       "mm/h", 0.0f, kMostBedConductivity},
      {s.ch_width(1, i), held.width_line, "a tributary channel width", "m", 0.0f,
       kWidestTribChannel},
      // A negative length is refused by the hydrology set-up, naming this line.
      {held.trib_length, held.trib_length_line, "a tributary channel length", "km", -kUnbounded,
       kLongestTribChannel},
      {s.sub_co2(i), held.co2_line, "a CO2 concentration", "ppmv", -kUnbounded, kMostCo2},
      {s.sub_area_km2(i), held.area_line, "a drainage area of the subbasin", "km2", -kUnbounded,
       kMostArea},
      {s.sub_precip_lapse(i), held.lapse_line, "a precipitation lapse rate", "mm/km",
       -kMostPrecipLapse, kMostPrecipLapse},
      {s.sub_temp_lapse(i), held.temp_lapse_line, "a temperature lapse rate", "deg C/km",
       -kMostTempLapse, kMostTempLapse},
      // Below 0.0001 the weather generator's station latitude is taken.
      {s.sub_latitude(i), held.latitude_line, "a latitude of the subbasin", "degrees", -kUnbounded,
       90.0f},
  };
  for (const Bounded& b : bounded)
    if (!(b.value >= b.lo && b.value <= b.hi))
      fatal(read_error_message(f, b.line,
                               std::string(b.what) + bounds_text(b.lo, b.hi) + " (" + b.unit + ")",
                               real_text(b.value)));
  // Values with a default: a negative one is no value of its kind, and its default is told.
  warn_if_negative(s, f, held.hargreaves_line, s.sub_hargreaves_coef(i),
                   "the Hargreaves coefficient", "0.0023 is used");
  warn_if_negative(s, f, held.slope_line, s.ch_slope(1, i), "the tributary channel slope",
                   "0.0001 is used");
  warn_if_negative(s, f, held.manning_line, s.ch_manning_n(1, i),
                   "Manning's n of the tributary channel", "0.05 is used");
  warn_if_negative(s, f, held.co2_line, s.sub_co2(i), "the CO2 concentration (ppmv)",
                   "330 is used");

  // Where the values that the hydrology set-up checks stand.
  note_read(s, SubbasinValue::area, i, f, held.area_line);
  note_read(s, SubbasinValue::trib_length, i, f, held.trib_length_line);
  note_read(s, SubbasinValue::trib_slope, i, f, held.slope_line);
  note_read(s, SubbasinValue::trib_n, i, f, held.manning_line);

  // Lines 52-55: the HRU count.
  skip_record(f, "the heading before the number of HRUs");
  integer count = 0;
  read_value(f, count, "an integer for the number of HRUs, special HRUs included");
  const int count_line = f.line_number();
  if (count < 0)
    fatal(at_line(f, count_line) + ": expected a number of HRUs of 0 or more, found " +
          std::to_string(count));
  const std::int64_t last_hru = std::int64_t{s.hru_count} + count;
  if (s.hru_count < 0 || last_hru > s.hru_subbasin.extent())
    fatal(at_line(f, count_line) + ": the " + std::to_string(count) + " HRUs of subbasin " +
          std::to_string(i) + " would be HRUs " + std::to_string(s.hru_count + 1) + " to " +
          std::to_string(last_hru) + ", beyond the " + std::to_string(s.hru_subbasin.extent()) +
          " HRUs the sizing pass counted");
  s.sub_hru_count(i) = count;
  skip_record(f, "the heading after the number of HRUs");
  skip_record(f, "the heading before the pothole HRU line");

  // The HRUs' areas are shares of the subbasin's: a subbasin area not given takes its
  // default before the first HRU is read, so that no HRU is left without area.
  if (s.sub_area_km2(i) <= 0.0f) {
    input_warning(s, at_line(f, held.area_line) + ": a drainage area of " +
                         real_text(s.sub_area_km2(i)) + " km2 gives subbasin " + std::to_string(i) +
                         " no area; 1 km2 is used");
    s.sub_area_km2(i) = 1.0f;
  }
  // The basin is the sum of its subbasins and drains no more than a river basin can.
  const real basin_area = s.bsn_area_km2 + s.sub_area_km2(i);
  if (!(basin_area <= kMostArea))
    fatal(at_line(f, held.area_line) +
          ": the drainage areas of the subbasins read so far add up "
          "with this subbasin's " +
          real_text(s.sub_area_km2(i)) + " km2 to " + real_text(basin_area) +
          " km2; expected a basin of at most " + real_text(kMostArea) +
          " km2, the size of the largest river basins");

  read_hrus(s, f, i, count, count_line);

  // Defaults of the values given as 0 or less.
  if (s.sub_hargreaves_coef(i) < 1e-6f) s.sub_hargreaves_coef(i) = 0.0023f;
  if (s.sub_fcst_region(i) <= 0) s.sub_fcst_region(i) = 1;
  if (s.sub_co2(i) <= 0.0f) s.sub_co2(i) = 330.0f;
  if (s.ch_slope(1, i) <= 0.0f) s.ch_slope(1, i) = 0.0001f;
  if (s.ch_manning_n(1, i) <= 0.0f) s.ch_manning_n(1, i) = 0.05f;

  // Band fractions that cover part of the subbasin only (none at all means no bands).
  real band_sum = 0.0f;
  for (int b = 1; b <= kBands; ++b) band_sum += s.sub_band_frac(b, i);
  if (band_sum > 1e-5f && band_sum < 0.99f) band_message(s, i);
  // Bands in use weight their temperatures and rain by the fractions as given (up to the
  // first negative one): a sum other than 1 scales the subbasin's weather by that sum.
  if (s.sub_band_elev(1, i) > 0.0f && s.sub_band_frac(1, i) > 0.0f) {
    real used_sum = 0.0f;
    for (int b = 1; b <= kBands && s.sub_band_frac(b, i) >= 0.0f; ++b)
      used_sum += s.sub_band_frac(b, i);
    if (used_sum < 0.99f || used_sum > 1.01f)
      input_warning(s, at_line(f, held.band_frac_line) +
                           ": the elevation band fractions of subbasin " + std::to_string(i) +
                           " sum to " + real_text(used_sum) +
                           ", not 1; the bands' temperatures and precipitation are weighted by "
                           "them as given, which scales the subbasin's weather");
  }

  // What every HRU of the subbasin carries of it (shares by area come later).
  for (integer k = 1; k <= count; ++k) {
    const integer h = s.hru_count + k;
    s.current_hru = h;
    s.hru_subbasin(h) = i;
    s.hru_gis_code(h) = s.sub_gis_code(i);
    for (int b = 1; b <= kBands; ++b)
      s.hru_band_snow(b, h) = held.band_snow[static_cast<std::size_t>(b - 1)];
    s.hru_snow_water(h) = held.snow_water;
    s.hru_trib_ch_length(h) = held.trib_length;
  }
  s.bsn_area_km2 = basin_area;

  // The subbasin-wide files: weather generator, then the lapse rate per day with
  // precipitation, ponds and wetlands, water use.
  readwgn(s);
  s.units.close(kWeatherGeneratorUnit);
  check_forecast_humidity(s, f, held.wgn_line, held.wgn_name.trimmed(), i);
  const int lapse_line = held.lapse_line;
  if (s.sub_precip_days_yr(i) > 0.0f) {
    // The quotient of two floats is rounded once from its double: the float quotient.
    const double per_day =
        static_cast<double>(s.sub_precip_lapse(i)) / static_cast<double>(s.sub_precip_days_yr(i));
    if (!to_real(per_day, s.sub_precip_lapse(i)))
      fatal(at_line(f, lapse_line) +
            ": the precipitation lapse rate per day with precipitation "
            "is beyond the range of single precision");
  } else {
    // No wet day in the year leaves no day to spread the lapse over: no lapse is applied.
    s.sub_precip_lapse(i) = 0.0f;
  }
  readpnd(s);
  s.units.close(kPondUnit);
  readwus(s);
  s.units.close(kWaterUseUnit);
  s.units.close(kSubbasinFileUnit);
}

}  // namespace vorn
