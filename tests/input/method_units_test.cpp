// The units of the methods' files: files a driver has open together never share a unit, and
// ending a stretch closes the units its driver closes there and leaves the others open.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "input/method_files.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;

std::string group_name(FileGroup g) { return std::to_string(static_cast<int>(g)); }

// Two files a stretch has open at once on one unit: the second opened would close the first,
// and what was written to the first would go on in the second.
TEST(MethodUnits, FilesOpenTogetherHaveUnitsOfTheirOwn) {
  std::map<std::pair<FileGroup, UnitId>, std::string> holder;
  std::set<std::pair<FileGroup, std::string>> names;
  for (const MethodUnit& row : method_units()) {
    const std::string where = std::string(row.name) + " of stretch " + group_name(row.group);
    EXPECT_TRUE(names.insert({row.group, std::string(row.name)}).second) << "twice: " << where;
    const auto [it, first] = holder.insert({{row.group, row.unit}, std::string(row.name)});
    if (!first)
      EXPECT_TRUE(row.follows) << where << " shares unit " << row.unit << " with " << it->second
                               << " while both are open";
    else
      EXPECT_FALSE(row.follows) << where << " follows no file on unit " << row.unit;
  }
}

// A file a method reads or writes is in the methods' file table, so that its inputs are
// checked and a save command cannot take its name. The routines no method starts keep their
// files out of it.
TEST(MethodUnits, MethodFilesAreKnownToTheFileTable) {
  const std::set<FileGroup> no_method = {
      FileGroup::input_uncertainty, FileGroup::input_uncertainty_sets, FileGroup::rewriting_batch};
  for (const MethodUnit& row : method_units()) {
    if (no_method.count(row.group) > 0) continue;
    EXPECT_NE(method_file(row.name), nullptr)
        << row.name << " of stretch " << group_name(row.group);
  }
}

// Units each stretch's end closes, as the drivers listed them by number; everything else
// the stretch had open stays open (objf.out of method 4, test.out of ParaSol, the bias
// records of Sunglasses, batchpar.out of the input-uncertainty runs, the method controls).
struct Closing {
  FileGroup group;
  std::set<UnitId> closed;
};

const std::vector<Closing> kClosings = {
    {FileGroup::sensitivity,
     {18009, 18011, 18012, 18013, 18014, 18015, 18016, 18017, 18018, 18019}},
    {FileGroup::search,
     {18011, 18012, 18013, 18014, 18016, 18017, 18018, 18019, 18020, 19012, 19013, 19014}},
    {FileGroup::good_set_reruns, {18010, 18011, 18012, 18013, 18014, 18015}},
    {FileGroup::batch_reruns, {18118, 18119}},
    {FileGroup::best_file_reruns, {18010, 18011, 18014, 18015, 18016, 18017}},
    {FileGroup::batch, {18010, 18011, 18012, 18013, 18014, 18015, 18016, 18017}},
    {FileGroup::analysis_rerun,
     {18010, 18011, 18012, 18013, 18014, 18016, 18017, 18018, 18019, 18020, 19012, 19013, 19014}},
    {FileGroup::sunglasses,
     {18011, 18012, 18013, 18014, 18016, 18017, 18018, 18019, 18020, 19012, 19013, 19014, 19022,
      19023}},
    {FileGroup::scoring, {}},
    {FileGroup::input_uncertainty, {18011, 18012, 18014, 18016, 18017, 18118, 18119}},
    {FileGroup::input_uncertainty_sets, {18010, 18014, 18015}},
    {FileGroup::rewriting_batch, {18010, 18011, 18012, 18013, 18014, 18015, 18016, 18017, 18018}},
};

TEST(MethodUnits, EndingAStretchClosesWhatItsDriverCloses) {
  for (const Closing& c : kClosings) {
    SCOPED_TRACE("stretch " + group_name(c.group));
    TempBasinDir dir;
    auto s = std::make_unique<ModelState>();
    // Every file of the stretch open (the last on each unit), and a unit of no stretch.
    std::set<UnitId> opened = {17000};
    s->units.open_write(17000, "other.out");
    for (const MethodUnit& row : method_units()) {
      if (row.group != c.group) continue;
      open_method_write(*s, c.group, row.name);
      opened.insert(row.unit);
    }
    close_method_files(*s, c.group);
    for (UnitId unit : opened)
      EXPECT_EQ(s->units.is_open(unit), c.closed.count(unit) == 0) << "unit " << unit;
    for (UnitId unit : c.closed) EXPECT_TRUE(opened.count(unit) > 0) << "unit " << unit;
    s->units.close_all();
  }
}

TEST(MethodUnits, DriversFindTheirFilesUnits) {
  // One name on different units in different stretches.
  EXPECT_EQ(method_unit(FileGroup::batch, "goodpar.out"), 18015);
  EXPECT_EQ(method_unit(FileGroup::search, "goodpar.out"), 19013);
  EXPECT_EQ(method_unit(FileGroup::best_file_reruns, "bestpar.out"), 18015);
  EXPECT_EQ(method_unit(FileGroup::search, "bestpar.out"), 18020);
  EXPECT_EQ(method_unit(FileGroup::good_set_reruns, "batchin.dat"), 18010);
  EXPECT_EQ(method_unit(FileGroup::search, "batchin.dat"), 18015);
  // One unit for different files.
  EXPECT_EQ(method_unit(FileGroup::sunglasses, "SGgoodpar.out"),
            method_unit(FileGroup::sunglasses, "pargoodpar.out"));
}

}  // namespace
}  // namespace vorn
