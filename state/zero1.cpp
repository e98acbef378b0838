#include "state/model_state.hpp"

namespace vorn {

void zero1(ModelState& s) { (void)s; }

}  // namespace vorn
