// readgw: the groundwater file of one HRU (unit 110): aquifer storages, delay, recession and
// revap, water table and specific yield, and the aquifer's nitrate and soluble P; then the
// daily recession, delay and nitrate retention factors, and the bank revap coefficient of
// the reach numbered like the subbasin.
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>

#include "input/input_limits.hpp"
#include "input/messages.hpp"
#include "input/readers.hpp"
#include "input/readsub_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

using namespace subhru_input;

// 1 km of water, mm.
constexpr real kMostAquiferWater = 1.0e6f;

}  // namespace

real shallow_aquifer_no3(real concentration, real storage_mm) {
  return concentration * storage_mm / 100.0f;
}

real shallow_aquifer_no3_concentration(real no3_kg_ha, real storage_mm) {
  return storage_mm > 0.0f ? no3_kg_ha * 100.0f / storage_mm : 0.0f;
}

real aquifer_no3_retention(real half_life) {
  if (half_life <= 0.0f) half_life = 365.0f;
  // A half-life so short that 0.693 / half-life is no float retains nothing, as exp of
  // minus that quotient is 0 in single precision.
  real rate = 0.0f;
  return to_real(static_cast<double>(0.693f) / static_cast<double>(half_life), rate)
             ? std::exp(-rate)
             : 0.0f;
}

void keep_as_read(Array1<real>& values, integer hrus, integer h, real value) {
  if (values.extent() < hrus) values.allocate(hrus);
  if (h >= 1 && h <= values.extent()) values(h) = value;
}

integer bank_revap_hru(const ModelState& s, integer i) {
  // The HRUs of a subbasin are numbered in the order of their lines.
  return s.sub_hru_count(i) > 0 ? s.sub_first_hru(i) + s.sub_hru_count(i) - 1 : 0;
}

