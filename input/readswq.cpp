// readswq: the stream water-quality file of a route command (unit 104): in-stream nutrient,
// algae and oxygen rate constants and the routed pesticide's parameters of the reach whose
// number the configuration reader put in sim_day. Every line is optional; a value not
// given takes its default.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "input/channel.hpp"
#include "input/messages.hpp"
#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// When a value read takes its default: never, at 0 or less (rates of the nutrient, algae
// and oxygen kinetics), or at 0.000001 or less (pesticide parameters).
enum class Floor { none, zero, pesticide };
constexpr real kPesticideFloor = 0.000001f;

struct SwqValue {
  int line;
  Array1<real> ModelState::*array;
  Floor floor;
  real fallback;
  bool per_hour;     // a rate per day, taken per hour when routing is hourly
  real least, most;  // the values a reach can have
  const char* what;
};

// Bounds of the values a reach can have. The kinetics take one explicit step of a day (an
// hour with hourly routing): a first-order rate moves rate x step of its pool in the step, and
// beyond the rates measured in streams it moves a pool many times over, making the nitrogen
// and phosphorus it passes on out of nothing.
constexpr real kNone = HUGE_VALF;
// Algae sink by some 0.15 to 1.8 m/day (m/day);
constexpr real kMostAlgaeSettling = 2.0f;
// beds release at most some hundreds of mg of P or N per m2 a day, and sewage-laden beds take
// some 10 g of oxygen per m2 a day (mg/m2/day);
constexpr real kMostBenthicSource = 1000.0f;
constexpr real kMostSedO2Demand = 10000.0f;
// organic N and P settle, ammonium is oxidised, organic N hydrolysed and organic P
// mineralised by at most some tenths of their pool a day: at 1 per day the whole pool (1/day);
constexpr real kMostDailyRate = 1.0f;
// nitrite is oxidised by 0.2 to 2 per day, CBOD decays by 0.02 to 3.4 per day, and streams
// reaerate by up to 100 per day (1/day).
constexpr real kMostNO2Oxidation = 2.0f;
constexpr real kMostCbodDecay = 3.4f;
constexpr real kMostReaeration = 100.0f;
// CBOD settles by at most some tenths of its pool a day (1/day). A negative settling rate is a
// source of CBOD in proportion to what the water holds: within half the decay rate of line 10
// the CBOD still decays at every water temperature (the decay's temperature factor is at least
// 0.65 of the settling's, at 0.1 degrees C), and does not grow day after day.
constexpr real kMostCbodSettling = 1.0f;
constexpr real kCbodSourceShareOfDecay = 0.5f;
// Generous bounds far beyond any reach, so that the pesticide balance stays within single
// precision:
// a first-order rate (1/day) of 10000 turns the water over in under 10 s;
constexpr real kMostRate = 1.0e4f;
// a velocity (m/day) of 100000 is over 1 m/s, faster than sand settles or any transfer;
constexpr real kMostVelocity = 1.0e5f;
// a partition coefficient (m3/g) of 1000 is a million times that of the most sorbed pesticide;
constexpr real kMostPartition = 1.0e3f;
// a bed concentration (mg/m3) of 1e10 is more pesticide than the bed's own solids weigh
// (about 2.6e9 mg/m3);
constexpr real kMostBedConc = 1.0e10f;
// the active bed layer that exchanges with the water is centimetres deep, never 100 m.
constexpr real kMostBedDepth = 100.0f;

