// Reservoir bacteria: the mix of inflow and stored water, die-off corrected for the water
// temperature, the near-empty reservoir, a reservoir number with no HRU of that number to give
// the air temperature; and the reservoir command, which does not call it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/reservoir/reservoir_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fatal_message.hpp"

namespace vorn::testing {
namespace {

// 1000 m3 come in carrying 50 persistent and 200 less-persistent bacteria per unit of water,
// into a reservoir holding `held` m3 at 10 and 40; die-off 0.5 and 1.2 per day at 20 deg C,
// the temperature factor 1.07.
std::unique_ptr<ModelState> bacteria_day(real held, real inflow, real air_temp) {
  auto s = reservoir_basin();
  s->res_volume(kRes) = held;
  s->res_bact_p(kRes) = 10.0f;
  s->res_bact_lp(kRes) = 40.0f;
  s->hyd_day(2, kResIn) = inflow;
  s->hyd_day(18, kResIn) = 50.0f;
  s->hyd_day(19, kResIn) = 200.0f;
  s->bsn_bact_p_die_res = 0.5f;
  s->bsn_bact_lp_die_res = 1.2f;
  s->bsn_bact_temp_adj = 1.07f;
  s->hru_tmean(kRes) = air_temp;
  return s;
}

TEST(Resbact, MixAndDieOffByWaterTemperature) {
  // 9000 m3 held: 50 x 1000 + 10 x 9000 = 140 000 and 200 x 1000 + 40 x 9000 = 560 000 in
  // 10 000 m3.
  const double cold_p = 0.5 * std::pow(1.07, 0.1 - 20.0);
  const double cold_lp = 1.2 * std::pow(1.07, 0.1 - 20.0);
  struct Case {
    const char* what;
    real held, inflow, air_temp, die_p, die_lp;
    double p, lp;
  };
  const Case cases[] = {
      // Water at 5 + 0.75 x 20 = 20 deg C: the rates as given.
      {"water at 20 deg C", 9000.0f, 1000.0f, 20.0f, 0.5f, 1.2f, 14.0 * std::exp(-0.5),
       56.0 * std::exp(-1.2)},
      // -10 deg C of air: water at -2.5 deg C, taken as 0.1 deg C.
      {"freezing air", 9000.0f, 1000.0f, -10.0f, 0.5f, 1.2f, 14.0 * std::exp(-cold_p),
       56.0 * std::exp(-cold_lp)},
      {"no die-off: the flow-weighted mix", 9000.0f, 1000.0f, 20.0f, 0.0f, 0.0f, 14.0, 56.0},
      // The water held is the reservoir's volume: none held leaves the inflow's bacteria.
      {"an empty reservoir", 0.0f, 1000.0f, 20.0f, 0.0f, 0.0f, 50.0, 200.0},
      {"less than 1 m3 in all", 0.5f, 0.25f, 20.0f, 0.0f, 0.0f, 0.0, 0.0},
      {"1 m3 in all", 0.75f, 0.25f, 20.0f, 0.0f, 0.0f, (50.0 * 0.25 + 7.5) / 1.0,
       (200.0 * 0.25 + 30.0) / 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = bacteria_day(c.held, c.inflow, c.air_temp);
    s->bsn_bact_p_die_res = c.die_p;
    s->bsn_bact_lp_die_res = c.die_lp;
    resbact(*s);
    constexpr ValueCheck check{3e-6, 1.0};
    check({{"persistent", s->res_bact_p(kRes), c.p},
           {"less persistent", s->res_bact_lp(kRes), c.lp}});
  }
}

// A negative die-off rate is net regrowth: exp(-rate) multiplies the count. A rate far beyond
// any water's would take that factor past a float; the concentration stops at the cap of 1e20
// per 100 mL that the reaches use, and an ordinary regrowth is the plain formula.
TEST(Resbact, RegrowthStopsAtTheCap) {
  struct Case {
    const char* what;
    real die_p, die_lp;
    double p, lp;
  };
  const Case cases[] = {
      // The mix of 14 and 56 (see above) regrows by e^10 and e^2 at 20 deg C.
      {"ordinary regrowth", -10.0f, -2.0f, 14.0 * std::exp(10.0), 56.0 * std::exp(2.0)},
      // 14 x e^50 = 7e22 passes the cap; e^1e6 and e^3.4e38 have no float at all.
      {"regrowth past the cap", -50.0f, -1.0e6f, 1.0e20, 1.0e20},
      {"the largest negative rate", -3.4e38f, -3.4e38f, 1.0e20, 1.0e20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = bacteria_day(9000.0f, 1000.0f, 20.0f);
    s->bsn_bact_p_die_res = c.die_p;
    s->bsn_bact_lp_die_res = c.die_lp;
    resbact(*s);
    constexpr ValueCheck check{3e-6, 1.0};
    check({{"persistent", s->res_bact_p(kRes), c.p},
           {"less persistent", s->res_bact_lp(kRes), c.lp}});
  }
}

// The reservoir number picks the HRU whose air temperature sets the water temperature; a
// basin with fewer HRUs than that has none to give.
TEST(Resbact, RefusesAReservoirWithoutAnHruOfItsNumber) {
  auto s = bacteria_day(9000.0f, 1000.0f, 20.0f);
  s->cmd_arg1 = 2;
  s->hru_count = 1;
  EXPECT_EQ(fatal_message([&] { resbact(*s); }),
            "reservoir bacteria: reservoir 2 takes its water temperature from the HRU of the "
            "same number, but the basin has HRUs 1 to 1");
  EXPECT_EQ(s->res_bact_p(2), 0.0f);
}

// The reservoir day leaves the reservoir's bacteria as they were and passes the inflow's on.
TEST(Resbact, TheReservoirCommandDoesNotCallIt) {
  auto s = bacteria_day(9000.0f, 1000.0f, 20.0f);
  routres(*s);
  EXPECT_EQ(s->res_bact_p(kRes), 10.0f);
  EXPECT_EQ(s->res_bact_lp(kRes), 40.0f);
  EXPECT_EQ(s->hyd_day(18, kResOut), 50.0f);
  EXPECT_EQ(s->hyd_day(19, kResOut), 200.0f);
}

}  // namespace
}  // namespace vorn::testing
