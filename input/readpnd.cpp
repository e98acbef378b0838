// readpnd: the pond and wetland file of one subbasin (unit 104, opened by readsub, subbasin
// number in sim_day): drainage share, spillway or water-level geometry, initial storage and
// its sediment and nutrients, bottom seepage, release season and nutrient settling of the
// subbasin's ponds and wetlands. Every HRU of the subbasin gets a copy; the impoundment
// set-up gives the missing geometry and storage their defaults, takes each HRU's share by
// area and makes the initial nutrient masses of the storage it settles on from the
// concentrations kept here.
#include <string>

#include "input/messages.hpp"
#include "input/origins.hpp"
#include "input/readers.hpp"
#include "input/readsub_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

using namespace subhru_input;

// The subbasin-wide description of its ponds and wetlands, as the file gives it; settling
// rates per year until converted, nutrients as concentrations.
struct Impoundments {
  // Ponds: fraction, ha, 10^4 m3, mg/l, mm/h.
  real pnd_drain_frac = 0.0f, pnd_princ_area = 0.0f, pnd_princ_volume = 0.0f;
  real pnd_emerg_area = 0.0f, pnd_emerg_volume = 0.0f, pnd_volume = 0.0f;
  real pnd_sed_conc = 0.0f, pnd_sed_normal_conc = 0.0f, pnd_bottom_k = 0.0f;
  integer pnd_nonflood_begin_mon = 0, pnd_nonflood_end_mon = 0, pnd_target_days = 0;
  real pnd_p_settle_rate[2] = {}, pnd_n_settle_rate[2] = {};  // settling season, other months
  real pnd_chla_coef = 0.0f, pnd_secchi_coef = 0.0f;
  real pnd_no3_surq = 0.0f, pnd_solp_surq = 0.0f, pnd_orgn = 0.0f, pnd_orgp = 0.0f;
  integer pnd_settle_begin_mon = 0, pnd_settle_end_mon = 0;
  // Wetlands.
  real wet_drain_frac = 0.0f, wet_normal_area = 0.0f, wet_normal_volume = 0.0f;
  real wet_max_area = 0.0f, wet_max_volume = 0.0f, wet_volume = 0.0f;
  real wet_sed_conc = 0.0f, wet_sed_normal_conc = 0.0f, wet_bottom_k = 0.0f;
  real wet_p_settle_rate[2] = {}, wet_n_settle_rate[2] = {};
  real wet_chla_coef = 0.0f, wet_secchi_coef = 0.0f;
  real wet_no3_surq = 0.0f, wet_solp_surq = 0.0f, wet_orgn = 0.0f, wet_orgp = 0.0f;
  // Lines of the pond and the wetland drainage fractions, the first values of each group.
  int pond_line = 0, wetland_line = 0;
};

// What a value may be. A spillway or water-level area or volume, and the wetland's initial
// storage, of 0 or less takes its default in the impoundment set-up, before any logarithm; the
// pond's initial storage has none and cannot be negative. Amounts cannot be negative either: a
// negative concentration is negative sediment or nutrient mass, a negative bottom conductivity
// would draw the aquifer up into the impoundment, and a negative settling rate would grow the
// nutrient pools every day until they overflow. Drainage shares split an
// area, months are compared with the month of the year (0: not given). Sizes, sediment,
// nutrients, seepage, settling and the lake relations' coefficients also have a bound no
// impoundment comes near, which keeps the day's balances inside single precision.
enum class Allowed {
  any,
  share,
  area,
  volume,
  storage,
  sediment,
  conductivity,
  settling,
  coefficient,
  concentration,
  month
};

