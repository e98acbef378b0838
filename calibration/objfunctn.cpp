// objfunctn: the objective functions of a run, the simulated series of each entry's point
// against its observed series; with ranked, aveval, sorteer and copyfile, and the extremes
// series a batch keeps over its runs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input/method_files.hpp"
#include "calibration/scoring.hpp"
#include "calibration/series.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

const Layout kPairLine("(2E12.5)");
const Layout kExtremeLine("(1X,I4,2X,I3,1X,I2,22E11.3)");

constexpr double kLowest = 0.001;  // the floor of logarithms and square roots of a pair

// "helprank" rewound for the pairs of the next objective: the first write after the rewind
// empties what an earlier objective left.
class PairFile {
 public:
  explicit PairFile(ModelState& s) : s_(s) {}
  void rewind() { fresh_ = true; }
  void write(double o, double sim) {
    if (fresh_) {
      OutputFile& out = open_method_write(s_, FileGroup::scoring, "helprank");
      out.rewind();
      fresh_ = false;
    }
    write_fmt(s_.units.out(kHelprankUnit), kPairLine, o, sim);
  }

 private:
  ModelState& s_;
  bool fresh_ = true;
};

// The first count pairs of "helprank", as written (five significant digits).
void read_pairs(ModelState& s, integer count, std::vector<double>& obs, std::vector<double>& sim) {
  obs.clear();
  sim.clear();
  if (count <= 0) return;
  InputFile& f = open_method_read(s, FileGroup::scoring, "helprank");
  f.rewind();
  for (integer k = 0; k < count; ++k) {
    std::string_view rec;
    if (!f.next(rec))
      fatal(file_label(f) + ": holds " + std::to_string(k) + " pairs, " + std::to_string(count) +
            " were written to it; was it changed during the run?");
    const FixedRecord fr(f, rec);
    double o = 0.0, sv = 0.0;
    if (!parse_fixed_real(fr.field(1, 12), 5, o) || !parse_fixed_real(fr.field(13, 12), 5, sv))
      fatal(at_line(f, f.line_number()) + ": expected an observed and a simulated value (2E12.5)");
    obs.push_back(o);
    sim.push_back(sv);
  }
}


// One record of an extremes series: a date and the value kept for it.
struct ExtremeRecord {
  integer year = 0, day = 0, hour = 0;
  double value = 0.0;
};

bool next_extreme(InputFile& f, ExtremeRecord& r) {
  std::string_view rec;
  if (!f.next(rec)) return false;
  const FixedRecord fr(f, rec);
  r.year = fr.int_field(2, 4, "the year (I4)");
  r.day = fr.int_field(8, 3, "the day of year (I3)");
  r.hour = fr.int_field(12, 2, "the hour (I2)");
  if (!parse_fixed_real(fr.field(14, 11), 3, r.value))
    fatal(at_columns(f, f.line_number(), 14, 11) + ": expected the value (E11.3), found \"" +
          std::string(fr.field(14, 11)) + "\"");
  return true;
}

