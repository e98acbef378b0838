// soil_chem: the nutrient and pesticide pools of every soil layer of the HRU in sim_day,
// from the concentrations the soil chemistry file gave (mg/kg) or their defaults: nitrate,
// active and stable humus N, humus, soluble and mineral P, pesticides with their partition
// coefficients, soil mass and organic matter, the fresh organic N and P of the residue, and
// the HRU's share of the basin's starting nutrient stocks.
//
// The same derivation runs without storing anything for the soil reader, so that a value
// whose pools leave single precision stops the run naming the file that gave it.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "input/origins.hpp"
#include "input/readers.hpp"
#include "input/soil_reshape.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"
#include "state/pesticide_holding.hpp"

namespace vorn {

namespace {

constexpr const char* kSetup = "soil chemical set-up";

// A concentration at or below this (mg/kg) is not given.
constexpr real kNotGiven = 0.0001f;

// The pools of one layer, kg/ha, and its soil mass and organic matter.
struct LayerPools {
  real mass, no3, orgn_active, orgn_stable, orgp, solp, minp_active, minp_stable, orgmatter;
};

// Where the stores of the derivation go: nowhere for the reader's check of its products.
struct ChemSink {
  virtual ~ChemSink() = default;
  virtual void carbon(integer, real) {}
  virtual void pesticide(integer, integer, real /*kd*/, real /*amount*/) {}
  virtual void layer(integer, const LayerPools&) {}
};

struct ChemSums {
  real no3 = 0.0f, orgn = 0.0f, minp = 0.0f, orgp = 0.0f;
};

// The derivation of HRU j over its n layers from the values the state holds as read, with
// pesticide slots 1 to pesticides; every product that can leave single precision is
// checked, and a stop names `where`, the layer and its values. The mineral P pools need an
// availability index above 0 and are left at 0 otherwise (the set-up refuses such an index
// before it gets here).
ChemSums derive_chem(const ModelState& s, integer j, integer n, integer pesticides,
                     const std::string& where, ChemSink& sink) {
  auto depth = [&s, j](integer k) { return k >= 1 ? s.sol_depth(k, j) : 0.0f; };
  // Organic carbon missing below the second layer decays with depth from the layer above,
  // the distance measured from the bottom of layer 2.
  std::vector<real> carbon(static_cast<std::size_t>(n) + 1, 0.0f);
  for (integer k = 1; k <= n; ++k) carbon[k] = s.sol_org_carbon(k, j);
  if (n >= 3 && carbon[3] <= 0.0f) {
    for (integer k = 3; k <= n; ++k) {
      if (carbon[k] == 0.0f) {
        carbon[k] = carbon[k - 1] * std::exp(-0.001f * (depth(k) - depth(2)));
        sink.carbon(k, carbon[k]);
      }
    }
  }

  // The start of a message about layer k, with the values its pools are made of; made only
  // when a checked product stops the run.
  auto layer_text = [&](integer k) {
    return where + ": the soil layer from " + real_text(depth(k - 1)) + " to " +
           real_text(depth(k)) + " mm (bulk density " + real_text(s.sol_bulk_density(k, j)) +
           " Mg/m3, organic carbon " + real_text(carbon[static_cast<std::size_t>(k)]) +
           " %; nitrate " + real_text(s.sol_no3(k, j)) + ", humus N " +
           real_text(s.sol_orgn_stable(k, j)) + ", humus P " + real_text(s.sol_orgp(k, j)) +
           " and soluble P " + real_text(s.sol_solp(k, j)) + " mg/kg as read): ";
  };
  auto basin = [&] {
    return " with the basin's active humus N fraction " + real_text(s.bsn_active_n_frac) +
           " and P availability index " + real_text(s.bsn_p_avail_index);
  };
  // Mass factor of layer k: mg/kg times it gives kg/ha (thickness mm x bulk density Mg/m3
  // / 100).
  auto mass_factor = [&](integer k) {
    return checked_mul(depth(k) - depth(k - 1), s.sol_bulk_density(k, j),
                       [&] { return layer_text(k) + "its thickness times bulk density"; }) /
           100.0f;
  };

  // Pesticides: the top layer's concentration in every layer, each with its own mass, and
  // the partition coefficient from the pesticide's Koc and the layer's organic carbon.
  if (s.hru_has_pesticide(j) == 1) {
    for (integer p = 1; p <= pesticides; ++p) {
      const integer q = s.pesticide_db_index(p);
      if (q <= 0) continue;
      if (q > s.pest_koc.extent())
        fatal(where + ": pesticide " + std::to_string(q) + " in use is not in the " +
              std::to_string(s.pest_koc.extent()) + " entries of the pesticide database");
      const real koc = s.pest_koc(q);
      const real concentration = s.sol_pst(p, j, 1);
      auto pesticide = [&] {
        return "pesticide " + std::to_string(q) + " (Koc " + real_text(koc) + ", " +
               real_text(concentration) + " mg/kg as read)";
      };
      for (integer k = 1; k <= n; ++k) {
        const real kd =
            checked_mul(
                koc, carbon[k],
                [&] { return layer_text(k) + "the partition coefficient of " + pesticide(); }) /
            100.0f;
        // The water the layer holds for the pesticide each day, as the leaching forms it, with
        // the most pores a layer has: its whole thickness.
        const real thickness = depth(k) - depth(k - 1);
        if (!pesticide_holding(thickness, kd, s.sol_bulk_density(k, j), thickness).fits)
          fatal_beyond_single_precision(layer_text(k) +
                                        "the sorption capacity (partition coefficient x bulk "
                                        "density x thickness, mm of water) of " +
                                        pesticide());
        const real amount = checked_mul(concentration, mass_factor(k), [&] {
          return layer_text(k) + "the amount in kg/ha of " + pesticide();
        });
        sink.pesticide(p, k, kd, amount);
      }
    }
  }

  // Fresh organic N and P of the residue, in the top layer.
  const real residue = s.sol_residue(1, j);
  const real orgp_fresh = 0.0003f * residue;
  const real orgn_fresh = 0.0015f * residue;

  const real active_n = s.bsn_active_n_frac;
  const real p_index = s.bsn_p_avail_index;
  ChemSums sums;
  for (integer k = 1; k <= n; ++k) {
    // The start of a message about this layer and what it says of it.
    auto at = [&](std::string_view what) { return layer_text(k) + std::string(what); };
    const real w = mass_factor(k);
    // Amount (kg/ha) of a concentration (mg/kg) in the layer.
    auto amount = [&](real concentration, const char* what) {
      return checked_mul(w, concentration,
                         [&] { return layer_text(k) + "its " + what + " in kg/ha"; });
    };
    LayerPools pools{};
    pools.mass = checked_mul(w, 1000000.0f, [&] { return at("its soil mass in kg/ha"); });

    // Nitrate, kg N/ha; not given: 7 mg/kg decaying with the depth of the layer bottom (mm).
    real no3 = s.sol_no3(k, j);
    if (no3 <= 0.0f) no3 = 7.0f * std::exp(-s.sol_depth(k, j) / 1000.0f);
    pools.no3 = amount(no3, "nitrate");

    // Humus N, kg N/ha; not given: from organic carbon with C:N 14. Split into the active
    // and the stable pool.
    const real orgn_given = s.sol_orgn_stable(k, j);
    real orgn = 0.0f;
    if (orgn_given > kNotGiven) {
      orgn = amount(orgn_given, "humus N");
    } else {
      const real from_carbon =
          checked_mul(10000.0f, carbon[k], [&] { return at("its humus N from organic carbon"); }) /
          14.0f;
      orgn = amount(from_carbon, "humus N from organic carbon");
    }
    pools.orgn_active =
        checked_mul(active_n, orgn, [&] { return at("its active humus N") + basin(); });
    pools.orgn_stable =
        checked_mul(1.0f - active_n, orgn, [&] { return at("its stable humus N") + basin(); });

    // Humus P, kg P/ha; not given: N:P 8 of the stable humus N.
    const real orgp_given = s.sol_orgp(k, j);
    pools.orgp =
        orgp_given > kNotGiven ? amount(orgp_given, "humus P") : 0.125f * pools.orgn_stable;

    // Soluble P, kg P/ha (not given: 5 mg/kg), and the mineral P in equilibrium with it.
    const real solp_given = s.sol_solp(k, j);
    pools.solp = amount(solp_given > kNotGiven ? solp_given : 5.0f, "soluble P");
    if (p_index > 0.0f) {
      auto minp = [&] { return at("its active mineral P") + basin(); };
      pools.minp_active = checked_div(checked_mul(pools.solp, 1.0f - p_index, minp), p_index, minp);
      pools.minp_stable = checked_mul(4.0f, pools.minp_active,
                                      [&] { return at("its stable mineral P") + basin(); });
    }

    // Organic matter, kg/ha: 1.72 x organic carbon.
    auto orgmatter = [&] { return at("its organic matter in kg/ha"); };
    pools.orgmatter = checked_mul(checked_mul(w, carbon[k], orgmatter), 17200.0f, orgmatter);

    auto sum = [&](const char* what) {
      return [&at, what] { return at("the profile's ") + what; };
    };
    const real orgn_fresh_k = k == 1 ? orgn_fresh : s.sol_orgn_fresh(k, j);
    const real orgp_fresh_k = k == 1 ? orgp_fresh : s.sol_orgp_fresh(k, j);
    const auto orgn_sum = sum("organic N");
    const auto minp_sum = sum("mineral P");
    sums.no3 = checked_add(sums.no3, pools.no3, sum("nitrate"));
    sums.orgn = checked_add(sums.orgn,
                            checked_add(checked_add(pools.orgn_active, pools.orgn_stable, orgn_sum),
                                        orgn_fresh_k, orgn_sum),
                            orgn_sum);
    sums.minp = checked_add(sums.minp,
                            checked_add(checked_add(pools.solp, pools.minp_active, minp_sum),
                                        pools.minp_stable, minp_sum),
                            minp_sum);
    const auto orgp_sum = sum("organic P");
    sums.orgp = checked_add(sums.orgp, checked_add(pools.orgp, orgp_fresh_k, orgp_sum), orgp_sum);
    sink.layer(k, pools);
  }
  return sums;
}

// The set-up's stores into the state.
struct StateSink : ChemSink {
  ModelState& s;
  integer j;
  StateSink(ModelState& state, integer hru) : s(state), j(hru) {}
  void carbon(integer k, real value) override { s.sol_org_carbon(k, j) = value; }
  void pesticide(integer p, integer k, real kd, real amount) override {
    s.sol_pst_kd(p, j, k) = kd;
    s.sol_pst(p, j, k) = amount;
  }
  void layer(integer k, const LayerPools& pools) override {
    s.sol_mass(k, j) = pools.mass;
    s.sol_no3(k, j) = pools.no3;
    s.sol_orgn_active(k, j) = pools.orgn_active;
    s.sol_orgn_stable(k, j) = pools.orgn_stable;
    s.sol_orgp(k, j) = pools.orgp;
    s.sol_solp(k, j) = pools.solp;
    s.sol_minp_active(k, j) = pools.minp_active;
    s.sol_minp_stable(k, j) = pools.minp_stable;
    s.sol_orgmatter(k, j) = pools.orgmatter;
  }
};

}  // namespace

void check_soil_chem_products(const ModelState& s, integer h, integer n, const std::string& where) {
  ChemSink nowhere;
  const integer pesticides = std::min(s.pesticide_count, s.pesticide_db_index.extent());
  (void)derive_chem(s, h, n, std::min(pesticides, s.sol_pst.extent(1)), where, nowhere);
}

void soil_chem(ModelState& s) {
  const integer j = soil_setup_hru(s, kSetup);
  // Concentrations turn into amounts in place and the HRU adds to basin totals: once per
  // reading of its soil, however often it is called.
  if (soil_derived(s, j, kSoilChemDerived)) return;
  const integer n = soil_setup_layers(s, j, kSetup);
  const std::string hru =
      at_read(s, HruValue::soil, j, std::string(kSetup) + ": HRU " + std::to_string(j));

  if (!(s.bsn_p_avail_index > 0.0f))
    fatal(hru + ": the phosphorus availability index is " + real_text(s.bsn_p_avail_index) +
          "; the mineral P pools need an index above 0");
  if (!(s.bsn_area_km2 > 0.0f))
    fatal(hru + ": the watershed area is " + real_text(s.bsn_area_km2) +
          " km2; the HRU's share of the basin's starting nutrients needs an area above 0");
  if (s.hru_has_pesticide(j) == 1 && (s.pesticide_count > s.sol_pst.extent(1) ||
                                      s.pesticide_count > s.pesticide_db_index.extent()))
    fatal(hru + ": " + std::to_string(s.pesticide_count) +
          " pesticides in use, but the pesticide arrays hold " +
          std::to_string(s.sol_pst.extent(1)));

  // Residue on the surface, and its fresh organic P and N.
  const real residue = s.sol_residue(1, j);
  s.sol_orgp_fresh(1, j) = 0.0003f * residue;
  s.sol_orgn_fresh(1, j) = 0.0015f * residue;
  s.hru_surface_residue(j) = residue;

  StateSink into_state(s, j);
  const ChemSums sums = derive_chem(s, j, n, s.pesticide_count, hru, into_state);

  // The HRU's share of the basin's starting stocks, kg/ha over the watershed.
  const std::string basin = hru + ": its share of the basin's starting ";
  const real share = checked_div(s.hru_area_km2(j), s.bsn_area_km2, basin + "nutrients");
  auto add_share = [&](real& total, real sum, const char* what) {
    auto message = [&] { return basin + what; };
    total = checked_add(total, checked_mul(sum, share, message), message);
  };
  add_share(s.out_bsn_init_no3, sums.no3, "nitrate");
  add_share(s.out_bsn_init_orgn, sums.orgn, "organic N");
  add_share(s.out_bsn_init_minp, sums.minp, "mineral P");
  add_share(s.out_bsn_init_orgp, sums.orgp, "organic P");

  mark_soil_derived(s, j, kSoilChemDerived);
}

}  // namespace vorn
