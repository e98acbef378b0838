#pragma once
// Whether code raised a floating-point exception that the program's run traps (invalid
// operation, division by zero, overflow). The tests run without the traps, so a value that
// would have ended a run shows only in the sticky flags.
#include <cfenv>

namespace vorn::testing {

class TrappedFlags {
 public:
  TrappedFlags() { std::feclearexcept(FE_ALL_EXCEPT); }
  // The trapped exceptions raised since construction, as text ("" when none).
  static const char* raised() {
    if (std::fetestexcept(FE_INVALID)) return "invalid operation";
    if (std::fetestexcept(FE_DIVBYZERO)) return "division by zero";
    if (std::fetestexcept(FE_OVERFLOW)) return "overflow";
    return "";
  }
};

}  // namespace vorn::testing
