#include "app/run.hpp"
#include "calibration/calibration.hpp"
#include "input/method_files.hpp"
#include "climate/climate.hpp"
#include "input/readers.hpp"
#include "input/sizing.hpp"
#include "output/output.hpp"
#include "platform/system.hpp"
#include "sim/simulate.hpp"
#include "state/snapshot.hpp"
#include "state/run_place_store.hpp"

namespace vorn {

void read_input(ModelState& s) { read_input(s, nullptr); }

void read_input(ModelState& s, void (*widen_counts)(Dimensions&)) {
  // Start-up reads each HRU's soil, chemistry and management files, shared by many HRUs,
  // from disk a few times, not once per HRU. The sizing pass and the reading open every file
  // once each: kept from the third open on, a file read only by those two is not held beside
  // the state until the reading ends (5 MB of peak memory at 10,000 HRUs).
  const KeptInputImages kept(s.units, 3);
  getallo(s);
  if (widen_counts != nullptr) widen_counts(s);
  allocate_parms(s);
  const auto now = local_date_time();
  for (int k : {1, 2, 3, 5, 6, 7}) s.run_date_values(k) = now[static_cast<std::size_t>(k - 1)];

  read_input_files(s, InputReading::startup);
  readatmodep(s);
  readinpt(s);
}

void vorn_main(ModelState& s) {
  s.program_title = "VORN  Sept '05 VERSION2005";
  console_write(kBanner);

  // Nothing on disk changes until the input has passed: the input of the normal run and all
  // that the method will read after it. A stop on any of it leaves the folder as it was, the
  // results of an earlier run or method among them.
  s.units.hold_outputs();
  read_input(s);
  // What the method cannot do without is looked for first, then read as the method reads it.
  check_method_inputs(s);
  check_method_start(s);
  std1(s);
  std2(s);
  openwth(s);
  headout(s);
  // The normal run writes straight to disk.
  s.units.release_outputs();

  // The second-output switch wins over the forecast pass count.
  if (s.second_output_flag == 1) {
    s.run_count = 2;
    storeinitial(s);
  } else if (s.forecast_run_count > 1) {
    s.run_count = s.forecast_run_count;
    storeinitial(s);
  } else {
    s.run_count = 1;
  }

  if (s.cal_method != 4) {
    for (s.current_run = 1; s.current_run <= s.run_count; ++s.current_run) {
      simulate(s);
      finalbal(s);
      writeaa(s);
      pestw(s);
      if (s.current_run < s.run_count) rewind_init(s);
    }
  }

  for (UnitId unit = 1; unit <= 9; ++unit) s.units.close(unit);
  console_write(kClosing);
  s.current_run = 1;
  place_store(s.run_phase, RunPhase::method);
  if (s.cal_method > 0) automet(s);
  if (s.cal_method < 0) say_plain_simulation(s.cal_method);
}

}  // namespace vorn