// The value lines in file order; lines 1, 2 and 20 are titles.
constexpr int kPesticideTitleLine = 20;
constexpr std::array<SwqValue, 27> kValues = {{
    {3, &ModelState::ch_algae_settling, Floor::zero, 1.0f, true, -kNone, kMostAlgaeSettling,
     "a number for ch_algae_settling, the algae settling rate (m/day)"},
    {4, &ModelState::ch_benthic_p_source, Floor::zero, 0.05f, true, -kNone, kMostBenthicSource,
     "a number for ch_benthic_p_source, the benthic source rate of dissolved P (mg/m2/day)"},
    {5, &ModelState::ch_benthic_nh4_source, Floor::zero, 0.5f, true, -kNone, kMostBenthicSource,
     "a number for ch_benthic_nh4_source, the benthic source rate of NH4-N (mg/m2/day)"},
    {6, &ModelState::ch_orgn_settling, Floor::zero, 0.05f, true, -kNone, kMostDailyRate,
     "a number for ch_orgn_settling, the organic N settling rate (1/day)"},
    {7, &ModelState::ch_orgp_settling, Floor::zero, 0.05f, true, -kNone, kMostDailyRate,
     "a number for ch_orgp_settling, the organic P settling rate (1/day)"},
    {8, &ModelState::ch_swq_spare6, Floor::none, 0.0f, false, -kNone, kNone, "a number on line 8"},
    {9, &ModelState::ch_swq_spare7, Floor::none, 0.0f, false, -kNone, kNone, "a number on line 9"},
    {10, &ModelState::ch_cbod_deox_rate, Floor::zero, 1.71f, true, -kNone, kMostCbodDecay,
     "a number for ch_cbod_deox_rate, the CBOD deoxygenation rate (1/day)"},
    {11, &ModelState::ch_reaeration_rate, Floor::zero, 50.0f, true, -kNone, kMostReaeration,
     "a number for ch_reaeration_rate, the reaeration rate (1/day)"},
    {12, &ModelState::ch_cbod_settling, Floor::none, 0.0f, true, -kNone, kMostCbodSettling,
     "a number for ch_cbod_settling, the CBOD settling rate (1/day)"},
    {13, &ModelState::ch_sed_o2_demand, Floor::zero, 2.0f, true, -kNone, kMostSedO2Demand,
     "a number for ch_sed_o2_demand, the sediment oxygen demand rate (mg/m2/day)"},
    {14, &ModelState::ch_swq_spare12, Floor::none, 0.0f, false, -kNone, kNone,
     "a number on line 14"},
    {15, &ModelState::ch_swq_spare13, Floor::none, 0.0f, false, -kNone, kNone,
     "a number on line 15"},
    {16, &ModelState::ch_nh4_oxid_rate, Floor::zero, 0.55f, true, -kNone, kMostDailyRate,
     "a number for ch_nh4_oxid_rate, the NH4 to NO2 oxidation rate (1/day)"},
    {17, &ModelState::ch_no2_oxid_rate, Floor::zero, 1.1f, true, -kNone, kMostNO2Oxidation,
     "a number for ch_no2_oxid_rate, the NO2 to NO3 oxidation rate (1/day)"},
    {18, &ModelState::ch_orgn_hydrol_rate, Floor::zero, 0.21f, true, -kNone, kMostDailyRate,
     "a number for ch_orgn_hydrol_rate, the organic N hydrolysis rate (1/day)"},
    {19, &ModelState::ch_orgp_mineral_rate, Floor::zero, 0.35f, true, -kNone, kMostDailyRate,
     "a number for ch_orgp_mineral_rate, the organic P mineralisation rate (1/day)"},
    {21, &ModelState::ch_pst_react_rate, Floor::pesticide, 0.007f, false, -kNone, kMostRate,
     "a number for ch_pst_react_rate, the pesticide reaction rate in the water (1/day)"},
    {22, &ModelState::ch_pst_volat_coef, Floor::pesticide, 0.01f, false, -kNone, kMostVelocity,
     "a number for ch_pst_volat_coef, the pesticide volatilisation coefficient (m/day)"},
    {23, &ModelState::ch_pst_partition, Floor::pesticide, 0.0f, false, -kNone, kMostPartition,
     "a number for ch_pst_partition, the pesticide partition coefficient (m3/g)"},
    {24, &ModelState::ch_pst_settle_vel, Floor::pesticide, 1.0f, false, -kNone, kMostVelocity,
     "a number for ch_pst_settle_vel, the settling velocity of sorbed pesticide (m/day)"},
    {25, &ModelState::ch_pst_resusp_vel, Floor::pesticide, 0.002f, false, -kNone, kMostVelocity,
     "a number for ch_pst_resusp_vel, the pesticide resuspension velocity (m/day)"},
    {26, &ModelState::ch_pst_mix_vel, Floor::pesticide, 0.001f, false, -kNone, kMostVelocity,
     "a number for ch_pst_mix_vel, the pesticide mixing velocity (m/day)"},
    {27, &ModelState::rch_pst_bed_conc, Floor::pesticide, 0.0f, false, -kNone, kMostBedConc,
     "a number for rch_pst_bed_conc, the pesticide concentration in the bed (mg/m3)"},
    {28, &ModelState::ch_pst_bed_react_rate, Floor::pesticide, 0.05f, false, -kNone, kMostRate,
     "a number for ch_pst_bed_react_rate, the pesticide reaction rate in the bed (1/day)"},
    {29, &ModelState::ch_pst_burial_vel, Floor::pesticide, 0.002f, false, -kNone, kMostVelocity,
     "a number for ch_pst_burial_vel, the pesticide burial velocity (m/day)"},
    {30, &ModelState::ch_pst_bed_depth, Floor::pesticide, 0.03f, false, -kNone, kMostBedDepth,
     "a number for ch_pst_bed_depth, the depth of the active bed layer (m)"},
}};

