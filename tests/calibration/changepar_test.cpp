// The changeable-parameter table: the change of one value within its code's bounds, the
// basin-wide codes, the per-unit codes with what is derived from them at once, the unit
// lists and the all-units mode, and the check of the layer depths a change moved.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "calibration/calibration.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;

TEST(Chngp, MethodsThenTheBoundsUpperFirst) {
  struct Case {
    const char* what;
    float value;
    double change;
    integer method;
    ChangeBounds bounds;
    float expected;
    bool moved;
  };
  const Case cases[] = {
      {"1 replaces", 0.3f, 0.5, 1, {0.001, 1.0}, 0.5f, false},
      {"2 adds, up to the upper bound", 1.0f, 10.0, 2, {0.0, 5.0}, 5.0f, true},
      {"1 with 0, up to the lower bound", 12.0f, 0.0, 1, {10.0, 17.0}, 10.0f, true},
      {"3 -50 halves", 0.8f, -50.0, 3, {0.001, 1.0}, 0.4f, false},
      {"3 -100 gives 0, hence the lower bound", 0.8f, -100.0, 3, {0.001, 1.0}, 0.001f, true},
      {"3 +10 % of 92 is 101.2, above the upper bound", 92.0f, 10.0, 3, {30.0, 98.0}, 98.0f, true},
      {"3 +0 % still clamps", 120.0f, 0.0, 3, {30.0, 98.0}, 98.0f, true},
      {"0 leaves a value inside", 0.3f, 7.0, 0, {0.001, 1.0}, 0.3f, false},
      {"0 moves one above to the upper bound", 2.0f, 7.0, 0, {0.001, 1.0}, 1.0f, true},
      {"4 moves one below to the lower bound", -1.0f, 7.0, 4, {0.001, 1.0}, 0.001f, true},
      {"a change beyond single precision ends at the bound",
       3.0f,
       1e300,
       2,
       {0.0, 5.0},
       5.0f,
       true},
  };
  for (const Case& c : cases) {
    const testing::TrappedFlags flags;
    float x = c.value;
    EXPECT_EQ(chngp(x, c.change, c.method, c.bounds), c.moved) << c.what;
    EXPECT_FLOAT_EQ(x, c.expected) << c.what;
    EXPECT_STREQ(flags.raised(), "") << c.what;
  }
}

// Three HRUs of three layers (HRU 3 of two), three subbasins but two reaches, two crops and
// two pesticides, and room for four layers.
class ChangeparTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_ = testing::sized_state([](Dimensions& d) {
      d.max_hrus = 3;
      d.max_subbasins = 3;
      d.max_reaches = 2;
      d.max_crop_db = 2;
      d.max_pesticide_db = 2;
      d.max_soil_layers = 4;
    });
    ModelState& s = *s_;
    const float depth[3] = {10.0f, 300.0f, 800.0f};
    for (integer h = 1; h <= 3; ++h) {
      s.hru_layer_count(h) = h == 3 ? 2 : 3;
      for (integer k = 1; k <= 3; ++k) {
        s.sol_depth(k, h) = depth[k - 1];
        s.sol_ksat(k, h) = 5.0f * static_cast<float>(k);
        s.sol_awc(k, h) = 0.1f;
      }
      s.hru_slope(h) = 0.05f;
      s.hru_slope_length(h) = 50.0f;
      s.hru_revap_coef(h) = 0.1f;
    }
  }

  // Applies one parameter with change value v.
  void apply(integer code, integer method, double v, integer count = 0,
             std::vector<integer> units = {}) {
    ParameterEntry e;
    e.code = code;
    e.method = method;
    e.unit_count = count;
    e.units = std::move(units);
    e.name = "P";
    e.file = "changepar.dat";
    e.line = 5;
    entries_.push_back(e);
    const double set[] = {v};
    changepar(*s_, set, std::span<const ParameterEntry>(&entries_.back(), 1));
  }

  std::unique_ptr<ModelState> s_;
  std::vector<ParameterEntry> entries_;
};

