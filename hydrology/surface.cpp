#include "hydrology/hydrology.hpp"

namespace vorn {

void surface(ModelState& s) { (void)s; }
void dailycn(ModelState& s) { (void)s; }
void volq(ModelState& s) { (void)s; }
void surq_daycn(ModelState& s) { (void)s; }

}  // namespace vorn
