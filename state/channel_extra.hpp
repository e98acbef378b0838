#pragma once
// Reach channel and stream water-quality input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

// Steps of 0.01 m of the in-channel depth search whose Manning flows a reach keeps.
inline constexpr integer kStepFlowCount = 256;

struct ChannelInput {
  // The Manning flows of daily routing's in-channel depth search, kept per reach so that the
  // search does not take the same powers every day: rch_step_flow(n, r) is the flow at the
  // n-th 0.01 m step, for n up to rch_step_count(r), of the section whose side slope, bottom
  // width, Manning's n and slope rch_step_section(1..4, r) holds bit for bit. A change of
  // section (channel degradation, a pass rewind) empties the reach's steps. Allocated with
  // the reach arrays; a state without them computes every step.
  Array2<real> rch_step_flow;
  Array1<integer> rch_step_count;
  Array2<real> rch_step_section;
};

}  // namespace vorn
