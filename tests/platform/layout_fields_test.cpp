// The F and E fields of floats, which the line writer formats in 64-bit integers of the
// float's own bits: by hand where the rounding, the width or the sign decide, and against
// the writer's own formatting of the same values as doubles (the exact rounding the float
// paths replaced, kept for doubles and for what the float paths leave) on a sample of every
// kind of float for every field the output tables use. bench/layout_fields_check.cpp runs the
// same comparison on all 2^32 floats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/layout.hpp"

namespace vorn {
namespace {

struct FloatCase {
  const char* layout;
  float x;
  const char* expected;  // the field without its line end
};

// One float alone (a single value) and three in a row (a run of floats).
void check_floats(const std::vector<FloatCase>& cases) {
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.x));
    std::string alone;
    Layout(c.layout).format(alone, std::vector<LayoutItem>{c.x});
    EXPECT_EQ(alone, std::string(c.expected) + "\n");
    const float three[] = {c.x, c.x, c.x};
    std::string run;
    const std::string repeated = std::string("(3") + (c.layout + 1);
    Layout(repeated).format(run, std::vector<LayoutItem>{std::span<const float>(three)});
    EXPECT_EQ(run, std::string(c.expected) + c.expected + c.expected + "\n");
  }
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

TEST(LayoutFloatFields, FixedRoundsTheFloatsExactValueTiesToEven) {
  check_floats({
      // Binary fractions whose scaled value is exactly half way: the even neighbour.
      {"(F8.1)", 0.25f, "     0.2"},
      {"(F8.1)", 0.75f, "     0.8"},
      {"(F4.0)", 2.5f, "  2."},
      {"(F4.0)", 3.5f, "  4."},
      {"(F8.2)", 1.125f, "    1.12"},
      {"(F8.2)", -1.375f, "   -1.38"},
      // 0.1f is 0.100000001490116...: above 0.1, so 0.05 + that excess rounds up.
      {"(F8.1)", 0.05f, "     0.1"},       // 0.0500000007450580596923828125
      {"(F8.3)", 1234.5678f, "1234.568"},  // 1234.5677490234375
      {"(F10.3)", 0.0f, "     0.000"},
      {"(F10.3)", -0.0f, "    -0.000"},
      // A value too small for the decimals prints its sign: -0.000.
      {"(F8.3)", -0.0004f, "  -0.000"},
      {"(F8.3)", 1e-40f, "   0.000"},  // a denormal
      {"(F8.3)", -1e-40f, "  -0.000"},
  });
}

TEST(LayoutFloatFields, FixedWidthDecidesTheLeadingZeroAndTheStars) {
  check_floats({
      {"(F4.1)", 99.9f, "99.9"},
      {"(F4.1)", -9.9f, "-9.9"},
      {"(F4.1)", -0.5f, "-0.5"},
      {"(F4.2)", -0.5f, "-.50"},  // no room for the 0
      {"(F4.2)", 0.5f, "0.50"},
      {"(F4.1)", 100.0f, "****"},
      {"(F4.1)", 99.96f, "****"},  // rounds up to 100.0
      {"(F8.3)", 1e10f, "********"},
      // 2^40 and 10^10 are floats: beyond 2^34 the field takes the general path.
      {"(F15.1)", 1099511627776.0f, "1099511627776.0"},
      {"(F15.3)", 1e10f, "10000000000.000"},
      {"(F15.4)", 1e10f, "***************"},
      {"(F8.3)", kInf, "********"},
      {"(F8.3)", -kInf, "********"},
      {"(F8.3)", kNan, "********"},
  });
}

// Fields of 8 to 16 columns with room for "-0." and the decimals: whole digits fit while
// the sign and the point leave room; a rounding that carries can push past the width.
TEST(LayoutFloatFields, RoomyFixedFieldsFitWholeDigitsAndSignToTheWidth) {
  check_floats({
      {"(F10.3)", 123456.5f, "123456.500"},
      {"(F10.3)", -12345.5f, "-12345.500"},
      {"(F10.3)", -123456.5f, "**********"},
      {"(F10.3)", 0.0625f, "     0.062"},   // 62.5 thousandths: the even neighbour
      {"(F10.3)", -0.0625f, "    -0.062"},
      {"(F10.3)", 0.00048828125f, "     0.000"},  // 2^-11 rounds to 0
      {"(F10.3)", -0.00048828125f, "    -0.000"},
      {"(F8.1)", 999999.9375f, "999999.9"},  // 9999999.375 tenths
      {"(F8.1)", 1000000.0f, "********"},
      {"(F8.1)", -99999.9375f, "-99999.9"},
      {"(F8.1)", -99999.9609375f, "********"},  // rounds up to -100000.0
      {"(F12.4)", 1234567.5f, "1234567.5000"},
      {"(F12.4)", -1234567.5f, "************"},
      {"(F11.5)", 0.5f, "    0.50000"},
      {"(F11.5)", -0.5f, "   -0.50000"},
      // 2^40: beyond 2^34 the general path.
      {"(F16.2)", 1099511627776.0f, "1099511627776.00"},
      {"(F16.2)", -1099511627776.0f, "****************"},
  });
}

