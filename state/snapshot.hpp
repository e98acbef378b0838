#pragma once
// Snapshot of the starting state before several passes, and its restore between them.
#include <cstring>

#include "state/model_state.hpp"

namespace vorn {

// Takes the snapshot: the state that every pass must start from, after all input is read and
// the headings are written, and before the first of several passes. Allocates the copies
// (a run of one pass never holds them); a second take allocates and copies them again.
void storeinitial(ModelState& s);

// Puts back the snapshot entries of one restore group (1 to 13); rewind_init restores the
// groups among its other resets, each at its place:
//   1 the basin starting sums of the balance checks   2 the calendar year and the 30-day slot
//   3 the five weather source codes                   4 the weather-generator statistics
//   5 the random-cycle count                          6 snow, plants, schedule and soil
//   7 aquifers, water table and tile lag              8 potholes   9 ponds   10 wetlands
//   11 reach bed and water temperature                12 reservoirs
//   13 the unit-hydrograph carry-over
// Stops the run as an internal error when no snapshot has been taken.
void restore_snapshot(ModelState& s, int group);

// Calls f(group, state array, snapshot copy) for every array pair of the snapshot, in the
// order of the take.
template <class F>
void visit_snapshot_pairs(ModelState& s, F&& f) {
#define VORN_SNAPSHOT_PAIR(group, state, copy) f(group, s.state, s.copy);
#include "state/snapshot_pairs.def"
#undef VORN_SNAPSHOT_PAIR
}

}  // namespace vorn
