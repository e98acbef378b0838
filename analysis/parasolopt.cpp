// parasolopt: the shuffled complex evolution search over the changeable parameters, scored
// by the global optimisation criterion of its objective functions; parasolcce: the evolution
// step of one sub-complex.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis.hpp"
#include "calibration/batch.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

constexpr std::string_view kWhere = "the shuffled complex evolution search";

// Loops over which the stopping test looks back, at most.
constexpr std::size_t kHistoryLength = 20;
// The contraction toward the centroid is the single-precision 0.2 (0.2000000030 as a double).
constexpr double kContraction = static_cast<double>(0.2f);

const Layout kSearchHeading(
    "(/,/,2X,50('='),/,2X,'ENTER THE SHUFFLED COMPLEX EVOLUTION',' GLOBAL SEARCH',/,2X,"
    "50('='))");
const Layout kLoopHeading("(/,1X,'RESULTS FOR LOOP ',I3,/,1X,22('-'))");
const Layout kTableHeading("(/,1X,'LOOP',1X,'TRIALS',1X,'COMPLXS',2X,'PAR RNG')");
const Layout kTableRow("(I5,1X,I5,3X,I5,G10.3)");
const Layout kCriterionEnd(
    "(/,/,1X,'*** OPTIMIZATION TERMINATED BECAUSE THE CRITERION',' VALUE HAS NOT CHANGED ',/,"
    "5X,F5.2,' PERCENT IN',I3,' SHUFFLING LOOPS ***')");
const Layout kConvergedEnd(
    "(/,/,1X,'*** OPTIMIZATION TERMINATED BECAUSE THE POPULATION',' HAS CONVERGED INTO ',/,4X,"
    "F5.2,' PERCENT OF THE',' FEASIBLE SPACE ***')");
const Layout kTrialLimitEnd(
    "(/,/,1X,'*** OPTIMIZATION SEARCH TERMINATED BECAUSE THE',' LIMIT ON THE MAXIMUM',/,5X,"
    "'NUMBER OF TRIALS ',I5,' EXCEEDED.  SEARCH WAS STOPPED AT',/,5X,'SUB-COMPLEX ',I3,"
    "' OF COMPLEX ',I3,' IN SHUFFLING LOOP ',I3,' ***')");

using History = std::array<double, kHistoryLength>;

// What one search works with. The criterion history and the evolution-step count start at
// zero when the program starts and are never reset; the search runs once per program, so
// keeping them here, for its one call, is the same.
struct Search {
  Search(ModelState& state, const SearchControls& controls, const SearchInputs& inputs,
         const SearchEvaluation& evaluation, UncertaintyKept& kept_values, std::span<double> minima,
         integer& trial_count)
      : s(state),
        c(controls),
        in(inputs),
        evaluate(evaluation),
        kept(kept_values),
        fmin(minima),
        trials(trial_count),
        criterion_count(static_cast<std::size_t>(controls.cal_goc_objective_count)) {}

  ModelState& s;
  const SearchControls& c;
  const SearchInputs& in;
  const SearchEvaluation& evaluate;
  UncertaintyKept& kept;
  std::span<double> fmin;  // every objective function's smallest value so far
  integer& trials;
  std::size_t criterion_count;  // K: the first K objectives make up the criterion
  std::vector<double> lower, upper, range, unit_scale;
  std::vector<double> scales;  // C_k = Fmin_k / n_k, fixed for one evolution loop
  double scale_sum = 0.0;      // S, the sum of the C_k
  std::vector<double> values;  // the objective values of the last evaluation
  std::vector<double> record;  // a scegoc.out record: the K terms and the criterion
  integer evolution_count = 0;
  integer seed = 0;
  History criterion_history{};
  std::vector<History> objective_history;  // of the first K objectives
};

