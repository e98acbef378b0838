#include "state/hru_impoundment.hpp"

namespace vorn {

HruImpoundmentArrays::HruImpoundmentArrays() = default;
HruImpoundmentArrays::~HruImpoundmentArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(HruImpoundmentArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/hru_impoundment.def"
#undef VORN_ARRAY
);

void HruImpoundmentArrays::allocate_hru_impoundment(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/hru_impoundment.def"
#undef VORN_ARRAY
}

}  // namespace vorn
