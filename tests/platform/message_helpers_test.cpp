// The helpers every reader and set-up shares for its messages and checks: where a message
// starts, the text of a real, the range stop, single-precision arithmetic that stops the run
// instead of trapping, the pass over blank records, the reread of a record, and the opening
// of a file that another file names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "platform/fatal.hpp"
#include "platform/files.hpp"
#include "platform/read.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;

std::string fatal_message(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& e) {
    return e.what();
  }
  return "(no stop)";
}

TEST(MessageHelpers, WhereAMessageStarts) {
  const InputFile f("basin.fig", "", false);
  EXPECT_EQ(at_line(f, 12), "basin.fig line 12");
  EXPECT_EQ(at_line(f, 0), "basin.fig line 0");
  // Columns col to col + width - 1.
  EXPECT_EQ(at_columns(f, 4, 11, 13), "basin.fig line 4, columns 11-23");
  EXPECT_EQ(at_columns(f, 7, 5, 1), "basin.fig line 7, columns 5-5");
  // Line numbers past the range of an int are written out in full.
  EXPECT_EQ(at_line(f, 3000000000LL), "basin.fig line 3000000000");
}

// A place made for a check that may never report gives the same start as at_line or
// at_columns when a message asks for it, and a written place stands as it is.
TEST(MessageHelpers, APlaceGivesItsTextOnlyWhenAsked) {
  InputFile soil("h1.sol", "", false);
  soil.set_named_on(NamedOn{"s1.sub", 62, ""});
  EXPECT_EQ(Place::line(soil, 8).text(), "h1.sol line 8, named on s1.sub line 62");
  EXPECT_EQ(Place::columns(soil, 8, 28, 12).text(),
            "h1.sol line 8, columns 28-39, named on s1.sub line 62");
  EXPECT_EQ(Place("file.cio line 3").text(), "file.cio line 3");
  EXPECT_EQ(Place(std::string("basin.bsn line 9")).text(), "basin.bsn line 9");
  // The place reads its file when asked: a name set after it was made is in the text.
  InputFile later("h2.mgt", "", false);
  const Place at = Place::columns(later, 31, 20, 4);
  later.set_named_on(NamedOn{"s1.sub", 63, ""});
  EXPECT_EQ(at.text(), "h2.mgt line 31, columns 20-23, named on s1.sub line 63");
  // What a field holds belongs to the field, before where its file was named.
  EXPECT_EQ(Place::columns(later, 33, 25, 3).labelled("the manure").text(),
            "h2.mgt line 33, columns 25-27 (the manure), named on s1.sub line 63");
  EXPECT_EQ(Place::line(soil, 12).labelled("the pesticide number").text(),
            "h1.sol line 12 (the pesticide number), named on s1.sub line 62");
  // A place given as text keeps its label too.
  EXPECT_EQ(Place("cornsoy.mgt line 35").labelled("the manure").text(),
            "cornsoy.mgt line 35 (the manure)");
}

// A NUL byte read into a name would end the printed line there: the stop shows it as \0.
TEST(MessageHelpers, StopShowsANulByteEscaped) {
  const std::string name("re\0s.res", 8);
  EXPECT_EQ(fatal_message([&] { fatal("basin.fig line 3: the reservoir file \"" + name + "\""); }),
            "basin.fig line 3: the reservoir file \"re\\0s.res\"");
  EXPECT_EQ(escape_nul(std::string_view("a\0\0b", 4)), "a\\0\\0b");
  EXPECT_EQ(escape_nul("plain"), "plain");
}

