#include "state/arrays.hpp"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/fatal.hpp"

namespace vorn::detail {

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
