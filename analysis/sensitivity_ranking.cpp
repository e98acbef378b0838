// analyse: the parameters' partial effects from the one-at-a-time loops, their maxima,
// variances and means per objective and response function, and the ranks by mean effect.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/sensitivity.hpp"
#include "input/method_files.hpp"
#include "calibration/scoring.hpp"
#include "input/messages.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

const Layout kLoopLine("(I4,200E12.5)");
const Layout kStatisticLine("(4X,200E12.5)");
const Layout kRanksLine("(200I12)");
const Layout kObjectiveRanks("('of ',I3,'|',100I10)");
const Layout kResponseRanks("('out',I3,'|',100I10)");
const Layout kParameterLine("(A10,I5,E12.3)");

// One section of the ranking: a run file and the functions it records.
struct Section {
  const char* file;
  integer functions;
  // Chooses only the headings and the rank layout; the effects and ranks are worked out the same
  // way for both kinds.
  bool objectives;
};

// The next record of f, required: what names it in the message at the end of the file.
std::string_view required_record(InputFile& f, const std::string& what) {
  std::string_view rec;
  // A file that ends early stops the run here, so a short run file cannot yield a ranking from
  // part of the loops.
  if (read_record_status(f, rec) != ReadStatus::ok)
    fatal(end_of_file_message(f, what) + ": the ranking reads m (n + 1) points and their runs");
  return rec;
}

// A point record of oatpar.out "(2I4,...)": the number of the parameter changed on the way
// to it (0 for the first point of a loop), checked against 1..n when it is a step.
integer changed_parameter(InputFile& oatpar, integer n, bool step) {
  const std::string_view rec = required_record(oatpar, "a point record (2I4,200E12.5)");
  const FixedRecord fr(oatpar, rec);
  // Columns 1-4 hold another I4 field that is not looked at; the parameter number is in columns
  // 5-8.
  const integer p = fr.int_field(5, 4, "the number of the changed parameter (I4)");
  // The caller uses p - 1 as an index into the effects, so a step's number must be in range before
  // it is returned. A loop's first point changes no parameter and passes step as false.
  if (step && (p < 1 || p > n))
    fatal(read_error_message(oatpar, oatpar.line_number(),
                             "a changed parameter of 1 to " + std::to_string(n),
                             std::to_string(p)));
  return p;
}

// The values of the next run record "(I5,200E12.5)", one line whatever their number.
void read_run_values(InputFile& f, std::span<double> values) {
  const std::string_view rec = required_record(f, "a run record (I5,200E12.5)");
  const FixedRecord fr(f, rec);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The run number fills columns 1-5 and each value 12 more: value 1 starts at column 6, value 2
    // at column 18.
    const int col = 6 + 12 * static_cast<int>(i);
    const std::string_view field = fr.field(col, 12);
    if (!parse_fixed_real(field, 5, values[i]))
      fatal(at_columns(f, f.line_number(), col, 12) + ": expected value " +
            std::to_string(i + 1) + " of the run record (E12.5), found \"" +
            std::string(field) + "\"");
  }
}

