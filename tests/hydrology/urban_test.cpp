// Urban loads of an HRU: storm loads by regression on rain and impervious area; solids that
// build up between storms, wash off with runoff and are swept from the streets. Values are
// worked out by hand from the equations; the solids left always sit on the build-up curve at
// the build-up days the HRU keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "hydrology/hydrology.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// HRU 2 of two, in subbasin 2, urban land type 2; two rotation years with three sweeping
// slots each. HRU 1 and type 1 hold other values that must not be used.
std::unique_ptr<ModelState> urban_state(integer method) {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 2;
    d.max_subbasins = 2;
    d.max_urban_db = 2;
    d.max_rotation_years = 2;
    testing::operation_slots(d, 3);
  });
  s->current_hru = 2;
  for (integer j = 1; j <= 2; ++j) {
    s->hru_subbasin(j) = j;
    s->hru_urban_type(j) = j;
    s->hru_urban_method(j) = method;
    s->hru_rot_year(j) = 1;
    s->hru_sweep_seq(j) = 1;
    s->hru_sed_yield(j) = 2.0f;
    s->hru_sed_orgn(j) = 1.0f;
    s->hru_surq_no3(j) = 0.4f;
    s->hru_sed_orgp(j) = 0.3f;
    s->hru_surq_solp(j) = 0.1f;
    s->hru_sed_stable_minp(j) = 0.7f;
    s->hru_sed_active_minp(j) = 0.2f;
  }
  s->urb_imp_frac(1) = 0.9f;
  s->urb_dirt_max(1) = 50.0f;
  s->urb_dirt_half_days(1) = 7.0f;
  s->sub_precip_region(1) = 3;
  return s;
}

void expect_rel(double actual, double expected, double rel, const char* what) {
  EXPECT_NEAR(actual, expected, rel * std::fabs(expected) + 1e-12) << what;
}

// The HRU's loads of the day: sediment t, organic N, nitrate, organic P, soluble P kg/ha.
struct Loads {
  real sed, orgn, no3, orgp, solp;
};

void expect_loads(const ModelState& s, const Loads& l, double rel) {
  expect_rel(s.hru_sed_yield(2), l.sed, rel, "sediment");
  expect_rel(s.hru_sed_orgn(2), l.orgn, rel, "organic N");
  expect_rel(s.hru_surq_no3(2), l.no3, rel, "nitrate");
  expect_rel(s.hru_sed_orgp(2), l.orgp, rel, "organic P");
  expect_rel(s.hru_surq_solp(2), l.solp, rel, "soluble P");
  // Mineral P on sediment is not an urban load; HRU 1 is not the current HRU.
  EXPECT_EQ(s.hru_sed_stable_minp(2), 0.7f);
  EXPECT_EQ(s.hru_sed_active_minp(2), 0.2f);
  EXPECT_EQ(s.hru_sed_yield(1), 2.0f);
  EXPECT_EQ(s.hru_sed_orgn(1), 1.0f);
}

const Loads kUntouched = {2.0f, 1.0f, 0.4f, 0.3f, 0.1f};

// --- regression loads -----------------------------------------------------------------------

TEST(Regres, StormLoadOfEachConstituentAndPrecipitationClass) {
  // 3 km2 at 30 % impervious: a = 0.9 / 2.589 = 0.347625 square miles; 38.1 mm = 1.5 in;
  // y = b1 x 1.5^b2 x a^b3 x 31^b4 x b5 pounds, / 2.205 kg.
  struct Case {
    integer constituent, precip_class;
    double kg;
  };
  const Case cases[] = {
      {2, 1, 2155.09}, {2, 2, 1487.06}, {2, 3, 1143.20},  // suspended solids
      {3, 1, 26.9308}, {3, 2, 14.7064}, {3, 3, 6.76245},  // total nitrogen
      {4, 1, 4.95277}, {4, 2, 2.19504}, {4, 3, 2.84514},  // total phosphorus
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "constituent " << c.constituent << ", class " << c.precip_class);
    auto s = urban_state(1);
    s->hru_area_km2(2) = 3.0f;
    s->urb_imp_frac(2) = 0.3f;
    s->precip_day = 38.1f;
    s->sub_precip_region(2) = c.precip_class;
    expect_rel(regres(*s, c.constituent), c.kg, 2e-5, "load");
  }
}

