// resnut: one day of the nitrogen and phosphorus of reservoir cmd_arg1: the inflow's loads
// join the stores, a share settles by the seasonal settling velocity, total phosphorus sets
// chlorophyll-a and chlorophyll-a the Secchi depth, and the release takes its share of each.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "reservoir/reservoir_day.hpp"
#include "reservoir/wide_products.hpp"

namespace vorn {

namespace {

using wide::kSingleRange;

// Share of a store that settles in a day: the volume the settling velocity (m/day) clears
// under the surface area, over the day's water; all of it at most.
real settled_share(real velocity, real area_ha, real day_water) {
  // A cleared volume beyond the range of a real clears the day's water many times over.
  if (static_cast<double>(velocity) * area_ha * 10000.0 > FLT_MAX) return 1.0f;
  const real share = velocity * area_ha * 10000.0f / day_water;
  return share > 1.0f ? 1.0f : share;
}

// Stores too small to count are none.
void drop_trace(real& store_kg) {
  if (store_kg < 0.0001f) store_kg = 0.0f;
}

// The release carries the share Q / (Q + V) of a store (kg). The store keeps X x V / (Q + V),
// never below 0; but with the reservoir (nearly) empty, V below the rounding of Q, the share
// released rounds in single precision to up to a few parts in 10^7 more than the store held.
// The store then ends at 0, and the mass that adds is booked in rounding_kg, where the
// reservoir's nutrient balance finds it.
// A release of 1e12 m3 and more carrying a large store forms Q x X past the range of a real,
// though the share itself is at most the store: that product is formed in double.
real release_share(real& store_kg, real outflow, real day_water, real& rounding_kg) {
  const real out = wide::flux(outflow, store_kg, day_water);
  store_kg -= out;
  if (store_kg < 0.0f) {
    rounding_kg -= store_kg;
    store_kg = 0.0f;
  }
  return out;
}

// mg/m3 of `kg` in `water` m3. Stores that loads at their bounds (1e30 kg a day) build over a
// year pass the range of a real once in mg: such a concentration is formed in double and
// stands, at most, as the largest real.
real concentration(real kg, real water) { return wide::flux(kg, 1000000.0f, water); }

// kg of `conc` mg/m3 in `water` m3, likewise.
real mass(real water, real conc) {
  const double product = static_cast<double>(water) * conc;
  if (std::fabs(product) < kSingleRange) return water * conc * 0.000001f;
  return static_cast<real>(std::min(product * 0.000001, static_cast<double>(FLT_MAX)));
}

}  // namespace

void resnut(ModelState& s) {
  const integer jres = s.cmd_arg1;
  const integer in = s.cmd_arg2;
  const real volume = s.res_volume(jres);
  const real outflow = s.res_outflow;
  const real area = s.res_surf_area;
  // The day's water before the release: the end volume and what left.
  const real day_water = outflow + volume;

  // A reservoir with less than 1 m3 of water all day has no nutrient stock. One that
  // released its water today still carries its stock and the day's loads out with it.
  if (day_water < 1.0f) {
    s.res_orgn(jres) = 0.0f;
    s.res_no3(jres) = 0.0f;
    s.res_nh4(jres) = 0.0f;
    s.res_no2(jres) = 0.0f;
    s.res_orgp(jres) = 0.0f;
    s.res_solp(jres) = 0.0f;
    s.res_chla(jres) = 0.0f;
    s.res_secchi_depth(jres) = 0.0f;
    return;
  }

  // Period 1 runs from the start to the end month within one calendar year.
  const integer month = s.current_month;
  const integer period =
      (month < s.res_settle_start_month(jres) || month > s.res_settle_end_month(jres)) ? 2 : 1;

  s.res_orgn(jres) += s.hyd_day(4, in);
  s.res_orgp(jres) += s.hyd_day(5, in);
  s.res_no3(jres) += s.hyd_day(6, in);
  s.res_nh4(jres) += s.hyd_day(14, in);
  s.res_no2(jres) += s.hyd_day(15, in);
  s.res_solp(jres) += s.hyd_day(7, in);

  const real p_share = settled_share(s.res_p_settle_rate(period, jres), area, day_water);
  const real n_share = settled_share(s.res_n_settle_rate(period, jres), area, day_water);
  s.res_solp(jres) *= 1.0f - p_share;
  s.res_orgp(jres) *= 1.0f - p_share;
  s.res_orgn(jres) *= 1.0f - n_share;
  s.res_no3(jres) *= 1.0f - n_share;
  s.res_nh4(jres) *= 1.0f - n_share;
  s.res_no2(jres) *= 1.0f - n_share;

  // Chlorophyll-a (ug/L) from total phosphorus (mg/m3 = ug/L), Secchi depth (m) from
  // chlorophyll-a; water without either has neither.
  s.res_chla(jres) = 0.0f;
  s.res_secchi_depth(jres) = 0.0f;
  const real total_p = concentration(s.res_solp(jres) + s.res_orgp(jres), day_water);
  real chla_conc = 0.0f;
  if (total_p > 0.0001f) {
    chla_conc = s.res_chla_coef(jres) * 0.551f * std::pow(total_p, 0.76f);
    s.res_chla(jres) = mass(day_water, chla_conc);
  }
  if (chla_conc > 0.0001f)
    s.res_secchi_depth(jres) = s.res_secchi_coef(jres) * 6.35f * std::pow(chla_conc, -0.473f);

  drop_trace(s.res_no3(jres));
  drop_trace(s.res_orgn(jres));
  drop_trace(s.res_orgp(jres));
  drop_trace(s.res_solp(jres));
  drop_trace(s.res_chla(jres));
  drop_trace(s.res_nh4(jres));
  drop_trace(s.res_no2(jres));

  auto rounding = [&](integer row) -> real& { return s.res_nut_rounding(row, jres); };
  s.res_no3_out = release_share(s.res_no3(jres), outflow, day_water, rounding(res_store::no3));
  s.res_orgn_out = release_share(s.res_orgn(jres), outflow, day_water, rounding(res_store::orgn));
  s.res_orgp_out = release_share(s.res_orgp(jres), outflow, day_water, rounding(res_store::orgp));
  s.res_solp_out = release_share(s.res_solp(jres), outflow, day_water, rounding(res_store::solp));
  s.res_chla_out = release_share(s.res_chla(jres), outflow, day_water, rounding(res_store::chla));
  s.res_nh4_out = release_share(s.res_nh4(jres), outflow, day_water, rounding(res_store::nh4));
  s.res_no2_out = release_share(s.res_no2(jres), outflow, day_water, rounding(res_store::no2));
}

}  // namespace vorn
