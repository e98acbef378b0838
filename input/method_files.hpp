#pragma once
// The files of the calibration and analysis methods in the working directory: one row per
// file, with the methods that read it, those that cannot start without it, and those that
// write it (create or empty it, whatever it held). Methods are numbered as file.cio's
// cal_method gives them; 7, 10 and above are no method and have no file.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

// The units of the methods' files. A unit serves several files, in different drivers or one
// after another in one; the table of method_units() binds each driver's files to theirs.
//
// The control files: changepar.dat, objmet.dat and responsmet.dat from the start of every
// method; a method's own controls (sensin.dat, parasolin.dat or sunglasses.in).
inline constexpr UnitId kChangeparUnit = 18010;
inline constexpr UnitId kObjmetUnit = 18016;
inline constexpr UnitId kResponsmetUnit = 18017;
inline constexpr UnitId kSearchControlUnit = 18009;
inline constexpr UnitId kSensinUnit = kSearchControlUnit;
// The control file of the input-uncertainty runs, pinue.in, on the unit of changepar.dat.
inline constexpr UnitId kPinueControlUnit = 18010;
// The scratch file of their paired signs, "samples.tmp", one "(F10.3)" record per sign, on the
// unit of the methods' report.
inline constexpr UnitId kSampleSignUnit = 18011;
// The method's report (sensout.out, parasolout.out, parasolout2.out, sunglasses.out; in
// method 3 batchout.dat during the reruns of the good sets).
inline constexpr UnitId kMethodReportUnit = 18011;
// The report of methods 4 and 5: no file name is opened for it, so it is "fort.18011".
inline constexpr UnitId kBatchReportUnit = 18011;
// Records of each run (the scoring writes them under these units, whatever file the driver
// bound to them).
inline constexpr UnitId kObjectiveRecordUnit = 18012;  // objective values of each run
inline constexpr UnitId kParameterRecordUnit = 18013;  // change values of each evaluated set
inline constexpr UnitId kResponseRecordUnit = 18014;   // response values of each run
inline constexpr UnitId kBiasRecordUnit = 18021;       // percent biases (objective mode 3)
// The parameter sets a batch reruns ("goodpar.out" or "bestpar.out").
inline constexpr UnitId kParameterSetUnit = 18015;
// The lines of the smallest and of the largest simulated values per date.
inline constexpr UnitId kMinvalUnit = 18118;
inline constexpr UnitId kMaxvalUnit = 18119;
// Scratch files of the scoring functions, left on disk after each call: the pairs of an
// objective ("helprank", "(2E12.5)", observed value first), the observed values of the pairs
// of an entry ("help", "(E12.5)"), and the copies of an extremes series while it is rewritten.
inline constexpr UnitId kHelprankUnit = 18025;
inline constexpr UnitId kHelpUnit = 18026;
inline constexpr UnitId kHelpMinUnit = 18027;
inline constexpr UnitId kHelpMaxUnit = 18028;
// The two files of copyfile, closed again before it returns.
inline constexpr UnitId kCopySourceUnit = 18029;
inline constexpr UnitId kCopyTargetUnit = 18030;
// The files of the uncertainty analysis (methods 2, 3, 6, 8, 9).
inline constexpr UnitId kSceparobjUnit = 18018;    // sceparobj.dat
inline constexpr UnitId kScegocUnit = 18019;       // scegoc.out
inline constexpr UnitId kBestparUnit = 18020;      // bestpar.out
inline constexpr UnitId kUncobjfUnit = 19012;      // uncobjf.out
inline constexpr UnitId kGoodparUnit = 19013;      // goodpar.out
inline constexpr UnitId kUncresponseUnit = 19014;  // uncresponse.out
inline constexpr UnitId kTestOutUnit = 19020;      // test.out (created, never written)
inline constexpr UnitId kBayesRankUnit = 11111;    // fort.11111, never opened by name
// The files Sunglasses adds to them.
inline constexpr UnitId kSunglasmetUnit = 19023;      // sunglasmet.in, the bias limits
inline constexpr UnitId kSunglasuncbiasUnit = 18024;  // sunglasuncbias.out (created, empty)
inline constexpr UnitId kSunglasuncobjfUnit = 19022;  // sunglasuncobjf.out (created, empty)
// The sensitivity analysis's own files.
inline constexpr UnitId kSensresultUnit = 18015;  // sensresult.out
inline constexpr UnitId kLathypparUnit = 18018;   // lathyppar.out
inline constexpr UnitId kOatparUnit = 18019;      // oatpar.out
// The routines no method reaches: the residuals ("vaores.dat"); the rewriting batch's drawn
// sets, its list of series file names, and its controls (afterwards each run's series file);
// the older search driver's files.
inline constexpr UnitId kResidualUnit = 18022;
inline constexpr UnitId kBatchSetUnit = 18015;
inline constexpr UnitId kSeriesNamesUnit = 18018;
inline constexpr UnitId kMonteCarloUnit = 18019;
inline constexpr UnitId kCalmetUnit = 9997;     // calmet.dat
inline constexpr UnitId kSceinUnit = 9998;      // scein.dat
inline constexpr UnitId kSceoutUnit = 9999;     // sceout.dat, the report
inline constexpr UnitId kSceBoundsUnit = 8014;  // "help": the parameter bounds
inline constexpr UnitId kCalstatUnit = 18015;   // calstat.out