TEST_F(ChangeparTest, BasinCodes) {
  struct Case {
    integer code;
    real ModelState::*value;
    float before;
    integer method;
    double change;
    float after;
  };
  const Case cases[] = {
      {36, &ModelState::bsn_snowfall_temp, 1.0f, 2, 10.0, 5.0f},         // upper bound
      {42, &ModelState::bsn_p_perc_coef, 12.0f, 1, 0.0, 10.0f},          // lower bound
      {33, &ModelState::bsn_surlag, 4.0f, 3, -50.0, 2.0f},               // halved
      {38, &ModelState::bsn_snowpack_temp_lag, 0.5f, 3, -100.0, 0.01f},  // 0, then 0.01
      {43, &ModelState::bsn_p_partition_coef, 175.0f, 0, 9.0, 175.0f},   // inside: kept
      {43, &ModelState::bsn_p_partition_coef, 250.0f, 0, 9.0, 200.0f},   // outside: nearer bound
      {1, &ModelState::wq_chla_algae_ratio, 0.5f, 2, 0.25, 0.75f},
      {17, &ModelState::wq_nh4_preference, 0.5f, 1, 0.9, 0.9f},
      {10, &ModelState::wq_par_fraction, 0.5f, 1, 0.45, 0.45f},
      {31, &ModelState::bsn_sed_transport_exp, 1.2f, 3, 50.0, 1.5f},
  };
  for (const Case& c : cases) {
    (*s_).*c.value = c.before;
    apply(c.code, c.method, c.change);
    EXPECT_FLOAT_EQ((*s_).*c.value, c.after) << "code " << c.code;
  }
  // A per-unit code without units, a code of no row and a negative count change nothing.
  apply(23, 1, 0.3, 0);
  apply(1, 1, 0.5, -1);
  for (integer h = 1; h <= 3; ++h) {
    EXPECT_FLOAT_EQ(s_->hru_slope(h), 0.05f);
    EXPECT_FLOAT_EQ(s_->hru_gw_alpha(h), 0.0f);
  }
}

// The snow-cover curve through (0.6, 0.5) and (0.95, 0.95):
// c2 = (ln(0.6 / 0.5 - 0.6) - ln(0.95 / 0.95 - 0.95)) / (0.95 - 0.6) = 7.0997333,
// c1 = ln 0.6 + 0.6 c2 = 3.7490143. At a half-cover point of 0.95 no curve passes through
// both: the curve through (0.95, 0.5) alone, c1 = ln(0.95 / 0.5 - 0.95), c2 = 0, with a warning.
TEST_F(ChangeparTest, SnowCoverHalfPointRefitsTheCurve) {
  TempBasinDir dir;
  testing::open_input_std(*s_);
  apply(40, 1, 0.6);
  testing::ValueCheck{1e-5,
                      1.0}({{"bsn_snow_cover_50", s_->bsn_snow_cover_50, 0.6},
                            {"bsn_snow_cover_shape1", s_->bsn_snow_cover_shape1, 3.749014347},
                            {"bsn_snow_cover_shape2", s_->bsn_snow_cover_shape2, 7.099733285}});
  EXPECT_TRUE(testing::input_std_lines(*s_).empty());

  apply(40, 2, 0.5);  // 1.1, kept at 1.0
  EXPECT_FLOAT_EQ(s_->bsn_snow_cover_50, 1.0f);
  apply(40, 1, 0.95);
  testing::expect_values({{"shape1", s_->bsn_snow_cover_shape1, std::log(0.95 / 0.5 - 0.95)},
                          {"shape2", s_->bsn_snow_cover_shape2, 0.0}});
  const std::string text = testing::input_std_text(*s_);
  EXPECT_NE(text.find("changepar.dat line 5: snow-cover curve of bsn_snow_cover_50 = 0.95: no "
                      "S-curve"),
            std::string::npos)
      << text;
}

