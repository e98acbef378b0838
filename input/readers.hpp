#pragma once
// Readers of the input files and the derived-parameter set-up, in start-up order.
#include <string_view>

#include "state/model_state.hpp"

namespace vorn {

// Units on which a reader leaves a file open for the reader after it: the master-file
// reader the basin file and the forecast file, the basin-file reader the watershed
// water-quality file.
inline constexpr UnitId kBasinUnit = 103;
inline constexpr UnitId kForecastUnit = 109;
inline constexpr UnitId kWaterQualityUnit = 101;

// Whether the readers fill the state at start-up or again for a calibration method's rerun.
enum class InputReading { startup, rerun };

// Every input file read into the allocated state, in the readers' order from the master file
// to the watershed configuration with its commands' files (the forecast statistics when a
// forecast start is set). At start-up it also allocates the perturbations of method 9; a
// rerun reads into what start-up allocated. Neither the atmospheric deposition nor the
// derived parameters: the caller follows with them.
void read_input_files(ModelState& s, InputReading reading);

void readfile(ModelState& s);
void readbsn(ModelState& s);
void readwwq(ModelState& s);
void readfcst(ModelState& s);
void readcrop(ModelState& s);
void readtill(ModelState& s);
void readpest(ModelState& s);
void readfert(ModelState& s);
void readurban(ModelState& s);
void readfig(ModelState& s);
void readatmodep(ModelState& s);
void readinpt(ModelState& s);

// Readers that the configuration reader calls for each command, with the element number
// (subbasin, reach, reservoir or record file) in sim_day.
void readsub(ModelState& s);
void readrte(ModelState& s);
void readswq(ModelState& s);
void readres(ModelState& s);
void readlwq(ModelState& s);
void lwqdef(ModelState& s);
// The reservoir number in sim_day, for the reservoir readers and defaults; one outside 1 to
// max_reservoirs stops the run, the message starting with who.
integer reservoir_in_sim_day(const ModelState& s, std::string_view who);
void readmon(ModelState& s);
void readyr(ModelState& s);
void readcnst(ModelState& s);

// Readers that the subbasin reader calls: the subbasin's weather generator, ponds and
// water use, and each HRU's general, soil-chemistry, management, soil and groundwater
// files, with the HRU in current_hru.
void readwgn(ModelState& s);
void readpnd(ModelState& s);
void readwus(ModelState& s);
void readhru(ModelState& s);
void readchm(ModelState& s);
void readmgt(ModelState& s);
void readsol(ModelState& s);
void readgw(ModelState& s);

// Set-ups of the input finishing sequence: the soil of the HRU in sim_day, then the
// routing, water-use, hydrology and impoundment parameters of the whole basin.
void soil_chem(ModelState& s);
void soil_phys(ModelState& s);
void soil_par(ModelState& s);
// Travel time (h) of the water between field capacity and saturation, drainable_mm, through
// a layer of saturated conductivity ksat_mm_h (mm/h): at least 1 h; +infinity where the layer
// does not conduct, or so slowly that the time exceeds every real, so that no water
// percolates. Raises no floating-point exception, underflow included.
real perc_travel_time(real drainable_mm, real ksat_mm_h);
void rteinit(ModelState& s);
void h2omgt_init(ModelState& s);
void hydroinit(ModelState& s);
void impnd_init(ModelState& s);
// Pieces of the finishing sequence: the pesticide bookkeeping, and the travel-time tables
// and bank recession of reaches numbered like no subbasin with HRUs.
void readinpt_pesticides(ModelState& s);
void rteinit_reaches(ModelState& s);

// Values the readers derive from one value read, which a changed parameter derives again.
// USLE topographic factor of a slope (m/m) of length slope_length (m): the length factor
// (L / 22.128)^m with an exponent that grows with the slope, times the steepness factor.
real usle_ls(real slope, real slope_length);
// Share left after one day of first-order decay with the given half-life (days); 0 when the
// half-life is not given. 0.693 stands for ln 2. Below 1e-30 days the share is 0 as well,
// and the quotient is never formed where it would overflow.
float daily_decay(float half_life);
// What the HRU reader derives from the slope and slope length of HRU h: the USLE topographic
// factor, and the lateral slope length where the HRU file leaves it to the slope length.
void derive_from_slope(ModelState& s, integer h);
// The reach of subbasin i takes the revap coefficient of the subbasin's last HRU (the last
// groundwater file read) for its bank storage: the number of that HRU, 0 without HRUs.
integer bank_revap_hru(const ModelState& s, integer i);
// Nitrate of the shallow aquifer, kg N/ha, from its concentration (mg/l) in storage_mm of
// water: 1 mg/l over 1 mm is 0.01 kg/ha.
real shallow_aquifer_no3(real concentration, real storage_mm);
// And back: the concentration (mg/l) of no3_kg_ha in storage_mm of water, 0 without water.
real shallow_aquifer_no3_concentration(real no3_kg_ha, real storage_mm);
// The in-stream rates that the water-quality files give per day, as the state keeps them: per
// hour where the routing is hourly (route option 3 or more for the reach rates, exactly 3 for
// the basin's algal growth and respiration), and back.
bool reach_rates_per_hour(const ModelState& s);
bool algae_rates_per_hour(const ModelState& s);
real rate_as_kept(real per_day, bool per_hour);
real rate_per_day(real kept, bool per_hour);
// The light half-saturation coefficient of the watershed water-quality file, kJ/(m2 min), as
// the state keeps it, MJ/(m2 h), and back.
real light_half_sat_as_kept(real in_file);
real light_half_sat_in_file(real kept);
// The curve number of HRU h that its management file gives, as the state keeps it: blended
// with that of the impervious share in an urban HRU; and the file's value of a kept one.
real curve_number_as_kept(const ModelState& s, integer h, real in_file);
real curve_number_in_file(const ModelState& s, integer h, real kept);
// The moist soil albedo of the soil file as the state keeps it: at least 0.1.
real soil_albedo_as_kept(real in_file);
// The daily retention of the shallow aquifer's nitrate that the groundwater reader keeps for a
// half-life (days) of its file: 0 or less takes 365 days.
real aquifer_no3_retention(real half_life);
// Keeps value as its file gives it in values(h), sized to `hrus` when first used.
void keep_as_read(Array1<real>& values, integer hrus, integer h, real value);

}  // namespace vorn
