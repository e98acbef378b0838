// Every HRU keeps its water over a multi-year run of the example basin, checked two ways.
//
// The soil column, HRU-day by HRU-day: the water arriving (precipitation, run-on and
// irrigation) equals the water leaving (evapotranspiration, surface runoff, lateral and tile
// flow, percolation out of the profile) plus the change in the water held on the canopy, in
// the snow pack and in the soil. Surface runoff, lateral and tile flow are counted where they
// are generated: what reached the channel, what the tributary channel lost, and what the lag
// stores kept.
//
// The whole HRU, day by day: soil, snow, canopy, the recharge on its way to the aquifers, the
// shallow and deep aquifers, the three lag stores and the HRU's pond, wetland and pothole,
// against rain, run-on, evapotranspiration and the evaporation of the impoundments, the water
// yield to the channel, revap, irrigation, water use and the water that HRUs pass to one
// another (aquifer withdrawals for irrigation, runoff routed into a pothole). Irrigation can
// draw on the aquifers of any subbasin, earlier or later in the day's command walk, so the
// stores are taken at the start and at the end of the walk and the fluxes summed over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/run.hpp"
#include "climate/climate.hpp"
#include "hydrology/hydrology.hpp"
#include "sim/command.hpp"
#include "sim/simulate.hpp"
#include "sim/subbasin.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

// Largest absolute daily residual of one check, mm, and where it occurred.
struct Worst {
  double mm = 0;
  integer hru = 0;
  integer year = 0;
  integer day = 0;
  void take(double residual, integer j, const ModelState& s) {
    residual = std::fabs(residual);
    if (residual <= mm) return;
    mm = residual;
    hru = j;
    year = s.calendar_year;
    day = s.day_of_year;
  }
};

std::string where(const Worst& w) {
  char text[96];
  std::snprintf(text, sizeof text, "%.3g mm (HRU %d, %d day %d)", w.mm, w.hru, w.year, w.day);
  return text;
}

// A premise of the run that the example basin must meet.
void require(bool holds, const std::string& what) {
  if (!holds) throw std::runtime_error("example basin: " + what);
}

// Which of the routines whose water leaves or enters without a record of its own act in this
// build; a routine that is still empty moves no water, and the balance must not expect it to.
struct Acting {
  bool wetland = false;
  bool pond = false;
  bool water_use = false;
  bool irrigation = false;
};

struct RunLog {
  std::string stop;
  Acting acting;
  // Soil column.
  long soil_hru_days = 0;
  Worst soil;
  double rain = 0, et = 0, perc = 0;  // mm summed over the HRU-days checked
  // Whole HRU.
  long hru_days = 0;
  long open_water_days = 0;
  Worst whole;
  Worst irrigation_source;       // withdrawals for an HRU's irrigation against what it received
  double irrigated = 0;          // m3 into soils
  double pothole_irrigated = 0;  // m3 into the pothole
  double withdrawn = 0;          // m3 from aquifers for irrigation
  double water_use = 0;          // m3 consumed from ponds and aquifers
  double routed_to_pothole = 0;  // m3 of other HRUs' runoff
  double impounded = 0;          // m3 that entered ponds and wetlands
  double surface_loss = 0;       // m3 of drained yield that fell on the impoundments' surface
  double lowest_inflow = 0;      // m3, the smallest daily pond or wetland inflow
  double pothole_covered_rain = 0;  // m3 of rain on HRUs whose pothole covered the surface
  double largest_store = 0;      // mm, the largest whole-HRU store seen
  double from_network = 0;       // m3 that reaches and reservoirs put into HRUs
};

// Per-HRU sums of the day's command walk (index 0 unused).
struct WalkSums {
  std::vector<double> store_start, in, out;
  std::vector<char> counted;
  std::vector<real> irr_slots;  // output sums of irrigation (slots 22-24) saved for the walk
  std::vector<real> pre_shallow, pre_deep, pre_pot_inflow;
  std::vector<double> network_before;
};

RunLog* run_log = nullptr;
WalkSums* walk = nullptr;

// Monthly HRU output slots: irrigation applied (added by each application), water taken from
// the shallow and from the deep aquifer for irrigation (added from the day's sums by sumv).
constexpr integer kIrrApplied = 22, kIrrShallow = 23, kIrrDeep = 24;

double soil_water(const ModelState& s, integer j) {
  double w = 0;
  for (integer l = 1; l <= s.hru_layer_count(j); ++l) w += s.sol_water(l, j);
  return w;
}