// The guard of the search: limits that its controls and tables must respect (the control
// reader and the driver refuse what a user can get wrong).
void check_search_inputs(const SearchControls& c, const SearchInputs& in,
                         std::span<const double> fmin) {
  const auto refuse = [](const std::string& what, long long value, const std::string& range) {
    fatal(std::string(kWhere) + ": " + what + " " + std::to_string(value) + ", expected " + range);
  };
  const auto objectives = static_cast<long long>(in.objectives.size());
  if (in.parameters.empty() || in.parameters.size() > 100)
    refuse("parameter count", static_cast<long long>(in.parameters.size()), "1 to 100");
  if (c.cal_goc_objective_count < 1 || c.cal_goc_objective_count > objectives)
    refuse("criterion objective count", c.cal_goc_objective_count,
           "1 to the objective count " + std::to_string(objectives));
  if (std::ssize(in.observation_counts) != objectives || std::ssize(in.variances) != objectives ||
      std::ssize(fmin) != objectives)
    refuse("objective count", objectives,
           "one observation count, variance and best value per objective function");
  if (c.cal_max_trials < 1) refuse("maximum number of trials", c.cal_max_trials, "1 or more");
  if (c.cal_complex_count < 1) refuse("number of complexes", c.cal_complex_count, "1 or more");
  if (c.cal_complex_points < 2) refuse("points per complex", c.cal_complex_points, "2 or more");
  if (c.cal_subcomplex_points < 2 || c.cal_subcomplex_points > c.cal_complex_points)
    refuse("points per sub-complex", c.cal_subcomplex_points,
           "2 to the points per complex " + std::to_string(c.cal_complex_points));
  if (c.cal_evolution_steps < 1) refuse("evolution steps", c.cal_evolution_steps, "1 or more");
  if (c.cal_stop_loops < 0 || c.cal_stop_loops >= static_cast<integer>(kHistoryLength))
    refuse("number of shuffling loops", c.cal_stop_loops, "0 to 19");
  require_open_bounds(in.parameters, kWhere);
}

// The C_k and S of the Fmin_k as they stand; stops the method where the criterion has no
// meaning (no observations, or a best value of 0 or below).
void compute_scales(Search& z) {
  z.scales = criterion_scales(z.fmin, z.in.observation_counts,
                              static_cast<integer>(z.criterion_count), kWhere);
  z.scale_sum = 0.0;
  for (double scale : z.scales) z.scale_sum += scale;
}

// The criterion S x sum of F_k / (2 C_k) of objective values F; the terms go to z.record
// with the criterion after them.
double criterion_of(Search& z, std::span<const double> objectives) {
  double sum = 0.0;
  for (std::size_t k = 0; k < z.criterion_count; ++k) {
    z.record[k] = objectives[k] / (2.0 * z.scales[k]);
    sum += z.record[k];
  }
  const double criterion = z.scale_sum * sum;
  z.record[z.criterion_count] = criterion;
  return criterion;
}

// The scegoc.out record of the criterion just computed: "(I5,41E12.5)", but a record is one
// line whatever K, as the set records are, whose layout it shares up to 41 values.
void write_criterion_record(Search& z, integer run) {
  write_set_record(z.s.units.out(kScegocUnit), run, z.record);
}

void update_minima(Search& z) {
  for (std::size_t i = 0; i < z.fmin.size(); ++i) z.fmin[i] = std::min(z.fmin[i], z.values[i]);
}

// One evaluation of point.values as the next trial: its run number and its K objective
// values go to the point; the best values take the new ones into account.
void evaluate_point(Search& z, SearchPoint& point) {
  ++z.trials;
  z.evaluate(point.values, z.trials, z.values);
  point.run = z.trials;
  point.objectives.assign(z.values.begin(),
                          z.values.begin() + static_cast<std::ptrdiff_t>(z.criterion_count));
  update_minima(z);
}

// The same within an evolution loop: the point is scored with the loop's scales and
// recorded in scegoc.out.
void evaluate_scored(Search& z, SearchPoint& point) {
  evaluate_point(z, point);
  point.criterion = criterion_of(z, point.objectives);
  write_criterion_record(z, point.run);
}

void draw_point(Search& z, std::span<double> x) {
  getpnt(1, z.seed, x, z.lower, z.upper, z.unit_scale, z.lower);
}

