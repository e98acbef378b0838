// pinuein and pinue: the control file of the input-uncertainty runs and their driver, which
// runs the model with perturbed inputs and keeps, per date, the range of the simulated values.
#include "calibration/pinue.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "calibration/control_lines.hpp"
#include "calibration/scoring.hpp"
#include "input/method_files.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

const Layout kExtremesLine("(1X,I4,2X,I3,1X,I2,40E10.3)");

// The perturbation table of HRU input kinds 1 to 6.
Array2<real>& hru_table(ModelState& s, integer kind) {
  switch (kind) {
    case 1: return s.hru_pert_precip;
    case 2: return s.hru_pert_temp;
    case 3: return s.hru_pert_solar;
    case 4: return s.hru_pert_humidity;
    case 5: return s.hru_pert_fert;
    default: return s.hru_pert_pest;
  }
}

// A term of a record, F10.3 at column col, as the single-precision table holds it; false
// when the field is no number. A number beyond a real stops the run naming the line.
bool read_term(const InputFile& f, const FixedRecord& fr, int col, real& term) {
  double value = 0.0;
  if (!parse_fixed_real(fr.field(col, 10), 3, value)) return false;
  if (!to_real(value, term))
    fatal(at_columns(f, f.line_number(), col, 10) + ": the perturbation term " +
          std::string(fr.field(col, 10)) + " is beyond the range of a real number");
  return true;
}

// A unit or value number outside first..last stops the run naming the line and columns.
void require_number(const InputFile& f, int col, integer number, integer first, integer last,
                    std::string_view what) {
  if (number >= first && number <= last) return;
  fatal(at_columns(f, f.line_number(), col, 5) + ": " + std::string(what) + " is " +
        std::to_string(number) + "; expected " + std::to_string(first) + " to " +
        std::to_string(last));
}

// One record "(2F10.3,2I5)" of kind `kind` into its table; false when a field is no number.
bool read_pert_record(ModelState& s, InputFile& f, std::string_view rec, integer kind) {
  const FixedRecord fr(f, rec);
  real term1 = 0.0f, term2 = 0.0f;
  integer unit = 0, value = 0;
  if (!read_term(f, fr, 1, term1) || !read_term(f, fr, 11, term2) ||
      !parse_fixed_int(fr.field(21, 5), unit))
    return false;
  if (kind < kPerturbedInputKinds) {
    require_number(f, 21, unit, 0, s.max_hrus, "the HRU number (0 for every HRU)");
    Array2<real>& table = hru_table(s, kind);
    const integer first = unit == 0 ? 1 : unit;
    const integer last = unit == 0 ? s.max_hrus : unit;
    for (integer j = first; j <= last; ++j) {
      table(j, 1) = term1;
      table(j, 2) = term2;
    }
    return true;
  }
  if (!parse_fixed_int(fr.field(26, 5), value)) return false;
  require_number(f, 21, unit, 0, s.max_reccnst_inputs,
                 "the constant-load input number (0 for every input)");
  require_number(f, 26, value, 1, kConstantLoadValues, "the value number of the constant load");
  const integer first = unit == 0 ? 1 : unit;
  const integer last = unit == 0 ? s.max_reccnst_inputs : unit;
  for (integer n = first; n <= last; ++n) {
    s.reccnst_pert(n, value, 1) = term1;
    s.reccnst_pert(n, value, 2) = term2;
  }
  return true;
}

// The block of input kind `kind`: the two lines that separate it from the block before (from
// kind 2 on), its draw mode, its record count, a heading line and the records. False where
// the file ends or a value cannot be read in the mode, the count or a record, which ends the
// reading with what was read so far; the lines passed over are required, the end of the file
// there stops the run.
bool read_block(ModelState& s, InputFile& f, integer kind) {
  if (kind > 1) {
    const std::string between = "the two lines between the blocks of input kinds " +
                                std::to_string(kind - 1) + " and " + std::to_string(kind);
    skip_record(f, between);
    skip_record(f, between);
  }
  integer mode = 0, count = 0;
  if (read_value_status(f, mode) != ReadStatus::ok) return false;
  s.cal_pert_mode(kind) = mode;
  if (read_value_status(f, count) != ReadStatus::ok) return false;
  skip_record(f, "the heading line before the records of input kind " + std::to_string(kind));
  for (integer i = 0; i < count; ++i) {
    std::string_view rec;
    if (read_record_status(f, rec) != ReadStatus::ok) return false;
    if (!read_pert_record(s, f, rec, kind)) return false;
  }
  return true;
}

// One scored run: the model, the objective record with the extremes series, the responses.
void scored_run(ModelState& s, const PinueModelRun& model_run, std::span<const double> set,
                std::span<const ParameterEntry> entries, MetricEntries& m, integer run) {
  std::vector<double> values(m.objectives.size());
  model_run(s, set, entries, run);
  objfunctn(s, values, m.objectives, run, kObjectivesAndExtremes);
  response(s, m.responses, run);
}

