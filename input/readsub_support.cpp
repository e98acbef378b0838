#include "input/readsub_support.hpp"

#include <string>

#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn::subhru_input {

HruTarget hru_target(const ModelState& s, const InputFile& f) {
  const integer h = s.current_hru;
  const integer i = s.sim_day;
  if (h < 1 || h > s.hru_subbasin.extent())
    fatal(f.name() + ": read for HRU " + std::to_string(h) + ", outside the HRUs 1 to " +
          std::to_string(s.hru_subbasin.extent()) + " that the sizing pass counted");
  if (i < 1 || i > s.sub_area_km2.extent())
    fatal(f.name() + ": read for subbasin " + std::to_string(i) + ", outside the subbasins 1 to " +
          std::to_string(s.sub_area_km2.extent()) + " that the sizing pass counted");
  return {h, i};
}

real real_product(real a, real b, const InputFile& f, int line, std::string_view what) {
  // The product of two floats is exact in double; rounding it once gives the float product.
  const double exact = static_cast<double>(a) * static_cast<double>(b);
  real result = 0.0f;
  if (to_real(exact, result)) return result;
  fatal((line > 0 ? at_line(f, line) : f.name()) + ": " + std::string(what) + " (" + real_text(a) +
        " x " + real_text(b) + ") is beyond the range of single precision");
}

}  // namespace vorn::subhru_input
