// The chi-square quantile table: rows and exceptions as published, and every entry against
// the quantile worked out here from the regularised incomplete gamma function.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "analysis/analysis.hpp"
#include "tests/support/fatal_message.hpp"

namespace vorn {
namespace {

// The entry as the table holds it: the single-precision number of its decimal text.
double entry(const char* text) { return static_cast<double>(std::strtof(text, nullptr)); }

TEST(Xisquare, PublishedRowsAndTheFourRaisedEntries) {
  struct Row {
    integer degrees;
    const char* quantiles[5];
  };
  const Row rows[] = {
      {1, {"2.706", "3.841", "5.024", "6.635", "10.828"}},
      {2, {"4.605", "5.991", "7.378", "9.210", "13.816"}},
      {3, {"6.251", "7.815", "9.348", "11.345", "16.266"}},
      {4, {"7.779", "9.488", "11.143", "13.277", "18.467"}},
      {5, {"9.236", "11.070", "12.833", "15.086", "20.515"}},
      {10, {"15.987", "18.307", "20.483", "23.209", "29.588"}},
      {20, {"28.412", "31.410", "34.170", "37.566", "45.315"}},
      {30, {"40.256", "43.773", "46.979", "50.892", "59.703"}},
      {50, {"63.167", "67.505", "71.420", "76.154", "86.661"}},
      {100, {"118.498", "124.342", "129.561", "135.807", "149.449"}},
      // Beyond 100 degrees of freedom the last row serves.
      {150, {"118.498", "124.342", "129.561", "135.807", "149.449"}},
  };
  for (const Row& row : rows)
    for (integer level = 1; level <= 5; ++level)
      EXPECT_EQ(xisquare(level, row.degrees), entry(row.quantiles[level - 1]))
          << row.degrees << " degrees, level " << level;

  // One higher in the third decimal than the quantile rounded.
  const std::pair<integer, const char*> raised[] = {
      {8, "26.125"}, {12, "32.910"}, {37, "69.347"}, {88, "134.746"}};
  for (const auto& [degrees, value] : raised)
    EXPECT_EQ(xisquare(5, degrees), entry(value)) << degrees << " degrees";

  // Widened from single precision, not the decimal itself.
  EXPECT_NEAR(xisquare(5, 3), 16.2660007, 1e-7);
  EXPECT_NE(xisquare(5, 3), 16.266);
}

// P(a, x), the regularised lower incomplete gamma function: its series below x = a + 1, the
// continued fraction of Q = 1 - P (modified Lentz) above.
double lower_gamma_ratio(double a, double x) {
  if (x <= 0.0) return 0.0;
  const double log_front = -x + a * std::log(x) - std::lgamma(a);
  if (x < a + 1.0) {
    double term = 1.0 / a;
    double sum = term;
    for (double n = a + 1.0; std::fabs(term) > std::fabs(sum) * 1e-17; n += 1.0) {
      term *= x / n;
      sum += term;
    }
    return sum * std::exp(log_front);
  }
  const double tiny = 1e-300;
  double b = x + 1.0 - a;
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < 10000; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1.0) < 3e-16) break;
  }
  return 1.0 - std::exp(log_front) * h;
}

// The x with P(v/2, x/2) = p, by bisection.
double quantile(int degrees, double p) {
  const double a = degrees / 2.0;
  double low = 0.0;
  double high = degrees + 10.0;
  while (lower_gamma_ratio(a, high / 2.0) < p) high *= 2.0;
  for (int i = 0; i < 200 && high - low > 1e-13 * high; ++i) {
    const double mid = 0.5 * (low + high);
    (lower_gamma_ratio(a, mid / 2.0) < p ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

TEST(Xisquare, EveryEntryIsTheQuantileToTheNearestThirdDecimal) {
  const double levels[] = {0.90, 0.95, 0.975, 0.99, 0.999};
  const std::set<std::pair<int, int>> raised = {{8, 5}, {12, 5}, {37, 5}, {88, 5}};
  for (int degrees = 1; degrees <= 100; ++degrees) {
    for (int level = 1; level <= 5; ++level) {
      long long thousandths = std::llround(quantile(degrees, levels[level - 1]) * 1000.0);
      if (raised.count({degrees, level})) ++thousandths;
      char text[32];
      std::snprintf(text, sizeof text, "%lld.%03lld", thousandths / 1000, thousandths % 1000);
      EXPECT_EQ(xisquare(level, degrees), entry(text))
          << degrees << " degrees, level " << level << ": " << text;
    }
  }
}

TEST(Xisquare, LevelOrDegreesOutsideTheTableStop) {
  const std::pair<integer, integer> cases[] = {{0, 2}, {6, 2}, {-1, 5}, {2, 0}, {2, -3}};
  for (const auto& [level, degrees] : cases) {
    const std::string message =
        testing::fatal_message([&, level = level, degrees = degrees] { xisquare(level, degrees); });
    EXPECT_NE(
        message.find(level < 1 || level > 5 ? "probability level code " + std::to_string(level)
                                            : std::to_string(degrees) + " degrees of freedom"),
        std::string::npos)
        << message;
  }
}

}  // namespace
}  // namespace vorn
