/*
 * Words the stop messages and throws them as FatalError, all through fatal, which escapes NUL
 * bytes; the checked operations test their result in double before forming it in single precision.
 */
#include "platform/fatal.hpp"

#include <cfloat>
#include <cmath>

namespace vorn {

void fatal(const std::string& message) { throw FatalError(escape_nul(message)); }

std::string escape_nul(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\0')
      out += "\\0";
    else
      out += c;
  }
  return out;
}

void fatal_outside_range(std::string_view where, std::string_view what, std::int32_t n,
                         std::int32_t limit, std::string_view bound) {
  fatal(std::string(where) + ": " + std::string(what) + " " + std::to_string(n) +
        " is outside 1 to " + std::to_string(limit) + ", " + std::string(bound));
}

void fatal_beyond_single_precision(const std::string& what) {
  fatal(what + " is beyond the range of single precision");
}

void fatal_divides_by_zero(const std::string& what) { fatal(what + " divides by 0"); }

namespace {

void require_in_range(double exact, const std::string& what) {
  if (!fits_single_precision(exact)) fatal_beyond_single_precision(what);
}

}  // namespace

float checked_mul(float a, float b, const std::string& what) {
  // 2e20 times 2e20 is 4e40, which a double holds but a float (up to about 3.4e38) does not, so
  // the run stops before the float product is formed.
  require_in_range(static_cast<double>(a) * static_cast<double>(b), what);
  return a * b;
}

float checked_add(float a, float b, const std::string& what) {
  require_in_range(static_cast<double>(a) + static_cast<double>(b), what);
  return a + b;
}

float checked_div(float a, float b, const std::string& what) {
  // Tested before the range, so that 1 / 0 and 0 / 0 are reported as divisions by 0; a b of -0
  // counts too.
  if (b == 0.0f) fatal_divides_by_zero(what);
  require_in_range(static_cast<double>(a) / static_cast<double>(b), what);
  return a / b;
}

}  // namespace vorn
