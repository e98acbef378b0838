// Times loops over the state's 1-based arrays against the same loops on raw pointers, on a
// soil-layer array of 10 layers x n HRUs and per-HRU arrays of n HRUs:
//   float_read    sum of a 2-D float array
//   float_update  a(j) = a(j) * c + b(j) on 1-D float arrays
//   int_store     a(l, j) = l + j on a 2-D integer array, the layer count known at run time
//   int_store_mon a(m, j) = m + j on a 12 months x n HRUs integer array, the 12 a constant
//   hru_step      a simplified daily step per HRU: infiltration filling the layers from the
//                 top, percolation, soil water, a count of wet days (an integer store)
// and ends with a table of the minimum over the repetitions, in ns per element (per HRU for
// hru_step), array against raw. Run it on the release build:
//   build/release/vorn_array_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "state/arrays.hpp"

namespace {

using vorn::Array1;
using vorn::Array2;
using vorn::integer;
using vorn::real;

constexpr integer kLayers = 10;
constexpr integer kMonths = 12;
constexpr int kRepetitions = 5;
constexpr double kMinTimeSeconds = 0.2;

// A few arrays shaped like the state's soil and HRU groups.
struct Basin {
  Array2<real> sol_st{"sol_st"}, sol_ul{"sol_ul"};
  Array2<integer> sol_flag{"sol_flag"}, mon_flag{"mon_flag"};
  Array1<real> precip{"precip"}, surq{"surq"}, perc{"perc"}, sw{"sw"};
  Array1<integer> layer_count{"layer_count"}, wet_days{"wet_days"};

