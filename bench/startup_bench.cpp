// Times the start-up of a basin: the sizing pass and the allocation of the state.
// Usage: vorn_bench <basin directory> [repetitions]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "input/sizing.hpp"
#include "platform/fatal.hpp"
#include "state/model_state.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <basin directory> [repetitions]\n", argv[0]);
    return 2;
  }
  if (chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 2;
  }
  const int reps = argc > 2 ? std::atoi(argv[2]) : 5;
  using clock = std::chrono::steady_clock;
  double best_sizing = 1e30, best_alloc = 1e30;
  std::size_t bytes = 0;
  int hrus = 0;
  try {
    for (int r = 0; r < reps; ++r) {
      auto s = std::make_unique<vorn::ModelState>();
      const auto t0 = clock::now();
      vorn::getallo(*s);
      const auto t1 = clock::now();
      vorn::allocate_parms(*s);
      const auto t2 = clock::now();
      best_sizing = std::min(best_sizing, std::chrono::duration<double>(t1 - t0).count());
      best_alloc = std::min(best_alloc, std::chrono::duration<double>(t2 - t1).count());
      bytes = vorn::state_bytes(*s);
      hrus = s->max_hrus;
    }
  } catch (const vorn::FatalError& e) {
    std::fprintf(stderr, "vorn_bench: %s\n", e.what());
    return 1;
  }
  // The state must grow in proportion to the counts: bytes per HRU stay level from one basin
  // size to the next.
  std::printf(
      "hrus %d  sizing pass %.4f s  allocation %.4f s  state %zu bytes (%.1f MiB, %.0f per HRU)\n",
      hrus, best_sizing, best_alloc, bytes, static_cast<double>(bytes) / (1024.0 * 1024.0),
      hrus > 0 ? static_cast<double>(bytes) / hrus : 0.0);
  return 0;
}