// The upper bound of a value and the range a refusal names.
struct Bound {
  real most;
  const char* range;
};
Bound upper_bound(Allowed allowed) {
  switch (allowed) {
    // No lake covers 10 million km2.
    case Allowed::area: return {1e9f, "1e+09 or less (no lake covers 10 million km2)"};
    // 1e16 m3, over a hundred times the Caspian Sea.
    case Allowed::volume:
    case Allowed::storage: return {1e12f, "1e+12 or less (1e+16 m3, over a hundred Caspian Seas)"};
    // A litre of water cannot carry more than a litre of solid sediment, 2650 g.
    case Allowed::sediment: return {2.65e6f, "2650000 or less (a litre of solid sediment)"};
    // Coarse gravel passes some 3.6e5 mm/h.
    case Allowed::conductivity: return {1e6f, "1000000 or less (beyond any gravel)"};
    // 1e8 m/year is 3 m/s, faster than any particle falls through water.
    case Allowed::settling: return {1e8f, "1e+08 or less (3 m/s, faster than any particle falls)"};
    // Multipliers of the lake relations, calibrated near 1 (0 or less: 1).
    case Allowed::coefficient: return {100.0f, "100 or less (0 or less: 1)"};
    // Nutrients in water, mg/l: ponds hold well under 100, and 100000 is a tenth of the water's
    // own mass. The masses made of them leave with the impoundment's outflow and carried the
    // subbasin's and the reaches' loads past the tables.
    case Allowed::concentration: return {1e5f, "100000 or less (a tenth of the water's own mass)"};
    default: return {0.0f, ""};
  }
}

// One line of the file: a heading (no target), a real or an integer.
struct Line {
  real* r;
  integer* n;
  const char* what;
  Allowed allowed;
  int* at = nullptr;  // where the line number is kept, if it is
};

void check(const InputFile& f, const Line& line) {
  bool ok = true;
  std::string expected;
  std::string found;
  switch (line.allowed) {
    case Allowed::any: return;
    case Allowed::share:
      ok = *line.r >= 0.0f && *line.r <= 1.0f;
      expected = "a fraction from 0 to 1";
      found = real_text(*line.r);
      break;
    case Allowed::coefficient:
    case Allowed::area:
    case Allowed::volume:
      ok = !(*line.r > upper_bound(line.allowed).most);
      expected = upper_bound(line.allowed).range;
      found = real_text(*line.r);
      break;
    case Allowed::storage:
    case Allowed::concentration:
    case Allowed::sediment:
    case Allowed::conductivity:
    case Allowed::settling:
      ok = *line.r >= 0.0f && *line.r <= upper_bound(line.allowed).most;
      expected = *line.r >= 0.0f ? upper_bound(line.allowed).range : "0 or more";
      found = real_text(*line.r);
      break;
    case Allowed::month:
      ok = *line.n >= 0 && *line.n <= 12;
      expected = "a month from 1 to 12 (0: not given)";
      found = std::to_string(*line.n);
      break;
  }
  if (!ok)
    fatal(at_line(f, f.line_number()) + ": expected " + expected + " for " + line.what +
          ", found " + found);
}

// The lines of the file's layout, the wetlands' last.
constexpr int kLayoutLines = 47;

