// The program's start-up on the fuzzing basin with one input file replaced by the
// fuzzer's bytes.
//
// The fuzzing basin is the example basin with the files of fuzz/basin laid over it: a
// master file that names a forecast and a deposition file, and a configuration with every
// record command, the save files and a calibration point, so that every reader has a file.
// It is copied once into a private temporary directory. For each input the first byte
// chooses one of the basin's input files (among those this target fuzzes) and the rest of
// the bytes become that file; then read_input reads the input as a run does (the sizing
// pass through readinpt), and the file is put back. A FatalError is the normal end of a
// bad input; anything else that escapes, a sanitizer report, an index out of range or a
// floating-point trap is a finding.
//
// Built once for every input file and once for each reader, with
//   VORN_FUZZ_SUFFIX  the files fuzzed: names ending in one of the '|'-separated endings
//                     ("" for every input file)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/run.hpp"
#include "fuzz/fuzz_support.hpp"
#include "platform/fatal.hpp"
#include "platform/files.hpp"
#include "platform/system.hpp"
#include "state/model_state.hpp"

#ifndef VORN_FUZZ_SUFFIX
#define VORN_FUZZ_SUFFIX ""
#endif

namespace {

using vorn::fuzz::ends_with;
using vorn::fuzz::list_dir;
using vorn::fuzz::write_file;

struct BasinCopy {
  std::string dir;                  // the private copy
  std::vector<std::string> names;   // every file of the basin, sorted
  std::vector<std::string> contents;
  std::vector<std::size_t> fuzzed;  // indexes into names of the files this target replaces
};

BasinCopy* basin = nullptr;
bool verbose = false;

void remove_copy() {
  if (basin == nullptr) return;
  for (const std::string& name : list_dir(basin->dir)) unlink((basin->dir + "/" + name).c_str());
  rmdir(basin->dir.c_str());
}

// True when the name ends in one of the '|'-separated endings.
bool fuzzed_name(std::string_view name, std::string_view endings) {
  for (;;) {
    const std::size_t bar = endings.find('|');
    if (ends_with(name, endings.substr(0, bar))) return true;
    if (bar == std::string_view::npos) return false;
    endings.remove_prefix(bar + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vorn::fuzz::silence_stdout();
  verbose = std::getenv("VORN_FUZZ_VERBOSE") != nullptr;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/vorn-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  basin = new BasinCopy;
  basin->dir = pattern;
  std::atexit(remove_copy);
  // The example basin, then the overlay: a file of the overlay replaces the example's.
  for (const std::string source : {VORN_BASIN_DIR, VORN_FUZZ_OVERLAY_DIR}) {
    for (const std::string& name : list_dir(source)) {
      std::string contents;
      if (ends_with(name, ".md") || !vorn::read_whole_file(source + "/" + name, contents)) continue;
      write_file(basin->dir + "/" + name, contents.data(), contents.size());
      const auto at = std::lower_bound(basin->names.begin(), basin->names.end(), name);
      const auto k = static_cast<std::size_t>(at - basin->names.begin());
      if (at != basin->names.end() && *at == name) {
        basin->contents[k] = std::move(contents);
      } else {
        basin->names.insert(at, name);
        basin->contents.insert(basin->contents.begin() + static_cast<std::ptrdiff_t>(k),
                               std::move(contents));
      }
    }
  }
  for (std::size_t k = 0; k < basin->names.size(); ++k)
    if (fuzzed_name(basin->names[k], VORN_FUZZ_SUFFIX)) basin->fuzzed.push_back(k);
  if (basin->fuzzed.empty()) {
    std::fprintf(stderr, "no input file ending in \"%s\" in the fuzzing basin\n", VORN_FUZZ_SUFFIX);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t file = basin->fuzzed[data[0] % basin->fuzzed.size()];
  const std::string path = basin->dir + "/" + basin->names[file];
  write_file(path, reinterpret_cast<const char*>(data + 1), size - 1);

  // The readers open their files by name in the working directory, as the program does.
  const int home = open(".", O_RDONLY | O_DIRECTORY);
  if (home < 0 || chdir(basin->dir.c_str()) != 0) std::abort();
  {
    auto s = std::make_unique<vorn::ModelState>();
    vorn::fuzz::RunFpEnvironment fp;
    try {
      vorn::read_input(*s);
      s->units.close_all();
    } catch (const vorn::FatalError& e) {
      // A bad input stops the run with its message: the normal outcome. Replaying one
      // input with VORN_FUZZ_VERBOSE set shows the message.
      if (verbose) std::fprintf(stderr, "FatalError: %s\n", e.what());
    }
  }
  if (fchdir(home) != 0) std::abort();
  close(home);

  // Back to the basin as it was: the file restored, whatever the run wrote removed.
  write_file(path, basin->contents[file].data(), basin->contents[file].size());
  for (const std::string& name : list_dir(basin->dir))
    if (!std::binary_search(basin->names.begin(), basin->names.end(), name))
      unlink((basin->dir + "/" + name).c_str());
  return 0;
}
