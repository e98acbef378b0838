#include <cfloat>
#include <cmath>
#include <string>

#include "input/curves.hpp"
#include "input/messages.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// ln(x / y - x): the curve's exponent c1 - c2 x at the point (x, y). False when the point is
// outside 0 < y < 1, x > 0, or the value cannot be formed in reals without overflow, a zero
// argument or a subnormal operand (the run flushes those to zero and traps divisions by it).
bool point_exponent(float x, float y, float& t) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (!(x >= FLT_MIN && y >= FLT_MIN && y < 1.0f)) return false;
  if (static_cast<double>(x) / static_cast<double>(y) > 1e37) return false;
  const float arg = x / y - x;
  if (!(arg >= FLT_MIN)) return false;  // y so close to 1 that x / y rounds to x
  t = std::log(arg);
  return true;
}

enum class Fit { both_points, first_point, second_point, none };

// Largest coefficient of a curve whose user clips its exponent: c1 - c2 x stays far from
// overflow for any x a basin holds.
constexpr double kClippedCurveMaxCoefficient = 1e30;

Fit fit(float y1, float y2, float x1, float x2, float& c1, float& c2, CurveUse use) {
  c1 = 0.0f;
  c2 = 0.0f;
  float t1 = 0.0f, t2 = 0.0f;
  const bool first = point_exponent(x1, y1, t1);
  const bool second = point_exponent(x2, y2, t2);
  if (first && second) {
    const float dx = x2 - x1;
    if (std::fabs(dx) >= FLT_MIN) {
      // The same arithmetic in double first: it must give coefficients that reals hold and
      // a curve that its user can evaluate.
      const auto usable = [use](double intercept, double slope) {
        if (!(std::fabs(slope) < kClippedCurveMaxCoefficient &&
              std::fabs(intercept) < kClippedCurveMaxCoefficient)) {
          return false;
        }
        return use.exponent_clipped ||
               std::fabs(intercept - slope * use.evaluated_from) <= kCurveMaxExponent;
      };
      const double slope = (static_cast<double>(t1) - t2) / dx;
      const double intercept = t1 + slope * x1;
      if (usable(intercept, slope)) {
        c2 = (t1 - t2) / dx;
        c1 = t1 + c2 * x1;
        if (usable(c1, c2)) return Fit::both_points;
      }
    }
  }
  // No curve through both: the curve y = x / (x + e^c1) through one point, which still rises
  // from 0 towards 1 and can always be evaluated.
  c2 = 0.0f;
  if (first) {
    c1 = t1;
    return Fit::first_point;
  }
  if (second) {
    c1 = t2;
    return Fit::second_point;
  }
  c1 = 0.0f;
  return Fit::none;
}

}  // namespace

bool ascrv(float y1, float y2, float x1, float x2, float& c1, float& c2, CurveUse use) {
  return fit(y1, y2, x1, x2, c1, c2, use) == Fit::both_points;
}

bool ascrv(ModelState& s, float y1, float y2, float x1, float x2, float& c1, float& c2,
           std::string_view what, CurveUse use) {
  const Fit result = fit(y1, y2, x1, x2, c1, c2, use);
  if (result == Fit::both_points) return true;
  float t = 0.0f;
  const bool points_usable =
      point_exponent(x1, y1, t) && point_exponent(x2, y2, t) && std::fabs(x2 - x1) >= FLT_MIN;
  std::string text(what);
  text += ": no S-curve x/(x + exp(c1 - c2 x)) passes through (" + real_text(x1) + ", " +
          real_text(y1) + ") and (" + real_text(x2) + ", " + real_text(y2) + ") ";
  text += points_usable ? "that can be evaluated where it is used (too steep)"
                        : "(it needs x > 0 and 0 < y < 1 at two different x)";
  text += "; stored instead: ";
  switch (result) {
    case Fit::first_point:
      text += "the curve through the first point alone, c1 = " + real_text(c1) + ", c2 = 0";
      break;
    case Fit::second_point:
      text += "the curve through the second point alone, c1 = " + real_text(c1) + ", c2 = 0";
      break;
    default: text += "c1 = 0, c2 = 0"; break;
  }
  input_warning(s, text);
  return false;
}

}  // namespace vorn
