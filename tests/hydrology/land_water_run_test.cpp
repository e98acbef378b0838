// Every HRU keeps its water over a multi-year run of the example basin.
//
// The store is the water held above the aquifers: snow pack, canopy and soil profile. Each
// HRU-day is watched at two points. From the start of the day to the end of the hydrology
// (canopy interception, snow, runoff, percolation, evaporation) the store changes by the
// precipitation and the run-on, less the surface runoff generated, the canopy and soil
// evaporation (sublimation included), the percolation below the profile, the lateral flow
// and the tile flow generated. From there to the end of the day it loses the transpiration.
// The pothole HRU, the irrigated HRU and open water are left out: their soil exchanges water
// with stores outside this one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "climate/climate.hpp"
#include "hydrology/impoundment.hpp"
#include "sim/command.hpp"
#include "sim/simulate.hpp"
#include "sim/subbasin.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

double stored(const ModelState& s, integer j) {
  double w = static_cast<double>(s.hru_snow_water(j)) + s.hru_canopy_water(j);
  for (integer l = 1; l <= s.hru_layer_count(j); ++l) w += s.sol_water(l, j);
  return w;
}

struct Worst {
  double mm = 0;
  integer hru = 0, year = 0, day = 0;
  std::string what;
  void take(double residual, integer j, const ModelState& s, const char* part) {
    if (std::fabs(residual) <= std::fabs(mm)) return;
    mm = residual;
    hru = j;
    year = s.calendar_year;
    day = s.day_of_year;
    char t[320];
    std::snprintf(t, sizeof t,
                  "%s: %.4g mm (HRU %d, %d day %d; snow %.3f, tmean %.2f, sublimation %.4f, "
                  "soil evaporation %.4f, canopy evaporation %.4f, pet %.4f)",
                  part, residual, j, year, day, s.hru_snow_water(j), s.hru_tmean(j),
                  s.sublimation_day, s.soil_evap_day, s.canopy_evap_day, s.pet_day);
    what = t;
  }
};

struct Log {
  std::string stop;
  long hru_days = 0;
  Worst hydrology, plants;
  double hydrology_total = 0, plants_total = 0;  // summed residuals over checked HRU-days, mm
  double sublimation_total = 0;                  // mm summed over the checked HRU-days
  double size = 0;                               // largest store seen, mm
};

// The HRU's water from the snow down to the aquifers, with the lag stores and the water on
// its way from the profile to the aquifers: the delayed recharge r = (1 - d) p + d r' holds
// back d / (1 - d) r of what percolated.
double column(const ModelState& s, integer j) {
  const double d = s.hru_gw_delay_exp(j);
  const double transit = d < 1.0 ? d / (1.0 - d) * s.hru_gw_recharge(j) : 0.0;
  return stored(s, j) + s.hru_shallow_aq(j) + s.hru_deep_aq(j) + s.hru_surf_lag(1, j) +
         s.hru_subsurf_lag(1, j) + s.hru_subsurf_lag(3, j) + transit;
}

// The column with the HRU's impoundments, mm over the HRU.
double with_impoundments(const ModelState& s, integer j) {
  const double cnv = 10.0 * s.hru_area_ha(j);
  return column(s, j) + (static_cast<double>(s.pnd_volume(j)) + s.wet_volume(j) + s.pot_volume(j)) / cnv;
}

struct Tracker {
  Log* log = nullptr;
  std::vector<double> printed_start;
  double printed[14][4][13] = {};
  std::vector<double> sa_end;
  double seep_in[14] = {};
  double sub4[4][13] = {};
  double area_wet = 0, area_pnd = 0;
  double surface_loss[4] = {};
  double sub4_day = 0, printed_start_prev = 0;
  double h11[8] = {};
  std::vector<std::string> days;
  double potpcp[4][13] = {}, tloss[4][13] = {}, sublim[4][13] = {};
  std::vector<double> column_start;
  double monthly[14][4][13] = {};
  std::vector<double> day_start;
  double after_hydrology = 0;
  bool hydrology_seen = false;
};
Tracker* tracker = nullptr;