// The evolution step of a sub-complex sorted best first: its worst point is reflected
// through the centroid of the others, fully and then half way, and then contracted toward
// it; the first of these that scores no worse than the worst point replaces it. A failed
// contraction is evaluated once more and replaces it whatever its score. The step gives up,
// leaving the sub-complex as it is, once the evolution steps have made the maximum number of
// trials.
void parasolcce(Search& z, std::span<SearchPoint> sub) {
  const std::size_t last = sub.size() - 1;
  const std::size_t n = z.lower.size();
  std::vector<double> centroid(n, 0.0);
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i < last; ++i) centroid[j] += sub[i].values[j];
    centroid[j] /= static_cast<double>(last);
  }
  const std::vector<double> worst = sub[last].values;
  const double worst_criterion = sub[last].criterion;

  SearchPoint trial;
  trial.values.resize(n);
  // Counts and scores the trial; true when it is to replace the worst point.
  const auto try_point = [&] {
    ++z.evolution_count;
    evaluate_scored(z, trial);
    return trial.criterion <= worst_criterion;
  };
  const auto accept = [&] { sub[last] = std::move(trial); };

  bool second_outside = false;
  for (int t = 1; t <= 2; ++t) {
    for (std::size_t j = 0; j < n; ++j)
      trial.values[j] = centroid[j] + 1.0 * (centroid[j] - worst[j]) / t;
    // A reflection beyond the box is moved onto it, not drawn again.
    const bool outside = chkcst(trial.values, z.lower, z.upper) == 1;
    if (outside) getpnt2(trial.values, z.lower, z.upper);
    second_outside = outside;
    if (try_point()) return accept();
    if (z.evolution_count >= z.c.cal_max_trials) return;
  }

  for (std::size_t j = 0; j < n; ++j)
    trial.values[j] = centroid[j] - kContraction * (centroid[j] - worst[j]);
  if (try_point()) return accept();
  if (z.evolution_count >= z.c.cal_max_trials) return;

  // The failed contraction is run once more and taken: a second run of the same set.
  if (second_outside) getpnt2(trial.values, z.lower, z.upper);
  (void)try_point();
  accept();
}

// Sub-complex positions 1..q within a complex of q points, drawn favouring the better ones.
void draw_positions(Search& z, integer q, std::span<integer> positions) {
  if (std::ssize(positions) == q) {
    for (std::size_t k = 0; k < positions.size(); ++k) positions[k] = static_cast<integer>(k) + 1;
    return;
  }
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const auto taken = positions.first(k);
    integer position = 0;
    do {
      position = subcomplex_position(q, ran1(z.seed));
    } while (std::find(taken.begin(), taken.end(), position) != taken.end());
    positions[k] = position;
  }
  sort1(positions);
}

// "Initial ..." and "Lowest Nash-Sutcliff efficiency" lines of the objectives of function
// type 1 (the sum of squares), 1 - (Fmin / n) / variance; undefined without observations or
// without variance of the observed values.
void efficiency_lines(Search& z, std::string_view label) {
  OutputFile& report = z.s.units.out(z.s.cal_report_unit);
  for (std::size_t i = 0; i < z.in.objectives.size(); ++i) {
    if (z.in.objectives[i].function_type != 1) continue;
    const auto of = static_cast<integer>(i) + 1;
    const integer count = z.in.observation_counts[i];
    const double variance = z.in.variances[i];
    if (count > 0 && variance > 0.0)
      write_free_line(report, label, of, "=", 1.0 - (z.fmin[i] / count) / variance);
    else
      write_free_line(report, label, of, "=", "undefined (no observations or no variance)");
  }
}

void analyse(Search& z) {
  UncertaintyInputs u;
  u.objective_count = static_cast<integer>(z.in.objectives.size());
  u.criterion_count = static_cast<integer>(z.criterion_count);
  u.parameter_count = static_cast<integer>(z.lower.size());
  u.run_count = z.trials;
  u.method = z.c.cal_unc_method;
  u.level = z.c.cal_unc_level;
  u.lower = z.lower;
  u.upper = z.upper;
  u.observation_counts = z.in.observation_counts;
  u.intervals = z.c.cal_bayes_intervals;
  u.response_count = z.in.response_count;
  (void)parasolunc(z.s, z.kept, u, z.fmin);
}

void write_best(Search& z, const SearchPoint& best) {
  z.s.units.rewind(kBestparUnit);
  write_set_record(z.s.units.out(kBestparUnit), best.run, best.values);
}

