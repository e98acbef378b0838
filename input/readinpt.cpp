// readinpt: the end of the input phase. Settles the pesticide list, sets up every HRU's soil,
// then derives the routing, water-use, hydrology and impoundment parameters of the basin.
#include <string>

#include "input/readers.hpp"
#include "platform/fatal.hpp"

namespace vorn {

namespace {

std::string number_list(const std::string& numbers) { return numbers.empty() ? "none" : numbers; }

}  // namespace

// The routed pesticide becomes an index into the simulated pesticides, and pesticide_count the
// number of them. The list the soil-chemistry and management readers appended to must hold
// exactly the pesticides the sizing pass found in use: otherwise pesticides would be dropped
// or empty slots (database number 0) simulated.
void readinpt_pesticides(ModelState& s) {
  if (s.bsn_routed_pst >= 1) {
    if (s.bsn_routed_pst > s.pest_sim_index.extent())
      fatal("basin file: the routed pesticide " + std::to_string(s.bsn_routed_pst) +
            " is beyond the pesticide database (numbers up to " +
            std::to_string(s.pest_sim_index.extent()) + ")");
    // 0 when no input applies it: nothing is routed.
    s.bsn_routed_pst = s.pest_sim_index(s.bsn_routed_pst);
  }

  // The readers leave pesticide_count at the next free slot of the list.
  const integer listed = s.pesticide_count - 1;
  if (listed < 0 || listed > s.pesticide_db_index.extent())
    fatal("pesticide list: the readers left " + std::to_string(listed) +
          " simulated pesticides, outside 0 to " + std::to_string(s.pesticide_db_index.extent()));
  integer in_use = 0;
  std::string unlisted;
  for (integer n = 1; n <= s.pest_in_use.extent(); ++n) {
    if (s.pest_in_use(n) == 0) continue;
    ++in_use;
    const bool is_listed = n <= s.pest_sim_index.extent() && s.pest_sim_index(n) >= 1 &&
                           s.pest_sim_index(n) <= listed &&
                           s.pesticide_db_index(s.pest_sim_index(n)) == n;
    if (!is_listed) unlisted += (unlisted.empty() ? "" : ", ") + std::to_string(n);
  }
  std::string unflagged;
  for (integer k = 1; k <= listed; ++k) {
    const integer n = s.pesticide_db_index(k);
    if (n < 1 || n > s.pest_in_use.extent() || s.pest_in_use(n) == 0)
      unflagged += (unflagged.empty() ? "" : ", ") + std::to_string(n);
  }
  if (in_use != listed || !unlisted.empty() || !unflagged.empty())
    fatal("pesticide list: the sizing pass found " + std::to_string(in_use) +
          " pesticides in use, the management and soil chemistry files listed " +
          std::to_string(listed) + " (found in use but not listed: " + number_list(unlisted) +
          "; listed but not found in use: " + number_list(unflagged) +
          "); the two readings of the input disagree");
  s.pesticide_count = in_use;
}

void readinpt(ModelState& s) {
  // The set-ups convert values in place (shares of the subbasin, m3 for 10^4 m3, fractions for
  // percent, release fractions for travel times): a second derivation from one reading of the
  // input would take them twice. The state reset before every reading clears the basin area
  // in ha, and only the routing set-up below writes it.
  if (s.bsn_area_ha != 0.0f)
    fatal(
        "input set-up: the derived parameters were already set up from this reading of the "
        "input; the input must be read again before it is set up again");
  if (s.hru_count < 0 || s.hru_count > s.max_hrus)
    fatal("input set-up: " + std::to_string(s.hru_count) + " HRUs read, beyond the " +
          std::to_string(s.max_hrus) + " the sizing pass counted");

  readinpt_pesticides(s);

  // sim_day carries the HRU whose soil is set up; chemistry before physics for every HRU.
  for (integer j = 1; j <= s.hru_count; ++j) {
    s.sim_day = j;
    soil_chem(s);
    soil_phys(s);
  }

  rteinit(s);
  h2omgt_init(s);
  hydroinit(s);
  rteinit_reaches(s);
  impnd_init(s);
}

}  // namespace vorn
