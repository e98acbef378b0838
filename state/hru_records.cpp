#include "state/hru_records.hpp"

#include <cstring>
#include <string>

#include "platform/fatal.hpp"
#include "state/arrays.hpp"

namespace vorn {
namespace {

// The records being filled by the state's allocation; one state allocates at a time per thread.
thread_local const HruRecords* t_filling = nullptr;

constexpr std::size_t kLine = 64;
static_assert(kHruLineBytes % kLine == 0 && (kHruLineBytes & (kHruLineBytes - 1)) != 0,
              "an HRU's line: whole cache lines, not a power of two of bytes");

std::size_t round_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

void HruRecords::start(std::int64_t hrus, const std::vector<RecordEntry>& entries) {
  block_.reset();
  lines_.reset();
  slots_.clear();
  bytes_ = 0;
  line_used_ = 0;
  hrus_ = hrus > 0 ? hrus : 0;
  std::size_t used = 0;
  for (const RecordEntry& e : entries) {
    // An element size that does not divide the record's size cannot step from record to record.
    if (e.hru_bytes == 0 || e.element_bytes == 0 || kLine % e.element_bytes != 0) continue;
    if (e.one_value) {
      line_used_ = round_up(line_used_, e.element_bytes);
      slots_.push_back({e.name, line_used_, e.hru_bytes, true});
      line_used_ += e.hru_bytes;
      continue;
    }
    used = round_up(used, e.element_bytes);
    slots_.push_back({e.name, used, e.hru_bytes, false});
    used += e.hru_bytes;
  }
  // The one-value arrays are indexed with the line's size fixed when the model was compiled.
  if (line_used_ > kHruLineBytes)
    fatal("internal error: the HRU records' one-value arrays take " + std::to_string(line_used_) +
          " bytes, more than the " + std::to_string(kHruLineBytes) + " of an HRU's line");
  if (hrus_ == 0 || slots_.empty()) {
    slots_.clear();
    line_used_ = 0;
    t_filling = this;
    return;
  }
  const auto zeroed_block = [this](std::size_t bytes) {
    const std::size_t total = bytes * static_cast<std::size_t>(hrus_);
    std::unique_ptr<std::byte[], RecordBlockFree> block(
        static_cast<std::byte*>(detail::state_alloc(total)), RecordBlockFree{total});
    std::memset(block.get(), 0, total);
    return block;
  };
  if (line_used_ > 0) lines_ = zeroed_block(kHruLineBytes);
  if (used > 0) {
    // Whole cache lines, and never a power of two of them: records a power of two apart fall in
    // the same few cache sets, and a loop over the HRUs would evict itself.
    bytes_ = round_up(used, kLine);
    if ((bytes_ & (bytes_ - 1)) == 0) bytes_ += kLine;
    block_ = zeroed_block(bytes_);
  }
  t_filling = this;
}

void RecordBlockFree::operator()(std::byte* p) const { detail::state_free(p, bytes); }

void HruRecords::finish() {
  if (t_filling == this) t_filling = nullptr;
}

void* HruRecords::place(const char* name, std::int64_t last_extent, std::size_t inner_bytes,
                        std::size_t element_size, std::int64_t& stride) const {
  if (hrus_ == 0 || last_extent != hrus_ || inner_bytes == 0) return nullptr;
  for (const Slot& slot : slots_) {
    if (std::strcmp(slot.name, name) != 0) continue;
    // Allocated with other extents than laid out for (a test's own sizes): a block of its own.
    if (slot.hru_bytes != inner_bytes) return nullptr;
    const std::size_t step = slot.in_line ? kHruLineBytes : bytes_;
    std::byte* base = slot.in_line ? lines_.get() : block_.get();
    if (base == nullptr || step % element_size != 0) return nullptr;
    stride = static_cast<std::int64_t>(step / element_size);
    return base + slot.offset;
  }
  return nullptr;
}

namespace detail {

void* record_place(const char* name, std::int64_t last_extent, std::size_t inner_bytes,
                   std::size_t element_size, std::int64_t& stride) {
  return t_filling != nullptr
             ? t_filling->place(name, last_extent, inner_bytes, element_size, stride)
             : nullptr;
}

void line_step_mismatch(const char* name) {
  fatal(std::string("internal error: ") + name + " was given a place in the HRU lines whose step"
        " is not the line's");
}

void not_one_block(const char* name) {
  fatal(std::string("internal error: ") + name +
        " belongs to the HRU records and has no block of all its elements");
}

}  // namespace detail
}  // namespace vorn
