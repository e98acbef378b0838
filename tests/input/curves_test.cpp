// The S-curve fit and the curve numbers of an HRU, against values worked out by hand from
// their equations, and the stand-ins they store where the equations have no answer.
#include "input/curves.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fatal.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// y of the fitted curve at x.
double curve(double c1, double c2, double x) { return x / (x + std::exp(c1 - c2 * x)); }

struct FitCase {
  const char* name;
  float y1, y2, x1, x2;
  double c1, c2;  // worked out in double from c2 = (t1 - t2) / (x2 - x1), c1 = t1 + c2 x1
  double tolerance;
};

TEST(Ascrv, FitsTheCurveThroughTwoPoints) {
  const FitCase cases[] = {
      // t1 = ln(100/0.5 - 100) = ln 100 = 4.605170, t2 = ln(200/0.9 - 200) = ln 22.2222
      // = 3.101093: c2 = 0.01504077, c1 = 4.605170 + 1.504077 = 6.109248.
      {"two points of the worked example", 0.5f, 0.9f, 100.0f, 200.0f, 6.109248, 0.01504077, 2e-5},
      // Leaf area of maize: t1 = ln(0.15/0.05 - 0.15) = ln 2.85 = 1.047319,
      // t2 = ln(0.5/0.95 - 0.5) = ln 0.0263158 = -3.637586: c2 = 4.684905/0.35 = 13.385443,
      // c1 = 1.047319 + 13.385443 x 0.15 = 3.055135.
      {"a leaf-area curve", 0.05f, 0.95f, 0.15f, 0.5f, 3.055135, 13.385443, 2e-5},
      // A falling curve: radiation use 0.39 at 330 ppm and 0.45 at 660 ppm (scaled by 0.01):
      // t1 = ln 516.1538 = 6.246405, t2 = ln 806.6667 = 6.692917: c2 = -0.001353047,
      // c1 = 5.799899.
      {"a curve with a negative slope", 0.39f, 0.45f, 330.0f, 660.0f, 5.799899, -0.001353047, 2e-5},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    float c1 = 99.0f, c2 = 99.0f;
    EXPECT_TRUE(ascrv(c.y1, c.y2, c.x1, c.x2, c1, c2));
    EXPECT_NEAR(c1, c.c1, c.tolerance * std::fabs(c.c1) + 1e-6);
    EXPECT_NEAR(c2, c.c2, c.tolerance * std::fabs(c.c2) + 1e-9);
    EXPECT_NEAR(curve(c1, c2, c.x1), c.y1, 1e-4);
    EXPECT_NEAR(curve(c1, c2, c.x2), c.y2, 1e-4);
  }
}

// Points that define no curve: the stand-in is c2 = 0 and c1 through one point, which keeps
// the curve rising from 0 towards 1, or 0 and 0 when neither point is usable.
TEST(Ascrv, PointsWithoutACurveGetAFiniteStandIn) {
  const FitCase cases[] = {
      // The basin's snow-cover curve with its 50 % point at 0.95: both points at x = 0.95.
      // Through the first: c1 = ln(0.95/0.5 - 0.95) = ln 0.95 = -0.051293.
      {"equal abscissas", 0.5f, 0.95f, 0.95f, 0.95f, -0.051293, 0.0, 1e-5},
      // A leaf-area fraction of 1: through the first point, c1 = ln 2.85 = 1.047319.
      {"an ordinate of 1", 0.05f, 1.0f, 0.15f, 0.5f, 1.047319, 0.0, 1e-5},
      {"an ordinate of 0", 0.05f, 0.0f, 0.15f, 0.5f, 1.047319, 0.0, 1e-5},
      {"a negative ordinate", 0.05f, -0.5f, 0.15f, 0.5f, 1.047319, 0.0, 1e-5},
      // An abscissa of 0: through the second point, c1 = ln(0.5/0.95 - 0.5) = -3.637586.
      {"a first abscissa of 0", 0.05f, 0.95f, 0.0f, 0.5f, -3.637586, 0.0, 1e-5},
      {"a negative first abscissa", 0.05f, 0.95f, -1.0f, 0.5f, -3.637586, 0.0, 1e-5},
      {"no usable point", 0.0f, 1.0f, 0.0f, 0.0f, 0.0, 0.0, 0.0},
      // Field capacity 300 mm, saturation 300.5 mm: the exact fit has c1 near 400, whose
      // curve overflows at x = 0. Through the first point: c1 = ln(300/0.833 - 300)
      // = ln 60.1441 = 4.096746.
      {"abscissas too close for a curve usable from x = 0", 0.833f, 0.9868f, 300.0f, 300.5f,
       4.096746, 0.0, 1e-5},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    float c1 = 99.0f, c2 = 99.0f;
    EXPECT_FALSE(ascrv(c.y1, c.y2, c.x1, c.x2, c1, c2));
    EXPECT_NEAR(c1, c.c1, c.tolerance * std::fabs(c.c1) + 1e-6);
    EXPECT_EQ(c2, 0.0f);
  }
}

