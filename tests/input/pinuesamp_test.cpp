// The draw of one perturbation factor of an input-uncertainty run: modes without a draw, the
// signs kept in the scratch file for the paired run, uniform and limited normal factors on one
// stream, and the draws of the constant-load and management readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "input/pinuesamp.hpp"
#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "tests/input/mgt_support.hpp"
#include "tests/input/pinuesamp_support.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"

namespace vorn {
namespace {

using testing::InputUncertainty;
using testing::TempBasinDir;
using testing::file_text;

constexpr const auto& kU = testing::kSeedZeroUniforms;

TEST_F(InputUncertainty, ModesWithoutADrawSetZeroOrLeaveTheFactor) {
  EXPECT_EQ(draw(0), 0.0);
  for (integer mode : {5, 7, -1}) EXPECT_EQ(draw(mode), 7.5) << "mode " << mode;
  // No draw and no scratch file: the stream has not started.
  EXPECT_EQ(s->cal_sample_seed, 0);
  EXPECT_FALSE(std::filesystem::exists("fort.18011"));
  EXPECT_FALSE(std::filesystem::exists("samples.tmp"));
}

TEST(PerturbationFactors, SignAtOneHalfAndNormalFactorLimits) {
  struct Case {
    double in, sign, normal;
  };
  const Case cases[] = {
      {0.5, -1.0, 0.0},  // exactly one half is not above it
      {0.5000001, 1.0, 0.0000002},
      {0.0, -1.0, -1.0},  // 2g - 1 = -1 at g = 0, and below it the limit
      {-2.0, -1.0, -1.0},
      {0.25, -1.0, -0.5},
      {0.75, 1.0, 0.5},
      {1.0, 1.0, 1.0},  // the upper limit from g = 1 on
      {3.0, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(perturbation_sign(c.in), c.sign) << c.in;
    EXPECT_NEAR(perturbation_normal_factor(c.in), c.normal, 1e-15) << c.in;
  }
  EXPECT_EQ(perturbation_normal_factor(-2.0), -1.0);
  EXPECT_EQ(perturbation_normal_factor(3.0), 1.0);
}

TEST_F(InputUncertainty, SignsAreKeptForThePairedRunWhichNegatesThem) {
  s->units.open_write(kSampleSignUnit, "samples.tmp");
  const double signs[] = {-1.0, 1.0, -1.0, -1.0, 1.0};  // from u 0.274, 0.569, 0.325, 0.056, 0.748
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(draw(1), signs[i]) << "draw " << i + 1;
    EXPECT_EQ(s->cal_sample_seed, 1) << "the first draw starts the stream and sets the seed";
  }
  s->units.rewind(kSampleSignUnit);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(draw(2), -signs[i]) << "paired draw " << i + 1;
  EXPECT_EQ(file_text("samples.tmp"),
            "    -1.000\n     1.000\n    -1.000\n    -1.000\n     1.000\n");
  // A sixth paired draw finds no sign: the read of a sign does not check for the end.
  const std::string message = testing::fatal_message([&] { draw(2); });
  EXPECT_NE(message.find("samples.tmp"), std::string::npos) << message;
  EXPECT_NE(message.find("line 6"), std::string::npos) << message;
}

TEST_F(InputUncertainty, LimitedNormalAndUniformFactorsRunOnOneStream) {
  // Mode 4 from the first two values: w1 = 2u1 - 1, w2 = 2u2 - 1, r < 1; the deviate returned
  // is w2 sqrt(-2 ln r / r) (0.51: 2g - 1 = 0.014), the one kept w1 sqrt(...) (-1.66: held
  // at -1), which the next draw returns without touching the stream.
  const double w1 = 2.0 * kU[0] - 1.0;
  const double w2 = 2.0 * kU[1] - 1.0;
  const double r = w1 * w1 + w2 * w2;
  ASSERT_LT(r, 1.0);
  const double fac = std::sqrt(-2.0 * std::log(r) / r);
  ASSERT_GT(w2 * fac, 0.0);
  ASSERT_LT(w2 * fac, 1.0);
  EXPECT_DOUBLE_EQ(draw(4), 2.0 * w2 * fac - 1.0);
  EXPECT_EQ(s->cal_sample_seed, 1);
  ASSERT_LT(w1 * fac, 0.0);
  EXPECT_EQ(draw(4), -1.0);
  // Mode 3: 2u - 1 from the third value on; nothing restarted the stream.
  EXPECT_EQ(draw(3), 2.0 * kU[2] - 1.0);
  EXPECT_EQ(draw(3), 2.0 * kU[3] - 1.0);
  EXPECT_EQ(draw(3), 2.0 * kU[4] - 1.0);
  EXPECT_EQ(s->cal_sample_seed, 1);
}

TEST_F(InputUncertainty, ConstantLoadsDrawTheirFactorsAndThePairedReadNegatesThem) {
  // Value 1 (1.5) spread by 100 %, value 2 (3.0) by 50 %: u1 gives -1 and u2 +1.
  s->reccnst_pert(1, 1, 2) = 100.0f;
  s->reccnst_pert(1, 2, 2) = 50.0f;
  s->cal_pert_mode(7) = 1;
  s->units.open_write(kSampleSignUnit, "samples.tmp");
  const auto read = [&] {
    dir.write("dairy.cst", file_text(testing::fixture_path("watershed", "dairy.cst").string()));
    s->units.open_read(kConstantRecordUnit, "dairy.cst");
    s->sim_day = 1;
    readcnst(*s);
  };
  read();
  EXPECT_EQ(s->reccnst_flow(1), 0.0f);   // 1.5 x (1 - 1)
  EXPECT_EQ(s->reccnst_sed(1), 4.5f);    // 3 x (1 + 0.5)
  EXPECT_EQ(s->reccnst_orgn(1), 4.5f);   // no terms: as read
  s->units.rewind(kSampleSignUnit);
  s->cal_pert_mode(7) = 2;
  read();
  EXPECT_EQ(s->reccnst_flow(1), 3.0f);   // 1.5 x (1 + 1)
  EXPECT_EQ(s->reccnst_sed(1), 1.5f);    // 3 x (1 - 0.5)
  // One sign per value of the record.
  const std::string signs = file_text("samples.tmp");
  EXPECT_EQ(std::count(signs.begin(), signs.end(), '\n'), 18);
  EXPECT_EQ(signs.substr(0, 22), "    -1.000\n     1.000\n");
}

// The management reader draws once per stored fertiliser and per pesticide record, in the
// mode of the management amounts (element 6, for fertiliser too), and leaves the factor out
// of the amount. every_op.mgt stores one fertiliser record (its second has number 0) and two
// pesticide records: mode 1 writes three signs, from u1 to u3.
TEST(ManagementPerturbation, DrawsInTheManagementModeWithoutUsingTheFactor) {
  struct Case {
    integer fert_mode, pest_mode;  // elements 5 and 6
    std::string signs;
  };
  const Case cases[] = {
      {0, 1, "    -1.000\n     1.000\n    -1.000\n"},
      {1, 0, ""},  // element 5 is no reader's mode
  };
  for (const Case& c : cases) {
    reset_random_streams();
    TempBasinDir dir;
    testing::mgt::copy_mgt_fixture("every_op.mgt");
    auto s = testing::mgt::read_mgt("every_op.mgt", 2, [&](ModelState& st) {
      st.cal_method = 9;
      st.cal_pert_mode(5) = c.fert_mode;
      st.cal_pert_mode(6) = c.pest_mode;
      st.hru_pert_fert(2, 1) = 10.0f;
      st.hru_pert_fert(2, 2) = 5.0f;
      st.hru_pert_pest(2, 2) = -20.0f;
      st.units.open_write(kSampleSignUnit, "samples.tmp");
    });
    s->units.close(kSampleSignUnit);
    EXPECT_EQ(file_text("samples.tmp"), c.signs) << c.pest_mode;
    EXPECT_EQ(s->cal_sample_seed, c.pest_mode == 1 ? 1 : 0);
    // 150 x (1 + 15 %) and 1.5 x (1 - 20 %), whatever sign was drawn.
    EXPECT_EQ(s->sched_fert_amount(1, 1, 2), 150.0f * (1.0f + 15.0f / 100.0f));
    EXPECT_EQ(s->sched_pest_amount(1, 1, 2), 1.5f * (1.0f - 20.0f / 100.0f));
    EXPECT_EQ(s->sched_pest_amount(2, 1, 2), 2.0f * (1.0f - 20.0f / 100.0f));
  }
  reset_random_streams();
}

}  // namespace
}  // namespace vorn