// Cubic metres per millimetre over the HRU.
double m3_per_mm(const ModelState& s, integer j) { return 10.0 * s.hru_area_ha(j); }

// Percolated water still on its way to the aquifers, mm. The delayed recharge
// r = (1 - d) p + d r' holds back d / (1 - d) r: its change d (p - r') is what percolated
// today less what recharged.
double recharge_in_transit(const ModelState& s, integer j) {
  const double delay = s.hru_gw_delay_exp(j);
  return delay < 1.0 ? delay / (1.0 - delay) * s.hru_gw_recharge(j) : 0.0;
}

// Every store of the HRU, mm over the HRU.
double held_water(const ModelState& s, integer j) {
  return soil_water(s, j) + s.hru_snow_water(j) + s.hru_canopy_water(j) +
         recharge_in_transit(s, j) + s.hru_shallow_aq(j) + s.hru_deep_aq(j) + s.hru_surf_lag(1, j) +
         s.hru_subsurf_lag(1, j) + s.hru_subsurf_lag(3, j) +
         (static_cast<double>(s.pnd_volume(j)) + s.wet_volume(j) + s.pot_volume(j)) /
             m3_per_mm(s, j);
}

// Water use takes its demand, or what the store holds when that is less; the water is consumed
// without a record. `before` is the store just before the withdrawal, computed from its
// recorded fluxes of the day, and is needed only when the store ended the day empty.
double used(double demand, real after, double before) {
  if (!(demand > 0.0)) return 0.0;
  if (after > 0.0f) return demand;
  return std::clamp(before, 0.0, demand);
}

// Drained water yield that does not arrive in the wetland or the pond, mm: the impoundments
// take their drained share of the yield, but the share that falls on their own surface is
// replaced by the rain counted on that surface.
double impoundment_surface_loss(const ModelState& s, integer j, const Acting& acting) {
  const real generated = s.runoff_to_channel + s.hru_latq(j) + s.hru_gwq(j) + s.tile_flow_day;
  real yield = generated > 0.0f ? generated : 0.0f;
  const real cnv = 10.0f * s.hru_area_ha(j);
  double drained = 0;
  if (acting.wetland && s.wet_drain_frac(j) > 0.0f) {
    const real share = yield * s.wet_drain_frac(j);
    drained += share;
    yield = yield - share + s.wet_outflow_day / cnv;
    if (yield < 0.0f) yield = 0.0f;
  }
  if (acting.pond && s.pnd_drain_frac(j) > 0.01f) drained += yield * s.pnd_drain_frac(j);
  return drained - (static_cast<double>(s.wet_inflow_day) + s.pnd_inflow_day) / m3_per_mm(s, j);
}

