// The start-up check of the run files that methods 6 and 9 read: from disk, before any unit
// holds them, by the counts of the control files; nothing for the other methods.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analysis/analysis.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// Run 0 and two runs of one objective function, one parameter and one response each; the
// response file has a record deleted (run 2 stands on run 1's line).
void write_runs(const testing::TempBasinDir& dir) {
  dir.write("sceobjf.out", "    0 0.10000E+01\n    1 0.20000E+01\n    2 0.30000E+01\n");
  dir.write("scepar.out", "    1 0.10000E+01\n    2 0.20000E+01\n");
  dir.write("sceresponse.out", "    2 0.20000E+01\n");
  dir.write("respons.out", "    1 0.20000E+01\n    2 0.20000E+01\n");
  dir.write("sunglasbias.out", "    0 0.10000E+01\n    1 0.20000E+01\n    2 0.3000\n");
}

TEST(CheckStoredRuns, ReadsTheRunFilesOfMethodsSixAndNineFromDiskAndNothingElse) {
  testing::TempBasinDir dir;
  write_runs(dir);
  const std::unique_ptr<ModelState> s = testing::sized_state([](Dimensions&) {});
  s->cal_method = 6;
  EXPECT_EQ(testing::fatal_message([&] { check_stored_runs(*s, 1, 1, 1); }),
            "sceresponse.out line 1: run 2, expected run 1 as on sceobjf.out line 2 (run "
            "position 1): the run files pair record by record, so a record deleted or repeated "
            "in one of them would pair every later run with another run's values: method 6 "
            "(rerun of the ParaSol uncertainty analysis) analyses the runs an earlier ParaSol "
            "search (method 2 or 3) left in sceobjf.out, scepar.out and sceresponse.out");
  // Without response functions the response file is not read.
  check_stored_runs(*s, 1, 1, 0);

  s->cal_method = 9;
  EXPECT_EQ(testing::fatal_message([&] { check_stored_runs(*s, 1, 1, 1); }),
            "sunglasbias.out line 3, columns 6-17: percent bias 1 of the run is cut off: the "
            "record ends after 7 of the field's 12 columns (\" 0.3000\"), expected a whole "
            "E12.5 field: method 9 (rerun of the Sunglasses uncertainty analysis) selects from "
            "the runs an earlier Sunglasses search (method 8) left in sceobjf.out, scepar.out, "
            "respons.out and sunglasbias.out");

  for (integer method : {0, 1, 2, 3, 4, 5, 7, 8}) {
    s->cal_method = method;
    check_stored_runs(*s, 3, 2, 1);  // other methods do not read them
  }
}

}  // namespace
}  // namespace vorn
