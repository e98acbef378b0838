#pragma once
// The year and day loop of one pass, with its time state and the resets by day and year.
#include "state/model_state.hpp"

namespace vorn {

// One simulation pass: every simulated year and, in each, every simulated day. On return
// year_index is sim_years + 1 and calendar_year has advanced by sim_years.
void simulate(ModelState& s);

// The routines a pass calls beside its own steps, by their role in it.
struct PassRoutines {
  void (*sim_inityr)(ModelState&);
  void (*std3)(ModelState&);
  void (*sim_initday)(ModelState&);
  void (*clicon)(ModelState&);
  void (*command)(ModelState&);
  void (*writed)(ModelState&);
  void (*writem)(ModelState&);
  void (*tillmix)(ModelState&, integer, real);
};
// The model's routines (simulate runs with them).
const PassRoutines& pass_routines();
// The pass of `simulate` with the routines given (tests see the order of the calls through it).
void run_pass(ModelState& s, const PassRoutines& routines);

// current_month from day_of_year; a day past the year's end gives 1.
void xmon(ModelState& s);

// Clears the day's values of every HRU, subbasin and reach and the basin's daily sums, and
// takes the month of the day about to be simulated into previous_day_month.
void sim_initday(ModelState& s);

// Points every HRU's schedules back to their first entry, clears the yearly sums, and in the
// first year after the skip years clears the monthly output sums once.
void sim_inityr(ModelState& s);

}  // namespace vorn
