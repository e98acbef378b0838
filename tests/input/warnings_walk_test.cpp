// The walk over a list of warnings given (one per line): the pieces it takes, their writing on
// the error stream, and the parts a plant's refusal quotes of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "input/dbrecords.hpp"
#include "input/messages.hpp"

namespace vorn {
namespace {

// Collects what take_warning yields until it returns false. The call must shorten `text` itself,
// or the loop would not end; `text` is passed by value, so the caller's view stays as it was. Each
// piece is copied into a string of its own.
std::vector<std::string> pieces_of(std::string_view text) {
  std::vector<std::string> pieces;
  std::string_view piece;
  while (take_warning(text, piece)) pieces.emplace_back(piece);
  return pieces;
}

TEST(TakeWarning, TakesEachLineAndALastOneWithoutItsLineEnd) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  // An empty line counts as a warning: "\n" gives one empty piece while "" gives none. The end is
  // therefore told by the return value, not by an empty piece.
  const Case cases[] = {
      {"", {}},
      {"one\n", {"one"}},
      {"one", {"one"}},
      {"one\ntwo\nthree\n", {"one", "two", "three"}},
      {"one\ntwo\nthree", {"one", "two", "three"}},
      {"one\n\nthree\n", {"one", "", "three"}},
      {"\n", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces_of(c.text), c.pieces) << '"' << c.text << '"';
}

// Returns what write_warnings puts on a stream, read back from a temporary file that goes away
// when closed. The rewind is required between writing and reading the same stream.
std::string written(std::string_view warnings) {
  std::FILE* f = std::tmpfile();
  write_warnings(f, warnings);
  std::rewind(f);
  std::string text;
  // `ch` is an int so that EOF stays distinct from every byte value.
  for (int ch; (ch = std::fgetc(f)) != EOF;) text += static_cast<char>(ch);
  std::fclose(f);
  return text;
}

TEST(WriteWarnings, OneLinePerWarningWithOrWithoutTheLastLineEnd) {
  const std::string two = "vorn2003: warning: a.dat line 1: one\nvorn2003: warning: b.dat: two\n";
  EXPECT_EQ(written("a.dat line 1: one\nb.dat: two\n"), two);
  EXPECT_EQ(written("a.dat line 1: one\nb.dat: two"), two);
  EXPECT_EQ(written(""), "");
  EXPECT_EQ(written("one"), "vorn2003: warning: one\n");
}

// The reasons of a plant refused for its curves: each warning given since `from`, without the
// entry's place and the stand-in stored.
TEST(WarningParts, TakeOffThePlaceOnlyWhereTheWarningBeginsWithIt) {
  struct Case {
    const char* what;
    std::string given;
    std::size_t from;
    std::vector<std::string> parts;
  };
  const std::string place = "plant.dat line 6: plant 3 (BADC), ";
  const std::string earlier = "file.cio line 2: earlier\n";
  // `from` is a byte offset into `given`: in the first case it is 25, the length of `earlier`, so
  // that line is skipped. An offset of 3 falls inside a warning and yields no parts, even though a
  // whole warning follows.
  const Case cases[] = {
      {"two warnings of the entry",
       earlier + place + "leaf-area curve: flat; stored instead: c1 = 0\n" + place +
           "CO2 curve: none; stored instead: 0\n",
       earlier.size(),
       {"leaf-area curve: flat", "CO2 curve: none"}},
      {"a warning without the stand-in",
       place + "conductance line: no slope\n",
       0,
       {"conductance line: no slope"}},
      {"a warning of another place, taken whole",
       "curve.dat line 4: a curve; stored instead: 0\n",
       0,
       {"curve.dat line 4: a curve"}},
      {"a warning shorter than the place", "short\n", 0, {"short"}},
      {"the last warning without its line end",
       place + "nitrogen curve: none",
       0,
       {"nitrogen curve: none"}},
      {"nothing given since", earlier, earlier.size(), {}},
      {"an offset inside a warning", earlier + place + "x\n", 3, {}},
      {"an offset past the text", earlier, earlier.size() + 5, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> parts;
    for (const WarningSpan& w : warning_parts(c.given, c.from, place, "; stored instead: ")) {
      // Spans count from the start of `given`, not from `from`. The bound is asserted first
      // because substr throws when its start lies past the end.
      ASSERT_LE(w.begin + w.size, c.given.size()) << c.what;
      parts.push_back(c.given.substr(w.begin, w.size));
    }
    EXPECT_EQ(parts, c.parts) << c.what;
  }
}

}  // namespace
}  // namespace vorn
