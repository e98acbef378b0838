// Nutrients attached to eroded sediment: the enrichment ratio of the day's sediment, the
// organic N and the organic and mineral P it carries out of the surface layer, each load taken
// from its pools so that what the pools lose is what leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "soilchem/soilchem.hpp"
#include "tests/soilchem/transport_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::expect_values;
using testing::transport::column;
using testing::transport::kHru;
using testing::transport::kSub;

// Ratio at 0.01 t of sediment per m3 of runoff: 0.78 x 0.01^-0.2468.
const double kRatioAtOneHundredth = 0.78 * std::pow(0.01, -0.2468);  // 2.4304943

TEST(Enrsb, RatioFallsWithTheSedimentConcentrationOfTheRunoff) {
  struct Case {
    const char* name;
    real sed_t, surq_mm;
    double sed_after, ratio;
  };
  // 100 ha: 1 mm of runoff is 1000 m3; 10 t in it are 0.01 t/m3.
  const std::vector<Case> cases = {
      {"0.01 t/m3", 10.0f, 1.0f, 10.0, kRatioAtOneHundredth},
      {"1 t/m3", 1000.0f, 1.0f, 1000.0, 0.78},
      {"0.002 t/m3, held at 3.5", 2.0f, 1.0f, 2.0, 3.5},
      {"below 1e-4 t no sediment", 0.00005f, 1.0f, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    // A mode of 0 or below is the HRU's own runoff.
    for (integer mode : {0, -1}) {
      SCOPED_TRACE(c.name + std::string(", mode ") + std::to_string(mode));
      auto s = column(2);
      s->hru_sed_yield(kHru) = c.sed_t;
      s->hru_surq(kHru) = c.surq_mm;
      enrsb(*s, mode);
      expect_values({{"hru_sed_yield", s->hru_sed_yield(kHru), c.sed_after},
                     {"sed_enrich_ratio", s->sed_enrich_ratio, c.ratio}});
    }
  }
}

TEST(Enrsb, SubbasinModeReadsTheSubbasinRunoff) {
  auto s = column(2);
  s->hru_sed_yield(kHru) = 10.0f;
  s->hru_surq(kHru) = 50.0f;  // not read in this mode
  s->bsn_area_ha = 400.0f;
  s->sub_area_frac(kSub) = 0.25f;
  s->sub_surq_gen(kSub) = 1.0f;  // 100 ha x 1 mm again: 0.01 t/m3
  enrsb(*s, kSub);
  expect_values({{"sed_enrich_ratio", s->sed_enrich_ratio, kRatioAtOneHundredth}});
}

// 10 t of sediment from 100 ha: 0.1 t/ha; the surface layer holds 0.13 kg/ha per g/t.
std::unique_ptr<ModelState> eroding_column() {
  auto s = column(2);
  s->hru_sed_yield(kHru) = 10.0f;
  s->sed_enrich_ratio = static_cast<real>(kRatioAtOneHundredth);
  s->sol_orgn_active(1, kHru) = 2.0f;
  s->sol_orgn_stable(1, kHru) = 98.0f;
  s->sol_orgn_fresh(1, kHru) = 5.0f;
  s->sol_orgp(1, kHru) = 10.0f;
  s->sol_orgp_fresh(1, kHru) = 2.0f;
  s->sol_minp_active(1, kHru) = 30.0f;
  s->sol_minp_stable(1, kHru) = 120.0f;
  return s;
}

double layer1_orgn(const ModelState& s) {
  return double{s.sol_orgn_active(1, kHru)} + s.sol_orgn_stable(1, kHru) +
         s.sol_orgn_fresh(1, kHru);
}

double layer1_p(const ModelState& s) {
  return double{s.sol_orgp(1, kHru)} + s.sol_orgp_fresh(1, kHru) + s.sol_minp_active(1, kHru) +
         s.sol_minp_stable(1, kHru);
}

TEST(Orgn, SedimentTakesOrganicNitrogenInProportionToThePools) {
  struct Case {
    const char* name;
    real file_ratio;
    double ratio;
  };
  const std::vector<Case> cases = {
      {"computed ratio", 0.0f, kRatioAtOneHundredth},
      {"ratio of the HRU file", 1.5f, 1.5},
      {"a file ratio of 0.001 is ignored", 0.001f, kRatioAtOneHundredth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = eroding_column();
    s->hru_er_orgn(kHru) = c.file_ratio;
    orgn(*s, 0);
    // 105 kg/ha in 0.13: 807.69 g/t, times the ratio, on 0.1 t/ha, / 1000.
    const double load = 105.0 / 0.13 * c.ratio * 0.1 * 0.001;
    const double kept = 1.0 - load / 105.0;
    expect_values({{"hru_sed_orgn", s->hru_sed_orgn(kHru), load},
                   {"active", s->sol_orgn_active(1, kHru), 2.0 * kept},
                   {"stable", s->sol_orgn_stable(1, kHru), 98.0 * kept},
                   {"fresh", s->sol_orgn_fresh(1, kHru), 5.0 * kept}});
    EXPECT_NEAR(105.0 - layer1_orgn(*s), s->hru_sed_orgn(kHru), 2e-5);
  }
}

// A load larger than the pools empties them and is cut to what they held; pools smaller than
// 1e-6 kg/ha give their load too, so no load leaves without its loss.
TEST(Orgn, LoadNeverExceedsThePools) {
  struct Case {
    const char* name;
    real active, stable, fresh;
  };
  const std::vector<Case> cases = {{"ordinary pools", 2.0f, 98.0f, 5.0f},
                                   {"trace pools", 1e-7f, 3e-7f, 1e-7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = eroding_column();
    s->sol_orgn_active(1, kHru) = c.active;
    s->sol_orgn_stable(1, kHru) = c.stable;
    s->sol_orgn_fresh(1, kHru) = c.fresh;
    // 500 t/ha of sediment at a ratio of 3.5: 500 x 3.5 / 0.13 x 0.001, 13.5 times the pools.
    s->hru_sed_yield(kHru) = 50000.0f;
    s->sed_enrich_ratio = 3.5f;
    const double start = layer1_orgn(*s);
    orgn(*s, 0);
    // The cut load is the difference of two values 13.5 times larger.
    EXPECT_NEAR(s->hru_sed_orgn(kHru), start, 1e-5 * start);
    EXPECT_EQ(layer1_orgn(*s), 0.0);
  }
}

TEST(Psed, SedimentTakesPhosphorusByThePoolSharesAndSumsTheSubbasinLayer) {
  auto s = eroding_column();
  s->hru_area_frac(kHru) = 0.25f;
  s->sub_orgp_layer1(kSub) = 1.0f;  // another HRU's share, kept
  const double start = layer1_p(*s);
  psed(*s, 0);
  // 162 kg/ha in 0.13: 1246.15 g/t x 2.4304943 on 0.1 t/ha / 1000 = 0.3028770 kg/ha, shared
  // 12 : 30 : 120 between organic, active and stable; the organic share 10 : 2.
  const double sed_p = 162.0 / 0.13 * kRatioAtOneHundredth * 0.1 * 0.001;
  const double org = sed_p * 12.0 / 162.0;
  const double act = sed_p * 30.0 / 162.0;
  const double sta = sed_p * 120.0 / 162.0;
  expect_values({{"hru_sed_orgp", s->hru_sed_orgp(kHru), org},
                 {"hru_sed_active_minp", s->hru_sed_active_minp(kHru), act},
                 {"hru_sed_stable_minp", s->hru_sed_stable_minp(kHru), sta},
                 {"sol_orgp", s->sol_orgp(1, kHru), 10.0 - org * 10.0 / 12.0},
                 {"sol_orgp_fresh", s->sol_orgp_fresh(1, kHru), 2.0 - org * 2.0 / 12.0},
                 {"sol_minp_active", s->sol_minp_active(1, kHru), 30.0 - act},
                 {"sol_minp_stable", s->sol_minp_stable(1, kHru), 120.0 - sta},
                 // The pools before the loss, times the HRU's 0.25 of the basin.
                 {"sub_orgp_layer1", s->sub_orgp_layer1(kSub), 1.0 + 12.0 * 0.25},
                 {"sub_minp_act_layer1", s->sub_minp_act_layer1(kSub), 30.0 * 0.25},
                 {"sub_minp_sta_layer1", s->sub_minp_sta_layer1(kSub), 120.0 * 0.25}});
  const double loads =
      s->hru_sed_orgp(kHru) + s->hru_sed_active_minp(kHru) + s->hru_sed_stable_minp(kHru);
  EXPECT_NEAR(start - layer1_p(*s), loads, 3e-5);
}

TEST(Psed, FilesRatioReplacesTheComputedOneAboveOneThousandth) {
  auto s = eroding_column();
  s->hru_er_orgp(kHru) = 2.0f;
  psed(*s, 0);
  const double sed_p = 162.0 / 0.13 * 2.0 * 0.1 * 0.001;
  expect_values({{"hru_sed_stable_minp", s->hru_sed_stable_minp(kHru), sed_p * 120.0 / 162.0}});
}

// Layer-1 P of 0.001 kg/ha or less gives no P loads, even with sediment leaving; the subbasin
// sums still take the pools.
TEST(Psed, NoLoadFromAnAlmostEmptyLayer) {
  struct Case {
    const char* name;
    real humus, active, stable;
  };
  const std::vector<Case> cases = {{"spread over the pools", 0.0004f, 0.0003f, 0.0003f},
                                   {"exactly 0.001 kg/ha", 0.001f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = eroding_column();
    s->sol_orgp(1, kHru) = c.humus;
    s->sol_orgp_fresh(1, kHru) = 0.0f;
    s->sol_minp_active(1, kHru) = c.active;
    s->sol_minp_stable(1, kHru) = c.stable;
    psed(*s, 0);
    expect_values({{"hru_sed_orgp", s->hru_sed_orgp(kHru), 0.0},
                   {"hru_sed_active_minp", s->hru_sed_active_minp(kHru), 0.0},
                   {"hru_sed_stable_minp", s->hru_sed_stable_minp(kHru), 0.0},
                   {"sol_orgp", s->sol_orgp(1, kHru), c.humus},
                   {"sub_orgp_layer1", s->sub_orgp_layer1(kSub), c.humus},
                   {"sub_minp_act_layer1", s->sub_minp_act_layer1(kSub), c.active}});
  }
}

// Loads larger than their pools empty them and are cut to what they held, the organic load
// too when the organic pools are 0.001 kg/ha or less (it is still taken from them).
TEST(Psed, LoadsNeverExceedThePools) {
  struct Case {
    const char* name;
    real humus, fresh;
  };
  const std::vector<Case> cases = {{"ordinary organic pools", 10.0f, 2.0f},
                                   {"trace organic pools", 0.0004f, 0.0002f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = eroding_column();
    s->sol_orgp(1, kHru) = c.humus;
    s->sol_orgp_fresh(1, kHru) = c.fresh;
    s->hru_sed_yield(kHru) = 50000.0f;  // 500 t/ha at 3.5: 13.5 times the layer
    s->sed_enrich_ratio = 3.5f;
    psed(*s, 0);
    // The cut load is the difference of two values some ten times larger: a few of their
    // rounding steps.
    const testing::ValueCheck within_cut{1e-5, 1.0};
    within_cut({{"hru_sed_orgp", s->hru_sed_orgp(kHru), double{c.humus} + c.fresh},
                {"hru_sed_active_minp", s->hru_sed_active_minp(kHru), 30.0},
                {"hru_sed_stable_minp", s->hru_sed_stable_minp(kHru), 120.0}});
    EXPECT_EQ(layer1_p(*s), 0.0);
  }
}

// The subbasin mode reads the subbasin's area-weighted surface layer and changes no pool.
TEST(SedimentNutrients, SubbasinModeUsesTheSubbasinLayerAndKeepsThePools) {
  auto s = eroding_column();
  s->bsn_area_ha = 400.0f;
  s->sub_area_frac(kSub) = 0.25f;  // 100 ha, as the HRU
  s->sub_bd_layer1(kSub) = 1.3f;
  s->sub_orgn_layer1(kSub) = 52.5f;  // half the HRU's
  s->sub_orgp_layer1(kSub) = 6.0f;
  s->sub_minp_act_layer1(kSub) = 15.0f;
  s->sub_minp_sta_layer1(kSub) = 60.0f;
  s->hru_er_orgn(kHru) = 3.0f;  // not read in this mode
  s->hru_er_orgp(kHru) = 3.0f;  // nor this one
  orgn(*s, kSub);
  psed(*s, kSub);
  const double sed_p = 81.0 / 0.13 * kRatioAtOneHundredth * 0.1 * 0.001;
  expect_values(
      {{"hru_sed_orgn", s->hru_sed_orgn(kHru), 52.5 / 0.13 * kRatioAtOneHundredth * 0.1 * 0.001},
       {"hru_sed_orgp", s->hru_sed_orgp(kHru), sed_p * 6.0 / 81.0},
       {"hru_sed_active_minp", s->hru_sed_active_minp(kHru), sed_p * 15.0 / 81.0},
       {"hru_sed_stable_minp", s->hru_sed_stable_minp(kHru), sed_p * 60.0 / 81.0},
       {"sol_orgn_stable", s->sol_orgn_stable(1, kHru), 98.0},
       {"sol_minp_stable", s->sol_minp_stable(1, kHru), 120.0},
       {"sub_orgp_layer1", s->sub_orgp_layer1(kSub), 6.0}});

  // A subbasin whose layer density was never formed carries nothing (no division by 0).
  s->sub_bd_layer1(kSub) = 0.0f;
  orgn(*s, kSub);
  psed(*s, kSub);
  expect_values({{"hru_sed_orgn", s->hru_sed_orgn(kHru), 0.0},
                 {"hru_sed_orgp", s->hru_sed_orgp(kHru), 0.0},
                 {"hru_sed_active_minp", s->hru_sed_active_minp(kHru), 0.0}});
}

}  // namespace
}  // namespace vorn
