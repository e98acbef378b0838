#include "state/model_state.hpp"

namespace vorn {

void zeroini(ModelState& s) { (void)s; }

}  // namespace vorn