// A file whose name stood on a line of another file says where, in every message about it.
TEST(MessageHelpers, AFileNamedOnAnotherFilesLineSaysWhere) {
  InputFile soil("h1.sol", "", false);
  soil.set_named_on(NamedOn{"s1.sub", 62, ""});
  EXPECT_EQ(at_line(soil, 8), "h1.sol line 8, named on s1.sub line 62");
  EXPECT_EQ(at_columns(soil, 8, 28, 12), "h1.sol line 8, columns 28-39, named on s1.sub line 62");
  EXPECT_EQ(file_label(soil), "h1.sol, named on s1.sub line 62");
  EXPECT_EQ(read_error_message(soil, 3, "a number for the bulk density", "x"),
            "h1.sol line 3, named on s1.sub line 62: expected a number for the bulk density, "
            "found \"x\"");
  EXPECT_EQ(end_of_file_message(soil, "the soil name"),
            "h1.sol line 1, named on s1.sub line 62: expected the soil name, found the end of "
            "the file");
  InputFile gone("h2.sol", "", true, "No such file or directory");
  gone.set_named_on(NamedOn{"s1.sub", 63, ""});
  EXPECT_EQ(end_of_file_message(gone, "the soil name"),
            "h2.sol, named on s1.sub line 63: cannot open file (No such file or directory)");
  // A file of fixed name has no origin.
  const InputFile cio("file.cio", "", false);
  EXPECT_EQ(file_label(cio), "file.cio");

  // The origin of a name read from a line, with its columns when it has them.
  const InputFile sub("s1.sub", "", false);
  const NamedOn fixed = named_on(sub, 62, 27, 13);
  EXPECT_EQ(fixed.file, "s1.sub");
  EXPECT_EQ(fixed.line, 62);
  EXPECT_EQ(fixed.where, "s1.sub line 62, columns 27-39");
  EXPECT_EQ(named_on(soil, 9).where, "h1.sol line 9, named on s1.sub line 62");
}

TEST(MessageHelpers, RealTextIsTheShortestTextOfTheSameReal) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.95f, "0.95"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {100.0f, "100"},
      {0.0f, "0"},
      {1e-7f, "1e-07"},
      {1e10f, "1e+10"},
      {FLT_MAX, "3.4028235e+38"},
      {std::numeric_limits<float>::infinity(), "inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(real_text(c.value), c.text) << c.text;
}

TEST(MessageHelpers, OutsideRangeNamesTheNumberItsRangeAndTheBound) {
  EXPECT_EQ(fatal_message([] {
              fatal_outside_range("res1.res", "reservoir number", 5, 3,
                                  "the reservoirs the run was sized for");
            }),
            "res1.res: reservoir number 5 is outside 1 to 3, the reservoirs the run was sized "
            "for");
}

// The message of the forms that make it only on a stop; counts how often it was made.
struct SumMessage {
  int* made;
  std::string operator()() const {
    ++*made;
    return "the sum";
  }
};

struct ArithmeticCase {
  const char* name;
  float (*op)(float, float, const std::string&);
  float (*lazy_op)(float, float, const SumMessage&);
  float a, b;
  float result;         // when accepted
  const char* refusal;  // the end of the message when refused, else nullptr
};

TEST(CheckedArithmetic, ComputesInSinglePrecisionOrStopsWithoutATrap) {
  constexpr const char* kBeyond = "the sum is beyond the range of single precision";
  constexpr auto mul = checked_mul<SumMessage>;
  constexpr auto add = checked_add<SumMessage>;
  constexpr auto div = checked_div<SumMessage>;
  const ArithmeticCase cases[] = {
      {"3 x 4", checked_mul, mul, 3.0f, 4.0f, 12.0f, nullptr},
      {"0.5 x 0.5", checked_mul, mul, 0.5f, 0.5f, 0.25f, nullptr},
      {"the largest real x 1", checked_mul, mul, FLT_MAX, 1.0f, FLT_MAX, nullptr},
      {"the largest real x 2", checked_mul, mul, FLT_MAX, 2.0f, 0.0f, kBeyond},
      {"-1e20 x 1e20", checked_mul, mul, -1e20f, 1e20f, 0.0f, kBeyond},
      {"1.5 + 2.25", checked_add, add, 1.5f, 2.25f, 3.75f, nullptr},
      {"the largest real + itself", checked_add, add, FLT_MAX, FLT_MAX, 0.0f, kBeyond},
      {"the largest real - itself", checked_add, add, FLT_MAX, -FLT_MAX, 0.0f, nullptr},
      {"7 / 2", checked_div, div, 7.0f, 2.0f, 3.5f, nullptr},
      {"the largest real / 0.5", checked_div, div, FLT_MAX, 0.5f, 0.0f, kBeyond},
      {"1 / 0", checked_div, div, 1.0f, 0.0f, 0.0f, "the sum divides by 0"},
      {"0 / 0", checked_div, div, 0.0f, 0.0f, 0.0f, "the sum divides by 0"},
  };
  for (const auto& c : cases) {
    for (const bool lazy : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (lazy ? ", message made on a stop" : ""));
      testing::TrappedFlags flags;
      float result = 0.0f;
      int made = 0;
      const std::string message = fatal_message([&] {
        result = lazy ? c.lazy_op(c.a, c.b, SumMessage{&made}) : c.op(c.a, c.b, "the sum");
      });
      if (c.refusal == nullptr) {
        EXPECT_EQ(message, "(no stop)");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(made, 0);
      } else {
        EXPECT_EQ(message, c.refusal);
      }
      EXPECT_STREQ(testing::TrappedFlags::raised(), "");
    }
  }
}

