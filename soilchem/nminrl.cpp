#include <cmath>

#include "soilchem/layer_column.hpp"
#include "soilchem/soilchem.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The HRU's layers of each array the routine reads or changes, layer 1 first.
struct Columns {
  real* active;          // kg N/ha
  real* stable;          // kg N/ha
  real* no3;             // kg N/ha
  real* orgp;            // kg P/ha
  real* solp;            // kg P/ha
  const real* temp;      // deg C
  const real* water;     // mm
  const real* fc;        // mm
  const real* carbon;    // organic carbon, %
  real* residue;         // kg/ha, top two layers only
  real* orgn_fresh;      // kg N/ha, top two layers only
  real* orgp_fresh;      // kg P/ha, top two layers only
};

// The basin's rates of the day.
struct Rates {
  real stable_per_active;
  real humus_min_rate;
  real denit_sw_threshold;
  real denit_rate_coef;
};

// The day's flows of one layer, kg/ha.
struct LayerFlows {
  real hmn = 0.0f;   // active humus N mineralised
  real rwn = 0.0f;   // active to stable humus N
  real hmp = 0.0f;   // humus P mineralised
  real rmn1 = 0.0f;  // fresh N released by residue decay
  real rmp = 0.0f;   // fresh P released by residue decay
  real wdn = 0.0f;   // denitrified
};

// Residue decay in one of the top two layers: 80 % of its N and P is mineralised, 20 % goes to
// humus. `decomp_coef` is the crop's coefficient (1/day), `csf` the combined rate factor.
[[gnu::always_inline]] inline void residue_layer(const Columns& c, integer i, real decomp_coef, real csf,
                          LayerFlows& f) {
  real& residue = c.residue[i];
  real& orgn_fresh = c.orgn_fresh[i];
  real& orgp_fresh = c.orgp_fresh[i];
  real& no3 = c.no3[i];
  real& solp = c.solp[i];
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
  real decr = decomp_coef * ca * csf;  // 1/day
  if (decr < 0.0001f) decr = 0.0001f;
  if (decr > 1.0f) decr = 1.0f;

  if (residue < 1.0e-6f) residue = 1.0e-6f;
  residue -= decr * residue;
  // The N released is taken from the pool before its floor, the P after it.
  const real rmn1 = decr * orgn_fresh;
  if (orgp_fresh < 1.0e-6f) orgp_fresh = 1.0e-6f;
  const real rmp = decr * orgp_fresh;
  orgp_fresh -= rmp;
  if (orgn_fresh < 1.0e-6f) orgn_fresh = 1.0e-6f;
  orgn_fresh -= rmn1;

  no3 += 0.8f * rmn1;
  c.active[i] += 0.2f * rmn1;
  solp += 0.8f * rmp;
  c.orgp[i] += 0.2f * rmp;
  f.rmn1 = rmn1;
  f.rmp = rmp;
}

