#include <cmath>

#include "soilchem/soilchem.hpp"

namespace vorn {

namespace {

// Oxygen saturation of the runoff, mg/L, at a water temperature that follows the day's mean
// air temperature and never falls below 0.1 degrees C.
real runoff_oxygen_saturation(real tmean_c) {
  real water_c = 5.0f + 0.75f * tmean_c;
  if (water_c <= 0.1f) water_c = 0.1f;
  const real t_k = water_c + 273.15f;
  real saturation =
      std::exp(157570.1f / t_k - 139.3441f - 66423080.0f / (t_k * t_k) +
               1.2438e10f / (t_k * t_k * t_k) - 8.621949e11f / (t_k * t_k * t_k * t_k));
  if (saturation < 0.0f) saturation = 0.0f;
  return saturation;
}

}  // namespace

// Chlorophyll-a (ug/L), carbonaceous oxygen demand and dissolved oxygen (mg/L) of the HRU's
// surface runoff. With subbasin_wq_code other than 1 runoff carries no algae and no oxygen
// demand and is saturated with oxygen.
void subwq(ModelState& s) {
  const integer j = s.current_hru;
  // The water that is not surface runoff (lateral and groundwater flow) is saturated with
  // oxygen on every day, with runoff or without.
  // The HRUs of a subbasin share the day's temperature: one exponential for all of them.
  const real saturation =
      s.runoff_o2_saturation.of(s.hru_tmean(j), [](real t) { return runoff_oxygen_saturation(t); });
  s.oxygen_saturation = saturation;

  if (s.subbasin_wq_code != 1) {
    s.hru_chla_surq(j) = 0.0f;
    s.hru_cbod_surq(j) = 0.0f;
    s.hru_do_surq(j) = saturation;
    return;
  }

  const real runoff_mm = s.hru_surq(j);
  if (!(runoff_mm > 0.0001f)) return;
  const real area_km2 = s.hru_area_km2(j);

  // Nitrogen and phosphorus of the runoff, kilomoles.
  const real n_kmol = (s.hru_sed_orgn(j) + s.hru_surq_no3(j)) * area_km2 * 100.0f / 14.0f;
  const real p_kmol = (s.hru_sed_orgp(j) + s.hru_surq_solp(j)) * area_km2 * 100.0f / 31.0f;
  // Runoff rate, m3/s: mm x km2 is 1000 m3, spread over the 86400 s of the day.
  const real rate_m3_s = runoff_mm * area_km2 / 86.4f;

  real chla = 0.0f;
  if (rate_m3_s > 1.e-5f) {
    if (p_kmol > 1.e-6f) {
      if (n_kmol / p_kmol > 0.0f) chla = 501.1873f / (rate_m3_s + rate_m3_s);
    } else if (n_kmol > 1.e-6f) {
      chla = 3.1622777f / (rate_m3_s + rate_m3_s);
    }
  }
  s.hru_chla_surq(j) = chla;

  // Organic carbon leaving with the sediment, kg; kg over mm x km2 is mg/L.
  const real carbon_kg =
      s.sol_org_carbon(1, j) / 100.0f * s.sed_enrich_ratio * s.hru_sed_yield(j) * 1000.0f;
  s.hru_cbod_surq(j) = carbon_kg * 2.7f / (runoff_mm * area_km2);

  real oxygen = saturation - s.hru_cbod_surq(j) * 1.047f * s.hru_tconc_overland(j) / 24.0f;
  if (oxygen < 0.0f) oxygen = 0.0f;
  s.hru_do_surq(j) = oxygen;
}

}  // namespace vorn
