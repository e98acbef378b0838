// readmgt: the management file of one HRU (unit 109). Thirty header lines give the HRU's
// management settings, one free-format value on each value line; the operation records
// that follow, one rotation year after another, each year ended by code 0, become the
// HRU's schedule.
//
// The sizing pass reads the same lines the same way (values as values, so that a blank
// line shifts both alike; code in columns 17-18, number in 20-23) and sized the schedule
// from them.
#include <cmath>
#include <string>

#include "input/dbrecords.hpp"
#include "input/messages.hpp"
#include "input/origins.hpp"
#include "input/readers.hpp"
#include "input/readmgt_support.hpp"
#include "input/readsub_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Header values, as read, and the lines they stood on.
struct MgtHeader {
  integer plant_growing = 0, initial_plant = 0;
  int initial_plant_line = 0, lai_line = 0, biomass_line = 0, phu_line = 0, biomix_line = 0;
  int cn_line = 0, usle_p_line = 0, graze_line = 0, filter_line = 0, urban_line = 0;
  int source_line = 0, source_id_line = 0, min_flow_line = 0, max_div_line = 0;
  int flow_frac_line = 0, drain_depth_line = 0, drain_time_line = 0, drain_lag_line = 0;
  int years_line = 0;
  integer source_read = 0;  // the irrigation source code as written (0: not given)
  bool source_id_given = false;
};

// The largest daily diversion written as an amount of water (a negative line 22), 10^4 m3: a
// discharge of 1e6 m3/s over the day, more than any river has carried since flows are
// measured (the Amazon carries some 2e5 m3/s, under 4e5 in its greatest floods). The source
// reach's route command turns the amount into a depth over the HRU, amount x 10^4 / (10 x area
// in ha), where an amount of 1e36 (1e40 m3) leaves single precision (a trap).
constexpr real kMostDiversionAmount = 8.64e6f;

template <class T>
int read_line_value(InputFile& f, T& v, std::string_view what) {
  read_value(f, v, what);
  return f.line_number();
}

MgtHeader read_header(ModelState& s, InputFile& f, integer h) {
  MgtHeader hd;
  skip_record(f, "the title line of the management file");
  read_value(f, s.hru_mgt_code(h), "the management code");
  skip_record(f, "a title line");
  read_value(f, s.hru_plant_growing(h), "the plant-growing switch (1: a plant grows at the start)");
  // Any other value would count as a growing plant where the day reads the switch as non-zero,
  // with no plant number set for it.
  if (s.hru_plant_growing(h) != 0 && s.hru_plant_growing(h) != 1)
    fatal(at_line(f, f.line_number()) + ": the plant-growing switch is " +
          std::to_string(s.hru_plant_growing(h)) +
          "; expected 0 (no plant) or 1 (a plant grows at the start)");
  hd.plant_growing = s.hru_plant_growing(h);
  hd.initial_plant_line = read_line_value(f, hd.initial_plant, "the initial plant number");
  hd.lai_line = read_line_value(f, s.hru_lai(h), "the initial leaf area index");
  hd.biomass_line = read_line_value(f, s.hru_biomass(h), "the initial plant biomass");
  hd.phu_line =
      read_line_value(f, s.sched_phu(1, 1, h), "the heat units to maturity of the initial plant");
  skip_record(f, "a title line");
  hd.biomix_line = read_line_value(f, s.hru_biomix_eff(h), "the biological mixing efficiency");
  hd.cn_line = read_line_value(f, s.hru_cn2(h), "the curve number");
  hd.usle_p_line = read_line_value(f, s.hru_usle_p(h), "the USLE support practice factor");
  hd.graze_line = read_line_value(f, s.hru_graze_min_bio(h), "the minimum biomass for grazing");
  hd.filter_line = read_line_value(f, s.hru_filter_width(h), "the filter strip width");
  skip_record(f, "a title line");
  read_value(f, s.hru_urban_method(h), "the urban simulation code");
  hd.urban_line = read_line_value(f, s.hru_urban_type(h), "the urban land type");
  skip_record(f, "a title line");
  hd.source_line = read_line_value(f, s.hru_irr_source(h), "the irrigation source code");
  hd.source_id_line = read_line_value(f, s.hru_irr_source_id(h), "the irrigation source number");
  hd.min_flow_line =
      read_line_value(f, s.hru_irr_min_flow(h), "the minimum in-stream flow for irrigation");
  hd.max_div_line = read_line_value(f, s.hru_irr_max_div(h), "the maximum irrigation diversion");
  hd.flow_frac_line =
      read_line_value(f, s.hru_irr_flow_frac(h), "the fraction of flow that may be diverted");
  skip_record(f, "a title line");
  hd.drain_depth_line = read_line_value(f, s.hru_drain_depth(h), "the tile drain depth");
  hd.drain_time_line = read_line_value(f, s.hru_drain_time(h), "the tile drain time");
  hd.drain_lag_line = read_line_value(f, s.hru_drain_lag(h), "the tile drain lag time");
  skip_record(f, "a title line");
  hd.years_line = read_line_value(f, s.hru_rotation_years(h), "the number of rotation years");
  skip_record(f, "the title line before the operation records");
  hd.source_read = s.hru_irr_source(h);
  // A negative number is given too, and wrong: only 0 (or a blank) asks for the default.
  hd.source_id_given = s.hru_irr_source_id(h) != 0;
  return hd;
}

