#include "input/readers.hpp"

namespace vorn {

void impnd_init(ModelState& s) { (void)s; }

}  // namespace vorn
