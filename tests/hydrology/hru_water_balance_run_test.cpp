// Every HRU's soil column keeps its water over a multi-year run of the example basin: each day
// the water arriving (precipitation and run-on) equals the water leaving (evapotranspiration,
// surface runoff, lateral and tile flow, percolation out of the profile) plus the change in
// the water held on the canopy, in the snow pack and in the soil. Surface runoff, lateral and
// tile flow are counted where they are generated: what reached the channel, what the tributary
// channel lost, and what the lag stores kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/run.hpp"
#include "climate/climate.hpp"
#include "sim/command.hpp"
#include "sim/simulate.hpp"
#include "sim/subbasin.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

struct BalanceLog {
  long hru_days = 0;
  double largest = 0;  // mm
  integer worst_hru = 0;
  integer worst_year = 0;
  integer worst_day = 0;
  double rain = 0;  // mm summed over every HRU-day checked
  double et = 0;
  double perc = 0;
};
BalanceLog* balance_log = nullptr;

double soil_water(const ModelState& s, integer j) {
  double w = 0;
  for (integer l = 1; l <= s.hru_layer_count(j); ++l) w += s.sol_water(l, j);
  return w;
}

// The subbasin command, HRU by HRU as the model runs it, with each HRU-day's balance taken.
void subbasin_with_balance(ModelState& s) {
  const integer sub = s.cmd_arg1;
  const integer n = s.sub_hru_count(sub);
  s.hru_pos_in_sub = 1;
  if (n <= 0) return;
  s.current_hru = s.sub_first_hru(sub);
  for (integer run = 1; run <= n; ++run) {
    const integer j = s.current_hru;
    const double soil0 = soil_water(s, j);
    const double snow0 = s.hru_snow_water(j);
    const double canopy0 = s.hru_canopy_water(j);
    const double surf_lag0 = s.hru_surf_lag(1, j);
    const double lat_lag0 = s.hru_subsurf_lag(1, j);
    const double tile_lag0 = s.hru_subsurf_lag(3, j);
    const double runon = s.hru_runon(j);
    // An impounding pothole takes the HRU's rain before the soil does: its store is not part
    // of this balance.
    const integer y = s.hru_rot_year(j);
    const bool pothole = !(s.pot_volume(j) < 0.001f) ||
                         s.sched_pot_action(y, s.hru_pothole_index(j), j) != 1 ||
                         s.hru_pot_frac(j) > 0.0f;

    hru_day(s);

    if (!is_water_cover(s, j) && !pothole) {
      const double in = static_cast<double>(s.hru_precip(j)) + runon;
      const double generated_surface =
          s.runoff_to_channel + s.tloss_day + (s.hru_surf_lag(1, j) - surf_lag0);
      const double generated_lateral = s.hru_latq(j) + (s.hru_subsurf_lag(1, j) - lat_lag0);
      const double generated_tile = s.tile_flow_day + (s.hru_subsurf_lag(3, j) - tile_lag0);
      const double held = (soil_water(s, j) - soil0) + (s.hru_snow_water(j) - snow0) +
                          (s.hru_canopy_water(j) - canopy0);
      const double out = s.et_day + generated_surface + generated_lateral + generated_tile +
                         s.hru_perc_bottom(j) + held;
      const double residual = std::fabs(in - out);
      BalanceLog& log = *balance_log;
      ++log.hru_days;
      log.rain += in;
      log.et += s.et_day;
      log.perc += s.hru_perc_bottom(j);
      if (residual > log.largest) {
        log.largest = residual;
        log.worst_hru = j;
        log.worst_year = s.calendar_year;
        log.worst_day = s.day_of_year;
      }
    }
    ++s.current_hru;
    ++s.hru_pos_in_sub;
  }
}

void commands_with_balance(ModelState& s) {
  CommandRoutines r = command_routines();
  r[1] = subbasin_with_balance;
  walk_commands(s, r);
}

TEST(HruWaterBalance, EverySoilColumnClosesEveryDayOfTheExampleBasin) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  auto s = std::make_unique<ModelState>();
  BalanceLog log;
  balance_log = &log;
  ::testing::internal::CaptureStdout();
  std::string stop;
  try {
    read_input(*s);
    // Thawed soil throughout: a layer at 0 deg C or below holds its water, and the soil starts
    // at 0 deg C until its temperature is simulated.
    for (integer j = 1; j <= s->hru_count; ++j)
      for (integer l = 1; l <= s->hru_layer_count(j); ++l) s->sol_temp(l, j) = 10.0f;
    openwth(*s);
    s->current_run = 1;
    PassRoutines r = pass_routines();
    r.std3 = r.writed = r.writem = [](ModelState&) {};
    r.command = commands_with_balance;
    run_pass(*s, r);
  } catch (const std::exception& e) {
    stop = e.what();
  }
  (void)::testing::internal::GetCapturedStdout();
  balance_log = nullptr;
  ASSERT_EQ(stop, "");

  // Three years of every land HRU; the basin rains, evaporates and percolates.
  EXPECT_GE(log.hru_days, 3L * 365 * 10);
  EXPECT_GT(log.rain, 0.0);
  EXPECT_GT(log.et, 0.0);
  EXPECT_GT(log.perc, 0.0);
  // Single-precision stores of a few hundred mm round at about 3e-5 mm; the lag stores and the
  // soil layers floor tiny amounts at 1e-6 mm.
  EXPECT_LT(log.largest, 2e-3) << "HRU " << log.worst_hru << ", year " << log.worst_year
                               << ", day " << log.worst_day;
  std::printf("largest daily residual %.3g mm (HRU %d, %d day %d) over %ld HRU-days\n",
              log.largest, log.worst_hru, log.worst_year, log.worst_day, log.hru_days);
}

}  // namespace
}  // namespace vorn
