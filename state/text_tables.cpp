#include "state/text_tables.hpp"

#include <algorithm>
#include <string>

#include "platform/fatal.hpp"

namespace vorn {

// The group holds the arrays of its table and nothing else, so that none is left out of
// the allocation or the visit.
static_assert(sizeof(TextTables) == 0
#define VORN_ARRAY VORN_SIZEOF_ARRAY
#include "state/text_tables.def"
#undef VORN_ARRAY
);

void TextTables::allocate_text_tables(const Dimensions& d) {
#define VORN_ARRAY VORN_ALLOCATE_ARRAY
#include "state/text_tables.def"
#undef VORN_ARRAY
}

void table_entry_outside(const char* table, std::int64_t extent, std::int64_t number,
                         std::string_view what) {
  fatal(std::string(what) + " " + std::to_string(number) + " is outside the " +
        std::to_string(extent) + " entries of " + table);
}

}  // namespace vorn