TEST(LayoutFloatFields, ExponentRoundsCarriesAndFitsTheWidth) {
  check_floats({
      {"(E12.4)", 1.0625f, "  0.1062E+01"},   // 1062.5: the even neighbour
      {"(E12.4)", 1.1875f, "  0.1188E+01"},   // 1187.5
      {"(E12.4)", 9.99999f, "  0.1000E+02"},  // 9999.99: carries into the exponent
      {"(E12.4)", 0.0f, "  0.0000E+00"},
      {"(E12.4)", -0.0f, " -0.0000E+00"},
      {"(E12.4)", -12.5f, " -0.1250E+02"},
      {"(E12.4)", 123456.0f, "  0.1235E+06"},    // 1234.56: divides by ten
      {"(E12.4)", 16777216.0f, "  0.1678E+08"},  // 2^24
      {"(E10.5)", 12.5f, ".12500E+02"},
      {"(E10.5)", -12.5f, "**********"},
      {"(E8.3)", 1.0f, ".100E+01"},
      {"(E8.3)", -1.0f, "********"},
      {"(E16.4)", 3e38f, "      0.3000E+39"},
      {"(E12.4)", 1.5e-39f, "  0.1500E-38"},  // a denormal
      {"(E12.4)", kInf, "************"},
      {"(E12.4)", kNan, "************"},
      // Negative values at and next to powers of ten take their exponent from the
      // magnitude: 10^k itself is 0.1 x 10^(k+1).
      {"(E12.4)", -1.0f, " -0.1000E+01"},
      {"(E12.4)", -1000.0f, " -0.1000E+04"},
      {"(E12.4)", -999.94f, " -0.9999E+03"},
      {"(E12.4)", -9.99999f, " -0.1000E+02"},  // carries into the exponent
      {"(E12.4)", -0.1f, " -0.1000E+00"},       // 0.100000001490116...
      {"(E12.4)", -0.0999999f, " -0.1000E+00"},
      {"(E16.4)", -0.001f, "     -0.1000E-02"},
      {"(E11.5)", -0.5f, "-.50000E+00"},  // no room for the 0
      {"(E11.5)", 0.5f, "0.50000E+00"},
  });
}