// Whether a command of the watershed configuration with this code (1 subbasin, 2 route, 3
// reservoir) stands for unit n: the configuration reader stores its whole command table before
// the first subbasin's files are read, so a unit whose command comes later is found too. A
// table without a command is a state not read from a configuration (a subbasin reader run on
// its own), which has only the tables' extents to go by.
bool configured(const ModelState& s, integer code, integer n) {
  if (s.cmd_tab_code.extent() < 1 || s.cmd_tab_code(1) == 0) return true;
  for (integer c = 1; c <= s.cmd_tab_code.extent(); ++c) {
    if (s.cmd_tab_code(c) == 0) break;
    if (s.cmd_tab_code(c) == code && s.cmd_tab_arg1(c) == n) return true;
  }
  return false;
}

// The number of the irrigation source: a reach or a reservoir of the watershed, or the
// subbasin whose HRUs' aquifers are drawn (sources 3 and 4). Source 5 (outside the
// watershed) needs none.
void check_irrigation_source(const ModelState& s, const InputFile& f, const MgtHeader& hd,
                             integer h) {
  const integer source = s.hru_irr_source(h);
  const integer id = s.hru_irr_source_id(h);
  integer last = 0, code = 0;
  std::string item, items, command;
  switch (source) {
    case 1:
      last = std::min(s.max_subbasins - 1, s.max_reaches);
      code = 2;
      item = "reach";
      items = "reaches";
      command = "route";
      break;
    case 2:
      last = s.max_reservoirs;
      code = 3;
      item = "reservoir";
      items = "reservoirs";
      command = "reservoir";
      break;
    case 3:
    case 4:
      last = s.max_subbasins - 1;  // one more than the subbasin commands
      code = 1;
      item = "the aquifers of subbasin";
      items = "subbasins";
      command = "subbasin";
      break;
    default: return;
  }
  const char* defaulted = source >= 3 ? " (no number given: the HRU's own subbasin)"
                                      : " (no number given: the HRU's own number)";
  const std::string drawn = at_line(f, hd.source_id_line) + ": irrigation source " +
                            std::to_string(source) + " draws on " + item + " " +
                            std::to_string(id) + (hd.source_id_given ? "" : defaulted);
  // A unit without its command is never simulated, so nothing is ever drawn from it.
  if (id >= 1 && id <= last) {
    if (configured(s, code, id)) return;
    fatal(drawn + ", but no " + command + " command of the watershed configuration stands for " +
          std::to_string(id) + "; expected the number of one that does");
  }
  fatal(drawn + ", but the watershed has " + items + " 1 to " + std::to_string(last) +
        "; expected the number of one of them");
}

