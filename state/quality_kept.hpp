#pragma once
// Terms of the daily bacteria, runoff-quality and in-stream kinetics routines kept beside the
// values they come from. The HRUs of one subbasin share the day's weather, so a term of the
// mean air temperature is asked for with the same argument by HRU after HRU (and by reach after
// reach, where reaches take the temperature of the HRU numbered like them).
#include <bit>
#include <cstdint>

#include "state/arrays.hpp"

namespace vorn {

// f(x) kept with the bits of the x it was computed for (bits, not ==: -0 and +0 can give
// different powers, and a NaN argument must give f's own NaN). Empty until the first call.
struct KeptTerm {
  std::uint32_t key = 0;
  bool valid = false;
  real value = 0.0f;

  template <class F>
  real of(real x, F&& f) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    if (!valid || bits != key) {
      value = f(x);
      key = bits;
      valid = true;
    }
    return value;
  }
};

// The same for a term of two arguments.
struct KeptTerm2 {
  std::uint64_t key = 0;
  bool valid = false;
  real value = 0.0f;

  template <class F>
  real of(real x, real y, F&& f) {
    const std::uint64_t bits =
        (std::uint64_t{std::bit_cast<std::uint32_t>(x)} << 32) | std::bit_cast<std::uint32_t>(y);
    if (!valid || bits != key) {
      value = f(x, y);
      key = bits;
      valid = true;
    }
    return value;
  }
};

struct QualityKept {
  // subwq: oxygen saturation of the runoff (mg/L) at a mean air temperature.
  KeptTerm runoff_o2_saturation;
  // bacteria: the die-off rates' temperature factor of (temperature coefficient, mean air
  // temperature), and exp(-rate) of each pool's die-off: foliage, solution and sorbed, the
  // persistent and the less persistent bacteria.
  KeptTerm2 bact_temp_factor;
  KeptTerm bact_survival[6];
  // watqual and rtbact: coef^(T - 20) of each temperature coefficient of the reach kinetics,
  // and of the reach bacteria's, kept with (coef, T - 20).
  KeptTerm2 reach_theta[5];
  KeptTerm2 reach_bact_theta;
  // watqual: oxygen saturation (mg/L) at a water temperature.
  KeptTerm reach_o2_saturation;
};

}  // namespace vorn
