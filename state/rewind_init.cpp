/*
 * Takes the model state and returns with nothing in it changed.
 */
#include "state/snapshot.hpp"

namespace vorn {

void rewind_init(ModelState& s) { (void)s; }

}  // namespace vorn
