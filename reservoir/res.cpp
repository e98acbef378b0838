// res: one day of the water and sediment of reservoir cmd_arg1: surface area, rain,
// evaporation and seepage, the release by the reservoir's outflow method within the monthly
// limits, the withdrawal, and the mixing and settling of the suspended sediment.
#include <cfloat>
#include <cmath>
#include <string>

#include "input/messages.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"
#include "reservoir/reservoir_day.hpp"

namespace vorn {

namespace {

constexpr integer kSpillway = 0;
constexpr integer kMeasuredMonthly = 1;
constexpr integer kTargetStorage = 2;
constexpr integer kMeasuredDaily = 3;

// Surface area (ha) of `volume` m3 by the reservoir's area relation.
real surface_area(const ModelState& s, integer jres, real volume) {
  return s.res_area_coef(jres) * std::pow(volume, s.res_area_exp(jres));
}

// Principal spillway: the water above it drains at the average release rate at most; what
// rises above the emergency spillway leaves the same day.
real spillway_release(const ModelState& s, integer jres, real volume) {
  const real principal = s.res_vol_princ(jres);
  const real emergency = s.res_vol_emerg(jres);
  if (!(volume > principal)) return 0.0f;
  real release = 0.0f;
  real above = volume - principal;
  if (volume > emergency) {
    release = volume - emergency;
    above = emergency - principal;
  }
  const real rate = s.res_release_rate(jres);
  release += rate > above ? above : rate;
  return release;
}

// Flood season of the target-storage rule; a start after the end runs over the year end.
bool in_flood_season(integer month, integer start, integer end) {
  if (start <= end) return month >= start && month <= end;
  return month >= start || month <= end;
}

// Target storage: the monthly target, or by the flood season. In season the target lies
// between the spillways, lower the wetter the subbasin's soil, to hold room for a flood.
real target_release(const ModelState& s, integer jres, real volume) {
  const integer month = s.current_month;
  real target = s.res_target_vol_mon(month, jres);
  if (!(target > 0.0f)) {
    if (in_flood_season(month, s.res_flood_start_month(jres), s.res_flood_end_month(jres))) {
      const integer sub = s.res_subbasin(jres);
      const real field_capacity = s.sub_sw_fc(sub);
      // A subbasin without soil water at field capacity counts as wet.
      real wetness = 1.0f;
      if (field_capacity > 0.0f) {
        wetness = s.sub_sw(sub) / field_capacity;
        if (wetness > 1.0f) wetness = 1.0f;
      }
      const real principal = s.res_vol_princ(jres);
      target = principal + (s.res_vol_emerg(jres) - principal) * (1.0f - wetness) * 0.5f;
    } else {
      target = s.res_vol_emerg(jres);
    }
  }
  if (!(volume > target)) return 0.0f;
  return (volume - target) / static_cast<real>(s.res_target_days(jres));
}

// The day's record of the measured daily outflow file: the mean outflow in m3/s, F8.2 in
// columns 1-8; one record per operational day. Returns the day's release, m3.
real measured_daily_release(ModelState& s, integer jres) {
  InputFile& f = s.units.in(computed_unit(UnitKind::reservoir_outflow, 350, jres));
  constexpr const char* kWhat = "the day's mean outflow (m3/s), F8.2 in columns 1-8";
  const std::string_view rec = read_record(f, kWhat);
  const FixedRecord record(f, rec);
  const float per_second = record.real_field(1, 8, 2, kWhat);
  // The records carry no date and are taken one a day in file order; a blank one reads as no
  // outflow, which is how a record emptied or cut off shows. Said once for the file.
  if (s.res_outflow_blank_warned(jres) == 0 &&
      record.field(1, 8).find_first_not_of(" \t") == std::string_view::npos) {
    s.res_outflow_blank_warned(jres) = 1;
    input_warning(s, at_columns(f, f.line_number(), 1, 8) +
                         ": the record holds no outflow and is read as 0 m3/s; records are taken "
                         "one a day in file order, so a record emptied or cut off stands for a "
                         "day without outflow (said once for the file)");
  }
  // A negative outflow would add water to the reservoir.
  float per_day = 0.0f;
  if (per_second < 0.0f || !to_real(static_cast<double>(per_second) * 86400.0, per_day)) {
    fatal(at_columns(f, f.line_number(), 1, 8) +
          ": expected a mean daily outflow of 0 or more (m3/s) that fits a real in m3/day, "
          "found \"" +
          std::string(record.field(1, 8)) + "\"");
  }
  return per_day;
}

}  // namespace

void res(ModelState& s) {
  const integer jres = s.cmd_arg1;
  const integer sub = s.res_subbasin(jres);
  const integer month = s.current_month;
  const real v0 = s.res_volume(jres);
  const real c0 = s.res_sed_conc(jres);

  // Rain, evaporation (0.6 of the potential, 10 m3 per mm and ha) and seepage over the area
  // of the start-of-day volume.
  const real area = surface_area(s, jres, v0);
  s.res_surf_area = area;
  s.res_evap = 6.0f * s.pet_day * area;
  s.res_precip = area * s.sub_precip(sub) * 10.0f;
  // A bed that would seep more than a real holds seeps all the water there is (the dry-day
  // cut below then books it).
  if (static_cast<double>(area) * s.res_hyd_cond(jres) * 240.0 > FLT_MAX)
    s.res_seepage = v0 + s.res_precip + s.res_inflow;
  else
    s.res_seepage = area * s.res_hyd_cond(jres) * 240.0f;

  real volume = v0 + s.res_precip + s.res_inflow - s.res_evap - s.res_seepage;
  s.res_volume(jres) = volume;

  real release = 0.0f;
  switch (s.res_outflow_method(jres)) {
    case kSpillway: release = spillway_release(s, jres, volume); break;
    case kMeasuredMonthly: release = s.res_meas_outflow_mon(jres, month, s.year_index); break;
    case kTargetStorage: release = target_release(s, jres, volume); break;
    // Read on every operational day, a dry one too, so that the file stays on its day.
    case kMeasuredDaily: release = measured_daily_release(s, jres); break;
    default: break;
  }

  if (volume < 0.001f) {
    // Dried up: the losses are cut to the water there was, seepage first; nothing is released,
    // and the stored and entering sediment stays behind on the bed.
    s.res_seepage += volume;
    volume = 0.0f;
    if (s.res_seepage < 0.0f) {
      s.res_evap += s.res_seepage;
      s.res_seepage = 0.0f;
    }
    s.res_sed_conc(jres) = 0.0f;
    s.res_sed_out = 0.0f;
    s.res_sed_dep = v0 * c0 + s.res_sed_in;
    s.res_volume(jres) = 0.0f;
    s.res_outflow = 0.0f;
    s.res_surf_area = surface_area(s, jres, 0.0f);
    return;
  }

  real conc = (c0 * v0 + s.res_sed_in) / volume;
  if (conc < 0.0f) conc = 0.0f;

  const real min_release = s.res_min_outflow_mon(month, jres);
  const real max_release = s.res_max_outflow_mon(month, jres);
  if (release < min_release) release = min_release;
  if (max_release > 0.0f && release > max_release) release = max_release;

  volume -= release;
  if (volume < 0.0f) {
    release += volume;
    volume = 0.0f;
  }

  real withdrawal = s.res_withdrawal_mon(month, jres);
  volume -= withdrawal;
  if (volume < 0.0f) {
    withdrawal += volume;
    volume = 0.0f;
  }
  release += withdrawal * s.res_withdrawal_return(jres);

  // Sediment above the equilibrium concentration settles by a fixed share a day.
  const real equilibrium = s.res_sed_conc_eq(jres);
  if (conc > equilibrium) conc = (conc - equilibrium) * s.res_sed_settle_factor(jres) + equilibrium;
  s.res_sed_conc(jres) = conc;

  s.res_sed_out = release * conc;
  s.res_sed_dep = v0 * c0 + s.res_sed_in - s.res_sed_out - conc * volume;

  s.res_volume(jres) = volume;
  s.res_outflow = release;
  s.res_surf_area = surface_area(s, jres, volume);
}

}  // namespace vorn
