// The changeable-parameter table: the change of one value within its code's bounds, the
// basin-wide codes, the per-unit codes with what is derived from them at once, the unit
// lists and the all-units mode, and the check of the layer depths a change moved.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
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

// Bounds that exclude a value the reader takes for a default or refuses: the least positive
// float (above 0) and the float above 0.001 (a float 0.001 plus 2^-33).
constexpr double kAbove0 = std::numeric_limits<float>::min();
// The management reader takes a curve number below 100: the float below it, 100 - 2^-17;
// the soil set-up one of 1e-20 or more.
constexpr double kBelow100 = 100.0 - 1.0 / 131072.0;
constexpr double kLeastCurveNumber = static_cast<double>(1e-20f);
const double kAbove0001 = static_cast<double>(0.001f) + 0.000000000116415321826934814453125;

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
      d.max_subbasins = 4;  // three subbasins: the sizing pass counts one more
      d.max_reaches = 2;
      d.max_crop_db = 2;
      d.max_pesticide_db = 2;
      d.max_soil_layers = 4;
      d.max_urban_db = 2;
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
      s.hru_shallow_aq(h) = 100.0f;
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
      {36, &ModelState::bsn_snowfall_temp, 1.0f, 2, 200.0, 100.0f},        // upper bound
      {36, &ModelState::bsn_snowfall_temp, 1.0f, 2, -3.0, -2.0f},          // below 0 too
      {42, &ModelState::bsn_p_perc_coef, 12.0f, 1, 0.0, FLT_MIN},          // lower bound: above 0
      {33, &ModelState::bsn_surlag, 4.0f, 3, -50.0, 2.0f},                 // halved
      {38, &ModelState::bsn_snowpack_temp_lag, 0.5f, 3, -100.0, FLT_MIN},  // 0, then above 0
      {43, &ModelState::bsn_p_partition_coef, 175.0f, 0, 9.0, 175.0f},     // inside: kept
      {43, &ModelState::bsn_p_partition_coef, 2.0e6f, 0, 9.0, 1.0e6f},     // outside: nearer bound
      {1, &ModelState::wq_chla_algae_ratio, 50.0f, 2, 0.25, 50.25f},
      {17, &ModelState::wq_nh4_preference, 0.5f, 1, 0.9, 0.9f},
      {10, &ModelState::wq_par_fraction, 0.5f, 1, 0.45, 0.45f},
      {31, &ModelState::bsn_sed_transport_exp, 1.2f, 3, 50.0, 1.8f},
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