TEST_F(ChangeparTest, HruCodesAndWhatTheyDerive) {
  ModelState& s = *s_;
  s.hru_cn2(1) = 92.0f;
  apply(1, 1, 0.5, 1, {2});
  apply(2, 1, 10.0, 1, {2});
  apply(10, 3, 10.0, 1, {1});
  apply(23, 1, 1.0, 1, {1});   // slope 0.6 (upper bound) on the HRU's 50 m
  apply(24, 2, 25.0, 1, {2});  // 75 m on the HRU's own slope 0.05
  testing::expect_values({
      {"hru_gw_alpha", s.hru_gw_alpha(2), 0.5},
      {"hru_gw_alpha_exp = exp(-0.5)", s.hru_gw_alpha_exp(2), std::exp(-0.5)},
      {"hru_gw_delay", s.hru_gw_delay(2), 10.0},
      {"hru_gw_delay_exp = exp(-1 / (10 + 1e-6))", s.hru_gw_delay_exp(2),
       std::exp(-1.0 / (10.0 + 1e-6))},
      {"hru_cn2: 101.2, kept at 98", s.hru_cn2(1), 98.0},
      {"hru_slope", s.hru_slope(1), 0.6},
      // m = 0.6 (1 - exp(-35.835 x 0.6)) = 0.6, t = sin(atan 0.6) = 0.5144958:
      // (50 / 22.128)^0.6 x (65.41 t^2 + 4.56 t + 0.065) = 1.630865 x 19.725513.
      {"hru_usle_ls(1)", s.hru_usle_ls(1), 32.16955094},
      {"hru_slope_length", s.hru_slope_length(2), 75.0},
      // m = 0.6 (1 - exp(-35.835 x 0.05)) = 0.5, t = sin(atan 0.05) = 0.0499376:
      // (75 / 22.128)^0.5 x (65.41 t^2 + 4.56 t + 0.065) = 1.841033 x 0.4558272.
      {"hru_usle_ls(2)", s.hru_usle_ls(2), 0.8391982384},
      {"unlisted HRU 3 keeps its alpha", s.hru_gw_alpha(3), 0.0},
  });
}

// Code 55 starts from the half-life each HRU's retention factor was made from
// (0.693 / -ln factor), 365 days for a factor outside (0, 1); 0 or less becomes 365.
TEST_F(ChangeparTest, NitrateHalfLifeOfEachHru) {
  ModelState& s = *s_;
  const auto factor = [](double half_life) {
    return static_cast<float>(std::exp(-0.693 / half_life));
  };
  struct Case {
    const char* what;
    float before[3];
    integer method;
    double change;
    double half_life[3];
  };
  const Case cases[] = {
      {"1 sets the change value", {factor(50), factor(200), 0.0f}, 1, 100.0, {100, 100, 100}},
      {"1 with 0 gives 365", {factor(50), factor(200), 0.0f}, 1, 0.0, {365, 365, 365}},
      {"2 adds to each HRU's own", {factor(50), factor(200), 0.0f}, 2, 10.0, {60, 210, 365}},
      {"3 scales each HRU's own", {factor(50), factor(200), 1.0f}, 3, -50.0, {25, 100, 182.5}},
  };
  for (const Case& c : cases) {
    for (integer h = 1; h <= 3; ++h) s.hru_gw_no3_decay(h) = c.before[h - 1];
    apply(55, c.method, c.change, 3, {1, 2, 3});
    for (integer h = 1; h <= 3; ++h)
      testing::ValueCheck{
          1e-5, 1.0}({{std::string(c.what) + ", HRU " + std::to_string(h), s.hru_gw_no3_decay(h),
                       std::exp(-0.693 / c.half_life[h - 1])}});
  }
  // Applying the same change twice to freshly read values gives the same result: nothing is
  // kept from one rerun to the next.
  s.hru_gw_no3_decay(1) = factor(50);
  apply(55, 2, 10.0, 1, {1});
  const float first = s.hru_gw_no3_decay(1);
  s.hru_gw_no3_decay(1) = factor(50);
  apply(55, 2, 10.0, 1, {1});
  EXPECT_EQ(s.hru_gw_no3_decay(1), first);
}

