// The sensitivity sampler: random permutations, the Latin hypercube's one point per interval,
// the one-at-a-time loops (every parameter changed once by f, turned back at the edge, a draw
// of 0.5 stepping down) and the three files reproduced byte for byte by one seed. Its
// generator's own values are checked in tests/state/random_test.cpp.
//
// The generator's expected values are those printed by lcg_reference.py beside this file,
// which works them out from the recurrence on its own; regenerate with
//   python3 tests/analysis/lcg_reference.py
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/sensitivity.hpp"
#include "calibration/scoring.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

TEST(SensitivitySampling, Sample1YieldsPermutations) {
  // From 1969 the draws 0.0317, 0.0172, 0.567 pick the 1st of 4, the 1st of the 3 left (2),
  // the 2nd of {3, 4}; 3 is left.
  LcgState seed = 1969;
  std::vector<integer> perm(4);
  sample1(perm, seed);
  EXPECT_EQ(perm, (std::vector<integer>{1, 2, 4, 3}));
  EXPECT_EQ(seed, 2727724301u);  // four draws

  for (const std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{50}}) {
    for (LcgState start : {1u, 1969u, 4294967295u}) {
      LcgState x = start;
      std::vector<integer> p(k);
      sample1(p, x);
      std::vector<integer> sorted = p;
      std::sort(sorted.begin(), sorted.end());
      std::vector<integer> numbers(k);
      std::iota(numbers.begin(), numbers.end(), 1);
      EXPECT_EQ(sorted, numbers) << "k " << k << ", seed " << start;
    }
  }
}

TEST(SensitivitySampling, LatinHypercubeHasOnePointInEveryIntervalOfEveryParameter) {
  for (LcgState start : {1969u, 7u, 4000000000u}) {
    LcgState seed = start;
    const Hypercube h = latin_hypercube(3, 5, seed);
    ASSERT_EQ(h.points.size(), 5u);
    for (std::size_t j = 0; j < 3; ++j) {
      std::vector<int> hits(5, 0);
      for (const std::vector<double>& point : h.points) {
        ASSERT_EQ(point.size(), 3u);
        EXPECT_GE(point[j], 0.0);
        EXPECT_LT(point[j], 1.0);
        ++hits[static_cast<std::size_t>(std::floor(point[j] * 5.0))];
      }
      EXPECT_EQ(hits, std::vector<int>(5, 1)) << "seed " << start << ", parameter " << j + 1;
    }
    // The last permutation names each point's interval of the last parameter.
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_EQ(h.last_permutation[i], static_cast<integer>(std::floor(h.points[i][2] * 5.0)) + 1);
    // 3 parameters x (5 permutation + 5 position draws).
    LcgState expected = start;
    for (int d = 0; d < 30; ++d) lcg_uniform(expected);
    EXPECT_EQ(seed, expected);
  }
  // One interval: each coordinate is the position draw itself; the permutation draw first.
  LcgState seed = 1969;
  const Hypercube one = latin_hypercube(2, 1, seed);
  EXPECT_EQ(one.points[0][0], 0.017179429531097412);
  EXPECT_EQ(one.points[0][1], 0.6350978016853333);
}

// A working directory and a state with the sampler's three files open for writing.
class SamplerFiles {
 public:
  SamplerFiles() : s_(testing::sized_state(testing::minimum_counts())) {
    s_->units.open_write(kLathypparUnit, "lathyppar.out");
    s_->units.open_write(kOatparUnit, "oatpar.out");
    s_->units.open_write(kParameterRecordUnit, "senspar.out");
  }
  ModelState& state() { return *s_; }
  std::vector<std::string> lines(const char* name) {
    s_->units.flush_all();
    return testing::file_lines(name);
  }
  std::string text(const char* name) {
    s_->units.flush_all();
    return testing::file_text(name);
  }

