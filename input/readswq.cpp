// readswq: the stream water-quality file of a route command (unit 104): in-stream nutrient,
// algae and oxygen rate constants and the routed pesticide's parameters of the reach whose
// number the configuration reader put in sim_day. Every line is optional; a value not
// given takes its default.
#include <array>
#include <string>
#include <string_view>

#include "input/channel.hpp"
#include "input/messages.hpp"
#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "input/water_quality_bounds.hpp"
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
  bool per_hour;  // a rate per day, taken per hour when routing is hourly
  const char* what;
};

// The value lines in file order; lines 1, 2 and 20 are titles. Their bounds stand in
// wq_bounds::kStream by line.
constexpr int kPesticideTitleLine = 20;
constexpr int kCbodDecayLine = 10;
constexpr int kCbodSettlingLine = 12;
constexpr std::array<SwqValue, 27> kValues = {{
    {3, &ModelState::ch_algae_settling, Floor::zero, 1.0f, true,
     "a number for ch_algae_settling, the algae settling rate (m/day)"},
    {4, &ModelState::ch_benthic_p_source, Floor::zero, 0.05f, true,
     "a number for ch_benthic_p_source, the benthic source rate of dissolved P (mg/m2/day)"},
    {5, &ModelState::ch_benthic_nh4_source, Floor::zero, 0.5f, true,
     "a number for ch_benthic_nh4_source, the benthic source rate of NH4-N (mg/m2/day)"},
    {6, &ModelState::ch_orgn_settling, Floor::zero, 0.05f, true,
     "a number for ch_orgn_settling, the organic N settling rate (1/day)"},
    {7, &ModelState::ch_orgp_settling, Floor::zero, 0.05f, true,
     "a number for ch_orgp_settling, the organic P settling rate (1/day)"},
    {8, &ModelState::ch_swq_spare6, Floor::none, 0.0f, false, "a number on line 8"},
    {9, &ModelState::ch_swq_spare7, Floor::none, 0.0f, false, "a number on line 9"},
    {kCbodDecayLine, &ModelState::ch_cbod_deox_rate, Floor::zero, 1.71f, true,
     "a number for ch_cbod_deox_rate, the CBOD deoxygenation rate (1/day)"},
    {11, &ModelState::ch_reaeration_rate, Floor::zero, 50.0f, true,
     "a number for ch_reaeration_rate, the reaeration rate (1/day)"},
    {kCbodSettlingLine, &ModelState::ch_cbod_settling, Floor::none, 0.0f, true,
     "a number for ch_cbod_settling, the CBOD settling rate (1/day)"},
    {13, &ModelState::ch_sed_o2_demand, Floor::zero, 2.0f, true,
     "a number for ch_sed_o2_demand, the sediment oxygen demand rate (mg/m2/day)"},
    {14, &ModelState::ch_swq_spare12, Floor::none, 0.0f, false, "a number on line 14"},
    {15, &ModelState::ch_swq_spare13, Floor::none, 0.0f, false, "a number on line 15"},
    {16, &ModelState::ch_nh4_oxid_rate, Floor::zero, 0.55f, true,
     "a number for ch_nh4_oxid_rate, the NH4 to NO2 oxidation rate (1/day)"},
    {17, &ModelState::ch_no2_oxid_rate, Floor::zero, 1.1f, true,
     "a number for ch_no2_oxid_rate, the NO2 to NO3 oxidation rate (1/day)"},
    {18, &ModelState::ch_orgn_hydrol_rate, Floor::zero, 0.21f, true,
     "a number for ch_orgn_hydrol_rate, the organic N hydrolysis rate (1/day)"},
    {19, &ModelState::ch_orgp_mineral_rate, Floor::zero, 0.35f, true,
     "a number for ch_orgp_mineral_rate, the organic P mineralisation rate (1/day)"},
    {21, &ModelState::ch_pst_react_rate, Floor::pesticide, 0.007f, false,
     "a number for ch_pst_react_rate, the pesticide reaction rate in the water (1/day)"},
    {22, &ModelState::ch_pst_volat_coef, Floor::pesticide, 0.01f, false,
     "a number for ch_pst_volat_coef, the pesticide volatilisation coefficient (m/day)"},
    {23, &ModelState::ch_pst_partition, Floor::pesticide, 0.0f, false,
     "a number for ch_pst_partition, the pesticide partition coefficient (m3/g)"},
    {24, &ModelState::ch_pst_settle_vel, Floor::pesticide, 1.0f, false,
     "a number for ch_pst_settle_vel, the settling velocity of sorbed pesticide (m/day)"},
    {25, &ModelState::ch_pst_resusp_vel, Floor::pesticide, 0.002f, false,
     "a number for ch_pst_resusp_vel, the pesticide resuspension velocity (m/day)"},
    {26, &ModelState::ch_pst_mix_vel, Floor::pesticide, 0.001f, false,
     "a number for ch_pst_mix_vel, the pesticide mixing velocity (m/day)"},
    {27, &ModelState::rch_pst_bed_conc, Floor::pesticide, 0.0f, false,
     "a number for rch_pst_bed_conc, the pesticide concentration in the bed (mg/m3)"},
    {28, &ModelState::ch_pst_bed_react_rate, Floor::pesticide, 0.05f, false,
     "a number for ch_pst_bed_react_rate, the pesticide reaction rate in the bed (1/day)"},
    {29, &ModelState::ch_pst_burial_vel, Floor::pesticide, 0.002f, false,
     "a number for ch_pst_burial_vel, the pesticide burial velocity (m/day)"},
    {30, &ModelState::ch_pst_bed_depth, Floor::pesticide, 0.03f, false,
     "a number for ch_pst_bed_depth, the depth of the active bed layer (m)"},
}};

