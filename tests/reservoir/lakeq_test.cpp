// Reservoir pesticide: one day worked by hand, diffusion by the two concentrations, a release
// larger than the water, a reaction rate above 1/day, a reservoir of 1 m3 or less (the day's
// pesticide is kept or passed on, not lost), a reservoir without surface area, and through the
// reservoir command a pesticide pulse conserved to rounding with the daily line's pesticide
// columns and the month's sums.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/reservoir/nutrient_fixture.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/input_std.hpp"

namespace vorn::testing {
namespace {

// 10 000 m3 over 0.1 ha: a mean depth of 10 m; every pesticide process off.
std::unique_ptr<ModelState> still_lake(real water_mg, real bed_mg) {
  auto s = reservoir_basin();
  s->res_volume(kRes) = 10000.0f;
  s->res_surf_area = 0.1f;
  s->res_outflow = 0.0f;
  s->res_pst_bed_depth(kRes) = 0.125f;
  s->res_pst_water_mass(kRes) = water_mg;
  s->res_pst_bed_mass(kRes) = bed_mg;
  return s;
}

// Kd = 0.001 m3/g at 50 g/m3 of sediment: fd = 1 / 1.05, fp = 0.05 / 1.05; in the bed
// fdb = 1 / 520.8. 1000 mg in the water, 3000 in a bed of 0.03 m, 500 mg coming in, 2000 m3
// released:
//   reaction 0.1 x 1500 = 150;  volatilisation fd x 0.5 x 1350 / 10 = 64.2857;
//   settling fp x 2 x 1285.714 / 10 = 12.2449;  resuspension 3012.245 x 0.003 / 0.03 = 301.2245;
//   diffusion 0.01 x (fdb x 2711.020 / 0.03 - fd x 1574.694 / 10) = 0.235456 (bed to water);
//   bed reaction 0.05 x 2710.785 = 135.5392;  burial 2575.245 x 0.006 / 0.03 = 515.0491;
//   release fd x 2000 x 1574.930 / 10 000 = 299.9865 dissolved, then
//   fp x 2000 x 1274.943 / 10 000 = 12.14231 sorbed.
TEST(Lakeq, HandWorkedDay) {
  auto s = still_lake(1000.0f, 3000.0f);
  s->res_pst_bed_depth(kRes) = 0.03f;
  s->res_outflow = 2000.0f;
  s->res_sed_conc(kRes) = 50e-6f;
  s->res_pst_partition(kRes) = 0.001f;
  s->res_pst_react_rate(kRes) = 0.1f;
  s->res_pst_volat_coef(kRes) = 0.5f;
  s->res_pst_settle_vel(kRes) = 2.0f;
  s->res_pst_resusp_vel(kRes) = 0.003f;
  s->res_pst_mix_vel(kRes) = 0.01f;
  s->res_pst_bed_react_rate(kRes) = 0.05f;
  s->res_pst_burial_vel(kRes) = 0.006f;
  s->res_solpst_in = 200.0f;
  s->res_sorpst_in = 300.0f;

  lakeq(*s);

  constexpr ValueCheck check{2e-6, 1.0};
  check({{"pesticide in", s->res_pst_in, 500.0},
         {"reacted", s->rch_pst_reacted, 150.0},
         {"volatilised", s->rch_pst_volat, 64.28571},
         {"settled", s->rch_pst_settled, 12.24490},
         {"resuspended", s->rch_pst_resusp, 301.2245},
         {"diffused", s->rch_pst_diffused, 0.2354557},
         {"reacted in the bed", s->rch_pst_bed_reacted, 135.5392},
         {"buried", s->rch_pst_buried, 515.0491},
         {"dissolved released", s->rch_solpst_conc, 299.9865},
         {"sorbed released", s->rch_sorpst_conc, 12.14231},
         {"water", s->res_pst_water_mass(kRes), 1262.800},
         {"bed", s->res_pst_bed_mass(kRes), 2060.197},
         {"water mg/m3", s->res_pst_conc(kRes), 0.1262800},
         {"bed mg/m3", s->res_pst_bed_conc(kRes), 2060.197 / 31.0}});
}

// Kd = 0: all pesticide in the water is dissolved (nothing settles at 2 m/day) and the bed's
// dissolved share is 1.25. With a bed layer of 0.125 m the bed term is 10 x B, the water term
// W / 10: 1000 mg over 10 mg balance; the mixing velocity 0.01 m/day moves one hundredth of
// the difference.
TEST(Lakeq, DiffusionFollowsTheDissolvedConcentrations) {
  struct Case {
    const char* what;
    real bed;
    double diffused;
  };
  const Case cases[] = {
      {"equal concentrations", 10.0f, 0.0},
      {"the bed richer: bed to water", 20.0f, 0.01 * (200.0 - 100.0)},
      {"the water richer: water to bed", 5.0f, 0.01 * (50.0 - 100.0)},
      {"a bed far richer", 100.0f, 0.01 * (1000.0 - 100.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = still_lake(1000.0f, c.bed);
    s->res_sed_conc(kRes) = 200e-6f;
    s->res_pst_settle_vel(kRes) = 2.0f;
    s->res_pst_mix_vel(kRes) = 0.01f;
    lakeq(*s);
    EXPECT_EQ(s->rch_pst_settled, 0.0f);
    expect_values({{"diffused", s->rch_pst_diffused, c.diffused},
                   {"water", s->res_pst_water_mass(kRes), 1000.0 + c.diffused},
                   {"bed", s->res_pst_bed_mass(kRes), c.bed - c.diffused}});
    // Printed and summed as 0, not -0, when nothing moves.
    EXPECT_EQ(std::signbit(s->rch_pst_diffused), c.diffused < 0.0);
  }
}

// What leaves the water by each process is at most what the water holds, whatever the rate.
TEST(Lakeq, NoProcessTakesMoreThanTheWaterHolds) {
  struct Case {
    const char* what;
    real react_rate, outflow;
    double reacted, released, left;
  };
  const Case cases[] = {
      // Dissolved release share fd x Q / V = 2: the whole water store, nothing sorbed.
      {"a release of twice the volume", 0.0f, 20000.0f, 0.0, 1000.0, 0.0},
      // A rate of 1.5/day reacts the whole store, not 1.5 times it.
      {"a reaction rate above 1/day", 1.5f, 0.0f, 1000.0, 0.0, 0.0},
      {"a reaction rate of 1/day", 1.0f, 0.0f, 1000.0, 0.0, 0.0},
      {"a reaction rate of 0.25/day", 0.25f, 0.0f, 250.0, 0.0, 750.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = still_lake(1000.0f, 0.0f);
    s->res_pst_react_rate(kRes) = c.react_rate;
    s->res_outflow = c.outflow;
    lakeq(*s);
    expect_values({{"reacted", s->rch_pst_reacted, c.reacted},
                   {"dissolved released", s->rch_solpst_conc, c.released},
                   {"water", s->res_pst_water_mass(kRes), c.left},
                   {"water mg/m3", s->res_pst_conc(kRes), c.left / 10000.0}});
    EXPECT_EQ(s->rch_sorpst_conc, 0.0f);
    EXPECT_GE(s->res_pst_water_mass(kRes), 0.0f);
  }
}

// Every process that empties a compartment takes at most what it holds: 1000 mg in 10 m of
// water over 900 mg in a bed of 0.125 m, nothing released, one process at a rate that would
// take about twice the compartment's content or more.
TEST(Lakeq, EachProcessTakesAtMostItsCompartment) {
  struct Case {
    const char* what;
    real kd, volat_coef, settle_vel, resusp_vel, mix_vel, bed_react_rate, burial_vel;
    double volat, settled, resusp, diffused, bed_reacted, buried, water, bed;
  };
  const Case cases[] = {
      // fd = 1: 20 m/day x 1000 mg / 10 m = 2000 mg.
      {"volatilisation", 0, 20.0f, 0, 0, 0, 0, 0, 1000.0, 0, 0, 0, 0, 0, 0.0, 900.0},
      // fp = 0.5 at 1000 g/m3 of sediment: 0.5 x 40 m/day x 1000 mg / 10 m = 2000 mg; the bed
      // gains the whole water.
      {"settling", 0.001f, 0, 40.0f, 0, 0, 0, 0, 0, 1000.0, 0, 0, 0, 0, 0.0, 1900.0},
      // 900 mg x 0.25 m/day / 0.125 m = 1800 mg.
      {"resuspension", 0, 0, 0, 0.25f, 0, 0, 0, 0, 0, 900.0, 0, 0, 0, 1900.0, 0.0},
      // Kd = 0, fdb = 1.25: 1 m/day x (1.25 x 900 / 0.125 - 1000 / 10) = 8900 mg.
      {"diffusion from the bed", 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 0, 900.0, 0, 0, 1900.0, 0.0},
      // Kd = 0.001, fdb = 1 / 520.8: 20 m/day x (13.8 - 100) = -1724 mg.
      {"diffusion into the bed", 0.001f, 0, 0, 0, 20.0f, 0, 0, 0, 0, 0, -1000.0, 0, 0, 0.0,
       1900.0},
      {"reaction in the bed", 0, 0, 0, 0, 0, 1.5f, 0, 0, 0, 0, 0, 900.0, 0, 1000.0, 0.0},
      {"burial", 0, 0, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0, 900.0, 1000.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = still_lake(1000.0f, 900.0f);
    s->res_pst_partition(kRes) = c.kd;  // m3/g
    s->res_sed_conc(kRes) = c.settle_vel > 0.0f ? 1000e-6f : 0.0f;
    s->res_pst_volat_coef(kRes) = c.volat_coef;
    s->res_pst_settle_vel(kRes) = c.settle_vel;
    s->res_pst_resusp_vel(kRes) = c.resusp_vel;
    s->res_pst_mix_vel(kRes) = c.mix_vel;
    s->res_pst_bed_react_rate(kRes) = c.bed_react_rate;
    s->res_pst_burial_vel(kRes) = c.burial_vel;
    TrappedFlags flags;
    lakeq(*s);
    EXPECT_STREQ(flags.raised(), "");
    expect_values({{"volatilised", s->rch_pst_volat, c.volat},
                   {"settled", s->rch_pst_settled, c.settled},
                   {"resuspended", s->rch_pst_resusp, c.resusp},
                   {"diffused", s->rch_pst_diffused, c.diffused},
                   {"reacted in the bed", s->rch_pst_bed_reacted, c.bed_reacted},
                   {"buried", s->rch_pst_buried, c.buried},
                   {"water", s->res_pst_water_mass(kRes), c.water},
                   {"bed", s->res_pst_bed_mass(kRes), c.bed}});
  }
}

// A reservoir of 1 m3 or less keeps no balance for the day: the pesticide that came in leaves
// with a release, or joins the water store when nothing is released. The bed and the
// concentrations stay as they were.
TEST(Lakeq, ReservoirOfOneCubicMetreOrLessKeepsTheDaysPesticide) {
  struct Case {
    const char* what;
    real volume, outflow;
    double released_sol, released_sor, water;
  };
  const Case cases[] = {
      {"1 m3 left after a release", 1.0f, 500.0f, 70.0, 30.0, 400.0},
      {"dry after releasing everything", 0.0f, 5000.0f, 70.0, 30.0, 400.0},
      {"half a m3, nothing released", 0.5f, 0.0f, 0.0, 0.0, 500.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = still_lake(400.0f, 900.0f);
    s->res_volume(kRes) = c.volume;
    s->res_outflow = c.outflow;
    s->res_pst_react_rate(kRes) = 0.5f;
    s->res_pst_conc(kRes) = 2.0f;
    s->res_pst_bed_conc(kRes) = 3.0f;
    s->res_solpst_in = 70.0f;
    s->res_sorpst_in = 30.0f;
    TrappedFlags flags;
    lakeq(*s);
    EXPECT_STREQ(flags.raised(), "");
    expect_values({{"pesticide in", s->res_pst_in, 100.0},
                   {"dissolved released", s->rch_solpst_conc, c.released_sol},
                   {"sorbed released", s->rch_sorpst_conc, c.released_sor},
                   {"water", s->res_pst_water_mass(kRes), c.water},
                   {"bed", s->res_pst_bed_mass(kRes), 900.0},
                   {"water mg/m3", s->res_pst_conc(kRes), 2.0},
                   {"bed mg/m3", s->res_pst_bed_conc(kRes), 3.0}});
    EXPECT_EQ(s->rch_pst_reacted, 0.0f);
  }
}

// Water without a surface area has nothing crossing its surface or its bottom from the
// water: no volatilisation, no settling, no diffusion out of the water; and no division by 0.
TEST(Lakeq, ReservoirWithoutSurfaceArea) {
  auto s = still_lake(1000.0f, 0.0f);
  s->res_surf_area = 0.0f;
  s->res_pst_partition(kRes) = 0.001f;
  s->res_sed_conc(kRes) = 100e-6f;
  s->res_pst_volat_coef(kRes) = 0.5f;
  s->res_pst_settle_vel(kRes) = 2.0f;
  s->res_pst_mix_vel(kRes) = 0.01f;
  s->res_outflow = 1000.0f;
  TrappedFlags flags;
  lakeq(*s);
  EXPECT_STREQ(flags.raised(), "");
  EXPECT_EQ(s->rch_pst_volat, 0.0f);
  EXPECT_EQ(s->rch_pst_settled, 0.0f);
  EXPECT_EQ(s->rch_pst_diffused, 0.0f);
  // fd = 1 / 1.1: the release takes a tenth of the water, 1 / 1.1 of it dissolved.
  expect_values({{"dissolved released", s->rch_solpst_conc, 100.0 / 1.1},
                 {"water and bed", s->res_pst_water_mass(kRes) + s->res_pst_bed_mass(kRes),
                  1000.0 - s->rch_solpst_conc - s->rch_sorpst_conc}});
}

// What the reservoir did with its pesticide on one day, mg.
struct PesticideDay {
  double in, lost, out;  // lost: reacted, volatilised, reacted in the bed, buried
  double volat, settled, resusp, diffused, out_total, water_conc, bed_conc;
};

// 90 June days of the lake through the reservoir command, a pesticide pulse on days 2 to 4
// with sediment, then water alone, over a bed rich in pesticide: what was held at the start and
// came in equals what is held at the end, what reacted, volatilised or was buried, and what the
// outflow records carried, each day and over the run. The daily lines print the day's pesticide
// columns and the month's sums add them, diffusion summed from water to bed.
TEST(Lakeq, PesticidePulseThroughTheReservoirIsConserved) {
  TempBasinDir dir;
  auto s = lake_basin();
  print_daily_rsv_lines(*s);
  // A rich bed under clean water: the bed feeds the water until the pulse turns it round.
  s->res_pst_water_mass(kRes) = 2.0e5f;
  s->res_pst_bed_mass(kRes) = 4.0e7f;
  s->res_pst_resusp_vel(kRes) = 0.0001f;
  double held = static_cast<double>(s->res_pst_water_mass(kRes)) + s->res_pst_bed_mass(kRes);
  const double start = held;
  double in_sum = 0, lost_sum = 0, out_sum = 0, max_flux = 0;
  std::vector<PesticideDay> days;
  for (int day = 1; day <= 90; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    s->day_of_year = 152 + day;
    LakeInflow inflow{.water = 18000.0f, .sediment = 0.5f};
    if (day >= 2 && day <= 4)
      inflow = {.water = 120000.0f, .sediment = 60.0f, .solpst = 4.0e6f, .sorpst = 1.5e6f};
    set_lake_inflow(*s, inflow);
    routres(*s);
    PesticideDay d{};
    d.in = static_cast<double>(s->hyd_day(11, kResIn)) + s->hyd_day(12, kResIn);
    d.out = static_cast<double>(s->hyd_day(11, kResOut)) + s->hyd_day(12, kResOut);
    d.lost = static_cast<double>(s->rch_pst_reacted) + s->rch_pst_volat + s->rch_pst_bed_reacted +
             s->rch_pst_buried;
    d.volat = s->rch_pst_volat;
    d.settled = s->rch_pst_settled;
    d.resusp = s->rch_pst_resusp;
    d.diffused = s->rch_pst_diffused;
    d.out_total = static_cast<double>(s->rch_solpst_conc) + s->rch_sorpst_conc;
    d.water_conc = s->res_pst_conc(kRes);
    d.bed_conc = s->res_pst_bed_conc(kRes);
    days.push_back(d);
    EXPECT_EQ(s->res_pst_in, s->hyd_day(11, kResIn) + s->hyd_day(12, kResIn));
    const double now = static_cast<double>(s->res_pst_water_mass(kRes)) + s->res_pst_bed_mass(kRes);
    EXPECT_NEAR(held + d.in, now + d.lost + d.out, 2e-6 * (held + d.in));
    EXPECT_GE(s->res_pst_water_mass(kRes), 0.0f);
    EXPECT_GE(s->res_pst_bed_mass(kRes), 0.0f);
    held = now;
    in_sum += d.in;
    lost_sum += d.lost;
    out_sum += d.out;
    for (double flux : {d.settled, d.resusp, std::abs(d.diffused), d.volat})
      max_flux = std::max(max_flux, flux);
  }
  EXPECT_NEAR(start + in_sum, held + lost_sum + out_sum, 1e-5 * (start + in_sum));
  EXPECT_GT(out_sum, 0.01 * in_sum);
  EXPECT_GT(max_flux, 0.0);
  // Diffusion runs both ways over the run.
  bool down = false, up = false;
  for (const PesticideDay& d : days) {
    down = down || d.diffused < 0.0;
    up = up || d.diffused > 0.0;
  }
  EXPECT_TRUE(down);
  EXPECT_TRUE(up);

  // The month's sums: slots 6 to 16 hold the pesticide columns 31 to 41, slot 11 the diffusion
  // from water to bed (column 36 counts from bed to water).
  double settled = 0, resusp = 0, diffused = 0, out = 0, water_conc = 0, bed_conc = 0;
  for (const PesticideDay& d : days) {
    settled += d.settled;
    resusp += d.resusp;
    diffused += d.diffused;
    out += d.out_total;
    water_conc += d.water_conc;
    bed_conc += d.bed_conc;
  }
  const auto& m = s->out_res_mon;
  constexpr ValueCheck sums{1e-5, 1.0};
  sums({{"pesticide in", m(6, kRes), in_sum},
        {"settled", m(9, kRes), settled},
        {"resuspended", m(10, kRes), resusp},
        {"diffused, water to bed", m(11, kRes), -diffused},
        {"released", m(14, kRes), out},
        {"water mg/m3", m(15, kRes), water_conc},
        {"bed mg/m3", m(16, kRes), bed_conc}});
  EXPECT_NEAR(m(7, kRes) + m(8, kRes) + m(12, kRes) + m(13, kRes), lost_sum, 1e-5 * lost_sum);

  s->units.close_all();
  const std::vector<std::string> lines = file_lines("output.rsv");
  ASSERT_EQ(lines.size(), days.size());
  for (std::size_t k = 0; k < days.size(); ++k) {
    SCOPED_TRACE("line " + std::to_string(k + 1));
    const PesticideDay& d = days[k];
    const std::string& line = lines[k];
    EXPECT_NEAR(rsv_column(line, 31), d.in, printed_tolerance(d.in));
    EXPECT_NEAR(rsv_column(line, 33), d.volat, printed_tolerance(d.volat));
    EXPECT_NEAR(rsv_column(line, 34), d.settled, printed_tolerance(d.settled));
    EXPECT_NEAR(rsv_column(line, 35), d.resusp, printed_tolerance(d.resusp));
    EXPECT_NEAR(rsv_column(line, 36), d.diffused, printed_tolerance(d.diffused));
    EXPECT_NEAR(rsv_column(line, 39), d.out_total, printed_tolerance(d.out_total));
    EXPECT_NEAR(rsv_column(line, 40), d.water_conc, printed_tolerance(d.water_conc));
    EXPECT_NEAR(rsv_column(line, 41), d.bed_conc, printed_tolerance(d.bed_conc));
    const double lost =
        rsv_column(line, 32) + rsv_column(line, 33) + rsv_column(line, 37) + rsv_column(line, 38);
    EXPECT_NEAR(lost, d.lost, printed_tolerance(d.lost));
  }
}

}  // namespace
}  // namespace vorn::testing
