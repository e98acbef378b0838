// Edge-of-field filter strip: it traps a fixed share of what surface runoff carries off the
// HRU and lets a share of the bacteria through; the basin's runoff bacteria totals are taken
// after the strip.
#include "hydrology/hydrology.hpp"

namespace vorn {

void filter(ModelState& s) {
  const integer j = s.current_hru;

  // Bacteria passing the strip, count/ha.
  const real bact_pass = s.hru_filter_bact_pass(j);
  s.bact_p_surq_day *= bact_pass;
  s.bact_lp_surq_day *= bact_pass;
  s.bact_p_sed_day *= bact_pass;
  s.bact_lp_sed_day *= bact_pass;

  // Sediment and nutrients: soluble nitrate and phosphorus are held back at the sediment's
  // rate.
  const real passed = 1.0f - s.hru_filter_trap_eff(j);
  s.hru_sed_orgn(j) *= passed;
  s.hru_surq_no3(j) *= passed;
  s.hru_sed_orgp(j) *= passed;
  s.hru_sed_stable_minp(j) *= passed;
  s.hru_sed_active_minp(j) *= passed;
  s.hru_surq_solp(j) *= passed;
  s.hru_sed_yield(j) *= passed;

  if (s.hru_has_pesticide(j) == 1) {
    for (integer k = 1; k <= s.pesticide_count; ++k) {
      s.hru_solpst_surq(k, j) *= passed;
      s.hru_sorpst_sed(k, j) *= passed;
    }
  }

  // Only HRUs with a strip reach these basin totals (the strip is the only caller).
  if (s.year_index > s.skip_years) {
    const real area_frac = s.hru_area_frac(j);
    s.out_bsn_bactp_runoff += s.bact_p_surq_day * area_frac;
    s.out_bsn_bactlp_runoff += s.bact_lp_surq_day * area_frac;
    s.out_bsn_bactp_sed += s.bact_p_sed_day * area_frac;
    s.out_bsn_bactlp_sed += s.bact_lp_sed_day * area_frac;
  }
}

}  // namespace vorn
