// The search utilities: the bounds check and clamp, random points at and beyond the bounds,
// the contraction measure on coincident and hand-worked populations, and the sorts, with the
// order of equal keys traced by hand through the index heap sort.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.hpp"
#include "tests/support/fatal_message.hpp"

namespace vorn {
namespace {

class SearchUtils : public ::testing::Test {
 protected:
  void SetUp() override { reset_random_streams(); }
  void TearDown() override { reset_random_streams(); }
};

// Values 1 and 2 of the uniform stream that -1969 starts, from tests/state/ran1_reference.py.
constexpr double kStream1969[] = {0.05181817591382101, 0.83428296492748};

TEST_F(SearchUtils, ChkcstFlagsOnlyValuesStrictlyOutside) {
  struct Case {
    const char* about;
    std::vector<double> x, lower, upper;
    integer flag;
  };
  const Case cases[] = {
      {"inside", {0.5, 2.0}, {0.0, 1.0}, {1.0, 3.0}, 0},
      {"on both bounds", {0.0, 3.0}, {0.0, 1.0}, {1.0, 3.0}, 0},
      {"on equal bounds", {2.0}, {2.0}, {2.0}, 0},
      {"just below", {-1e-12, 2.0}, {0.0, 1.0}, {1.0, 3.0}, 1},
      {"just above, second", {0.5, 3.0000001}, {0.0, 1.0}, {1.0, 3.0}, 1},
      {"no elements", {}, {}, {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(chkcst(c.x, c.lower, c.upper), c.flag) << c.about;
}

TEST_F(SearchUtils, Getpnt2MovesValuesOntoTheBounds) {
  std::vector<double> x = {-1.0, 0.5, 7.0, 0.0, 3.0};
  const std::vector<double> lower(5, 0.0), upper(5, 3.0);
  getpnt2(x, lower, upper);
  EXPECT_EQ(x, (std::vector<double>{0.0, 0.5, 3.0, 0.0, 3.0}));
}

TEST_F(SearchUtils, UniformPointFromTheStreamWithEqualBoundsGivingTheBound) {
  // Point = lower + u (upper - lower) element by element; equal bounds take their draw too.
  integer seed = -1969;
  const std::vector<double> lower = {2.0, -3.0}, upper = {2.0, 5.0}, scale = {1.0, 1.0};
  std::vector<double> x(2);
  getpnt(1, seed, x, lower, upper, scale, lower);
  EXPECT_EQ(x[0], 2.0);
  EXPECT_EQ(x[1], -3.0 + kStream1969[1] * 8.0);
  EXPECT_EQ(seed, 1);

  reset_random_streams();
  seed = -1969;
  const std::vector<double> box_lower = {0.0, -3.0}, box_upper = {1.0, 5.0};
  getpnt(1, seed, x, box_lower, box_upper, scale, box_lower);
  EXPECT_EQ(x[0], kStream1969[0]);
  EXPECT_EQ(x[1], -3.0 + kStream1969[1] * 8.0);
}

TEST_F(SearchUtils, GetpntDrawsAgainAValueBeyondTheUpperBound) {
  // The stream of -253088 returns 1.0000000013792012 at call 2196 and 0.07640308314537618 at
  // call 2197 (tests/state/ran1_reference.py); in the unit box the first lands beyond 1.
  integer seed = -253088;
  const std::vector<double> lower = {0.0}, upper = {1.0}, scale = {1.0};
  std::vector<double> x(1);
  for (int call = 1; call < 2196; ++call) getpnt(1, seed, x, lower, upper, scale, lower);
  getpnt(1, seed, x, lower, upper, scale, lower);
  EXPECT_EQ(x[0], 0.07640308314537618);
}

TEST_F(SearchUtils, GetpntFromNormalDeviatesAroundTheFocalPoint) {
  // -5's first normal deviate is 0.28021677951456186 (tests/state/ran1_reference.py).
  integer seed = -5;
  const std::vector<double> lower = {0.0}, upper = {1.0}, scale = {0.1}, focal = {0.5};
  std::vector<double> x(1);
  getpnt(2, seed, x, lower, upper, scale, focal);
  EXPECT_DOUBLE_EQ(x[0], 0.5 + 0.1 * 0.28021677951456186);
}

TEST_F(SearchUtils, GetpntRefusesBoundsWithNoPointBetweenAndUnknownCodes) {
  integer seed = -1969;
  std::vector<double> x(2);
  const std::vector<double> lower = {0.0, 5.5}, upper = {1.0, 2.5}, scale = {1.0, 1.0};
  EXPECT_EQ(testing::fatal_message([&] { getpnt(1, seed, x, lower, upper, scale, lower); }),
            "getpnt: parameter 2 has its lower bound 5.5 above its upper bound 2.5; no point "
            "lies between them");
  const std::vector<double> good_upper = {1.0, 6.0};
  EXPECT_EQ(testing::fatal_message([&] { getpnt(3, seed, x, lower, good_upper, scale, lower); }),
            "getpnt: distribution code 3 is neither 1 (uniform) nor 2 (normal)");
}

std::vector<SearchPoint> population_of(const std::vector<std::vector<double>>& values) {
  std::vector<SearchPoint> points;
  for (const auto& v : values) points.push_back(SearchPoint{v, {}, 0.0, 0});
  return points;
}

TEST_F(SearchUtils, Parstt2GeometricMeanOfRelativeRanges) {
  struct Case {
    const char* about;
    std::vector<std::vector<double>> points;
    std::vector<double> range;
    double normalised;
    integer converged;
  };
  const Case cases[] = {
      {"coincident points: exp(ln 1e-20)",
       {{0.3, 0.7}, {0.3, 0.7}, {0.3, 0.7}},
       {1.0, 2.0},
       1e-20,
       1},
      {"one point", {{0.3, 0.7}}, {1.0, 2.0}, 1e-20, 1},
      {"no point", {}, {1.0, 2.0}, 1e-20, 1},
      {"spreads 2/10 and 2/4: sqrt(0.1)",
       {{1.0, 0.0}, {3.0, 1.0}, {2.0, 2.0}},
       {10.0, 4.0},
       std::sqrt(0.1),
       0},
      {"spreads 0.0009", {{0.5, 3.0}, {0.5009, 3.009}}, {1.0, 10.0}, 0.0009, 1},
      {"spreads 0.0011", {{0.5, 3.0}, {0.5011, 3.011}}, {1.0, 10.0}, 0.0011, 0},
      // Values beyond 1e20 span what they span: 2e21 of 1e22, and 2e-21 of 1e-20.
      {"spreads beyond 1e20 and below -1e20",
       {{1e21, -3e-21}, {3e21, -1e-21}},
       {1e22, 1e-20},
       0.2,
       0},
      {"all beyond -1e20", {{-3e21}, {-1e21}}, {1e22}, 0.2, 0},
  };
  for (const Case& c : cases) {
    double normalised = -1.0;
    integer converged = -1;
    parstt2(population_of(c.points), c.range, normalised, converged);
    EXPECT_NEAR(normalised, c.normalised, 1e-9 * c.normalised) << c.about;
    EXPECT_EQ(converged, c.converged) << c.about;
  }
}

TEST_F(SearchUtils, Sort1Ascending) {
  struct Case {
    std::vector<integer> in, out;
  };
  const Case cases[] = {
      {{}, {}},
      {{4}, {4}},
      {{2, 1}, {1, 2}},
      {{3, 1, 2}, {1, 2, 3}},
      {{2, 2, 1, 3, 1, -5}, {-5, 1, 1, 2, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<integer> a = c.in;
    sort1(a);
    EXPECT_EQ(a, c.out) << ::testing::PrintToString(c.in);
  }
}

// The orders of equal keys, traced by hand through the heap procedure (build from n/2 + 1
// down, then extract the largest to the end, strict "<" throughout). Two equal keys swap:
// the build leaves [1 2], the extraction moves 1 to the end. Three equal keys end as
// positions 2 3 1, four as 2 3 4 1 (1-based).
struct IndexCase {
  const char* about;
  std::vector<double> keys;
  std::vector<integer> order;  // 0-based
};
const IndexCase kIndexCases[] = {
    {"none", {}, {}},
    {"one", {7.0}, {0}},
    {"two equal", {1.0, 1.0}, {1, 0}},
    {"three equal", {1.0, 1.0, 1.0}, {1, 2, 0}},
    {"four equal", {1.0, 1.0, 1.0, 1.0}, {1, 2, 3, 0}},
    {"equal ends, larger middle", {1.0, 2.0, 1.0}, {0, 2, 1}},
    {"a tie among distinct keys", {3.0, 1.0, 2.0, 1.0}, {1, 3, 2, 0}},
    {"distinct", {5.0, 3.0, 4.0, 1.0, 2.0}, {3, 4, 1, 2, 0}},
};

TEST_F(SearchUtils, IndexxOrderIncludingTies) {
  for (const IndexCase& c : kIndexCases) {
    std::vector<integer> index(c.keys.size(), -1);
    indexx(c.keys, index);
    EXPECT_EQ(index, c.order) << c.about;
  }
}

TEST_F(SearchUtils, Sort3MovesEachPointWithItsCriterionInTheIndexOrder) {
  for (const IndexCase& c : kIndexCases) {
    // Point i: run 10 + i, value 10 + i, objectives 100 + i and 200 + i.
    std::vector<SearchPoint> points;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      const auto n = static_cast<integer>(i);
      points.push_back(SearchPoint{{10.0 + n}, {100.0 + n, 200.0 + n}, c.keys[i], 10 + n});
    }
    sort3(points);
    ASSERT_EQ(points.size(), c.order.size()) << c.about;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const integer from = c.order[k];
      EXPECT_EQ(points[k].run, 10 + from) << c.about << ", place " << k;
      EXPECT_EQ(points[k].criterion, c.keys[static_cast<std::size_t>(from)]) << c.about;
      EXPECT_EQ(points[k].values, (std::vector<double>{10.0 + from})) << c.about;
      EXPECT_EQ(points[k].objectives, (std::vector<double>{100.0 + from, 200.0 + from})) << c.about;
    }
  }
}

TEST_F(SearchUtils, Sorteer2Ascending) {
  struct Case {
    std::vector<double> in, out;
  };
  const Case cases[] = {
      {{}, {}},
      {{4.0}, {4.0}},
      {{3.0, 1.0, 2.0}, {1.0, 2.0, 3.0}},
      {{-1.0, 5.0, -1.0, 0.0}, {-1.0, -1.0, 0.0, 5.0}},
  };
  for (const Case& c : cases) {
    std::vector<double> v = c.in;
    sorteer2(v);
    EXPECT_EQ(v, c.out) << ::testing::PrintToString(c.in);
  }
}

TEST_F(SearchUtils, Sorteer4DescendingInSinglePrecisionWithItsIndex) {
  struct Case {
    const char* about;
    std::vector<double> in, out;
    std::vector<integer> index;  // 1-based
  };
  const double tenth = static_cast<double>(0.1f);
  const Case cases[] = {
      {"none", {}, {}, {}},
      {"distinct", {1.0, 3.0, 2.0}, {3.0, 2.0, 1.0}, {2, 3, 1}},
      {"ties keep their order", {2.0, 5.0, 2.0, 5.0}, {5.0, 5.0, 2.0, 2.0}, {2, 4, 1, 3}},
      // 1 + 1e-12 is larger as a double but 1 as a real: no exchange, and both stored as 1.
      {"equal as reals", {1.0, 1.0 + 1e-12, 0.1}, {1.0, 1.0, tenth}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<double> v = c.in;
    std::vector<integer> index(v.size(), -1);
    sorteer4(v, index);
    EXPECT_EQ(v, c.out) << c.about;
    EXPECT_EQ(index, c.index) << c.about;
  }
}

}  // namespace
}  // namespace vorn
