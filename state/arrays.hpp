#pragma once
// 1-based arrays of the model state. The first index varies fastest in storage; an
// extent given as 0 or less gives an empty dimension. The checked build (VORN_CHECKED)
// checks every index and stops the process naming the array and the index.
//
// An array of the HRU records (the second template argument true; state/hru_record.def lists
// them) has the HRU as its last index and lives in the records (state/hru_records.hpp): its
// values for HRU j then lie in record j, beside the HRU's other values of the day, and the last
// index steps from record to record (for an array of one value per HRU, from line to line: a
// step of kHruLineBytes, also in a block of its own, so that the step is a constant). The
// accessors are the same; only data(), a pointer to one block of all elements, does not exist
// for such an array. Every other array is one block, and its accessors index it without a
// stride held at run time.
//
// Extents are held and offsets computed in 64 bits although no extent exceeds the 32-bit
// `integer` (allocate refuses one that does, so extent() returns an `integer`): a store of
// an `integer` then cannot alias an extent, so the compiler keeps the extents in registers
// through a loop that stores integers into an array, and can vectorise it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "state/hru_records.hpp"

namespace vorn {

using real = float;
using integer = std::int32_t;

namespace detail {
// Storage of the state's arrays, 64-byte aligned. Blocks of a page or more come from large
// regions that the kernel may back with 2 MiB pages: a state of some 100 MB is then touched
// in a few dozen page faults, not tens of thousands (each costly on a virtual machine), and
// the day loop's accesses spread over far fewer TLB entries.
void* state_alloc(std::size_t bytes);
void state_free(void* p, std::size_t bytes) noexcept;
// Whether a block of `bytes` bytes that state_alloc has just returned holds zeros: one cut
// from a region is pages the kernel has not yet handed out, which read as zero. Left so, an
// array that a run never writes (the hourly routing store of a daily run) costs no memory.
bool state_alloc_zeroed(std::size_t bytes) noexcept;

template <class T>
struct StateAllocator {
  using value_type = T;
  StateAllocator() = default;
  template <class U>
  StateAllocator(const StateAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(state_alloc(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { state_free(p, n * sizeof(T)); }
  // A value made without arguments is default-initialised (a number is left as the memory
  // holds it): the arrays set their elements themselves, or leave zero pages untouched.
  template <class U>
  void construct(U* p) noexcept(noexcept(U())) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U>
  bool operator==(const StateAllocator<U>&) const {
    return true;
  }
};
template <class T>
using StateVector = std::vector<T, StateAllocator<T>>;

[[noreturn]] void index_out_of_range(const char* name, int dim, std::int64_t index,
                                     std::int64_t extent);
// Element count of an allocation of extents n1 x n2 x n3 (each 0 or more), refusing an
// extent beyond the 32-bit `integer` and a product that cannot be held.
std::size_t element_count(const char* name, std::int64_t n1, std::int64_t n2, std::int64_t n3);
inline std::int64_t extent_of(std::int64_t n) { return n > 0 ? n : 0; }
// The place of an array in the HRU records when the state's allocation puts it there: its
// first element, with stride set to the record's size in elements; nullptr otherwise.
void* record_place(const char* name, std::int64_t last_extent, std::size_t inner_bytes,
                   std::size_t element_size, std::int64_t& stride);
[[noreturn]] void not_one_block(const char* name);

// Sets `columns` runs of `inner` elements each, `stride` elements apart (an array in the HRU
// records: a run per HRU).
template <class T>
void fill_columns(T* p, std::int64_t columns, std::int64_t inner, std::int64_t stride,
                  const T& v) {
  for (std::int64_t j = 0; j < columns; ++j) std::fill(p + j * stride, p + j * stride + inner, v);
}

// While on (the starting values that the state's allocation sets at once), an array's first
// clear() leaves its new block alone where that block is untouched zero pages: on this
// system even reading such a page takes memory for it, and an array the run never writes
// (the hourly routing store of a daily run) then costs none.
inline thread_local bool t_first_clears_fresh = false;

// Takes the place `at` in the HRU records for an array whose last index has `columns` values of
// `inner` elements, `stride` elements apart: its own block given up, every element T{}.
template <class T>
T* take_record_place(void* at, StateVector<T>& data, std::int64_t columns, std::int64_t inner,
                     std::int64_t stride, bool& fresh) {
  fresh = false;
  StateVector<T>().swap(data);
  T* p = static_cast<T*>(at);
  fill_columns(p, columns, inner, stride, T{});
  return p;
}

// The storage of an array of `count` elements whose last index has `columns` values of `inner`
// elements each, every element T{}: its place in the HRU records when the allocation puts it
// there (data emptied), else data itself. Sets stride, the elements from one last index to the
// next.
// `fresh` tells whether the elements were left as untouched zero pages.
template <bool InRecords, class T>
T* place_or_own(const char* name, StateVector<T>& data, std::size_t count, std::int64_t columns,
                std::int64_t inner, std::int64_t& stride, bool& fresh) {
  fresh = false;
  if (void* at = InRecords ? record_place(name, columns,
                                          sizeof(T) * static_cast<std::size_t>(inner), sizeof(T),
                                          stride)
                           : nullptr)
    return take_record_place(at, data, columns, inner, stride, fresh);
  stride = inner;
  // An array allocated again (a list rebuilt every pass) keeps its block where it fits: a
  // block cut anew each time would leave dead space in its region until the region empties.
  if (count <= data.capacity()) {
    data.assign(count, T{});
    return data.data();
  }
  // A new block, every element T{}: left untouched where it is known to read as zeros.
  StateVector<T>().swap(data);
  data.resize(count);
  fresh = std::is_arithmetic_v<T> && state_alloc_zeroed(count * sizeof(T));
  if (!fresh) std::fill(data.begin(), data.end(), T{});
  return data.data();
}
// Elements from one HRU to the next of an array of the records with one value per HRU.
template <class T>
inline constexpr std::int64_t kLineStep = static_cast<std::int64_t>(kHruLineBytes / sizeof(T));

[[noreturn]] void line_step_mismatch(const char* name);

// The storage of such an array of n1 values: its place in the HRU lines when the allocation puts
// it there (data emptied), else a block of its own with the same step (a copy, a test's own
// sizes). `fresh` as place_or_own.
template <class T>
T* place_line_or_own(const char* name, StateVector<T>& data, std::int64_t n1, bool& fresh) {
  static_assert(kHruLineBytes % sizeof(T) == 0, "an element size that divides the line");
  constexpr std::int64_t step = kLineStep<T>;
  std::int64_t stride = 0;
  if (void* at = record_place(name, n1, sizeof(T), sizeof(T), stride)) {
    if (stride != step) line_step_mismatch(name);
    return take_record_place(at, data, n1, 1, step, fresh);
  }
  return place_or_own<false>(name, data, element_count(name, n1, step, 1), n1, step, stride,
                             fresh);
}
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

template <class T, bool InRecords = false>
class Array1 {
 public:
  explicit Array1(const char* name = "array") : name_(name) {}
  // A copy is always one block of its own, wherever the original lives.
  Array1(const Array1& o) : name_(o.name_) { copy_from(o); }
  Array1& operator=(const Array1& o) {
    if (this != &o) copy_from(o);
    return *this;
  }
  void allocate(std::int64_t n1) {
    const std::int64_t e1 = detail::extent_of(n1);
    count_ = detail::element_count(name_, e1, 1, 1);
    n1_ = e1;
    if constexpr (InRecords)
      p_ = detail::place_line_or_own(name_, data_, n1_, fresh_);
    else {
      std::int64_t stride = 1;
      p_ = detail::place_or_own<false>(name_, data_, count_, n1_, 1, stride, fresh_);
    }
  }
  T& operator()(std::int64_t i) {
    VORN_CHECK_INDEX(1, i, n1_);
    return p_[(i - 1) * step()];
  }
  const T& operator()(std::int64_t i) const {
    VORN_CHECK_INDEX(1, i, n1_);
    return p_[(i - 1) * step()];
  }
  // A plain fill, not vector::assign: small enough to inline into the day's clearing loops.
  void fill(const T& v) {
    fresh_ = false;
    if (!in_records()) {
      std::fill(data_.begin(), data_.end(), v);
      return;
    }
    detail::fill_columns(p_, n1_, 1, step(), v);
  }
  // Every element T{} (blank for text), as fill(T{}); see detail::t_first_clears_fresh.
  void clear() {
    if (!(fresh_ && detail::t_first_clears_fresh)) fill(T{});
    fresh_ = false;
  }
  std::int32_t extent(int dim = 1) const { return static_cast<std::int32_t>(dim == 1 ? n1_ : 1); }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T* data() {
    fresh_ = false;  // may be written through
    return one_block();
  }
  const T* data() const { return one_block(); }
  const char* name() const { return name_; }
  std::size_t bytes() const { return count_ * sizeof(T); }
  bool in_records() const { return InRecords && data_.empty() && p_ != nullptr; }
  // The n-th element (from 0) in the order of a block of its own, wherever it lives.
  T& element(std::size_t n) { return (*this)(static_cast<std::int64_t>(n) + 1); }
  const T& element(std::size_t n) const { return (*this)(static_cast<std::int64_t>(n) + 1); }
  // The elements of o (of the same extents) copied in, each to its place.
  template <bool R>
  void copy_elements_from(const Array1<T, R>& o) {
    for (std::int64_t i = 1; i <= n1_; ++i) (*this)(i) = o(i);
  }

 private:
  // Elements from one index to the next: an HRU's line for an array of the records, wherever
  // its block is, so that the step is a constant.
  static constexpr std::int64_t step() { return InRecords ? detail::kLineStep<T> : 1; }
  T* one_block() const {
    // Such an array's block is never one of its elements side by side.
    if (InRecords && p_ != nullptr) detail::not_one_block(name_);
    return p_;
  }
  void copy_from(const Array1& o) {
    name_ = o.name_;
    n1_ = o.n1_;
    count_ = o.count_;
    fresh_ = false;
    data_.assign(detail::element_count(name_, n1_, step(), 1), T{});
    p_ = data_.data();
    copy_elements_from(o);
  }
  const char* name_;
  std::int64_t n1_ = 0;
  std::size_t count_ = 0;
  detail::StateVector<T> data_;
  T* p_ = nullptr;
  bool fresh_ = false;  // the block as allocated: untouched zero pages
};

template <class T, bool InRecords = false>
class Array2 {
 public:
  explicit Array2(const char* name = "array") : name_(name) {}
  // A copy is always one block of its own, wherever the original lives.
  Array2(const Array2& o) : name_(o.name_) { copy_from(o); }
  Array2& operator=(const Array2& o) {
    if (this != &o) copy_from(o);
    return *this;
  }
  void allocate(std::int64_t n1, std::int64_t n2) {
    const std::int64_t e1 = detail::extent_of(n1), e2 = detail::extent_of(n2);
    count_ = detail::element_count(name_, e1, e2, 1);
    n1_ = e1;
    n2_ = e2;
    p_ = detail::place_or_own<InRecords>(name_, data_, count_, n2_, n1_, stride_, fresh_);
  }
  T& operator()(std::int64_t i, std::int64_t j) {
    VORN_CHECK_INDEX(1, i, n1_);
    VORN_CHECK_INDEX(2, j, n2_);
    return p_[(i - 1) + (j - 1) * step()];
  }
  const T& operator()(std::int64_t i, std::int64_t j) const {
    VORN_CHECK_INDEX(1, i, n1_);
    VORN_CHECK_INDEX(2, j, n2_);
    return p_[(i - 1) + (j - 1) * step()];
  }
  // A plain fill, not vector::assign: small enough to inline into the day's clearing loops.
  void fill(const T& v) {
    fresh_ = false;
    if (!in_records()) {
      std::fill(data_.begin(), data_.end(), v);
      return;
    }
    detail::fill_columns(p_, n2_, n1_, stride_, v);
  }
  // Every element T{} (blank for text), as fill(T{}); see detail::t_first_clears_fresh.
  void clear() {
    if (!(fresh_ && detail::t_first_clears_fresh)) fill(T{});
    fresh_ = false;
  }
  std::int32_t extent(int dim) const {
    return static_cast<std::int32_t>(dim == 1 ? n1_ : dim == 2 ? n2_ : 1);
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T* data() {
    fresh_ = false;  // may be written through
    return one_block();
  }
  const T* data() const { return one_block(); }
  const char* name() const { return name_; }
  std::size_t bytes() const { return count_ * sizeof(T); }
  bool in_records() const { return InRecords && data_.empty() && p_ != nullptr; }
  // The n-th element (from 0) in the order of a block of its own (first index fastest),
  // wherever it lives.
  T& element(std::size_t n) {
    const auto k = static_cast<std::int64_t>(n);
    return (*this)(k % n1_ + 1, k / n1_ + 1);
  }
  const T& element(std::size_t n) const {
    const auto k = static_cast<std::int64_t>(n);
    return (*this)(k % n1_ + 1, k / n1_ + 1);
  }
  // The elements of o (of the same extents) copied in, each to its place.
  template <bool R>
  void copy_elements_from(const Array2<T, R>& o) {
    for (std::int64_t j = 1; j <= n2_; ++j)
      for (std::int64_t i = 1; i <= n1_; ++i) (*this)(i, j) = o(i, j);
  }

 private:
  // Elements from one last index to the next: the record's size for an array in the records,
  // known from the extents otherwise.
  std::int64_t step() const { return InRecords ? stride_ : n1_; }
  T* one_block() const {
    if (in_records()) detail::not_one_block(name_);
    return p_;
  }
  void copy_from(const Array2& o) {
    name_ = o.name_;
    n1_ = o.n1_;
    n2_ = o.n2_;
    count_ = o.count_;
    fresh_ = false;
    data_.resize(count_);
    p_ = data_.data();
    stride_ = n1_;
    copy_elements_from(o);
  }
  const char* name_;
  std::int64_t n1_ = 0, n2_ = 0;
  std::int64_t stride_ = 0;  // elements from one last index to the next
  std::size_t count_ = 0;
  detail::StateVector<T> data_;
  T* p_ = nullptr;
  bool fresh_ = false;  // the block as allocated: untouched zero pages
};

template <class T, bool InRecords = false>
class Array3 {
 public:
  explicit Array3(const char* name = "array") : name_(name) {}
  // A copy is always one block of its own, wherever the original lives.
  Array3(const Array3& o) : name_(o.name_) { copy_from(o); }
  Array3& operator=(const Array3& o) {
    if (this != &o) copy_from(o);
    return *this;
  }
  void allocate(std::int64_t n1, std::int64_t n2, std::int64_t n3) {
    const std::int64_t e1 = detail::extent_of(n1), e2 = detail::extent_of(n2),
                       e3 = detail::extent_of(n3);
    count_ = detail::element_count(name_, e1, e2, e3);
    n1_ = e1;
    n2_ = e2;
    n3_ = e3;
    p_ = detail::place_or_own<InRecords>(name_, data_, count_, n3_, n1_ * n2_, stride_, fresh_);
  }
  T& operator()(std::int64_t i, std::int64_t j, std::int64_t k) {
    VORN_CHECK_INDEX(1, i, n1_);
    VORN_CHECK_INDEX(2, j, n2_);
    VORN_CHECK_INDEX(3, k, n3_);
    return p_[offset(i, j, k)];
  }
  const T& operator()(std::int64_t i, std::int64_t j, std::int64_t k) const {
    VORN_CHECK_INDEX(1, i, n1_);
    VORN_CHECK_INDEX(2, j, n2_);
    VORN_CHECK_INDEX(3, k, n3_);
    return p_[offset(i, j, k)];
  }
  // A plain fill, not vector::assign: small enough to inline into the day's clearing loops.
  void fill(const T& v) {
    fresh_ = false;
    if (!in_records()) {
      std::fill(data_.begin(), data_.end(), v);
      return;
    }
    detail::fill_columns(p_, n3_, n1_ * n2_, stride_, v);
  }
  // Every element T{} (blank for text), as fill(T{}); see detail::t_first_clears_fresh.
  void clear() {
    if (!(fresh_ && detail::t_first_clears_fresh)) fill(T{});
    fresh_ = false;
  }
  std::int32_t extent(int dim) const {
    return static_cast<std::int32_t>(dim == 1 ? n1_ : dim == 2 ? n2_ : dim == 3 ? n3_ : 1);
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T* data() {
    fresh_ = false;  // may be written through
    return one_block();
  }
  const T* data() const { return one_block(); }
  const char* name() const { return name_; }
  std::size_t bytes() const { return count_ * sizeof(T); }
  bool in_records() const { return InRecords && data_.empty() && p_ != nullptr; }
  // The n-th element (from 0) in the order of a block of its own (first index fastest),
  // wherever it lives.
  T& element(std::size_t n) {
    const auto k = static_cast<std::int64_t>(n);
    return (*this)(k % n1_ + 1, k / n1_ % n2_ + 1, k / n1_ / n2_ + 1);
  }
  const T& element(std::size_t n) const {
    const auto k = static_cast<std::int64_t>(n);
    return (*this)(k % n1_ + 1, k / n1_ % n2_ + 1, k / n1_ / n2_ + 1);
  }
  // The elements of o (of the same extents) copied in, each to its place.
  template <bool R>
  void copy_elements_from(const Array3<T, R>& o) {
    for (std::int64_t k = 1; k <= n3_; ++k)
      for (std::int64_t j = 1; j <= n2_; ++j)
        for (std::int64_t i = 1; i <= n1_; ++i) (*this)(i, j, k) = o(i, j, k);
  }

 private:
  std::size_t offset(std::int64_t i, std::int64_t j, std::int64_t k) const {
    if constexpr (InRecords)
      return static_cast<std::size_t>((i - 1) + n1_ * (j - 1) + (k - 1) * stride_);
    else
      return static_cast<std::size_t>((i - 1) + n1_ * ((j - 1) + (k - 1) * n2_));
  }
  T* one_block() const {
    if (in_records()) detail::not_one_block(name_);
    return p_;
  }
  void copy_from(const Array3& o) {
    name_ = o.name_;
    n1_ = o.n1_;
    n2_ = o.n2_;
    n3_ = o.n3_;
    count_ = o.count_;
    fresh_ = false;
    data_.resize(count_);
    p_ = data_.data();
    stride_ = n1_ * n2_;
    copy_elements_from(o);
  }
  const char* name_;
  std::int64_t n1_ = 0, n2_ = 0, n3_ = 0;
  std::int64_t stride_ = 0;  // elements from one last index to the next
  std::size_t count_ = 0;
  detail::StateVector<T> data_;
  T* p_ = nullptr;
  bool fresh_ = false;  // the block as allocated: untouched zero pages
};

#undef VORN_CHECK_INDEX

}  // namespace vorn