// The subbasin command, HRU by HRU as the model runs it, with each HRU-day's fluxes taken.
void subbasin_with_balance(ModelState& s) {
  const integer sub = s.cmd_arg1;
  const integer n = s.sub_hru_count(sub);
  s.hru_pos_in_sub = 1;
  if (n <= 0) return;
  s.current_hru = s.sub_first_hru(sub);
  RunLog& log = *run_log;
  WalkSums& w = *walk;
  for (integer run = 1; run <= n; ++run) {
    const integer j = s.current_hru;
    const double soil0 = soil_water(s, j);
    const double snow0 = s.hru_snow_water(j);
    const double canopy0 = s.hru_canopy_water(j);
    const double surf_lag0 = s.hru_surf_lag(1, j);
    const double lat_lag0 = s.hru_subsurf_lag(1, j);
    const double tile_lag0 = s.hru_subsurf_lag(3, j);
    const double runon = s.hru_runon(j);
    const integer y = s.hru_rot_year(j);
    const bool surface_ran = surface_runs(s, j);
    const integer irr_slot = s.hru_irr_index(j);
    const double pond0 = s.pnd_volume(j);
    const double shallow0 = s.hru_shallow_aq(j);
    const double deep0 = s.hru_deep_aq(j);
    const double applied0 = s.out_hru_mon(kIrrApplied, j);
    const double shallow_taken0 = s.out_hru_mon(kIrrShallow, j);
    const double deep_taken0 = s.out_hru_mon(kIrrDeep, j);
    for (integer k = 1; k <= s.hru_count; ++k) {
      w.pre_shallow[k] = s.hru_irr_shallow(k);
      w.pre_deep[k] = s.hru_irr_deep(k);
      w.pre_pot_inflow[k] = s.hru_pot_inflow(k);
    }
    // A pothole that covers the HRU takes its rain before the soil does, and a pothole's
    // seepage feeds the soil: its store is not part of the soil column.
    const bool pothole = !surface_ran || s.hru_pot_frac(j) > 0.0f || s.hru_pothole_hru(j) == j;

    hru_day(s);

    const double c = m3_per_mm(s, j);
    const bool open_water = is_water_cover(s, j);
    // Irrigation that entered the soil today, mm.
    const double applied = s.out_hru_mon(kIrrApplied, j) - applied0;

    // Water that passed between this HRU and others during its day: its irrigation drawn from
    // their aquifers, its runoff routed into their pothole.
    double withdrawn_m3 = 0;
    for (integer k = 1; k <= s.hru_count; ++k) {
      if (k == j) continue;
      const double taken = (static_cast<double>(s.hru_irr_shallow(k)) - w.pre_shallow[k]) +
                           (static_cast<double>(s.hru_irr_deep(k)) - w.pre_deep[k]);
      w.out[k] += taken;
      withdrawn_m3 += taken * m3_per_mm(s, k);
      const double routed = static_cast<double>(s.hru_pot_inflow(k)) - w.pre_pot_inflow[k];
      w.out[j] += routed / c;
      w.in[k] += routed / m3_per_mm(s, k);
      log.routed_to_pothole += routed;
    }
    // Its own aquifers: the day's output sums took the withdrawals since its last day, those of
    // earlier HRUs (counted above when they happened) and its own.
    const double own_shallow =
        (s.out_hru_mon(kIrrShallow, j) - shallow_taken0) - static_cast<double>(w.pre_shallow[j]);
    const double own_deep =
        (s.out_hru_mon(kIrrDeep, j) - deep_taken0) - static_cast<double>(w.pre_deep[j]);
    w.out[j] += own_shallow + own_deep;
    withdrawn_m3 += (own_shallow + own_deep) * c;
    log.withdrawn += withdrawn_m3;

    // The pothole HRU's scheduled irrigation goes whole into its pothole: from an aquifer it is
    // what was withdrawn; from outside the watershed it is the scheduled depth (the profile's
    // field-capacity water when none is given), at most that field-capacity water.
    double pothole_irrigation = 0;
    const integer source = s.hru_irr_source(j);
    if (s.hru_pothole_hru(j) == j && source >= 3 && s.hru_irr_index(j) != irr_slot) {
      if (source == 5) {
        const double fc = s.hru_soil_fc(j);
        double depth = s.sched_irr_amount(y, irr_slot, j);
        if (depth < 1e-6) depth = fc;
        pothole_irrigation = std::min(fc, depth);
      } else {
        pothole_irrigation = withdrawn_m3 / c - applied;
      }
    }
    w.in[j] += pothole_irrigation;
    log.pothole_irrigated += pothole_irrigation * c;
    // Irrigation from an aquifer takes what the HRU received; from elsewhere nothing.
    const double expected_withdrawal =
        (source == 3 || source == 4) ? applied + pothole_irrigation : 0.0;
    log.irrigation_source.take(withdrawn_m3 / c - expected_withdrawal, j, s);

    if (open_water) {
      // Open water holds no store of its own: its yield is the subbasin's land average.
      ++log.open_water_days;
    } else {
      w.counted[j] = 1;
      // The rain and the run-on reach the HRU every day: the surface processes take them, or
      // the pothole that covers the surface does (its rain on the water is part of them then).
      // Ponds and wetlands, and a pothole beside the running surface processes, catch their
      // rain besides.
      const double impounded_rain = (static_cast<double>(s.pnd_precip_day) + s.wet_precip_day) / c +
                                    (surface_ran ? s.pot_precip_day : 0.0f);
      if (!surface_ran) log.pothole_covered_rain += s.hru_precip(j) * c;
      w.in[j] += s.hru_precip(j) + runon + impounded_rain;

      const double loss = impoundment_surface_loss(s, j, log.acting);
      log.surface_loss += loss * c;
      log.impounded += static_cast<double>(s.wet_inflow_day) + s.pnd_inflow_day;
      log.lowest_inflow = std::min({log.lowest_inflow, static_cast<double>(s.wet_inflow_day),
                                    static_cast<double>(s.pnd_inflow_day)});
      double use = 0;
      if (log.acting.water_use) {
        const integer m = s.current_month;
        const double pond_before = pond0 + s.pnd_inflow_day + s.pnd_precip_day - s.pnd_evap_day -
                                   s.pnd_seep_day - s.pnd_outflow_day;
        use += used(s.hru_wuse_pond(m, j) * 10000.0, s.pnd_volume(j), pond_before) / c;
        const double shallow_before = shallow0 + (s.hru_gw_recharge(j) - s.deep_recharge_day) -
                                      s.revap_day - s.hru_gwq(j) + s.tloss_day + s.pnd_seep_to_aq +
                                      s.wet_seep_to_aq - own_shallow;
        use += used(s.hru_wuse_shallow(m, j) * 10000.0 / c, s.hru_shallow_aq(j), shallow_before);
        const double deep_before = deep0 + s.deep_recharge_day - own_deep;
        use += used(s.hru_wuse_deep(m, j) * 10000.0 / c, s.hru_deep_aq(j), deep_before);
      }
      log.water_use += use * c;
      const double evaporated =
          s.et_day + (static_cast<double>(s.pnd_evap_day) + s.wet_evap_day) / c + s.pot_evap_day;
      w.out[j] += evaporated + s.revap_day + s.hru_wyld(j) + loss + use;
    }

    if (!open_water && !pothole) {
      const double in = static_cast<double>(s.hru_precip(j)) + runon + applied;
      const double generated_surface =
          s.runoff_to_channel + s.tloss_day + (s.hru_surf_lag(1, j) - surf_lag0);
      const double generated_lateral = s.hru_latq(j) + (s.hru_subsurf_lag(1, j) - lat_lag0);
      const double generated_tile = s.tile_flow_day + (s.hru_subsurf_lag(3, j) - tile_lag0);
      const double held = (soil_water(s, j) - soil0) + (s.hru_snow_water(j) - snow0) +
                          (s.hru_canopy_water(j) - canopy0);
      const double out = s.et_day + generated_surface + generated_lateral + generated_tile +
                         s.hru_perc_bottom(j) + held;
      ++log.soil_hru_days;
      log.rain += in;
      log.et += s.et_day;
      log.perc += s.hru_perc_bottom(j);
      log.soil.take(in - out, j, s);
    }
    ++s.current_hru;
    ++s.hru_pos_in_sub;
  }
}

