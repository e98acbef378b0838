// The impoundment set-up: the settling factor, pond and wetland sizes from their defaults,
// the storage limits, unit conversions, surface-area laws, HRU shares, the nutrient masses
// that follow the storage, the basin sums, and that it derives once per reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/input/subhru_support.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;
using namespace testing::subhru;

// HRU j as the pond reader leaves it (sizes in 10^4 m3 and ha, concentrations in mg/l), with
// a top layer of 20 % clay and 40 % silt.
struct Pond {
  real drain = 1.0f, princ_area = 0.0f, princ_volume = 0.0f, emerg_area = 0.0f, emerg_volume = 0.0f,
       storage = 0.0f, sed_conc = 0.0f;
};
struct Wetland {
  real drain = 0.0f, normal_area = 0.0f, normal_volume = 0.0f, max_area = 0.0f, max_volume = 0.0f,
       storage = 0.0f;
};

void put_hru(ModelState& s, integer j, real sub_share, const Pond& p, const Wetland& w = {}) {
  s.hru_count = std::max(s.hru_count, j);
  s.hru_sub_area_frac(j) = sub_share;
  s.hru_area_frac(j) = 0.5f * sub_share;
  s.sol_clay(1, j) = 20.0f;
  s.hru_silt_top(j) = 40.0f;
  s.pnd_drain_frac(j) = p.drain;
  s.pnd_princ_area(j) = p.princ_area;
  s.pnd_princ_volume(j) = p.princ_volume;
  s.pnd_emerg_area(j) = p.emerg_area;
  s.pnd_emerg_volume(j) = p.emerg_volume;
  s.pnd_volume(j) = p.storage;
  s.pnd_sed_conc(j) = p.sed_conc;
  s.wet_drain_frac(j) = w.drain;
  s.wet_normal_area(j) = w.normal_area;
  s.wet_normal_volume(j) = w.normal_volume;
  s.wet_max_area(j) = w.max_area;
  s.wet_max_volume(j) = w.max_volume;
  s.wet_volume(j) = w.storage;
}

// Percent to fraction in place, median diameter exp(0.41 c + 2.71 s + 5.7 (1 - s - c)),
// settling factor exp(-0.184 d).
TEST(ImpndInitTest, SettlingFactorFromTopLayerTexture) {
  struct Case {
    real clay_pct, silt_pct, factor;
  };
  const Case cases[] = {
      {20.0f, 40.0f, 0.0031106f},  // d = 31.37 micrometres
      {0.0f, 100.0f, 0.062952f},   // d = e^2.71
      {0.0f, 0.0f, 1.3105e-24f},   // all sand: d = e^5.7
      // Nonsense texture: the diameter would overflow; nothing stays suspended.
      {-5000.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.clay_pct) + " % clay, " + std::to_string(c.silt_pct) + " % silt");
    auto s = subhru_state(1);
    put_hru(*s, 1, 1.0f, Pond{.drain = 0.0f});
    s->sol_clay(1, 1) = c.clay_pct;
    s->hru_silt_top(1) = c.silt_pct;
    s->sol_clay(2, 1) = 35.0f;
    std::feclearexcept(FE_ALL_EXCEPT);
    impnd_init(*s);
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
    EXPECT_FLOAT_EQ(s->sol_clay(1, 1), c.clay_pct / 100.0f);
    EXPECT_FLOAT_EQ(s->hru_silt_top(1), c.silt_pct / 100.0f);
    EXPECT_FLOAT_EQ(s->sol_clay(2, 1), 35.0f);  // only the top layer
    EXPECT_NEAR(s->hru_sed_settle_frac(1), c.factor, c.factor * 1e-4f + 1e-30f);
  }
}

struct PondCase {
  const char* name;
  real share;
  Pond in;
  // Expected after the set-up: m3 and ha of the HRU's share.
  real drain, princ_volume, emerg_volume, storage, princ_area, emerg_area, exponent, coefficient;
};

