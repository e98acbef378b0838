// Every HRU keeps its nitrogen and phosphorus over a multi-year run of the example basin.
//
// The store is the soil column with its plant: every layer's nitrate, ammonium, active, stable
// and fresh organic N, soluble, active and stable mineral P, humic and fresh organic P, and the
// N and P held in the plant. The HRU day is watched after each step that moves N or P, and
// each step's change of the store is set against what the step records it took in or gave
// off: rain, fertiliser, continuous fertiliser, manure, automatic fertiliser and fixation in;
// denitrification, volatilisation, yield, grazing, the loads generated with surface runoff,
// lateral and tile flow, percolation below the profile and sediment out. What the processes
// create or destroy on purpose (the leaf-fall cut of a tree, the 1e-6 floors of the pools, the
// N of trampled biomass taken at the optimal fraction) is a term of its own, computed from the
// state before and after its step and held to the bound its process allows; every other step
// must close to the rounding of single-precision pools.
//
// The shallow aquifer's nitrate with the nitrate in transit to it is balanced on its own: the
// nitrate percolated below the profile in, the groundwater flow, revap and deep-percolation
// nitrate and the decay out, its floors booked.
//
// Loads are taken where the soil gives them off, before the pothole, the lag stores, the
// filter strips and the impoundments pass them on: those hold and release what the soil lost,
// outside this store. Irrigation water carries no N or P.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "climate/climate.hpp"
#include "sim/command.hpp"
#include "sim/simulate.hpp"
#include "sim/subbasin.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/observed_commands.hpp"