// A command of the channel network (a reach, a reservoir, a record) may put water into HRUs:
// a reach's bed losses reach the deep aquifers of its subbasin, and a reach or a reservoir
// may irrigate (counted with all irrigation at the end of the walk).
template <std::size_t Code>
void network_command(ModelState& s) {
  WalkSums& w = *walk;
  for (integer k = 1; k <= s.hru_count; ++k) {
    w.network_before[k] = held_water(s, k) - s.out_hru_mon(kIrrApplied, k);
  }
  command_routines()[Code](s);
  for (integer k = 1; k <= s.hru_count; ++k) {
    const double gained = held_water(s, k) - s.out_hru_mon(kIrrApplied, k) - w.network_before[k];
    w.in[k] += gained;
    run_log->from_network += gained * m3_per_mm(s, k);
  }
}

template <std::size_t... Codes>
CommandRoutines network_commands(std::index_sequence<Codes...>) {
  CommandRoutines r = command_routines();
  ((r[Codes] = r[Codes] != nullptr ? network_command<Codes> : nullptr), ...);
  return r;
}

// The day's command walk between two snapshots of every HRU's stores.
void commands_with_balance(ModelState& s) {
  RunLog& log = *run_log;
  WalkSums& w = *walk;
  const integer n = s.hru_count;
  for (integer k = 1; k <= n; ++k) {
    w.store_start[k] = held_water(s, k);
    w.in[k] = w.out[k] = 0;
    w.counted[k] = 0;
    // The irrigation output sums count from 0 over the walk; they are given back after it.
    for (integer slot = kIrrApplied; slot <= kIrrDeep; ++slot) {
      w.irr_slots[(slot - kIrrApplied) * (n + 1) + k] = s.out_hru_mon(slot, k);
      s.out_hru_mon(slot, k) = 0.0f;
    }
  }

  static const CommandRoutines routines = [] {
    CommandRoutines r = network_commands(std::make_index_sequence<CommandRoutines{}.size()>{});
    r[1] = subbasin_with_balance;
    return r;
  }();
  walk_commands(s, routines);

  for (integer k = 1; k <= n; ++k) {
    // Every irrigation of the walk, also one that a reach or a reservoir served outside the
    // HRU's own day.
    const double irrigated = s.out_hru_mon(kIrrApplied, k);
    log.irrigated += irrigated * m3_per_mm(s, k);
    if (w.counted[k]) {
      const double end = held_water(s, k);
      log.largest_store = std::max(log.largest_store, end);
      ++log.hru_days;
      log.whole.take(w.in[k] + irrigated - w.out[k] - (end - w.store_start[k]), k, s);
    }
    for (integer slot = kIrrApplied; slot <= kIrrDeep; ++slot)
      s.out_hru_mon(slot, k) += w.irr_slots[(slot - kIrrApplied) * (n + 1) + k];
  }
}

