// Bacteria on the land of one HRU: rain washes them off the foliage into the soil solution,
// each pool dies off (or regrows) at its rate corrected for the day's temperature less the
// group's minimum loss, and surface runoff, eroded sediment and percolation carry them away.
// The two groups never exchange bacteria.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "soilchem/soilchem.hpp"
#include "soilchem/theta.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

constexpr integer kHru = 1;

// One HRU of 20 ha holding half of the basin, with a 10-mm surface layer of bulk density 1.3
// (130000 kg/ha of soil), no rates, no minimum losses, no water: each test sets what it uses.
std::unique_ptr<ModelState> bacteria_land() {
  auto s = testing::sized_state([](Dimensions&) {});
  s->current_hru = kHru;
  s->year_index = 2;
  s->skip_years = 1;
  s->hru_area_ha(kHru) = 20.0f;
  s->hru_area_frac(kHru) = 0.5f;
  s->sol_depth(1, kHru) = 10.0f;
  s->sol_bulk_density(1, kHru) = 1.3f;
  s->sol_mass(1, kHru) = 130000.0f;
  s->bsn_bact_temp_adj = 1.07f;
  s->bsn_bact_partition_coef = 75.0f;
  s->bsn_bact_perc_coef = 10.0f;
  s->hru_tmean(kHru) = 20.0f;
  return s;
}

struct Pools {
  real p_fol, p_sol, p_sorb, lp_fol, lp_sol, lp_sorb;
};
void set_pools(ModelState& s, const Pools& b) {
  s.hru_bact_p_foliage(kHru) = b.p_fol;
  s.hru_bact_p_sol(kHru) = b.p_sol;
  s.hru_bact_p_sorbed(kHru) = b.p_sorb;
  s.hru_bact_lp_foliage(kHru) = b.lp_fol;
  s.hru_bact_lp_sol(kHru) = b.lp_sol;
  s.hru_bact_lp_sorbed(kHru) = b.lp_sorb;
}

TEST(Theta, CorrectsARateForTemperature) {
  EXPECT_EQ(theta(0.5f, 1.07f, 20.0f), 0.5f);
  EXPECT_NEAR(theta(0.5f, 1.07f, 25.0f), 0.5 * 1.40255173, 1e-6);  // 1.07^5
  EXPECT_NEAR(theta(0.5f, 1.07f, 10.0f), 0.254174646, 1e-6);       // 0.5 / 1.07^10
}

// A factor near 0 far below 20 degrees, or a huge rate above 20, takes the corrected rate past
// the largest float: it stops there, with the rate's sign; a rate of 0 stays 0. Inside the
// float range the rate is the plain product, also for factors outside 0.5 to 2.
TEST(Theta, SaturatesAtTheLargestFloatInsteadOfOverflowing) {
  constexpr real kMost = std::numeric_limits<real>::max();
  struct Case {
    const char* name;
    real rate20, coef, temp_c;
    double expect;
  } cases[] = {
      // 0.0001^-20 = 1e80.
      {"die-off with a factor of 1e-4 at 0 degrees", 0.5f, 0.0001f, 0.0f, kMost},
      {"regrowth with a factor of 1e-4 at 0 degrees", -0.5f, 0.0001f, 0.0f, -kMost},
      {"a rate of 0 stays 0", 0.0f, 0.0001f, 0.0f, 0.0},
      // 1.07^10 = 1.96715136: -3.4e38 x 1.967 is beyond the float range.
      {"a huge negative rate at 30 degrees", -3.4e38f, 1.07f, 30.0f, -kMost},
      // 0.0001^-2 = 1e8, in range.
      {"a factor of 1e-4 at 18 degrees", 0.5f, 0.0001f, 18.0f, 0.5e8},
      // 0.0001^5 = 1e-20.
      {"a factor of 1e-4 at 25 degrees", 0.5f, 0.0001f, 25.0f, 0.5e-20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::feclearexcept(FE_ALL_EXCEPT);
    const real r = theta(c.rate20, c.coef, c.temp_c);
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO));
    EXPECT_NEAR(r, c.expect, std::fabs(c.expect) * 1e-6);
  }
}