namespace vorn {
namespace {

constexpr int kN = 0, kP = 1;
const char* const kElement[2] = {"N", "P"};

// The terms of the balance, each a change of the store (gains positive, losses negative).
enum Term {
  kRain,
  kFertiliser,
  kContinuousFertiliser,
  kManure,
  kAutoFertiliser,
  kFixation,
  kDenitrification,
  kVolatilisation,
  kYield,
  kEaten,
  kSurfaceRunoff,
  kLateralAndTile,
  kPercolation,
  kSediment,
  kLeafFall,
  kTrampling,
  kMineralisationFloors,
  kNitrificationFloors,
  kSorptionClamps,
  kYearEndMixing,
  kTermCount,
};
const char* const kTermName[kTermCount] = {
    "rain",
    "fertiliser",
    "continuous fertiliser",
    "grazing manure",
    "automatic fertiliser",
    "fixation",
    "denitrification",
    "volatilisation",
    "yield removed",
    "biomass eaten",
    "surface runoff",
    "lateral and tile flow",
    "percolation below the profile",
    "sediment",
    "leaf-fall cut",
    "trampled N at the optimal fraction",
    "mineralisation floors (1e-6)",
    "nitrification floors (1e-6)",
    "sorption clamps (0)",
    "year-end biological mixing",
};

enum AquiferTerm { kAqRecharge, kAqGroundwater, kAqRevap, kAqDeep, kAqDecay, kAqFloors, kAqCount };
const char* const kAquiferTermName[kAqCount] = {
    "percolated nitrate", "groundwater flow", "revap", "deep percolation", "decay", "floors (1e-6)",
};

// N and P of one HRU's store, kg/ha, and the sum of the pools' sizes that rounds with them.
struct Held {
  double amount[2] = {0, 0};
  double size[2] = {0, 0};
};

Held held(const ModelState& s, integer j) {
  Held h;
  const auto add = [&h](int e, real v) {
    h.amount[e] += v;
    h.size[e] += std::fabs(static_cast<double>(v));
  };
  for (integer l = 1; l <= s.hru_layer_count(j); ++l) {
    for (real v : {s.sol_no3(l, j), s.sol_nh4(l, j), s.sol_orgn_active(l, j),
                   s.sol_orgn_stable(l, j), s.sol_orgn_fresh(l, j)})
      add(kN, v);
    for (real v : {s.sol_solp(l, j), s.sol_minp_active(l, j), s.sol_minp_stable(l, j),
                   s.sol_orgp(l, j), s.sol_orgp_fresh(l, j)})
      add(kP, v);
  }
  add(kN, s.hru_plant_n(j));
  add(kP, s.hru_plant_p(j));
  return h;
}

// Nitrate of the shallow aquifer and on its way there, kg N/ha. The delayed recharge
// r = (1 - d) p + d r' holds back d / (1 - d) r of what percolated.
double aquifer_no3(const ModelState& s, integer j) {
  const double d = s.hru_gw_delay_exp(j);
  const double transit = d < 1.0 ? d / (1.0 - d) * s.hru_no3_recharge(j) : 0.0;
  return static_cast<double>(s.hru_shallow_aq_no3(j)) + transit;
}

// The largest residual of one check, with where it occurred.
struct Worst {
  double kg = 0;
  double share = 0;  // of the pools' size
  double size = 0;   // kg/ha of the pools
  integer hru = 0, year = 0, day = 0;
  const char* step = "";
  void take(double residual, double size, integer j, const ModelState& s, const char* where,
            integer year_offset = 0) {
    residual = std::fabs(residual);
    if (residual <= kg) return;
    kg = residual;
    share = size > 0 ? residual / size : 0;
    this->size = size;
    hru = j;
    year = s.calendar_year + year_offset;
    day = s.day_of_year;
    step = where;
  }
  std::string text() const {
    char t[160];
    std::snprintf(t, sizeof t, "%.3g kg/ha = %.2g of the pools (HRU %d, %d day %d, %s)", kg, share,
                  hru, year, day, step);
    return t;
  }
};

// A kept term outside the bound of its process.
struct Breach {
  double excess = 0;
  std::string what;
  void take(double term, double low, double high, const char* name, integer j,
            const ModelState& s) {
    const double out = std::max(low - term, term - high);
    if (out <= excess) return;
    excess = out;
    char t[200];
    std::snprintf(t, sizeof t, "%s = %.3g kg/ha outside [%.3g, %.3g] (HRU %d, %d day %d)", name,
                  term, low, high, j, s.calendar_year, s.day_of_year);
    what = t;
  }
};

struct RunLog {
  std::string stop;
  long hru_days = 0;
  std::array<std::array<double, kTermCount>, 2> total{};  // kg/ha summed over HRUs and days
  std::array<double, kAqCount> aquifer_total{};
  double gw_solp = 0;      // P of the groundwater flow, from a fixed concentration
  Worst step[2], year[2];  // after the booked terms
  Breach kept;
  long leaf_falls = 0, grazing_days = 0, harvests = 0, killed = 0, auto_fertilised = 0,
       continuous_days = 0, sediment_days = 0;
};

// What the observer keeps between the points of one HRU's day and from day to day.
struct Tracker {
  RunLog* log = nullptr;
  std::vector<Held> last;                         // the store at the previous point of each HRU
  std::vector<std::array<double, 2>> year_start;  // the store at the HRU's first point of the year
  std::vector<std::array<double, 2>> year_terms;  // booked terms since then
  std::vector<std::array<double, 2>> mixing;      // year-end mixing since the HRU's last day
  // Values saved at one point for the next.
  real sum_volat = 0, sum_yield_n = 0, sum_yield_p = 0, slot_yield = 0;
  real residue1 = 0, plant_n = 0, plant_p = 0, n_opt = 0, p_opt = 0, biomass = 0;
  integer dormant = 0, plant_class = 0;
  real leaf_fall_frac = 0;
  real loads[2] = {0, 0};
  double aquifer = 0;
};

Tracker* tracker = nullptr;

// Tolerance of one step's balance: a few units in the last place of the pools it moves.
double rounding(const Held& before, const Held& after, int e) {
  return 1e-6 * std::max(before.size[e], after.size[e]) + 1e-9;
}

const char* step_name(HruStep step) {
  switch (step) {
    case HruStep::hydrology: return "between HRU-days";
    case HruStep::fertiliser: return "fert";
    case HruStep::confert: return "confert";
    case HruStep::graze: return "graze";
    case HruStep::crpmd: return "crpmd";
    case HruStep::nminrl: return "nminrl";
    case HruStep::nitvol: return "nitvol";
    case HruStep::pminrl: return "pminrl";
    case HruStep::sediment: return "orgn/psed";
    case HruStep::nrain: return "nrain";
    case HruStep::nlch: return "nlch";
    case HruStep::solp: return "solp";
    case HruStep::groundwater_nutrients: return "gwnutr/gw_no3";
    case HruStep::end: return "end of day";
  }
  return "";
}

// Current plant number of the HRU, 0 without a schedule.
integer current_plant(const ModelState& s, integer j) {
  if (s.hru_rotation_years(j) < 1) return 0;
  return s.sched_plant_code(s.hru_rot_year(j), s.hru_crop_index(j), j);
}

void observe(ModelState& s, HruStep step, void*) {
  Tracker& t = *tracker;
  RunLog& log = *t.log;
  const integer j = s.current_hru;
  const Held now = held(s, j);
  const Held before = t.last[j];
  std::array<std::array<double, kTermCount>, 2> terms{};  // this step's booked terms
  // Kept terms: the step's residual, held to the bound its process allows.
  struct Kept {
    Term term;
    double low[2], high[2];
  };
  std::vector<Kept> kept;

  switch (step) {
    case HruStep::hydrology:
      // Between two days of an HRU only the year-end mixing may move its N and P; the
      // hydrology before this point moves nitrate between layers (evaporation lifts it).
      for (int e : {kN, kP}) terms[e][kYearEndMixing] = t.mixing[j][e];
      t.mixing[j] = {0, 0};
      break;
    case HruStep::fertiliser:
      terms[kN][kFertiliser] = s.fert_n_day;
      terms[kP][kFertiliser] = s.fert_p_day;
      break;
    case HruStep::confert:
      terms[kN][kContinuousFertiliser] = s.cfrt_n_day;
      terms[kP][kContinuousFertiliser] = s.cfrt_p_day;
      if (s.cfrt_n_day > 0.0f) ++log.continuous_days;
      break;
    case HruStep::graze: {
      terms[kN][kManure] = s.graze_n_day;
      terms[kP][kManure] = s.graze_p_day;
      // The eaten mass is the grazed mass (counted as yield of crop slot 1) less the trampled
      // mass that reached the residue; its N and P at the optimal fractions, at most what the
      // plant held, leave the HRU.
      const integer y = s.hru_rot_year(j);
      const real grazed = s.sched_yield_sum(y, 1, j);
      s.sched_yield_sum(y, 1, j) = t.slot_yield + grazed;
      if (grazed > 0.0f) {
        ++log.grazing_days;
        const real trampled = s.sol_residue(1, j) - t.residue1;
        const real eaten = grazed - trampled;
        const real left_n = std::max(0.0f, t.plant_n - eaten * t.n_opt);
        const real left_p = std::max(0.0f, t.plant_p - eaten * t.p_opt);
        terms[kN][kEaten] = -(static_cast<double>(t.plant_n) - left_n);
        terms[kP][kEaten] = -(static_cast<double>(t.plant_p) - left_p);
        // The trampled mass gives the soil its N and P at the optimal fractions, but the plant
        // loses at most what it held: the difference is created, never lost.
        kept.push_back(
            {kTrampling,
             {0, 0},
             {static_cast<double>(trampled) * t.n_opt, static_cast<double>(trampled) * t.p_opt}});
      }
      break;
    }
    case HruStep::crpmd: {
      terms[kN][kFixation] = s.n_fixed_day;
      terms[kN][kAutoFertiliser] = s.auto_fert_n_day;
      terms[kP][kAutoFertiliser] = s.auto_fert_p_day;
      if (s.auto_fert_n_day > 0.0f) ++log.auto_fertilised;
      // Yield leaves with its N and P; the basin sums take them times the area fraction.
      const double frac = s.hru_area_frac(j);
      const double yield_n = s.bsn_yield_n / frac;
      const double yield_p = s.bsn_yield_p / frac;
      s.bsn_yield_n = t.sum_yield_n + s.bsn_yield_n;
      s.bsn_yield_p = t.sum_yield_p + s.bsn_yield_p;
      terms[kN][kYield] = -yield_n;
      terms[kP][kYield] = -yield_p;
      if (yield_n > 0 || yield_p > 0) ++log.harvests;
      if (t.biomass > 0.0f && s.hru_plant_growing(j) == 0 && s.hru_biomass(j) == 0.0f &&
          yield_n == 0 && yield_p == 0)
        ++log.killed;
      // A tree going dormant drops leaves with the optimal fractions of their mass and keeps no
      // N or P in the stand.
      if (t.dormant == 0 && s.hru_dormant(j) == 1 && t.plant_class == 7) {
        ++log.leaf_falls;
        const real fallen = t.biomass * t.leaf_fall_frac;
        terms[kN][kLeafFall] = -(static_cast<double>(t.plant_n) - fallen * t.n_opt);
        terms[kP][kLeafFall] = -(static_cast<double>(t.plant_p) - fallen * t.p_opt);
      }
      break;
    }
    case HruStep::nminrl: {
      terms[kN][kDenitrification] = -static_cast<double>(s.denitrif_day);
      // Per layer the stable and active humus N are raised to 1e-6 once each and the active
      // pool again after mineralisation; in the two residue layers the fresh N and P and the
      // residue once each.
      const integer layers = s.hru_layer_count(j);
      const double fresh_layers = std::min<integer>(layers, 2);
      kept.push_back({kMineralisationFloors,
                      {0, 0},
                      {1e-6 * (3 * layers + fresh_layers), 1e-6 * fresh_layers}});
      break;
    }
    case HruStep::nitvol: {
      const double volat = s.out_bsn_volat / s.hru_area_frac(j);
      s.out_bsn_volat = t.sum_volat + s.out_bsn_volat;
      terms[kN][kVolatilisation] = -volat;
      // Ammonium is raised to 1e-6 after nitrification and after volatilisation; rates too
      // small to split move their fractions (below 1e-6) as amounts.
      const double layers = s.hru_layer_count(j);
      kept.push_back({kNitrificationFloors, {0, 0}, {3e-6 * layers, 0}});
      break;
    }
    case HruStep::pminrl: kept.push_back({kSorptionClamps, {0, 0}, {0, 0}}); break;
    case HruStep::sediment:
      terms[kN][kSediment] = -(static_cast<double>(s.hru_sed_orgn(j)) - t.loads[kN]);
      terms[kP][kSediment] = -((static_cast<double>(s.hru_sed_orgp(j)) + s.hru_sed_active_minp(j) +
                                s.hru_sed_stable_minp(j)) -
                               t.loads[kP]);
      if (terms[kN][kSediment] < 0) ++log.sediment_days;
      break;
    case HruStep::nrain:
      terms[kN][kRain] = static_cast<double>(s.rain_no3_day) +
                         0.01 * s.sub_rain_nh4_conc(s.hru_subbasin(j)) * s.precip_day;
      break;
    case HruStep::nlch:
      terms[kN][kSurfaceRunoff] = -static_cast<double>(s.hru_surq_no3(j));
      terms[kN][kLateralAndTile] = -static_cast<double>(s.hru_lat_no3(j));
      terms[kN][kPercolation] = -static_cast<double>(s.hru_no3_perc(j));
      break;
    case HruStep::solp: terms[kP][kSurfaceRunoff] = -static_cast<double>(s.hru_surq_solp(j)); break;
    case HruStep::groundwater_nutrients: {
      log.gw_solp += s.hru_solp_gwq(j);
      const double gained = aquifer_no3(s, j) - t.aquifer;
      std::array<double, kAqCount> aq{};
      aq[kAqRecharge] = s.hru_no3_perc(j);
      aq[kAqGroundwater] = -static_cast<double>(s.hru_no3_gwq(j));
      aq[kAqRevap] = -static_cast<double>(s.gw_revap_no3_day);
      aq[kAqDeep] = -static_cast<double>(s.gw_deep_no3_day);
      // The retention factor f left f x m of the aquifer's m: m (1 - f) decayed.
      const double keep = s.hru_gw_no3_decay(j);
      aq[kAqDecay] = keep > 0 ? -s.hru_shallow_aq_no3(j) * (1.0 / keep - 1.0) : 0.0;
      double booked = 0;
      for (int k = 0; k < kAqFloors; ++k) booked += aq[k];
      aq[kAqFloors] = gained - booked;
      // Floors: the recharge carried over below 1e-6 counts as none (its transit share is
      // lost), an aquifer below 1e-6 is emptied, revap and deep nitrate take at least 1e-6
      // each and the aquifer is then raised to 0.
      const double d = s.hru_gw_delay_exp(j);
      const double transit = d < 1.0 ? d / (1.0 - d) * 1e-6 : 0.0;
      const double tol = 1e-6 * (std::fabs(t.aquifer) + std::fabs(aquifer_no3(s, j))) + 1e-9;
      log.kept.take(aq[kAqFloors], -(transit + 1e-6) - tol, 2e-6 + tol, "aquifer floors", j, s);
      for (int k = 0; k < kAqCount; ++k) log.aquifer_total[k] += aq[k];
      break;
    }
    case HruStep::end: break;
  }

  // The step's residual after its recorded terms; a kept term takes it, within its bound.
  for (int e : {kN, kP}) {
    double booked = 0;
    for (double v : terms[e]) booked += v;
    double residual = (now.amount[e] - before.amount[e]) - booked;
    const double tol = rounding(before, now, e);
    for (const Kept& k : kept) {
      log.kept.take(residual, k.low[e] - tol, k.high[e] + tol, kTermName[k.term], j, s);
      terms[e][k.term] += residual;
      booked += residual;
      residual = 0;
    }
    log.step[e].take(residual, now.size[e], j, s, step_name(step));
    for (int k = 0; k < kTermCount; ++k) log.total[e][k] += terms[e][k];
    t.year_terms[j][e] += booked;
  }
  t.last[j] = now;

  // Values the next point needs from before its step.
  switch (step) {
    case HruStep::confert: {
      // The grazed mass and the yield's N and P are read from sums counted from 0 over their
      // step, and then given back.
      t.slot_yield = s.sched_yield_sum(s.hru_rot_year(j), 1, j);
      s.sched_yield_sum(s.hru_rot_year(j), 1, j) = 0.0f;
      t.residue1 = s.sol_residue(1, j);
      t.plant_n = s.hru_plant_n(j);
      t.plant_p = s.hru_plant_p(j);
      t.n_opt = s.hru_plant_n_opt(j);
      t.p_opt = s.hru_plant_p_opt(j);
      break;
    }
    case HruStep::graze: {
      t.sum_yield_n = s.bsn_yield_n;
      t.sum_yield_p = s.bsn_yield_p;
      s.bsn_yield_n = s.bsn_yield_p = 0.0f;
      t.dormant = s.hru_dormant(j);
      const integer plant = current_plant(s, j);
      t.plant_class = plant >= 1 ? s.crop_class(plant) : 0;
      t.leaf_fall_frac = plant >= 1 ? s.crop_leaf_fall_frac(plant) : 0.0f;
      t.biomass = s.hru_biomass(j);
      t.plant_n = s.hru_plant_n(j);
      t.plant_p = s.hru_plant_p(j);
      t.n_opt = s.hru_plant_n_opt(j);
      t.p_opt = s.hru_plant_p_opt(j);
      break;
    }
    case HruStep::nminrl:
      t.sum_volat = s.out_bsn_volat;
      s.out_bsn_volat = 0.0f;
      break;
    case HruStep::pminrl:
      t.loads[kN] = s.hru_sed_orgn(j);
      t.loads[kP] = s.hru_sed_orgp(j) + s.hru_sed_active_minp(j) + s.hru_sed_stable_minp(j);
      break;
    case HruStep::solp: t.aquifer = aquifer_no3(s, j); break;
    case HruStep::end: ++log.hru_days; break;
    default: break;
  }
}

// Closes every HRU's year from its store when the year began, and starts the next. The
// year-end mixing belongs to the year it ends; it is booked with the next day's first step.
void close_years(ModelState& s) {
  Tracker& t = *tracker;
  for (integer j = 1; j <= s.hru_count; ++j) {
    const Held h = held(s, j);
    for (int e : {kN, kP}) {
      const double residual =
          (h.amount[e] - t.year_start[j][e]) - (t.year_terms[j][e] + t.mixing[j][e]);
      // The calendar year has already moved on to the next.
      t.log->year[e].take(residual, h.size[e], j, s, "year", -1);
      t.year_start[j][e] = h.amount[e];
      t.year_terms[j][e] = -t.mixing[j][e];
    }
  }
}

const HruDayObserver kObserver{observe, nullptr};

// The year-end biological mixing moves the pools within the top 300 mm of the profile.
void tillmix_observed(ModelState& s, integer j, real efficiency) {
  const Held before = held(s, j);
  pass_routines().tillmix(s, j, efficiency);
  const Held after = held(s, j);
  for (int e : {kN, kP}) tracker->mixing[j][e] += after.amount[e] - before.amount[e];
}

void yearly_reset_observed(ModelState& s) {
  if (s.year_index > 1) close_years(s);
  pass_routines().sim_inityr(s);
}

// A premise of the run that the example basin must meet.
void require(bool holds, const std::string& what) {
  if (!holds) throw std::runtime_error("example basin: " + what);
}

// HRUs of the example basin (examples/basin/README.md).
constexpr integer kForestHru = 1;          // deciduous forest: leaf fall
constexpr integer kCornSoyHru = 4;         // corn killed before its harvest
constexpr integer kWheatHru = 6;           // continuous manure
constexpr integer kAutoFertilisedHru = 8;  // corn-soybean no-till
constexpr integer kFertManure = 20;        // fresh beef manure
constexpr integer kFertUrea = 4;

// The example basin has no continuous fertiliser, no automatic fertilisation and no kill:
// the run gives each a turn.
void exercise_every_kind(ModelState& s) {
  require(s.hru_count >= kAutoFertilisedHru, "13 HRUs");
  require(s.sched_cfrt_day.extent(2) >= 2, "room for a continuous fertiliser operation");
  const integer forest_plant = current_plant(s, kForestHru);
  require(forest_plant >= 1 && s.crop_class(forest_plant) == 7, "HRU 1 is a tree stand");
  for (integer j = 1; j <= s.hru_count; ++j) {
    require(s.hru_layer_count(j) >= 2, "soluble P leached out of layer 1 stays in the soil");
    for (integer y = 1; y <= s.hru_rotation_years(j); ++y)
      require(s.sched_cfrt_day(y, 1, j) == 0 && s.sched_cfrt_hu_frac(y, 1, j) > 1.0f,
              "no continuous fertiliser on HRU " + std::to_string(j));
  }

  // Fresh beef manure on the wheat every 5 days for 40 days from 1 May, 150 kg/ha each.
  for (integer y = 1; y <= s.hru_rotation_years(kWheatHru); ++y) {
    s.sched_cfrt_day(y, 1, kWheatHru) = 121;
    s.sched_cfrt_days(y, 1, kWheatHru) = 40;
    s.sched_cfrt_freq(y, 1, kWheatHru) = 5;
    s.sched_cfrt_id(y, 1, kWheatHru) = kFertManure;
    s.sched_cfrt_amount(y, 1, kWheatHru) = 150.0f;
  }

  // Urea on every growth day of the corn while soil and plant hold less than 400 kg N/ha (a
  // threshold above 1 is passed by any N stress), up to 40 kg N/ha a time and 200 a year.
  s.hru_auto_fert_id(kAutoFertilisedHru) = kFertUrea;
  s.hru_auto_n_stress(kAutoFertilisedHru) = 1.01f;
  s.hru_auto_n_max_app(kAutoFertilisedHru) = 40.0f;
  s.hru_auto_n_max_year(kAutoFertilisedHru) = 200.0f;
  s.hru_auto_fert_surf_frac(kAutoFertilisedHru) = 0.2f;
  for (integer y = 1; y <= s.hru_rotation_years(kAutoFertilisedHru); ++y)
    for (integer c = 1; c <= s.sched_n_target.extent(2); ++c)
      s.sched_n_target(y, c, kAutoFertilisedHru) = 400.0f;

  // The corn of rotation year 1 is killed on 1 October, before its harvest on 15 October.
  require(s.sched_kill_day(1, 2, kCornSoyHru) == 0, "no kill on HRU 4");
  s.sched_kill_day(1, 2, kCornSoyHru) = 274;

  // The yield, fixation and loss sums the balance reads count from the first day.
  s.skip_years = 0;
}

}  // namespace

namespace whole_run {

class HruNutrientBalance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    log_ = new RunLog;
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    ::testing::internal::CaptureStdout();
    try {
      auto s = std::make_unique<ModelState>();
      testing::read_input_with_schedule_room(*s);
      exercise_every_kind(*s);
      Tracker t;
      t.log = log_;
      const std::size_t n = static_cast<std::size_t>(s->hru_count) + 1;
      t.last.assign(n, Held{});
      t.year_start.assign(n, {0, 0});
      t.year_terms.assign(n, {0, 0});
      t.mixing.assign(n, {0, 0});
      for (integer j = 1; j <= s->hru_count; ++j) {
        t.last[j] = held(*s, j);
        t.year_start[j] = {t.last[j].amount[kN], t.last[j].amount[kP]};
      }
      tracker = &t;
      openwth(*s);
      s->current_run = 1;
      PassRoutines r = pass_routines();
      r.std3 = r.writed = r.writem = [](ModelState&) {};
      r.command = testing::commands_observed<kObserver>;
      r.tillmix = tillmix_observed;
      r.sim_inityr = yearly_reset_observed;
      run_pass(*s, r);
      close_years(*s);
    } catch (const std::exception& e) {
      log_->stop = e.what();
    }
    (void)::testing::internal::GetCapturedStdout();
    tracker = nullptr;
  }
  static void TearDownTestSuite() {
    delete log_;
    log_ = nullptr;
  }
  static RunLog* log_;
};
RunLog* HruNutrientBalance::log_ = nullptr;

