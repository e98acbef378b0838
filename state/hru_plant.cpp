#include "state/hru_plant.hpp"

namespace vorn {

HruPlantArrays::HruPlantArrays() = default;
HruPlantArrays::~HruPlantArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(HruPlantArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/hru_plant.def"
#undef VORN_ARRAY
);

void HruPlantArrays::allocate_hru_plant(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/hru_plant.def"
#undef VORN_ARRAY
}

}  // namespace vorn
