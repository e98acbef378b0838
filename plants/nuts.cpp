#include "plants/plants.hpp"

namespace vorn {

void nuts(real actual, real optimal, real& stress) {
  (void)actual;
  (void)optimal;
  stress = 1.0f;
}

}  // namespace vorn
