// The shuffled complex evolution search on two bowls whose bottoms lie apart, against the run
// files that search_reference_runs.py beside this file works out on its own from the search's
// steps: every set handed to the evaluation (to the last bit), every run file and the report.
// The records hold five digits, so a fault that moves a point by a few units in the ninth
// digit (a contraction factor of 0.2 in double precision instead of single) shows in the sets
// evaluated first; faults in the best values and the stall test change which runs are made.
// Regenerate the expected files with
//   python3 tests/analysis/search_reference_runs.py > tests/analysis/search_reference_runs.txt
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis.hpp"
#include "calibration/batch.hpp"
#include "calibration/scoring.hpp"
#include "state/model_state.hpp"
#include "tests/analysis/search_controls.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// The script's output: its sections ("== name" and the lines up to the next one).
std::map<std::string, std::vector<std::string>> expected_sections() {
  const std::vector<std::string> lines = testing::file_lines(
      std::filesystem::path(VORN_SOURCE_DIR) / "tests/analysis/search_reference_runs.txt");
  std::map<std::string, std::vector<std::string>> sections;
  std::vector<std::string>* section = nullptr;
  for (const std::string& line : lines) {
    if (line.starts_with("== ")) {
      section = &sections[line.substr(3)];
    } else if (section != nullptr) {
      section->push_back(line);
    }
  }
  return sections;
}