// Runs each routine that moves water without a record once on a scratch copy of the basin,
// to see whether this build has it.
Acting acting_routines() {
  auto p = std::make_unique<ModelState>();
  read_input(*p);
  ModelState& s = *p;
  Acting a;
  for (integer j = 1; j <= s.hru_count; ++j) {
    s.current_hru = j;
    if (!a.wetland && s.wet_drain_frac(j) > 0.0f) {
      s.hru_wyld(j) = 10.0f;
      wetlan(s);
      a.wetland = s.hru_wyld(j) != 10.0f;
    }
    if (!a.pond && s.pnd_drain_frac(j) > 0.01f) {
      s.hru_wyld(j) = 10.0f;
      hrupond(s);
      a.pond = s.hru_wyld(j) != 10.0f;
    }
    if (!a.irrigation && s.hru_layer_count(j) >= 1 && s.sol_fc_water(1, j) > 0.0f) {
      s.sol_water(1, j) = 0.0f;
      real amount = 1.0f;
      irrigate(s, j, amount);
      a.irrigation = amount < 1.0f;
    }
    for (integer m = 1; m <= 12 && !a.water_use; ++m) {
      s.current_month = m;
      s.pnd_volume(j) = s.hru_shallow_aq(j) = s.hru_deep_aq(j) = 1.0e6f;
      if (s.hru_wuse_pond(m, j) > 0.0f || s.hru_wuse_shallow(m, j) > 0.0f ||
          s.hru_wuse_deep(m, j) > 0.0f) {
        watuse(s);
        a.water_use =
            s.pnd_volume(j) < 1.0e6f || s.hru_shallow_aq(j) < 1.0e6f || s.hru_deep_aq(j) < 1.0e6f;
      }
    }
  }
  return a;
}

// HRUs of the example basin (examples/basin/README.md).
constexpr integer kDeepUseHru = 2;        // range, subbasin 1
constexpr integer kDeepIrrigatedHru = 5;  // soybean-corn, subbasin 2
constexpr integer kOutsideAutoHru = 7;    // alfalfa, subbasin 2
constexpr integer kPotholeHru = 11;       // subbasin 4
constexpr integer kDrainingHru = 12;      // drains into the pothole
constexpr integer kShallowIrrigatedHru = 13;

