#pragma once
// The S-shaped curve y = x / (x + exp(c1 - c2 x)) fitted through two points, and the curve
// numbers of an HRU derived from its moisture-condition-II curve number.
#include <string_view>

#include "state/model_state.hpp"

namespace vorn {

// Largest |c1| of a fitted curve. Every such curve is evaluated from x = 0 upwards (heat-unit
// fraction, soil water, snow content), where it needs exp(c1); e^80 leaves a wide margin
// below the largest real, so the evaluation can never overflow there.
inline constexpr float kCurveMaxExponent = 80.0f;

// Fits c1 and c2 so that the curve passes through (x1, y1) and (x2, y2); note the order of
// the arguments: both ordinates, then both abscissas. Returns true when the two points
// define such a curve: 0 < y < 1 and x > 0 at both, x1 != x2, and |c1| within
// kCurveMaxExponent. Otherwise it stores finite stand-ins and returns false: c2 = 0 and c1
// through the first point that is in range (the second when the first is not), or
// c1 = c2 = 0 when neither is.
bool ascrv(float y1, float y2, float x1, float x2, float& c1, float& c2);

// The same; a fit that fails writes one warning line to input.std:
// "<what>: no S-curve passes through ... ; <the stand-in stored>".
bool ascrv(ModelState& s, float y1, float y2, float x1, float x2, float& c1, float& c2,
           std::string_view what);

// Curve numbers of HRU j from its condition-II curve number cn2: hru_cn1, hru_cn3, the
// maximum retention hru_cn_smax, the retention-curve coefficients hru_cn_shape(1..2, j)
// through field capacity and saturation of the soil profile, and hru_cn_retention.
// hru_soil_fc(j) and hru_soil_sat(j) must be set. A cn2 that is not above 0 and below 100
// stops the run naming the HRU; a retention curve that cannot be fitted gets finite
// stand-in coefficients and one warning per HRU and reading of the input.
void curno(ModelState& s, float cn2, integer j);

}  // namespace vorn
