#include "state/pass_snapshot.hpp"

namespace vorn {

PassSnapshotArrays::PassSnapshotArrays() = default;
PassSnapshotArrays::~PassSnapshotArrays() = default;

// The group holds the arrays of its table and nothing else, so that none is left out of
// the visit.
static_assert(sizeof(PassSnapshotArrays) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/pass_snapshot.def"
#undef VORN_ARRAY
);

}  // namespace vorn
