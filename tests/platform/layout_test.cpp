// The fixed-format line writer and the free-format writer, on lines worked out by hand
// from the rules of the field notation.
#include "platform/layout.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/fixed_text.hpp"

namespace vorn {
namespace {

// One table row: the layout text, the values its fields take in order, and the complete output
// expected, with the newline that ends each line. Spans among the values only refer to arrays in
// the calling test, so those arrays must outlive the call to check.
struct Case {
  const char* layout;
  std::vector<LayoutItem> values;
  std::string expected;
};

// Parses the layout afresh and formats into an empty string, so the result holds only what this
// call wrote. An exception from the parsing or from the formatting passes straight to the caller,
// which the rejection test relies on.
std::string run(const char* layout, const std::vector<LayoutItem>& values) {
  std::string out;
  Layout(layout).format(out, values);
  return out;
}

// A mismatch does not stop the loop. The trace adds the layout text to the failure message,
// because the rows share one EXPECT_EQ and could not be told apart by its position.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    EXPECT_EQ(run(c.layout, c.values), c.expected);
  }
}

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The sign counts towards the width: -99 fills I3 exactly, while -100 needs four columns and gives
// asterisks. In Iw.m the digits are padded with zeros to at least m, so 7 under I5.3 becomes 007
// and is then right-aligned. The smallest 64-bit integer is spelled as a subtraction because its
// magnitude is no valid signed literal; its 19 digits and sign fill I20.
TEST(LayoutTest, IntegerFields) {
  check({
      {"(I5)", {42}, "   42\n"},
      {"(I5)", {-42}, "  -42\n"},
      {"(I1)", {0}, "0\n"},
      {"(I3)", {999}, "999\n"},
      {"(I3)", {1000}, "***\n"},
      {"(I3)", {-99}, "-99\n"},
      {"(I3)", {-100}, "***\n"},
      {"(I5.3)", {7}, "  007\n"},
      {"(I5.3)", {-7}, " -007\n"},
      {"(I5.3)", {12345}, "12345\n"},
      {"(I3.0)", {0}, "   \n"},  // Iw.0 prints a zero as blanks
      {"(I4.0)", {-5}, "  -5\n"},
      {"(I20)", {std::int64_t{-9223372036854775807} - 1}, "-9223372036854775808\n"},
  });
}

// Width is judged after rounding: -1234.567 becomes -1234.57, eight characters, and overflows
// F7.2. Ties such as 0.125 and 0.375 are exact in binary, so they go to the even digit, 0.12 and
// 0.38. The 0 before the point can be dropped only when decimals follow; -0.3 under F2.0 therefore
// gives asterisks, not a bare sign and point.
TEST(LayoutTest, FixedFields) {
  check({
      {"(F7.2)", {3.14159}, "   3.14\n"},
      {"(F7.2)", {-3.14159}, "  -3.14\n"},
      {"(F7.2)", {1234.567}, "1234.57\n"},
      {"(F7.2)", {12345.67}, "*******\n"},
      {"(F7.2)", {-1234.567}, "*******\n"},
      // The 0 before the point only where the field has room for it.
      {"(F5.2)", {0.5}, " 0.50\n"},
      {"(F4.2)", {0.5}, "0.50\n"},
      {"(F3.2)", {0.5}, ".50\n"},
      {"(F5.2)", {-0.5}, "-0.50\n"},
      {"(F4.2)", {-0.5}, "-.50\n"},
      {"(F3.2)", {-0.5}, "***\n"},
      // A negative value that rounds to zero, and a negative zero, keep the sign.
      {"(F5.2)", {-0.001}, "-0.00\n"},
      {"(F5.2)", {-0.0}, "-0.00\n"},
      {"(F3.1)", {0.0}, "0.0\n"},
      {"(F3.1)", {-0.0}, "-.0\n"},
      // Correct rounding of the binary value, ties to even.
      {"(F5.2)", {0.125}, " 0.12\n"},
      {"(F5.2)", {0.375}, " 0.38\n"},
      {"(F6.1)", {2.25}, "   2.2\n"},
      {"(F6.1)", {2.35}, "   2.4\n"},  // 2.35 is stored a little above
      {"(F12.10)", {0.1f}, "0.1000000015\n"},
      {"(F26.1)", {1e22}, " 10000000000000000000000.0\n"},
      {"(F6.3)", {-1e-30}, "-0.000\n"},
      // No decimals: the point stays, and a zero keeps its only digit.
      {"(F4.0)", {10.0}, " 10.\n"},
      {"(F4.0)", {0.4}, "  0.\n"},
      {"(F3.0)", {2.5}, " 2.\n"},
      {"(F3.0)", {3.5}, " 4.\n"},
      {"(F3.0)", {-0.3}, "-0.\n"},
      {"(F2.0)", {-0.3}, "**\n"},
      {"(F1.0)", {0.4}, "*\n"},
      {"(F7.2)", {kNan}, "*******\n"},
      {"(F7.2)", {-kInf}, "*******\n"},
      {"(F5.1)", {3}, "  3.0\n"},  // an integer prints as the same real
  });
}

