#include "state/model_state.hpp"

namespace vorn {

void zero2(ModelState& s) { (void)s; }

}  // namespace vorn
