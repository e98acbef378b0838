// The lists of the HRUs that irrigate from each reach and each reservoir: only the HRUs of
// that source code and number, in HRU order, and lists that follow a change of source.
#include <gtest/gtest.h>

#include <vector>

#include "hydrology/irrigation_source.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {
namespace {

std::vector<integer> listed(const Array1<integer>& first, const Array1<integer>& hrus,
                            integer unit) {
  std::vector<integer> out;
  for (integer k = first(unit); k < first(unit + 1); ++k) out.push_back(hrus(k));
  return out;
}

// Seven HRUs over three reaches and two reservoirs, the users of one unit not next to each
// other, an aquifer source with a reach's number and a reach number beyond the basin's.
std::unique_ptr<ModelState> mixed_sources() {
  auto s = sized_state([](Dimensions& d) {
    d.max_hrus = 7;
    d.max_reaches = 3;
    d.max_reservoirs = 2;
  });
  s->hru_count = 7;
  const integer source[] = {1, 2, 1, 3, 1, 1, 2};
  const integer number[] = {2, 1, 2, 2, 1, 9, 1};
  for (integer j = 1; j <= 7; ++j) {
    s->hru_irr_source(j) = source[j - 1];
    s->hru_irr_source_id(j) = number[j - 1];
  }
  return s;
}

TEST(IrrigationDraws, ListsEachUnitsHrusInHruOrder) {
  auto s = mixed_sources();
  irrigation_draws(*s);
  using V = std::vector<integer>;
  EXPECT_EQ(listed(s->rch_irr_first, s->rch_irr_hrus, 1), V({5}));
  EXPECT_EQ(listed(s->rch_irr_first, s->rch_irr_hrus, 2), V({1, 3}));
  EXPECT_EQ(listed(s->rch_irr_first, s->rch_irr_hrus, 3), V());
  EXPECT_EQ(listed(s->res_irr_first, s->res_irr_hrus, 1), V({2, 7}));
  EXPECT_EQ(listed(s->res_irr_first, s->res_irr_hrus, 2), V());
}

TEST(IrrigationDraws, ListsFollowAChangedSource) {
  auto s = mixed_sources();
  irrigation_draws(*s);
  s->hru_irr_source(4) = 1;     // the aquifer user now draws on reach 2
  s->hru_irr_source_id(7) = 2;  // and the last reservoir user on reservoir 2
  irrigation_draws(*s);
  using V = std::vector<integer>;
  EXPECT_EQ(listed(s->rch_irr_first, s->rch_irr_hrus, 2), V({1, 3, 4}));
  EXPECT_EQ(listed(s->res_irr_first, s->res_irr_hrus, 1), V({2}));
  EXPECT_EQ(listed(s->res_irr_first, s->res_irr_hrus, 2), V({7}));
}

}  // namespace
}  // namespace vorn::testing
