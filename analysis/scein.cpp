// scein: the older search driver's controls, parameter and objective definitions, checked and
// echoed to its report; scestat: statistics of objective values over a set of runs.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/older_search.hpp"
#include "analysis/search_report.hpp"
#include "calibration/control.hpp"
#include "calibration/scoring.hpp"
#include "input/messages.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

// Prepares a shuffled complex evolution search from fixed-column records and, separately,
// summarises the objective values of finished runs. Objective codes come from "calmet.dat";
// "scein.dat" gives the controls, one record of algorithm parameters or a skipped one, then the
// parameter records, so these must be read in that order. Defaults depend on the number of
// parameters, so they are set and checked only after the last record. Faults are counted and
// reported, and the caller gets the counts with the settings. The statistics part shares no data
// with the set-up except the model state and its units.
const Layout kHeading("(10X,'SHUFFLED COMPLEX EVOLUTION GLOBAL OPTIMIZATION',/,10X,46('='))");
const Layout kObjectiveRecord("(4I3,F8.3)");
const Layout kParameterEcho("(I4,2F10.5,2I5)");
const Layout kUnitList("(50I5)");
const Layout kBounds("(2F10.5)");
const Layout kMinComplexWarning(
    "(/,/,1X,'**WARNING** THE MINIMUM NUMBER OF COMPLEXES ',I2,' IS NOT A VALID CHOICE. SET IT "
    "TO DEFAULT')");
const Layout kPointsWarning(
    "(/,/,1X,'**WARNING** THE NUMBER OF POINTS IN A COMPLEX ',I4,' IS NOT A VALID CHOICE, SET "
    "IT TO DEFAULT')");
const Layout kSubcomplexWarning(
    "(/,/,1X,'**WARNING** THE NUMBER OF POINTS IN A SUB-','COMPLEX ',I4,' IS NOT A VALID "
    "CHOICE, SET IT TO DEFAULT')");
const Layout kStepsWarning(
    "(/,/,1X,'**WARNING** THE NUMBER OF EVOLUTION STEPS ','TAKEN IN EACH COMPLEX BEFORE "
    "SHUFFLING ',I4,/,13X,'IS NOT A VALID CHOICE, SET IT TO DEFAULT')");
const Layout kPopulationWarning(
    "(/,/,1X,'**WARNING** THE NUMBER OF POINTS IN INITIAL ','POPULATION ',I5,' EXCEED THE "
    "POPULATION LIMIT,',/,13X,'SET NGS TO 2, AND NPG, NPS AND NSPL TO DEFAULTS')");
const Layout kReductionLine(
    "(/,/,15X,'COMPLX NO.',5X,'MIN COMPLEX',5X,'INI. POINT',/,15X,'REDUCTION',6X,'NO. "
    "ALLOWED',6X,'INCLUDED',/,15X,10('-'),5X,11('-'),5X,10('-'),/,18X,A4,6X,I8,13X,A4)");
const Layout kParameterLine("(4X,A4,16X,I4,2(6X,F10.3))");
const Layout kStatRecord("(100E10.3)");

// The points of all complexes together. Divided by the number of complexes it also limits the
// points of one complex.
constexpr integer kMaxPopulation = 1320;
constexpr integer kMaxSubcomplexPoints = 50;
// The algorithm parameters are sized for at most this many parameters.
constexpr integer kDefaultsParameterCap = 16;

// A file the older driver opens "unknown" without writing: made empty when missing, an
// existing one left as it is.
void create_when_missing(const char* name) {
  // The append mode creates the file without cutting off one that appears after the test.
  if (std::filesystem::exists(name)) return;
  std::ofstream(name, std::ios::app).close();
}

// Reads columns col to col + width - 1 in double precision. A field that does not parse stops the
// run with a message naming the line and the field.
double double_field(const FixedRecord& fr, const InputFile& f, int col, int width, int decimals,
                    std::string_view what) {
  double v = 0.0;
  if (!parse_fixed_real(fr.field(col, width), decimals, v))
    fatal(read_error_message(f, f.line_number(), what, fr.field(col, width)));
  return v;
}

