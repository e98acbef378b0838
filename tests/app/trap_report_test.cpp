// A trapped floating-point error says where the run was: the start-up with the input file read
// last, or the pass, the year and day (the hour or step of a sub-daily loop), the command of
// the configuration file being run with its unit and line, or the phase of the day, year or
// pass. The run ends with status 3.
#include <fenv.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "climate/climate.hpp"
#include "hydrology/hydrology.hpp"
#include "input/messages.hpp"
#include "input/method_files.hpp"
#include "platform/files.hpp"
#include "platform/system.hpp"
#include "sim/command.hpp"
#include "sim/simulate.hpp"
#include "state/command_state.hpp"
#include "state/run_place_store.hpp"
#include "state/snapshot.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// Multiplies so that the product passes the largest float: an overflow trap when traps are on.
void overflow() {
  volatile float big = 3e38f;
  volatile float product = big * 10.0f;
  (void)product;
}

// A state whose command table came from basin.fig: line k of the table on file line 3 + 2k.
std::unique_ptr<ModelState> state_with_commands(integer lines) {
  auto s = testing::sized_state([&](Dimensions& d) {
    d.max_subbasins = 3;
    d.max_hrus = 6;
    d.max_hyd_storage = lines + 1;
    d.max_command_lines = lines + 1;
  });
  s->origins.files.push_back({"basin.fig", ", named on file.cio line 6"});
  for (integer k = 1; k <= lines; ++k) s->origins.command.push_back({1, 3 + 2 * k});
  return s;
}

std::string report_of(const ModelState& s) {
  ::testing::internal::CaptureStderr();
  write_trap_report(s, "floating-point error: overflow");
  return ::testing::internal::GetCapturedStderr();
}

// The command line being run, its fields as the walk copies them from the table.
void at_command(ModelState& s, integer line, integer code, integer hyd_out, integer arg1,
                integer arg2) {
  s.run_phase = RunPhase::commands;
  s.run_command = line;
  s.cmd_code = code;
  s.cmd_hyd_out = hyd_out;
  s.cmd_arg1 = arg1;
  s.cmd_arg2 = arg2;
}

TEST(TrapReport, NamesTheCommandAndItsUnit) {
  struct Case {
    const char* what;
    integer code, hyd_out, arg1, arg2;
    const char* at;
  };
  // Subbasin 2 holds HRUs 3 to 5; the walk runs its second HRU (HRU 4).
  const Case cases[] = {
      {"a subbasin's HRU", 1, 4, 2, 0, "at the subbasin command of subbasin 2, HRU 4"},
      {"a route", 2, 5, 3, 4, "at the route command of reach 3"},
      {"a reservoir", 3, 6, 1, 5, "at the routres command of reservoir 1"},
      {"a transfer from a reach", 4, 1, 2, 2, "at the transfer command from reach 2"},
      {"a transfer from a reservoir", 4, 2, 1, 1, "at the transfer command from reservoir 1"},
      {"an addition", 5, 7, 4, 5, "at the add command of locations 4 and 5"},
      {"an hourly record", 6, 8, 2, 0, "at the rechour command of record file 2"},
      {"a monthly record", 7, 8, 2, 0, "at the recmon command of record file 2"},
      {"a yearly record", 8, 8, 3, 0, "at the recyear command of record file 3"},
      {"a daily record", 10, 8, 1, 0, "at the recday command of record file 1"},
      {"a constant record", 11, 8, 4, 0, "at the reccnst command of record file 4"},
      {"a save", 9, 5, 1, 0, "at the save command of location 5"},
      {"a structure", 12, 9, 5, 0, "at the structure command of location 5"},
      {"a concentration save", 14, 6, 2, 0, "at the saveconc command of location 6"},
      {"a calibration point", 16, 6, 2, 0, "at the autocal command of calibration point 2"},
  };
  auto s = state_with_commands(9);
  s->calendar_year = 1994;
  s->sim_day = 145;
  s->run_count = 1;
  s->current_run = 1;
  s->sub_first_hru(2) = 3;
  s->sub_hru_count(2) = 3;
  s->hru_pos_in_sub = 2;
  s->current_hru = 4;
  for (const Case& c : cases) {
    at_command(*s, 7, c.code, c.hyd_out, c.arg1, c.arg2);
    EXPECT_EQ(report_of(*s), std::string("vorn2003: floating-point error: overflow in year 1994 "
                                         "day 145, ") +
                                 c.at + " (basin.fig line 17); the run is stopped\n")
        << c.what;
  }
}

