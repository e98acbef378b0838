// The files of the calibration and analysis methods, and the check that a method's inputs are
// there before the normal run.
#include "input/method_files.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fatal.hpp"
#include "platform/files.hpp"
#include "platform/fixed_text.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Methods that read the three control files: automet counts them for every method number.
constexpr MethodSet kEveryMethod = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// Methods whose searches or analyses stop on no parameter or no objective function.
constexpr MethodSet kSearchMethods = {2, 3, 6, 8, 9};

constexpr std::string_view kControl = "a control file of the calibration drivers";
// The rows of these files name no reading method, although the functions that write them read them
// back within the run: the reading column tells only of files that must come from before the run.
constexpr std::string_view kScratch = "a scratch file of the objective functions";
// The names of this kind are stems: each stands for a numbered series of files, whose length is
// the last column of the row.
constexpr std::string_view kExtremes = "an extremes series of the batch runs";
constexpr std::string_view kResult = "a result file of the calibration methods";

// Columns: name, kind, what the file holds (for messages), the methods that read it, those that
// cannot run without it, those that write it, and the length of a numbered series. The needing
// methods are always among the reading ones, and no method both reads and writes in one row. Names
// stand in lower case because method_file folds the name it looks up. The array size must follow
// the rows: a row too many does not compile, and one too few leaves a default row at the end.
constexpr std::array<MethodFile, 51> kFiles = {{
    {"changepar.dat", kControl, "the parameters the method changes", kEveryMethod,
     kSearchMethods, {}},
    {"objmet.dat", kControl, "the objective functions", kEveryMethod, kSearchMethods, {}},
    {"responsmet.dat", kControl, "the response functions", kEveryMethod, {}, {}},
    {"sensin.dat", kControl, "the controls of the sensitivity analysis", {1}, {1}, {}},
    {"parasolin.dat", kControl, "the search and uncertainty controls of ParaSol", {2, 3, 6},
     {2, 3, 6}, {}},
    {"batchin.dat", kControl, "the parameters of the reruns of the good parameter sets", {3},
     {3}, {}},
    {"sunglasses.in", kControl, "the search and selection controls of Sunglasses", {8, 9},
     {8, 9}, {}},
    {"sunglasmet.in", kControl, "the bias limits of Sunglasses", {8, 9}, {}, {}},
    {"help", kScratch, "", {}, {}, {2, 3, 6, 8, 9}},
    {"helprank", kScratch, "", {}, {}, {1, 2, 3, 4, 5, 8}},
    {"helpmin", kScratch, "", {}, {}, {3, 5}},
    {"helpmax", kScratch, "", {}, {}, {3, 5}},
    {"mn", kExtremes, "", {}, {}, {3, 5}, 40},
    {"mx", kExtremes, "", {}, {}, {3, 5}, 40},
    // Batch runs and reruns.
    {"minval.out", kResult, "", {}, {}, {3, 5}},
    {"maxval.out", kResult, "", {}, {}, {3, 5}},
    {"fort.18011", kResult, "", {}, {}, {4, 5}},  // the report of methods 4 and 5
    {"batchobjf.out", kResult, "", {}, {}, {3, 5}},
    {"batchpar.out", kResult, "", {}, {}, {3, 5}},
    {"batchrespons.out", kResult, "", {}, {}, {3, 5}},
    {"batchout.dat", kResult, "", {}, {}, {3}},
    {"objf.out", kResult, "", {}, {}, {4}},
    {"respons.out", kResult, "", {9}, {}, {4, 8}},
    // ParaSol.
    {"goodpar.out", kResult, "the good parameter sets of a ParaSol uncertainty analysis", {5},
     {5}, {2, 3, 6}},
    {"bestpar.out", kResult, "the best parameter sets of a search", {4}, {4}, {2, 3, 6, 8, 9}},
    {"parasolout.out", kResult, "", {}, {}, {2, 3}},
    {"parasolout2.out", kResult, "", {}, {}, {6}},
    {"sceobjf.out", kResult, "the objective values of the runs of an earlier search", {6, 9},
     {6, 9}, {2, 3, 8}},
    {"scepar.out", kResult, "", {6, 9}, {}, {2, 3, 8}},
    {"sceresponse.out", kResult, "", {6}, {}, {2, 3}},
    {"scegoc.out", kResult, "", {}, {}, {2, 3, 8}},
    {"sceparobj.dat", kResult, "", {}, {}, {2, 3, 6, 8, 9}},
    {"uncobjf.out", kResult, "", {}, {}, {2, 3, 6}},
    {"uncresponse.out", kResult, "", {}, {}, {2, 3, 6}},
    {"test.out", kResult, "", {}, {}, {2, 3}},
    {"fort.11111", kResult, "", {}, {}, {2, 3, 6, 8, 9}},  // the Bayesian ranking
    // Sunglasses.
    {"sunglasses.out", kResult, "", {}, {}, {8, 9}},
    {"sunglasbias.out", kResult, "", {9}, {}, {8}},
    {"paruncobjf.out", kResult, "", {}, {}, {8, 9}},
    {"pargoodpar.out", kResult, "", {}, {}, {8, 9}},
    {"paruncbias.out", kResult, "", {}, {}, {8, 9}},
    {"sggoodpar.out", kResult, "", {}, {}, {8, 9}},
    {"sunglasuncbias.out", kResult, "", {}, {}, {8, 9}},
    {"sunglasuncobjf.out", kResult, "", {}, {}, {8, 9}},
    // Sensitivity analysis.
    {"sensout.out", kResult, "", {}, {}, {1}},
    {"sensobjf.out", kResult, "", {}, {}, {1}},
    {"sensrespons.out", kResult, "", {}, {}, {1}},
    {"senspar.out", kResult, "", {}, {}, {1}},
    {"sensresult.out", kResult, "", {}, {}, {1}},
    {"lathyppar.out", kResult, "", {}, {}, {1}},
    {"oatpar.out", kResult, "", {}, {}, {1}},
}};