// Updates the extremes series of objective k (from 1) with the point file of the entry: run 1
// (or below) creates them from the run's values; a later run keeps per record the smaller
// (minimum series) or larger (maximum series) of the kept and the run's value.
void update_extremes(ModelState& s, const ObjectiveEntry& e, std::size_t k, integer run,
                     const std::string& place) {
  const integer column = entry_column(s, e, place);
  // A load per hour on an hourly point, per day otherwise (t a day or an hour).
  const double seconds = point_print_mode(s, e.point) == kPointHourly ? 3600.0 : 24.0 * 3600.0;
  const bool load = entry_load(e);
  auto value_of = [&](const SeriesRecord& r) {
    if (load && r.marker != 'm') return r.flow * r.value * seconds / 1000000.0;
    return r.value;
  };
  const std::string min_name = extremes_name(false, static_cast<integer>(k));
  const std::string max_name = extremes_name(true, static_cast<integer>(k));
  const UnitId min_unit = extreme_min_unit(static_cast<std::int32_t>(k));
  const UnitId max_unit = extreme_max_unit(static_cast<std::int32_t>(k));

  InputFile& point = point_file(s, e.point, place);
  SeriesRecord r;
  if (run < 2) {
    OutputFile& mn = s.units.open_write(min_unit, min_name);
    OutputFile& mx = s.units.open_write(max_unit, max_name);
    while (next_series_record(point, column, load, r)) {
      write_fmt(mn, kExtremeLine, r.year, r.day, r.hour, value_of(r));
      write_fmt(mx, kExtremeLine, r.year, r.day, r.hour, value_of(r));
    }
  } else {
    struct Series {
      const std::string& name;
      UnitId unit;
      const char* copy;
      bool smaller;  // keeps the smaller value
    };
    const Series series[2] = {{min_name, min_unit, "helpmin", true},
                              {max_name, max_unit, "helpmax", false}};
    copyfile(s, min_name, "helpmin");
    copyfile(s, max_name, "helpmax");
    for (const Series& kept : series) {
      InputFile& before = open_method_read(s, FileGroup::scoring, kept.copy);
      before.rewind();
      OutputFile& out = s.units.open_write(kept.unit, kept.name);
      point.rewind();
      ExtremeRecord prev;
      while (next_series_record(point, column, load, r)) {
        if (!next_extreme(before, prev))
          fatal(file_label(before) + " (the copy of " + kept.name + ") ends at line " +
                std::to_string(before.line_number()) + " before point file " + point.name() +
                " (line " + std::to_string(point.line_number()) +
                "): the runs of a batch must cover one simulation period");
        const double v = value_of(r);
        const double keep =
            kept.smaller ? (v < prev.value ? v : prev.value) : (v > prev.value ? v : prev.value);
        write_fmt(out, kExtremeLine, prev.year, prev.day, prev.hour, keep);
      }
      close_method_file(s, FileGroup::scoring, kept.copy);
    }
  }
  point.rewind();
  s.units.close(min_unit);
  s.units.close(max_unit);
}

// aveval for the objective at `place`, which a warning names.
double percent_bias(ModelState& s, integer count, const std::string& place) {
  std::vector<double> obs, sim;
  read_pairs(s, count, obs, sim);
  double sum_obs = 0.0, sum_sim = 0.0;
  for (std::size_t k = 0; k < obs.size(); ++k) {
    sum_obs += obs[k];
    sum_sim += sim[k];
  }
  if (sum_obs == 0.0) {
    input_warning(s, place + ": the observed values of its " + std::to_string(count) +
                         " pairs sum to 0; the percent bias is taken as 0");
    return 0.0;
  }
  return (sum_sim - sum_obs) * 100.0 / sum_obs;
}

// The value of objective type t (pairs written to "helprank" for t >= 5) from the sum of the
// terms of types 1 to 4.
double final_value(ModelState& s, integer type, integer pairs, double sum,
                   const std::string& place) {
  if (type < 1) return 0.0;
  if (type < 5) return sum;
  if (type <= 7) return ranked(s, pairs)[static_cast<std::size_t>(type - 5)];
  if (type == 8) return percent_bias(s, pairs, place);
  if (type == 9) return std::fabs(percent_bias(s, pairs, place));
  return 0.0;
}

// An objective without a pair would score 0 and pass for a perfect fit, which a method would
// rank, merge or search on: the run stops at the first run that finds none.
std::string no_pair_message(ModelState& s, const ObjectiveEntry& e, std::size_t index,
                            const std::string& place, integer run, bool point_empty) {
  const std::string observed = file_label(observed_file(s, e.point, place));
  const std::string point = point_file(s, e.point, place).name();
  std::string why =
      point_empty ? "the point file " + point +
                        " holds no record (its autocal command wrote nothing in the run)"
                  : "the observed file " + observed + " holds no value of 0 or more on a date " +
                        "on which the point file " + point + " holds one";
  return place + ": objective function " + std::to_string(index + 1) +
         " finds no pair of an observed and a simulated value in run " + std::to_string(run) +
         ": " + why + "; expected observations on dates of the simulated period, as a function " +
         "without pairs would score 0, a perfect fit";
}

}  // namespace

