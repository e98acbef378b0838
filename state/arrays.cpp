#include "state/arrays.hpp"

#include <cstdio>
#include <cstdlib>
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
  // Extents are at most 2^31 - 1 each; refuse a product beyond 2^31 elements (8 GiB of
  // 4-byte values), far more than any basin needs.
  constexpr std::int64_t kMaxElements = std::int64_t{1} << 31;
  std::int64_t count = n1;
  for (std::int64_t n : {n2, n3}) {
    if (count != 0 && n > kMaxElements / count)
      count = kMaxElements + 1;
    else
      count *= n;
  }
  if (count > kMaxElements)
    fatal(std::string("cannot allocate ") + name + ": " + std::to_string(n1) + " x " +
          std::to_string(n2) + " x " + std::to_string(n3) + " elements is beyond any basin");
  return static_cast<std::size_t>(count);
}

}  // namespace vorn::detail
