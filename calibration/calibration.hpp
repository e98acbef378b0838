#pragma once
// Calibration and analysis methods run after the normal passes.
#include <span>
#include <string_view>
#include <vector>

#include "calibration/control.hpp"
#include "state/model_state.hpp"

namespace vorn {

// The parameter records of "changepar.dat" (kChangeparUnit) from its current position (its
// title line) to its end: a record whose unit list the end of the file cuts off does not count.
integer telpar(ModelState& s);

// The entries of "objmet.dat" and "responsmet.dat" from their current positions: each list
// ends at the end of its file or at a line whose variable code is below 1; at most 100 each.
void telobjresp(ModelState& s, integer& objective_count, integer& response_count);

// One model run from scratch with parameter set `set` (one change value per entry): the open
// input files back to their start, the counts again, the starting values, every input file
// read again, the set applied before the derived parameters, the input summary and headings,
// one pass. With end_of_run 1 the run ends with the basin balance, the average annual output
// and the pesticide summary. The console shows "simulation" with the run number.
void rerun(ModelState& s, std::span<const double> set, std::span<const ParameterEntry> entries,
           integer run, integer end_of_run);

// One evaluation of a search: the parameter record of the set under the parameter record
// unit, a run without the end-of-run output, then the objective values (out, one per
// objective entry) in objective mode `mode` and the response record.
void functn(ModelState& s, std::span<const double> set, std::span<const ParameterEntry> entries,
            integer run, std::span<const ObjectiveEntry> objectives,
            std::span<ResponseEntry> responses, std::span<double> objective_values, integer mode);

// Stops the run, naming changepar.dat and the line, where no value of an entry's range of
// change values can be applied to the input as read (a layer depth that every value of the
// range would leave without thickness, say). Run on the state as read, before anything is
// written; leaves the state as it found it.
void check_parameter_ranges(ModelState& s, std::span<const ParameterEntry> entries);

// Checks the observed file of every observation point before anything is written: each record
// readable in its layout, the day field of a monthly point (print mode 3) a month (1-12);
// records out of date order are warned of once per file. Stops naming the file and line.
void check_observed_files(ModelState& s);

// Stops the run before anything is written where one of the first `required` objective
// functions has no observed value to pair: none of 0 or more in its column of its point's
// observed file on a date the run writes to the point file (file.cio's period past the years
// without output, in the point's print mode). Names the objmet.dat line, the observed file and
// the dates; `need` ends the message: why the method cannot do without the observations.
// `passes`: the passes of the run whose records the scored point file holds one after the
// other (the normal run's passes, for a method that scores that run's file only). The observed
// file of every objective function, past the first `required` too, must hold a record.
void check_objective_observations(ModelState& s, std::span<const ObjectiveEntry> objectives,
                                  std::size_t required, integer passes, std::string_view need);

// Reads `count` parameter lines with their unit lists from "changepar.dat" (kChangeparUnit,
// standing at its start) and echoes them to the report unit cal_report_unit. A listed unit
// that is no unit of its code's kind (an HRU, layer, reach, subbasin, crop or pesticide the
// state holds) stops the run naming the file, line and the valid range.
std::vector<ParameterEntry> readchangepar(ModelState& s, integer count);

// Reads up to objective_count objective entries from "objmet.dat" (kObjmetUnit) and up to
// response_count response entries from "responsmet.dat" (kResponsmetUnit), each from its
// start, to the end of the file or a line whose variable code is below 1; echoes both lists to
// the report unit. A variable code above 22, or a point that no autocal command (code 16) of
// the watershed configuration names, stops the run naming the file and line.
MetricEntries readmetfiles(ModelState& s, integer objective_count, integer response_count);

// The fixed bounds of a parameter code: a changed value ends within them.
struct ChangeBounds {
  double lower = 0.001;
  double upper = 1.0;
};

// Changes value by change: method 1 replaces it, 2 adds the change, 3 changes it by that
// percentage, any other method leaves it; the result is then kept within bounds (upper
// first), whatever the method. True when the bounds moved the result.
bool chngp(float& value, double change, integer method, const ChangeBounds& bounds);

// Applies parameter set `set` (one change value per entry, in entry order) to the freshly read
// state, entry after entry in file order, and derives again at once the values the readers
// derive from a changed one (the recession factors, the USLE topographic factor, the decay
// factors, the snow-cover curve, the routed pesticide's solubility). Entries whose values the
// bounds moved are told on the report unit (when cal_report_unit is set).
void changepar(ModelState& s, std::span<const double> set, std::span<const ParameterEntry> entries);

// The soil profiles that the layer-depth codes of entries changed, checked as the soil reader
// checks them: a layer bottom above the one of the layer over it stops the run naming the
// last parameter line that changed the HRU's depths; one equal to it (a layer without
// thickness) is warned of on input.std. Called after changepar, before the derived set-up.
void check_changed_layers(ModelState& s, std::span<const ParameterEntry> entries);

}  // namespace vorn
