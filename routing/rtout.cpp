// rtout: the reach's outflow hydrograph at the command's output location (daily, and hourly
// with hourly routing), its daily output record and the monthly sums of that record.
#include "routing/routing.hpp"

namespace vorn {

namespace {

// Day slot (1-42) of the reach output record added into each monthly slot 1-41; monthly
// slot 42 and day slot 37 (the bed pesticide, a stock, not a flux) take no part.
constexpr integer kMonthlyFromDay[41] = {1,  2,  5,  6,  7,  8,  9,  10, 11, 3,  4,  40, 41, 42,
                                         12, 13, 18, 19, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                                         36, 20, 21, 14, 15, 16, 17, 22, 23, 24, 25, 38, 39};

// Loads of a day's or an hour's outflow: concentrations (mg/L) times m3 over 1000 are kg,
// pesticide concentrations (mg/m3) times m3 are mg.
struct OutflowConcentrations {
  real orgn, orgp, no3, solp, chla, nh4, no2, cbod, dox, solpst, sorpst;
};

template <class Record>
void write_loads(Record&& slot, real water, const OutflowConcentrations& c) {
  slot(4) = water * c.orgn / 1000.0f;
  slot(5) = water * c.orgp / 1000.0f;
  slot(6) = water * c.no3 / 1000.0f;
  slot(7) = water * c.solp / 1000.0f;
  slot(11) = c.solpst * water;
  slot(12) = c.sorpst * water;
  slot(13) = water * c.chla / 1000.0f;
  slot(14) = water * c.nh4 / 1000.0f;
  slot(15) = water * c.no2 / 1000.0f;
  slot(16) = water * c.cbod / 1000.0f;
  slot(17) = water * c.dox / 1000.0f;
}

constexpr integer kLoadSlots[] = {4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17};

}  // namespace

void reach_results(ModelState& s, bool with_bacteria) {
  const integer reach = s.cmd_arg1;
  const integer in_at = s.cmd_arg2;
  const integer out_at = s.cmd_hyd_out;
  const real kept_frac = 1.0f - s.cmd_real_arg;
  auto day_out = [&](integer slot) -> real& { return s.hyd_day(slot, out_at); };
  auto in = [&](integer slot) { return kept_frac * s.hyd_day(slot, in_at); };

  // The water is not given a temperature downstream; metals pass through unchanged.
  day_out(1) = 0.0f;
  day_out(2) = s.rch_outflow_m3;
  day_out(3) = s.rch_sed_out;
  day_out(8) = 0.0f;
  day_out(9) = 0.0f;
  day_out(10) = 0.0f;
  if (with_bacteria) {
    day_out(18) = s.rch_bact_p(reach);
    day_out(19) = s.rch_bact_lp(reach);
  }
  for (integer slot = 20; slot <= 22; ++slot) day_out(slot) = in(slot);

  if (s.rain_runoff_route_opt >= 3) {
    // The day's loads are the sums of the hours'.
    for (integer slot : kLoadSlots) day_out(slot) = 0.0f;
    for (integer h = 1; h <= 24; ++h) {
      auto hour_out = [&](integer slot) -> real& { return s.hyd_hour(slot, out_at, h); };
      const real water = s.rch_hr_outflow(h);
      hour_out(1) = 0.0f;
      hour_out(2) = water;
      hour_out(3) = s.rch_hr_sed_out(h);
      hour_out(8) = 0.0f;
      hour_out(9) = 0.0f;
      hour_out(10) = 0.0f;
      write_loads(hour_out, water,
                  {s.rch_hr_orgn(h), s.rch_hr_orgp(h), s.rch_hr_no3(h), s.rch_hr_solp(h),
                   s.rch_hr_chla(h), s.rch_hr_nh4(h), s.rch_hr_no2(h), s.rch_hr_cbod(h),
                   s.rch_hr_do(h), s.rch_hr_solpst(h), s.rch_hr_sorpst(h)});
      if (with_bacteria) {
        hour_out(18) = s.rch_hr_bact_p(h);
        hour_out(19) = s.rch_hr_bact_lp(h);
      }
      for (integer slot = 20; slot <= 22; ++slot)
        hour_out(slot) = kept_frac * s.hyd_hour(slot, in_at, h);
      for (integer slot : kLoadSlots) day_out(slot) += hour_out(slot);
    }
  } else {
    write_loads(day_out, s.rch_outflow_m3,
                {s.rch_orgn(reach), s.rch_orgp(reach), s.rch_no3(reach), s.rch_solp(reach),
                 s.rch_chla(reach), s.rch_nh4(reach), s.rch_no2(reach), s.rch_cbod(reach),
                 s.rch_do(reach), s.rch_solpst_conc, s.rch_sorpst_conc});
  }

  // Sediment concentration of the outflow, mg/kg of water (t/m3 x 1e6).
  real sed_conc = 0.0f;
  if (s.rch_outflow_m3 > 0.01f) {
    sed_conc = s.rch_sed_out / s.rch_outflow_m3 * 1000000.0f;
    if (sed_conc > 200000.0f) sed_conc = 200000.0f;
  }

  // Pesticide held in the active bed layer, mg: bed volume (m3) x concentration (mg/m3).
  const real bed_volume =
      s.ch_width(2, reach) * s.ch_length(reach) * 1000.0f * s.ch_pst_bed_depth(reach);
  const real bed_pesticide = bed_volume * s.rch_pst_bed_conc(reach);

  // The reach's column of the day table (42 slots, the table's first extent).
  real* const day_col = &s.out_rch_day(1, reach);
#if defined(VORN_CHECKED)
  // The index checks of the last slots the columns are used to.
  (void)s.out_rch_day(42, reach);
  (void)s.out_rch_mon(41, reach);
#endif
  auto col = [day_col](integer slot) -> real& { return day_col[slot - 1]; };
  col(1) = in(2) / 86400.0f;
  col(2) = s.rch_outflow_m3 / 86400.0f;
  col(3) = s.rch_evap_loss / 86400.0f;
  col(4) = s.rch_trans_loss / 86400.0f;
  col(5) = in(3);
  col(6) = s.rch_sed_out;
  col(7) = sed_conc;
  col(8) = in(4);
  col(9) = day_out(4);
  col(10) = in(5);
  col(11) = day_out(5);
  col(12) = in(6);
  col(13) = day_out(6);
  col(14) = in(14);
  col(15) = day_out(14);
  col(16) = in(15);
  col(17) = day_out(15);
  col(18) = in(7);
  col(19) = day_out(7);
  col(20) = in(13);
  col(21) = day_out(13);
  col(22) = in(16);
  col(23) = day_out(16);
  col(24) = in(17);
  col(25) = day_out(17);
  col(26) = in(11);
  col(27) = day_out(11);
  col(28) = in(12);
  col(29) = day_out(12);
  col(30) = s.rch_pst_reacted;
  col(31) = s.rch_pst_volat;
  col(32) = s.rch_pst_settled;
  col(33) = s.rch_pst_resusp;
  // Printed positive from water to bed; the pesticide step counts it from bed to water.
  col(34) = -s.rch_pst_diffused;
  col(35) = s.rch_pst_bed_reacted;
  col(36) = s.rch_pst_buried;
  col(37) = bed_pesticide;
  col(38) = day_out(18);
  col(39) = day_out(19);
  col(40) = day_out(20);
  col(41) = day_out(21);
  col(42) = day_out(22);

  // Every routed day adds into the month; the output decides which months count. Both
  // columns hold 42 slots; unrolled, every slot of the table is a constant offset.
  real* const mon_col = &s.out_rch_mon(1, reach);
#pragma GCC unroll 41
  for (integer m = 0; m < 41; ++m) mon_col[m] += day_col[kMonthlyFromDay[m] - 1];
}

void rtout(ModelState& s) { reach_results(s, true); }

}  // namespace vorn
