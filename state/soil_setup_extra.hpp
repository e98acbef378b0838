#pragma once
// Soil set-up state that no starting-value routine covers.
#include <cmath>
#include <limits>

#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

// Stages of an HRU's soil set-up recorded in hru_soil_derived (bits).
inline constexpr integer kSoilChemDerived = 1;  // concentrations turned into pools (kg/ha)
inline constexpr integer kSoilPhysDerived = 2;  // water limits, rock factor and sums derived

// A term of a daily soil routine that depends on one soil parameter only, kept with the value
// of the parameter it was computed from. The routine recomputes it whenever the parameter no
// longer has that value, so whatever changes the soil needs not refresh it; the key starts as
// NaN, which equals no value.
struct KeptSoilTerm {
  real key = std::numeric_limits<real>::quiet_NaN();
  real value = 0.0f;
};

// compute() kept in `kept` for `key`: recomputed only when the key differs from the one it was
// taken for. A null `kept` (a state sized without the kept terms) computes it every time.
template <class F>
inline real kept_or_compute(KeptSoilTerm* kept, real key, F&& compute) {
  if (kept == nullptr) return compute();
  if (!(kept->key == key)) {
    kept->key = key;
    kept->value = compute();
  }
  return kept->value;
}

// exp(x) kept with its x.
inline real kept_exp(KeptSoilTerm* kept, real x) {
  return kept_or_compute(kept, x, [x] { return std::exp(x); });
}

// The damping depths of the soil temperature that depend on the profile's bulk density only.
struct KeptDampingDepth {
  real bulk_density = std::numeric_limits<real>::quiet_NaN();  // the key, Mg/m3
  real max_depth_mm = 0.0f;                                    // maximum damping depth dp
  real log_dry_ratio = 0.0f;                                   // ln(500 mm / dp)
};

// The wind profile terms of a plant's Penman-Monteith transpiration that depend on the
// canopy height only.
struct KeptCanopyTerms {
  real height = std::numeric_limits<real>::quiet_NaN();  // the key, m
  real wind_factor = 0.0f;  // (zz / 170 cm)^0.2, the wind at zz above a canopy over 1 m
  real log_product = 0.0f;  // ln((zz - d) / zov) x ln((zz - d) / zom) of the resistance rv
};

struct SoilSetup {
  // By HRU: the set-ups that have derived the HRU's soil from the values as read (bits
  // kSoil*Derived). The soil reshaping clears it on every reading of the soil file, so a
  // set-up that turns values in place (mg/kg into kg/ha, rock % into a factor) and adds
  // to profile and basin sums runs once per reading however often it is called. Sized to
  // the HRU arrays when first used; 0 means "as read".
  Array1<integer> hru_soil_derived{"hru_soil_derived"};
  // Kept terms of the daily soil routines (sized by allocate_parms; a state without them
  // computes the terms every day). By layer and HRU: nitvol's volatilisation depth factor of
  // the depth of the layer's centre. By HRU: solt's damping depths of the profile's bulk
  // density; etpot's wind profile terms of the canopy height. By layer and HRU: swu's exp(x)
  // of the root distribution's exponent x of the layer (it holds still once the roots are
  // fully grown, and at the root tip).
  Array2<KeptSoilTerm> sol_volat_depth_term{"sol_volat_depth_term"};
  Array1<KeptDampingDepth> hru_damping_depth{"hru_damping_depth"};
  Array1<KeptCanopyTerms> hru_canopy_terms{"hru_canopy_terms"};
  Array2<KeptSoilTerm> sol_uptake_exp{"sol_uptake_exp"};
};

}  // namespace vorn
