#pragma once
// The S-shaped curve y = x / (x + exp(c1 - c2 x)) fitted through two points, and the curve
// numbers of an HRU derived from its moisture-condition-II curve number.
#include <string_view>

#include "state/model_state.hpp"

namespace vorn {

// Largest exponent c1 - c2 x that a fitted curve may need where its user evaluates
// exp(c1 - c2 x) as it stands: e^80 leaves a wide margin below the largest real.
inline constexpr float kCurveMaxExponent = 80.0f;

// Where the user of a fitted curve takes exp(c1 - c2 x), which decides the fits it can use.
struct CurveUse {
  // The user clips the exponent first (the daily curve number clips it to -20..20): any
  // finite coefficients serve, however steep the curve.
  bool exponent_clipped = false;
  // Otherwise the smallest x at which the user evaluates the curve, where the exponent, its
  // largest there for a rising curve, must stay within kCurveMaxExponent: 0 for curves over
  // a heat-unit fraction or a snow content, 330 ppm for the CO2 curve (used above it only).
  float evaluated_from = 0.0f;
};

// Fits c1 and c2 so that the curve passes through (x1, y1) and (x2, y2); note the order of
// the arguments: both ordinates, then both abscissas. Returns true when the two points
// define such a curve that its use can evaluate: 0 < y < 1 and x > 0 at both, x1 != x2, and
// the exponent within the bound of `use`. Otherwise it stores finite stand-ins and returns
// false: c2 = 0 and c1 through the first point that is in range (the second when the first
// is not), or c1 = c2 = 0 when neither is.
bool ascrv(float y1, float y2, float x1, float x2, float& c1, float& c2, CurveUse use = {});

// The same; a fit that fails writes one warning line to input.std:
// "<what>: no S-curve passes through ... ; <the stand-in stored>".
bool ascrv(ModelState& s, float y1, float y2, float x1, float x2, float& c1, float& c2,
           std::string_view what, CurveUse use = {});

// Curve numbers of HRU j from its condition-II curve number cn2: hru_cn1, hru_cn3, the
// maximum retention hru_cn_smax, the retention-curve coefficients hru_cn_shape(1..2, j)
// through field capacity and saturation of the soil profile, and hru_cn_retention.
// hru_soil_fc(j) and hru_soil_sat(j) must be set. A cn2 that is not above 0 and below 100
// stops the run naming the HRU; a retention curve that cannot be fitted gets finite
// stand-in coefficients and one warning per HRU and reading of the input.
void curno(ModelState& s, float cn2, integer j);

}  // namespace vorn
