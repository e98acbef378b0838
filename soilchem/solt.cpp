#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "soilchem/layer_column.hpp"
#include "soilchem/soilchem.hpp"

namespace vorn {

namespace {

// Maximum damping depth dp (mm), deeper in denser soil, and ln(500 / dp) of a bulk density
// bd (Mg/m3).
KeptDampingDepth damping_depth(real bd) {
  KeptDampingDepth depth;
  depth.bulk_density = bd;
  const real f = bd / (bd + 686.0f * std::exp(-5.63f * bd));
  depth.max_depth_mm = 1000.0f + 2500.0f * f;
  depth.log_dry_ratio = std::log(500.0f / depth.max_depth_mm);
  return depth;
}

// The damping depths of HRU j, kept while its bulk density stays bd.
KeptDampingDepth kept_damping_depth(ModelState& s, integer j, real bd) {
  if (j > s.hru_damping_depth.extent()) return damping_depth(bd);
  KeptDampingDepth& kept = s.hru_damping_depth(j);
  if (!(kept.bulk_density == bd)) kept = damping_depth(bd);
  return kept;
}

// exp(7.563 - 1.297e-4 residue) of the residue cover of HRU j, kept while its surface residue
// (kg/ha) stays put: decay stops in cold soil, and fields lie bare or untouched for weeks.
real residue_cover_exp(ModelState& s, integer j, real residue) {
  KeptSoilTerm* kept =
      j <= s.hru_residue_terms.extent() ? &s.hru_residue_terms(j).solt_bcv : nullptr;
  return kept_or_compute(kept, residue,
                         [residue] { return std::exp(7.563f - 0.0001297f * residue); });
}

}  // namespace

// Soil temperature at the centre of each layer of the HRU: each layer closes a fifth of the
// gap to a target between the day's surface temperature and the annual mean air temperature,
// the share of the annual mean growing with depth over the damping depth.
void solt(ModelState& s) {
  const integer j = s.current_hru;
  const integer layers = s.hru_layer_count(j);
  // A profile without layers has no temperatures to keep.
  if (layers < 1) return;
  const real bd = s.hru_soil_bd_avg(j);  // Mg/m3
  // Weights of yesterday's temperature and of today's target.
  constexpr real kLag = 0.8f;
  constexpr real kTargetWeight = 0.2f;

  // Maximum damping depth, mm, and ln(500 / dp): the bulk density's alone.
  const KeptDampingDepth damping = kept_damping_depth(s, j, bd);
  const real dp = damping.max_depth_mm;

  // Profile water relative to what ww per mm of profile would hold. ww is floored: a dense
  // soil (above about 2.47 Mg/m3) would make it 0 or negative.
  real ww = 0.356f - 0.144f * bd;
  if (ww < 0.001f) ww = 0.001f;
  const real profile_mm = s.sol_depth(layers, j);
  const real wc = s.hru_soil_water(j) / (ww * profile_mm);

  // Damping depth, mm: 500 mm in a dry profile, dp in a wet one.
  const real b = damping.log_dry_ratio;
  const real wet = (1.0f - wc) / (1.0f + wc);
  const real f = std::exp(b * wet * wet);
  const real dd = f * dp;

  // Cover of the surface by residue (kg/ha) or by snow (mm of water), whichever is more.
  const real rsd = s.hru_surface_residue(j);
  real bcv = rsd / (rsd + residue_cover_exp(s, j, rsd));
  const real sno = s.hru_snow_water(j);
  if (sno != 0.0f) {
    const real snow_cover = sno <= 120.0f ? sno / (sno + std::exp(6.055f - 0.3002f * sno)) : 1.0f;
    if (snow_cover > bcv) bcv = snow_cover;
  }

  // Bare-soil surface temperature: the air temperature raised or lowered by the net
  // radiation, deg C.
  const real st0 = ((1.0f - s.albedo_day) * s.hru_solar_rad(j) - 14.0f) / 20.0f;
  const real tbare = s.hru_tmean(j) + 0.5f * (s.hru_tmax(j) - s.hru_tmin(j)) * st0;
  // Under cover the surface leans toward yesterday's temperature below the surface layer (of
  // the layer itself in a profile of one layer).
  const integer below = layers >= 2 ? 2 : 1;
  const real tcov = bcv * s.sol_temp(below, j) + (1.0f - bcv) * tbare;
  real tsrf = tbare;
  if (rsd > 0.01f || sno > 0.01f) tsrf = tcov < tbare ? tcov : tbare;

  const real tmean_annual = s.sub_tmean_annual(s.hru_subbasin(j));
  // The HRU's layers as plain columns, layer 1 first; the checked build checks the last
  // layer's indices here.
  const real* const depth_col = layer_column(s.sol_depth, layers, j);
  real* const temp_col = layer_column(s.sol_temp, layers, j);
  integer k = 1;
#if defined(__SSE2__)
  // Four layers at a time, lane by lane the operations of the one-layer step below in the same
  // order (the exponentials one by one, as there), so each layer gets the very same bits.
  {
    const __m128 dd4 = _mm_set1_ps(dd);
    const __m128 gap = _mm_set1_ps(tmean_annual - tsrf);
    const __m128 tsrf4 = _mm_set1_ps(tsrf);
    for (; k + 3 <= layers; k += 4) {
      const __m128 bottom = _mm_loadu_ps(depth_col + (k - 1));
      // Layer 1's top is the surface, 0 mm: the bottoms moved down one lane, 0 shifted in.
      const __m128 top = k == 1 ? _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(bottom), 4))
                                : _mm_loadu_ps(depth_col + (k - 2));
      const __m128 zd = _mm_div_ps(_mm_div_ps(_mm_add_ps(top, bottom), _mm_set1_ps(2.0f)), dd4);
      alignas(16) real shape[4];
      _mm_store_ps(shape, _mm_sub_ps(_mm_set1_ps(-0.8669f), _mm_mul_ps(_mm_set1_ps(2.0775f), zd)));
      for (real& x : shape) x = std::exp(x);
      const __m128 df = _mm_div_ps(zd, _mm_add_ps(zd, _mm_load_ps(shape)));
      const __m128 temp = _mm_loadu_ps(temp_col + (k - 1));
      _mm_storeu_ps(temp_col + (k - 1),
                    _mm_add_ps(_mm_mul_ps(_mm_set1_ps(kLag), temp),
                               _mm_mul_ps(_mm_set1_ps(kTargetWeight),
                                          _mm_add_ps(_mm_mul_ps(df, gap), tsrf4))));
    }
  }
#endif
  for (; k <= layers; ++k) {
    const real top = k > 1 ? depth_col[k - 2] : 0.0f;
    const real zd = ((top + depth_col[k - 1]) / 2.0f) / dd;
    const real df = zd / (zd + std::exp(-0.8669f - 2.0775f * zd));
    real& temp = temp_col[k - 1];
    temp = kLag * temp + kTargetWeight * (df * (tmean_annual - tsrf) + tsrf);
  }
}

}  // namespace vorn