// Each record holds four codes in columns 1, 4, 7 and 10, then the weight in columns 13 to 20.
// Reading stops at the end of the file, at a first code below 1, or at the maximum count; an empty
// file gives an empty list.
std::vector<SceObjective> read_calmet(InputFile& calmet) {
  std::vector<SceObjective> objectives;
  std::string_view rec;
  // The count is tested before the read, so no record beyond the last allowed objective is
  // consumed.
  while (static_cast<integer>(objectives.size()) < kSceinMaxObjectives &&
         read_record_status(calmet, rec) == ReadStatus::ok) {
    const FixedRecord fr(calmet, rec);
    SceObjective o;
    for (int k = 0; k < 4; ++k)
      o.codes[k] = fr.int_field(1 + 3 * k, 3, "an objective-function code (I3)");
    if (o.codes[0] < 1) break;
    o.weight = fr.real_field(13, 8, 3, "the weight (F8.3)");
    // A zero or negative weight counts as 1, so a listed objective cannot drop out or work in
    // reverse.
    if (o.weight <= 0.0f) o.weight = 1.0f;
    objectives.push_back(o);
  }
  return objectives;
}

// The parameter records to the end of "scein.dat", each echoed to the report with its unit
// lists, its bounds to "help".
std::vector<SceParameter> read_parameters(InputFile& in, OutputFile& report, OutputFile& bounds) {
  std::vector<SceParameter> parameters;
  std::string_view rec;
  while (read_record_status(in, rec) == ReadStatus::ok) {
    // The test comes after the read: a file with exactly the maximum number of parameters is
    // accepted, and only one more record stops the run.
    if (static_cast<integer>(parameters.size()) >= kSceinMaxParameters)
      fatal(at_line(in, in.line_number()) + ": parameter record " +
            std::to_string(parameters.size() + 1) + ", expected at most " +
            std::to_string(kSceinMaxParameters) + " parameters");
    const FixedRecord fr(in, rec);
    SceParameter p;
    p.lower = double_field(fr, in, 1, 10, 5, "the lower bound (F10.5)");
    p.upper = double_field(fr, in, 11, 10, 5, "the upper bound (F10.5)");
    p.code = fr.int_field(21, 5, "the change code (I5)");
    p.unit_count = fr.int_field(26, 5, "the number of units (I5)");
    write_fmt(report, kParameterEcho, static_cast<integer>(parameters.size() + 1), p.lower,
              p.upper, p.code, p.unit_count);
    write_fmt(bounds, kBounds, p.lower, p.upper);
    bool ended = false;
    // A count below 1 means that no list records follow, so the next record is the next parameter.
    if (p.unit_count >= 1 && p.unit_count <= kMaxUnitList) {
      while (static_cast<integer>(p.units.size()) < p.unit_count) {
        std::string_view list;
        if (read_record_status(in, list) != ReadStatus::ok) {
          ended = true;  // the file ends within the list: the reading ends
          break;
        }
        const FixedRecord lr(in, list);
        std::vector<integer> line;
        // A list record holds up to 50 numbers and the last one only the rest: 120 units take
        // three records of 50, 50 and 20. The 50 matches kUnitList, so each record read is echoed
        // as one line.
        for (int k = 0; k < 50 && static_cast<integer>(p.units.size()) < p.unit_count; ++k) {
          p.units.push_back(lr.int_field(1 + 5 * k, 5, "a unit number (I5)"));
          line.push_back(p.units.back());
        }
        write_fmt(report, kUnitList, std::span<const integer>(line));
      }
    }
    // A parameter whose list was cut short is still kept, so units can hold fewer numbers than
    // unit_count says.
    parameters.push_back(std::move(p));
    if (ended) break;
  }
  return parameters;
}

