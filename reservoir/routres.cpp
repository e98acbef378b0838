// routres: one day of reservoir cmd_arg1 fed by location cmd_arg2: irrigation, water and
// sediment, nutrients and pesticide, the seepage into the subbasin's aquifers, the released
// water and loads into location cmd_hyd_out, the month's sums and the daily line of
// output.rsv. Before the reservoir's start date the inflow passes through unchanged.
#include <array>
#include <span>

#include "input/open_output_files.hpp"
#include "platform/layout.hpp"
#include "reservoir/reservoir.hpp"
#include "reservoir/reservoir_day.hpp"

namespace vorn {

namespace {

constexpr integer kSlots = 33;
constexpr integer kColumns = 41;
using Record = std::array<real, kSlots + 1>;     // 1-based, element 0 unused
using Columns = std::array<real, kColumns + 1>;  // 1-based, element 0 unused

// Store (kg) over the stored water as mg/L; the 0.1 m3 keeps an empty reservoir defined.
real concentration(real store_kg, real volume_m3) {
  return store_kg / (volume_m3 + 0.1f) * 1000.0f;
}

bool operational(const ModelState& s, integer jres) {
  const integer start_year = s.res_start_year(jres);
  if (start_year > s.calendar_year) return false;
  return !(start_year == s.calendar_year && s.current_month < s.res_start_month(jres));
}

// The seepage of the day, as one depth (mm) over the shallow aquifer of every HRU of the
// reservoir's subbasin, whatever the HRU's area.
void seep_to_aquifers(ModelState& s, integer jres) {
  if (!(s.res_seepage > 0.0f)) return;
  const integer sub = s.res_subbasin(jres);
  const real area_factor = s.bsn_area_ha * s.sub_area_frac(sub) * 10.0f;
  // A subbasin of no area has no aquifer to take the water.
  if (!(area_factor > 0.0f)) return;
  const real depth = s.res_seepage / area_factor;
  for (integer j = 1; j <= s.hru_count; ++j)
    if (s.hru_subbasin(j) == sub) s.hru_shallow_aq(j) += depth;
}

// The released water and loads as the daily record of the output location; the bacteria
// and metals of the inflow pass unchanged.
void write_outflow(ModelState& s, const Record& inflow) {
  const integer out = s.cmd_hyd_out;
  for (integer slot = 1; slot <= kSlots; ++slot) s.hyd_day(slot, out) = 0.0f;
  s.hyd_day(2, out) = s.res_outflow;
  s.hyd_day(3, out) = s.res_sed_out;
  s.hyd_day(4, out) = s.res_orgn_out;
  s.hyd_day(5, out) = s.res_orgp_out;
  s.hyd_day(6, out) = s.res_no3_out;
  s.hyd_day(7, out) = s.res_solp_out;
  s.hyd_day(11, out) = s.rch_solpst_conc;
  s.hyd_day(12, out) = s.rch_sorpst_conc;
  s.hyd_day(13, out) = s.res_chla_out;
  s.hyd_day(14, out) = s.res_nh4_out;
  s.hyd_day(15, out) = s.res_no2_out;
  for (integer slot = 18; slot <= 22; ++slot) s.hyd_day(slot, out) = inflow[slot];

  if (s.rain_runoff_route_opt < 3) return;
  // Each hour a 24th of the day; slots 23 to 33 of the hours are not used.
  for (integer h = 1; h <= 24; ++h) {
    for (integer slot = 1; slot <= 22; ++slot) {
      real value = 0.0f;
      if ((slot >= 2 && slot <= 7) || (slot >= 11 && slot <= 15))
        value = s.hyd_day(slot, out) / 24.0f;
      if (slot >= 18) value = inflow[static_cast<std::size_t>(slot)] / 24.0f;
      s.hyd_hour(slot, out, h) = value;
    }
  }
}

// Not yet operational: the inflow's daily record, and with hourly routing its hourly
// records, become the output location's.
void pass_through(ModelState& s, const Record& inflow) {
  const integer in = s.cmd_arg2;
  const integer out = s.cmd_hyd_out;
  for (integer slot = 1; slot <= kSlots; ++slot)
    s.hyd_day(slot, out) = inflow[static_cast<std::size_t>(slot)];
  if (s.rain_runoff_route_opt < 3 || in == out) return;
  for (integer h = 1; h <= 24; ++h)
    for (integer slot = 1; slot <= kSlots; ++slot)
      s.hyd_hour(slot, out, h) = s.hyd_hour(slot, in, h);
}

// The 41 values of the reservoir's line of the day (res_output_record), in column order.
Columns res_output_record(const ModelState& s, integer jres, const Record& inflow) {
  const real volume = s.res_volume(jres);
  Columns c{};
  c[1] = volume;
  c[2] = s.res_inflow / 86400.0f;
  c[3] = s.res_outflow / 86400.0f;
  c[4] = s.res_precip;
  c[5] = s.res_evap;
  c[6] = s.res_seepage;
  c[7] = s.res_sed_in;
  c[8] = s.res_sed_out;
  c[9] = s.res_sed_conc(jres) * 1000000.0f;
  c[10] = inflow[4];
  c[11] = s.res_orgn_out;
  c[12] = concentration(s.res_orgn(jres), volume);
  c[13] = inflow[5];
  c[14] = s.res_orgp_out;
  c[15] = concentration(s.res_orgp(jres), volume);
  c[16] = inflow[6];
  c[17] = s.res_no3_out;
  c[18] = concentration(s.res_no3(jres), volume);
  c[19] = inflow[15];
  c[20] = s.res_no2_out;
  c[21] = concentration(s.res_no2(jres), volume);
  c[22] = inflow[14];
  c[23] = s.res_nh4_out;
  c[24] = concentration(s.res_nh4(jres), volume);
  c[25] = inflow[7];
  c[26] = s.res_solp_out;
  c[27] = concentration(s.res_solp(jres), volume);
  c[28] = inflow[13];
  c[29] = s.res_chla_out;
  c[30] = s.res_secchi_depth(jres);
  c[31] = s.res_pst_in;
  c[32] = s.rch_pst_reacted;
  c[33] = s.rch_pst_volat;
  c[34] = s.rch_pst_settled;
  c[35] = s.rch_pst_resusp;
  c[36] = s.rch_pst_diffused;
  c[37] = s.rch_pst_bed_reacted;
  c[38] = s.rch_pst_buried;
  c[39] = s.rch_solpst_conc + s.rch_sorpst_conc;
  c[40] = s.res_pst_conc(jres);
  c[41] = s.res_pst_bed_conc(jres);
  return c;
}

// The day into the month's sums: slot k of out_res_mon takes column kColumnOfSlot[k]; slot 11
// takes the diffusion from water to bed, slots 20 and 21 the inflow and outflow in m3.
constexpr std::array<integer, kColumns + 1> kColumnOfSlot = {
    0, 2,  3,  7,  8,  9,  31, 32, 33, 34, 35, 0,  37, 38, 39, 40, 41, 5,  6,  4,  0,
    0, 10, 11, 13, 14, 16, 17, 19, 20, 22, 23, 25, 26, 28, 29, 15, 27, 12, 18, 21, 24};

void add_month_sums(ModelState& s, integer jres, const Columns& c) {
  for (integer slot = 1; slot <= kColumns; ++slot) {
    const integer column = kColumnOfSlot[static_cast<std::size_t>(slot)];
    if (column > 0) s.out_res_mon(slot, jres) += c[static_cast<std::size_t>(column)];
  }
  s.out_res_mon(11, jres) -= c[36];
  s.out_res_mon(20, jres) += s.res_inflow;
  s.out_res_mon(21, jres) += s.res_outflow;
}

void write_daily_line(ModelState& s, integer jres, const Columns& c) {
  OutputFile* out = pass_output_file(s, kOutputRsvUnit, kOutput2RsvUnit);
  if (out == nullptr) return;
  static const Layout line("('RES   ',I8,1X,I4,41E12.4)");
  write_fmt(*out, line, jres, s.day_of_year, std::span<const real>(c.data() + 1, kColumns));
}

}  // namespace

void routres(ModelState& s) {
  const integer jres = s.cmd_arg1;
  const integer in = s.cmd_arg2;

  // The inflow as it arrives: the output location may be the inflow's own.
  Record inflow{};
  for (integer slot = 1; slot <= kSlots; ++slot)
    inflow[static_cast<std::size_t>(slot)] = s.hyd_day(slot, in);

  resinit(s);
  const bool operating = operational(s, jres);

  if (!operating) {
    pass_through(s, inflow);
  } else {
    irr_res(s);
    res(s);
    resnut(s);
    lakeq(s);
    seep_to_aquifers(s, jres);
    write_outflow(s, inflow);
  }

  if (!(s.year_index > s.skip_years)) return;
  const Columns columns = res_output_record(s, jres, inflow);
  if (operating) {
    add_month_sums(s, jres, columns);
    // The reservoirs' sediment and water losses of the basin summary (t, m3).
    s.out_bsn_day(11) += s.res_sed_dep;
    s.out_bsn_day(34) += s.res_inflow - s.res_outflow;
  }
  if (s.print_code == 1) write_daily_line(s, jres, columns);
}

}  // namespace vorn
