// The five database readers: each on a small file whose stored values are worked out by
// hand (defaults applied, derived values computed), the entries they cannot store, and
// databases of a thousand entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "input/dbrecords.hpp"
#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::join_lines;
using testing::pad;
using testing::right;

struct DbCounts {
  integer plants = 1, tillage = 1, pesticides = 1, fertilisers = 1, urban = 1;
};

// A state sized for the given databases, with input.std open as during the input phase.
struct DbState {
  std::unique_ptr<ModelState> s;
  explicit DbState(const DbCounts& c)
      : s(testing::sized_state([&c](Dimensions& d) {
          d.max_crop_db = c.plants;
          d.max_tillage_db = c.tillage;
          d.max_pesticide_db = c.pesticides;
          d.max_fertilizer_db = c.fertilisers;
          d.max_urban_db = c.urban;
          d.max_years = 2;
        })) {
    testing::open_input_std(*s);
  }
  ModelState& operator*() { return *s; }
  std::vector<std::string> input_std() { return testing::input_std_lines(*s); }
};

// ---------------------------------------------------------------------------------------
// Entries of each database in its layout.

std::string plant_entry(const std::string& number, const std::string& root_depth = "2.00") {
  return right(number, 4) + "  CORN   4\n" +
         "  39.00   0.50   6.00  0.15  0.05  0.50  0.95  0.70   2.50  " + root_depth + "\n" +
         "   25.0    8.0  0.0140  0.0016  0.0470  0.0177  0.0138  0.0048  0.0018  0.0014\n" +
         "   0.30  0.200  0.0070  4.00  0.75   7.2  660.0  45.0  0.050  0.00\n" +
         "   0.000   0.000   0.000   0.650\n";
}
std::string till_line(const std::string& number, const std::string& depth = " 150.000") {
  return right(number, 4) + "    CHISPLOW        " + right("0.600", 8) + std::string(8, ' ') +
         right(depth, 8) + "\n";
}
std::string pest_line(const std::string& number, const std::string& koc = "100.0") {
  return right(number, 3) + pad(" Atrazine", 17) + right(koc, 10) + right("0.45", 5) +
         right("5.0", 8) + right("60.0", 8) + right("0.75", 5) + right("33.000", 11) + "\n";
}
std::string fert_line(const std::string& number, const std::string& min_n = "0.460") {
  return right(number, 4) + " " + pad("Urea", 8) + right(min_n, 8) + right("0.000", 8) +
         right("0.000", 8) + right("0.000", 8) + right("1.000", 8) + right("0.0", 8) +
         right("0.0", 10) + right("0.00", 10) + "\n";
}
std::string urban_entry(const std::string& number, const std::string& curb = "0.240",
                        const std::string& tn = "550.000", const std::string& tp = "223.000",
                        const std::string& no3 = "7.200") {
  return right(number, 3) + " URHD" + pad(" Residential-High Density", 56) + right("0.600", 8) +
         right("0.440", 8) + "\n" + "    " + right(curb, 8) + right("0.180", 8) +
         right("225.000", 8) + right("0.750", 8) + right(tn, 8) + right(tp, 8) + right(no3, 8) +
         right("98.0", 6) + "\n";
}

// One database for the table-driven tests: how to write an entry, a value every stored
// entry sets, and an entry with a field that is not a number.
struct DbKind {
  const char* file;
  UnitId unit;
  void (*read)(ModelState&);
  const char* item;
  int lines;  // per entry
  std::string (*entry)(const std::string& number);
  float (*probe)(const ModelState&, int number);
  std::string (*bad_entry)(const std::string& number);
  int bad_line;  // line of the entry that holds the bad field
  const char* bad_words;
  void (*size)(DbCounts&, integer);
  int largest_number;  // that its number field can hold
};

const DbKind kKinds[] = {
    {"plant.dat", 104, readcrop, "plant", 5, [](const std::string& n) { return plant_entry(n); },
     [](const ModelState& s, int n) { return s.crop_max_root_depth(n); },
     [](const std::string& n) { return plant_entry(n, "2.0x"); }, 2,
     "record 2, value 10 (the maximum root depth) is not a number",
     [](DbCounts& c, integer n) { c.plants = n; }, 99999},
    {"till.dat", 105, readtill, "tillage implement", 1,
     [](const std::string& n) { return till_line(n); },
     [](const ModelState& s, int n) { return s.till_depth(n); },
     [](const std::string& n) { return till_line(n, "1x0.000"); }, 1,
     "columns 41-48 (the mixing depth) hold \"1x0.000\", not a number",
     [](DbCounts& c, integer n) { c.tillage = n; }, 9999},
    {"pest.dat", 106, readpest, "pesticide", 1, [](const std::string& n) { return pest_line(n); },
     [](const ModelState& s, int n) { return s.pest_koc(n); },
     [](const std::string& n) { return pest_line(n, "10o.0"); }, 1,
     "columns 21-30 (the Koc) hold \"10o.0\", not a number",
     [](DbCounts& c, integer n) { c.pesticides = n; }, 999},
    {"fert.dat", 107, readfert, "fertiliser", 1, [](const std::string& n) { return fert_line(n); },
     [](const ModelState& s, int n) { return s.fert_min_n_frac(n); },
     [](const std::string& n) { return fert_line(n, "0,46"); }, 1,
     "columns 14-21 (the mineral nitrogen fraction) hold \"0,46\", not a number",
     [](DbCounts& c, integer n) { c.fertilisers = n; }, 9999},
    {"urban.dat", 108, readurban, "urban land type", 2,
     [](const std::string& n) { return urban_entry(n); },
     [](const ModelState& s, int n) { return s.urb_curb_density(n); },
     [](const std::string& n) { return urban_entry(n, "0.240", "55O.000"); }, 2,
     "columns 37-44 (the total nitrogen concentration) hold \"55O.000\", not a number",
     [](DbCounts& c, integer n) { c.urban = n; }, 999},
};

const DbKind& kPlant = kKinds[0];
const DbKind& kTill = kKinds[1];
const DbKind& kPest = kKinds[2];
const DbKind& kFert = kKinds[3];
const DbKind& kUrban = kKinds[4];

// A state with room for `count` entries of kind k whose file, `text`, is written in dir and
// open on the reader's unit, as the start-up leaves it for the reader.
DbState opened_database(const testing::TempBasinDir& dir, const DbKind& k, const std::string& text,
                        integer count) {
  dir.write(k.file, text);
  DbCounts counts;
  k.size(counts, count);
  DbState st(counts);
  st.s->units.open_read(k.unit, k.file);
  return st;
}

// Reads `text` as the database of kind k in a state whose count for it is `count`.
struct ReadResult {
  std::set<int> stored;
  std::vector<std::string> warnings;
  std::string fatal;
};
ReadResult read_database(const DbKind& k, const std::string& text, integer count) {
  testing::TempBasinDir dir;
  DbState st = opened_database(dir, k, text, count);
  ReadResult r;
  try {
    k.read(*st);
  } catch (const FatalError& e) {
    r.fatal = e.what();
  }
  for (int n = 1; n <= count; ++n)
    if (k.probe(*st, n) != 0.0f) r.stored.insert(n);
  r.warnings = st.input_std();
  if (r.fatal.empty()) {
    EXPECT_FALSE(st.s->units.is_open(k.unit)) << "the reader leaves its unit open";
  }
  return r;
}

// "plant.dat line 6: "
std::string at(const DbKind& k, int entry, int line_in_entry = 1) {
  return std::string(k.file) + " line " + std::to_string((entry - 1) * k.lines + line_in_entry) +
         ": ";
}

// ---------------------------------------------------------------------------------------

TEST(Databases, EntriesThatCannotBeStoredAreSkippedWithAWarningNamingFileAndLine) {
  struct Case {
    const char* name;
    std::string (*text)(const DbKind&);
    std::set<int> stored;
    // Words of the single warning expected (none when empty), after "<file> line <n>: ".
    int warned_entry;
    int warned_line;
    std::string (*words)(const DbKind&);
  };
  const Case cases[] = {
      {"a number field that is not a whole number",
       [](const DbKind& k) { return k.entry("1") + k.entry("x1") + k.entry("3"); },
       {1, 3},
       2,
       1,
       [](const DbKind& k) {
         return "the " + std::string(k.item) + " number \"x1\" is not a whole number; the " +
                "entry is skipped";
       }},
      {"a negative number",
       [](const DbKind& k) { return k.entry("1") + k.entry("-2") + k.entry("3"); },
       {1, 3},
       2,
       1,
       [](const DbKind& k) {
         return std::string(k.item) + " -2: a number below 1 names no entry; the entry is skipped";
       }},
      {"a field that is not a number",
       [](const DbKind& k) { return k.entry("1") + k.bad_entry("2") + k.entry("3"); },
       {1, 3},
       2,
       -1,
       [](const DbKind& k) {
         return std::string(k.item) + " 2: " + k.bad_words + "; the entry is skipped";
       }},
      {"number 0 with entries after it",
       [](const DbKind& k) { return k.entry("1") + k.entry("0") + k.entry("3"); },
       {1},
       2,
       1,
       [](const DbKind& k) {
         return std::string(k.item) + " number 0 ends the database; the " +
                std::to_string(k.lines) + " lines after it that are not blank are not read";
       }},
      {"number 0 closing the file",
       [](const DbKind& k) { return k.entry("1") + k.entry("3") + k.entry("0") + "\n\n"; },
       {1, 3},
       0,
       0,
       nullptr},
      {"a number given twice",
       [](const DbKind& k) { return k.entry("3") + k.entry("1") + k.entry("3"); },
       {1, 3},
       3,
       1,
       [](const DbKind& k) {
         return std::string(k.item) + " 3 is given again (before on line 1); the later entry " +
                "replaces the earlier one";
       }},
  };
  for (const DbKind& k : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(k.file) + ": " + c.name);
      const ReadResult r = read_database(k, c.text(k), 3);
      EXPECT_EQ(r.fatal, "");
      EXPECT_EQ(r.stored, c.stored);
      if (c.words == nullptr) {
        EXPECT_TRUE(r.warnings.empty()) << join_lines(r.warnings);
        continue;
      }
      ASSERT_EQ(r.warnings.size(), 1u) << join_lines(r.warnings);
      const int line = c.warned_line > 0 ? c.warned_line : k.bad_line;
      EXPECT_EQ(r.warnings[0], " WARNING: " + at(k, c.warned_entry, line) + c.words(k));
    }
  }
}

