// The heading blocks of the table files and the column map files, against lines written by
// hand from their layouts: every title at its column, every line whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::file_lines;
using testing::TempBasinDir;
using Lines = std::vector<std::string>;

// Code k of a column selection names entry k - 1 here, so entries must stay in code order. All 68
// are exactly 10 characters with their padding, because tests glue them together without
// separators and cut them out again by width.
const Lines kHruTitles = {
    "  PRECIPmm", " SNOFALLmm", " SNOMELTmm", "     IRRmm", "     PETmm", "      ETmm",
    " SW_INITmm", "  SW_ENDmm", "    PERCmm", " GW_RCHGmm", " DA_RCHGmm", "   REVAPmm",
    "  SA_IRRmm", "  DA_IRRmm", "   SA_STmm", "   DA_STmm", "SURQ_GENmm", "SURQ_CNTmm",
    "   TLOSSmm", "    LATQmm", "    GW_Qmm", "    WYLDmm", "   DAILYCN", " TMP_AVdgC",
    " TMP_MXdgC", " TMP_MNdgC", "SOL_TMPdgC", "SOLARMJ/m2", "  SYLDt/ha", "  USLEt/ha",
    "N_APPkg/ha", "P_APPkg/ha", "NAUTOkg/ha", "PAUTOkg/ha", " NGRZkg/ha", " PGRZkg/ha",
    "NCFRTkg/ha", "PCFRTkg/ha", "NRAINkg/ha", " NFIXkg/ha", " F-MNkg/ha", " A-MNkg/ha",
    " A-SNkg/ha", " F-MPkg/ha", "AO-LPkg/ha", " L-APkg/ha", " A-SPkg/ha", " DNITkg/ha",
    "  NUPkg/ha", "  PUPkg/ha", " ORGNkg/ha", " ORGPkg/ha", " SEDPkg/ha", "NSURQkg/ha",
    "NLATQkg/ha", " NO3Lkg/ha", "NO3GWkg/ha", " SOLPkg/ha", " P_GWkg/ha", "    W_STRS",
    "  TMP_STRS", "    N_STRS", "    P_STRS", "  BIOMt/ha", "       LAI", "   YLDt/ha",
    "   BACTPct", "  BACTLPct"};

// These 17 titles are also 10 characters wide. Entry 16 has a blank inside the title, so heading
// lines must be split by column and not by blanks.
const Lines kSubTitles = {"  PRECIPmm", " SNOMELTmm", "     PETmm", "      ETmm", "      SWmm",
                          "    PERCmm", "    SURQmm", "    GW_Qmm", "    WYLDmm", "  SYLDt/ha",
                          " ORGNkg/ha", " ORGPkg/ha", "NSURQkg/ha", " SOLPkg/ha", " SEDPkg/ha",
                          " LAT Q(mm)", "LATNO3kg/h"};

// The 42 reach titles are 12 characters wide; SEDCONCmg/kg fills its width completely and touches
// the title before it.
const Lines kRchTitles = {
    "  FLOW_INcms", " FLOW_OUTcms", "     EVAPcms", "    TLOSScms", "  SED_INtons", " SED_OUTtons",
    "SEDCONCmg/kg", "   ORGN_INkg", "  ORGN_OUTkg", "   ORGP_INkg", "  ORGP_OUTkg", "    NO3_INkg",
    "   NO3_OUTkg", "    NH4_INkg", "   NH4_OUTkg", "    NO2_INkg", "   NO2_OUTkg", "   MINP_INkg",
    "  MINP_OUTkg", "   CHLA_INkg", "  CHLA_OUTkg", "   CBOD_INkg", "  CBOD_OUTkg", "  DISOX_INkg",
    " DISOX_OUTkg", " SOLPST_INmg", "SOLPST_OUTmg", " SORPST_INmg", "SORPST_OUTmg", "  REACTPSTmg",
    "    VOLPSTmg", "  SETTLPSTmg", "RESUSP_PSTmg", "DIFFUSEPSTmg", "REACBEDPSTmg", "   BURYPSTmg",
    "   BED_PSTmg", " BACTP_OUTct", "BACTLP_OUTct", "  CMETAL#1kg", "  CMETAL#2kg", "  CMETAL#3kg"};

