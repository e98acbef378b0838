#pragma once
// Batch reruns of stored parameter sets: the control reader of the batch methods, the
// parameter-set records, the merge of the objectives' extremes series, and the drivers of
// method 5 (the good parameter sets of an uncertainty analysis) and method 4 (the sets a
// search stored as its best).
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/control.hpp"
#include "input/method_files.hpp"
#include "platform/files.hpp"
#include "platform/layout.hpp"
#include "state/model_state.hpp"

namespace vorn {

// Limits of the batch control reader.
inline constexpr integer kBatchMaxResponses = 100;
inline constexpr integer kBatchMaxObjectives = 40;
inline constexpr integer kBatchMaxParameters = 200;
// Values a parameter-set record "(I5,100E12.5)" holds; the uncertainty methods' run records
// keep one place for their criterion.
inline constexpr integer kSetRecordValues = 100;
inline constexpr integer kUncertaintySetValues = 99;

struct BatchControls {
  std::vector<ParameterEntry> parameters;
  MetricEntries metrics;
};

// Reads the three control files from their current positions (their starts): at most 100
// response entries, at most 40 objective entries (a weight of 0 or less becomes 1), and the
// parameter lines of "changepar.dat" with their unit lists to its end, at most 200. Each
// entry is checked against the basin as it is read. Writes the header and the entries to the
// report unit kBatchReportUnit.
BatchControls batchin(ModelState& s);

// Stops the run when `count` parameters exceed the `limit` values of a method's parameter
// records ("(I5,100E12.5)"); method names the method in the message.
void require_parameter_limit(integer count, integer limit, std::string_view method);

// The record "(I5,100E12.5)" of run `run` and its change values, all on one line.
void write_set_record(OutputFile& out, integer run, std::span<const double> values);
// What the values of such a record are, for the message of a field that is not a number:
// "expected <value> N of <record>".
struct SetRecordValues {
  std::string_view value = "change value";
  std::string_view record = "the parameter set";
};
// The next record "(I5,100E12.5)" of a run file that the method reading it wrote itself: the
// leading integer into label and values.size() values (blanks past the end of the line read
// as 0). False at the end of the file; a field that is not a number stops the run, naming it
// as `names` say.
bool read_set_record(InputFile& f, integer& label, std::span<double> values,
                     SetRecordValues names = {});

// How the values of a record end. The run files that a method writes and reads back hold
// every field whole, so a record that ends inside a field was cut. The parameter sets of
// bestpar.out and goodpar.out are often written by hand: a last field that ends its line early
// is read as fixed columns read a short record, padded with blanks; only a last line that the
// end of the file cuts inside its last field (no line end after it) stops, as the cut may have
// taken the rest of the number.
enum class LastField { whole, padded };

// What the values of a record stand for, for the messages of a record that holds too few or
// too many: "expected 2 change values ..., one per parameter line of changepar.dat".
struct RecordValues {
  SetRecordValues names;
  std::string_view plural;   // "change values"
  std::string_view one_per;  // "parameter line of changepar.dat"
};

// The values.size() E12.5 fields after the I5 of rec, the record last read from f, and
// nothing after them. Each field must hold a number: a blank field, or one the record ends
// before, is a value not given; a field the record ends inside is read as `last` says; values
// after those expected belong to other control files. A number that runs on across the
// boundary of two fields (a digit, point or exponent on both sides of it, the boundaries after
// the I5 and after the last field among them) would read as other values than those typed,
// and stops. A stop names the file, the line (and the columns) and ends with `source`.
void read_record_values(const InputFile& f, std::string_view rec, std::span<double> values,
                        const RecordValues& kind, LastField last, std::string_view source);

// What a stop on a parameter-set file says reads it: "method 5 (batch runs) reruns the
// parameter sets of goodpar.out".
std::string parameter_sets_source(integer method, std::string_view file);

// The next parameter set of f (bestpar.out, goodpar.out): the set number (I5) into label, then
// exactly values.size() change values (E12.5 each, one per parameter line of
// `parameter_file`, read as read_record_values reads them with `last`: padded for the sets
// users write, whole for those a method wrote itself). Blank lines after the last set are
// passed over, as most editors leave one; a blank line before another set stops the run, as
// it would be rerun as a set of zeros. False at the end of the sets; any other fault stops the
// run naming the file and line, and `source`.
bool read_parameter_set(InputFile& f, integer& label, std::span<double> values,
                        std::string_view parameter_file, std::string_view source,
                        LastField last = LastField::padded);

// Every set of the parameter-set file f read as read_parameter_set reads a set users write,
// from its start; f is left at its start. A file without a set (empty, or blank lines only)
// stops the run: a batch over it would run nothing. The start-up check and the method itself
// read a set file through this, so that both take the same sets.
void check_set_records(InputFile& f, std::size_t values, std::string_view parameter_file,
                       std::string_view source);

// The extremes merge of a batch: the series mnNN and mxNN of objectives 1 to objective_count
// (extreme_min_unit, extreme_max_unit) are read in step, one "(1X,I4,2X,I3,1X,I2,22E11.3)" record
// of each per objective, to the first end of any of them; for each step one line through `line`,
// with the date of the last record read and the minima, goes to min_unit, and one with the maxima
// to max_unit. The series are closed at the end; min_unit and max_unit stay as they are.
void merge_extremes(ModelState& s, integer objective_count, const Layout& line, UnitId min_unit,
                    UnitId max_unit);

// How rerun_sets runs and scores the sets of a list.
struct SetRuns {
  integer objective_mode = 0;  // of objfunctn: 0 the values, 2 also the extremes series
  integer end_of_run = 0;      // of rerun: 1 with the end-of-run output
  bool numbered_by_sets = false;  // each run takes its set's own number, else 1, 2, ...
  // The file whose parameter lines the change values follow, for messages.
  std::string_view parameter_file = "changepar.dat";
  bool responses_always = true;  // the response record also when there is no response entry
  // How the sets end: padded for sets users write, whole for those the method wrote itself.
  LastField last_field = LastField::padded;
  // The model run of a set when it is not a plain rerun (the input-uncertainty runs).
  std::function<void(ModelState&, std::span<const double>, std::span<const ParameterEntry>,
                     integer)>
      model_run = {};
  // Called with the run number before each run and after it is scored.
  std::function<void(integer)> before_run = {};
  std::function<void(integer)> after_run = {};
};

// Reruns the model once per parameter set of `sets` (read_parameter_set, in file order to
// its end), each run scored by the objective functions and the response functions as
// `how` says. The number of runs made.
integer rerun_sets(ModelState& s, InputFile& sets, std::span<const ParameterEntry> parameters,
                   MetricEntries& metrics, const SetRuns& how);

// The reruns of the good parameter sets of methods 3 and 5: "batchobjf.out", "batchpar.out"
// (left empty), "batchrespons.out", "minval.out" and "maxval.out" opened anew, one run per set
// of kParameterSetUnit (its sets ending as `last` says) scored with the extremes series, then
// per date the extremes of the runs through `extremes_line` (nothing without a run). The
// number of runs made.
integer rerun_batch(ModelState& s, std::span<const ParameterEntry> parameters,
                    MetricEntries& metrics, const Layout& extremes_line, LastField last);

// What methods 4 and 5 read and check before they write anything (the drivers below start
// with it; the start-up check makes the same reading ahead of the normal run): the set file
// ("bestpar.out" for 4, "goodpar.out" for 5; it must exist and hold a set) and the control
// files through batchin, echoed to fort.18011, then every record of the set file read as a run
// would read it; the set file is left at its start.
BatchControls read_best_file_inputs(ModelState& s);
BatchControls read_batch_inputs(ModelState& s);

// Method 5: one run (without end-of-run output) per set of "goodpar.out", each scored with
// objective mode 2 and the response functions; then "minval.out" and "maxval.out".
void batchmain(ModelState& s, integer& param_count);

// Method 4: one run with its full end-of-run output per set of "bestpar.out", each scored
// with objective mode 0 and the response functions.
void rerunfile(ModelState& s, integer& param_count, integer& objective_count,
               integer& response_count);

}  // namespace vorn
