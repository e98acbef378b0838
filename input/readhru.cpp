// readhru: the general file of one HRU (unit 108): its share of the subbasin, slope,
// overland and lateral flow, canopy, compensation factors, residue and enrichment, the
// pothole of the subbasin's pothole HRU, the impervious layer and the tile drains; then the
// HRU's defaults, its USLE topographic factor, its area and the pothole volumes in m3.
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "input/input_limits.hpp"
#include "input/messages.hpp"
#include "input/origins.hpp"
#include "input/readers.hpp"
#include "input/readsub_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

using namespace subhru_input;

// The most water a pothole holds, mm over its HRU: 10 m.
constexpr real kMostPotholeWater = 1.0e4f;

// Stops the run at line `line` of f where the HRU's share of its subbasin lies outside what
// an HRU can have: 0 or less takes the default 1e-7 later.
void refuse_share_outside(const InputFile& f, real share, int line) {
  // The HRUs share their subbasin's area: a share above the whole would give the HRU more
  // land, water and loads than the subbasin has.
  if (share > 1.0f)
    fatal(at_line(f, line) + ": the HRU's fraction of the subbasin area is " + real_text(share) +
          ", above 1; the HRU would be larger than its subbasin");
  // The least share single precision carries, 2^-24, its relative precision: a smaller one
  // adds nothing to its subbasin's area-weighted sums beside the other HRUs (a share of 1), and
  // the impoundments, sized as the subbasin's to the power b < 1 of the share, spread over
  // areas many orders of magnitude larger than the HRU, where their rounding, in mm over the
  // HRU, gives a pond evaporation of -28,701 mm at a share of 1e-30.
  constexpr real kLeastShare = 5.9604645e-8f;  // 2^-24
  if (share > 0.0f && share < kLeastShare)
    fatal(at_line(f, line) + ": the HRU's fraction of the subbasin area is " + real_text(share) +
          ", below " + real_text(kLeastShare) +
          " (2^-24), the least share single precision carries beside the rest of the subbasin; "
          "expected " +
          real_text(kLeastShare) + " to 1 (0 or less: 1e-07)");
}

// Stops the run where the pothole of HRU h holds more water than a pothole can: a pothole is a
// closed depression of its HRU, filled by rain and runoff and drained in a season, whose
// water, spread over the whole HRU, is a few metres deep at the most. 10 m is beyond any; 1e10
// mm would fill the HRU and subbasin tables with asterisks, and 1e30 mm, spilled at once, would
// overflow the sediment routing of the reach below. The volumes are in mm over the HRU, read
// on lines max_line and initial_line (0 where the file does not reach them).
void refuse_pothole_water(const InputFile& f, const ModelState& s, integer h, int max_line,
                          int initial_line) {
  const AtMost volumes[] = {
      {s.pot_volume_max(h), max_line, kMostPotholeWater,
       "a maximum volume of the pothole of 10000 or less (mm over the HRU)"},
      {s.pot_volume(h), initial_line, kMostPotholeWater,
       "an initial volume of the pothole of 10000 or less (mm over the HRU)"},
  };
  refuse_above(f, volumes);
}

// The pothole's spill carries sediment and nitrate at the concentration of the full pothole:
// the subbasin's pothole HRU h needs room for water, however little (a spill beyond the room
// takes all the loads). A line the file does not reach (line 0) holds no volume either.
// max_volume_mm is the largest volume as read, max_volume_m3 the same over the HRU's area.
void require_pothole_room(const InputFile& f, integer h, int line, real max_volume_mm,
                          real max_volume_m3) {
  if (max_volume_m3 > 0.0f) return;
  constexpr int kMaxVolumeLine = 20;
  fatal(at_line(f, line > 0 ? line : kMaxVolumeLine) + ": HRU " + std::to_string(h) +
        " is its subbasin's pothole HRU, but its maximum pothole volume is " +
        real_text(max_volume_mm) + " mm (" + real_text(max_volume_m3) +
        " m3); expected a maximum volume above 0");
}

}  // namespace

