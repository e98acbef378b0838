#pragma once
// The current-unit and time variables that routines read instead of taking arguments.
#include "state/arrays.hpp"

namespace vorn {

struct TimeState {
  // Day counter of the year and day loop. During input it carries the element a reader
  // works on: the configuration reader puts a command's first argument (subbasin, reach,
  // reservoir or record-file number) here before it calls that command's readers, and
  // the input finishing sequence runs it over the HRU numbers.
  integer sim_day = 0;
  // Day of the year (1-366) and its month (1-12).
  integer day_of_year = 0;
  integer current_month = 0;
  // The HRU a routine works on: the subbasin reader sets it before it calls the HRU
  // readers, the pond and water-use readers while they copy subbasin values to the HRUs.
  integer current_hru = 0;
  // Number of the simulated year, 1 for the first.
  integer year_index = 0;
};

}  // namespace vorn
