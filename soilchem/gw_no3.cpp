#include <initializer_list>

#include "soilchem/soilchem.hpp"

namespace vorn {

// Nitrate of the shallow aquifer, kg N/ha. The nitrate leached below the profile arrives with
// the same exponential delay as the recharge water; the aquifer's nitrate leaves mixed with
// the water that leaves it (groundwater flow, revap, deep percolation) and the rest decays.
// The HRU's values are carried in locals and stored once each.
void gw_no3(ModelState& s) {
  const integer j = s.current_hru;
  const real delay = s.hru_gw_delay_exp(j);

  real previous = s.hru_no3_recharge(j);
  if (previous < 1.e-6f) previous = 0.0f;
  const real recharge = (1.0f - delay) * s.hru_no3_perc(j) + delay * previous;
  s.hru_no3_recharge(j) = recharge;

  real aquifer_no3 = s.hru_shallow_aq_no3(j) + recharge;
  if (aquifer_no3 < 1.e-6f) aquifer_no3 = 0.0f;

  // Trace water counts as none, for every later reader of the day too.
  real shallow_mm = s.hru_shallow_aq(j);
  if (shallow_mm < 1.e-6f) s.hru_shallow_aq(j) = shallow_mm = 0.0f;
  real gwq_mm = s.hru_gwq(j);
  if (gwq_mm < 1.e-6f) s.hru_gwq(j) = gwq_mm = 0.0f;
  real revap_mm = s.revap_day;
  if (revap_mm < 1.e-6f) s.revap_day = revap_mm = 0.0f;
  real deep_mm = s.deep_recharge_day;
  if (deep_mm < 1.e-6f) s.deep_recharge_day = deep_mm = 0.0f;

  // Nitrate per mm of the aquifer's water and the day's outflows, kg N/ha per mm.
  const real water_mm = shallow_mm + gwq_mm + revap_mm + deep_mm;
  real conc = water_mm > 1.0f ? aquifer_no3 / water_mm : 0.0f;
  if (conc < 1.e-6f) conc = 0.0f;

  const real gwq_no3 = conc * gwq_mm;
  s.hru_no3_gwq(j) = gwq_no3;
  // Revap and deep percolation take their nitrate out of the model.
  real revap_no3 = conc * revap_mm;
  if (revap_no3 < 1.e-6f) revap_no3 = 1.e-6f;
  real deep_no3 = conc * deep_mm;
  if (deep_no3 < 1.e-6f) deep_no3 = 1.e-6f;

  aquifer_no3 -= gwq_no3 + revap_no3 + deep_no3;
  if (aquifer_no3 < 0.0f) {
    // The 1e-6 kg/ha floors asked more than the aquifer held: what did not leave is taken off
    // the day values, deep percolation first, so that they book only the nitrate that left.
    real shortfall = -aquifer_no3;
    aquifer_no3 = 0.0f;
    for (real* taken : {&deep_no3, &revap_no3}) {
      const real cut = shortfall < *taken ? shortfall : *taken;
      *taken -= cut;
      shortfall -= cut;
    }
  }
  s.gw_revap_no3_day = revap_no3;
  s.gw_deep_no3_day = deep_no3;

  aquifer_no3 *= s.hru_gw_no3_decay(j);
  if (aquifer_no3 < 0.0f) aquifer_no3 = 0.0f;
  s.hru_shallow_aq_no3(j) = aquifer_no3;
}

}  // namespace vorn