// The example basin irrigates only automatically from the shallow aquifer and takes water for
// use only from ponds and shallow aquifers. The run gives every kind of irrigation and water
// use a turn.
void exercise_every_kind(ModelState& s) {
  require(s.hru_count >= kShallowIrrigatedHru, "13 HRUs");
  require(s.sched_irr_day.extent(2) >= 3, "room for two irrigation operations a year");
  require(s.hru_pothole_hru(kPotholeHru) == kPotholeHru, "HRU 11 is the pothole HRU");
  require(s.hru_pot_frac(kPotholeHru) > 0.0f, "HRU 11 routes a share of its runoff");
  require(s.pot_volume(kPotholeHru) > 0.0f, "the pothole starts with water");
  require(s.hru_pot_frac(kDrainingHru) > 0.0f, "HRU 12 drains into the pothole");
  require(s.hru_irr_source(kShallowIrrigatedHru) == 3, "HRU 13 irrigates from an aquifer");
  for (integer j : {kDeepIrrigatedHru, kOutsideAutoHru, kPotholeHru, kShallowIrrigatedHru})
    for (integer y = 1; y <= s.hru_rotation_years(j); ++y) {
      require(s.sched_irr_day(y, 1, j) == 0, "no scheduled irrigation on HRU " + std::to_string(j));
      // The automatic irrigation of slot 1 stays in force: no heat units move the pointer.
      require(s.sched_auto_irr_hu_frac(y, 1, j) > 1.0f, "an open auto-irrigation slot 1");
    }

  // The pothole HRU routes none of its own runoff: it is visited all the same, so that its
  // pothole drains and takes the HRU's rain while it covers the surface. It gets a scheduled
  // irrigation from outside the watershed, which fills the pothole.
  s.hru_pot_frac(kPotholeHru) = 0.0f;
  s.hru_irr_source(kPotholeHru) = 5;
  s.sched_irr_day(1, 1, kPotholeHru) = 200;
  s.sched_irr_amount(1, 1, kPotholeHru) = 25.0f;

  // Scheduled and automatic irrigation from the deep aquifers of subbasin 3, simulated later in
  // the day; the second application gives no depth, so it fills the profile.
  s.hru_irr_source(kDeepIrrigatedHru) = 4;
  s.hru_irr_source_id(kDeepIrrigatedHru) = 3;
  for (integer y = 1; y <= s.hru_rotation_years(kDeepIrrigatedHru); ++y) {
    s.sched_irr_day(y, 1, kDeepIrrigatedHru) = 190;
    s.sched_irr_amount(y, 1, kDeepIrrigatedHru) = 30.0f;
    s.sched_irr_day(y, 2, kDeepIrrigatedHru) = 215;
    s.sched_irr_amount(y, 2, kDeepIrrigatedHru) = 0.0f;
    s.sched_auto_irr_trigger(y, 1, kDeepIrrigatedHru) = 1;
    s.sched_auto_irr_thresh(y, 1, kDeepIrrigatedHru) = 0.8f;
  }

  // Automatic irrigation from outside the watershed on a soil water deficit of 40 mm.
  s.hru_irr_source(kOutsideAutoHru) = 5;
  for (integer y = 1; y <= s.hru_rotation_years(kOutsideAutoHru); ++y) {
    s.sched_auto_irr_trigger(y, 1, kOutsideAutoHru) = 2;
    s.sched_auto_irr_thresh(y, 1, kOutsideAutoHru) = 40.0f;
  }

  // The irrigated corn draws on the shallow aquifers of its own subbasin (its own among them),
  // the default of its source number, also by a scheduled application.
  require(s.hru_irr_source_id(kShallowIrrigatedHru) == 4, "HRU 13 draws on subbasin 4");
  for (integer y = 1; y <= s.hru_rotation_years(kShallowIrrigatedHru); ++y) {
    s.sched_irr_day(y, 1, kShallowIrrigatedHru) = 170;
    s.sched_irr_amount(y, 1, kShallowIrrigatedHru) = 20.0f;
  }

  // Water use from a deep aquifer: 0.2 mm a day, in 10^4 m3 a day.
  for (integer m = 1; m <= 12; ++m)
    s.hru_wuse_deep(m, kDeepUseHru) = static_cast<real>(0.2 * m3_per_mm(s, kDeepUseHru) / 10000.0);

  // The output sums, which record irrigation and its withdrawals, count from the first day.
  s.skip_years = 0;
}

}  // namespace

// A namespace of its own, so the suite's name does not meet the balance type of the model.
namespace whole_run {

class HruWaterBalance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    log_ = new RunLog;
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    ::testing::internal::CaptureStdout();
    try {
      log_->acting = acting_routines();
      auto s = std::make_unique<ModelState>();
      testing::read_input_with_schedule_room(*s);
      exercise_every_kind(*s);
      // Thawed soil throughout: a layer at 0 deg C or below holds its water, and the soil
      // starts at 0 deg C until its temperature is simulated.
      for (integer j = 1; j <= s->hru_count; ++j)
        for (integer l = 1; l <= s->hru_layer_count(j); ++l) s->sol_temp(l, j) = 10.0f;
      WalkSums sums;
      const std::size_t n = static_cast<std::size_t>(s->hru_count) + 1;
      for (auto* v : {&sums.store_start, &sums.in, &sums.out, &sums.network_before})
        v->assign(n, 0.0);
      sums.counted.assign(n, 0);
      sums.irr_slots.assign(3 * n, 0.0f);
      for (auto* v : {&sums.pre_shallow, &sums.pre_deep, &sums.pre_pot_inflow}) v->assign(n, 0.0f);
      run_log = log_;
      walk = &sums;
      openwth(*s);
      s->current_run = 1;
      PassRoutines r = pass_routines();
      r.std3 = r.writed = r.writem = [](ModelState&) {};
      r.command = commands_with_balance;
      run_pass(*s, r);
    } catch (const std::exception& e) {
      log_->stop = e.what();
    }
    (void)::testing::internal::GetCapturedStdout();
    run_log = nullptr;
    walk = nullptr;
  }
  static void TearDownTestSuite() {
    delete log_;
    log_ = nullptr;
  }
  static RunLog* log_;
};
RunLog* HruWaterBalance::log_ = nullptr;

