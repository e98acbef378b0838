// Stand-ins for the measured-weather readers until they are built.
#include "climate/climate.hpp"

namespace vorn {

void pmeas(ModelState& s) { (void)s; }
void tmeas(ModelState& s) { (void)s; }
void smeas(ModelState& s) { (void)s; }
void hmeas(ModelState& s) { (void)s; }
void wmeas(ModelState& s) { (void)s; }

}  // namespace vorn
