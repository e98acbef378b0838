#include <cmath>

#include "soilchem/layer_column.hpp"
#include "soilchem/soilchem.hpp"

namespace vorn {

namespace {

// Residue decomposition coefficient (1/day) of the HRU's current crop: the basin default when
// the crop slot names no plant of the plant database (an HRU without a schedule, or a slot
// that holds no plant).
real residue_decomp_coef(const ModelState& s, integer j) {
  const integer plant = s.sched_plant_code(s.hru_rot_year(j), s.hru_crop_index(j), j);
  if (plant < 1 || plant > s.crop_residue_decomp.extent()) return s.bsn_residue_decomp_coef;
  return s.crop_residue_decomp(plant);
}

}  // namespace

// Humus exchange and mineralisation, residue decay and denitrification in each soil layer of
// the HRU. Rates are driven by a temperature and a water factor; the thin surface layer takes
// those of the layer below it, whose temperature and water are the better measure.
void nminrl(ModelState& s) {
  const integer j = s.current_hru;
  const integer layers = s.hru_layer_count(j);
  const bool summed = s.year_index > s.skip_years;
  const real area_frac = s.hru_area_frac(j);
  // A profile of one layer has no layer below its surface layer: it drives itself.
  const integer surface_factor_layer = layers >= 2 ? 2 : 1;
  const real stable_per_active = 1.0f / s.bsn_active_n_frac - 1.0f;
  // The HRU's layers of each array the loop reads or changes.
  real* const active_n = layer_column(s.sol_orgn_active, layers, j);  // kg N/ha
  real* const stable_n = layer_column(s.sol_orgn_stable, layers, j);  // kg N/ha
  real* const no3_n = layer_column(s.sol_no3, layers, j);             // kg N/ha
  real* const orgp_p = layer_column(s.sol_orgp, layers, j);           // kg P/ha
  real* const solp_p = layer_column(s.sol_solp, layers, j);           // kg P/ha
  const real* const temp = layer_column(s.sol_temp, layers, j);       // deg C
  const real* const water = layer_column(s.sol_water, layers, j);     // mm
  const real* const fc_mm = layer_column(s.sol_fc_water, layers, j);  // mm
  // Residue and its fresh organic pools, of the top two layers only.
  const integer residue_layers = layers < 2 ? layers : 2;
  real* const residue_kg = layer_column(s.sol_residue, residue_layers, j);       // kg/ha
  real* const orgn_fresh_n = layer_column(s.sol_orgn_fresh, residue_layers, j);  // kg N/ha
  real* const orgp_fresh_p = layer_column(s.sol_orgp_fresh, residue_layers, j);  // kg P/ha

  // Layer 1 takes the factors of layer 2, so layer 2 keeps those worked out for layer 1: this
  // routine changes no temperature or water.
  bool frozen = true;
  real sut = 0.0f;  // water factor
  real cdg = 0.0f;  // temperature factor
  real csf = 0.0f;  // combined factor

  for (integer k = 1; k <= layers; ++k) {
    if (k != 2) {
      const integer kk = k == 1 ? surface_factor_layer : k;
      const real temp_c = temp[kk - 1];
      frozen = temp_c <= 0.0f;
      if (!frozen) {
        // Water factor: water over field capacity, at least 0.05.
        sut = water[kk - 1] / (fc_mm[kk - 1] + 1e-10f);
        if (sut < 0.05f) sut = 0.05f;
        // Temperature factor, at least 0.1.
        cdg = 0.9f * temp_c / (temp_c + std::exp(9.93f - 0.312f * temp_c)) + 0.1f;
        if (cdg < 0.1f) cdg = 0.1f;
        real combined = cdg * sut;
        if (combined > 1.0e6f) combined = 1.0e6f;
        csf = std::sqrt(combined);
      }
    }
    // Frozen soil: nothing moves.
    if (frozen) continue;

    real& active = active_n[k - 1];
    real& stable = stable_n[k - 1];
    real& no3 = no3_n[k - 1];
    real& orgp = orgp_p[k - 1];
    real& solp = solp_p[k - 1];

    // Exchange between the humus pools toward the active share bsn_active_n_frac; positive
    // from active to stable.
    real rwn = 1.0e-5f * (active * stable_per_active - stable);
    if (rwn > 0.0f) {
      if (rwn > active) rwn = active;
    } else {
      const real back = -rwn;
      rwn = -(back < stable ? back : stable);
    }
    stable += rwn;
    if (stable < 1.0e-6f) stable = 1.0e-6f;
    active -= rwn;
    if (active < 1.0e-6f) active = 1.0e-6f;

    // Mineralisation of active humus N, and of humus P in proportion to it.
    real hmn = csf * s.bsn_humus_min_rate * active;
    if (hmn > active) hmn = active;
    const real humus_n = stable + active;
    real hmp = humus_n > 1.0e-6f ? 1.4f * hmn * orgp / humus_n : 0.0f;
    if (hmp > orgp) hmp = orgp;
    active -= hmn;
    if (active < 1.0e-6f) active = 1.0e-6f;
    no3 += hmn;
    orgp -= hmp;
    solp += hmp;

    // Residue decay in the top two layers; 80 % of its N and P is mineralised, 20 % goes to
    // humus.
    real rmn1 = 0.0f;
    real rmp = 0.0f;
    if (k <= 2) {
      real& residue = residue_kg[k - 1];
      real& orgn_fresh = orgn_fresh_n[k - 1];
      real& orgp_fresh = orgp_fresh_p[k - 1];
      const real residue_c = 0.58f * residue;  // kg C/ha
      // A ratio at least 1 (C:N) or 8 (C:P) below its optimum gives a factor of at least
      // exp(0.0277) = 1.028, and a factor above 1 does not change ca below: 1 stands for it
      // there without its exponential.
      real cnrf = 1.0f;
      if (orgn_fresh + no3 > 1.0e-4f) {
        real cnr = residue_c / (orgn_fresh + no3);
        if (cnr > 500.0f) cnr = 500.0f;
        if (cnr > 24.0f) cnrf = std::exp(0.693f * (25.0f - cnr) / 25.0f);
      }
      real cprf = 1.0f;
      if (orgp_fresh + solp > 1.0e-4f) {
        real cpr = residue_c / (orgp_fresh + solp);
        if (cpr > 5000.0f) cpr = 5000.0f;
        if (cpr > 192.0f) cprf = std::exp(0.693f * (200.0f - cpr) / 200.0f);
      }
      real ca = cprf < 1.0f ? cprf : 1.0f;
      if (cnrf < ca) ca = cnrf;
      real decr = residue_decomp_coef(s, j) * ca * csf;  // 1/day
      if (decr < 0.0001f) decr = 0.0001f;
      if (decr > 1.0f) decr = 1.0f;

      if (residue < 1.0e-6f) residue = 1.0e-6f;
      residue -= decr * residue;
      // The N released is taken from the pool before its floor, the P after it.
      rmn1 = decr * orgn_fresh;
      if (orgp_fresh < 1.0e-6f) orgp_fresh = 1.0e-6f;
      rmp = decr * orgp_fresh;
      orgp_fresh -= rmp;
      if (orgn_fresh < 1.0e-6f) orgn_fresh = 1.0e-6f;
      orgn_fresh -= rmn1;

      no3 += 0.8f * rmn1;
      active += 0.2f * rmn1;
      solp += 0.8f * rmp;
      orgp += 0.2f * rmp;
    }

    // Denitrification where the soil is wet enough, faster with more organic carbon (%).
    real wdn = 0.0f;
    if (sut >= s.bsn_denit_sw_threshold) {
      wdn = no3 * (1.0f - std::exp(-s.bsn_denit_rate_coef * cdg * s.sol_org_carbon(k, j)));
    }
    no3 -= wdn;

    if (summed) {
      s.out_bsn_humus_min_n += hmn * area_frac;
      s.out_bsn_act_to_sta_n += rwn * area_frac;
      s.out_bsn_humus_min_p += hmp * area_frac;
      s.out_bsn_minn_fresh += rmn1 * area_frac;
      s.out_bsn_minp_fresh += rmp * area_frac;
      s.out_bsn_denitrif += wdn * area_frac;
      s.minn_humus_day += hmn;
      s.n_act_to_sta_day += rwn;
      s.minp_humus_day += hmp;
      s.minn_fresh_day += rmn1;
      s.minp_fresh_day += rmp;
      s.denitrif_day += wdn;
    }
  }
}

}  // namespace vorn