// A blank line: in the fixed-column files its number field reads as 0 and ends the
// database, which says what it leaves unread; the plant file passes it over, as the sizing
// pass does when it looks for the next plant number.
TEST(Databases, ABlankLineBetweenEntries) {
  for (const DbKind& k : kKinds) {
    SCOPED_TRACE(k.file);
    const ReadResult r =
        read_database(k, k.entry("1") + std::string(k.lines, '\n') + k.entry("3"), 3);
    if (k.unit == 104) {
      EXPECT_EQ(r.stored, (std::set<int>{1, 3}));
      EXPECT_TRUE(r.warnings.empty()) << join_lines(r.warnings);
      continue;
    }
    EXPECT_EQ(r.stored, (std::set<int>{1}));
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0], " WARNING: " + at(k, 2) + k.item + " number 0 ends the database; " +
                                 "the " + std::to_string(k.lines) +
                                 " lines after it that are not blank are not read");
  }
}

TEST(Databases, ANumberBeyondTheSizingCountStopsTheRunNamingFileLineAndNumber) {
  for (const DbKind& k : kKinds) {
    SCOPED_TRACE(k.file);
    const ReadResult r = read_database(k, k.entry("1") + k.entry("4") + k.entry("2"), 3);
    EXPECT_EQ(r.fatal.rfind(at(k, 2) + k.item + " number 4 is beyond the 3 entries that the " +
                                "sizing pass found in " + k.file + ";",
                            0),
              0u)
        << r.fatal;
    EXPECT_EQ(r.stored, (std::set<int>{1}));
  }
}

// The file ends inside an entry: a multi-line entry is dropped with a warning; a last line
// cut short reads its missing columns as blanks, that is 0.
TEST(Databases, AnEntryCutShortAtTheEndOfTheFile) {
  for (const DbKind& k : kKinds) {
    SCOPED_TRACE(k.file);
    const std::string whole = k.entry("2");
    if (k.lines > 1) {
      const std::string first_line = whole.substr(0, whole.find('\n') + 1);
      const ReadResult r = read_database(k, k.entry("1") + first_line, 3);
      EXPECT_EQ(r.stored, (std::set<int>{1}));
      ASSERT_EQ(r.warnings.size(), 1u) << join_lines(r.warnings);
      EXPECT_EQ(r.warnings[0], " WARNING: " + at(k, 2) +
                                   "the file ends inside the entry that starts on this line (1 "
                                   "of its " +
                                   std::to_string(k.lines) + " lines); the entry is not read");
    }
  }
  // Tillage: the last line ends after the efficiency, without a line end; the depth reads
  // as 0.
  testing::TempBasinDir dir;
  DbState st = opened_database(dir, kTill, till_line("1") + "   2    DISK           0.550", 2);
  readtill(*st);
  EXPECT_EQ(st.s->till_name(2), "DISK");
  EXPECT_EQ(st.s->till_mix_efficiency(2), 0.55f);
  EXPECT_EQ(st.s->till_depth(2), 0.0f);
  EXPECT_EQ(st.s->till_depth(1), 150.0f);
  EXPECT_TRUE(st.input_std().empty());
}

// A floating-point error trapped once a database is read names its last line as the input read
// last; in the plant database, whose records 2 to 4 are each read as a list of their own, too.
// Numbered 0, the ninth entry ends the database and the reader passes over the lines after it.
TEST(Databases, ATrapAfterTheReadingNamesTheLastLineRead) {
  for (const DbKind& k : kKinds) {
    SCOPED_TRACE(k.file);
    for (const bool ended : {false, true}) {
      std::string text;
      for (int n = 1; n <= 9; ++n) text += k.entry(std::to_string(ended && n == 9 ? 0 : n));
      testing::TempBasinDir dir;
      DbState st = opened_database(dir, k, text + (ended ? k.entry("1") : ""), 9);
      k.read(*st);
      ::testing::internal::CaptureStderr();
      write_trap_report(*st, "floating-point error: overflow");
      const int last = (ended ? 10 : 9) * k.lines;
      EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                "vorn2003: floating-point error: overflow in the start-up, after reading " +
                    std::string(k.file) + " line " + std::to_string(last) +
                    "; the run is stopped\n");
    }
  }
}

// A thousand entries (999 where the number has three columns), numbered from the last to
// the first, each stored under its own number: nothing is lost or misplaced.
TEST(Databases, AThousandEntriesInReverseOrder) {
  constexpr int kEntries = 1000;
  for (const DbKind& k : kKinds) {
    SCOPED_TRACE(k.file);
    const int entries = std::min(kEntries, k.largest_number);
    std::string text;
    for (int n = entries; n >= 1; --n) text += k.entry(std::to_string(n));
    testing::TempBasinDir dir;
    DbState st = opened_database(dir, k, text, entries);
    k.read(*st);
    int stored = 0;
    for (int n = 1; n <= entries; ++n) stored += k.probe(*st, n) != 0.0f;
    EXPECT_EQ(stored, entries);
    EXPECT_TRUE(st.input_std().empty());
  }
  // Values that differ by number land under their own number.
  std::string text;
  for (int n = kEntries; n >= 1; --n)
    text += plant_entry(std::to_string(n), std::to_string(n) + ".");
  testing::TempBasinDir dir;
  DbState st = opened_database(dir, kPlant, text, kEntries);
  readcrop(*st);
  for (int n = 1; n <= kEntries; ++n) ASSERT_EQ(st.s->crop_max_root_depth(n), float(n)) << n;
}

TEST(Databases, AUnitNotOpenOrAFileGoneStopsTheRun) {
  for (const DbKind& k : kKinds) {
    SCOPED_TRACE(k.file);
    testing::TempBasinDir dir;
    DbState st(DbCounts{});
    EXPECT_THROW(k.read(*st), FatalError);
    st.s->units.open_read(k.unit, k.file);
    try {
      k.read(*st);
      ADD_FAILURE() << "a missing database read as empty";
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find(k.file), std::string::npos) << e.what();
    }
  }
}

// ---------------------------------------------------------------------------------------
// Plant database

// Three entries: a crop, a tree that takes the defaults and the adjusted curve points, and
// open water. A blank line before an entry is passed over, as the sizing pass does.
const char* const kPlantFile =
    "   2  CORN   4\n"
    "  39.00   0.50   6.00  0.15  0.05  0.50  0.95  0.70   2.50  2.00\n"
    "   25.0    8.0  0.0140  0.0016  0.0470  0.0177  0.0138  0.0048  0.0018  0.0014\n"
    "   0.30  0.200  0.0070  4.00  0.75   7.2  660.0  45.0  0.050  0.00\n"
    "   0.000   0.000   0.000   0.650\n"
    "\n"
    "   3  CO2X   4\n"
    "  39.00   0.50   6.00  0.15  0.05  0.50  0.95  0.70   2.50  2.00\n"
    "   25.0    8.0  0.0140  0.0016  0.0470  0.0177  0.0138  0.0048  0.0018  0.0014\n"
    "   0.30  0.200  0.0070  4.00  0.75   7.2  331.0  45.0  0.050  0.00\n"
    "   0.000   0.000   0.000   0.650\n"
    "   5  TREE   7\n"
    "  15.00   0.76   5.00  0.05  0.05  0.40  0.95  0.99   6.00  3.50\n"
    "   30.0   10.0  0.0015  0.0003  0.0600  0.0600  0.0100  0.0600  0.0300  0.0300\n"
    "   0.01  0.000  0.0020  4.00  0.75   8.0  330.0  16.0  0.000  0.75\n"
    "   0.100     9.9     150\n"
    "   9, WATR /\n"
    "0 0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0 0 0 0\n"
    "\n";

