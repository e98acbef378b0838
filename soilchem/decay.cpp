#include "soilchem/flushed_product.hpp"
#include "soilchem/layer_column.hpp"
#include "soilchem/pesticide_column.hpp"
#include "soilchem/soilchem.hpp"

namespace vorn {

namespace {

// What is left of `before` (a pool of at least 0.0001 kg/ha) after a day at `survival`. With a
// survival from 1e-30 to 1 the float product lies between 1e-34 and the pool itself: a normal
// float, the very value flushed_product rounds to, so the plain multiply stands for it.
inline real survived(real before, real survival, bool plain) {
  return plain ? before * survival : flushed_product(before, survival);
}

inline bool plain_survival(real survival) { return survival >= 1.0e-30f && survival <= 1.0f; }

}  // namespace

// First-order decay of the pesticide in every soil layer and on the foliage. The basin sum
// counts, like the applied amount, only after the warm-up years, so the two compare.
void decay(ModelState& s) {
  const integer j = s.current_hru;
  if (s.hru_has_pesticide(j) == 0) return;
  const integer pesticides = s.pesticide_count;
  if (pesticides < 1) return;
  const bool booked = s.year_index > s.skip_years;
  const real area_frac = s.hru_area_frac(j);
  const integer layers = s.hru_layer_count(j);
  const PesticideColumn soil = pesticide_column(s.sol_pst, pesticides, j, layers);
  real* const foliage = layer_column(s.hru_pst_foliage, pesticides, j);
  static_cast<void>(s.pesticide_db_index(pesticides));
  const integer* const db_index = &s.pesticide_db_index(1);
  for (integer k = 1; k <= pesticides; ++k) {
    const integer n = db_index[k - 1];
    if (n < 1) continue;
    // Traces below 0.0001 kg/ha are left as they are.
    const real soil_survival = s.pest_soil_decay(n);
    const bool soil_plain = plain_survival(soil_survival);
    for (integer layer = 1; layer <= layers; ++layer) {
      real& pool = soil(k, layer);
      const real before = pool;
      if (before < 0.0001f) continue;
      const real after = survived(before, soil_survival, soil_plain);
      if (booked) s.out_bsn_pest_decay(k) += (before - after) * area_frac;
      pool = after;
    }
    const real before = foliage[k - 1];
    if (before >= 0.0001f) {
      const real foliage_survival = s.pest_foliage_decay(n);
      const real after = survived(before, foliage_survival, plain_survival(foliage_survival));
      if (booked) s.out_bsn_pest_decay(k) += (before - after) * area_frac;
      foliage[k - 1] = after;
    }
  }
}

}  // namespace vorn
