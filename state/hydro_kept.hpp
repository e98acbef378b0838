#pragma once
// Values of the HRU-day's land hydrology kept per HRU beside what they come from.

#include <array>
#include <cstdint>
#include <cstring>

#include "state/arrays.hpp"
#include "state/soil_setup_extra.hpp"

namespace vorn {

// One HRU's water-use withdrawals of the month `month` (10^4 m3 a day), selected from the
// month tables (month, HRU): in the tables the HRU's three values lie on three cache lines
// apart from the next HRU's, here on a quarter of one. The tables are filled at start-up
// (the water-use reader and its subbasin shares) and not written while the days run, so a
// selection holds until the month moves; month 0 is none yet. A rerun reads the tables again,
// so every pass starts with none (forget_kept_values).
struct KeptWaterUse {
  integer month = 0;
  real pond = 0.0f;
  real shallow = 0.0f;
  real deep = 0.0f;
};

// Slots of the evaporation depth terms below: a power of two.
inline constexpr int kEvapDepthSlotBits = 7;
inline constexpr int kEvapDepthSlots = 1 << kEvapDepthSlotBits;

// The slot of a layer bottom's depth z (mm) among the evaporation depth terms: the top bits
// of z's bits times an odd constant, so that the few depths of a basin's soils spread out.
inline int evap_depth_slot(real z) {
  std::uint32_t bits;
  std::memcpy(&bits, &z, sizeof bits);
  return static_cast<int>((bits * 0x9E3779B1u) >> (32 - kEvapDepthSlotBits));
}

struct HydroKept {
  // By HRU (sized by allocate_parms; a state without them computes every value each day):
  // the month's water-use withdrawals.
  Array1<KeptWaterUse> hru_wuse_kept{"hru_wuse_kept"};
  // By layer and HRU: exp(-24 h / percolation travel time) of the layer, keyed by the travel
  // time; by HRU: the bottom layer's exp(8.833 - 2.598 gap) of the percolation towards the
  // impervious layer, keyed by the gap (m).
  Array2<KeptSoilTerm> sol_perc_exp{"sol_perc_exp"};
  Array1<KeptSoilTerm> hru_perc_gap_exp{"hru_perc_gap_exp"};
  // etact's denominator z + exp(2.374 - 0.00713 z) of the evaporation depth curve, keyed by
  // the depth z (mm) of a layer's bottom, in the slot evap_depth_slot(z) whichever the HRU:
  // a basin's soils share a few dozen depths, whose 16 cache lines, reused every few HRUs,
  // stay in the L1 cache, where a term per layer and HRU missed it about once an HRU. Depths
  // sharing a slot take turns.
  std::array<KeptSoilTerm, kEvapDepthSlots> evap_depth_terms{};
};

}  // namespace vorn
