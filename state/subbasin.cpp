#include "state/subbasin.hpp"

namespace vorn {

SubbasinArrays::SubbasinArrays() = default;
SubbasinArrays::~SubbasinArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(SubbasinArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/subbasin.def"
#undef VORN_ARRAY
);

void SubbasinArrays::allocate_subbasin(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/subbasin.def"
#undef VORN_ARRAY
}

}  // namespace vorn