TEST(ReadHelpers, SkipBlankRecordsStopsBeforeTheFirstRecordWithText) {
  InputFile f("a.txt", "\n  \t\n 12 \n\n  \n", false);
  ASSERT_TRUE(skip_blank_records(f));
  std::string_view rec;
  ASSERT_TRUE(f.next(rec));
  EXPECT_EQ(rec, " 12 ");
  EXPECT_EQ(f.line_number(), 3);
  // Only blank records are left.
  EXPECT_FALSE(skip_blank_records(f));
  EXPECT_FALSE(f.next(rec));
}

TEST(ReadHelpers, RereadGivesTheRecordLastReadAndStaysAfterIt) {
  InputFile f("a.txt", "first\nsecond\nthird\n", false);
  std::string_view rec;
  ASSERT_TRUE(f.next(rec));
  ASSERT_TRUE(f.next(rec));
  EXPECT_EQ(f.reread(), "second");
  EXPECT_EQ(f.line_number(), 2);
  ASSERT_TRUE(f.next(rec));
  EXPECT_EQ(rec, "third");
}

// Each test of the opener runs in a fresh temporary directory, its working directory.
class OpenNamedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_cwd_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "vorn_named_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    std::ofstream("ponds.pnd") << "line 1\nline 2\n";
  }
  void TearDown() override {
    fs::current_path(saved_cwd_);
    fs::remove_all(dir_);
  }
  fs::path saved_cwd_;
  fs::path dir_;
  const InputFile naming_{"s1.sub", "", false};
};

TEST_F(OpenNamedFileTest, OpensTheLoweredNameFromItsStart) {
  FileUnits units;
  InputFile& first = open_named_file(units, 4, FixedText<13>("PONDS.PND"), naming_, 31, 1,
                                     "pond and wetland file");
  std::string_view rec;
  ASSERT_TRUE(first.next(rec));
  // Opened again, the same file is read from its first line.
  InputFile& again = open_named_file(units, 4, FixedText<13>("ponds.pnd"), naming_, 31, 1,
                                     "pond and wetland file");
  ASSERT_TRUE(again.next(rec));
  EXPECT_EQ(rec, "line 1");
  EXPECT_EQ(again.name(), "ponds.pnd");
}

TEST_F(OpenNamedFileTest, StopsAtABlankOrMissingNameNamingTheLineAndColumns) {
  FileUnits units;
  EXPECT_EQ(fatal_message([&] {
              open_named_file(units, 4, FixedText<13>(""), naming_, 31, 14, "water-use file");
            }),
            "s1.sub line 31, columns 14-26: expected the name of the water-use file, found "
            "blanks");
  EXPECT_EQ(fatal_message([&] {
              open_named_file(units, 4, FixedText<13>("nowhere.wus"), naming_, 33, 1,
                              "water-use file");
            }),
            "s1.sub line 33, columns 1-13: the water-use file \"nowhere.wus\" does not exist (No "
            "such file or directory)");
}

TEST_F(OpenNamedFileTest, TheOpenedFileRemembersWhereItWasNamed) {
  FileUnits units;
  InputFile& f = open_named_file(units, 4, FixedText<13>("ponds.pnd"), naming_, 31, 1,
                                 "pond and wetland file");
  EXPECT_EQ(at_line(f, 2), "ponds.pnd line 2, named on s1.sub line 31");
  fs::create_directory("adir.pnd");
  EXPECT_EQ(fatal_message([&] {
              open_named_file(units, 4, FixedText<13>("adir.pnd"), naming_, 32, 1,
                              "pond and wetland file");
            }),
            "s1.sub line 32, columns 1-13: the input file \"adir.pnd\" is a directory, not a "
            "regular file; only regular files are read");
}

TEST_F(OpenNamedFileTest, ABlankNameMayMeanNoFile) {
  FileUnits units;
  InputFile& f =
      open_named_file(units, 4, FixedText<13>(""), naming_, 31, 1, "pond and wetland file", true);
  EXPECT_TRUE(units.is_open_for_read(4));
  std::string_view rec;
  EXPECT_FALSE(f.next(rec));
}

}  // namespace
}  // namespace vorn
