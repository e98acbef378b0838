// The 1-based arrays of the model state and the allocation frame.
#include "state/arrays.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/fatal.hpp"
#include "state/model_state.hpp"

namespace vorn {
namespace {

// The loops run the last index outermost and the first innermost, so v counts up in memory order
// only if a(i, j, k) lies at offset (i - 1) + 2 (j - 1) + 6 (k - 1). Any other layout would make
// data()[n] differ from n.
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
  // In a 3 x 2 array, (3, 1) is the end of the first column at offset 2, and (1, 2) starts the
  // second at offset 3.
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
  // A negative count is taken as 0 instead of being refused.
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
  // Each extent fits an integer here; it is the product, 33 x 24 x 10^9 = 7.92 x 10^11 elements,
  // that is refused.
  EXPECT_THROW(a.allocate(33, 24, 1000000000), FatalError);
}

// extent() returns an `integer`: an extent beyond 2^31 - 1 is refused, whatever the other
// extents, rather than narrowed (2^32 + 5 would become 5, 2^32 would become 0).
TEST(Arrays, ExtentsBeyondAnIntegerAreRefused) {
  constexpr std::int64_t kMaxInteger = 2147483647;
  struct Case {
    std::int64_t n1, n2, n3;
    bool refused;
    std::size_t count;
  } cases[] = {
      {kMaxInteger, 1, 1, false, 2147483647u},
      {kMaxInteger + 1, 1, 1, true, 0},
      {(std::int64_t{1} << 32) + 5, 1, 1, true, 0},
      {1, std::int64_t{1} << 32, 1, true, 0},
      {0, 0, std::int64_t{1} << 32, true, 0},  // an empty product, an extent still too large
      {65536, 32768, 1, false, 2147483648u},   // 2^31 elements, the largest product held
      {65536, 32768, 2, true, 0},
      {0, 5, 7, false, 0},
  };
  // The count is checked without an array, since really allocating the accepted 2^31 floats would
  // take 8 GiB.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n1 << " x " << c.n2 << " x " << c.n3);
    if (c.refused)
      EXPECT_THROW(detail::element_count("sol_st", c.n1, c.n2, c.n3), FatalError);
    else
      EXPECT_EQ(detail::element_count("sol_st", c.n1, c.n2, c.n3), c.count);
  }
  Array1<int> a("hru_layer_count");
  EXPECT_THROW(a.allocate((std::int64_t{1} << 32) + 5), FatalError);
  Array3<float> b("sol_pst");
  EXPECT_THROW(b.allocate(0, 0, std::int64_t{1} << 32), FatalError);
  try {
    // The message must show the extent as it was passed in: 2^31 narrowed to 32 bits would print
    // as a negative number.
    b.allocate(2, std::int64_t{1} << 31, 1);
    ADD_FAILURE() << "no refusal";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(),
                 "cannot allocate sol_pst: 2 x 2147483648 x 1 elements is beyond any basin");
  }
}

// A refused allocation leaves the array as it was: its extents still describe its elements.
TEST(Arrays, ARefusedAllocationLeavesTheArrayAsItWas) {
  Array3<float> a("hyd_hour");
  a.allocate(3, 4, 2);
  a(3, 4, 2) = 9.0f;
  // Refused for its product, while the 2^31 for b below is refused for its single extent; both
  // must be detected before any extent or element is changed.
  EXPECT_THROW(a.allocate(33, 24, 1000000000), FatalError);
  EXPECT_EQ(a.extent(1), 3);
  EXPECT_EQ(a.extent(2), 4);
  EXPECT_EQ(a.extent(3), 2);
  ASSERT_EQ(a.size(), 24u);
  EXPECT_EQ(a(3, 4, 2), 9.0f);
  Array1<int> b("b");
  b.allocate(5);
  EXPECT_THROW(b.allocate(std::int64_t{1} << 31), FatalError);
  EXPECT_EQ(b.extent(), 5);
  EXPECT_EQ(b.size(), 5u);
}

#if defined(VORN_CHECKED)
TEST(ArraysDeathTest, EveryIndexIsCheckedInTheCheckedBuild) {
  Array2<float> a("sol_no3");
  a.allocate(3, 4);
  // Offset 3 would be element (1, 2), inside the block, so each index has to be compared with its
  // own extent.
  EXPECT_DEATH(a(4, 1) = 1.0f, "index 4 out of range 1..3 in dimension 1 of sol_no3");
  EXPECT_DEATH(a(1, 0) = 1.0f, "index 0 out of range 1..4 in dimension 2 of sol_no3");
  Array1<int> e("empty");
  e.allocate(0);
  // An empty dimension has the range 1..0, which refuses even index 1.
  EXPECT_DEATH(e(1) = 1, "out of range 1..0");
  // An index is compared in 64 bits: 2^32 + 1 is not taken for 1.
  Array1<float> h("hru_area");
  h.allocate(3);
  EXPECT_DEATH(h((std::int64_t{1} << 32) + 1) = 1.0f,
               "index 4294967297 out of range 1..3 in dimension 1 of hru_area");
  Array3<float> p("sol_pst");
  p.allocate(2, 3, 4);
  EXPECT_DEATH(p(1, 3, 5) = 1.0f, "index 5 out of range 1..4 in dimension 3 of sol_pst");
  // Offset 1 + 2 x 3 = 7 is within the 24 elements, so a check of the total offset alone would
  // miss this one.
  EXPECT_DEATH(p(2, 4, 1) = 1.0f, "index 4 out of range 1..3 in dimension 2 of sol_pst");
}
#endif

TEST(AllocateParms, FixedSizesAndComputedExtents) {
  struct Case {
    int hrus, expected_print_hrus;
  } cases[] = {{5, 20}, {300, 300}};
  for (const Case& c : cases) {
    ModelState s;
    // The dimensions are set first because allocate_parms derives its extents from them. Subbasins
    // (4) and reaches (3) differ so that the extents below show which of the two sized an array.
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
    // With 5 HRUs the print count is still 20; with 300 it equals the number of HRUs.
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
