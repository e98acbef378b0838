// The average annual pesticide summary that closes the standard output of a pass: a block
// worked out by hand for one application, the conversion that happens once and in every
// pass, the target file of each pass, and the HRUs that count towards the final amounts.
#include <gtest/gtest.h>

#include <filesystem>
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
using Lines = std::vector<std::string>;

Lines lines_of(const char* name) { return fs::exists(name) ? testing::file_lines(name) : Lines{}; }

const std::string kIndent(19, ' ');  // T20

// Two HRUs sharing the basin half and half, two soil layers; pesticide 1 of the run is
// number 7 of the database. HRU 1 received the run's one application: 2 kg/ha in a run
// averaged over 2 years, so the basin got 2 x 0.5 / 2 = 0.5 kg/ha a year. The state is what
// the end-of-run averaging leaves.
class Pestw : public ::testing::Test {
 protected:
  Pestw() {
    s_ = testing::sized_state(
        [](Dimensions& d) {
          d.max_hrus = 2;
          d.max_pesticide_db = 8;
          d.max_pesticides_used = 1;
        },
        {7});
    ModelState& s = *s_;
    s.current_run = 1;
    s.hru_count = 2;
    s.pesticide_count = 1;
    s.pesticide_db_index(1) = 7;
    s.pest_name(7) = "ATRAZINE";
    for (integer j = 1; j <= 2; ++j) {
      s.hru_area_frac(j) = 0.5f;
      s.hru_layer_count(j) = 2;
    }
    s.hru_has_pesticide(1) = 1;
    s.bsn_pst_applied(1) = 0.5f;         // kg/ha a year
    s.out_bsn_pest_decay(1) = 0.25f;     // kg/ha a year
    s.out_bsn_pest_aa(1, 1) = 1234.5f;   // mg/ha a year, dissolved in surface runoff
    s.out_bsn_pest_aa(1, 2) = 567.25f;   // mg/ha a year, sorbed to sediment
    s.out_bsn_pest_aa(1, 3) = 0x1p-13f;  // kg/ha a year leached: 122.0703125 mg/ha
    s.out_bsn_pest_aa(1, 4) = 0x1p-16f;  // kg/ha a year in lateral flow: 15.2587890625 mg/ha
    s.out_bsn_pest_aa(1, 5) = 99.0f;     // not part of the summary
    // Left on HRU 1: 0.0625 kg/ha on the plants, 0.25 and 0.125 kg/ha in the layers.
    s.hru_pst_foliage(1, 1) = 0.0625f;
    s.sol_pst(1, 1, 1) = 0.25f;
    s.sol_pst(1, 1, 2) = 0.125f;
    // HRU 2 has no pesticide: what its arrays hold counts for nothing.
    s.hru_pst_foliage(1, 2) = 9.0f;
    s.sol_pst(1, 2, 1) = 9.0f;
    open_output_files(s);
  }

  Lines run(const char* file = "output.std") {
    pestw(*s_);
    s_->units.close_all();
    return lines_of(file);
  }

  testing::TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(Pestw, OneApplicationWorkedOutByHand) {
  const Lines expected = {
      "",
      "AVERAGE ANNUAL PESTICIDE SUMMARY DATA, PESTICIDE #  7: ATRAZINE        ",
      kIndent + "APPLIED =     500000.0000 mg/ha",
      kIndent + "DECAYED =     250000.0000 mg/ha",
      kIndent + "IN SURFACE RUNOFF ENTERING STREAM (DISSOLVED) =       1234.5000 mg/ha",
      kIndent + "IN SURFACE RUNOFF ENTERING STREAM (SORBED) =        567.2500 mg/ha",
      kIndent + "LEACHED OUT OF SOIL PROFILE =        122.0703 mg/ha",
      kIndent + "IN LATERAL FLOW ENTERING STREAM =         15.2588 mg/ha",
      "",
      // 0.0625 x 0.5 kg/ha on the plants, (0.25 + 0.125) x 0.5 kg/ha in the ground.
      kIndent + "FINAL AMOUNT OF PESTICIDE ON PLANT =      31250.0000 mg/ha",
      kIndent + "FINAL AMOUNT OF PESTICIDE IN GROUND =     187500.0000 mg/ha",
  };
  EXPECT_EQ(run(), expected);
  // The four totals kept in kg/ha stay converted to mg/ha; the others are unchanged.
  const ModelState& s = *s_;
  EXPECT_EQ(s.bsn_pst_applied(1), 500000.0f);
  EXPECT_EQ(s.out_bsn_pest_decay(1), 250000.0f);
  EXPECT_EQ(s.out_bsn_pest_aa(1, 1), 1234.5f);
  EXPECT_EQ(s.out_bsn_pest_aa(1, 2), 567.25f);
  EXPECT_EQ(s.out_bsn_pest_aa(1, 3), 0x1p-13f * 1000000.0f);
  EXPECT_EQ(s.out_bsn_pest_aa(1, 4), 0x1p-16f * 1000000.0f);
  EXPECT_EQ(s.out_bsn_pest_aa(1, 5), 99.0f);
}

TEST_F(Pestw, TargetFileOfEachPass) {
  const struct {
    integer run, second_output;
    std::size_t std_lines, std2_lines;
  } cases[] = {{1, 0, 11, 0}, {1, 1, 11, 0}, {2, 1, 0, 11}, {2, 0, 0, 0}, {3, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::right(std::to_string(c.run), 2) + " " + std::to_string(c.second_output));
    ModelState& s = *s_;
    s.units.close_all();
    testing::TempBasinDir dir;
    s.current_run = c.run;
    s.second_output_flag = c.second_output;
    open_output_files(s);
    s.bsn_pst_applied(1) = 0.5f;
    pestw(s);
    s.units.close_all();
    EXPECT_EQ(lines_of("output.std").size(), c.std_lines);
    EXPECT_EQ(lines_of("output2.std").size(), c.std2_lines);
    // A pass that writes nothing converts all the same.
    EXPECT_EQ(s.bsn_pst_applied(1), 500000.0f);
  }
}

TEST_F(Pestw, NoPesticideWritesNothing) {
  s_->pesticide_count = 0;
  EXPECT_TRUE(run().empty());
  EXPECT_EQ(s_->bsn_pst_applied(1), 0.5f);
}

TEST_F(Pestw, LongNameLosesItsLastCharacter) {
  s_->pest_name(7) = "ABCDEFGHIJKLMNOPQ";  // 17 characters
  const Lines out = run();
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[1], "AVERAGE ANNUAL PESTICIDE SUMMARY DATA, PESTICIDE #  7: ABCDEFGHIJKLMNOP");
}

