// sim_initday: the start of a simulated day. Whole arrays are cleared, every unit, so that
// values read across HRUs, subbasins and reaches never carry over from yesterday.
#include "sim/simulate.hpp"

namespace vorn {

void sim_initday(ModelState& s) {
  // Weather of every HRU, and the few HRU results read before the HRU's own day. The others
  // are cleared by each HRU's own reset (varinit): only the HRU's own day writes or reads
  // them. Runoff, lateral flow and water yield are cleared here, where the subbasin-day tests
  // give them before the HRU's day. The water stress is read by the reach and reservoir
  // irrigation commands too, which may run before the HRU's day: no stress until its growth
  // says otherwise. One pass over the HRUs, not one per array: these values share a cache line
  // of each HRU's record.
  const integer hrus = static_cast<integer>(s.hru_precip.size());
  for (integer j = 1; j <= hrus; ++j) {
    s.hru_precip(j) = 0.0f;
    s.hru_tmax(j) = 0.0f;
    s.hru_tmin(j) = 0.0f;
    s.hru_tmean(j) = 0.0f;
    s.hru_solar_rad(j) = 0.0f;
    s.hru_max_solar_rad(j) = 0.0f;
    s.hru_rel_humidity(j) = 0.0f;
    s.hru_wind_speed(j) = 0.0f;
    s.hru_day_length(j) = 0.0f;
    s.hru_surq(j) = 0.0f;
    s.hru_latq(j) = 0.0f;
    s.hru_wyld(j) = 0.0f;
    s.hru_stress_water(j) = 1.0f;
  }
  // The elevation bands' weather is not cleared here: clicon writes every band that snowmelt
  // and sublimation read each day, rain or not (HRU x 10 values in four arrays).
  // Hour and step rain serve sub-daily rain only: with daily rain (option 0) they stay 0 (or -0
  // from scaling) and their copies for the HRU-day are read by nobody; the hourly radiation
  // shares are read by hourly routing only (option 3).
  if (s.rain_runoff_route_opt >= 1) {
    s.hru_precip_hour.fill(0.0f);
    s.hru_rad_hour_frac.fill(0.0f);
    s.hru_precip_step.fill(0.0f);
  }

  // out_hru_pest_day is not cleared: sumv sets every pesticide of every pesticide HRU each
  // day, whatever the HRU's day did, and nothing else writes it, so the rest stays 0.

  // Subbasin sums of the day.
  s.sub_precip.fill(0.0f);
  s.sub_snomelt.fill(0.0f);
  s.sub_pet.fill(0.0f);
  s.sub_et.fill(0.0f);
  s.sub_sw.fill(0.0f);
  s.sub_sw_fc.fill(0.0f);
  s.sub_perc.fill(0.0f);
  s.sub_runoff_to_channel.fill(0.0f);
  s.sub_gwq.fill(0.0f);
  s.sub_latq.fill(0.0f);
  s.sub_wyld.fill(0.0f);
  s.sub_sed_yield.fill(0.0f);
  s.sub_orgn.fill(0.0f);
  s.sub_orgp.fill(0.0f);
  s.sub_sedp_active.fill(0.0f);
  s.sub_sedp_stable.fill(0.0f);
  s.sub_no3_surq.fill(0.0f);
  s.sub_no3_latq.fill(0.0f);
  s.sub_no3_gwq.fill(0.0f);
  s.sub_solp_surq.fill(0.0f);
  s.sub_solp_gwq.fill(0.0f);
  s.sub_solpst.fill(0.0f);
  s.sub_sorpst.fill(0.0f);
  s.sub_chla.fill(0.0f);
  s.sub_cbod.fill(0.0f);
  s.sub_do.fill(0.0f);
  s.sub_bact_p.fill(0.0f);
  s.sub_bact_lp.fill(0.0f);
  s.sub_water_temp.fill(0.0f);
  s.sub_surq_hourly.fill(0.0f);
  s.sub_water_temp_hr.fill(0.0f);
  // Area-weighted surface-layer P of the subbasin's eroding HRUs, summed by psed.
  s.sub_orgp_layer1.fill(0.0f);
  s.sub_minp_act_layer1.fill(0.0f);
  s.sub_minp_sta_layer1.fill(0.0f);

  // Reach record and basin sums of the day.
  s.out_rch_day.fill(0.0f);
  s.out_bsn_day.fill(0.0f);
  s.out_bsn_pest_day.fill(0.0f);
  // Measured potential evapotranspiration is given again by the day's weather.
  s.pet_measured = 0.0f;

  // current_month is the month of the day about to run; it moves on at the day's end.
  s.previous_day_month = s.current_month;
}

}  // namespace vorn