real usle_ls(real slope, real slope_length) {
  // A slope so steep that 35.835 s is no float leaves exp(-35.835 s) at 0, as in single
  // precision, without an overflow trap.
  real steep = 0.0f;
  const bool representable =
      to_real(static_cast<double>(35.835f) * static_cast<double>(slope), steep);
  const real exponent = 0.6f * (1.0f - (representable ? std::exp(-steep) : 0.0f));
  const real sin_angle = std::sin(std::atan(slope));
  const real steepness = 65.41f * (sin_angle * sin_angle) + 4.56f * sin_angle + 0.065f;
  return std::pow(slope_length / 22.128f, exponent) * steepness;
}

void derive_from_slope(ModelState& s, integer h) {
  if (s.hru_lat_slope_follows(h) == 1) s.hru_lat_slope_length(h) = s.hru_slope_length(h);
  s.hru_usle_ls(h) = usle_ls(s.hru_slope(h), s.hru_slope_length(h));
}

void readhru(ModelState& s) {
  InputFile& f = s.units.in(kHruGeneralUnit);
  const HruTarget target = hru_target(s, f);
  const integer h = target.hru;
  const integer i = target.subbasin;

  // Lines 1-8 are required.
  skip_record(f, "the title line");
  read_value(f, s.hru_sub_area_frac(h),
             "a number for the fraction of the subbasin area in the HRU");
  const int fraction_line = f.line_number();
  refuse_share_outside(f, s.hru_sub_area_frac(h), fraction_line);
  read_value(f, s.hru_slope_length(h), "a number for the average slope length (m)");
  const int length_line = f.line_number();
  read_value(f, s.hru_slope(h), "a number for the average slope steepness (m/m)");
  const int slope_line = f.line_number();
  read_value(f, s.hru_overland_n(h), "a number for Manning's n of overland flow");
  const int overland_n_line = f.line_number();
  read_value(f, s.hru_lat_ttime(h), "a number for the lateral flow travel time (days)");
  read_value(f, s.hru_lat_sed_conc(h),
             "a number for the sediment concentration of lateral and groundwater flow (mg/l)");
  const int sediment_line = f.line_number();
  read_value(f, s.hru_lat_slope_length(h),
             "a number for the slope length of lateral subsurface flow (m)");
  const int lateral_line = f.line_number();
  // Where the values that the set-ups check stand.
  note_read(s, HruValue::area_frac, h, f, fraction_line);
  note_read(s, HruValue::slope_length, h, f, length_line);
  note_read(s, HruValue::slope, h, f, slope_line);
  note_read(s, HruValue::overland_n, h, f, overland_n_line);
  note_read(s, HruValue::lat_slope_length, h, f, lateral_line);

  // Lines 9-27 may be cut short by the end of the file; a value that cannot be read keeps
  // what it holds. The compensation factors replace the basin's only when given.
  real soil_evap_comp = 0.0f;
  real plant_uptake_comp = 0.0f;
  // The pothole lines hold values for the subbasin's pothole HRU only; for any other HRU
  // they are passed over as text, and the line count is the same either way.
  const bool pothole = s.hru_pothole_hru(h) == h;
  OptionalLine optional_lines[] = {
      {&s.hru_canopy_max(h), "a number for the maximum canopy storage (mm)"},
      {&soil_evap_comp, "a number for the soil evaporation compensation factor"},
      {&plant_uptake_comp, "a number for the plant uptake compensation factor"},
      {&s.hru_residue_init(h), "a number for the initial residue cover (kg/ha)"},
      {&s.hru_er_orgn(h), "a number for the enrichment ratio of organic N"},
      {&s.hru_er_orgp(h), "a number for the enrichment ratio of organic P"},
      {&s.hru_pot_frac(h),
       "a number for the fraction of the HRU's surface runoff draining into the pothole"},
      {&s.hru_reserved_l16(h), "a number (line 16, not used)"},
      {&s.hru_reserved_l17(h), "a number (line 17, not used)"},
      {nullptr, "the heading before the pothole values"},
      {pothole ? &s.pot_tile_max(h) : nullptr,
       "a number for the maximum daily tile outflow of the pothole (mm)"},
      {pothole ? &s.pot_volume_max(h) : nullptr,
       "a number for the maximum volume of the pothole (mm)"},
      {pothole ? &s.pot_volume(h) : nullptr, "a number for the initial volume of the pothole (mm)"},
      {pothole ? &s.pot_sed_normal_conc(h) : nullptr,
       "a number for the normal sediment concentration of the pothole (mg/l)"},
      {pothole ? &s.pot_no3_decay(h) : nullptr,
       "a number for the fraction of pothole nitrate lost per day"},
      {&s.hru_impervious_depth(h), "a number for the depth to the impervious layer (mm)"},
      {&s.hru_drain_time(h), "a number for the tile drain time (h)"},
      {&s.hru_drain_lag(h), "a number for the tile drain lag time (h)"},
      {&s.hru_drain_depth(h), "a number for the depth of the tile drains (mm)"},
  };
  read_optional_lines(s, f, optional_lines);
  constexpr int kLayoutLines = 27;
  if (optional_lines[std::size(optional_lines) - 1].line == 0)
    warn_file_ends_early(s, f, kLayoutLines);
  // A pothole volume beyond single precision names the line of its depth when it was read,
  // else the area fraction that made the HRU so large.
  const auto line_of = [&](const real& value) {
    for (const OptionalLine& line : optional_lines)
      if (line.value == &value && line.line > 0) return line.line;
    return fraction_line;
  };

  // Water, residue and sediment that enter the HRU's balances as read: a negative storage,
  // mass or concentration would be negative water or mass there.
  const auto read_at = [&](const real& value) {
    for (const OptionalLine& line : optional_lines)
      if (line.value == &value) return line.line;
    return 0;
  };
  const NotNegative amounts[] = {
      {s.hru_lat_sed_conc(h), sediment_line,
       "a sediment concentration of lateral and groundwater flow of 0 or more (mg/l)"},
      {s.hru_canopy_max(h), read_at(s.hru_canopy_max(h)),
       "a maximum canopy storage of 0 or more (mm)"},
      {s.hru_residue_init(h), read_at(s.hru_residue_init(h)),
       "an initial residue cover of 0 or more (kg/ha)"},
      {s.pot_tile_max(h), read_at(s.pot_tile_max(h)),
       "a maximum daily tile outflow of the pothole of 0 or more (mm)"},
      {s.pot_volume_max(h), read_at(s.pot_volume_max(h)),
       "a maximum volume of the pothole of 0 or more (mm)"},
      {s.pot_volume(h), read_at(s.pot_volume(h)),
       "an initial volume of the pothole of 0 or more (mm)"},
      {s.pot_sed_normal_conc(h), read_at(s.pot_sed_normal_conc(h)),
       "a normal sediment concentration of the pothole of 0 or more (mg/l)"},
  };
  refuse_negatives(f, amounts);
  // Bounds no HRU comes near, which keep the day's processes inside single precision.
  const AtMost bounded[] = {
      {s.hru_slope(h), slope_line, input_limits::kMostSlope,
       "an average slope steepness of 100 or less (m/m)"},
      // A litre of water cannot carry more than a litre of solid sediment, 2650 g.
      {s.hru_lat_sed_conc(h), sediment_line, 2.65e6f,
       "a sediment concentration of lateral and groundwater flow of 2650000 or less (mg/l)"},
      {s.pot_sed_normal_conc(h), read_at(s.pot_sed_normal_conc(h)), 2.65e6f,
       "a normal sediment concentration of the pothole of 2650000 or less (mg/l)"},
      {s.hru_canopy_max(h), read_at(s.hru_canopy_max(h)), input_limits::kMostCanopyStorage,
       "a maximum canopy storage of 1000 or less (mm)"},
      // 100 kg/m2: a metre and more of dry plant litter.
      {s.hru_residue_init(h), read_at(s.hru_residue_init(h)), 1e6f,
       "an initial residue cover of 1000000 or less (kg/ha)"},
      // Sediment a hundred times richer in organic N or P than its soil would, from a soil of
      // 1 % organic matter, be all organic matter; observed ratios are 1 to 5.
      {s.hru_er_orgn(h), read_at(s.hru_er_orgn(h)), 100.0f,
       "an enrichment ratio of organic N of 100 or less"},
      {s.hru_er_orgp(h), read_at(s.hru_er_orgp(h)), 100.0f,
       "an enrichment ratio of organic P of 100 or less"},
  };
  refuse_above(f, bounded);
  refuse_pothole_water(f, s, h, read_at(s.pot_volume_max(h)), read_at(s.pot_volume(h)));
  // A share of the HRU's surface runoff, with its sediment and nutrients.
  if (const int pot_frac_line = read_at(s.hru_pot_frac(h)); pot_frac_line > 0)
    refuse_outside_fraction(s.hru_pot_frac(h), Place::line(f, pot_frac_line),
                            "the fraction of the HRU's surface runoff draining into the pothole",
                            "the pothole would take more runoff, sediment and nutrients than the "
                            "HRU yields, or give back what it never took");
  // A share of the pothole's nitrate, lost each day.
  if (const int decay_line = read_at(s.pot_no3_decay(h)); decay_line > 0)
    refuse_outside_fraction(s.pot_no3_decay(h), Place::line(f, decay_line),
                            "the fraction of pothole nitrate lost per day",
                            "the pothole would hold negative nitrate and pass it on to the "
                            "HRU's runoff, or gain nitrate from nothing");
  // The share of a layer's evaporation demand left to the layers below: above 1 a layer would
  // take more than the demand of its depth. Values of 0.0001 or less keep the basin's factor.
  if (soil_evap_comp > 1.0f)
    refuse_outside_fraction(soil_evap_comp, at_line(f, read_at(soil_evap_comp)),
                            "the soil evaporation compensation factor",
                            "the upper layers would take more than the evaporation demand of "
                            "their depth");
  // Runoff routed into a pothole needs a pothole HRU to hold it: only the ordinary HRUs of a
  // subbasin whose pothole HRU line is given drain into one.
  if (s.hru_pothole_hru(h) == 0 && s.hru_pot_frac(h) > 0.0f)
    fatal(at_line(f, read_at(s.hru_pot_frac(h))) + ": HRU " + std::to_string(h) + " routes " +
          real_text(s.hru_pot_frac(h)) +
          " of its surface runoff into a pothole, but drains into no pothole HRU (its subbasin "
          "has none, or the HRU stands on a special HRU line); expected a fraction of 0");

  // Values with a default: a negative one is no value of its kind, and its default is told.
  const auto negative = [&](int line, real value, const char* what, const std::string& used) {
    warn_if_negative(s, f, line, value, what, used + " is used");
  };
  negative(fraction_line, s.hru_sub_area_frac(h), "the fraction of the subbasin area", "1e-07");
  negative(length_line, s.hru_slope_length(h), "the average slope length (m)", "50");
  negative(slope_line, s.hru_slope(h), "the average slope steepness (m/m)", "0.0002");
  negative(lateral_line, s.hru_lat_slope_length(h),
           "the slope length of lateral subsurface flow (m)", "the average slope length");
  negative(read_at(s.hru_impervious_depth(h)), s.hru_impervious_depth(h),
           "the depth to the impervious layer (mm)",
           "the basin's " + real_text(s.bsn_depth_impervious));
  negative(read_at(s.hru_drain_time(h)), s.hru_drain_time(h), "the tile drain time (h)", "24");
  negative(read_at(s.hru_drain_lag(h)), s.hru_drain_lag(h), "the tile drain lag time (h)", "96");
  negative(read_at(s.hru_drain_depth(h)), s.hru_drain_depth(h), "the depth of the tile drains (mm)",
           "1000");

  // Compensation factors and defaults of the values given as 0 or less.
  if (soil_evap_comp > 0.0001f) s.hru_soil_evap_comp(h) = soil_evap_comp;
  if (plant_uptake_comp > 0.0001f) s.hru_plant_uptake_comp(h) = plant_uptake_comp;
  if (s.hru_impervious_depth(h) <= 0.0f) s.hru_impervious_depth(h) = s.bsn_depth_impervious;
  if (s.hru_drain_depth(h) <= 0.0f) s.hru_drain_depth(h) = 1000.0f;
  if (s.hru_drain_time(h) <= 0.0f) s.hru_drain_time(h) = 24.0f;
  if (s.hru_drain_lag(h) <= 0.0f) s.hru_drain_lag(h) = 96.0f;
  if (s.hru_sub_area_frac(h) <= 0.0f) s.hru_sub_area_frac(h) = 1e-7f;
  if (s.hru_slope_length(h) <= 0.0f) s.hru_slope_length(h) = 50.0f;
  if (s.hru_slope(h) <= 0.0f) s.hru_slope(h) = 0.0002f;
  s.hru_lat_slope_follows(h) = s.hru_lat_slope_length(h) <= 0.0f ? 1 : 0;
  if (s.hru_soil_evap_comp(h) <= 0.0f) s.hru_soil_evap_comp(h) = 0.95f;
  if (s.hru_plant_uptake_comp(h) <= 0.0f || s.hru_plant_uptake_comp(h) > 1.0f)
    s.hru_plant_uptake_comp(h) = 1.0f;

  derive_from_slope(s, h);

  // Area: the HRU's share of the subbasin, in km2 and ha.
  s.hru_area_km2(h) = real_product(s.sub_area_km2(i), s.hru_sub_area_frac(h), f, fraction_line,
                                   "the area of the HRU in km2 (subbasin area x fraction)");
  // An HRU needs an area: a share so small that single precision rounds it to 0 (or to a
  // number without its digits) would divide the HRU's water and loads by 0.
  if (!(s.hru_area_km2(h) >= std::numeric_limits<real>::min()))
    fatal(at_line(f, fraction_line) + ": the area of HRU " + std::to_string(h) + ", " +
          real_text(s.hru_sub_area_frac(h)) + " of the subbasin's " + real_text(s.sub_area_km2(i)) +
          " km2 (" + at_read(s, SubbasinValue::area, i, "its drainage area") + "), is below " +
          real_text(std::numeric_limits<real>::min()) +
          " km2, the smallest area single precision holds; an HRU needs an area");
  s.hru_area_ha(h) =
      real_product(s.hru_area_km2(h), 100.0f, f, fraction_line, "the area of the HRU in ha");

  // Sediment of lateral and groundwater flow: mg/l to kg/m3.
  s.hru_lat_sed_conc(h) *= 0.001f;

  // Pothole depths over the HRU (mm) to volumes (m3): 1 mm over 1 ha is 10 m3.
  const real m3_per_mm =
      real_product(10.0f, s.hru_area_ha(h), f, fraction_line, "the m3 per mm over the HRU");
  s.pot_volume(h) = real_product(s.pot_volume(h), m3_per_mm, f, line_of(s.pot_volume(h)),
                                 "the pothole volume in m3");
  const real max_volume_mm = s.pot_volume_max(h);
  s.pot_volume_max(h) =
      real_product(s.pot_volume_max(h), m3_per_mm, f, line_of(s.pot_volume_max(h)),
                   "the maximum pothole volume in m3");
  s.pot_tile_max(h) = real_product(s.pot_tile_max(h), m3_per_mm, f, line_of(s.pot_tile_max(h)),
                                   "the maximum daily tile outflow in m3");
  if (pothole)
    require_pothole_room(f, h, read_at(s.pot_volume_max(h)), max_volume_mm, s.pot_volume_max(h));

  s.units.close(kHruGeneralUnit);
}

}  // namespace vorn
