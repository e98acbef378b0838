// Reservoir nitrogen and phosphorus: one day worked by hand, the settling period by month,
// the empty reservoir (less than 1 m3 of water in the whole day, not at its end), chlorophyll-a
// and Secchi depth, and through the reservoir command: a nutrient pulse conserved to rounding,
// settling that removes its share each day, a reservoir that releases all its water, and the
// daily line and month sums that carry the nutrients.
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

// The six nutrient stores (kg), their released amounts of the day, their inflow and outflow
// record slot and their row of the rounding booked (res_nut_rounding).
struct Nutrient {
  const char* name;
  Array1<real> ModelState::*store;
  real ModelState::*released;
  integer slot;
  integer row;
};
const std::array<Nutrient, 6> kNutrients = {
    {{"organic N", &ModelState::res_orgn, &ModelState::res_orgn_out, 4, res_store::orgn},
     {"organic P", &ModelState::res_orgp, &ModelState::res_orgp_out, 5, res_store::orgp},
     {"nitrate", &ModelState::res_no3, &ModelState::res_no3_out, 6, res_store::no3},
     {"soluble P", &ModelState::res_solp, &ModelState::res_solp_out, 7, res_store::solp},
     {"ammonium", &ModelState::res_nh4, &ModelState::res_nh4_out, 14, res_store::nh4},
     {"nitrite", &ModelState::res_no2, &ModelState::res_no2_out, 15, res_store::no2}}};

real& store(ModelState& s, const Nutrient& n) { return (s.*n.store)(kRes); }
// What setting the store back to 0 after a release has added so far (kg).
double booked(const ModelState& s, const Nutrient& n) { return s.res_nut_rounding(n.row, kRes); }

// Stores of 1, 0.3, 2, 0.2, 0.5 and 0.1 kg (organic N, organic P, nitrate, soluble P,
// ammonium, nitrite); the inflow brings 1, 0.2, 2, 0.3, 0.5 and 0.1 kg, so that each store
// holds 2, 0.5, 4, 0.5, 1 and 0.2 kg once the day's load has joined it.
void one_day_of_nutrients(ModelState& s, real volume, real outflow, real area_ha) {
  s.res_volume(kRes) = volume;
  s.res_outflow = outflow;
  s.res_surf_area = area_ha;
  s.res_orgn(kRes) = 1.0f;
  s.res_orgp(kRes) = 0.3f;
  s.res_no3(kRes) = 2.0f;
  s.res_solp(kRes) = 0.2f;
  s.res_nh4(kRes) = 0.5f;
  s.res_no2(kRes) = 0.1f;
  set_lake_inflow(s, {.water = outflow,
                      .orgn = 1.0f,
                      .orgp = 0.2f,
                      .no3 = 2.0f,
                      .solp = 0.3f,
                      .nh4 = 0.5f,
                      .no2 = 0.1f});
}
constexpr std::array<double, 6> kWithInflow = {2.0, 0.5, 4.0, 0.5, 1.0, 0.2};

