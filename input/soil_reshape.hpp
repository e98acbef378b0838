#pragma once
// The reshaping of an HRU's soil profile as read, shared by the soil reader and the
// alternative soil-parameter set-up: the 10-mm surface layer, the layer boundary at the
// rooting depth and the soil defaults. Also the record of which set-ups have derived an
// HRU's soil from those values, so that none converts a value twice.
#include <string>
#include <string_view>

#include "state/model_state.hpp"

namespace vorn {

// Where an error of the reshaping is reported: `where` starts the message (a file and
// line, or the set-up and HRU), `hint` ends it with the likely cause.
struct SoilReshapeContext {
  std::string where;
  std::string hint;
  // The first plant's root depth counts only when the HRU has rotation years (the soil
  // reader); the alternative set-up takes crop slot 1 of rotation year 1 untested.
  bool plant_needs_rotation = true;
};

// Reshapes the n layers of HRU h as they stand in the layer arrays (depths, physical
// properties and the chemistry concentrations in mg/kg): a 10-mm surface layer on a first
// layer deeper than 10.1 mm; the rooting depth from the profile bottom when the soil gives
// none, bounded by that of the rotation's first plant; a layer boundary at the rooting
// depth; the defaults of albedo, anion exclusion, starting residue, bulk density and
// available water capacity. Stores the final count in hru_layer_count(h), returns it, and
// marks the soil of h as read, not yet derived. A profile that outgrows the layer arrays
// stops the run.
integer reshape_soil_profile(ModelState& s, integer h, integer n, const SoilReshapeContext& at);

// The HRU whose number stands in sim_day, for the soil set-up named `setup`: stops the run
// when sim_day is no HRU of the state (1 to max_hrus).
integer soil_setup_hru(const ModelState& s, std::string_view setup);
// The layer count of HRU j: stops the run unless it is 1 to the layers the arrays hold and
// the layer bottoms deepen from the surface down (a layer may be 0 mm thick, not less).
integer soil_setup_layers(const ModelState& s, integer j, std::string_view setup);

// The products that the soil set-ups will form from the n layers of HRU h as they stand
// (reshaped, with their defaults and the chemistry concentrations as read), computed
// without storing anything: a product beyond single precision stops the run, the message
// starting with `where` or `where_layers` (the layer products, followed by the layer and
// its values) or `where_erosion` (the erosion factor).
// The soil reader runs them so that such a stop names its file and line instead of an HRU.
void check_soil_chem_products(const ModelState& s, integer h, integer n, const std::string& where);
void check_soil_phys_products(const ModelState& s, integer h, integer n,
                              const std::string& where_layers, const std::string& where_erosion);

// Marks of how the reshaping took an HRU's rooting depth, kept with the set-up stages in
// hru_soil_derived: the soil gives none, so it is the profile bottom's; the first plant's root
// depth counts without rotation years (the alternative set-up).
inline constexpr integer kSoilRootAtBottom = 4;
inline constexpr integer kSoilPlantRootUntested = 8;

// Where the soil of HRU h gives no rooting depth, takes it again from the bottom of its
// (changed) profile, bounded by the first plant's, as the reshaping does; otherwise leaves it.
void root_depth_from_bottom(ModelState& s, integer h);

// The set-up stages of HRU h (kSoilChemDerived, kSoilPhysDerived) done since its soil was
// last read.
bool soil_derived(const ModelState& s, integer h, integer stage);
void mark_soil_derived(ModelState& s, integer h, integer stage);
// The soil of h holds the values as read again: every stage is to run.
void mark_soil_as_read(ModelState& s, integer h);

}  // namespace vorn
