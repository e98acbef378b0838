#pragma once
// The older form of the search driver's input and statistics, which no method starts: the
// controls and parameter definitions of "scein.dat" with the objective definitions of
// "calmet.dat", echoed to "sceout.dat", and statistics of objective values to "calstat.out".
#include <array>
#include <span>
#include <vector>

#include "input/method_files.hpp"
#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

inline constexpr integer kSceinMaxParameters = 100;
inline constexpr integer kSceinMaxObjectives = 40;
inline constexpr integer kScestatMaxRuns = 2000;
inline constexpr integer kScestatMaxObjectives = 40;

// The search controls after scein's checks.
struct SceControls {
  integer max_trials = 0;
  integer kstop = 0;       // shuffling loops over which the criterion must improve
  real improvement = 0.0f;  // the required improvement, a fraction
  integer complexes = 0;
  integer seed = 0;
  integer option = 0;  // 1: the algorithm parameters were read
  integer points_per_complex = 0;
  integer points_per_subcomplex = 0;
  integer steps_per_complex = 0;
  integer min_complexes = 0;
  integer initial_point = 0;
  integer print_flag = 0;
  integer population = 0;
};

struct SceParameter {
  double lower = 0.0;
  double upper = 0.0;
  integer code = 0;
  integer unit_count = 0;
  std::vector<integer> units;  // read when unit_count is 1 to 2000
};

struct SceObjective {
  std::array<integer, 4> codes{};
  real weight = 0.0f;
};

struct SceinResult {
  SceControls controls;
  std::vector<SceParameter> parameters;
  std::vector<SceObjective> objectives;
  integer errors = 0;
  integer warnings = 0;
};

// Reads "calmet.dat" (at most 40 definitions) and "scein.dat", checks the controls against
// the limits of the search and writes the report to "sceout.dat"; cal_input_unit and
// cal_report_unit become 9998 and 9999. A missing "scein.dat" or more than 100 parameter
// records stop the run.
SceinResult scein(ModelState& s);

// Statistics of each objective function's values over the runs.
struct SceStatistics {
  std::vector<double> mean, sd, log_mean, log_sd, minimum, maximum, interval5;
};

// values[k][r]: objective function k in run r, runs values[k].size() (at most 2000, at least
// 3) for at most 40 objective functions. Takes each objective's extremes into minima and
// maxima (as the caller initialised them); mean, standard deviation and their logarithmic
// forms over the smallest 95 % of the runs, and the value at the 5 % rank; writes them to
// "calstat.out". An objective whose smallest 95 % hold a value of 0 or less gets logarithmic
// statistics of 0, with a warning on input.std.
SceStatistics scestat(ModelState& s, std::span<const std::vector<double>> values,
                      std::span<double> minima, std::span<double> maxima);

}  // namespace vorn