  explicit Basin(integer hrus) {
    sol_st.allocate(kLayers, hrus);
    sol_ul.allocate(kLayers, hrus);
    sol_flag.allocate(kLayers, hrus);
    mon_flag.allocate(kMonths, hrus);
    for (Array1<real>* a : {&precip, &surq, &perc, &sw}) a->allocate(hrus);
    layer_count.allocate(hrus);
    wet_days.allocate(hrus);
    for (integer j = 1; j <= hrus; ++j) {
      // Between 4 and kLayers layers; every third HRU dry on the day.
      layer_count(j) = 4 + j % (kLayers - 3);
      precip(j) = j % 3 == 0 ? 0.0f : 5.0f + static_cast<real>(j % 17);
      surq(j) = 0.1f * precip(j);
      for (integer l = 1; l <= kLayers; ++l) {
        sol_ul(l, j) = 20.0f + static_cast<real>(l);
        sol_st(l, j) = 0.5f * sol_ul(l, j);
      }
    }
  }
};

// The loops. Each takes its extents as arguments, as a routine takes its counts from the
// state into locals, and is kept out of line so that the loop is compiled on its own.

[[gnu::noinline]] real float_read_array(const Array2<real>& a, integer layers, integer hrus) {
  real sum = 0.0f;
  for (integer j = 1; j <= hrus; ++j)
    for (integer l = 1; l <= layers; ++l) sum += a(l, j);
  return sum;
}

[[gnu::noinline]] real float_read_raw(const real* a, integer layers, integer hrus) {
  real sum = 0.0f;
  for (integer j = 0; j < hrus; ++j)
    for (integer l = 0; l < layers; ++l) sum += a[l + static_cast<std::int64_t>(j) * layers];
  return sum;
}

[[gnu::noinline]] void float_update_array(Array1<real>& a, const Array1<real>& b, real c,
                                          integer hrus) {
  for (integer j = 1; j <= hrus; ++j) a(j) = a(j) * c + b(j);
}

[[gnu::noinline]] void float_update_raw(real* a, const real* b, real c, integer hrus) {
  for (integer j = 0; j < hrus; ++j) a[j] = a[j] * c + b[j];
}

[[gnu::noinline]] void int_store_array(Array2<integer>& a, integer layers, integer hrus) {
  for (integer j = 1; j <= hrus; ++j)
    for (integer l = 1; l <= layers; ++l) a(l, j) = l + j;
}

[[gnu::noinline]] void int_store_raw(integer* a, integer layers, integer hrus) {
  for (integer j = 0; j < hrus; ++j)
    for (integer l = 0; l < layers; ++l) a[l + static_cast<std::int64_t>(j) * layers] = l + j + 2;
}

[[gnu::noinline]] void int_store_mon_array(Array2<integer>& a, integer hrus) {
  for (integer j = 1; j <= hrus; ++j)
    for (integer m = 1; m <= kMonths; ++m) a(m, j) = m + j;
}

[[gnu::noinline]] void int_store_mon_raw(integer* a, integer hrus) {
  for (integer j = 0; j < hrus; ++j)
    for (integer m = 0; m < kMonths; ++m) a[m + static_cast<std::int64_t>(j) * kMonths] = m + j + 2;
}

[[gnu::noinline]] void hru_step_array(Basin& b, integer hrus) {
  for (integer j = 1; j <= hrus; ++j) {
    real water = b.precip(j) - b.surq(j);
    real soil_water = 0.0f;
    const integer layers = b.layer_count(j);
    for (integer l = 1; l <= layers; ++l) {
      const real room = b.sol_ul(l, j) - b.sol_st(l, j);
      const real taken = std::min(water, room);
      b.sol_st(l, j) += taken;
      water -= taken;
      soil_water += b.sol_st(l, j);
    }
    b.perc(j) = water;
    b.sw(j) = soil_water;
    if (b.precip(j) > 0.0f) b.wet_days(j) += 1;
  }
}

struct RawBasin {
  real *sol_st, *sol_ul, *precip, *surq, *perc, *sw;
  integer *layer_count, *wet_days;
};

[[gnu::noinline]] void hru_step_raw(const RawBasin& b, integer max_layers, integer hrus) {
  for (integer j = 0; j < hrus; ++j) {
    real water = b.precip[j] - b.surq[j];
    real soil_water = 0.0f;
    const integer layers = b.layer_count[j];
    real* st = b.sol_st + static_cast<std::int64_t>(j) * max_layers;
    const real* ul = b.sol_ul + static_cast<std::int64_t>(j) * max_layers;
    for (integer l = 0; l < layers; ++l) {
      const real room = ul[l] - st[l];
      const real taken = std::min(water, room);
      st[l] += taken;
      water -= taken;
      soil_water += st[l];
    }
    b.perc[j] = water;
    b.sw[j] = soil_water;
    if (b.precip[j] > 0.0f) b.wet_days[j] += 1;
  }
}

// The layer count as the model has it, known only at run time.
integer layer_count() {
  integer layers = kLayers;
  benchmark::DoNotOptimize(layers);
  return layers;
}

// The benchmarks: argument 0 is the HRU count; the counter "elements" is the number of
// elements one iteration touches.

void bm_float_read(benchmark::State& st, bool raw) {
  const auto hrus = static_cast<integer>(st.range(0));
  const integer layers = layer_count();
  Basin b(hrus);
  for (auto _ : st) {
    real sum = raw ? float_read_raw(b.sol_st.data(), layers, hrus)
                   : float_read_array(b.sol_st, layers, hrus);
    benchmark::DoNotOptimize(sum);
  }
  st.counters["elements"] = static_cast<double>(kLayers) * hrus;
}

void bm_float_update(benchmark::State& st, bool raw) {
  const auto hrus = static_cast<integer>(st.range(0));
  Basin b(hrus);
  for (auto _ : st) {
    // Converges to surq / (1 - c): no overflow, no subnormals.
    if (raw)
      float_update_raw(b.sw.data(), b.surq.data(), 0.75f, hrus);
    else
      float_update_array(b.sw, b.surq, 0.75f, hrus);
    benchmark::ClobberMemory();
  }
  st.counters["elements"] = hrus;
}

void bm_int_store(benchmark::State& st, bool raw) {
  const auto hrus = static_cast<integer>(st.range(0));
  const integer layers = layer_count();
  Basin b(hrus);
  for (auto _ : st) {
    if (raw)
      int_store_raw(b.sol_flag.data(), layers, hrus);
    else
      int_store_array(b.sol_flag, layers, hrus);
    benchmark::ClobberMemory();
  }
  st.counters["elements"] = static_cast<double>(kLayers) * hrus;
}

void bm_int_store_mon(benchmark::State& st, bool raw) {
  const auto hrus = static_cast<integer>(st.range(0));
  Basin b(hrus);
  for (auto _ : st) {
    if (raw)
      int_store_mon_raw(b.mon_flag.data(), hrus);
    else
      int_store_mon_array(b.mon_flag, hrus);
    benchmark::ClobberMemory();
  }
  st.counters["elements"] = static_cast<double>(kMonths) * hrus;
}

void bm_hru_step(benchmark::State& st, bool raw) {
  const auto hrus = static_cast<integer>(st.range(0));
  const integer layers = layer_count();
  Basin b(hrus);
  const RawBasin r{b.sol_st.data(), b.sol_ul.data(), b.precip.data(),      b.surq.data(),
                   b.perc.data(),   b.sw.data(),     b.layer_count.data(), b.wet_days.data()};
  for (auto _ : st) {
    // The layers fill up after a few days and the loop then takes nothing: the work per
    // day stays the same (the branch-free min), as the model's does.
    if (raw)
      hru_step_raw(r, layers, hrus);
    else
      hru_step_array(b, hrus);
    benchmark::ClobberMemory();
  }
  st.counters["elements"] = hrus;
}

double min_of(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Collects the minimum over the repetitions of each benchmark, in ns per element.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min") continue;
      const double seconds =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const double elements = run.counters.at("elements").value;
      ns_per_element_[run.run_name.function_name + "/" + run.run_name.args] =
          seconds * 1e9 / elements;
    }
  }
  void print_table() const {
    std::printf("\nminimum of %d repetitions, ns per element (per HRU for hru_step)\n",
                kRepetitions);
    std::printf("%-14s %6s %9s %9s %7s\n", "case", "hrus", "array", "raw", "ratio");
    for (const auto& [name, array_ns] : ns_per_element_) {
      // Names are case/array/hrus; pair each with case/raw/hrus.
      const auto first = name.find('/'), last = name.rfind('/');
      if (name.substr(first + 1, last - first - 1) != "array") continue;
      const std::string kase = name.substr(0, first), hrus = name.substr(last + 1);
      const auto raw = ns_per_element_.find(kase + "/raw/" + hrus);
      if (raw == ns_per_element_.end()) continue;
      std::printf("%-14s %6s %9.3f %9.3f %7.2f\n", kase.c_str(), hrus.c_str(), array_ns,
                  raw->second, array_ns / raw->second);
    }
  }

 private:
  std::map<std::string, double> ns_per_element_;
};

}  // namespace

int main(int argc, char** argv) {
  struct Case {
    const char* name;
    void (*fn)(benchmark::State&, bool);
  } cases[] = {{"float_read", bm_float_read},
               {"float_update", bm_float_update},
               {"int_store", bm_int_store},
               {"int_store_mon", bm_int_store_mon},
               {"hru_step", bm_hru_step}};
  for (const Case& c : cases)
    for (bool raw : {false, true}) {
      const std::string name = std::string(c.name) + (raw ? "/raw" : "/array");
      benchmark::RegisterBenchmark(name.c_str(), c.fn, raw)
          ->Arg(1000)
          ->Arg(10000)
          ->Repetitions(kRepetitions)
          ->ReportAggregatesOnly(true)
          ->ComputeStatistics("min", min_of)
          ->MinTime(kMinTimeSeconds);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.print_table();
  return 0;
}
