#pragma once
// Every group of arrays of the model state is written once, as a table in state/<group>.def:
//   VORN_ARRAY(kind, element type, name, extents...)
// with the extents written in the dimension counts d. The group's header expands the table
// into its members and its visitor, the group's source into the allocation and a check that
// the group holds nothing else; so an array cannot be declared without being allocated and
// visited. A user of a table defines VORN_ARRAY as one of the forms below, includes the
// table, and undefines it.
#include <cstddef>
#include <string_view>

namespace vorn::detail {
// The arrays of the HRU records (state/hru_record.def), known when the state is compiled: their
// accessors step from record to record, every other array's index the block of its own.
inline constexpr std::string_view kHruRecordArrays[] = {
#define VORN_HRU_RECORD(name) #name,
#include "state/hru_record.def"
#undef VORN_HRU_RECORD
};
constexpr bool in_hru_record(std::string_view name) {
  for (std::string_view r : kHruRecordArrays)
    if (r == name) return true;
  return false;
}
}  // namespace vorn::detail

// A member: Array2<real> sol_no3{"sol_no3"} (with true after real for an array of the HRU
// records).
#define VORN_DECLARE_ARRAY(kind, type, name, ...) \
  kind<type, ::vorn::detail::in_hru_record(#name)> name{#name};
// Its allocation from the counts d.
#define VORN_ALLOCATE_ARRAY(kind, type, name, ...) name.allocate(__VA_ARGS__);
// A call of the visitor f on it.
#define VORN_VISIT_ARRAY(kind, type, name, ...) f(self.name);
// Its size, summed into the size that the group must have.
#define VORN_SIZEOF_ARRAY(kind, type, name, ...) \
  +sizeof(kind<type, ::vorn::detail::in_hru_record(#name)>)

// Scalar groups: VORN_SCALAR(type, name), every scalar starting at 0 (blank for text).
#define VORN_DECLARE_SCALAR(type, name) type name{};
#define VORN_VISIT_SCALAR(type, name) f(#name, self.name);
