#pragma once
// The example basin of examples/basin in a temporary directory, and the start-up of a run
// on it up to where the code under test takes over.
#include <filesystem>

#include "app/run.hpp"
#include "input/readers.hpp"
#include "input/sizing.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {

// A file of the example basin, where the sources keep it.
inline std::filesystem::path example_path(const std::string& name = "") {
  return std::filesystem::path(VORN_SOURCE_DIR) / "examples" / "basin" / name;
}

// Every file of the example basin copied into dir.
inline void copy_example_basin(const TempBasinDir& dir) {
  std::filesystem::copy(
      example_path(), dir.path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// The input of a run as read_input reads it, with as many slots of every operation kind as
// max_ops_per_year: room for schedule entries that a test adds in memory to those of the files
// (an entry needs the slot after it too: the run reads it as the next one).
inline void read_input_with_schedule_room(ModelState& s) {
  read_input(s, [](Dimensions& d) { operation_slots(d, d.max_ops_per_year); });
}

// How far start_up goes, each step including those before it.
enum class StartUp {
  allocated,      // the sizing pass over the files and the allocation
  master_file,    // the master file, file.cio
  databases,      // the basin and water-quality files, then the five databases
  configuration,  // the watershed configuration with every file it names
};

// The start-up of a run on the basin in the current directory, in the order a run takes,
// up to `through`.
inline void start_up(ModelState& s, StartUp through) {
  getallo(s);
  allocate_parms(s);
  if (through == StartUp::allocated) return;
  readfile(s);
  if (through == StartUp::master_file) return;
  readbsn(s);
  readwwq(s);
  // The management files name plants and chemicals: the databases come first.
  readcrop(s);
  readtill(s);
  readpest(s);
  readfert(s);
  readurban(s);
  if (through == StartUp::databases) return;
  readfig(s);
}

}  // namespace vorn::testing
