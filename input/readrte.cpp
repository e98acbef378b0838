// readrte: the reach channel file of a route command (unit 103): main-channel geometry and
// channel parameters of the reach whose number the configuration reader put in sim_day.
#include <string>
#include <string_view>

#include "input/channel.hpp"
#include "input/messages.hpp"
#include "input/origins.hpp"
#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace channel_input {

void check_reach_number(const ModelState& s, std::string_view file_name) {
  const integer reach = s.sim_day;
  const integer limit = s.max_subbasins < s.max_reaches ? s.max_subbasins : s.max_reaches;
  if (reach >= 1 && reach <= limit) return;
  std::string message(file_name.empty() ? std::string_view("route command") : file_name);
  message += ": reach number " + std::to_string(reach) + " lies outside 1 to " +
             std::to_string(limit) + ", the reach numbers the configuration has room for (" +
             std::to_string(s.max_subbasins) + " by subbasin, " + std::to_string(s.max_reaches) +
             " by route command); a reach is numbered like the subbasin whose main channel it is";
  fatal(message);
}

}  // namespace channel_input

namespace {

// Bounds of the main channel's section, far beyond any river's, within which Manning's flow,
// the travel times and the routing's section areas stay inside single precision: the widest
// rivers in flood span some tens of km and the deepest channels are some 200 m deep (m); a
// channel narrower or shallower than 1 mm is no channel. The longest river, the Nile, runs
// 6650 km, and a channel shorter than 1 m, the length a length of 0 takes, is no reach (km).
constexpr real kNarrowestChannel = 0.001f;
constexpr real kWidestChannel = 1.0e5f;
constexpr real kShallowestChannel = 0.001f;
constexpr real kDeepestChannel = 1000.0f;
constexpr real kShortestChannel = 0.001f;
constexpr real kLongestChannel = 10000.0f;

}  // namespace

