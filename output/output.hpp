#pragma once
// Output headings, input summaries and end-of-pass summaries.
#include "state/model_state.hpp"

namespace vorn {

void std1(ModelState& s);
void std2(ModelState& s);
void headout(ModelState& s);
void finalbal(ModelState& s);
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
// The share of the current year that the run's year count (years_averaged) gives it: 1 for a
// whole year, the fraction counted for a first year started or a last year ended mid-year.
real year_share_averaged(const ModelState& s);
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
