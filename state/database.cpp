#include "state/database.hpp"

namespace vorn {

DatabaseArrays::DatabaseArrays() = default;
DatabaseArrays::~DatabaseArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(DatabaseArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/database.def"
#undef VORN_ARRAY
);

void DatabaseArrays::allocate_database(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/database.def"
#undef VORN_ARRAY
}

}  // namespace vorn