TEST(TrapReport, NamesThePlaceOfEveryPhase) {
  struct Case {
    const char* what;
    void (*set)(ModelState&);
    const char* message;
  };
  const Case cases[] = {
      {"the subbasin command after its last HRU",
       [](ModelState& s) {
         at_command(s, 1, 1, 4, 2, 0);
         s.hru_pos_in_sub = 4;
         s.current_hru = 6;
       },
       "in year 1994 day 145, at the subbasin command of subbasin 2 (basin.fig line 5)"},
      {"an hour of the hourly routing",
       [](ModelState& s) {
         at_command(s, 2, 2, 5, 3, 4);
         s.run_hour = 7;
       },
       "in year 1994 day 145 hour 7, at the route command of reach 3 (basin.fig line 7)"},
      {"a step of the sub-daily rainfall",
       [](ModelState& s) {
         at_command(s, 1, 1, 4, 2, 0);
         s.run_step = 35;
       },
       "in year 1994 day 145 step 35, at the subbasin command of subbasin 2, HRU 4 (basin.fig "
       "line 5)"},
      {"pass 2 of a run of two",
       [](ModelState& s) {
         at_command(s, 2, 2, 5, 3, 4);
         s.run_count = 2;
         s.current_run = 2;
       },
       "in year 1994 day 145 of pass 2, at the route command of reach 3 (basin.fig line 7)"},
      {"a method's simulation",
       [](ModelState& s) {
         at_command(s, 3, 3, 6, 1, 5);
         s.method_simulation = 12;
       },
       "in year 1994 day 145 of simulation 12, at the routres command of reservoir 1 "
       "(basin.fig line 9)"},
      {"a command line not read from a file",
       [](ModelState& s) {
         at_command(s, 3, 3, 6, 1, 5);
         s.origins.command.clear();
       },
       "in year 1994 day 145, at the routres command of reservoir 1"},
      {"the day's measured records", [](ModelState& s) { s.run_phase = RunPhase::day_weather; },
       "in year 1994 day 145, in the day's weather"},
      {"the weather made for a subbasin",
       [](ModelState& s) {
         s.run_phase = RunPhase::day_weather;
         s.phase_unit = 3;
       },
       "in year 1994 day 145, in the day's weather of subbasin 3"},
      {"the day's output", [](ModelState& s) { s.run_phase = RunPhase::day_output; },
       "in year 1994 day 145, in the day's output"},
      {"the set-up of the one pass", [](ModelState& s) { s.run_phase = RunPhase::pass_start; },
       "in the set-up of the pass"},
      {"the set-up of the second of two passes",
       [](ModelState& s) {
         s.run_phase = RunPhase::pass_start;
         s.run_count = 2;
         s.current_run = 2;
       },
       "in the set-up of pass 2"},
      {"the set-up of a method's simulation",
       [](ModelState& s) {
         s.run_phase = RunPhase::pass_start;
         s.method_simulation = 7;
       },
       "in the set-up of simulation 7"},
      {"the year's start", [](ModelState& s) { s.run_phase = RunPhase::year_start; },
       "at the start of year 1994"},
      {"the year's end",
       [](ModelState& s) {
         s.run_phase = RunPhase::year_end;
         s.run_count = 3;
         s.current_run = 3;
       },
       "at the end of year 1994 of pass 3"},
      {"the year's end of an HRU",
       [](ModelState& s) {
         s.run_phase = RunPhase::year_end;
         s.phase_unit = 17;
       },
       "at the end of year 1994, in the year's end of HRU 17"},
      {"the pass's end", [](ModelState& s) { s.run_phase = RunPhase::pass_end; },
       "after the last simulated day, in the balances and summaries"},
      {"between passes",
       [](ModelState& s) {
         s.run_phase = RunPhase::between_passes;
         s.run_count = 3;
         s.current_run = 2;
       },
       "between passes 2 and 3"},
      {"the method",
       [](ModelState& s) {
         s.run_phase = RunPhase::method;
         s.method_simulation = 40;
       },
       "in the calibration or analysis method, after simulation 40"},
  };
  for (const Case& c : cases) {
    auto s = state_with_commands(3);
    s->calendar_year = 1994;
    s->sim_day = 145;
    s->run_count = 1;
    s->current_run = 1;
    s->sub_first_hru(2) = 3;
    s->sub_hru_count(2) = 3;
    s->hru_pos_in_sub = 2;
    s->current_hru = 4;
    c.set(*s);
    EXPECT_EQ(report_of(*s), std::string("vorn2003: floating-point error: overflow ") + c.message +
                                 "; the run is stopped\n")
        << c.what;
  }
}