// The digits are those of a fraction from 0.1 up to 1, so 12.5 is 0.125 with exponent 2. At d = 5
// that takes 11 columns; E10.5 drops the leading 0, and a minus sign then no longer fits. Because
// of this scaling 1e-100 has exponent -99 and keeps its E, while 1e100 has exponent 101 and loses
// it.
TEST(LayoutTest, ExponentFields) {
  check({
      {"(E10.3)", {0.0}, " 0.000E+00\n"},
      {"(E10.3)", {-0.0}, "-0.000E+00\n"},
      {"(E9.3)", {0.0}, "0.000E+00\n"},
      {"(E11.5)", {12.5}, "0.12500E+02\n"},
      {"(E10.5)", {12.5}, ".12500E+02\n"},
      {"(E11.5)", {-12.5}, "-.12500E+02\n"},
      {"(E10.5)", {-12.5}, "**********\n"},
      {"(E12.4)", {123456.0}, "  0.1235E+06\n"},
      {"(E12.4)", {-0.000123456}, " -0.1235E-03\n"},
      {"(E16.4)", {1.0}, "      0.1000E+01\n"},
      {"(E10.3)", {9.9996}, " 0.100E+02\n"},  // rounding carries into the exponent
      {"(E8.1)", {0.25}, " 0.2E+00\n"},
      {"(E6.1)", {1.5}, ".2E+01\n"},
      {"(E5.1)", {1.5}, "*****\n"},
      // Beyond 99 the exponent takes three digits in place of the letter E.
      {"(E11.4)", {1e100}, " 0.1000+101\n"},
      {"(E11.4)", {1e-100}, " 0.1000E-99\n"},
      {"(E11.4)", {-1e300}, "-0.1000+301\n"},
      {"(E11.4)", {kInf}, "***********\n"},
      {"(E24.19)", {0.5}, ".5000000000000000000E+00\n"},
      {"(E10.3)", {5}, " 0.500E+01\n"},
  });
}

// A value that rounds into the range from 0.1 up to, but not including, 10^d prints in F form with
// d significant digits, followed by four blanks where the exponent would stand; other nonzero
// values take the E form. With d = 3, 999.49 rounds to 999 and stays, but 999.5 rounds to 1000 and
// moves to E. The four blanks count in the width, so G5.3 leaves one column for 1.5 and overflows.
TEST(LayoutTest, GeneralFields) {
  check({
      {"(G10.3)", {0.0}, "  0.00    \n"},
      {"(G10.3)", {-0.0}, " -0.00    \n"},
      {"(G10.3)", {1.5}, "  1.50    \n"},
      {"(G10.2)", {0.1}, "  0.10    \n"},
      {"(G10.3)", {0.09996}, " 0.100    \n"},  // rounds up into the F range
      {"(G10.3)", {999.49}, "  999.    \n"},
      {"(G10.3)", {999.5}, " 0.100E+04\n"},  // rounds up out of it
      {"(G10.3)", {1e5}, " 0.100E+06\n"},
      {"(G10.3)", {0.01}, " 0.100E-01\n"},
      {"(G10.3)", {-0.0001}, "-0.100E-03\n"},
      {"(G5.3)", {1.5}, "*****\n"},
      // The range limits are compared in the value's own precision: 0.95 and 0.995 equal
      // the limits 1 - 0.05 and 1 - 0.005 as doubles, and so does 0.95f as a float.
      {"(G6.1)", {0.95}, "1.    \n"},
      {"(G8.2)", {-0.995}, "-1.0    \n"},
      {"(G6.1)", {0.95f}, "1.    \n"},
      {"(G6.1)", {static_cast<double>(0.95f)}, ".9    \n"},
      {"(G10.3)", {kNan}, "**********\n"},
      {"(G6.1)", {42}, "    42\n"},  // an integer in I form
      {"(G6.1)", {"ab"}, "    ab\n"},
  });
}

