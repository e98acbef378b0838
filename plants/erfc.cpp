#include "plants/plants.hpp"

namespace vorn {

real erfc(real x) {
  (void)x;
  return 1.0f;
}

}  // namespace vorn