// Reads two files in step: each loop has a heading line and n + 1 point records in oatpar.out, but
// only n + 1 run records in the run file. With m = 10 and n = 4 that is 60 lines against 50. A
// line read from one file without its partner would credit changes to the wrong parameter. All
// effects are gathered first, then reported function by function.
void run_section(ModelState& s, const Section& sec, integer m, integer n,
                 std::span<const FixedText<10>> names) {
  OutputFile& report = s.units.out(static_cast<UnitId>(s.cal_report_unit));
  const auto loops = static_cast<std::size_t>(m);
  const auto params = static_cast<std::size_t>(n);
  const auto functions = static_cast<std::size_t>(sec.functions);
  // effect[i][l][p]: function i, loop l, parameter p.
  std::vector<std::vector<std::vector<double>>> effect(
      functions, std::vector<std::vector<double>>(loops, std::vector<double>(params, 0.0)));

  InputFile& oatpar = open_method_read(s, FileGroup::sensitivity, "oatpar.out");
  InputFile& runs = open_method_read(s, FileGroup::sensitivity, sec.file);
  oatpar.rewind();
  runs.rewind();
  std::vector<double> now(functions), before(functions);
  for (std::size_t l = 0; l < loops; ++l) {
    // The heading line has no partner in the run file, so it is consumed alone and its text is not
    // checked.
    required_record(oatpar, "the \"loop\" line of loop " + std::to_string(l + 1));
    changed_parameter(oatpar, n, false);
    // The first run of the loop is the baseline for its first step; reading it afresh keeps
    // differences from spanning two loops.
    read_run_values(runs, now);
    for (std::size_t k = 0; k < params; ++k) {
      const integer p = changed_parameter(oatpar, n, true);
      // Must come before the read, which overwrites now: each step is compared with the run just
      // before it, not with the loop's first run.
      before = now;
      read_run_values(runs, now);
      for (std::size_t i = 0; i < functions; ++i) {
        const float d = static_cast<float>(now[i] - before[i]);
        const double sum = before[i] + now[i];
        double e = 0.0;
        // Values such as -3 and 3 differ but sum to 0, and the division below would fail; the
        // effect stays 0 and a warning says so. Two equal values, zeros included, skip both
        // branches and give 0 silently.
        if (d != 0.0f && sum == 0.0) {
          input_warning(s, std::string(sec.file) + " line " + std::to_string(runs.line_number()) +
                               ": function " + std::to_string(i + 1) +
                               " changes between two values that sum to 0 in loop " +
                               std::to_string(l + 1) + "; the effect of parameter " +
                               std::to_string(p) + " there is taken as 0");
        } else if (d != 0.0f) {
          // The size of the change is scaled by the sum of both values: from 4 to 6, d is 2 and
          // sum is 10, so e is 10.
          e = 50.0 * std::fabs(static_cast<double>(d)) / sum;
        }
        // Stored under the parameter's own number, not the step's position, because each loop
        // changes the parameters in its own drawn order.
        effect[i][l][static_cast<std::size_t>(p - 1)] = e;
      }
    }
  }

  std::vector<double> maximum(params), variance(params), mean(params), sorted(params);
  std::vector<integer> rank(params), order(params);
  for (std::size_t i = 0; i < functions; ++i) {
    const auto& S = effect[i];
    const integer number = static_cast<integer>(i + 1);
    write_free_line(report, sec.objectives ? "OBJECTIVE FUNCTION " : "OUTPUT VALUE ", number);
    report.write_line("results per loop ");
    for (std::size_t l = 0; l < loops; ++l)
      write_fmt(report, kLoopLine, static_cast<integer>(l + 1), std::span<const double>(S[l]));
    for (std::size_t p = 0; p < params; ++p) {
      double sum = 0.0;
      // Starting from the first loop rather than from 0 needs at least one loop, which analyse has
      // checked.
      maximum[p] = S[0][p];
      for (std::size_t l = 0; l < loops; ++l) {
        sum += S[l][p];
        if (S[l][p] > maximum[p]) maximum[p] = S[l][p];
      }
      mean[p] = sum / m;
      double squares = 0.0;
      // Effects 2, 4 and 6 have mean 4 and squares 8, so over m - 1 = 2 the variance is 4.
      for (std::size_t l = 0; l < loops; ++l) squares += (mean[p] - S[l][p]) * (mean[p] - S[l][p]);
      // One loop has no spread to measure: its variance is reported as 0.
      variance[p] = m > 1 ? squares / (m - 1) : 0.0;
    }
    const std::string rule47(47, '-');
    report.write_line(rule47);
    report.write_line(" maximum ");
    write_fmt(report, kStatisticLine, std::span<const double>(maximum));
    report.write_line(" variance ");
    write_fmt(report, kStatisticLine, std::span<const double>(variance));
    report.write_line(rule47);
    report.write_line(" mean ");
    write_fmt(report, kStatisticLine, std::span<const double>(mean));

    // Only rank is used afterwards; sorted and order are there because sorteer3 fills them.
    sorteer3(mean, sorted, rank, order);
    // Parameters with a zero mean share rank n + 1, behind all real positions, instead of an order
    // that only their numbering would decide. This must follow sorteer3, which sets every rank.
    for (std::size_t p = 0; p < params; ++p)
      if (mean[p] == 0.0) rank[p] = n + 1;
    report.write_line(" ranking ");
    write_fmt(s.units.out(kSensresultUnit), sec.objectives ? kObjectiveRanks : kResponseRanks,
              number, std::span<const integer>(rank));
    write_fmt(report, kRanksLine, std::span<const integer>(rank));
    const std::string rule48(48, '-');
    report.write_line(rule48);
    report.write_line(rule48);
    report.write_line(sec.objectives ? " parname   rank      mean  " : "      par #     mean  ");
    for (std::size_t p = 0; p < params; ++p)
      write_fmt(report, kParameterLine, names[p], rank[p], mean[p]);
  }
}

}  // namespace

// The spans b, r and q need at least as many places as a, and b must not overlap it. For a = {2,
// 5, 3} the results are b = {5, 3, 2}, q = {2, 3, 1} and r = {3, 1, 2}.
void sorteer3(std::span<const double> a, std::span<double> b, std::span<integer> r,
              std::span<integer> q) {
  const std::size_t n = a.size();
  for (std::size_t k = 0; k < n; ++k) {
    b[k] = a[k];
    q[k] = static_cast<integer>(k + 1);
  }
  // Each pass carries the smallest remaining value to the end, so the next one can stop a place
  // earlier.
  for (std::size_t pass = 1; pass <= n; ++pass)
    for (std::size_t k = 0; k + pass < n; ++k)
      if (b[k] < b[k + 1]) {  // strictly smaller: equal values keep their order
        std::swap(b[k], b[k + 1]);
        std::swap(q[k], q[k + 1]);
      }
  // Inverts q: the element that ended at position k + 1 gets that position as its rank.
  for (std::size_t k = 0; k < n; ++k) r[static_cast<std::size_t>(q[k] - 1)] = static_cast<integer>(k + 1);
}

// The files of both sections and the report unit in s.cal_report_unit must be set up beforehand,
// and names needs an entry for each of the n parameters.
void analyse(ModelState& s, integer m, integer n, integer objective_count,
             integer response_count, std::span<const FixedText<10>> names) {
  if (m < 1)
    fatal("the sensitivity ranking needs 1 or more loops, found " + std::to_string(m));
  if (objective_count > 0) {
    write_free_line(s.units.out(static_cast<UnitId>(s.cal_report_unit)),
                    "AOT sensitivity analyses on objective functions ");
    run_section(s, {"sensobjf.out", objective_count, true}, m, n, names);
  }
  // Runs after the objectives, so their ranks come first in both outputs; run_section rewinds
  // oatpar.out, which lets this second pass read the same loops again.
  if (response_count > 0) run_section(s, {"sensrespons.out", response_count, false}, m, n, names);
}

}  // namespace vorn
