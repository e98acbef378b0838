// Every HRU keeps its water over a multi-year run of the example basin.
//
// Three stores, each watched day by day:
// - Snow pack, canopy and soil profile, from the start of the HRU-day to the end of the
//   hydrology (interception, snow, runoff, percolation, evaporation), then to the end of the
//   day. In: precipitation and run-on. Out: surface runoff generated, canopy and soil
//   evaporation (the soil evaporation holds the sublimation), percolation below the profile,
//   lateral and tile flow generated; after the hydrology, transpiration.
// - The whole column of an HRU without impoundments, potholes, irrigation or water use
//   (subbasin 1 of the example): the stores above with both aquifers, the lag stores and the
//   water on its way from the profile to the aquifers. In: precipitation and run-on. Out:
//   ET, the water yield and revap. Transmission losses stay inside: they feed the HRU's
//   shallow aquifer.
// - The same column with the pond and wetland of a subbasin-2 HRU, outside the months of its
//   pond withdrawals. Rain on the water surfaces enters the impoundments on top of the HRU's
//   precipitation; the yield of the drained area less the water surfaces enters them, while
//   the HRU's yield loses the whole drained share. The yield of the water surfaces is thus
//   lost from the land: it is booked as a term of its own and summed over the basin.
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
#include "tests/support/observed_commands.hpp"

