#include "plants/plants.hpp"

namespace vorn {

void crpmd(ModelState& s) { (void)s; }

}  // namespace vorn