using G = FileGroup;
constexpr bool kClosed = true;  // closed when the stretch ends
constexpr bool kKept = false;   // closed by its reader, or left open

// Columns: stretch, file name, unit, and whether close_method_files closes it. A file can change
// its unit between stretches: goodpar.out is on kGoodparUnit in search and on kParameterSetUnit in
// batch. A unit can also change its file: kChangeparUnit holds changepar.dat in search and
// batchin.dat in good_set_reruns. Check a new row against the stretches that run before or around
// it. Names are matched, and passed on for opening, exactly as spelled here, unlike those of
// kFiles.
constexpr MethodUnit kUnits[] = {
    // Method 1. changepar.dat stays open.
    {G::sensitivity, "sensin.dat", kSensinUnit, kClosed},
    {G::sensitivity, "changepar.dat", kChangeparUnit, kKept},
    {G::sensitivity, "sensout.out", kMethodReportUnit, kClosed},
    {G::sensitivity, "sensobjf.out", kObjectiveRecordUnit, kClosed},
    {G::sensitivity, "senspar.out", kParameterRecordUnit, kClosed},
    {G::sensitivity, "sensrespons.out", kResponseRecordUnit, kClosed},
    {G::sensitivity, "sensresult.out", kSensresultUnit, kClosed},
    {G::sensitivity, "objmet.dat", kObjmetUnit, kClosed},
    {G::sensitivity, "responsmet.dat", kResponsmetUnit, kClosed},
    {G::sensitivity, "lathyppar.out", kLathypparUnit, kClosed},
    {G::sensitivity, "oatpar.out", kOatparUnit, kClosed},
    // Methods 2 and 3. The controls, test.out and the Bayesian ranking stay open; method 3
    // looks for batchin.dat at the start and closes it again. The best set's rerun reads
    // bestpar.out anew and ends the report.
    {G::search, "parasolin.dat", kSearchControlUnit, kKept},
    {G::search, "changepar.dat", kChangeparUnit, kKept},
    {G::search, "parasolout.out", kMethodReportUnit, kClosed},
    {G::search, "sceobjf.out", kObjectiveRecordUnit, kClosed},
    {G::search, "scepar.out", kParameterRecordUnit, kClosed},
    {G::search, "sceresponse.out", kResponseRecordUnit, kClosed},
    {G::search, "batchin.dat", kParameterSetUnit, kKept},
    {G::search, "objmet.dat", kObjmetUnit, kClosed},
    {G::search, "responsmet.dat", kResponsmetUnit, kClosed},
    {G::search, "sceparobj.dat", kSceparobjUnit, kClosed},
    {G::search, "scegoc.out", kScegocUnit, kClosed},
    {G::search, "bestpar.out", kBestparUnit, kClosed},
    {G::search, "uncobjf.out", kUncobjfUnit, kClosed},
    {G::search, "goodpar.out", kGoodparUnit, kClosed},
    {G::search, "uncresponse.out", kUncresponseUnit, kClosed},
    {G::search, "test.out", kTestOutUnit, kKept},
    {G::search, "fort.11111", kBayesRankUnit, kKept},
    // Method 3 after its analysis: batchin.dat takes the unit of changepar.dat, batchout.dat
    // that of the report.
    {G::good_set_reruns, "batchin.dat", kChangeparUnit, kClosed},
    {G::good_set_reruns, "batchout.dat", kMethodReportUnit, kClosed},
    {G::good_set_reruns, "batchobjf.out", kObjectiveRecordUnit, kClosed},
    {G::good_set_reruns, "batchpar.out", kParameterRecordUnit, kClosed},
    {G::good_set_reruns, "batchrespons.out", kResponseRecordUnit, kClosed},
    {G::good_set_reruns, "goodpar.out", kParameterSetUnit, kClosed},
    // The reruns of the good sets close only the extremes; the callers close the records.
    {G::batch_reruns, "batchobjf.out", kObjectiveRecordUnit, kKept},
    {G::batch_reruns, "batchpar.out", kParameterRecordUnit, kKept},
    {G::batch_reruns, "batchrespons.out", kResponseRecordUnit, kKept},
    {G::batch_reruns, "minval.out", kMinvalUnit, kClosed},
    {G::batch_reruns, "maxval.out", kMaxvalUnit, kClosed},
    // Method 4. objf.out stays open.
    {G::best_file_reruns, "changepar.dat", kChangeparUnit, kClosed},
    {G::best_file_reruns, "fort.18011", kBatchReportUnit, kClosed},
    {G::best_file_reruns, "objf.out", kObjectiveRecordUnit, kKept},
    {G::best_file_reruns, "respons.out", kResponseRecordUnit, kClosed},
    {G::best_file_reruns, "bestpar.out", kParameterSetUnit, kClosed},
    {G::best_file_reruns, "objmet.dat", kObjmetUnit, kClosed},
    {G::best_file_reruns, "responsmet.dat", kResponsmetUnit, kClosed},
    // Method 5.
    {G::batch, "changepar.dat", kChangeparUnit, kClosed},
    {G::batch, "fort.18011", kBatchReportUnit, kClosed},
    {G::batch, "batchobjf.out", kObjectiveRecordUnit, kClosed},
    {G::batch, "batchpar.out", kParameterRecordUnit, kClosed},
    {G::batch, "batchrespons.out", kResponseRecordUnit, kClosed},
    {G::batch, "goodpar.out", kParameterSetUnit, kClosed},
    {G::batch, "objmet.dat", kObjmetUnit, kClosed},
    {G::batch, "responsmet.dat", kResponsmetUnit, kClosed},
    // Method 6: the search's run files read, the analysis's written. parasolin.dat and the
    // Bayesian ranking stay open.
    {G::analysis_rerun, "parasolin.dat", kSearchControlUnit, kKept},
    {G::analysis_rerun, "changepar.dat", kChangeparUnit, kClosed},
    {G::analysis_rerun, "parasolout2.out", kMethodReportUnit, kClosed},
    {G::analysis_rerun, "sceobjf.out", kObjectiveRecordUnit, kClosed},
    {G::analysis_rerun, "scepar.out", kParameterRecordUnit, kClosed},
    {G::analysis_rerun, "sceresponse.out", kResponseRecordUnit, kClosed},
    {G::analysis_rerun, "objmet.dat", kObjmetUnit, kClosed},
    {G::analysis_rerun, "responsmet.dat", kResponsmetUnit, kClosed},
    {G::analysis_rerun, "sceparobj.dat", kSceparobjUnit, kClosed},
    {G::analysis_rerun, "scegoc.out", kScegocUnit, kClosed},
    {G::analysis_rerun, "bestpar.out", kBestparUnit, kClosed},
    {G::analysis_rerun, "uncobjf.out", kUncobjfUnit, kClosed},
    {G::analysis_rerun, "goodpar.out", kGoodparUnit, kClosed},
    {G::analysis_rerun, "uncresponse.out", kUncresponseUnit, kClosed},
    {G::analysis_rerun, "fort.11111", kBayesRankUnit, kKept},
    // Methods 8 and 9: the ParaSol analysis's files under the Sunglasses names; the selection
    // writes SGgoodpar.out on the unit of pargoodpar.out. The controls, the bias records,
    // sunglasuncbias.out and the Bayesian ranking stay open.
    {G::sunglasses, "sunglasses.in", kSearchControlUnit, kKept},
    {G::sunglasses, "changepar.dat", kChangeparUnit, kKept},
    {G::sunglasses, "sunglasses.out", kMethodReportUnit, kClosed},
    {G::sunglasses, "sceobjf.out", kObjectiveRecordUnit, kClosed},
    {G::sunglasses, "scepar.out", kParameterRecordUnit, kClosed},
    {G::sunglasses, "respons.out", kResponseRecordUnit, kClosed},
    {G::sunglasses, "objmet.dat", kObjmetUnit, kClosed},
    {G::sunglasses, "responsmet.dat", kResponsmetUnit, kClosed},
    {G::sunglasses, "sceparobj.dat", kSceparobjUnit, kClosed},
    {G::sunglasses, "scegoc.out", kScegocUnit, kClosed},
    {G::sunglasses, "bestpar.out", kBestparUnit, kClosed},
    {G::sunglasses, "paruncobjf.out", kUncobjfUnit, kClosed},
    {G::sunglasses, "pargoodpar.out", kGoodparUnit, kClosed},
    {G::sunglasses, "SGgoodpar.out", kGoodparUnit, kClosed, true},
    {G::sunglasses, "paruncbias.out", kUncresponseUnit, kClosed},
    {G::sunglasses, "sunglasbias.out", kBiasRecordUnit, kKept},
    {G::sunglasses, "sunglasuncbias.out", kSunglasuncbiasUnit, kKept},
    {G::sunglasses, "sunglasuncobjf.out", kSunglasuncobjfUnit, kClosed},
    {G::sunglasses, "sunglasmet.in", kSunglasmetUnit, kClosed},
    {G::sunglasses, "fort.11111", kBayesRankUnit, kKept},
    // The objective functions' scratch files, each closed by the function that reads it.
    {G::scoring, "helprank", kHelprankUnit, kKept},
    {G::scoring, "help", kHelpUnit, kKept},
    {G::scoring, "helpmin", kHelpMinUnit, kKept},
    {G::scoring, "helpmax", kHelpMaxUnit, kKept},
    // The input-uncertainty runs: pinue.in takes the unit of changepar.dat and its reader
    // closes it; samples.tmp that of the report.
    {G::input_uncertainty, "pinue.in", kPinueControlUnit, kKept},
    {G::input_uncertainty, "samples.tmp", kSampleSignUnit, kClosed},
    {G::input_uncertainty, "pinueobjf.out", kObjectiveRecordUnit, kClosed},
    {G::input_uncertainty, "pinuerespons.out", kResponseRecordUnit, kClosed},
    {G::input_uncertainty, "objmet.dat", kObjmetUnit, kClosed},
    {G::input_uncertainty, "responsmet.dat", kResponsmetUnit, kClosed},
    {G::input_uncertainty, "minval.out", kMinvalUnit, kClosed},
    {G::input_uncertainty, "maxval.out", kMaxvalUnit, kClosed},
    // Their runs of the good sets, batchin.dat on the unit pinue.in left. batchpar.out stays
    // open (nothing is written to it), pinuerespons.out closes early.
    {G::input_uncertainty_sets, "batchin.dat", kChangeparUnit, kClosed},
    {G::input_uncertainty_sets, "samples.tmp", kSampleSignUnit, kKept},
    {G::input_uncertainty_sets, "batchpar.out", kParameterRecordUnit, kKept},
    {G::input_uncertainty_sets, "pinuerespons.out", kResponseRecordUnit, kClosed},
    {G::input_uncertainty_sets, "goodpar.out", kParameterSetUnit, kClosed},
    // The rewriting batch: mcin.dat is closed once read, and its unit then takes each run's
    // series file.
    {G::rewriting_batch, "batchin.dat", kChangeparUnit, kClosed},
    {G::rewriting_batch, "batchout.dat", kBatchReportUnit, kClosed},
    {G::rewriting_batch, "batchobjf.out", kObjectiveRecordUnit, kClosed},
    {G::rewriting_batch, "senspar.out", kParameterRecordUnit, kClosed},
    {G::rewriting_batch, "batchrespons.out", kResponseRecordUnit, kClosed},
    {G::rewriting_batch, "batchpar.dat", kBatchSetUnit, kClosed},
    {G::rewriting_batch, "objmet.dat", kObjmetUnit, kClosed},
    {G::rewriting_batch, "responsmet.dat", kResponsmetUnit, kClosed},
    {G::rewriting_batch, "vornfilenames.prn", kSeriesNamesUnit, kClosed},
    {G::rewriting_batch, "mcin.dat", kMonteCarloUnit, kKept},
};