// Option 1: runs 1 and 2 with the current parameters, run 2 reading back the signs of run 1's
// mode-1 draws and applying their opposites. The number of runs made.
integer paired_runs(ModelState& s, const PinueModelRun& model_run, MetricEntries& m) {
  m.objectives = read_objective_entries(s, s.units.in(kObjmetUnit), kBatchMaxObjectives);
  m.responses = read_response_entries(s, s.units.in(kResponsmetUnit), kBatchMaxResponses);
  check_scoring_entries(s, m.objectives, m.responses);
  open_method_write(s, FileGroup::input_uncertainty, "samples.tmp");
  scored_run(s, model_run, {}, {}, m, 1);
  for (integer k = 1; k <= kPerturbedInputKinds; ++k)
    if (s.cal_pert_mode(k) == 1) s.cal_pert_mode(k) = 2;
  s.units.rewind(kSampleSignUnit);
  scored_run(s, model_run, {}, {}, m, 2);
  return 2;
}

// Option 2: one run per set of "goodpar.out", the parameter lines read from "batchin.dat";
// each run reads back the signs of the run before, as modes 1 and 2 swap after each. The
// number of runs made.
integer good_set_runs(ModelState& s, const PinueModelRun& model_run, MetricEntries& m) {
  constexpr FileGroup kGroup = FileGroup::input_uncertainty_sets;
  InputFile& batch = open_method_read(s, kGroup, "batchin.dat");
  if (batch.missing())
    fatal(end_of_file_message(batch, "the parameter lines of the input-uncertainty runs"));
  open_method_write(s, kGroup, "batchpar.out");
  InputFile& sets = open_method_read(s, kGroup, "goodpar.out");
  if (sets.missing())
    fatal(end_of_file_message(sets, "the good parameter sets of an uncertainty analysis"));
  open_method_write(s, kGroup, "samples.tmp");
  BatchControls c = batchin(s);
  m = c.metrics;
  require_parameter_limit(static_cast<integer>(c.parameters.size()), kSetRecordValues,
                          "the input-uncertainty runs");
  check_scoring_entries(s, m.objectives, m.responses);

  // Each run reads back the signs the run before it drew; modes 1 and 2 swap after it.
  const integer run = rerun_sets(s, s.units.in(kParameterSetUnit), c.parameters, m,
                                 {.objective_mode = kObjectivesAndExtremes,
                                  .parameter_file = "batchin.dat",
                                  .model_run = model_run,
                                  .before_run = [&](integer) { s.units.rewind(kSampleSignUnit); },
                                  .after_run =
                                      [&](integer) {
                                        for (integer k = 1; k <= kPerturbedInputKinds; ++k) {
                                          integer& mode = s.cal_pert_mode(k);
                                          if (mode == 1)
                                            mode = 2;
                                          else if (mode == 2)
                                            mode = 1;
                                        }
                                      }});
  close_method_files(s, kGroup);
  return run;
}

}  // namespace

void pinuein(ModelState& s, integer& option, integer& random_seed) {
  InputFile& f = s.units.in(kPinueControlUnit);
  read_value(f, option, "the driver option (an integer)");
  if (option != 1 && option != 2)
    fatal(at_line(f, f.line_number()) + ": the driver option is " + std::to_string(option) +
          "; expected 1 (a pair of runs) or 2 (one run per set of goodpar.out)");
  read_value(f, random_seed, "the random seed (an integer)");
  skip_record(f, "two heading lines");
  skip_record(f, "two heading lines");
  for (integer kind = 1; kind <= kPerturbedInputKinds; ++kind)
    if (!read_block(s, f, kind)) break;
  s.units.close(kPinueControlUnit);
}

void pinue(ModelState& s) {
  pinue(s, [](ModelState& st, std::span<const double> set,
              std::span<const ParameterEntry> entries,
              integer run) { rerun(st, set, entries, run, 0); });
}

void pinue(ModelState& s, const PinueModelRun& model_run) {
  // The run allocates the perturbation arrays only for method 9; the reader fills them.
  if (s.cal_pert_mode.extent() < kPerturbedInputKinds) s.allocate_cal_perturbation(s);
  constexpr FileGroup kGroup = FileGroup::input_uncertainty;
  InputFile& control = open_method_read(s, kGroup, "pinue.in");
  if (control.missing())
    fatal(end_of_file_message(control, "the driver option of the input-uncertainty runs"));
  integer option = 0;
  integer random_seed = 0;  // read for the file's sake: the sampling stream does not take it
  pinuein(s, option, random_seed);

  open_method_read(s, kGroup, "objmet.dat");
  open_method_read(s, kGroup, "responsmet.dat");
  for (std::string_view name : {"pinuerespons.out", "pinueobjf.out", "minval.out", "maxval.out"})
    open_method_write(s, kGroup, name);

  MetricEntries m;
  const integer runs =
      option == 1 ? paired_runs(s, model_run, m) : good_set_runs(s, model_run, m);

  // Without an objective there is no series to merge (and none whose end would stop the
  // merge); without a run the series are not this driver's.
  const auto objectives = static_cast<integer>(m.objectives.size());
  if (runs > 0 && objectives > 0)
    merge_extremes(s, objectives, kExtremesLine, kMinvalUnit, kMaxvalUnit);
  close_method_files(s, kGroup);
}

}  // namespace vorn