// The algorithm parameters checked in turn; each fault is told in the report.
void check_controls(SceControls& c, integer n, integer m, OutputFile& report, integer& errors,
                    integer& warnings) {
  // A bad number of complexes is the one fault counted as an error and is left as it is; the
  // checks below warn and put in a replacement. Their order matters, because later limits and
  // replacements use values already checked.
  if (c.complexes < 1 || c.complexes > kMaxComplexes) {
    write_fmt(report, kComplexError, c.complexes);
    ++errors;
  }
  if (c.kstop < 0 || c.kstop > kMaxStopLoops) {
    write_fmt(report, kStopLoopsWarning, c.kstop);
    ++warnings;
    c.kstop = 5;
  }
  if (c.min_complexes < 1 || c.min_complexes > c.complexes) {
    write_fmt(report, kMinComplexWarning, c.min_complexes);
    ++warnings;
    c.min_complexes = c.complexes;
  }
  // With 4 complexes a complex may hold 1320 / 4 = 330 points. The max keeps a rejected count of 0
  // or less from dividing by zero or giving a negative limit.
  if (c.points_per_complex < 2 ||
      c.points_per_complex > kMaxPopulation / std::max(c.complexes, integer{1})) {
    write_fmt(report, kPointsWarning, c.points_per_complex);
    ++warnings;
    c.points_per_complex = 2 * m + 1;
  }
  // The upper limit is the points per complex as corrected just above, since a sub-complex is
  // drawn from one complex.
  if (c.points_per_subcomplex > kMaxSubcomplexPoints || c.points_per_subcomplex < 2 ||
      c.points_per_subcomplex > c.points_per_complex) {
    write_fmt(report, kSubcomplexWarning, c.points_per_subcomplex);
    ++warnings;
    c.points_per_subcomplex = m + 1;
  }
  if (c.steps_per_complex < 1) {
    write_fmt(report, kStepsWarning, c.steps_per_complex);
    ++warnings;
    c.steps_per_complex = c.points_per_complex;
  }
  // Points that passed their check keep this product within the limit; the replacement 2m + 1 may
  // not. With 16 parameters and 41 complexes, 33 points exceed 1320 / 41 = 32, are replaced by 33
  // again, and give 1353.
  c.population = c.points_per_complex * c.complexes;
  if (c.population > kMaxPopulation) {
    write_fmt(report, kPopulationWarning, c.population);
    ++warnings;
    c.complexes = 2;
    c.points_per_complex = 2 * n + 1;
    c.points_per_subcomplex = n + 1;
    c.steps_per_complex = c.points_per_complex;
  }
  if (errors > 0) write_fmt(report, kErrorTotal, errors);
  if (warnings > 0) write_fmt(report, kWarningTotal, warnings);
}

// "  X1" ... "X100": X and the number right-aligned in four characters.
std::string parameter_name(integer i) {
  std::string name = "X" + std::to_string(i);
  // The size test also protects the unsigned subtraction, which would wrap for a name longer than
  // four characters.
  if (name.size() < 4) name.insert(0, 4 - name.size(), ' ');
  return name;
}

}  // namespace