// Source number of an HRU that gives none: for the aquifer sources the HRU's own subbasin,
// whose aquifers its own belong to (the subbasin reader holds the number of the subbasin
// whose files it reads in sim_day); for the others the HRU's own number.
integer default_irrigation_source_id(const ModelState& s, integer h) {
  const integer source = s.hru_irr_source(h);
  return (source == 3 || source == 4) ? s.sim_day : h;
}

// Filter strip of width w (m): share of bacteria that pass and of sediment and nutrients
// trapped, each within 0..1.
void filter_strip(ModelState& s, integer h) {
  const real w = s.hru_filter_width(h);
  real pass = 1.0f, trap = 0.0f;
  if (w > 0.0f) {
    // Past about 20 m no bacteria pass; bounding w there keeps 4.5 w finite for any width.
    const real w_pass = w < 100.0f ? w : 100.0f;
    pass = 1.0f - (12.0f + 4.5f * w_pass) / 100.0f;
    trap = 0.367f * std::pow(w, 0.2967f);
  }
  const auto unit_range = [](real v) { return v > 1.0f ? 1.0f : (v >= 0.0f ? v : 0.0f); };
  s.hru_filter_bact_pass(h) = unit_range(pass);
  s.hru_filter_trap_eff(h) = unit_range(trap);
}

}  // namespace

namespace {

// The impervious share of urban HRU h: its fraction, its curve number, and the factor on the
// fraction where little of the HRU is impervious (the unconnected part counts half).
struct ImperviousShare {
  real fraction = 0.0f;
  real cn2 = 0.0f;
  real connected_factor = 1.0f;
};

ImperviousShare impervious_share(const ModelState& s, integer h) {
  const integer t = s.hru_urban_type(h);
  const real imp = s.urb_imp_frac(t);
  ImperviousShare share{imp, s.urb_imp_cn2(t), 1.0f};
  if (imp < 0.3f && imp > 0.0f) {
    const real unconnected = imp - s.urb_conn_imp_frac(t);
    share.connected_factor = 1.0f - unconnected / (2.0f * imp);
  }
  return share;
}

}  // namespace

real curve_number_as_kept(const ModelState& s, integer h, real in_file) {
  if (s.hru_urban_method(h) < 1) return in_file;
  const ImperviousShare i = impervious_share(s, h);
  if (i.fraction < 0.3f && i.fraction > 0.0f)
    return in_file + i.fraction * (i.cn2 - in_file) * i.connected_factor;
  return in_file + i.fraction * (i.cn2 - in_file);
}

real curve_number_in_file(const ModelState& s, integer h, real kept) {
  if (s.hru_urban_method(h) < 1) return kept;
  // kept = cn + w (cn2 of the impervious share - cn); all impervious (w = 1), the file's
  // value leaves no trace.
  const ImperviousShare i = impervious_share(s, h);
  const double w = static_cast<double>(i.fraction) * static_cast<double>(i.connected_factor);
  if (w == 0.0 || w == 1.0) return kept;
  return static_cast<real>((static_cast<double>(kept) - w * static_cast<double>(i.cn2)) /
                           (1.0 - w));
}

