#include "hydrology/hydrology.hpp"

namespace vorn {

real regres(const ModelState& s, integer constituent) {
  (void)s;
  (void)constituent;
  return 0.0f;
}

void sweep(ModelState& s) { (void)s; }

void urban(ModelState& s) { (void)s; }

}  // namespace vorn