TEST(Regres, OneInchOnAHalfImperviousSquareKilometre) {
  // Suspended solids, class 2: 812 x 1 x 0.193125^0.436 x 51^0.202 x 1.938
  // = 812 x 0.488231 x 2.212734 x 1.938 = 1700.06 lb = 771.002 kg.
  auto s = urban_state(1);
  s->hru_area_km2(2) = 1.0f;
  s->urb_imp_frac(2) = 0.5f;
  s->precip_day = 25.4f;
  s->sub_precip_region(2) = 2;
  expect_rel(regres(*s, 2), 771.002, 2e-5, "suspended solids");
}

TEST(UrbanRegression, StormLoadsReplaceTheImperviousShare) {
  // 1 km2 (100 ha), imp 0.5, 25.4 mm, class 2: ss 771.002, tn 8.18676, tp 1.27360 kg.
  auto s = urban_state(1);
  s->hru_area_km2(2) = 1.0f;
  s->hru_area_ha(2) = 100.0f;
  s->urb_imp_frac(2) = 0.5f;
  s->precip_day = 25.4f;
  s->hru_surq(2) = 5.0f;
  s->sub_precip_region(2) = 2;
  urban(*s);
  // sediment 0.771002 t x 0.5 + 0.5 x 2; organic N 8.18676 x 0.7 / 100 x 0.5 + 0.5 x 1; ...
  expect_loads(*s, {1.385501f, 0.5286537f, 0.2122801f, 0.1547760f, 0.0515920f}, 3e-5);
  EXPECT_EQ(s->hru_urb_buildup_days(2), 0.0f);  // method 1 keeps no state
}

TEST(UrbanRegression, NeedsMoreThanATenthOfAMillimetreOfRainAndOfRunoff) {
  struct Case {
    real precip, surq;
  };
  const Case cases[] = {{0.1f, 5.0f}, {25.4f, 0.1f}, {0.0f, 0.0f}, {0.05f, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.precip << " mm rain, " << c.surq << " mm runoff");
    auto s = urban_state(1);
    s->hru_area_km2(2) = 1.0f;
    s->hru_area_ha(2) = 100.0f;
    s->urb_imp_frac(2) = 0.5f;
    s->precip_day = c.precip;
    s->hru_surq(2) = c.surq;
    urban(*s);
    expect_loads(*s, kUntouched, 0.0);
  }
}

TEST(Urban, OtherMethodsChangeNothing) {
  for (integer method : {0, 3, -1}) {
    SCOPED_TRACE(method);
    auto s = urban_state(method);
    s->hru_area_km2(2) = 1.0f;
    s->hru_area_ha(2) = 100.0f;
    s->urb_imp_frac(2) = 0.5f;
    s->precip_day = 25.4f;
    s->hru_surq(2) = 5.0f;
    s->peak_runoff_rate = 2.0f;
    s->rain_halfhr_frac = 0.5f;
    s->hru_urb_buildup_days(2) = 3.0f;
    s->sched_sweep_day(1, 1, 2) = 10;
    s->day_of_year = 100;
    urban(*s);
    expect_loads(*s, kUntouched, 0.0);
    EXPECT_EQ(s->hru_urb_buildup_days(2), 3.0f);
    s->hru_surq(2) = 0.0f;  // a dry day builds nothing up and sweeps nothing either
    urban(*s);
    EXPECT_EQ(s->hru_urb_buildup_days(2), 3.0f);
    EXPECT_EQ(s->hru_sweep_seq(2), 1);
  }
}

// --- build-up and wash-off ------------------------------------------------------------------