TEST(ImpndInitTest, PondSizesLimitsAndAreaLaw) {
  const PondCase cases[] = {
      // Emergency volume 1.11 x 5, areas 0.08 x 5 and 1.5 x that; storage 4 under the limit
      // 5.055; fitted exponent 3.9 capped at 0.9 through the principal point.
      {"principal volume only", 0.25f, Pond{.princ_volume = 5.0f, .storage = 4.0f}, 1.0f, 12500.0f,
       13875.0f, 10000.0f, 0.1f, 0.15f, 0.9f, 2.3604075e-05f},
      // Storage limited to 5 + 0.1 x (4 - 5) = 4.9; no rise in volume: 0.9 through the
      // principal point.
      {"emergency below principal", 1.0f,
       Pond{.princ_volume = 5.0f, .emerg_volume = 4.0f, .storage = 5.0f}, 1.0f, 50000.0f, 40000.0f,
       49000.0f, 0.4f, 0.6f, 0.9f, 2.3604075e-05f},
      // Fitted exponent log 1.5 / log 2 = 0.585, through the emergency point.
      {"fitted exponent", 1.0f,
       Pond{.princ_area = 1.0f,
            .princ_volume = 2.0f,
            .emerg_area = 1.5f,
            .emerg_volume = 4.0f,
            .storage = 1.0f},
       1.0f, 20000.0f, 40000.0f, 10000.0f, 1.0f, 1.5f, 0.5849625f, 0.0030483f},
      {"equal areas", 1.0f,
       Pond{.princ_area = 2.0f, .princ_volume = 2.0f, .emerg_area = 2.0f, .emerg_volume = 4.0f},
       1.0f, 20000.0f, 40000.0f, 0.0f, 2.0f, 2.0f, 0.9f, 2.0f / std::pow(20000.0f, 0.9f)},
      // The principal volume defaults to 0.9 x 10 = 9, and the reader's limit to it, which it
      // could not apply while the volume was not given, applies now: 9.5 becomes 9.
      {"principal volume not given", 0.5f, Pond{.emerg_volume = 10.0f, .storage = 9.5f}, 1.0f,
       45000.0f, 50000.0f, 45000.0f, 0.36f, 0.54f, 0.9f, 2.5033077e-05f},
      // No spillway volume: the pond is off; sizes still take the HRU's share, storage none.
      {"no volumes", 0.25f,
       Pond{.drain = 0.5f, .princ_area = 2.0f, .emerg_area = 3.0f, .storage = 3.0f}, 0.0f, 0.0f,
       0.0f, 0.0f, 0.5f, 0.75f, 0.0f, 0.0f},
      // Nothing drains into it: storage 0, everything else as read.
      {"drain fraction 0", 0.25f,
       Pond{.drain = 0.0f, .princ_area = 2.0f, .princ_volume = 5.0f, .storage = 4.0f}, 0.0f, 5.0f,
       0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const PondCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = subhru_state(1);
    put_hru(*s, 1, c.share, c.in);
    impnd_init(*s);
    const auto near = [](real expected) { return std::fabs(expected) * 1e-5f + 1e-7f; };
    EXPECT_EQ(s->pnd_drain_frac(1), c.drain);
    EXPECT_NEAR(s->pnd_princ_volume(1), c.princ_volume, near(c.princ_volume));
    EXPECT_NEAR(s->pnd_emerg_volume(1), c.emerg_volume, near(c.emerg_volume));
    EXPECT_NEAR(s->pnd_volume(1), c.storage, near(c.storage));
    EXPECT_NEAR(s->pnd_princ_area(1), c.princ_area, near(c.princ_area));
    EXPECT_NEAR(s->pnd_emerg_area(1), c.emerg_area, near(c.emerg_area));
    EXPECT_NEAR(s->pnd_area_exp(1), c.exponent, near(c.exponent));
    EXPECT_NEAR(s->pnd_area_coef(1), c.coefficient, near(c.coefficient));
  }
}

struct WetlandCase {
  const char* name;
  Wetland in;
  real drain, normal_volume, max_volume, storage, exponent, coefficient;
};

TEST(ImpndInitTest, WetlandSizesStorageAndAreaLaw) {
  const WetlandCase cases[] = {
      // Storage not given: the normal volume; exponent 0.585 through the maximum point.
      {"storage from the normal level",
       Wetland{.drain = 0.3f,
               .normal_area = 1.0f,
               .normal_volume = 2.0f,
               .max_area = 1.5f,
               .max_volume = 4.0f},
       0.3f, 20000.0f, 40000.0f, 20000.0f, 0.5849625f, 0.0030483f},
      // Exponent log 10 / log 2 capped at 0.9, and still through the maximum point.
      {"capped exponent",
       Wetland{.drain = 0.3f,
               .normal_area = 0.1f,
               .normal_volume = 2.0f,
               .max_area = 1.0f,
               .max_volume = 4.0f,
               .storage = 1.0f},
       0.3f, 20000.0f, 40000.0f, 10000.0f, 0.9f, 7.2134995e-05f},
      // Normal volume 0.9 x 4 = 3.6; the reader's limit applies now: 3.8 > 3.6 gives 3.42.
      {"normal volume not given", Wetland{.drain = 0.4f, .max_volume = 4.0f, .storage = 3.8f}, 0.4f,
       36000.0f, 40000.0f, 34200.0f, 0.9f, 3.1162318e-05f},
      // Equal volumes: no rise; 0.9 through the normal point, 0.08 x 2 ha at 20000 m3.
      {"no rise",
       Wetland{.drain = 0.4f, .normal_volume = 2.0f, .max_volume = 2.0f, .storage = 1.0f}, 0.4f,
       20000.0f, 20000.0f, 10000.0f, 0.9f, 0.16f * 1.3460866e-04f},
      {"no volumes", Wetland{.drain = 0.4f, .normal_area = 2.0f, .storage = 3.0f}, 0.0f, 0.0f, 0.0f,
       0.0f, 0.0f, 0.0f},
      {"drain fraction 0", Wetland{.drain = 0.0f, .normal_volume = 2.0f, .storage = 1.0f}, 0.0f,
       2.0f, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const WetlandCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = subhru_state(1);
    put_hru(*s, 1, 1.0f, Pond{.drain = 0.0f}, c.in);
    impnd_init(*s);
    const auto near = [](real expected) { return std::fabs(expected) * 1e-5f + 1e-7f; };
    EXPECT_EQ(s->wet_drain_frac(1), c.drain);
    EXPECT_NEAR(s->wet_normal_volume(1), c.normal_volume, near(c.normal_volume));
    EXPECT_NEAR(s->wet_max_volume(1), c.max_volume, near(c.max_volume));
    EXPECT_NEAR(s->wet_volume(1), c.storage, near(c.storage));
    EXPECT_NEAR(s->wet_area_exp(1), c.exponent, near(c.exponent));
    EXPECT_NEAR(s->wet_area_coef(1), c.coefficient, near(c.coefficient));
  }
}

// The pond and wetland file read by its reader, then the set-up: sizes not given in the
// file, an HRU half of the subbasin. The reader keeps the concentrations; the set-up makes
// masses of the storage it settles on and the HRU's share: 2 mg/l of nitrate in the pond's
// 45000 m3 is 90 kg, 1 mg/l in the wetland's 17100 m3 is 17.1 kg.
TEST(ImpndInitTest, ReadFileThenSetUpKeepsConcentrations) {
  TempBasinDir dir;
  const auto fixture =
      std::filesystem::path(VORN_SOURCE_DIR) / "tests" / "fixtures" / "hydro_setup" / "unsized.pnd";
  std::filesystem::copy_file(fixture, "unsized.pnd");
  auto s = subhru_state(2);
  open_input_std(*s);
  s->hru_count = 0;
  s->sub_first_hru(1) = 1;
  s->sub_hru_count(1) = 2;
  s->sim_day = 1;
  s->units.open_read(104, "unsized.pnd");
  readpnd(*s);
  EXPECT_FLOAT_EQ(s->pnd_volume(1), 9.5f);  // the reader could not limit it
  EXPECT_FLOAT_EQ(s->pnd_no3_surq(1), 2.0f);  // mg/l until the set-up
  s->hru_count = 2;
  for (integer j : {1, 2}) {
    s->hru_sub_area_frac(j) = 0.5f;
    s->hru_area_frac(j) = 0.25f;
  }
  s->bsn_area_ha = 1000.0f;
  impnd_init(*s);

  for (integer j : {1, 2}) {
    SCOPED_TRACE("HRU " + std::to_string(j));
    EXPECT_FLOAT_EQ(s->pnd_volume(j), 45000.0f);
    EXPECT_NEAR(s->pnd_no3_surq(j), 90.0f, 1e-4f);
    EXPECT_EQ(s->pnd_orgp(j), 0.0f);
    EXPECT_NEAR(s->pnd_sed_conc(j), 40e-6f, 1e-11f);
    EXPECT_NEAR(s->wet_volume(j), 17100.0f, 1e-2f);
    EXPECT_NEAR(s->wet_no3_surq(j), 17.1f, 1e-4f);
    EXPECT_NEAR(s->wet_sed_conc(j), 30e-6f, 1e-11f);
  }
  // Two HRUs of 45000 m3 at 40e-6 t/m3; a quarter of the watershed each, half of it draining.
  EXPECT_NEAR(s->bsn_pnd_vol_init, 90000.0f, 1e-2f);
  EXPECT_NEAR(s->bsn_pnd_sed_init, 3.6f, 1e-5f);
  EXPECT_NEAR(s->bsn_pnd_frac, 0.25f, 1e-7f);
  EXPECT_NEAR(s->bsn_pnd_area_ha, 250.0f, 1e-4f);
}

// A spillway or water-level size, or the wetland's initial storage, read as less than 0 is
// not given: the reader keeps it and the set-up gives it the default a 0 takes. unsized.pnd
// (pond: emergency volume 10, storage 9.5; wetland: maximum volume 4, storage 3.8; half of the
// subbasin in each HRU), sizes in 10^4 m3 and ha before the share:
// - principal volume and areas negative: principal 0.9 x 10 = 9, storage min(9.5, 9) = 9,
//   areas 0.08 x 9 = 0.72 and 1.5 x 0.72 = 1.08;
// - principal volume 5 and emergency -1: emergency 1.11 x 5 = 5.55, storage capped by the
//   reader to 5 (below 5 + 0.1 x 0.55);
// - normal volume and areas negative: normal 0.9 x 4 = 3.6, storage 3.8 -> 0.95 x 3.6 = 3.42,
//   areas 0.08 x 3.6 = 0.288 and 1.5 x 0.288 = 0.432;
// - and a storage of -1: the normal level 3.6;
// - maximum volume -4 with normal 3: maximum 1.11 x 3 = 3.33, storage 3.8 -> 0.95 x 3 = 2.85.
TEST(ImpndInitTest, SizesReadBelowZeroTakeTheDefaultsOfZero) {
  struct Case {
    std::vector<std::pair<int, std::string>> edits;
    float princ_volume, emerg_volume, princ_area, emerg_area, pond_storage;
    float normal_volume, max_volume, normal_area, max_area, wet_storage;
  };
  const std::vector<Case> cases = {
      {{{4, "-1"}, {5, "-3"}, {6, "-2"}, {30, "-1"}, {31, "-0.5"}, {32, "-7"}},
       9, 10, 0.72f, 1.08f, 9, 3.6f, 4, 0.288f, 0.432f, 3.42f},
      {{{5, "5"}, {7, "-1"}, {34, "-1"}}, 5, 5.55f, 0.4f, 0.6f, 5, 3.6f, 4, 0.288f, 0.432f, 3.6f},
      {{{31, "3"}, {33, "-4"}}, 9, 10, 0.72f, 1.08f, 9, 3, 3.33f, 0.24f, 0.36f, 2.85f},
  };
  const auto fixture =
      std::filesystem::path(VORN_SOURCE_DIR) / "tests" / "fixtures" / "hydro_setup" / "unsized.pnd";
  for (const Case& c : cases) {
    SCOPED_TRACE("first edit: line " + std::to_string(c.edits.front().first));
    TempBasinDir dir;
    std::filesystem::copy_file(fixture, "unsized.pnd");
    for (const auto& [line, text] : c.edits) edit_line("unsized.pnd", line, "  " + text);
    auto s = subhru_state(2);
    open_input_std(*s);
    s->hru_count = 0;
    s->sub_first_hru(1) = 1;
    s->sub_hru_count(1) = 2;
    s->sim_day = 1;
    s->units.open_read(104, "unsized.pnd");
    readpnd(*s);
    s->hru_count = 2;
    for (integer j : {1, 2}) {
      s->hru_sub_area_frac(j) = 0.5f;
      s->hru_area_frac(j) = 0.25f;
    }
    s->bsn_area_ha = 1000.0f;
    impnd_init(*s);
    // Volumes to m3 (x 1e4), then the HRU's half of every size.
    EXPECT_FLOAT_EQ(s->pnd_drain_frac(1), 0.5f);
    EXPECT_FLOAT_EQ(s->pnd_princ_volume(1), c.princ_volume * 0.5e4f);
    EXPECT_FLOAT_EQ(s->pnd_emerg_volume(1), c.emerg_volume * 0.5e4f);
    EXPECT_FLOAT_EQ(s->pnd_princ_area(1), c.princ_area * 0.5f);
    EXPECT_FLOAT_EQ(s->pnd_emerg_area(1), c.emerg_area * 0.5f);
    EXPECT_FLOAT_EQ(s->pnd_volume(1), c.pond_storage * 0.5e4f);
    EXPECT_FLOAT_EQ(s->wet_drain_frac(1), 0.4f);
    EXPECT_FLOAT_EQ(s->wet_normal_volume(1), c.normal_volume * 0.5e4f);
    EXPECT_FLOAT_EQ(s->wet_max_volume(1), c.max_volume * 0.5e4f);
    EXPECT_FLOAT_EQ(s->wet_normal_area(1), c.normal_area * 0.5f);
    EXPECT_FLOAT_EQ(s->wet_max_area(1), c.max_area * 0.5f);
    EXPECT_FLOAT_EQ(s->wet_volume(1), c.wet_storage * 0.5e4f);
    EXPECT_TRUE(std::isfinite(s->pnd_area_exp(1)) && std::isfinite(s->wet_area_coef(1)));
  }
}

// Masses are made of the storage the set-up settles on: the concentration x storage x the
// HRU's share; storage that goes (pond off, nothing draining) takes its nutrients with it; a
// wetland storage that was 0 and starts at the normal level holds the concentrations read.
TEST(ImpndInitTest, NutrientMassesFollowTheStorage) {
  auto s = subhru_state(3);
  put_hru(*s, 1, 0.25f, Pond{.princ_volume = 5.0f, .storage = 4.0f},
          Wetland{.drain = 0.3f, .normal_volume = 2.0f, .max_volume = 4.0f});
  put_hru(*s, 2, 0.5f, Pond{.drain = 0.5f, .storage = 3.0f},
          Wetland{.drain = 0.0f, .normal_volume = 2.0f, .storage = 1.0f});
  put_hru(*s, 3, 0.5f, Pond{.drain = 0.0f, .princ_volume = 5.0f, .storage = 4.0f});
  for (integer j : {1, 2, 3}) {
    s->pnd_no3_surq(j) = 2.0f;  // mg/l, as the reader keeps them
    s->pnd_orgn(j) = 1.0f;
    s->wet_no3_surq(j) = 1.0f;
    s->wet_orgp(j) = 0.5f;
  }
  impnd_init(*s);
  EXPECT_FLOAT_EQ(s->pnd_no3_surq(1), 20.0f);  // 2 mg/l x 4 x 10^4 m3 = 80 kg, x 0.25
  EXPECT_FLOAT_EQ(s->pnd_orgn(1), 10.0f);
  // 1 mg/l in the normal volume of 2 x 10^4 m3 = 20 kg, x 0.25; 0.5 mg/l of organic P.
  EXPECT_FLOAT_EQ(s->wet_volume(1), 20000.0f * 0.25f);
  EXPECT_FLOAT_EQ(s->wet_no3_surq(1), 5.0f);
  EXPECT_FLOAT_EQ(s->wet_orgp(1), 2.5f);
  EXPECT_EQ(s->pnd_no3_surq(2), 0.0f);
  EXPECT_EQ(s->wet_no3_surq(2), 0.0f);
  EXPECT_EQ(s->pnd_no3_surq(3), 0.0f);
  EXPECT_EQ(s->pnd_orgn(3), 0.0f);
}

TEST(ImpndInitTest, BasinSums) {
  auto s = subhru_state(3);
  put_hru(*s, 1, 0.6f,
          Pond{.drain = 0.5f, .princ_volume = 2.0f, .storage = 1.0f, .sed_conc = 100.0f});
  put_hru(*s, 2, 0.4f,
          Pond{.drain = 1.0f, .princ_volume = 1.0f, .storage = 0.5f, .sed_conc = 50.0f});
  put_hru(*s, 3, 1.0f, Pond{.drain = 0.5f, .storage = 0.5f});  // off: adds nothing
  s->bsn_area_ha = 1000.0f;
  s->reservoir_count_real = 2.0f;
  impnd_init(*s);
  // 0.3 x 0.5 + 0.2 x 1.0 of the watershed drains into ponds.
  EXPECT_NEAR(s->bsn_pnd_frac, 0.35f, 1e-6f);
  EXPECT_NEAR(s->bsn_pnd_area_ha, 350.0f, 1e-3f);
  EXPECT_FLOAT_EQ(s->bsn_res_check_area, 2000.0f);
  // 6000 + 2000 m3; 6000 x 1e-4 + 2000 x 5e-5 t.
  EXPECT_NEAR(s->bsn_pnd_vol_init, 8000.0f, 1e-2f);
  EXPECT_NEAR(s->bsn_pnd_sed_init, 0.7f, 1e-6f);
}

TEST(ImpndInitTest, RejectsWhatItCannotUse) {
  {
    auto s = subhru_state(1);
    put_hru(*s, 1, 1.0f, Pond{.princ_volume = 1e35f});
    EXPECT_THROW(impnd_init(*s), FatalError);  // 10^39 m3
  }
  {
    auto s = subhru_state(1);
    put_hru(*s, 1, 1.0f, Pond{});
    s->hru_count = 4;
    EXPECT_THROW(impnd_init(*s), FatalError);
  }
  {
    auto s = subhru_state(1);
    put_hru(*s, 1, 1.5f, Pond{});
    EXPECT_THROW(impnd_init(*s), FatalError);
  }
}

}  // namespace
}  // namespace vorn