// Two pesticides: one block each, in the order of the run's pesticides, each with the final
// amounts of its own pesticide only. HRU 1 (half the basin, two layers) holds both.
TEST(PestwTwoPesticides, OneBlockEachWithItsOwnFinalAmounts) {
  testing::TempBasinDir dir;
  auto state = testing::sized_state(
      [](Dimensions& d) {
        d.max_hrus = 1;
        d.max_pesticide_db = 8;
        d.max_pesticides_used = 2;
      },
      {3, 7});
  ModelState& s = *state;
  s.current_run = 1;
  s.hru_count = 1;
  s.pesticide_count = 2;
  s.pesticide_db_index(1) = 7;
  s.pesticide_db_index(2) = 3;
  s.pest_name(7) = "ATRAZINE";
  s.pest_name(3) = "2,4-D";
  s.hru_area_frac(1) = 0.5f;
  s.hru_layer_count(1) = 2;
  s.hru_has_pesticide(1) = 1;
  s.bsn_pst_applied(1) = 0.5f;
  s.bsn_pst_applied(2) = 0.125f;
  s.out_bsn_pest_aa(2, 4) = 0x1p-10f;  // kg/ha a year in lateral flow: 976.5625 mg/ha
  s.hru_pst_foliage(1, 1) = 0.0625f;
  s.sol_pst(1, 1, 1) = 0.25f;
  s.hru_pst_foliage(2, 1) = 0.5f;
  s.sol_pst(2, 1, 2) = 0.5f;
  open_output_files(s);
  pestw(s);
  s.units.close_all();
  const std::string zero = "         0.0000 mg/ha";
  const Lines expected = {
      "",
      "AVERAGE ANNUAL PESTICIDE SUMMARY DATA, PESTICIDE #  7: ATRAZINE        ",
      kIndent + "APPLIED =     500000.0000 mg/ha",
      kIndent + "DECAYED = " + zero,
      kIndent + "IN SURFACE RUNOFF ENTERING STREAM (DISSOLVED) = " + zero,
      kIndent + "IN SURFACE RUNOFF ENTERING STREAM (SORBED) = " + zero,
      kIndent + "LEACHED OUT OF SOIL PROFILE = " + zero,
      kIndent + "IN LATERAL FLOW ENTERING STREAM = " + zero,
      "",
      kIndent + "FINAL AMOUNT OF PESTICIDE ON PLANT =      31250.0000 mg/ha",
      kIndent + "FINAL AMOUNT OF PESTICIDE IN GROUND =     125000.0000 mg/ha",
      "",
      "AVERAGE ANNUAL PESTICIDE SUMMARY DATA, PESTICIDE #  3: 2,4-D           ",
      kIndent + "APPLIED =     125000.0000 mg/ha",
      kIndent + "DECAYED = " + zero,
      kIndent + "IN SURFACE RUNOFF ENTERING STREAM (DISSOLVED) = " + zero,
      kIndent + "IN SURFACE RUNOFF ENTERING STREAM (SORBED) = " + zero,
      kIndent + "LEACHED OUT OF SOIL PROFILE = " + zero,
      kIndent + "IN LATERAL FLOW ENTERING STREAM =        976.5625 mg/ha",
      "",
      kIndent + "FINAL AMOUNT OF PESTICIDE ON PLANT =     250000.0000 mg/ha",
      kIndent + "FINAL AMOUNT OF PESTICIDE IN GROUND =     250000.0000 mg/ha",
  };
  EXPECT_EQ(lines_of("output.std"), expected);
}

}  // namespace
}  // namespace vorn
