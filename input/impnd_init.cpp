// impnd_init: ponds and wetlands of every HRU ready for the simulation. Missing sizes from the
// given ones, the initial storage limited, volumes to m3 and concentrations to t/m3, the power
// law of surface area over stored volume, every HRU's copy scaled to its share of the
// subbasin; the sediment settling factor; the basin's starting pond sums.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "input/origins.hpp"
#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

std::string hru_text(integer j) { return "impoundment set-up: HRU " + std::to_string(j); }

// What a message about the pond or wetland of HRU j starts with: the line of the subbasin's
// group of values in its pond and wetland file, then the HRU.
std::string impoundment_text(const ModelState& s, integer j, SubbasinValue group) {
  const integer i = j <= s.hru_subbasin.extent() ? s.hru_subbasin(j) : 0;
  return at_read(s, group, i, hru_text(j)) +
         (group == SubbasinValue::pond ? ": the pond" : ": the wetland");
}

// A size given as 0 or less is not given.
real given(real v) { return v > 0.0f ? v : 0.0f; }

// Surface area (ha) = coefficient x volume (m3)^exponent, through the lower point (V1, A1)
// and the upper point (V2, A2) of an impoundment. The exponent is at most 0.9; without a rise
// in both area and volume it is 0.9 through the lower point. A capped exponent passes through
// the lower point when cap_through_lower, else through the upper one.
struct AreaLaw {
  real exponent;
  real coefficient;
};

AreaLaw area_law(real v1, real v2, real a1, real a2, bool cap_through_lower,
                 const std::string& what) {
  // The defaults make every size positive; one too small to have a logarithm in single
  // precision (or not a number) is no size.
  for (real v : {v1, v2, a1, a2})
    if (!(v >= FLT_MIN) || !(v <= FLT_MAX))
      fatal(what + ": the volumes " + real_text(v1) + " and " + real_text(v2) + " m3 and areas " +
            real_text(a1) + " and " + real_text(a2) + " ha give no surface-area law");
  constexpr real kMaxExponent = 0.9f;
  AreaLaw law{kMaxExponent, 0.0f};
  if (a2 - a1 > 0.0f && v2 - v1 > 0.0f) {
    const real log_volumes = std::log10(v2) - std::log10(v1);
    const real log_areas = std::log10(a2) - std::log10(a1);
    law.exponent = log_volumes > 0.0001f ? log_areas / log_volumes : log_areas / 0.001f;
    if (law.exponent > kMaxExponent) {
      law.exponent = kMaxExponent;
      if (cap_through_lower) {
        law.coefficient = checked_div(a1, std::pow(v1, kMaxExponent), what);
        return law;
      }
    }
    law.coefficient = checked_div(a2, std::pow(v2, law.exponent), what);
    return law;
  }
  law.coefficient = checked_div(a1, std::pow(v1, kMaxExponent), what);
  return law;
}

// The initial nutrient masses (kg) of the storage the set-up settles on (10^4 m3, before the
// HRU's share), from the concentrations (mg/l) the reader kept: mg/l x 10^4 m3 x 10, then
// the HRU's share like the volumes. A storage the set-up gave its default holds the read
// concentrations too; one that is gone holds no nutrients.
void form_masses(real& no3, real& solp, real& orgn, real& orgp, real storage, real share,
                 const std::string& what) {
  for (real* mass : {&no3, &solp, &orgn, &orgp})
    *mass = checked_mul(checked_mul(checked_mul(*mass, storage, what), 10.0f, what), share, what);
}

// Median particle diameter (micrometres) of the top layer from its clay and silt fractions,
// exp(0.41 c + 2.71 s + 5.7 (1 - s - c)), and the share of suspended sediment that settling
// leaves in the water, exp(-0.184 d). Once the diameter's exponent passes 88 the diameter is
// beyond single precision and the factor exactly 0 (as it is already from an exponent of 7).
real settling_factor(real clay, real silt) {
  const real exponent = 0.41f * clay + 2.71f * silt + 5.7f * (1.0f - silt - clay);
  if (!(exponent <= 88.0f)) return 0.0f;
  return std::exp(-0.184f * std::exp(exponent));
}

integer hru_limit(const ModelState& s) {
  return std::min({s.sol_clay.extent(2),
                   s.hru_silt_top.extent(),
                   s.hru_sed_settle_frac.extent(),
                   s.hru_area_frac.extent(),
                   s.hru_sub_area_frac.extent(),
                   s.pnd_drain_frac.extent(),
                   s.pnd_princ_area.extent(),
                   s.pnd_princ_volume.extent(),
                   s.pnd_emerg_area.extent(),
                   s.pnd_emerg_volume.extent(),
                   s.pnd_volume.extent(),
                   s.pnd_sed_conc.extent(),
                   s.pnd_sed_normal_conc.extent(),
                   s.pnd_area_exp.extent(),
                   s.pnd_area_coef.extent(),
                   s.pnd_no3_surq.extent(),
                   s.pnd_solp_surq.extent(),
                   s.pnd_orgn.extent(),
                   s.pnd_orgp.extent(),
                   s.wet_drain_frac.extent(),
                   s.wet_normal_area.extent(),
                   s.wet_normal_volume.extent(),
                   s.wet_max_area.extent(),
                   s.wet_max_volume.extent(),
                   s.wet_volume.extent(),
                   s.wet_sed_conc.extent(),
                   s.wet_sed_normal_conc.extent(),
                   s.wet_area_exp.extent(),
                   s.wet_area_coef.extent(),
                   s.wet_no3_surq.extent(),
                   s.wet_solp_surq.extent(),
                   s.wet_orgn.extent(),
                   s.wet_orgp.extent()});
}

