/*
 * Checks the reading of numbers and texts from input files, using files whose contents are given
 * as strings, so nothing here touches the disk. The tests follow the layers of a read: a file is
 * split into records, a list read takes items across records while a fixed record cuts them from
 * columns, and the conversions turn an item into an integer or a real. Reads that require a value
 * stop with a message naming the file and line, while the status and try forms return their
 * outcome and leave the target as it was on failure. The file position is the shared state: a read
 * moves it on even when it is refused, so the order of calls within a test matters.
 */
#include "platform/read.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fatal.hpp"
#include "tests/support/fatal_message.hpp"

namespace vorn {
namespace {

// Put into an integer target before a read, so that a target left alone can be told from one set
// to 0. No expected integer in the tables below is -99.
constexpr std::int32_t kUnset = -99;

// The name given here is the one the expected messages begin with. The false says the file was not
// missing; the test of a missing file builds its own with true and a reason.
InputFile text_file(std::string contents) {
  return InputFile("basin.bsn", std::move(contents), false);
}

// The record a following read starts at, or "<end>" when none is left.
std::string next_record(InputFile& f) {
  // This consumes the record it returns, so it tells where a list read left the file only if it is
  // called after that read has finished.
  std::string_view rec;
  // A status read is used because the end of the file is an expected answer here: the form that
  // requires a record would stop instead.
  if (read_record_status(f, rec) != ReadStatus::ok) return "<end>";
  return std::string(rec);
}

using testing::fatal_message;

// ---------------------------------------------------------------------------------------
// Records

TEST(InputFileTest, SplitsRecordsAtLineEnds) {
  struct Case {
    const char* contents;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},  // last line without a line end
      {"", {}},
      {"\n", {""}},
      {"a\n\n", {"a", ""}},
      {"a\r\nb\r\n", {"a", "b"}},  // CRLF from another machine
      {"a\r\n\r\n  b ", {"a", "", "  b "}},
      {"x\r", {"x"}},
      {"a\rb\n", {"a\rb"}},  // only a CR before the line end goes
  };
  for (const Case& c : cases) {
    // PrintToString writes line ends and tabs as escapes, so a failing case can be recognised in
    // the trace.
    SCOPED_TRACE(::testing::PrintToString(std::string(c.contents)));
    InputFile f = text_file(c.contents);
    // The count is asked before the first record is read, so it covers the whole file and does not
    // depend on the position.
    EXPECT_EQ(f.record_count(), c.records.size());
    std::vector<std::string> got;
    std::string_view rec;
    while (f.next(rec)) {
      got.emplace_back(rec);
      // The line number is that of the record just read, counted from 1: after the first push got
      // holds one record and the number must be 1.
      EXPECT_EQ(f.line_number(), static_cast<int>(got.size()));
    }
    EXPECT_EQ(got, c.records);
    EXPECT_TRUE(f.at_end());
    // The view still refers to the last record, if there was one, so it is given a marker first: a
    // next that fails must leave its argument alone.
    rec = "untouched";
    EXPECT_FALSE(f.next(rec));
    EXPECT_EQ(rec, "untouched");
  }
}

TEST(InputFileTest, BackspaceAndRewindMoveTheLineNumber) {
  InputFile f = text_file("one\ntwo\nthree\n");
  f.backspace();  // before the first record: nothing
  EXPECT_EQ(f.line_number(), 0);
  std::string_view rec;
  f.next(rec);
  f.next(rec);
  EXPECT_EQ(f.line_number(), 2);
  // After two reads the position is 2. Stepping back makes it 1, the number of the last record
  // still behind the position, so the next read gives record 2 again.
  f.backspace();
  EXPECT_EQ(f.line_number(), 1);
  ASSERT_TRUE(f.next(rec));
  EXPECT_EQ(rec, "two");
  f.rewind();
  EXPECT_EQ(f.line_number(), 0);
  ASSERT_TRUE(f.next(rec));
  EXPECT_EQ(rec, "one");

  // A read that meets the end goes past it: one backspace steps back over the end only,
  // a second one over the last record.
  while (f.next(rec)) {
  }
  f.backspace();
  EXPECT_FALSE(f.next(rec));
  // The failed read just above went past the end again, so two steps are needed: the first takes
  // back the end, the second goes back over "three".
  f.backspace();
  f.backspace();
  ASSERT_TRUE(f.next(rec));
  EXPECT_EQ(rec, "three");
  EXPECT_FALSE(f.next(rec));
  f.rewind();  // a rewind forgets the end as well
  // Back at the start there is nothing to step over, so this must change nothing and "one" comes
  // next.
  f.backspace();
  ASSERT_TRUE(f.next(rec));
  EXPECT_EQ(rec, "one");
}

// ---------------------------------------------------------------------------------------
// Free-format lists

TEST(FreeReadTest, IntegerLists) {
  // The three targets start as kUnset, so a kUnset among the expected values marks a target that a
  // null value or a slash left alone.
  struct Case {
    const char* contents;
    std::array<std::int32_t, 3> values;
    const char* next;  // the record the next read starts at
  };
  // Repeat counts may give more than is wanted: in "1 5*4" the first target takes 1, the other two
  // take 4, and the three repeats left over are dropped with the record. A count with nothing
  // after the star repeats a null, so "2* 5" skips two targets and puts 5 in the third. In
  // "1,\n,3" the first comma closes the 1 and the one on the next record stands for an empty item,
  // so only the middle target keeps -99.
  const Case cases[] = {
      {"1 2 3\nnext", {1, 2, 3}, "next"},
      {"1 2 3 4 5\nnext", {1, 2, 3}, "next"},  // the rest of the record is ignored
      {"+4 -5 0\nnext", {4, -5, 0}, "next"},
      {"\n   \n\t\n1 2 3\nnext", {1, 2, 3}, "next"},  // blank records give no value
      {"1\n2\n3\nnext", {1, 2, 3}, "next"},
      {"1\n\n2 3 extra\nnext", {1, 2, 3}, "next"},
      {"1,2,3\nnext", {1, 2, 3}, "next"},
      {"1 , 2 ,3\nnext", {1, 2, 3}, "next"},
      {"1\t2\t3\nnext", {1, 2, 3}, "next"},
      {"1 2 3,\nnext", {1, 2, 3}, "next"},
      {"1 2 3\r\nnext\r\n", {1, 2, 3}, "next"},
      // Slash: the read ends, the remaining targets keep their values.
      {"1 2/\n9 9 9", {1, 2, kUnset}, "9 9 9"},
      {"1 2/9\n9 9 9", {1, 2, kUnset}, "9 9 9"},
      {"/\nnext", {kUnset, kUnset, kUnset}, "next"},
      // Null values: an empty item between commas, a leading comma.
      {"1,,3\nnext", {1, kUnset, 3}, "next"},
      {"1, ,3\nnext", {1, kUnset, 3}, "next"},
      {",2,3\nnext", {kUnset, 2, 3}, "next"},
      {" ,2,3\nnext", {kUnset, 2, 3}, "next"},
      {",\n5 6\nnext", {kUnset, 5, 6}, "next"},
      {"1,\n,3\nnext", {1, kUnset, 3}, "next"},
      // A record end counts as a blank, so a comma after it only separates.
      {"1\n,2 3\nnext", {1, 2, 3}, "next"},
      {"1,\n2\n3\nnext", {1, 2, 3}, "next"},
      // Repeat counts.
      {"3*7\nnext", {7, 7, 7}, "next"},
      {"2*7 8\nnext", {7, 7, 8}, "next"},
      {"1 5*4\nnext", {1, 4, 4}, "next"},
      {"2* 5\nnext", {kUnset, kUnset, 5}, "next"},
      {"2*,5\nnext", {kUnset, kUnset, 5}, "next"},
      {"1 2*/\nnext", {1, kUnset, kUnset}, "next"},
      {"1 2\n3*", {1, 2, kUnset}, "<end>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.contents)));
    InputFile f = text_file(c.contents);
    std::array<std::int32_t, 3> got = {kUnset, kUnset, kUnset};
    // The calls are chained in the order of the items, and finish ends the read and gives its
    // status. What lies after the last item taken on that record is not seen by the next read.
    EXPECT_EQ(FreeRead(f, "three integers").value(got[0]).value(got[1]).value(got[2]).finish(),
              ReadStatus::ok);
    EXPECT_EQ(got, c.values);
    EXPECT_EQ(next_record(f), c.next);
  }
}

TEST(FreeReadTest, RealLists) {
  struct Case {
    const char* contents;
    std::array<double, 3> values;
  };
  // An exponent may stand without a letter when it has a sign: 1.5+3 is 1.5 times 10 to the 3rd,
  // 1500, and 2.5-1 is 0.25. A number too small for a double is accepted as 0, whereas one too
  // large is refused.
  const Case cases[] = {
      {"12 12. .5", {12.0, 12.0, 0.5}},
      {"+.5 -3 -0.25", {0.5, -3.0, -0.25}},
      {"1.5e3 1.5E+03 1.5e-2", {1500.0, 1500.0, 0.015}},
      {"1.5d3 1.5D-2 2D0", {1500.0, 0.015, 2.0}},  // Fortran D exponent
      {"1.5+3 2.5-1 0", {1500.0, 0.25, 0.0}},
      {"0.1,2*0.3", {0.1, 0.3, 0.3}},
      {"1e-400 1 1", {0.0, 1.0, 1.0}},  // too small: 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    InputFile f = text_file(c.contents);
    std::array<double, 3> got_double = {};
    FreeRead(f, "three reals")
        .value(got_double[0])
        .value(got_double[1])
        .value(got_double[2])
        .finish();
    EXPECT_EQ(got_double, c.values);

    // The same record is read a second time into single-precision targets, which needs the
    // position back at the start.
    f.rewind();
    std::array<float, 3> got_float = {};
    FreeRead(f, "three reals").value(got_float[0]).value(got_float[1]).value(got_float[2]).finish();
    for (std::size_t i = 0; i < 3; ++i) {
      // The expected value is the double rounded to single precision. Comparing 0.1f with the
      // double 0.1 directly would fail, since the two differ.
      EXPECT_EQ(got_float[i], static_cast<float>(c.values[i])) << "value " << i;
    }
  }
}

TEST(FreeReadTest, TextItems) {
  struct Case {
    const char* contents;
    const char* first;
    const char* second;
  };
  // Stands for a target that got no value. An empty string would not do, because '' is a real
  // value in one of the cases.
  const char* unset = "?";
  // Quotes decide whether separators count: '/' in quotes is the text of one slash, while ab/cd
  // gives "ab" and ends the read. A doubled quote inside a quoted text gives one quote. A quoted
  // text left open ends with its record, so "'unclosed" is a whole item and z comes from the next
  // record.
  const Case cases[] = {
      {"abc def", "abc", "def"},
      {"ab,cd", "ab", "cd"},
      {"ab/cd", "ab", unset},  // a slash ends an unquoted text and the read
      {"a'b c", "a'b", "c"},   // a quote inside an unquoted text is a character
      {"12 x", "12", "x"},
      {"'it''s' x", "it's", "x"},
      {"\"a,b\" 'c d'", "a,b", "c d"},
      {"\"say \"\"hi\"\"\" '/'", "say \"hi\"", "/"},
      {"'' z", "", "z"},  // an empty quoted text is a value, not a null
      {",z", unset, "z"},
      {"2*xy", "xy", "xy"},
      {"2*'p q'", "p q", "p q"},
      {"'unclosed\nz", "unclosed", "z"},
      {"\n\nCORN  WHEAT extra", "CORN", "WHEAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    InputFile f = text_file(c.contents);
    std::string first = unset;
    std::string second = unset;
    FreeRead(f, "two names").value(first).value(second).finish();
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST(FreeReadTest, FixedTextTargetsAreCutAndPadded) {
  // The comma after the quoted text only closes it, and the second comma is then an empty item for
  // the third target. The x is a fourth item, which nothing reads.
  InputFile f = text_file("CORN 'WINTER WHEAT' ,, x");
  FixedText<4> crop("old");
  FixedText<10> name;
  FixedText<4> kept("keep");
  FreeRead(f, "crop names").value(crop).value(name).value(kept).finish();
  EXPECT_EQ(crop.view(), "CORN");
  // WINTER WHEAT has 12 characters and the target holds 10, so the last two are lost without a
  // stop.
  EXPECT_EQ(name.view(), "WINTER WHE");
  EXPECT_EQ(kept.view(), "keep");  // null value
}

TEST(FreeReadTest, MixedTargetsOverRecords) {
  // The first comma of line 4 only separates (a record end counts as a blank), so the
  // second is the null value.
  InputFile f = text_file("  3\n\nFRST 0.25\n,, 7 / ignored\nnext\n");
  std::int32_t count = 0;
  std::string code;
  float fraction = 0;
  double kept = 1.0;
  std::int32_t last = 0;
  FreeRead(f, "the land use")
      .value(count)
      .value(code)
      .value(fraction)
      .value(kept)
      .value(last)
      .finish();
  EXPECT_EQ(count, 3);
  EXPECT_EQ(code, "FRST");
  EXPECT_EQ(fraction, 0.25f);
  EXPECT_EQ(kept, 1.0);
  EXPECT_EQ(last, 7);
  EXPECT_EQ(f.line_number(), 4);
  EXPECT_EQ(next_record(f), "next");
}

TEST(FreeReadTest, ReadWithoutTargetsPassesOverOneRecord) {
  InputFile f = text_file("title\n5\n");
  // With no targets there is no first value to look for, so the read does not search on for a
  // record with text: it takes one record, whatever it holds.
  EXPECT_EQ(FreeRead(f, "the title").finish(), ReadStatus::ok);
  std::int32_t v = 0;
  read_value(f, v, "a count");
  EXPECT_EQ(v, 5);
}

TEST(FreeReadTest, BlankLinesShiftLaterFirstValueReads) {
  // Each read takes the first value of the next record holding one.
  InputFile f = text_file("1 9\n\n2\n   \n3 9 9\n");
  std::vector<std::int32_t> values;
  std::vector<int> lines;
  for (int i = 0; i < 3; ++i) {
    std::int32_t v = 0;
    read_value(f, v, "a value");
    values.push_back(v);
    lines.push_back(f.line_number());
  }
  EXPECT_EQ(values, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(lines, (std::vector<int>{1, 3, 5}));
}

TEST(FreeReadTest, RequiredReadErrorsNameFileLineAndItem) {
  // The type of the second target decides what is refused: 1.5 is wrong only for an integer, and
  // 1e39 is too large for real32 but not for real64, which takes 1e400 to refuse.
  enum class Second { integer, real32, real64 };
  struct Case {
    const char* contents;
    Second second;
    const char* message;
  };
  const Case cases[] = {
      {"1 1.5", Second::integer, "basin.bsn line 1: expected two values, found \"1.5\""},
      {"1 5.", Second::integer, "basin.bsn line 1: expected two values, found \"5.\""},
      {"1 1e3", Second::integer, "basin.bsn line 1: expected two values, found \"1e3\""},
      {"1\n\nabc", Second::integer, "basin.bsn line 3: expected two values, found \"abc\""},
      {"1 '5'", Second::integer, "basin.bsn line 1: expected two values, found \"'5'\""},
      {"1 0*4", Second::integer, "basin.bsn line 1: expected two values, found \"0*4\""},
      {"1 -2*4", Second::integer, "basin.bsn line 1: expected two values, found \"-2*4\""},
      {"1 2147483648", Second::integer,
       "basin.bsn line 1: expected two values, found \"2147483648\""},
      {"1 5e", Second::real32, "basin.bsn line 1: expected two values, found \"5e\""},
      {"1 1e39", Second::real32, "basin.bsn line 1: expected two values, found \"1e39\""},
      {"1 -1e39", Second::real32, "basin.bsn line 1: expected two values, found \"-1e39\""},
      {"1 1e400", Second::real64, "basin.bsn line 1: expected two values, found \"1e400\""},
      {"1 inf", Second::real64, "basin.bsn line 1: expected two values, found \"inf\""},
      {"1 'ab'cd", Second::integer, "basin.bsn line 1: expected two values, found \"'ab'cd\""},
      {"1\n", Second::integer, "basin.bsn line 2: expected two values, found the end of the file"},
      {"1\n\n  \n", Second::real32,
       "basin.bsn line 4: expected two values, found the end of the file"},
      {"", Second::integer, "basin.bsn line 1: expected two values, found the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    InputFile f = text_file(c.contents);
    std::int32_t first = 0;
    std::int32_t second_int = 0;
    float second_float = 0;
    double second_double = 0;
    EXPECT_EQ(fatal_message([&] {
                // The whole read is built and run inside the action, so the stop is caught
                // whichever of its calls makes it.
                FreeRead read(f, "two values");
                read.value(first);
                switch (c.second) {
                  case Second::integer: read.value(second_int); break;
                  case Second::real32: read.value(second_float); break;
                  case Second::real64: read.value(second_double); break;
                }
                read.finish();
              }),
              c.message);
  }
}

TEST(FreeReadTest, MissingFileSaysItCannotBeOpened) {
  InputFile f("basin.bsn", "", true, "No such file or directory");
  // A file that could not be opened has no line to name, so the message gives the reason instead,
  // and it is the same whatever item was wanted.
  const std::string message = "basin.bsn: cannot open file (No such file or directory)";
  std::int32_t v = 4;
  EXPECT_EQ(fatal_message([&] { read_value(f, v, "the basin area"); }), message);
  EXPECT_EQ(fatal_message([&] { skip_record(f, "the title"); }), message);
  EXPECT_EQ(fatal_message([&] { read_record(f, "the title"); }), message);
  // A status read does not stop on a missing file: it reports the end of the file, just as for an
  // empty one. A caller that must tell the two apart cannot do so from this status.
  EXPECT_EQ(read_value_status(f, v), ReadStatus::end_of_file);
  EXPECT_EQ(v, 4);
}

TEST(FreeReadTest, StatusReadsLeaveTheTargetUnchanged) {
  struct Case {
    const char* contents;
    ReadStatus status;
    std::int32_t value;
  };
  // An ok status does not promise that a value was stored: a lone comma or slash is a good read
  // that gives nothing, and the target keeps its 7. Callers therefore need a sensible value in the
  // target beforehand.
  const Case cases[] = {
      {"42 x", ReadStatus::ok, 42},
      {"", ReadStatus::end_of_file, 7},
      {"\n \n\t\n", ReadStatus::end_of_file, 7},
      {"1.5", ReadStatus::error, 7},
      {"abc", ReadStatus::error, 7},
      {",", ReadStatus::ok, 7},  // a null value is not an error
      {"/", ReadStatus::ok, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    InputFile f = text_file(c.contents);
    std::int32_t v = 7;
    EXPECT_EQ(read_value_status(f, v), c.status);
    EXPECT_EQ(v, c.value);
  }
}

TEST(FreeReadTest, StatusReadsOfRealsRejectWhatDoesNotFit) {
  // The four records are used up one per read, refused or not. The first 1e39 fails for the float,
  // the second succeeds for the double, 1e400 fails for the double, and 2.5d0 goes to the float.
  // Adding or dropping a read shifts the later checks.
  InputFile f = text_file("1e39\n1e39\n1e400\n2.5d0\n");
  float real32 = 3.0f;
  double real64 = 3.0;
  EXPECT_EQ(read_value_status(f, real32), ReadStatus::error);
  EXPECT_EQ(real32, 3.0f);
  EXPECT_EQ(read_value_status(f, real64), ReadStatus::ok);
  EXPECT_EQ(real64, 1e39);
  EXPECT_EQ(read_value_status(f, real64), ReadStatus::error);
  EXPECT_EQ(real64, 1e39);
  EXPECT_EQ(read_value_status(f, real32), ReadStatus::ok);
  EXPECT_EQ(real32, 2.5f);
  EXPECT_EQ(read_value_status(f, real32), ReadStatus::end_of_file);
  EXPECT_EQ(real32, 2.5f);
}

TEST(FreeReadTest, StatusReadGoesOnAfterABadRecord) {
  InputFile f = text_file("x\n5\n");
  std::int32_t v = 0;
  // The refused record is passed over, so a caller may go on with the next one. To look at the bad
  // record again it would have to step back.
  EXPECT_EQ(read_value_status(f, v), ReadStatus::error);
  EXPECT_EQ(read_value_status(f, v), ReadStatus::ok);
  EXPECT_EQ(v, 5);
}

TEST(FreeReadTest, ListCutShortByTheEndKeepsWhatItRead) {
  InputFile f = text_file("1\n");
  std::int32_t a = 0;
  std::int32_t b = 0;
  // The last argument makes this a status read: running out of records is returned by finish and
  // does not stop the run, so no description of the item is needed.
  FreeRead read(f, {}, true);
  EXPECT_EQ(read.value(a).value(b).finish(), ReadStatus::end_of_file);
  // Values are stored as they are read and are not taken back when the list ends early, so after a
  // failed status the earlier targets may already be changed.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST(RecordReadTest, WholeRecordsAndTheEndOfFile) {
  InputFile f = text_file("  a title  \nsecond\n");
  // A record is returned with its blanks at both ends, since columns may matter to the caller.
  EXPECT_EQ(read_record(f, "the title"), "  a title  ");
  skip_record(f, "the second line");
  EXPECT_EQ(fatal_message([&] { skip_record(f, "the third line"); }),
            "basin.bsn line 3: expected the third line, found the end of the file");
  EXPECT_EQ(fatal_message([&] { read_record(f, "the third line"); }),
            "basin.bsn line 3: expected the third line, found the end of the file");
  std::string_view rec = "untouched";
  EXPECT_EQ(read_record_status(f, rec), ReadStatus::end_of_file);
  EXPECT_EQ(rec, "untouched");
  EXPECT_EQ(skip_record_status(f), ReadStatus::end_of_file);
  f.rewind();
  EXPECT_EQ(skip_record_status(f), ReadStatus::ok);
  EXPECT_EQ(read_record_status(f, rec), ReadStatus::ok);
  EXPECT_EQ(rec, "second");
}

// ---------------------------------------------------------------------------------------
// Conversions

TEST(ParseTest, FreeIntegers) {
  struct Case {
    const char* item;
    std::optional<std::int32_t> value;
  };
  // The lowest integer is written as -2147483647 - 1 because 2147483648 by itself does not fit an
  // int and the minus is applied only afterwards. Unlike a fixed field, a free item may hold no
  // blanks, and an empty one is refused and not taken as 0.
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"+42", 42},
      {"-42", -42},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1.5", std::nullopt},
      {"5.", std::nullopt},
      {"1e3", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"0x10", std::nullopt},
      {"1 2", std::nullopt},
      {" 1", std::nullopt},
      {"abc", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    std::int32_t v = kUnset;
    EXPECT_EQ(parse_free_int(c.item, v), c.value.has_value());
    // A refused item must leave the target at kUnset, so one comparison covers both outcomes.
    EXPECT_EQ(v, c.value.value_or(kUnset));
  }
}

TEST(ParseTest, FreeReals) {
  struct Case {
    // A std::string and not a char pointer, because some items are put together at run time with
    // 900 zeros in them.
    std::string item;
    std::optional<double> value;
  };
  // Digits and exponent have to be weighed together: 1 with 900 zeros and e-900 is exactly 1,
  // though its digits alone are beyond a double. 9007199254740993 is 2 to the 53rd plus 1, halfway
  // between two doubles, and goes to the even one, ending in 992. A single 1 after 900 more zeros
  // puts it above halfway, so it must give 994: digits past those kept still affect the rounding.
  const Case cases[] = {
      {"12", 12.0},
      {"12.", 12.0},
      {".5", 0.5},
      {"+.5", 0.5},
      {"-3", -3.0},
      {"0.1", 0.1},
      {"1.5e3", 1500.0},
      {"1.5E+03", 1500.0},
      {"1.5d3", 1500.0},
      {"1.5D-2", 0.015},
      {"1.5+3", 1500.0},
      {"1.5-3", 0.0015},
      {"2e0", 2.0},
      {"1e39", 1e39},
      {"1.7976931348623157e308", DBL_MAX},
      {"1e-400", 0.0},  // underflow gives 0
      {"0e999999", 0.0},
      {"00000000000000000000000000000000000012.5", 12.5},
      // More digits than are kept: the value still rounds as its full text says.
      {"1" + std::string(900, '0') + "e-900", 1.0},
      {"0." + std::string(900, '0') + "1e901", 1.0},
      {"9007199254740993", 9007199254740992.0},  // a tie rounds to even ...
      {"9007199254740993." + std::string(900, '0') + "1", 9007199254740994.0},  // ... not this
      {"1e400", std::nullopt},
      {"-1e400", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"e5", std::nullopt},
      {".e5", std::nullopt},
      {"1.5e", std::nullopt},
      {"1.5e+", std::nullopt},
      {"1.5q3", std::nullopt},
      {"1..5", std::nullopt},
      {"1.5.", std::nullopt},
      {"1.5ee3", std::nullopt},
      {"1.5e3.0", std::nullopt},
      {"1.5 ", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x1p3", std::nullopt},
      {"'1'", std::nullopt},
  };
  for (const Case& c : cases) {
    // Some items run to over 900 characters, so the trace shows their first 40.
    SCOPED_TRACE(c.item.substr(0, 40));
    double v = -7.0;
    EXPECT_EQ(parse_free_real(c.item, v), c.value.has_value());
    EXPECT_EQ(v, c.value.value_or(-7.0));
  }
  double negative_zero = 1.0;
  EXPECT_TRUE(parse_free_real("-1e-400", negative_zero));
  EXPECT_EQ(negative_zero, 0.0);
  // -0.0 compares equal to 0.0, so only the sign bit shows that the minus survived the underflow.
  EXPECT_TRUE(std::signbit(negative_zero));
}

TEST(ParseTest, FixedIntegers) {
  struct Case {
    const char* field;
    std::optional<std::int32_t> value;
  };
  // Blanks are dropped wherever they stand, so "1 5" is 15 and "- 3" is -3, and a field of blanks
  // is 0. A sign with no digit is still refused, and a tab is not a blank.
  const Case cases[] = {
      {"  12", 12},
      {"12  ", 12},
      {"1 5", 15},
      {" 1 2", 12},
      {"", 0},
      {"    ", 0},
      {"+12", 12},
      {"-12", -12},
      {"- 3", -3},
      {"  -0", 0},
      {"+", std::nullopt},
      {"  - ", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"ab", std::nullopt},
      {"12x", std::nullopt},
      {"1-2", std::nullopt},
      {"\t1", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::int32_t v = kUnset;
    EXPECT_EQ(parse_fixed_int(c.field, v), c.value.has_value());
    EXPECT_EQ(v, c.value.value_or(kUnset));
  }
}

TEST(ParseTest, FixedReals) {
  struct Case {
    const char* field;
    int decimals;
    std::optional<double> value;
  };
  // The implied decimals divide by a power of ten only when no point is written. With 2 decimals,
  // "15-1" is 15 times 0.1, then divided by 100, which gives 0.015, while "1.5+3" has a point and
  // is simply 1500. The same holds at the top of the range: 1e39 with 2 decimals is 1e37.
  const Case cases[] = {
      // No point: the layout's implied decimals.
      {"         300", 2, 3.0},
      {"1250", 2, 12.5},
      {"    -5", 2, -0.05},
      {"      23", 4, 0.0023},
      {"      2500", 3, 2.5},
      {"7", 0, 7.0},
      {"1 5", 2, 0.15},
      {"  -  5", 2, -0.05},
      // An explicit point wins.
      {"         1.5", 2, 1.5},
      {"300.", 2, 300.0},
      {"-.5", 2, -0.5},
      {" 12.5e-1", 2, 1.25},
      {"1.5d1", 2, 15.0},
      {"1.5+3", 2, 1500.0},
      // Without a point the implied decimals apply, exponent or not: 15e1 is 0.15e1.
      {"    15e1", 2, 1.5},
      {"   15e 1", 2, 1.5},
      {"15+1", 2, 1.5},
      {"15-1", 2, 0.015},
      {"15D0", 3, 0.015},
      {"1e39", 2, 1e37},
      // Blank fields.
      {"", 2, 0.0},
      {"      ", 2, 0.0},
      // Neither a number nor blank.
      {"     -", 2, std::nullopt},
      {"+", 2, std::nullopt},
      {".", 2, std::nullopt},
      {"x", 2, std::nullopt},
      {"1e", 2, std::nullopt},
      {"1.5e+", 2, std::nullopt},
      {"1.2.3", 2, std::nullopt},
      {"--1", 2, std::nullopt},
      {"1,5", 2, std::nullopt},
      {"1e400", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.field << "\" with " << c.decimals);
    double v = -7.0;
    EXPECT_EQ(parse_fixed_real(c.field, c.decimals, v), c.value.has_value());
    EXPECT_EQ(v, c.value.value_or(-7.0));
  }
}

TEST(ParseTest, NarrowingToReal) {
  struct Case {
    double value;
    std::optional<float> real;
  };
  // The limit is where rounding would leave the range, not FLT_MAX itself. 3.4028235e38 is
  // slightly above FLT_MAX but nearer to it than to the next step, so it is accepted.
  // 0x1.ffffffp127 lies exactly halfway to 2 to the 128th, and the tie goes to the even side,
  // which is infinity. Values too small for a float become 0 and are accepted.
  const Case cases[] = {
      {1.5, 1.5f},
      {-0.1, -0.1f},
      {static_cast<double>(FLT_MAX), FLT_MAX},
      {3.4028235e38, FLT_MAX},  // FLT_MAX as printed rounds to it
      {-3.4028235e38, -FLT_MAX},
      {0x1.ffffffp127, std::nullopt},  // rounds to infinity
      {1e39, std::nullopt},
      {-1e39, std::nullopt},
      {HUGE_VAL, std::nullopt},
      {std::nan(""), std::nullopt},
      {1e-50, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    float v = -7.0f;
    EXPECT_EQ(to_real(c.value, v), c.real.has_value());
    EXPECT_EQ(v, c.real.value_or(-7.0f));
  }
}

// The model runs with overflow, invalid and divide-by-zero trapping: reading a number
// too big for its target must be an input error, never a SIGFPE.
TEST(ParseTest, OutOfRangeNumbersDoNotTrap) {
  const char* const items[] = {"1e39", "1e400", "-1e39", "-1e400", "3.4028236e38"};
  std::vector<std::string> outcomes;
  // Flags left by earlier arithmetic are cleared before the traps go on, so that none is pending
  // at that moment.
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  for (const char* item : items) {
    // One character for each of the six ways a number can be read, in the order below, with a dash
    // where it was refused. A trap would end the whole test program, so reaching the comparison is
    // part of the check.
    std::string outcome;
    double d = 0;
    float r = 0;
    outcome += parse_free_real(item, d) ? "d" : "-";
    // The narrowing runs only if the item was parsed, so it never works on a value left from
    // before.
    outcome += parse_free_real(item, d) && to_real(d, r) ? "f" : "-";
    outcome += parse_fixed_real(item, 0, d) && to_real(d, r) ? "F" : "-";
    // The item is repeated because a status read uses up its record even when it refuses it: the
    // float read takes the first and the double read the second.
    InputFile f = text_file(std::string(item) + "\n" + item + "\n" + item + "\n");
    outcome += read_value_status(f, r) == ReadStatus::ok ? "r" : "-";
    outcome += read_value_status(f, d) == ReadStatus::ok ? "R" : "-";
    FixedRecord rec(f, item);
    // Two implied decimals bring 1e39 down to 1e37, which fits a float. 3.4028236e38 has a point,
    // so they do not apply and it is still too large.
    outcome += rec.try_real_field(1, static_cast<int>(std::strlen(item)), 2, r) ? "x" : "-";
    outcomes.push_back(outcome);
  }
  // The traps belong to the whole thread and would outlive this test, so they are switched off
  // again, and the flags cleared, before later tests run.
  fedisableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  feclearexcept(FE_ALL_EXCEPT);
  // 1e39 fits a double only; in a fixed field with 2 implied decimals it is 1e37.
  EXPECT_EQ(outcomes, (std::vector<std::string>{"d---Rx", "------", "d---Rx", "------", "d---R-"}));
}

// ---------------------------------------------------------------------------------------
// Fixed columns

TEST(FixedRecordTest, FieldsAreCutFromTheirColumns) {
  InputFile f = text_file("abCORN\n");
  std::string_view rec = read_record(f, "a line");
  FixedRecord fixed(f, rec);
  EXPECT_EQ(fixed.field(3, 4), "CORN");
  // Columns count from 1, so column 5 of "abCORN" is the R. Ten columns are asked for but the
  // record has only two left.
  EXPECT_EQ(fixed.field(5, 10), "RN");  // short record: only what is there
  EXPECT_EQ(fixed.field(7, 3), "");
  EXPECT_EQ(fixed.field(40, 3), "");
  FixedText<6> code;
  fixed.text(3, code);
  EXPECT_EQ(code.view(), "CORN  ");
  FixedText<3> none("xyz");
  // A field past the end of the record overwrites the target with blanks. This differs from a null
  // value in a list read, which keeps the old text.
  fixed.text(10, none);
  EXPECT_EQ(none.view(), "   ");
}

TEST(FixedRecordTest, IntegerFields) {
  struct Case {
    const char* record;
    int col;
    int width;
    std::int32_t value;
  };
  // In "ab 1 5cd" columns 3 to 6 hold " 1 5", which reads as 15, and the letters on either side
  // are never looked at. In "  1" a field of four from column 2 has only " 1" in it and gives 1.
  const Case cases[] = {
      {"   12", 1, 5, 12},   {"ab 1 5cd", 3, 4, 15},  // embedded blanks are dropped
      {" 1 2", 1, 4, 12},    {"123456", 3, 2, 34},
      {"12", 1, 4, 12},                        // a short record reads as blank-padded
      {"  1", 2, 4, 1},      {"12", 5, 4, 0},  // wholly past the end: blank, so 0
      {"xx    xx", 3, 4, 0}, {"    -7", 1, 6, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.record << "\" " << c.col << "," << c.width);
    InputFile f = text_file(c.record);
    FixedRecord fixed(f, read_record(f, "a line"));
    EXPECT_EQ(fixed.int_field(c.col, c.width, "a number"), c.value);
    // Blank fields give 0, so the target starts at kUnset to show that the 0 was really stored.
    std::int32_t v = kUnset;
    EXPECT_TRUE(fixed.try_int_field(c.col, c.width, v));
    EXPECT_EQ(v, c.value);
  }
}

TEST(FixedRecordTest, RealFields) {
  struct Case {
    const char* record;
    int col;
    int width;
    int decimals;
    float value;
  };
  // Neighbouring fields need no blank between them, since only the columns count. In the record
  // holding 1.5 and 1250, columns 13 to 21 hold "     1250", which has no point and so becomes
  // 12.5 with 2 decimals.
  const Case cases[] = {
      {"         300", 1, 12, 2, 3.0f},
      {"  300", 1, 12, 2, 3.0f},  // short record
      {"         1.5     1250", 1, 12, 2, 1.5f},
      {"         1.5     1250", 13, 9, 2, 12.5f},
      {"    15e1", 1, 8, 2, 1.5f},
      {"x    -5x", 2, 6, 2, -0.05f},
      {"abc", 10, 5, 2, 0.0f},
      {"      2500", 1, 10, 3, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.record << "\" " << c.col << "," << c.width);
    InputFile f = text_file(c.record);
    FixedRecord fixed(f, read_record(f, "a line"));
    EXPECT_EQ(fixed.real_field(c.col, c.width, c.decimals, "a depth"), c.value);
    float v = -7.0f;
    EXPECT_TRUE(fixed.try_real_field(c.col, c.width, c.decimals, v));
    EXPECT_EQ(v, c.value);
  }
}

TEST(FixedRecordTest, ErrorsNameFileLineColumnsAndWhat) {
  // The pieces after the title join into one record: columns 1-5 hold "  1.5", 6-10 "   - ", 11-16
  // " 1e39 " and 17-18 " x". Changing the length of one piece shifts the columns the checks below
  // expect.
  InputFile f = text_file(
      "title\n"
      "  1.5"
      "   - "
      " 1e39 "
      " x\n");
  skip_record(f, "the title");
  FixedRecord fixed(f, read_record(f, "the layer line"));
  EXPECT_EQ(fatal_message([&] { fixed.int_field(1, 5, "the layer count"); }),
            "basin.bsn line 2, columns 1-5: expected the layer count, found \"  1.5\"");
  EXPECT_EQ(fatal_message([&] { fixed.real_field(6, 5, 2, "the depth"); }),
            "basin.bsn line 2, columns 6-10: expected the depth, found \"   - \"");
  // No implied decimals here: with 2 the field would read as 1e37 and be accepted.
  EXPECT_EQ(fatal_message([&] { fixed.real_field(11, 6, 0, "the depth"); }),
            "basin.bsn line 2, columns 11-16: expected the depth, found \" 1e39 \"");
  // The message gives the columns that were asked for, up to 24, although the record ends at 18,
  // and quotes only the text that is there.
  EXPECT_EQ(fatal_message([&] { fixed.int_field(17, 8, "the code"); }),
            "basin.bsn line 2, columns 17-24: expected the code, found \" x\"");
  std::int32_t count = kUnset;
  float depth = -7.0f;
  // The same bad fields through the try forms: these return false and do not stop the run, and the
  // targets keep their first values.
  EXPECT_FALSE(fixed.try_int_field(1, 5, count));
  EXPECT_FALSE(fixed.try_real_field(6, 5, 2, depth));
  EXPECT_FALSE(fixed.try_real_field(11, 6, 0, depth));
  EXPECT_EQ(count, kUnset);
  EXPECT_EQ(depth, -7.0f);
}

}  // namespace
}  // namespace vorn
