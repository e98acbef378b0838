#include "state/arrays.hpp"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/fatal.hpp"

namespace vorn::detail {
namespace {

constexpr std::size_t kAlign = 64;            // a cache line
constexpr std::size_t kPage = 4096;           // below: the ordinary heap
constexpr std::size_t kHugePage = 2u << 20;   // the kernel's large page
constexpr std::size_t kRegion = 32u << 20;    // blocks are cut from regions of this size
constexpr std::size_t kOwnRegion = 8u << 20;  // a block this large gets a region of its own

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRegions = false;  // the address sanitizer watches the ordinary heap only
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRegions = false;
#else
constexpr bool kRegions = true;
#endif
#else
constexpr bool kRegions = true;
#endif

std::size_t round_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// A region: blocks are cut from its start onward and never reused; it is returned to the
// system when its last block is freed.
struct Region {
  std::byte* base;
  std::size_t size;
  std::size_t used;
  std::size_t live;
};

// Never destroyed: arrays of static storage may be freed after every other static object.
struct Regions {
  std::mutex mutex;
  std::vector<Region> list;  // the last one is the region blocks are being cut from
  bool cutting = false;      // whether the last region takes new blocks
};
Regions& regions() {
  static Regions* const r = new Regions;
  return *r;
}

// A region of `size` bytes (a multiple of the large page) on a large-page boundary, with the
// kernel asked to back it with large pages where it can; nullptr when the system has none.
std::byte* map_region(std::size_t size) {
  void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  auto* start = static_cast<std::byte*>(raw);
  auto* base = reinterpret_cast<std::byte*>(
      round_up(reinterpret_cast<std::uintptr_t>(start), kHugePage));
  const std::size_t head = static_cast<std::size_t>(base - start);
  if (head > 0) munmap(start, head);
  const std::size_t tail = kHugePage - head;
  if (tail > 0) munmap(base + size, tail);
#if defined(MADV_HUGEPAGE)
  madvise(base, size, MADV_HUGEPAGE);  // advice only: without large pages all works the same
#endif
  return base;
}

}  // namespace

void* state_alloc(std::size_t bytes) {
  if (!kRegions || bytes < kPage) return ::operator new(bytes, std::align_val_t{kAlign});
  const std::size_t need = round_up(bytes, kAlign);
  Regions& all = regions();
  std::lock_guard<std::mutex> lock(all.mutex);
  std::vector<Region>& list = all.list;
  bool& cutting = all.cutting;
  if (need >= kOwnRegion) {
    const std::size_t size = round_up(need, kHugePage);
    std::byte* base = map_region(size);
    if (base == nullptr) throw std::bad_alloc();
    // Inserted before the region being cut from, which stays last.
    const auto at = cutting ? list.end() - 1 : list.end();
    list.insert(at, Region{base, size, size, 1});
    return base;
  }
  if (!cutting || list.back().used + need > list.back().size) {
    std::byte* base = map_region(kRegion);
    if (base == nullptr) throw std::bad_alloc();
    list.push_back(Region{base, kRegion, 0, 0});
    cutting = true;
  }
  Region& r = list.back();
  void* p = r.base + r.used;
  r.used += need;
  r.live += 1;
  return p;
}

bool state_alloc_zeroed(std::size_t bytes) noexcept { return kRegions && bytes >= kPage; }

void state_free(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (!kRegions || bytes < kPage) {
    ::operator delete(p, std::align_val_t{kAlign});
    return;
  }
  Regions& all = regions();
  std::lock_guard<std::mutex> lock(all.mutex);
  std::vector<Region>& list = all.list;
  const bool cutting = all.cutting;
  auto* at = static_cast<std::byte*>(p);
  for (std::size_t i = 0; i < list.size(); ++i) {
    Region& r = list[i];
    if (at < r.base || at >= r.base + r.size) continue;
    if (--r.live > 0) return;
    const bool last = i + 1 == list.size();
    if (last && cutting) {
      // The region being cut from: start it afresh, and hand its pages back to the system.
      madvise(r.base, r.used, MADV_DONTNEED);
      r.used = 0;
      return;
    }
    munmap(r.base, r.size);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void index_out_of_range(const char* name, int dim, std::int64_t index, std::int64_t extent) {
  // A programming fault, not an input error: stop loudly where it happens.
  std::fprintf(stderr, "vorn2003: index %lld out of range 1..%lld in dimension %d of %s\n",
               static_cast<long long>(index), static_cast<long long>(extent), dim, name);
  std::fflush(stderr);
  std::abort();
}

std::size_t element_count(const char* name, std::int64_t n1, std::int64_t n2, std::int64_t n3) {
  // Each extent is an `integer` (extent() returns it as one), at most 2^31 - 1; refuse a
  // product beyond 2^31 elements (8 GiB of 4-byte values), far more than any basin needs.
  constexpr std::int64_t kMaxExtent = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMaxElements = std::int64_t{1} << 31;
  bool refused = false;
  std::int64_t count = 1;
  for (std::int64_t n : {n1, n2, n3}) {
    if (n > kMaxExtent || (count != 0 && n > kMaxElements / count))
      refused = true;
    else
      count *= n;
  }
  if (refused)
    fatal(std::string("cannot allocate ") + name + ": " + std::to_string(n1) + " x " +
          std::to_string(n2) + " x " + std::to_string(n3) + " elements is beyond any basin");
  return static_cast<std::size_t>(count);
}

}  // namespace vorn::detail
