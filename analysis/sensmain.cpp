// sensmain (method 1): the sensitivity analysis. Its controls, a sample of parameter sets
// written to senspar.out, one model run per set scored by the objective and response
// functions, and the ranking of the parameters from those records.
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.hpp"
#include "analysis/method_inputs.hpp"
#include "analysis/search_method.hpp"
#include "analysis/sensitivity.hpp"
#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"
#include "input/messages.hpp"
#include "input/method_files.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

constexpr integer kDefaultSeed = 1969;

const Layout kRule49("(49('='))");
const Layout kTitle("(10X,'sensitivity analysis inputs and results')");
const Layout kNamesLine("(13X,100A10)");

}  // namespace

void sensin(ModelState& s, double& f, integer& m, integer& seed) {
  console_line(" ENTER THE SENSITIVITY ANALYSIS SUBROUTINE --- ");
  OutputFile& report = s.units.out(static_cast<UnitId>(s.cal_report_unit));
  write_fmt(report, kRule49);
  write_fmt(report, kTitle);
  write_fmt(report, kRule49);

  InputFile& in = s.units.in(kSensinUnit);
  read_value(in, m, "the number of Latin-hypercube intervals (an integer of 1 or more)");
  // Each interval holds one point and starts one loop: without one there is nothing to
  // sample, and the default change and the ranking's means divide by m.
  if (m < 1)
    fatal(read_error_message(in, in.line_number(),
                             "the number of Latin-hypercube intervals, 1 or more",
                             std::to_string(m)));
  read_value(in, f, "the one-at-a-time change as a fraction of each range (a real)");
  const int change_line = in.line_number();
  read_value(in, seed, "the random seed (an integer, 0 for 1969)");
  if (seed == 0) seed = kDefaultSeed;
  if (f <= 0.0 || f > 0.5) {
    const double given = f;
    f = (1.0 / m) / 2.0;
    input_warning(s, at_line(in, change_line) + ": the one-at-a-time change " + real_text(given) +
                         " is not above 0 and at most 0.5 of each range: half an interval, " +
                         real_text(f) + ", is used");
  }

  const std::string rule(49, '=');
  write_free_line(report, rule);
  write_free_line(report, "Control parameter are :");
  write_free_line(report, "number of intervals in Latin Hypercube = ", m);
  write_free_line(report, " parameter change for OAT  = ", f);
  write_free_line(report, " random seed number = ", seed);
  write_free_line(report, rule);
}

SensitivityInputs read_sensitivity_inputs(ModelState& s, integer param_count,
                                          integer objective_count, integer response_count) {
  constexpr FileGroup kGroup = FileGroup::sensitivity;
  s.cal_report_unit = static_cast<integer>(kMethodReportUnit);
  open_method_controls(s, "sensin.dat");
  open_method_write(s, kGroup, "sensout.out");

  SensitivityInputs in;
  sensin(s, in.f, in.m, in.seed);
  in.metrics = readmetfiles(s, objective_count, response_count);
  in.parameters = readchangepar(s, param_count);
  require_parameter_limit(static_cast<integer>(in.parameters.size()), kSetRecordValues,
                          "method 1 (sensitivity analysis)");
  check_scoring_entries(s, in.metrics.objectives, in.metrics.responses);
  return in;
}

void sensmain(ModelState& s, integer param_count, integer objective_count, integer response_count) {
  constexpr FileGroup kGroup = FileGroup::sensitivity;
  // The report and every result file reach the disk only once the inputs have passed: a stop
  // on them leaves an earlier analysis's files whole.
  s.units.hold_outputs();
  SensitivityInputs in = read_sensitivity_inputs(s, param_count, objective_count, response_count);
  s.units.release_outputs();
  const std::vector<ParameterEntry>& parameters = in.parameters;
  MetricEntries& metrics = in.metrics;
  const integer m = in.m;
  const double f = in.f;
  const auto n = static_cast<integer>(parameters.size());

  for (std::string_view name : {"sensobjf.out", "senspar.out", "sensrespons.out", "sensresult.out",
                                "lathyppar.out", "oatpar.out"})
    open_method_write(s, kGroup, name);

  std::vector<FixedText<10>> names;
  std::vector<double> lower, upper;
  for (const ParameterEntry& e : parameters) {
    names.push_back(e.name);
    lower.push_back(e.lower);
    upper.push_back(e.upper);
  }
  write_fmt(s.units.out(kSensresultUnit), kNamesLine, std::span<const FixedText<10>>(names));

  LcgState state = static_cast<LcgState>(in.seed);  // a negative seed's 32 bits
  sample(s, n, m, state, lower, upper, f);

  console_write(format_free({}));
  console_line("WARNING: the program will run ", static_cast<long long>(n + 1) * m, " times!!!");
  console_write(format_free({}));

  // Reading the sets flushes and closes senspar.out and reads it from its start.
  InputFile& sets = open_method_read(s, kGroup, "senspar.out");
  // The set number the sampler wrote equals the run's; no response record without responses.
  (void)rerun_sets(s, sets, parameters, metrics,
                   {.objective_mode = kObjectivesOnly,
                    .responses_always = false,
                    .last_field = LastField::whole});

  analyse(s, m, n, static_cast<integer>(metrics.objectives.size()),
          static_cast<integer>(metrics.responses.size()), names);
  close_method_files(s, kGroup);
}

}  // namespace vorn
