// irrigation_draws: the HRUs that irrigate from each reach and each reservoir, listed once
// before the days run so that irr_rch and irr_res visit only those HRUs.
#include "hydrology/irrigation_source.hpp"

namespace vorn {

namespace {

// Lists, in HRU order, the HRUs whose source code is `source` by the number of their source
// (1 .. count); an HRU whose number is outside that range is drawn on by no unit.
void list_draws(const ModelState& s, integer source, integer count, Array1<integer>& first,
                Array1<integer>& hrus) {
  first.allocate(count + 1);
  first.fill(0);
  integer listed = 0;
  for (integer j = 1; j <= s.hru_count; ++j) {
    const integer id = s.hru_irr_source_id(j);
    if (s.hru_irr_source(j) != source || id < 1 || id > count) continue;
    first(id) += 1;
    ++listed;
  }
  // Counts to start positions, then place each HRU after those of its unit listed before it.
  integer start = 1;
  for (integer u = 1; u <= count; ++u) {
    const integer n = first(u);
    first(u) = start;
    start += n;
  }
  first(count + 1) = start;
  hrus.allocate(listed);
  Array1<integer> next;
  next.allocate(count);
  for (integer u = 1; u <= count; ++u) next(u) = first(u);
  for (integer j = 1; j <= s.hru_count; ++j) {
    const integer id = s.hru_irr_source_id(j);
    if (s.hru_irr_source(j) != source || id < 1 || id > count) continue;
    hrus(next(id)) = j;
    next(id) += 1;
  }
}

}  // namespace

void irrigation_draws(ModelState& s) {
  list_draws(s, 1, s.max_reaches, s.rch_irr_first, s.rch_irr_hrus);
  list_draws(s, 2, s.max_reservoirs, s.res_irr_first, s.res_irr_hrus);
}

}  // namespace vorn
