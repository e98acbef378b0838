// Input files named on a line of another file: only regular files are read, and every
// message about such a file says on which line it was named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "input/readers.hpp"
#include "input/sizing.hpp"
#include "tests/input/subhru_support.hpp"
#include "tests/support/basin_fixture.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::TempBasinDir;
using namespace testing::subhru;

// The names that are not regular files, made in the current directory.
void make_special_files() {
  fs::create_directory("adir");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
}

// Reads first.sub of the current directory as subbasin 1, as the configuration reader does.
std::unique_ptr<ModelState> read_first_sub() {
  auto s = subhru_state();
  open_input_std(*s);
  s->units.open_read(101, "first.sub");
  s->sim_day = 1;
  readsub(*s);
  return s;
}

struct SpecialCase {
  int line;             // the line of the naming file that is replaced
  std::string text;     // its new text
  std::string message;  // the stop
};

// The subbasin reader opens the files of its own lines and of its HRU lines.
TEST(NamedFiles, TheSubbasinReaderReadsOnlyRegularFiles) {
  const std::string tail = ", not a regular file; only regular files are read";
  const SpecialCase cases[] = {
      {62, "crop.hru     fallow.mgt   adir         loam.chm     crop.gw",
       "first.sub line 62, columns 27-39: the input file \"adir\" is a directory" + tail},
      {62, "crop.hru     fallow.mgt   loam.sol     pipe         crop.gw",
       "first.sub line 62, columns 40-52: the input file \"pipe\" is a FIFO" + tail},
      {62, "crop.hru     fallow.mgt   loam.sol     loam.chm     /dev/zero",
       "first.sub line 62, columns 53-65: the input file \"/dev/zero\" is a character device" +
           tail},
      {62, "/DEV/ZERO    fallow.mgt   loam.sol     loam.chm     crop.gw",
       "first.sub line 62, columns 1-13: the input file \"/dev/zero\" is a character device" +
           tail},
      {12, "pipe", "first.sub line 12, columns 1-13: the input file \"pipe\" is a FIFO" + tail},
      {31, "adir",
       "first.sub line 31, columns 1-13: the input file \"adir\" is a directory" + tail},
  };
  for (const SpecialCase& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
    TempBasinDir dir;
    copy_subhru_fixtures();
    make_special_files();
    edit_line("first.sub", c.line, c.text);
    EXPECT_EQ(fatal_message([] { read_first_sub(); }), c.message);
  }
}

// A link to a regular file is read as the file.
TEST(NamedFiles, ALinkToARegularFileIsRead) {
  TempBasinDir dir;
  copy_subhru_fixtures();
  fs::create_symlink("loam.sol", "linked.sol");
  edit_line("first.sub", 62, "crop.hru     fallow.mgt   linked.sol   loam.chm     crop.gw");
  const auto s = read_first_sub();
  // HRU 2 (line 62) reads the soil of the pothole HRU 1 (line 56, loam.sol) through the link.
  ASSERT_EQ(s->hru_layer_count(2), s->hru_layer_count(1));
  EXPECT_FLOAT_EQ(s->sol_depth(s->hru_layer_count(2), 2), 1520.0f);
}

// A bad value in a file named on a subbasin line: the message says where it was named.
TEST(NamedFiles, AMessageAboutANamedFileSaysWhereItWasNamed) {
  TempBasinDir dir;
  copy_subhru_fixtures();
  edit_line("loam.sol", 9,
            " Bulk Density Moist [g/cc]:        abc         1.45        1.50        1.50");
  // loam.sol is first named on line 56, by the pothole HRU.
  EXPECT_EQ(fatal_message([] { read_first_sub(); }).substr(0, 68),
            "loam.sol line 9, columns 28-39, named on first.sub line 56: expected");
}

// The sizing pass opens the same files first, and stops alike. Its naming files were named
// in turn (the subbasin file on a line of basin.fig), which the stop says too.
class SizingPassNames : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string crop;
    for (int n : {1, 2}) crop += std::to_string(n) + " CORN 1\n2\n3\n4\n5\n";
    dir_.write("crop.dat", crop);
    dir_.write("urban.dat", "  1 URHD\n second line\n");
    dir_.write("fert.dat", "   1 Elemental N\n");
    dir_.write("pest.dat", "  1 pesticide\n");
    dir_.write("till.dat", "   1 plow\n");
    dir_.write("file.cio", cio_text(testing::CioSpec{}));
    dir_.write("a.sol", testing::sol_text({"300.00", "1000.00"}));
    dir_.write("a.mgt", testing::mgt_text("1", {testing::op_line(1, 0), testing::op_line(0)}));
    dir_.write("a.chm", testing::chm_text({}));
    make_special_files();
  }
  void size(const std::string& sub_name, const testing::HruFiles& hru) {
    dir_.write("s1.sub", testing::sub_text("1", {}, {hru}));
    dir_.write("basin.fig", testing::command_line("subbasin", 1, 1, 1) +
                                testing::name_line(sub_name) +
                                testing::command_line("finish", 0, 0));
    ModelState s;
    getallo(s);
  }
  TempBasinDir dir_;
};

TEST_F(SizingPassNames, OnlyRegularFilesAreCounted) {
  const std::string tail = ", not a regular file; only regular files are read";
  struct Case {
    std::string sub;
    testing::HruFiles hru;
    std::string message;
  };
  const Case cases[] = {
      {"adir",
       {"a.hru", "a.mgt", "a.sol", "a.chm", "a.gw"},
       "basin.fig line 2, columns 11-23, named on file.cio line 7: the input file \"adir\" is a "
       "directory" +
           tail},
      {"s1.sub",
       {"a.hru", "a.mgt", "pipe", "a.chm", "a.gw"},
       "s1.sub line 62, columns 27-39, named on basin.fig line 2: the input file \"pipe\" is a "
       "FIFO" +
           tail},
      {"s1.sub",
       {"a.hru", "/dev/zero", "a.sol", "a.chm", "a.gw"},
       "s1.sub line 62, columns 14-26, named on basin.fig line 2: the input file \"/dev/zero\" is "
       "a character device" +
           tail},
      {"s1.sub",
       {"a.hru", "a.mgt", "a.sol", "adir", "a.gw"},
       "s1.sub line 62, columns 40-52, named on basin.fig line 2: the input file \"adir\" is a "
       "directory" +
           tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(fatal_message([&] { size(c.sub, c.hru); }), c.message);
  }
}

TEST_F(SizingPassNames, ABadDepthNamesTheSoilFileAndWhereItWasNamed) {
  dir_.write("a.sol", testing::sol_text({"300.00", "x1000"}));
  EXPECT_EQ(fatal_message([&] {
              size("s1.sub", {"a.hru", "a.mgt", "a.sol", "a.chm", "a.gw"});
            }),
            "a.sol line 8, columns 40-51, named on s1.sub line 62: expected a layer depth in mm "
            "(F12.2), found \"       x1000\"");
}

}  // namespace
}  // namespace vorn
