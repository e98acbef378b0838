#pragma once
// The HRU records: the values one HRU-day reads and writes most, for one HRU, side by side in
// memory (state/hru_record.def lists the arrays), so that an HRU's day draws its state from a
// few kilobytes in one place rather than a value from each of some 250 arrays. The arrays keep
// their accessors and index order; line j holds the elements of HRU j of the arrays with one
// value per HRU, record j those of the arrays with inner indices (layer, year and slot),
// contiguous as in a block of its own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorn {

// Bytes from one HRU's line to the next: the arrays of the records with one value per HRU lie in
// lines of this constant size (their 4-byte values, rounded up to whole cache lines and not a
// power of two), so that indexing one by the HRU multiplies by a number known when the model is
// compiled. The arrays with inner indices (layers, years, slots) lie in records whose size the
// basin sets. start() refuses a list whose one-value arrays outgrow the line.
inline constexpr std::size_t kHruLineBytes = 832;

// An array of the records: its name, its bytes per HRU (the elements of one value of the last
// index), the size of one element and whether it has the HRU index alone.
struct RecordEntry {
  const char* name;
  std::size_t hru_bytes;
  std::size_t element_bytes;
  bool one_value;  // an array of the HRU alone (no inner index): it lies in the lines
};

// Frees the records' block of `bytes` bytes.
struct RecordBlockFree {
  std::size_t bytes = 0;
  void operator()(std::byte* p) const;
};

class HruRecords {
 public:
  // Lays the records out for the entries at `hrus` HRUs and makes them the place that the
  // allocation of those arrays takes, until finish(). Earlier records are released: every array
  // placed in them must be allocated again in between.
  void start(std::int64_t hrus, const std::vector<RecordEntry>& entries);
  void finish();

  // Record of HRU j (1-based; the arrays with inner indices), nullptr outside 1..HRUs or
  // without records.
  const std::byte* record(std::int64_t j) const {
    return j >= 1 && j <= hrus_ && block_ ? block_.get() + static_cast<std::size_t>(j - 1) * bytes_
                                          : nullptr;
  }
  std::size_t record_bytes() const { return bytes_; }
  // Line of HRU j (the arrays of one value per HRU), kHruLineBytes long; nullptr as record().
  const std::byte* line(std::int64_t j) const {
    return j >= 1 && j <= hrus_ && lines_
               ? lines_.get() + static_cast<std::size_t>(j - 1) * kHruLineBytes
               : nullptr;
  }
  // Bytes of the line the one-value arrays take (the rest is padding to whole cache lines).
  std::size_t line_bytes_used() const { return line_used_; }

  // Where an array goes (called by the arrays' allocation): see detail::record_place.
  void* place(const char* name, std::int64_t last_extent, std::size_t inner_bytes,
              std::size_t element_size, std::int64_t& stride) const;

 private:
  struct Slot {
    const char* name;
    std::size_t offset;
    std::size_t hru_bytes;
    bool in_line;  // one value per HRU: in the lines
  };
  // The blocks are the state's storage (detail::state_alloc): records and lines start on a
  // cache line.
  std::unique_ptr<std::byte[], RecordBlockFree> block_;
  std::unique_ptr<std::byte[], RecordBlockFree> lines_;
  std::size_t bytes_ = 0;
  std::size_t line_used_ = 0;
  std::int64_t hrus_ = 0;
  std::vector<Slot> slots_;
};

}  // namespace vorn
