#include "state/hru_table.hpp"

#include <algorithm>

namespace vorn {

HruTableArrays::HruTableArrays() = default;
HruTableArrays::~HruTableArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(HruTableArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/hru_table.def"
#undef VORN_ARRAY
);

void HruTableArrays::allocate_hru_table(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/hru_table.def"
#undef VORN_ARRAY
}

}  // namespace vorn