// Reads what the file gives into read_values (in the order of kValues); the end of the
// file ends the reading.
void read_lines(ModelState& s, InputFile& f, std::array<real, kValues.size()>& read_values) {
  if (skip_record_status(f) != ReadStatus::ok) return;
  if (skip_record_status(f) != ReadStatus::ok) return;
  for (std::size_t i = 0; i < kValues.size(); ++i) {
    if (kValues[i].line == kPesticideTitleLine + 1 && skip_record_status(f) != ReadStatus::ok) {
      return;
    }
    if (!read_optional_value(s, f, read_values[i], kValues[i].what)) return;
  }
}

}  // namespace

bool reach_rates_per_hour(const ModelState& s) { return s.rain_runoff_route_opt >= 3; }

real rate_as_kept(real per_day, bool per_hour) { return per_hour ? per_day / 24.0f : per_day; }

real rate_per_day(real kept, bool per_hour) { return per_hour ? kept * 24.0f : kept; }

void readswq(ModelState& s) {
  // Every reading starts from the starting values (0), not from what an earlier file of the
  // same reach left: those rates may already be per hour, and must not be divided again.
  std::array<real, kValues.size()> values{};
  const InputFile* read_from = nullptr;

  // No file named leaves every value to its default; a named file that cannot be opened is
  // reported, as a misspelt name would otherwise pass unseen behind the defaults.
  if (s.units.is_open_for_read(kStreamQualityFileUnit)) {
    InputFile& f = s.units.in(kStreamQualityFileUnit);
    channel_input::check_reach_number(s, file_label(f));
    if (!f.missing()) {
      read_lines(s, f, values);
      read_from = &f;
    } else if (!f.name().empty()) {
      std::string text = file_label(f) + ": cannot open the stream water-quality file";
      if (!f.open_error().empty()) text += " (" + f.open_error() + ")";
      input_warning(
          s, text + "; the rates of reach " + std::to_string(s.sim_day) + " take their defaults");
    }
  } else {
    channel_input::check_reach_number(s, {});
  }

  const integer k = s.sim_day;
  const bool hourly = reach_rates_per_hour(s);
  // The CBOD decay rate as the reach takes it, for the least CBOD settling rate.
  real cbod_decay = 0.0f;
  for (std::size_t i = 0; i < kValues.size(); ++i)
    if (kValues[i].array == &ModelState::ch_cbod_deox_rate)
      cbod_decay = values[i] > 0.0f ? values[i] : kValues[i].fallback;
  for (std::size_t i = 0; i < kValues.size(); ++i) {
    const SwqValue& v = kValues[i];
    real value = values[i];
    // A value outside its bounds cannot be a reach's.
    if (read_from != nullptr) {
      const real least = v.array == &ModelState::ch_cbod_settling
                             ? -kCbodSourceShareOfDecay * cbod_decay
                             : v.least;
      std::string what = v.what;
      what.erase(0, std::string_view("a number for ").size());
      check_range(s, value, Place::line(*read_from, v.line), what, {.lo = least, .hi = v.most},
                  v.floor == Floor::pesticide
                      ? "the reach's pesticide balance would pass single precision"
                      : "the reach's kinetics would move its pools many times over in a step, "
                        "or grow them past single precision");
    }
    if ((v.floor == Floor::zero && value <= 0.0f) ||
        (v.floor == Floor::pesticide && value <= kPesticideFloor)) {
      value = v.fallback;
    }
    if (v.per_hour) value = rate_as_kept(value, hourly);
    (s.*v.array)(k) = value;
  }

  s.units.close(kStreamQualityFileUnit);
}

}  // namespace vorn