void readmgt(ModelState& s) {
  InputFile& f = s.units.in(subhru_input::kManagementUnit);
  const integer h = s.current_hru;
  if (h < 1 || h > s.hru_cn2.extent() || h > s.sched_plant_code.extent(3) ||
      h > s.hru_irr_mark.extent())
    fatal(file_label(f) + ": management read for HRU " + std::to_string(h) +
          ", outside the HRUs 1 to " + std::to_string(s.hru_cn2.extent()));

  const MgtHeader hd = read_header(s, f, h);
  const integer years = s.hru_rotation_years(h);
  // The year end of the last year writes crop slot 1 of the year after it.
  if (years > s.sched_plant_code.extent(1) - 1)
    fatal(at_line(f, hd.years_line) + ": " + std::to_string(years) +
          " rotation years, but the schedule was sized for " +
          std::to_string(s.sched_plant_code.extent(1) - 1) +
          "; the file changed after the sizing pass read it");
  if (years < 0)
    input_warning(s, at_line(f, hd.years_line) + ": the number of rotation years " +
                         std::to_string(years) +
                         " is negative; the HRU has no management schedule");

  // At 100 the maximum retention is 0, and the day's retention divides by it.
  if (!(s.hru_cn2(h) > 0.0f && s.hru_cn2(h) < 100.0f))
    fatal(at_line(f, hd.cn_line) + ": the curve number of HRU " + std::to_string(h) + " is " +
          real_text(s.hru_cn2(h)) +
          "; it must be above 0 (0 or less gives an infinite retention) and below 100 (100 "
          "leaves no retention, and the runoff's retention divides by it)");
  note_read(s, HruValue::cn2, h, f, hd.cn_line);

  // Plant and land values that cannot be negative.
  refuse_negative(s.hru_lai(h), Place::line(f, hd.lai_line), "the initial leaf area index",
                  "the plant would intercept negative light and grow negative biomass");
  refuse_negative(s.hru_biomass(h), Place::line(f, hd.biomass_line), "the initial plant biomass",
                  "it would enter the plant's balance as negative mass");
  refuse_negative(s.sched_phu(1, 1, h), Place::line(f, hd.phu_line),
                  "the heat units to maturity of the initial plant",
                  "the plant's heat-unit fraction would run below 0 and it would never mature");
  refuse_negative(s.hru_usle_p(h), Place::line(f, hd.usle_p_line),
                  "the USLE support practice factor", "it would give a negative sediment yield");
  refuse_above(s.hru_lai(h), kMostLeafArea, Place::line(f, hd.lai_line),
               "the initial leaf area index", "the leaf area of any canopy (m2/m2)");
  refuse_above(s.hru_biomass(h), kMostBiomass, Place::line(f, hd.biomass_line),
               "the initial plant biomass", "the mass of any stand of plants (kg/ha)");
  // Terraces, contouring and strips only lessen the loss of a field without them.
  refuse_above(s.hru_usle_p(h), 1.0f, Place::line(f, hd.usle_p_line),
               "the USLE support practice factor", "the factor of a field without any practice");
  warn_if_negative(s, s.hru_graze_min_bio(h), Place::line(f, hd.graze_line),
                   "the minimum biomass for grazing", "a grazing record replaces it by 3000 kg/ha");
  warn_if_negative(s, s.hru_filter_width(h), Place::line(f, hd.filter_line),
                   "the filter strip width", "the HRU has no filter strip");

  // 2. A pothole HRU starts every year impounding.
  if (s.hru_pothole_hru(h) == h)
    for (integer y = 1; y <= years; ++y) s.sched_pot_action(y, 1, h) = 0;

  // 3-7. Defaults.
  s.hru_biomix_eff(h) =
      with_default(s, s.hru_biomix_eff(h), s.hru_biomix_eff(h) <= 0.0f, 0.2f,
                   Place::line(f, hd.biomix_line), "the biological mixing efficiency");
  refuse_outside_fraction(s.hru_biomix_eff(h), Place::line(f, hd.biomix_line),
                          "the biological mixing efficiency",
                          "the year-end mixing would move more of each soil pool than it holds");
  const integer urban = s.hru_urban_method(h);
  if (urban == 2 && s.hru_urban_type(h) < 1) s.hru_urban_type(h) = 1;
  if (urban == 1 && s.hru_urban_type(h) < 1)
    fatal(at_line(f, hd.urban_line) + ": urban land type " + std::to_string(s.hru_urban_type(h)) +
          " of HRU " + std::to_string(h) +
          ": urban loads by regression (urban simulation code 1) need an urban land type of 1 "
          "or more");
  if (urban >= 1) require_urban_type(s, s.hru_urban_type(h), Place::line(f, hd.urban_line));
  // Irrigation source (lines 19-20): a code of 0 takes water from outside the watershed (5); a
  // code outside 1 to 5 is judged once the records show whether the HRU irrigates. A number
  // given (not 0) must name a unit of the source's kind.
  if (s.hru_irr_source(h) < 1) s.hru_irr_source(h) = 5;
  if (hd.source_id_given) check_irrigation_source(s, f, hd, h);
  s.hru_irr_source_id(h) = with_default(
      s, s.hru_irr_source_id(h), s.hru_irr_source_id(h) < 1, default_irrigation_source_id(s, h),
      Place::line(f, hd.source_id_line), "the irrigation source number");
  const bool from_reach = s.hru_irr_source(h) == 1;
  const std::string no_reach = "; the HRU does not draw on a reach, so it is not used";
  if (s.hru_irr_min_flow(h) < 0.0f) {
    const std::string text = at_line(f, hd.min_flow_line) +
                             ": the minimum in-stream flow for irrigation " +
                             real_text(s.hru_irr_min_flow(h)) + " m3/s is negative";
    // Only irrigation from a reach keeps a minimum flow in it.
    if (from_reach)
      fatal(text +
            ": the HRU would divert more than its reach holds, and on a day without "
            "outflow the hourly shares of the withdrawal would divide by 0");
    input_warning(s, text + no_reach);
  }
  {
    const real max_div = s.hru_irr_max_div(h);
    const char* const what =
        "the largest daily irrigation diversion (mm, or 10^4 m3 when negative)";
    const Place where = Place::line(f, hd.max_div_line);
    if (from_reach)
      check_range(s, max_div, where, what, {.lo = -kMostDiversionAmount},
                  "an amount of water more than any river carries in a day (1e6 m3/s over the "
                  "day is 8.64e6 x 10^4 m3)");
    else if (!(max_div >= -kMostDiversionAmount))
      input_warning(s, where.text() + ": " + what + " is " + real_text(max_div) + ", below " +
                           real_text(-kMostDiversionAmount) +
                           ", more water than any river carries in a day" + no_reach);
  }
  // Line 23: 0 diverts the whole flow above the minimum.
  const real flow_frac = s.hru_irr_flow_frac(h);
  refuse_outside_fraction(flow_frac, Place::line(f, hd.flow_frac_line),
                          "the fraction of flow that may be diverted",
                          flow_frac > 1.0f ? "the HRU could divert more water than flows in its "
                                             "source reach"
                                           : "a share of the flow below none has no meaning; 0 "
                                             "diverts the whole flow above the minimum");
  if (flow_frac <= 0.0f) s.hru_irr_flow_frac(h) = 1.0f;
  // Tile drains lie 1 to 2 m deep; deeper than 100 m none lie, and the day's drainable
  // water, scaled by the drain's depth below the water table, would leave single precision.
  refuse_above(s.hru_drain_depth(h), 100000.0f, Place::line(f, hd.drain_depth_line),
               "the tile drain depth", "the depth of any tile drain (mm)");
  if (s.hru_drain_depth(h) > 0.001f) {
    s.hru_drain_time(h) =  // h
        with_default(s, s.hru_drain_time(h), s.hru_drain_time(h) <= 0.001f, 24.0f,
                     Place::line(f, hd.drain_time_line), "the tile drain time");
    s.hru_drain_lag(h) =  // h
        with_default(s, s.hru_drain_lag(h), s.hru_drain_lag(h) <= 0.001f, 96.0f,
                     Place::line(f, hd.drain_lag_line), "the tile drain lag time");
  } else {
    warn_if_negative(s, s.hru_drain_depth(h), Place::line(f, hd.drain_depth_line),
                     "the tile drain depth", "the HRU has no tile drains");
    // Tile flow runs for any depth above 0, and takes 1 - exp(-24 / drain time) of the
    // drainable water each day.
    if (s.hru_drain_depth(h) > 0.0f && s.hru_drain_time(h) <= 0.0f)
      fatal(at_line(f, hd.drain_time_line) + ": the tile drain time " +
            real_text(s.hru_drain_time(h)) + " h with the tile drain depth " +
            real_text(s.hru_drain_depth(h)) +
            " mm, too shallow for its default: a drain time of 0 divides by 0 and a negative "
            "one drains more water than the soil holds");
    const bool drains = s.hru_drain_depth(h) > 0.0f;
    const std::string unused = "without tile drains it is not used";
    if (!drains)
      warn_if_negative(s, s.hru_drain_time(h), Place::line(f, hd.drain_time_line),
                       "the tile drain time", unused);
    warn_if_negative(s, s.hru_drain_lag(h), Place::line(f, hd.drain_lag_line),
                     "the tile drain lag time",
                     drains ? "a lag time of 0.01 h or less releases no tile water" : unused);
  }

  // 8. A plant growing at the start fills crop slots 1 and 2 of the first year.
  integer plant = 0;
  if (hd.plant_growing == 1) {
    plant = hd.initial_plant;
    const std::string where = at_line(f, hd.initial_plant_line);
    require_growable_plant(s, plant, where);
    s.sched_plant_code(1, 1, h) = plant;
    if (s.sched_plant_code.extent(2) >= 2) s.sched_plant_code(1, 2, h) = plant;
    s.hru_phu_frac(h) = 0.1f;
    s.sched_n_target(1, 1, h) = plant_n_target(s, plant, where);
  }

  // 9. Urban HRU: the curve number blended with that of the impervious share.
  s.hru_cn2(h) = curve_number_as_kept(s, h, s.hru_cn2(h));

  // 10.
  filter_strip(s, h);

  // 11. The operation records, year by year.
  bool irrigates = false;
  if (years >= 1) {
    ScheduleBuilder schedule(s, f, h, plant);
    for (integer y = 1; y <= years; ++y) {
      while (true) {
        const MgtRecord r = read_mgt_record(f, y);
        if (r.code == 0) break;
        if (r.code >= 1 && r.code <= 15)
          schedule.apply(r, y);
        else
          input_warning(s, at_line(f, r.line) + ": operation code " + std::to_string(r.code) +
                               " is not simulated; the record is skipped");
      }
      schedule.year_end(y);
    }
    schedule.fill_end(years);
    irrigates = schedule.irrigates();
    if (irrigates && s.hru_irr_mark.extent() >= h) s.hru_irr_mark(h).assign("x");
    if (irrigates && !hd.source_id_given) check_irrigation_source(s, f, hd, h);
  }
  if (hd.source_read < 0 || hd.source_read > 5) {
    const std::string text = at_line(f, hd.source_line) + ": irrigation source " +
                             std::to_string(hd.source_read) +
                             " is none of 1 reach, 2 reservoir, 3 shallow aquifer, 4 deep "
                             "aquifer, 5 outside the watershed";
    if (irrigates)
      fatal(text + (hd.source_read < 0
                        ? ": the HRU's irrigation records would take water from outside the "
                          "watershed, which only 5 (or 0) asks for"
                        : ": at run time it selects no source, so the HRU's irrigation records "
                          "would never apply water"));
    if (hd.source_read < 0)
      with_default(s, hd.source_read, true, 5, Place::line(f, hd.source_line),
                   "the irrigation source");
    else
      input_warning(s, text + "; it is kept, unused, as the file has no irrigation record");
  }
  s.units.close(subhru_input::kManagementUnit);
}

}  // namespace vorn
