#pragma once
// The one aggregate of all model variables. Each group holds the arrays or scalars of one
// allocation group; ModelState joins them so every variable keeps its flat name
// (s.rch_storage(j), s.max_hrus).
#include "platform/files.hpp"
#include "state/dimensions.hpp"
#include "state/record_gauge_reach.hpp"
#include "state/run_control.hpp"

namespace vorn {

struct ModelState : Dimensions, RunControl, RecordGaugeReachArrays {
  FileUnits units;

  ModelState() = default;
  ModelState(const ModelState&) = delete;
  ModelState& operator=(const ModelState&) = delete;
};

// Allocates every array of the model state from the dimension counts and gives the state
// its starting values.
void allocate_parms(ModelState& s);

// Starting values, always run back to back in this order.
void zero0(ModelState& s);
void zero1(ModelState& s);
void zero2(ModelState& s);
void zeroini(ModelState& s);

// Bytes held by the arrays of the state.
std::size_t state_bytes(const ModelState& s);

}  // namespace vorn
