#include "plants/plants.hpp"

namespace vorn {

void tillmix(ModelState& s, integer j, real efficiency) {
  (void)s;
  (void)j;
  (void)efficiency;
}

}  // namespace vorn
