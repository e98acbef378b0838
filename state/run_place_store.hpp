#pragma once
// The store of a number of the run's place (state/run_place.hpp), for the trap handler.
#include <atomic>

#include "state/run_place.hpp"

namespace vorn {

// Stores value in field where a signal handler sees it before the arithmetic that follows: a
// trapped floating-point error is no event to the language, so without the fence the compiler
// may keep the number in a register, or store only the last of a loop's values.
template <class T>
inline void place_store(T& field, T value) {
  field = value;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace vorn
