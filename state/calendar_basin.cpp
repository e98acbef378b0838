#include "state/calendar_basin.hpp"

namespace vorn {

CalendarBasinArrays::CalendarBasinArrays() = default;
CalendarBasinArrays::~CalendarBasinArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(CalendarBasinArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/calendar_basin.def"
#undef VORN_ARRAY
);

void CalendarBasinArrays::allocate_calendar_basin(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/calendar_basin.def"
#undef VORN_ARRAY
}

}  // namespace vorn
