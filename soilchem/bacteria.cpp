#include <cmath>
#include <limits>

#include "soilchem/flushed_product.hpp"
#include "soilchem/soilchem.hpp"
#include "soilchem/theta.hpp"

namespace vorn {

namespace {

// Below the smallest normal float a pool is empty, as the run's flush-to-zero would make it.
// A pool dying off without a minimum loss shrinks by a factor each day; it is set to 0 here
// instead of running into subnormal counts, and no count above this bound is changed.
constexpr real kNoBacteria = std::numeric_limits<real>::min();

// What is left of a pool after `removed` of it is taken.
real remaining(real pool, real removed) {
  const real left = pool - removed;
  return left < kNoBacteria ? 0.0f : left;
}

// Net regrowth (growth rate above die-off) multiplies a pool by a factor each day without
// end; it stops at this count per m2, far above any count a soil holds, so that years of
// regrowth neither overflow nor carry counts the subbasin and reach sums cannot hold.
constexpr real kMostBacteria = 1.0e20f;

// A pool (count/m2) after a day of net die-off at `rate` (1/day, negative for net growth) and
// the group's minimum daily loss; a pool that would be left below that loss dies out.
// `survival` holds exp(-rate) as last computed for this pool's rate.
real die_off(real pool, real rate, real min_loss, KeptTerm& survival) {
  if (!(pool > 0.0f)) return 0.0f;
  double grown = times_exp(pool, -rate, [&survival](real x) {
    return survival.of(x, [](real y) { return std::exp(y); });
  });
  if (grown > static_cast<double>(kMostBacteria)) grown = kMostBacteria;
  if (grown < static_cast<double>(kNoBacteria)) return 0.0f;
  real left = static_cast<real>(grown) - min_loss;
  if (left < 0.0f) left = 0.0f;
  if (left < min_loss) left = 0.0f;
  return left < kNoBacteria ? 0.0f : left;
}

// `amount` limited to the range 0 to `pool`.
real limited(real amount, real pool) {
  if (amount < 0.0f) return 0.0f;
  return amount > pool ? pool : amount;
}

// The day of HRU j, which holds bacteria in at least one pool. Out of line, so that the HRUs
// without bacteria (most of them) pass through bacteria() without its register saves.
[[gnu::noinline]] void bacteria_day(ModelState& s, integer j) {
  if (s.precip_day >= 2.54f) {
    real washed = limited(flushed_product(s.bsn_bact_p_washoff, s.hru_bact_p_foliage(j)),
                          s.hru_bact_p_foliage(j));
    s.hru_bact_p_sol(j) += washed;
    s.hru_bact_p_foliage(j) = remaining(s.hru_bact_p_foliage(j), washed);
    washed = limited(flushed_product(s.bsn_bact_lp_washoff, s.hru_bact_lp_foliage(j)),
                     s.hru_bact_lp_foliage(j));
    s.hru_bact_lp_sol(j) += washed;
    s.hru_bact_lp_foliage(j) = remaining(s.hru_bact_lp_foliage(j), washed);
  }

  // Every rate at today's mean air temperature: rate20 x adj^(T - 20), the factor computed once
  // (and kept: the HRUs of a subbasin share the temperature).
  const real temp_factor = s.bact_temp_factor.of(
      s.bsn_bact_temp_adj, s.hru_tmean(j), [](real coef, real t) { return theta(1.0f, coef, t); });
  KeptTerm* const survival = s.bact_survival;
  const real p_min = s.bsn_bact_p_min_loss;
  const real lp_min = s.bsn_bact_lp_min_loss;

  s.hru_bact_p_foliage(j) =
      die_off(s.hru_bact_p_foliage(j), saturated_product(s.bsn_bact_p_net_fol, temp_factor), p_min,
              survival[0]);
  s.hru_bact_lp_foliage(j) =
      die_off(s.hru_bact_lp_foliage(j), saturated_product(s.bsn_bact_lp_net_fol, temp_factor),
              lp_min, survival[1]);

  // The soil pools before their die-off, for the basin sums.
  const real p_sol_before = s.hru_bact_p_sol(j);
  const real lp_sol_before = s.hru_bact_lp_sol(j);
  const real p_sorbed_before = s.hru_bact_p_sorbed(j);
  const real lp_sorbed_before = s.hru_bact_lp_sorbed(j);

  s.hru_bact_p_sol(j) = die_off(p_sol_before, saturated_product(s.bsn_bact_p_net_sol, temp_factor),
                                p_min, survival[2]);
  s.hru_bact_lp_sol(j) = die_off(
      lp_sol_before, saturated_product(s.bsn_bact_lp_net_sol, temp_factor), lp_min, survival[3]);
  s.hru_bact_p_sorbed(j) = die_off(
      p_sorbed_before, saturated_product(s.bsn_bact_p_net_sorb, temp_factor), p_min, survival[4]);
  s.hru_bact_lp_sorbed(j) =
      die_off(lp_sorbed_before, saturated_product(s.bsn_bact_lp_net_sorb, temp_factor), lp_min,
              survival[5]);

  const real bd = s.sol_bulk_density(1, j);
  const real depth_mm = s.sol_depth(1, j);

  // Surface runoff carries the solution bacteria in proportion to the runoff depth over the
  // surface layer's soil, reduced by the partition coefficient.
  const real runoff_share = s.hru_surq(j) / (bd * depth_mm * s.bsn_bact_partition_coef);
  s.bact_p_surq_day =
      limited(flushed_product(s.hru_bact_p_sol(j), runoff_share), s.hru_bact_p_sol(j));
  s.hru_bact_p_sol(j) = remaining(s.hru_bact_p_sol(j), s.bact_p_surq_day);
  s.bact_lp_surq_day =
      limited(flushed_product(s.hru_bact_lp_sol(j), runoff_share), s.hru_bact_lp_sol(j));
  s.hru_bact_lp_sol(j) = remaining(s.hru_bact_lp_sol(j), s.bact_lp_surq_day);

  // Sorbed bacteria leave with the eroded sediment, enriched like the other sorbed loads.
  if (s.sed_enrich_ratio > 0.0f) {
    const real sed_share = s.sed_enrich_ratio / (bd * depth_mm / 1000.0f) * 0.0001f *
                           s.hru_sed_yield(j) / s.hru_area_ha(j);
    s.bact_p_sed_day =
        limited(flushed_product(s.hru_bact_p_sorbed(j), sed_share), s.hru_bact_p_sorbed(j));
    s.hru_bact_p_sorbed(j) = remaining(s.hru_bact_p_sorbed(j), s.bact_p_sed_day);
    s.bact_lp_sed_day =
        limited(flushed_product(s.hru_bact_lp_sorbed(j), sed_share), s.hru_bact_lp_sorbed(j));
    s.hru_bact_lp_sorbed(j) = remaining(s.hru_bact_lp_sorbed(j), s.bact_lp_sed_day);
  }

  // Percolation out of layer 1 takes solution bacteria out of the model.
  const real perc_share = s.sol_perc(1, j) / (s.sol_mass(1, j) / 1000.0f * s.bsn_bact_perc_coef);
  s.bact_p_perc_day =
      limited(flushed_product(s.hru_bact_p_sol(j), perc_share), s.hru_bact_p_sol(j));
  s.hru_bact_p_sol(j) = remaining(s.hru_bact_p_sol(j), s.bact_p_perc_day);
  s.bact_lp_perc_day =
      limited(flushed_product(s.hru_bact_lp_sol(j), perc_share), s.hru_bact_lp_sol(j));
  s.hru_bact_lp_sol(j) = remaining(s.hru_bact_lp_sol(j), s.bact_lp_perc_day);

  if (s.year_index > s.skip_years) {
    const real area_frac = s.hru_area_frac(j);
    s.out_bsn_bactp_dieoff_sol += flushed_product(p_sol_before - s.hru_bact_p_sol(j), area_frac);
    s.out_bsn_bactlp_dieoff_sol += flushed_product(lp_sol_before - s.hru_bact_lp_sol(j), area_frac);
    s.out_bsn_bactp_dieoff_sed +=
        flushed_product(p_sorbed_before - s.hru_bact_p_sorbed(j), area_frac);
    s.out_bsn_bactlp_dieoff_sed +=
        flushed_product(lp_sorbed_before - s.hru_bact_lp_sorbed(j), area_frac);
    s.out_bsn_bactp_incorp += flushed_product(s.bact_p_perc_day, area_frac);
    s.out_bsn_bactlp_incorp += flushed_product(s.bact_lp_perc_day, area_frac);
  }
}

}  // namespace

// Persistent and less-persistent bacteria on the foliage and in the surface soil layer: wash-off
// by rain, die-off or regrowth with the day's temperature, and the numbers leaving in surface
// runoff, with eroded sediment and by percolation out of layer 1. Counts per m2 of HRU.
void bacteria(ModelState& s) {
  const integer j = s.current_hru;
  // Most HRUs never receive manure: nothing to do while every pool is empty.
  if (s.hru_bact_p_foliage(j) > 0.0f || s.hru_bact_lp_foliage(j) > 0.0f ||
      s.hru_bact_p_sol(j) > 0.0f || s.hru_bact_lp_sol(j) > 0.0f || s.hru_bact_p_sorbed(j) > 0.0f ||
      s.hru_bact_lp_sorbed(j) > 0.0f)
    bacteria_day(s, j);
}

}  // namespace vorn
