// The message of a trapped floating-point error: where the run was, from the numbers the loops
// store (state/run_place.hpp). It runs inside the signal handler, so it only reads the state
// and writes with SignalText: no allocation, no stdio, no formatting library.
#include <cstddef>
#include <string_view>

#include "app/run.hpp"
#include "input/messages.hpp"
#include "platform/files.hpp"
#include "platform/system.hpp"

namespace vorn {
namespace {

// " of pass 2" in a run of several passes, " of simulation 12" in a method's simulation.
void add_pass(SignalText& t, const ModelState& s) {
  if (s.method_simulation > 0)
    t.add(" of simulation ").add(s.method_simulation);
  else if (s.run_count > 1)
    t.add(" of pass ").add(s.current_run);
}

// The unit a command line runs, as the configuration file's fields give it.
void add_command_unit(SignalText& t, const ModelState& s) {
  switch (s.cmd_code) {
    case 1: {
      const integer sub = s.cmd_arg1;
      t.add(" of subbasin ").add(sub);
      // Past the subbasin's last HRU the command has ended its HRU loop.
      if (sub >= 1 && sub <= s.sub_hru_count.extent() && s.hru_pos_in_sub >= 1 &&
          s.hru_pos_in_sub <= s.sub_hru_count(sub))
        t.add(", HRU ").add(s.current_hru);
      return;
    }
    case 2: t.add(" of reach ").add(s.cmd_arg1); return;
    case 3: t.add(" of reservoir ").add(s.cmd_arg1); return;
    case 4: t.add(s.cmd_hyd_out == 2 ? " from reservoir " : " from reach ").add(s.cmd_arg1); return;
    case 5: t.add(" of locations ").add(s.cmd_arg1).add(" and ").add(s.cmd_arg2); return;
    case 6:
    case 7:
    case 8:
    case 10:
    case 11: t.add(" of record file ").add(s.cmd_arg1); return;
    case 9:
    case 14: t.add(" of location ").add(s.cmd_hyd_out); return;
    case 12: t.add(" of location ").add(s.cmd_arg1); return;
    case 16: t.add(" of calibration point ").add(s.cmd_arg1); return;
    default: return;
  }
}

// " (basin.fig line 27)": where the configuration file holds the command line being run;
// nothing for a command table not read from a file.
void add_command_line(SignalText& t, const ModelState& s) {
  const InputOrigins& o = s.origins;
  constexpr auto kValues = static_cast<std::size_t>(CommandValue::count);
  if (s.run_command < 1) return;
  const std::size_t at = static_cast<std::size_t>(s.run_command - 1) * kValues +
                         static_cast<std::size_t>(CommandValue::line);
  if (at >= o.command.size()) return;
  const ReadPlace place = o.command[at];
  if (place.file < 1 || static_cast<std::size_t>(place.file) > o.files.size()) return;
  t.add(" (").add(o.files[static_cast<std::size_t>(place.file) - 1].name).add(" line ");
  t.add(place.line).add(")");
}

// " in year 1994 day 145 hour 7 of pass 2"
void add_day(SignalText& t, const ModelState& s) {
  t.add(" in year ").add(s.calendar_year).add(" day ").add(s.sim_day);
  if (s.run_hour > 0)
    t.add(" hour ").add(s.run_hour);
  else if (s.run_step > 0)
    t.add(" step ").add(s.run_step);
  add_pass(t, s);
}

void add_place(SignalText& t, const ModelState& s) {
  switch (s.run_phase) {
    case RunPhase::startup: {
      if (s.method_simulation > 0)
        t.add(" in the reading of the input of simulation ").add(s.method_simulation);
      else
        t.add(" in the start-up");
      std::string_view name;
      int line = 0;
      if (last_input_read(name, line)) t.add(", after reading ").add(name).add(" line ").add(line);
      return;
    }
    case RunPhase::pass_start:
      if (s.method_simulation > 0)
        t.add(" in the set-up of simulation ").add(s.method_simulation);
      else if (s.run_count > 1)
        t.add(" in the set-up of pass ").add(s.current_run);
      else
        t.add(" in the set-up of the pass");
      return;
    case RunPhase::year_start:
      t.add(" at the start of year ").add(s.calendar_year);
      add_pass(t, s);
      return;
    case RunPhase::day_weather:
      add_day(t, s);
      t.add(", in the day's weather");
      if (s.phase_unit > 0) t.add(" of subbasin ").add(s.phase_unit);
      return;
    case RunPhase::commands: {
      add_day(t, s);
      const char* name = command_name(s.cmd_code);
      if (name == nullptr) return;
      t.add(", at the ").add(name).add(" command");
      add_command_unit(t, s);
      add_command_line(t, s);
      return;
    }
    case RunPhase::day_output:
      add_day(t, s);
      t.add(", in the day's output");
      return;
    case RunPhase::year_end:
      t.add(" at the end of year ").add(s.calendar_year);
      add_pass(t, s);
      if (s.phase_unit > 0) t.add(", in the year's end of HRU ").add(s.phase_unit);
      return;
    case RunPhase::pass_end:
      t.add(" after the last simulated day");
      add_pass(t, s);
      t.add(", in the balances and summaries");
      return;
    case RunPhase::between_passes:
      t.add(" between passes ").add(s.current_run).add(" and ").add(s.current_run + 1);
      return;
    case RunPhase::method:
      t.add(" in the calibration or analysis method");
      if (s.method_simulation > 0) t.add(", after simulation ").add(s.method_simulation);
      return;
  }
}

// Each warning given as "vorn2003: warning: <text>", as a stop writes them.
void write_warnings_given(const ModelState& s) {
  std::string_view warnings = warnings_given(s);
  std::string_view warning;
  while (take_warning(warnings, warning)) {
    SignalText line;
    line.add("vorn2003: warning: ").add(warning).add("\n").write();
  }
}

void report(const void* context, std::string_view error) {
  const ModelState& s = *static_cast<const ModelState*>(context);
  write_trap_report(s, error);
}

}  // namespace

void write_trap_report(const ModelState& s, std::string_view error) {
  // While the outputs are held the trap writes no file, input.std included: the warnings it
  // holds come first, as for a stop on the input.
  if (s.units.holding() && warnings_held(s)) write_warnings_given(s);
  SignalText t;
  t.add("vorn2003: ").add(error);
  add_place(t, s);
  t.add("; the run is stopped\n");
  t.write();
}

void report_traps_of(const ModelState& s) { fp_set_trap_report(report, &s); }

}  // namespace vorn