TEST_F(HruWaterBalance, EverySoilColumnClosesEveryDayOfTheExampleBasin) {
  const RunLog& log = *log_;
  ASSERT_EQ(log.stop, "");
  // Three years of every land HRU outside the pothole's reach; the basin rains, evaporates and
  // percolates.
  EXPECT_GE(log.soil_hru_days, 3L * 365 * 10);
  EXPECT_GT(log.rain, 0.0);
  EXPECT_GT(log.et, 0.0);
  EXPECT_GT(log.perc, 0.0);
  // Single-precision stores of a few hundred mm round at about 3e-5 mm; the lag stores and the
  // soil layers floor tiny amounts at 1e-6 mm.
  EXPECT_LT(log.soil.mm, 2e-3) << where(log.soil);
  std::printf("soil column: largest daily residual %s over %ld HRU-days\n", where(log.soil).c_str(),
              log.soil_hru_days);
}

TEST_F(HruWaterBalance, EveryWholeHruClosesEveryDayOfTheExampleBasin) {
  const RunLog& log = *log_;
  ASSERT_EQ(log.stop, "");
  // Every HRU of the example basin is land, every day of three years.
  EXPECT_EQ(log.open_water_days, 0);
  EXPECT_GE(log.hru_days, 3L * 365 * 13);
  // The aquifers hold about 1000 mm, which single precision keeps to 6e-5 mm (half a unit in
  // the last place); a day changes them by up to eight roundings (recharge, revap, baseflow,
  // transmission loss, seepage from two impoundments, irrigation, water use). Volumes of
  // 1e5 m3 round at 0.004 m3, a few 1e-6 mm over these HRUs of 100 ha and more; the recharge
  // in transit drops amounts below 1e-6 mm times its holding factor of about 30.
  EXPECT_LT(log.whole.mm, 2e-3) << where(log.whole);
  EXPECT_LT(log.irrigation_source.mm, 2e-3) << where(log.irrigation_source);
  // Impoundments take at most their drained share: the inflow is never negative.
  EXPECT_GE(log.lowest_inflow, 0.0);
  EXPECT_GE(log.surface_loss, 0.0);
  // What this build simulates of the kinds the run gives a turn.
  if (log.acting.irrigation) {
    EXPECT_GT(log.irrigated, 0.0);
    EXPECT_GT(log.withdrawn, 0.0);
  }
  if (log.acting.water_use) EXPECT_GT(log.water_use, 0.0);
  if (log.acting.wetland || log.acting.pond) EXPECT_GT(log.impounded, 0.0);
  // The pothole covered its HRU on rainy days, and the other HRUs drained into it.
  EXPECT_GT(log.pothole_covered_rain, 0.0);
  EXPECT_GT(log.routed_to_pothole, 0.0);
  std::printf(
      "whole HRU: largest daily residual %s over %ld HRU-days; stores up to %.0f mm\n"
      "  acting: wetland %d, pond %d, irrigation %d, water use %d\n"
      "  m3: irrigated %.0f, into the pothole %.0f, withdrawn %.0f, water use %.0f,\n"
      "  routed to the pothole %.0f, into ponds and wetlands %.0f, lost on their surface %.0f,\n"
      "  rain on HRUs covered by their pothole %.0f, from reaches %.0f;\n"
      "  irrigation against its withdrawals: largest %s\n",
      where(log.whole).c_str(), log.hru_days, log.largest_store, log.acting.wetland,
      log.acting.pond, log.acting.irrigation, log.acting.water_use, log.irrigated,
      log.pothole_irrigated, log.withdrawn, log.water_use, log.routed_to_pothole, log.impounded,
      log.surface_loss, log.pothole_covered_rain, log.from_network,
      where(log.irrigation_source).c_str());
}

}  // namespace whole_run
}  // namespace vorn