// A storm on 3.6 km2 (360 ha), 40 % impervious, maximum 1000 kg per curb km reached half after
// 1 day, 0.2 curb km/ha, solids with 2000 mg/kg N (400 of it nitrate) and 500 mg/kg P. A peak
// of 2 m3/s is 2 mm/h; with a coefficient of 0.05 the wash-off rate is 0.1 per hour. A half-
// hour fraction of 1 - e^-1 gives -2 ln(1 - f) = 2 per hour, 4.605 / 2 = 2.3025 h of rain;
// with 2.6975 h to concentrate the storm lasts 5 h.
std::unique_ptr<ModelState> storm_state(real buildup_days) {
  auto s = urban_state(2);
  s->hru_area_km2(2) = 3.6f;
  s->hru_area_ha(2) = 360.0f;
  s->urb_imp_frac(2) = 0.4f;
  s->urb_dirt_max(2) = 1000.0f;
  s->urb_dirt_half_days(2) = 1.0f;
  s->urb_curb_density(2) = 0.2f;
  s->urb_tn_conc(2) = 2000.0f;
  s->urb_no3_conc(2) = 400.0f;
  s->urb_tp_conc(2) = 500.0f;
  s->urb_washoff_coef(2) = 0.05f;
  s->hru_tconc(2) = 2.6975f;
  s->rain_halfhr_frac = 1.0f - std::exp(-1.0f);
  s->peak_runoff_rate = 2.0f;
  s->hru_surq(2) = 8.0f;
  s->precip_day = 20.0f;
  s->hru_urb_buildup_days(2) = buildup_days;
  return s;
}

// The solids on the curb after `days` of build-up under storm_state's land type.
double solids_at(double days) { return 1000.0 * days / (1.0 + days); }

TEST(UrbanWashoff, WashOffFactorActsTwice) {
  // 3 days: 750 kg per curb km. w x D = 0.5: 750 e^-0.5 e^-0.5 = 275.9096 left, not 454.9.
  auto s = storm_state(3.0f);
  urban(*s);
  // 275.9096 / (1000 - 275.9096) days.
  expect_rel(s->hru_urb_buildup_days(2), 0.3810430, 2e-5, "build-up days");
  expect_rel(solids_at(s->hru_urb_buildup_days(2)), 275.9096, 2e-5, "solids left");
  // Washed off (750 - 275.9096) x 0.2 = 94.8181 kg/ha: N 0.189636, nitrate 0.0379272,
  // P 0.0474090 kg/ha; sediment 94.8181 x 0.001 x 360 x 0.4 + 0.6 x 2 t.
  expect_loads(*s, {14.85380f, 0.6606836f, 0.2551709f, 0.1942227f, 0.0647409f}, 5e-5);
}

TEST(UrbanWashoff, CapsOfTheStormDurationAndTheFirstFactor) {
  struct Case {
    const char* about;
    real dirt_max, tconc, halfhr_frac, peak;
    double left;  // solids left, kg per curb km
  };
  const Case cases[] = {
      // w x D = 6 x 5 = 30: 750000 e^-24 = 2.83135e-5, above 1e-6, then e^-30.
      {"w x D of 30", 1e6f, 2.6975f, 1.0f - std::exp(-1.0f), 120.0f, 2.649471e-18},
      // 750 e^-24 is below 1e-6 and becomes 0.
      {"first factor leaves less than 1e-6", 1000.0f, 2.6975f, 1.0f - std::exp(-1.0f), 120.0f, 0.0},
      // 2.3025 + 30 h is cut to 24 h: w x D = 2.4, 750 e^-4.8.
      {"duration above a day", 1000.0f, 30.0f, 1.0f - std::exp(-1.0f), 2.0f, 6.172310},
      // A half-hour fraction too small to change 1 - f: an endless storm, cut to 24 h.
      {"half-hour fraction of 1e-9", 1000.0f, 0.0f, 1e-9f, 2.0f, 6.172310},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = storm_state(3.0f);
    s->urb_dirt_max(2) = c.dirt_max;
    s->hru_tconc(2) = c.tconc;
    s->rain_halfhr_frac = c.halfhr_frac;
    s->peak_runoff_rate = c.peak;
    urban(*s);
    const double days = s->hru_urb_buildup_days(2);
    EXPECT_TRUE(std::isfinite(days));
    expect_rel(c.dirt_max * days / (1.0 + days), c.left, 5e-5, "solids left");
    // All but what is left was washed off: 0.2 curb km/ha x 0.001 x 360 ha x 0.4.
    const double washed = (0.75 * c.dirt_max - c.left) * 0.2;
    expect_rel(s->hru_sed_yield(2), washed * 0.001 * 360.0 * 0.4 + 1.2, 5e-5, "sediment");
  }
}