// 41 titles of 12 characters. The tests expect output.rsv to print them all whatever is selected,
// while the map file rsv.dat takes only entries 2 to 19.
const Lines kResTitles = {
    "    VOLUMEm3", "  FLOW_INcms", " FLOW_OUTcms", "    PRECIPm3", "      EVAPm3", "   SEEPAGEm3",
    "  SED_INtons", " SED_OUTtons", " SED_CONCppm", "   ORGN_INkg", "  ORGN_OUTkg", " RES_ORGNppm",
    "   ORGP_INkg", "  ORGP_OUTkg", " RES_ORGPppm", "    NO3_INkg", "   NO3_OUTkg", "  RES_NO3ppm",
    "    NO2_INkg", "   NO2_OUTkg", "  RES_NO2ppm", "    NH3_INkg", "   NH3_OUTkg", "  RES_NH3ppm",
    "   MINP_INkg", "  MINP_OUTkg", " RES_MINPppm", "   CHLA_INkg", "  CHLA_OUTkg", "SECCHIDEPTHm",
    "   PEST_INmg", "  REACTPSTmg", "    VOLPSTmg", "  SETTLPSTmg", "RESUSP_PSTmg", "DIFFUSEPSTmg",
    "REACBEDPSTmg", "   BURYPSTmg", "  PEST_OUTmg", "PSTCNCWmg/m3", "PSTCNCBmg/m3"};

// 40 titles of 10 characters, expected after the same fixed text as the HRU table and likewise
// without a selection.
const Lines kImpndTitles = {"  PNDPCPmm", "  PND_INmm", "PSED_It/ha", "  PNDEVPmm", "  PNDSEPmm",
                            " PND_OUTmm", "PSED_Ot/ha", " PNDVOLm^3", "PNDORGNppm", " PNDNO3ppm",
                            "PNDORGPppm", "PNDMINPppm", "PNDCHLAppm", "  PNDSECIm", "  WETPCPmm",
                            "  WET_INmm", "WSED_It/ha", "  WETEVPmm", "  WETSEPmm", " WET_OUTmm",
                            "WSED_Ot/ha", " WETVOLm^3", "WETORGNppm", " WETNO3ppm", "WETORGPppm",
                            "WETMINPppm", "WETCHLAppm", "  WETSECIm", "  POTPCPmm", "  POT_INmm",
                            "OSED_It/ha", "  POTEVPmm", "  POTSEPmm", " POT_OUTmm", "OSED_Ot/ha",
                            " POTVOLm^3", "  POT_SAha", "HRU_SURQmm", "PLANT_ETmm", " SOIL_ETmm"};

std::string blanks(std::size_t n) { return std::string(n, ' '); }
// The text must not be longer than n: the subtraction is unsigned, so a longer text would ask for
// a huge number of blanks and throw.
std::string padded(const std::string& s, std::size_t n) { return s + blanks(n - s.size()); }

// The run title of the tests: three lines of 80 characters.
const std::string kTitle1 = padded("Clear Creek pilot basin", 80);
const std::string kTitle2 = padded("Calibration run 7", 80);
const std::string kTitle3 = blanks(80);

// The six lines of the title block of a run started at 9:05:03 on 7 March 2003.
Lines title_block() {
  // Month, day, hour, minute and second are each right-aligned in two places, hence " 3/ 7/2003"
  // and " 9: 5: 3". The program title is filled up to 80 characters first, which fixes the column
  // where the date starts.
  return {"1",
          blanks(4) + padded("VORN  Sept '05 VERSION2005", 80) + blanks(20) + " 3/ 7/2003" +
              blanks(5) + " 9: 5: 3",
          "",
          blanks(4) + kTitle1,
          blanks(4) + kTitle2,
          blanks(4) + kTitle3};
}

// The codes 1 to n.
std::vector<integer> all_codes(integer n) {
  std::vector<integer> codes;
  for (integer k = 1; k <= n; ++k) codes.push_back(k);
  return codes;
}

