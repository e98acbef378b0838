#pragma once
// The arrays and scalars of a model state seen without their types, for tests that measure,
// compare or overwrite the whole state. A visitor over the whole state is a long function to
// compile in the checked build, so it is instantiated once, in state_refs.cpp.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/model_state.hpp"

namespace vorn::testing {

struct ArrayRef {
  std::string name;
  std::vector<int> extents;
  // The elements' bytes as they stood when the reference was taken, in the order of a block of
  // their own (first index fastest), wherever the array lives (its own block or the HRU records).
  const unsigned char* data;
  std::size_t bytes;
  std::function<void()> scribble;  // fills it with 7, or "#" for text: no starting value
  // Sets every element from `bytes` bytes in that order; read() gives them as they stand now.
  std::function<void(const unsigned char*)> write;
  std::function<std::vector<unsigned char>()> read;
  std::shared_ptr<const std::vector<unsigned char>> taken;  // holds data
};

// The arrays that allocate_parms sizes from the counts, in visiting order.
std::vector<ArrayRef> arrays_of(ModelState& s);

// The extents of an array, first index first.
template <class T, bool R>
std::vector<int> extents_of(const Array1<T, R>& a) {
  return {a.extent()};
}
template <class T, bool R>
std::vector<int> extents_of(const Array2<T, R>& a) {
  return {a.extent(1), a.extent(2)};
}
template <class T, bool R>
std::vector<int> extents_of(const Array3<T, R>& a) {
  return {a.extent(1), a.extent(2), a.extent(3)};
}
// The name tables, and the arrays that the sizing pass and the program entry allocate.
std::vector<ArrayRef> other_arrays_of(ModelState& s);
// The bytes of every array of arrays_of, in the same order.
std::vector<std::vector<unsigned char>> contents(ModelState& s);

struct ScalarRef {
  std::string name;
  std::function<std::string()> holds;  // "0" (blank for text), "1" or "other"
  std::function<void()> scribble;      // 7, or "#" for text
};

std::vector<ScalarRef> scalars_of(ModelState& s);

// Extents of every array by name as the state's tables give them for the counts d: the
// arrays that allocate_parms sizes, the name tables and the perturbation arrays.
std::map<std::string, std::vector<int>> table_extents(const Dimensions& d);

}  // namespace vorn::testing
