#pragma once
// 1-based arrays of the model state. The first index varies fastest in storage; an
// extent given as 0 or less gives an empty dimension. The checked build (VORN_CHECKED)
// checks every index and stops the process naming the array and the index.
//
// Extents are held and offsets computed in 64 bits although no extent exceeds the 32-bit
// `integer` (allocate refuses one that does, so extent() returns an `integer`): a store of
// an `integer` then cannot alias an extent, so the compiler keeps the extents in registers
// through a loop that stores integers into an array, and can vectorise it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

using real = float;
using integer = std::int32_t;

namespace detail {
[[noreturn]] void index_out_of_range(const char* name, int dim, std::int64_t index,
                                     std::int64_t extent);
// Element count of an allocation of extents n1 x n2 x n3 (each 0 or more), refusing an
// extent beyond the 32-bit `integer` and a product that cannot be held.
std::size_t element_count(const char* name, std::int64_t n1, std::int64_t n2, std::int64_t n3);
inline std::int64_t extent_of(std::int64_t n) { return n > 0 ? n : 0; }
}  // namespace detail

#if defined(VORN_CHECKED)
#define VORN_CHECK_INDEX(dim, i, n)                                             \
  do {                                                                          \
    if ((i) < 1 || (i) > (n)) detail::index_out_of_range(name_, dim, (i), (n)); \
  } while (0)
#else
#define VORN_CHECK_INDEX(dim, i, n) \
  do {                              \
  } while (0)
#endif

template <class T>
class Array1 {
 public:
  explicit Array1(const char* name = "array") : name_(name) {}
  void allocate(std::int64_t n1) {
    const std::int64_t e1 = detail::extent_of(n1);
    data_.assign(detail::element_count(name_, e1, 1, 1), T{});
    n1_ = e1;
  }
  T& operator()(std::int64_t i) {
    VORN_CHECK_INDEX(1, i, n1_);
    return data_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(std::int64_t i) const {
    VORN_CHECK_INDEX(1, i, n1_);
    return data_[static_cast<std::size_t>(i - 1)];
  }
  // A plain fill, not vector::assign: small enough to inline into the day's clearing loops.
  void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }
  std::int32_t extent(int dim = 1) const { return static_cast<std::int32_t>(dim == 1 ? n1_ : 1); }
  std::size_t size() const { return data_.size(); }
  bool empty() const { return data_.empty(); }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  const char* name() const { return name_; }
  std::size_t bytes() const { return data_.size() * sizeof(T); }

 private:
  const char* name_;
  std::int64_t n1_ = 0;
  std::vector<T> data_;
};

template <class T>
class Array2 {
 public:
  explicit Array2(const char* name = "array") : name_(name) {}
  void allocate(std::int64_t n1, std::int64_t n2) {
    const std::int64_t e1 = detail::extent_of(n1), e2 = detail::extent_of(n2);
    data_.assign(detail::element_count(name_, e1, e2, 1), T{});
    n1_ = e1;
    n2_ = e2;
  }
  T& operator()(std::int64_t i, std::int64_t j) {
    VORN_CHECK_INDEX(1, i, n1_);
    VORN_CHECK_INDEX(2, j, n2_);
    return data_[static_cast<std::size_t>((i - 1) + (j - 1) * n1_)];
  }
  const T& operator()(std::int64_t i, std::int64_t j) const {
    VORN_CHECK_INDEX(1, i, n1_);
    VORN_CHECK_INDEX(2, j, n2_);
    return data_[static_cast<std::size_t>((i - 1) + (j - 1) * n1_)];
  }
  // A plain fill, not vector::assign: small enough to inline into the day's clearing loops.
  void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }
  std::int32_t extent(int dim) const {
    return static_cast<std::int32_t>(dim == 1 ? n1_ : dim == 2 ? n2_ : 1);
  }
  std::size_t size() const { return data_.size(); }
  bool empty() const { return data_.empty(); }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  const char* name() const { return name_; }
  std::size_t bytes() const { return data_.size() * sizeof(T); }

 private:
  const char* name_;
  std::int64_t n1_ = 0, n2_ = 0;
  std::vector<T> data_;
};

template <class T>
class Array3 {
 public:
  explicit Array3(const char* name = "array") : name_(name) {}
  void allocate(std::int64_t n1, std::int64_t n2, std::int64_t n3) {
    const std::int64_t e1 = detail::extent_of(n1), e2 = detail::extent_of(n2),
                       e3 = detail::extent_of(n3);
    data_.assign(detail::element_count(name_, e1, e2, e3), T{});
    n1_ = e1;
    n2_ = e2;
    n3_ = e3;
  }
  T& operator()(std::int64_t i, std::int64_t j, std::int64_t k) {
    VORN_CHECK_INDEX(1, i, n1_);
    VORN_CHECK_INDEX(2, j, n2_);
    VORN_CHECK_INDEX(3, k, n3_);
    return data_[offset(i, j, k)];
  }
  const T& operator()(std::int64_t i, std::int64_t j, std::int64_t k) const {
    VORN_CHECK_INDEX(1, i, n1_);
    VORN_CHECK_INDEX(2, j, n2_);
    VORN_CHECK_INDEX(3, k, n3_);
    return data_[offset(i, j, k)];
  }
  // A plain fill, not vector::assign: small enough to inline into the day's clearing loops.
  void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }
  std::int32_t extent(int dim) const {
    return static_cast<std::int32_t>(dim == 1 ? n1_ : dim == 2 ? n2_ : dim == 3 ? n3_ : 1);
  }
  std::size_t size() const { return data_.size(); }
  bool empty() const { return data_.empty(); }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  const char* name() const { return name_; }
  std::size_t bytes() const { return data_.size() * sizeof(T); }

 private:
  std::size_t offset(std::int64_t i, std::int64_t j, std::int64_t k) const {
    return static_cast<std::size_t>((i - 1) + n1_ * ((j - 1) + (k - 1) * n2_));
  }
  const char* name_;
  std::int64_t n1_ = 0, n2_ = 0, n3_ = 0;
  std::vector<T> data_;
};

#undef VORN_CHECK_INDEX

}  // namespace vorn