TEST(TrapReport, StartUpNamesTheInputFileReadLast) {
  auto s = testing::sized_state([](Dimensions&) {});
  {
    InputFile bsn("basin.bsn", "title\nline 2\nline 3\nline 4\n", false);
    std::string_view record;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(bsn.next(record));
    EXPECT_EQ(report_of(*s),
              "vorn2003: floating-point error: overflow in the start-up, after reading basin.bsn "
              "line 3; the run is stopped\n");
  }
  // Closed since: the file and the line where it was left.
  EXPECT_EQ(report_of(*s),
            "vorn2003: floating-point error: overflow in the start-up, after reading basin.bsn "
            "line 3; the run is stopped\n");
  s->method_simulation = 7;
  EXPECT_EQ(report_of(*s),
            "vorn2003: floating-point error: overflow in the reading of the input of simulation "
            "7, after reading basin.bsn line 3; the run is stopped\n");
}

// The pass of a basin of one HRU, with the model's year and day loop and routines that do
// nothing but the command walk: line 2 of the table, a route of reach 3, overflows in hour 7
// of day 145 of 1994.
void run_to_the_trap() {
  auto s = state_with_commands(3);
  const integer codes[] = {1, 2, 0};
  for (integer line = 1; line <= 3; ++line) {
    s->cmd_tab_code(line) = codes[line - 1];
    s->cmd_tab_hyd_out(line) = line;
  }
  s->cmd_tab_arg1(1) = 1;
  s->cmd_tab_arg1(2) = 3;
  s->cmd_tab_arg2(2) = 1;
  s->hru_count = s->subbasin_count = 1;
  s->hru_subbasin(1) = 1;
  s->hru_rotation_years(1) = 1;
  s->current_run = s->run_count = 1;
  s->calendar_year = 1993;
  s->sim_years = 2;
  report_traps_of(*s);
  fp_set_run_environment();

  PassRoutines r = pass_routines();
  r.std3 = r.writed = r.writem = r.clicon = r.sim_initday = r.sim_inityr = [](ModelState&) {};
  r.command = [](ModelState& st) {
    CommandRoutines routines{};
    routines[1] = [](ModelState&) {};
    routines[2] = [](ModelState& at) {
      for (integer h = 1; h <= 24; ++h) {
        place_store(at.run_hour, h);
        if (at.calendar_year == 1994 && at.sim_day == 145 && h == 7) overflow();
      }
      place_store(at.run_hour, 0);
    };
    walk_commands(st, routines);
  };
  run_pass(*s, r);
  std::exit(0);
}

TEST(TrapReportDeathTest, APassStopsNamingTheDayCommandAndUnit) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(run_to_the_trap(), ::testing::ExitedWithCode(3),
              ::testing::Eq("vorn2003: floating-point error: overflow in year 1994 day "
                            "145 hour 7, at the route command of reach 3 (basin.fig line "
                            "7); the run is stopped\n"));
}