// Reads the file into v. The end of the file ends the reading: what was not read keeps 0.
// A value that cannot be read keeps 0 and is reported; one out of its range stops the run.
// False when the file ended before its last line.
bool read_lines(ModelState& s, InputFile& f, Impoundments& v) {
  const Line lines[] = {
      {nullptr, nullptr, "the title line", Allowed::any},
      {nullptr, nullptr, "the heading of the pond values", Allowed::any},
      {&v.pnd_drain_frac, nullptr, "the fraction of the subbasin area draining into ponds",
       Allowed::share, &v.pond_line},
      {&v.pnd_princ_area, nullptr, "the pond surface area at the principal spillway (ha)",
       Allowed::area},
      {&v.pnd_princ_volume, nullptr, "the pond volume at the principal spillway (10^4 m3)",
       Allowed::volume},
      {&v.pnd_emerg_area, nullptr, "the pond surface area at the emergency spillway (ha)",
       Allowed::area},
      {&v.pnd_emerg_volume, nullptr, "the pond volume at the emergency spillway (10^4 m3)",
       Allowed::volume},
      {&v.pnd_volume, nullptr, "the initial pond volume (10^4 m3)", Allowed::storage},
      {&v.pnd_sed_conc, nullptr, "the initial sediment concentration of the ponds (mg/l)",
       Allowed::sediment},
      {&v.pnd_sed_normal_conc, nullptr, "the normal sediment concentration of the ponds (mg/l)",
       Allowed::sediment},
      {&v.pnd_bottom_k, nullptr, "the hydraulic conductivity of the pond bottom (mm/h)",
       Allowed::conductivity},
      {nullptr, &v.pnd_nonflood_begin_mon, "the first month bound of the non-flood season",
       Allowed::month},
      {nullptr, &v.pnd_nonflood_end_mon, "the second month bound of the non-flood season",
       Allowed::month},
      {nullptr, &v.pnd_target_days, "the days to reach the target storage", Allowed::any},
      {&v.pnd_p_settle_rate[0], nullptr,
       "the P settling rate of the ponds in the settling season (m/year)", Allowed::settling},
      {&v.pnd_p_settle_rate[1], nullptr,
       "the P settling rate of the ponds in the other months (m/year)", Allowed::settling},
      {&v.pnd_n_settle_rate[0], nullptr,
       "the N settling rate of the ponds in the settling season (m/year)", Allowed::settling},
      {&v.pnd_n_settle_rate[1], nullptr,
       "the N settling rate of the ponds in the other months (m/year)", Allowed::settling},
      {&v.pnd_chla_coef, nullptr, "the chlorophyll-a production coefficient of the ponds",
       Allowed::coefficient},
      {&v.pnd_secchi_coef, nullptr, "the water clarity coefficient of the ponds",
       Allowed::coefficient},
      {&v.pnd_no3_surq, nullptr, "the initial nitrate concentration of the ponds (mg N/l)",
       Allowed::concentration},
      {&v.pnd_solp_surq, nullptr, "the initial soluble P concentration of the ponds (mg P/l)",
       Allowed::concentration},
      {&v.pnd_orgn, nullptr, "the initial organic N concentration of the ponds (mg N/l)",
       Allowed::concentration},
      {&v.pnd_orgp, nullptr, "the initial organic P concentration of the ponds (mg P/l)",
       Allowed::concentration},
      {nullptr, nullptr, "the heading of the settling season", Allowed::any},
      {nullptr, &v.pnd_settle_begin_mon, "the first month of the settling season", Allowed::month},
      {nullptr, &v.pnd_settle_end_mon, "the last month of the settling season", Allowed::month},
      {nullptr, nullptr, "the heading of the wetland values", Allowed::any},
      {&v.wet_drain_frac, nullptr, "the fraction of the subbasin area draining into wetlands",
       Allowed::share, &v.wetland_line},
      {&v.wet_normal_area, nullptr, "the wetland surface area at the normal water level (ha)",
       Allowed::area},
      {&v.wet_normal_volume, nullptr, "the wetland volume at the normal water level (10^4 m3)",
       Allowed::volume},
      {&v.wet_max_area, nullptr, "the wetland surface area at the maximum water level (ha)",
       Allowed::area},
      {&v.wet_max_volume, nullptr, "the wetland volume at the maximum water level (10^4 m3)",
       Allowed::volume},
      {&v.wet_volume, nullptr, "the initial wetland volume (10^4 m3)", Allowed::volume},
      {&v.wet_sed_conc, nullptr, "the initial sediment concentration of the wetlands (mg/l)",
       Allowed::sediment},
      {&v.wet_sed_normal_conc, nullptr, "the normal sediment concentration of the wetlands (mg/l)",
       Allowed::sediment},
      {&v.wet_bottom_k, nullptr, "the hydraulic conductivity of the wetland bottom (mm/h)",
       Allowed::conductivity},
      {&v.wet_p_settle_rate[0], nullptr,
       "the P settling rate of the wetlands in the settling season (m/year)", Allowed::settling},
      {&v.wet_p_settle_rate[1], nullptr,
       "the P settling rate of the wetlands in the other months (m/year)", Allowed::settling},
      {&v.wet_n_settle_rate[0], nullptr,
       "the N settling rate of the wetlands in the settling season (m/year)", Allowed::settling},
      {&v.wet_n_settle_rate[1], nullptr,
       "the N settling rate of the wetlands in the other months (m/year)", Allowed::settling},
      {&v.wet_chla_coef, nullptr, "the chlorophyll-a production coefficient of the wetlands",
       Allowed::coefficient},
      {&v.wet_secchi_coef, nullptr, "the water clarity coefficient of the wetlands",
       Allowed::coefficient},
      {&v.wet_no3_surq, nullptr, "the initial nitrate concentration of the wetlands (mg N/l)",
       Allowed::concentration},
      {&v.wet_solp_surq, nullptr, "the initial soluble P concentration of the wetlands (mg P/l)",
       Allowed::concentration},
      {&v.wet_orgn, nullptr, "the initial organic N concentration of the wetlands (mg N/l)",
       Allowed::concentration},
      {&v.wet_orgp, nullptr, "the initial organic P concentration of the wetlands (mg P/l)",
       Allowed::concentration},
  };
  for (const Line& line : lines) {
    const std::string what = std::string(line.n ? "an integer for " : "a number for ") + line.what;
    bool more = true;
    if (line.r)
      more = read_optional_value(s, f, *line.r, what);
    else if (line.n)
      more = read_optional_value(s, f, *line.n, what);
    else
      more = skip_record_status(f) == ReadStatus::ok;
    if (!more) return false;
    if (line.r || line.n) check(f, line);
    if (line.at) *line.at = f.line_number();
  }
  return true;
}

}  // namespace

