#include <cstring>
#include <string>

#include "platform/fatal.hpp"
#include "state/snapshot.hpp"

namespace vorn {
namespace {

// An array of one value per HRU of the records steps by the HRU's line even in a block of its
// own: its elements are never side by side.
template <class A>
inline constexpr bool kLineStepped = false;
template <class T>
inline constexpr bool kLineStepped<Array1<T, true>> = true;

// The elements of `from` copied into `to` as they are, bit for bit, over the whole allocated
// extent; both have the shape of the same state table. An array of the HRU records is copied
// element by element, each to its place.
template <class A, class B>
void copy_whole(const A& from, B& to) {
  if (from.size() != to.size())
    fatal(std::string("pass snapshot: ") + from.name() + " and " + to.name() + " differ in size");
  if (from.size() == 0) return;
  if (kLineStepped<A> || kLineStepped<B> || from.in_records() || to.in_records())
    to.copy_elements_from(from);
  else
    std::memcpy(to.data(), from.data(), from.bytes());
}

// The copy given the extents of its state array, every element 0. A second take allocates it
// again, at the same extents.
template <class T, bool R1, bool R2>
void shape_like(const Array1<T, R1>& state, Array1<T, R2>& copy) {
  copy.allocate(state.extent());
}
template <class T, bool R1, bool R2>
void shape_like(const Array2<T, R1>& state, Array2<T, R2>& copy) {
  copy.allocate(state.extent(1), state.extent(2));
}
template <class T, bool R1, bool R2>
void shape_like(const Array3<T, R1>& state, Array3<T, R2>& copy) {
  copy.allocate(state.extent(1), state.extent(2), state.extent(3));
}

// A restore needs a take before it: until then the copies are not allocated.
void require_taken(ModelState& s) {
  visit_snapshot_pairs(s, [](int, const auto& state, const auto& copy) {
    if (copy.size() == 0 && state.size() != 0)
      fatal(std::string("internal error: the pass snapshot is restored before it was taken (") +
            copy.name() + " holds no copy of " + state.name() + ")");
  });
}

}  // namespace

void storeinitial(ModelState& s) {
  s.run_codes_init(1) = s.calendar_year;
  s.run_codes_init(2) = s.precip_source;
  s.run_codes_init(3) = s.temp_source;
  s.run_codes_init(4) = s.humidity_source;
  s.run_codes_init(5) = s.solar_source;
  s.run_codes_init(6) = s.wind_source;
  s.run_codes_init(7) = s.day30_slot;
  s.rand_cycle_count_init = s.rand_cycle_count;
  s.bsn_storage_init(1) = s.bsn_sw_balance;
  s.bsn_storage_init(2) = s.bsn_pnd_vol_init;
  s.bsn_storage_init(3) = s.bsn_res_vol_init;
  s.bsn_storage_init(4) = s.bsn_res_sed_init;
  s.bsn_storage_init(5) = s.bsn_pnd_sed_init;
  // Each copy is allocated here, not at start-up: a run of one pass never needs it.
  visit_snapshot_pairs(s, [](int, const auto& state, auto& copy) {
    shape_like(state, copy);
    copy_whole(state, copy);
  });
}

void restore_snapshot(ModelState& s, int group) {
  require_taken(s);
  switch (group) {
    case 1:
      s.bsn_sw_balance = s.bsn_storage_init(1);
      s.bsn_pnd_vol_init = s.bsn_storage_init(2);
      s.bsn_res_vol_init = s.bsn_storage_init(3);
      s.bsn_res_sed_init = s.bsn_storage_init(4);
      s.bsn_pnd_sed_init = s.bsn_storage_init(5);
      break;
    case 2:
      s.calendar_year = s.run_codes_init(1);
      s.day30_slot = s.run_codes_init(7);
      break;
    case 3:
      s.precip_source = s.run_codes_init(2);
      s.temp_source = s.run_codes_init(3);
      s.humidity_source = s.run_codes_init(4);
      s.solar_source = s.run_codes_init(5);
      s.wind_source = s.run_codes_init(6);
      break;
    case 5: s.rand_cycle_count = s.rand_cycle_count_init; break;
    default: break;
  }
  visit_snapshot_pairs(s, [group](int pair_group, auto& state, const auto& copy) {
    if (pair_group == group) copy_whole(copy, state);
  });
}

}  // namespace vorn
