// The whole run, the start-up and a short simulation, on a small basin with one input file
// replaced by the fuzzer's bytes.
//
// Two basins, each copied once into a private directory (on /dev/shm when it can be
// written: a run writes some fifteen output files, and memory is faster than a disk):
//   0  the example basin with the files of fuzz/run/daily laid over it: generated weather,
//      a forecast period from day 30, monthly printing;
//   1  the "measured" reference basin with the files of fuzz/run/hourly laid over it (its
//      weather cut to 60 days): two subbasins with measured hourly rain at two gauges and
//      measured daily weather, Green-Ampt infiltration with hourly routing, daily printing.
// Both simulate 2001 from day 1 to day 40, so that a month end with its output is crossed.
// The first byte chooses: bit 7 the basin, the rest (modulo the number of the basin's files)
// the file the remaining bytes replace. Then the run goes as the program's (the start-up,
// the passes with their final balances and summaries) with the floating-point traps of a
// run switched on; the calibration methods, which repeat the run many times, are left out.
// A FatalError is the normal end of a bad input; a sanitizer report, an index out of range,
// a trap, an abort, a time-out or a memory blow-up is a finding.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "climate/climate.hpp"
#include "fuzz/fuzz_support.hpp"
#include "input/readers.hpp"
#include "output/output.hpp"
#include "platform/fatal.hpp"
#include "platform/files.hpp"
#include "sim/simulate.hpp"
#include "state/model_state.hpp"
#include "state/snapshot.hpp"

namespace {

using vorn::fuzz::ends_with;
using vorn::fuzz::list_dir;
using vorn::fuzz::write_file;

struct BasinCopy {
  std::string dir;                 // the private copy
  std::vector<std::string> names;  // every input file, sorted
  std::vector<std::string> contents;
};

std::vector<BasinCopy>* basins = nullptr;
bool verbose = false;

// A fuzzed input may ask for many years or passes; the run is then cut short to keep an
// execution well inside the time-out: at most this many simulated days over all passes.
constexpr long kMaxDays = 200;

void remove_copies() {
  if (basins == nullptr) return;
  for (const BasinCopy& b : *basins) {
    for (const std::string& name : list_dir(b.dir)) unlink((b.dir + "/" + name).c_str());
    rmdir(b.dir.c_str());
  }
}

std::string private_dir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = "/tmp";
  if (access("/dev/shm", W_OK) == 0) {
    base = "/dev/shm";
  } else if (tmp != nullptr && *tmp != 0) {
    base = tmp;
  }
  std::string pattern = base + "/vorn-fuzz-run-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

// The files of the sources in order, a later source's file replacing an earlier one.
BasinCopy copy_basin(std::initializer_list<const char*> sources) {
  BasinCopy b;
  b.dir = private_dir();
  for (const std::string source : sources) {
    for (const std::string& name : list_dir(source)) {
      std::string contents;
      if (ends_with(name, ".md") || !vorn::read_whole_file(source + "/" + name, contents)) continue;
      write_file(b.dir + "/" + name, contents.data(), contents.size());
      const auto at = std::lower_bound(b.names.begin(), b.names.end(), name);
      const auto k = static_cast<std::size_t>(at - b.names.begin());
      if (at != b.names.end() && *at == name) {
        b.contents[k] = std::move(contents);
      } else {
        b.names.insert(at, name);
        b.contents.insert(b.contents.begin() + static_cast<std::ptrdiff_t>(k), std::move(contents));
      }
    }
  }
  return b;
}

// The simulated days of all passes, as the time loop counts them.
long simulated_days(const vorn::ModelState& s, long passes) {
  const long first = s.sim_start_day >= 1 ? s.sim_start_day : 1;
  const long last = s.sim_end_day >= 1 ? s.sim_end_day : 366;
  return passes * ((static_cast<long>(s.sim_years) - 1) * 366 + last - first + 1);
}

// The program's run (vorn_main) without the banner and the calibration methods.
void run(vorn::ModelState& s) {
  vorn::read_input(s);
  vorn::std1(s);
  vorn::std2(s);
  vorn::openwth(s);
  vorn::headout(s);
  if (s.second_output_flag == 1) {
    s.run_count = 2;
    vorn::storeinitial(s);
  } else if (s.forecast_run_count > 1) {
    s.run_count = s.forecast_run_count;
    vorn::storeinitial(s);
  } else {
    s.run_count = 1;
  }
  if (s.cal_method == 4 || simulated_days(s, s.run_count) > kMaxDays) return;
  for (s.current_run = 1; s.current_run <= s.run_count; ++s.current_run) {
    vorn::simulate(s);
    vorn::finalbal(s);
    vorn::writeaa(s);
    vorn::pestw(s);
    if (s.current_run < s.run_count) vorn::rewind_init(s);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vorn::fuzz::silence_stdout();
  verbose = std::getenv("VORN_FUZZ_VERBOSE") != nullptr;
  basins = new std::vector<BasinCopy>;
  std::atexit(remove_copies);
  basins->push_back(copy_basin({VORN_BASIN_DIR, VORN_FUZZ_RUN_DIR "/daily"}));
  basins->push_back(copy_basin({VORN_MEASURED_BASIN_DIR, VORN_FUZZ_RUN_DIR "/hourly"}));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  BasinCopy& b = (*basins)[data[0] >> 7];
  const std::size_t file = (data[0] & 0x7fu) % b.names.size();
  const std::string path = b.dir + "/" + b.names[file];
  write_file(path, reinterpret_cast<const char*>(data + 1), size - 1);

  // The program reads and writes its files by name in the working directory.
  const int home = open(".", O_RDONLY | O_DIRECTORY);
  if (home < 0 || chdir(b.dir.c_str()) != 0) std::abort();
  {
    auto s = std::make_unique<vorn::ModelState>();
    vorn::fuzz::RunFpEnvironment fp;
    try {
      run(*s);
      s->units.close_all();
      if (verbose)
        std::fprintf(stderr, "run ended normally on %d/%d\n", s->calendar_year, s->sim_day);
    } catch (const vorn::FatalError& e) {
      // A bad input stops the run with its message: the normal outcome. Replaying one
      // input with VORN_FUZZ_VERBOSE set shows the message.
      if (verbose) std::fprintf(stderr, "FatalError: %s\n", e.what());
    }
  }
  if (fchdir(home) != 0) std::abort();
  close(home);

  // Back to the basin as it was: the file restored, the output files removed.
  write_file(path, b.contents[file].data(), b.contents[file].size());
  for (const std::string& name : list_dir(b.dir))
    if (!std::binary_search(b.names.begin(), b.names.end(), name))
      unlink((b.dir + "/" + name).c_str());
  return 0;
}
