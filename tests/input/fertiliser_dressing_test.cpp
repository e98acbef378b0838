// A fertiliser record (code 3) whose amount passes the heaviest dressing any field receives,
// 100 t/ha of manure: the schedule keeps it (up to its bound of 1e6 kg/ha) and input.std
// names the file, the record's line and columns and the amount.
#include <gtest/gtest.h>

#include <string>

#include "tests/input/mgt_support.hpp"
#include "tests/input/subhru_support.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;
using namespace testing::mgt;
using testing::subhru::edit_line;
using testing::subhru::input_std_text;

TEST(FertiliserDressing, AmountsBeyondAnyFieldAreKeptWithAWarning) {
  struct Case {
    const char* amount;   // line 31, columns 32-43: fertiliser 3 on HRU 2
    std::string warning;  // empty: none about the amount
    double stored;
  };
  const Case cases[] = {
      // "1e11" in an F12.5 field has 5 implied decimals: 1e6 kg/ha, the most accepted.
      {"1e11",
       "every_op.mgt line 31, columns 32-43: the fertiliser amount (kg/ha) is 1e+06, above "
       "1e+05, beyond the heaviest dressings of any field (100 t/ha of manure); it is used as "
       "given",
       1.0e6},
      {"100000.1",
       "every_op.mgt line 31, columns 32-43: the fertiliser amount (kg/ha) is 100000.1, above "
       "1e+05",
       100000.1},
      {"100000.0", "", 1.0e5},
      {"150.0", "", 150.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    TempBasinDir dir;
    copy_mgt_fixture("every_op.mgt");
    edit_line("every_op.mgt", 31, every_op(31, {{kReal1, c.amount}}));
    auto s = read_mgt("every_op.mgt");
    EXPECT_FLOAT_EQ(s->sched_fert_amount(1, 1, 2), static_cast<float>(c.stored));
    const std::string said = input_std_text(*s);
    if (c.warning.empty()) {
      EXPECT_EQ(said.find("the fertiliser amount"), std::string::npos) << said;
    } else {
      EXPECT_NE(said.find(" WARNING: " + c.warning), std::string::npos) << said;
    }
  }
}

}  // namespace
}  // namespace vorn