TEST(TrapReportDeathTest, StartUpStopsNamingTheFileRead) {
  GTEST_FLAG_SET(death_test_style, "fast");
  testing::TempBasinDir dir;
  std::ofstream("s00002.sub") << "title\n12.5\n1e38\n";
  EXPECT_EXIT(
      {
        auto s = testing::sized_state([](Dimensions&) {});
        report_traps_of(*s);
        fp_set_run_environment();
        InputFile& sub = s->units.open_read(101, "s00002.sub");
        std::string_view record;
        for (int i = 0; i < 3; ++i) sub.next(record);
        overflow();
        std::exit(0);
      },
      ::testing::ExitedWithCode(3),
      ::testing::Eq("vorn2003: floating-point error: overflow in the start-up, after "
                    "reading s00002.sub line 3; the run is stopped\n"));
}

// A trap while the outputs are held writes no file: the warnings held for input.std come first
// on the error stream, in the order given, as for a stop on the input.
TEST(TrapReportDeathTest, AHeldStartUpShowsTheWarningsFirst) {
  GTEST_FLAG_SET(death_test_style, "fast");
  testing::TempBasinDir dir;
  std::ofstream("basin.bsn") << "title\n0.5\n";
  EXPECT_EXIT(
      {
        auto s = testing::sized_state([](Dimensions&) {});
        report_traps_of(*s);
        fp_set_run_environment();
        s->units.hold_outputs();
        OutputFile& std_file = s->units.open_write(kInputStdUnit, "input.std");
        std_file.write_line(" heading of the run");
        input_warning(*s, "file.cio line 31: the first warning");
        // Beyond the file's buffer: the first warning is kept apart from the second.
        for (int i = 0; i < 2000; ++i) std_file.write_line("  a table line, not a warning");
        input_warning(*s, "basin.bsn line 2: the second warning");
        InputFile& bsn = s->units.open_read(103, "basin.bsn");
        std::string_view record;
        for (int i = 0; i < 2; ++i) bsn.next(record);
        overflow();
        std::exit(0);
      },
      ::testing::ExitedWithCode(3),
      ::testing::Eq("vorn2003: warning: file.cio line 31: the first warning\n"
                    "vorn2003: warning: basin.bsn line 2: the second warning\n"
                    "vorn2003: floating-point error: overflow in the start-up, after reading "
                    "basin.bsn line 2; the run is stopped\n"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "input.std"));
}

// Every command line of the example basins and of the test basins kept as files names its
// command in columns 1-10 as the messages name it.
TEST(CommandName, IsTheWordOfTheConfigurationFile) {
  namespace fs = std::filesystem;
  int lines = 0;
  for (const char* folder : {"examples", "tests/mutate/basins", "tests/reference", "fuzz/basin"}) {
    for (const fs::directory_entry& e :
         fs::recursive_directory_iterator(fs::path(VORN_SOURCE_DIR) / folder)) {
      if (e.path().extension() != ".fig") continue;
      std::ifstream in(e.path());
      for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '*' || line.size() < 16) continue;
        const std::string word = line.substr(0, line.find_first_of(" \t"));
        if (word.empty()) continue;  // a file-name line
        const integer code = std::stoi(line.substr(10, 6));
        ASSERT_NE(command_name(code), nullptr) << e.path() << ": " << line;
        EXPECT_EQ(word, command_name(code)) << e.path() << ": " << line;
        ++lines;
      }
    }
  }
  EXPECT_GT(lines, 0);
}

