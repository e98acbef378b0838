#include "state/schedule.hpp"

namespace vorn {

ScheduleArrays::ScheduleArrays() = default;
ScheduleArrays::~ScheduleArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(ScheduleArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/schedule.def"
#undef VORN_ARRAY
);

void ScheduleArrays::allocate_schedule(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/schedule.def"
#undef VORN_ARRAY
}

}  // namespace vorn
