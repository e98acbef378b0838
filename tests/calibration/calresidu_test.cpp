// The residual writer on two series with a gap, a missing observation and a date only one of
// them holds; the combined criterion by each of its rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/unreached.hpp"
#include "tests/calibration/scoring_fixture.hpp"
#include "tests/support/fatal_message.hpp"

namespace vorn {
namespace {

using testing::daily;
using testing::objective;
using Lines = std::vector<std::string>;

class ResidualTest : public testing::ScoringTest {};

TEST_F(ResidualTest, WeightedResidualsOnSharedDatesWithBothValuesPresent) {
  // Simulated nitrate on days 1, 2, 3, 5; observed on days 2, 3 (missing), 4, 5.
  point(testing::kDailyPoint, {daily(1, 10.0, 1.0), daily(2, 10.0, 2.0), daily(3, 10.0, 3.0),
                               daily(5, 10.0, 4.0)});
  observed(testing::kDailyPoint,
           {daily(2, 0.0, 1.5, 0), daily(3, 0.0, -1.0, 0), daily(4, 0.0, 9.0, 0),
            daily(5, 0.0, 3.0, 0)});
  ObjectiveEntry e = objective(5, 1, 0, testing::kDailyPoint);
  e.weight = 2.0;
  const std::vector<ObjectiveEntry> entries = {e, objective(1, 1, 0, testing::kDailyPoint)};

  // Day 2: (2.0 - 1.5) x 2 = 1; day 3 has no observation; day 4 no simulated value;
  // day 5: (4 - 3) x 2 = 2. The last field is the objective count given, 3.
  EXPECT_EQ(calresidu(*s, 3, entries), 2);
  s->units.close(kResidualUnit);
  EXPECT_EQ(testing::file_lines(dir.path() / "vaores.dat"),
            (Lines{"     1      1.000   3", "     2      2.000   3"}));
}

TEST_F(ResidualTest, NoObjectiveWritesNothing) {
  EXPECT_EQ(calresidu(*s, 0, std::vector<ObjectiveEntry>{objective(5, 1, 0, 1)}), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "vaores.dat"));
}

TEST_F(ResidualTest, VariableCodesBeyondTheFourteenColumnsReadStop) {
  point(testing::kDailyPoint, {daily(1, 10.0, 1.0)});
  observed(testing::kDailyPoint, {daily(1, 0.0, 1.0, 0)});
  for (integer code : {0, 15, 22}) {
    SCOPED_TRACE(code);
    const std::vector<ObjectiveEntry> entries = {objective(code, 1, 0, 1, 7)};
    const std::string message = testing::fatal_message([&] { calresidu(*s, 1, entries); });
    EXPECT_NE(message.find("objmet.dat line 7"), std::string::npos) << message;
    EXPECT_NE(message.find("variable code " + std::to_string(code)), std::string::npos)
        << message;
    EXPECT_NE(message.find("expected 1 to 14"), std::string::npos) << message;
  }
}

// Two objectives, f = (2, 3), with statistics chosen so that each rule's term is plain.
struct GocCase {
  integer rule;
  double expected;  // the criterion with weights 1 and 10
  double first;     // the first contribution
};

TEST_F(ResidualTest, CombinedCriterionByEachRule) {
  const std::vector<double> f = {2.0, 3.0};
  const std::vector<double> means = {4.0, 3.0};
  const std::vector<double> sds = {1.0, 2.0};
  const std::vector<double> log_means = {std::log(2.0), std::log(3.0) - 1.0};
  const std::vector<double> log_sds = {1.0, 1.0};
  const std::vector<double> first = {1.0, 2.0};
  const std::vector<double> second = {4.0, 3.0};
  const std::vector<double> weights = {1.0, 10.0};
  const GocStatistics stats{means, log_sds, log_means, sds, first, second};
  // Normal probability of z = 1 by the polynomial: q = 0.5 / 1.331919^4.
  const double p1 = 1.0 - 0.5 / std::pow(1.331919, 4);
  const GocCase cases[] = {
      {1, 2.0 + 30.0, 2.0},
      {2, 0.5 + 10.0, 0.5},
      // f = mean gives 0.5 for the second; the first, z = -2.
      {3, (0.5 / std::pow(1.0 + 0.196854 * 2 + 0.115194 * 4 + 0.000344 * 8 + 0.019527 * 16, 4)) +
              5.0,
       0.5 / std::pow(1.0 + 0.196854 * 2 + 0.115194 * 4 + 0.000344 * 8 + 0.019527 * 16, 4)},
      {4, 0.5 + 10.0 * p1, 0.5},
      {5, 4.0 + 22.5, 4.0},
      {6, 0.25 + 10.0, 0.25},
  };
  for (const GocCase& c : cases) {
    SCOPED_TRACE(c.rule);
    s->cal_method = c.rule;
    std::vector<double> contributions(2, -1.0);
    EXPECT_NEAR(goc(*s, 2, f, stats, weights, contributions), c.expected, 1e-9);
    EXPECT_NEAR(contributions[0], c.first, 1e-9);
    EXPECT_NEAR(contributions[0] + contributions[1], c.expected, 1e-9);
  }
  // The polynomial is close to the normal distribution.
  EXPECT_NEAR(p1, 0.841345, 3e-4);
  EXPECT_TRUE(warnings().empty());
}

TEST_F(ResidualTest, CombinedCriterionOfAnotherRuleIsZeroWithAWarning) {
  const std::vector<double> f = {2.0};
  const std::vector<double> one = {1.0};
  const GocStatistics stats{one, one, one, one, one, one};
  for (integer rule : {0, 7}) {
    SCOPED_TRACE(rule);
    s->cal_method = rule;
    std::vector<double> contributions(1, -1.0);
    EXPECT_EQ(goc(*s, 1, f, stats, one, contributions), 0.0);
    EXPECT_EQ(contributions[0], 0.0);
  }
  const Lines w = warnings();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_NE(w[0].find("rule 0 is none of 1 to 6"), std::string::npos) << w[0];
  EXPECT_NE(w[1].find("rule 7 is none of 1 to 6"), std::string::npos) << w[1];
}

TEST_F(ResidualTest, CombinedCriterionSkipsATermWithoutAScale) {
  // Rule 2 with a mean of 0 and rule 4 with f = 0 would divide by 0 or take ln 0.
  const std::vector<double> f = {0.0, 2.0};
  const std::vector<double> zero_mean = {0.0, 1.0};
  const std::vector<double> one = {1.0, 1.0};
  const GocStatistics stats{zero_mean, one, one, one, one, one};
  std::vector<double> contributions(2);
  s->cal_method = 2;
  EXPECT_EQ(goc(*s, 2, f, stats, one, contributions), 2.0);
  s->cal_method = 4;
  // The second: z = ln 2 - 1, below 0, so g is the tail q itself.
  const double a = 1.0 - std::log(2.0);
  const double q =
      0.5 / std::pow(1.0 + 0.196854 * a + 0.115194 * a * a + 0.000344 * a * a * a +
                         0.019527 * a * a * a * a,
                     4);
  EXPECT_NEAR(goc(*s, 2, f, stats, one, contributions), q, 1e-12);
  EXPECT_EQ(contributions[0], 0.0);
  EXPECT_EQ(warnings().size(), 2u);
}

}  // namespace
}  // namespace vorn
