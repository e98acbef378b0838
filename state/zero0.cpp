#include "state/model_state.hpp"

namespace vorn {

void zero0(ModelState& s) { (void)s; }

}  // namespace vorn
