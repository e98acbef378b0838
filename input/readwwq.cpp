// readwwq: the watershed water-quality file (unit 101, opened by readbsn): coefficients of
// the in-stream algae, nutrient and oxygen kinetics. Every record is optional; what the
// file does not give takes its default.
#include <array>
#include <string>
#include <string_view>

#include "input/messages.hpp"
#include "input/readers.hpp"
#include "input/water_quality_bounds.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// The bounds of the value on line `line` as floats (wq_bounds says why each lies where it does).
real least(int line) {
  return static_cast<real>(wq_bounds::kWatershed[static_cast<std::size_t>(line)].least);
}
real most(int line) {
  return static_cast<real>(wq_bounds::kWatershed[static_cast<std::size_t>(line)].most);
}
constexpr int kChlaRatioLine = 4;
constexpr int kGrowthLine = 11;
constexpr int kRespirationLine = 12;
constexpr int kLightHalfSatLine = 14;
constexpr int kPreferenceLine = 20;

void read_lines(ModelState& s, InputFile& f) {
  if (skip_record_status(f) != ReadStatus::ok) return;
  if (!read_optional_value(s, f, s.wwq_line2_int, "an integer on line 2")) return;
  if (!read_optional_value(s, f, s.algae_growth_method, "an integer for algae_growth_method"))
    return;

  float unused_line21 = 0.0f;
  std::array<OptionalLine, 18> reals = {{
      {&s.wq_chla_algae_ratio, "a number for wq_chla_algae_ratio"},
      {&s.wq_algae_n_frac, "a number for wq_algae_n_frac"},
      {&s.wq_algae_p_frac, "a number for wq_algae_p_frac"},
      {&s.wq_o2_prod_rate, "a number for wq_o2_prod_rate"},
      {&s.wq_o2_resp_rate, "a number for wq_o2_resp_rate"},
      {&s.wq_o2_nh4_ox_rate, "a number for wq_o2_nh4_ox_rate"},
      {&s.wq_o2_no2_ox_rate, "a number for wq_o2_no2_ox_rate"},
      {&s.wq_algae_max_growth, "a number for wq_algae_max_growth"},
      {&s.wq_algae_resp_rate, "a number for wq_algae_resp_rate"},
      {&s.wq_par_fraction, "a number for wq_par_fraction"},
      {&s.wq_light_half_sat, "a number for wq_light_half_sat"},
      {&s.wq_n_half_sat, "a number for wq_n_half_sat"},
      {&s.wq_p_half_sat, "a number for wq_p_half_sat"},
      {&s.wq_light_ext_base, "a number for wq_light_ext_base"},
      {&s.wq_light_ext_linear, "a number for wq_light_ext_linear"},
      {&s.wq_light_ext_nonlinear, "a number for wq_light_ext_nonlinear"},
      {&s.wq_nh4_preference, "a number for wq_nh4_preference"},
      {&unused_line21, "a number on line 21"},
  }};
  read_optional_lines(s, f, reals);
  // The line of the file a value stood on (0: not read): a line without a value is passed
  // over, so a value stands on its layout line or further down.
  const auto line_of = [&](const float* value) {
    for (const OptionalLine& l : reals)
      if (l.value == value) return l.line;
    return 0;
  };

  // The preference weighs ammonium against nitrate in the algae's nitrogen uptake; above 1
  // one form's share turns negative and the uptake would create nitrogen.
  if (s.wq_nh4_preference > most(kPreferenceLine)) {
    fatal(read_error_message(f, line_of(&s.wq_nh4_preference),
                             "an ammonium preference factor of " +
                                 real_text(most(kPreferenceLine)) +
                                 " or less for wq_nh4_preference",
                             real_text(s.wq_nh4_preference)));
  }

  // The ratio of chlorophyll a to algal biomass; 0 or less takes the default.
  const real chla_least = least(kChlaRatioLine);
  const real chla_most = most(kChlaRatioLine);
  if (s.wq_chla_algae_ratio > 0.0f &&
      !(s.wq_chla_algae_ratio >= chla_least && s.wq_chla_algae_ratio <= chla_most)) {
    fatal(read_error_message(f, line_of(&s.wq_chla_algae_ratio),
                             "a ratio of chlorophyll a to algal biomass of " +
                                 real_text(chla_least) + " to " + real_text(chla_most) +
                                 " ug/mg (0 or less: 50) for wq_chla_algae_ratio",
                             real_text(s.wq_chla_algae_ratio)));
  }

  // Values with a most (wq_bounds says why): beyond it the run stops at the value's line.
  struct Most {
    const float* value;
    int line;            // its layout line, which its bounds stand under
    const char* before;  // the expected value's text before and after the most
    const char* after;
  };
  const std::array<Most, 8> mosts = {{
      {&s.wq_algae_n_frac, 5, "a nitrogen fraction of algal biomass of ",
       " or less for wq_algae_n_frac"},
      {&s.wq_algae_p_frac, 6, "a phosphorus fraction of algal biomass of ",
       " or less for wq_algae_p_frac"},
      {&s.wq_par_fraction, 13, "a photosynthetically active fraction of solar radiation of ",
       " or less for wq_par_fraction"},
      {&s.wq_o2_prod_rate, 7, "an oxygen production of at most ",
       " mg per mg of algal growth for wq_o2_prod_rate"},
      {&s.wq_o2_resp_rate, 8, "an oxygen uptake of at most ",
       " mg per mg of algae respired for wq_o2_resp_rate"},
      {&s.wq_light_ext_base, 17, "a light extinction coefficient of at most ",
       " per m for wq_light_ext_base"},
      {&s.wq_light_ext_linear, 18, "a linear algal self-shading coefficient of at most ",
       " for wq_light_ext_linear"},
      {&s.wq_light_ext_nonlinear, 19, "a non-linear algal self-shading coefficient of at most ",
       " for wq_light_ext_nonlinear"},
  }};
  // The shares first, the other values after the algal rates.
  const auto check_mosts = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const Most& m = mosts[i];
      const real top = most(m.line);
      if (!(*m.value > top)) continue;
      fatal(read_error_message(f, line_of(m.value), m.before + real_text(top) + m.after,
                               real_text(*m.value)));
    }
  };
  check_mosts(0, 3);
  // The light half-saturation; 0 or less takes the default.
  const real least_half_sat = least(kLightHalfSatLine);
  if (s.wq_light_half_sat > 0.0f && s.wq_light_half_sat < least_half_sat) {
    fatal(read_error_message(f, line_of(&s.wq_light_half_sat),
                             "a half-saturation coefficient for light of " +
                                 real_text(least_half_sat) +
                                 " kJ/(m2 min) or more (0 or less: 0.75) for wq_light_half_sat",
                             real_text(s.wq_light_half_sat)));
  }
  // The respiration of a step, at most 1 per step: per day where the algae are routed by the
  // day, per hour (24 per day) where by the hour.
  const bool hourly = algae_rates_per_hour(s);
  const real most_respiration =
      hourly ? most(kRespirationLine) : static_cast<real>(wq_bounds::kMostDailyRespiration);
  if (s.wq_algae_resp_rate > most_respiration) {
    fatal(read_error_message(f, line_of(&s.wq_algae_resp_rate),
                             "an algal respiration rate of at most " + real_text(most_respiration) +
                                 (hourly ? " per day (1 per hour of routing)" : " per day") +
                                 " for wq_algae_resp_rate",
                             real_text(s.wq_algae_resp_rate)));
  }
  // The algae of a slow reach compound their growth day after day (hour after hour with
  // hourly routing). 0 or less takes the default.
  const int growth_line = line_of(&s.wq_algae_max_growth);
  const wq_bounds::Bounds& growth = wq_bounds::kWatershed[kGrowthLine];
  if (growth_line > 0 && s.wq_algae_max_growth > 0.0f)
    check_range(s, s.wq_algae_max_growth, Place::line(f, growth_line),
                "the maximum algal growth rate at 20 degrees C (1/day; 0 or less: 2) for "
                "wq_algae_max_growth",
                {.hi = most(kGrowthLine), .basin_most = static_cast<real>(growth.measured_most)},
                "no algae grow over thirty times as fast as the fastest", growth.measured);
  check_mosts(3, mosts.size());
}

}  // namespace

