/*
 * Holds the one compiled definition of ModelState's defaulted constructor and destructor.
 */
#include "state/model_state.hpp"

namespace vorn {

ModelState::ModelState() = default;
ModelState::~ModelState() = default;

}  // namespace vorn
