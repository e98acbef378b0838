// lakeq: one day of the pesticide of reservoir cmd_arg1 in two well-mixed compartments, the
// water column and the active bed layer (amounts in mg): inflow, reaction, volatilisation,
// settling, resuspension, diffusion, reaction in the bed, burial and the release. The
// reservoir day keeps its amounts in the reach pesticide day values (rch_pst_*).
#include <cmath>

#include "reservoir/reservoir_day.hpp"
#include "reservoir/wide_products.hpp"

namespace vorn {

namespace {

// Takes `amount` out of `store`, or the whole store when it holds less; returns what was
// taken.
real take(real amount, real& store) {
  if (amount > store) {
    amount = store;
    store = 0.0f;
  } else {
    store -= amount;
  }
  return amount;
}

using wide::flux;
using wide::kSingleRange;
using wide::narrowed;

// The dissolved pesticide that diffuses from the bed to the water (negative: from the water to
// the bed), v x (fdb x B / h - fd x W / D), likewise; a water without surface (D 0) takes part
// with none.
real diffusion(real v, real fdb, real bed, real h, real fd, real water, real depth, bool surface) {
  const double bed_side = static_cast<double>(fdb) * bed / h;
  const double water_side = surface ? static_cast<double>(fd) * water / depth : 0.0;
  const double wide = v * (bed_side - water_side);
  if (std::fabs(bed_side) < kSingleRange && std::fabs(water_side) < kSingleRange &&
      std::fabs(bed_side - water_side) < kSingleRange && std::fabs(wide) < kSingleRange) {
    const real water_term = surface ? fd * water / depth : 0.0f;
    return v * (fdb * bed / h - water_term);
  }
  return narrowed(wide);
}

}  // namespace

void lakeq(ModelState& s) {
  const integer jres = s.cmd_arg1;
  const real volume = s.res_volume(jres);
  const real outflow = s.res_outflow;

  s.res_pst_in = s.res_solpst_in + s.res_sorpst_in;
  if (volume <= 1.0f) {
    // Too little water to hold a balance: the day's pesticide leaves with the release, or
    // stays in the water store when nothing is released.
    if (outflow > 0.0f) {
      s.rch_solpst_conc = s.res_solpst_in;
      s.rch_sorpst_conc = s.res_sorpst_in;
    } else {
      s.rch_solpst_conc = 0.0f;
      s.rch_sorpst_conc = 0.0f;
      s.res_pst_water_mass(jres) += s.res_pst_in;
    }
    return;
  }

  const real area_m2 = s.res_surf_area * 10000.0f;
  const real bed_depth = s.res_pst_bed_depth(jres);
  const real kd = s.res_pst_partition(jres);
  // Mean depth (m). A reservoir without a surface area is infinitely deep for the fluxes
  // through its surface and its bottom: none.
  const bool has_area = area_m2 > 0.0f;
  const real depth = has_area ? volume / area_m2 : 0.0f;

  // Dissolved and sorbed shares in the water by the suspended sediment (g/m3), dissolved share
  // in the bed.
  const real fd = 1.0f / (kd * s.res_sed_conc(jres) * 1000000.0f + 1.0f);
  const real fp = 1.0f - fd;
  const real fdb = 1.0f / (kd * 520000.0f + 0.8f);

  real water = s.res_pst_water_mass(jres) + s.res_pst_in;
  real bed = s.res_pst_bed_mass(jres);

  // A rate above 1/day cannot react more than the water holds.
  s.rch_pst_reacted = take(flux(water, s.res_pst_react_rate(jres)), water);

  const real volat = has_area ? flux(fd, s.res_pst_volat_coef(jres), water, depth) : 0.0f;
  s.rch_pst_volat = take(volat, water);

  const real settled = has_area ? flux(fp, s.res_pst_settle_vel(jres), water, depth) : 0.0f;
  s.rch_pst_settled = take(settled, water);
  bed += s.rch_pst_settled;

  s.rch_pst_resusp = take(flux(bed, s.res_pst_resusp_vel(jres), bed_depth), bed);
  water += s.rch_pst_resusp;

  // Dissolved pesticide moves down its concentration gradient; positive from bed to water.
  const real diffused =
      diffusion(s.res_pst_mix_vel(jres), fdb, bed, bed_depth, fd, water, depth, has_area);
  if (diffused > 0.0f) {
    s.rch_pst_diffused = take(diffused, bed);
    water += s.rch_pst_diffused;
  } else {
    const real moved = take(-diffused, water);
    s.rch_pst_diffused = 0.0f - moved;  // +0, not -0, when nothing moves
    bed += moved;
  }

  s.rch_pst_bed_reacted = take(flux(bed, s.res_pst_bed_react_rate(jres)), bed);
  s.rch_pst_buried = take(flux(bed, s.res_pst_burial_vel(jres), bed_depth), bed);

  // The release takes its share Q / V of the end-of-day water, dissolved first.
  s.rch_solpst_conc = take(flux(fd, outflow, water, volume), water);
  s.rch_sorpst_conc = take(flux(fp, outflow, water, volume), water);

  s.res_pst_water_mass(jres) = water;
  s.res_pst_bed_mass(jres) = bed;
  s.res_pst_conc(jres) = water / volume;
  s.res_pst_bed_conc(jres) = bed / (s.res_surf_area * bed_depth * 10000.0f + 1.0f);
}

}  // namespace vorn
