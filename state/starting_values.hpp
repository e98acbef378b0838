#pragma once
// Helper of the starting-value routines zero0, zero1 and zero2.

namespace vorn {

// Sets every element of each array, over its whole allocated extent, to 0 (blank for text),
// so that a rerun starts from the same values whatever the counts taken since. At start-up
// the arrays are untouched zero pages: only what differs from 0 is written.
template <class... Arrays>
void clear_arrays(Arrays&... arrays) {
  (arrays.clear(), ...);
}

}  // namespace vorn
