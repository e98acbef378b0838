#include "state/reservoir.hpp"

namespace vorn {

ReservoirArrays::ReservoirArrays() = default;
ReservoirArrays::~ReservoirArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(ReservoirArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/reservoir.def"
#undef VORN_ARRAY
);

void ReservoirArrays::allocate_reservoir(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/reservoir.def"
#undef VORN_ARRAY
}

}  // namespace vorn
