// Ponds of the HRU: the runoff, sediment and nutrients of the drained share of the HRU enter
// its share of the subbasin's ponds; the pond's outflow, its sediment and the matching share
// of its nutrients return to the HRU's yields, its seepage to the shallow aquifer.
#include <algorithm>

#include "hydrology/hydrology.hpp"
#include "hydrology/impoundment.hpp"

namespace vorn {

namespace {

impoundment::Pools pond_pools(ModelState& s, integer j) {
  return {s.pnd_solp_surq(j), s.pnd_minp_sed(j), s.pnd_orgp(j),     s.pnd_solp(j),
          s.pnd_orgn(j),      s.pnd_no3_surq(j), s.pnd_no3_latq(j), s.pnd_no3_gw(j)};
}

// Whether the month lies in the non-flood season, between (not on) the two month bounds, the
// season wrapping past the year end when the first bound is not the smaller.
bool nonflood_season(integer begin, integer end, integer month) {
  if (begin < end) return begin < month && month < end;
  return month > begin || month < end;
}

// The pond's day of HRU j from the surface `area` (ha) of the volume it starts the day with.
void pond_day(ModelState& s, integer j, real area) {
  using namespace impoundment;
  const real v0 = s.pnd_volume(j);
  const real c0 = s.pnd_sed_conc(j);

  const SurfaceFluxes fluxes = surface_fluxes(s.pet_day, s.hru_precip(j), s.pnd_bottom_k(j), area);
  s.pnd_evap_day = fluxes.evap;
  s.pnd_seep_day = fluxes.seep;
  s.pnd_precip_day = fluxes.precip;

  real volume = v0 - s.pnd_seep_day - s.pnd_evap_day + s.pnd_precip_day + s.pnd_inflow_day;

  if (volume < 0.001f) {
    // What came in with the water today leaves with it, not counted as settled.
    dry_out(volume, s.pnd_seep_day, s.pnd_evap_day);
    s.pnd_volume(j) = 0.0f;
    s.pnd_sed_conc(j) = 0.0f;
    clear(pond_pools(s, j));
    s.pnd_chla(j) = 0.0f;
    s.pnd_secchi(j) = 0.0f;
    return;
  }

  real conc = (c0 * v0 + s.pnd_sed_in_day) / volume;

  const real princ = s.pnd_princ_volume(j);
  const real emerg = s.pnd_emerg_volume(j);
  real outflow = 0.0f;
  if (emerg <= 0.0f) {
    if (volume > princ) outflow = volume - princ;
  } else if (volume > emerg) {
    outflow = volume - emerg;  // spill over the emergency spillway only
  } else {
    real target = emerg;
    if (!nonflood_season(s.pnd_nonflood_begin_mon(j), s.pnd_nonflood_end_mon(j), s.current_month)) {
      // Flood season: a wet soil draws the pond down towards the principal spillway.
      const real fc = s.hru_soil_fc(j);
      const real wetness = fc > 0.0f ? std::min(1.0f, s.hru_soil_water(j) / fc) : 1.0f;
      target = princ + (1.0f - wetness) * 0.5f * (emerg - princ);
    }
    if (volume > target) outflow = (volume - target) / static_cast<real>(s.pnd_target_days(j));
  }
  volume -= outflow;
  if (volume < 0.0f) {
    outflow += volume;
    volume = 0.0f;
  }
  s.pnd_outflow_day = outflow;
  s.pnd_volume(j) = volume;

  conc = settled_concentration(conc, s.pnd_sed_normal_conc(j), s.hru_sed_settle_frac(j));
  s.pnd_sed_conc(j) = conc;
  s.pnd_sed_out_day = outflow * conc;
  s.pnd_sed_settled_day = c0 * v0 + s.pnd_sed_in_day - s.pnd_sed_out_day - conc * volume;

  const Pools pools = pond_pools(s, j);
  const integer season = settling_season(s, j);
  settle(pools, settled_fraction(area, s.pnd_p_settle_rate(season, j), volume),
         settled_fraction(area, s.pnd_n_settle_rate(season, j), volume));

  const real water = outflow + volume;
  const real tp = water > 0.1f ? total_p(pools) * 1000000.0f / water : 0.0f;  // mg/m3
  const Clarity quality = clarity(tp, water, s.pnd_chla_coef(j), s.pnd_secchi_coef(j));
  s.pnd_chla(j) = quality.chla;
  s.pnd_secchi(j) = quality.secchi;
}

}  // namespace

void pond(ModelState& s, integer j) {
  pond_day(s, j, impoundment::surface_area(s.pnd_area_coef(j), s.pnd_volume(j), s.pnd_area_exp(j)));
}

namespace {

// The pond of HRU j, which drains the share `drain` of the HRU into it. Out of line: most
// HRUs have no pond, and their call then saves no registers for this body.
[[gnu::noinline]] void drained_pond(ModelState& s, integer j, real drain) {
  using namespace impoundment;
  const real area_ha = s.hru_area_ha(j);
  const real cnv = 10.0f * area_ha;  // m3 per mm over the HRU
  const real surface = surface_area(s.pnd_area_coef(j), s.pnd_volume(j), s.pnd_area_exp(j));

  drain_yields(s, j, drain, surface, s.pnd_inflow_day, s.pnd_sed_in_day);

  const Pools pools = pond_pools(s, j);
  clear_below(pools, 1e-6f);
  take_in(s, j, pools, drain, drain * area_ha);

  // Neither the draining nor the loads moved the pond's volume: its surface stands.
  pond_day(s, j, surface);

  s.hru_wyld(j) += s.pnd_outflow_day / cnv;
  s.hru_sed_yield(j) += s.pnd_sed_out_day;

  if (s.pnd_outflow_day > 0.00001f) {
    const real share = s.pnd_outflow_day / (s.pnd_outflow_day + s.pnd_volume(j));
    release(s, j, pools, share);
    s.pnd_chla(j) = s.pnd_chla(j) * (1.0f - share);  // leaves with no load to carry it
  }

  s.pnd_seep_to_aq = seep_to_aquifer(s, j, s.pnd_seep_day);
}

}  // namespace

void hrupond(ModelState& s) {
  const integer j = s.current_hru;
  const real drain = s.pnd_drain_frac(j);
  if (drain > 0.01f) drained_pond(s, j, drain);
  impoundment::clamp_yields(s, j);
}

}  // namespace vorn
