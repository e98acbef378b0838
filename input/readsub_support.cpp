/*
 * Checks the HRU and subbasin numbers held in the state before a reader indexes arrays with them,
 * and stops values that exceed single precision or a given bound. The target functions only read
 * the state and hand back numbers that passed. Each failed check ends in fatal with a message that
 * starts from the input file.
 */
#include "input/readsub_support.hpp"

#include <cstdint>
#include <string>

#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn::subhru_input {

namespace {

void check_subbasin(const InputFile& f, integer i, integer limit) {
  if (i < 1 || i > limit)
    fatal(file_label(f) + ": read for subbasin " + std::to_string(i) + ", outside the subbasins 1 to " +
          std::to_string(limit) + " that the sizing pass counted");
}

}  // namespace

HruTarget hru_target(const ModelState& s, const InputFile& f) {
  const integer h = s.current_hru;
  const integer i = s.sim_day;
  if (h < 1 || h > s.hru_subbasin.extent())
    fatal(file_label(f) + ": read for HRU " + std::to_string(h) + ", outside the HRUs 1 to " +
          std::to_string(s.hru_subbasin.extent()) + " that the sizing pass counted");
  check_subbasin(f, i, s.sub_area_km2.extent());
  return {h, i};
}

SubbasinTarget subbasin_target(const ModelState& s, const InputFile& f, integer subbasin_limit,
                               integer hru_limit) {
  const integer i = s.sim_day;
  // Must come before the two lookups below, which use i as an index.
  check_subbasin(f, i, subbasin_limit);
  // A subbasin without HRUs (first HRU 0) has none to copy to.
  const integer count = s.sub_hru_count(i);
  const integer first = s.sub_first_hru(i);
  // Without this test an empty subbasin would be refused, as its first HRU 0 is below 1.
  if (count > 0) {
    // First 5 and count 3 give last 7; the 64-bit sum keeps large numbers from wrapping past the
    // check.
    const std::int64_t last = std::int64_t{first} + count - 1;
    if (first < 1 || last > hru_limit)
      fatal(file_label(f) + ": HRUs " + std::to_string(first) + " to " + std::to_string(last) +
            " of subbasin " + std::to_string(i) + " lie outside the HRUs 1 to " +
            std::to_string(hru_limit) + " that the sizing pass counted");
  }
  return {i, first, count};
}

real real_product(real a, real b, const InputFile& f, int line, std::string_view what) {
  // The product of two floats is exact in double; rounding it once gives the float product.
  const double exact = static_cast<double>(a) * static_cast<double>(b);
  real result = 0.0f;
  // 1e30 x 1e10 fits a double but not a float, whose limit is about 3.4e38, so it goes on to
  // fatal.
  if (to_real(exact, result)) return result;
  fatal((line > 0 ? at_line(f, line) : file_label(f)) + ": " + std::string(what) + " (" + real_text(a) +
        " x " + real_text(b) + ") is beyond the range of single precision");
}

void refuse_above(const InputFile& f, std::span<const AtMost> values) {
  // A value equal to its bound passes; the first one above it, in span order, ends the run.
  for (const AtMost& v : values)
    if (v.value > v.most && v.line > 0)
      fatal(read_error_message(f, v.line, v.what, real_text(v.value)));
}

}  // namespace vorn::subhru_input