void report_loop(Search& z, integer loop, const SearchPoint& best, double normalised_range) {
  OutputFile& report = z.s.units.out(z.s.cal_report_unit);
  if (loop == 0) write_fmt(report, kLoopHeading, loop);
  write_free_line(report, "best result corresponds to simulation", best.run);
  write_fmt(report, kTableHeading);
  write_fmt(report, kTableRow, loop, z.trials, z.c.cal_complex_count, normalised_range);
}

// The relative change |a - b| / (|a + b| / 2) of a history over the loops looked back.
double relative_change(const History& h, integer loops_back) {
  const double a = h[kHistoryLength - 1 - static_cast<std::size_t>(loops_back)];
  const double b = h[kHistoryLength - 1];
  if (a == b) return 0.0;
  const double mean = std::fabs(a + b) / 2.0;
  return mean > 0.0 ? std::fabs(a - b) / mean : std::numeric_limits<double>::infinity();
}

void move_on(History& h) { std::copy(h.begin() + 1, h.end(), h.begin()); }

}  // namespace

integer subcomplex_position(integer q, double u) {
  const double half = q + 0.5;
  const double radicand = std::max(0.0, half * half - q * (q + 1.0) * u);
  const auto position = 1 + static_cast<integer>(half - std::sqrt(radicand));
  // A deviate of 1 or a little above gives q + 1.
  return std::min(position, q);
}

