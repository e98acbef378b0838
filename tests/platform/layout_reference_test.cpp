// The number fields of the line writer against a plain reference: the C library's
// correctly rounded %.*f / %.*e conversions followed by the field rules of the tables
// (right-aligned, minus sign, the 0 before the point only where there is room, the
// three-digit exponent in place of the letter E, asterisks when the value does not
// fit). Many values (powers of ten and their neighbours, exact ties at every rounding
// position, denormals, huge values, pseudo-random doubles and floats) for many widths.
#include <gtest/gtest.h>

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/layout.hpp"

namespace vorn {
namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w), '*'); }

// Blanks, the sign, then text, in w columns; asterisks when they do not fit.
std::string right_aligned(int w, bool negative, const std::string& text) {
  const int len = static_cast<int>(text.size()) + (negative ? 1 : 0);
  if (len > w) return stars(w);
  return std::string(static_cast<std::size_t>(w - len), ' ') + (negative ? "-" : "") + text;
}

std::string ref_fixed(int w, int d, double x) {
  if (!std::isfinite(x)) return stars(w);
  const bool negative = std::signbit(x);
  std::vector<char> buf(400 + static_cast<std::size_t>(d));
  std::snprintf(buf.data(), buf.size(), "%.*f", d, std::fabs(x));
  std::string text = buf.data();
  if (d == 0) text += '.';
  // The lone 0 before the point goes when the field has no room for it.
  if (static_cast<int>(text.size()) + (negative ? 1 : 0) > w && d > 0 && text[0] == '0') {
    text.erase(0, 1);
  }
  return right_aligned(w, negative, text);
}

std::string ref_expo(int w, int d, double x) {
  if (!std::isfinite(x)) return stars(w);
  const bool negative = std::signbit(x);
  std::string digits(static_cast<std::size_t>(d), '0');
  int e = 0;
  if (x != 0) {
    // "D.DDDe+XX": the digits of 0.DDDD x 10^(XX + 1).
    std::vector<char> buf(64 + static_cast<std::size_t>(d));
    std::snprintf(buf.data(), buf.size(), "%.*e", d - 1, std::fabs(x));
    const std::string s = buf.data();
    digits = s.substr(0, 1) + (d > 1 ? s.substr(2, static_cast<std::size_t>(d - 1)) : "");
    e = std::atoi(s.c_str() + s.find('e') + 1) + 1;
  }
  const int abs_e = std::abs(e);
  char exponent[8];
  if (abs_e <= 99) {
    std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', abs_e);
  } else {
    std::snprintf(exponent, sizeof exponent, "%c%03d", e < 0 ? '-' : '+', abs_e);
  }
  std::string text = "0." + digits + exponent;
  if (static_cast<int>(text.size()) + (negative ? 1 : 0) > w) text.erase(0, 1);
  return right_aligned(w, negative, text);
}

std::string ref_int(int w, int m, std::int64_t v) {
  const bool negative = v < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::string digits;
  if (!(magnitude == 0 && m == 0)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%" PRIu64, magnitude);
    digits = buf;
  }
  if (static_cast<int>(digits.size()) < m) {
    digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  }
  return right_aligned(w, negative, digits);
}

// splitmix64: a fixed sequence, the same on every run.
struct Sequence {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
};