// Fixture that holds a state with a known title, a known run date and every column selected. A
// test changes the selections or flags it cares about, calls run_headout once they are set, and
// then compares the files left in the current directory with lines built from the tables above.
class Headings : public ::testing::Test {
 protected:
  // The starting state selects all columns: 68 for the HRU table, 17 for the subbasins and 42 for
  // the reaches. Tests of a partial selection overwrite these lists before they run the headings.
  Headings() {
    s_ = testing::sized_state([](Dimensions& d) {
      d.max_pesticide_db = 20;
      d.max_pesticides_used = 20;
    });
    ModelState& s = *s_;
    s.program_title = "VORN  Sept '05 VERSION2005";
    const std::string title = kTitle1 + kTitle2 + kTitle3;
    // The title is stored as 60 pieces of 4 characters, 3 x 80 = 240 in all, so pieces 0 to 19
    // make the first line: "Clea", "r Cr" and so on. Unlike the arrays indexed with parentheses
    // here, run_title counts from 0.
    for (std::size_t k = 0; k < 60; ++k) s.run_title[k].assign(title.substr(4 * k, 4));
    // Year, month and day are values 1 to 3, and hour, minute and second are 5 to 7. Values 4 and
    // 8 must not show up in the heading; 60 and 250 appear nowhere in the expected title block, so
    // a mixed-up index would be noticed.
    const integer date[] = {2003, 3, 7, 60, 9, 5, 3, 250};
    for (integer k = 1; k <= 8; ++k) s.run_date_values(k) = date[k - 1];
    select(s.print_hru_cols, s.print_hru_col_count, all_codes(68));
    select(s.print_sub_cols, s.print_sub_col_count, all_codes(17));
    select(s.print_reach_cols, s.print_reach_col_count, all_codes(42));
  }

  // A selection list as the master-file reader stores it.
  static void select(Array1<integer>& list, integer& count, const std::vector<integer>& codes) {
    // Clearing first matters because the constructor has already filled the list: after a switch
    // from 68 codes to 3, the old codes would otherwise remain behind the new ones. The list
    // counts from 1 and the vector from 0.
    list.fill(0);
    for (std::size_t k = 0; k < codes.size(); ++k) list(static_cast<integer>(k) + 1) = codes[k];
    count = static_cast<integer>(codes.size());
  }

  // Opens the output files as the master-file reader does, writes the headings and closes
  // every file.
  void run_headout() {
    // The order is fixed: the files must be open before headout writes to them, and closed before
    // a test reads them back, since buffered text may not have reached the disk yet. Flags and
    // selections have to be set before this call.
    open_output_files(*s_);
    headout(*s_);
    s_->units.close_all();
  }

