#include "sim/virtual_sub.hpp"

#include "output/output.hpp"

namespace vorn {
namespace {

// Slots of a hydrograph record.
constexpr integer kTemp = 1, kFlow = 2, kSed = 3, kOrgN = 4, kOrgP = 5, kNo3 = 6, kMinP = 7;
constexpr integer kSolPst = 11, kSorPst = 12, kChla = 13, kCbod = 16, kDo = 17;
constexpr integer kBactP = 18, kBactLp = 19;

template <class Values>
void raise_to_floor(Values& values, integer j) {
  if (values(j) < 0.000001f) values(j) = 0.000001f;
}

// The running sums of the subbasin's HRUs become its day values in the subbasin arrays.
void publish_sums(ModelState& s, integer sub) {
  const SubDaySums& sums = s.sub_running_sums;
  s.sub_precip(sub) = sums.sub_precip;
  s.sub_snomelt(sub) = sums.sub_snomelt;
  s.sub_pet(sub) = sums.sub_pet;
  s.sub_et(sub) = sums.sub_et;
  s.sub_sw_fc(sub) = sums.sub_sw_fc;
  s.sub_sw(sub) = sums.sub_sw;
  s.sub_perc(sub) = sums.sub_perc;
  s.sub_runoff_to_channel(sub) = sums.sub_runoff_to_channel;
  s.sub_gwq(sub) = sums.sub_gwq;
  s.sub_wyld(sub) = sums.sub_wyld;
  s.sub_latq(sub) = sums.sub_latq;
  s.sub_sed_yield(sub) = sums.sub_sed_yield;
  s.sub_no3_surq(sub) = sums.sub_no3_surq;
  s.sub_no3_latq(sub) = sums.sub_no3_latq;
  s.sub_no3_gwq(sub) = sums.sub_no3_gwq;
  s.sub_solp_surq(sub) = sums.sub_solp_surq;
  s.sub_solp_gwq(sub) = sums.sub_solp_gwq;
  s.sub_orgn(sub) = sums.sub_orgn;
  s.sub_orgp(sub) = sums.sub_orgp;
  s.sub_sedp_stable(sub) = sums.sub_sedp_stable;
  s.sub_sedp_active(sub) = sums.sub_sedp_active;
  s.sub_solpst(sub) = sums.sub_solpst;
  s.sub_sorpst(sub) = sums.sub_sorpst;
  s.sub_bact_p(sub) = sums.sub_bact_p;
  s.sub_bact_lp(sub) = sums.sub_bact_lp;
  s.sub_chla(sub) = sums.sub_chla;
  s.sub_cbod(sub) = sums.sub_cbod;
  s.sub_do(sub) = sums.sub_do;
  s.sub_water_temp(sub) = sums.sub_water_temp;
}

// The subbasin's sums become subbasin values, its record is written at `location` and added
// into the location's run sums, and after the skip years into the month's subbasin sums.
// Out of line: it runs once per subbasin, and inlined it made every HRU's call keep the
// subbasin's sum addresses for it.
[[gnu::noinline]] void finish_subbasin(ModelState& s, integer sub, integer location) {
  const real area_frac = s.sub_area_frac(sub);
  const real land_frac = s.sub_land_frac(sub);
  // Subbasin area, ha.
  const real area = s.bsn_area_ha * area_frac;

  publish_sums(s, sub);

  s.sub_precip(sub) /= area_frac;
  s.sub_pet(sub) /= area_frac;
  s.sub_et(sub) /= area_frac;
  // Depths over the land part of the subbasin; a subbasin all of open water yields none.
  for (Array1<real>* depth : {&s.sub_snomelt, &s.sub_sw_fc, &s.sub_sw, &s.sub_perc,
                              &s.sub_runoff_to_channel, &s.sub_gwq, &s.sub_wyld, &s.sub_latq}) {
    real& value = (*depth)(sub);
    value = land_frac > 0.0f ? value / land_frac : 0.0f;
  }

  if (s.rain_runoff_route_opt >= 3) virtual_hourly_route(s, sub);

  for (Array1<real>* load : {&s.sub_no3_surq, &s.sub_no3_latq, &s.sub_no3_gwq, &s.sub_solp_surq,
                             &s.sub_solp_gwq, &s.sub_orgn, &s.sub_orgp, &s.sub_sedp_stable,
                             &s.sub_sedp_active, &s.sub_bact_p, &s.sub_bact_lp})
    (*load)(sub) /= area_frac;

  // Yield-weighted water temperature; deg C.
  if (s.sub_wyld(sub) > 0.1f)
    s.sub_water_temp(sub) = s.sub_water_temp(sub) / (s.sub_wyld(sub) * land_frac);
  else
    s.sub_water_temp(sub) = 0.0f;

  for (integer slot = 1; slot <= s.hyd_day.extent(1); ++slot) s.hyd_day(slot, location) = 0.0f;
  s.hyd_day(kTemp, location) = s.sub_water_temp(sub);
  s.hyd_day(kFlow, location) = area * s.sub_wyld(sub) * 10.0f;
  s.hyd_day(kSed, location) = s.sub_sed_yield(sub);
  s.hyd_day(kOrgN, location) = area * s.sub_orgn(sub);
  s.hyd_day(kOrgP, location) = area * (s.sub_orgp(sub) + s.sub_sedp_active(sub));
  s.hyd_day(kNo3, location) =
      area * (s.sub_no3_surq(sub) + s.sub_no3_latq(sub) + s.sub_no3_gwq(sub));
  s.hyd_day(kMinP, location) =
      area * (s.sub_solp_surq(sub) + s.sub_solp_gwq(sub) + s.sub_sedp_stable(sub));
  s.hyd_day(kSolPst, location) = s.sub_solpst(sub);
  s.hyd_day(kSorPst, location) = s.sub_sorpst(sub);
  s.hyd_day(kChla, location) = s.sub_chla(sub);
  s.hyd_day(kCbod, location) = s.sub_cbod(sub);
  s.hyd_day(kDo, location) = s.sub_do(sub);
  // Bacteria as counts per m3 of water.
  const real flow = s.hyd_day(kFlow, location);
  if (flow > 0.1f) {
    s.hyd_day(kBactP, location) = area * s.sub_bact_p(sub) / flow;
    s.hyd_day(kBactLp, location) = area * s.sub_bact_lp(sub) / flow;
  }

  for (integer k = 1; k <= 6; ++k) s.hyd_run_sums(k, location) += s.hyd_day(k + 1, location);
  s.hyd_run_sums(7, location) += s.hyd_day(kSolPst, location);

  if (s.rain_runoff_route_opt >= 3) virtual_hourly_records(s, sub, location);

  if (s.year_index <= s.skip_years) return;
  auto add = [&s, sub](integer slot, real value) { s.out_sub_mon(slot, sub) += value; };
  add(1, s.sub_precip(sub));
  add(2, s.sub_snomelt(sub));
  add(3, s.sub_runoff_to_channel(sub));
  add(4, s.sub_wyld(sub));
  add(5, s.sub_pet(sub));
  add(6, s.sub_et(sub));
  add(7, s.sub_sed_yield(sub) / area);
  add(8, s.sub_orgn(sub));
  add(9, s.sub_orgp(sub));
  add(10, s.sub_no3_surq(sub));
  add(11, s.sub_solp_surq(sub));
  add(12, s.sub_gwq(sub));
  add(13, s.sub_perc(sub));
  add(14, s.sub_sedp_stable(sub) + s.sub_sedp_active(sub));
  add(15, s.sub_latq(sub));
  add(16, s.sub_no3_latq(sub));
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