// A plain A takes the width of its text, and a wider field puts the text at the right, a narrower
// one keeps its first characters. Inside a literal, a doubled quote of the enclosing kind stands
// for one quote.
TEST(LayoutTest, TextFieldsAndLiterals) {
  // Holds four characters, so plain A prints the two padding blanks as well.
  const FixedText<4> crop("ab");
  check({
      {"(A)", {"abc"}, "abc\n"},
      {"(A)", {crop}, "ab  \n"},
      {"(A3)", {"abcdef"}, "abc\n"},
      {"(A8)", {"abc"}, "     abc\n"},
      {"(A4)", {"abcd"}, "abcd\n"},
      {"(A2)", {""}, "  \n"},
      {"(A3,A)", {std::string_view(), std::string_view()}, "   \n"},
      {"('REACH ',I4)", {7}, "REACH    7\n"},
      {"(\"a\"\"b\",'it''s')", {}, "a\"bit's\n"},
      {"('say \"hi\"')", {}, "say \"hi\"\n"},
      // Blanks count only inside quotes; descriptors in any case.
      {" ( i 3 , ' a  b ' , f 5 . 1 ) ", {1, 2.5}, "  1 a  b   2.5\n"},
      {"(e10.3,g10.3)", {1.0, 1.0}, " 0.100E+01  1.00    \n"},
      {"I4,2I2", {2001, 3, 7}, "2001 3 7\n"},  // outer parentheses left out
      {"(0P,F6.2,0PF6.2)", {1.5, 2.5}, "  1.50  2.50\n"},
  });
}

// T, TL, TR and X only move the position; blanks appear when something is later written beyond the
// current end. Writing at an earlier column replaces single characters and keeps the rest: after
// 12345, T2 and 'ab' give 1ab45.
TEST(LayoutTest, Positioning) {
  check({
      {"(I3,T1,I1)", {123, 4}, "423\n"},
      {"(I5,T2,'ab')", {12345}, "1ab45\n"},
      {"(I3,10X,T2,'a')", {123}, "1a3\n"},  // a skip taken back leaves no blanks
      {"(T5,'x',TL3,'y')", {}, "  y x\n"},
      {"(I3,TL10,'a')", {123}, "a23\n"},  // TL stops at column 1
      {"(I3,TR4,TL2,'a')", {123}, "123  a\n"},
      {"(T10,I1)", {5}, "         5\n"},
      {"(I3,5X,I1)", {1, 2}, "  1     2\n"},
      {"(I3,5X)", {1}, "  1\n"},  // no trailing blanks from a skip
      {"(I3,T20)", {1}, "  1\n"},
  });
}

// An inner group runs through its full count on each pass of the outer one, so the third row takes
// 1, then 2 and 3, and starts again with 4. A literal is repeated by putting it in a group, as in
// 10('-').
TEST(LayoutTest, RepeatCountsAndGroups) {
  check({
      {"(3I2)", {1, 2, 3}, " 1 2 3\n"},
      {"(2(I1,'-'),I1)", {1, 2, 3}, "1-2-3\n"},
      {"(2(I1,2(I1,'z')),'e')", {1, 2, 3, 4, 5, 6}, "12z3z45z6ze\n"},
      {"(10('-'))", {}, "----------\n"},
      {"(2(2X,3('ab')))", {}, "  ababab  ababab\n"},
      {"(3(F4.1,\",\"),F4.1)", {1.0, 2.0, 3.0, 4.0}, " 1.0, 2.0, 3.0, 4.0\n"},
  });
}