  // Members are built in this order and destroyed in reverse, so the directory exists before the
  // state and outlives it.
  TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

// The block of a table file: the title block, two empty lines and the heading line.
Lines heading_block(const std::string& line) {
  // Six title lines, two empty ones and the heading make nine lines, which is why the tests read
  // the heading at index 8.
  Lines block = title_block();
  block.push_back("");
  block.push_back("");
  block.push_back(line);
  return block;
}

// Codes count from 1. Nothing is put between the titles because each one carries its own padding;
// a repeated code repeats its title.
std::string joined(const Lines& titles, const std::vector<integer>& codes) {
  std::string text;
  for (integer c : codes) text += titles[static_cast<std::size_t>(c - 1)];
  return text;
}

// Each title stands at its column: the first after `fixed` characters, then one per width.
void expect_columns(const std::string& line, std::size_t fixed, std::size_t width,
                    const Lines& titles, const std::vector<integer>& codes) {
  // A wrong length ends this helper before the loop, where substr could otherwise throw on a line
  // that is too short. It returns only from the helper, so the calling test carries on.
  ASSERT_EQ(line.size(), fixed + width * codes.size()) << line;
  for (std::size_t k = 0; k < codes.size(); ++k)
    EXPECT_EQ(line.substr(fixed + width * k, width), titles[static_cast<std::size_t>(codes[k] - 1)])
        << "column " << k + 1;
}

// These fixed texts stand before the first title, and their lengths set its column: 42 characters
// here put it at column 43, 34 for the subbasins at 35, and 37 for the reaches at 38.
const std::string kHruFixed = "LULC HRU      GIS  SUB  MGT  MON   AREAkm2";
const std::string kSubFixed = "       SUB      GIS  MON   AREAkm2";
const std::string kRchFixed = "       RCH      GIS   MON     AREAkm2";
const std::string kRsvFixed = "           RES  MON";

// Each file is checked twice: the whole file against a joined block, then each title at its own
// column, so that a shifted title is reported with its position.
TEST_F(Headings, EveryTableFileCarriesItsBlockWithAllColumns) {
  s_->pest_output_flag = 0;
  run_headout();
  const struct {
    const char* file;
    std::string fixed;
    std::size_t width;
    const Lines& titles;
  } files[] = {
      {"output.hru", kHruFixed, 10, kHruTitles},   {"output.sub", kSubFixed, 10, kSubTitles},
      {"output.rch", kRchFixed, 12, kRchTitles},   {"output.rsv", kRsvFixed, 12, kResTitles},
      {"output.wtr", kHruFixed, 10, kImpndTitles},
  };
  // Guards the hand-typed fixed texts: 42, 34 and 37 are one less than the starts 43, 35 and 38
  // that the column map tests count from.
  ASSERT_EQ(kHruFixed.size(), 42u);
  ASSERT_EQ(kSubFixed.size(), 34u);
  ASSERT_EQ(kRchFixed.size(), 37u);
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const std::vector<integer> codes = all_codes(static_cast<integer>(f.titles.size()));
    const Lines lines = file_lines(f.file);
    EXPECT_EQ(lines, heading_block(f.fixed + joined(f.titles, codes)));
    // Stops the test before the line at index 8 is read from a file that came out too short.
    ASSERT_EQ(lines.size(), 9u);
    expect_columns(lines[8], f.fixed.size(), f.width, f.titles, codes);
  }
  // The subbasin title with an inner blank, at its column: 35 + 10 x 15.
  EXPECT_EQ(file_lines("output.sub")[8].substr(184, 10), " LAT Q(mm)");
  // Without pesticide output, output.pst stays empty; no second-pass file is written.
  EXPECT_EQ(testing::file_text("output.pst"), "");
  for (const char* name : {"output2.hru", "output2.rch", "output2.rsv", "output2.std"})
    EXPECT_FALSE(fs::exists(name)) << name;
  // rfind with position 0 tests for a prefix and gives 0 only when the name begins with "fort.",
  // the usual Fortran name for a unit written without an opened file. Such a file would mean that
  // some heading went to a unit nobody had opened.
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_NE(entry.path().filename().string().rfind("fort.", 0), 0u) << entry.path();
}

// Columns are printed in the order of the list and not in code order: 5, 9, 1 gives PETmm, PERCmm,
// PRECIPmm.
TEST_F(Headings, SelectedColumnsFollowTheListOrder) {
  const std::vector<integer> hru = {5, 9, 1};
  const std::vector<integer> sub = {16, 16, 2};  // a code twice is printed twice
  const std::vector<integer> rch = {42, 1, 7};
  select(s_->print_hru_cols, s_->print_hru_col_count, hru);
  select(s_->print_sub_cols, s_->print_sub_col_count, sub);
  select(s_->print_reach_cols, s_->print_reach_col_count, rch);
  run_headout();

  EXPECT_EQ(file_lines("output.hru")[8], kHruFixed + "     PETmm    PERCmm  PRECIPmm");
  EXPECT_EQ(file_lines("output.sub")[8], kSubFixed + " LAT Q(mm) LAT Q(mm) SNOMELTmm");
  EXPECT_EQ(file_lines("output.rch")[8], kRchFixed + "  CMETAL#3kg  FLOW_INcms" + "SEDCONCmg/kg");
  // The reservoir and impoundment tables have no selection.
  expect_columns(file_lines("output.rsv")[8], kRsvFixed.size(), 12, kResTitles, all_codes(41));
  expect_columns(file_lines("output.wtr")[8], kHruFixed.size(), 10, kImpndTitles, all_codes(40));
}

