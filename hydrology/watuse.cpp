// Consumptive water use of the HRU current_hru, taken from its pond and its aquifers; the
// water leaves the model.
#include "hydrology/hydrology.hpp"

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vorn {

// What a store keeps after a withdrawal of `withdrawal` 10^4 m3, the store counted in units of
// m3_per_unit m3; never below 0. A withdrawal too large for single precision in the store's
// units is beyond any water there and takes all of it.
real after_withdrawal(real store, real withdrawal, real m3_per_unit) {
  // Most stores see no withdrawal in most months: the zero (of its sign) is taken as it is,
  // without the conversion's multiply and divide, which would give it back unchanged.
  if (withdrawal == 0.0f && m3_per_unit > 0.0f) {
    store -= withdrawal;
    return store < 0.0f ? 0.0f : store;
  }
  if (!(withdrawal <= FLT_MAX / 10000.0f)) return 0.0f;
  const real m3 = withdrawal * 10000.0f;
  if (m3_per_unit < 1.0f && !(m3 <= FLT_MAX * m3_per_unit)) return 0.0f;
  store -= m3 / m3_per_unit;
  return store < 0.0f ? 0.0f : store;
}

namespace {

// HRU j's withdrawals of the month, selected once a month into its kept record. A month
// outside the year (0 is the record's "none yet") is read, and refused, by the tables.
KeptWaterUse month_use(ModelState& s, integer j, integer month) {
  if (j > s.hru_wuse_kept.extent() || month < 1 || month > 12)
    return {month, s.hru_wuse_pond(month, j), s.hru_wuse_shallow(month, j),
            s.hru_wuse_deep(month, j)};
  KeptWaterUse& kept = s.hru_wuse_kept(j);
  if (kept.month != month) {
    kept = {month, s.hru_wuse_pond(month, j), s.hru_wuse_shallow(month, j),
            s.hru_wuse_deep(month, j)};
  } else {
#if defined(VORN_CHECKED)
    // Compared bit for bit (a NaN would never equal itself).
    const auto same = [](real a, real b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (!same(kept.pond, s.hru_wuse_pond(month, j)) ||
        !same(kept.shallow, s.hru_wuse_shallow(month, j)) ||
        !same(kept.deep, s.hru_wuse_deep(month, j))) {
      std::fprintf(stderr, "vorn2003: the water-use table of HRU %d changed within month %d\n", j,
                   month);
      std::fflush(stderr);
      std::abort();
    }
#endif
  }
  return kept;
}

}  // namespace

void watuse(ModelState& s) {
  const integer j = s.current_hru;
  const KeptWaterUse use = month_use(s, j, s.current_month);
  // Withdrawals are given in 10^4 m3 a day.
  s.pnd_volume(j) = after_withdrawal(s.pnd_volume(j), use.pond, 1.0f);

  const real m3_per_mm = 10.0f * s.hru_area_ha(j);
  s.hru_shallow_aq(j) = after_withdrawal(s.hru_shallow_aq(j), use.shallow, m3_per_mm);
  s.hru_deep_aq(j) = after_withdrawal(s.hru_deep_aq(j), use.deep, m3_per_mm);
}

}  // namespace vorn