// A set of the methods 1 to 9.
class MethodSet {
 public:
  constexpr MethodSet() = default;
  constexpr MethodSet(std::initializer_list<int> methods) {
    for (int m : methods) bits_ = static_cast<std::uint16_t>(bits_ | (1u << m));
  }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr bool has(integer method) const {
    return method >= 1 && method <= 9 && ((bits_ >> method) & 1u) != 0;
  }

 private:
  std::uint16_t bits_ = 0;
};

struct MethodFile {
  std::string_view name;   // lower case, as the methods open it
  std::string_view kind;   // what the file is to the methods: a control, scratch or result file
  std::string_view holds;  // what it holds, for the files a method needs
  MethodSet reads;
  MethodSet needs;   // reads it and can do nothing without it: checked before the normal run
  MethodSet writes;  // writes it whatever it held
  // Above 0, the row stands for a series of files: name followed by two digits, 01 to this.
  int series = 0;
};

// Every row, in no particular order.
std::span<const MethodFile> method_files();

// The file names of a row: its name, or the names of its series.
template <class F>
void each_file_name(const MethodFile& row, F&& f) {
  if (row.series == 0) {
    f(std::string(row.name));
    return;
  }
  for (int k = 1; k <= row.series; ++k)
    f(std::string(row.name) + static_cast<char>('0' + k / 10) + static_cast<char>('0' + k % 10));
}

// The row of the file `name` (case and trailing blanks ignored), nullptr for a file no method
// knows.
const MethodFile* method_file(std::string_view name);

// The stretches of the drivers whose files are open together and closed together.
enum class FileGroup : std::uint8_t {
  sensitivity,             // method 1
  search,                  // methods 2 and 3: the search, its analysis and the best set's rerun
  good_set_reruns,         // method 3 after the analysis: the reruns of goodpar.out
  batch_reruns,            // the result files of the reruns of the good sets (methods 3 and 5)
  best_file_reruns,        // method 4
  batch,                   // method 5
  analysis_rerun,          // method 6
  sunglasses,              // methods 8 and 9
  scoring,                 // the scratch files of the objective functions
  input_uncertainty,       // the input-uncertainty runs
  input_uncertainty_sets,  // their runs of the good sets
  rewriting_batch,         // the batch that keeps a series file per run
};

// A file of a driver's stretch and its unit.
struct MethodUnit {
  FileGroup group;
  std::string_view name;  // as the driver opens it
  UnitId unit;
  // Closed when the stretch ends; otherwise closed by the routine that reads it, or left
  // open to the end of the run.
  bool closed_with_group;
  // Opened on the unit once the stretch's other file on it has been closed.
  bool follows = false;
};

// Every row, grouped by stretch.
std::span<const MethodUnit> method_units();

// The unit of file `name` in stretch `group`; a file the table does not give the stretch stops
// the run.
UnitId method_unit(FileGroup group, std::string_view name);
// Opens file `name` of stretch `group` on its unit.
InputFile& open_method_read(ModelState& s, FileGroup group, std::string_view name);
OutputFile& open_method_write(ModelState& s, FileGroup group, std::string_view name);
// Closes the unit of file `name` of stretch `group`.
void close_method_file(ModelState& s, FileGroup group, std::string_view name);
// Closes the units of the files the stretch closes at its end (units not open are passed
// over), leaving the others as they are.
void close_method_files(ModelState& s, FileGroup group);

// How messages name a method: "method 2 (ParaSol)"; "method <n>" for a number that is no
// method.
std::string method_title(integer method);

// What file `name` is to `method`, for a message about it missing: "<what it holds>, which
// method 5 (batch runs) needs".
std::string method_input_text(integer method, std::string_view name);

// Before the normal run: every file the method cal_method needs must exist and be a readable
// regular file, so that a large basin does not simulate for minutes before the method stops
// on it. Otherwise the run stops naming the file, what it holds and the method.
void check_method_inputs(const ModelState& s);

}  // namespace vorn
