// Peak rate and erosion of one HRU-day: the wettest half hour, the peak runoff rate, the
// transmission losses of the tributary channel, the rainfall erosion index and the MUSLE
// sediment yield, against values worked out from their equations.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "state/weather_random.hpp"
#include "hydrology/hydrology.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

constexpr real kEvenHalfHour = 0.02083f;

// One HRU of 1 km2 in subbasin 1, in March, whose random streams read their seeds from
// columns other than their own number (stream 4 from column 8, stream 6 from column 2), with
// room for the sub-daily steps of `step_minutes`.
std::unique_ptr<ModelState> hru_state(integer step_minutes = 60) {
  auto s = testing::sized_state(
      [&](Dimensions& d) { d.max_steps_per_day = step_minutes > 0 ? 1440 / step_minutes + 1 : 1; });
  s->current_hru = 1;
  s->hru_subbasin(1) = 1;
  s->hru_area_km2(1) = 1.0f;
  s->current_month = 3;
  s->wgn_halfhr_alpha(3, 1) = 0.3f;
  s->wgn_halfhr_alpha(4, 1) = 0.7f;  // another month's value, never read
  for (integer k = 1; k <= 9; ++k) {
    s->rand_stream_index(k) = k;
    s->hru_rand_seed(k, 1) = kDefaultSeeds[k - 1];
  }
  s->rand_stream_index(4) = 8;
  s->rand_stream_index(6) = 2;
  s->step_minutes = step_minutes;
  s->steps_per_day = step_minutes > 0 ? 1440 / step_minutes : 0;
  return s;
}

// The seeds of HRU 1's ten columns.
std::array<integer, 10> seeds_of(const ModelState& s) {
  std::array<integer, 10> seeds{};
  for (integer k = 1; k <= 10; ++k) seeds[static_cast<std::size_t>(k - 1)] = s.hru_rand_seed(k, 1);
  return seeds;
}

// --- alph ---------------------------------------------------------------------------------

TEST(Alph, MonthlyMeanWithoutADrawWhenTheHalfHourCodeIsSet) {
  for (integer option : {0, 1}) {
    auto s = hru_state();
    s->rain_runoff_route_opt = option;
    s->halfhour_rain_code = 1;
    s->precip_day = 20.0f;
    const auto before = seeds_of(*s);
    alph(*s);
    EXPECT_FLOAT_EQ(s->rain_halfhr_frac, 0.3f) << "option " << option;
    EXPECT_EQ(seeds_of(*s), before);
  }
}

// The daily estimate draws from stream 6 a triangle between the even spread and
// 1 - exp(-125 / (P + 5)), P the rain without snowmelt and run-on; eiusle's own bound,
// 1 - exp(-125 / P), is a different triangle.
TEST(Alph, DailyDrawIsBoundedBy125OverRainPlusFive) {
  auto s = hru_state();
  s->halfhour_rain_code = 0;
  s->precip_day = 110.0f;
  s->snowmelt_day = 6.0f;
  s->hru_runon(1) = 4.0f;  // P = 100 mm
  integer seed = s->hru_rand_seed(2, 1);
  const real upper = 1.0f - std::exp(-125.0f / 105.0f);  // 0.69592
  EXPECT_NEAR(upper, 0.6959236, 1e-6);
  const real expected = atri(kEvenHalfHour, 0.3f, upper, seed);
  integer other_seed = s->hru_rand_seed(2, 1);
  const real with_eiusle_bound =
      atri(kEvenHalfHour, 0.3f, 1.0f - std::exp(-125.0f / 100.0f), other_seed);
  auto seeds = seeds_of(*s);
  seeds[1] = seed;  // column 2 moves on by one draw, no other

  alph(*s);
  EXPECT_FLOAT_EQ(s->rain_halfhr_frac, expected);
  EXPECT_NE(s->rain_halfhr_frac, with_eiusle_bound);
  EXPECT_EQ(seeds_of(*s), seeds);
  EXPECT_GT(s->rain_halfhr_frac, 0.0f);
  EXPECT_LT(s->rain_halfhr_frac, 1.0f);
}