// The value after `label` on the summary line that begins with it.
std::string summary_value(const std::vector<std::string>& summary, const std::string& label) {
  for (const std::string& line : summary)
    if (line.starts_with(label + " ")) return line.substr(label.size() + 1);
  ADD_FAILURE() << "no summary line " << label;
  return "0";
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool as_number(const std::string& word, double& value) {
  std::size_t used = 0;
  try {
    value = std::stod(word, &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == word.size();
}

// Report lines agree when equal, or when they differ only in the digits of free-format
// numbers, whose text is the writer's own: a value printed from single precision reads back
// within a part in 10^7 of its widened value.
bool same_report_line(const std::string& got, const std::string& want) {
  if (got == want) return true;
  const std::vector<std::string> g = words(got);
  const std::vector<std::string> w = words(want);
  if (g.size() != w.size()) return false;
  for (std::size_t i = 0; i < g.size(); ++i) {
    double a = 0.0;
    double b = 0.0;
    if (g[i] == w[i]) continue;
    if (!as_number(g[i], a) || !as_number(w[i], b)) return false;
    if (std::abs(a - b) > 1e-7 * std::abs(b)) return false;
  }
  return true;
}

void expect_lines(const std::string& name, const std::vector<std::string>& got,
                  const std::vector<std::string>& want, bool (*same)(const std::string&,
                                                                     const std::string&)) {
  SCOPED_TRACE(name);
  EXPECT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    if (!same(got[i], want[i])) {
      ADD_FAILURE() << name << " line " << i + 1 << " differs first:\n  got  [" << got[i]
                    << "]\n  want [" << want[i] << "]";
      return;
    }
  }
}

bool equal_lines(const std::string& a, const std::string& b) { return a == b; }

// The problem of the script: x in 0..10, y in -5..5; objectives F1 and F2 (10 and 20
// observations, variances 5 and 2), both sums of squares; one response x + y + 10.
std::vector<double> objectives(double x, double y) {
  const double dx1 = x - 3.0;
  const double dy1 = y - 1.5;
  const double dx2 = x - 4.0;
  const double dy2 = y - 1.0;
  return {2.0 + dx1 * dx1 + 4.0 * (dy1 * dy1), 0.5 + 3.0 * (dx2 * dx2 + dy2 * dy2)};
}
// Run 0 scores the second objective below its bottom, which no run of the search reaches.
const std::vector<double> kRun0 = {60.0, 0.3};

struct Evaluated {
  integer run;
  double x;
  double y;
};

TEST(SearchReference, WritesTheRunFilesWorkedOutAfresh) {
  const auto expected = expected_sections();
  ASSERT_TRUE(expected.contains("summary")) << "search_reference_runs.txt missing or empty";

  testing::TempBasinDir dir;
  std::unique_ptr<ModelState> s = testing::sized_state([](Dimensions&) {});
  testing::open_search_files(*s);

  std::vector<ParameterEntry> parameters(2);
  parameters[0].lower = 0.0;
  parameters[0].upper = 10.0;
  parameters[1].lower = -5.0;
  parameters[1].upper = 5.0;
  std::vector<ObjectiveEntry> entries(2);
  for (ObjectiveEntry& e : entries) e.function_type = 1;
  const std::vector<integer> counts = {10, 20};
  const std::vector<double> variances = {5.0, 2.0};
  SearchInputs in;
  in.parameters = parameters;
  in.objectives = entries;
  in.observation_counts = counts;
  in.variances = variances;
  in.response_count = 1;

  // A short search: it stalls within a few loops.
  SearchControls c = testing::two_complex_controls();
  c.cal_max_trials = 400;
  c.cal_stop_loops = 2;
  c.cal_stop_fraction = 0.05;

  // An evaluation writes what a model run writes: the parameter record (runs above 0), the
  // objective record, the response record (runs above 0).
  std::vector<Evaluated> evaluated;
  const SearchEvaluation evaluate = [&](std::span<const double> set, integer run,
                                        std::span<double> values) {
    if (run > 0) {
      evaluated.push_back({run, set[0], set[1]});
      write_set_record(s->units.out(kParameterRecordUnit), run, set);
    }
    const std::vector<double> v = run == 0 ? kRun0 : objectives(set[0], set[1]);
    std::copy(v.begin(), v.end(), values.begin());
    write_set_record(s->units.out(kObjectiveRecordUnit), run, values);
    if (run > 0) {
      const double response[] = {set[0] + set[1] + 10.0};
      write_set_record(s->units.out(kResponseRecordUnit), run, response);
    }
  };

  UncertaintyKept kept;
  std::vector<double> fmin(2, -1.0);
  integer trials = -1;
  ::testing::internal::CaptureStdout();
  const testing::TrappedFlags flags;
  double best = 0.0;
  try {
    best = parasolopt(*s, c, in, evaluate, kept, fmin, trials);
  } catch (...) {
    ::testing::internal::GetCapturedStdout();
    throw;
  }
  const std::string raised = testing::TrappedFlags::raised();
  ::testing::internal::GetCapturedStdout();
  s->units.close_all();
  EXPECT_EQ(raised, "");

  const std::vector<std::string>& summary = expected.at("summary");
  EXPECT_EQ(trials, std::stoi(summary_value(summary, "trials")));
  EXPECT_EQ(best, std::stod(summary_value(summary, "best criterion")));
  const std::vector<std::string> best_values = words(summary_value(summary, "best values"));
  ASSERT_EQ(best_values.size(), fmin.size());
  for (std::size_t k = 0; k < fmin.size(); ++k)
    EXPECT_EQ(fmin[k], std::stod(best_values[k])) << "best value of objective " << k + 1;

  // The sets in the order evaluated, bit for bit.
  const std::vector<std::string>& sets = expected.at("evaluated");
  EXPECT_EQ(evaluated.size(), sets.size());
  for (std::size_t i = 0; i < std::min(evaluated.size(), sets.size()); ++i) {
    const std::vector<std::string> w = words(sets[i]);
    ASSERT_EQ(w.size(), 3u) << sets[i];
    const Evaluated& e = evaluated[i];
    if (e.run != std::stoi(w[0]) || e.x != std::stod(w[1]) || e.y != std::stod(w[2])) {
      std::ostringstream got;
      got.precision(17);
      got << e.run << " " << e.x << " " << e.y;
      ADD_FAILURE() << "evaluation " << i + 1 << " differs first:\n  got  " << got.str()
                    << "\n  want " << sets[i];
      break;
    }
  }

  for (const char* name : {"scepar.out", "sceobjf.out", "sceresponse.out", "scegoc.out",
                           "bestpar.out", "sceparobj.dat", "goodpar.out", "uncobjf.out",
                           "uncresponse.out"})
    expect_lines(name, testing::file_lines(name), expected.at(name), equal_lines);
  expect_lines("parasolout.out", testing::file_lines("parasolout.out"),
               expected.at("parasolout.out"), same_report_line);
}

}  // namespace
}  // namespace vorn
