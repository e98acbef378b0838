// A management file that plants a plant whose growth curves the plant database reader could
// not fit stops the run at start-up, naming the management file, the line and the plant:
// whether the schedule plants it or the file starts with it growing.
#include <gtest/gtest.h>

#include <string>

#include "input/dbrecords.hpp"
#include "tests/input/mgt_support.hpp"
#include "tests/input/subhru_support.hpp"
#include "tests/support/basin_fixture.hpp"

namespace vorn {
namespace {

using namespace testing::mgt;  // the state and the fixture copy
using testing::fatal_message;
using testing::TempBasinDir;
using testing::subhru::edit_line;

TEST(ManagementFile, PlantingAPlantWithoutFittedCurvesStopsTheRun) {
  struct Case {
    const char* name;
    integer failed_plant;
    bool starts_growing;
    std::string says;
  } cases[] = {
      // Line 34 plants plant 1 in rotation year 1.
      {"planted in year 1", 1, false,
       "every_op.mgt line 34, columns 20-23: plant 1 (CORN) cannot be used: its growth curves "
       "could not be fitted"},
      // Line 51 plants plant 2 in rotation year 2.
      {"planted in year 2", 2, false,
       "every_op.mgt line 51, columns 20-23: plant 2 (ALFA) cannot be used: its growth curves "
       "could not be fitted"},
      // Lines 4 and 5: plant 2 grows from the start.
      {"growing at the start", 2, true,
       "every_op.mgt line 5: plant 2 (ALFA) cannot be used: its growth curves could not be "
       "fitted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempBasinDir dir;
    copy_mgt_fixture("every_op.mgt");
    if (c.starts_growing) {
      edit_line("every_op.mgt", 4, "               1    | plant growing");
      edit_line("every_op.mgt", 5, "               2    | plant number");
    }
    // The entry flagged as the database reader flags it, without its log (the database test
    // checks the stop's reason from the database's lines); the file's other plant stays usable.
    auto s = schedule_state();
    s->crop_name(1) = "CORN";
    s->crop_name(2) = "ALFA";
    s->crop_entry_status(c.failed_plant) = kCropCurvesFailed;
    s->allocate_cal_perturbation(*s);
    testing::open_input_std(*s);
    EXPECT_EQ(fatal_message([&] { read_mgt_file(*s, "every_op.mgt", 2); }), c.says);
  }
}

}  // namespace
}  // namespace vorn
