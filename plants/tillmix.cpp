#include "input/curves.hpp"
#include "plants/plants.hpp"

namespace vorn {

namespace {

// Mixing of the soil of HRU j down to depth `depth` mm (at most the profile, above 0)
// with efficiency `eff`: each pool gives the share eff of what lies within the depth, and the
// mixed amount goes back over the depth in proportion to the thickness within it.
struct MixingDepth {
  const ModelState& s;
  integer j;
  real depth;
  integer last_layer = 0;  // deepest layer reached below layer 1; 0 when the depth ends in it

  // Share of layer l within the mixing depth; layer 1 always counts as wholly inside.
  real fraction(integer l) const {
    if (l == 1) return 1.0f;
    const real bottom = s.sol_depth(l, j);
    const real top = s.sol_depth(l - 1, j);
    if (bottom <= depth) return 1.0f;
    if (top < depth) return (depth - top) / (bottom - top);
    return 0.0f;
  }
  real thickness(integer l) const {
    return l == 1 ? s.sol_depth(1, j) : s.sol_depth(l, j) - s.sol_depth(l - 1, j);
  }
};

// Mixes one pool; `at(l)` gives the pool of layer l. Nothing moves when the depth ends within
// layer 1.
template <class At>
void mix_pool(const MixingDepth& m, real eff, At&& at) {
  real mixed = 0.0f;
  for (integer l = 1; l <= m.last_layer; ++l) {
    const real frac = m.fraction(l);
    if (frac > 0.0f) mixed += eff * frac * at(l);
  }
  for (integer l = 1; l <= m.last_layer; ++l) {
    const real frac = m.fraction(l);
    real& pool = at(l);
    pool = pool * frac * (1.0f - eff) + pool * (1.0f - frac) +
           mixed * frac * m.thickness(l) / m.depth;
  }
}

}  // namespace

// Tillage (efficiency 1e-6 or less: the implement of the HRU's current tillage slot) or the
// year-end biological mixing with the given efficiency down to the profile, at most 300 mm.
void tillmix(ModelState& s, integer j, real efficiency) {
  const integer layers = s.hru_layer_count(j);
  const real profile = layers >= 1 ? s.sol_depth(layers, j) : 0.0f;  // mm
  const bool tillage = !(efficiency > 0.000001f);
  const integer y = s.hru_rot_year(j);
  const integer t = s.hru_till_index(j);

  real eff = efficiency;
  real depth = 0.0f;  // mm
  if (tillage) {
    const integer implement = s.sched_till_id(y, t, j);
    eff = s.till_mix_efficiency(implement);
    depth = s.till_depth(implement);
  } else {
    depth = profile < 300.0f ? profile : 300.0f;
  }
  // An implement reaching below the profile mixes the whole profile; spreading the mixed
  // amounts over the deeper depth would lose the share below the profile. The implement's own
  // depth still decides whether it works the soil at all (bacteria, residue burial).
  const real mix_depth = depth > profile ? profile : depth;  // mm

  if (depth > 10.0f) {
    s.hru_bact_p_sol(j) *= 1.0f - eff;
    s.hru_bact_p_sorbed(j) *= 1.0f - eff;
    s.hru_bact_lp_sol(j) *= 1.0f - eff;
    s.hru_bact_lp_sorbed(j) *= 1.0f - eff;

    MixingDepth m{s, j, mix_depth};
    if (mix_depth > 0.0f)
      for (integer l = 2; l <= layers; ++l)
        if (m.fraction(l) > 0.0f) m.last_layer = l;

    // The pools in turn; each is mixed on its own, so the order of the pools does not matter.
    const auto mix = [&](auto& pool) {
      mix_pool(m, eff, [&pool, j](integer l) -> real& { return pool(l, j); });
    };
    mix(s.sol_no3);
    mix(s.sol_orgn_stable);
    mix(s.sol_nh4);
    mix(s.sol_solp);
    mix(s.sol_orgp);
    mix(s.sol_orgn_active);
    mix(s.sol_minp_active);
    mix(s.sol_orgn_fresh);
    mix(s.sol_orgp_fresh);
    mix(s.sol_minp_stable);
    mix(s.sol_residue);
    for (integer l = 1; l <= m.last_layer; ++l)
      if (s.sol_residue(l, j) < 0.0f) s.sol_residue(l, j) = 0.0f;
    if (s.hru_has_pesticide(j) >= 1) {
      for (integer k = 1; k <= s.pesticide_count; ++k)
        mix_pool(m, eff, [&s, j, k](integer l) -> real& { return s.sol_pst(k, j, l); });
    }

    // A thorough implement buries all surface residue in the layer below.
    if (eff > 0.9f && layers >= 2) {
      s.sol_residue(2, j) += s.sol_residue(1, j);
      s.sol_residue(1, j) = 0.0f;
    }

    if (s.year_index > s.skip_years) s.out_hru_mixeff_aa(j) += eff;
  }

  // Whatever the depth, the curve number of the current tillage slot, when one is given: a
  // tillage's own, or at the year end that of the slot after the year's last tillage (a
  // tillage the year did not reach, or an empty slot that gives none). An index past the last
  // slot has no slot and no curve number.
  if (t <= s.sched_till_cn2.extent(2)) {
    const real cn2 = s.sched_till_cn2(y, t, j);
    if (cn2 > 0.0001f) curno(s, cn2, j);
  }

  ++s.hru_till_index(j);
}

}  // namespace vorn
