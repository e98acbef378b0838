#pragma once
// What every fuzz target shares: the floating-point environment of a run, switched on
// around the code under test only.
//
// The program runs with traps for invalid operation, division by zero and overflow, and
// with underflow flushed to zero (platform/system.cpp). Here the traps raise SIGFPE
// without the program's handler, so libFuzzer reports a trap as a crash with its stack:
// a trap in the input code is a real finding. libFuzzer's own arithmetic between inputs
// runs with the traps off again.
#include <fenv.h>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace vorn::fuzz {

class RunFpEnvironment {
 public:
  RunFpEnvironment() {
#if defined(__x86_64__) || defined(__i386__)
    saved_csr_ = _mm_getcsr();
    _mm_setcsr(saved_csr_ | 0x8000 | 0x0040);  // flush to zero, denormals are zero
#endif
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  }
  ~RunFpEnvironment() {
    fedisableexcept(FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__) || defined(__i386__)
    _mm_setcsr(saved_csr_ & ~0x3fu);  // without the sticky flags of the run
#endif
  }
  RunFpEnvironment(const RunFpEnvironment&) = delete;
  RunFpEnvironment& operator=(const RunFpEnvironment&) = delete;

 private:
#if defined(__x86_64__) || defined(__i386__)
  unsigned saved_csr_ = 0;
#endif
};

}  // namespace vorn::fuzz
