// qman: flow through a channel section by Manning's equation.
#include <cmath>

#include "input/channel.hpp"

namespace vorn {

real qman(real area, real radius, real manning_n, real slope) {
  return area * std::pow(radius, 0.6666f) * std::sqrt(slope) / manning_n;
}

}  // namespace vorn