// Opens the files, reads objectives, controls and parameters, fills in defaults, checks them and
// echoes the outcome. Unreadable input stops the run, while a control out of range only raises the
// counts in the result.
SceinResult scein(ModelState& s) {
  console_write("  ENTER THE SCEIN SUBROUTINE --- \n");
  // Code that reports through cal_report_unit now writes to the unit of "sceout.dat".
  s.cal_input_unit = static_cast<integer>(kSceinUnit);
  s.cal_report_unit = static_cast<integer>(kSceoutUnit);
  InputFile& in = s.units.open_read(kSceinUnit, "scein.dat");
  if (in.missing()) fatal(end_of_file_message(in, "the search controls (2I5,F5.2,3I5)"));
  in.rewind();  // a unit still holding the file from an earlier call keeps its position
  OutputFile& report = s.units.open_write(kSceoutUnit, "sceout.dat");
  // A missing "calmet.dat" becomes an empty one, which read_calmet turns into a search without
  // listed objectives.
  create_when_missing("calmet.dat");
  InputFile& calmet = s.units.open_read(kCalmetUnit, "calmet.dat");
  calmet.rewind();
  OutputFile& bounds = s.units.open_write(kSceBoundsUnit, "help");
  for (const char* name : {"calobjf.out", "calpar.out", "calgoc.out", "calstat.out"})
    create_when_missing(name);
  write_fmt(report, kHeading);

  SceinResult r;
  r.objectives = read_calmet(calmet);
  // The echo goes to the report only: unit 8010 is an observation point's file.
  write_free_line(report, " objective codes are : ");
  for (const SceObjective& o : r.objectives)
    write_fmt(report, kObjectiveRecord, o.codes[0], o.codes[1], o.codes[2], o.codes[3], o.weight);

  SceControls& c = r.controls;
  std::string_view rec = read_record(in, "the search controls (2I5,F5.2,3I5)");
  {
    const FixedRecord fr(in, rec);
    c.max_trials = fr.int_field(1, 5, "the maximum number of trials (I5)");
    c.kstop = fr.int_field(6, 5, "the number of shuffling loops (I5)");
    c.improvement = fr.real_field(11, 5, 2, "the required improvement (F5.2)");
    c.complexes = fr.int_field(16, 5, "the number of complexes (I5)");
    c.seed = fr.int_field(21, 5, "the random seed (I5)");
    c.option = fr.int_field(26, 5, "the option flag (I5)");
  }
  if (c.seed == 0) c.seed = kDefaultSeed;
  // Both branches consume exactly one record, so the parameter records begin at the third record
  // whatever the option.
  if (c.option == 1) {
    rec = read_record(in, "the algorithm parameters (6I5)");
    const FixedRecord fr(in, rec);
    c.points_per_complex = fr.int_field(1, 5, "the points per complex (I5)");
    c.points_per_subcomplex = fr.int_field(6, 5, "the points per sub-complex (I5)");
    c.steps_per_complex = fr.int_field(11, 5, "the evolution steps per complex (I5)");
    c.min_complexes = fr.int_field(16, 5, "the minimum number of complexes (I5)");
    c.initial_point = fr.int_field(21, 5, "the initial-point flag (I5)");
    c.print_flag = fr.int_field(26, 5, "the print flag (I5)");
  } else {
    skip_record(in, "the record after the search controls");
  }
  // Both labels are ten characters long, which keeps the columns of the control row aligned.
  const char* label = c.option == 1 ? "USER SPEC." : " DEFAULT  ";

  r.parameters = read_parameters(in, report, bounds);
  s.units.close(kSceBoundsUnit);

  const integer n = static_cast<integer>(r.parameters.size());
  const integer m = std::min(n, kDefaultsParameterCap);
  // With 5 parameters this gives 11 points per complex, 6 per sub-complex and 11 steps. With 20
  // parameters m stays at 16, giving 33, 17 and 33. The minimum equals the number of complexes, so
  // no reduction takes place.
  if (c.option == 0) {
    c.points_per_complex = 2 * m + 1;
    c.points_per_subcomplex = m + 1;
    c.steps_per_complex = c.points_per_complex;
    c.min_complexes = c.complexes;
    c.initial_point = 0;
    c.print_flag = 0;
  }
  check_controls(c, n, m, report, r.errors, r.warnings);

  write_fmt(report, kControlHeading);
  // The required improvement is held as a fraction and shown as a percentage: 0.05 is passed on as
  // 5.
  write_fmt(report, kControlRow, label, c.max_trials, c.improvement * 100.0f, c.kstop, c.seed);
  write_fmt(report, kAlgorithmTable, c.complexes, c.points_per_complex, c.population,
            c.points_per_subcomplex, c.steps_per_complex);
  write_fmt(report, kReductionLine, c.min_complexes < c.complexes ? "YES " : "NO  ",
            c.min_complexes, c.initial_point != 0 ? "YES " : "NO  ");
  write_fmt(report, kBoundsHeading);
  for (integer i = 1; i <= n; ++i) {
    const SceParameter& p = r.parameters[static_cast<std::size_t>(i - 1)];
    write_fmt(report, kParameterLine, parameter_name(i), i, p.lower, p.upper);
  }
  // Errors do not stop the run here. The settings are returned all the same, so the caller must
  // look at the error count before searching.
  if (r.errors > 0) write_fmt(report, kNotConducted);
  report.flush();
  return r;
}

