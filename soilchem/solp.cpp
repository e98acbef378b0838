#include "soilchem/soilchem.hpp"

namespace vorn {

// Soluble P of the surface layer: runoff takes it by the soil's partitioning coefficient, and
// percolation leaches some of what is left into layer 2, at most half of it in one day.
void solp(ModelState& s) {
  const integer j = s.current_hru;
  real& layer_p = s.sol_solp(1, j);  // kg P/ha

  // Runoff water over the water that holds the layer's P in solution, mm. A depth of runoff
  // twice that of the soil's solution water takes it all: the share, far above 1, is not formed
  // (a tiny partitioning coefficient would overflow it).
  const real runoff_mm = s.hru_surq(j);
  const real solution_mm = s.sol_bulk_density(1, j) * s.sol_depth(1, j) * s.bsn_p_partition_coef;
  real runoff_p = 0.0f;
  if (runoff_mm > 0.0f)
    runoff_p = 0.5f * runoff_mm > solution_mm ? layer_p : layer_p * runoff_mm / solution_mm;
  if (runoff_p > layer_p) runoff_p = layer_p;
  if (runoff_p < 0.0f) runoff_p = 0.0f;
  s.hru_surq_solp(j) = runoff_p;
  layer_p -= runoff_p;

  // Soil mass in t/ha; percolate beyond that mass times the coefficient leaches the most, half.
  const real perc_mm = s.sol_perc(1, j);
  const real leach_scale = (s.sol_mass(1, j) / 1000.0f) * s.bsn_p_perc_coef;
  real leached_p = 0.0f;
  if (perc_mm > 0.0f)
    leached_p = perc_mm > leach_scale ? layer_p : layer_p * perc_mm / leach_scale;
  if (leached_p > 0.5f * layer_p) leached_p = 0.5f * layer_p;
  layer_p -= leached_p;
  // With a single layer the leached P leaves the soil.
  if (s.hru_layer_count(j) >= 2) s.sol_solp(2, j) += leached_p;

  if (s.year_index > s.skip_years) s.out_bsn_p_leached += leached_p * s.hru_area_frac(j);
}

}  // namespace vorn
