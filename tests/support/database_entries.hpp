#pragma once
// Database entries that a test puts into the tables itself: marked as stored, as the
// database's reader marks the entries it stores, so that a file that names them may use them.
#include <algorithm>
#include <cstddef>

#include "state/model_state.hpp"

namespace vorn::testing {

inline void mark_stored(ModelState& s, Database d, integer number) {
  std::vector<std::int32_t>& stored = s.origins.database(d).stored;
  const auto at = static_cast<std::size_t>(number);
  stored.resize(std::max(stored.size(), at + 1), 0);
  stored[at] = 1;  // the line of the entry: any line will do
}

}  // namespace vorn::testing