TEST(UrbanWashoff, NothingBuiltUpWashesNothingAndClearsTheImperviousShare) {
  auto s = storm_state(0.0f);
  urban(*s);
  EXPECT_EQ(s->hru_urb_buildup_days(2), 0.0f);
  // Every load keeps only its pervious 60 %.
  expect_loads(*s, {1.2f, 0.6f, 0.24f, 0.18f, 0.06f}, 1e-6);
}

TEST(UrbanWashoff, NoHalfHourPeakOrNoRateWashesNothing) {
  struct Case {
    const char* about;
    real halfhr_frac, peak, washoff_coef;
  };
  const Case cases[] = {
      {"half-hour fraction 0", 0.0f, 2.0f, 0.05f},
      {"half-hour fraction below 0", -0.1f, 2.0f, 0.05f},
      {"no peak", 0.5f, 0.0f, 0.05f},
      {"half-hour fraction and peak both 0", 0.0f, 0.0f, 0.05f},
      {"wash-off coefficient 0", 0.5f, 2.0f, 0.0f},
      {"negative wash-off coefficient", 0.5f, 2.0f, -0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = storm_state(3.0f);
    s->rain_halfhr_frac = c.halfhr_frac;
    s->peak_runoff_rate = c.peak;
    s->urb_washoff_coef(2) = c.washoff_coef;
    urban(*s);
    // The 750 kg per curb km stay; the build-up goes on from 3 days.
    EXPECT_EQ(s->hru_urb_buildup_days(2), 3.0f);
    expect_loads(*s, {1.2f, 0.6f, 0.24f, 0.18f, 0.06f}, 1e-6);
  }
}

TEST(UrbanWashoff, BuildUpResumesFromTheSolidsLeftByAStorm) {
  auto s = storm_state(3.0f);
  urban(*s);              // 275.9096 left, 0.381043 days
  s->hru_surq(2) = 0.1f;  // not more than 0.1 mm: dry
  for (int day = 1; day <= 3; ++day) urban(*s);
  expect_rel(s->hru_urb_buildup_days(2), 3.381043, 1e-5, "three dry days later");
  // 3.381043 days: 1000 x 3.381043 / 4.381043 = 771.74 kg per curb km.
  expect_rel(solids_at(s->hru_urb_buildup_days(2)), 771.7452, 2e-5, "solids");
}

TEST(UrbanWashoff, SolidsBeforeAStormAreWashedOffOrLeft) {
  // Over a range of storms the solids before it split into what washes off (the urban
  // sediment) and what the build-up days say is left.
  for (real peak : {0.1f, 0.5f, 2.0f, 10.0f, 40.0f}) {
    for (real days : {0.5f, 3.0f, 40.0f}) {
      SCOPED_TRACE(::testing::Message() << peak << " m3/s after " << days << " days");
      auto s = storm_state(days);
      s->peak_runoff_rate = peak;
      s->hru_sed_yield(2) = 0.0f;
      urban(*s);
      const double before = solids_at(days);
      const double left = solids_at(s->hru_urb_buildup_days(2));
      // t / (0.2 curb km/ha x 0.001 x 360 ha x 0.4) back to kg per curb km.
      const double washed = s->hru_sed_yield(2) / (0.2 * 0.001 * 360.0 * 0.4);
      EXPECT_NEAR(washed + left, before, 1e-4 * before);
      EXPECT_GE(left, 0.0);
      EXPECT_LE(left, before);
    }
  }
}

// --- street sweeping ----------------------------------------------------------------------

// Sweeping slots of rotation year `year` of HRU 2: (day, heat-unit trigger, efficiency,
// curb fraction).
void sweeping(ModelState& s, integer year, integer slot, integer day, real trigger, real eff,
              real curb) {
  s.sched_sweep_day(year, slot, 2) = day;
  s.sched_sweep_hu_frac(year, slot, 2) = trigger;
  s.sched_sweep_eff(year, slot, 2) = eff;
  s.sched_sweep_curb_frac(year, slot, 2) = curb;
}

TEST(Sweep, EightyPercentOnHalfTheCurbLeaves450Of750) {
  auto s = storm_state(3.0f);
  s->hru_rot_year(2) = 2;
  sweeping(*s, 2, 1, 100, 0.0f, 0.8f, 0.5f);
  sweeping(*s, 1, 1, 100, 0.0f, 0.1f, 1.0f);  // another year's slot: not this one
  sweep(*s);
  // 750 x (1 - 0.5 x 0.8) = 450; 450 / (1000 - 450) days.
  expect_rel(s->hru_urb_buildup_days(2), 450.0 / 550.0, 1e-6, "build-up days");
  EXPECT_EQ(s->hru_sweep_seq(2), 2);
  // The swept solids leave: no load.
  expect_loads(*s, kUntouched, 0.0);
}

TEST(Sweep, ADryDayBuildsUpBeforeTheSweep) {
  auto s = storm_state(2.0f);
  s->hru_surq(2) = 0.0f;
  s->day_of_year = 100;
  sweeping(*s, 1, 1, 100, 0.0f, 0.8f, 0.5f);
  urban(*s);
  // 2 + 1 days: 750, swept to 450.
  expect_rel(s->hru_urb_buildup_days(2), 450.0 / 550.0, 1e-6, "build-up days");
  EXPECT_EQ(s->hru_sweep_seq(2), 2);
  expect_loads(*s, kUntouched, 0.0);
}

TEST(Sweep, ClearsEverythingOrNothing) {
  struct Case {
    const char* about;
    real eff, curb;
    double days;
  };
  const Case cases[] = {
      {"all of the curb, fully", 1.0f, 1.0f, 0.0},
      {"no efficiency", 0.0f, 1.0f, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = storm_state(3.0f);
    sweeping(*s, 1, 1, 100, 0.0f, c.eff, c.curb);
    sweep(*s);
    expect_rel(s->hru_urb_buildup_days(2), c.days, 1e-6, "build-up days");
    EXPECT_EQ(s->hru_sweep_seq(2), 2);
  }
}

TEST(Sweep, SweepingSolidsOnASaturatedCurveRemovingNothingKeepsTheirDays) {
  // Half the maximum after 0.0001 days: after 40000 days the curve reads its maximum in
  // single precision. A sweep that removes nothing leaves it there.
  auto s = storm_state(40000.0f);
  s->urb_dirt_half_days(2) = 0.0001f;
  sweeping(*s, 1, 1, 100, 0.0f, 0.0f, 1.0f);
  sweep(*s);
  EXPECT_EQ(s->hru_urb_buildup_days(2), 40000.0f);
  // The same solids in a storm whose wash-off factor rounds to 1.
  s->peak_runoff_rate = 1e-9f;
  urban(*s);
  EXPECT_TRUE(std::isfinite(s->hru_urb_buildup_days(2)));
}

// Runs days first..last of HRU 2 with a storm on the days in `wet`; returns the day of
// year of each sweep (when the sweeping slot moved).
std::vector<integer> run_days(ModelState& s, integer first, integer last,
                              std::initializer_list<integer> wet) {
  std::vector<integer> swept;
  for (integer day = first; day <= last; ++day) {
    s.day_of_year = day;
    bool is_wet = false;
    for (integer w : wet) is_wet = is_wet || w == day;
    s.hru_surq(2) = is_wet ? 5.0f : 0.0f;
    const integer slot = s.hru_sweep_seq(2);
    urban(s);
    if (s.hru_sweep_seq(2) != slot) swept.push_back(day);
  }
  return swept;
}

TEST(Sweep, ADueSweepWaitsOverWetDaysAndOneSweepADay) {
  auto s = storm_state(0.0f);
  // No peak: the storms wash nothing off, so the solids follow the dry days alone.
  s->peak_runoff_rate = 0.0f;
  sweeping(*s, 1, 1, 120, 0.0f, 0.8f, 0.5f);
  sweeping(*s, 1, 2, 100, 0.0f, 0.5f, 1.0f);  // also past due from day 120 on
  const auto swept = run_days(*s, 118, 126, {120, 121, 122});
  // Day 123 sweeps slot 1 only; slot 2 waits for day 124; slot 3 is empty.
  EXPECT_EQ(swept, (std::vector<integer>{123, 124}));
  EXPECT_EQ(s->hru_sweep_seq(2), 3);
  // Dry days 118, 119 and 123: 3 days, 750, swept to 450 (450/550 days); day 124:
  // 1.818182 days = 645.16, half left: 322.58 (0.476190 days); 125, 126: 2.476190 days.
  expect_rel(s->hru_urb_buildup_days(2), 2.476190, 1e-5, "build-up days");
}

TEST(Sweep, HeatUnitTriggerOrDateWhicheverComesFirst) {
  struct Case {
    const char* about;
    integer date;
    real trigger;
    integer growing;
    real plant_hu, base_hu;
    bool swept_on_150;
  };
  const Case cases[] = {
      {"trigger passed before the date, no plant", 200, 0.5f, 0, 0.0f, 0.6f, true},
      {"trigger passed by the plant's fraction", 200, 0.5f, 1, 0.6f, 0.0f, true},
      {"a growing plant's fraction not yet passed", 200, 0.5f, 1, 0.4f, 0.6f, false},
      {"without a plant the base fraction counts", 200, 0.5f, 0, 0.6f, 0.4f, false},
      {"fraction equal to the trigger", 200, 0.5f, 0, 0.0f, 0.5f, false},
      {"date and no trigger waits for the date", 200, 0.0f, 0, 0.0f, 0.9f, false},
      {"trigger at 0.0001 counts as none", 200, 0.0001f, 0, 0.0f, 0.9f, false},
      {"date passed", 140, 0.0f, 0, 0.0f, 0.0f, true},
      {"date today", 150, 0.9f, 1, 0.0f, 0.0f, true},
      {"no date, trigger passed", 0, 0.3f, 0, 0.0f, 0.4f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = storm_state(2.0f);
    sweeping(*s, 1, 1, c.date, c.trigger, 0.8f, 0.5f);
    s->hru_plant_growing(2) = c.growing;
    s->hru_phu_frac(2) = c.plant_hu;
    s->hru_base_hu_frac(2) = c.base_hu;
    s->day_of_year = 150;
    s->hru_surq(2) = 0.0f;
    urban(*s);
    EXPECT_EQ(s->hru_sweep_seq(2), c.swept_on_150 ? 2 : 1);
    expect_rel(s->hru_urb_buildup_days(2), c.swept_on_150 ? 450.0 / 550.0 : 3.0, 1e-6,
               "build-up days");
  }
}

TEST(Sweep, NoSweepOnAWetDayEvenWhenDue) {
  auto s = storm_state(3.0f);
  sweeping(*s, 1, 1, 100, 0.2f, 0.8f, 0.5f);
  s->hru_base_hu_frac(2) = 0.9f;
  s->day_of_year = 150;
  urban(*s);  // the storm of storm_state
  EXPECT_EQ(s->hru_sweep_seq(2), 1);
  expect_rel(s->hru_urb_buildup_days(2), 0.3810430, 2e-5, "washed, not swept");
}

}  // namespace
}  // namespace vorn
