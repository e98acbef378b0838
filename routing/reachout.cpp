// reachout: the reach results without the bacteria of the outflow; kept beside rtout, which
// the route command calls.
#include "routing/routing.hpp"

namespace vorn {

void reachout(ModelState& s) { reach_results(s, false); }

}  // namespace vorn
