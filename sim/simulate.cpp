// simulate: one pass through the simulated years and days, and the time state it keeps.
#include "sim/simulate.hpp"

#include <string>

#include "climate/climate.hpp"
#include "hydrology/irrigation_source.hpp"
#include "input/calendar.hpp"
#include "output/output.hpp"
#include "plants/plants.hpp"
#include "platform/layout.hpp"
#include "platform/system.hpp"
#include "sim/command.hpp"
#include "state/kept_reset.hpp"
#include "state/run_place_store.hpp"
#include "state/weather_random.hpp"

namespace vorn {
namespace {

constexpr integer kGenerated = 2;
constexpr integer kTreeClass = 7;

// From the forecast start day on every weather source is the generator, drawing from the
// forecast statistics of each subbasin's region. Each pass of a multi-pass forecast cycles
// the random streams by its pass number, so each draws its own sequence.
void start_forecast(ModelState& s) {
  s.forecast_active = 1;
  s.precip_source = s.temp_source = s.solar_source = s.humidity_source = s.wind_source = kGenerated;
  s.rand_cycle_count += s.current_run;
  gcycl(s);
  for (integer sub = 1; sub <= s.subbasin_count; ++sub) {
    const integer region = s.sub_fcst_region(sub) < 1 ? 1 : s.sub_fcst_region(sub);
    for (integer m = 1; m <= 12; ++m) {
      s.wgn_tmax_mean(m, sub) = s.fcst_tmax_mean(m, region);
      s.wgn_tmin_mean(m, sub) = s.fcst_tmin_mean(m, region);
      s.wgn_tmax_sd(m, sub) = s.fcst_tmax_sd(m, region);
      s.wgn_tmin_sd(m, sub) = s.fcst_tmin_sd(m, region);
      for (integer k = 1; k <= 3; ++k)
        s.wgn_precip_stats(m, k, sub) = s.fcst_precip_stats(m, k, region);
      // The wet-day transition probabilities only; the share of wet days stays the
      // subbasin's own.
      for (integer k = 1; k <= 2; ++k) s.wgn_wet_prob(k, m, sub) = s.fcst_wet_prob(k, m, region);
    }
  }
}

void run_day(ModelState& s, const PassRoutines& r) {
  // No subbasin's weather is made until clicon starts the first.
  place_store(s.phase_unit, integer{0});
  place_store(s.run_phase, RunPhase::day_weather);
  r.sim_initday(s);
  // The forecast settings are read only when both are given; a date of 0 is no forecast.
  if (s.forecast_start_year > 0 && s.forecast_start_day > 0 &&
      s.forecast_start_year == s.calendar_year && s.forecast_start_day == s.sim_day)
    start_forecast(s);
  s.day30_slot += 1;
  if (s.day30_slot > 30) s.day30_slot = 1;
  const bool output_year = s.year_index > s.skip_years;
  if (output_year) s.calmon_day_count(s.current_month) += 1;
  r.clicon(s);
  r.command(s);
  // The day's output sees day_of_year on the simulated day; the month-end test after it
  // sees the next day's month.
  place_store(s.run_phase, RunPhase::day_output);
  if (output_year) r.writed(s);
  s.day_of_year = s.sim_day + 1;
  xmon(s);
  if (output_year) r.writem(s);
}

// Year end of every HRU: biological mixing, tree age, the next rotation year with its
// indices, the plant carried into it, and the running mean of the expected N removal.
void end_year(ModelState& s, const PassRoutines& r) {
  const real years_done = static_cast<real>(s.year_index);
  for (integer j = 1; j <= s.hru_count; ++j) {
    place_store(s.phase_unit, j);
    if (s.hru_biomix_eff(j) > 0.001f) r.tillmix(s, j, s.hru_biomix_eff(j));

    const integer old_year = s.hru_rot_year(j);
    const integer old_slot = s.hru_crop_index(j);
    // A slot without a plant (code 0) has no land-cover class and ages no trees.
    const integer plant = s.sched_plant_code(old_year, old_slot, j);
    if (plant >= 1 && s.crop_class(plant) == kTreeClass) {
      s.hru_tree_age(j) += 1;
      if (s.hru_tree_age(j) > s.crop_years_to_maturity(plant))
        s.hru_tree_age(j) = s.crop_years_to_maturity(plant);
    }

    integer new_year = old_year + 1;
    if (new_year > s.hru_rotation_years(j)) new_year = 1;
    s.hru_rot_year(j) = new_year;
    s.hru_crop_index(j) = 1;
    s.hru_harv_index(j) = 1;
    s.hru_till_index(j) = 1;

    if (s.hru_plant_growing(j) == 1) {
      // North of the equator the growing season restarts with the calendar year; south of
      // it the carried plant's heat units and leaf development run on.
      if (s.sub_latitude(s.hru_subbasin(j)) > 0.0f) {
        s.hru_phu_frac(j) = 0.0f;
        s.hru_lai_dev_frac(j) = 0.0f;
        s.hru_harvest_index(j) = 0.0f;
      }
      s.sched_phu(new_year, 1, j) = s.sched_phu(old_year, old_slot, j);
      s.sched_plant_code(new_year, 1, j) = s.sched_plant_code(old_year, old_slot, j);
      s.sched_hi_target(new_year, 1, j) = s.sched_hi_target(old_year, old_slot, j);
      s.sched_harvest_count(old_year, old_slot, j) += 1;
    }

    for (integer c = 1; c <= s.max_crops_per_year; ++c)
      s.sched_n_target(new_year, c, j) =
          (years_done * s.sched_n_target(new_year, c, j) + s.sched_n_target_last(new_year, c, j)) /
          (years_done + 1.0f);
  }
}

constexpr PassRoutines kRoutines = {sim_inityr, std3,   sim_initday, clicon,
                                    command,    writed, writem,      tillmix};

}  // namespace

const PassRoutines& pass_routines() { return kRoutines; }

void simulate(ModelState& s) { run_pass(s, kRoutines); }

void run_pass(ModelState& s, const PassRoutines& r) {
  static const Layout kYearLine("(1X,' Executing year ',I4)");
  place_store(s.run_phase, RunPhase::pass_start);
  // Whatever an earlier pass or run kept was taken from input that may since have been
  // re-read or changed.
  forget_kept_values(s);
  // The irrigation sources are fixed by now: list once who draws on each reach and reservoir.
  irrigation_draws(s);
  plant_pass_setup(s);
  s.year_index = 1;
  for (integer year = 1; year <= s.sim_years; ++year) {
    place_store(s.run_phase, RunPhase::year_start);
    console_write(format_fmt(kYearLine, s.year_index));
    r.sim_inityr(s);
    r.std3(s);

    s.not_leap_year = leap_year(s.calendar_year) ? 0 : 1;
    s.year_first_day = s.year_index == 1 && s.sim_start_day >= 1 ? s.sim_start_day : 1;
    s.year_last_day =
        s.year_index == s.sim_years && s.sim_end_day >= 1 ? s.sim_end_day : 366 - s.not_leap_year;
    s.day_of_year = s.year_first_day;
    xmon(s);
    for (s.sim_day = s.year_first_day; s.sim_day <= s.year_last_day; ++s.sim_day) run_day(s, r);

    // No HRU's year is ended until end_year takes the first.
    place_store(s.phase_unit, integer{0});
    place_store(s.run_phase, RunPhase::year_end);
    end_year(s, r);
    s.calendar_year += 1;
    s.year_index += 1;
  }
  place_store(s.run_phase, RunPhase::pass_end);
}

}  // namespace vorn
