/*
 * Turns a model state into lists of type-erased handles, so tests can read, overwrite and compare
 * arrays and scalars without naming their types. The state's visitors call a functor once per
 * array or scalar, and the functor wraps that member in closures. These closures refer to the
 * member itself, so the state must outlive the handles. A separate path expands the array tables
 * into expected extents from the counts alone, without touching a state.
 */
#include "tests/state/state_refs.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>

namespace vorn::testing {
namespace {

template <class T>
void scribble_value(T& value) {
  if constexpr (std::is_arithmetic_v<T>) {
    value = T(7);
  } else {
    value = "#";
  }
}

struct AddArrayRef {
  std::vector<ArrayRef>* out;
  template <class A>
  __attribute__((noinline)) void operator()(A& array) const {
    using T = std::remove_cvref_t<decltype(array.element(0))>;
    // Goes element by element because an array in the HRU records is not one contiguous block; the
    // result is packed as if it were.
    const auto read = [&array] {
      std::vector<unsigned char> bytes(array.bytes());
      for (std::size_t n = 0; n < array.size(); ++n)
        std::memcpy(bytes.data() + n * sizeof(T), &array.element(n), sizeof(T));
      return bytes;
    };
    // Shared ownership keeps the data pointer valid when the ArrayRef is copied or the vector
    // holding it grows.
    auto taken = std::make_shared<const std::vector<unsigned char>>(read());
    out->push_back({array.name(), extents_of(array), taken->data(), array.bytes(),
                    [&array] {
                      T value;
                      scribble_value(value);
                      array.fill(value);
                    },
                    [&array](const unsigned char* bytes) {
                      // The loop runs to the array's size at the time of the call, so the buffer
                      // must hold that many elements even if the array was reallocated since.
                      for (std::size_t n = 0; n < array.size(); ++n)
                        std::memcpy(&array.element(n), bytes + n * sizeof(T), sizeof(T));
                    },
                    read, taken});
  }
};

struct AddScalarRef {
  std::vector<ScalarRef>* out;
  template <class T>
  __attribute__((noinline)) void operator()(const char* name, T& value) const {
    out->push_back({name,
                    [&value]() -> std::string {
                      if constexpr (std::is_arithmetic_v<T>) {
                        return value == T(0) ? "0" : value == T(1) ? "1" : "other";
                      } else {
                        return value.is_blank() ? "0" : "text";
                      }
                    },
                    [&value] { scribble_value(value); }});
  }
};

}  // namespace

std::vector<ArrayRef> arrays_of(ModelState& s) {
  std::vector<ArrayRef> out;
  s.visit_arrays(AddArrayRef{&out});
  return out;
}

std::vector<ArrayRef> other_arrays_of(ModelState& s) {
  std::vector<ArrayRef> out;
  s.visit_text_tables(AddArrayRef{&out});
  s.visit_run_control(AddArrayRef{&out});
  return out;
}

std::vector<std::vector<unsigned char>> contents(ModelState& s) {
  std::vector<std::vector<unsigned char>> out;
  // The references are taken afresh here, so their frozen bytes are the current ones.
  for (const ArrayRef& a : arrays_of(s)) out.emplace_back(a.data, a.data + a.bytes);
  return out;
}

// Rank 0 is the fallback for a type that is none of the three array templates.
template <class A>
constexpr int rank_of = 0;
template <class T, bool R>
constexpr int rank_of<Array1<T, R>> = 1;
template <class T, bool R>
constexpr int rank_of<Array2<T, R>> = 2;
template <class T, bool R>
constexpr int rank_of<Array3<T, R>> = 3;

std::map<std::string, std::vector<int>> table_extents(const Dimensions& d) {
  // Plain data, one entry per array: a thousand entries compile quickly even in the checked
  // build, where one container construction per entry does not.
  struct Entry {
    const char* name;
    int rank;
    std::array<int, 3> extents;
  };
  const Entry entries[] = {
#define VORN_ARRAY(kind, type, name, ...) {#name, rank_of<kind<type>>, {__VA_ARGS__}},
#include "state/allocated_arrays.def"
#include "state/cal_perturbation.def"
#undef VORN_ARRAY
  };
  std::map<std::string, std::vector<int>> out;
  for (const Entry& entry : entries) {
    // Extents a table entry leaves out are zero-filled, and the rank cuts them off: a two-index
    // array of 5 by 7 is held as 5, 7, 0 and comes out as 5, 7.
    out[entry.name] = std::vector<int>(entry.extents.begin(), entry.extents.begin() + entry.rank);
  }
  return out;
}

std::vector<ScalarRef> scalars_of(ModelState& s) {
  std::vector<ScalarRef> out;
  s.visit_scalars(AddScalarRef{&out});
  return out;
}

}  // namespace vorn::testing
