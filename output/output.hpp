#pragma once
// Output headings, input summaries and end-of-pass summaries.
#include "state/model_state.hpp"

namespace vorn {

void std1(ModelState& s);
void std2(ModelState& s);
void headout(ModelState& s);
// End-of-pass basin budgets of the soil water, the ponds and the reservoirs; the residuals
// replace the start values (bsn_sw_balance, bsn_pnd_vol_init/sed_init, bsn_res_vol_init/
// sed_init) and are printed nowhere.
void finalbal(ModelState& s);
// Soil-water residual (mm): bsn_sw_balance + bsn_snow_init - final_snow + precipitation -
// runoff - lateral flow - ET - percolation - last day's soil water + transmission losses +
// irrigation, the fluxes the run totals of out_bsn_aa.
void swbl(ModelState& s, real final_snow, real irrigation);
// Residual of an impounded store: water (m3) into start_volume as mm over area_ha, sediment
// (t) into start_sediment as t/ha. The caller makes sure area_ha > 0.0001.
void vbl(real evaporation, real seepage, real rainfall, real inflow, real outflow,
         real& start_volume, real& start_sediment, real sediment_in, real sediment_out,
         real sediment_settled, real final_volume, real final_sediment, real area_ha);
void writeaa(ModelState& s);
void pestw(ModelState& s);
// Yearly heading block of output.std (output2.std in a later pass of a second-output run).
void std3(ModelState& s);
// Fills the column-start tables that the column map files report.
void header(ModelState& s);

// Daily lines of the HRU, impoundment and subbasin tables.
void hruday(ModelState& s);
void impndday(ModelState& s);
void subday(ModelState& s);

// The day's output lines and their sums into the month; called after the day's commands.
void writed(ModelState& s);
// Closes a month (and a year) when the month changed at the end of the day, or on the run's
// last day.
void writem(ModelState& s);
// Closes a year: the yearly lines, then the year's sums into the run totals.
void writea(ModelState& s);

// Period lines of the HRU table: the month just ended, the year, the run's average year.
void hrumon(ModelState& s);
void hruyr(ModelState& s);
void hruaa(ModelState& s, real years);
// Reach table: the day's lines, the month of `days` simulated days, the year, the average year.
void rchday(ModelState& s);
void rchmon(ModelState& s, integer days);
void rchyr(ModelState& s);
void rchaa(ModelState& s, real years);
// Days simulated in the current year up to the day just simulated (sim_day - year_first_day
// + 1): fewer than the year's length in a partial first or last year; at least 1.
integer year_days_simulated(const ModelState& s);
// The share of simulated year y in a count of the run's years: 0 for a skipped year, 1 for a
// whole year, the fraction of a first year started or a last year ended mid-year, measured in
// years of `year_length` days; `forecast_days` are added to a started first year and taken
// off an ended last year, as years_averaged counts them.
real year_share(const ModelState& s, integer y, integer year_length, integer forecast_days);
// The run's years counted at its end (partial years in days of its last year) with
// `forecast_days`: years_averaged with forecast_day_count; with 0, the years simulated after
// the skipped ones, every day counted, which the reach totals cover.
real count_years(const ModelState& s, integer forecast_days);
// The current year's share of the years simulated (year_share without forecast days, in
// days of the run's last year): the weight of its yearly reach means in the run totals.
real year_share_simulated(const ModelState& s);
// Period lines of the subbasin table.
void submon(ModelState& s);
void subyr(ModelState& s);
void subaa(ModelState& s, real years);
// Period lines of the impoundment table and the end-of-run summary of output.std.
void impndmon(ModelState& s);
void impndyr(ModelState& s);
void impndaa(ModelState& s, real years);
void stdaa(ModelState& s);

}  // namespace vorn