// Makes the key for looking up a name in kFiles. Blanks, tabs and carriage returns at the end are
// dropped, as a padded field or a line with a CRLF end leaves them; blanks in front stay and
// prevent a match.
std::string lowered(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  // The trimming only narrowed the view; the copy is needed because caps changes the characters in
  // place.
  std::string s(text);
  caps(s.data(), s.size());
  return s;
}

// Matches a stem followed by exactly two digits from 01 to the length of the series. For "mn" with
// 40 files, "mn07" and "mn40" match; "mn7", "mn007", "mn00" and "mn41" do not.
bool series_name(const MethodFile& row, std::string_view key) {
  // The length test must come first: it makes sure that the two characters read below exist.
  if (key.size() != row.name.size() + 2 || !key.starts_with(row.name)) return false;
  const char hi = key[row.name.size()], lo = key[row.name.size() + 1];
  if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return false;
  const int k = (hi - '0') * 10 + (lo - '0');
  return k >= 1 && k <= row.series;
}

}  // namespace

std::span<const MethodFile> method_files() { return kFiles; }

// Returns a row of the static table, valid for the whole run and not to be freed, or null for a
// name that no method uses. Callers must test for null, as method_input_text does.
const MethodFile* method_file(std::string_view name) {
  const std::string key = lowered(name);
  for (const MethodFile& row : method_files()) {
    // A stem alone is no file: "mn" finds nothing, since its row has a series and asks for the two
    // digits.
    if (row.series == 0 ? key == row.name : series_name(row, key)) return &row;
  }
  return nullptr;
}