double parasolopt(ModelState& s, SearchControls& c, const SearchInputs& in,
                  const SearchEvaluation& evaluate, UncertaintyKept& kept, std::span<double> fmin,
                  integer& trials) {
  check_search_inputs(c, in, fmin);
  console_line(" ENTER THE SCEUA SUBROUTINE --- ");
  integer loop = 0;
  Search z(s, c, in, evaluate, kept, fmin, trials);
  z.seed = -std::abs(c.cal_random_seed);
  const std::size_t n = in.parameters.size();
  for (const ParameterEntry& p : in.parameters) {
    z.lower.push_back(p.lower);
    z.upper.push_back(p.upper);
  }
  c.cal_population_size = c.cal_complex_points * c.cal_complex_count;

  write_fmt(s.units.out(s.cal_report_unit), kSearchHeading);
  console_line(" ***  Evolution Loop Number ", loop);

  for (std::size_t j = 0; j < n; ++j) z.range.push_back(z.upper[j] - z.lower[j]);
  z.unit_scale.assign(n, 1.0);
  z.values.assign(in.objectives.size(), 0.0);
  z.record.assign(z.criterion_count + 1, 0.0);
  z.objective_history.assign(z.criterion_count, History{});

  // Run 0: the model run made before the search, scored as its point files stand.
  trials = 0;
  evaluate(std::span<const double>(), 0, z.values);
  std::copy(z.values.begin(), z.values.end(), fmin.begin());
  const std::vector<double> run0(z.values.begin(),
                                 z.values.begin() + static_cast<std::ptrdiff_t>(z.criterion_count));
  efficiency_lines(z, "Initial Nash-Sutcliff efficiency of OF ");
  // A run 0 that already fits perfectly (or scores below 0) ends the method before the
  // population is drawn: no later run can give the criterion a meaning.
  (void)criterion_scales(fmin, in.observation_counts, c.cal_goc_objective_count, kWhere);

  // The initial population, uniform in the box; the trial limit may cut it, also at its
  // last point.
  std::vector<SearchPoint> population;
  population.reserve(static_cast<std::size_t>(c.cal_population_size));
  bool cut = false;
  for (integer p = 1; p <= c.cal_population_size; ++p) {
    SearchPoint point;
    point.values.resize(n);
    draw_point(z, point.values);
    evaluate_point(z, point);
    population.push_back(std::move(point));
    if (trials >= c.cal_max_trials) {
      cut = true;
      break;
    }
  }

  // Every point evaluated is scored before the first sort, a cut population too; only a
  // population the trial limit has not cut records its criteria in scegoc.out, run 0 first.
  compute_scales(z);
  criterion_of(z, run0);
  if (!cut) write_criterion_record(z, 0);
  for (SearchPoint& point : population) {
    point.criterion = criterion_of(z, point.objectives);
    if (!cut) write_criterion_record(z, point.run);
  }

  enum class End { trial_limit, criterion, converged };
  End end = End::trial_limit;
  integer complex_index = 0;
  integer step_index = 0;
  double normalised_range = 0.0;
  integer converged = 0;

  const auto take_best = [&] {
    sort3(population);
    parstt2(population, z.range, normalised_range, converged);
  };
  take_best();
  write_best(z, population.front());
  report_loop(z, loop, population.front(), normalised_range);
  efficiency_lines(z, "Lowest Nash-Sutcliff efficiency of OF");
  analyse(z);

  if (trials >= c.cal_max_trials) {
    end = End::trial_limit;
  } else if (converged == 1) {
    end = End::converged;
  } else {
    const auto ngs = static_cast<std::size_t>(c.cal_complex_count);
    const auto npg = static_cast<std::size_t>(c.cal_complex_points);
    const auto nps = static_cast<std::size_t>(c.cal_subcomplex_points);
    std::vector<SearchPoint> complex(npg);
    std::vector<SearchPoint> sub(nps);
    std::vector<integer> positions(nps);
    for (;;) {
      ++loop;
      console_line(" ***  Evolution Loop Number ", loop);

      // The loop's scales from the best values so far, and every point scored anew.
      compute_scales(z);
      for (SearchPoint& point : population) point.criterion = criterion_of(z, point.objectives);
      sort3(population);

      // The complex count + 1 worst points give way to new random ones; the trial limit
      // waits for the evolution.
      const std::size_t size = population.size();
      for (std::size_t p = size - ngs - 1; p < size; ++p) {
        draw_point(z, population[p].values);
        evaluate_scored(z, population[p]);
      }
      sort3(population);

      // Complex c holds population points c, c + ngs, c + 2 ngs, ...; the loop indices
      // stand where the trial limit stops them, as the message reports.
      for (complex_index = 1; complex_index <= c.cal_complex_count; ++complex_index) {
        const auto first = static_cast<std::size_t>(complex_index - 1);
        for (std::size_t m = 0; m < npg; ++m) complex[m] = population[m * ngs + first];
        for (step_index = 1; step_index <= c.cal_evolution_steps; ++step_index) {
          draw_positions(z, c.cal_complex_points, positions);
          for (std::size_t k = 0; k < nps; ++k)
            sub[k] = complex[static_cast<std::size_t>(positions[k] - 1)];
          parasolcce(z, sub);
          for (std::size_t k = 0; k < nps; ++k)
            complex[static_cast<std::size_t>(positions[k] - 1)] = sub[k];
          sort3(complex);
          if (trials >= c.cal_max_trials) break;
        }
        for (std::size_t m = 0; m < npg; ++m) population[m * ngs + first] = complex[m];
        if (trials >= c.cal_max_trials) break;
      }

      take_best();
      report_loop(z, loop, population.front(), normalised_range);
      efficiency_lines(z, "Lowest Nash-Sutcliff efficiency of OF");
      analyse(z);
      write_best(z, population.front());
      if (trials >= c.cal_max_trials) {
        end = End::trial_limit;
        break;
      }

      // Stalled when neither the best criterion nor any criterion objective's best value
      // has changed by the fraction over the last cal_stop_loops loops.
      z.criterion_history.back() = population.front().criterion;
      for (std::size_t k = 0; k < z.criterion_count; ++k) z.objective_history[k].back() = fmin[k];
      if (loop >= c.cal_stop_loops + 1) {
        bool stalled = relative_change(z.criterion_history, c.cal_stop_loops) < c.cal_stop_fraction;
        for (const History& h : z.objective_history)
          stalled = stalled && relative_change(h, c.cal_stop_loops) < c.cal_stop_fraction;
        if (stalled) {
          end = End::criterion;
          break;
        }
      }
      move_on(z.criterion_history);
      for (History& h : z.objective_history) move_on(h);
      if (converged == 1) {
        end = End::converged;
        break;
      }
    }
  }

  OutputFile& report = s.units.out(s.cal_report_unit);
  switch (end) {
    case End::criterion:
      write_fmt(report, kCriterionEnd, 100.0 * c.cal_stop_fraction, c.cal_stop_loops);
      break;
    case End::converged: write_fmt(report, kConvergedEnd, 100.0 * normalised_range); break;
    case End::trial_limit:
      write_fmt(report, kTrialLimitEnd, c.cal_max_trials, step_index, complex_index, loop);
      break;
  }
  write_best(z, population.front());
  return population.front().criterion;
}

}  // namespace vorn
