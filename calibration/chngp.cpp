// The change of one model value by a parameter's change value, within the code's bounds.
#include "calibration/calibration.hpp"

namespace vorn {

bool chngp(float& value, double change, integer method, const ChangeBounds& bounds) {
  // In double until the bounds have applied: a change far beyond the bounds must not
  // overflow single precision before they pull it back.
  double x = value;
  switch (method) {
    case 1: x = change; break;
    case 2: x = x + change; break;
    case 3: x = x * (change / 100.0 + 1.0); break;
    default: break;
  }
  bool moved = false;
  if (x > bounds.upper) {
    x = bounds.upper;
    moved = true;
  }
  if (x < bounds.lower) {
    x = bounds.lower;
    moved = true;
  }
  value = static_cast<float>(x);
  return moved;
}

}  // namespace vorn