 private:
  testing::TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// An oatpar.out point record "(2I4,200E12.5)".
struct PointRecord {
  int k = 0, changed = 0;
  std::vector<double> coordinates;
};
PointRecord point_record(const std::string& line) {
  PointRecord r;
  r.k = std::stoi(line.substr(0, 4));
  r.changed = std::stoi(line.substr(4, 4));
  for (std::size_t at = 8; at + 12 <= line.size(); at += 12)
    r.coordinates.push_back(std::stod(line.substr(at, 12)));
  return r;
}

TEST(SensitivitySampling, EachLoopChangesEveryParameterOnceByFTurningBackAtTheEdge) {
  SamplerFiles files;
  // Coordinates chosen so that with f = 0.5 the result does not depend on the direction:
  // 0.6 + 0.5 leaves the cube, so both directions give 0.1; 0.3 - 0.5 leaves it, so both give
  // 0.8. The fourth, 0.25, moves to 0.75 or 0.
  const std::vector<std::vector<double>> points = {{0.6, 0.3, 0.6, 0.25},
                                                   {0.3, 0.6, 0.3, 0.25}};
  const std::vector<double> lower = {0.0, -10.0, 100.0, 5.0};
  const std::vector<double> upper = {1.0, 10.0, 300.0, 6.0};
  LcgState seed = 1969;
  oat(files.state(), points, 2, 4, lower, upper, 0.5, seed);

  const std::vector<std::string> oatpar = files.lines("oatpar.out");
  const std::vector<std::string> senspar = files.lines("senspar.out");
  ASSERT_EQ(oatpar.size(), 2u * (1 + 5));
  ASSERT_EQ(senspar.size(), 2u * 5);
  int run = 0;
  for (std::size_t l = 0; l < 2; ++l) {
    SCOPED_TRACE(l + 1);
    EXPECT_EQ(oatpar[6 * l], " loop " + std::to_string(l + 1));
    std::vector<double> previous;
    std::vector<int> changed;
    for (std::size_t k = 1; k <= 5; ++k) {
      const PointRecord r = point_record(oatpar[6 * l + k]);
      EXPECT_EQ(r.k, static_cast<int>(k));
      ASSERT_EQ(r.coordinates.size(), 4u);
      if (k == 1) {
        EXPECT_EQ(r.changed, 0);
        for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(r.coordinates[j], points[l][j], 5e-6);
      } else {
        changed.push_back(r.changed);
        ASSERT_GE(r.changed, 1);
        ASSERT_LE(r.changed, 4);
        const auto p = static_cast<std::size_t>(r.changed - 1);
        for (std::size_t j = 0; j < 4; ++j) {
          if (j != p) {
            EXPECT_EQ(r.coordinates[j], previous[j]) << "parameter " << j + 1;
            continue;
          }
          const double from = points[l][j];
          EXPECT_NEAR(std::fabs(r.coordinates[j] - from), 0.5, 5e-6);
          EXPECT_GE(r.coordinates[j], 0.0);
          EXPECT_LE(r.coordinates[j], 1.0);
          if (from == 0.6) EXPECT_NEAR(r.coordinates[j], 0.1, 5e-6);
          if (from == 0.3) EXPECT_NEAR(r.coordinates[j], 0.8, 5e-6);
        }
      }
      previous = r.coordinates;
      // The parameter set of the point: its run number and its coordinates placed in the
      // ranges.
      ++run;
      const std::string& set = senspar[static_cast<std::size_t>(run - 1)];
      EXPECT_EQ(std::stoi(set.substr(0, 5)), run);
      ASSERT_EQ(set.size(), 5u + 4 * 12);
      for (std::size_t j = 0; j < 4; ++j) {
        const double v = std::stod(set.substr(5 + 12 * j, 12));
        const double want = lower[j] + (upper[j] - lower[j]) * r.coordinates[j];
        EXPECT_NEAR(v, want, 1e-5 * std::max(1.0, std::fabs(want))) << "parameter " << j + 1;
      }
    }
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (std::vector<int>{1, 2, 3, 4}));
  }
}

