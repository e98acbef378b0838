#include "soilchem/soilchem.hpp"

namespace vorn {

// Soluble P of the surface layer: runoff takes it by the soil's partitioning coefficient, and
// percolation leaches some of what is left into layer 2, at most half of it in one day.
void solp(ModelState& s) {
  const integer j = s.current_hru;

  real runoff_p = s.sol_solp(1, j) * s.hru_surq(j) /
                  (s.sol_bulk_density(1, j) * s.sol_depth(1, j) * s.bsn_p_partition_coef);
  if (runoff_p > s.sol_solp(1, j)) runoff_p = s.sol_solp(1, j);
  if (runoff_p < 0.0f) runoff_p = 0.0f;
  s.hru_surq_solp(j) = runoff_p;
  s.sol_solp(1, j) -= runoff_p;

  // Soil mass in t/ha.
  real leached_p =
      s.sol_solp(1, j) * s.sol_perc(1, j) / ((s.sol_mass(1, j) / 1000.0f) * s.bsn_p_perc_coef);
  if (leached_p > 0.5f * s.sol_solp(1, j)) leached_p = 0.5f * s.sol_solp(1, j);
  s.sol_solp(1, j) -= leached_p;
  // With a single layer the leached P leaves the soil.
  if (s.hru_layer_count(j) >= 2) s.sol_solp(2, j) += leached_p;

  if (s.year_index > s.skip_years) s.out_bsn_p_leached += leached_p * s.hru_area_frac(j);
}

}  // namespace vorn
