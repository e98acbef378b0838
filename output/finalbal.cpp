#include "output/output.hpp"

namespace vorn {

void finalbal(ModelState& s) { (void)s; }

}  // namespace vorn