// A trap while the weather is being made names the subbasin whose weather it is; before the
// first subbasin's weather starts, none: not the last subbasin of the day before.
struct WeatherTrap {
  int trap_day;           // sim_initday overflows on this day (0: never)
  float rain_change_pct;  // subbasin 2's climate change of the rain, % (huge: overflows)
};
void run_weather_to_the_trap(WeatherTrap trap) {
  static WeatherTrap g_trap;
  g_trap = trap;
  auto s = state_with_commands(1);
  s->cmd_tab_code(1) = 0;
  s->hru_count = s->subbasin_count = 2;
  for (integer j = 1; j <= 2; ++j) {
    s->hru_subbasin(j) = j;
    s->hru_rotation_years(j) = 1;
    s->hru_precip(j) = 1000.0f;
  }
  // No weather source reads a file or draws: the subbasins' climate change alone runs.
  s->precip_source = s->temp_source = s->solar_source = s->humidity_source = s->wind_source = 0;
  s->pet_method = 0;
  for (integer m = 1; m <= 12; ++m) s->sub_cc_precip_pct(2, m) = trap.rain_change_pct;
  s->current_run = s->run_count = 1;
  s->calendar_year = 1994;
  s->sim_years = 1;
  s->sim_start_day = 145;
  s->sim_end_day = 150;
  report_traps_of(*s);
  fp_set_run_environment();

  PassRoutines r = pass_routines();
  r.std3 = r.writed = r.writem = r.sim_inityr = r.command = [](ModelState&) {};
  r.sim_initday = [](ModelState& st) {
    if (st.sim_day == g_trap.trap_day) overflow();
  };
  run_pass(*s, r);
  std::exit(0);
}

TEST(TrapReportDeathTest, TheDaysWeatherNamesTheSubbasinBeingMade) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(run_weather_to_the_trap({0, 3e38f}), ::testing::ExitedWithCode(3),
              ::testing::Eq("vorn2003: floating-point error: overflow in year 1994 day 145, in "
                            "the day's weather of subbasin 2; the run is stopped\n"));
  // Day 145 made the weather of subbasins 1 and 2; day 146 traps before any.
  EXPECT_EXIT(run_weather_to_the_trap({146, 0.0f}), ::testing::ExitedWithCode(3),
              ::testing::Eq("vorn2003: floating-point error: overflow in year 1994 day 146, in "
                            "the day's weather; the run is stopped\n"));
}

// The year's end of HRU 2 of three overflows.
void run_year_end_to_the_trap() {
  auto s = state_with_commands(1);
  s->cmd_tab_code(1) = 0;
  s->hru_count = 3;
  s->subbasin_count = 1;
  for (integer j = 1; j <= 3; ++j) {
    s->hru_subbasin(j) = 1;
    s->hru_rotation_years(j) = 1;
    s->hru_biomix_eff(j) = 0.2f;
  }
  s->current_run = s->run_count = 1;
  s->calendar_year = 1994;
  s->sim_years = 1;
  s->sim_start_day = 364;
  s->sim_end_day = 365;
  report_traps_of(*s);
  fp_set_run_environment();

  PassRoutines r = pass_routines();
  r.std3 = r.writed = r.writem = r.sim_inityr = r.command = r.clicon =
      r.sim_initday = [](ModelState&) {};
  r.tillmix = [](ModelState&, integer j, real) {
    if (j == 2) overflow();
  };
  run_pass(*s, r);
  std::exit(0);
}

TEST(TrapReportDeathTest, TheYearsEndNamesTheHruBeingEnded) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(run_year_end_to_the_trap(), ::testing::ExitedWithCode(3),
              ::testing::Eq("vorn2003: floating-point error: overflow at the end of year 1994, "
                            "in the year's end of HRU 2; the run is stopped\n"));
}

