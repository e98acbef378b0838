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

  s.deep_recharge_day = recharge * s.hru_deep_perc_frac(j);
  const real shallow_recharge = recharge - s.deep_recharge_day;
  s.hru_deep_aq(j) += s.deep_recharge_day;
  s.hru_shallow_aq(j) += shallow_recharge;

  // Water-table height in the shallow aquifer, m.
  s.hru_gw_height(j) =
      s.hru_gw_height(j) * recession +
      (1.0f - recession) * recharge /
          (800.0f * s.hru_gw_spec_yield(j) + 0.000001f * s.hru_gw_alpha(j) + 0.000001f);
  if (s.hru_gw_height(j) < 1e-6f) s.hru_gw_height(j) = 1e-6f;

  // Baseflow recedes from yesterday's and follows the recharge, above its threshold storage.
  if (s.hru_shallow_aq(j) > s.hru_gwq_min(j))
    s.hru_gwq(j) = s.hru_gwq(j) * recession + shallow_recharge * (1.0f - recession);
  else
    s.hru_gwq(j) = 0.0f;

  // Revap: water rising back into the root zone, never below its threshold storage.
  s.revap_day = s.pet_day * s.hru_revap_coef(j);
  if (s.hru_shallow_aq(j) < s.hru_revap_min(j)) {
    s.revap_day = 0.0f;
  } else {
    s.hru_shallow_aq(j) -= s.revap_day;
    if (s.hru_shallow_aq(j) < s.hru_revap_min(j)) {
      s.revap_day = s.revap_day + s.hru_shallow_aq(j) - s.hru_revap_min(j);
      s.hru_shallow_aq(j) = s.hru_revap_min(j);
    }
  }

  // The baseflow leaves the aquifer, never below its threshold storage. When revap has taken
  // the aquifer below the threshold there is nothing left to flow.
  if (s.hru_shallow_aq(j) >= s.hru_gwq_min(j)) {
    s.hru_shallow_aq(j) -= s.hru_gwq(j);
    if (s.hru_shallow_aq(j) < s.hru_gwq_min(j)) {
      s.hru_gwq(j) = s.hru_gwq(j) + s.hru_shallow_aq(j) - s.hru_gwq_min(j);
      s.hru_shallow_aq(j) = s.hru_gwq_min(j);
    }
  } else {
    s.hru_gwq(j) = 0.0f;
  }
}

}  // namespace vorn
