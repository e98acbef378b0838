// The files of the calibration and analysis methods, and the check that a method's inputs are
// there before the normal run.
#include "calibration/method_files.hpp"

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

// The texts a row can carry as its kind; the table below shares them among its rows.
constexpr std::string_view kControl = "a control file of the calibration drivers";
constexpr std::string_view kScratch = "a scratch file of the objective functions";
constexpr std::string_view kExtremes = "an extremes series of the batch runs";
constexpr std::string_view kResult = "a result file of the calibration methods";

// The three sets of a row are reads, needs and writes, in that order. A file can be the result of
// one method and the input of another: "goodpar.out" is written by methods 2, 3 and 6 and needed
// by 5. A row with a needs set should also fill in holds, which the messages quote. The array size
// must follow the number of rows: too small does not compile, too large leaves rows with an empty
// name, which a blank file name would then match.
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

// Brings a name to the form the table uses, so that it can be compared byte for byte. The trimming
// moves the end of the view and leaves the caller's text alone; a name of nothing but blanks
// becomes an empty key, which equals no row's name.
std::string lowered(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  std::string s(text);
  caps(s.data(), s.size());
  return s;
}

// Whether key is a member of the row's series. With name "mn" and series 40, "mn07" gives 0 * 10 +
// 7 = 7 and matches, while "mn00" and "mn41" fall outside 1 to 40 and "mn7" has the wrong length.
bool series_name(const MethodFile& row, std::string_view key) {
  if (key.size() != row.name.size() + 2 || !key.starts_with(row.name)) return false;
  // The length test above guarantees that both of these positions exist.
  const char hi = key[row.name.size()], lo = key[row.name.size() + 1];
  if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return false;
  const int k = (hi - '0') * 10 + (lo - '0');
  return k >= 1 && k <= row.series;
}

}  // namespace

// The span and the pointers method_file returns refer to the constant table, so they stay valid
// for the whole run.
std::span<const MethodFile> method_files() { return kFiles; }

// Walks the table from the top and returns the first match; the key is normalised once, before the
// loop.
const MethodFile* method_file(std::string_view name) {
  const std::string key = lowered(name);
  for (const MethodFile& row : method_files()) {
    // A series row matches through its numbered names alone: "mn01" finds it, the bare "mn" does
    // not.
    if (row.series == 0 ? key == row.name : series_name(row, key)) return &row;
  }
  return nullptr;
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
    // Number 7 ends here too, although the control files list it among their readers.
    default: return "method " + std::to_string(method);
  }
}

// For "goodpar.out" and method 5 this gives "the good parameter sets of a ParaSol uncertainty
// analysis, which method 5 (batch runs) needs".
std::string method_input_text(integer method, std::string_view name) {
  const MethodFile* row = method_file(name);
  // A file without a row, or whose row leaves holds empty, is called by its own name, so the
  // sentence never starts blank.
  const std::string_view holds = row != nullptr && !row->holds.empty() ? row->holds : name;
  return std::string(holds) + ", which " + method_title(method) + " needs";
}

// Goes through the rows in table order and stops at the first file that fails, so a second missing
// file shows up on the next attempt.
void check_method_inputs(const ModelState& s) {
  for (const MethodFile& row : method_files()) {
    // Tests needs and not reads: a file that a method reads but can do without, such as
    // "responsmet.dat", is passed over. A cal_method outside 1 to 9 is in no set, so nothing is
    // checked for it.
    if (!row.needs.has(s.cal_method)) continue;
    const std::string name(row.name);
    const std::string what = method_input_text(s.cal_method, name) +
                             "; the run stops before its simulation, after which the method " +
                             "would stop on it";
    // Comes before the opening, since on POSIX systems fopen can succeed on a directory, and on a
    // named pipe it waits for a writer.
    const std::string kind = not_regular_kind(name);
    if (!kind.empty()) fatal(name + " is " + kind + ", not a regular file: expected " + what);
    std::FILE* f = std::fopen(name.c_str(), "r");
    if (f == nullptr) {
      // Copied at once, because later library calls may change errno or reuse the buffer of
      // strerror.
      const std::string reason = std::strerror(errno);
      fatal(cannot_open_message(InputFile(name, "", true, reason), what));
    }
    // Being able to open the file is all that is tested; its contents are not looked at here, so
    // an empty file passes.
    std::fclose(f);
  }
}

}  // namespace vorn
