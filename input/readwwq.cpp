// readwwq: the watershed water-quality file (unit 101, opened by readbsn): coefficients of
// the in-stream algae, nutrient and oxygen kinetics. Every record is optional; what the
// file does not give takes its default.
#include <array>
#include <string>
#include <string_view>

#include "input/messages.hpp"
#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// The fastest algae's maximum growth rate at 20 degrees C (1/day).
constexpr float kMostAlgalGrowth = 3.0f;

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

  // The preference weighs ammonium against nitrate in the algae's nitrogen uptake; above 1
  // one form's share turns negative and the uptake would create nitrogen.
  if (s.wq_nh4_preference > 1.0f) {
    int line = 0;
    for (const OptionalLine& l : reals)
      if (l.value == &s.wq_nh4_preference) line = l.line;
    fatal(read_error_message(f, line,
                             "an ammonium preference factor of 1 or less for wq_nh4_preference",
                             real_text(s.wq_nh4_preference)));
  }

  // Chlorophyll a makes up some 0.3 to 5 % of the algae's dry mass (3 to 50 ug per mg); the
  // calibration may take the ratio down to 0.001, and 1000 is as much chlorophyll as algae.
  // The inflow's algal biomass is its chlorophyll divided by the ratio, which a ratio of 1e-20
  // would carry beyond single precision. 0 or less takes the default.
  if (s.wq_chla_algae_ratio > 0.0f &&
      !(s.wq_chla_algae_ratio >= 0.001f && s.wq_chla_algae_ratio <= 1000.0f)) {
    int line = 0;
    for (const OptionalLine& l : reals)
      if (l.value == &s.wq_chla_algae_ratio) line = l.line;
    fatal(read_error_message(f, line,
                             "a ratio of chlorophyll a to algal biomass of 0.001 to 1000 ug/mg "
                             "(0 or less: 50) for wq_chla_algae_ratio",
                             real_text(s.wq_chla_algae_ratio)));
  }

  // Shares of the algal biomass and of the solar radiation: above 1 the algae would give off
  // more N or P than their mass, or grow on more light than the sun gives.
  struct Share {
    const float* value;
    const char* what;
  };
  const std::array<Share, 3> shares = {{
      {&s.wq_algae_n_frac, "a nitrogen fraction of algal biomass of 1 or less for wq_algae_n_frac"},
      {&s.wq_algae_p_frac,
       "a phosphorus fraction of algal biomass of 1 or less for wq_algae_p_frac"},
      {&s.wq_par_fraction,
       "a photosynthetically active fraction of solar radiation of 1 or less for "
       "wq_par_fraction"},
  }};
  for (const Share& share : shares) {
    if (!(*share.value > 1.0f)) continue;
    int line = 0;
    for (const OptionalLine& l : reals)
      if (l.value == share.value) line = l.line;
    fatal(read_error_message(f, line, share.what, real_text(*share.value)));
  }
  // The kinetics respire rate x step of the algae in one step (a day, or an hour with hourly
  // routing): above 1 per step they would respire more algae than there is, and give the
  // water more nitrogen, phosphorus and oxygen demand than the algae held.
  const bool hourly = algae_rates_per_hour(s);
  if (s.wq_algae_resp_rate > (hourly ? 24.0f : 1.0f)) {
    int line = 0;
    for (const OptionalLine& l : reals)
      if (l.value == &s.wq_algae_resp_rate) line = l.line;
    fatal(read_error_message(f, line,
                             hourly ? "an algal respiration rate of at most 24 per day (1 per "
                                      "hour of routing) for wq_algae_resp_rate"
                                    : "an algal respiration rate of at most 1 per day for "
                                      "wq_algae_resp_rate",
                             real_text(s.wq_algae_resp_rate)));
  }
  // The algae of a slow reach compound their growth day after day (hour after hour with
  // hourly routing): the fastest algae grow by about 3 per day at 20 degrees C, and a faster
  // rate lets the growth of a summer outrun any water's algae and pass single precision. 0 or
  // less takes the default.
  int growth_line = 0;
  for (const OptionalLine& l : reals)
    if (l.value == &s.wq_algae_max_growth) growth_line = l.line;
  if (growth_line > 0)
    check_range(s, s.wq_algae_max_growth, Place::line(f, growth_line),
                "the maximum algal growth rate at 20 degrees C (1/day; 0 or less: 2) for "
                "wq_algae_max_growth",
                {.hi = kMostAlgalGrowth},
                "the algae of a slow reach would outgrow any water's, and single precision");
  // Generous bounds far beyond any water, so that the kinetics stay within single precision:
  // photosynthesis and respiration give off or take about 1.4 to 2.3 mg of oxygen per mg of
  // algae; the murkiest water puts out the light within centimetres (extinction of some 100
  // per m), and the algal self-shading coefficients are hundredths.
  struct Most {
    const float* value;
    float most;
    const char* what;
  };
  const std::array<Most, 5> bounds = {{
      {&s.wq_o2_prod_rate, 100.0f,
       "an oxygen production of at most 100 mg per mg of algal growth for wq_o2_prod_rate"},
      {&s.wq_o2_resp_rate, 100.0f,
       "an oxygen uptake of at most 100 mg per mg of algae respired for wq_o2_resp_rate"},
      {&s.wq_light_ext_base, 1000.0f,
       "a light extinction coefficient of at most 1000 per m for wq_light_ext_base"},
      {&s.wq_light_ext_linear, 1000.0f,
       "a linear algal self-shading coefficient of at most 1000 for wq_light_ext_linear"},
      {&s.wq_light_ext_nonlinear, 1000.0f,
       "a non-linear algal self-shading coefficient of at most 1000 for "
       "wq_light_ext_nonlinear"},
  }};
  for (const Most& b : bounds) {
    if (!(*b.value > b.most)) continue;
    int line = 0;
    for (const OptionalLine& l : reals)
      if (l.value == b.value) line = l.line;
    fatal(read_error_message(f, line, b.what, real_text(*b.value)));
  }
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