void readpnd(ModelState& s) {
  InputFile& f = s.units.in(kPondUnit);
  const auto [i, first, count] =
      subbasin_target(s, f, s.sub_hru_count.extent(), s.pnd_drain_frac.extent());

  // A blank name in the subbasin file means no ponds or wetlands; a name of a file that is
  // not there leaves the subbasin without them, which should not pass unseen.
  if (f.missing() && !f.name().empty())
    input_warning(s, file_label(f) + ": the pond and wetland file cannot be opened (" +
                         f.open_error() + "); subbasin " + std::to_string(i) +
                         " has no ponds or wetlands");

  Impoundments v;
  // A file emptied or cut short would take the subbasin's ponds or wetlands away unseen.
  if (!read_lines(s, f, v) && !f.missing()) warn_file_ends_early(s, f, kLayoutLines);
  // Where the values that the impoundment set-up checks stand.
  note_read(s, SubbasinValue::pond, i, f, v.pond_line);
  note_read(s, SubbasinValue::wetland, i, f, v.wetland_line);

  // The second output pass of a run switches the wetlands off.
  if (s.second_output_flag == 2) v.wet_drain_frac = 0.0f;
  if (v.pnd_target_days < 1) v.pnd_target_days = 15;
  // The initial storage is limited to what the pond or wetland holds at its normal level.
  // A bounding volume not given yet takes its default in the impoundment set-up, which
  // limits the storage again; capping to it here would throw the storage away.
  if (v.pnd_princ_volume > 0.0f && v.pnd_volume > v.pnd_princ_volume)
    v.pnd_volume = v.pnd_princ_volume;
  if (v.wet_normal_volume > 0.0f && v.wet_volume > v.wet_normal_volume)
    v.wet_volume = 0.95f * v.wet_normal_volume;
  for (real* coef : {&v.pnd_chla_coef, &v.pnd_secchi_coef, &v.wet_chla_coef, &v.wet_secchi_coef})
    if (*coef <= 0.0f) *coef = 1.0f;
  // Settling velocities, m/year to m/day.
  for (real* rate : {&v.pnd_p_settle_rate[0], &v.pnd_p_settle_rate[1], &v.pnd_n_settle_rate[0],
                     &v.pnd_n_settle_rate[1], &v.wet_p_settle_rate[0], &v.wet_p_settle_rate[1],
                     &v.wet_n_settle_rate[0], &v.wet_n_settle_rate[1]})
    *rate = *rate / 365.0f;
  // The concentrations stay as read: the impoundment set-up forms the masses of the storage
  // it settles on (a wetland read without storage starts at its normal level). Within their
  // bounds, 100000 mg/l in 1e12 x 10^4 m3, they stay far inside single precision.

  for (integer j = 0; j < count; ++j) {
    const integer h = first + j;
    s.current_hru = h;
    s.pnd_drain_frac(h) = v.pnd_drain_frac;
    s.pnd_princ_area(h) = v.pnd_princ_area;
    s.pnd_princ_volume(h) = v.pnd_princ_volume;
    s.pnd_emerg_area(h) = v.pnd_emerg_area;
    s.pnd_emerg_volume(h) = v.pnd_emerg_volume;
    s.pnd_volume(h) = v.pnd_volume;
    s.pnd_sed_conc(h) = v.pnd_sed_conc;
    s.pnd_sed_normal_conc(h) = v.pnd_sed_normal_conc;
    s.pnd_bottom_k(h) = v.pnd_bottom_k;
    s.pnd_nonflood_begin_mon(h) = v.pnd_nonflood_begin_mon;
    s.pnd_nonflood_end_mon(h) = v.pnd_nonflood_end_mon;
    s.pnd_target_days(h) = v.pnd_target_days;
    s.pnd_chla_coef(h) = v.pnd_chla_coef;
    s.pnd_secchi_coef(h) = v.pnd_secchi_coef;
    s.pnd_no3_surq(h) = v.pnd_no3_surq;
    s.pnd_solp_surq(h) = v.pnd_solp_surq;
    s.pnd_orgn(h) = v.pnd_orgn;
    s.pnd_orgp(h) = v.pnd_orgp;
    s.pnd_settle_begin_mon(h) = v.pnd_settle_begin_mon;
    s.pnd_settle_end_mon(h) = v.pnd_settle_end_mon;
    s.wet_drain_frac(h) = v.wet_drain_frac;
    s.wet_normal_area(h) = v.wet_normal_area;
    s.wet_normal_volume(h) = v.wet_normal_volume;
    s.wet_max_area(h) = v.wet_max_area;
    s.wet_max_volume(h) = v.wet_max_volume;
    s.wet_volume(h) = v.wet_volume;
    s.wet_sed_conc(h) = v.wet_sed_conc;
    s.wet_sed_normal_conc(h) = v.wet_sed_normal_conc;
    s.wet_bottom_k(h) = v.wet_bottom_k;
    s.wet_chla_coef(h) = v.wet_chla_coef;
    s.wet_secchi_coef(h) = v.wet_secchi_coef;
    s.wet_no3_surq(h) = v.wet_no3_surq;
    s.wet_solp_surq(h) = v.wet_solp_surq;
    s.wet_orgn(h) = v.wet_orgn;
    s.wet_orgp(h) = v.wet_orgp;
    for (int k = 1; k <= 2; ++k) {
      const auto season = static_cast<std::size_t>(k - 1);
      s.pnd_p_settle_rate(k, h) = v.pnd_p_settle_rate[season];
      s.pnd_n_settle_rate(k, h) = v.pnd_n_settle_rate[season];
      s.wet_p_settle_rate(k, h) = v.wet_p_settle_rate[season];
      s.wet_n_settle_rate(k, h) = v.wet_n_settle_rate[season];
    }
  }

  s.units.close(kPondUnit);
}

}  // namespace vorn
