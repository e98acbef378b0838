#pragma once
// Soil nutrients, pesticides and bacteria of the HRU current_hru.
#include "state/model_state.hpp"

namespace vorn {

// Soil temperature of each layer.
void solt(ModelState& s);
// Mineralisation, decay and immobilisation of nitrogen and phosphorus.
void nminrl(ModelState& s);
// Nitrification and ammonia volatilisation.
void nitvol(ModelState& s);
// Phosphorus sorption between the mineral pools.
void pminrl(ModelState& s);
// Wash-off of foliar pesticide to the soil surface.
void washp(ModelState& s);
// First-order decay of pesticide on foliage and in the soil.
void decay(ModelState& s);
// Pesticide in surface runoff, lateral flow and percolation.
void pestlch(ModelState& s);
// Enrichment ratio of sediment-attached loads; unit_level below 1 selects the HRU.
void enrsb(ModelState& s, integer unit_level);
// Pesticide sorbed to eroded sediment; unit_level below 1 selects the HRU.
void pesty(ModelState& s, integer unit_level);
// Organic nitrogen on eroded sediment; unit_level below 1 selects the HRU.
void orgn(ModelState& s, integer unit_level);
// Organic and mineral phosphorus on eroded sediment; unit_level below 1 selects the HRU.
void psed(ModelState& s, integer unit_level);
// Nitrate of the day's rain.
void nrain(ModelState& s);
// Nitrate in surface runoff, lateral flow and percolation.
void nlch(ModelState& s);
// Soluble phosphorus in surface runoff and leaching.
void solp(ModelState& s);
// Algae, oxygen demand and dissolved oxygen of the surface runoff.
void subwq(ModelState& s);
// Bacteria die-off, wash-off and transport.
void bacteria(ModelState& s);
// Soluble phosphorus in groundwater flow.
void gwnutr(ModelState& s);
// Nitrate of the shallow aquifer and of groundwater flow.
void gw_no3(ModelState& s);

}  // namespace vorn
