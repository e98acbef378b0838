// rteinit: the area weights of every HRU and subbasin in the watershed, the land share of each
// subbasin, and the drainage area of every storage location and reach, from the command table.
// rteinit_reaches: the channel table and bank recession of routed reaches that the hydrology
// set-up leaves alone because no subbasin with HRUs shares their number.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "input/channel.hpp"
#include "input/messages.hpp"
#include "input/origins.hpp"
#include "input/readers.hpp"
#include "platform/fatal.hpp"

namespace vorn {

namespace {

// Command codes of the watershed configuration file that rteinit reads.
constexpr integer kSubbasin = 1, kRoute = 2, kReservoir = 3, kAdd = 5;

bool is_record_command(integer code) {
  return code == 6 || code == 7 || code == 8 || code == 10 || code == 11;
}

// Lines of the command table to walk: up to the first code 0. The table has room for every
// line, transfer lines included, which may outnumber the storage locations.
integer command_lines(const ModelState& s) {
  const integer n = s.cmd_tab_code.extent();
  for (integer c = 1; c <= n; ++c)
    if (s.cmd_tab_code(c) == 0) return c - 1;
  return n;
}

[[noreturn]] void bad_command(const ModelState& s, integer c, const std::string& what,
                              integer value, integer limit) {
  fatal(at_read(s, CommandValue::line, c,
                "watershed configuration, command " + std::to_string(c)) +
        ": " + what + " " +
        std::to_string(value) + " is outside 1 to " + std::to_string(limit));
}

integer location(const ModelState& s, integer c, integer value, const char* what) {
  if (value < 1 || value > s.hyd_drainage_area.extent())
    bad_command(s, c, what, value, s.hyd_drainage_area.extent());
  return value;
}

integer number(const ModelState& s, integer c, integer value, integer limit, const char* what) {
  if (value < 1 || value > limit) bad_command(s, c, what, value, limit);
  return value;
}

// True for subbasin numbers that hold at least one HRU, by subbasin number.
std::vector<bool> subbasins_with_hrus(const ModelState& s) {
  std::vector<bool> has(static_cast<std::size_t>(s.sub_first_hru.extent()) + 1, false);
  for (integer j = 1; j <= s.hru_count; ++j) {
    const integer i = s.hru_subbasin(j);
    if (i >= 1 && i <= s.sub_first_hru.extent()) has[static_cast<std::size_t>(i)] = true;
  }
  return has;
}

// The first HRU of subbasin i when the subbasin has HRUs, else 0.
integer first_hru(const ModelState& s, integer i) {
  if (i < 1 || i > s.sub_first_hru.extent()) return 0;
  const integer j = s.sub_first_hru(i);
  if (j < 1 || j > s.hru_count || s.hru_subbasin(j) != i) return 0;
  return j;
}

// The baseflow recession constant of the nearest subbasin with HRUs upstream of storage
// location `loc`: the search goes up through routed reaches and reservoirs to their inflow and,
// at a junction, first up the branch with the larger drainage area (the main stem), then the
// other. 0 when only records lie upstream.
real upstream_gw_alpha(const ModelState& s, integer lines, integer loc) {
  const integer locations = s.hyd_drainage_area.extent();
  std::vector<integer> writer(static_cast<std::size_t>(locations) + 1, 0);
  for (integer c = 1; c <= lines; ++c) {
    const integer code = s.cmd_tab_code(c);
    const integer out = s.cmd_tab_hyd_out(c);
    if ((code == kSubbasin || code == kRoute || code == kReservoir || code == kAdd) && out >= 1 &&
        out <= locations)
      writer[static_cast<std::size_t>(out)] = c;
  }
  auto valid = [&](integer l) { return l >= 1 && l <= locations; };
  std::vector<bool> visited(static_cast<std::size_t>(locations) + 1, false);
  std::vector<integer> pending{loc};
  while (!pending.empty()) {
    const integer l = pending.back();
    pending.pop_back();
    if (!valid(l) || visited[static_cast<std::size_t>(l)]) continue;
    visited[static_cast<std::size_t>(l)] = true;  // a loop in the table ends here
    const integer c = writer[static_cast<std::size_t>(l)];
    if (c == 0) continue;
    const integer a1 = s.cmd_tab_arg1(c);
    const integer a2 = s.cmd_tab_arg2(c);
    switch (s.cmd_tab_code(c)) {
      case kSubbasin: {
        const integer j = first_hru(s, a1);
        if (j > 0 && s.hru_gw_alpha(j) > 0.0f) return s.hru_gw_alpha(j);
        break;
      }
      case kRoute:
      case kReservoir: pending.push_back(a2); break;
      default: {  // add: the larger branch is taken from the stack first
        const bool second_larger =
            valid(a2) && (!valid(a1) || s.hyd_drainage_area(a2) > s.hyd_drainage_area(a1));
        pending.push_back(second_larger ? a1 : a2);
        pending.push_back(second_larger ? a2 : a1);
      }
    }
  }
  return 0.0f;
}

}  // namespace

void rteinit(ModelState& s) {
  // A watershed without area has no fractions; the subbasin reader gives every subbasin at
  // least 1 km2, so this means no subbasin was read. The comparison also fails for a NaN.
  if (!(s.bsn_area_km2 > 0.0f) || s.bsn_area_km2 > FLT_MAX / 100.0f)
    fatal((s.origins.config_end.empty() ? std::string("the watershed configuration")
                                        : s.origins.config_end + ": the command list ending here") +
          " gives a watershed area of " + std::to_string(s.bsn_area_km2) +
          " km2; the watershed configuration needs at least one subbasin command with an area");
  if (s.subbasin_count < 0 || s.subbasin_count > s.sub_area_frac.extent() ||
      s.subbasin_count > s.sub_area_km2.extent())
    fatal("routing set-up: " + std::to_string(s.subbasin_count) +
          " subbasins read, beyond the subbasin tables of " +
          std::to_string(s.sub_area_frac.extent()));
  if (s.hru_count < 0 || s.hru_count > s.hru_area_frac.extent() ||
      s.hru_count > s.hru_area_km2.extent() || s.hru_count > s.sched_plant_code.extent(3))
    fatal("routing set-up: " + std::to_string(s.hru_count) +
          " HRUs read, beyond the HRU tables of " + std::to_string(s.hru_area_frac.extent()));

  s.bsn_area_ha = s.bsn_area_km2 * 100.0f;

  for (integer i = 1; i <= s.subbasin_count; ++i)
    s.sub_area_frac(i) = s.sub_area_km2(i) / s.bsn_area_km2;

  for (integer j = 1; j <= s.hru_count; ++j) {
    s.hru_area_frac(j) = s.hru_area_km2(j) / s.bsn_area_km2;
    // Land unless the first plant is open water (no growth: radiation-use efficiency about 0).
    // An HRU with no plant at all is bare land.
    const integer plant = s.sched_plant_code(1, 1, j);
    const bool water = plant >= 1 && plant <= s.crop_rue.extent() && !(s.crop_rue(plant) > 1e-6f);
    const integer i = s.hru_subbasin(j);
    if (water || i < 1 || i > s.sub_land_frac.extent()) continue;
    s.sub_land_frac(i) += s.hru_area_frac(j);
  }

  const integer lines = command_lines(s);
  // Record areas first, so that a route or add may read a record location given later.
  for (integer c = 1; c <= lines; ++c) {
    if (!is_record_command(s.cmd_tab_code(c))) continue;
    const integer out = location(s, c, s.cmd_tab_hyd_out(c), "storage location");
    s.hyd_drainage_area(out) = s.cmd_tab_real_arg(c);  // km2
  }
  for (integer c = 1; c <= lines; ++c) {
    const integer code = s.cmd_tab_code(c);
    if (code != kSubbasin && code != kRoute && code != kReservoir && code != kAdd) continue;
    const integer out = location(s, c, s.cmd_tab_hyd_out(c), "storage location");
    const integer a1 = s.cmd_tab_arg1(c);
    const integer a2 = s.cmd_tab_arg2(c);
    switch (code) {
      case kSubbasin: {
        const integer i =
            number(s, c, a1, std::min(s.sub_area_frac.extent(), s.rch_drainage_area.extent()),
                   "subbasin number");
        s.hyd_drainage_area(out) = s.bsn_area_km2 * s.sub_area_frac(i);
        s.rch_drainage_area(i) = s.hyd_drainage_area(out);
        break;
      }
      case kRoute: {
        const integer k = number(s, c, a1, s.rch_drainage_area.extent(), "reach number");
        const integer in = location(s, c, a2, "inflow location");
        s.hyd_drainage_area(out) = s.hyd_drainage_area(in);
        s.rch_drainage_area(k) = s.hyd_drainage_area(in);
        break;
      }
      case kReservoir:
        s.hyd_drainage_area(out) = s.hyd_drainage_area(location(s, c, a2, "inflow location"));
        break;
      default: {
        const integer first = location(s, c, a1, "first added location");
        const integer second = location(s, c, a2, "second added location");
        s.hyd_drainage_area(out) = s.hyd_drainage_area(first) + s.hyd_drainage_area(second);
      }
    }
  }
}

void rteinit_reaches(ModelState& s) {
  const integer lines = command_lines(s);
  const std::vector<bool> has_hrus = subbasins_with_hrus(s);
  for (integer c = 1; c <= lines; ++c) {
    if (s.cmd_tab_code(c) != kRoute) continue;
    const integer k = s.cmd_tab_arg1(c);
    if (k < 1 || k > s.ch_length.extent() || k > s.ch_bank_alpha.extent() ||
        k > s.ch_bank_recession.extent())
      bad_command(s, c, "reach number", k, std::min(s.ch_length.extent(), s.ch_bank_alpha.extent()));
    // The hydrology set-up has run ttcoef for the reach when a subbasin with HRUs has its number.
    const bool reached =
        k < static_cast<integer>(has_hrus.size()) && has_hrus[static_cast<std::size_t>(k)];
    if (!reached && s.ch_length(k) > 0.0f) ttcoef(s, k);
    // ...and its bank recession when that subbasin's first HRU is one of its HRUs.
    if (first_hru(s, k) > 0) continue;
    if (s.ch_bank_alpha(k) <= 0.0f) {
      s.ch_bank_alpha(k) = upstream_gw_alpha(s, lines, s.cmd_tab_arg2(c));
      if (s.ch_bank_alpha(k) <= 0.0f) {
        input_warning(s, at_read(s, CommandValue::line, c, "reach " + std::to_string(k)) +
                             " has no bank storage recession constant and no subbasin with one "
                             "upstream: its recession factor stays 0, so bank storage returns "
                             "to the channel within the day");
        continue;
      }
    }
    s.ch_bank_recession(k) = std::exp(-s.ch_bank_alpha(k));
  }
}

}  // namespace vorn
