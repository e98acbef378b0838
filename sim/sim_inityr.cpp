// sim_inityr: the start of a simulated year.
#include "sim/simulate.hpp"

namespace vorn {

void sim_inityr(ModelState& s) {
  // Every schedule back to the first operation of the current rotation year.
  s.hru_fert_index.fill(1);
  s.hru_pest_index.fill(1);
  s.hru_irr_index.fill(1);
  s.hru_auto_irr_index.fill(1);
  s.hru_auto_fert_index.fill(1);
  s.hru_graze_index.fill(1);
  s.hru_cfrt_index.fill(1);
  s.hru_cpst_index.fill(1);
  s.hru_sweep_seq.fill(1);
  s.hru_pothole_index.fill(1);

  // Sums over the year.
  s.hru_base_hu_frac.fill(0.0f);
  s.hru_yield_year.fill(0.0f);
  s.hru_bio_year.fill(0.0f);
  s.out_hru_laimx_yr.fill(0.0f);
  s.hru_auto_fert_year.fill(0.0f);
  s.hru_auto_fert_n_year.fill(0.0f);
  s.hru_auto_fert_p_year.fill(0.0f);
  s.hru_cfrt_n_year.fill(0.0f);
  s.hru_cfrt_p_year.fill(0.0f);
  s.hru_fert_n_year.fill(0.0f);
  s.hru_fert_p_year.fill(0.0f);
  s.hru_graze_n_year.fill(0.0f);
  s.hru_graze_p_year.fill(0.0f);

  // The output sums start from zero in the first year past the warm-up, once per pass.
  if (s.summaries_started == 0 && s.year_index > s.skip_years) {
    s.out_hru_mon.fill(0.0f);
    s.out_impnd_mon.fill(0.0f);
    s.out_sub_mon.fill(0.0f);
    s.out_rch_mon.fill(0.0f);
    s.out_res_mon.fill(0.0f);
    s.out_hru_yld_aa.fill(0.0f);
    s.out_hru_bio_aa.fill(0.0f);
    s.out_hru_laimx_aa.fill(0.0f);
    s.summaries_started = 1;
  }
}

}  // namespace vorn
