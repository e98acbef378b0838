// Daily lines of the HRU table.
#include "output/hru_line.hpp"
#include "output/output.hpp"

namespace vorn {

void hruday(ModelState& s) {
  const integer h = s.current_hru;
  if (!hru_printed(s, h)) return;
  OutputFile* out = hru_table_file(s);
  if (out == nullptr) return;

  HruRecord r;
  r(1) = s.hru_precip(h);
  r(2) = s.snowfall_day;
  r(3) = s.snowmelt_day;
  r(4) = s.hru_irr_day(h);
  r(5) = s.pet_day;
  r(6) = s.et_day;
  r(7) = s.hru_sw_start(h);
  r(8) = s.hru_soil_water(h);
  r(9) = s.hru_perc_bottom(h);
  r(10) = s.hru_gw_recharge(h);
  r(11) = s.deep_recharge_day;
  r(12) = s.revap_day;
  r(13) = s.hru_irr_shallow(h);
  r(14) = s.hru_irr_deep(h);
  r(15) = s.hru_shallow_aq(h);
  r(16) = s.hru_deep_aq(h);
  r(17) = s.hru_surq(h);
  // Runoff released to the channel, counted before the transmission losses take their share.
  r(18) = s.runoff_to_channel + s.tloss_day;
  r(19) = s.tloss_day;
  r(20) = s.hru_latq(h);
  r(21) = s.hru_gwq(h);
  r(22) = s.hru_wyld(h);
  r(23) = s.hru_cn_day(h);
  r(24) = s.hru_tmean(h);
  r(25) = s.hru_tmax(h);
  r(26) = s.hru_tmin(h);
  r(27) = s.sol_temp(2, h);
  r(28) = s.hru_solar_rad(h);
  r(29) = s.hru_sed_yield(h) / s.hru_area_ha(h);  // t into t/ha
  r(30) = s.usle_soil_loss_day;
  r(31) = s.fert_n_day;
  r(32) = s.fert_p_day;
  r(33) = s.auto_fert_n_day;
  r(34) = s.auto_fert_p_day;
  r(35) = s.graze_n_day;
  r(36) = s.graze_p_day;
  r(37) = s.cfrt_n_day;
  r(38) = s.cfrt_p_day;
  r(39) = s.rain_no3_day;
  r(40) = s.n_fixed_day;
  r(41) = s.minn_fresh_day;
  r(42) = s.minn_humus_day;
  r(43) = s.n_act_to_sta_day;
  r(44) = s.minp_fresh_day;
  r(45) = s.minp_humus_day;
  r(46) = s.p_sol_to_act_day;
  r(47) = s.p_act_to_sta_day;
  r(48) = s.denitrif_day;
  r(49) = s.hru_n_uptake(h);
  r(50) = s.hru_p_uptake(h);
  r(51) = s.hru_sed_orgn(h);
  r(52) = s.hru_sed_orgp(h);
  r(53) = s.hru_sed_active_minp(h) + s.hru_sed_stable_minp(h);
  r(54) = s.hru_surq_no3(h);
  r(55) = s.hru_lat_no3(h);
  r(56) = s.hru_no3_perc(h);
  r(57) = s.hru_no3_gwq(h);
  r(58) = s.hru_surq_solp(h);
  r(59) = s.hru_solp_gwq(h);
  // Stress factors are 1 without stress; the table shows how much stress there was.
  r(60) = 1.0f - s.hru_stress_water(h);
  r(61) = 1.0f - s.hru_stress_temp(h);
  r(62) = 1.0f - s.hru_stress_n(h);
  r(63) = 1.0f - s.hru_stress_p(h);
  // The daily line keeps the biomass in kg/ha (the period lines show t/ha), and a crop
  // yield has no daily value: column 66 stays 0.
  r(64) = s.hru_biomass(h);
  r(65) = s.hru_lai(h);
  r(66) = 0.0f;
  r(67) = s.bact_p_surq_day + s.bact_p_sed_day;
  r(68) = s.bact_lp_surq_day + s.bact_lp_sed_day;

  write_hru_line(s, *out, hru_line_layout(), h, s.cmd_arg1, s.day_of_year, r);
}

}  // namespace vorn