namespace vorn {
namespace {

// HRUs of the example basin (examples/basin/README.md).
constexpr integer kPotholeHru = 11;
constexpr integer kIrrigatedHru = 13;
constexpr integer kPlainSubbasin = 1;  // no impoundment, pothole, irrigation or water use
constexpr integer kPondSubbasin = 2;   // ponds and wetlands; pond withdrawals May to September

// Snow, canopy and soil water, mm.
double upper(const ModelState& s, integer j) {
  double w = static_cast<double>(s.hru_snow_water(j)) + s.hru_canopy_water(j);
  for (integer l = 1; l <= s.hru_layer_count(j); ++l) w += s.sol_water(l, j);
  return w;
}

// The column down to the aquifers, mm: with the lag stores of surface runoff, lateral and
// tile flow, and the water on its way to the aquifers (the delayed recharge
// r = (1 - d) p + d r' holds back d / (1 - d) r of what percolated).
double column(const ModelState& s, integer j) {
  const double d = s.hru_gw_delay_exp(j);
  const double transit = d < 1.0 ? d / (1.0 - d) * s.hru_gw_recharge(j) : 0.0;
  return upper(s, j) + s.hru_shallow_aq(j) + s.hru_deep_aq(j) + s.hru_surf_lag(1, j) +
         s.hru_subsurf_lag(1, j) + s.hru_subsurf_lag(3, j) + transit;
}

// The column with the HRU's pond and wetland (m3 into mm over the HRU).
double with_impoundments(const ModelState& s, integer j) {
  return column(s, j) + (static_cast<double>(s.pnd_volume(j)) + s.wet_volume(j)) /
                            (10.0 * s.hru_area_ha(j));
}

struct Worst {
  double mm = 0, size = 0;
  std::string what;
  void take(double residual, double store, integer j, const ModelState& s, const char* part) {
    size = std::max(size, store);
    if (std::fabs(residual) <= std::fabs(mm)) return;
    mm = residual;
    char t[200];
    std::snprintf(t, sizeof t, "%s: %.3g mm (HRU %d, %d day %d; snow %.3f mm, sublimation %.4f mm)",
                  part, residual, j, s.calendar_year, s.day_of_year, s.hru_snow_water(j),
                  s.sublimation_day);
    what = t;
  }
  // Single-precision stores round to about 1e-7 of their size a step.
  bool closes() const { return std::fabs(mm) <= 4e-6 * size + 1e-5; }
};

struct Log {
  std::string stop;
  long hru_days = 0, pond_days = 0;
  Worst hydrology, plants, plain, pond;
  double sublimation = 0;      // mm, summed over the HRU-days
  double tloss = 0;            // mm, summed over the plain HRU-days
  double surface_yield[4] = {};  // mm over the basin, by year of the run
};

struct Tracker {
  Log* log = nullptr;
  std::vector<double> upper_start, column_start, impounded_start;
  double after_hydrology = 0;
  bool hydrology_seen = false;
  double wet_surface = 0, pnd_surface = 0;  // ha, at the start of the day
};
Tracker* tracker = nullptr;

// The yield of the pond's and the wetland's water surfaces on the day, mm over the HRU: the
// wetland takes (drained area - its surface) x yield first, then the pond the same of the
// yield the wetland left, so the yields follow from the inflows.
double surface_yield(const ModelState& s, integer j, const Tracker& t) {
  const double area = s.hru_area_ha(j);
  double lost_m3 = 0;
  if (s.wet_drain_frac(j) > 0.0f) {
    const double drained = area * s.wet_drain_frac(j) - t.wet_surface;
    if (drained > 0) lost_m3 += t.wet_surface * s.wet_inflow_day / drained;
  }
  if (s.pnd_drain_frac(j) > 0.01f) {
    const double drained = area * s.pnd_drain_frac(j) - t.pnd_surface;
    if (drained > 0) lost_m3 += t.pnd_surface * s.pnd_inflow_day / drained;
  }
  return lost_m3 / (10.0 * area);
}

void observe(ModelState& s, HruStep step, void*) {
  Tracker& t = *tracker;
  Log& log = *t.log;
  const integer j = s.current_hru;
  const bool checked = j != kPotholeHru && j != kIrrigatedHru;
  const double now = upper(s, j);
  if (step == HruStep::hydrology) {
    t.hydrology_seen = true;
    t.after_hydrology = now;
    t.wet_surface = impoundment::surface_area(s.wet_area_coef(j), s.wet_volume(j),
                                              s.wet_area_exp(j));
    t.pnd_surface = impoundment::surface_area(s.pnd_area_coef(j), s.pnd_volume(j),
                                              s.pnd_area_exp(j));
    const double gain = static_cast<double>(s.hru_precip(j)) + s.hru_runon(j) - s.hru_surq(j) -
                        s.canopy_evap_day - s.soil_evap_day - s.hru_perc_bottom(j) -
                        s.hru_latq(j) - s.tile_flow_day;
    if (checked) {
      log.hydrology.take((now - t.upper_start[j]) - gain, now, j, s, "snow, canopy and soil");
      log.sublimation += s.sublimation_day;
    }
    return;
  }
  if (step != HruStep::end) return;

  if (t.hydrology_seen && checked)
    log.plants.take((now - t.after_hydrology) + s.transpiration_day, now, j, s, "transpiration");
  t.hydrology_seen = false;

  const double col = column(s, j);
  const double imp = with_impoundments(s, j);
  const double land_in = static_cast<double>(s.hru_precip(j)) + s.hru_runon(j);
  const double land_out =
      static_cast<double>(s.et_day) + s.hru_wyld(j) + s.revap_day;
  const double lost = surface_yield(s, j, t);
  const int year = static_cast<int>(std::min<integer>(std::max<integer>(s.year_index, 1), 3));
  log.surface_yield[year] += lost * s.hru_area_frac(j);
  const integer sub = s.hru_subbasin(j);
  if (sub == kPlainSubbasin) {
    log.plain.take((col - t.column_start[j]) - (land_in - land_out), col, j, s, "whole column");
    log.tloss += s.tloss_day;
  }
  // Pond withdrawals run May to September; outside them the pond HRUs close.
  const bool withdrawals = s.day_of_year >= 121 && s.day_of_year <= 273;
  if (sub == kPondSubbasin && !withdrawals && s.day_of_year > 1) {
    const double cnv = 10.0 * s.hru_area_ha(j);
    const double in = land_in + (static_cast<double>(s.pnd_precip_day) + s.wet_precip_day) / cnv;
    const double out =
        land_out + (static_cast<double>(s.pnd_evap_day) + s.wet_evap_day) / cnv + lost;
    log.pond.take((imp - t.impounded_start[j]) - (in - out), imp, j, s,
                  "column with pond and wetland");
    ++log.pond_days;
  }
  t.upper_start[j] = now;
  t.column_start[j] = col;
  t.impounded_start[j] = imp;
  ++log.hru_days;
}

const HruDayObserver kObserver{observe, nullptr};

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
      const std::size_t n = static_cast<std::size_t>(s->hru_count) + 1;
      t.upper_start.assign(n, 0.0);
      t.column_start.assign(n, 0.0);
      t.impounded_start.assign(n, 0.0);
      for (integer j = 1; j <= s->hru_count; ++j) {
        t.upper_start[j] = upper(*s, j);
        t.column_start[j] = column(*s, j);
        t.impounded_start[j] = with_impoundments(*s, j);
      }
      tracker = &t;
      openwth(*s);
      s->current_run = 1;
      PassRoutines r = pass_routines();
      r.std3 = r.writed = r.writem = [](ModelState&) {};
      r.command = testing::commands_observed<kObserver>;
      run_pass(*s, r);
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

// Sublimation leaves the pack inside the soil evaporation, so inside ET: nothing else.
TEST_F(HruWaterRun, SnowCanopyAndSoilCloseEveryHruDay) {
  const Log& log = *log_;
  ASSERT_EQ(log.stop, "");
  EXPECT_GE(log.hru_days, 3L * 365 * 13);
  EXPECT_GT(log.sublimation, 0.0);
  EXPECT_TRUE(log.hydrology.closes()) << log.hydrology.what;
  EXPECT_TRUE(log.plants.closes()) << log.plants.what;
  std::printf("largest residuals: %s; %s\n", log.hydrology.what.c_str(), log.plants.what.c_str());
}

// Transmission losses move water from the runoff to the shallow aquifer of the same HRU:
// against ET, water yield and revap the column closes with them inside.
TEST_F(HruWaterRun, ColumnWithoutImpoundmentsClosesWithTransmissionLossesInside) {
  const Log& log = *log_;
  ASSERT_EQ(log.stop, "");
  EXPECT_GT(log.tloss, 0.0);
  EXPECT_TRUE(log.plain.closes()) << log.plain.what;
  std::printf("%s; transmission losses %.3f mm summed over the HRU-days\n", log.plain.what.c_str(),
              log.tloss);
}

// The yield of the impoundments' water surfaces leaves the land without entering any store:
// with it booked, the pond HRUs close.
TEST_F(HruWaterRun, PondHrusCloseWithTheYieldOfTheWaterSurfacesLost) {
  const Log& log = *log_;
  ASSERT_EQ(log.stop, "");
  EXPECT_GT(log.pond_days, 0);
  EXPECT_TRUE(log.pond.closes()) << log.pond.what;
  for (int y = 1; y <= 3; ++y) {
    EXPECT_GT(log.surface_yield[y], 0.0) << "year " << y;
    std::printf("year %d: yield of the pond and wetland surfaces lost, %.3f mm over the basin\n",
                y, log.surface_yield[y]);
  }
}

}  // namespace whole_run
}  // namespace vorn