std::span<const MethodUnit> method_units() { return kUnits; }

// The stretch is part of the key because the same name can have different units: batchin.dat is on
// kParameterSetUnit in search but on kChangeparUnit in good_set_reruns. The name must match in
// case too, so "SGgoodpar.out" is found and "sggoodpar.out" is not.
UnitId method_unit(FileGroup group, std::string_view name) {
  for (const MethodUnit& row : kUnits)
    if (row.group == group && row.name == name) return row.unit;
  // A pair that the table lacks stops the run, rather than giving back a unit on which another
  // file may be open. The message shows the stretch by its enumerator's number.
  fatal("no unit is given for the file " + std::string(name) + " of its method's stretch " +
        std::to_string(static_cast<int>(group)));
}

// The unit comes from the table and the name goes on as given, so a reader states only its stretch
// and file. The reference is to a file kept by s.units.
InputFile& open_method_read(ModelState& s, FileGroup group, std::string_view name) {
  return s.units.open_read(method_unit(group, name), name);
}

OutputFile& open_method_write(ModelState& s, FileGroup group, std::string_view name) {
  return s.units.open_write(method_unit(group, name), name);
}

void close_method_file(ModelState& s, FileGroup group, std::string_view name) {
  // The name serves only to find the unit: whatever file is on that unit at this moment is the one
  // closed.
  s.units.close(method_unit(group, name));
}

