#include "state/record_load.hpp"

namespace vorn {

RecordLoadArrays::RecordLoadArrays() = default;
RecordLoadArrays::~RecordLoadArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(RecordLoadArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/record_load.def"
#undef VORN_ARRAY
);

void RecordLoadArrays::allocate_record_load(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/record_load.def"
#undef VORN_ARRAY
}

}  // namespace vorn
