// End of a pass: the run totals turned into average annual values, the average annual
// tables, the command table with its run sums (hyd.out) and the forecast summary.
#include <span>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "output/period_records.hpp"
#include "platform/layout.hpp"

namespace vorn {
namespace {

void write_hyd_out(ModelState& s) {
  static const Layout line("(6I8,2(5X,A),7E12.4)");
  OutputFile& out = s.units.out(kHydOutUnit);
  const integer lines = s.cmd_tab_code.extent();
  for (integer i = 1; i <= lines && s.cmd_tab_code(i) >= 1; ++i) {
    const integer loc = s.cmd_tab_hyd_out(i);
    write_fmt(out, line, s.cmd_tab_code(i), loc, s.cmd_tab_arg1(i), s.cmd_tab_arg2(i),
              s.cmd_tab_arg3(i), s.hyd_gis_code(loc), s.hyd_recmon_name(loc),
              s.hyd_reccnst_name(loc), std::span<const float>(&s.hyd_run_sums(1, loc), 7));
  }
}

}  // namespace

void writeaa(ModelState& s) {
  s.years_averaged = count_years(s, s.forecast_day_count);
  const real years = s.years_averaged;
  if (years <= 0.0f) return;
  // The reach totals hold every simulated day, the forecast days too (rtout adds them on every
  // day, while the basin sums leave them out): they are averaged over the years simulated,
  // the yearly means weighted by the same shares at each year end.
  const real reach_years = count_years(s, 0);

  divide_whole(s.out_hru_aa, years);
  divide_whole(s.out_impnd_aa, years);
  divide_whole(s.out_hru_bio_aa, years);
  divide_whole(s.out_hru_laimx_aa, years);
  divide_whole(s.out_hru_yld_aa, years);
  // Applications per year, counted whole (truncated).
  for (std::size_t i = 0; i < s.out_hru_irr_count.size(); ++i) {
    integer& count = s.out_hru_irr_count.data()[i];
    count = static_cast<integer>(static_cast<real>(count) / years);
  }
  divide_whole(s.out_hru_irr_aa, years);

  // Yield and biomass per crop cycle over the run. A slot never harvested or killed keeps
  // its sum: grazing adds the mass eaten and trampled to slot 1 without ending a cycle.
  const integer rotation_room = s.sched_yield_sum.extent(1);
  for (integer i = 1; i <= s.hru_count; ++i) {
    const integer rotation_years =
        s.hru_rotation_years(i) < rotation_room ? s.hru_rotation_years(i) : rotation_room;
    for (integer r = 1; r <= rotation_years; ++r)
      for (integer c = 1; c <= s.max_crops_per_year; ++c) {
        const integer count = s.sched_harvest_count(r, c, i);
        const real cycles = count >= 1 ? static_cast<real>(count) : 1.0f;
        s.out_hru_crop_yld(r, c, i) = s.sched_yield_sum(r, c, i) / cycles;
        s.out_hru_crop_bio(r, c, i) = s.sched_bio_sum(r, c, i) / cycles;
      }
  }

  divide_whole(s.out_hru_pest_aa, years);
  divide_whole(s.out_hru_mixeff_aa, years);
  // No simulated day counted (a first day past the end of a shorter last year) leaves nothing
  // to divide.
  if (reach_years > 0.0f) divide_whole(s.out_rch_aa, reach_years);
  divide_whole(s.out_sub_aa, years);
  divide_whole(s.out_res_aa, years);

  // Reservoir budget of the basin: water in mm over the watershed, sediment in t/ha.
  Array1<real>& budget = s.out_bsn_res_budget;
  for (integer i = 1; i <= s.reservoir_count; ++i) {
    budget(1) += s.out_res_aa(17, i);
    budget(2) += s.out_res_aa(18, i);
    budget(3) += s.out_res_aa(19, i);
    budget(4) += s.out_res_aa(20, i);
    budget(5) += s.out_res_aa(3, i);
    budget(6) += s.out_res_aa(21, i);
    budget(7) += s.out_res_aa(4, i);
  }
  const real m3_to_mm = s.bsn_area_ha * 10.0f;
  for (integer k : {1, 2, 3, 4, 6}) budget(k) = budget(k) / m3_to_mm;
  budget(5) = budget(5) / s.bsn_area_ha;
  budget(7) = budget(7) / s.bsn_area_ha;

  divide_whole(s.out_bsn_aa, years);
  divide_whole(s.out_bsn_pest_aa, years);
  // Reservoir and impoundment sediment (t) to t/ha, impoundment water (m3) to mm.
  Array1<real>& bsn = s.out_bsn_aa;
  bsn(11) = bsn(11) / s.bsn_area_ha;
  for (integer k = 13; k <= 18; ++k) bsn(k) = bsn(k) / s.bsn_area_ha;
  for (integer k = 19; k <= 34; ++k) bsn(k) = bsn(k) / m3_to_mm;

  divide_whole(s.bsn_pst_applied, years);
  divide_whole(s.out_bsn_pest_decay, years);

  // Calendar-month means over the month-equivalents simulated, February taken as 29 days.
  for (integer m = 1; m <= 12; ++m) {
    const integer length = s.month_cum_days(m + 1) - s.month_cum_days(m);
    const real months = static_cast<real>(s.calmon_day_count(m)) / static_cast<real>(length);
    if (months > 0.0f)
      for (integer k = 1; k <= 8; ++k) s.out_bsn_calmon(m, k) = s.out_bsn_calmon(m, k) / months;
  }

  for (real* total : {&s.out_bsn_w_stress_days,
                      &s.out_bsn_tmp_stress_days,
                      &s.out_bsn_n_stress_days,
                      &s.out_bsn_p_stress_days,
                      &s.out_bsn_impnd_outflow,
                      &s.out_bsn_impnd_evap,
                      &s.out_bsn_impnd_seep,
                      &s.out_bsn_impnd_rain,
                      &s.out_bsn_p_uptake,
                      &s.out_bsn_p_leached,
                      &s.out_bsn_p_act_to_sol,
                      &s.out_bsn_p_act_to_sta,
                      &s.bsn_fert_n,
                      &s.bsn_fert_p,
                      &s.out_bsn_denitrif,
                      &s.out_bsn_n_fixed,
                      &s.out_bsn_humus_min_n,
                      &s.out_bsn_act_to_sta_n,
                      &s.out_bsn_humus_min_p,
                      &s.out_bsn_minn_fresh,
                      &s.out_bsn_minp_fresh,
                      &s.out_bsn_no3_rain,
                      &s.bsn_fert_no3,
                      &s.bsn_fert_nh4,
                      &s.bsn_fert_orgn,
                      &s.bsn_fert_minp,
                      &s.bsn_fert_orgp,
                      &s.bsn_yield_n,
                      &s.bsn_yield_p,
                      &s.out_bsn_volat,
                      &s.out_bsn_nitrif,
                      &s.out_bsn_no3_evap_up})
    *total = *total / years;

  // Soil nitrogen and phosphorus left at the end, area-weighted over the HRUs.
  for (integer i = 1; i <= s.hru_count; ++i) {
    real no3 = 0.0f, orgn = 0.0f, minp = 0.0f, orgp = 0.0f;
    for (integer l = 1; l <= s.hru_layer_count(i); ++l) {
      no3 += s.sol_no3(l, i);
      orgn += s.sol_orgn_active(l, i) + s.sol_orgn_stable(l, i) + s.sol_orgn_fresh(l, i);
      minp += s.sol_solp(l, i) + s.sol_minp_active(l, i) + s.sol_minp_stable(l, i);
      orgp += s.sol_orgp(l, i) + s.sol_orgp_fresh(l, i);
    }
    const real frac = s.hru_area_frac(i);
    s.out_bsn_final_no3 += no3 * frac;
    s.out_bsn_final_orgn += orgn * frac;
    s.out_bsn_final_minp += minp * frac;
    s.out_bsn_final_orgp += orgp * frac;
  }

  for (real* total : {&s.out_bsn_bactp_dieoff_sol, &s.out_bsn_bactlp_dieoff_sol,
                      &s.out_bsn_bactp_dieoff_sed, &s.out_bsn_bactlp_dieoff_sed,
                      &s.out_bsn_bactp_runoff, &s.out_bsn_bactlp_runoff, &s.out_bsn_bactp_sed,
                      &s.out_bsn_bactlp_sed, &s.out_bsn_bactp_incorp, &s.out_bsn_bactlp_incorp})
    *total = *total / years;

  if (s.print_code != 1) {
    hruaa(s, s.years_averaged);
    impndaa(s, s.years_averaged);
    rchaa(s, reach_years);
    subaa(s, s.years_averaged);
  }

  if (s.pest_output_flag == 1) {
    static const Layout title("('Average Annual Loadings')");
    static const Layout record("(1X,I4,1X,F4.0,4X,1X,250(E16.4,1X))");
    OutputFile& out = s.units.out(kOutputPstUnit);
    write_fmt(out, title);
    // Every HRU with pesticides, zero loads included.
    for (integer k = 1; k <= s.hru_count; ++k)
      if (s.hru_has_pesticide(k) == 1)
        write_fmt(out, record, k, s.years_averaged, hru_pest_pairs(s, s.out_hru_pest_aa, k));
  }

  // Every pass appends its table: hyd.out is never rewound between passes.
  write_hyd_out(s);

  stdaa(s);

  if (s.forecast_active == 1 && s.forecast_day_count >= 1)
    write_free_line(s.units.out(kQstUnit), s.current_run,
                    std::span<const float>(s.out_run_summary.data(), 16));
}

}  // namespace vorn