// When values remain at the end of the layout, the line ends and the scan resumes at the last
// top-level group, with its repeat count, or at the start if there is none. In the first row 1 to
// 4 fill the first line; the scan returns to 2(I2,'y'), so 5 and 6 take the group, 7 takes I4, and
// 8 starts a third line.
TEST(LayoutTest, ValuesLeftOverStartNewLinesAtTheLastGroup) {
  check({
      {"(I3,2(I2,'y'),I4)", {1, 2, 3, 4, 5, 6, 7, 8}, "  1 2y 3y   4\n 5y 6y   7\n 8y\n"},
      {"(3I2)", {1, 2, 3, 4, 5, 6, 7}, " 1 2 3\n 4 5 6\n 7\n"},
      {"('x',3I2)", {1, 2, 3, 4, 5, 6, 7}, "x 1 2 3\nx 4 5 6\nx 7\n"},
      // The last group at the top level, nested groups inside it included.
      {"(I1,2(I1,3(I1,'z')),'e')",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3},
       "123z4z5z67z8z9ze\n12z3z\n"},
      {"(I2,2(F4.1,1X))", {1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, " 1 1.0  2.0\n 3.0  4.0\n 5.0  6.0\n"},
      {"(I5,/)", {1, 2}, "    1\n\n    2\n\n"},
  });
}

// Literals and slashes ahead of the first unfed field still take effect, and the line in progress
// is still ended. When the values exactly fill the fields, the rest of the layout is carried out
// too, which is why the last row ends with two empty lines.
TEST(LayoutTest, WritingStopsAtTheFirstFieldWithoutValue) {
  check({
      {"(I3,'a',I3,'b')", {1}, "  1a\n"},
      {"(I3,'a',/,'b',I3,'c')", {1}, "  1a\nb\n"},
      {"(I2,' end')", {1}, " 1 end\n"},
      {"('x',I3,'y')", {}, "x\n"},
      {"(I3)", {}, "\n"},
      {"(/,I5,3F7.2,1X,4F8.2,/,/)", {1}, "\n    1\n"},  // the trailing slashes are not reached
      {"(I5,3F7.2,/,/)", {1, 1.0, 2.0, 3.0}, "    1   1.00   2.00   3.00\n\n\n"},
  });
}

// A slash ends the current line and the end of the layout ends one more, so n slashes give n + 1
// newlines.
TEST(LayoutTest, Slashes) {
  check({
      {"(/,/,'a')", {}, "\n\na\n"},
      {"('a',/)", {}, "a\n\n"},
      {"(2/,I2)", {5}, "\n\n 5\n"},
      {"('a'/'b')", {}, "a\nb\n"},
      {"(I1/I1)", {1, 2}, "1\n2\n"},
      {"()", {}, "\n"},
  });
}

// A value field takes the next element whether it came from a span or a single item, so a span may
// cross repeat counts and line ends.
TEST(LayoutTest, SpansSupplyTheirElementsOneByOne) {
  const std::array<float, 3> reals{1.5f, 2.5f, 3.25f};
  const std::array<std::int32_t, 5> ints{1, 2, 3, 4, 5};
  const std::array<double, 2> doubles{0.5, -0.25};
  const std::array<FixedText<4>, 2> names{FixedText<4>("ab"), FixedText<4>("cdef")};
  // With no elements it uses up no field: the 5 after it lands in the first I2.
  const std::span<const std::int32_t> none;
  check({
      {"(I2,3F5.1)", {7, std::span<const float>(reals)}, " 7  1.5  2.5  3.2\n"},
      {"(3I2)", {std::span<const std::int32_t>(ints)}, " 1 2 3\n 4 5\n"},
      {"(I2,I2)", {none, 5}, " 5\n"},
      // Single integers and a span's elements share one repeated I field.
      {"(4I3)", {-7, std::span<const std::int32_t>(ints).first(2), 8}, " -7  1  2  8\n"},
      {"(2F6.2,I2)", {std::span<const double>(doubles), 9}, "  0.50 -0.25 9\n"},
      {"(2A5)", {std::span<const FixedText<4>>(names)}, " ab   cdef\n"},
      {"(A,'|')", {std::span<const FixedText<4>>(names)}, "ab  |\ncdef|\n"},
  });
}

