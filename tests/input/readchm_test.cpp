// The soil chemistry file of an HRU: the four layer lines, the pesticide records and the
// run's list of simulated pesticides, short files, unreadable values and the pesticide
// numbers the reader refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/database_entries.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::fatal_message;
using testing::input_std_text;
using testing::open_input_std;
using testing::pad;
using testing::right;
using testing::TempBasinDir;

constexpr UnitId kChemUnit = 106;
constexpr real kUnread = -1.0f;  // marks array elements the reader must not write

// A state of three HRUs whose layer arrays hold `layers` layers; pesticide database 1-9,
// of which 2, 5 and 7 are in use. Every layer value starts at kUnread.
std::unique_ptr<ModelState> chem_state(integer layers) {
  auto s = testing::sized_state(
      [layers](Dimensions& d) {
        d.max_subbasins = d.max_reaches = 2;
        d.max_hrus = 3;
        d.max_hyd_storage = d.max_command_lines = 4;
        d.max_pesticide_db = 9;
        d.max_pesticides_used = 4;
        d.max_soil_layers = layers;
      },
      {2, 4, 5, 7});
  for (auto* values : {&s->sol_no3, &s->sol_orgn_stable, &s->sol_solp, &s->sol_orgp})
    values->fill(kUnread);
  // The pesticide database's entries of the pesticides in use but 4, as its reader stores them.
  for (integer n : {2, 5, 7}) {
    s->pest_name(n) = "Pesticide " + std::to_string(n);
    testing::mark_stored(*s, Database::pesticide, n);
  }
  return s;
}

void read_chem(ModelState& s, const std::string& name, integer hru) {
  s.current_hru = hru;
  s.units.open_read(kChemUnit, name);
  readchm(s);
}

std::string layer_line(const std::string& label, const std::vector<std::string>& values) {
  std::string line = pad(label, 27);
  for (const std::string& v : values) line += right(v, 12);
  return line;
}

// A chemistry file: three headings, the four layer lines, four headings, the records.
std::string chem_text(const std::vector<std::string>& no3, const std::vector<std::string>& orgn,
                      const std::vector<std::string>& solp, const std::vector<std::string>& orgp,
                      const std::vector<std::string>& records) {
  std::string text = " Soil chemical data\n heading\n Soil Layer :\n";
  text += layer_line(" Soil NO3 [mg/kg]         :", no3) + "\n";
  text += layer_line(" Soil org N [mg/kg]       :", orgn) + "\n";
  text += layer_line(" Soil labile P [mg/kg]    :", solp) + "\n";
  text += layer_line(" Soil org P [mg/kg]       :", orgp) + "\n";
  text += " heading 8\n heading 9\n heading 10\n heading 11\n";
  for (const std::string& r : records) text += r + "\n";
  return text;
}

std::string plain_chem(const std::vector<std::string>& records) {
  return chem_text({"10.00", "5.00"}, {"1000.00", "500.00"}, {"20.00", "10.00"},
                   {"100.00", "50.00"}, records);
}

template <class Values>
void expect_layers(const char* what, const Values& values, integer hru,
                   const std::vector<real>& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_FLOAT_EQ(values(static_cast<integer>(i + 1), hru), expected[i])
        << what << " of layer " << i + 1;
}

