#include "state/record_gauge_reach.hpp"

namespace vorn {

RecordGaugeReachArrays::RecordGaugeReachArrays() = default;
RecordGaugeReachArrays::~RecordGaugeReachArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(RecordGaugeReachArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/record_gauge_reach.def"
#undef VORN_ARRAY
);

void RecordGaugeReachArrays::allocate_record_gauge_reach(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/record_gauge_reach.def"
#undef VORN_ARRAY
}

}  // namespace vorn