TEST(LayoutTest, LinesOfTheOutputTables) {
  // 19 values for 20 fields: the line ends after the first F8.2.
  const std::vector<float> values(18, 1.0f);
  // The 18 floats fill thirteen F7.2, two F5.2 and three F8.2, so the columns add up to 5 + 91 +
  // 10 + 1 + 24 = 131, plus the newline.
  EXPECT_EQ(run("(I5,13F7.2,2F5.2,1X,4F8.2)", {1, std::span<const float>(values)}).size(),
            131u + 1u);

  // Only two values reach the 46 repeats of E12.4; the unused ones add no blanks.
  EXPECT_EQ(run("('REACH ',I4,1X,I8,1X,F5.1,46E12.4)", {3, 1234, 10.0f, 1.0f, 0.25f}),
            "REACH    3     1234  10.0  0.1000E+01  0.2500E+00\n");

  const std::vector<float> loads(18, 1.0f);
  std::string saved;
  // The comma is a literal inside the repeated group, so one follows each load, the last included.
  for (int k = 0; k < 18; ++k) saved += "0.10000E+01,";
  EXPECT_EQ(run("(18(E11.5, \",\"), F11.1)", {std::span<const float>(loads), 12.34f}),
            saved + "       12.3\n");

  EXPECT_EQ(run("(/,' Year End',I5,' Channel Dimensions ',/,' Reach','    Depth (m)',"
                "'  Width (m)','  Slope (m/m)')",
                {2001}),
            "\n Year End 2001 Channel Dimensions \n Reach    Depth (m)  Width (m)  Slope (m/m)\n");

  auto blanks = [](std::size_t n) { return std::string(n, ' '); };
  auto dashes = [](std::size_t n) { return std::string(n, '-'); };
  // The 13 blanks after NONE are the 6 of 6X and the 7 that right-align 5 in I8.
  EXPECT_EQ(run("(/,/,15X,'COMPLX NO.',5X,'MIN COMPLEX',5X,'INI. POINT',/,15X,'REDUCTION',6X,"
                "'NO. ALLOWED',6X,'INCLUDED',/,15X,10('-'),5X,11('-'),5X,10('-'),/,18X,A4,6X,I8,"
                "13X,A4)",
                {"NONE", 5, "YES "}),
            "\n\n" + blanks(15) + "COMPLX NO." + blanks(5) + "MIN COMPLEX" + blanks(5) +
                "INI. POINT\n" + blanks(15) + "REDUCTION" + blanks(6) + "NO. ALLOWED" + blanks(6) +
                "INCLUDED\n" + blanks(15) + dashes(10) + blanks(5) + dashes(11) + blanks(5) +
                dashes(10) + "\n" + blanks(18) + "NONE" + blanks(13) + "5" + blanks(13) + "YES \n");
}

// The constructor itself must throw, before any value is supplied. Among the limits shown: E and G
// need at least one digit, the m of Iw.m may not exceed w, repeat counts and widths start at 1,
// and a scale factor other than 0P is refused.
TEST(LayoutTest, MalformedLayoutsAreRejected) {
  for (const char* layout :
       {"(I5",       "(I5))",  "(F7)",    "(F7.)",   "(E10.0)", "(G10.0)", "(Q5)",
        "(I5,,I3)",  "(,I5)",  "(I5,)",   "(I5 I3)", "('abc)",  "(3'ab')", "(1P,F6.2)",
        "(-1PF6.2)", "(-2I3)", "(T0)",    "(2T5)",   "(0I3)",   "(I0)",    "(I3.4)",
        "(X)",       "(A0)",   "(D10.3)", "(I3:I3)"}) {
    SCOPED_TRACE(layout);
    // The braces matter: Layout(layout); as a statement would declare a new variable called layout
    // instead of constructing from the text.
    EXPECT_THROW(Layout{layout}, std::logic_error);
  }
}

