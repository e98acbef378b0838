// Placeholder definitions of the scoring functions until they are built.
#include "calibration/scoring.hpp"

#include "platform/fatal.hpp"

namespace vorn {

void objfunctn(ModelState&, std::span<double>, std::span<const ObjectiveEntry>, integer, integer) {
  fatal("objective functions are not built yet");
}

void response(ModelState&, std::span<ResponseEntry>, integer) {
  fatal("response functions are not built yet");
}

void countobs(ModelState&, std::span<const ObjectiveEntry>, std::span<integer>, std::span<double>,
              std::span<double>) {
  fatal("observation statistics are not built yet");
}

}  // namespace vorn