TEST(Readcrop, StoresEachPlantWithItsDefaultsAndFittedCurves) {
  testing::TempBasinDir dir;
  DbState st = opened_database(dir, kPlant, kPlantFile, 9);
  ModelState& s = *st;
  s.bsn_residue_decomp_coef = 0.045f;
  readcrop(s);
  EXPECT_TRUE(st.input_std().empty()) << join_lines(st.input_std());

  // Maize, as read.
  EXPECT_EQ(s.crop_name(2), "CORN");
  EXPECT_EQ(s.crop_class(2), 4);
  EXPECT_EQ(s.crop_rue(2), 39.0f);
  EXPECT_EQ(s.crop_harvest_index(2), 0.5f);
  EXPECT_EQ(s.crop_max_lai(2), 6.0f);
  EXPECT_EQ(s.crop_lai_decline_frac(2), 0.7f);
  EXPECT_EQ(s.crop_max_canopy_height(2), 2.5f);
  EXPECT_EQ(s.crop_max_root_depth(2), 2.0f);
  EXPECT_EQ(s.crop_opt_temp(2), 25.0f);
  EXPECT_EQ(s.crop_base_temp(2), 8.0f);
  EXPECT_EQ(s.crop_yield_n_frac(2), 0.014f);
  EXPECT_EQ(s.crop_yield_p_frac(2), 0.0016f);
  EXPECT_EQ(s.crop_n_frac_curve(1, 2), 0.047f);
  EXPECT_EQ(s.crop_n_frac_curve(2, 2), 0.0177f);
  EXPECT_EQ(s.crop_n_frac_curve(3, 2), 0.0138f);
  EXPECT_EQ(s.crop_p_frac_curve(3, 2), 0.0014f);
  EXPECT_EQ(s.crop_min_harvest_index(2), 0.3f);
  EXPECT_EQ(s.crop_max_stomatal_cond(2), 0.007f);
  EXPECT_EQ(s.crop_rue_vpd_decline(2), 7.2f);
  EXPECT_EQ(s.crop_residue_decomp(2), 0.05f);
  EXPECT_EQ(s.crop_min_lai(2), 0.0f);
  EXPECT_EQ(s.crop_light_extinction(2), 0.65f);
  // Leaf area through (0.15, 0.05) and (0.5, 0.95): c2 = (ln 2.85 - ln 0.0263158) / 0.35
  // = 13.385443, c1 = 1.047319 + 0.15 c2 = 3.055135.
  EXPECT_NEAR(s.crop_lai_shape1(2), 3.055135, 2e-5);
  EXPECT_NEAR(s.crop_lai_shape2(2), 13.385443, 2e-4);
  // CO2 through (330, 0.39) and (660, 0.45): c2 = (ln 516.1538 - ln 806.6667) / 330
  // = -0.001353047, c1 = 6.246405 + 330 c2 = 5.799899.
  EXPECT_NEAR(s.crop_co2_shape1(2), 5.799899, 2e-5);
  EXPECT_NEAR(s.crop_co2_shape2(2), -0.001353047, 2e-8);
  EXPECT_NEAR(s.crop_usle_c_ln(2), std::log(0.2), 1e-6);  // -1.609438
  // Nitrogen: d = 0.047 - 0.0138 = 0.0332; points (0.5, 1 - 0.0039/d = 0.882530) and
  // (1, 1 - 0.00001/d = 0.999699): c2 = 10.795321, c1 = 2.687903 (the second ordinate
  // carries float rounding of 1e-7 into ln 0.000301, so 1e-3).
  EXPECT_NEAR(s.crop_n_curve_shape1(2), 2.687903, 1e-3);
  EXPECT_NEAR(s.crop_n_curve_shape2(2), 10.795321, 2e-3);
  // Phosphorus: d = 0.0034; points (0.5, 0.882353) and (1, 0.997059): c1 = 0.409900,
  // c2 = 6.235900.
  EXPECT_NEAR(s.crop_p_curve_shape1(2), 0.409900, 1e-3);
  EXPECT_NEAR(s.crop_p_curve_shape2(2), 6.235900, 2e-3);
  // Conductance: (1 - 0.75) / (4 - 1).
  EXPECT_FLOAT_EQ(s.crop_cond_vpd_slope(2), 0.25f / 3.0f);
  EXPECT_EQ(s.crop_entry_status(2), kCropUsable);

  // An elevated CO2 concentration of 331 ppm is used as it is: (330, 0.39) and (331, 0.45)
  // give c2 = ln(516.1538 / 404.5556) = 0.2436158 and c1 = 6.246405 + 330 c2 = 86.63962. The
  // curve is only taken above 330 ppm, where its exponent stays below 6.25.
  EXPECT_NEAR(s.crop_co2_shape1(3), 86.63962, 2e-3);
  EXPECT_NEAR(s.crop_co2_shape2(3), 0.2436158, 5e-6);
  EXPECT_EQ(s.crop_entry_status(3), kCropUsable);

  // The tree: defaults and adjusted points.
  EXPECT_EQ(s.crop_name(5), "TREE");
  EXPECT_EQ(s.crop_class(5), 7);
  EXPECT_EQ(s.crop_light_extinction(5), 0.65f);  // blank field
  EXPECT_EQ(s.crop_residue_decomp(5), 0.045f);   // 0: the basin value
  EXPECT_EQ(s.crop_leaf_fall_frac(5), 0.1f);
  EXPECT_EQ(s.crop_years_to_maturity(5), 9);                // 9.9 toward zero
  EXPECT_EQ(s.crop_tree_max_biomass(5), 150.0f);            // "150": 0.150 t/ha
  EXPECT_NEAR(s.crop_usle_c_ln(5), std::log(0.001), 1e-5);  // cover 0 taken as 0.001
  // CO2 330 taken as 660: (330, 0.15) and (660, 0.16) give c1 = 6.916920,
  // c2 = -0.001869013.
  EXPECT_NEAR(s.crop_co2_shape1(5), 6.916920, 2e-5);
  EXPECT_NEAR(s.crop_co2_shape2(5), -0.001869013, 2e-8);
  // N1 = N2 = 0.06: N2 becomes 0.0599; then d = 0.05, points (0.5, 0.002) and
  // (1, 0.9998): c1 = 19.555911, c2 = 28.072904.
  EXPECT_EQ(s.crop_n_frac_curve(2, 5), 0.06f - 0.0001f);
  EXPECT_EQ(s.crop_n_frac_curve(3, 5), 0.01f);
  EXPECT_NEAR(s.crop_n_curve_shape1(5), 19.555911, 5e-3);
  EXPECT_NEAR(s.crop_n_curve_shape2(5), 28.072904, 5e-3);
  // P2 = P3 = 0.03: P3 becomes 0.75 x 0.03 = 0.0225; d = 0.0375, points (0.5, 0.8)
  // and (1, 0.999733): c1 = 4.070361, c2 = 12.299606.
  EXPECT_EQ(s.crop_p_frac_curve(2, 5), 0.03f);
  EXPECT_EQ(s.crop_p_frac_curve(3, 5), 0.75f * 0.03f);
  EXPECT_NEAR(s.crop_p_curve_shape1(5), 4.070361, 1e-3);
  EXPECT_NEAR(s.crop_p_curve_shape2(5), 12.299606, 2e-3);
  // Leaf area through (0.05, 0.05) and (0.40, 0.95): c1 = 0.492912, c2 = 10.884104.
  EXPECT_NEAR(s.crop_lai_shape1(5), 0.492912, 2e-5);
  EXPECT_NEAR(s.crop_lai_shape2(5), 10.884104, 2e-4);

  // Open water: record 1 stops at the slash, so the class stays the tree's; the defaults
  // apply, no curve is derived.
  EXPECT_EQ(s.crop_name(9), "WATR");
  EXPECT_EQ(s.crop_class(9), 7);
  EXPECT_EQ(s.crop_light_extinction(9), 0.65f);
  EXPECT_EQ(s.crop_residue_decomp(9), 0.045f);
  for (float derived :
       {s.crop_lai_shape1(9), s.crop_lai_shape2(9), s.crop_co2_shape1(9), s.crop_usle_c_ln(9),
        s.crop_n_curve_shape1(9), s.crop_p_curve_shape2(9), s.crop_cond_vpd_slope(9)})
    EXPECT_EQ(derived, 0.0f);

  EXPECT_EQ(s.crop_entry_status(9), kCropUsable);

  // Numbers the file does not give keep their starting values.
  for (int n : {1, 4, 6, 7, 8}) {
    EXPECT_EQ(s.crop_rue(n), 0.0f);
    EXPECT_TRUE(s.crop_name(n).is_blank());
    EXPECT_EQ(s.crop_entry_status(n), kCropNotGiven);
  }
}

// The check of a use of each database's entries, in the order of kKinds, and what an entry is
// called in its messages.
using Require = void (*)(const ModelState&, integer, const Place&);
const struct {
  Require require;
  const char* item;
} uses[] = {{require_growable_plant, "plant"},
            {require_tillage, "tillage"},
            {require_pesticide, "pesticide"},
            {require_fertiliser, "fertiliser"},
            {require_urban_type, "urban land type"}};

