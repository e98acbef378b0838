#include "state/command_hydrograph.hpp"

namespace vorn {

CommandHydrographArrays::CommandHydrographArrays() = default;
CommandHydrographArrays::~CommandHydrographArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(CommandHydrographArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/command_hydrograph.def"
#undef VORN_ARRAY
);

void CommandHydrographArrays::allocate_command_hydrograph(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/command_hydrograph.def"
#undef VORN_ARRAY
}

}  // namespace vorn
