#pragma once
// What the tests of the record and save commands share: a small state in a temporary
// directory, the current command set as the command driver sets it, record files opened as
// the configuration reader opens them, and the lines a written file holds.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "platform/read.hpp"
#include "reservoir/reservoir.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {

// Hydrograph slot of the k-th value (0-based) of a record or save line.
inline constexpr std::array<integer, 18> kRecordSlots = {2,  3,  4,  5,  6,  14, 15, 7,  16,
                                                         17, 13, 11, 12, 18, 19, 20, 21, 22};

// Six title lines, as every record file starts.
inline const std::string kSixTitles = "title 1\ntitle 2\ntitle 3\n\n\n DAY YEAR  WATER ...\n";

// The kinds of point-source record file.
enum class RecordKind { constant, monthly, yearly, daily, hourly };

// A state with four storage locations and two record files of each kind, in a temporary
// directory, on day 1 of 2003 (the first simulated day), daily routing.
class RecordCommandTest : public ::testing::Test {
 protected:
  RecordCommandTest() { fresh_state(); }

  // A new state as the fixture starts with (every file of the old one closed).
  void fresh_state() {
    s = sized_state([](Dimensions& d) {
      d.max_hyd_storage = 4;
      d.max_recday_inputs = d.max_rechour_inputs = 2;
      d.max_recmon_inputs = d.max_recyear_inputs = d.max_reccnst_inputs = 2;
      d.max_years = 4;
    });
    s->calendar_year = 2003;
    s->year_first_day = 1;
    s->day_of_year = 1;
    s->year_index = 1;
    s->current_month = 1;
    s->sim_years = 2;
    s->rain_runoff_route_opt = 0;
  }

  // The command line as the driver sets it before the dispatch.
  void set_command(integer code, integer out, integer arg1, integer arg2 = 0, integer arg3 = 0) {
    s->cmd_code = code;
    s->cmd_hyd_out = out;
    s->cmd_arg1 = arg1;
    s->cmd_arg2 = arg2;
    s->cmd_arg3 = arg3;
    s->cmd_arg4 = 0;
    s->cmd_real_arg = 0.0f;
  }

  // Writes name and opens it on unit as the configuration reader opens a daily or hourly
  // record file: positioned after its six title lines.
  void open_record_file(UnitId unit, const std::string& name, const std::string& text) {
    dir.write(name, text);
    InputFile& f = s->units.open_read(unit, name);
    for (int k = 0; k < kRecordTitleLines; ++k) skip_record(f, "a title line");
  }

  // Writes a start-up record file (six title lines, then text) and opens it on the reader's
  // unit, as the configuration reader does, for record file 1.
  void load_reader_file(UnitId unit, const std::string& name, const std::string& text) {
    dir.write(name, kSixTitles + text);
    s->units.open_read(unit, name);
    s->sim_day = 1;
  }

  // Reads record file 1 of `kind` as its reader or command reads it, its record on line 7
  // holding the loads `good` and on line 8 `other` (the constant file holds constant_text
  // after its titles): the daily and hourly files over two simulated days (2003), the second
  // of which starts on line 8 (daily) or line 31 (hourly; all 24 hours of day 2 hold `other`).
  void read_two_records(RecordKind kind, const std::string& good, const std::string& other,
                        const std::string& constant_text) {
    switch (kind) {
      case RecordKind::constant:
        load_reader_file(109, "dairy.cst", constant_text);
        readcnst(*s);
        break;
      case RecordKind::monthly:
        load_reader_file(107, "town.mon", "  1 2003" + good + "\n  2 2003" + other + "\n");
        readmon(*s);
        break;
      case RecordKind::yearly:
        load_reader_file(108, "creek.yr", "2003" + good + "\n2004" + other + "\n");
        readyr(*s);
        break;
      case RecordKind::daily:
        open_record_file(recday_unit(1), "day1.rec",
                         kSixTitles + " 1 2003" + good + "\n 2 2003" + other + "\n");
        for (integer day = 1; day <= 2; ++day) {
          s->day_of_year = day;
          set_command(10, 2, 1);
          recday(*s);
        }
        break;
      case RecordKind::hourly: {
        std::string text = kSixTitles;
        for (integer h = 0; h < 24; ++h) text += " 1 2003 " + std::to_string(h) + good + "\n";
        for (integer h = 0; h < 24; ++h) text += " 2 2003 " + std::to_string(h) + other + "\n";
        open_record_file(rechour_unit(1), "hour1.rec", text);
        for (integer day = 1; day <= 2; ++day) {
          s->day_of_year = day;
          set_command(6, 3, 1);
          rechour(*s);
        }
        break;
      }
    }
  }

  // Every slot of the location's daily and hourly records set to v.
  void fill_location(integer location, real v) {
    for (integer k = 1; k <= 33; ++k) {
      s->hyd_day(k, location) = v;
      for (integer h = 1; h <= 24; ++h) s->hyd_hour(k, location, h) = v;
    }
  }

  // The lines of a file written on unit so far.
  std::vector<std::string> written_lines(const std::string& name) {
    s->units.flush_all();
    return file_lines(dir.path() / name);
  }

  TempBasinDir dir;
  std::unique_ptr<ModelState> s;
};

// Whether slot k is one that a record fills.
inline bool record_slot(integer k) {
  for (integer slot : kRecordSlots)
    if (slot == k) return true;
  return false;
}

}  // namespace vorn::testing
