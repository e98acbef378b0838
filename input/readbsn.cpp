// readbsn: the basin parameter file (unit 103): basin-wide parameters of the land, channel
// and water-quality processes and their method switches; opens the watershed water-quality
// file on unit 101 for readwwq.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "input/curves.hpp"
#include "input/input_limits.hpp"
#include "input/messages.hpp"
#include "input/readers.hpp"
#include "input/weather_limits.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

using namespace input_limits;
using weather_limits::kHighestAirTemp;

enum class Field { title, real, integer, integer_cols_1_4, file_name };

// One record of the file: how it is read, where it goes, and how a read error names it.
struct BasinLine {
  Field field;
  const char* what;
  float* real = nullptr;
  integer* whole = nullptr;
  FixedText<13>* name = nullptr;
};

BasinLine title() { return {Field::title, "a title line"}; }
BasinLine real_line(float& v, const char* what) { return {Field::real, what, &v}; }
BasinLine int_line(integer& v, const char* what) { return {Field::integer, what, nullptr, &v}; }
BasinLine int_cols_line(integer& v, const char* what) {
  return {Field::integer_cols_1_4, what, nullptr, &v};
}
BasinLine name_line(FixedText<13>& v, const char* what) {
  return {Field::file_name, what, nullptr, nullptr, &v};
}

// A value that is not greater than its threshold takes the default.
struct DefaultRule {
  float* value;
  float fallback;
  float threshold = 0.0f;
};

}  // namespace