TEST_F(ChangeparTest, CropAndPesticideCodes) {
  ModelState& s = *s_;
  s.crop_usle_c_ln(2) = std::log(0.2f);
  s.bsn_routed_pst = 2;
  s.bsn_routed_pst_sol = 7000.0f;
  apply(60, 3, -50.0, 1, {2});  // C 0.2 halved
  apply(61, 1, 0.8, 1, {1});
  apply(64, 1, 0.0, 1, {1});
  apply(65, 1, 20.0, 1, {1});
  apply(67, 1, 500.0, 1, {1});  // not the routed pesticide
  testing::expect_values({
      {"crop_usle_c_ln = ln 0.1", s.crop_usle_c_ln(2), std::log(0.1)},
      {"crop_max_lai", s.crop_max_lai(1), 0.8},
      {"pest_hlife_foliage", s.pest_hlife_foliage(1), 0.0},
      {"pest_foliage_decay", s.pest_foliage_decay(1), 0.0},
      {"pest_hlife_soil", s.pest_hlife_soil(1), 20.0},
      {"pest_soil_decay = exp(-0.693 / 20)", s.pest_soil_decay(1), std::exp(-0.693 / 20.0)},
      {"pest_solubility(1)", s.pest_solubility(1), 500.0},
      {"bsn_routed_pst_sol unchanged", s.bsn_routed_pst_sol, 7000.0},
  });
  apply(67, 1, 300.0, 1, {2});  // the routed one: mg/L to mg/m3
  EXPECT_FLOAT_EQ(s.bsn_routed_pst_sol, 300000.0f);
}