constexpr integer kPotholeHru = 11;
constexpr integer kIrrigatedHru = 13;

void observe(ModelState& s, HruStep step, void*) {
  Tracker& t = *tracker;
  const integer j = s.current_hru;
  const bool checked = j != kPotholeHru && j != kIrrigatedHru;
  const double now = stored(s, j);
  if (now > t.log->size) t.log->size = now;
  if (step == HruStep::hydrology) {
    // Water reaching the shallow aquifer between the HRU's days: reservoir seepage.
    t.seep_in[j] = s.hru_shallow_aq(j) - t.sa_end[j] - s.tloss_day;
    t.hydrology_seen = true;
    t.area_wet = impoundment::surface_area(s.wet_area_coef(j), s.wet_volume(j), s.wet_area_exp(j));
    t.area_pnd = impoundment::surface_area(s.pnd_area_coef(j), s.pnd_volume(j), s.pnd_area_exp(j));
    t.after_hydrology = now;
    const double gain = static_cast<double>(s.hru_precip(j)) + s.hru_runon(j) - s.hru_surq(j) -
                        s.canopy_evap_day - s.soil_evap_day - s.hru_perc_bottom(j) -
                        s.hru_latq(j) - s.tile_flow_day;
    const double residual = (now - t.day_start[j]) - gain;
    if (checked) {
      t.log->hydrology.take(residual, j, s, "hydrology");
      t.log->hydrology_total += residual;
      t.log->sublimation_total += s.sublimation_day;
    }
  } else if (step == HruStep::end) {
    if (t.hydrology_seen && checked) {
      const double residual = (now - t.after_hydrology) + s.transpiration_day;
      t.log->plants.take(residual, j, s, "plants");
      t.log->plants_total += residual;
    }
    t.hydrology_seen = false;
    const double col = column(s, j);
    const double gain = static_cast<double>(s.hru_precip(j)) + s.hru_runon(j) - s.et_day -
                        s.runoff_to_channel - s.hru_latq(j) - s.hru_gwq(j) -
                        s.tile_flow_day - s.revap_day;
    const double residual = (col - t.column_start[j]) - gain;
    t.column_start[j] = col;
    {
      const double cnv = 10.0 * s.hru_area_ha(j);
      const double all = with_impoundments(s, j);
      const double in = static_cast<double>(s.hru_precip(j)) + s.hru_irr_day(j) -
                        s.hru_irr_shallow(j) - s.hru_irr_deep(j) +
                        (static_cast<double>(s.pnd_precip_day) + s.wet_precip_day) / cnv +
                        s.pot_precip_day;
      const double out0 = static_cast<double>(s.et_day) + s.hru_wyld(j) + s.tloss_day +
                         s.revap_day + (static_cast<double>(s.pnd_evap_day) + s.wet_evap_day) / cnv +
                         s.pot_evap_day;
      // Yield of the impoundments' water surfaces, taken from the HRU and given to no store, mm.
      double lost = 0;
      {
        const double a = s.hru_area_ha(j);
        const double dw = s.wet_drain_frac(j) > 0.0f ? (a * s.wet_drain_frac(j) - t.area_wet) * 10.0 : 0.0;
        const double wyld0 = dw > 0 ? s.wet_inflow_day / dw : 0.0;
        if (dw > 0) lost += t.area_wet * wyld0 * 10.0;
        const double dp = s.pnd_drain_frac(j) > 0.01f ? (a * s.pnd_drain_frac(j) - t.area_pnd) * 10.0 : 0.0;
        const double wyld1 = dp > 0 ? s.pnd_inflow_day / dp : 0.0;
        if (dp > 0) lost += t.area_pnd * wyld1 * 10.0;
        lost /= cnv;
        t.surface_loss[s.calendar_year - 2001] += lost * s.hru_area_frac(j);
      }
      const double out = out0 + lost;
      const int mo = std::min(12, static_cast<int>((s.day_of_year - 1) / 30.5) + 1);
      t.printed_start_prev = t.printed_start[j];
      t.printed[j][s.calendar_year - 2001][mo] += in - out - (all - t.printed_start[j]);
      if (s.hru_subbasin(j) == 4)
        t.sub4[s.calendar_year - 2001][mo] +=
            s.hru_area_ha(j) * (in + t.seep_in[j] - out - (all - t.printed_start[j]));
      t.sa_end[j] = s.hru_shallow_aq(j);
      if (s.hru_subbasin(j) == 4) {
        const double r = s.hru_area_ha(j) * (in + t.seep_in[j] - out - (all - t.printed_start_prev));
        t.sub4_day += r;
        if (j == 11) {
          t.h11[0] = r; t.h11[1] = s.pot_volume(j); t.h11[2] = s.hru_precip(j); t.h11[3] = s.pot_precip_day;
          t.h11[0] = r - s.hru_area_ha(j) * s.pot_precip_day;
          t.h11[4] = s.pot_outflow_day; t.h11[5] = s.hru_wyld(j); t.h11[6] = s.pot_evap_day; t.h11[7] = s.hru_surf_lag(1, j);
        }
        if (j == 13) {
          if (std::fabs(t.sub4_day) > 20.0) {
            char b[300];
            std::snprintf(b, sizeof b, "%d/%d sub4 %.1f ha.mm; HRU11 r %.1f pot %.0f m3 P %.2f POTPCP %.3f potout %.3f wyld %.3f potevp %.3f surflag %.3f",
                          s.calendar_year, s.day_of_year, t.sub4_day, t.h11[0], t.h11[1], t.h11[2], t.h11[3], t.h11[4], t.h11[5], t.h11[6], t.h11[7]);
            t.days.push_back(b);
          }
          t.sub4_day = 0;
        }
      }
      t.printed_start[j] = all;
      t.potpcp[s.calendar_year - 2001][mo] += s.pot_precip_day * s.hru_area_frac(j);
      t.tloss[s.calendar_year - 2001][mo] += s.tloss_day * s.hru_area_frac(j);
      t.sublim[s.calendar_year - 2001][mo] += s.sublimation_day * s.hru_area_frac(j);
    }
    const int m = std::min(12, static_cast<int>((s.day_of_year - 1) / 30.5) + 1);
    t.monthly[j][s.calendar_year - 2001][m] += residual;
    t.day_start[j] = now;
    ++t.log->hru_days;
  }
}

