#include "state/kept_reset.hpp"

namespace vorn {

void forget_kept_values(ModelState& s) {
  // Records keyed on a tag rather than on the values they copy: the schedule entries and the
  // open-water test (rotation year, slot, year of the pass) and the month's water use.
  s.hru_sched_due.fill({});
  s.hru_wuse_kept.fill({});

  // Terms keyed on every input they are worked out from: right as they are, emptied so that
  // no pass starts from what another left.
  s.sol_volat_depth_term.fill({});
  s.hru_damping_depth.fill({});
  s.hru_canopy_terms.fill({});
  s.sol_uptake_exp.fill({});
  s.sol_nutrient_uptake_exp.fill({});
  s.sol_perc_exp.fill({});
  s.hru_perc_gap_exp.fill({});
  s.evap_depth_terms.fill({});
  s.hru_residue_terms.fill({});
  s.et_air_terms = {};
  s.et_last_canopy_terms = {};
  s.sub_humidity_terms.fill({});
  static_cast<QualityKept&>(s) = QualityKept{};
  s.wth_solar_day = {};
  s.rch_step_count.fill(0);
}

}  // namespace vorn
