// Times the reruns of calibration against one normal run of the same basin: the normal run
// (start-up, pass, end-of-run output, as the program runs it) once, then a number of reruns
// with no parameter changed, each as a calibration method makes it (the input read again
// into the allocated state, derived, the pass, the end-of-run output), the input files kept
// in memory over the reruns as a method keeps them. With KEEP=0 in the environment every
// rerun reads its files from disk.
//
// Usage: vorn_rerun_bench <basin directory> [reruns]
// The run's console lines go to standard output; the figures go to standard error, one
// readable line and one "key=value" line (for bench/rerun.sh).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "calibration/calibration.hpp"
#include "platform/fatal.hpp"
#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

struct Timing {
  double wall = 0.0;
  double cpu = 0.0;
};

template <typename F>
Timing timed(F&& f) {
  const double c0 = cpu_seconds();
  const auto t0 = Clock::now();
  f();
  return {std::chrono::duration<double>(Clock::now() - t0).count(), cpu_seconds() - c0};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <basin directory> [reruns]\n", argv[0]);
    return 2;
  }
  const int reruns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  if (chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 2;
  }
  auto s = std::make_unique<vorn::ModelState>();
  Timing normal;
  std::vector<Timing> each;
  try {
    normal = timed([&] { vorn::vorn_main(*s); });
    const char* keep = std::getenv("KEEP");
    std::optional<vorn::KeptInputImages> kept;
    if (keep == nullptr || std::string(keep) != "0") kept.emplace(s->units);
    for (int run = 1; run <= reruns; ++run)
      each.push_back(timed([&] { vorn::rerun(*s, {}, {}, run, 1); }));
    s->units.close_all();
  } catch (const vorn::FatalError& e) {
    std::fprintf(stderr, "vorn_rerun_bench: %s\n", e.what());
    return 1;
  }
  Timing mean;
  double best = each.front().cpu;
  for (const Timing& t : each) {
    mean.wall += t.wall / reruns;
    mean.cpu += t.cpu / reruns;
    best = std::min(best, t.cpu);
  }
  std::fprintf(stderr,
               "hrus %d  years %d  normal run %.2f ms (CPU %.2f ms)  mean rerun %.2f ms (CPU %.2f ms, "
               "best %.2f ms) over %d reruns  rerun/normal %.2f (CPU)\n",
               s->hru_count, s->sim_years, 1e3 * normal.wall, 1e3 * normal.cpu, 1e3 * mean.wall,
               1e3 * mean.cpu, 1e3 * best, reruns, normal.cpu > 0 ? mean.cpu / normal.cpu : 0.0);
  std::fprintf(stderr, "figures hrus=%d normal=%.6f normal_cpu=%.6f rerun=%.6f rerun_cpu=%.6f best_cpu=%.6f reruns=%d\n",
               s->hru_count, normal.wall, normal.cpu, mean.wall, mean.cpu, best, reruns);
  return 0;
}