const HruDayObserver kObserver{observe, nullptr};

void subbasin_observed(ModelState& s) {
  const integer sub = s.cmd_arg1;
  const integer n = s.sub_hru_count(sub);
  s.hru_pos_in_sub = 1;
  if (n <= 0) return;
  s.current_hru = s.sub_first_hru(sub);
  for (integer run = 1; run <= n; ++run) {
    hru_day(s, &kObserver);
    ++s.current_hru;
    ++s.hru_pos_in_sub;
  }
}

void commands_observed(ModelState& s) {
  static const CommandRoutines routines = [] {
    CommandRoutines r = command_routines();
    r[1] = subbasin_observed;
    return r;
  }();
  walk_commands(s, routines);
}

}  // namespace

namespace whole_run {

class HruWaterRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    log_ = new Log;
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    ::testing::internal::CaptureStdout();
    try {
      auto s = std::make_unique<ModelState>();
      read_input(*s);
      Tracker t;
      t.log = log_;
      t.day_start.assign(static_cast<std::size_t>(s->hru_count) + 1, 0.0);
      t.column_start.assign(static_cast<std::size_t>(s->hru_count) + 1, 0.0);
      for (integer j = 1; j <= s->hru_count; ++j) t.day_start[j] = stored(*s, j);
      for (integer j = 1; j <= s->hru_count; ++j) t.column_start[j] = column(*s, j);
      t.sa_end.assign(static_cast<std::size_t>(s->hru_count) + 1, 0.0);
      for (integer j = 1; j <= s->hru_count; ++j) t.sa_end[j] = s->hru_shallow_aq(j);
      t.printed_start.assign(static_cast<std::size_t>(s->hru_count) + 1, 0.0);
      for (integer j = 1; j <= s->hru_count; ++j) t.printed_start[j] = with_impoundments(*s, j);
      tracker = &t;
      openwth(*s);
      s->current_run = 1;
      PassRoutines r = pass_routines();
      r.std3 = r.writed = r.writem = [](ModelState&) {};
      r.command = commands_observed;
      run_pass(*s, r);
      for (integer j = 1; j <= s->hru_count; ++j)
        for (int y = 0; y < 3; ++y) {
          std::fprintf(stderr, "HRU %2d %d:", j, 2001 + y);
          for (int m = 1; m <= 12; ++m) std::fprintf(stderr, " %7.3f", t.monthly[j][y][m]);
          std::fprintf(stderr, "\n");
          std::fprintf(stderr, "PRT %2d %d:", j, 2001 + y);
          for (int m = 1; m <= 12; ++m) std::fprintf(stderr, " %7.3f", t.printed[j][y][m]);
          std::fprintf(stderr, "\n");
        }
      for (int y = 0; y < 3; ++y)
        std::fprintf(stderr, "SURFLOSS %d %.4f mm over the basin\n", 2001 + y, t.surface_loss[y]);
      for (const auto& d : t.days) std::fprintf(stderr, "DAY %s\n", d.c_str());
      for (int y = 0; y < 3; ++y) {
        std::fprintf(stderr, "BSN %d POTPCP:", 2001 + y);
        for (int m = 1; m <= 12; ++m) std::fprintf(stderr, " %7.3f", t.potpcp[y][m]);
        std::fprintf(stderr, "\nBSN %d TLOSS :", 2001 + y);
        for (int m = 1; m <= 12; ++m) std::fprintf(stderr, " %7.3f", t.tloss[y][m]);
        std::fprintf(stderr, "\nSUB4 %d m3/10:", 2001 + y);
        for (int m = 1; m <= 12; ++m) std::fprintf(stderr, " %7.1f", t.sub4[y][m]);
        std::fprintf(stderr, "\nBSN %d SUBLIM:", 2001 + y);
        for (int m = 1; m <= 12; ++m) std::fprintf(stderr, " %7.3f", t.sublim[y][m]);
        std::fprintf(stderr, "\n");
      }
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
  static Log* log_;
};
Log* HruWaterRun::log_ = nullptr;

TEST_F(HruWaterRun, EveryHruDayClosesItsSnowCanopyAndSoilWater) {
  const Log& log = *log_;
  ASSERT_EQ(log.stop, "");
  EXPECT_GE(log.hru_days, 3L * 365 * 13);
  EXPECT_GT(log.sublimation_total, 0.0);
  // Single-precision stores of a few hundred mm round to about 1e-4 mm a step.
  const double bound = 2e-6 * log.size;
  EXPECT_LE(std::fabs(log.hydrology.mm), bound) << log.hydrology.what;
  EXPECT_LE(std::fabs(log.plants.mm), bound) << log.plants.what;
  std::printf("largest residuals: %s\n  %s\nsummed: hydrology %.4f mm, plants %.4f mm, "
              "sublimation %.4f mm (HRU-days summed)\n",
              log.hydrology.what.c_str(), log.plants.what.c_str(), log.hydrology_total,
              log.plants_total, log.sublimation_total);
}

}  // namespace whole_run
}  // namespace vorn