void readgw(ModelState& s) {
  InputFile& f = s.units.in(kGroundwaterUnit);
  const HruTarget target = hru_target(s, f);
  const integer h = target.hru;
  const integer i = target.subbasin;

  // Lines 1-9 are required.
  skip_record(f, "the title line");
  read_value(f, s.hru_shallow_aq(h), "a number for the initial shallow aquifer storage (mm)");
  const int storage_line = f.line_number();
  read_value(f, s.hru_deep_aq(h), "a number for the initial deep aquifer storage (mm)");
  const int deep_line = f.line_number();
  read_value(f, s.hru_gw_delay(h), "a number for the groundwater delay time (days)");
  const int delay_line = f.line_number();
  read_value(f, s.hru_gw_alpha(h), "a number for the baseflow recession constant (1/day)");
  const int alpha_line = f.line_number();
  read_value(f, s.hru_gwq_min(h),
             "a number for the threshold depth of the shallow aquifer for return flow (mm)");
  const int return_line = f.line_number();
  read_value(f, s.hru_revap_coef(h), "a number for the revap coefficient");
  const int revap_coef_line = f.line_number();
  read_value(f, s.hru_revap_min(h),
             "a number for the threshold depth of the shallow aquifer for revap (mm)");
  const int revap_line = f.line_number();
  read_value(f, s.hru_deep_perc_frac(h), "a number for the deep percolation fraction");
  const int deep_perc_line = f.line_number();

  // Lines 10-14 may be cut short by the end of the file; a value that cannot be read keeps
  // what it holds. Line 12 is a concentration, turned into a mass below.
  real half_life = 0.0f;  // days; 0 when not given
  OptionalLine optional_lines[] = {
      {&s.hru_gw_height(h), "a number for the initial height of the water table (m)"},
      {&s.hru_gw_spec_yield(h), "a number for the specific yield of the shallow aquifer"},
      {&s.hru_shallow_aq_no3(h),
       "a number for the nitrate concentration of the shallow aquifer (mg/l)"},
      {&s.hru_gw_solp_conc(h),
       "a number for the soluble P concentration of groundwater flow (mg/l)"},
      {&half_life, "a number for the half-life of nitrate in the shallow aquifer (days)"},
  };
  read_optional_lines(s, f, optional_lines);
  constexpr int kLayoutLines = 14;
  if (optional_lines[std::size(optional_lines) - 1].line == 0)
    warn_file_ends_early(s, f, kLayoutLines);
  const int nitrate_line = optional_lines[2].line;

  // Water and nitrate that enter the aquifer balances as read: a negative storage, depth or
  // concentration would be negative water or mass there. A negative recession constant makes
  // the baseflow grow by exp(-alpha) each day until it overflows.
  const NotNegative amounts[] = {
      {s.hru_gw_alpha(h), alpha_line, "a baseflow recession constant of 0 or more (1/day)"},
      {s.hru_shallow_aq(h), storage_line, "an initial shallow aquifer storage of 0 or more (mm)"},
      {s.hru_gwq_min(h), return_line, "a threshold depth for return flow of 0 or more (mm)"},
      {s.hru_revap_min(h), revap_line, "a threshold depth for revap of 0 or more (mm)"},
      {s.hru_shallow_aq_no3(h), nitrate_line,
       "a nitrate concentration of the shallow aquifer of 0 or more (mg/l)"},
      {s.hru_gw_solp_conc(h), optional_lines[3].line,
       "a soluble P concentration of groundwater flow of 0 or more (mg/l)"},
      // Revap below 0 would pour water from the root zone into the aquifer from nothing.
      {s.hru_revap_coef(h), revap_coef_line, "a revap coefficient of 0 or more"},
  };
  refuse_negatives(f, amounts);
  // Shares: of the day's recharge, and of the aquifer's volume that drains (the water table
  // rises by the recharge over it).
  refuse_outside_fraction(s.hru_deep_perc_frac(h), Place::line(f, deep_perc_line),
                          "the deep percolation fraction",
                          "the deep aquifer would take more recharge than there is, or give "
                          "the shallow aquifer more than it receives");
  // Revap is the share of the day's potential evapotranspiration that the aquifer (and the
  // reach's bank storage) gives up: above 1 it would evaporate more than the air takes.
  refuse_outside_fraction(s.hru_revap_coef(h), Place::line(f, revap_coef_line),
                          "the revap coefficient",
                          "the aquifer would give up more water than the day's potential "
                          "evapotranspiration");
  // The nitrate goes with the baseflow to the reaches, and beyond the bound it carried their
  // loads past the tables and single precision.
  const AtMost bounded[] = {
      {s.hru_gw_solp_conc(h), optional_lines[3].line, input_limits::kMostGroundwaterConc,
       "a soluble P concentration of groundwater flow of 100000 or less (mg/l)"},
      {s.hru_shallow_aq_no3(h), nitrate_line, input_limits::kMostGroundwaterConc,
       "a nitrate concentration of the shallow aquifer of 100000 or less (mg/l)"},
  };
  refuse_above(f, bounded);
  // Water stored in an aquifer, mm: its saturated thickness times its porosity, some metres to
  // a few hundred. The day's baseflow and revap follow the recharge and the evapotranspiration,
  // with the storage only tested against thresholds, so a larger one runs, filling the tables
  // with asterisks (and, far larger, losing the day's recharge to rounding): a warning.
  for (const auto& [value, line, what] :
       {std::tuple{s.hru_shallow_aq(h), storage_line, "the initial shallow aquifer storage (mm)"},
        std::tuple{s.hru_deep_aq(h), deep_line, "the initial deep aquifer storage (mm)"}})
    check_range(s, value, Place::line(f, line), what, {.basin_most = kMostAquiferWater}, "",
                "the water of any aquifer (1 km of water)");
  if (optional_lines[1].line > 0)
    refuse_outside_fraction(s.hru_gw_spec_yield(h), Place::line(f, optional_lines[1].line),
                            "the specific yield of the shallow aquifer (m3/m3)",
                            "it is the share of the aquifer's volume that drains");

  // Values with a default: a negative one is no value of its kind, and its default is told.
  warn_if_negative(s, f, deep_line, s.hru_deep_aq(h), "the initial deep aquifer storage (mm)",
                   "1000 is used");
  warn_if_negative(s, f, delay_line, s.hru_gw_delay(h), "the groundwater delay time (days)",
                   "1 is used");
  warn_if_negative(s, f, optional_lines[4].line, half_life, "the half-life of nitrate (days)",
                   "365 is used");
  if (s.hru_deep_aq(h) <= 0.0f) s.hru_deep_aq(h) = 1000.0f;
  if (s.hru_gw_delay(h) <= 1e-6f) s.hru_gw_delay(h) = 1.0f;
  keep_as_read(s.hru_gw_no3_half_life, s.hru_gw_no3_decay.extent(), h, half_life);

  s.hru_gw_alpha_exp(h) = std::exp(-s.hru_gw_alpha(h));
  s.hru_gw_delay_exp(h) = std::exp(-1.0f / (s.hru_gw_delay(h) + 1e-6f));

  // The concentration in the aquifer's water as a mass, once the product is known to fit.
  (void)real_product(s.hru_shallow_aq_no3(h), s.hru_shallow_aq(h), f,
                     nitrate_line > 0 ? nitrate_line : storage_line,
                     "the nitrate of the shallow aquifer (concentration x storage)");
  s.hru_shallow_aq_no3(h) = shallow_aquifer_no3(s.hru_shallow_aq_no3(h), s.hru_shallow_aq(h));
  s.hru_gw_no3_decay(h) = aquifer_no3_retention(half_life);

  // The reach of the subbasin's number keeps the revap coefficient of its last HRU line
  // (bank_revap_hru).
  s.ch_bank_revap_coef(i) = s.hru_revap_coef(h);

  s.units.close(kGroundwaterUnit);
}

}  // namespace vorn