TEST(Readchm, LayerValuesAndPesticidesOfTheFixture) {
  TempBasinDir dir;
  fs::copy_file(fs::path(VORN_SOURCE_DIR) / "tests" / "fixtures" / "soil" / "five.chm",
                dir.path() / "five.chm");
  auto s = chem_state(7);
  read_chem(*s, "five.chm", 2);
  // Five layers given; the line's fields 6 and 7 are blank, so those layers get 0.
  expect_layers("nitrate", s->sol_no3, 2, {12, 6.5f, 3.5f, 2, 1, 0, 0});
  expect_layers("humus N", s->sol_orgn_stable, 2, {2400, 1900, 800, 400, 200, 0, 0});
  // "900" without a decimal point reads as 9.00.
  expect_layers("soluble P", s->sol_solp, 2, {18, 9, 4, 2, 2, 0, 0});
  expect_layers("humus P", s->sol_orgp, 2, {300, 240, 100, 50, 25, 0, 0});
  expect_layers("nitrate of another HRU", s->sol_no3, 1, {kUnread, kUnread});

  EXPECT_EQ(s->hru_has_pesticide(2), 1);
  EXPECT_EQ(s->hru_has_pesticide(1), 0);
  EXPECT_EQ(s->pesticide_count, 3);
  EXPECT_EQ(s->pesticide_db_index(1), 2);
  EXPECT_EQ(s->pesticide_db_index(2), 5);
  EXPECT_EQ(s->pest_sim_index(2), 1);
  EXPECT_EQ(s->pest_sim_index(5), 2);
  EXPECT_FLOAT_EQ(s->hru_pst_foliage(1, 2), 0.5f);
  EXPECT_FLOAT_EQ(s->sol_pst(1, 2, 1), 1.2f);
  EXPECT_FLOAT_EQ(s->hru_pst_enrich_ratio(1, 2), 3.0f);
  EXPECT_FLOAT_EQ(s->hru_pst_foliage(2, 2), 0.0f);
  EXPECT_FLOAT_EQ(s->sol_pst(2, 2, 1), 0.4f);
  EXPECT_FLOAT_EQ(s->hru_pst_enrich_ratio(2, 2), 2.5f);
  EXPECT_FALSE(s->units.is_open(kChemUnit));
}

// A layer line gives layers 1 to min(10, layer arrays) from its own line: three values in
// arrays of six give 0 to layers 4-6; twelve values in arrays of fourteen give layers 1-10,
// and layers 11-14 are not written, nor is the next line taken for them.
TEST(Readchm, LayerLinesGiveAtMostTenLayersFromTheirOwnLine) {
  struct Case {
    integer array_layers;
    integer given;
    std::vector<real> expected_no3;
  } cases[] = {
      {6, 3, {1, 2, 3, 0, 0, 0}},
      {14, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, kUnread, kUnread, kUnread, kUnread}},
      {2, 12, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.array_layers);
    TempBasinDir dir;
    std::vector<std::string> no3, orgn;
    for (integer k = 1; k <= c.given; ++k) {
      no3.push_back(std::to_string(k) + ".00");
      orgn.push_back(std::to_string(100 * k) + ".00");
    }
    dir.write("c.chm", chem_text(no3, orgn, {"5.00"}, {"50.00"}, {}));
    auto s = chem_state(c.array_layers);
    read_chem(*s, "c.chm", 1);
    expect_layers("nitrate", s->sol_no3, 1, c.expected_no3);
    // Line 5 is still the humus N line.
    EXPECT_FLOAT_EQ(s->sol_orgn_stable(1, 1), 100.0f);
    EXPECT_FLOAT_EQ(s->sol_solp(1, 1), 5.0f);
    EXPECT_FLOAT_EQ(s->sol_orgp(1, 1), 50.0f);
  }
}

