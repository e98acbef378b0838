// The shallow and deep aquifers of the HRU current_hru; water in mm over the HRU.
#include "hydrology/hydrology.hpp"

namespace vorn {

void gwmod(ModelState& s) {
  const integer j = s.current_hru;
  const real delay = s.hru_gw_delay_exp(j);
  const real recession = s.hru_gw_alpha_exp(j);

  // Water leaving the soil reaches the aquifers after an exponential delay.
  real recharge = (1.0f - delay) * s.hru_perc_bottom(j) + delay * s.hru_gw_recharge(j);
  if (recharge < 1e-6f) recharge = 0.0f;
  s.hru_gw_recharge(j) = recharge;

  const real deep_recharge = recharge * s.hru_deep_perc_frac(j);
  s.deep_recharge_day = deep_recharge;
  const real shallow_recharge = recharge - deep_recharge;
  s.hru_deep_aq(j) += deep_recharge;
  // The shallow aquifer's storage is followed in a local and stored once at the end: as a
  // state value it would be reloaded after every store to the state.
  real shallow = s.hru_shallow_aq(j) + shallow_recharge;

  // Water-table height in the shallow aquifer, m.
  real height = s.hru_gw_height(j) * recession +
                (1.0f - recession) * recharge /
                    (800.0f * s.hru_gw_spec_yield(j) + 0.000001f * s.hru_gw_alpha(j) + 0.000001f);
  if (height < 1e-6f) height = 1e-6f;
  s.hru_gw_height(j) = height;

  // Baseflow recedes from yesterday's and follows the recharge, above its threshold storage.
  const real gwq_min = s.hru_gwq_min(j);
  real gwq = 0.0f;
  if (shallow > gwq_min) gwq = s.hru_gwq(j) * recession + shallow_recharge * (1.0f - recession);

  // Revap: water rising back into the root zone, never below its threshold storage.
  const real revap_min = s.hru_revap_min(j);
  real revap = s.pet_day * s.hru_revap_coef(j);
  if (shallow < revap_min) {
    revap = 0.0f;
  } else {
    shallow -= revap;
    if (shallow < revap_min) {
      revap = revap + shallow - revap_min;
      shallow = revap_min;
    }
  }

  // The baseflow leaves the aquifer, never below its threshold storage. When revap has taken
  // the aquifer below the threshold there is nothing left to flow.
  if (shallow >= gwq_min) {
    shallow -= gwq;
    if (shallow < gwq_min) {
      gwq = gwq + shallow - gwq_min;
      shallow = gwq_min;
    }
  } else {
    gwq = 0.0f;
  }
  s.revap_day = revap;
  s.hru_gwq(j) = gwq;
  s.hru_shallow_aq(j) = shallow;
}

}  // namespace vorn
