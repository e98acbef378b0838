#include "output/output.hpp"

namespace vorn {

void impndday(ModelState& s) { (void)s; }

}  // namespace vorn