// The file may end anywhere: what it does not give keeps the starting value. A file emptied or
// cut before its last layer line (line 7) is reported once, naming the first line missing,
// whose layers take the set-up's defaults; the headings and pesticide records after it are
// optional.
TEST(Readchm, ShortFilesKeepWhatTheyDoNotGive) {
  struct Case {
    int lines;
    real no3, orgn, solp, orgp;
  } cases[] = {
      {0, kUnread, kUnread, kUnread, kUnread},
      {3, kUnread, kUnread, kUnread, kUnread},
      {4, 10, kUnread, kUnread, kUnread},
      {5, 10, 1000, kUnread, kUnread},
      {6, 10, 1000, 20, kUnread},
      {7, 10, 1000, 20, 100},
      {9, 10, 1000, 20, 100},
      {11, 10, 1000, 20, 100},
  };
  const std::string full = plain_chem({"    7   1.0   2.0   3.0"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    TempBasinDir dir;
    std::string text;
    std::istringstream in(full);
    std::string line;
    for (int i = 0; i < c.lines && std::getline(in, line); ++i) text += line + "\n";
    dir.write("c.chm", text);
    auto s = chem_state(4);
    open_input_std(*s);
    read_chem(*s, "c.chm", 1);
    EXPECT_EQ(input_std_text(*s),
              c.lines >= 7 ? std::string()
                           : " WARNING: c.chm line " + std::to_string(c.lines + 1) +
                                 ": the file ends before this line, but its layout reads 11 "
                                 "lines; the values of the lines missing keep their starting "
                                 "values or take their defaults\n");
    EXPECT_FLOAT_EQ(s->sol_no3(1, 1), c.no3);
    EXPECT_FLOAT_EQ(s->sol_orgn_stable(1, 1), c.orgn);
    EXPECT_FLOAT_EQ(s->sol_solp(1, 1), c.solp);
    EXPECT_FLOAT_EQ(s->sol_orgp(1, 1), c.orgp);
    EXPECT_EQ(s->hru_has_pesticide(1), 0);
    EXPECT_EQ(s->pesticide_count, 1);
    EXPECT_FALSE(s->units.is_open(kChemUnit));
  }
}

// Records as the list reads them: pesticide number, foliage, soil, enrichment ratio.
TEST(Readchm, PesticideRecords) {
  struct Slot {
    integer number;
    real foliage, soil, enrichment;
  };
  struct Case {
    const char* what;
    std::string records;  // the file's text from line 12 on
    std::vector<Slot> slots;
    std::string warning;  // the input.std text, "" for none
  } cases[] = {
      {"number 0 is skipped and the next record read",
       "    0   9.0   9.0   9.0\n    5   1.0   2.0   3.0\n",
       {{5, 1, 2, 3}},
       ""},
      {"blank lines between records hold no record",
       "\n    5   1.0   2.0   3.0\n\n   \n    7   4.0   5.0   6.0\n",
       {{5, 1, 2, 3}, {7, 4, 5, 6}},
       ""},
      {"a last record cut short by the end of the file",
       "    5   1.0   2.0   3.0\n    7   1.5",
       {{5, 1, 2, 3}, {7, 1.5f, 0, 0}},
       ""},
      {"commas separate too", "7,0.25,0.5,1.5\n", {{7, 0.25f, 0.5f, 1.5f}}, ""},
      // The run has 4 pesticide slots: the fifth record (line 16) is not read, although
      // the sizing pass counted pesticide 2 in use.
      {"records beyond the slot count",
       "0 0 0 0\n0 0 0 0\n0 0 0 0\n    5  1.0  2.0  3.0\n    2  1.0  2.0  3.0\n",
       {{5, 1, 2, 3}},
       "c.chm line 16: the pesticide records from here on are not read"},
      {"the same pesticide twice: the later record wins", "5 1 2 3\n5 4 5 6\n", {{5, 4, 5, 6}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    dir.write("c.chm", plain_chem({}) + c.records);
    auto s = chem_state(3);
    open_input_std(*s);
    read_chem(*s, "c.chm", 3);
    EXPECT_EQ(s->hru_has_pesticide(3), 1);
    ASSERT_EQ(s->pesticide_count, static_cast<integer>(c.slots.size()) + 1);
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      const integer k = static_cast<integer>(i + 1);
      const Slot& e = c.slots[i];
      EXPECT_EQ(s->pesticide_db_index(k), e.number);
      EXPECT_EQ(s->pest_sim_index(e.number), k);
      EXPECT_FLOAT_EQ(s->hru_pst_foliage(k, 3), e.foliage);
      EXPECT_FLOAT_EQ(s->sol_pst(k, 3, 1), e.soil);
      EXPECT_FLOAT_EQ(s->hru_pst_enrich_ratio(k, 3), e.enrichment);
    }
    EXPECT_FALSE(s->units.is_open(kChemUnit));
    const std::string warnings = input_std_text(*s);
    if (c.warning.empty())
      EXPECT_EQ(warnings, "");
    else
      EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
  }
}

// The list of simulated pesticides grows across HRUs: the second HRU naming pesticide 7
// finds it and writes its own values into the same slot.
TEST(Readchm, HrusNamingTheSamePesticideShareItsSlot) {
  TempBasinDir dir;
  dir.write("a.chm", plain_chem({"    5   1.0   2.0   3.0", "    7   0.1   0.2   0.3"}));
  dir.write("b.chm", plain_chem({"    7   4.0   5.0   6.0"}));
  auto s = chem_state(3);
  read_chem(*s, "a.chm", 1);
  read_chem(*s, "b.chm", 2);
  EXPECT_EQ(s->pesticide_count, 3);
  EXPECT_EQ(s->pest_sim_index(7), 2);
  EXPECT_FLOAT_EQ(s->sol_pst(2, 1, 1), 0.2f);
  EXPECT_FLOAT_EQ(s->sol_pst(2, 2, 1), 5.0f);
  EXPECT_FLOAT_EQ(s->hru_pst_foliage(2, 2), 4.0f);
  EXPECT_FLOAT_EQ(s->hru_pst_foliage(1, 2), 0.0f);  // pesticide 5 is not on HRU 2
  EXPECT_EQ(s->hru_has_pesticide(1), 1);
  EXPECT_EQ(s->hru_has_pesticide(2), 1);
}

// A number outside the database, or one the sizing pass did not find in use, has no slot
// in the pesticide arrays.
TEST(Readchm, PesticideOutsideTheDatabaseOrNotInUseStopsTheRun) {
  struct Case {
    const char* what;
    std::vector<std::string> records;
    std::vector<std::string> expected;
  } cases[] = {
      {"beyond the database", {"    5 1 2 3", "   12 1 2 3"}, {"line 13", "12", "database"}},
      {"known but not in use", {"    3 1 2 3"}, {"line 12", "pesticide number 3", "in use"}},
      {"after blank lines", {"", "", "   30 1 2 3"}, {"line 14", "30"}},
      // Pesticide 4 is in use but the database gave it no entry: the use names the record.
      {"in use without an entry",
       {"    4 1 2 3"},
       {"bad.chm line 12 (the pesticide number): pesticide 4 is not in the pesticide database "
        "(no entry has that number)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    dir.write("bad.chm", plain_chem(c.records));
    auto s = chem_state(3);
    const std::string message = fatal_message([&] { read_chem(*s, "bad.chm", 1); });
    EXPECT_NE(message.find("bad.chm"), std::string::npos) << message;
    for (const std::string& part : c.expected)
      EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
  }
}

// A value that cannot be read ends its line, is reported on input.std, and reading goes
// on with the next line.
TEST(Readchm, UnreadableValuesAreReportedAndReadingGoesOn) {
  TempBasinDir dir;
  dir.write(
      "c.chm",
      chem_text({"10.00", "5x", "3.00"}, {"1000.00", "500.00"}, {"20.00"}, {"100.00"},
                {"    7   abc   2.0   3.0", "   x5   9.0   9.0   9.0", "    5   1.0   2.0   3.0"}));
  auto s = chem_state(3);
  open_input_std(*s);
  read_chem(*s, "c.chm", 1);
  expect_layers("nitrate", s->sol_no3, 1, {10, kUnread, kUnread});
  expect_layers("humus N", s->sol_orgn_stable, 1, {1000, 500, 0});
  EXPECT_FLOAT_EQ(s->sol_solp(1, 1), 20.0f);
  // The record with the bad foliage value keeps its number, with 0 from there on.
  EXPECT_EQ(s->pesticide_db_index(1), 7);
  EXPECT_FLOAT_EQ(s->hru_pst_foliage(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(s->sol_pst(1, 1, 1), 0.0f);
  // A record whose number cannot be read is skipped whole.
  EXPECT_EQ(s->pesticide_count, 3);
  EXPECT_EQ(s->pesticide_db_index(2), 5);
  EXPECT_FLOAT_EQ(s->sol_pst(2, 1, 1), 2.0f);
  const std::string warnings = input_std_text(*s);
  EXPECT_NE(warnings.find("c.chm line 4, columns 40-51"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("c.chm line 12"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("c.chm line 13"), std::string::npos) << warnings;
}

// The one line input.std holds, "" when it holds none; a failure when it holds more.
std::string single_warning(ModelState& s) {
  const std::string text = input_std_text(s);
  EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 1) << text;
  return text;
}

// A concentration below 0 is kept as read and reported: the soil chemical set-up takes it,
// as 0, for one not given and supplies its default. So does humus N, soluble P or humus P
// of 0.0001 mg/kg or less. 0 (or blank) is the file's way of giving none and passes
// silently.
TEST(Readchm, ConcentrationsOutsideTheirRangeAreReported) {
  struct Case {
    const char* what;
    std::vector<std::string> no3, orgn, solp, orgp;
    std::vector<real> stored;  // of the line with the questionable value, layers 1-3
    int line;
    std::string warning;
  } cases[] = {
      {"negative nitrate",
       {"10.00", "-5.00", "0.00"},
       {"1000.00"},
       {"20.00"},
       {"100.00"},
       {10, -5, 0},
       4,
       "c.chm line 4, columns 40-51: the nitrate of layer 2, -5 mg/kg, is below 0; the layer "
       "takes 7 mg/kg decaying with the depth of its bottom"},
      {"negative humus N",
       {"10.00"},
       {"-1000.00", "500.00"},
       {"20.00"},
       {"100.00"},
       {-1000, 500, 0},
       5,
       "c.chm line 5, columns 28-39: the humus organic N of layer 1, -1000 mg/kg, is below 0; "
       "the layer takes its humus N from its organic carbon (C:N 14)"},
      {"negative soluble P",
       {"10.00"},
       {"1000.00"},
       {"20.00", "10.00", "-2.00"},
       {"100.00"},
       {20, 10, -2},
       6,
       "c.chm line 6, columns 52-63: the soluble P of layer 3, -2 mg/kg, is below 0; the layer "
       "takes 5 mg/kg"},
      {"humus P too small to count",
       {"10.00"},
       {"1000.00"},
       {"20.00"},
       {"0.00005"},
       {0.00005f, 0, 0},
       7,
       "c.chm line 7, columns 28-39: the humus organic P of layer 1, 5e-05 mg/kg, is 0.0001 or "
       "less; the layer takes an eighth of its stable humus N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    dir.write("c.chm", chem_text(c.no3, c.orgn, c.solp, c.orgp, {}));
    auto s = chem_state(3);
    s->units.open_write(1, "input.std");
    read_chem(*s, "c.chm", 1);
    const decltype(ModelState::sol_no3)* lines[] = {&s->sol_no3, &s->sol_orgn_stable, &s->sol_solp,
                                                    &s->sol_orgp};
    expect_layers("the questionable line", *lines[c.line - 4], 1, c.stored);
    const std::string warning = single_warning(*s);
    EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
  }
}

// Pesticide amounts: a negative mass on the foliage or in the soil has no default and would
// be negative pesticide in the balance, and neither can hold more than the plants or the soil
// weigh, so the run stops naming the line and the value; a negative enrichment ratio takes
// the day's computed ratio, as 0 does, and is reported.
TEST(Readchm, PesticideAmountsOutsideTheirRange) {
  struct Case {
    const char* what;
    std::string record;
    std::string stop;     // "" when the file reads
    std::string warning;  // "" for none
  } cases[] = {
      {"negative foliage amount", "    5  -1.0   2.0   3.0",
       "c.chm line 12: pesticide 5: the amount on the foliage (kg/ha) -1 is negative: it would "
       "wash off as negative pesticide mass",
       ""},
      {"negative soil concentration", "    5   1.0  -2.0   3.0",
       "c.chm line 12: pesticide 5: the soil concentration (mg/kg) -2 is negative: the soil "
       "layers would hold negative pesticide mass",
       ""},
      {"negative enrichment ratio", "    5   1.0   2.0  -3.0", "",
       "c.chm line 12: pesticide 5: the enrichment ratio -3 is negative; the day's computed "
       "enrichment ratio is used"},
      {"more pesticide than soil", "    5   1.0   2e6   3.0",
       "c.chm line 12: pesticide 5: the soil concentration, 2e+06 mg/kg, is above 1000000 "
       "mg/kg, more than the soil's own mass",
       ""},
      {"as much pesticide as soil", "    5   1.0   1e6   3.0", "", ""},
      // Washed off into the soil, 3.4e38 kg/ha overflowed the sorbed pesticide of the day's
      // sediment; 1e6 kg/ha outweighs any canopy.
      {"more pesticide than any canopy weighs", "    5   3.4e38   2.0   3.0",
       "c.chm line 12: pesticide 5: the amount on the foliage, 3.4e+38 kg/ha, is outside the "
       "accepted range 0 to 1000000 kg/ha",
       ""},
      {"just above the heaviest canopy", "    5   1000001   2.0   3.0",
       "c.chm line 12: pesticide 5: the amount on the foliage, 1000001 kg/ha, is outside", ""},
      {"as much pesticide as the heaviest canopy", "    5   1e6   2.0   3.0", "", ""},
      {"zero amounts and ratio", "    5   0.0   0.0   0.0", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    dir.write("c.chm", plain_chem({c.record}));
    auto s = chem_state(3);
    s->units.open_write(1, "input.std");
    if (!c.stop.empty()) {
      const std::string message = fatal_message([&] { read_chem(*s, "c.chm", 1); });
      EXPECT_NE(message.find(c.stop), std::string::npos) << message;
      continue;
    }
    read_chem(*s, "c.chm", 1);
    ASSERT_EQ(s->pesticide_db_index(1), 5);
    real foliage = 0, soil = 0, enrichment = 0;
    std::istringstream(c.record) >> foliage >> foliage >> soil >> enrichment;
    EXPECT_FLOAT_EQ(s->hru_pst_foliage(1, 1), foliage);
    EXPECT_FLOAT_EQ(s->sol_pst(1, 1, 1), soil);
    EXPECT_FLOAT_EQ(s->hru_pst_enrich_ratio(1, 1), enrichment);
    const std::string warning = single_warning(*s);
    if (c.warning.empty())
      EXPECT_EQ(warning, "");
    else
      EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
  }
}

// A concentration above 1000000 mg/kg would weigh more than the soil it is in: the run stops
// naming the line, the columns and the layer; the whole soil's mass itself is kept.
TEST(Readchm, ConcentrationsAboveTheSoilsMassStopTheRun) {
  struct Case {
    const char* what;
    std::vector<std::string> no3, orgn, solp, orgp;
    std::string stop;  // "" when the file reads
  } cases[] = {
      {"nitrate",
       {"2000000.00"},
       {"1000.00"},
       {"20.00"},
       {"100.00"},
       "c.chm line 4, columns 28-39: the nitrate of layer 1, 2e+06 mg/kg, is above 1000000 "
       "mg/kg, more than the soil's own mass"},
      {"soluble P of layer 2",
       {"10.00"},
       {"1000.00"},
       {"20.00", "1.0e38"},
       {"100.00"},
       "c.chm line 6, columns 40-51: the soluble P of layer 2, 1e+38 mg/kg, is above 1000000 "
       "mg/kg, more than the soil's own mass"},
      {"the whole soil", {"1000000.00"}, {"1000.00"}, {"20.00"}, {"100.00"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    dir.write("c.chm", chem_text(c.no3, c.orgn, c.solp, c.orgp, {}));
    auto s = chem_state(3);
    s->units.open_write(1, "input.std");
    if (c.stop.empty()) {
      read_chem(*s, "c.chm", 1);
      EXPECT_EQ(s->sol_no3(1, 1), 1000000.0f);
    } else {
      EXPECT_EQ(fatal_message([&] { read_chem(*s, "c.chm", 1); }), c.stop);
    }
  }
}

TEST(Readchm, MissingFileIsReportedAndLeavesTheStartingValues) {
  TempBasinDir dir;
  auto s = chem_state(3);
  open_input_std(*s);
  read_chem(*s, "nosuch.chm", 1);
  EXPECT_FLOAT_EQ(s->sol_no3(1, 1), kUnread);
  EXPECT_EQ(s->hru_has_pesticide(1), 0);
  EXPECT_FALSE(s->units.is_open(kChemUnit));
  EXPECT_NE(input_std_text(*s).find("nosuch.chm"), std::string::npos);
}

}  // namespace
}  // namespace vorn