// 9000 m3 left at the end of a day that released 1000 m3 from 0.1 ha, in June (period 1):
// phosphorus settles 0.5 m/day x 1000 m2 / 10 000 m3 = 5 %, nitrogen 1 m/day: 10 %. Total P
// of 0.95 kg in 10 000 m3 is 95 ug/L, chlorophyll-a 2 x 0.551 x 95^0.76 ug/L; the release
// takes a tenth of every store.
TEST(Resnut, HandWorkedDay) {
  auto s = reservoir_basin();
  s->res_settle_start_month(kRes) = 5;
  s->res_settle_end_month(kRes) = 9;
  s->res_p_settle_rate(1, kRes) = 0.5f;
  s->res_n_settle_rate(1, kRes) = 1.0f;
  s->res_p_settle_rate(2, kRes) = 9.0f;
  s->res_n_settle_rate(2, kRes) = 9.0f;
  s->res_chla_coef(kRes) = 2.0f;
  s->res_secchi_coef(kRes) = 0.5f;
  s->res_chla(kRes) = 7.0f;  // yesterday's, replaced
  one_day_of_nutrients(*s, 9000.0f, 1000.0f, 0.1f);

  resnut(*s);

  const double chla_ugl = 2.0 * 0.551 * std::pow(95.0, 0.76);
  const double chla_kg = 10000.0 * chla_ugl * 1e-6;
  expect_values(
      {{"organic N out", s->res_orgn_out, 0.1 * 2.0 * 0.9},
       {"organic N kept", s->res_orgn(kRes), 0.9 * 2.0 * 0.9},
       {"nitrate out", s->res_no3_out, 0.1 * 4.0 * 0.9},
       {"nitrate kept", s->res_no3(kRes), 0.9 * 4.0 * 0.9},
       {"ammonium out", s->res_nh4_out, 0.1 * 1.0 * 0.9},
       {"ammonium kept", s->res_nh4(kRes), 0.9 * 1.0 * 0.9},
       {"nitrite out", s->res_no2_out, 0.1 * 0.2 * 0.9},
       {"nitrite kept", s->res_no2(kRes), 0.9 * 0.2 * 0.9},
       {"organic P out", s->res_orgp_out, 0.1 * 0.5 * 0.95},
       {"organic P kept", s->res_orgp(kRes), 0.9 * 0.5 * 0.95},
       {"soluble P out", s->res_solp_out, 0.1 * 0.5 * 0.95},
       {"soluble P kept", s->res_solp(kRes), 0.9 * 0.5 * 0.95},
       {"chlorophyll-a out", s->res_chla_out, 0.1 * chla_kg},
       {"chlorophyll-a kept", s->res_chla(kRes), 0.9 * chla_kg},
       {"Secchi depth", s->res_secchi_depth(kRes), 0.5 * 6.35 * std::pow(chla_ugl, -0.473)}});
}

// Period 1 settles nothing, period 2 a share far above 1 that is capped at the whole store;
// so does a velocity whose cleared volume passes the range of a real.
TEST(Resnut, SettlingPeriodByMonthWithinTheYear) {
  struct Case {
    integer start, end, month, period;
    real velocity = 100.0f;  // 100 m/day x 1000 m2 / 10 000 m3: 10 times over
  };
  const Case cases[] = {{5, 9, 4, 2},  {5, 9, 5, 1},  {5, 9, 9, 1},   {5, 9, 10, 2},
                        {11, 2, 1, 2}, {11, 2, 6, 2}, {11, 2, 11, 2}, {11, 2, 12, 2},
                        {5, 9, 10, 2, 3.4e38f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.start) + ", end " + std::to_string(c.end) +
                 ", month " + std::to_string(c.month));
    auto s = reservoir_basin();
    s->current_month = c.month;
    s->res_settle_start_month(kRes) = c.start;
    s->res_settle_end_month(kRes) = c.end;
    s->res_chla_coef(kRes) = 1.0f;
    s->res_secchi_coef(kRes) = 1.0f;
    s->res_p_settle_rate(2, kRes) = c.velocity;
    s->res_n_settle_rate(2, kRes) = c.velocity;
    one_day_of_nutrients(*s, 9000.0f, 1000.0f, 0.1f);
    const TrappedFlags flags;
    resnut(*s);
    EXPECT_STREQ(TrappedFlags::raised(), "");
    for (std::size_t k = 0; k < kNutrients.size(); ++k) {
      const Nutrient& n = kNutrients[k];
      const double kept = c.period == 1 ? 0.9 * kWithInflow[k] : 0.0;
      expect_values({{std::string(n.name) + " kept", store(*s, n), kept}});
    }
    EXPECT_EQ(s->res_secchi_depth(kRes) > 0.0f, c.period == 1) << "phosphorus left";
  }
}