void readbsn(ModelState& s) {
  InputFile& f = s.units.in(kBasinUnit);

  // Optional on the file and covered by no starting-value routine: starts at 0 on every
  // reading, as the other optional values do.
  s.bsn_cn_frozen_coef = 0.0f;

  float soil_evap_comp = 0.0f;
  float plant_uptake_comp = 0.0f;
  FixedText<13> water_quality_name;

  const std::array<BasinLine, 72> required = {
      title(),
      title(),
      title(),
      real_line(s.bsn_snowfall_temp, "a number for bsn_snowfall_temp"),
      real_line(s.bsn_snowmelt_temp, "a number for bsn_snowmelt_temp"),
      real_line(s.bsn_melt_factor_max, "a number for bsn_melt_factor_max"),
      real_line(s.bsn_melt_factor_min, "a number for bsn_melt_factor_min"),
      real_line(s.bsn_snowpack_temp_lag, "a number for bsn_snowpack_temp_lag"),
      real_line(s.bsn_snow_cover_max, "a number for bsn_snow_cover_max"),
      real_line(s.bsn_snow_cover_50, "a number for bsn_snow_cover_50"),
      int_line(s.pet_method, "an integer for pet_method"),
      name_line(s.pet_file_name, "the potential evapotranspiration file name"),
      real_line(soil_evap_comp, "a number for hru_soil_evap_comp"),
      real_line(plant_uptake_comp, "a number for hru_plant_uptake_comp"),
      real_line(s.bsn_evap_lai_limit, "a number for bsn_evap_lai_limit"),
      real_line(s.bsn_init_sw_fraction, "a number for bsn_init_sw_fraction"),
      title(),
      int_line(s.rain_runoff_route_opt, "an integer for rain_runoff_route_opt"),
      int_line(s.crack_flow_code, "an integer for crack_flow_code"),
      real_line(s.bsn_surlag, "a number for bsn_surlag"),
      real_line(s.bsn_peak_rate_adj, "a number for bsn_peak_rate_adj"),
      real_line(s.bsn_ch_peak_rate_adj, "a number for bsn_ch_peak_rate_adj"),
      real_line(s.bsn_sed_transport_coef, "a number for bsn_sed_transport_coef"),
      real_line(s.bsn_sed_transport_exp, "a number for bsn_sed_transport_exp"),
      title(),
      real_line(s.bsn_rain_no3_conc, "a number for bsn_rain_no3_conc"),
      real_line(s.bsn_humus_min_rate, "a number for bsn_humus_min_rate"),
      real_line(s.bsn_n_uptake_dist, "a number for bsn_n_uptake_dist"),
      real_line(s.bsn_p_uptake_dist, "a number for bsn_p_uptake_dist"),
      real_line(s.bsn_nitrate_perc_coef, "a number for bsn_nitrate_perc_coef"),
      real_line(s.bsn_p_perc_coef, "a number for bsn_p_perc_coef"),
      real_line(s.bsn_p_partition_coef, "a number for bsn_p_partition_coef"),
      real_line(s.bsn_p_avail_index, "a number for bsn_p_avail_index"),
      real_line(s.bsn_residue_decomp_coef, "a number for bsn_residue_decomp_coef"),
      title(),
      real_line(s.bsn_pest_perc_coef, "a number for bsn_pest_perc_coef"),
      title(),
      int_line(s.subbasin_wq_code, "an integer for subbasin_wq_code"),
      title(),
      real_line(s.bsn_bact_p_die_sol, "a number for bsn_bact_p_die_sol"),
      real_line(s.bsn_bact_p_grow_sol, "a number for bsn_bact_p_grow_sol"),
      real_line(s.bsn_bact_lp_die_sol, "a number for bsn_bact_lp_die_sol"),
      real_line(s.bsn_bact_lp_grow_sol, "a number for bsn_bact_lp_grow_sol"),
      real_line(s.bsn_bact_p_die_sorb, "a number for bsn_bact_p_die_sorb"),
      real_line(s.bsn_bact_p_grow_sorb, "a number for bsn_bact_p_grow_sorb"),
      real_line(s.bsn_bact_lp_die_sorb, "a number for bsn_bact_lp_die_sorb"),
      real_line(s.bsn_bact_lp_grow_sorb, "a number for bsn_bact_lp_grow_sorb"),
      real_line(s.bsn_bact_partition_coef, "a number for bsn_bact_partition_coef"),
      real_line(s.bsn_bact_temp_adj, "a number for bsn_bact_temp_adj"),
      real_line(s.bsn_bact_p_washoff, "a number for bsn_bact_p_washoff"),
      real_line(s.bsn_bact_lp_washoff, "a number for bsn_bact_lp_washoff"),
      real_line(s.bsn_bact_p_die_fol, "a number for bsn_bact_p_die_fol"),
      real_line(s.bsn_bact_p_grow_fol, "a number for bsn_bact_p_grow_fol"),
      real_line(s.bsn_bact_lp_die_fol, "a number for bsn_bact_lp_die_fol"),
      real_line(s.bsn_bact_lp_grow_fol, "a number for bsn_bact_lp_grow_fol"),
      int_cols_line(s.halfhour_rain_code, "an integer for halfhour_rain_code"),
      title(),
      int_line(s.routing_method, "an integer for routing_method"),
      real_line(s.bsn_msk_co1, "a number for bsn_msk_co1"),
      real_line(s.bsn_msk_co2, "a number for bsn_msk_co2"),
      real_line(s.bsn_msk_x, "a number for bsn_msk_x"),
      int_line(s.channel_degradation_code, "an integer for channel_degradation_code"),
      int_line(s.instream_wq_code, "an integer for instream_wq_code"),
      name_line(water_quality_name, "the watershed water-quality file name"),
      real_line(s.bsn_trans_loss_deep_frac, "a number for bsn_trans_loss_deep_frac"),
      real_line(s.bsn_reach_evap_coef, "a number for bsn_reach_evap_coef"),
      int_line(s.bsn_routed_pst, "an integer for bsn_routed_pst"),
      int_line(s.cn_method, "an integer for cn_method"),
      real_line(s.bsn_cn_coef, "a number for bsn_cn_coef"),
      real_line(s.bsn_denit_rate_coef, "a number for bsn_denit_rate_coef"),
      real_line(s.bsn_denit_sw_threshold, "a number for bsn_denit_sw_threshold"),
      real_line(s.bsn_bact_active_frac, "a number for bsn_bact_active_frac"),
  };

  std::array<OptionalLine, 13> optional_tail = {{
      {&s.bsn_bact_perc_coef, "a number for bsn_bact_perc_coef"},
      {&s.bsn_bact_lp_min_loss, "a number for bsn_bact_lp_min_loss"},
      {&s.bsn_bact_p_min_loss, "a number for bsn_bact_p_min_loss"},
      {&s.bsn_bact_lp_die_rch, "a number for bsn_bact_lp_die_rch"},
      {&s.bsn_bact_p_die_rch, "a number for bsn_bact_p_die_rch"},
      {&s.bsn_bact_lp_die_res, "a number for bsn_bact_lp_die_res"},
      {&s.bsn_bact_p_die_res, "a number for bsn_bact_p_die_res"},
      {&s.bsn_uh_basetime_adj, "a number for bsn_uh_basetime_adj"},
      {&s.bsn_depth_impervious, "a number for bsn_depth_impervious"},
      {&s.bsn_line82_value, "a number on line 82"},
      {&s.bsn_line83_value, "a number on line 83"},
      {&s.bsn_line84_value, "a number on line 84"},
      {&s.bsn_cn_frozen_coef, "a number for bsn_cn_frozen_coef"},
  }};

  // 1. The required records, then the optional tail up to the first end of file. The
  // line each record came from is kept for the checks below (blank lines before a
  // free-format value shift it).
  std::array<int, 73> line_of{};
  for (std::size_t i = 0; i < required.size(); ++i) {
    const BasinLine& l = required[i];
    switch (l.field) {
      case Field::title: skip_record(f, l.what); break;
      case Field::real: read_value(f, *l.real, l.what); break;
      case Field::integer: read_value(f, *l.whole, l.what); break;
      case Field::integer_cols_1_4: {
        FixedRecord rec(f, read_record(f, l.what));
        *l.whole = rec.int_field(1, 4, l.what);
        break;
      }
      case Field::file_name: {
        FixedRecord rec(f, read_record(f, l.what));
        rec.text(1, *l.name);
        break;
      }
    }
    line_of[i + 1] = f.line_number();
  }
  read_optional_lines(s, f, optional_tail);
  // Where the evapotranspiration method and its file name stand, for the weather-file opening.
  s.origins.basin_file = f.name();
  for (std::size_t i = 0; i < required.size(); ++i) {
    if (required[i].whole == &s.pet_method) s.origins.weather.pet_method = line_of[i + 1];
    if (required[i].name == &s.pet_file_name) s.origins.weather.pet_name = line_of[i + 1];
    if (required[i].real == &s.bsn_msk_co1) s.origins.msk_co1_line = line_of[i + 1];
    if (required[i].real == &s.bsn_msk_co2) s.origins.msk_co2_line = line_of[i + 1];
  }

  // The pesticide routed through the channels indexes the pesticide tables by its
  // database number.
  if (s.bsn_routed_pst > s.pest_sim_index.extent()) {
    fatal(at_line(f, line_of[67]) + ": the pesticide routed through the channels, bsn_routed_pst " +
          std::to_string(s.bsn_routed_pst) + ", is not in the pesticide database (numbers up to " +
          std::to_string(s.pest_sim_index.extent()) + ")");
  }

  // The rainfall, runoff and routing option selects daily (0, 1) or hourly (2, 3) steps;
  // the readers and the routing tell the hourly one by the value 3, the stream reader by 3 or
  // more, so that any other value would run the two halves of the model on different steps.
  const auto route_option_line = [&] {
    int line = 0;
    for (std::size_t i = 0; i < required.size(); ++i)
      if (required[i].whole == &s.rain_runoff_route_opt) line = line_of[i + 1];
    return line;
  };
  if (s.rain_runoff_route_opt < 0 || s.rain_runoff_route_opt > 3) {
    fatal(read_error_message(f, route_option_line(),
                             "a rainfall, runoff and routing option of 0 to 3 for "
                             "rain_runoff_route_opt",
                             std::to_string(s.rain_runoff_route_opt)) +
          "; the water-quality and stream readers would take other values for different "
          "time steps");
  }
  // Green-Ampt runoff and the wettest half hour of sub-daily rain work on the rainfall time
  // steps of "file.cio": a step of 0 minutes or less, or longer than a day, leaves none.
  if (s.rain_runoff_route_opt >= 1 && s.steps_per_day < 1) {
    fatal(read_error_message(f, route_option_line(),
                             "a rainfall, runoff and routing option of 0 for "
                             "rain_runoff_route_opt",
                             std::to_string(s.rain_runoff_route_opt)) +
          "; options 1 to 3 need rainfall time steps, and the rainfall time step of " +
          std::to_string(s.step_minutes) + " minutes in file.cio gives none");
  }

  // Routing method and in-stream water-quality code: any other value would route no water, or
  // run no water-quality step so that the reaches' nutrients, algae and oxygen vanish.
  const auto line_of_code = [&](const integer& code) {
    for (std::size_t i = 0; i < required.size(); ++i)
      if (required[i].whole == &code) return line_of[i + 1];
    return 0;
  };
  if (s.routing_method < 0 || s.routing_method > 1) {
    fatal(read_error_message(f, line_of_code(s.routing_method),
                             "a routing method of 0 (variable storage) or 1 (Muskingum) for "
                             "routing_method",
                             std::to_string(s.routing_method)));
  }
  // Muskingum: above 1 the coefficients' denominator 2K(1 - X) + dt can reach 0.
  if (s.routing_method == 1 && s.bsn_msk_x > 1.0f) {
    int line = 0;
    for (std::size_t i = 0; i < required.size(); ++i)
      if (required[i].real == &s.bsn_msk_x) line = line_of[i + 1];
    fatal(read_error_message(f, line, "a Muskingum weighting factor of 1 or less for bsn_msk_x",
                             real_text(s.bsn_msk_x)));
  }
  // Muskingum: K weights the reach's storage time constants; a negative weight gives a
  // negative storage time, and 2K(1 - X) + dt can reach 0.
  if (s.routing_method == 1) {
    for (std::size_t i = 0; i < required.size(); ++i) {
      const float* weight = required[i].real;
      if ((weight == &s.bsn_msk_co1 || weight == &s.bsn_msk_co2) && *weight < 0.0f)
        fatal(read_error_message(
            f, line_of[i + 1],
            std::string("a Muskingum weight of 0 or more for ") +
                (weight == &s.bsn_msk_co1 ? "bsn_msk_co1" : "bsn_msk_co2"),
            real_text(*weight)));
    }
  }
  // Shares, temperatures and coefficients a process weights, multiplies or divides by, each with
  // a bound no soil or basin comes near and that keeps the process inside single precision (0
  // or less takes the default where the value has one; an optional line not read is not
  // checked).
  constexpr float kNoLeast = -std::numeric_limits<float>::infinity();
  struct UpperBound {
    const float* value;
    const char* expected;
    float most;
    float least = kNoLeast;
    // The least bound applies above 0 only: 0 or less takes the value's default.
    bool least_above_zero = false;
  };
  const std::array<UpperBound, 26> upper_bounds = {{
      // The soil evaporation compensation factor (every HRU's until its HRU file gives one) is
      // the share of a layer's demand left to the layers below: above 1 the upper layers would
      // take more than the demand of their depth; 0 or less takes the HRUs' default.
      {&soil_evap_comp, "a fraction of 0 to 1", 1.0f},
      // Shares of an amount: the foliage bacteria that rain washes off, the transmission losses
      // that reach the deep aquifer (the rest goes to the bank) and the applied manure bacteria
      // that are active; outside 0 to 1 one part would be negative bacteria or water, or more
      // than the whole. The active share of 0.000001 or less (negative too) takes its default.
      {&s.bsn_bact_p_washoff, "a fraction of 0 to 1", 1.0f, 0.0f},
      {&s.bsn_bact_lp_washoff, "a fraction of 0 to 1", 1.0f, 0.0f},
      {&s.bsn_trans_loss_deep_frac, "a fraction of 0 to 1", 1.0f, 0.0f},
      {&s.bsn_bact_active_frac, "a fraction of 0 to 1", 1.0f},
      // The availability index is the share of added soluble P that stays in solution: above 1
      // the active pool a soil starts with, soluble P x (1 - index) / index, would be negative.
      // Soils keep a few hundredths to some three quarters of it; below 0.001 that active pool
      // (and the stable one, 4 times it) would pass a thousand times the soluble P, and the P
      // the soils then give their water carried the reservoirs below past single precision.
      {&s.bsn_p_avail_index, "a phosphorus availability index of 0.001 to 1 (0 or less: 0.4)", 1.0f,
       0.001f, true},
      // Air temperatures, deg C: no air near the ground is colder than -100 or hotter than 100.
      {&s.bsn_snowfall_temp, "a snowfall temperature of -100 to 100 (deg C)", kHighestAirTemp,
       -kHighestAirTemp},
      {&s.bsn_snowmelt_temp, "a snow melt base temperature of -100 to 100 (deg C)", kHighestAirTemp,
       -kHighestAirTemp},
      {&s.bsn_melt_factor_max, "a melt factor of 1000 or less (mm/deg C/day)", kMostMeltFactor},
      {&s.bsn_melt_factor_min, "a melt factor of 1000 or less (mm/deg C/day)", kMostMeltFactor},
      // The starting soil water as a share of the water a layer holds at field capacity
      // (above wilting point); 0 or less leaves it to the climate. A soil holds at most its
      // saturation, usually 2 to 5 times that water: ten times it is beyond any soil, and far
      // beyond (1e10) the first days' runoff passed what any channel carries.
      {&s.bsn_init_sw_fraction,
       "a starting soil water of 10 or less (times the water at field capacity)", 10.0f},
      // The channel's peak over its mean flow of the day: at 86400 the day's water passes in a
      // second.
      {&s.bsn_ch_peak_rate_adj, "a channel peak rate adjustment factor of 86400 or less", 86400.0f},
      // The weight of the day's air temperature in the snow pack's (the rest is yesterday's):
      // above 1 the pack's temperature swings ever further from the air's until it overflows.
      {&s.bsn_snowpack_temp_lag, "a snow pack temperature lag factor of 1 or less", 1.0f},
      // Rain carries nitrate below 10 mg/l; 100 g/l would be a tenth of its own mass.
      {&s.bsn_rain_no3_conc, "a nitrate concentration in rainfall of 100000 or less (mg N/l)",
       1e5f},
      // The share of the active organic N that turns mineral in a day at best.
      {&s.bsn_humus_min_rate, "a humus mineralisation rate factor of 1 or less", 1.0f},
      // The share of the demand a root zone offers down to depth d is (1 - exp(-k d/R)) /
      // (1 - exp(-k)). At k = 1000 the roots take all of it from the top millimetre of their
      // depth; at k = 0.001 the share is already within k/8 (0.0125 %) of the even d/R, and
      // below some 3e-8 single precision rounds 1 - exp(-k) to 0, the share to 0/0.
      {&s.bsn_n_uptake_dist,
       "a nitrogen uptake distribution parameter of 0.001 to 1000 (0 or less: 20)", 1000.0f,
       0.001f, true},
      {&s.bsn_p_uptake_dist,
       "a phosphorus uptake distribution parameter of 0.001 to 1000 (0 or less: 20)", 1000.0f,
       0.001f, true},
      // The shares of the layer's mobile nitrate and pesticide concentration that runoff and the
      // top layer's lateral flow carry: above 1 they would carry more than the water holds.
      {&s.bsn_nitrate_perc_coef, "a nitrate percolation coefficient of 1 or less", 1.0f},
      {&s.bsn_pest_perc_coef, "a pesticide percolation coefficient of 1 or less", 1.0f},
      {&s.bsn_p_perc_coef, "a phosphorus percolation coefficient of 1e+06 m3/t or less",
       kMostWaterPerSoil},
      {&s.bsn_p_partition_coef, "a phosphorus partitioning coefficient of 1e+06 m3/t or less",
       kMostWaterPerSoil},
      {&s.bsn_bact_partition_coef, "a bacteria partitioning coefficient of 1e+06 m3/t or less",
       kMostWaterPerSoil},
      {&s.bsn_bact_perc_coef, "a bacteria percolation coefficient of 1e+06 m3/t or less",
       kMostWaterPerSoil},
      // Open water may evaporate somewhat more than the land's potential (shallow warm water,
      // dry air blown over it: up to some 1.3 times); ten times it is beyond any water surface.
      {&s.bsn_reach_evap_coef, "a reach evaporation adjustment factor of 10 or less", 10.0f},
      // Scales the plant-ET recovery of the retention, exp(-coef x retention / smax); usually 0.5
      // to 2. At 10 the exponential stays finite for retentions down to -8.8 smax (exp(88)).
      {&s.bsn_cn_coef, "a curve-number coefficient of 10 or less", 10.0f},
      // 1/mm of retention (usually 0.000862): at 1 a frozen soil already keeps its whole
      // retention from a few mm on, and larger values overflow coefficient x retention.
      {&s.bsn_cn_frozen_coef, "a frozen-soil curve-number coefficient of 1 or less (1/mm)", 1.0f},
  }};
  for (const UpperBound& bound : upper_bounds) {
    if (*bound.value <= bound.most &&
        (*bound.value >= bound.least || (bound.least_above_zero && *bound.value <= 0.0f)))
      continue;
    int line = 0;
    const char* what = "";
    for (std::size_t i = 0; i < required.size(); ++i)
      if (required[i].real == bound.value) {
        line = line_of[i + 1];
        what = required[i].what;
      }
    for (const OptionalLine& tail : optional_tail)
      if (tail.value == bound.value) {
        line = tail.line;
        what = tail.what;
      }
    if (line == 0) continue;
    const std::string_view name = what;  // "a number for <name>"
    fatal(read_error_message(
        f, line,
        std::string(bound.expected) + " for " + std::string(name.substr(name.rfind(' ') + 1)),
        real_text(*bound.value)));
  }
  if (s.instream_wq_code < 0 || s.instream_wq_code > 2) {
    fatal(read_error_message(f, line_of_code(s.instream_wq_code),
                             "an in-stream water-quality code of 0 to 2 for instream_wq_code",
                             std::to_string(s.instream_wq_code)));
  }
  if (s.instream_wq_code == 2 && s.rain_runoff_route_opt >= 3) {
    input_warning(s, at_line(f, line_of_code(s.instream_wq_code)) +
                         ": in-stream water-quality code 2 (kinetics at the reach water "
                         "temperature) is for daily routing; hourly routing runs the hourly "
                         "kinetics");
  }

  // 2. The basin's compensation factors are every HRU's until its HRU file gives its own.
  s.hru_soil_evap_comp.fill(soil_evap_comp);
  s.hru_plant_uptake_comp.fill(plant_uptake_comp);

  // 3. Defaults of the values given as 0 or less (as 0.000001 or less on lines 72 and 81;
  // the minimum bacteria losses only lose a negative value).
  const std::array<DefaultRule, 34> defaults = {{
      {&s.bsn_melt_factor_max, 4.5f},
      {&s.bsn_melt_factor_min, 4.5f},
      {&s.bsn_snowpack_temp_lag, 1.0f},
      {&s.bsn_snow_cover_max, 1.0f},
      {&s.bsn_snow_cover_50, 0.5f},
      {&s.bsn_evap_lai_limit, 3.0f},
      {&s.bsn_surlag, 4.0f},
      {&s.bsn_peak_rate_adj, 1.0f},
      {&s.bsn_ch_peak_rate_adj, 1.0f},
      {&s.bsn_sed_transport_coef, 0.0001f},
      {&s.bsn_sed_transport_exp, 1.0f},
      {&s.bsn_rain_no3_conc, 1.0f},
      {&s.bsn_humus_min_rate, 0.0003f},
      {&s.bsn_n_uptake_dist, 20.0f},
      {&s.bsn_p_uptake_dist, 20.0f},
      {&s.bsn_nitrate_perc_coef, 0.2f},
      {&s.bsn_p_perc_coef, 10.0f},
      {&s.bsn_p_partition_coef, 175.0f},
      {&s.bsn_p_avail_index, 0.4f},
      {&s.bsn_residue_decomp_coef, 0.05f},
      {&s.bsn_pest_perc_coef, 0.5f},
      {&s.bsn_bact_partition_coef, 75.0f},
      {&s.bsn_bact_temp_adj, 1.07f},
      {&s.bsn_msk_x, 0.2f},
      {&s.bsn_reach_evap_coef, 1.0f},
      {&s.bsn_cn_coef, 1.0f},
      {&s.bsn_denit_rate_coef, 1.4f},
      {&s.bsn_denit_sw_threshold, 1.1f},
      {&s.bsn_bact_active_frac, 0.15f, 0.000001f},
      {&s.bsn_bact_perc_coef, 10.0f},
      {&s.bsn_bact_lp_min_loss, 0.0f},
      {&s.bsn_bact_p_min_loss, 0.0f},
      {&s.bsn_depth_impervious, 6000.0f, 0.000001f},
      {&s.bsn_cn_frozen_coef, 0.000862f},
  }};
  for (const DefaultRule& rule : defaults) {
    if (*rule.value <= rule.threshold) *rule.value = rule.fallback;
  }

  // The channel's sediment transport capacity (t/m3) is largest at the 5 m/s the routing
  // caps the peak velocity at: at most the 2.65 t of a m3 of solid sediment. An exponent
  // above 100 is beyond with any positive coefficient (1.4e-45 x 5^100 is 1e25), and its
  // power is not taken: it could overflow a double.
  const bool capacity_beyond =
      !(s.bsn_sed_transport_exp <= kMostSedTransportExp) ||
      !(static_cast<double>(s.bsn_sed_transport_coef) *
            std::pow(kCappedChannelVelocity, static_cast<double>(s.bsn_sed_transport_exp)) <=
        kMostSedTransportCapacity);
  if (capacity_beyond) {
    // The exponent is at fault when the coefficient alone (5^1) would be accepted.
    const bool exponent_at_fault =
        static_cast<double>(s.bsn_sed_transport_coef) * kCappedChannelVelocity <=
        kMostSedTransportCapacity;
    const float* culprit =
        exponent_at_fault ? &s.bsn_sed_transport_exp : &s.bsn_sed_transport_coef;
    int line = 0;
    for (std::size_t i = 0; i < required.size(); ++i)
      if (required[i].real == culprit) line = line_of[i + 1];
    fatal(read_error_message(
              f, line,
              std::string(exponent_at_fault ? "an exponent for bsn_sed_transport_exp"
                                            : "a coefficient for bsn_sed_transport_coef") +
                  " that keeps the channel's sediment transport capacity at 5 m/s, "
                  "bsn_sed_transport_coef x 5^bsn_sed_transport_exp, at 2.65 t/m3 or less",
              real_text(*culprit)) +
          "; with bsn_sed_transport_coef " + real_text(s.bsn_sed_transport_coef) +
          " and bsn_sed_transport_exp " + real_text(s.bsn_sed_transport_exp) +
          " the water would carry more sediment than its volume of solid sediment weighs");
  }

  // 4. File names are lower case; the water-quality file is left open for readwwq. A blank
  // name opens nothing, and readwwq then takes its defaults.
  caps(s.pet_file_name);
  caps(water_quality_name);
  s.units.close(kWaterQualityUnit);
  if (!water_quality_name.is_blank())
    s.units.open_read(kWaterQualityUnit, water_quality_name.view(),
                      named_on(f, line_of[64], 1, 13));

  // 5. Values set without being read, from the defaulted inputs.
  s.bsn_water_uptake_dist = 10.0f;
  s.bsn_water_uptake_norm = 1.0f - std::exp(-s.bsn_water_uptake_dist);
  s.bsn_n_uptake_norm = 1.0f - std::exp(-s.bsn_n_uptake_dist);
  s.bsn_p_uptake_norm = 1.0f - std::exp(-s.bsn_p_uptake_dist);
  // Snow cover through 50 % at bsn_snow_cover_50 and 95 % at 0.95. With the half-cover
  // point at 0.95, or so close to it (or to 0) that the curve would overflow near no snow,
  // the curve through the half-cover point alone is kept, with a warning.
  (void)ascrv(s, 0.5f, 0.95f, s.bsn_snow_cover_50, 0.95f, s.bsn_snow_cover_shape1,
              s.bsn_snow_cover_shape2,
              at_line(f, line_of[10]) +
                  ": snow-cover curve of bsn_snow_cover_50 = " + real_text(s.bsn_snow_cover_50));
  s.bsn_bact_p_net_fol = s.bsn_bact_p_die_fol - s.bsn_bact_p_grow_fol;
  s.bsn_bact_lp_net_fol = s.bsn_bact_lp_die_fol - s.bsn_bact_lp_grow_fol;
  s.bsn_bact_p_net_sol = s.bsn_bact_p_die_sol - s.bsn_bact_p_grow_sol;
  s.bsn_bact_lp_net_sol = s.bsn_bact_lp_die_sol - s.bsn_bact_lp_grow_sol;
  s.bsn_bact_p_net_sorb = s.bsn_bact_p_die_sorb - s.bsn_bact_p_grow_sorb;
  s.bsn_bact_lp_net_sorb = s.bsn_bact_lp_die_sorb - s.bsn_bact_lp_grow_sorb;
  s.bsn_active_n_frac = 0.02f;

  // 6.
  s.units.close(kBasinUnit);
}

}  // namespace vorn
