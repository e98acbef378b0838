// writevornfilemain: a Monte Carlo batch over the ranges of "batchin.dat" that keeps the flow
// and sediment series of observation point 1 of each run in a file of its own;
// writevornfile: that copy.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "input/method_files.hpp"
#include "calibration/scoring.hpp"
#include "calibration/series.hpp"
#include "calibration/unreached.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "state/random.hpp"

namespace vorn {

namespace {

// Fields fall in fixed columns: year in 2-5, day in 8-10, flow in 11-20, sediment in 21-30. The
// layout has room for 22 values, but a line ends after the two it is given.
const Layout kSeriesLine("(1X,I4,2X,I3,22E10.3)");

// The name on the next line of "vornfilenames.prn" (its first 7 characters, blanks around
// it dropped): only a plain file name, so that the batch writes in the working directory.
std::string next_series_name(InputFile& names, integer run) {
  std::string_view rec;
  if (read_record_status(names, rec) != ReadStatus::ok)
    fatal(end_of_file_message(names, "the series file name of run " + std::to_string(run) +
                                         " (A7)"));
  // Only the first 7 characters tell names apart: "run_0001" and "run_0002" both become "run_000"
  // and so name the same file.
  std::string_view name = rec.substr(0, std::min<std::size_t>(rec.size(), 7));
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  // A blank line stops the run instead of being skipped, so line and run stay paired one to one.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string_view::npos)
    fatal(at_line(names, names.line_number()) + ": series file name \"" + std::string(name) +
          "\" of run " + std::to_string(run) +
          ", expected a plain file name (no \"/\" or \"\\\", not \".\" or \"..\")");
  return std::string(name);
}

}  // namespace

void writevornfile(ModelState& s) {
  for (integer n = 2; n <= 5; ++n) s.units.rewind(calibration_point_unit(n));
  InputFile& point = point_file(s, 1, "the series files of the rewriting batch");
  // The caller opens this unit under the run's own file name before the copy and closes it
  // afterwards.
  OutputFile& out = s.units.out(kMonteCarloUnit);
  // Column 1 (flow) comes with the value of column 2 (sediment).
  SeriesRecord r;
  while (next_series_record(point, 2, true, r)) write_fmt(out, kSeriesLine, r.year, r.day, r.flow, r.value);
}

void writevornfilemain(ModelState& s) {
  s.cal_input_unit = static_cast<integer>(kChangeparUnit);
  s.cal_report_unit = static_cast<integer>(kBatchReportUnit);
  constexpr FileGroup kGroup = FileGroup::rewriting_batch;
  InputFile& batchin_file = open_method_read(s, kGroup, "batchin.dat");
  for (std::string_view name :
       {"batchout.dat", "batchobjf.out", "senspar.out", "batchrespons.out", "batchpar.dat"})
    open_method_write(s, kGroup, name);
  open_method_read(s, kGroup, "objmet.dat");
  open_method_read(s, kGroup, "responsmet.dat");
  InputFile& names = open_method_read(s, kGroup, "vornfilenames.prn");
  if (batchin_file.missing())
    fatal(end_of_file_message(batchin_file, "the parameter lines of the batch"));

  BatchControls c = batchin(s);
  // Checked before the first draw, because each set is written as one record with a fixed number
  // of value fields.
  require_parameter_limit(static_cast<integer>(c.parameters.size()), kSetRecordValues,
                          "the rewriting batch");
  check_scoring_entries(s, c.metrics.objectives, c.metrics.responses);

  InputFile& mcin = open_method_read(s, kGroup, "mcin.dat");
  std::string_view rec;
  if (read_record_status(mcin, rec) != ReadStatus::ok)
    fatal(end_of_file_message(mcin, "the seed, the first and the last run number (3I10)"));
  const FixedRecord fr(mcin, rec);
  const integer seed_value = fr.int_field(1, 10, "the seed (I10)");
  const integer first = fr.int_field(11, 10, "the first run number (I10)");
  const integer last = fr.int_field(21, 10, "the last run number (I10)");
  close_method_file(s, kGroup, "mcin.dat");
  // Seeded once for the whole batch: each run goes on with the sequence where the one before
  // stopped. The sets thus depend on the seed and the number of parameters, not on the run
  // numbers; starting at run 5 instead of 1 draws the same first set.
  LcgState seed = static_cast<LcgState>(seed_value);

  std::vector<double> set(c.parameters.size());
  std::vector<double> objective_values(c.metrics.objectives.size());
  // Both ends are included: 3 and 5 make three runs. A last number below the first makes none, and
  // the files are still closed.
  for (integer run = first; run <= last; ++run) {
    for (std::size_t i = 0; i < set.size(); ++i) {
      const ParameterEntry& p = c.parameters[i];
      // One draw per parameter, in entry order, so reordering the entries changes the sets. With
      // bounds 2 and 6, a draw of 0.25 gives 2 + 0.25 x 4 = 3.
      set[i] = p.lower + lcg_uniform(seed) * (p.upper - p.lower);
    }
    write_set_record(s.units.out(kBatchSetUnit), run, set);
    // Takes one line per run, so the list needs at least last - first + 1 lines; a shorter one
    // stops the batch at the first run without a name, after its set is written.
    const std::string name = next_series_name(names, run);
    s.units.close(kMonteCarloUnit);
    s.units.open_write(kMonteCarloUnit, name);
    // Must come before the scoring and the series copy, which work on the results of this run.
    rerun(s, set, c.parameters, run, 0);
    objfunctn(s, objective_values, c.metrics.objectives, run, kObjectivesOnly);
    response(s, c.metrics.responses, run);
    writevornfile(s);
    s.units.close(kMonteCarloUnit);
  }
  close_method_files(s, kGroup);
}

}  // namespace vorn