TEST(Alph, DailyRainIsNeverBelowZero) {
  // Snowmelt and run-on above the water on the surface leave no rain: P = 0, bound
  // 1 - exp(-25), which expo clips at exp(-20): 1 in single precision.
  for (real melt : {12.0f, 3.0f}) {
    auto s = hru_state();
    s->halfhour_rain_code = 0;
    s->precip_day = 10.0f;
    s->snowmelt_day = melt;
    s->hru_runon(1) = 8.0f;
    integer seed = s->hru_rand_seed(2, 1);
    const real expected = atri(kEvenHalfHour, 0.3f, 1.0f, seed);
    alph(*s);
    EXPECT_FLOAT_EQ(s->rain_halfhr_frac, expected) << "melt " << melt;
  }
}

TEST(Alph, SubDailyStepsGiveTheWettestHalfHour) {
  struct Case {
    const char* about;
    integer step_minutes;
    real hru_precip;
    real expected;
  };
  // Steps: 3 mm at steps 9 and 10, 4 mm at step 19, 1 mm at step 20, 2.5 mm at the last step;
  // snowmelt and run-on of 0.1 mm a step (not rain) come off every wet step. 15-minute steps
  // sum two steps: 2.9 + 2.9 = 5.8 mm; 20-minute steps take one: 3.9 mm; 30-minute steps
  // one as well.
  const Case cases[] = {
      {"15-minute steps", 15, 11.0f, 5.8f / 11.0f},
      {"20-minute steps", 20, 11.0f, 3.9f / 11.0f},
      {"30-minute steps", 30, 11.0f, 3.9f / 11.0f},
      {"more rain in a half hour than the day's: capped", 15, 5.0f, 0.99f},
      {"a day of 0.01 mm or less: the even spread", 15, 0.01f, kEvenHalfHour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    for (integer option : {2, 3}) {
      auto s = hru_state(c.step_minutes);
      s->rain_runoff_route_opt = option;
      s->halfhour_rain_code = 0;
      const integer n = s->steps_per_day;
      const real non_rain = 0.1f * static_cast<real>(n);
      s->snowmelt_day = non_rain / 4.0f;
      s->hru_runon(1) = non_rain * 3.0f / 4.0f;
      // Step k is element k + 1.
      s->cur_precip_step(10) = 3.0f;
      s->cur_precip_step(11) = 3.0f;
      s->cur_precip_step(20) = 4.0f;
      s->cur_precip_step(21) = 1.0f;
      s->cur_precip_step(n + 1) = 2.5f;
      s->hru_precip(1) = c.hru_precip;
      const auto before = seeds_of(*s);
      alph(*s);
      EXPECT_NEAR(s->rain_halfhr_frac, c.expected, 2e-6f) << "option " << option;
      EXPECT_EQ(seeds_of(*s), before);
    }
  }
}

TEST(Alph, LastStepOfTheDayIsInAWindow) {
  auto s = hru_state(15);
  s->rain_runoff_route_opt = 2;
  s->cur_precip_step(97) = 6.0f;  // step 96, the day's last
  s->hru_precip(1) = 8.0f;
  alph(*s);
  EXPECT_FLOAT_EQ(s->rain_halfhr_frac, 0.75f);
}

TEST(Alph, StepsLongerThanHalfAnHourUseTheDailyEstimate) {
  auto s = hru_state(60);
  s->rain_runoff_route_opt = 2;
  s->halfhour_rain_code = 1;
  s->precip_day = 30.0f;
  s->cur_precip_step(5) = 30.0f;
  s->hru_precip(1) = 30.0f;
  alph(*s);
  EXPECT_FLOAT_EQ(s->rain_halfhr_frac, 0.3f);
}

// --- pkq ----------------------------------------------------------------------------------

// A day of surface runoff on the HRU and the peak rate it should give.
struct PeakCase {
  real tconc_h, halfhr, runoff_mm, area_km2, expected_m3s;
};

// The HRU with the case's time of concentration, half-hour rain fraction, runoff and area.
std::unique_ptr<ModelState> peak_day(const PeakCase& c) {
  auto s = hru_state();
  s->hru_tconc(1) = c.tconc_h;
  s->rain_halfhr_frac = c.halfhr;
  s->runoff_to_channel = c.runoff_mm;
  s->hru_area_km2(1) = c.area_km2;
  return s;
}

TEST(Pkq, ModifiedRationalFormula) {
  const PeakCase cases[] = {
      // 1 - 0.5^(2 x 2) = 0.9375 of 10 mm in 2 h over 1 km2: 0.9375 x 10 / 2 / 3.6.
      {2.0f, 0.5f, 10.0f, 1.0f, 1.3020833f},
      // 1 - 0.8^(2 x 0.5) = 0.2 of 4 mm in 0.5 h over 2.5 km2: 0.2 x 4 / 0.5 x 2.5 / 3.6.
      {0.5f, 0.2f, 4.0f, 2.5f, 1.1111111f},
      // No half-hour fraction (alph did not run): no peak.
      {1.5f, 0.0f, 7.0f, 1.0f, 0.0f},
  };
  for (const PeakCase& c : cases) {
    auto s = peak_day(c);
    pkq(*s);
    EXPECT_NEAR(s->peak_runoff_rate, c.expected_m3s, 2e-6f * c.expected_m3s + 1e-7f)
        << "tconc " << c.tconc_h;
    EXPECT_FLOAT_EQ(s->runoff_to_channel, c.runoff_mm);
  }
}

// An HRU without flow time (overland Manning's n and tributary length of 0, which the HRU
// and subbasin readers accept): the share within tc over tc, (1 - (1 - a)^(2 tc)) / tc,
// tends to -2 ln(1 - a) per hour, and the peak stays finite instead of 0 / 0.
TEST(Pkq, NoTimeOfConcentrationTakesTheLimit) {
  const PeakCase cases[] = {
      // -2 ln 0.5 = 1.3862944 per hour: 1.3862944 x 10 x 1 / 3.6.
      {0.0f, 0.5f, 10.0f, 1.0f, 3.8508177f},
      // -2 ln 0.8 = 0.4462871: 0.4462871 x 4 x 2.5 / 3.6.
      {0.0f, 0.2f, 4.0f, 2.5f, 1.2396864f},
      {-1.0f, 0.5f, 10.0f, 1.0f, 3.8508177f},
      // No half-hour fraction: no peak, and not a negative zero.
      {0.0f, 0.0f, 7.0f, 1.0f, 0.0f},
  };
  for (const PeakCase& c : cases) {
    auto s = peak_day(c);
    testing::TrappedFlags flags;
    pkq(*s);
    EXPECT_STREQ(flags.raised(), "") << "tconc " << c.tconc_h << ", fraction " << c.halfhr;
    EXPECT_NEAR(s->peak_runoff_rate, c.expected_m3s, 2e-6f * c.expected_m3s)
        << "tconc " << c.tconc_h << ", fraction " << c.halfhr;
    EXPECT_FALSE(std::signbit(s->peak_runoff_rate));
  }
  // A short time of concentration comes close to the limit: 1 - 0.5^0.002 over 0.001 h.
  auto s = peak_day({0.001f, 0.5f, 10.0f, 1.0f, 3.8481497f});
  pkq(*s);
  EXPECT_NEAR(s->peak_runoff_rate, 3.8481497f, 5e-4f);
}

// --- tran ---------------------------------------------------------------------------------

struct TranCase {
  const char* about;
  real conductivity_mm_h, area_km2, runoff_mm, peak_m3s, width_m, length_km;
  real expected_runoff_mm, expected_peak_m3s;
};

TEST(Tran, LossesGoToTheShallowAquiferAndTheRunoffCloses) {
  // Worked from the equations: volume vo = q x area x 1000 m3, duration vo / (peak x 3600) h
  // (at most 24), k = K x 2.6466 x dur / vo, bxx = -2.22 ln(1 - k), a = exp(-0.4905 bxx),
  // bx = exp(-bxx W L), ax = (1 - bx)(-K 0.2258 dur) / (1 - a) (0 when 1 - a <= 0.01).
  const TranCase cases[] = {
      // dur 1.85185 h, k 0.0245056, a 0.973345, bx 0.871360, ax -100.901 m3.
      {"a partial loss", 50.0f, 1.0f, 10.0f, 1.5f, 5.0f, 0.5f, 8.6126992f, 1.0989450f},
      // dur 27.8 h held at 24: k 0.0317592, bx 0.836003, ax -128.677 m3.
      {"a flow of more than a day", 5.0f, 1.0f, 10.0f, 0.1f, 5.0f, 0.5f, 8.2313518f, 0.0631298f},
      // k 0.0735167 over 2 km2: bx 0.844072, ax -122.581 m3.
      {"a larger HRU", 20.0f, 2.0f, 5.0f, 0.2f, 4.0f, 0.25f, 4.1590696f, 0.1351772f},
      // 1 - a = 0.0080 <= 0.01: ax = 0, runoff bx q = 0.959875 x 10, peak (2 bx - 1) x 1.
      {"no threshold volume", 10.0f, 1.0f, 10.0f, 1.0f, 5.0f, 0.5f, 9.5987475f, 0.9197495f},
      // k 0.0735167 over a small volume: bx 0.654559, ax -13.578 m3.
      {"a small volume", 50.0f, 1.0f, 0.5f, 0.5f, 5.0f, 0.5f, 0.31370125f, 0.14098071f},
      // k = 400 x 2.6466 x 2.78 / 10 m3 is 1 or more: everything is lost.
      {"k of 1 or more", 400.0f, 0.01f, 1.0f, 0.001f, 5.0f, 0.5f, 0.0f, 0.0f},
      // k 0.367583, bx 3.8e-5: vt of about 1.9e5 m3 is above vo = 100 m3.
      {"a volume below the threshold", 50.0f, 1.0f, 0.1f, 0.1f, 5.0f, 2.0f, 0.0f, 0.0f},
      // bxx W L = 1.017 x 40 > 30: the channel takes everything.
      {"a long wide channel", 50.0f, 1.0f, 0.1f, 0.1f, 20.0f, 2.0f, 0.0f, 0.0f},
  };
  for (const TranCase& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = hru_state();
    s->ch_hyd_cond(1, 1) = c.conductivity_mm_h;
    s->ch_hyd_cond(2, 1) = 1000.0f;  // the main channel's, never read
    s->ch_width(1, 1) = c.width_m;
    s->ch_width(2, 1) = 1000.0f;
    s->hru_trib_ch_length(1) = c.length_km;
    s->hru_area_km2(1) = c.area_km2;
    s->runoff_to_channel = c.runoff_mm;
    s->peak_runoff_rate = c.peak_m3s;
    s->hru_shallow_aq(1) = 100.0f;
    tran(*s);
    EXPECT_NEAR(s->runoff_to_channel, c.expected_runoff_mm, 1e-4f * c.expected_runoff_mm + 1e-6f);
    EXPECT_NEAR(s->peak_runoff_rate, c.expected_peak_m3s, 1e-4f * c.expected_peak_m3s + 1e-6f);
    // Runoff in = runoff out + loss, and the loss recharges the shallow aquifer.
    EXPECT_FLOAT_EQ(s->runoff_to_channel + s->tloss_day, c.runoff_mm);
    EXPECT_GE(s->tloss_day, 0.0f);
    EXPECT_FLOAT_EQ(s->hru_shallow_aq(1), 100.0f + s->tloss_day);
  }
}

TEST(Tran, ChannelThatTakesNothing) {
  struct Case {
    const char* about;
    real conductivity_mm_h, runoff_mm, peak_m3s;
  };
  const Case cases[] = {
      {"no conductivity", 0.0f, 10.0f, 1.0f},
      {"a negative conductivity", -3.0f, 10.0f, 1.0f},
      // k = 1e-9 x 2.6466 x 24 / 1e7 m3 rounds 1 - k to 1: 1 - a = 0, below 1e-20, where
      // the equations have lost their precision; a bed this tight takes nothing.
      {"a nearly impermeable bed", 1e-9f, 100.0f, 0.05f},
      {"a tight bed and a large volume", 2e-8f, 500.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = hru_state();
    s->hru_area_km2(1) = 100.0f;
    s->ch_hyd_cond(1, 1) = c.conductivity_mm_h;
    s->ch_width(1, 1) = 5.0f;
    s->hru_trib_ch_length(1) = 3.0f;
    s->runoff_to_channel = c.runoff_mm;
    s->peak_runoff_rate = c.peak_m3s;
    s->hru_shallow_aq(1) = 40.0f;
    tran(*s);
    EXPECT_EQ(s->runoff_to_channel, c.runoff_mm);
    EXPECT_EQ(s->peak_runoff_rate, c.peak_m3s);
    EXPECT_EQ(s->tloss_day, 0.0f);
    EXPECT_EQ(s->hru_shallow_aq(1), 40.0f);
  }
}

// Just above the precision limit the bed takes a trace, not everything: k = 1e-7 leaves
// 1 - a one unit of single precision above 0, ax = 0, and the runoff loses 1 - bx of itself,
// bx = exp(-bxx W L) with bxx about 2.6e-7.
TEST(Tran, TightBedTakesATrace) {
  auto s = hru_state();
  s->ch_hyd_cond(1, 1) = 1.574e-5f;  // k = K x 2.6466 x 24 h / 1e4 m3 = 1e-7
  s->ch_width(1, 1) = 5.0f;
  s->hru_trib_ch_length(1) = 0.5f;
  s->runoff_to_channel = 10.0f;
  s->peak_runoff_rate = 0.05f;
  tran(*s);
  EXPECT_GT(s->tloss_day, 0.0f);
  EXPECT_LT(s->tloss_day, 1e-4f);
  EXPECT_FLOAT_EQ(s->runoff_to_channel + s->tloss_day, 10.0f);
  EXPECT_GT(s->peak_runoff_rate, 0.049f);
  EXPECT_FLOAT_EQ(s->hru_shallow_aq(1), s->tloss_day);
}

// --- eiusle -------------------------------------------------------------------------------

TEST(Eiusle, ErosionIndexFromItsOwnDrawOfStreamFour) {
  auto s = hru_state();
  s->precip_day = 110.0f;
  s->snowmelt_day = 6.0f;
  s->hru_runon(1) = 4.0f;  // P = 100 mm
  // Its own triangle, bounded by 1 - exp(-125 / P) = 0.713495, from column 8.
  integer seed = s->hru_rand_seed(8, 1);
  const real a = atri(kEvenHalfHour, 0.3f, 1.0f - std::exp(-1.25f), seed);
  auto seeds = seeds_of(*s);
  seeds[7] = seed;
  // EI = (12.1 + 8.9 (log10(-2 ln(1 - a) P) - 0.4343)) P (2 P a) / 1000.
  const double rr = -2.0 * std::log(1.0 - static_cast<double>(a)) * 100.0;
  const double expected = (12.1 + 8.9 * (std::log10(rr) - 0.4343)) * 100.0 * (200.0 * a) / 1000.0;
  eiusle(*s);
  EXPECT_NEAR(s->usle_ei_day, expected, 2e-6 * expected);
  EXPECT_EQ(seeds_of(*s), seeds);
}

TEST(Eiusle, LittleOrNoRain) {
  struct Case {
    const char* about;
    real precip, melt, runon;
    bool draws;
  };
  const Case cases[] = {
      {"no rain beyond snowmelt and run-on", 10.0f, 6.0f, 4.0f, false},
      {"rain of 0.0001 mm", 0.0001f, 0.0f, 0.0f, false},
      // 0.002 mm of rain: an index of the order of 1e-8, set to 0; the draw is taken.
      {"an index below 0.0001", 0.002f, 0.0f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = hru_state();
    s->precip_day = c.precip;
    s->snowmelt_day = c.melt;
    s->hru_runon(1) = c.runon;
    auto seeds = seeds_of(*s);
    if (c.draws) aunif(seeds[7]);
    eiusle(*s);
    EXPECT_EQ(s->usle_ei_day, 0.0f);
    EXPECT_EQ(seeds_of(*s), seeds);
  }
}

// --- ysed ---------------------------------------------------------------------------------

TEST(Ysed, MusleSedimentOfOneDay) {
  struct Case {
    const char* about;
    real residue_kg_ha, snow_mm, ei;
    real expected_factor, expected_sediment_t, expected_soil_loss;
  };
  // 10 mm of runoff at a peak of 2 m3/s from 0.5 km2: (10 x 2 x 1000 x 0.5)^0.56 = 173.780.
  // With K P LS = 0.25 and a plant of minimum C 0.2: bare of residue C = exp(-0.2231) =
  // 0.800035; with 1000 kg/ha C = exp((-0.2231 - ln 0.2) exp(-1.15) + ln 0.2) = 0.310220.
  const Case cases[] = {
      {"no residue", 0.0f, 0.0f, 0.0f, 0.2000087f, 34.757530f, 0.0f},
      {"residue", 1000.0f, 0.0f, 15.0f, 0.0775551f, 13.477531f, 0.1273744f},
      // Snow of 25.4 mm divides by e^3.
      {"snow cover", 1000.0f, 25.4f, 15.0f, 0.0775551f, 0.6710067f, 0.1273744f},
      // 100 mm divides by exp(300 / 25.4).
      {"100 mm of snow", 1000.0f, 100.0f, 15.0f, 0.0775551f, 0.00010003407f, 0.1273744f},
      {"deep snow", 1000.0f, 100.5f, 15.0f, 0.0775551f, 0.0f, 0.1273744f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = hru_state();
    s->sched_plant_code(1, 1, 1) = 1;
    s->crop_usle_c_ln(1) = std::log(0.2f);
    s->hru_surface_residue(1) = c.residue_kg_ha;
    s->hru_musle_kpls(1) = 0.25f;
    s->hru_area_km2(1) = 0.5f;
    s->hru_surq(1) = 10.0f;
    s->runoff_to_channel = 2.5f;  // the lagged runoff is not the one that erodes
    s->peak_runoff_rate = 2.0f;
    s->hru_snow_water(1) = c.snow_mm;
    s->usle_ei_day = c.ei;
    ysed(*s);
    EXPECT_NEAR(s->hru_usle_factor(1), c.expected_factor, 2e-6f);
    EXPECT_NEAR(s->hru_sed_yield(1), c.expected_sediment_t, 4e-6f * c.expected_sediment_t);
    EXPECT_NEAR(s->usle_soil_loss_day, c.expected_soil_loss, 2e-6f);
  }
}

TEST(Ysed, TheCurrentCropSlotsPlantAndBareSoil) {
  struct Case {
    const char* about;
    integer plant;
    real expected_c;
  };
  // With 1000 kg/ha of residue: plant 2's minimum C of 0.5 gives
  // exp((-0.2231 - ln 0.5) exp(-1.15) + ln 0.5) = 0.580240; a slot with no plant is bare
  // soil, C 0.8 (ln 0.8 = -0.2231) whatever the residue.
  const Case cases[] = {
      {"plant 2 in rotation year 2, slot 3", 2, 0.5802403f},
      {"no plant", 0, 0.8000348f},
      {"a plant beyond the database", 7, 0.8000348f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = testing::sized_state([](Dimensions& d) {
      d.max_rotation_years = 2;
      d.max_crops_per_year = 3;
      d.max_crop_db = 2;
    });
    s->current_hru = 1;
    s->hru_area_km2(1) = 1.0f;
    s->hru_rot_year(1) = 2;
    s->hru_crop_index(1) = 3;
    s->sched_plant_code(1, 1, 1) = 1;
    s->sched_plant_code(2, 3, 1) = c.plant;
    s->crop_usle_c_ln(1) = std::log(0.01f);
    s->crop_usle_c_ln(2) = std::log(0.5f);
    s->hru_surface_residue(1) = 1000.0f;
    s->hru_musle_kpls(1) = 1.0f;
    s->hru_surq(1) = 1.0f;
    s->peak_runoff_rate = 1.0f;
    ysed(*s);
    EXPECT_NEAR(s->hru_usle_factor(1), c.expected_c, 2e-6f);
    // (1 x 1 x 1000 x 1)^0.56 = 47.863 t at a factor of 1.
    EXPECT_NEAR(s->hru_sed_yield(1), 47.863009f * c.expected_c, 1e-4f);
  }
}

TEST(Ysed, TinyYieldWithoutSnowIsZero) {
  auto s = hru_state();
  s->sched_plant_code(1, 1, 1) = 1;
  s->crop_usle_c_ln(1) = std::log(0.2f);
  s->hru_musle_kpls(1) = 1e-9f;
  s->hru_surq(1) = 1e-3f;
  s->peak_runoff_rate = 1e-3f;
  s->hru_sed_yield(1) = 5.0f;
  ysed(*s);
  EXPECT_EQ(s->hru_sed_yield(1), 0.0f);
}

}  // namespace
}  // namespace vorn
