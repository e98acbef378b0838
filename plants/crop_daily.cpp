/*
 * Copies each plant's daily growth parameters out of the per-parameter database arrays into one
 * record, so that the growth routines read them together. plant_pass_setup has to run before a
 * pass relies on the copies or on its two "none in this pass" flags, since neither follows later
 * changes to the arrays. A plant number outside the copies is served from a spare record filled on
 * demand. Builds with VORN_CHECKED compare copies and flags with the arrays at each read and abort
 * on a difference.
 */
#include "plants/crop_daily.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "plants/plants.hpp"

namespace vorn {

CropDaily crop_daily_from_tables(const ModelState& s, integer plant) {
  CropDaily c;
  c.crop_class = s.crop_class(plant);
  c.base_temp = s.crop_base_temp(plant);
  c.opt_temp = s.crop_opt_temp(plant);
  c.light_extinction = s.crop_light_extinction(plant);
  c.rue = s.crop_rue(plant);
  c.rue_vpd_decline = s.crop_rue_vpd_decline(plant);
  c.co2_shape1 = s.crop_co2_shape1(plant);
  c.co2_shape2 = s.crop_co2_shape2(plant);
  c.lai_shape1 = s.crop_lai_shape1(plant);
  c.lai_shape2 = s.crop_lai_shape2(plant);
  c.max_canopy_height = s.crop_max_canopy_height(plant);
  c.lai_decline_frac = s.crop_lai_decline_frac(plant);
  c.max_lai = s.crop_max_lai(plant);
  c.harvest_index = s.crop_harvest_index(plant);
  c.years_to_maturity = s.crop_years_to_maturity(plant);
  c.tree_max_biomass = s.crop_tree_max_biomass(plant);
  // Points 1 and 3 of the nitrogen curve are the ones kept; point 2 is not copied, and the
  // phosphorus curve below is treated alike.
  c.n_frac_emergence = s.crop_n_frac_curve(1, plant);
  c.n_frac_maturity = s.crop_n_frac_curve(3, plant);
  c.n_curve_shape1 = s.crop_n_curve_shape1(plant);
  c.n_curve_shape2 = s.crop_n_curve_shape2(plant);
  c.p_frac_emergence = s.crop_p_frac_curve(1, plant);
  c.p_frac_maturity = s.crop_p_frac_curve(3, plant);
  c.p_curve_shape1 = s.crop_p_curve_shape1(plant);
  c.p_curve_shape2 = s.crop_p_curve_shape2(plant);
  return c;
}

// Out of line and cold: the daily routines keep no room for it.
[[gnu::noinline, gnu::cold]] const CropDaily& read_crop_daily_spare(ModelState& s, integer plant) {
  // There is one spare record per state, so the returned reference shows another plant's values
  // after the next call here.
  s.crop_daily_spare = crop_daily_from_tables(s, plant);
  return s.crop_daily_spare;
}

void plant_pass_setup(ModelState& s) {
  // Every array of the plant database has the same extent, the database's size.
  const integer plants = s.crop_rue.extent();
  s.crop_daily.allocate(plants);
  for (integer plant = 1; plant <= plants; ++plant)
    s.crop_daily(plant) = crop_daily_from_tables(s, plant);

  // The tests of grow, over every entry of the tables (a NaN passes neither).
  s.no_bio_target =
      std::none_of(s.sched_bio_target.data(), s.sched_bio_target.data() + s.sched_bio_target.size(),
                   [](real target) { return target > 0.01f; });
  // An empty table also sets the flag, and a single HRU with a threshold of 0.9 clears it for all,
  // so that every HRU's threshold is read again.
  s.no_auto_n_fert = std::none_of(s.hru_auto_n_stress.data(),
                                  s.hru_auto_n_stress.data() + s.hru_auto_n_stress.size(),
                                  [](real threshold) { return threshold > 0.0f; });
}

#if defined(VORN_CHECKED)
void pass_setup_stale(const char* what, integer j) {
  std::fprintf(stderr, "vorn2003: %s of HRU %d was set after the pass started without one\n", what,
               j);
  std::fflush(stderr);
  std::abort();
}

namespace {
// Compares bits, not values: an unchanged NaN counts as equal, whereas 0.0 and -0.0 differ.
bool same_bits(real a, real b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The record's reals in one order, for a comparison field by field.
std::array<real, 22> reals_of(const CropDaily& c) {
  // A real added to CropDaily must be added here and to the array's size, or its changes go
  // unnoticed.
  return {c.base_temp,       c.opt_temp,          c.light_extinction, c.rue,
          c.rue_vpd_decline, c.co2_shape1,        c.co2_shape2,       c.lai_shape1,
          c.lai_shape2,      c.max_canopy_height, c.lai_decline_frac, c.max_lai,
          c.harvest_index,   c.tree_max_biomass,  c.n_frac_emergence, c.n_frac_maturity,
          c.n_curve_shape1,  c.n_curve_shape2,    c.p_frac_emergence, c.p_frac_maturity,
          c.p_curve_shape1,  c.p_curve_shape2};
}
}  // namespace

void check_crop_daily(const ModelState& s, integer plant) {
  // The plant number must lie within the copies; crop_daily tests that before calling.
  const CropDaily& kept = s.crop_daily(plant);
  const CropDaily now = crop_daily_from_tables(s, plant);
  const auto kept_reals = reals_of(kept);
  const auto now_reals = reals_of(now);
  // The two fields that reals_of leaves out are compared directly.
  bool same = kept.crop_class == now.crop_class && kept.years_to_maturity == now.years_to_maturity;
  for (std::size_t k = 0; k < std::size(kept_reals); ++k)
    same = same && same_bits(kept_reals[k], now_reals[k]);
  if (!same) {
    std::fprintf(stderr, "vorn2003: plant %d's database entry changed after the pass copied it\n",
                 plant);
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
  }
}
#endif

}  // namespace vorn
