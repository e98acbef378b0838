#include "state/soil_layer.hpp"

namespace vorn {

SoilLayerArrays::SoilLayerArrays() = default;
SoilLayerArrays::~SoilLayerArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(SoilLayerArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/soil_layer.def"
#undef VORN_ARRAY
);

void SoilLayerArrays::allocate_soil_layer(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/soil_layer.def"
#undef VORN_ARRAY
}

}  // namespace vorn