TEST_F(ChangeparTest, SoilLayerCodes) {
  ModelState& s = *s_;
  apply(101, 1, 50.0, 1, {1});
  apply(15, 1, 50.0, 1, {2});
  apply(203, 1, 0.3, 1, {1});
  apply(302, 1, 900.0, 1, {1});
  apply(304, 1, 0.9, 1, {1});     // kind 4: nothing
  apply(402, 1, 1000.0, 1, {1});  // layer 4 of a three-layer HRU: no part of its soil
  apply(17, 2, 0.05, 1, {3});     // the two layers of HRU 3 only
  testing::expect_values({
      {"sol_ksat(1, 1) by 101", s.sol_ksat(1, 1), 50.0},
      {"sol_ksat(2, 1)", s.sol_ksat(2, 1), 10.0},
      {"sol_ksat(1, 2) by 15", s.sol_ksat(1, 2), 50.0},
      {"sol_ksat(3, 2) by 15", s.sol_ksat(3, 2), 50.0},
      {"sol_awc(2, 1) by 203", s.sol_awc(2, 1), 0.3},
      {"sol_depth(3, 1) by 302", s.sol_depth(3, 1), 900.0},
      {"sol_depth(4, 1)", s.sol_depth(4, 1), 0.0},
      {"sol_awc(1, 3)", s.sol_awc(1, 3), 0.15},
      {"sol_awc(2, 3)", s.sol_awc(2, 3), 0.15},
      {"sol_awc(3, 3), below the profile", s.sol_awc(3, 3), 0.1},
  });
  for (integer k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(s.sol_awc(k, 2), 0.1f) << k;
}

TEST_F(ChangeparTest, AllUnitsModeByKind) {
  ModelState& s = *s_;
  apply(3, 1, 0.15, 9999);
  for (integer h = 1; h <= 3; ++h) EXPECT_FLOAT_EQ(s.hru_revap_coef(h), 0.15f) << h;
  // Channel codes run over the subbasin numbers, 1 to 3; number 3 has no reach.
  s.ch_manning_n(2, 3) = 0.07f;
  apply(36, 1, 0.4, 9999);
  apply(51, 1, 0.03, 9999);
  apply(52, 1, 6.5, 9999);
  for (integer r = 1; r <= 2; ++r) {
    EXPECT_FLOAT_EQ(s.ch_cbod_deox_rate(r), 0.4f) << r;
    EXPECT_FLOAT_EQ(s.ch_manning_n(2, r), 0.03f) << r;
    EXPECT_FLOAT_EQ(s.ch_manning_n(1, r), 0.0f) << r;
  }
  EXPECT_FLOAT_EQ(s.ch_manning_n(2, 3), 0.07f);
  for (integer i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(s.sub_temp_lapse(i), 6.5f) << i;
  apply(61, 1, 0.6, 2001);
  apply(62, 1, 40.0, 2001);
  for (integer n = 1; n <= 2; ++n) {
    EXPECT_FLOAT_EQ(s.crop_max_lai(n), 0.6f) << n;
    EXPECT_FLOAT_EQ(s.pest_koc(n), 40.0f) << n;
  }
}

TEST(ChangeparAllUnits, CountAboveTheListEndsAtTheCount) {
  auto s = testing::sized_state([](Dimensions& d) { d.max_hrus = 3000; });
  ParameterEntry e;
  e.code = 7;
  e.method = 1;
  e.unit_count = 2001;
  const double set[] = {4.0};
  changepar(*s, set, std::span<const ParameterEntry>(&e, 1));
  EXPECT_FLOAT_EQ(s->hru_canopy_max(1), 4.0f);
  EXPECT_FLOAT_EQ(s->hru_canopy_max(2001), 4.0f);
  EXPECT_FLOAT_EQ(s->hru_canopy_max(2002), 0.0f);
  EXPECT_FLOAT_EQ(s->hru_canopy_max(3000), 0.0f);
}

// Parameters naming one value change it one after another, in set order; values that the
// bounds moved are told on the report.
TEST_F(ChangeparTest, SetInOrderAndBoundsReported) {
  TempBasinDir dir;
  ModelState& s = *s_;
  s.cal_report_unit = 18011;
  s.units.open_write(18011, "report.out");
  s.hru_cn2(1) = 92.0f;
  s.hru_cn2(2) = 50.0f;
  s.hru_cn2(3) = 97.0f;
  std::vector<ParameterEntry> entries(2);
  entries[0].code = 10;
  entries[0].method = 3;
  entries[0].unit_count = 9999;
  entries[0].name = "CN2";
  entries[0].file = "changepar.dat";
  entries[0].line = 4;
  entries[1].code = 10;
  entries[1].method = 2;
  entries[1].unit_count = 2;
  entries[1].units = {2, 2};
  const double set[] = {10.0, -5.0};
  changepar(s, set, entries);
  // 101.2, 55, 106.7 by 10 %, within 30 to 98; then HRU 2 twice less 5.
  EXPECT_FLOAT_EQ(s.hru_cn2(1), 98.0f);
  EXPECT_FLOAT_EQ(s.hru_cn2(2), 45.0f);
  EXPECT_FLOAT_EQ(s.hru_cn2(3), 98.0f);
  s.units.close(18011);
  EXPECT_EQ(testing::file_text("report.out"),
            " changepar.dat line 4: 2 of 3 values changed by parameter CN2 (code 10) lay outside "
            "30 to 98 and were set to the nearer bound\n");
}

TEST_F(ChangeparTest, ChangedLayerDepthsCheckedAsTheSoilReaderDoes) {
  TempBasinDir dir;
  ModelState& s = *s_;
  testing::open_input_std(s);
  // Layer 3 of HRU 1 raised to 200 mm, above layer 2's bottom at 300 mm.
  apply(302, 1, 200.0, 1, {1});
  EXPECT_EQ(testing::fatal_message([&] { check_changed_layers(s, entries_); }),
            "changepar.dat line 5: parameter P (code 302) leaves the bottom of soil layer 3 of "
            "HRU 1 at 200 mm, above that of layer 2 at 300 mm: the layer would have a negative "
            "thickness");

  // A later entry that deepens it again is the last to change HRU 1: the profile holds.
  entries_.clear();
  apply(302, 1, 200.0, 1, {1});
  apply(16, 3, 0.0, 1, {2});  // +0 % on HRU 2 only
  apply(302, 1, 800.0, 1, {1});
  check_changed_layers(s, entries_);
  EXPECT_TRUE(testing::input_std_lines(s).empty());

  // Every layer at one depth: the layers below the first have no thickness, told once.
  entries_.clear();
  apply(16, 1, 500.0, 9999);
  check_changed_layers(s, entries_);
  EXPECT_EQ(testing::input_std_text(s),
            " WARNING: changepar.dat line 5: parameter P (code 16) leaves 3 HRUs with a soil "
            "layer of no thickness (the first: layer 2 of HRU 1 ends at 500 mm, as the layer "
            "above does); such a layer holds no soil, water or nutrients\n");
}

}  // namespace
}  // namespace vorn
