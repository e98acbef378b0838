#include <cmath>

#include "plants/plants.hpp"

namespace vorn {

// Nutrient stress from the plant's content relative to its optimum: none from the optimum on,
// full stress at or below half of it.
void nuts(real actual, real optimal, real& stress) {
  const real x = 200.0f * (actual / (optimal + 0.0001f) - 0.5f);
  if (x <= 0.0f)
    stress = 0.0f;
  else if (x < 99.0f)
    stress = x / (x + std::exp(3.535f - 0.02597f * x));
  else
    stress = 1.0f;
  if (optimal <= 1e-6f) stress = 1.0f;
}

}  // namespace vorn
