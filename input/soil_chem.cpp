// soil_chem: the nutrient and pesticide pools of every soil layer of the HRU in sim_day,
// from the concentrations the soil chemistry file gave (mg/kg) or their defaults: nitrate,
// active and stable humus N, humus, soluble and mineral P, pesticides with their partition
// coefficients, soil mass and organic matter, the fresh organic N and P of the residue, and
// the HRU's share of the basin's starting nutrient stocks.
#include <cmath>
#include <string>

#include "input/readers.hpp"
#include "input/soil_reshape.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

constexpr const char* kSetup = "soil chemical set-up";

// A concentration at or below this (mg/kg) is not given.
constexpr real kNotGiven = 0.0001f;

}  // namespace

void soil_chem(ModelState& s) {
  const integer j = soil_setup_hru(s, kSetup);
  // Concentrations turn into amounts in place and the HRU adds to basin totals: once per
  // reading of its soil, however often it is called.
  if (soil_derived(s, j, kSoilChemDerived)) return;
  const integer n = soil_setup_layers(s, j, kSetup);
  const std::string hru = std::string(kSetup) + ": HRU " + std::to_string(j);

  if (!(s.bsn_p_avail_index > 0.0f))
    fatal(hru + ": the phosphorus availability index is " + real_text(s.bsn_p_avail_index) +
          "; the mineral P pools need an index above 0");
  if (!(s.bsn_area_km2 > 0.0f))
    fatal(hru + ": the watershed area is " + real_text(s.bsn_area_km2) +
          " km2; the HRU's share of the basin's starting nutrients needs an area above 0");

  auto depth = [&s, j](integer k) { return k >= 1 ? s.sol_depth(k, j) : 0.0f; };
  // Mass factor of layer k: mg/kg times it gives kg/ha (thickness mm x bulk density Mg/m3
  // / 100).
  auto mass_factor = [&](integer k) {
    return (depth(k) - depth(k - 1)) * s.sol_bulk_density(k, j) / 100.0f;
  };

  // Organic carbon missing below the second layer decays with depth from the layer above,
  // the distance measured from the bottom of layer 2.
  if (n >= 3 && s.sol_org_carbon(3, j) <= 0.0f) {
    for (integer k = 3; k <= n; ++k) {
      if (s.sol_org_carbon(k, j) == 0.0f)
        s.sol_org_carbon(k, j) =
            s.sol_org_carbon(k - 1, j) * std::exp(-0.001f * (depth(k) - depth(2)));
    }
  }

  // Pesticides: the top layer's concentration in every layer, each with its own mass, and
  // the partition coefficient from the pesticide's Koc and the layer's organic carbon.
  if (s.hru_has_pesticide(j) == 1) {
    if (s.pesticide_count > s.sol_pst.extent(1) ||
        s.pesticide_count > s.pesticide_db_index.extent())
      fatal(hru + ": " + std::to_string(s.pesticide_count) +
            " pesticides in use, but the pesticide arrays hold " +
            std::to_string(s.sol_pst.extent(1)));
    for (integer p = 1; p <= s.pesticide_count; ++p) {
      const integer q = s.pesticide_db_index(p);
      if (q <= 0) continue;
      if (q > s.pest_koc.extent())
        fatal(hru + ": pesticide " + std::to_string(q) + " in use is not in the " +
              std::to_string(s.pest_koc.extent()) + " entries of the pesticide database");
      const real concentration = s.sol_pst(p, j, 1);
      for (integer k = 1; k <= n; ++k) {
        s.sol_pst_kd(p, j, k) = s.pest_koc(q) * s.sol_org_carbon(k, j) / 100.0f;
        s.sol_pst(p, j, k) = concentration * mass_factor(k);
      }
    }
  }

  // Residue on the surface, and its fresh organic P and N.
  const real residue = s.sol_residue(1, j);
  s.sol_orgp_fresh(1, j) = 0.0003f * residue;
  s.sol_orgn_fresh(1, j) = 0.0015f * residue;
  s.hru_surface_residue(j) = residue;

  const real active_n = s.bsn_active_n_frac;
  const real p_index = s.bsn_p_avail_index;
  real no3_sum = 0.0f, orgn_sum = 0.0f, minp_sum = 0.0f, orgp_sum = 0.0f;
  for (integer k = 1; k <= n; ++k) {
    const real w = mass_factor(k);
    s.sol_mass(k, j) = w * 1000000.0f;

    // Nitrate, kg N/ha; not given: 7 mg/kg decaying with the depth of the layer bottom (mm).
    real& no3 = s.sol_no3(k, j);
    if (no3 <= 0.0f) no3 = 7.0f * std::exp(-s.sol_depth(k, j) / 1000.0f);
    no3 = w * no3;

    // Humus N, kg N/ha; not given: from organic carbon with C:N 14. Split into the active
    // and the stable pool.
    real& orgn_stable = s.sol_orgn_stable(k, j);
    if (orgn_stable > kNotGiven)
      orgn_stable = w * orgn_stable;
    else
      orgn_stable = 10000.0f * s.sol_org_carbon(k, j) / 14.0f * w;
    s.sol_orgn_active(k, j) = active_n * orgn_stable;
    orgn_stable = (1.0f - active_n) * orgn_stable;

    // Humus P, kg P/ha; not given: N:P 8 of the stable humus N.
    real& orgp = s.sol_orgp(k, j);
    if (orgp > kNotGiven)
      orgp = w * orgp;
    else
      orgp = 0.125f * orgn_stable;

    // Soluble P, kg P/ha (not given: 5 mg/kg), and the mineral P in equilibrium with it.
    real& solp = s.sol_solp(k, j);
    if (solp > kNotGiven)
      solp = w * solp;
    else
      solp = 5.0f * w;
    s.sol_minp_active(k, j) = solp * (1.0f - p_index) / p_index;
    s.sol_minp_stable(k, j) = 4.0f * s.sol_minp_active(k, j);

    // Organic matter, kg/ha: 1.72 x organic carbon.
    s.sol_orgmatter(k, j) = w * s.sol_org_carbon(k, j) * 17200.0f;

    no3_sum += no3;
    orgn_sum += s.sol_orgn_active(k, j) + orgn_stable + s.sol_orgn_fresh(k, j);
    minp_sum += solp + s.sol_minp_active(k, j) + s.sol_minp_stable(k, j);
    orgp_sum += orgp + s.sol_orgp_fresh(k, j);
  }

  // The HRU's share of the basin's starting stocks, kg/ha over the watershed.
  const real share = s.hru_area_km2(j) / s.bsn_area_km2;
  s.out_bsn_init_no3 += no3_sum * share;
  s.out_bsn_init_orgn += orgn_sum * share;
  s.out_bsn_init_minp += minp_sum * share;
  s.out_bsn_init_orgp += orgp_sum * share;

  mark_soil_derived(s, j, kSoilChemDerived);
}

}  // namespace vorn
