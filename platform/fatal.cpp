#include "platform/fatal.hpp"

namespace vorn {

void fatal(const std::string& message) { throw FatalError(message); }

}  // namespace vorn