void readrte(ModelState& s) {
  InputFile& f = s.units.in(kReachFileUnit);
  channel_input::check_reach_number(s, file_label(f));
  const integer k = s.sim_day;

  // The title, then the required lines.
  skip_record(f, "the title line");
  read_value(f, s.ch_width(2, k),
             "a number for ch_width, the bankfull width of the main channel (m)");
  const int width_line = f.line_number();
  read_value(f, s.ch_depth(k), "a number for ch_depth, the bankfull depth of the main channel (m)");
  const int depth_line = f.line_number();
  read_value(f, s.ch_slope(2, k), "a number for ch_slope, the main channel slope (m/m)");
  const int slope_line = f.line_number();
  read_value(f, s.ch_length(k), "a number for ch_length, the main channel length (km)");
  const int length_line = f.line_number();
  read_value(f, s.ch_manning_n(2, k), "a number for ch_manning_n, Manning's n of the main channel");
  const int manning_line = f.line_number();
  read_value(f, s.ch_hyd_cond(2, k),
             "a number for ch_hyd_cond, the hydraulic conductivity of the channel bed (mm/h)");
  // A negative conductivity would make the transmission losses add water to the reach.
  const NotNegative conductivity[] = {
      {s.ch_hyd_cond(2, k), f.line_number(),
       "a hydraulic conductivity of the channel bed of 0 or more (mm/h)"}};
  refuse_negatives(f, conductivity);
  read_value(f, s.ch_erodibility(k), "a number for ch_erodibility, the channel erodibility factor");
  const int erodibility_line = f.line_number();
  // Where the values that the travel-time set-up checks stand.
  note_read(s, ReachValue::width, k, f, width_line);
  note_read(s, ReachValue::depth, k, f, depth_line);
  note_read(s, ReachValue::slope, k, f, slope_line);
  note_read(s, ReachValue::length, k, f, length_line);
  note_read(s, ReachValue::manning_n, k, f, manning_line);
  // Without width or depth there is no section; the travel times would be 0/0.
  const std::string reach = " of reach " + std::to_string(k);
  check_range(s, s.ch_width(2, k), Place::line(f, width_line),
              "the bankfull width of the main channel (m)" + reach,
              {.lo = kNarrowestChannel, .hi = kWidestChannel},
              "its section would carry no flow, or a flow beyond single precision");
  check_range(s, s.ch_depth(k), Place::line(f, depth_line),
              "the bankfull depth of the main channel (m)" + reach,
              {.lo = kShallowestChannel, .hi = kDeepestChannel},
              "its section would carry no flow, or a flow beyond single precision");
  if (s.ch_length(k) > 0.0f &&
      !(s.ch_length(k) >= kShortestChannel && s.ch_length(k) <= kLongestChannel))
    fatal(read_error_message(f, length_line,
                             "a main channel length of " + real_text(kShortestChannel) + " to " +
                                 real_text(kLongestChannel) + " km (0 or less: 0.001)",
                             real_text(s.ch_length(k))));

  // The optional tail: the end of the file ends it; a value not read keeps what it holds.
  const bool cover_there =
      read_optional_value(s, f, s.ch_cover(k), "a number for ch_cover, the channel cover factor");
  // Both factors scale the channel's erosion: below 0 the reach would lose sediment to an
  // eroding bed, and its bed would rise on the days it cuts down.
  const NotNegative erosion_factors[] = {
      {s.ch_erodibility(k), erodibility_line, "a channel erodibility factor from 0 to 1"},
      {s.ch_cover(k), cover_there ? f.line_number() : 0, "a channel cover factor from 0 to 1"}};
  refuse_negatives(f, erosion_factors);
  // Above 1 the channel would give the water more sediment than its transport capacity
  // leaves room for, and cut its bed faster than the flow's own shear allows.
  for (const NotNegative& factor : erosion_factors) {
    if (factor.line == 0 || !(factor.value > 1.0f)) continue;
    fatal(read_error_message(f, factor.line, factor.what, real_text(factor.value)));
  }
  const bool whole =
      cover_there &&
      read_optional_value(s, f, s.ch_width_depth_ratio(k),
                          "a number for ch_width_depth_ratio, the bankfull width/depth ratio") &&
      read_optional_value(
          s, f, s.ch_bank_alpha(k),
          "a number for ch_bank_alpha, the bank storage recession constant (1/day)") &&
      read_optional_value(s, f, s.ch_no_outflow(k),
                          "an integer for ch_no_outflow, the no-outflow switch");
  constexpr int kLayoutLines = 12;
  if (!whole) warn_file_ends_early(s, f, kLayoutLines);

  // Defaults of the values given as 0 or less; a negative one is no value of its kind,
  // and its default is told.
  warn_if_negative(s, f, slope_line, s.ch_slope(2, k), "the main channel slope", "0.0001 is used");
  warn_if_negative(s, f, manning_line, s.ch_manning_n(2, k), "Manning's n of the main channel",
                   "0.014 is used");
  warn_if_negative(s, f, length_line, s.ch_length(k), "the main channel length (km)",
                   "0.001 is used");
  if (s.ch_slope(2, k) <= 0.0f) s.ch_slope(2, k) = 0.0001f;
  if (s.ch_manning_n(2, k) <= 0.0f) s.ch_manning_n(2, k) = 0.014f;
  if (s.ch_length(k) <= 0.0f) s.ch_length(k) = 0.001f;
  if (s.ch_width_depth_ratio(k) <= 0.0f) s.ch_width_depth_ratio(k) = 3.5f;

  // The channel as read: the limit of degradation and what each pass starts from.
  s.ch_depth_init(k) = s.ch_depth(k);
  s.ch_length_init(k) = s.ch_length(k);
  s.ch_slope_init(k) = s.ch_slope(2, k);
  s.ch_width_init(k) = s.ch_width(2, k);

  s.units.close(kReachFileUnit);
}

}  // namespace vorn
