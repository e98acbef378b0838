#include "platform/files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fatal.hpp"
#include "platform/read.hpp"
#include "tests/support/fatal_message.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh temporary directory, its working directory, because units
// written without a name land in "fort.N" there.
class FileUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_cwd_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "vorn_files_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    saved_umask_ = umask(022);
  }
  void TearDown() override {
    umask(saved_umask_);
    fs::current_path(saved_cwd_);
    fs::remove_all(dir_);
  }

  static std::string contents(const std::string& name) {
    std::string text;
    EXPECT_TRUE(read_whole_file(name, text)) << name;
    return text;
  }
  static void make_file(const std::string& name, const std::string& text) {
    FileUnits units;
    units.open_write(1, name).write(text);
  }

  fs::path saved_cwd_;
  fs::path dir_;
  mode_t saved_umask_ = 0;
};

using testing::fatal_message;

TEST_F(FileUnitsTest, OutputIsBufferedUntilFlushed) {
  umask(002);  // a group that shares the run directory may write the outputs too
  FileUnits units;
  OutputFile& out = units.open_write(21, "output.std   ");
  EXPECT_EQ(out.name(), "output.std");
  out.write_line("first");
  out.write("se");
  out.write("cond");
  out.write_line("");
  EXPECT_EQ(contents("output.std"), "");  // nothing written per line
  out.flush();
  EXPECT_EQ(contents("output.std"), "first\nsecond\n");
  out.write_line("third");
  units.close(21);
  EXPECT_EQ(contents("output.std"), "first\nsecond\nthird\n");
  EXPECT_FALSE(units.is_open(21));
  struct stat st {};
  ASSERT_EQ(stat("output.std", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
}

TEST_F(FileUnitsTest, OutputLargerThanTheBufferArrivesWhole) {
  std::string expected;
  {
    FileUnits units;
    OutputFile& out = units.open_write(30, "big.out");
    for (int i = 0; i < 20000; ++i) {
      std::string line = "line " + std::to_string(i);
      out.write_line(line);
      expected += line + "\n";
    }
    std::string block(100000, 'x');  // larger than the whole buffer
    out.write(block);
    out.write_line(block);
    expected += block + block + "\n";
  }  // the table's destructor closes the unit
  EXPECT_EQ(contents("big.out"), expected);
}

TEST_F(FileUnitsTest, UnitWrittenWithoutOpenGoesToFortN) {
  FileUnits units;
  units.out(37).write_line("x");
  EXPECT_TRUE(units.is_open(37));
  EXPECT_EQ(units.out(37).name(), "fort.37");
  units.close_all();
  EXPECT_EQ(contents("fort.37"), "x\n");
}

TEST_F(FileUnitsTest, RewindOfAWrittenFile) {
  struct Case {
    bool flush_first;  // the old lines are on disk, not only in the buffer
    bool write_after;
    const char* expected;
  };
  const Case cases[] = {
      {true, true, "new\n"},
      {false, true, "new\n"},
      {true, false, "a\nb\nc\n"},
      {false, false, "a\nb\nc\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.flush_first << c.write_after);
    FileUnits units;
    OutputFile& out = units.open_write(40, "rch.out");
    out.write_line("a");
    out.write_line("b");
    out.write_line("c");
    if (c.flush_first) out.flush();
    units.rewind(40);
    if (c.write_after) out.write_line("new");
    units.close(40);
    EXPECT_EQ(contents("rch.out"), c.expected);
  }
}

TEST_F(FileUnitsTest, RewindThenWriteTwiceKeepsOnlyTheLastPass) {
  FileUnits units;
  OutputFile& out = units.open_write(40, "sub.out");
  for (const char* pass : {"first pass, longer\n", "second\n", "third pass\n"}) {
    units.rewind(40);
    out.write(pass);
  }
  units.close_all();
  EXPECT_EQ(contents("sub.out"), "third pass\n");
}

TEST_F(FileUnitsTest, ReopeningTheSameInputKeepsItsPosition) {
  make_file("file.cio", "1\n2\n3\n");
  FileUnits units;
  InputFile& first = units.open_read(5, "file.cio");
  std::int32_t v = 0;
  read_value(first, v, "a value");
  EXPECT_EQ(v, 1);
  InputFile& again = units.open_read(5, "file.cio     ");
  EXPECT_EQ(&again, &first);
  read_value(units.in(5), v, "a value");
  EXPECT_EQ(v, 2);
}

TEST_F(FileUnitsTest, AnotherFileOnTheUnitReplacesIt) {
  make_file("a.dat", "1\n2\n");
  make_file("b.dat", "10\n20\n");
  FileUnits units;
  std::int32_t v = 0;
  read_value(units.open_read(5, "a.dat"), v, "a value");
  units.open_read(5, "b.dat");
  EXPECT_EQ(units.in(5).name(), "b.dat");
  read_value(units.in(5), v, "a value");
  EXPECT_EQ(v, 10);
  // Going back to the first file starts it over.
  read_value(units.open_read(5, "a.dat"), v, "a value");
  EXPECT_EQ(v, 1);
}

// A series written during a run is read back after it under the same unit, by the name the
// unit holds: the name must outlive the written file it belonged to.
TEST_F(FileUnitsTest, AWrittenFileIsReadBackUnderItsOwnName) {
  FileUnits units;
  units.open_write(8001, "autocal1.out").write("7\n");
  InputFile& f = units.open_read(8001, units.out(8001).name());
  EXPECT_EQ(f.name(), "autocal1.out");
  std::int32_t v = 0;
  read_value(f, v, "a value");
  EXPECT_EQ(v, 7);
}

TEST_F(FileUnitsTest, MissingInputIsNotCreated) {
  FileUnits units;
  InputFile& f = units.open_read(6, "basin.bsn  ");
  EXPECT_TRUE(f.missing());
  EXPECT_EQ(f.record_count(), 0u);
  EXPECT_TRUE(units.is_open_for_read(6));
  EXPECT_FALSE(fs::exists("basin.bsn"));
  std::int32_t v = 0;
  EXPECT_EQ(fatal_message([&] { read_value(units.in(6), v, "the basin area"); }),
            "basin.bsn: cannot open file (No such file or directory)");
  EXPECT_FALSE(fs::exists("basin.bsn"));

  // Once the file exists, opening it again reads it.
  make_file("basin.bsn", "42\n");
  read_value(units.open_read(6, "basin.bsn"), v, "the basin area");
  EXPECT_EQ(v, 42);
}

TEST_F(FileUnitsTest, UnitNotOpenForReadingStopsTheRun) {
  FileUnits units;
  EXPECT_EQ(fatal_message([&] { units.in(9); }), "unit 9 is not open for reading");
  EXPECT_EQ(fatal_message([&] { units.in(unit_of(static_cast<UnitKind>(3), 9)); }),
            "unit 9 of kind 3 is not open for reading");
  units.open_write(9, "out.txt");
  EXPECT_EQ(fatal_message([&] { units.in(9); }), "unit 9 is not open for reading");
  EXPECT_FALSE(fs::exists("fort.9"));  // a read never opens a file
}

TEST_F(FileUnitsTest, UnitOpenForReadingCannotBeWritten) {
  make_file("a.dat", "1\n");
  FileUnits units;
  units.open_read(5, "a.dat");
  EXPECT_NE(fatal_message([&] { units.out(5); }).find("unit 5"), std::string::npos);
  EXPECT_FALSE(fs::exists("fort.5"));
}

TEST_F(FileUnitsTest, OperationsOnUnopenedUnitsDoNothing) {
  FileUnits units;
  units.rewind(77);
  units.backspace(77);
  units.close(77);
  EXPECT_FALSE(units.is_open(77));
  EXPECT_TRUE(units.open_units().empty());
  EXPECT_TRUE(fs::is_empty(fs::current_path()));
}

TEST_F(FileUnitsTest, BackspaceGoesBackOneInputRecord) {
  make_file("a.dat", "1\n2\n3\n");
  FileUnits units;
  InputFile& f = units.open_read(5, "a.dat");
  std::int32_t v = 0;
  read_value(f, v, "a value");
  read_value(f, v, "a value");
  units.backspace(5);
  read_value(f, v, "a value");
  EXPECT_EQ(v, 2);
  units.rewind(5);
  read_value(f, v, "a value");
  EXPECT_EQ(v, 1);

  units.open_write(8, "out.txt");
  EXPECT_NE(fatal_message([&] { units.backspace(8); }).find("cannot backspace"), std::string::npos);
}

// An output written over last run's file: only the new lines remain, in the same file (its
// inode, so hard links see them, its mode, a symbolic link still pointing at it), and no
// descriptor is left open once the units are closed, also after a pass rewinds the file.
int open_descriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST_F(FileUnitsTest, RewritingLastRunsOutputKeepsTheFileAndOnlyTheNewLines) {
  make_file("output.rch", std::string(200000, 'x') + "\n");
  ASSERT_EQ(chmod("output.rch", 0640), 0);
  ASSERT_EQ(link("output.rch", "linked.rch"), 0);
  ASSERT_EQ(symlink("output.rch", "pointer.rch"), 0);
  struct stat before {};
  ASSERT_EQ(stat("output.rch", &before), 0);
  const int descriptors = open_descriptors();
  {
    FileUnits units;
    OutputFile& out = units.open_write(28, "output.rch");
    out.write_line("first pass");
    out.flush();
    units.rewind(28);
    out.write_line("new");
    units.close_all();
  }
  EXPECT_EQ(open_descriptors(), descriptors);
  EXPECT_EQ(contents("output.rch"), "new\n");
  EXPECT_EQ(contents("linked.rch"), "new\n");
  struct stat after {};
  ASSERT_EQ(stat("output.rch", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0640u);

  {
    FileUnits units;
    units.open_write(29, "pointer.rch").write_line("through the link");
  }
  EXPECT_EQ(open_descriptors(), descriptors);
  EXPECT_TRUE(fs::is_symlink("pointer.rch"));
  EXPECT_EQ(contents("output.rch"), "through the link\n");

  // A device is written as it is, without a second descriptor.
  {
    FileUnits units;
    units.open_write(30, "/dev/null").write_line("gone");
    units.rewind(30);
    units.open_write(30, "/dev/null").write_line("gone again");
  }
  EXPECT_EQ(open_descriptors(), descriptors);
}

TEST_F(FileUnitsTest, ReopeningAnOutputForWriting) {
  FileUnits units;
  OutputFile& out = units.open_write(8, "o.txt");
  out.write_line("a");
  EXPECT_EQ(&units.open_write(8, "o.txt "), &out);  // kept as it is
  out.write_line("b");
  units.open_write(8, "p.txt").write_line("c");  // closes o.txt
  EXPECT_EQ(contents("o.txt"), "a\nb\n");
  units.close_all();
  EXPECT_EQ(contents("p.txt"), "c\n");
}

TEST_F(FileUnitsTest, ReadingBackAFileTheUnitWrote) {
  FileUnits units;
  units.open_write(12, "scratch.txt").write_line("7");
  std::int32_t v = 0;
  read_value(units.open_read(12, "scratch.txt"), v, "a value");
  EXPECT_EQ(v, 7);
}

// While start-up keeps input images, a file shared by many HRUs is read from disk once; each
// open still reads from the start with its own position and its own origin, and a file
// written meanwhile is read as written. Once keeping ends, the disk is read again.
TEST_F(FileUnitsTest, KeptInputImagesServeRepeatedOpensAsTheFileStood) {
  make_file("soil.sol", "1\n2\n3\n");
  make_file("a.mgt", "10\n");
  FileUnits units;
  std::int32_t v = 0;
  {
    const KeptInputImages kept(units);
    // Every open of the same file reads from its first record, on its own unit.
    for (int hru = 1; hru <= 3; ++hru) {
      SCOPED_TRACE("open " + std::to_string(hru));
      InputFile& f = units.open_read(20 + hru, "soil.sol",
                                     NamedOn{"h" + std::to_string(hru) + ".hru", hru, ""});
      read_value(f, v, "a value");
      EXPECT_EQ(v, 1);
      EXPECT_EQ(f.line_number(), 1);
      EXPECT_EQ(f.named_on()->file, "h" + std::to_string(hru) + ".hru");
      units.close(20 + hru);
    }
    InputFile& twice_a = units.open_read(30, "soil.sol");
    InputFile& twice_b = units.open_read(31, "soil.sol");
    read_value(twice_a, v, "a value");
    read_value(twice_a, v, "a value");
    read_value(twice_b, v, "a value");
    EXPECT_EQ(v, 1);
    read_value(twice_a, v, "a value");
    EXPECT_EQ(v, 3);
    EXPECT_EQ(twice_a.record_count(), 3u);
    units.close(30);
    units.close(31);

    // A file the run writes is read back as written, however often it was read before.
    for (UnitId unit : {5, 6}) {
      read_value(units.open_read(unit, "a.mgt"), v, "a value");
      units.close(unit);
    }
    units.open_write(7, "a.mgt").write_line("20");
    units.close(7);
    read_value(units.open_read(5, "a.mgt"), v, "a value");
    EXPECT_EQ(v, 20);
    units.close(5);
  }
  // After start-up a changed file is read anew.
  make_file("soil.sol", "4\n");
  read_value(units.open_read(8, "soil.sol"), v, "a value");
  EXPECT_EQ(v, 4);
}

// Kept from the third open on (start-up's sizing pass and reading open every file once each):
// the first three opens read the disk, later ones the records as they stood at the third;
// a scope nested inside one that keeps from the second open keeps from the second.
TEST_F(FileUnitsTest, KeptInputImagesFromTheThirdOpen) {
  FileUnits units;
  std::int32_t v = 0;
  const auto read_soil = [&] {
    read_value(units.open_read(21, "soil.sol"), v, "a value");
    units.close(21);
    return v;
  };
  {
    const KeptInputImages kept(units, 3);
    for (int open = 1; open <= 5; ++open) {
      make_file("soil.sol", std::to_string(open) + "\n");
      EXPECT_EQ(read_soil(), open <= 3 ? open : 3) << "open " << open;
    }
  }
  {
    const KeptInputImages outer(units);
    const KeptInputImages inner(units, 3);
    for (int open = 1; open <= 3; ++open) {
      make_file("soil.sol", std::to_string(10 + open) + "\n");
      EXPECT_EQ(read_soil(), open <= 2 ? 10 + open : 12) << "nested open " << open;
    }
  }
}

// A file that one unit keeps writing (a scratch file rewritten and read back between the runs
// of a calibration) is never served from kept records: each read sees what was last written.
TEST_F(FileUnitsTest, KeptInputImagesNeverHideWhatAnOpenUnitWrites) {
  FileUnits units;
  const KeptInputImages kept(units);
  OutputFile& help = units.open_write(7, "help");
  std::int32_t v = 0;
  for (int value = 1; value <= 3; ++value) {
    SCOPED_TRACE("value " + std::to_string(value));
    help.rewind();
    help.write_line(std::to_string(value));
    help.flush();
    // Read twice on other units, as often as keeping needs to take the file.
    for (UnitId unit : {8, 9}) {
      read_value(units.open_read(unit, "help"), v, "a value");
      EXPECT_EQ(v, value);
      units.close(unit);
    }
  }
}

TEST_F(FileUnitsTest, OpenWriteFailureNamesTheFile) {
  FileUnits units;
  EXPECT_EQ(fatal_message([&] { units.open_write(4, "nodir/x.txt"); }),
            "nodir/x.txt: cannot create file (No such file or directory)");
  EXPECT_FALSE(units.is_open(4));
}

TEST_F(FileUnitsTest, CloseAllFlushesAndForgetsEveryUnit) {
  make_file("in.dat", "1\n");
  FileUnits units;
  const UnitId record_unit = unit_of(static_cast<UnitKind>(1), 5);
  units.open_write(30, "b.out").write_line("b");
  units.open_write(record_unit, "r.out").write_line("r");
  units.open_write(5, "a.out").write_line("a");
  units.open_read(2, "in.dat");
  EXPECT_EQ(units.open_units(), (std::vector<UnitId>{2, 5, 30, record_unit}));
  units.close_all();
  EXPECT_TRUE(units.open_units().empty());
  EXPECT_FALSE(units.is_open(5));
  EXPECT_EQ(contents("a.out"), "a\n");
  EXPECT_EQ(contents("b.out"), "b\n");
  EXPECT_EQ(contents("r.out"), "r\n");
}

TEST_F(FileUnitsTest, FlushAllWritesOutEveryBuffer) {
  FileUnits units;
  units.open_write(1, "one.out").write_line("1");
  units.open_write(2, "two.out").write_line("2");
  units.flush_all();
  EXPECT_EQ(contents("one.out"), "1\n");
  EXPECT_EQ(contents("two.out"), "2\n");
}

TEST_F(FileUnitsTest, FailedWriteStopsTheRunNamingTheFile) {
  int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  OutputFile out("full.out", fd);
  out.write_line("lost");
  EXPECT_EQ(fatal_message([&] { out.flush(); }),
            "full.out: cannot write file (No space left on device)");
}

TEST_F(FileUnitsTest, EmergencyFlushWritesBuffersOnce) {
  FileUnits units;
  OutputFile& out = units.open_write(3, "watch.out");
  out.write_line("a");
  units.open_write(4, "closed.out").write_line("x");
  units.close(4);
  emergency_flush_all();
  EXPECT_EQ(contents("watch.out"), "a\n");
  out.write_line("b");
  units.close_all();
  EXPECT_EQ(contents("watch.out"), "a\nb\n");
  EXPECT_EQ(contents("closed.out"), "x\n");
}

// Only regular files are read: a directory, a device that never ends or a FIFO that waits
// for a writer stops the run at once, naming the line that named it when there is one.
TEST_F(FileUnitsTest, OnlyRegularFilesAreRead) {
  make_file("real.sol", "depth\n");
  ASSERT_EQ(mkfifo("pipe.sol", 0600), 0);
  fs::create_directory("adir");
  fs::create_symlink("real.sol", "link.sol");
  struct Case {
    const char* name;
    const char* kind;  // empty: read as a file
  };
  const Case cases[] = {
      {"adir", "a directory"}, {"pipe.sol", "a FIFO"}, {"/dev/zero", "a character device"},
      {"link.sol", ""},        {"real.sol", ""},
  };
  const NamedOn origin{"s1.sub", 62, "s1.sub line 62, columns 27-39"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileUnits units;
    if (*c.kind == '\0') {
      InputFile& f = units.open_read(3, c.name, origin);
      EXPECT_FALSE(f.missing());
      EXPECT_EQ(f.record_count(), 1u);
      ASSERT_TRUE(f.named_on().has_value());
      EXPECT_EQ(f.named_on()->file, "s1.sub");
      EXPECT_EQ(f.named_on()->line, 62);
      continue;
    }
    const std::string tail = std::string(": the input file \"") + c.name + "\" is " + c.kind +
                             ", not a regular file; only regular files are read";
    EXPECT_EQ(fatal_message([&] { units.open_read(3, c.name, origin); }),
              "s1.sub line 62, columns 27-39" + tail);
    // Without the columns, the naming line; without an origin, the file itself.
    EXPECT_EQ(fatal_message([&] {
                units.open_read(3, c.name, NamedOn{"res.res", 24, ""});
              }),
              "res.res line 24" + tail);
    EXPECT_EQ(fatal_message([&] { units.open_read(3, c.name); }), c.name + tail);
    EXPECT_FALSE(units.is_open(3));
    EXPECT_EQ(not_regular_kind(c.name), c.kind);
    std::string text = "kept";
    EXPECT_FALSE(read_whole_file(c.name, text));
    EXPECT_EQ(text, "kept");
  }
  EXPECT_EQ(not_regular_kind("no-such-file"), "");
}

// Held output files: nothing on disk changes until the release, which creates or empties each
// file and writes what it kept; what follows the release goes to disk as ever.
TEST_F(FileUnitsTest, HeldOutputsReachTheDiskOnlyAtTheirRelease) {
  make_file("old.out", "earlier run\n");
  FileUnits units;
  units.hold_outputs();
  units.open_write(1, "old.out").write_line("new");
  units.open_write(2, "fresh.out").write_line("first");
  units.out(3).write_line("unnamed");  // fort.3
  // Past one buffer's worth: 70,000 characters, then a line end.
  const std::string long_line(70000, 'x');
  units.open_write(4, "long.out").write_line(long_line);
  units.flush_all();
  EXPECT_EQ(contents("old.out"), "earlier run\n");
  EXPECT_FALSE(fs::exists("fresh.out"));
  EXPECT_FALSE(fs::exists("fort.3"));
  EXPECT_FALSE(fs::exists("long.out"));
  EXPECT_TRUE(units.holding());
  units.release_outputs();
  units.flush_all();
  EXPECT_FALSE(units.holding());
  EXPECT_EQ(contents("old.out"), "new\n");
  EXPECT_EQ(contents("fresh.out"), "first\n");
  EXPECT_EQ(contents("fort.3"), "unnamed\n");
  EXPECT_EQ(contents("long.out"), long_line + "\n");
  // The released files go on where they stand; new files are ordinary ones.
  units.out(2).write_line("second");
  units.open_write(5, "after.out").write_line("a");
  units.flush_all();
  EXPECT_EQ(contents("fresh.out"), "first\nsecond\n");
  EXPECT_EQ(contents("after.out"), "a\n");
}

// A stop while files are held, with the emergency flush of a trap and the closing of every
// unit that follows it, leaves every file on disk as it was.
TEST_F(FileUnitsTest, AStopWhileHoldingLeavesEveryFileAsItWas) {
  make_file("report.out", "finished search\n");
  make_file("open_before.out", "");
  {
    FileUnits units;
    OutputFile& before = units.open_write(9, "open_before.out");
    before.write_line("written before the hold");
    units.hold_outputs();
    units.open_write(1, "report.out").write_line("echo of the new controls");
    units.open_write(2, "new.out").write_line("x");
    units.close(2);
    emergency_flush_all();
    EXPECT_EQ(contents("report.out"), "finished search\n");
    EXPECT_EQ(contents("open_before.out"), "written before the hold\n");
    units.close_all();
  }
  EXPECT_EQ(contents("report.out"), "finished search\n");
  EXPECT_FALSE(fs::exists("new.out"));
  {
    FileUnits units;  // destroyed while holding
    units.hold_outputs();
    units.open_write(1, "report.out").write_line("lost");
  }
  EXPECT_EQ(contents("report.out"), "finished search\n");
}

// A held file closed keeps its text for the release and for a later reading; a discarded one
// never reaches the disk. Rewinding acts as on a file on disk.
TEST_F(FileUnitsTest, HeldFilesClosedReadBackRewoundAndDiscarded) {
  make_file("scratch", "old scratch\n");
  make_file("report.out", "old report\n");
  FileUnits units;
  units.hold_outputs();
  units.open_write(1, "scratch").write_line("1.0");
  units.close(1);
  // Read back as it would be written, while the disk keeps the old text.
  std::string_view rec;
  InputFile& in = units.open_read(2, "scratch");
  ASSERT_TRUE(in.next(rec));
  EXPECT_EQ(rec, "1.0");
  EXPECT_FALSE(in.next(rec));
  EXPECT_EQ(contents("scratch"), "old scratch\n");
  // Written, then read on the same unit.
  units.open_write(3, "same_unit").write_line("2.0");
  ASSERT_TRUE(units.open_read(3, "same_unit").next(rec));
  EXPECT_EQ(rec, "2.0");

  OutputFile& rewound = units.open_write(4, "rewound.out");
  rewound.write_line("first pass");
  rewound.rewind();
  rewound.write_line("second");
  OutputFile& kept = units.open_write(5, "kept.out");
  kept.write_line("kept");
  kept.rewind();  // not written since: as it was
  OutputFile& emptied = units.open_write(6, "emptied.out");
  emptied.write_line("gone");
  emptied.rewind();
  emptied.end_rewritten();

  units.open_write(7, "report.out").write_line("echo");
  units.discard(7);
  EXPECT_FALSE(units.is_open(7));
  units.open_write(8, "never.out").write_line("x");
  units.discard(8);

  units.release_outputs();
  units.flush_all();
  EXPECT_EQ(contents("scratch"), "1.0\n");
  EXPECT_EQ(contents("same_unit"), "2.0\n");
  EXPECT_EQ(contents("rewound.out"), "second\n");
  EXPECT_EQ(contents("kept.out"), "kept\n");
  EXPECT_EQ(contents("emptied.out"), "");
  EXPECT_EQ(contents("report.out"), "old report\n");
  EXPECT_FALSE(fs::exists("never.out"));
  // A file rewound and not written since starts again at its next write.
  kept.write_line("anew");
  units.close(5);
  EXPECT_EQ(contents("kept.out"), "anew\n");
}

// What the release could not create is refused when the file is opened, before anything is
// written.
TEST_F(FileUnitsTest, AHeldFileThatCannotBeCreatedStopsAtItsOpen) {
  fs::create_directory("adir");
  FileUnits units;
  units.hold_outputs();
  EXPECT_EQ(fatal_message([&] { units.open_write(1, "adir"); }),
            "adir: cannot create file (it is a directory)");
  EXPECT_FALSE(units.is_open(1));
}

TEST(ReadWholeFileTest, MissingFileIsFalse) {
  std::string text = "kept";
  EXPECT_FALSE(read_whole_file("/nonexistent/vorn/file", text));
  EXPECT_EQ(text, "kept");
}

}  // namespace
}  // namespace vorn