// A group of one value field takes its values as that field repeated: the counts
// multiply, the values may end inside it, and leftover values start a new line at it.
TEST(LayoutFloatFields, GroupOfOneFieldRepeatsThatField) {
  const float seven[] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
  const struct {
    const char* layout;
    std::vector<LayoutItem> values;
    const char* expected;
  } cases[] = {
      {"(I2,3(F4.1))", {1, std::span<const float>(seven)}, " 1 1.0 2.0 3.0\n 4.0 5.0 6.0\n 7.0\n"},
      {"(2(3I2))", {1, 2, 3, 4, 5, 6, 7}, " 1 2 3 4 5 6\n 7\n"},
      {"(I1,4(I2),'e')", {1, 2, 3}, "1 2 3\n"},
      {"(I1,2(E8.1),'e')", {1, 0.25f, 2.5f}, "1 0.2E+00 0.2E+01e\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    std::string out;
    Layout(c.layout).format(out, c.values);
    EXPECT_EQ(out, c.expected);
  }
}

// The floats where formatting goes wrong if anything does: both zeros, the smallest and
// largest denormals and normals, the infinities and NaNs, the neighbours of every power
// of ten and of the values just below the next power that round up into it, binary
// fractions whose scaled value is a tie, and a spread of every kind of bit pattern.
std::vector<float> hard_floats() {
  std::vector<float> xs;
  auto near = [&xs](float x) {
    float lo = x;
    float hi = x;
    for (int k = 0; k < 3; ++k) {
      xs.push_back(lo);
      xs.push_back(hi);
      lo = std::nextafter(lo, 0.0f);
      hi = std::nextafter(hi, kInf);
    }
  };
  const float specials[] = {0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::nextafter(std::numeric_limits<float>::min(), 0.0f),
                            std::numeric_limits<float>::max(),
                            kInf,
                            kNan,
                            16777216.0f,
                            17179869184.0f};  // 2^34
  for (const float x : specials) near(x);
  const double leads[] = {1.0,  1.05,  1.005,  1.0005, 1.00005, 1.000005, 2.5,
                          9.5,  9.95,  9.995,  9.9995, 9.99995, 9.999995, 5.0,
                          1.25, 1.125, 1.0625, 4.5,    0.5};
  for (int k = -46; k <= 38; ++k) {
    for (const double lead : leads) near(static_cast<float>(lead * std::pow(10.0, k)));
  }
  for (int s = 0; s <= 30; ++s) {
    for (int j = 1; j < 64; j += 2) xs.push_back(std::ldexp(static_cast<float>(j), -s));
    for (int j = 1; j < 64; j += 2) xs.push_back(std::ldexp(static_cast<float>(j), s));
  }
  // Every 65521st bit pattern (a prime stride, so every exponent and mantissa position
  // is visited).
  for (std::uint64_t u = 0; u < (std::uint64_t{1} << 31); u += 65521) {
    const auto bits = static_cast<std::uint32_t>(u);
    float x = 0;
    std::memcpy(&x, &bits, sizeof x);
    xs.push_back(x);
  }
  const std::size_t positive = xs.size();
  for (std::size_t k = 0; k < positive; ++k) xs.push_back(-xs[k]);
  return xs;
}

TEST(LayoutFloatFields, EveryOutputFieldMatchesTheDoubleFormatting) {
  const std::vector<float> xs = hard_floats();
  const struct {
    char kind;
    int w;
    int d;
  } fields[] = {{'E', 10, 3}, {'E', 10, 4}, {'E', 10, 5}, {'E', 11, 5}, {'E', 12, 4}, {'E', 16, 4},
                {'E', 8, 3},  {'F', 10, 1}, {'F', 10, 2}, {'F', 10, 3}, {'F', 11, 1}, {'F', 11, 2},
                {'F', 11, 3}, {'F', 11, 5}, {'F', 12, 2}, {'F', 12, 3}, {'F', 12, 4}, {'F', 12, 5},
                {'F', 13, 3}, {'F', 14, 2}, {'F', 14, 3}, {'F', 15, 3}, {'F', 15, 4}, {'F', 4, 0},
                {'F', 4, 1},  {'F', 4, 2},  {'F', 5, 1},  {'F', 5, 2},  {'F', 5, 3},  {'F', 6, 1},
                {'F', 6, 2},  {'F', 6, 3},  {'F', 7, 1},  {'F', 7, 2},  {'F', 7, 3},  {'F', 8, 1},
                {'F', 8, 2},  {'F', 8, 3},  {'F', 8, 4},  {'F', 9, 2},  {'F', 9, 3},  {'F', 20, 9},
                {'E', 20, 9}, {'E', 9, 1}};
  for (const auto& f : fields) {
    const std::string text = "(" + std::to_string(xs.size()) + f.kind + std::to_string(f.w) + "." +
                             std::to_string(f.d) + ")";
    SCOPED_TRACE(text);
    const Layout layout(text);
    std::string got;
    layout.format(got, std::vector<LayoutItem>{std::span<const float>(xs)});
    const std::vector<double> doubles(xs.begin(), xs.end());
    std::string want;
    layout.format(want, std::vector<LayoutItem>{std::span<const double>(doubles)});
    const auto w = static_cast<std::size_t>(f.w);
    ASSERT_EQ(got.size(), xs.size() * w + 1);
    ASSERT_EQ(want.size(), got.size());
    int shown = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
      const std::string expected = want.substr(k * w, w);
      const std::string field = got.substr(k * w, w);
      if (field != expected && shown++ < 5) {
        ADD_FAILURE() << "value " << std::hexfloat << xs[k] << ": got [" << field << "] expected ["
                      << expected << "]";
      }
    }
  }
}

}  // namespace
}  // namespace vorn