bool takes_default(const SwqValue& v, real value) {
  return (v.floor == Floor::zero && value <= 0.0f) ||
         (v.floor == Floor::pesticide && value <= kPesticideFloor);
}

// Why a value beyond its stop bounds cannot be taken as given.
std::string_view harm_beyond(const SwqValue& v, real value) {
  namespace b = wq_bounds;
  if (v.floor == Floor::pesticide)
    return "the reach's pesticide balance would pass single precision";
  if (v.line == kCbodSettlingLine && value < static_cast<real>(b::kStream[kCbodSettlingLine].least))
    return "a source of CBOD of more than 1 per day would more than double the CBOD every day, "
           "without end";
  const double most = b::kStream[static_cast<std::size_t>(v.line)].most;
  if (most == b::kMostVelocity)
    return "the kinetics hold a velocity at 100000 m per step, and would not take it as given";
  if (most == b::kMostBedFlux)
    return "the kinetics hold a flux to or from the bed at 1000000 mg/m2 per step, and would "
           "not take it as given";
  return "the kinetics hold a rate at 10000 per step, and would not take it as given";
}

// The value of layout line `line` among the values in the order of kValues.
std::size_t index_of_line(int line) {
  for (std::size_t i = 0; i < kValues.size(); ++i)
    if (kValues[i].line == line) return i;
  return 0;
}

// What the file gives: the values in the order of kValues, and the line of the file each
// stood on (0: not read). A line without a value is passed over, so a value stands on its
// layout line or further down.
struct ReadValues {
  std::array<real, kValues.size()> values{};
  std::array<int, kValues.size()> lines{};
};

// A negative CBOD settling rate is a source of CBOD in proportion to what the water holds;
// where it outweighs the decay (at 20 degrees C) the CBOD grows along the reach instead of
// decaying. Streams with CBOD-releasing beds do so, so the rates are kept, and told.
void warn_growing_cbod(ModelState& s, const InputFile& f, const ReadValues& read) {
  const std::size_t decay_at = index_of_line(kCbodDecayLine);
  const std::size_t settling_at = index_of_line(kCbodSettlingLine);
  const real decay = read.values[decay_at];
  const real settling = read.values[settling_at];
  if (!(settling + decay < 0.0f)) return;
  input_warning(s, file_label(f) + " lines " + std::to_string(read.lines[decay_at]) + " and " +
                       std::to_string(read.lines[settling_at]) + ": the CBOD settling rate " +
                       real_text(settling) + " is a source of CBOD that outweighs its decay rate " +
                       real_text(decay) +
                       " (1/day), so the CBOD grows along the reach; they are used as given");
}

// Reads what the file gives into `read`; the end of the file ends the reading.
void read_lines(ModelState& s, InputFile& f, ReadValues& read) {
  if (skip_record_status(f) != ReadStatus::ok) return;
  if (skip_record_status(f) != ReadStatus::ok) return;
  for (std::size_t i = 0; i < kValues.size(); ++i) {
    if (kValues[i].line == kPesticideTitleLine + 1 && skip_record_status(f) != ReadStatus::ok) {
      return;
    }
    if (!read_optional_value(s, f, read.values[i], kValues[i].what)) return;
    read.lines[i] = f.line_number();
  }
}

}  // namespace

bool reach_rates_per_hour(const ModelState& s) { return s.rain_runoff_route_opt >= 3; }

real rate_as_kept(real per_day, bool per_hour) { return per_hour ? per_day / 24.0f : per_day; }

real rate_per_day(real kept, bool per_hour) { return per_hour ? kept * 24.0f : kept; }

void readswq(ModelState& s) {
  // Every reading starts from the starting values (0), not from what an earlier file of the
  // same reach left: those rates may already be per hour, and must not be divided again.
  ReadValues read;
  std::array<real, kValues.size()>& values = read.values;
  const InputFile* read_from = nullptr;

  // No file named leaves every value to its default; a named file that cannot be opened is
  // reported, as a misspelt name would otherwise pass unseen behind the defaults.
  if (s.units.is_open_for_read(kStreamQualityFileUnit)) {
    InputFile& f = s.units.in(kStreamQualityFileUnit);
    channel_input::check_reach_number(s, file_label(f));
    if (!f.missing()) {
      read_lines(s, f, read);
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
  for (std::size_t i = 0; i < kValues.size(); ++i) {
    const SwqValue& v = kValues[i];
    real value = values[i];
    if (takes_default(v, value)) {
      value = v.fallback;
    } else if (read_from != nullptr) {
      const wq_bounds::Bounds& b = wq_bounds::kStream[static_cast<std::size_t>(v.line)];
      std::string what = v.what;
      what.erase(0, std::string_view("a number for ").size());
      // A value with a default is positive here: at least the least positive float, as the
      // run reads a denormal as 0.
      const double lo = v.floor == Floor::none ? b.least : -wq_bounds::kNone;
      check_range(s, value, Place::line(*read_from, read.lines[i]), what,
                  {.lo = static_cast<real>(lo),
                   .hi = static_cast<real>(b.most),
                   .basin_most = static_cast<real>(b.measured_most)},
                  harm_beyond(v, value), b.measured);
    }
    values[i] = value;
  }
  if (read_from != nullptr) warn_growing_cbod(s, *read_from, read);
  for (std::size_t i = 0; i < kValues.size(); ++i) {
    const SwqValue& v = kValues[i];
    (s.*v.array)(k) = v.per_hour ? rate_as_kept(values[i], hourly) : values[i];
  }

  s.units.close(kStreamQualityFileUnit);
}

}  // namespace vorn
