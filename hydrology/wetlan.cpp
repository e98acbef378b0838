// Wetlands of the HRU: the drained share of the HRU's water yield, sediment and nutrients
// enters its share of the subbasin's wetlands, which release a tenth of the water above their
// normal level a day and spill what exceeds their maximum level; the outflow with its sediment
// and nutrient share returns to the HRU's yields, the seepage to the shallow aquifer.
#include "hydrology/hydrology.hpp"
#include "hydrology/impoundment.hpp"

namespace vorn {

namespace {

// The wetland's day of HRU j, which drains the share `drain` of the HRU into it. Out of line:
// most HRUs have no wetland, and their call then saves no registers for this body.
[[gnu::noinline]] void wetland_day(ModelState& s, integer j, real drain) {
  using namespace impoundment;
  const real area_ha = s.hru_area_ha(j);
  const real cnv = 10.0f * area_ha;  // m3 per mm over the HRU
  const real v0 = s.wet_volume(j);
  const real c0 = s.wet_sed_conc(j);
  const real surface = surface_area(s.wet_area_coef(j), v0, s.wet_area_exp(j));

  const SurfaceFluxes fluxes =
      surface_fluxes(s.pet_day, s.hru_precip(j), s.wet_bottom_k(j), surface);
  s.wet_evap_day = fluxes.evap;
  s.wet_seep_day = fluxes.seep;
  s.wet_precip_day = fluxes.precip;

  drain_yields(s, j, drain, surface, s.wet_inflow_day, s.wet_sed_in_day);

  const Pools pools{s.wet_solp_surq(j), s.wet_minp_sed(j), s.wet_orgp(j),     s.wet_solp(j),
                    s.wet_orgn(j),      s.wet_no3_surq(j), s.wet_no3_latq(j), s.wet_no3_gw(j)};
  take_in(s, j, pools, drain, drain * area_ha);

  real volume = v0 - s.wet_seep_day - s.wet_evap_day + s.wet_precip_day + s.wet_inflow_day;

  if (volume < 0.001f) {
    // What came in with the water today leaves with it, not counted as settled.
    dry_out(volume, s.wet_seep_day, s.wet_evap_day);
    s.wet_volume(j) = 0.0f;
    s.wet_sed_conc(j) = 0.0f;
    clear(pools);
    s.wet_chla(j) = 0.0f;
    s.wet_secchi(j) = 0.0f;
  } else {
    real conc = (c0 * v0 + s.wet_sed_in_day) / volume;

    const real normal = s.wet_normal_volume(j);
    const real maximum = s.wet_max_volume(j);
    real outflow = 0.0f;
    if (volume > normal) {
      if (volume <= maximum) {
        outflow = (volume - normal) / 10.0f;
        volume = volume - outflow;
      } else {
        outflow = volume - maximum;  // only the spill leaves
        volume = maximum;
      }
    }
    s.wet_outflow_day = outflow;
    s.wet_volume(j) = volume;
    s.hru_wyld(j) += outflow / cnv;

    conc = settled_concentration(conc, s.wet_sed_normal_conc(j), s.hru_sed_settle_frac(j));
    s.wet_sed_conc(j) = conc;
    s.wet_sed_out_day = outflow * conc;
    s.hru_sed_yield(j) += s.wet_sed_out_day;
    s.wet_sed_settled_day = c0 * v0 + s.wet_sed_in_day - s.wet_sed_out_day - conc * volume;

    const integer season = settling_season(s, j);
    settle(pools, settled_fraction(surface, s.wet_p_settle_rate(season, j), volume),
           settled_fraction(surface, s.wet_n_settle_rate(season, j), volume));

    if (volume < 1e-6f) {
      volume = 0.0f;
      s.wet_volume(j) = 0.0f;
    }
    clear_below(pools, 1e-6f);

    // Outflow and what is left hold the water of the day, at least 0.001 m3.
    const real water = outflow + volume;
    const real tp = total_p(pools) * 1000000.0f / water;  // mg/m3
    const Clarity quality = clarity(tp, water, s.wet_chla_coef(j), s.wet_secchi_coef(j));
    s.wet_chla(j) = quality.chla;
    s.wet_secchi(j) = quality.secchi;

    if (outflow > 0.0f) {
      const real share = outflow / water;
      release(s, j, pools, share);
      s.wet_chla(j) = s.wet_chla(j) * (1.0f - share);  // leaves with no load to carry it
    } else {
      // Nothing leaves (most days): a release of share 0 keeps the pools and the chlorophyll
      // and adds +0 to each load, which only turns a load of -0 into +0.
      add_nothing(s, j, pools);
    }
  }

  s.wet_seep_to_aq = seep_to_aquifer(s, j, s.wet_seep_day);
}

}  // namespace

void wetlan(ModelState& s) {
  const integer j = s.current_hru;
  const real drain = s.wet_drain_frac(j);
  if (drain > 0.0f) wetland_day(s, j, drain);
  impoundment::clamp_yields(s, j);
}

}  // namespace vorn