// A column map line: the title in 12 columns (left-aligned), 12 blanks, the start column in
// 4, 4 blanks and the width in 4.
std::string map_line(const std::string& title, int start, int width) {
  auto right4 = [](int v) { return testing::right(std::to_string(v), 4); };
  // The parts add up to 12 + 12 + 4 + 4 + 4 = 36 characters. A 10-character title gets two extra
  // blanks, so 14 blanks separate it from the start field.
  return padded(title, 12) + blanks(12) + right4(start) + blanks(4) + right4(width);
}

// Starts count from 1 and follow from the code alone: HRU code 68 begins at 43 + 10 x 67 = 713.
// The loops build the expected maps from that rule, and a few lines are then compared with text
// typed by hand, which guards the rule and map_line themselves.
TEST_F(Headings, ColumnMapsGiveFullLayoutStartsForAFullSelection) {
  run_headout();
  Lines hru, sub, rch, rsv;
  for (int k = 1; k <= 68; ++k) hru.push_back(map_line(kHruTitles[k - 1], 43 + 10 * (k - 1), 10));
  for (int k = 1; k <= 17; ++k) sub.push_back(map_line(kSubTitles[k - 1], 35 + 10 * (k - 1), 10));
  for (int k = 1; k <= 42; ++k) rch.push_back(map_line(kRchTitles[k - 1], 38 + 12 * (k - 1), 12));
  // The reservoir map: inflow (column 2) to nitrite inflow (column 19) at the reach starts.
  for (int k = 2; k <= 19; ++k) rsv.push_back(map_line(kResTitles[k - 1], 38 + 12 * (k - 2), 12));
  EXPECT_EQ(file_lines("hru.dat"), hru);
  EXPECT_EQ(file_lines("sub.dat"), sub);
  EXPECT_EQ(file_lines("rch.dat"), rch);
  EXPECT_EQ(file_lines("rsv.dat"), rsv);
  // Hand-read corners: the last HRU column, a subbasin title followed by two blanks, a
  // reach title in full, the last reservoir line.
  EXPECT_EQ(hru.back(), "  BACTLPct" + blanks(14) + " 713" + blanks(4) + "  10");
  EXPECT_EQ(sub.front().substr(0, 12), "  PRECIPmm  ");
  EXPECT_EQ(rch.front().substr(0, 12), "  FLOW_INcms");
  EXPECT_EQ(rsv.back(), "    NO2_INkg" + blanks(12) + " 242" + blanks(4) + "  12");
  // The column-start tables stand for the value writers too.
  EXPECT_EQ(s_->out_hru_headings(68), 713);
  // 35 + 10 x 16 = 195; likewise 38 + 12 x 41 = 530 for the last reach column.
  EXPECT_EQ(s_->out_sub_headings(17), 195);
  EXPECT_EQ(s_->out_rch_headings(42), 530);
  // Entry 1 of this table is 38, and entry 41 is 38 + 12 x 40 = 518. The map file pairs the start
  // 38 with title 2 instead, so its titles run one entry ahead of this table.
  EXPECT_EQ(s_->out_res_headings(1), 38);
  EXPECT_EQ(s_->out_res_headings(41), 518);
}