// Over a grid of awkward values no fit raises an invalid operation, a division by zero or
// an overflow (the run traps them), every coefficient is finite, and a fit that succeeds
// keeps its exponent within bounds where its user evaluates it unclipped.
TEST(Ascrv, NeverRaisesAFloatingPointExceptionOrStoresANonFiniteValue) {
  const float values[] = {-1.0f,          0.0f,
                          FLT_MIN / 4.0f, FLT_MIN,
                          1e-30f,         1e-7f,
                          0.5f,           0.99999994f,
                          1.0f,           2.0f,
                          330.0f,         1e30f,
                          FLT_MAX,        std::numeric_limits<float>::infinity()};
  const CurveUse uses[] = {{}, {.evaluated_from = 330.0f}, {.exponent_clipped = true}};
  for (const CurveUse& use : uses) {
    SCOPED_TRACE(use.exponent_clipped ? "clipped" : "from " + std::to_string(use.evaluated_from));
    int fitted = 0;
    for (float y1 : values)
      for (float y2 : values)
        for (float x1 : values)
          for (float x2 : values) {
            std::feclearexcept(FE_ALL_EXCEPT);
            float c1 = 0.0f, c2 = 0.0f;
            const bool ok = ascrv(y1, y2, x1, x2, c1, c2, use);
            const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
            ASSERT_EQ(raised, 0) << y1 << " " << y2 << " " << x1 << " " << x2;
            ASSERT_TRUE(std::isfinite(c1) && std::isfinite(c2))
                << y1 << " " << y2 << " " << x1 << " " << x2;
            if (!ok) {
              ASSERT_EQ(c2, 0.0f);
              continue;
            }
            ++fitted;
            if (!use.exponent_clipped) {
              ASSERT_LE(
                  std::fabs(static_cast<double>(c1) - static_cast<double>(c2) * use.evaluated_from),
                  kCurveMaxExponent);
            }
          }
    EXPECT_GT(fitted, 0);
  }
}

// A state with a few HRUs whose input.std is open, as during the input phase.
struct CurveState {
  std::unique_ptr<ModelState> s;
  explicit CurveState(integer hrus = 3)
      : s(testing::sized_state([hrus](Dimensions& d) {
          d.max_hrus = hrus;
          d.max_years = 2;
        })) {
    testing::open_input_std(*s);
  }
  std::vector<std::string> input_std() { return testing::input_std_lines(*s); }
};

struct CurveNumberCase {
  float cn2;
  float fc, sat;  // profile water at field capacity and at saturation, mm
  // Worked out from CN1 = CN2 - 20c/(c + exp(2.533 - 0.0636c)) (at least 0.4 CN2),
  // CN3 = CN2 exp(0.006729c), Smax = 254(100/CN1 - 1), S3 = 254(100/CN3 - 1), c = 100 - CN2;
  // w1, w2 fit 1 - S/Smax through (fc, 1 - S3/Smax) and (sat, 1 - 2.54/Smax).
  double cn1, cn3, smax, w1, w2;
};