#if defined(__SSE2__)
// mask ? a : b, lane by lane (mask lanes all ones or all zeros).
inline __m128 select(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// The flows of four neighbouring layers, kg/ha, lane by lane.
struct FourFlows {
  alignas(16) real hmn[4];
  alignas(16) real rwn[4];
  alignas(16) real hmp[4];
  alignas(16) real rmn1[4];
  alignas(16) real rmp[4];
  alignas(16) real wdn[4];
};

// The one-layer step of nminrl on four neighbouring layers at once, layers first+1 to first+4:
// lane by lane the same operations and choices in the same order, the exponentials and
// square roots the same library calls and instructions, so each layer gets the very bits the
// one-layer step gives it. kTop: the block starts at layer 1, whose factors are those of
// layer 2, and the top two layers decay their residue. The result has bit i set when layer
// first+1+i moved (was not frozen); its flows are then in lane i of `flows`. The steps meet
// through memory, so no vector lives across a library call.
template <bool kTop>
inline int four_layers(const ModelState& s, integer j, const Columns& c, const Rates& r,
                       integer first, FourFlows& flows) {
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1.0f);
  // The surface layer takes the temperature and water of the layer below it.
  const auto load_factor_input = [first](const real* col) {
    const __m128 v = _mm_loadu_ps(col + first);
    return kTop ? _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 2, 1, 1)) : v;
  };

  // Frozen soil: nothing moves.
  int frozen_bits;
  alignas(16) real term[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  {
    const __m128 temp = load_factor_input(c.temp);
    frozen_bits = _mm_movemask_ps(_mm_cmple_ps(temp, zero));
    if (frozen_bits == 0xF) return 0;
    alignas(16) real arg[4];
    _mm_store_ps(arg, _mm_sub_ps(_mm_set1_ps(9.93f), _mm_mul_ps(_mm_set1_ps(0.312f), temp)));
    for (int lane = kTop ? 1 : 0; lane < 4; ++lane) {
      if ((frozen_bits >> lane & 1) == 0) term[lane] = std::exp(arg[lane]);
    }
    if constexpr (kTop) term[0] = term[1];
  }

  alignas(16) real denit_rate[4];
  alignas(16) real lane_csf[4];
  int wet_bits;
  {
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 pool_floor = _mm_set1_ps(1.0e-6f);
    const __m128 temp = load_factor_input(c.temp);
    const __m128 frozen = _mm_cmple_ps(temp, zero);
    // Water factor, at least 0.05.
    __m128 sut =
        _mm_div_ps(load_factor_input(c.water), _mm_add_ps(load_factor_input(c.fc), _mm_set1_ps(1e-10f)));
    sut = select(_mm_cmplt_ps(sut, _mm_set1_ps(0.05f)), _mm_set1_ps(0.05f), sut);
    // Temperature factor, at least 0.1; a frozen lane took no exponential and divides by 1.
    const __m128 denom = select(frozen, one, _mm_add_ps(temp, _mm_load_ps(term)));
    __m128 cdg =
        _mm_add_ps(_mm_div_ps(_mm_mul_ps(_mm_set1_ps(0.9f), temp), denom), _mm_set1_ps(0.1f));
    cdg = select(_mm_cmplt_ps(cdg, _mm_set1_ps(0.1f)), _mm_set1_ps(0.1f), cdg);
    __m128 combined = _mm_mul_ps(cdg, sut);
    combined =
        select(_mm_cmpgt_ps(combined, _mm_set1_ps(1.0e6f)), _mm_set1_ps(1.0e6f), combined);
    const __m128 csf = _mm_sqrt_ps(combined);
    if constexpr (kTop) _mm_store_ps(lane_csf, csf);
    const __m128 wet =
        _mm_andnot_ps(frozen, _mm_cmpge_ps(sut, _mm_set1_ps(r.denit_sw_threshold)));
    wet_bits = _mm_movemask_ps(wet);
    _mm_store_ps(denit_rate, _mm_mul_ps(_mm_set1_ps(-r.denit_rate_coef), cdg));

    // Exchange between the humus pools, positive from active to stable.
    const __m128 active0 = _mm_loadu_ps(c.active + first);
    const __m128 stable0 = _mm_loadu_ps(c.stable + first);
    __m128 rwn = _mm_mul_ps(
        _mm_set1_ps(1.0e-5f),
        _mm_sub_ps(_mm_mul_ps(active0, _mm_set1_ps(r.stable_per_active)), stable0));
    const __m128 rwn_out = select(_mm_cmpgt_ps(rwn, active0), active0, rwn);
    const __m128 back = _mm_xor_ps(rwn, sign);
    const __m128 rwn_back = _mm_xor_ps(select(_mm_cmplt_ps(back, stable0), back, stable0), sign);
    rwn = select(_mm_cmpgt_ps(rwn, zero), rwn_out, rwn_back);
    __m128 stable = _mm_add_ps(stable0, rwn);
    stable = select(_mm_cmplt_ps(stable, pool_floor), pool_floor, stable);
    __m128 active = _mm_sub_ps(active0, rwn);
    active = select(_mm_cmplt_ps(active, pool_floor), pool_floor, active);

    // Mineralisation of active humus N, and of humus P in proportion to it.
    __m128 hmn = _mm_mul_ps(_mm_mul_ps(csf, _mm_set1_ps(r.humus_min_rate)), active);
    hmn = select(_mm_cmpgt_ps(hmn, active), active, hmn);
    const __m128 humus_n = _mm_add_ps(stable, active);
    const __m128 has_humus = _mm_cmpgt_ps(humus_n, pool_floor);
    const __m128 orgp0 = _mm_loadu_ps(c.orgp + first);
    __m128 hmp = _mm_and_ps(
        has_humus, _mm_div_ps(_mm_mul_ps(_mm_mul_ps(_mm_set1_ps(1.4f), hmn), orgp0),
                              select(has_humus, humus_n, one)));
    hmp = select(_mm_cmpgt_ps(hmp, orgp0), orgp0, hmp);
    active = _mm_sub_ps(active, hmn);
    active = select(_mm_cmplt_ps(active, pool_floor), pool_floor, active);

    const __m128 no30 = _mm_loadu_ps(c.no3 + first);
    const __m128 solp0 = _mm_loadu_ps(c.solp + first);
    _mm_storeu_ps(c.stable + first, select(frozen, stable0, stable));
    _mm_storeu_ps(c.active + first, select(frozen, active0, active));
    _mm_storeu_ps(c.no3 + first, select(frozen, no30, _mm_add_ps(no30, hmn)));
    _mm_storeu_ps(c.orgp + first, select(frozen, orgp0, _mm_sub_ps(orgp0, hmp)));
    _mm_storeu_ps(c.solp + first, select(frozen, solp0, _mm_add_ps(solp0, hmp)));
    _mm_store_ps(flows.rwn, rwn);
    _mm_store_ps(flows.hmn, hmn);
    _mm_store_ps(flows.hmp, hmp);
    _mm_store_ps(flows.rmn1, zero);
    _mm_store_ps(flows.rmp, zero);
  }

  if constexpr (kTop) {
    // The top two layers share layer 2's factors and its frozen state.
    if ((frozen_bits & 1) == 0) {
      const real decomp_coef = residue_decomp_coef(s, j);
      for (int lane = 0; lane < 2; ++lane) {
        LayerFlows f;
        residue_layer(c, lane, decomp_coef, lane_csf[lane], f);
        flows.rmn1[lane] = f.rmn1;
        flows.rmp[lane] = f.rmp;
      }
    }
  } else {
    static_cast<void>(s);
    static_cast<void>(j);
  }

  // Denitrification where the soil is wet enough; elsewhere 0 is taken from the nitrate,
  // which leaves every value as it was.
  __m128 wdn = zero;
  if (wet_bits != 0) {
    // The organic carbon (%) is read only for a wet block.
    alignas(16) real denit_arg[4];
    _mm_store_ps(denit_arg, _mm_mul_ps(_mm_load_ps(denit_rate), _mm_loadu_ps(c.carbon + first)));
    alignas(16) real keep[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int lane = 0; lane < 4; ++lane) {
      if ((wet_bits >> lane & 1) != 0) keep[lane] = std::exp(denit_arg[lane]);
    }
    const __m128 wet = _mm_castsi128_ps(_mm_cmpgt_epi32(
        _mm_and_si128(_mm_set1_epi32(wet_bits), _mm_setr_epi32(1, 2, 4, 8)), _mm_setzero_si128()));
    const __m128 no3 = _mm_loadu_ps(c.no3 + first);
    wdn = _mm_and_ps(wet, _mm_mul_ps(no3, _mm_sub_ps(one, _mm_load_ps(keep))));
    _mm_storeu_ps(c.no3 + first, _mm_sub_ps(no3, wdn));
  }
  _mm_store_ps(flows.wdn, wdn);
  return ~frozen_bits & 0xF;
}
#endif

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
  const Rates r{1.0f / s.bsn_active_n_frac - 1.0f, s.bsn_humus_min_rate,
                s.bsn_denit_sw_threshold, s.bsn_denit_rate_coef};
  // Residue and its fresh organic pools, of the top two layers only.
  const integer residue_layers = layers < 2 ? layers : 2;
  const Columns c{layer_column(s.sol_orgn_active, layers, j),
                  layer_column(s.sol_orgn_stable, layers, j),
                  layer_column(s.sol_no3, layers, j),
                  layer_column(s.sol_orgp, layers, j),
                  layer_column(s.sol_solp, layers, j),
                  layer_column(s.sol_temp, layers, j),
                  layer_column(s.sol_water, layers, j),
                  layer_column(s.sol_fc_water, layers, j),
                  layer_column(s.sol_org_carbon, layers, j),
                  layer_column(s.sol_residue, residue_layers, j),
                  layer_column(s.sol_orgn_fresh, residue_layers, j),
                  layer_column(s.sol_orgp_fresh, residue_layers, j)};

  // Each layer's flows go into the sums layer by layer, as the layers are taken.
  const auto add_flows = [&s, area_frac](const LayerFlows& f) {
    s.out_bsn_humus_min_n += f.hmn * area_frac;
    s.out_bsn_act_to_sta_n += f.rwn * area_frac;
    s.out_bsn_humus_min_p += f.hmp * area_frac;
    s.out_bsn_minn_fresh += f.rmn1 * area_frac;
    s.out_bsn_minp_fresh += f.rmp * area_frac;
    s.out_bsn_denitrif += f.wdn * area_frac;
    s.minn_humus_day += f.hmn;
    s.n_act_to_sta_day += f.rwn;
    s.minp_humus_day += f.hmp;
    s.minn_fresh_day += f.rmn1;
    s.minp_fresh_day += f.rmp;
    s.denitrif_day += f.wdn;
  };

  integer k = 1;
