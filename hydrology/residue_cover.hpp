#pragma once
// The share of the ground that an HRU's surface residue leaves bare.
#include <cmath>

#include "state/model_state.hpp"

namespace vorn {

// exp(-5e-5 (residue + 0.1)) of HRU j's surface residue (kg/ha): the albedo and the soil
// evaporation both take it on the same day, and it is kept while the residue stays put.
inline real residue_bare_share(ModelState& s, integer j) {
  const real residue = s.hru_surface_residue(j);
  KeptSoilTerm* kept = j <= s.hru_residue_terms.extent() ? &s.hru_residue_terms(j).cover : nullptr;
  return kept_or_compute(kept, residue,
                         [residue] { return std::exp(-0.00005f * (residue + 0.1f)); });
}

}  // namespace vorn