double from_bits(std::uint64_t bits) {
  double x = 0;
  static_assert(sizeof x == sizeof bits);
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// x as a float; beyond the floats' range an infinity of its sign.
float as_float(double x) {
  if (std::fabs(x) > FLT_MAX) return std::copysign(std::numeric_limits<float>::infinity(), x);
  return static_cast<float>(x);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Magnitudes; each is tried with both signs.
std::vector<double> magnitudes() {
  // clang-format off
  std::vector<double> v = {
      0.0, 0.5, 0.125, 0.375, 2.5, 2.25, 2.35, 3.5, 9.5, 99.5, 0.45, 0.055, 9.9996, 999.5,
      999.49, 0.95, 0.995, 0.05, 0.0005, 1.0, 10.0, 100.0, 0.1, 1e-30, 1e22, 1e23, 1e19, 1e20,
      1e-5, 3.4e38, 1.7e308, 1e-310, 0x1p63, 0x1p64, 123456.789, 1234.5678, 0.999999, 5e-324,
      1.5e-323, 9.999999999999999e18, 9007199254740993.0, 2.2250738585072009e-308};
  // clang-format on
  v.insert(v.end(), {0.1f, 1e-7f, DBL_MIN, DBL_MAX, FLT_MAX, FLT_MIN, 1.401298464324817e-45});
  v.insert(v.end(), {kInfinity, kNan});
  // Powers of ten and the doubles and floats on either side.
  for (int k = -45; k <= 45; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", k);
    const double p = std::strtod(text, nullptr);
    v.push_back(p);
    v.push_back(std::nextafter(p, 0.0));
    v.push_back(std::nextafter(p, 1e300));
    const float f = std::strtof(text, nullptr);
    if (std::isfinite(f) && f != 0) {
      v.push_back(f);
      v.push_back(std::nextafter(f, 0.0f));
      v.push_back(std::nextafter(f, 1e30f));
    }
    v.push_back(5 * p);
    v.push_back(9.5 * p);
  }
  Sequence seq{20031};
  // Exact ties for d decimals: odd multiples of 2^-(d+1).
  for (int d = 0; d <= 12; ++d) {
    for (std::uint64_t j : {1u, 3u, 5u, 7u, 9u, 11u, 13u, 15u, 17u, 19u, 21u, 41u, 99u, 101u}) {
      v.push_back(std::ldexp(static_cast<double>(j), -(d + 1)));
    }
    for (int r = 0; r < 8; ++r) {
      const auto j = static_cast<double>((seq.next() % (std::uint64_t{1} << 30)) | 1u);
      v.push_back(std::ldexp(j, -(d + 1)));
    }
  }
  // Ties for d significant digits: an integer of d + 1 digits ending in 5, scaled by a
  // power of two.
  for (double j : {15.0, 25.0, 125.0, 135.0, 1235.0, 12345.0, 99995.0, 123455.0, 9999995.0}) {
    for (int s = -8; s <= 8; ++s) v.push_back(std::ldexp(j, s));
  }
  // Pseudo-random: any finite double, any finite float, and log-uniform over the range
  // the tables print, as doubles and as floats.
  for (int r = 0; r < 300; ++r) {
    double x = from_bits(seq.next() & 0x7FFFFFFFFFFFFFFFu);
    if (std::isfinite(x)) v.push_back(x);
    float f = 0;
    const auto bits = static_cast<std::uint32_t>(seq.next() & 0x7FFFFFFFu);
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) v.push_back(f);
    const double l = std::pow(10.0, -10.0 + 22.0 * seq.unit());
    v.push_back(l);
    v.push_back(static_cast<float>(l));
    v.push_back(std::round(l * 1000.0) / 1000.0 + 0.0005);
  }
  return v;
}

struct Field {
  int w;
  int d;
};

std::vector<Field> fixed_fields() {
  std::vector<Field> f;
  for (int w = 1; w <= 12; ++w) {
    for (int d = 0; d < w; ++d) f.push_back({w, d});
  }
  for (int w : {15, 20, 26, 40}) {
    for (int d : {0, 1, 3, 5, 8, 10, 15, 18, 19, 20, 25}) f.push_back({w, d});
  }
  f.push_back({60, 40});
  f.push_back({300, 255});  // the most decimals a layout takes
  return f;
}

std::vector<Field> expo_fields() {
  std::vector<Field> f;
  for (int w = 1; w <= 14; ++w) {
    for (int d = 1; d < w; ++d) f.push_back({w, d});
  }
  for (int w : {16, 20, 24, 30, 40}) {
    for (int d : {1, 4, 5, 10, 15, 17, 18, 19, 20, 22, 25, 30}) f.push_back({w, d});
  }
  f.push_back({60, 50});
  return f;
}

// Compares every value in every field, reporting the first differences.
void compare(char letter, const std::vector<Field>& fields, const std::vector<double>& values,
             std::string (*reference)(int, int, double)) {
  std::string differences;
  int shown = 0;
  for (const Field& f : fields) {
    const std::string text =
        "(" + std::string(1, letter) + std::to_string(f.w) + "." + std::to_string(f.d) + ")";
    const Layout layout(text);
    for (double magnitude : values) {
      for (double x : {magnitude, -magnitude}) {
        std::string got;
        layout.format(got, std::vector<LayoutItem>{x});
        const std::string expected = reference(f.w, f.d, x) + "\n";
        // A float given as a float prints its exact value, the same as the double.
        if (std::fabs(x) <= FLT_MAX && static_cast<double>(static_cast<float>(x)) == x) {
          std::string single;
          layout.format(single, std::vector<LayoutItem>{static_cast<float>(x)});
          EXPECT_EQ(single, got);
        }
        if (got != expected && shown++ < 20) {
          char value[40];
          std::snprintf(value, sizeof value, "%.17g", x);
          differences += text + " " + value + ": got [" + got + "] expected [" + expected + "]";
        }
      }
    }
  }
  EXPECT_TRUE(differences.empty()) << differences;
}

TEST(LayoutReferenceTest, FixedFieldsMatchTheCorrectlyRoundedDecimals) {
  compare('F', fixed_fields(), magnitudes(), ref_fixed);
}

TEST(LayoutReferenceTest, ExponentFieldsMatchTheCorrectlyRoundedDigits) {
  compare('E', expo_fields(), magnitudes(), ref_expo);
}

TEST(LayoutReferenceTest, IntegerFieldsMatchThePlainDigits) {
  std::vector<std::int64_t> values = {0,
                                      1,
                                      9,
                                      10,
                                      99,
                                      100,
                                      12345,
                                      2147483647,
                                      std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min()};
  Sequence seq{7};
  for (int k = 1; k < 19; ++k) {
    const auto p = static_cast<std::int64_t>(std::pow(10.0, k) + 0.5);
    values.insert(values.end(), {p - 1, p, p + 1});
  }
  for (int r = 0; r < 60; ++r) {
    values.push_back(static_cast<std::int64_t>(seq.next() >> (seq.next() % 64)));
  }
  std::string differences;
  for (int w = 1; w <= 22; ++w) {
    for (int m = 0; m <= w; ++m) {
      const std::string text = "(I" + std::to_string(w) + "." + std::to_string(m) + ")";
      const Layout layout(text);
      for (std::int64_t magnitude : values) {
        for (std::int64_t v :
             {magnitude,
              magnitude == std::numeric_limits<std::int64_t>::min() ? magnitude : -magnitude}) {
          std::string got;
          layout.format(got, std::vector<LayoutItem>{static_cast<long long>(v)});
          const std::string expected = ref_int(w, m, v) + "\n";
          if (got != expected && differences.size() < 2000) {
            differences +=
                text + " " + std::to_string(v) + ": got [" + got + "] expected [" + expected + "]";
          }
        }
      }
    }
  }
  EXPECT_TRUE(differences.empty()) << differences;
}

// Whole lines: fields one after another, spans, and positioning that goes back over
// characters already written, against the references laid side by side.
TEST(LayoutReferenceTest, LinesMatchTheFieldsLaidSideBySide) {
  Sequence seq{2003};
  const std::vector<double> all = magnitudes();
  auto pick = [&] {
    const double x = all[seq.next() % all.size()];
    return seq.next() % 2 != 0 ? -x : x;
  };
  static const Layout table("(A4,I4,1X,I8,E10.5,6F10.3,I3.2,E12.4,A6,F7.2)");
  static const Layout spans("(I5,3F8.3,2E11.4)");
  static const Layout wrap("(2(F9.2,E11.3))");
  static const Layout mixed("(4F9.3)");
  static const Layout moved("(F10.3,TL6,E12.4,T3,I4,TR2,F6.2,TL20,F5.1)");
  for (int r = 0; r < 400; ++r) {
    const auto n = static_cast<std::int64_t>(seq.next() % 200000) - 100000;
    const double e1 = pick();
    double f[6];
    for (double& x : f) x = pick();
    const double e2 = pick();
    const double f2 = pick();
    std::string expected =
        "crop" + ref_int(4, 1, n % 1000) + " " + ref_int(8, 1, n) + ref_expo(10, 5, e1);
    for (double x : f) expected += ref_fixed(10, 3, x);
    expected +=
        ref_int(3, 2, n % 100) + ref_expo(12, 4, e2) + "   abc" + ref_fixed(7, 2, f2) + "\n";
    std::string got;
    table.format(got, std::vector<LayoutItem>{"crop", n % 1000, n, e1, f[0], f[1], f[2], f[3], f[4],
                                              f[5], n % 100, e2, "abc", f2});
    EXPECT_EQ(got, expected);

    float s[5];
    for (float& x : s) x = as_float(pick());
    std::string expected_spans = ref_int(5, 1, n);
    for (int k = 0; k < 3; ++k) expected_spans += ref_fixed(8, 3, s[k]);
    for (int k = 3; k < 5; ++k) expected_spans += ref_expo(11, 4, s[k]);
    got.clear();
    spans.format(got, std::vector<LayoutItem>{n, std::span<const float>(s)});
    EXPECT_EQ(got, expected_spans + "\n");

    // A repeated field fed by a span that runs out, then a double and a float.
    const double u = pick();
    const float v = as_float(pick());
    got.clear();
    mixed.format(got, std::vector<LayoutItem>{std::span<const float>(s, 2), u, v});
    EXPECT_EQ(got, ref_fixed(9, 3, s[0]) + ref_fixed(9, 3, s[1]) + ref_fixed(9, 3, u) +
                       ref_fixed(9, 3, v) + "\n");

    // Seven floats through two groups of F and E: a full line, then three fields.
    float t[7];
    for (float& x : t) x = as_float(pick());
    std::string expected_wrap;
    for (int k = 0; k < 7; ++k) {
      expected_wrap += k % 2 == 0 ? ref_fixed(9, 2, t[k]) : ref_expo(11, 3, t[k]);
      if (k == 3 || k == 6) expected_wrap += "\n";
    }
    got.clear();
    wrap.format(got, std::vector<LayoutItem>{std::span<const float>(t)});
    EXPECT_EQ(got, expected_wrap);

    // Columns: F10.3 at 0, E12.4 at 4, I4 at 2, F6.2 at 8, F5.1 at 0.
    std::string line;
    auto overlay = [&line](std::size_t column, const std::string& text) {
      if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
      line.replace(column, text.size(), text);
    };
    const double m1 = pick();
    const double m2 = pick();
    const double m3 = pick();
    const double m4 = pick();
    overlay(0, ref_fixed(10, 3, m1));
    overlay(4, ref_expo(12, 4, m2));
    overlay(2, ref_int(4, 1, n % 10000));
    overlay(8, ref_fixed(6, 2, m3));
    overlay(0, ref_fixed(5, 1, m4));
    got.clear();
    moved.format(got, std::vector<LayoutItem>{m1, m2, n % 10000, m3, m4});
    EXPECT_EQ(got, line + "\n");
  }
}

}  // namespace
}  // namespace vorn
