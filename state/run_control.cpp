/*
 * Expands the perturbation table into one allocation per array, in table order.
 */
#include "state/run_control.hpp"

namespace vorn {

void RunControl::allocate_cal_perturbation(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/cal_perturbation.def"
#undef VORN_ARRAY
}

}  // namespace vorn
