#include <cmath>
#include <string>

#include "input/curves.hpp"
#include "input/origins.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

void curno(ModelState& s, float cn2, integer j) {
  if (j < 1 || j > s.hru_cn1.extent()) {
    fatal("curve numbers: HRU " + std::to_string(j) + " is outside the " +
          std::to_string(s.hru_cn1.extent()) + " HRUs of the model state");
  }
  // At 100 the maximum retention is 0 and every derived value divides by it; at 0 or below
  // the retention is infinite, and so it is for a real just above 0 (below 1e-20 the
  // retention would overflow).
  if (!std::isfinite(cn2) || !(cn2 >= 1e-20f && cn2 < 100.0f)) {
    fatal(at_read(s, HruValue::cn2, j, "HRU " + std::to_string(j)) +
          ": moisture condition II curve number " + real_text(cn2) +
          " is outside the range above 0 and below 100");
  }

  const float c = 100.0f - cn2;
  // Condition I (dry), never below 0.4 x CN2.
  float cn1 = cn2 - 20.0f * c / (c + std::exp(2.533f - 0.0636f * c));
  if (0.4f * cn2 >= cn1) cn1 = 0.4f * cn2;
  // Condition III (wet).
  const float cn3 = cn2 * std::exp(0.006729f * c);
  // Retention parameters, mm: the maximum at condition I and the one at condition III.
  const float smax = 254.0f * (100.0f / cn1 - 1.0f);
  const float s3 = 254.0f * (100.0f / cn3 - 1.0f);
  s.hru_cn1(j) = cn1;
  s.hru_cn3(j) = cn3;
  s.hru_cn_smax(j) = smax;

  // The retention curve falls from s3 at field capacity to 2.54 mm at saturation; its
  // ordinates are 1 - S / Smax. cn2 below 100 keeps cn1 below 100 and smax above 0.
  const float y1 = 1.0f - s3 / smax;
  const float y2 = 1.0f - 2.54f / smax;
  const float fc = s.hru_soil_fc(j);
  const float sat = s.hru_soil_sat(j);
  float& w1 = s.hru_cn_shape(1, j);
  float& w2 = s.hru_cn_shape(2, j);
  // The daily curve number clips the exponent w1 - w2 SW to -20..20, so a profile that holds
  // little water above field capacity keeps its steep curve.
  constexpr CurveUse kRetentionUse{.exponent_clipped = true};
  if (!ascrv(y1, y2, fc, sat, w1, w2, kRetentionUse)) {
    // The flags come with the model state (allocate_parms), so that operations calling curno
    // during the run never allocate.
    if (s.hru_cn_fit_warned(j) == 0) {
      s.hru_cn_fit_warned(j) = 1;
      (void)ascrv(s, y1, y2, fc, sat, w1, w2,
                  "HRU " + std::to_string(j) + ": retention curve of curve number " +
                      real_text(cn2) +
                      " through (field capacity mm, 1 - S3/Smax) and (saturation mm, "
                      "1 - 2.54/Smax)",
                  kRetentionUse);
    }
  }

  s.hru_cn_retention(j) = 0.9f * smax;
}

}  // namespace vorn