// Green-Ampt infiltration in steps of an hour: the rain of step 5 (cur_precip_step(6), the
// array's first slot being the day before's last step) passes the float range as an intensity
// in mm/h, which the loop takes while it computes step 4.
void run_green_ampt_to_the_trap() {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hyd_storage = 2;
    d.max_command_lines = 2;
    d.max_steps_per_day = 24;
  });
  s->origins.files.push_back({"basin.fig", ", named on file.cio line 6"});
  s->origins.command.push_back({1, 5});
  s->steps_per_day = 24;
  s->step_minutes = 60;
  for (integer k = 1; k <= 25; ++k) s->cur_precip_step(k) = 1.0f;
  s->cur_precip_step(6) = 3e38f;
  s->current_hru = 1;
  s->sol_ksat(1, 1) = 10.0f;
  s->hru_cn_day(1) = 70.0f;
  s->sol_porosity(1, 1) = 0.4f;
  s->hru_soil_fc(1) = 100.0f;
  s->hru_soil_water(1) = 50.0f;
  s->hru_ga_suction(1) = 100.0f;
  s->calendar_year = 1994;
  s->sim_day = 145;
  s->current_run = s->run_count = 1;
  s->sub_first_hru(1) = 1;
  s->sub_hru_count(1) = 1;
  s->hru_pos_in_sub = 1;
  at_command(*s, 1, 1, 1, 1, 0);
  report_traps_of(*s);
  fp_set_run_environment();
  surq_greenampt(*s);
  std::exit(0);
}

TEST(TrapReportDeathTest, GreenAmptNamesTheStep) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(run_green_ampt_to_the_trap(), ::testing::ExitedWithCode(3),
              ::testing::Eq("vorn2003: floating-point error: overflow in year 1994 day 145 step "
                            "4, at the subbasin command of subbasin 1, HRU 1 (basin.fig line 5); "
                            "the run is stopped\n"));
}

// The restore between two passes: a trap before the next pass's set-up starts names the passes
// it lies between, not the balances of the pass before.
TEST(TrapReportDeathTest, TheRestoreBetweenPassesNamesThePasses) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        auto s = testing::sized_state([](Dimensions&) {});
        s->hru_count = 0;
        s->run_count = 2;
        s->current_run = 1;
        storeinitial(*s);
        report_traps_of(*s);
        fp_set_run_environment();
        place_store(s->run_phase, RunPhase::pass_end);
        rewind_init(*s);
        overflow();
        std::exit(0);
      },
      ::testing::ExitedWithCode(3),
      ::testing::Eq("vorn2003: floating-point error: overflow between passes 1 and 2; the run "
                    "is stopped\n"));
}

// A method's simulations on the example basin: a trap in the method after its simulations 12
// and 13 names the last.
TEST(TrapReportDeathTest, AMethodNamesItsSimulationRunLast) {
  GTEST_FLAG_SET(death_test_style, "fast");
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  testing::set_cio_line(11, 20);  // the run ends on 20 January
  EXPECT_EXIT(
      {
        ModelState s;
        vorn_main(s);
        report_traps_of(s);
        fp_set_run_environment();
        for (integer run : {12, 13}) rerun(s, {}, {}, run, 0);
        overflow();
        std::exit(0);
      },
      ::testing::ExitedWithCode(3),
      ::testing::ContainsRegex("vorn2003: floating-point error: overflow in the calibration or "
                               "analysis method, after simulation 13; the run is stopped\n$"));
}

// A trap after method 5 has checked its parameter sets (each read, then the file rewound for
// the method's runs, then closed) names the last line the check read.
TEST(TrapReport, AfterTheCheckOfTheSetsNamesTheLastLineRead) {
  testing::TempBasinDir dir;
  std::ofstream("goodpar.out") << "    1 0.10000E+01\n    2 0.20000E+01\n    3 0.30000E+01\n";
  auto s = testing::sized_state([](Dimensions&) {});
  InputFile& sets = s->units.open_read(kParameterSetUnit, "goodpar.out");
  check_set_records(sets, 1, "changepar.dat", parameter_sets_source(5, "goodpar.out"));
  const std::string message =
      "vorn2003: floating-point error: overflow in the start-up, after reading goodpar.out line "
      "3; the run is stopped\n";
  EXPECT_EQ(report_of(*s), message);
  s->units.discard(kParameterSetUnit);
  EXPECT_EQ(report_of(*s), message);
}

}  // namespace
}  // namespace vorn
