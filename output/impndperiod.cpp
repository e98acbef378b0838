// Monthly, yearly and average annual lines of the impoundment table.
#include "output/output.hpp"

namespace vorn {

void impndmon(ModelState& s) { (void)s; }

void impndyr(ModelState& s) { (void)s; }

void impndaa(ModelState& s, real years) {
  (void)s;
  (void)years;
}

}  // namespace vorn