TEST(SensitivitySampling, ADrawOfOneHalfStepsDownAndAnEdgeValueIsKept) {
  // From 374461154 the draws are 0.852 (the order of the one parameter) and exactly 0.5.
  {
    SamplerFiles files;
    LcgState seed = 374461154u;
    oat(files.state(), {{0.5}}, 1, 1, std::vector<double>{0.0}, std::vector<double>{1.0}, 0.25,
        seed);
    const std::vector<std::string> oatpar = files.lines("oatpar.out");
    ASSERT_EQ(oatpar.size(), 3u);
    EXPECT_EQ(point_record(oatpar[2]).coordinates, std::vector<double>{0.25});
  }
  // Exactly 0 and exactly 1 stay: 0.5 - 0.5 and 0.5 + 0.5.
  {
    SamplerFiles files;
    LcgState seed = 374461154u;
    oat(files.state(), {{0.5}}, 1, 1, std::vector<double>{0.0}, std::vector<double>{1.0}, 0.5,
        seed);
    EXPECT_EQ(point_record(files.lines("oatpar.out")[2]).coordinates, std::vector<double>{0.0});
  }
  {
    // The order takes 1969's second draw; the direction its third, 0.567: up.
    SamplerFiles files;
    LcgState seed = 135996862u;  // 1969 after one draw
    oat(files.state(), {{0.5}}, 1, 1, std::vector<double>{0.0}, std::vector<double>{1.0}, 0.5,
        seed);
    EXPECT_EQ(point_record(files.lines("oatpar.out")[2]).coordinates, std::vector<double>{1.0});
  }
}

TEST(SensitivitySampling, TheNewCoordinateIsASinglePrecisionSum) {
  // 0.75 + 2^-40 steps up by 0.25 (the direction draw 0.567 of the seed below). In single
  // precision the start is 0.75 and the sum exactly 1, which is kept; a sum in double precision
  // would be just above 1 and turn back to 0.5.
  SamplerFiles files;
  LcgState seed = 135996862u;  // 1969 after one draw
  oat(files.state(), {{0.75 + std::ldexp(1.0, -40)}}, 1, 1, std::vector<double>{0.0},
      std::vector<double>{1.0}, 0.25, seed);
  EXPECT_EQ(point_record(files.lines("oatpar.out")[2]).coordinates, std::vector<double>{1.0});
}

TEST(SensitivitySampling, OneSeedGivesTheThreeFilesByteForByte) {
  const std::vector<double> lower = {-25.0, 0.01, 0.0};
  const std::vector<double> upper = {25.0, 1.0, 10.0};
  const char* const names[] = {"lathyppar.out", "oatpar.out", "senspar.out"};
  std::vector<std::string> first, second, other;
  for (auto* out : {&first, &second, &other}) {
    SamplerFiles files;
    LcgState seed = out == &other ? 1970u : 1969u;
    sample(files.state(), 3, 4, seed, lower, upper, 0.1);
    for (const char* name : names) out->push_back(files.text(name));
  }
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(first[i].empty()) << names[i];
    EXPECT_TRUE(first[i] == second[i]) << names[i];
    EXPECT_FALSE(first[i] == other[i]) << names[i];
  }
  // lathyppar.out: a record per point, "(I4,100F12.5)", the interval of the last parameter
  // first; the records are the points oat starts its loops from.
  const std::vector<std::string> lat = split_lines(first[0]);
  ASSERT_EQ(lat.size(), 4u);
  const std::vector<std::string> oatpar = split_lines(first[1]);
  ASSERT_EQ(oatpar.size(), 4u * 5);
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(lat[i].size(), 4u + 3 * 12);
    const double last = std::stod(lat[i].substr(4 + 24, 12));
    EXPECT_EQ(std::stoi(lat[i].substr(0, 4)), static_cast<int>(std::floor(last * 4)) + 1);
    const PointRecord start = point_record(oatpar[5 * i + 1]);
    for (std::size_t j = 0; j < 3; ++j)
      EXPECT_NEAR(std::stod(lat[i].substr(4 + 12 * j, 12)), start.coordinates[j], 1e-5);
  }
}

}  // namespace
}  // namespace vorn
