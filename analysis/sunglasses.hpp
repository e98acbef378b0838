#pragma once
// The Sunglasses selection (methods 8 and 9): after a search and its ParaSol analysis, the
// runs walked from the best criterion up until their biases span every objective function's
// limits; the criterion reached there bounds the selected sets.
#include <span>

#include "input/method_files.hpp"
#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

// The inputs of one selection.
struct SunglassesInputs {
  integer objective_count = 0;
  integer parameter_count = 0;
  integer run_count = 0;  // N: runs 1..N after run 0
  integer response_count = 0;
  std::span<const double> lower;  // parameter bounds
  std::span<const double> upper;
  std::span<const integer> observation_counts;  // per objective function
};

// The selection over the run files (sceparobj.dat, sceobjf.out, the bias records and the
// response records on their units), with the limits of sunglasmet.in read from where its
// unit stands; writes the report (18011), the console and the three good-set units
// (19012 objective values, 19013 parameter sets, 19014 response values) after what they hold.
// A percentage of range over a span of width 0 (equal bounds, a response with one value in
// every run) is written as 0.
void sunglasunc(ModelState& s, const SunglassesInputs& in);

// The limits of sunglasmet.in read from its start to its end, stopping on a record the
// selection cannot use, and the file back at its start: the drivers check them before they
// open any file for writing.
void check_bias_limits(ModelState& s, integer objective_count);

// Stable ascending sort of x carrying idx: idx[i] ends as the 1-based position the value now
// at i had before the sort (equal values keep their order).
void sorteer6(std::span<double> x, std::span<integer> idx);

}  // namespace vorn