// The channel's sediment transport capacity at 5 m/s, coefficient x 5^exponent, stays at most
// 2.65 t/m3 as the basin reader keeps it: a change of either value beyond it is pulled back to
// the largest that keeps it.
TEST_F(ChangeparTest, SedimentTransportPairKeepsTheCapacityTheReaderAccepts) {
  ModelState& s = *s_;
  s.bsn_sed_transport_coef = 0.1f;
  s.bsn_sed_transport_exp = 1.0f;
  apply(31, 1, 3.0);  // 0.1 x 125 = 12.5: the exponent ln 26.5 / ln 5 = 2.0378
  EXPECT_NEAR(s.bsn_sed_transport_exp, std::log(26.5) / std::log(5.0), 1e-5);
  EXPECT_LE(0.1f * std::pow(5.0, static_cast<double>(s.bsn_sed_transport_exp)), 2.65);
  s.bsn_sed_transport_exp = 2.0f;
  apply(30, 1, 0.5);  // 0.5 x 25 = 12.5: the coefficient 2.65 / 25 = 0.106
  EXPECT_NEAR(s.bsn_sed_transport_coef, 0.106, 1e-6);
  apply(30, 1, 0.05);  // 0.05 x 25 = 1.25 fits
  EXPECT_FLOAT_EQ(s.bsn_sed_transport_coef, 0.05f);
  // With an exponent below 1 the reader accepts a coefficient above 2.65 / 5: 1 x 5^0.5 =
  // 2.236. A change of 0 leaves it; 2 x 5^0.5 = 4.47 is pulled back to 2.65 / 5^0.5 = 1.1851.
  s.bsn_sed_transport_exp = 0.5f;
  s.bsn_sed_transport_coef = 1.0f;
  apply(30, 3, 0.0);
  apply(31, 3, 0.0);
  EXPECT_FLOAT_EQ(s.bsn_sed_transport_coef, 1.0f);
  EXPECT_FLOAT_EQ(s.bsn_sed_transport_exp, 0.5f);
  apply(30, 1, 2.0);
  EXPECT_NEAR(s.bsn_sed_transport_coef, 2.65 / std::sqrt(5.0), 1e-6);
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

// Where a per-unit code's value of unit u lies in the state.
using UnitSlot = real& (*)(ModelState&, integer u, integer layer);

struct UnitRow {
  integer code;
  UnitSlot at;
  integer unit;  // the unit the case changes; unit 1 is never listed
  double lower, upper;
  bool all_layers;  // the value of every layer of HRU `unit` (three layers)
};

// Every per-unit code that holds its value in the state as it changes it, with the unit it
// is given and the bounds of its row of the table (code 55 keeps no half-life and code 60
// changes exp of what it keeps: below).
const UnitRow kUnitRows[] = {
    {1, [](ModelState& s, integer u, integer) -> real& { return s.hru_gw_alpha(u); }, 2, 0.0, 100.0,
     false},
    {2, [](ModelState& s, integer u, integer) -> real& { return s.hru_gw_delay(u); }, 2, 0.0,
     36500.0, false},
    {3, [](ModelState& s, integer u, integer) -> real& { return s.hru_revap_coef(u); }, 2, 0.0, 1.0,
     false},
    {4, [](ModelState& s, integer u, integer) -> real& { return s.hru_deep_perc_frac(u); }, 2, 0.0,
     1.0, false},
    {5, [](ModelState& s, integer u, integer) -> real& { return s.hru_revap_min(u); }, 2, 0.0,
     1.0e6, false},
    {6, [](ModelState& s, integer u, integer) -> real& { return s.hru_gwq_min(u); }, 2, 0.0, 1.0e6,
     false},
    {7, [](ModelState& s, integer u, integer) -> real& { return s.hru_canopy_max(u); }, 2, 0.0,
     1000.0, false},
    // The aquifer's nitrate, kept as a mass: in the fixture's 100 mm of water 1 mg/l is 1 kg/ha.
    {8, [](ModelState& s, integer u, integer) -> real& { return s.hru_shallow_aq_no3(u); }, 2, 0.0,
     1.0e5, false},
    {10, [](ModelState& s, integer u, integer) -> real& { return s.hru_cn2(u); }, 2,
     kLeastCurveNumber, kBelow100, false},
    {15, [](ModelState& s, integer u, integer k) -> real& { return s.sol_ksat(k, u); }, 2, 0.0,
     1.0e7, true},
    {16, [](ModelState& s, integer u, integer k) -> real& { return s.sol_depth(k, u); }, 2,
     kAbove0001, 1.0e5, true},
    {17, [](ModelState& s, integer u, integer k) -> real& { return s.sol_awc(k, u); }, 2, kAbove0,
     1.0, true},
    {18, [](ModelState& s, integer u, integer k) -> real& { return s.sol_solp(k, u); }, 2, 0.0,
     1.0e6, true},
    {19, [](ModelState& s, integer u, integer k) -> real& { return s.sol_orgn_stable(k, u); }, 2,
     0.0, 1.0e6, true},
    {20, [](ModelState& s, integer u, integer k) -> real& { return s.sol_orgp(k, u); }, 2, 0.0,
     1.0e6, true},
    {21, [](ModelState& s, integer u, integer k) -> real& { return s.sol_no3(k, u); }, 2, 0.0,
     1.0e6, true},
    // The row's lower bound 0 lies below the soil's own floor of 0.1.
    {22, [](ModelState& s, integer u, integer) -> real& { return s.hru_soil_albedo(u); }, 2, 0.1,
     1.0, false},
    {23, [](ModelState& s, integer u, integer) -> real& { return s.hru_slope(u); }, 2, kAbove0,
     100.0, false},
    {24, [](ModelState& s, integer u, integer) -> real& { return s.hru_slope_length(u); }, 2,
     kAbove0, 10000.0, false},
    {25, [](ModelState& s, integer u, integer) -> real& { return s.hru_biomix_eff(u); }, 2, 0.0,
     1.0, false},
    {26, [](ModelState& s, integer u, integer) -> real& { return s.hru_usle_p(u); }, 2, 0.0, 1.0,
     false},
    {27, [](ModelState& s, integer u, integer) -> real& { return s.hru_soil_evap_comp(u); }, 2, 0.0,
     1.0, false},
    {28, [](ModelState& s, integer u, integer) -> real& { return s.hru_plant_uptake_comp(u); }, 2,
     kAbove0, 1.0, false},
    {31, [](ModelState& s, integer u, integer) -> real& { return s.ch_algae_settling(u); }, 2,
     kAbove0, 1.0e5, false},
    {32, [](ModelState& s, integer u, integer) -> real& { return s.ch_benthic_p_source(u); }, 2,
     kAbove0, 1.0e6, false},
    {33, [](ModelState& s, integer u, integer) -> real& { return s.ch_benthic_nh4_source(u); }, 2,
     kAbove0, 1.0e6, false},
    {34, [](ModelState& s, integer u, integer) -> real& { return s.ch_orgn_settling(u); }, 2,
     kAbove0, 1.0e4, false},
    {35, [](ModelState& s, integer u, integer) -> real& { return s.ch_orgp_settling(u); }, 2,
     kAbove0, 1.0e4, false},
    {36, [](ModelState& s, integer u, integer) -> real& { return s.ch_cbod_deox_rate(u); }, 2,
     kAbove0, 1.0e4, false},
    {37, [](ModelState& s, integer u, integer) -> real& { return s.ch_reaeration_rate(u); }, 2,
     kAbove0, 1.0e4, false},
    {38, [](ModelState& s, integer u, integer) -> real& { return s.ch_cbod_settling(u); }, 2, -1.0,
     1.0e4, false},
    {39, [](ModelState& s, integer u, integer) -> real& { return s.ch_sed_o2_demand(u); }, 2,
     kAbove0, 1.0e6, false},
    // Lines 14 and 15 of the stream file, which no process reads, take any number.
    {40, [](ModelState& s, integer u, integer) -> real& { return s.ch_swq_spare12(u); }, 2,
     -FLT_MAX, FLT_MAX, false},
    {41, [](ModelState& s, integer u, integer) -> real& { return s.ch_swq_spare13(u); }, 2,
     -FLT_MAX, FLT_MAX, false},
    {43, [](ModelState& s, integer u, integer) -> real& { return s.ch_nh4_oxid_rate(u); }, 2,
     kAbove0, 1.0e4, false},
    {44, [](ModelState& s, integer u, integer) -> real& { return s.ch_no2_oxid_rate(u); }, 2,
     kAbove0, 1.0e4, false},
    {45, [](ModelState& s, integer u, integer) -> real& { return s.ch_orgn_hydrol_rate(u); }, 2,
     kAbove0, 1.0e4, false},
    {46, [](ModelState& s, integer u, integer) -> real& { return s.ch_orgp_mineral_rate(u); }, 2,
     kAbove0, 1.0e4, false},
    {50, [](ModelState& s, integer u, integer) -> real& { return s.ch_erodibility(u); }, 2, 0.0,
     1.0, false},
    {51, [](ModelState& s, integer u, integer) -> real& { return s.ch_manning_n(2, u); }, 2, 0.001,
     1.0, false},
    {52, [](ModelState& s, integer u, integer) -> real& { return s.sub_temp_lapse(u); }, 3, -50.0,
     50.0, false},
    {53, [](ModelState& s, integer u, integer) -> real& { return s.ch_cover(u); }, 2, 0.0, 1.0,
     false},
    {54, [](ModelState& s, integer u, integer) -> real& { return s.ch_hyd_cond(2, u); }, 2, 0.0,
     1.0e7, false},
    {61, [](ModelState& s, integer u, integer) -> real& { return s.crop_max_lai(u); }, 2, 0.0,
     100.0, false},
    {62, [](ModelState& s, integer u, integer) -> real& { return s.pest_koc(u); }, 2, 0.0, 1.0e8,
     false},
    {63, [](ModelState& s, integer u, integer) -> real& { return s.pest_washoff_frac(u); }, 2, 0.0,
     1.0, false},
    {64, [](ModelState& s, integer u, integer) -> real& { return s.pest_hlife_foliage(u); }, 2, 0.0,
     1.0e30, false},
    {65, [](ModelState& s, integer u, integer) -> real& { return s.pest_hlife_soil(u); }, 2, 0.0,
     1.0e30, false},
    {66, [](ModelState& s, integer u, integer) -> real& { return s.pest_apply_eff(u); }, 2, 0.0,
     1.0, false},
    {67, [](ModelState& s, integer u, integer) -> real& { return s.pest_solubility(u); }, 2, 0.0,
     1.0e7, false},
};

// A value outside every code's bounds: a code that touched it would move it.
constexpr real kUntouched = -7.0e37f;

// Each code changes its own value of the listed unit and keeps it within its bounds: adding
// far more than the range gives the upper bound, taking it away the lower, and +0 % pulls a
// value from outside back to the nearer bound. Unit 1, never listed, keeps its value.
TEST_F(ChangeparTest, EveryPerUnitCodeChangesItsValueWithinItsBounds) {
  ModelState& s = *s_;
  for (const UnitRow& r : kUnitRows) {
    SCOPED_TRACE("code " + std::to_string(r.code));
    const integer layers = r.all_layers ? 3 : 1;
    const auto value = [&](integer unit, integer k) -> real& { return r.at(s, unit, k); };
    for (integer k = 1; k <= layers; ++k) {
      value(1, k) = kUntouched;
      value(r.unit, k) = static_cast<real>((r.lower + r.upper) / 2.0);
    }
    const double far = 4.0 * (r.upper - r.lower) + 1.0;
    apply(r.code, 2, far, 1, {r.unit});
    for (integer k = 1; k <= layers; ++k)
      EXPECT_FLOAT_EQ(value(r.unit, k), static_cast<float>(r.upper)) << "layer " << k;
    apply(r.code, 2, -far, 1, {r.unit});
    for (integer k = 1; k <= layers; ++k)
      EXPECT_FLOAT_EQ(value(r.unit, k), static_cast<float>(r.lower)) << "layer " << k;
    // A value above the bounds, where a float can be (codes 40 and 41 take any).
    const bool above_fits = 2.0 * r.upper + 1.0 <= FLT_MAX;
    for (integer k = 1; k <= layers; ++k)
      value(r.unit, k) = above_fits ? static_cast<real>(2.0 * r.upper + 1.0) : FLT_MAX;
    apply(r.code, 3, 0.0, 1, {r.unit});
    for (integer k = 1; k <= layers; ++k) {
      EXPECT_FLOAT_EQ(value(r.unit, k), static_cast<float>(r.upper)) << "+0 %, layer " << k;
      EXPECT_EQ(value(1, k), kUntouched) << "unit 1, layer " << k;
    }
  }
}

// The basin-wide values, each with the bounds of its row; code 10 changes the value between
// those of codes 9 and 11 in the watershed water-quality file (its line 13).
TEST_F(ChangeparTest, EveryBasinCodeChangesItsValueWithinItsBounds) {
  TempBasinDir dir;
  testing::open_input_std(*s_);  // code 40's curve may warn
  struct Row {
    integer code;
    real ModelState::*value;
    double lower, upper;
  };
  // The daily fixture routes the algae by the day: code 9 is at most 1 per day. The sediment
  // transport's coefficient and exponent are 0, and its capacity 0 x 5^0 leaves both free.
  const Row rows[] = {
      {1, &ModelState::wq_chla_algae_ratio, 0.001, 1000.0},
      {2, &ModelState::wq_algae_n_frac, kAbove0, 1.0},
      {3, &ModelState::wq_algae_p_frac, kAbove0, 1.0},
      {4, &ModelState::wq_o2_prod_rate, kAbove0, 100.0},
      {5, &ModelState::wq_o2_resp_rate, kAbove0, 100.0},
      // The kinetics take any oxygen uptake per mg of N oxidised, and the reader any number.
      {6, &ModelState::wq_o2_nh4_ox_rate, kAbove0, FLT_MAX},
      {7, &ModelState::wq_o2_no2_ox_rate, kAbove0, FLT_MAX},
      {8, &ModelState::wq_algae_max_growth, kAbove0, 100.0},
      {9, &ModelState::wq_algae_resp_rate, kAbove0, 1.0},
      {10, &ModelState::wq_par_fraction, kAbove0, 1.0},
      // Kept x 0.06 (MJ/(m2 h)) of the file's kJ/(m2 min), whose bounds are 0.000001 and the
      // largest float.
      {11, &ModelState::wq_light_half_sat, 0.000001 * 0.06, FLT_MAX * 0.06},
      {12, &ModelState::wq_n_half_sat, kAbove0, FLT_MAX},
      {13, &ModelState::wq_p_half_sat, kAbove0, FLT_MAX},
      {14, &ModelState::wq_light_ext_base, kAbove0, 1000.0},
      {15, &ModelState::wq_light_ext_linear, kAbove0, 1000.0},
      {16, &ModelState::wq_light_ext_nonlinear, kAbove0, 1000.0},
      {17, &ModelState::wq_nh4_preference, kAbove0, 1.0},
      // The float below 2.65 (2.65 itself rounds above), and log5(2.65 / 1.17549435e-38) to the
      // float: each with the other at its least positive float, as the basin reader takes them.
      {30, &ModelState::bsn_sed_transport_coef, 0.0, 2.6499998569488525},
      {31, &ModelState::bsn_sed_transport_exp, kAbove0, 54.870773315429688},
      {33, &ModelState::bsn_surlag, 0.0, 4000.0},
      {34, &ModelState::bsn_melt_factor_min, 0.0, 1000.0},
      {35, &ModelState::bsn_melt_factor_max, 0.0, 1000.0},
      {36, &ModelState::bsn_snowfall_temp, -100.0, 100.0},
      {37, &ModelState::bsn_snowmelt_temp, -100.0, 100.0},
      {38, &ModelState::bsn_snowpack_temp_lag, kAbove0, 1.0},
      {39, &ModelState::bsn_snow_cover_max, kAbove0, 10000.0},
      {40, &ModelState::bsn_snow_cover_50, kAbove0, 1.0},
      {41, &ModelState::bsn_nitrate_perc_coef, 0.0, 1.0},
      {42, &ModelState::bsn_p_perc_coef, kAbove0, 1.0e6},
      {43, &ModelState::bsn_p_partition_coef, kAbove0, 1.0e6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("code " + std::to_string(r.code));
    real& value = (*s_).*r.value;
    value = static_cast<real>((r.lower + r.upper) / 2.0);
    // Far beyond the bounds in the file's units too (code 11's are 1 / 0.06 of the kept).
    const double far = 1000.0 * (r.upper - r.lower) + 1.0;
    apply(r.code, 2, far);
    EXPECT_FLOAT_EQ(value, static_cast<float>(r.upper));
    apply(r.code, 2, -far);
    EXPECT_FLOAT_EQ(value, static_cast<float>(r.lower));
    value = static_cast<real>(-1.0 - r.upper);
    apply(r.code, 3, 0.0);
    EXPECT_FLOAT_EQ(value, static_cast<float>(r.lower)) << "+0 %";
  }
}

// The codes without a row change nothing, basin-wide or per unit, listed or in the all-units
// mode; nor does a per-unit code given basin-wide, or a layer code of a kind other than 1-3.
TEST_F(ChangeparTest, CodesWithoutARowChangeNothing) {
  ModelState& s = *s_;
  // Unit 1: every code that changed anything in the all-units mode would change it.
  const auto fill = [&] {
    for (const UnitRow& r : kUnitRows)
      for (integer k = 1; k <= (r.all_layers ? 3 : 1); ++k) r.at(s, 1, k) = kUntouched;
    for (integer k = 1; k <= 4; ++k)
      for (integer h = 1; h <= 3; ++h) s.sol_depth(k, h) = s.sol_ksat(k, h) = kUntouched;
    for (integer u = 1; u <= 3; ++u) {
      s.hru_gw_alpha_exp(u) = s.hru_gw_delay_exp(u) = s.hru_usle_ls(u) = kUntouched;
      s.hru_gw_no3_decay(u) = kUntouched;
    }
    for (integer u = 1; u <= 2; ++u)
      s.crop_usle_c_ln(u) = s.pest_foliage_decay(u) = s.pest_soil_decay(u) = kUntouched;
    s.wq_chla_algae_ratio = s.wq_par_fraction = s.wq_nh4_preference = kUntouched;
    s.bsn_sed_transport_coef = s.bsn_snow_cover_50 = s.bsn_p_partition_coef = kUntouched;
    s.bsn_snow_cover_shape1 = s.bsn_snow_cover_shape2 = kUntouched;
  };
  const auto untouched = [&](const std::string& what) {
    for (const UnitRow& r : kUnitRows)
      EXPECT_EQ(r.at(s, 1, 1), kUntouched) << what << ": code " << r.code << "'s value of unit 1";
    for (integer k = 1; k <= 4; ++k)
      EXPECT_EQ(s.sol_depth(k, 1), kUntouched) << what << ": depth of layer " << k;
    for (integer u = 1; u <= 3; ++u) {
      EXPECT_EQ(s.hru_usle_ls(u), kUntouched) << what;
      EXPECT_EQ(s.hru_gw_no3_decay(u), kUntouched) << what;
    }
    for (integer u = 1; u <= 2; ++u) {
      EXPECT_EQ(s.crop_usle_c_ln(u), kUntouched) << what;
      EXPECT_EQ(s.pest_soil_decay(u), kUntouched) << what;
    }
    EXPECT_EQ(s.wq_par_fraction, kUntouched) << what;
    EXPECT_EQ(s.bsn_sed_transport_coef, kUntouched) << what;
    EXPECT_EQ(s.bsn_snow_cover_shape1, kUntouched) << what;
  };
  fill();
  for (integer code : {18, 19, 20, 21, 22, 23, 24, 25, 26,  27,  28, 29, 32,
                       44, 45, 46, 50, 55, 60, 67, 99, 101, 302, 0,  -4})
    apply(code, 1, 0.5);
  untouched("basin-wide");
  for (integer code : {9,  11, 12, 13, 14, 29, 30, 42,  47,  48,  49,  56,  57,
                       58, 59, 68, 75, 99, 0,  -1, 100, 104, 105, 109, 200, 399}) {
    apply(code, 1, 0.5, 1, {1});
    apply(code, 1, 0.5, 9999);
  }
  untouched("per unit");
}

TEST_F(ChangeparTest, HruCodesAndWhatTheyDerive) {
  ModelState& s = *s_;
  s.hru_cn2(1) = 92.0f;
  apply(1, 1, 0.5, 1, {2});
  apply(2, 1, 10.0, 1, {2});
  apply(10, 3, 10.0, 1, {1});
  apply(23, 1, 150.0, 1, {1});  // slope 100 (upper bound) on the HRU's 50 m
  apply(24, 2, 25.0, 1, {2});   // 75 m on the HRU's own slope 0.05
  testing::expect_values({
      {"hru_gw_alpha", s.hru_gw_alpha(2), 0.5},
      {"hru_gw_alpha_exp = exp(-0.5)", s.hru_gw_alpha_exp(2), std::exp(-0.5)},
      {"hru_gw_delay", s.hru_gw_delay(2), 10.0},
      {"hru_gw_delay_exp = exp(-1 / (10 + 1e-6))", s.hru_gw_delay_exp(2),
       std::exp(-1.0 / (10.0 + 1e-6))},
      {"hru_cn2: 101.2, kept below 100", s.hru_cn2(1), kBelow100},
      {"hru_slope", s.hru_slope(1), 100.0},
      // m = 0.6 (1 - exp(-35.835 x 100)) = 0.6, t = sin(atan 100) = 100 / sqrt(10001):
      // (50 / 22.128)^0.6 x (65.41 t^2 + 4.56 t + 0.065) = 114.2062482.
      {"hru_usle_ls(1)", s.hru_usle_ls(1), 114.2062482},
      {"hru_slope_length", s.hru_slope_length(2), 75.0},
      // m = 0.6 (1 - exp(-35.835 x 0.05)) = 0.5, t = sin(atan 0.05) = 0.0499376:
      // (75 / 22.128)^0.5 x (65.41 t^2 + 4.56 t + 0.065) = 1.841033 x 0.4558272.
      {"hru_usle_ls(2)", s.hru_usle_ls(2), 0.8391982384},
      {"unlisted HRU 3 keeps its alpha", s.hru_gw_alpha(3), 0.0},
  });
}

// With hourly routing the water-quality readers keep the rates that their files give per day
// per hour (the reach's from route option 3 on, the basin's algal rates at option 3 only): a
// change acts on the rate per day, within bounds per day, and is kept per hour again. The
// light half-saturation coefficient is kept x 0.06 (kJ/(m2 min) to MJ/(m2 h)) at any routing.
TEST_F(ChangeparTest, WaterQualityRatesChangePerDayAsTheirFilesGiveThem) {
  ModelState& s = *s_;
  struct Case {
    const char* what;
    integer route_opt;
    integer code;
    real* value;
    float before;  // as the reader keeps it
    integer method;
    double change;
    double after;
  };
  const Case cases[] = {
      // 0.5 per day is 0.5 / 24 = 0.0208333 per hour, not 0.5 per hour (12 per day).
      {"reaeration = 0.5", 3, 37, &s.ch_reaeration_rate(2), 50.0f / 24.0f, 1, 0.5, 0.5 / 24.0},
      // 0.05 + 0.1 = 0.15 per day, 0.00625 per hour.
      {"organic N settling + 0.1", 3, 34, &s.ch_orgn_settling(2), 0.05f / 24.0f, 2, 0.1, 0.00625},
      // 0.6 x 1.5 = 0.9 per day.
      {"algae settling + 50 %", 3, 31, &s.ch_algae_settling(2), 0.6f / 24.0f, 3, 50.0, 0.9 / 24.0},
      // 1.71 + 10 = 11.71 per day: 11.71 / 24 per hour.
      {"CBOD deoxygenation + 10", 3, 36, &s.ch_cbod_deox_rate(2), 1.71f / 24.0f, 2, 10.0,
       11.71 / 24.0},
      {"reaeration, route option 4", 4, 37, &s.ch_reaeration_rate(2), 50.0f / 24.0f, 1, 0.5,
       0.5 / 24.0},
      {"reaeration, daily routing", 0, 37, &s.ch_reaeration_rate(2), 50.0f, 1, 0.5, 0.5},
      {"algal growth = 0.9", 3, 8, &s.wq_algae_max_growth, 2.0f / 24.0f, 1, 0.9, 0.0375},
      // 0.15 x 2 = 0.3 per day, 0.0125 per hour.
      {"algal respiration + 100 %", 3, 9, &s.wq_algae_resp_rate, 0.15f / 24.0f, 3, 100.0, 0.0125},
      {"algal growth, route option 4", 4, 8, &s.wq_algae_max_growth, 2.0f, 1, 0.9, 0.9},
      // 0.5 kJ/(m2 min) x 0.06 = 0.03.
      {"light half-saturation = 0.5", 0, 11, &s.wq_light_half_sat, 0.045f, 1, 0.5, 0.03},
      // 0.75 x 2 = 1.5 kJ/(m2 min): 1.5 x 0.06.
      {"light half-saturation + 100 %", 3, 11, &s.wq_light_half_sat, 0.045f, 3, 100.0, 0.09},
  };
  for (const Case& c : cases) {
    s.rain_runoff_route_opt = c.route_opt;
    *c.value = c.before;
    if (c.code < 30)
      apply(c.code, c.method, c.change);
    else
      apply(c.code, c.method, c.change, 1, {2});
    testing::ValueCheck{1e-6, 0.0}({{c.what, *c.value, c.after}});
  }
  // Method 0 only clamps: 0.21 per day lies inside the bounds, and the rate kept per hour
  // stays as it is to the last bit (0.21 / 24 x 24 is not 0.21 in single precision).
  s.rain_runoff_route_opt = 3;
  s.ch_orgn_hydrol_rate(2) = 0.21f / 24.0f;
  apply(45, 0, 5.0, 1, {2});
  EXPECT_EQ(s.ch_orgn_hydrol_rate(2), 0.21f / 24.0f);
}

// Values that a reader derives from the changed one follow it as they would the file's value.
TEST_F(ChangeparTest, ValuesTheReadersDeriveFollowTheChange) {
  ModelState& s = *s_;
  // Subbasin 1 holds HRUs 1 and 2, subbasin 2 HRU 3: the reach of each keeps the revap
  // coefficient of the subbasin's last HRU for its bank storage.
  s.sub_first_hru(1) = 1;
  s.sub_hru_count(1) = 2;
  s.sub_first_hru(2) = 3;
  s.sub_hru_count(2) = 1;
  s.hru_subbasin(1) = s.hru_subbasin(2) = 1;
  s.hru_subbasin(3) = 2;
  s.ch_bank_revap_coef(1) = s.ch_bank_revap_coef(2) = 0.1f;
  apply(3, 1, 0.15, 1, {2});
  EXPECT_FLOAT_EQ(s.ch_bank_revap_coef(1), 0.15f) << "HRU 2 is subbasin 1's last";
  apply(3, 1, 0.05, 1, {1});
  EXPECT_FLOAT_EQ(s.hru_revap_coef(1), 0.05f);
  EXPECT_FLOAT_EQ(s.ch_bank_revap_coef(1), 0.15f) << "HRU 1 is not";
  apply(3, 3, 50.0, 9999);  // 0.05, 0.15 and 0.1 by half again: 0.075, 0.225, 0.15
  EXPECT_FLOAT_EQ(s.ch_bank_revap_coef(1), 0.225f);
  EXPECT_FLOAT_EQ(s.ch_bank_revap_coef(2), 0.15f);

  // HRU 1's file leaves the lateral slope length to the slope length; HRU 2's gives 30 m.
  s.hru_lat_slope_follows(1) = 1;
  s.hru_lat_slope_length(1) = 50.0f;
  s.hru_lat_slope_length(2) = 30.0f;
  apply(24, 1, 80.0, 2, {1, 2});
  EXPECT_FLOAT_EQ(s.hru_lat_slope_length(1), 80.0f);
  EXPECT_FLOAT_EQ(s.hru_lat_slope_length(2), 30.0f);
  apply(23, 1, 0.1, 1, {1});  // the slope leaves the lengths alone
  EXPECT_FLOAT_EQ(s.hru_lat_slope_length(1), 80.0f);

  // The groundwater file's nitrate concentration (mg/l), kept as its mass in the aquifer's
  // water: 5 mg/l in 800 mm is 40 kg/ha; 1 mg/l + 50 % is 1.5 mg/l, 12 kg/ha. The
  // concentration the input summary prints is not the file's and stays.
  s.hru_shallow_aq(2) = 800.0f;
  s.hru_shallow_aq_no3(2) = 8.0f;
  apply(8, 1, 5.0, 1, {2});
  EXPECT_FLOAT_EQ(s.hru_shallow_aq_no3(2), 40.0f);
  s.hru_shallow_aq_no3(2) = 8.0f;
  apply(8, 3, 50.0, 1, {2});
  EXPECT_FLOAT_EQ(s.hru_shallow_aq_no3(2), 12.0f);
  EXPECT_EQ(s.hru_gw_no3_conc(2), 0.0f);

  // An urban HRU blends the management file's curve number with the impervious share's 98:
  // half impervious, the file's 70 is kept as 70 + 0.5 (98 - 70) = 84. +10 % acts on the
  // file's 70: 77, kept as 87.5 (84 + 10 % would be 92.4). A fifth impervious, half of it
  // unconnected, weighs 0.2 (1 - 0.1 / 0.4) = 0.15: 70 becomes 74.2.
  s.hru_urban_method(1) = 1;
  s.hru_urban_type(1) = 1;
  s.urb_imp_frac(1) = 0.5f;
  s.urb_conn_imp_frac(1) = 0.5f;
  s.urb_imp_cn2(1) = 98.0f;
  apply(10, 1, 70.0, 1, {1});
  EXPECT_FLOAT_EQ(s.hru_cn2(1), 84.0f);
  apply(10, 3, 10.0, 1, {1});
  EXPECT_FLOAT_EQ(s.hru_cn2(1), 87.5f);
  s.hru_urban_type(1) = 2;
  s.urb_imp_frac(2) = 0.2f;
  s.urb_conn_imp_frac(2) = 0.1f;
  s.urb_imp_cn2(2) = 98.0f;
  apply(10, 1, 70.0, 1, {1});
  EXPECT_FLOAT_EQ(s.hru_cn2(1), 74.2f);
  s.hru_cn2(2) = 70.0f;  // not urban: as given
  apply(10, 3, 10.0, 1, {2});
  EXPECT_FLOAT_EQ(s.hru_cn2(2), 77.0f);

  // The soil reader keeps a moist albedo of at least 0.1.
  apply(22, 1, 0.05, 1, {1});
  EXPECT_FLOAT_EQ(s.hru_soil_albedo(1), 0.1f);
  apply(22, 1, 0.3, 1, {1});
  EXPECT_FLOAT_EQ(s.hru_soil_albedo(1), 0.3f);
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
      {"2 adds to each HRU's own", {factor(50), factor(200), 0.0f}, 2, 10.0, {60, 210, 375}},
      {"3 scales each HRU's own", {factor(50), factor(200), 1.0f}, 3, -50.0, {25, 100, 182.5}},
      {"1 above the bounds gives 1e30",
       {factor(50), factor(200), 0.0f},
       1,
       2e35,
       {1e30, 1e30, 1e30}},
      {"+0 % keeps a half-life of 1000 days",
       {factor(1000), factor(200), factor(50)},
       3,
       0.0,
       {1000, 200, 50}},
      // Nitrate that lasts millennia in an aquifer without oxygen to lose it.
      {"+0 % keeps a half-life of 1000000 days",
       {factor(1e6), factor(200), factor(50)},
       3,
       0.0,
       {1e6, 200, 50}},
  };
  for (const Case& c : cases) {
    for (integer h = 1; h <= 3; ++h) s.hru_gw_no3_decay(h) = c.before[h - 1];
    apply(55, c.method, c.change, 3, {1, 2, 3});
    // A change of 0 leaves the factors as read, to the bit.
    if (c.method == 3 && c.change == 0.0)
      for (integer h = 1; h <= 3; ++h)
        EXPECT_EQ(s.hru_gw_no3_decay(h), c.before[h - 1]) << c.what << ", HRU " << h;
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
  // Half-lives of 30000000 days, as the database may give them: 0.693 / 3e7 = 2.3e-8 is below
  // half the float step under 1 (2^-25 = 3e-8), so the daily decay factor is 1. A change of 0
  // leaves both.
  s.pest_hlife_foliage(2) = 3.0e7f;
  s.pest_foliage_decay(2) = 1.0f;
  s.pest_hlife_soil(2) = 3.0e7f;
  s.pest_soil_decay(2) = 1.0f;
  apply(64, 3, 0.0, 1, {2});
  apply(65, 3, 0.0, 1, {2});
  EXPECT_EQ(s.pest_hlife_foliage(2), 3.0e7f);
  EXPECT_EQ(s.pest_foliage_decay(2), 1.0f);
  EXPECT_EQ(s.pest_hlife_soil(2), 3.0e7f);
  EXPECT_EQ(s.pest_soil_decay(2), 1.0f);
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

  // In the all-units mode every HRU whose profile has the layer: HRU 3 has two layers.
  apply(302, 2, 100.0, 9999);
  EXPECT_FLOAT_EQ(s.sol_depth(3, 1), 1000.0f);
  EXPECT_FLOAT_EQ(s.sol_depth(3, 2), 900.0f);
  EXPECT_FLOAT_EQ(s.sol_depth(3, 3), 800.0f);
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
  // 101.2, 55, 106.7 by 10 %, kept below 100; then HRU 2 twice less 5.
  EXPECT_EQ(s.hru_cn2(1), static_cast<float>(kBelow100));
  EXPECT_FLOAT_EQ(s.hru_cn2(2), 45.0f);
  EXPECT_EQ(s.hru_cn2(3), static_cast<float>(kBelow100));
  s.units.close(18011);
  EXPECT_EQ(testing::file_text("report.out"),
            " changepar.dat line 4: 2 of 3 values changed by parameter CN2 (code 10) lay outside "
            "1e-20 to below 100 and were set to the nearer bound\n");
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
