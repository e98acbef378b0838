#include "state/hru_subdaily.hpp"

namespace vorn {

HruSubdailyArrays::HruSubdailyArrays() = default;
HruSubdailyArrays::~HruSubdailyArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(HruSubdailyArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/hru_subdaily.def"
#undef VORN_ARRAY
);

void HruSubdailyArrays::allocate_hru_subdaily(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/hru_subdaily.def"
#undef VORN_ARRAY
}

}  // namespace vorn
