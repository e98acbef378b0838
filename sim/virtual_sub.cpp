#include "sim/virtual_sub.hpp"

#include "output/output.hpp"

namespace vorn {
namespace {

// Slots of a hydrograph record.
constexpr integer kTemp = 1, kFlow = 2, kSed = 3, kOrgN = 4, kOrgP = 5, kNo3 = 6, kMinP = 7;
constexpr integer kSolPst = 11, kSorPst = 12, kChla = 13, kCbod = 16, kDo = 17;
constexpr integer kBactP = 18, kBactLp = 19;

void raise_to_floor(Array1<real>& values, integer j) {
  if (values(j) < 0.000001f) values(j) = 0.000001f;
}

// The subbasin's sums become subbasin values, its record is written at `location` and added
// into the location's run sums, and after the skip years into the month's subbasin sums.
// The values stay in locals until the record is written: each subbasin array is stored once,
// and only when another routine will read it, for every array is a cache line of its own that
// the HRUs' days between two subbasins have pushed out. Most are read by the daily subbasin
// line only; groundwater nitrate and phosphorus, pesticides, algae, oxygen demand, oxygen,
// bacteria and water temperature are read from the record only and are not stored at all.
// Out of line: it runs once per subbasin, and inlined it made every HRU's call keep the
// subbasin's sum addresses for it.
[[gnu::noinline]] void finish_subbasin(ModelState& s, integer sub, integer location) {
  const SubDaySums& sums = s.sub_running_sums;
  const real area_frac = s.sub_area_frac(sub);
  const real land_frac = s.sub_land_frac(sub);
  // Subbasin area, ha.
  const real area = s.bsn_area_ha * area_frac;

  // Depths over the subbasin, mm.
  const real precip = sums.sub_precip / area_frac;
  const real pet = sums.sub_pet / area_frac;
  const real et = sums.sub_et / area_frac;
  // Depths over the land part of the subbasin; a subbasin all of open water yields none.
  const auto over_land = [land_frac](real value) {
    return land_frac > 0.0f ? value / land_frac : 0.0f;
  };
  const real snomelt = over_land(sums.sub_snomelt);
  const real sw_fc = over_land(sums.sub_sw_fc);
  const real sw = over_land(sums.sub_sw);
  const real perc = over_land(sums.sub_perc);
  const real runoff = over_land(sums.sub_runoff_to_channel);
  const real gwq = over_land(sums.sub_gwq);
  const real wyld = over_land(sums.sub_wyld);
  const real latq = over_land(sums.sub_latq);
  // Loads per ha of the subbasin.
  const real no3_surq = sums.sub_no3_surq / area_frac;
  const real no3_latq = sums.sub_no3_latq / area_frac;
  const real no3_gwq = sums.sub_no3_gwq / area_frac;
  const real solp_surq = sums.sub_solp_surq / area_frac;
  const real solp_gwq = sums.sub_solp_gwq / area_frac;
  const real orgn = sums.sub_orgn / area_frac;
  const real orgp = sums.sub_orgp / area_frac;
  const real sedp_stable = sums.sub_sedp_stable / area_frac;
  const real sedp_active = sums.sub_sedp_active / area_frac;
  const real bact_p = sums.sub_bact_p / area_frac;
  const real bact_lp = sums.sub_bact_lp / area_frac;
  const real sed_yield = sums.sub_sed_yield;

  // Read whatever the printing: the reservoirs (precipitation, soil water and its field
  // capacity), the reach and reservoir set-up (PET) and the month's subbasin line (soil water).
  s.sub_precip(sub) = precip;
  s.sub_pet(sub) = pet;
  s.sub_sw_fc(sub) = sw_fc;
  s.sub_sw(sub) = sw;
  // Read by the daily subbasin line only, and the yield by hourly routing.
  if (s.print_code == 1) {
    s.sub_snomelt(sub) = snomelt;
    s.sub_et(sub) = et;
    s.sub_perc(sub) = perc;
    s.sub_runoff_to_channel(sub) = runoff;
    s.sub_gwq(sub) = gwq;
    s.sub_latq(sub) = latq;
    s.sub_sed_yield(sub) = sed_yield;
    s.sub_no3_surq(sub) = no3_surq;
    s.sub_no3_latq(sub) = no3_latq;
    s.sub_solp_surq(sub) = solp_surq;
    s.sub_orgn(sub) = orgn;
    s.sub_orgp(sub) = orgp;
    s.sub_sedp_stable(sub) = sedp_stable;
    s.sub_sedp_active(sub) = sedp_active;
  }
  if (s.print_code == 1 || s.rain_runoff_route_opt >= 3) s.sub_wyld(sub) = wyld;

  if (s.rain_runoff_route_opt >= 3) virtual_hourly_route(s, sub);

  // Yield-weighted water temperature; deg C.
  const real water_temp = wyld > 0.1f ? sums.sub_water_temp / (wyld * land_frac) : 0.0f;

  for (integer slot = 1; slot <= s.hyd_day.extent(1); ++slot) s.hyd_day(slot, location) = 0.0f;
  const real flow = area * wyld * 10.0f;
  s.hyd_day(kTemp, location) = water_temp;
  s.hyd_day(kFlow, location) = flow;
  s.hyd_day(kSed, location) = sed_yield;
  s.hyd_day(kOrgN, location) = area * orgn;
  s.hyd_day(kOrgP, location) = area * (orgp + sedp_active);
  s.hyd_day(kNo3, location) = area * (no3_surq + no3_latq + no3_gwq);
  s.hyd_day(kMinP, location) = area * (solp_surq + solp_gwq + sedp_stable);
  s.hyd_day(kSolPst, location) = sums.sub_solpst;
  s.hyd_day(kSorPst, location) = sums.sub_sorpst;
  s.hyd_day(kChla, location) = sums.sub_chla;
  s.hyd_day(kCbod, location) = sums.sub_cbod;
  s.hyd_day(kDo, location) = sums.sub_do;
  // Bacteria as counts per m3 of water.
  if (flow > 0.1f) {
    s.hyd_day(kBactP, location) = area * bact_p / flow;
    s.hyd_day(kBactLp, location) = area * bact_lp / flow;
  }

  for (integer k = 1; k <= 6; ++k) s.hyd_run_sums(k, location) += s.hyd_day(k + 1, location);
  s.hyd_run_sums(7, location) += s.hyd_day(kSolPst, location);

  if (s.rain_runoff_route_opt >= 3) virtual_hourly_records(s, sub, location);

  if (s.year_index <= s.skip_years) return;
  auto add = [&s, sub](integer slot, real value) { s.out_sub_mon(slot, sub) += value; };
  add(1, precip);
  add(2, snomelt);
  add(3, runoff);
  add(4, wyld);
  add(5, pet);
  add(6, et);
  add(7, sed_yield / area);
  add(8, orgn);
  add(9, orgp);
  add(10, no3_surq);
  add(11, solp_surq);
  add(12, gwq);
  add(13, perc);
  add(14, sedp_stable + sedp_active);
  add(15, latq);
  add(16, no3_latq);
  if (s.print_code == 1) subday(s);
}

}  // namespace

void virtual_sub(ModelState& s) {
  const integer j = s.current_hru;
  const integer sub = s.cmd_arg1;
  // Cubic metres per millimetre over the HRU, and the HRU's share of the watershed.
  const real volume_factor = 10.0f * s.hru_area_ha(j);
  const real f = s.hru_area_frac(j);

  if (s.print_code == 1 && s.year_index > s.skip_years) {
    hruday(s);
    impndday(s);
  }

  // The subbasin's first HRU starts its sums.
  SubDaySums& sums = s.sub_running_sums;
  if (s.hru_pos_in_sub == 1) sums = SubDaySums{};

  sums.sub_precip += s.hru_precip(j) * f;
  sums.sub_snomelt += s.snowmelt_day * f;
  sums.sub_pet += s.pet_day * f;
  sums.sub_et += s.et_day * f;
  sums.sub_sw_fc += s.hru_soil_fc(j) * f;
  sums.sub_sw += s.hru_soil_water(j) * f;
  sums.sub_perc += s.hru_perc_bottom(j) * f;
  sums.sub_runoff_to_channel += s.runoff_to_channel * f;
  sums.sub_gwq += s.hru_gwq(j) * f;
  sums.sub_wyld += s.hru_wyld(j) * f;
  sums.sub_latq += s.hru_latq(j) * f;

  if (s.rain_runoff_route_opt >= 3) virtual_hourly_hru(s, sub, j);

  sums.sub_sed_yield += s.hru_sed_yield(j);

  // Every nutrient load leaves at least 1e-6 kg/ha, kept in the HRU's values. One call per
  // load rather than a loop over a list of them, which is rebuilt on every HRU-day.
  raise_to_floor(s.hru_surq_no3, j);
  raise_to_floor(s.hru_lat_no3, j);
  raise_to_floor(s.hru_no3_gwq, j);
  raise_to_floor(s.hru_surq_solp, j);
  raise_to_floor(s.hru_solp_gwq, j);
  raise_to_floor(s.hru_sed_orgn, j);
  raise_to_floor(s.hru_sed_orgp, j);
  raise_to_floor(s.hru_sed_stable_minp, j);
  raise_to_floor(s.hru_sed_active_minp, j);

  sums.sub_no3_surq += s.hru_surq_no3(j) * f;
  sums.sub_no3_latq += s.hru_lat_no3(j) * f;
  sums.sub_no3_gwq += s.hru_no3_gwq(j) * f;
  sums.sub_solp_surq += s.hru_surq_solp(j) * f;
  sums.sub_solp_gwq += s.hru_solp_gwq(j) * f;
  sums.sub_orgn += s.hru_sed_orgn(j) * f;
  sums.sub_orgp += s.hru_sed_orgp(j) * f;
  sums.sub_sedp_stable += s.hru_sed_stable_minp(j) * f;
  sums.sub_sedp_active += s.hru_sed_active_minp(j) * f;

  // The one pesticide routed through the stream network, mg. Only sumv sets the HRU's loads,
  // and only for an HRU with pesticides: another HRU's are +0, added as such unread.
  if (s.bsn_routed_pst >= 1) {
    const integer p = s.bsn_routed_pst;
    if (s.hru_has_pesticide(j) == 1) {
      sums.sub_solpst += s.out_hru_pest_day(p, 1, j) + s.out_hru_pest_day(p, 4, j);
      sums.sub_sorpst += s.out_hru_pest_day(p, 2, j);
    } else {
      sums.sub_solpst += 0.0f;
      sums.sub_sorpst += 0.0f;
    }
  }

  sums.sub_bact_p += (s.bact_p_surq_day + s.bact_p_sed_day) * f;
  sums.sub_bact_lp += (s.bact_lp_surq_day + s.bact_lp_sed_day) * f;

  // Surface runoff carries its own algae, oxygen demand and oxygen; the rest of the yield is
  // saturated with oxygen. Volumes in m3, loads in kg.
  const real surface_volume = s.surq_fraction_day * s.hru_wyld(j) * volume_factor;
  const real other_volume = (1.0f - s.surq_fraction_day) * s.hru_wyld(j) * volume_factor;
  sums.sub_chla += surface_volume * s.hru_chla_surq(j) * 0.000001f;
  sums.sub_cbod += surface_volume * s.hru_cbod_surq(j) * 0.001f;
  sums.sub_do += (surface_volume * s.hru_do_surq(j) + other_volume * s.oxygen_saturation) * 0.001f;

  // Temperature of the yield from the air temperature; deg C.
  const real water_temp = 5.0f + 0.75f * s.hru_tmean(j);
  sums.sub_water_temp += water_temp * s.hru_wyld(j) * f;

  if (s.hru_pos_in_sub == s.sub_hru_count(sub)) finish_subbasin(s, sub, s.cmd_hyd_out);

  // Inflows from other HRUs and from the reach and reservoir commands are used up today.
  s.hru_irr_day(j) = 0.0f;
  s.hru_irr_shallow(j) = 0.0f;
  s.hru_irr_deep(j) = 0.0f;
  s.hru_runon(j) = 0.0f;
  s.hru_pot_inflow(j) = 0.0f;
  s.hru_pot_sed_in(j) = 0.0f;
}

}  // namespace vorn