// values holds one vector per objective function, with one value per run. minima and maxima are
// both input and output: they are widened by these runs, so the caller must give them starting
// values. Means and deviations use only the smallest 95 % of the values.
SceStatistics scestat(ModelState& s, std::span<const std::vector<double>> values,
                      std::span<double> minima, std::span<double> maxima) {
  const integer objectives = static_cast<integer>(values.size());
  if (objectives > kScestatMaxObjectives)
    fatal("objective statistics: " + std::to_string(objectives) +
          " objective functions, expected at most " + std::to_string(kScestatMaxObjectives));
  const integer runs = values.empty() ? 0 : static_cast<integer>(values[0].size());
  for (const std::vector<double>& v : values)
    if (static_cast<integer>(v.size()) != runs)
      fatal("objective statistics: the objective functions have different run counts");
  if (runs > kScestatMaxRuns)
    fatal("objective statistics: " + std::to_string(runs) + " runs, expected at most " +
          std::to_string(kScestatMaxRuns));
  // The factors are single-precision: 100 runs count 94 within 95 %, as 0.95f is below 0.95.
  const integer count95 = static_cast<integer>(static_cast<double>(runs) * double{0.95f});
  // 100 runs give rank 5 and 20 runs rank 1; fewer than 20 would truncate to 0, so the rank is
  // held at 1 or more.
  const integer rank5 =
      std::max(integer{1}, static_cast<integer>(static_cast<double>(runs) * double{0.05f}));
  // Three runs are the fewest that work: 3 x 0.95 truncates to 2, and the deviation divides by
  // count95 - 1. An empty list of objectives passes and yields empty statistics.
  if (!values.empty() && count95 < 2)
    fatal("objective statistics: " + std::to_string(runs) +
          " runs leave fewer than 2 within 95 % for a standard deviation, expected at least 3");
  if (minima.size() < values.size() || maxima.size() < values.size())
    fatal("objective statistics: fewer minima or maxima than objective functions");

  SceStatistics st;
  for (std::size_t k = 0; k < values.size(); ++k) {
    std::vector<double> sorted = values[k];
    // The extremes take in every run, including the largest values that the means leave out.
    for (double v : sorted) {
      minima[k] = std::min(minima[k], v);
      maxima[k] = std::max(maxima[k], v);
    }
    // Ascending order makes the first count95 entries the smallest values and lets the 5 % value
    // be picked by rank.
    std::stable_sort(sorted.begin(), sorted.end());
    const std::size_t used = static_cast<std::size_t>(count95);
    double sum = 0.0, log_sum = 0.0;
    // One value of 0 or less among those used drops the logarithmic statistics of the whole
    // objective, as a partial sum would be divided by the wrong count.
    bool logs = true;
    for (std::size_t r = 0; r < used; ++r) {
      sum += sorted[r];
      if (sorted[r] > 0.0)
        log_sum += std::log(sorted[r]);
      else
        logs = false;
    }
    const double mean = sum / count95;
    const double log_mean = logs ? log_sum / count95 : 0.0;
    // The squares are summed in single precision, so a change of type or of summing order can
    // alter the results.
    float ssq = 0.0f, log_ssq = 0.0f;
    for (std::size_t r = 0; r < used; ++r) {
      ssq += static_cast<float>((sorted[r] - mean) * (sorted[r] - mean));
      if (logs)
        log_ssq += static_cast<float>((std::log(sorted[r]) - log_mean) *
                                      (std::log(sorted[r]) - log_mean));
    }
    if (!logs)
      input_warning(s, "objective statistics: objective function " + std::to_string(k + 1) +
                           " has a value of 0 or less; its logarithmic statistics are 0");
    st.mean.push_back(mean);
    // For runs 1, 2 and 3 the values used are 1 and 2: the mean is 1.5, the sum of squares 0.5 and
    // the deviation the root of 0.5 / 1, about 0.707. Equal values give 0.
    st.sd.push_back(ssq > 0.0f ? std::sqrt(ssq / static_cast<double>(count95 - 1)) : 0.0);
    st.log_mean.push_back(log_mean);
    st.log_sd.push_back(log_ssq > 0.0f ? std::sqrt(log_ssq / static_cast<double>(count95 - 1))
                                       : 0.0);
    // These are the caller's widened extremes, so they may come from earlier runs and not from
    // this set.
    st.minimum.push_back(minima[k]);
    st.maximum.push_back(maxima[k]);
    // The rank counts from 1: for 100 runs this is sorted[4], the fifth smallest value.
    st.interval5.push_back(sorted[static_cast<std::size_t>(rank5 - 1)]);
  }

  OutputFile& out = s.units.open_write(kCalstatUnit, "calstat.out");
  write_free_line(out, "statistics on the objective functions");
  // The order here is the order of the blocks in "calstat.out". Each block lists its values in the
  // order of the objectives.
  const std::pair<const char*, const std::vector<double>*> blocks[] = {
      {"mean values", &st.mean},
      {"standard deviation values", &st.sd},
      {"logmean values", &st.log_mean},
      {"logn standard deviation values", &st.log_sd},
      {"minimum values", &st.minimum},
      {"maximum values", &st.maximum},
      {"interval 5%", &st.interval5}};
  for (const auto& [title, v] : blocks) {
    write_free_line(out, title);
    write_fmt(out, kStatRecord, std::span<const double>(*v));
  }
  out.write_line(std::string(78, '*'));
  out.flush();
  return st;
}

}  // namespace vorn