void objfunctn(ModelState& s, std::span<double> values, std::span<const ObjectiveEntry> entries,
               integer run, integer mode) {
  if (entries.size() > kMaxRecordValues)
    fatal("objmet.dat: " + std::to_string(entries.size()) +
          " objective functions; an objective record holds at most " +
          std::to_string(kMaxRecordValues));
  const std::size_t count = std::min(values.size(), entries.size());
  std::fill(values.begin(), values.end(), 0.0);
  // "helprank" exists after every call, even one that pairs nothing.
  if (!std::filesystem::exists("helprank")) open_method_write(s, FileGroup::scoring, "helprank");

  PairFile helprank(s);
  for (std::size_t i = 0; i < count; ++i) {
    const ObjectiveEntry& e = entries[i];
    const std::string place = entry_place(e, "objmet.dat", i, "objective function");
    const integer column = entry_column(s, e, place);
    const integer type = e.function_type;
    double sum = 0.0;
    helprank.rewind();
    const integer pairs = walk_pairs(s, e, column, place, [&](double o, double sim) {
      if (type >= 5) helprank.write(o, sim);
      switch (type) {
        case 1: sum += (o - sim) * (o - sim); break;
        case 2: {
          const double lo = o <= kLowest ? kLowest : o;
          const double ls = sim <= kLowest ? kLowest : sim;
          const double d = std::log(lo) - std::log(ls);
          sum += d * d;
          break;
        }
        case 3: {
          const double d = std::sqrt(o) - std::sqrt(sim);
          sum += d * d;
          break;
        }
        case 4: {
          // Both values are 0 or more: a pair of zeros agrees and adds nothing.
          const double mean = (o + sim) / 2.0;
          if (mean > 0.0) sum += (o - sim) * (o - sim) / mean;
          break;
        }
        default: break;
      }
    });
    if (pairs <= 0) fatal(no_pair_message(s, e, i, place, run, pairs < 0));
    values[i] = final_value(s, type, pairs, sum, place);
  }
  write_run_record(s.units.out(kObjectiveRecordUnit), run, values.first(count));

  if (mode == kObjectivesAndExtremes) {
    for (std::size_t i = 0; i < count && i < kMaxExtremeObjectives; ++i)
      update_extremes(s, entries[i], i + 1, run,
                      entry_place(entries[i], "objmet.dat", i, "objective function"));
  } else if (mode == kObjectivesAndBias) {
    std::vector<double> biases(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
      const ObjectiveEntry& e = entries[i];
      const std::string place = entry_place(e, "objmet.dat", i, "objective function");
      helprank.rewind();
      const integer pairs = walk_pairs(s, e, entry_column(s, e, place), place,
                                       [&](double o, double sim) { helprank.write(o, sim); });
      if (pairs >= 0) biases[i] = percent_bias(s, pairs, place);
    }
    write_run_record(s.units.out(kBiasRecordUnit), run, biases);
  }
  close_method_file(s, FileGroup::scoring, "helprank");
}

std::array<double, 3> ranked(ModelState& s, integer count) {
  std::array<double, 3> results{};
  if (count <= 0) return results;
  std::vector<double> obs, sim;
  read_pairs(s, count, obs, sim);
  sorteer(obs);
  sorteer(sim);
  for (std::size_t k = 0; k < obs.size(); ++k) results[0] += (sim[k] - obs[k]) * (sim[k] - obs[k]);
  for (std::size_t k = 0; k < obs.size(); ++k) {
    const double o = obs[k] <= kLowest ? kLowest : obs[k];
    const double sv = sim[k] <= kLowest ? kLowest : sim[k];
    const double dl = std::log(sv) - std::log(o);
    const double dr = std::sqrt(sv) - std::sqrt(o);
    results[1] += dl * dl;
    results[2] += dr * dr;
  }
  return results;
}

double aveval(ModelState& s, integer count) { return percent_bias(s, count, "helprank"); }

void sorteer(std::span<double> values) {
  // The order of a bubble sort that swaps only a smaller value before a larger one.
  std::stable_sort(values.begin(), values.end(), std::greater<double>());
}

void copyfile(ModelState& s, std::string_view source, std::string_view target) {
  InputFile& in = s.units.open_read(kCopySourceUnit, source);
  if (in.missing())
    fatal(std::string(source) + ": cannot open file" +
          (in.open_error().empty() ? std::string() : " (" + in.open_error() + ")"));
  in.rewind();
  OutputFile& out = s.units.open_write(kCopyTargetUnit, target);
  constexpr std::size_t kWidth = 150;
  std::string line;
  std::string_view rec;
  while (in.next(rec)) {
    line.assign(rec.substr(0, kWidth));
    line.resize(kWidth, ' ');
    out.write_line(line);
  }
  s.units.close(kCopySourceUnit);
  s.units.close(kCopyTargetUnit);
}

}  // namespace vorn
