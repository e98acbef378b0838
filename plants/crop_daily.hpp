#pragma once
// What the growth routines read through the set-up each pass starts with (state/plant_kept.hpp):
// the daily growth parameters of a plant from its copy, or from the database arrays in a state
// without copies; two management values that a pass without them needs not read.
#include <cstdint>

#include "state/model_state.hpp"

namespace vorn {

// Plant `plant`'s parameters as the database arrays hold them now.
CropDaily crop_daily_from_tables(const ModelState& s, integer plant);

#if defined(VORN_CHECKED)
// Stops the process when plant `plant`'s copy no longer matches the database arrays.
void check_crop_daily(const ModelState& s, integer plant);
// Stops the process: `what` of HRU j appeared after the pass's set-up found none.
[[noreturn]] void pass_setup_stale(const char* what, integer j);
#endif

// Plant `plant`'s daily parameters read from the database arrays into crop_daily_spare.
const CropDaily& read_crop_daily_spare(ModelState& s, integer plant);

// Plant `plant`'s daily parameters: its copy, or in a state without copies the database
// arrays' values.
[[gnu::always_inline]] inline const CropDaily& crop_daily(ModelState& s, integer plant) {
  // One unsigned compare for 1 <= plant <= extent: plant <= 0 wraps to above any extent.
  if (static_cast<std::uint32_t>(plant) - 1u < static_cast<std::uint32_t>(s.crop_daily.extent())) {
#if defined(VORN_CHECKED)
    check_crop_daily(s, plant);
#endif
    return s.crop_daily.data()[plant - 1];
  }
  return read_crop_daily_spare(s, plant);
}

// The target biomass of slot k of rotation year y of HRU j, kg/ha, for grow's test of a
// target above 0.01: 0 without reading the table when no slot of the pass has one.
[[gnu::always_inline]] inline real bio_target(const ModelState& s, integer y, integer k,
                                              integer j) {
#if defined(VORN_CHECKED)
  const real target = s.sched_bio_target(y, k, j);
  if (s.no_bio_target && target > 0.01f) pass_setup_stale("a target biomass", j);
  return target;
#else
  return s.no_bio_target ? 0.0f : s.sched_bio_target(y, k, j);
#endif
}

// Whether HRU j fertilises on nitrogen stress (a threshold above 0), without reading its
// threshold when no HRU of the pass does.
[[gnu::always_inline]] inline bool fertilises_on_n_stress(const ModelState& s, integer j) {
#if defined(VORN_CHECKED)
  const bool on = s.hru_auto_n_stress(j) > 0.0f;
  if (s.no_auto_n_fert && on) pass_setup_stale("a nitrogen stress threshold", j);
  return on;
#else
  return !s.no_auto_n_fert && s.hru_auto_n_stress(j) > 0.0f;
#endif
}

// The steps of grow for HRU j growing the plant `crop`, which tstr, nup and npup run for
// the current HRU's plant: grow, which has both at hand, calls them directly.
void tstr_of(ModelState& s, integer j, const CropDaily& crop);
void nup_of(ModelState& s, integer j, const CropDaily& crop);
void npup_of(ModelState& s, integer j, const CropDaily& crop);

}  // namespace vorn