TEST(Curno, CurveNumbersRetentionAndRetentionCurveOfAnHru) {
  const CurveNumberCase cases[] = {
      // c = 25: CN1 = 75 - 500/(25 + exp(0.943)) = 56.8628, CN3 = 75 e^0.168225 = 88.7402,
      // Smax = 192.689 mm, S3 = 32.2288 mm; y1 = 0.832742, y2 = 0.986818:
      // w2 = (ln 24.1016 - ln 2.6705)/80 = 0.0274954, w1 = 3.18237 + 3.29945 = 6.48175.
      {75.0f, 120.0f, 200.0f, 56.8628, 88.7402, 192.689, 6.48175, 0.0274954},
      // c = 70: the formula gives 10.04, below 0.4 x 30, so CN1 = 12 and Smax = 1862.67 mm.
      {30.0f, 120.0f, 200.0f, 12.0, 48.0493, 1862.67, 9.52847, 0.0541319},
      // c = 2: CN1 = 94.9436 (the floor 39.2 does not apply), CN3 = 99.3278, Smax = 13.5272;
      // S3 = 1.71895 mm lies below 2.54 mm, so the curve falls: w2 < 0.
      {98.0f, 120.0f, 200.0f, 94.9436, 99.3278, 13.5272, 1.40038, -0.0121668},
      // A clay profile that holds only 8 mm above field capacity: a steep curve,
      // w2 = (ln 60.2556 - ln 4.11424) / 8 = 0.335517, w1 = 4.098595 + 300 w2 = 104.7538.
      // The daily curve number clips the exponent w1 - w2 SW to -20..20, so it is kept.
      {75.0f, 300.0f, 308.0f, 56.8628, 88.7402, 192.689, 104.7538, 0.335517},
  };
  testing::TempBasinDir dir;
  CurveState st;
  ModelState& s = *st.s;
  for (const CurveNumberCase& c : cases) {
    SCOPED_TRACE(c.cn2);
    s.hru_soil_fc(2) = c.fc;
    s.hru_soil_sat(2) = c.sat;
    curno(s, c.cn2, 2);
    EXPECT_NEAR(s.hru_cn1(2), c.cn1, 1e-5 * c.cn1);
    EXPECT_NEAR(s.hru_cn3(2), c.cn3, 1e-5 * c.cn3);
    EXPECT_NEAR(s.hru_cn_smax(2), c.smax, 1e-5 * c.smax);
    EXPECT_NEAR(s.hru_cn_retention(2), 0.9 * c.smax, 1e-5 * c.smax);
    EXPECT_NEAR(s.hru_cn_shape(1, 2), c.w1, 2e-4 * std::fabs(c.w1));
    EXPECT_NEAR(s.hru_cn_shape(2, 2), c.w2, 2e-4 * std::fabs(c.w2));
    // Only HRU 2 is written.
    EXPECT_EQ(s.hru_cn1(1), 0.0f);
    EXPECT_EQ(s.hru_cn1(3), 0.0f);
  }
  EXPECT_TRUE(st.input_std().empty());
}

TEST(Curno, ACurveNumberOutsideZeroToHundredStopsTheRunNamingTheHru) {
  testing::TempBasinDir dir;
  CurveState st;
  st.s->hru_soil_fc(3) = 120.0f;
  st.s->hru_soil_sat(3) = 200.0f;
  for (float cn2 : {0.0f, -5.0f, 100.0f, 100.5f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(cn2);
    try {
      curno(*st.s, cn2, 3);
      ADD_FAILURE() << "no error";
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find("HRU 3:"), std::string::npos) << e.what();
    }
    EXPECT_EQ(st.s->hru_cn1(3), 0.0f);
  }
  EXPECT_THROW(curno(*st.s, 75.0f, 4), FatalError);
  EXPECT_THROW(curno(*st.s, 75.0f, 0), FatalError);
}

// Soil profiles and curve numbers for which no retention curve exists: finite stand-ins
// through the field-capacity point, and one warning per HRU however often curno runs.
TEST(Curno, ADegenerateRetentionCurveWarnsOnceAndStoresFiniteCoefficients) {
  struct Case {
    const char* name;
    float cn2, fc, sat;
    double smax, w1;  // w1 = ln(fc / y1 - fc), y1 = 1 - S3/Smax
  } cases[] = {
      // S3 = 32.2288, Smax = 192.689: y1 = 0.832742, w1 = ln(150/0.832742 - 150) = 3.405448.
      {"saturation equal to field capacity", 75.0f, 150.0f, 150.0f, 192.689, 3.405448},
      // c = 0.2: CN1 = 99.4833, Smax = 1.31912 mm, below the 2.54 mm at saturation;
      // S3 = 0.166730: y1 = 0.873605, w1 = ln(120/0.873605 - 120) = 2.854278.
      {"a maximum retention below 2.54 mm", 99.8f, 120.0f, 200.0f, 1.31912, 2.854278},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempBasinDir dir;
    CurveState st;
    ModelState& s = *st.s;
    s.hru_soil_fc(1) = c.fc;
    s.hru_soil_sat(1) = c.sat;
    std::feclearexcept(FE_ALL_EXCEPT);
    for (int call = 0; call < 3; ++call) curno(s, c.cn2, 1);
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
    EXPECT_NEAR(s.hru_cn_smax(1), c.smax, 2e-5 * c.smax);
    EXPECT_NEAR(s.hru_cn_shape(1, 1), c.w1, 1e-4 * c.w1);
    EXPECT_EQ(s.hru_cn_shape(2, 1), 0.0f);
    const std::vector<std::string> lines = st.input_std();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("HRU 1: retention curve"), std::string::npos) << lines[0];
    // A second HRU with the same soil is reported too.
    s.hru_soil_fc(2) = c.fc;
    s.hru_soil_sat(2) = c.sat;
    curno(s, c.cn2, 2);
    EXPECT_EQ(st.input_std().size(), 2u);
  }
}

}  // namespace
}  // namespace vorn
