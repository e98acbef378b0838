#pragma once
// A list of values of the state, each beside the value worked out for it, checked within
// the rounding of a few single-precision operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vorn::testing {

// A value of the state and the value worked out for it.
struct Expected {
  template <class A, class E>
  Expected(std::string value_name, A actual_value, E expected_value)
      : name(std::move(value_name)),
        actual(static_cast<double>(actual_value)),
        expected(static_cast<double>(expected_value)) {}
  std::string name;
  double actual;
  double expected;
};

// Checks every value within relative x max(floor, |expected|). An object rather than a
// function, so that a test's own check of another tolerance stands beside it unambiguously.
struct ValueCheck {
  double relative;
  double floor;
  void operator()(const std::vector<Expected>& values) const {
    for (const Expected& v : values) {
      const double tolerance = relative * std::max(floor, std::abs(v.expected));
      EXPECT_NEAR(v.actual, v.expected, tolerance) << v.name;
    }
  }
};

// Within a relative 1e-6, taken of 1 for values below 1.
inline constexpr ValueCheck expect_values{1e-6, 1.0};

}  // namespace vorn::testing
