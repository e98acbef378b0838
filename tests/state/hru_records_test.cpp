// The HRU records: the listed arrays of each HRU side by side, each value in one place of its
// own, the inner indices contiguous, and copies that are blocks of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

const unsigned char* bytes_at(const void* p) { return static_cast<const unsigned char*>(p); }

TEST(HruRecords, EachHrusValuesLieInItsRecordWithTheInnerIndicesContiguous) {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 3;
    d.max_soil_layers = 4;
  });
  const std::size_t size = s->hru_records.record_bytes();
  ASSERT_GT(size, 0u);
  // Whole cache lines, never a power of two of bytes.
  EXPECT_EQ(size % 64, 0u);
  EXPECT_NE(size & (size - 1), 0u);

  ASSERT_TRUE(s->sol_water.in_records());
  ASSERT_TRUE(s->hru_precip.in_records());
  for (integer j = 1; j <= 3; ++j) {
    const unsigned char* record = bytes_at(s->hru_records.record(j));
    ASSERT_NE(record, nullptr);
    // Layers one float apart, inside HRU j's record.
    for (integer layer = 1; layer <= 4; ++layer) {
      const unsigned char* at = bytes_at(&s->sol_water(layer, j));
      EXPECT_EQ(at, bytes_at(&s->sol_water(1, j)) + (layer - 1) * sizeof(real));
      EXPECT_GE(at, record);
      EXPECT_LT(at, record + size);
    }
    // A one-value array in HRU j's line, at the same place in every line.
    const unsigned char* line = bytes_at(s->hru_records.line(j));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(bytes_at(&s->hru_precip(j)) - line,
              bytes_at(&s->hru_precip(1)) - bytes_at(s->hru_records.line(1)));
    EXPECT_EQ(line, bytes_at(s->hru_records.line(1)) + (j - 1) * kHruLineBytes);
  }
  EXPECT_EQ(s->hru_records.record(0), nullptr);
  EXPECT_EQ(s->hru_records.record(4), nullptr);
  EXPECT_EQ(s->hru_records.line(0), nullptr);
  EXPECT_EQ(s->hru_records.line(4), nullptr);
  // The line's size is fixed when the model is compiled: the listed one-value arrays fill all
  // but the last cache line of it (a list grown or shrunk must change the size with it).
  EXPECT_LE(s->hru_records.line_bytes_used(), kHruLineBytes);
  EXPECT_GT(s->hru_records.line_bytes_used() + 64, kHruLineBytes);
  // A block of all elements does not exist for a record array.
  EXPECT_THROW(static_cast<void>(s->sol_water.data()), FatalError);
}

TEST(HruRecords, EveryValueOfEveryArrayHasAPlaceOfItsOwn) {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 5;
    d.max_soil_layers = 3;
    d.max_rotation_years = 2;
    testing::operation_slots(d, 2);
  });
  // Each element of each array set to a number of its own, then all read back: two arrays or
  // two HRUs sharing a place would show as a value overwritten.
  int array_number = 0;
  std::size_t in_records = 0;
  s->visit_arrays([&](auto& a) {
    using T = std::remove_cvref_t<decltype(a.element(0))>;
    if constexpr (std::is_arithmetic_v<T>) {
      ++array_number;
      in_records += a.in_records() ? 1 : 0;
      // Exactly the arrays listed for the records lie there (their accessors step by the record).
      if (a.size() > 0)
        EXPECT_EQ(a.in_records(), detail::in_hru_record(a.name())) << a.name();
      for (std::size_t n = 0; n < a.size(); ++n)
        a.element(n) = static_cast<T>(array_number * 1000 + static_cast<int>(n % 1000));
    }
  });
  EXPECT_GT(in_records, 200u);
  array_number = 0;
  s->visit_arrays([&](auto& a) {
    using T = std::remove_cvref_t<decltype(a.element(0))>;
    if constexpr (std::is_arithmetic_v<T>) {
      ++array_number;
      for (std::size_t n = 0; n < a.size(); ++n)
        ASSERT_EQ(a.element(n), static_cast<T>(array_number * 1000 + static_cast<int>(n % 1000)))
            << a.name() << " element " << n;
    }
  });
}

TEST(HruRecords, ACopyIsABlockOfItsOwnWithTheSameValues) {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 3;
    d.max_soil_layers = 2;
  });
  for (integer j = 1; j <= 3; ++j)
    for (integer layer = 1; layer <= 2; ++layer)
      s->sol_water(layer, j) = static_cast<real>(10 * j + layer);
  auto copy = s->sol_water;  // a block of its own
  EXPECT_FALSE(copy.in_records());
  ASSERT_EQ(copy.extent(1), 2);
  ASSERT_EQ(copy.extent(2), 3);
  for (std::size_t n = 0; n < 6; ++n) EXPECT_EQ(copy.data()[n], static_cast<real>(10 * (n / 2 + 1) + n % 2 + 1));
  copy(2, 3) = -1.0f;
  EXPECT_EQ(s->sol_water(2, 3), 32.0f);
  // Back element by element, each to its place in the records.
  copy(1, 1) = 99.0f;
  s->sol_water.copy_elements_from(copy);
  EXPECT_TRUE(s->sol_water.in_records());
  EXPECT_EQ(s->sol_water(1, 1), 99.0f);
  EXPECT_EQ(s->sol_water(2, 3), -1.0f);

  // A one-value array's copy keeps the line's step in its own block: values and writes apart.
  for (integer j = 1; j <= 3; ++j) s->hru_precip(j) = static_cast<real>(j);
  auto precip = s->hru_precip;
  EXPECT_FALSE(precip.in_records());
  ASSERT_EQ(precip.size(), 3u);
  for (integer j = 1; j <= 3; ++j) EXPECT_EQ(precip(j), static_cast<real>(j));
  precip(2) = 7.0f;
  EXPECT_EQ(s->hru_precip(2), 2.0f);
  EXPECT_EQ(precip(3), 3.0f);
  EXPECT_THROW(static_cast<void>(precip.data()), FatalError);
  precip.fill(5.0f);
  for (integer j = 1; j <= 3; ++j) EXPECT_EQ(precip(j), 5.0f);
  EXPECT_EQ(s->hru_precip(1), 1.0f);
}

}  // namespace
}  // namespace vorn