TEST_F(HruNutrientBalance, EveryStepOfEveryHruDayClosesItsNitrogenAndPhosphorus) {
  const RunLog& log = *log_;
  ASSERT_EQ(log.stop, "");
  EXPECT_GE(log.hru_days, 3L * 365 * 13);
  // Every path carried N or P.
  const auto& n = log.total[kN];
  const auto& p = log.total[kP];
  for (Term k : {kRain, kFertiliser, kContinuousFertiliser, kManure, kAutoFertiliser, kFixation})
    EXPECT_GT(n[k], 0.0) << kTermName[k];
  for (Term k : {kFertiliser, kContinuousFertiliser, kManure}) EXPECT_GT(p[k], 0.0) << kTermName[k];
  // Denitrification needs a layer wetter than 1.1 times field capacity, which the example's
  // draining soils do not reach: it is booked but may stay 0.
  EXPECT_LE(n[kDenitrification], 0.0);
  for (Term k :
       {kVolatilisation, kYield, kEaten, kSurfaceRunoff, kLateralAndTile, kPercolation, kSediment})
    EXPECT_LT(n[k], 0.0) << kTermName[k];
  for (Term k : {kYield, kEaten, kSurfaceRunoff, kSediment}) EXPECT_LT(p[k], 0.0) << kTermName[k];
  EXPECT_GT(log.leaf_falls, 0);
  EXPECT_GT(log.grazing_days, 0);
  EXPECT_GT(log.killed, 0);
  // Each step closes to the rounding of its pools (1e-6 of their size): what it records and
  // its kept terms account for every change.
  for (int e : {kN, kP}) {
    const Worst& w = log.step[e];
    EXPECT_LE(w.kg, 1e-6 * w.size + 1e-9) << kElement[e] << ": " << w.text();
  }
  EXPECT_EQ(log.kept.what, "") << "a kept gain or loss beyond its process's bound";
  std::printf(
      "HRU-days %ld; leaf falls %ld, grazing days %ld, harvests %ld, kills %ld,\n"
      "  automatic fertiliser days %ld, continuous fertiliser days %ld, sediment days %ld\n",
      log.hru_days, log.leaf_falls, log.grazing_days, log.harvests, log.killed, log.auto_fertilised,
      log.continuous_days, log.sediment_days);
  for (int e : {kN, kP}) {
    std::printf("%s: largest step residual %s\n", kElement[e], log.step[e].text().c_str());
    std::printf("%s: largest HRU-year residual %s\n", kElement[e], log.year[e].text().c_str());
    std::printf("%s: terms over the run, kg/ha summed over the HRUs:\n", kElement[e]);
    for (int k = 0; k < kTermCount; ++k)
      if (log.total[e][k] != 0) std::printf("  %-36s %14.6f\n", kTermName[k], log.total[e][k]);
  }
  std::printf("aquifer N terms over the run, kg/ha summed over the HRUs:\n");
  for (int k = 0; k < kAqCount; ++k)
    std::printf("  %-36s %14.6f\n", kAquiferTermName[k], log.aquifer_total[k]);
  std::printf("groundwater P from its fixed concentration (no pool): %.6f kg/ha\n", log.gw_solp);
}

TEST_F(HruNutrientBalance, EveryHruYearClosesItsNitrogenAndPhosphorus) {
  const RunLog& log = *log_;
  ASSERT_EQ(log.stop, "");
  for (int e : {kN, kP}) {
    const Worst& w = log.year[e];
    EXPECT_GT(w.hru, 0) << kElement[e];
    EXPECT_LE(w.kg, 1e-6 * w.size + 1e-9) << kElement[e] << ": " << w.text();
  }
  // The aquifer's nitrate closes with its floors, each within its bound.
  EXPECT_GT(log.aquifer_total[kAqRecharge], 0.0);
  EXPECT_LT(log.aquifer_total[kAqGroundwater], 0.0);
  EXPECT_LT(log.aquifer_total[kAqDecay], 0.0);
}

}  // namespace whole_run
}  // namespace vorn
