// Times a whole run of a basin: the start-up (sizing, allocation, every reader and set-up,
// the input summary, the weather files and the output headings), the simulation pass, and
// the end-of-pass output, in the order the program runs them.
//
// The pass runs with the model's own routines, except that the day's two output steps
// (writed: basin line, reach table, velocities, pesticide records; writem: month, year ends)
// are called through a clock here, in the driver; the model's day loop carries no timing.
// The daily HRU, subbasin and impoundment lines are written from inside the command loop and
// are not clocked: bench/run.sh takes their cost as the difference between the pass of a
// daily-printing basin and the same basin printing monthly.
//
// After the run the driver sums the bytes of every output file the run wrote and writes the
// same bytes, line by line, through a plain buffered stdio file: the bytes/s of that write is
// the floor the model's formatted output is measured against.
//
// Usage: vorn_run_bench <basin directory>
// The run's console lines go to standard output; the figures go to standard error, one
// readable line and one "key=value" line (for bench/run.sh).
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "climate/climate.hpp"
#include "input/calendar.hpp"
#include "output/output.hpp"
#include "platform/fatal.hpp"
#include "sim/simulate.hpp"
#include "state/model_state.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

// CPU seconds of the process so far: on a shared machine a steadier measure of the pass than
// the wall clock, which counts the time other processes hold the core.
double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Time spent in the clocked output steps of the pass (seconds).
double g_writer_seconds = 0.0;
const vorn::PassRoutines* g_model_routines = nullptr;

void timed_writed(vorn::ModelState& s) {
  const auto t0 = Clock::now();
  g_model_routines->writed(s);
  g_writer_seconds += std::chrono::duration<double>(Clock::now() - t0).count();
}

void timed_writem(vorn::ModelState& s) {
  const auto t0 = Clock::now();
  g_model_routines->writem(s);
  g_writer_seconds += std::chrono::duration<double>(Clock::now() - t0).count();
}

// Size and modification time of every regular file of the directory.
using Listing = std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>>;

Listing list_files(const fs::path& dir) {
  Listing files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file())
      files[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
  return files;
}

// Names of the files that are new in `after` or changed since `before`.
std::vector<std::string> written_files(const Listing& before, const Listing& after) {
  std::vector<std::string> names;
  for (const auto& [name, stamp] : after) {
    const auto old = before.find(name);
    if (old == before.end() || old->second != stamp) names.push_back(name);
  }
  return names;
}

// Seconds a plain buffered stdio write of the same bytes takes: the files are read back in
// blocks of whole lines, and only the writing is timed, one fwrite per line as the model
// writes them, to a scratch file of the basin directory, its close included. Sets `bytes`.
double plain_write_seconds(const std::vector<std::string>& names, double& bytes) {
  const char* scratch = "vorn_run_bench.scratch";
  constexpr std::size_t kBlock = std::size_t{32} << 20;
  std::vector<char> buffer(std::size_t{1} << 16);
  std::string block(kBlock, '\0');
  std::FILE* out = std::fopen(scratch, "wb");
  if (out == nullptr) return 0.0;
  std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
  double seconds = 0.0;
  bytes = 0.0;
  for (const std::string& name : names) {
    std::ifstream in(name, std::ios::binary);
    std::size_t carried = 0;  // a partial last line, moved to the front of the next block
    while (in) {
      in.read(block.data() + carried, static_cast<std::streamsize>(kBlock - carried));
      const std::size_t size = carried + static_cast<std::size_t>(in.gcount());
      std::size_t end = in ? block.rfind('\n', size - 1) : size;
      end = end == std::string::npos || !in ? size : end + 1;
      const auto t0 = Clock::now();
      for (std::size_t from = 0; from < end;) {
        const void* at = std::memchr(block.data() + from, '\n', end - from);
        const std::size_t to =
            at == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(at) - block.data()) + 1;
        std::fwrite(block.data() + from, 1, to - from, out);
        from = to;
      }
      seconds += std::chrono::duration<double>(Clock::now() - t0).count();
      bytes += static_cast<double>(end);
      carried = size - end;
      std::memmove(block.data(), block.data() + end, carried);
    }
  }
  const auto t0 = Clock::now();
  std::fclose(out);
  seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  std::remove(scratch);
  return seconds;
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
  const Listing before = list_files(".");
  auto s = std::make_unique<vorn::ModelState>();
  double start_up = 0, pass = 0, closing = 0, pass_cpu = 0;
  long days = 0;
  try {
    const auto t0 = Clock::now();
    s->program_title = "VORN  Sept '05 VERSION2005";
    vorn::read_input(*s);
    vorn::std1(*s);
    vorn::std2(*s);
    vorn::openwth(*s);
    vorn::headout(*s);
    const auto t1 = Clock::now();
    const vorn::integer first_year = s->calendar_year;
    s->run_count = 1;
    s->current_run = 1;
    const double cpu0 = cpu_seconds();
    g_model_routines = &vorn::pass_routines();
    vorn::PassRoutines routines = *g_model_routines;
    routines.writed = timed_writed;
    routines.writem = timed_writem;
    vorn::run_pass(*s, routines);
    const auto t2 = Clock::now();
    pass_cpu = cpu_seconds() - cpu0;
    vorn::finalbal(*s);
    vorn::writeaa(*s);
    vorn::pestw(*s);
    s->units.close_all();
    const auto t3 = Clock::now();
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

  double bytes = 0.0;
  const double plain = plain_write_seconds(written_files(before, list_files(".")), bytes);

  const double hru_days = static_cast<double>(s->hru_count) * static_cast<double>(days);
  const double total = start_up + pass + closing;
  // Output clocked in the driver: the pass's writed/writem steps and the end-of-pass writers.
  const double output = g_writer_seconds + closing;
  std::fprintf(stderr,
               "hrus %d  years %d  days %ld  start-up %.3f s  pass %.3f s  end %.3f s  "
               "HRU-days/s %.3g (pass) %.3g (whole run) %.3g (pass, per CPU second)  start-up share %.1f %%  "
               "clocked output %.3f s (%.1f %%)  output %.1f MB, %.1f MB/s plain write  "
               "peak memory %ld KiB\n",
               s->hru_count, s->sim_years, days, start_up, pass, closing,
               pass > 0 ? hru_days / pass : 0.0, total > 0 ? hru_days / total : 0.0,
               pass_cpu > 0 ? hru_days / pass_cpu : 0.0, total > 0 ? 100.0 * start_up / total : 0.0, output,
               total > 0 ? 100.0 * output / total : 0.0, bytes / 1e6,
               plain > 0 ? bytes / plain / 1e6 : 0.0, usage.ru_maxrss);
  std::fprintf(stderr,
               "figures hrus=%d days=%ld startup=%.6f pass=%.6f pass_cpu=%.6f end=%.6f writers=%.6f "
               "bytes=%.0f plain=%.6f peak_kib=%ld\n",
               s->hru_count, days, start_up, pass, pass_cpu, closing, g_writer_seconds, bytes, plain,
               usage.ru_maxrss);
  return 0;
}
