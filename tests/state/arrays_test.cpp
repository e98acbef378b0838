// The 1-based arrays of the model state and the allocation frame.
#include "state/arrays.hpp"

#include <gtest/gtest.h>

#include "platform/fatal.hpp"
#include "state/model_state.hpp"

namespace vorn {
namespace {

TEST(Arrays, FirstIndexVariesFastestFromOne) {
  Array3<int> a("a");
  a.allocate(2, 3, 4);
  ASSERT_EQ(a.size(), 24u);
  int v = 0;
  for (int k = 1; k <= 4; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 2; ++i) a(i, j, k) = v++;
  for (std::size_t n = 0; n < a.size(); ++n) EXPECT_EQ(a.data()[n], static_cast<int>(n));
  Array2<float> b("b");
  b.allocate(3, 2);
  b(3, 1) = 5.0f;
  b(1, 2) = 7.0f;
  EXPECT_EQ(b.data()[2], 5.0f);
  EXPECT_EQ(b.data()[3], 7.0f);
}

TEST(Arrays, CountsOfZeroOrLessGiveEmptyExtents) {
  Array2<float> a("cal_point_sums");
  a.allocate(0, 16);
  EXPECT_EQ(a.extent(1), 0);
  EXPECT_EQ(a.extent(2), 16);
  EXPECT_TRUE(a.empty());
  Array1<int> b("b");
  b.allocate(-4);
  EXPECT_EQ(b.extent(), 0);
  // Allocation gives every element 0; fill sets every element.
  Array1<float> c("c");
  c.allocate(5);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(c(i), 0.0f);
  c.fill(300.0f);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(c(i), 300.0f);
}

TEST(Arrays, AbsurdSizesAreRefusedBeforeAllocating) {
  Array3<float> a("hyd_hour");
  EXPECT_THROW(a.allocate(33, 24, 1000000000), FatalError);
}

#if defined(VORN_CHECKED)
TEST(ArraysDeathTest, EveryIndexIsCheckedInTheCheckedBuild) {
  Array2<float> a("sol_no3");
  a.allocate(3, 4);
  EXPECT_DEATH(a(4, 1) = 1.0f, "index 4 out of range 1..3 in dimension 1 of sol_no3");
  EXPECT_DEATH(a(1, 0) = 1.0f, "index 0 out of range 1..4 in dimension 2 of sol_no3");
  Array1<int> e("empty");
  e.allocate(0);
  EXPECT_DEATH(e(1) = 1, "out of range 1..0");
}
#endif

TEST(AllocateParms, FixedSizesAndComputedExtents) {
  struct Case {
    int hrus, expected_print_hrus;
  } cases[] = {{5, 20}, {300, 300}};
  for (const Case& c : cases) {
    ModelState s;
    s.max_hrus = c.hrus;
    s.max_subbasins = 4;
    s.max_reaches = 3;
    s.max_climate_gauges = 2;
    s.max_rechour_inputs = s.max_recday_inputs = 1;
    allocate_parms(s);
    EXPECT_EQ(s.hyd_var_count, 33);
    EXPECT_EQ(s.hru_output_var_count, 68);
    EXPECT_EQ(s.reach_output_var_count, 42);
    EXPECT_EQ(s.subbasin_output_var_count, 17);
    EXPECT_EQ(s.basin_summary_var_count, 112);
    EXPECT_EQ(s.max_print_hrus, c.expected_print_hrus);
    EXPECT_EQ(s.run_date_values.extent(), 8);
    // Reach arrays sized by subbasin are indexed by reach number.
    EXPECT_EQ(s.ch_depth.extent(), 4);
    EXPECT_EQ(s.rch_storage.extent(), 3);
    EXPECT_EQ(s.sub_wuse_reach.extent(1), 12);
    EXPECT_EQ(s.out_rch_day.extent(1), 42);
    EXPECT_EQ(s.out_rch_day.extent(2), 4);
    EXPECT_GT(state_bytes(s), 0u);
  }
}

}  // namespace
}  // namespace vorn