// The sizes of a pond or wetland of one HRU, as the set-up completes and converts them alike:
// the lower (principal or normal) and upper (emergency or maximum) surface areas and volumes,
// the storage and the sediment concentrations.
struct Sizes {
  real& lower_area;
  real& lower_volume;
  real& upper_area;
  real& upper_volume;
  real& volume;
  real& sed_conc;
  real& sed_normal_conc;
  const char* lower_name;  // "principal", "normal"
  const char* upper_name;  // "emergency", "maximum"
};

// Missing sizes (10^4 m3, ha) from the given ones, each from the value just set.
void complete_sizes(const Sizes& z) {
  if (z.upper_volume <= 0.0f) z.upper_volume = 1.11f * z.lower_volume;
  if (z.lower_volume <= 0.0f) z.lower_volume = 0.9f * z.upper_volume;
  if (z.lower_area <= 0.0f) z.lower_area = 0.08f * z.lower_volume;
  if (z.upper_area <= 0.0f) z.upper_area = 1.5f * z.lower_area;
}

// mg/l to t/m3, 10^4 m3 to m3.
void convert_units(const Sizes& z, const std::string& what) {
  z.sed_conc = z.sed_conc * 1e-6f;
  z.sed_normal_conc = z.sed_normal_conc * 1e-6f;
  z.lower_volume = checked_mul(z.lower_volume, 1e4f, what + " " + z.lower_name + " volume");
  z.upper_volume = checked_mul(z.upper_volume, 1e4f, what + " " + z.upper_name + " volume");
  z.volume = checked_mul(z.volume, 1e4f, what + " storage");
}

// The HRU's share of the subbasin's impoundment.
void scale_to_share(const Sizes& z, real share) {
  z.lower_area = z.lower_area * share;
  z.upper_area = z.upper_area * share;
  z.lower_volume = z.lower_volume * share;
  z.upper_volume = z.upper_volume * share;
  z.volume = z.volume * share;
}

void pond(ModelState& s, integer j) {
  const std::string what = impoundment_text(s, j, SubbasinValue::pond);
  const Sizes sizes{.lower_area = s.pnd_princ_area(j),
                    .lower_volume = s.pnd_princ_volume(j),
                    .upper_area = s.pnd_emerg_area(j),
                    .upper_volume = s.pnd_emerg_volume(j),
                    .volume = s.pnd_volume(j),
                    .sed_conc = s.pnd_sed_conc(j),
                    .sed_normal_conc = s.pnd_sed_normal_conc(j),
                    .lower_name = "principal",
                    .upper_name = "emergency"};
  const real share = s.hru_sub_area_frac(j);

  // No area drains into it: no pond, and no water or nutrients in it.
  if (!(s.pnd_drain_frac(j) > 0.0f)) {
    s.pnd_volume(j) = 0.0f;
    form_masses(s.pnd_no3_surq(j), s.pnd_solp_surq(j), s.pnd_orgn(j), s.pnd_orgp(j), 0.0f, 1.0f,
                what);
    return;
  }

  const bool sized = given(s.pnd_princ_volume(j)) + given(s.pnd_emerg_volume(j)) > 0.0f;
  if (sized) {
    complete_sizes(sizes);
    // The reader limits the storage to the principal volume only when that was given; with
    // the volume now known it applies to every pond. Then at most a tenth of the way from the
    // principal to the emergency volume.
    if (s.pnd_volume(j) > s.pnd_princ_volume(j)) s.pnd_volume(j) = s.pnd_princ_volume(j);
    const real limit =
        s.pnd_princ_volume(j) + 0.1f * (s.pnd_emerg_volume(j) - s.pnd_princ_volume(j));
    if (s.pnd_volume(j) > limit) s.pnd_volume(j) = limit;
    if (s.pnd_volume(j) < 0.0f) s.pnd_volume(j) = 0.0f;
  } else {
    // Without a spillway volume the pond is off; its storage, limited to the principal volume
    // of 0, is none.
    s.pnd_drain_frac(j) = 0.0f;
    s.pnd_volume(j) = 0.0f;
  }
  form_masses(s.pnd_no3_surq(j), s.pnd_solp_surq(j), s.pnd_orgn(j), s.pnd_orgp(j), s.pnd_volume(j),
              share, what + " nutrients");

  if (sized) {
    convert_units(sizes, what);
    s.bsn_pnd_frac += s.hru_area_frac(j) * s.pnd_drain_frac(j);
    // Fitted on the subbasin's sizes, applied later to the HRU's share of them.
    const AreaLaw law = area_law(s.pnd_princ_volume(j), s.pnd_emerg_volume(j), s.pnd_princ_area(j),
                                 s.pnd_emerg_area(j), true, what);
    s.pnd_area_exp(j) = law.exponent;
    s.pnd_area_coef(j) = law.coefficient;
  }

  scale_to_share(sizes, share);

  if (sized) {
    s.bsn_pnd_vol_init = checked_add(s.bsn_pnd_vol_init, s.pnd_volume(j),
                                     "impoundment set-up: the water stored in all ponds");
    const std::string sediment = "impoundment set-up: the sediment stored in all ponds";
    s.bsn_pnd_sed_init = checked_add(
        s.bsn_pnd_sed_init, checked_mul(s.pnd_volume(j), s.pnd_sed_conc(j), sediment), sediment);
  }
}

