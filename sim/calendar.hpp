#pragma once
// The calendar of the simulated years.
#include "state/arrays.hpp"

namespace vorn {

// Gregorian leap years: every fourth year, except the century years that 400 does not
// divide (1900 and 2100 have 365 days, 2000 has 366).
constexpr bool leap_year(integer year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace vorn
