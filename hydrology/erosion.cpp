#include "hydrology/hydrology.hpp"

namespace vorn {

void alph(ModelState& s) { (void)s; }
void pkq(ModelState& s) { (void)s; }
void tran(ModelState& s) { (void)s; }
void eiusle(ModelState& s) { (void)s; }
void ysed(ModelState& s) { (void)s; }

}  // namespace vorn