// Ends a stretch by closing the units of its rows marked kClosed; files marked kKept are left to
// their readers or to later code. No row is checked for being open, and in the sunglasses stretch
// kGoodparUnit comes up twice, for pargoodpar.out and SGgoodpar.out, so this relies on close
// accepting a unit that is already closed.
void close_method_files(ModelState& s, FileGroup group) {
  for (const MethodUnit& row : kUnits)
    if (row.group == group && row.closed_with_group) s.units.close(row.unit);
}

std::string method_title(integer method) {
  switch (method) {
    case 1: return "method 1 (sensitivity analysis)";
    case 2: return "method 2 (ParaSol)";
    case 3: return "method 3 (ParaSol with reruns of the good parameter sets)";
    case 4: return "method 4 (rerun of the best parameter file)";
    case 5: return "method 5 (batch runs)";
    case 6: return "method 6 (rerun of the ParaSol uncertainty analysis)";
    case 8: return "method 8 (Sunglasses)";
    case 9: return "method 9 (rerun of the Sunglasses uncertainty analysis)";
    // Numbers without a title of their own, such as 7, still give a usable text: "method 7".
    default: return "method " + std::to_string(method);
  }
}

// Builds the phrase that follows "expected" in a message. For method 5 and goodpar.out it is "the
// good parameter sets of a ParaSol uncertainty analysis, which method 5 (batch runs) needs".
std::string method_input_text(integer method, std::string_view name) {
  const MethodFile* row = method_file(name);
  // A name not in the table, or a row without a description, stands for itself. Each row that some
  // method needs has a description, so check_method_inputs does not fall back on the name.
  const std::string_view holds = row != nullptr && !row->holds.empty() ? row->holds : name;
  return std::string(holds) + ", which " + method_title(method) + " needs";
}