// A use of an entry that its database's reader did not store stops the run, naming the using
// place, and says why from the database's own lines: the refused entry's line and reason, or,
// for a number without an entry, the database file and what its reader passed over.
TEST(Databases, AUseOfAnEntryNotStoredSaysWhyFromTheDatabasesLines) {
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    const DbKind& k = kKinds[i];
    SCOPED_TRACE(k.file);
    testing::TempBasinDir dir;
    // Entry 1 whole, entry 2 refused, no entry 3; room for 4; an unreadable number last.
    const std::string unnumbered = k.entry("x");
    DbState st = opened_database(dir, k, k.entry("1") + k.bad_entry("2") + unnumbered, 4);
    k.read(*st);
    const auto stop = [&](integer number) {
      return testing::fatal_message([&] { uses[i].require(*st, number, "x.mgt line 9"); });
    };
    EXPECT_NO_THROW(uses[i].require(*st, 1, "x.mgt line 9"));
    const std::string item = uses[i].item;
    const std::string file = k.file;
    EXPECT_EQ(stop(2), "x.mgt line 9: " + item + " 2 cannot be used: its entry was refused (" +
                           file + " line " + std::to_string(k.lines + k.bad_line) + ": " +
                           k.bad_words + ")");
    const std::string passed = "; its reader passed over: (" + file + " line " +
                               std::to_string(2 * k.lines + 1) + ": the " + k.item +
                               " number \"x\" is not a whole number; the entry is skipped)";
    EXPECT_EQ(stop(3), "x.mgt line 9: " + item + " 3 is not in the " + item + " database " + file +
                           " (no entry has that number)" + passed);
    EXPECT_EQ(stop(5), "x.mgt line 9: " + item + " 5 is not in the " + item + " database " + file +
                           " (numbers 1 to 4)" + passed);
  }
}

// A database whose reader stored no entry says so, whatever the number: its tables still have
// room for one entry, which is not an entry of the file.
TEST(Databases, AUseOfAnEntryOfADatabaseWithoutEntriesSaysItHoldsNone) {
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    const DbKind& k = kKinds[i];
    SCOPED_TRACE(k.file);
    testing::TempBasinDir dir;
    DbState st = opened_database(dir, k, "", 1);
    k.read(*st);
    const std::string item = uses[i].item;
    for (integer number : {1, 2})
      EXPECT_EQ(testing::fatal_message([&] { uses[i].require(*st, number, "x.mgt line 9"); }),
                "x.mgt line 9: " + item + " " + std::to_string(number) + " is not in the " + item +
                    " database " + k.file + " (it holds no entry)");
  }
}

// The stop for a number without an entry names what its reader passed over that could have had
// that number (an unreadable number, the 0 that ends the database), the first three of them and
// the count of the others; an entry numbered below 1 could not, and is left out.
TEST(Databases, AUseOfANumberWithoutAnEntryNamesOnlyEntriesThatCouldHaveHadIt) {
  const DbKind& k = kKinds[1];  // tillage: one line per entry
  testing::TempBasinDir dir;
  std::string text = k.entry("1") + k.entry("-3");
  for (const char* unreadable : {"a", "b", "c", "d", "e"}) text += k.entry(unreadable);
  text += k.entry("0") + k.entry("2");
  DbState st = opened_database(dir, k, text, 4);
  k.read(*st);
  const auto skipped = [](int line, const char* found) {
    return "(till.dat line " + std::to_string(line) + ": the tillage implement number \"" + found +
           "\" is not a whole number; the entry is skipped)";
  };
  EXPECT_EQ(testing::fatal_message([&] { require_tillage(*st, 3, "x.mgt line 9"); }),
            "x.mgt line 9: tillage 3 is not in the tillage database till.dat (no entry has that "
            "number); its reader passed over: " +
                skipped(3, "a") + " " + skipped(4, "b") + " " + skipped(5, "c") + " and 3 more");
}

// A schedule may plant only what the plant database gave as a usable entry: planting a
// plant it does not give or could not read stops the run naming the planting record.
TEST(Readcrop, OnlyUsableEntriesCanBePlanted) {
  testing::TempBasinDir dir;
  // Plant 2 unreadable, plant 3 given twice with the second unreadable, 4 not given.
  DbState st = opened_database(
      dir, kPlant,
      plant_entry("1") + plant_entry("2", "x") + plant_entry("3") + plant_entry("3", "x"), 4);
  ModelState& s = *st;
  readcrop(s);
  EXPECT_EQ(s.crop_entry_status(1), kCropUsable);
  EXPECT_EQ(s.crop_entry_status(2), kCropUnreadable);
  EXPECT_EQ(s.crop_entry_status(3), kCropUsable);
  EXPECT_EQ(s.crop_entry_status(4), kCropNotGiven);
  EXPECT_EQ(st.input_std().size(), 2u);
  EXPECT_NO_THROW(require_growable_plant(s, 1, "a.mgt line 31"));
  EXPECT_NO_THROW(require_growable_plant(s, 3, "a.mgt line 31"));
  const struct {
    integer plant;
    const char* message;
  } refused[] = {
      {2,
       "a.mgt line 31: plant 2 cannot be used: its entry was refused (plant.dat line 7: "
       "record 2, value 10 (the maximum root depth) is not a number)"},
      {4,
       "a.mgt line 31: plant 4 is not in the plant database plant.dat (no entry has that "
       "number)"},
      {0, "a.mgt line 31: plant 0 is not in the plant database plant.dat (numbers 1 to 4)"},
      {5, "a.mgt line 31: plant 5 is not in the plant database plant.dat (numbers 1 to 4)"},
  };
  for (const auto& r : refused) {
    try {
      require_growable_plant(s, r.plant, "a.mgt line 31");
      ADD_FAILURE() << "plant " << r.plant << " was planted";
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
    }
  }
}

// The sizing pass groups the plant file in five lines: a record that holds too few values on
// its line is refused, and the entries after it are read as grouped.
TEST(Readcrop, ARecordShortOfValuesIsRefusedAndTheGroupingHolds) {
  std::string second = plant_entry("2");
  // Record 3 of entry 2 loses its last value.
  const std::size_t record3 = second.find("   25.0");
  second.erase(second.find("  0.0014", record3), 8);
  const ReadResult r = read_database(kPlant, plant_entry("1") + second + plant_entry("3"), 3);
  EXPECT_EQ(r.stored, (std::set<int>{1, 3}));
  ASSERT_EQ(r.warnings.size(), 1u) << join_lines(r.warnings);
  EXPECT_EQ(r.warnings[0],
            " WARNING: plant.dat line 8: plant 2: record 3 holds 9 of its 10 "
            "values on its line (the next is the phosphorus fraction at "
            "maturity); the entry is skipped");
}

// Shares of a whole (heat-unit and leaf-area fractions, N and P mass fractions, the
// conductance share, the leaf fall) outside 0 to 1 skip the entry with a warning naming the
// record's line; 0 and 1 themselves are shares. Entry 2 follows and is stored.
TEST(Readcrop, SharesOutsideZeroToOneSkipTheEntry) {
  struct Case {
    int record, value;  // value: 1-based position on a free-format record
    const char* text;
    const char* warning;  // empty: entry 1 is stored
  };
  const char* const harm = ", outside 0 to 1: a share of a whole cannot be negative or pass it";
  const Case cases[] = {
      {2, 4, "1.2",
       "record 2, value 4 (the heat-unit fraction of the first leaf-area point) is 1.2"},
      {2, 5, "-0.05",
       "record 2, value 5 (the leaf-area fraction of the first leaf-area point) is -0.05"},
      {2, 6, "3.4e38",
       "record 2, value 6 (the heat-unit fraction of the second leaf-area point) is 3.4e+38"},
      {2, 7, "1.01",
       "record 2, value 7 (the leaf-area fraction of the second leaf-area point) is 1.01"},
      {2, 8, "2",
       "record 2, value 8 (the heat-unit fraction at which the leaf area declines) is 2"},
      {3, 3, "1.5", "record 3, value 3 (the nitrogen fraction of the yield) is 1.5"},
      {3, 4, "-1", "record 3, value 4 (the phosphorus fraction of the yield) is -1"},
      {3, 5, "1e38", "record 3, value 5 (the nitrogen fraction at emergence) is 1e+38"},
      {3, 6, "1.1", "record 3, value 6 (the nitrogen fraction at half maturity) is 1.1"},
      {3, 7, "-0.01", "record 3, value 7 (the nitrogen fraction at maturity) is -0.01"},
      {3, 8, "1.25", "record 3, value 8 (the phosphorus fraction at emergence) is 1.25"},
      {3, 9, "4", "record 3, value 9 (the phosphorus fraction at half maturity) is 4"},
      {3, 10, "-3.4e38", "record 3, value 10 (the phosphorus fraction at maturity) is -3.4e+38"},
      {4, 5, "1.5", "record 4, value 5 (the conductance fraction at that deficit) is 1.5"},
      {2, 8, "1", ""},
      {3, 3, "0", ""},
      {4, 5, "1.0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("record ") + std::to_string(c.record) + ", value " +
                 std::to_string(c.value) + ": " + c.text);
    std::vector<std::string> lines;
    std::istringstream entry(plant_entry("1"));
    for (std::string l; std::getline(entry, l);) lines.push_back(l);
    std::istringstream in(lines[static_cast<std::size_t>(c.record - 1)]);
    std::vector<std::string> values{std::istream_iterator<std::string>(in), {}};
    values[static_cast<std::size_t>(c.value - 1)] = c.text;
    std::string record;
    for (const std::string& v : values) record += "  " + v;
    lines[static_cast<std::size_t>(c.record - 1)] = record;
    const ReadResult r = read_database(kPlant, join_lines(lines) + plant_entry("2"), 2);
    if (*c.warning == '\0') {
      EXPECT_EQ(r.stored, (std::set<int>{1, 2}));
      EXPECT_TRUE(r.warnings.empty()) << join_lines(r.warnings);
      continue;
    }
    EXPECT_EQ(r.stored, (std::set<int>{2}));
    ASSERT_EQ(r.warnings.size(), 1u) << join_lines(r.warnings);
    EXPECT_EQ(r.warnings[0], " WARNING: " + at(kPlant, 1, c.record) + "plant 1: " + c.warning +
                                 harm + "; the entry is skipped");
  }
  // The leaf-fall fraction of record 5 (columns 1-8, 3 implied decimals).
  std::string entry = plant_entry("1");
  entry.replace(entry.rfind("   0.000   0.000   0.000"), 8, "   1.500");
  const ReadResult r = read_database(kPlant, entry + plant_entry("2"), 2);
  EXPECT_EQ(r.stored, (std::set<int>{2}));
  ASSERT_EQ(r.warnings.size(), 1u) << join_lines(r.warnings);
  EXPECT_EQ(r.warnings[0], " WARNING: " + at(kPlant, 1, 5) +
                               "plant 1: columns 1-8 (the leaf-fall fraction) hold \"1.500\"" +
                               harm + "; the entry is skipped");
}

