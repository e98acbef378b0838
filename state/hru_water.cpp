#include "state/hru_water.hpp"

namespace vorn {

HruWaterArrays::HruWaterArrays() = default;
HruWaterArrays::~HruWaterArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(HruWaterArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/hru_water.def"
#undef VORN_ARRAY
);

void HruWaterArrays::allocate_hru_water(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/hru_water.def"
#undef VORN_ARRAY
}

}  // namespace vorn