// Tries each file that the chosen method cannot do without and stops on the first that fails, in
// table order. Files that a method reads but does not need, such as responsmet.dat, are not tried
// and may be missing. Method 1 is tested for sensin.dat alone, method 4 for bestpar.out alone; a
// method number that no row needs passes untested.
void check_method_inputs(const ModelState& s) {
  for (const MethodFile& row : method_files()) {
    if (!row.needs.has(s.cal_method)) continue;
    const std::string name(row.name);
    const std::string what = method_input_text(s.cal_method, name) +
                             "; the run stops before its simulation, after which the method " +
                             "would stop on it";
    // Tested before the open because on some systems fopen opens a directory for reading without
    // complaint, and opening a pipe can wait for a writer.
    const std::string kind = not_regular_kind(name);
    if (!kind.empty()) fatal(name + " is " + kind + ", not a regular file: expected " + what);
    // Opening shows only that the file is there and can be read. Nothing is read from it, so an
    // empty or malformed file passes here and is left to the method's own reader.
    std::FILE* f = std::fopen(name.c_str(), "r");
    if (f == nullptr) {
      // The reason is copied at once: the calls that build the message could change errno, and
      // strerror may reuse its buffer.
      const std::string reason = std::strerror(errno);
      fatal(cannot_open_message(InputFile(name, "", true, reason), what));
    }
    // The handle is separate from s.units, so the test takes up no unit, and the method later
    // opens the file afresh from its first line.
    std::fclose(f);
  }
}

}  // namespace vorn