// A map line depends on the code and not on where the column lands in the printed table, so
// leaving out columns does not move the starts.
TEST_F(Headings, ColumnMapsOfASelectionKeepFullLayoutStarts) {
  select(s_->print_hru_cols, s_->print_hru_col_count, {5, 9});
  select(s_->print_sub_cols, s_->print_sub_col_count, {17});
  select(s_->print_reach_cols, s_->print_reach_col_count, {3, 2});
  run_headout();
  // In output.hru PETmm stands at column 43 and PERCmm at 53; the map keeps 83 and 123.
  const std::string line = file_lines("output.hru")[8];
  EXPECT_EQ(line.substr(42, 10), "     PETmm");
  EXPECT_EQ(line.substr(52, 10), "    PERCmm");
  EXPECT_EQ(file_lines("hru.dat"),
            (Lines{map_line("     PETmm", 83, 10), map_line("    PERCmm", 123, 10)}));
  EXPECT_EQ(file_lines("sub.dat"), (Lines{map_line("LATNO3kg/h", 195, 10)}));
  // Code 3 starts at 38 + 12 x 2 = 62 and code 2 at 38 + 12 = 50, listed in the order selected.
  EXPECT_EQ(file_lines("rch.dat"),
            (Lines{map_line("     EVAPcms", 62, 12), map_line(" FLOW_OUTcms", 50, 12)}));
  // The reservoir map ignores the selections and keeps its 18 lines, columns 2 to 19.
  EXPECT_EQ(file_lines("rsv.dat").size(), 18u);
}

// The maps list the printed columns in print order, a code given twice on two lines.
TEST_F(Headings, ColumnMapsFollowTheSelectionOrderWithRepeats) {
  select(s_->print_hru_cols, s_->print_hru_col_count, {5, 9, 1});
  select(s_->print_sub_cols, s_->print_sub_col_count, {16, 16, 2});
  select(s_->print_reach_cols, s_->print_reach_col_count, {42, 1, 7});
  run_headout();
  EXPECT_EQ(file_lines("hru.dat"), (Lines{map_line("     PETmm", 83, 10),
                                          map_line("    PERCmm", 123, 10),
                                          map_line("  PRECIPmm", 43, 10)}));
  // 35 + 10 x 15 = 185 for column 16, 45 for column 2.
  EXPECT_EQ(file_lines("sub.dat"), (Lines{map_line(" LAT Q(mm)", 185, 10),
                                          map_line(" LAT Q(mm)", 185, 10),
                                          map_line(" SNOMELTmm", 45, 10)}));
  // 38 + 12 x 41 = 530 for column 42, 38 for column 1, 38 + 12 x 6 = 110 for column 7.
  EXPECT_EQ(file_lines("rch.dat"), (Lines{map_line("  CMETAL#3kg", 530, 12),
                                          map_line("  FLOW_INcms", 38, 12),
                                          map_line("SEDCONCmg/kg", 110, 12)}));
}

// With flag 1 the second set of table files must equal the first set line for line; with flag 2
// those files must not even be created.
TEST_F(Headings, SecondOutputFilesCarryTheSameBlocks) {
  for (integer flag : {1, 2}) {
    SCOPED_TRACE(flag);
    // A directory of its own for each pass: files left by flag 1 would otherwise make the check
    // that flag 2 creates none fail.
    TempBasinDir dir;
    s_->second_output_flag = flag;
    s_->units.close_all();
    run_headout();
    for (const char* name : {"output2.hru", "output2.rch", "output2.rsv"}) {
      // Adding 7 to the pointer skips "output2" and leaves the extension, so "output2.hru" is
      // compared with "output.hru".
      const std::string first = std::string("output") + (name + 7);
      if (flag == 1) {
        EXPECT_EQ(file_lines(name), file_lines(first)) << name;
        EXPECT_EQ(file_lines(name).size(), 9u) << name;
      } else {
        EXPECT_FALSE(fs::exists(name)) << name;
      }
    }
  }
}

