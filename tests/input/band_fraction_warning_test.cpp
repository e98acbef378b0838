// Elevation bands whose fractions do not sum to 1: the climate step weights the bands'
// temperatures and rain by them as they stand, so the subbasin reader warns, naming the file
// and the line of the fractions.
#include <gtest/gtest.h>

#include <string>

#include "input/readers.hpp"
#include "tests/input/subhru_support.hpp"

namespace vorn {
namespace {

using namespace testing::subhru;

class BandFractionWarning : public SubhruFileTest {
 protected:
  // first.sub as subbasin 1: bands at 280 to 360 m, fractions on line 18.
  std::string read_first(const std::string& elevations, const std::string& fractions) {
    if (!elevations.empty()) edit_line("first.sub", 16, elevations);
    edit_line("first.sub", 18, fractions);
    s_->sub_gis_code(1) = 101;
    s_->sub_precip_days_yr(1) = 100.0f;
    s_->units.open_read(101, "first.sub");
    s_->sim_day = 1;
    readsub(*s_);
    s_->units.close(101);
    return input_std_text(*s_);
  }
};

TEST_F(BandFractionWarning, FractionsInUseThatDoNotSumToOneAreReported) {
  struct Case {
    const char* elevations;  // line 16; empty: as in the fixture
    const char* fractions;   // line 18
    const char* sum;         // in the warning; nullptr: no warning
  };
  const Case cases[] = {
      {"", "   0.100   0.200   0.400   0.200   0.100", nullptr},
      {"", "   0.600   0.600", "1.2"},
      {"", "   0.300   0.300   0.300", "0.90000004"},
      {"", "   0.995   0.010", nullptr},  // within a hundredth of 1
      // The bands end at the first negative fraction: 1.5 in use, whatever follows.
      {"", "   0.500   0.500   0.500  -1.000   0.500", "1.5"},
      {"", "   0.500   0.500  -1.000   0.500", nullptr},
      // No bands in use: a first elevation or a first fraction of 0.
      {"   0.000 300.000", "   0.600   0.600", nullptr},
      {"", "   0.000   0.600   0.600", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("line 16 \"") + c.elevations + "\", line 18 \"" + c.fractions + "\"");
    reset();
    const std::string text = read_first(c.elevations, c.fractions);
    const std::string warning =
        " WARNING: first.sub line 18: the elevation band fractions of "
        "subbasin 1 sum to ";
    if (c.sum == nullptr) {
      EXPECT_EQ(text.find(warning), std::string::npos) << text;
    } else {
      EXPECT_NE(text.find(warning + c.sum + ", not 1;"), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace vorn