// A value of the wrong kind for its field, or values left over with no field to take them.
TEST(LayoutTest, ValuesTheLayoutCannotTakeAreRejected) {
  // Feeds the second I5 of the last row, showing that the kind is also checked for values that
  // come from a span.
  static constexpr float kOneFloat[1] = {2.0f};
  const struct {
    const char* layout;
    std::vector<LayoutItem> values;
  } cases[] = {
      {"(I5)", {1.5}},   {"(I5)", {1.5f}},   {"(I5)", {"12"}},
      {"(F5.1)", {"1"}}, {"(E10.3)", {"1"}}, {"(A4)", {12}},
      {"(A)", {1.5}},    {"('x')", {1}},     {"(I3,2('x'))", {1, 2}},
      {"(2I5)", {1, std::span<const float>(kOneFloat)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    EXPECT_THROW(run(c.layout, c.values), std::logic_error);
  }
}

// Two values for one field give two lines in a single call, and the next call continues after them
// without clearing the string.
TEST(LayoutTest, FormatAppendsToWhatTheStringHolds) {
  static const Layout layout("(I2)");
  std::string out = "head\n";
  layout.format(out, std::vector<LayoutItem>{1, 2});
  layout.format(out, std::vector<LayoutItem>{3});
  EXPECT_EQ(out, "head\n 1\n 2\n 3\n");
  EXPECT_EQ(format_fmt(layout, 4), " 4\n");
}

// Each number or text brings its own leading blank, so a line starts with one and an empty span
// adds nothing. 0.1f prints as 0.1 here, not as the 0.1000000015 that F12.10 shows.
TEST(FreeFormatTest, ItemsFollowOneBlankEach) {
  const std::array<std::int32_t, 3> ints{1, 2, 3};
  const std::array<float, 2> reals{0.1f, 2.0f};
  const struct {
    std::vector<LayoutItem> items;
    std::string expected;
  } cases[] = {
      {{}, "\n"},
      {{1, 2.5, "ab"}, " 1 2.5 ab\n"},
      {{-3, 1e20}, " -3 1e+20\n"},
      {{0.1f}, " 0.1\n"},  // a float in its own precision
      {{0.1}, " 0.1\n"},
      {{std::span<const std::int32_t>(ints), std::span<const float>(reals)}, " 1 2 3 0.1 2\n"},
      {{std::span<const std::int32_t>()}, "\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_free(c.items), c.expected);
}

TEST(LayoutWriteTest, LinesGoToTheOutputFile) {
  char dir_template[] = "/tmp/layout_test_XXXXXX";
  // mkdtemp writes the chosen name over the X characters, so the template must be a writable
  // array.
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string path = std::string(dir_template) + "/out.txt";
  {
    FileUnits units;
    OutputFile& out = units.open_write(7, path);
    static const Layout layout("(I3,F6.2)");
    write_fmt(out, layout, 1, 2.5);
    write_free_line(out, 3, "x");
    // The third value has no field left, so it starts a second line, which stops before F6.2.
    write_fmt(out, layout, 4, 5.0, 6);
    // Closed before the file is read back, so the comparison sees the finished output.
    units.close(7);
  }
  std::string contents;
  ASSERT_TRUE(read_whole_file(path, contents));
  EXPECT_EQ(contents, "  1  2.50\n 3 x\n  4  5.00\n  6\n");
  // rmdir removes only an empty directory, so the file has to go first.
  unlink(path.c_str());
  rmdir(dir_template);
}

}  // namespace
}  // namespace vorn