// output.pst with 18 pesticides: each line grows by 34 columns per pesticide and is written
// whole, past the 600 columns of the file's records.
TEST_F(Headings, PesticideHeadingOfEighteenPesticidesIsWrittenWhole) {
  ModelState& s = *s_;
  s.pest_output_flag = 1;
  s.pesticide_count = 18;
  for (integer p = 1; p <= 18; ++p) {
    s.pesticide_db_index(p) = p == 1 ? 117 : p;  // a three-digit database number first
    s.pest_name(s.pesticide_db_index(p)) = "Pesticide_" + std::string(1, char('A' + p - 1)) +
                                           "_long_name";  // cut to its first 16 characters
  }
  run_headout();

  // The texts before the first pesticide differ in length: 11 characters here, 21 for the names
  // and 14 + 7 = 21 for the loads. That is why the totals checked below end in 10, 20 and 13 after
  // the same 34 x 18.
  std::string numbers = "Pesticide #";
  std::string names = "Pesticide name:      ";
  std::string loads = "  HRU YEAR MON" + blanks(7);
  for (integer p = 1; p <= 18; ++p) {
    const std::string number = testing::right(std::to_string(p == 1 ? 117 : p), 3);
    const std::string name = "Pesticide_" + std::string(1, char('A' + p - 1)) + "_long";
    ASSERT_EQ(name.size(), 16u);
    // Each pesticide adds 34 characters to all three lines: 2 x (13 + 3 + 1) here, 2 x (16 + 1)
    // for the names and 10 + 7 + 9 + 8 for the loads.
    numbers += blanks(13) + number + " " + blanks(13) + number + " ";
    names += name + " " + name + " ";
    loads += "SOLUBLE mg       SORBED mg" + blanks(8);
  }
  // A skip at the end of a line writes nothing.
  numbers.pop_back();
  names.pop_back();
  // The last pesticide's gap of 8 goes, as does the single closing blank of the two lines above:
  // 21 + 612 - 8 = 625 = 612 + 13.
  loads.resize(loads.size() - 8);
  ASSERT_EQ(numbers.size(), 34u * 18 + 10);
  ASSERT_EQ(names.size(), 34u * 18 + 20);
  ASSERT_EQ(loads.size(), 34u * 18 + 13);

  // Here the title block is followed directly by the pesticide text, without the two empty lines
  // of the other tables, so heading_block does not fit.
  Lines expected = title_block();
  for (const std::string& l : {std::string("Pesticide loadings to main channel by HRU"),
                               std::string(), numbers, names, loads})
    expected.push_back(l);
  EXPECT_EQ(file_lines("output.pst"), expected);
  // The first pesticide's soluble load column starts at column 22, the sorbed at 39.
  EXPECT_EQ(names.substr(21, 16), "Pesticide_A_long");
  EXPECT_EQ(loads.substr(21, 10), "SOLUBLE mg");
  // The offset is 11 + 578 + 13 = 602, so the last number lies wholly beyond the first 600
  // characters and would be lost if the line were cut there.
  EXPECT_EQ(numbers.substr(11 + 34 * 17 + 13, 3), " 18");
}

// With a count of zero the five lines after the title block are still written, for flag 1 and flag
// 2 alike. The six blanks after "Pesticide name:" belong to the text and stay, while the 7-column
// gap after MON is a skip with nothing behind it and disappears.
TEST_F(Headings, PesticideHeadingWithoutPesticidesOrWithAnotherFlag) {
  for (integer flag : {1, 2}) {
    SCOPED_TRACE(flag);
    TempBasinDir dir;
    s_->pest_output_flag = flag;
    s_->pesticide_count = 0;
    s_->units.close_all();
    run_headout();
    Lines expected = title_block();
    for (const char* l : {"Pesticide loadings to main channel by HRU", "", "Pesticide #",
                          "Pesticide name:      ", "  HRU YEAR MON"})
      expected.push_back(l);
    EXPECT_EQ(file_lines("output.pst"), expected);
  }
}