void wetland(ModelState& s, integer j) {
  const std::string what = impoundment_text(s, j, SubbasinValue::wetland);
  const Sizes sizes{.lower_area = s.wet_normal_area(j),
                    .lower_volume = s.wet_normal_volume(j),
                    .upper_area = s.wet_max_area(j),
                    .upper_volume = s.wet_max_volume(j),
                    .volume = s.wet_volume(j),
                    .sed_conc = s.wet_sed_conc(j),
                    .sed_normal_conc = s.wet_sed_normal_conc(j),
                    .lower_name = "normal",
                    .upper_name = "maximum"};
  const real share = s.hru_sub_area_frac(j);

  if (!(s.wet_drain_frac(j) > 0.0f)) {
    s.wet_volume(j) = 0.0f;
    form_masses(s.wet_no3_surq(j), s.wet_solp_surq(j), s.wet_orgn(j), s.wet_orgp(j), 0.0f, 1.0f,
                what);
    return;
  }

  const bool sized = given(s.wet_normal_volume(j)) + given(s.wet_max_volume(j)) > 0.0f;
  if (sized) {
    complete_sizes(sizes);
    // The reader's limit, now that the normal volume is known; then a storage not given
    // starts at the normal level, and none holds more than the maximum.
    if (s.wet_volume(j) > s.wet_normal_volume(j)) s.wet_volume(j) = 0.95f * s.wet_normal_volume(j);
    if (s.wet_volume(j) <= 0.0f) s.wet_volume(j) = s.wet_normal_volume(j);
    if (s.wet_volume(j) > s.wet_max_volume(j)) s.wet_volume(j) = s.wet_max_volume(j);
  } else {
    s.wet_drain_frac(j) = 0.0f;
    s.wet_volume(j) = 0.0f;
  }
  form_masses(s.wet_no3_surq(j), s.wet_solp_surq(j), s.wet_orgn(j), s.wet_orgp(j), s.wet_volume(j),
              share, what + " nutrients");

  if (sized) {
    convert_units(sizes, what);
    const AreaLaw law = area_law(s.wet_normal_volume(j), s.wet_max_volume(j), s.wet_normal_area(j),
                                 s.wet_max_area(j), false, what);
    s.wet_area_exp(j) = law.exponent;
    s.wet_area_coef(j) = law.coefficient;
  }

  scale_to_share(sizes, share);
}

}  // namespace

void impnd_init(ModelState& s) {
  if (s.hru_count > hru_limit(s))
    fatal("impoundment set-up: " + std::to_string(s.hru_count) + " HRUs, but the HRU arrays hold " +
          std::to_string(hru_limit(s)));

  for (integer j = 1; j <= s.hru_count; ++j) {
    const real share = s.hru_sub_area_frac(j);
    if (!(share >= 0.0f) || !(share <= 1.0f))
      fatal(at_read(s, HruValue::area_frac, j, hru_text(j)) + ": its fraction of the subbasin area, " + real_text(share) +
            ", is not a fraction from 0 to 1");
    // Top-layer clay and silt, percent to fraction.
    s.sol_clay(1, j) = s.sol_clay(1, j) / 100.0f;
    s.hru_silt_top(j) = s.hru_silt_top(j) / 100.0f;
    s.hru_sed_settle_frac(j) = settling_factor(s.sol_clay(1, j), s.hru_silt_top(j));

    pond(s, j);
    wetland(s, j);
  }

  s.bsn_res_check_area = checked_mul(s.reservoir_count_real, s.bsn_area_ha,
                                     "impoundment set-up: the reservoir balance area");
  s.bsn_pnd_area_ha =
      checked_mul(s.bsn_pnd_frac, s.bsn_area_ha, "impoundment set-up: the area draining to ponds");
}

}  // namespace vorn