bool algae_rates_per_hour(const ModelState& s) { return s.rain_runoff_route_opt == 3; }

real light_half_sat_as_kept(real in_file) { return in_file * 0.001f * 60.0f; }

real light_half_sat_in_file(real kept) {
  return static_cast<real>(static_cast<double>(kept) / 60.0 / static_cast<double>(0.001f));
}

void readwwq(ModelState& s) {
  // 1. Whatever the file gives. readbsn leaves the unit closed when the basin file names no
  // water-quality file; a named file that cannot be opened is reported, as a misspelt name
  // would otherwise pass unseen behind the defaults.
  if (s.units.is_open_for_read(kWaterQualityUnit)) {
    InputFile& f = s.units.in(kWaterQualityUnit);
    if (f.missing()) {
      std::string text = file_label(f) + ": cannot open the watershed water-quality file";
      if (!f.open_error().empty()) text += " (" + f.open_error() + ")";
      input_warning(s, text + "; the in-stream kinetics coefficients take their defaults");
    } else {
      read_lines(s, f);
    }
  }

  // 2. Defaults of the values given as 0 or less, the integer first.
  if (s.algae_growth_method <= 0) s.algae_growth_method = 2;
  struct DefaultRule {
    float* value;
    float fallback;
  };
  const std::array<DefaultRule, 17> defaults = {{
      {&s.wq_chla_algae_ratio, 50.0f},
      {&s.wq_algae_n_frac, 0.08f},
      {&s.wq_algae_p_frac, 0.015f},
      {&s.wq_o2_prod_rate, 1.6f},
      {&s.wq_o2_resp_rate, 2.0f},
      {&s.wq_o2_nh4_ox_rate, 3.5f},
      {&s.wq_o2_no2_ox_rate, 1.07f},
      {&s.wq_algae_max_growth, 2.0f},
      {&s.wq_algae_resp_rate, 0.3f},
      {&s.wq_par_fraction, 0.3f},
      {&s.wq_light_half_sat, 0.75f},
      {&s.wq_n_half_sat, 0.02f},
      {&s.wq_p_half_sat, 0.025f},
      {&s.wq_light_ext_base, 1.0f},
      {&s.wq_light_ext_linear, 0.03f},
      {&s.wq_light_ext_nonlinear, 0.054f},
      {&s.wq_nh4_preference, 0.5f},
  }};
  for (const DefaultRule& rule : defaults) {
    if (*rule.value <= 0.0f) *rule.value = rule.fallback;
  }

  // 3. Light half-saturation from kJ/(m2 min) to MJ/(m2 h); hourly routing takes the two
  // algal rates per hour.
  s.wq_light_half_sat = light_half_sat_as_kept(s.wq_light_half_sat);
  const bool hourly = algae_rates_per_hour(s);
  s.wq_algae_max_growth = rate_as_kept(s.wq_algae_max_growth, hourly);
  s.wq_algae_resp_rate = rate_as_kept(s.wq_algae_resp_rate, hourly);

  // 4.
  s.units.close(kWaterQualityUnit);
}

}  // namespace vorn
