#pragma once
// Main-channel hydraulics of a reach: flow by Manning's equation and the table of channel
// geometry and travel times that routing reads; and the pieces the reach readers share.
#include <string_view>

#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

// Flow through a channel section by Manning's equation, m3/s: cross-section area (m2),
// hydraulic radius (m), Manning's roughness n and slope (m/m). With an area of 1 it is the
// mean flow velocity, m/s. The radius is raised to 0.6666, the model's value of 2/3.
real qman(real area, real radius, real manning_n, real slope);

// Side slope ch_side_slope(k) and column k of ch_geom_table of reach k: the trapezoidal
// main channel, and its flow, velocity, wave celerity and travel time at bankfull depth
// and at a tenth of it. Stops the run when k lies outside the reach tables or the channel
// has no width, depth, roughness or slope to compute them from.
void ttcoef(ModelState& s, integer k);

// Shared by the reach channel and stream water-quality readers.
namespace channel_input {

// Stops the run, naming the reader's file, unless the reach number in sim_day lies within
// the tables it indexes: those sized by max_subbasins as well as those sized by max_reaches.
void check_reach_number(const ModelState& s, std::string_view file_name);

}  // namespace channel_input

}  // namespace vorn