// Nothing settles (no settling velocities). A reservoir that released its water today still
// releases its stock with it; only a day with less than 1 m3 of water in all empties it.
TEST(Resnut, EmptyReservoirIsLessThanOneCubicMetreInTheWholeDay) {
  struct Case {
    const char* what;
    real volume, outflow;
    double released_share;  // of each store with the day's load; -1: the stores are emptied
  };
  const Case cases[] = {
      {"all the water released", 0.0f, 5000.0f, 1.0},
      {"a puddle left after a large release", 0.5f, 999.5f, 0.9995},
      {"exactly 1 m3 in the day", 0.75f, 0.25f, 0.25},
      {"less than 1 m3 in the day", 0.5f, 0.25f, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reservoir_basin();
    s->res_secchi_depth(kRes) = 3.0f;
    s->res_chla(kRes) = 7.0f;
    one_day_of_nutrients(*s, c.volume, c.outflow, 0.0f);
    TrappedFlags flags;
    resnut(*s);
    EXPECT_STREQ(flags.raised(), "");
    for (std::size_t k = 0; k < kNutrients.size(); ++k) {
      const Nutrient& n = kNutrients[k];
      const double share = c.released_share < 0 ? 0.0 : c.released_share;
      const double kept = c.released_share < 0 ? 0.0 : (1.0 - share) * kWithInflow[k];
      expect_values({{std::string(n.name) + " released", (*s).*n.released, share * kWithInflow[k]},
                     {std::string(n.name) + " kept", store(*s, n), kept}});
      EXPECT_GE(store(*s, n), 0.0f) << n.name;
    }
    if (c.released_share < 0) {
      EXPECT_EQ(s->res_chla(kRes), 0.0f);
      EXPECT_EQ(s->res_secchi_depth(kRes), 0.0f);
      EXPECT_EQ(s->res_chla_out, 0.0f);
    }
  }
}

// A store below 0.0001 kg is dropped before the release and leaves nothing; one of
// 0.0001 kg, the single-precision threshold itself, stays and gives a tenth to the release
// (10 000 m3 in the day, 1000 released, nothing settling).
TEST(Resnut, StoresBelowATenthOfAGramAreDropped) {
  struct Case {
    const char* what;
    real kg;
    double released, kept;
  };
  const Case cases[] = {
      {"half a tenth of a gram", 0.00005f, 0.0, 0.0},
      {"a tenth of a gram", 0.0001f, 0.1 * 0.0001, 0.9 * 0.0001},
      {"a gram", 0.001f, 0.1 * 0.001, 0.9 * 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reservoir_basin();
    s->res_volume(kRes) = 9000.0f;
    s->res_outflow = 1000.0f;
    s->res_surf_area = 0.1f;
    set_lake_inflow(*s, {.water = 1000.0f,
                         .orgn = c.kg,
                         .orgp = c.kg,
                         .no3 = c.kg,
                         .solp = c.kg,
                         .nh4 = c.kg,
                         .no2 = c.kg});
    resnut(*s);
    constexpr ValueCheck check{1e-5, 1e-9};  // relative to the grams, not to 1 kg
    for (const Nutrient& n : kNutrients) {
      check({{std::string(n.name) + " released", (*s).*n.released, c.released},
             {std::string(n.name) + " kept", store(*s, n), c.kept}});
    }
  }
}

// A reservoir left nearly empty by a large release: of the 8 000 000 m3 of the day a hundredth
// of a cubic metre or nothing stays, and nothing settles. A store X keeps X x V / (Q + V),
// at most 1.25e-9 X; but V is below the rounding of the day's water in single precision
// (0.5 m3 at 8 million), Q + V is Q, and the share released, a product and a quotient, rounds
// to within about 1.2e-7 X of X: over a run of store sizes, now and then to more than the
// store held. No store may end below 0, and what setting one back to 0 adds is booked: the
// store held is then released, kept, less what was booked, exactly (X less a release within
// a factor 2 of X is exact in single precision).
TEST(Resnut, ReleaseLeavesNoStoreBelowZero) {
  struct Case {
    const char* what;
    real volume, outflow;  // m3
  };
  const Case cases[] = {{"a hundredth of a cubic metre left", 0.01f, 7999999.5f},
                        {"nothing left", 0.0f, 8.0e6f}};
  // Each nutrient a store of its own size.
  const std::array<real, 6> factor = {1.0f, 0.13f, 3.7f, 0.07f, 0.29f, 0.011f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double kept_share = c.volume / (static_cast<double>(c.outflow) + c.volume);
    int rounded_over = 0;
    for (int step = 0; step < 200; ++step) {
      auto s = reservoir_basin();
      s->res_chla_coef(kRes) = 1.0f;
      s->res_volume(kRes) = c.volume;
      s->res_outflow = c.outflow;
      s->res_surf_area = 0.0f;
      set_lake_inflow(*s, {.water = c.outflow});
      std::array<double, 6> held{};
      for (std::size_t k = 0; k < kNutrients.size(); ++k) {
        store(*s, kNutrients[k]) = (1.0f + 0.731f * static_cast<real>(step)) * factor[k];
        held[k] = store(*s, kNutrients[k]);
      }
      resnut(*s);
      for (std::size_t k = 0; k < kNutrients.size(); ++k) {
        const Nutrient& n = kNutrients[k];
        const double kept = store(*s, n);
        const double released = (*s).*n.released;
        const double rounding = booked(*s, n);
        ASSERT_GE(kept, 0.0) << n.name << ", store of " << held[k] << " kg";
        EXPECT_EQ(released + kept - rounding, held[k]) << n.name;
        EXPECT_LE(kept, (kept_share + 2.4e-7) * held[k]) << n.name;
        EXPECT_GE(rounding, 0.0) << n.name;
        EXPECT_LE(rounding, 2.4e-7 * held[k]) << n.name;
        if (rounding > 0) ++rounded_over;
      }
      EXPECT_GE(s->res_chla(kRes), 0.0f);
      EXPECT_GE(s->res_nut_rounding(res_store::chla, kRes), 0.0f);
    }
    EXPECT_GT(rounded_over, 0) << "no release rounded to more than its store";
  }
}

// Chlorophyll-a from total phosphorus and the Secchi depth from chlorophyll-a, both
// coefficients 1, in 10 000 m3 that release nothing; yesterday's values do not stay.
TEST(Resnut, ChlorophyllAndSecchiDepth) {
  struct Case {
    const char* what;
    real solp, orgp;  // kg
    double chla_ugl, secchi_m;
  };
  const double chla_100 = 0.551 * std::pow(100.0, 0.76);  // about 18.2 ug/L
  const Case cases[] = {
      {"100 ug/L of phosphorus", 0.6f, 0.4f, chla_100, 6.35 * std::pow(chla_100, -0.473)},
      {"no phosphorus", 0.0f, 0.0f, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reservoir_basin();
    s->res_chla_coef(kRes) = 1.0f;
    s->res_secchi_coef(kRes) = 1.0f;
    s->res_volume(kRes) = 10000.0f;
    s->res_surf_area = 1.0f;
    s->res_solp(kRes) = c.solp;
    s->res_orgp(kRes) = c.orgp;
    s->res_chla(kRes) = 7.0f;
    s->res_secchi_depth(kRes) = 3.0f;
    set_lake_inflow(*s, {});
    TrappedFlags flags;
    resnut(*s);
    EXPECT_STREQ(flags.raised(), "");
    expect_values({{"chlorophyll-a kg", s->res_chla(kRes), 10000.0 * c.chla_ugl * 1e-6},
                   {"Secchi depth", s->res_secchi_depth(kRes), c.secchi_m}});
  }
  EXPECT_NEAR(chla_100, 18.2, 0.05);
  EXPECT_NEAR(6.35 * std::pow(chla_100, -0.473), 1.6, 0.01);
}

// Per-day amounts of the nutrient runs through routres.
struct NutrientDay {
  std::array<double, 6> in{}, out{}, before{}, after{};
};

std::array<double, 6> stores_now(ModelState& s) {
  std::array<double, 6> v{};
  for (std::size_t k = 0; k < kNutrients.size(); ++k) v[k] = store(s, kNutrients[k]);
  return v;
}

// A pulse of every nutrient on days 1 to 3, then water alone: 60 June days through the
// reservoir command without settling. What came in equals what left in the outflow records
// plus the change in the stores; the month's sums hold the same inflows and outflows.
TEST(Resnut, NutrientPulseThroughTheReservoirIsConserved) {
  auto s = lake_basin();
  s->res_orgn(kRes) = 300.0f;
  s->res_orgp(kRes) = 60.0f;
  s->res_no3(kRes) = 800.0f;
  s->res_solp(kRes) = 40.0f;
  s->res_nh4(kRes) = 90.0f;
  s->res_no2(kRes) = 12.0f;
  const std::array<double, 6> start = stores_now(*s);
  std::array<double, 6> in{}, out{};
  for (int day = 1; day <= 60; ++day) {
    s->day_of_year = 152 + day;
    LakeInflow inflow{.water = 15000.0f, .sediment = 0.6f};
    if (day <= 3) {
      inflow = {.water = 90000.0f,
                .sediment = 40.0f,
                .orgn = 450.0f,
                .orgp = 80.0f,
                .no3 = 1200.0f,
                .solp = 35.0f,
                .nh4 = 150.0f,
                .no2 = 20.0f,
                .chla = 3.0f};
    }
    set_lake_inflow(*s, inflow);
    routres(*s);
    for (std::size_t k = 0; k < kNutrients.size(); ++k) {
      in[k] += s->hyd_day(kNutrients[k].slot, kResIn);
      out[k] += s->hyd_day(kNutrients[k].slot, kResOut);
    }
  }
  const std::array<double, 6> end = stores_now(*s);
  // Inflow and outflow sums of the month, slots per nutrient.
  const std::array<integer, 6> in_slot = {22, 24, 26, 32, 30, 28};
  for (std::size_t k = 0; k < kNutrients.size(); ++k) {
    SCOPED_TRACE(kNutrients[k].name);
    EXPECT_GT(out[k], 0.1 * in[k]);
    const double rounding = booked(*s, kNutrients[k]);
    EXPECT_NEAR(start[k] + in[k] + rounding, end[k] + out[k], 1e-5 * (start[k] + in[k]));
    EXPECT_LE(rounding, 1e-6 * in[k]);
    EXPECT_NEAR(s->out_res_mon(in_slot[k], kRes), in[k], 1e-5 * in[k]);
    EXPECT_NEAR(s->out_res_mon(in_slot[k] + 1, kRes), out[k], 1e-5 * out[k]);
  }
}

// June settling velocities (period 1) of 0.05 m/day for phosphorus and 0.1 m/day for
// nitrogen over the reservoir's surface: each day each store loses the share velocity x
// area / (outflow + end volume) of what it held with the day's load, and the release the rest
// of what left.
TEST(Resnut, SettlingRemovesItsShareEachDay) {
  auto s = lake_basin();
  s->res_p_settle_rate(1, kRes) = 0.05f;
  s->res_n_settle_rate(1, kRes) = 0.1f;
  s->res_p_settle_rate(2, kRes) = 5.0f;  // another season
  s->res_n_settle_rate(2, kRes) = 5.0f;
  s->res_orgn(kRes) = 300.0f;
  s->res_orgp(kRes) = 60.0f;
  s->res_no3(kRes) = 800.0f;
  s->res_solp(kRes) = 40.0f;
  s->res_nh4(kRes) = 90.0f;
  s->res_no2(kRes) = 12.0f;
  for (int day = 1; day <= 20; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    const std::array<double, 6> before = stores_now(*s);
    set_lake_inflow(*s, {.water = 30000.0f,
                         .orgn = 20.0f,
                         .orgp = 4.0f,
                         .no3 = 50.0f,
                         .solp = 3.0f,
                         .nh4 = 8.0f,
                         .no2 = 1.0f});
    routres(*s);
    const std::array<double, 6> after = stores_now(*s);
    const double day_water = static_cast<double>(s->res_outflow) + s->res_volume(kRes);
    const double area_m2 = s->res_surf_area * 10000.0;
    for (std::size_t k = 0; k < kNutrients.size(); ++k) {
      const Nutrient& n = kNutrients[k];
      const bool phosphorus = n.slot == 5 || n.slot == 7;
      const double share = (phosphorus ? 0.05 : 0.1) * area_m2 / day_water;
      const double held = before[k] + s->hyd_day(n.slot, kResIn);
      const double released = s->hyd_day(n.slot, kResOut);
      EXPECT_NEAR(after[k] + released, held * (1.0 - share), 2e-6 * held) << n.name;
      EXPECT_NEAR(released, held * (1.0 - share) * s->res_outflow / day_water, 2e-6 * held)
          << n.name;
    }
  }
}

// Method 1 asks for more than the reservoir holds: all its water leaves today, and with it
// the whole nutrient stock and the day's loads, in the outflow record and the daily line.
TEST(Resnut, ReservoirThatReleasesAllItsWaterCarriesItsNutrientsOut) {
  TempBasinDir dir;
  auto s = lake_basin();
  print_daily_rsv_lines(*s);
  s->res_outflow_method(kRes) = 1;
  s->res_meas_outflow_mon(kRes, 6, 1) = 5.0e6f;
  s->res_volume(kRes) = 40000.0f;
  s->res_orgn(kRes) = 30.0f;
  s->res_orgp(kRes) = 6.0f;
  s->res_no3(kRes) = 80.0f;
  s->res_solp(kRes) = 4.0f;
  s->res_nh4(kRes) = 9.0f;
  s->res_no2(kRes) = 1.2f;
  const std::array<double, 6> before = stores_now(*s);
  set_lake_inflow(*s, {.water = 5000.0f,
                       .orgn = 2.0f,
                       .orgp = 0.4f,
                       .no3 = 5.0f,
                       .solp = 0.3f,
                       .nh4 = 0.8f,
                       .no2 = 0.1f,
                       .solpst = 700.0f,
                       .sorpst = 300.0f});
  routres(*s);
  ASSERT_EQ(s->res_volume(kRes), 0.0f);
  ASSERT_GT(s->res_outflow, 40000.0f);
  for (std::size_t k = 0; k < kNutrients.size(); ++k) {
    const Nutrient& n = kNutrients[k];
    const double held = before[k] + s->hyd_day(n.slot, kResIn);
    EXPECT_NEAR(s->hyd_day(n.slot, kResOut), held, 1e-6 * held) << n.name;
    // Nothing is left to keep; the share released may round to more than there was, never
    // leaving less than nothing.
    EXPECT_GE(store(*s, n), 0.0f) << n.name;
    EXPECT_LE(store(*s, n), 1e-6 * held) << n.name;
    EXPECT_LE(booked(*s, n), 1e-6 * held) << n.name;
  }
  EXPECT_GE(s->res_chla(kRes), 0.0f);
  // The day's pesticide flows through the dry reservoir with the water.
  EXPECT_EQ(s->hyd_day(11, kResOut), 700.0f);
  EXPECT_EQ(s->hyd_day(12, kResOut), 300.0f);
  s->units.close_all();
  const std::vector<std::string> lines = file_lines("output.rsv");
  ASSERT_EQ(lines.size(), 1u);
  // Columns 11, 14, 17, 20, 23 and 26: organic N, organic P, nitrate, nitrite, ammonium and
  // soluble P released.
  const std::array<int, 6> out_column = {11, 14, 17, 26, 23, 20};
  for (std::size_t k = 0; k < kNutrients.size(); ++k) {
    const double held = before[k] + s->hyd_day(kNutrients[k].slot, kResIn);
    EXPECT_NEAR(rsv_column(lines[0], out_column[k]), held, printed_tolerance(held))
        << kNutrients[k].name;
  }
  EXPECT_NEAR(rsv_column(lines[0], 31), 1000.0, printed_tolerance(1000.0));
  EXPECT_NEAR(rsv_column(lines[0], 39), 1000.0, printed_tolerance(1000.0));
}

// Every June day 8 000 000 m3 arrive, the measured release takes all but 0.5 m3 and the
// withdrawal 0.49 m3 of them (no rain, evaporation, seepage or settling): the reservoir ends
// each day with 0.01 m3, keeping a 1.25e-9 share of each store, where the rounding of the
// share released is up to 1.2e-7 of it. The daily lines print the concentrations of what the
// stores keep in 0.01 m3 (over 0.11 m3: the 0.1 m3 keeps an empty reservoir defined): never
// below 0, where a store a gram below 0 would print -9.1 mg/L. Each store's balance over the
// month closes with the rounding booked: start + inflow + booked = end + released; and the
// rounding stays a few parts in 10^7 of the inflow.
TEST(Resnut, ReservoirLeftNearlyEmptyPrintsNoNegativeConcentration) {
  TempBasinDir dir;
  auto s = lake_basin();
  print_daily_rsv_lines(*s);
  s->res_outflow_method(kRes) = 1;
  s->res_meas_outflow_mon(kRes, 6, 1) = 7999999.5f;
  s->res_withdrawal_mon(6, kRes) = 0.49f;
  s->sub_pet(1) = 0.0f;
  s->res_hyd_cond(kRes) = 0.0f;
  s->res_volume(kRes) = 0.01f;
  s->res_orgn(kRes) = 3.0f;
  s->res_no3(kRes) = 20.0f;
  const std::array<double, 6> start = stores_now(*s);
  std::array<double, 6> in{}, out{};
  std::vector<std::array<double, 6>> conc;
  constexpr int kDays = 30;
  for (int day = 1; day <= kDays; ++day) {
    s->day_of_year = 152 + day;
    const real d = static_cast<real>(day);
    set_lake_inflow(*s, {.water = 8.0e6f,
                         .orgn = 37.0f + 5.3f * d,
                         .orgp = 4.1f + 0.7f * d,
                         .no3 = 211.0f + 13.9f * d,
                         .solp = 2.3f + 0.31f * d,
                         .nh4 = 8.7f + 1.3f * d,
                         .no2 = 1.9f + 0.17f * d,
                         .chla = 0.5f});
    routres(*s);
    ASSERT_NEAR(s->res_volume(kRes), 0.01, 1e-7) << "day " << day;
    std::array<double, 6> c{};
    for (std::size_t k = 0; k < kNutrients.size(); ++k) {
      in[k] += s->hyd_day(kNutrients[k].slot, kResIn);
      out[k] += s->hyd_day(kNutrients[k].slot, kResOut);
      c[k] = store(*s, kNutrients[k]) / (s->res_volume(kRes) + 0.1) * 1000.0;
    }
    conc.push_back(c);
  }
  s->units.close_all();
  const std::vector<std::string> lines = file_lines("output.rsv");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kDays));
  // Concentration columns: organic N, organic P, nitrate, soluble P, ammonium, nitrite.
  const std::array<int, 6> conc_column = {12, 15, 18, 27, 24, 21};
  for (std::size_t d = 0; d < lines.size(); ++d) {
    for (std::size_t k = 0; k < kNutrients.size(); ++k) {
      const double printed = rsv_column(lines[d], conc_column[k]);
      EXPECT_GE(printed, 0.0) << kNutrients[k].name << ", day " << d + 1 << ": " << lines[d];
      EXPECT_NEAR(printed, conc[d][k], printed_tolerance(conc[d][k])) << kNutrients[k].name;
    }
  }
  const std::array<double, 6> end = stores_now(*s);
  double all_booked = 0;
  for (std::size_t k = 0; k < kNutrients.size(); ++k) {
    SCOPED_TRACE(kNutrients[k].name);
    const double rounding = booked(*s, kNutrients[k]);
    EXPECT_NEAR(start[k] + in[k] + rounding, end[k] + out[k], 1e-6 * (start[k] + in[k]));
    EXPECT_GE(rounding, 0.0);
    EXPECT_LE(rounding, 2.4e-7 * in[k]);
    all_booked += rounding;
  }
  EXPECT_GT(all_booked, 0.0) << "no day's release rounded to more than its store";
}

// The daily lines of a run of days carry the nutrient columns: the loads in and out, the
// concentrations of the stores after the release, chlorophyll-a and the Secchi depth; the
// month's concentration slots sum the printed concentrations.
TEST(Resnut, DailyLinesAndMonthSumsCarryTheNutrients) {
  TempBasinDir dir;
  auto s = lake_basin();
  print_daily_rsv_lines(*s);
  s->res_p_settle_rate(1, kRes) = 0.02f;
  s->res_n_settle_rate(1, kRes) = 0.04f;
  s->res_orgn(kRes) = 300.0f;
  s->res_orgp(kRes) = 60.0f;
  s->res_no3(kRes) = 800.0f;
  s->res_solp(kRes) = 40.0f;
  s->res_nh4(kRes) = 90.0f;
  s->res_no2(kRes) = 12.0f;
  // Column of the load in, of the load out, of the concentration, and month slot of the
  // concentration, per nutrient.
  struct Columns {
    int in, out, conc;
    integer conc_slot;
  };
  const std::array<Columns, 6> columns = {{{10, 11, 12, 38},
                                           {13, 14, 15, 36},
                                           {16, 17, 18, 39},
                                           {25, 26, 27, 37},
                                           {22, 23, 24, 41},
                                           {19, 20, 21, 40}}};
  std::vector<std::array<double, 6>> in, out, conc;
  std::vector<std::array<double, 3>> chla;  // in, out, Secchi depth
  std::array<double, 6> conc_sum{};
  for (int day = 1; day <= 5; ++day) {
    s->day_of_year = 152 + day;
    set_lake_inflow(*s, {.water = 30000.0f * static_cast<real>(day),
                         .orgn = 20.0f,
                         .orgp = 4.0f,
                         .no3 = 50.0f,
                         .solp = 3.0f,
                         .nh4 = 8.0f,
                         .no2 = 1.0f,
                         .chla = 0.5f * static_cast<real>(day)});
    routres(*s);
    std::array<double, 6> i{}, o{}, c{};
    const double volume = s->res_volume(kRes);
    for (std::size_t k = 0; k < kNutrients.size(); ++k) {
      i[k] = s->hyd_day(kNutrients[k].slot, kResIn);
      o[k] = s->hyd_day(kNutrients[k].slot, kResOut);
      c[k] = store(*s, kNutrients[k]) / (volume + 0.1) * 1000.0;
      conc_sum[k] += c[k];
    }
    in.push_back(i);
    out.push_back(o);
    conc.push_back(c);
    chla.push_back({s->hyd_day(13, kResIn), s->hyd_day(13, kResOut), s->res_secchi_depth(kRes)});
  }
  s->units.close_all();
  const std::vector<std::string> lines = file_lines("output.rsv");
  ASSERT_EQ(lines.size(), 5u);
  for (std::size_t d = 0; d < lines.size(); ++d) {
    SCOPED_TRACE("day " + std::to_string(d + 1));
    for (std::size_t k = 0; k < kNutrients.size(); ++k) {
      SCOPED_TRACE(kNutrients[k].name);
      const Columns& col = columns[k];
      EXPECT_NEAR(rsv_column(lines[d], col.in), in[d][k], printed_tolerance(in[d][k]));
      EXPECT_NEAR(rsv_column(lines[d], col.out), out[d][k], printed_tolerance(out[d][k]));
      EXPECT_NEAR(rsv_column(lines[d], col.conc), conc[d][k], printed_tolerance(conc[d][k]));
    }
    EXPECT_NEAR(rsv_column(lines[d], 28), chla[d][0], printed_tolerance(chla[d][0]));
    EXPECT_NEAR(rsv_column(lines[d], 29), chla[d][1], printed_tolerance(chla[d][1]));
    EXPECT_GT(chla[d][1], 0.0);
    EXPECT_NEAR(rsv_column(lines[d], 30), chla[d][2], printed_tolerance(chla[d][2]));
  }
  for (std::size_t k = 0; k < kNutrients.size(); ++k)
    EXPECT_NEAR(s->out_res_mon(columns[k].conc_slot, kRes), conc_sum[k], 1e-5 * conc_sum[k])
        << kNutrients[k].name;
}

}  // namespace
}  // namespace vorn::testing