// The maximum root depth only bounds the soil's rooting depth, and one below 1 mm leaves the
// soil's: a depth no plant's roots reach (above 100 m, or below 0) is stored with a warning
// naming the record's line and the value.
TEST(Readcrop, RootDepthsOfNoPlantAreStoredWithAWarning) {
  struct Case {
    const char* depth;  // record 2, value 10, m
    float stored;
    const char* warning;  // empty: none
  };
  const Case cases[] = {
      {"1e30", 1e30f,
       "record 2, value 10 (the maximum root depth, m) of plant 1 is 1e+30, outside 0 to 100, "
       "beyond the roots of any plant (some 70 m); it is used as given"},
      {"-1e30", -1e30f,
       "record 2, value 10 (the maximum root depth, m) of plant 1 is -1e+30, outside 0 to 100"},
      {"100.5", 100.5f, "record 2, value 10 (the maximum root depth, m) of plant 1 is 100.5"},
      {"100", 100.0f, ""},
      {"0", 0.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    testing::TempBasinDir dir;
    DbState st = opened_database(dir, kPlant, plant_entry("1", c.depth) + plant_entry("2"), 2);
    kPlant.read(*st);
    EXPECT_EQ((*st).crop_max_root_depth(1), c.stored);
    const std::vector<std::string> said = st.input_std();
    if (*c.warning == '\0') {
      EXPECT_TRUE(said.empty()) << join_lines(said);
      continue;
    }
    ASSERT_EQ(said.size(), 1u) << join_lines(said);
    EXPECT_EQ(said[0].substr(0, std::string(" WARNING: ").size() + at(kPlant, 1, 2).size() +
                                    std::string(c.warning).size()),
              " WARNING: " + at(kPlant, 1, 2) + c.warning);
  }
}

// Values past any plant (harvest indices, leaf areas, canopy height, temperatures, cover
// factor, extinction) drive growth, interception or harvest past single precision: the entry
// is skipped with a warning naming the record's line and the range. Entry 2 is stored.
TEST(Readcrop, ValuesPastAnyPlantSkipTheEntry) {
  struct Case {
    int record, value;  // value: 1-based position on a free-format record
    const char* text;
    const char* warning;  // empty: entry 1 is stored
  };
  const Case cases[] = {
      {2, 2, "3.4e38",
       "record 2, value 2 (the potential harvest index) is 3.4e+38, outside 0 to 100: no crop's "
       "harvest index passes 2"},
      {2, 3, "101",
       "record 2, value 3 (the maximum leaf area index) is 101, outside 0 to 100: the densest "
       "canopies hold about 20 m2 of leaves per m2"},
      {2, 9, "1e38",
       "record 2, value 9 (the maximum canopy height) is 1e+38, outside 0 to 1000: the tallest "
       "trees are about 120 m high"},
      {3, 1, "-3.4e38",
       "record 3, value 1 (the optimal temperature) is -3.4e+38, outside -100 to 100: no plant "
       "grows outside the air temperatures on Earth (deg C)"},
      {3, 1, "150", "record 3, value 1 (the optimal temperature) is 150, outside -100 to 100"},
      {3, 2, "-101", "record 3, value 2 (the base temperature) is -101, outside -100 to 100"},
      {4, 1, "-3.4e38",
       "record 4, value 1 (the harvest index under water stress) is -3.4e+38, outside 0 to 100"},
      {4, 2, "1e38",
       "record 4, value 2 (the minimum cover factor C) is 1e+38, above 1: a cover can only "
       "lessen the loss of bare soil"},
      {4, 10, "3.4e38",
       "record 4, value 10 (the minimum leaf area index) is 3.4e+38, outside 0 to 100"},
      // Drier air lowers the radiation-use efficiency by this much per kPa (to 0.27 of it at
      // least): a negative decline of -1e30 raised it instead and grew the biomass past the
      // tables; above 1000 per kPa the product overflows before the floor.
      {4, 6, "-1e30",
       "record 4, value 6 (the decline of radiation-use efficiency per kPa) is -1e+30, outside "
       "0 to 1000: drier air can only lower the radiation-use efficiency"},
      {4, 6, "-0.1",
       "record 4, value 6 (the decline of radiation-use efficiency per kPa) is -0.1, outside 0 "
       "to 1000"},
      {4, 6, "1000.5",
       "record 4, value 6 (the decline of radiation-use efficiency per kPa) is 1000.5, outside "
       "0 to 1000"},
      {4, 6, "0", ""},
      {4, 6, "1000", ""},
      // At the bounds, and below a default's threshold: stored.
      {2, 2, "100", ""},
      {2, 3, "100.0", ""},
      {3, 1, "100", ""},
      {3, 2, "-100", ""},
      {4, 2, "1.0", ""},
      {4, 2, "-3.4e38", ""},  // below 0.0001: the cover factor 0.001 stands
      {2, 9, "1000", ""},
      {4, 1, "100", ""},
      {4, 10, "100", ""},
      {2, 9, "1000.5",
       "record 2, value 9 (the maximum canopy height) is 1000.5, outside 0 to 1000"},
      {2, 3, "-0.5", "record 2, value 3 (the maximum leaf area index) is -0.5, outside 0 to 100"},
      {4, 2, "1.5", "record 4, value 2 (the minimum cover factor C) is 1.5, above 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("record ") + std::to_string(c.record) + ", value " +
                 std::to_string(c.value) + ": " + c.text);
    std::vector<std::string> lines;
    std::istringstream entry(plant_entry("1"));
    for (std::string l; std::getline(entry, l);) lines.push_back(l);
    std::istringstream in(lines[static_cast<std::size_t>(c.record - 1)]);
    std::vector<std::string> values{std::istream_iterator<std::string>(in), {}};
    values[static_cast<std::size_t>(c.value - 1)] = c.text;
    std::string record;
    for (const std::string& v : values) record += "  " + v;
    lines[static_cast<std::size_t>(c.record - 1)] = record;
    const ReadResult r = read_database(kPlant, join_lines(lines) + plant_entry("2"), 2);
    if (*c.warning == '\0') {
      EXPECT_EQ(r.stored, (std::set<int>{1, 2}));
      EXPECT_TRUE(r.warnings.empty()) << join_lines(r.warnings);
      continue;
    }
    EXPECT_EQ(r.stored, (std::set<int>{2}));
    ASSERT_EQ(r.warnings.size(), 1u) << join_lines(r.warnings);
    EXPECT_EQ(r.warnings[0].substr(0, r.warnings[0].find(c.warning)),
              " WARNING: " + at(kPlant, 1, c.record) + "plant 1: ")
        << r.warnings[0];
  }
  // The light extinction coefficient of record 5 (columns 25-32, 3 implied decimals): 100 is
  // the largest stored, and one below 0.000001 takes the default 0.65.
  const std::pair<const char*, float> kept[] = {{" 100.000", 100.0f}, {" -3.4e38", 0.65f}};
  for (const auto& [k, stored] : kept) {
    SCOPED_TRACE(k);
    std::string entry = plant_entry("1");
    entry.replace(entry.rfind("   0.650"), 8, k);
    testing::TempBasinDir dir;
    DbState st = opened_database(dir, kPlant, entry + plant_entry("2"), 2);
    kPlant.read(*st);
    EXPECT_TRUE(st.input_std().empty()) << join_lines(st.input_std());
    EXPECT_EQ((*st).crop_light_extinction(1), stored);
  }
  for (const char* k : {" 100.500", "  3.4e38"}) {
    SCOPED_TRACE(k);
    std::string entry = plant_entry("1");
    entry.replace(entry.rfind("   0.650"), 8, k);
    const ReadResult r = read_database(kPlant, entry + plant_entry("2"), 2);
    EXPECT_EQ(r.stored, (std::set<int>{2}));
    ASSERT_EQ(r.warnings.size(), 1u) << join_lines(r.warnings);
    EXPECT_NE(r.warnings[0].find(at(kPlant, 1, 5) +
                                 "plant 1: columns 25-32 (the light "
                                 "extinction coefficient) hold \"" +
                                 std::string(k).substr(std::string(k).find_first_not_of(' ')) +
                                 "\", above 100, beyond any canopy"),
              std::string::npos)
        << r.warnings[0];
  }
}

// Curves that cannot be fitted: finite stand-ins, a message naming the plant, and the flag
// that stops a schedule planting it.
TEST(Readcrop, APlantWhoseCurvesCannotBeFittedIsFlaggedWithFiniteCoefficients) {
  struct Case {
    const char* name;
    const char* record2;
    const char* record3;
    const char* record4;
    const char* curve;  // the words naming it in the warning
  } cases[] = {
      {"leaf-area point at heat-unit fraction 0",
       "  39.00   0.50   6.00  0.00  0.05  0.50  0.95  0.70   2.50  2.00",
       "   25.0    8.0  0.0140  0.0016  0.0470  0.0177  0.0138  0.0048  0.0018  0.0014",
       "   0.30  0.200  0.0070  4.00  0.75   7.2  660.0  45.0  0.050  0.00", "leaf-area curve"},
      {"radiation use at elevated CO2 of 100 or more",
       "  39.00   0.50   6.00  0.15  0.05  0.50  0.95  0.70   2.50  2.00",
       "   25.0    8.0  0.0140  0.0016  0.0470  0.0177  0.0138  0.0048  0.0018  0.0014",
       "   0.30  0.200  0.0070  4.00  0.75   7.2  660.0 100.0  0.050  0.00", "CO2 curve"},
      {"nitrogen fractions all 0",
       "  39.00   0.50   6.00  0.15  0.05  0.50  0.95  0.70   2.50  2.00",
       "   25.0    8.0  0.0140  0.0016  0.0000  0.0000  0.0000  0.0048  0.0018  0.0014",
       "   0.30  0.200  0.0070  4.00  0.75   7.2  660.0  45.0  0.050  0.00", "nitrogen curve"},
      {"second conductance point at 1 kPa",
       "  39.00   0.50   6.00  0.15  0.05  0.50  0.95  0.70   2.50  2.00",
       "   25.0    8.0  0.0140  0.0016  0.0470  0.0177  0.0138  0.0048  0.0018  0.0014",
       "   0.30  0.200  0.0070  1.00  0.75   7.2  660.0  45.0  0.050  0.00", "conductance line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempBasinDir dir;
    DbState st =
        opened_database(dir, kPlant,
                        plant_entry("1") + "   3  BADC   4\n" + c.record2 + "\n" + c.record3 +
                            "\n" + c.record4 + "\n   0.000   0.000   0.000   0.650\n",
                        3);
    ModelState& s = *st;
    readcrop(s);
    EXPECT_EQ(s.crop_entry_status(1), kCropUsable);
    EXPECT_EQ(s.crop_entry_status(3), kCropCurvesFailed);
    EXPECT_EQ(s.crop_rue(3), 39.0f);  // the entry is stored
    for (float v : {s.crop_lai_shape1(3), s.crop_lai_shape2(3), s.crop_co2_shape1(3),
                    s.crop_co2_shape2(3), s.crop_n_curve_shape1(3), s.crop_n_curve_shape2(3),
                    s.crop_p_curve_shape1(3), s.crop_p_curve_shape2(3), s.crop_cond_vpd_slope(3)})
      EXPECT_TRUE(std::isfinite(v));
    const std::vector<std::string> lines = st.input_std();
    ASSERT_EQ(lines.size(), 2u) << join_lines(lines);
    EXPECT_EQ(
        lines[0].rfind(std::string(" WARNING: plant.dat line 6: plant 3 (BADC), ") + c.curve, 0),
        0u)
        << lines[0];
    EXPECT_EQ(lines[1],
              " WARNING: plant.dat line 6: plant 3 (BADC) cannot be grown with these "
              "curves: a management schedule that plants it stops the run");
    EXPECT_NO_THROW(require_growable_plant(s, 1, "x.mgt line 31"));
    try {
      require_growable_plant(s, 3, "x.mgt line 31");
      ADD_FAILURE() << "planting a plant without curves goes on";
    } catch (const FatalError& e) {
      // Why, from the entry's own line, without input.std: the curve that failed, without the
      // stand-in stored for it, which no run uses.
      const std::string head =
          "x.mgt line 31: plant 3 cannot be used: its growth curves cannot be fitted (plant.dat "
          "line 6: " +
          std::string(c.curve) + ": ";
      EXPECT_EQ(std::string(e.what()).rfind(head, 0), 0u) << e.what();
      EXPECT_EQ(std::string(e.what()).find("stored instead"), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).back(), ')') << e.what();
    }
  }
}

// ---------------------------------------------------------------------------------------
// Tillage, pesticide, fertiliser and urban databases

TEST(Readtill, StoresNameEfficiencyAndDepthWithImpliedDecimals) {
  testing::TempBasinDir dir;
  DbState st =
      opened_database(dir, kTill,
                      "   7    ROWCULTV           0.250             150\n"   // no point: 0.150 mm
                      "   2    MLDBDPLW             950            150.\n",  // 0.950, 150 mm
                      8);
  ModelState& s = *st;
  readtill(s);
  EXPECT_EQ(s.till_name(7), "ROWCULTV");
  EXPECT_EQ(s.till_mix_efficiency(7), 0.25f);
  EXPECT_EQ(s.till_depth(7), 0.15f);
  EXPECT_EQ(s.till_name(2), "MLDBDPLW");
  EXPECT_EQ(s.till_mix_efficiency(2), 0.95f);
  EXPECT_EQ(s.till_depth(2), 150.0f);
  EXPECT_EQ(s.till_depth(1), 0.0f);
  EXPECT_TRUE(st.input_std().empty());
}

TEST(Readpest, StoresFieldsAndDailyDecayFactors) {
  testing::TempBasinDir dir;
  DbState st =
      opened_database(dir, kPest,
                      // Koc "1000" without a point reads as 100.0.
                      "  3 Atrazine              1000 0.45     5.0    60.0 0.75     33.000\n"
                      // Half-lives 0.693 and blank; solubility without a point: 12.000.
                      "  1 Test                   2.0 0.60   0.693         0.50      12000\n",
                      4);
  ModelState& s = *st;
  s.bsn_routed_pst = 3;
  readpest(s);
  EXPECT_EQ(s.pest_name(3).view(), " Atrazine        ");
  EXPECT_EQ(s.pest_koc(3), 100.0f);
  EXPECT_EQ(s.pest_washoff_frac(3), 0.45f);
  EXPECT_EQ(s.pest_hlife_foliage(3), 5.0f);
  EXPECT_EQ(s.pest_hlife_soil(3), 60.0f);
  EXPECT_EQ(s.pest_apply_eff(3), 0.75f);
  EXPECT_EQ(s.pest_solubility(3), 33.0f);
  EXPECT_NEAR(s.pest_foliage_decay(3), 0.8705762, 1e-6);  // exp(-0.693 / 5)
  EXPECT_NEAR(s.pest_soil_decay(3), 0.9885164, 1e-6);     // exp(-0.693 / 60)
  EXPECT_EQ(s.bsn_routed_pst_sol, 33000.0f);              // mg/L to mg/m3
  EXPECT_NEAR(s.pest_foliage_decay(1), 0.3678794, 1e-6);  // exp(-1)
  EXPECT_EQ(s.pest_soil_decay(1), 0.0f);                  // no half-life: gone in a day
  EXPECT_EQ(s.pest_solubility(1), 12.0f);
  EXPECT_TRUE(st.input_std().empty());

  // A routed pesticide the file does not give leaves the solubility as it was.
  DbCounts counts;
  counts.pesticides = 4;
  DbState other(counts);
  other.s->bsn_routed_pst = 4;
  other.s->bsn_routed_pst_sol = -1.0f;
  other.s->units.open_read(106, "pest.dat");
  readpest(*other);
  EXPECT_EQ(other.s->bsn_routed_pst_sol, -1.0f);
}

// The shares of a pesticide run 0 to 1, its Koc 0 to 1e8 and its solubility 0 to 1e7 mg/L:
// the bounds are stored, and a value past one skips the entry with a warning naming its columns.
TEST(Readpest, SharesKocAndSolubilityAtAndPastTheirBounds) {
  struct Case {
    int col, width;
    const char* text;
    const char* says;  // "" when the entry is stored
  };
  const Case cases[] = {
      {31, 5, " 1.00", ""},
      {31, 5, " 0.00", ""},
      {52, 5, " 1.00", ""},
      {52, 5, " 0.00", ""},
      {57, 11, " 10000000.", ""},
      {57, 11, "      0.000", ""},
      {21, 10, "100000000.", ""},
      {21, 10, "       0.1", ""},
      // A Koc of 1e30 passed into the soil layers' sorption depths beyond single precision.
      {21, 10, " 1.00001e8",
       "columns 21-30 (the Koc) hold \"1.00001e8\", outside 0 to 1e8 (mg/kg)/(mg/L)"},
      {21, 10, "      -0.1", "columns 21-30 (the Koc) hold \"-0.1\", outside 0 to 1e8"},
      {31, 5, " 1.01", "columns 31-35 (the wash-off fraction) hold \"1.01\", outside 0 to 1"},
      {52, 5, " 1.01", "columns 52-56 (the application efficiency) hold \"1.01\", outside 0 to 1"},
      {52, 5, "-0.01", "columns 52-56 (the application efficiency) hold \"-0.01\", outside 0 to 1"},
      {57, 11, " 10000001.",
       "columns 57-67 (the water solubility) hold \"10000001.\", above 1e7 mg/L, beyond any "
       "substance"},
      // A negative solubility had the reaches hold negative pesticide.
      {57, 11, "     -1.000", "columns 57-67 (the water solubility) hold \"-1.000\", below 0 mg/L"},
      {57, 11, "     -0.001", "columns 57-67 (the water solubility) hold \"-0.001\", below 0 mg/L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("columns ") + std::to_string(c.col) + ": " + c.text);
    std::string line = pest_line("1");
    line.replace(static_cast<std::size_t>(c.col - 1), static_cast<std::size_t>(c.width), c.text);
    const ReadResult r = read_database(kPest, line + pest_line("2"), 2);
    if (*c.says == '\0') {
      EXPECT_EQ(r.stored, (std::set<int>{1, 2}));
      EXPECT_TRUE(r.warnings.empty()) << join_lines(r.warnings);
      continue;
    }
    EXPECT_EQ(r.stored, (std::set<int>{2}));
    ASSERT_EQ(r.warnings.size(), 1u) << join_lines(r.warnings);
    EXPECT_NE(r.warnings[0].find(at(kPest, 1, 1) + "pesticide 1: " + c.says), std::string::npos)
        << r.warnings[0];
  }
}

TEST(Readfert, StoresTheEightFractionsWithTheWideBacteriaFields) {
  testing::TempBasinDir dir;
  DbState st = opened_database(
      dir, kFert,
      "  20 Beef-Fr    0.010   0.004   0.030   0.007   0.990  5000.0   50000.0      0.50\n"
      "   4 Urea         460   0.000   0.000   0.000   1.000     0.0       0.0      0.00\n",
      20);
  ModelState& s = *st;
  readfert(s);
  EXPECT_EQ(s.fert_name(20), "Beef-Fr");
  EXPECT_EQ(s.fert_min_n_frac(20), 0.01f);
  EXPECT_EQ(s.fert_min_p_frac(20), 0.004f);
  EXPECT_EQ(s.fert_org_n_frac(20), 0.03f);
  EXPECT_EQ(s.fert_org_p_frac(20), 0.007f);
  EXPECT_EQ(s.fert_nh4_frac(20), 0.99f);
  EXPECT_EQ(s.fert_bact_p(20), 5000.0f);
  EXPECT_EQ(s.fert_bact_lp(20), 50000.0f);
  EXPECT_EQ(s.fert_bact_sol_frac(20), 0.5f);
  EXPECT_EQ(s.fert_min_n_frac(4), 0.46f);  // "460": 3 implied decimals
  EXPECT_EQ(s.fert_nh4_frac(4), 1.0f);
  EXPECT_TRUE(st.input_std().empty());
}

// A share of a soil pool or of the applied mass outside 0 to 1 would mix or apply more than
// there is (or a negative amount): the entry is skipped with a warning, so that a management
// file naming it stops the run, and a database entry that no HRU uses does no harm.
TEST(Databases, SharesOutsideZeroToOneSkipTheEntry) {
  struct Case {
    const DbKind* kind;
    std::string text;
    integer entries;
    std::string warning;
  };
  const Case cases[] = {
      {&kTill,
       "   7    ROWCULTV           1.500             150\n"
       "   2    MLDBDPLW           0.950            150.\n",
       8,
       " WARNING: till.dat line 1: tillage implement 7: columns 25-32 (the mixing efficiency) "
       "hold \"1.500\", outside 0 to 1: tillage would mix more of each soil pool than it holds; "
       "the entry is skipped"},
      {&kFert,
       "  20 Beef-Fr    1.200   0.004   0.030   0.007   0.990  5000.0   50000.0      0.50\n"
       "   4 Urea         460   0.000   0.000   0.000   1.000     0.0       0.0      0.00\n",
       20,
       " WARNING: fert.dat line 1: fertiliser 20: columns 14-21 (the mineral nitrogen fraction) "
       "hold \"1.200\", outside 0 to 1: an application would add more than the fertiliser "
       "holds, or a negative amount; the entry is skipped"},
      {&kFert,
       "  20 Beef-Fr    0.010   0.004   0.030   0.007  -0.100  5000.0   50000.0      0.50\n"
       "   4 Urea         460   0.000   0.000   0.000   1.000     0.0       0.0      0.00\n",
       20,
       " WARNING: fert.dat line 1: fertiliser 20: columns 46-53 (the ammonium share of the "
       "mineral nitrogen) hold \"-0.100\", outside 0 to 1"},
      {&kFert,
       "  20 Beef-Fr    0.010   0.004   0.030   0.007   0.990  5000.0   50000.0      1.50\n"
       "   4 Urea         460   0.000   0.000   0.000   1.000     0.0       0.0      0.00\n",
       20,
       " WARNING: fert.dat line 1: fertiliser 20: columns 72-81 (the bacteria fraction in "
       "solution) hold \"1.50\", outside 0 to 1"},
      // Bacteria counts per unit mass: none below 0, none past 1e30.
      {&kFert,
       "  20 Beef-Fr    0.010   0.004   0.030   0.007   0.990 -5000.0   50000.0      0.50\n"
       "   4 Urea         460   0.000   0.000   0.000   1.000     0.0       0.0      0.00\n",
       20,
       " WARNING: fert.dat line 1: fertiliser 20: columns 54-61 (the persistent bacteria) hold "
       "\"-5000.0\", outside 0 to 1e30 per unit mass"},
      {&kFert,
       "  20 Beef-Fr    0.010   0.004   0.030   0.007   0.990  5000.0    3.4e38      0.50\n"
       "   4 Urea         460   0.000   0.000   0.000   1.000     0.0       0.0      0.00\n",
       20,
       " WARNING: fert.dat line 1: fertiliser 20: columns 62-71 (the less-persistent bacteria) "
       "hold \"3.4e38\", outside 0 to 1e30 per unit mass"},
      // Pesticide shares: the wash-off of the foliage and the application efficiency.
      {&kPest,
       "  7 Atrazine             100.0 1.50     5.0    60.0 0.75     33.000\n"
       "  2 Glyphosate         24000.0 0.60     3.0    47.0 0.75  12000.000\n",
       7,
       " WARNING: pest.dat line 1: pesticide 7: columns 31-35 (the wash-off fraction) hold "
       "\"1.50\", outside 0 to 1: rain would wash off more pesticide than the foliage holds; "
       "the entry is skipped"},
      {&kPest,
       "  7 Atrazine             100.0 0.45     5.0    60.0 1e38     33.000\n"
       "  2 Glyphosate         24000.0 0.60     3.0    47.0 0.75  12000.000\n",
       7,
       " WARNING: pest.dat line 1: pesticide 7: columns 52-56 (the application efficiency) hold "
       "\"1e38\", outside 0 to 1: an application would place more pesticide than applied"},
      {&kPest,
       "  7 Atrazine             100.0-0.01     5.0    60.0 0.75     33.000\n"
       "  2 Glyphosate         24000.0 0.60     3.0    47.0 0.75  12000.000\n",
       7,
       " WARNING: pest.dat line 1: pesticide 7: columns 31-35 (the wash-off fraction) hold "
       "\"-0.01\", outside 0 to 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::TempBasinDir dir;
    DbState st = opened_database(dir, *c.kind, c.text, c.entries);
    ModelState& s = *st;
    c.kind->read(s);
    const std::vector<std::string> said = st.input_std();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].substr(0, c.warning.size()), c.warning);
    // Entry 2 (line 2) is stored; the refused entry is not.
    if (c.kind == &kTill) {
      EXPECT_TRUE(s.till_name(7).is_blank());
      EXPECT_EQ(s.till_mix_efficiency(2), 0.95f);
    } else if (c.kind == &kPest) {
      EXPECT_TRUE(s.pest_name(7).is_blank());
      EXPECT_EQ(s.pest_washoff_frac(2), 0.6f);
    } else {
      EXPECT_TRUE(s.fert_name(20).is_blank());
      EXPECT_EQ(s.fert_min_n_frac(4), 0.46f);
    }
  }
}

TEST(Readurban, StoresBothLinesAndAppliesTheDefaults) {
  testing::TempBasinDir dir;
  const std::string desc = pad(" description", 56);
  DbState st =
      opened_database(dir, kUrban,
                      // Impervious 1.0 becomes 0.99; 0.999 stays.
                      "  1 URHD" + desc + "   1.000   0.999\n" +
                          "       0.240   0.180 225.000   0.750 550.000 223.000   7.200  98.0\n" +
                          // Blank or 0: impervious 0.05, half days 1, build-up 1000, curve number
                          // 98; "550" without a point is 0.550.
                          "  3 UCOM" + desc + "           0.000\n" +
                          "       0.240   0.180           0.000     550 196.000   0.500\n",
                      3);
  ModelState& s = *st;
  readurban(s);
  EXPECT_EQ(s.urb_name(1), "URHD");
  EXPECT_EQ(s.urb_imp_frac(1), 0.99f);
  EXPECT_EQ(s.urb_conn_imp_frac(1), 0.999f);
  EXPECT_EQ(s.urb_curb_density(1), 0.24f);
  EXPECT_EQ(s.urb_washoff_coef(1), 0.18f);
  EXPECT_EQ(s.urb_dirt_max(1), 225.0f);
  EXPECT_EQ(s.urb_dirt_half_days(1), 0.75f);
  EXPECT_EQ(s.urb_tn_conc(1), 550.0f);
  EXPECT_EQ(s.urb_tp_conc(1), 223.0f);
  EXPECT_EQ(s.urb_no3_conc(1), 7.2f);
  EXPECT_EQ(s.urb_imp_cn2(1), 98.0f);
  EXPECT_EQ(s.urb_name(3), "UCOM");
  EXPECT_EQ(s.urb_imp_frac(3), 0.05f);
  EXPECT_EQ(s.urb_conn_imp_frac(3), 0.05f);
  EXPECT_EQ(s.urb_dirt_max(3), 1000.0f);
  EXPECT_EQ(s.urb_dirt_half_days(3), 1.0f);
  EXPECT_EQ(s.urb_tn_conc(3), 0.55f);
  EXPECT_EQ(s.urb_tp_conc(3), 196.0f);
  EXPECT_EQ(s.urb_imp_cn2(3), 98.0f);
  EXPECT_EQ(s.urb_imp_frac(2), 0.0f);
  EXPECT_TRUE(st.input_std().empty());
}

// The solids washed off carry total N, total P and nitrate at these concentrations, and the
// organic N is total N less nitrate: a negative concentration, or nitrate above total N, stops
// the run naming the entry's second line. Entry 1 is sound; entry 2 (lines 3 and 4) varies.
TEST(Readurban, RefusesNegativeConcentrationsAndNitrateAboveTotalNitrogen) {
  struct Case {
    const char* about;
    const char *tn, *tp, *no3;
    const char* says;  // "" when the entry is stored
  };
  const Case cases[] = {
      {"negative total nitrogen", "-550.000", "223.000", "0.000",
       "urban.dat line 4, columns 37-44: the total nitrogen concentration of urban land type 2 "
       "is -550 mg N/kg; expected 0 or more"},
      {"negative total phosphorus", "550.000", "-1.500", "7.200",
       "urban.dat line 4, columns 45-52: the total phosphorus concentration of urban land type 2 "
       "is -1.5 mg P/kg; expected 0 or more"},
      {"negative nitrate", "550.000", "223.000", "-0.100",
       "urban.dat line 4, columns 53-60: the nitrate concentration of urban land type 2 is -0.1 "
       "mg N/kg; expected 0 or more"},
      {"nitrate above total nitrogen", "550.000", "223.000", "600.000",
       "urban.dat line 4, columns 53-60: the nitrate concentration of urban land type 2 is 600 "
       "mg N/kg, above its total nitrogen concentration 550 mg N/kg (columns 37-44); expected "
       "at most the total nitrogen"},
      {"nitrate without total nitrogen", "", "223.000", "7.200",
       "urban.dat line 4, columns 53-60: the nitrate concentration of urban land type 2 is 7.2 "
       "mg N/kg, above its total nitrogen concentration 0 mg N/kg"},
      {"all nitrogen as nitrate", "550.000", "223.000", "550.000", ""},
      {"no nutrients", "0.000", "0.000", "0.000", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    const ReadResult r =
        read_database(kUrban, urban_entry("1") + urban_entry("2", "0.300", c.tn, c.tp, c.no3), 2);
    if (*c.says == '\0') {
      EXPECT_EQ(r.fatal, "");
      EXPECT_EQ(r.stored, (std::set<int>{1, 2}));
    } else {
      EXPECT_NE(r.fatal.find(c.says), std::string::npos) << r.fatal;
    }
  }
}

// Build-up and wash-off values past any street skip the entry, naming its second line and
// the range; the bounds themselves, and 0 for the defaults, stand.
TEST(Readurban, ValuesPastAnyStreetSkipTheEntry) {
  struct Case {
    int col;  // first column of the 8-column field on line 2
    const char* text;
    const char* says;  // "" when the entry is stored
  };
  const Case cases[] = {
      {5, "  3.4e38",
       "columns 5-12 (the curb length density) hold \"3.4e38\", outside 0 to 100 km/ha"},
      {5, " -3.4e38", "columns 5-12 (the curb length density) hold \"-3.4e38\", outside 0 to 100"},
      {13, " -3.4e38",
       "columns 13-20 (the wash-off coefficient) hold \"-3.4e38\", outside 0 to 100 per mm"},
      {13, "  100.01",
       "columns 13-20 (the wash-off coefficient) hold \"100.01\", outside 0 to 100"},
      {21, "  3.4e38",
       "columns 21-28 (the build-up maximum) hold \"3.4e38\", above 1e6 kg per curb km, beyond any "
       "street"},
      {21, "1000001.", "columns 21-28 (the build-up maximum) hold \"1000001.\", above 1e6"},
      {37, "    1e38",
       "columns 37-44 (the total nitrogen concentration) hold \"1e38\", above 1e6 mg N/kg"},
      {45, "  3.4e38",
       "columns 45-52 (the total phosphorus concentration) hold \"3.4e38\", above 1e6 mg P/kg"},
      {5, "100.0000", ""},
      {13, " 100.000", ""},
      {21, "1000000.", ""},
      {21, "   0.000", ""},
      {37, "1000000.", ""},
      {45, "1000000.", ""},
      {13, "   0.000", ""},
      {45, "1000001.",
       "columns 45-52 (the total phosphorus concentration) hold \"1000001.\", above 1e6 mg P/kg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("column ") + std::to_string(c.col) + ": " + c.text);
    std::string entry = urban_entry("1");
    const std::size_t line2 = entry.find('\n') + 1;
    entry.replace(line2 + static_cast<std::size_t>(c.col - 1), 8, c.text);
    const ReadResult r = read_database(kUrban, entry + urban_entry("2"), 2);
    if (*c.says == '\0') {
      EXPECT_EQ(r.stored, (std::set<int>{1, 2}));
      EXPECT_TRUE(r.warnings.empty()) << join_lines(r.warnings);
      continue;
    }
    EXPECT_EQ(r.stored, (std::set<int>{2}));
    ASSERT_EQ(r.warnings.size(), 1u) << join_lines(r.warnings);
    EXPECT_NE(r.warnings[0].find(at(kUrban, 1, 2) + "urban land type 1: " + c.says),
              std::string::npos)
        << r.warnings[0];
  }
}

// ---------------------------------------------------------------------------------------

// The example basin's databases read without a warning, with the counts of its sizing.
TEST(Databases, TheExampleBasinReadsCleanly) {
  testing::TempBasinDir dir;
  const fs::path examples = fs::path(VORN_SOURCE_DIR) / "examples" / "basin";
  for (const char* name : {"plant.dat", "till.dat", "pest.dat", "fert.dat", "urban.dat"})
    fs::copy_file(examples / name, dir.path() / name);
  DbCounts counts{18, 9, 7, 23, 8};
  DbState st(counts);
  ModelState& s = *st;
  s.bsn_residue_decomp_coef = 0.05f;
  s.bsn_routed_pst = 1;
  for (const DbKind& k : kKinds) {
    s.units.open_read(k.unit, k.file);
    k.read(s);
  }
  EXPECT_TRUE(st.input_std().empty()) << join_lines(st.input_std());
  EXPECT_EQ(s.crop_name(1), "CORN");
  EXPECT_EQ(s.crop_rue(1), 39.0f);
  EXPECT_EQ(s.crop_name(18), "WATR");
  EXPECT_EQ(s.crop_lai_shape2(18), 0.0f);
  EXPECT_EQ(s.crop_tree_max_biomass(8), 400000.0f);
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(s.crop_entry_status(n), kCropUsable) << n;
    EXPECT_GT(s.crop_lai_shape2(n), 0.0f) << n;  // leaf area grows with heat units
  }
  EXPECT_EQ(s.till_name(2), "MLDBDPLW");
  EXPECT_EQ(s.till_depth(2), 150.0f);
  EXPECT_EQ(s.pest_koc(3), 24000.0f);
  EXPECT_EQ(s.bsn_routed_pst_sol, 33000.0f);
  EXPECT_EQ(s.fert_bact_lp(20), 50000.0f);
  EXPECT_EQ(s.fert_bact_sol_frac(23), 0.5f);
  EXPECT_EQ(s.urb_imp_frac(7), 0.98f);
  EXPECT_EQ(s.urb_imp_cn2(8), 98.0f);
}

}  // namespace
}  // namespace vorn
