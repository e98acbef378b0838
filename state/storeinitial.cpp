#include "state/snapshot.hpp"

namespace vorn {

void storeinitial(ModelState& s) { (void)s; }

}  // namespace vorn
