#pragma once
// Fatal errors of the run: an input the model cannot use, a failed allocation, an
// impossible request. Only main catches FatalError; it prints the message, flushes
// every open output file and exits with a non-zero status.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <string_view>

namespace vorn {

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

// The message shows a NUL byte (from a name read from a file) as \0, so that the line
// printed is not cut short at it.
[[noreturn]] void fatal(const std::string& message);

// text with every NUL byte written as the two characters \0.
std::string escape_nul(std::string_view text);

// The stop for a number n outside 1 to limit:
// "<where>: <what> <n> is outside 1 to <limit>, <bound>", bound saying what the limit is.
[[noreturn]] void fatal_outside_range(std::string_view where, std::string_view what, std::int32_t n,
                                      std::int32_t limit, std::string_view bound);

// a x b, a + b and a / b exactly as single-precision operations (the double result of two
// reals rounds to the same real), but a result whose exact value lies beyond the largest
// real stops the run with "<what> is beyond the range of single precision" instead of an
// overflow trap, and a division by 0 with "<what> divides by 0".
float checked_mul(float a, float b, const std::string& what);
float checked_add(float a, float b, const std::string& what);
float checked_div(float a, float b, const std::string& what);

// The same, with what() making the message only when the run stops: for the checks that
// start-up makes by the thousand, whose messages would cost far more than the arithmetic.
template <class What>
concept MessageMaker = std::is_invocable_r_v<std::string, const What&>;

[[noreturn]] void fatal_beyond_single_precision(const std::string& what);
[[noreturn]] void fatal_divides_by_zero(const std::string& what);

// A NaN fails the comparison too: it is no value in range.
inline bool fits_single_precision(double exact) { return std::fabs(exact) <= FLT_MAX; }

template <MessageMaker What>
float checked_mul(float a, float b, const What& what) {
  if (!fits_single_precision(static_cast<double>(a) * static_cast<double>(b)))
    fatal_beyond_single_precision(what());
  return a * b;
}

template <MessageMaker What>
float checked_add(float a, float b, const What& what) {
  if (!fits_single_precision(static_cast<double>(a) + static_cast<double>(b)))
    fatal_beyond_single_precision(what());
  return a + b;
}

template <MessageMaker What>
float checked_div(float a, float b, const What& what) {
  if (b == 0.0f) fatal_divides_by_zero(what());
  if (!fits_single_precision(static_cast<double>(a) / static_cast<double>(b)))
    fatal_beyond_single_precision(what());
  return a / b;
}

}  // namespace vorn