// A week at 20, 25, 15, 20, 30, 10 and 20 degrees C: the temperature factors 1.07^(T - 20)
// add up to 7.59103856, so a pool without minimum loss keeps exp(-rate x 7.59103856).
// The less-persistent group loses 10 a day after its die-off and dies out once below 10.
TEST(Bacteria, DieOffOverAWeekFollowsTheTemperature) {
  auto s = bacteria_land();
  set_pools(*s, {5.0e4f, 1.0e6f, 2.0e5f, 0.0f, 1000.0f, 40.0f});
  s->bsn_bact_p_net_fol = 0.3f;
  s->bsn_bact_p_net_sol = 0.1f;
  s->bsn_bact_p_net_sorb = 0.05f;
  s->bsn_bact_lp_net_fol = 0.3f;
  s->bsn_bact_lp_net_sol = 0.2f;
  s->bsn_bact_lp_net_sorb = 0.02f;
  s->bsn_bact_lp_min_loss = 10.0f;
  const real temps[] = {20.0f, 25.0f, 15.0f, 20.0f, 30.0f, 10.0f, 20.0f};
  const double lp_sol[] = {808.730753, 600.913697, 511.054212, 408.415800,
                           265.573809, 229.900185, 178.226352};
  const double lp_sorbed[] = {29.2079469, 18.4000184, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (int day = 0; day < 7; ++day) {
    SCOPED_TRACE(day + 1);
    s->hru_tmean(kHru) = temps[day];
    bacteria(*s);
    EXPECT_NEAR(s->hru_bact_lp_sol(kHru), lp_sol[day], 2e-6 * lp_sol[day]);
    EXPECT_NEAR(s->hru_bact_lp_sorbed(kHru), lp_sorbed[day], 2e-6 * lp_sorbed[day]);
  }
  constexpr testing::ValueCheck week{2e-6, 1.0};
  week({
      {"persistent foliage", s->hru_bact_p_foliage(kHru), 5127.97804},
      {"persistent solution", s->hru_bact_p_sol(kHru), 468085.711},
      {"persistent sorbed", s->hru_bact_p_sorbed(kHru), 136833.579},
      {"less-persistent foliage", s->hru_bact_lp_foliage(kHru), 0.0},
      // Half the basin: half of each pool's loss.
      {"basin persistent solution", s->out_bsn_bactp_dieoff_sol, (1.0e6 - 468085.711) * 0.5},
      {"basin persistent sorbed", s->out_bsn_bactp_dieoff_sed, (2.0e5 - 136833.579) * 0.5},
      {"basin less-persistent solution", s->out_bsn_bactlp_dieoff_sol, (1000.0 - 178.226352) * 0.5},
      {"basin less-persistent sorbed", s->out_bsn_bactlp_dieoff_sed, 40.0 * 0.5},
      {"basin percolated", s->out_bsn_bactp_incorp, 0.0},
  });
}

TEST(Bacteria, RainOfAtLeast254MillimetresWashesTheFoliageIntoTheSolution) {
  struct Case {
    const char* name;
    real precip_mm;
    double p_fol, p_sol, lp_fol, lp_sol;
  };
  // 1000 and 500 on the foliage; wash-off shares 0.3 and 0.6; foliage die-off 0.1 a day
  // (exp(-0.1) = 0.904837418) applies after the wash-off, with rain or without.
  const std::vector<Case> cases = {
      {"2.54 mm", 2.54f, 700.0 * 0.904837418, 300.0, 200.0 * 0.904837418, 300.0},
      {"2.53 mm", 2.53f, 1000.0 * 0.904837418, 0.0, 500.0 * 0.904837418, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = bacteria_land();
    set_pools(*s, {1000.0f, 0.0f, 0.0f, 500.0f, 0.0f, 0.0f});
    s->bsn_bact_p_washoff = 0.3f;
    s->bsn_bact_lp_washoff = 0.6f;
    s->bsn_bact_p_net_fol = 0.1f;
    s->bsn_bact_lp_net_fol = 0.1f;
    s->precip_day = c.precip_mm;
    bacteria(*s);
    testing::expect_values({
        {"persistent foliage", s->hru_bact_p_foliage(kHru), c.p_fol},
        {"persistent solution", s->hru_bact_p_sol(kHru), c.p_sol},
        {"less-persistent foliage", s->hru_bact_lp_foliage(kHru), c.lp_fol},
        {"less-persistent solution", s->hru_bact_lp_sol(kHru), c.lp_sol},
        {"sorbed", s->hru_bact_p_sorbed(kHru) + s->hru_bact_lp_sorbed(kHru), 0.0},
    });
  }
}

TEST(Bacteria, MinimumLossAndRegrowth) {
  struct Case {
    const char* name;
    real pool, rate, min_loss;
    double after;
  };
  const std::vector<Case> cases = {
      {"net growth", 1000.0f, -0.1f, 0.0f, 1000.0 * 1.105170918},
      {"less than the minimum loss", 5.0f, 0.0f, 10.0f, 0.0},
      {"left below the minimum loss", 15.0f, 0.0f, 10.0f, 0.0},
      {"left above the minimum loss", 25.0f, 0.0f, 10.0f, 15.0},
      {"left at exactly the minimum loss", 20.0f, 0.0f, 10.0f, 10.0},
      {"small pool without minimum loss", 0.001f, 0.1f, 0.0f, 0.001 * 0.904837418},
      // Any count a float holds as a normal number survives: only the floor at 0 applies.
      {"tiny pool without minimum loss", 1.0e-35f, 0.1f, 0.0f, 1.0e-35 * 0.904837418},
      {"just above the smallest normal float", 3.0e-38f, 0.0f, 0.0f, 3.0e-38},
      // 2e-38 x exp(-1) = 7.4e-39 is below the smallest normal float, 1.18e-38: empty.
      {"below the smallest normal float", 2.0e-38f, 1.0f, 0.0f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = bacteria_land();
    set_pools(*s, {0.0f, c.pool, 0.0f, 0.0f, 0.0f, 0.0f});
    s->bsn_bact_p_net_sol = c.rate;
    s->bsn_bact_p_min_loss = c.min_loss;
    std::feclearexcept(FE_ALL_EXCEPT);
    bacteria(*s);
    EXPECT_FALSE(std::fetestexcept(FE_UNDERFLOW));
    EXPECT_NEAR(s->hru_bact_p_sol(kHru), c.after, 1e-6 * c.after);
    EXPECT_EQ(s->hru_bact_lp_sol(kHru), 0.0f);
  }
}

// Without die-off (rates 0 at 20 degrees C), the day's losses from 1e6 persistent and 2000
// less-persistent bacteria in solution and 5e5 and 800 sorbed, hand-worked:
// runoff takes 13 / (1.3 x 10 x 75) = 1/75 of the solution;
// sediment 2 x sorbed / (1.3 x 10 / 1000) x 0.0001 x 3 t / 20 ha = sorbed x 0.00230769;
// percolation 6 / (130000 / 1000 x 10) = 6/1300 of the solution left after runoff.
TEST(Bacteria, RunoffSedimentAndPercolationCarryBacteriaAway) {
  struct Case {
    const char* name;
    real surq_mm, enrich, sed_t, perc_mm;
    double p_surq, p_sed, p_perc, lp_surq, lp_sed, lp_perc;
  };
  const std::vector<Case> cases = {
      {"runoff with erosion", 13.0f, 2.0f, 3.0f, 6.0f, 13333.3333, 1153.84615, 4553.84615,
       26.6666667, 1.84615385, 9.10769231},
      {"runoff without erosion", 13.0f, 0.0f, 3.0f, 6.0f, 13333.3333, 0.0, 4553.84615, 26.6666667,
       0.0, 9.10769231},
      {"a large sediment yield takes the whole sorbed pool", 13.0f, 2.0f, 3.0e4f, 6.0f, 13333.3333,
       5.0e5, 4553.84615, 26.6666667, 800.0, 9.10769231},
      {"no water", 0.0f, 0.0f, 0.0f, 0.0f, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = bacteria_land();
    const Pools start{0.0f, 1.0e6f, 5.0e5f, 0.0f, 2000.0f, 800.0f};
    set_pools(*s, start);
    s->hru_surq(kHru) = c.surq_mm;
    s->sed_enrich_ratio = c.enrich;
    s->hru_sed_yield(kHru) = c.sed_t;
    s->sol_perc(1, kHru) = c.perc_mm;
    bacteria(*s);
    testing::expect_values({
        {"persistent runoff", s->bact_p_surq_day, c.p_surq},
        {"persistent sediment", s->bact_p_sed_day, c.p_sed},
        {"persistent percolation", s->bact_p_perc_day, c.p_perc},
        {"less-persistent runoff", s->bact_lp_surq_day, c.lp_surq},
        {"less-persistent sediment", s->bact_lp_sed_day, c.lp_sed},
        {"less-persistent percolation", s->bact_lp_perc_day, c.lp_perc},
        {"persistent solution", s->hru_bact_p_sol(kHru), 1.0e6 - c.p_surq - c.p_perc},
        {"persistent sorbed", s->hru_bact_p_sorbed(kHru), 5.0e5 - c.p_sed},
        {"less-persistent solution", s->hru_bact_lp_sol(kHru), 2000.0 - c.lp_surq - c.lp_perc},
        {"less-persistent sorbed", s->hru_bact_lp_sorbed(kHru), 800.0 - c.lp_sed},
    });
    // The basin sums of the pools' losses count what left them, half of it for the HRU's half
    // of the basin, to the rounding of the pools they are the difference of (one unit in the
    // last place); the percolated bacteria are also counted on their own.
    const auto pool_rounding = [](double pool) { return 1.2e-7 * pool; };
    EXPECT_NEAR(s->out_bsn_bactp_dieoff_sol, (c.p_surq + c.p_perc) * 0.5, pool_rounding(1.0e6));
    EXPECT_NEAR(s->out_bsn_bactp_dieoff_sed, c.p_sed * 0.5, pool_rounding(5.0e5));
    EXPECT_NEAR(s->out_bsn_bactlp_dieoff_sol, (c.lp_surq + c.lp_perc) * 0.5, pool_rounding(2000.0));
    EXPECT_NEAR(s->out_bsn_bactlp_dieoff_sed, c.lp_sed * 0.5, pool_rounding(800.0));
    testing::expect_values({
        {"basin persistent percolated", s->out_bsn_bactp_incorp, c.p_perc * 0.5},
        {"basin less-persistent percolated", s->out_bsn_bactlp_incorp, c.lp_perc * 0.5},
    });
  }
}

TEST(Bacteria, TheWarmUpYearsChangeThePoolsButBookNothing) {
  auto s = bacteria_land();
  s->year_index = 1;
  set_pools(*s, {100.0f, 1.0e6f, 5.0e5f, 100.0f, 2000.0f, 800.0f});
  s->bsn_bact_p_net_sol = 0.1f;
  s->bsn_bact_lp_net_sorb = 0.1f;
  s->hru_surq(kHru) = 13.0f;
  s->sol_perc(1, kHru) = 6.0f;
  bacteria(*s);
  EXPECT_LT(s->hru_bact_p_sol(kHru), 1.0e6f * 0.905f);
  EXPECT_LT(s->hru_bact_lp_sorbed(kHru), 800.0f * 0.905f);
  EXPECT_GT(s->bact_p_perc_day, 0.0f);
  EXPECT_EQ(s->out_bsn_bactp_dieoff_sol, 0.0f);
  EXPECT_EQ(s->out_bsn_bactlp_dieoff_sol, 0.0f);
  EXPECT_EQ(s->out_bsn_bactp_dieoff_sed, 0.0f);
  EXPECT_EQ(s->out_bsn_bactlp_dieoff_sed, 0.0f);
  EXPECT_EQ(s->out_bsn_bactp_incorp, 0.0f);
  EXPECT_EQ(s->out_bsn_bactlp_incorp, 0.0f);
}

// Growth above die-off multiplies a pool by exp(-rate) a day without end; it stops at 1e20 per
// m2, far above any count a soil holds, instead of overflowing (a trap that ends the run).
TEST(Bacteria, RegrowthStopsAtItsCapWithoutOverflow) {
  struct Case {
    const char* name;
    real rate;
    int days;
    double after, basin;
  };
  const std::vector<Case> cases = {
      // 1e9 x exp(2) = 7.3890561e9 after one day; the basin sum books growth as a negative
      // die-off, for half the basin.
      {"one day of growth", -2.0f, 1, 7.3890561e9, (1.0e9 - 7.3890561e9) * 0.5},
      // exp(25.33) x 1e9 passes 1e20 on day 26; without the cap it would pass the largest
      // float, 3.4e38, on day 68.
      {"a hundred days of growth", -1.0f, 100, 1.0e20, (1.0e9 - 1.0e20) * 0.5},
      // exp(100) is beyond the largest float itself.
      {"one day of very fast growth", -100.0f, 1, 1.0e20, (1.0e9 - 1.0e20) * 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = bacteria_land();
    set_pools(*s, {0.0f, 1.0e9f, 0.0f, 0.0f, 0.0f, 0.0f});
    s->bsn_bact_p_net_sol = c.rate;
    std::feclearexcept(FE_ALL_EXCEPT);
    for (int day = 0; day < c.days; ++day) bacteria(*s);
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO));
    EXPECT_NEAR(s->hru_bact_p_sol(kHru), c.after, 1e-6 * c.after);
    EXPECT_NEAR(s->out_bsn_bactp_dieoff_sol, c.basin, -1e-5 * c.basin);
  }
}

// Rates and temperature factors the basin file allows but no soil sees: a die-off factor of
// -3.4e38 at 30 degrees (its product with 1.07^10 is beyond the float range) regrows to the cap;
// a temperature factor of 1e-4 at 0 degrees (1e4^20 = 1e80) empties a dying pool and leaves a
// pool of rate 0 as it is.
TEST(Bacteria, ExtremeRatesAndTemperatureFactorsSaturate) {
  struct Case {
    const char* name;
    real rate, temp_adj, tmean;
    double after;
  } cases[] = {
      {"huge regrowth rate on a warm day", -3.4e38f, 1.07f, 30.0f, 1.0e20},
      {"die-off with a tiny temperature factor on a cold day", 0.035f, 0.0001f, 0.0f, 0.0},
      {"no net die-off with a tiny temperature factor", 0.0f, 0.0001f, 0.0f, 1.0e9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = bacteria_land();
    set_pools(*s, {0.0f, 1.0e9f, 0.0f, 0.0f, 0.0f, 0.0f});
    s->bsn_bact_p_net_sol = c.rate;
    s->bsn_bact_temp_adj = c.temp_adj;
    s->hru_tmean(kHru) = c.tmean;
    std::feclearexcept(FE_ALL_EXCEPT);
    bacteria(*s);
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO));
    EXPECT_NEAR(s->hru_bact_p_sol(kHru), c.after, 1e-6 * c.after);
  }
}

// Without a minimum loss a pool shrinks by a factor a day for ever. Once its count would need
// a subnormal number it is empty, and nothing underflows on the way (the run would report an
// underflow).
TEST(Bacteria, APoolDyingOffWithoutMinimumLossEndsAtZeroWithoutUnderflow) {
  auto s = bacteria_land();
  set_pools(*s, {1.0e9f, 1.0e9f, 1.0e9f, 1.0e9f, 1.0e9f, 1.0e9f});
  s->bsn_bact_p_net_fol = s->bsn_bact_p_net_sol = s->bsn_bact_p_net_sorb = 0.5f;
  s->bsn_bact_lp_net_fol = s->bsn_bact_lp_net_sol = s->bsn_bact_lp_net_sorb = 2.0f;
  s->hru_surq(kHru) = 1.0f;
  s->sol_perc(1, kHru) = 1.0f;
  s->sed_enrich_ratio = 1.0f;
  s->hru_sed_yield(kHru) = 0.01f;
  s->precip_day = 10.0f;
  s->bsn_bact_p_washoff = s->bsn_bact_lp_washoff = 0.1f;
  std::feclearexcept(FE_ALL_EXCEPT);
  // 1e9 x exp(-0.5 x 300) is 7e-57 per m2, far below the smallest normal float; the
  // less-persistent group is gone much sooner.
  for (int day = 0; day < 300; ++day) bacteria(*s);
  EXPECT_FALSE(std::fetestexcept(FE_UNDERFLOW));
  EXPECT_EQ(s->hru_bact_p_foliage(kHru) + s->hru_bact_p_sol(kHru) + s->hru_bact_p_sorbed(kHru),
            0.0f);
  EXPECT_EQ(s->hru_bact_lp_foliage(kHru) + s->hru_bact_lp_sol(kHru) + s->hru_bact_lp_sorbed(kHru),
            0.0f);
}

// One state through days whose temperature, temperature coefficient or rate repeat or change
// (HRUs of one subbasin share a day's temperature; calibration changes the coefficient and the
// rates between runs): each day's die-off follows that day's values, never an earlier day's.
// 1e6 x exp(-0.1 x 1.07^5) = 869136.427, the same again: 755398.129; then exp(-0.1 x 1.05^5):
// 664886.784; exp(-0.2 x 1.05^5): 515099.695; exp(-0.2 x 1.05^-5): 440387.592.
TEST(Bacteria, EachDayDiesOffAtItsOwnTemperatureCoefficientAndRate) {
  struct Day {
    const char* name;
    real temp_c, coef, rate;
    double p_sol;
  };
  const std::vector<Day> days = {
      {"25 degrees", 25.0f, 1.07f, 0.1f, 869136.427},
      {"25 degrees again", 25.0f, 1.07f, 0.1f, 755398.129},
      {"another coefficient", 25.0f, 1.05f, 0.1f, 664886.784},
      {"another rate", 25.0f, 1.05f, 0.2f, 515099.695},
      {"15 degrees", 15.0f, 1.05f, 0.2f, 440387.592},
  };
  auto s = bacteria_land();
  set_pools(*s, {0.0f, 1.0e6f, 0.0f, 0.0f, 0.0f, 0.0f});
  for (const Day& d : days) {
    SCOPED_TRACE(d.name);
    s->hru_tmean(kHru) = d.temp_c;
    s->bsn_bact_temp_adj = d.coef;
    s->bsn_bact_p_net_sol = d.rate;
    bacteria(*s);
    EXPECT_NEAR(s->hru_bact_p_sol(kHru), d.p_sol, 2e-6 * d.p_sol);
  }
}

}  // namespace
}  // namespace vorn
