#pragma once
// What the daily and the hourly sediment routing of a reach share: one transport step of
// the sediment in the water by the stream-power capacity, and the channel cutting down on
// days of large flow.
#include "state/model_state.hpp"

namespace vorn {

// What one transport step leaves: sediment stored in the reach and sediment leaving it, t.
struct SedimentStep {
  real stored = 0;
  real out = 0;
};

// Whether a step can move sediment: water leaves, it has depth, and there is more than
// 0.01 m3 of it. Otherwise the step's entering sediment settles in the reach with what it
// held.
inline bool sediment_moves(real outflow, real depth, real volume) {
  return outflow > 0.0f && depth > 0.0f && volume > 0.01f;
}

// One step over a volume O + S of water (m3) that carries the entering sediment E and the
// stored sediment B (t), at a mean flow rate Q (m3/s) through a flow area A (m2); a barely wet
// channel (`slow`) moves sediment as at 1 cm/s. The caller has checked sediment_moves.
SedimentStep transport_step(ModelState& s, integer reach, real outflow, real storage,
                            real flow_rate, real flow_area, bool slow, real sed_in,
                            real sed_stored);

// The channel cuts down on a day whose volume passes 1400000 m3, by the day's flow depth,
// until it has deepened by the fall of the reach (only with channel degradation on).
void channel_downcut(ModelState& s, integer reach, real volume, real depth);

}  // namespace vorn
