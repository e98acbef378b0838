#include <cmath>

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
  for (integer k = 1; k <= layers; ++k) {
    const real top = k > 1 ? s.sol_depth(k - 1, j) : 0.0f;
    const real zd = ((top + s.sol_depth(k, j)) / 2.0f) / dd;
    const real df = zd / (zd + std::exp(-0.8669f - 2.0775f * zd));
    real& temp = s.sol_temp(k, j);
    temp = kLag * temp + kTargetWeight * (df * (tmean_annual - tsrf) + tsrf);
  }
}

}  // namespace vorn
