// rerun: one model run from scratch in the state allocated at start-up, with a parameter set
// applied between reading the input and deriving from it; functn: one evaluation of a search.
#include <string>

#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"
#include "climate/climate.hpp"
#include "input/readers.hpp"
#include "input/sizing.hpp"
#include "output/output.hpp"
#include "platform/layout.hpp"
#include "platform/system.hpp"
#include "sim/simulate.hpp"
#include "state/run_place_store.hpp"

namespace vorn {

void rerun(ModelState& s, std::span<const double> set, std::span<const ParameterEntry> entries,
           integer run, integer end_of_run) {
  s.program_title = "VORN  May '02 VERSION2003";
  place_store(s.method_simulation, run);
  place_store(s.run_phase, RunPhase::startup);
  {
    const LayoutItem items[] = {LayoutItem("simulation "), LayoutItem(run)};
    console_write(format_free(items));
  }

  // The files that stay open between runs (the measured weather among them) start again,
  // whatever kind their unit is of.
  for (const UnitId unit : s.units.open_units()) {
    const std::int32_t handle = unit_number(unit);
    if ((handle >= 1 && handle <= 2000) || (handle >= 3000 && handle <= 3500))
      s.units.rewind(unit);
  }

  {
    // As at start-up, the soil, chemistry and management files many HRUs share are read
    // from disk a few times per run (a method's runs keep every file from its second open).
    const KeptInputImages kept(s.units, 3);
    getallo2(s);
    // The headings keep the date of the program's start: the starting values clear it.
    const auto run_date = s.run_date_values;
    zero0(s);
    zero1(s);
    zero2(s);
    zeroini(s);
    s.run_date_values = run_date;

    read_input_files(s, InputReading::rerun);
    changepar(s, set, entries);
    check_changed_layers(s, entries);
    readinpt(s);
  }
  std1(s);
  std2(s);
  openwth(s);
  headout(s);

  s.run_count = 1;
  s.current_run = 1;
  simulate(s);
  if (end_of_run == 1) {
    finalbal(s);
    writeaa(s);
    pestw(s);
  }
  for (UnitId unit = 1; unit <= 9; ++unit) s.units.close(unit);
  place_store(s.run_phase, RunPhase::method);
}

void functn(ModelState& s, std::span<const double> set, std::span<const ParameterEntry> entries,
            integer run, std::span<const ObjectiveEntry> objectives,
            std::span<ResponseEntry> responses, std::span<double> objective_values,
            integer mode) {
  write_set_record(s.units.out(kParameterRecordUnit), run, set);
  rerun(s, set, entries, run, 0);
  objfunctn(s, objective_values, objectives, run, mode);
  response(s, responses, run);
}

}  // namespace vorn
