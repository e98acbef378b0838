// Times a whole run of a basin: the start-up (sizing, allocation, every reader and set-up,
// the input summary, the weather files and the output headings), the simulation pass, and
// the end-of-pass output, in the order the program runs them.
// Usage: vorn_run_bench <basin directory>
// The run's console lines go to standard output; the figures go to standard error.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/run.hpp"
#include "climate/climate.hpp"
#include "output/output.hpp"
#include "platform/fatal.hpp"
#include "sim/calendar.hpp"
#include "sim/simulate.hpp"
#include "state/model_state.hpp"

namespace {

// Days the pass simulates: the first year from its first day, the last up to its last day.
long simulated_days(const vorn::ModelState& s, vorn::integer first_year) {
  long days = 0;
  for (vorn::integer y = 1; y <= s.sim_years; ++y) {
    const vorn::integer year_days = vorn::leap_year(first_year + y - 1) ? 366 : 365;
    const vorn::integer first = y == 1 && s.sim_start_day >= 1 ? s.sim_start_day : 1;
    const vorn::integer last = y == s.sim_years && s.sim_end_day >= 1 ? s.sim_end_day : year_days;
    if (last >= first) days += last - first + 1;
  }
  return days;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <basin directory>\n", argv[0]);
    return 2;
  }
  if (chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 2;
  }
  using clock = std::chrono::steady_clock;
  auto s = std::make_unique<vorn::ModelState>();
  double start_up = 0, pass = 0, closing = 0;
  long days = 0;
  try {
    const auto t0 = clock::now();
    s->program_title = "VORN  Sept '05 VERSION2005";
    vorn::read_input(*s);
    vorn::std1(*s);
    vorn::std2(*s);
    vorn::openwth(*s);
    vorn::headout(*s);
    const auto t1 = clock::now();
    const vorn::integer first_year = s->calendar_year;
    s->run_count = 1;
    s->current_run = 1;
    vorn::simulate(*s);
    const auto t2 = clock::now();
    vorn::finalbal(*s);
    vorn::writeaa(*s);
    vorn::pestw(*s);
    s->units.close_all();
    const auto t3 = clock::now();
    start_up = std::chrono::duration<double>(t1 - t0).count();
    pass = std::chrono::duration<double>(t2 - t1).count();
    closing = std::chrono::duration<double>(t3 - t2).count();
    days = simulated_days(*s, first_year);
  } catch (const vorn::FatalError& e) {
    std::fprintf(stderr, "vorn_run_bench: %s\n", e.what());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double hru_days = static_cast<double>(s->hru_count) * static_cast<double>(days);
  const double total = start_up + pass + closing;
  std::fprintf(stderr,
               "hrus %d  years %d  days %ld  start-up %.3f s  pass %.3f s  end %.3f s  "
               "HRU-days/s %.3g (pass) %.3g (whole run)  start-up share %.1f %%  "
               "peak memory %ld KiB\n",
               s->hru_count, s->sim_years, days, start_up, pass, closing,
               pass > 0 ? hru_days / pass : 0.0, total > 0 ? hru_days / total : 0.0,
               total > 0 ? 100.0 * start_up / total : 0.0, usage.ru_maxrss);
  return 0;
}