#if defined(__SSE2__)
  // Four whole layers at a time; the one-layer step takes the rest.
  if (layers >= 4) {
    FourFlows flows;
    const auto add_four = [&add_flows, &flows](int moved) {
      for (int lane = 0; lane < 4; ++lane) {
        if ((moved >> lane & 1) != 0) {
          add_flows(LayerFlows{flows.hmn[lane], flows.rwn[lane], flows.hmp[lane],
                               flows.rmn1[lane], flows.rmp[lane], flows.wdn[lane]});
        }
      }
    };
    int moved = four_layers<true>(s, j, c, r, 0, flows);
    if (summed) add_four(moved);
    for (k = 5; k + 3 <= layers; k += 4) {
      moved = four_layers<false>(s, j, c, r, k - 1, flows);
      if (summed) add_four(moved);
    }
  }
#endif

  // Layer 1 takes the factors of layer 2, so layer 2 keeps those worked out for layer 1: this
  // routine changes no temperature or water.
  bool frozen = true;
  real sut = 0.0f;  // water factor
  real cdg = 0.0f;  // temperature factor
  real csf = 0.0f;  // combined factor

  for (; k <= layers; ++k) {
    if (k != 2) {
      const integer kk = k == 1 ? surface_factor_layer : k;
      const real temp_c = c.temp[kk - 1];
      frozen = temp_c <= 0.0f;
      if (!frozen) {
        // Water factor: water over field capacity, at least 0.05.
        sut = c.water[kk - 1] / (c.fc[kk - 1] + 1e-10f);
        if (sut < 0.05f) sut = 0.05f;
        // Temperature factor, at least 0.1.
        cdg = 0.9f * temp_c / (temp_c + std::exp(9.93f - 0.312f * temp_c)) + 0.1f;
        if (cdg < 0.1f) cdg = 0.1f;
        real combined = cdg * sut;
        if (combined > 1.0e6f) combined = 1.0e6f;
        csf = std::sqrt(combined);
      }
    }
    if (frozen) continue;

    real& active = c.active[k - 1];
    real& stable = c.stable[k - 1];
    real& no3 = c.no3[k - 1];
    real& orgp = c.orgp[k - 1];
    LayerFlows f;

    // Exchange between the humus pools toward the active share bsn_active_n_frac; positive
    // from active to stable.
    real rwn = 1.0e-5f * (active * r.stable_per_active - stable);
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
    real hmn = csf * r.humus_min_rate * active;
    if (hmn > active) hmn = active;
    const real humus_n = stable + active;
    real hmp = humus_n > 1.0e-6f ? 1.4f * hmn * orgp / humus_n : 0.0f;
    if (hmp > orgp) hmp = orgp;
    active -= hmn;
    if (active < 1.0e-6f) active = 1.0e-6f;
    no3 += hmn;
    orgp -= hmp;
    c.solp[k - 1] += hmp;
    f.rwn = rwn;
    f.hmn = hmn;
    f.hmp = hmp;

    if (k <= 2) residue_layer(c, k - 1, residue_decomp_coef(s, j), csf, f);

    // Denitrification where the soil is wet enough, faster with more organic carbon (%).
    if (sut >= r.denit_sw_threshold) {
      f.wdn = no3 * (1.0f - std::exp(-r.denit_rate_coef * cdg * c.carbon[k - 1]));
    }
    no3 -= f.wdn;

    if (summed) add_flows(f);
  }
}

}  // namespace vorn