// std3 writes to one file at most: run 1 goes to output.std, run 2 goes to output2.std if the
// second output flag is 1, and run 2 with flag 2 writes nothing.
TEST_F(Headings, YearlyHeadingOfTheStandardOutput) {
  ModelState& s = *s_;
  s.year_index = 3;
  struct Case {
    integer run, second;
    bool to_first, to_second;
  };
  for (const Case& c : {Case{1, 0, true, false}, Case{2, 1, false, true}, Case{2, 2, false, false},
                        Case{1, 1, true, false}}) {
    SCOPED_TRACE(std::to_string(c.run) + "/" + std::to_string(c.second));
    TempBasinDir dir;
    s.units.close_all();
    s.current_run = c.run;
    s.second_output_flag = c.second;
    // headout is left out on purpose of the comparison: with only std3 writing, the whole text of
    // the file must be this one heading.
    open_output_files(s);
    std3(s);
    s.units.close_all();

    Lines expected = {"1",
                      blanks(4) + padded("VORN  Sept '05 VERSION2005", 80),
                      "",
                      blanks(4) + kTitle1,
                      blanks(4) + kTitle2,
                      blanks(4) + kTitle3,
                      "Annual Summary for Watershed in year    3 of simulation",
                      ""};
    // The three column-title lines, each text at its column.
    std::string l1(140, ' '), l2(140, ' '), l3(140, ' ');
    // Columns count from 1. The text overwrites as many characters as it has, so the line keeps
    // its length and later columns do not shift.
    auto put = [](std::string& line, std::size_t column, const std::string& text) {
      line.replace(column - 1, text.size(), text);
    };
    put(l1, 1, " UNIT");
    // The last entry covers two columns: its letters land on 127 and 135, above the final letters
    // of SOLUBLE (121 to 127) and ORGANIC (129 to 135) in the next line.
    for (auto [col, text] :
         std::initializer_list<std::pair<std::size_t, const char*>>{{36, "PERCO"},
                                                                    {44, "TILE"},
                                                                    {71, "WATER"},
                                                                    {80, "SED"},
                                                                    {87, "NO3"},
                                                                    {94, "NO3"},
                                                                    {101, "NO3"},
                                                                    {108, "NO3"},
                                                                    {119, "N"},
                                                                    {127, "P       P"}})
      put(l1, col, text);
    put(l2, 1, " TIME");
    for (auto [col, text] :
         std::initializer_list<std::pair<std::size_t, const char*>>{{9, "PREC"},
                                                                    {16, "SURQ"},
                                                                    {23, "LATQ"},
                                                                    {31, "GWQ"},
                                                                    {37, "LATE"},
                                                                    {47, "Q"},
                                                                    {52, "SW"},
                                                                    {59, "ET"},
                                                                    {66, "PET"},
                                                                    {71, "YIELD"},
                                                                    {78, "YIELD"},
                                                                    {86, "SURQ"},
                                                                    {93, "LATQ"},
                                                                    {100, "PERC"},
                                                                    {107, "CROP"},
                                                                    {113, "ORGANIC"},
                                                                    {121, "SOLUBLE"},
                                                                    {129, "ORGANIC"}})
      put(l2, col, text);
    for (std::size_t col : {9, 16, 23, 30, 37, 44, 51, 58, 65, 72}) put(l3, col, "(mm)");
    put(l3, 77, "(t/ha)");
    // The cut at 84 makes the dashed text begin at column 85, above no unit of its own; "(t/ha)"
    // ends at 82.
    l3.resize(84);
    l3 += "-----------------(kg nutrient/ha)------------------";
    // The first two lines were laid out on 140 blanks, and the file is expected to end each at its
    // last letter. The third needs no trimming because it ends in dashes.
    auto trimmed = [](std::string t) {
      while (!t.empty() && t.back() == ' ') t.pop_back();
      return t;
    };
    expected.push_back(trimmed(l1));
    expected.push_back(trimmed(l2));
    expected.push_back(l3);
    // Index 8 is the first column-title line, after eight heading lines. Comparing it with typed
    // text checks the put helper as well as the layout.
    EXPECT_EQ(expected[8], " UNIT" + blanks(30) + "PERCO   TILE" + blanks(23) +
                               "WATER    SED    NO3    NO3    NO3    NO3        N       P       P");

    EXPECT_EQ(testing::file_text("output.std"),
              c.to_first ? testing::join_lines(expected) : std::string());
    // With flag 1 output2.std is opened even in run 1, so it is compared with empty text; with
    // flags 0 and 2 the file must not exist.
    if (c.second == 1)
      EXPECT_EQ(testing::file_text("output2.std"),
                c.to_second ? testing::join_lines(expected) : std::string());
    else
      EXPECT_FALSE(fs::exists("output2.std"));
  }
}

}  // namespace
}  // namespace vorn
