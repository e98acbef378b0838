#pragma once
// The temperature factor of nitrification and volatilisation, and the coldest soil temperature
// at which it reaches the 0.001 below which a layer is left alone.
#include <bit>
#include <cstdint>

#include "state/arrays.hpp"

namespace vorn {

// Temperature factor of a layer at temp_c deg C, 0.41 per 10 deg C above 5 deg C.
constexpr real nitrify_temp_factor(real temp_c) { return 0.41f * (temp_c - 5.0f) / 10.0f; }

namespace detail {

// Each step of the factor rounds a value that grows with temp_c, so the factor never falls as
// the temperature rises: the floats whose factor is below 0.001 are exactly those below the
// first one whose factor is not. Found by halving between 5 deg C (factor 0) and 6 (0.041).
constexpr real first_nitrifying_temp() {
  std::uint32_t below = std::bit_cast<std::uint32_t>(5.0f);
  std::uint32_t from = std::bit_cast<std::uint32_t>(6.0f);
  while (from - below > 1) {
    const std::uint32_t mid = below + (from - below) / 2;
    if (nitrify_temp_factor(std::bit_cast<real>(mid)) < 0.001f)
      below = mid;
    else
      from = mid;
  }
  return std::bit_cast<real>(from);
}

}  // namespace detail

// The coldest temperature (deg C) with a factor of at least 0.001, about 5.0244: a layer colder
// than it neither nitrifies nor volatilises. Comparing the temperature with it spares the
// factor of every layer that is left alone.
inline constexpr real kNitrifyMinTemp = detail::first_nitrifying_temp();
static_assert(nitrify_temp_factor(kNitrifyMinTemp) >= 0.001f);
static_assert(nitrify_temp_factor(
                  std::bit_cast<real>(std::bit_cast<std::uint32_t>(kNitrifyMinTemp) - 1)) < 0.001f);

}  // namespace vorn
