#include <cstdint>

#include "climate/random.hpp"

namespace vorn {

void gcycl(ModelState& s) {
  for (integer stream = 1; stream <= 9; ++stream) s.rand_stream_index(stream) = stream;
  for (integer j = 1; j <= s.max_hrus; ++j)
    for (integer slot = 1; slot <= 9; ++slot) s.hru_rand_seed(slot, j) = kDefaultSeeds[slot - 1];

  integer working = kCycleSeed;
  if (s.rand_cycle_count != 0) {
    // Only HRU 1 gets cycled seeds: each stream starts a random number of draws (up to
    // 100 per cycle) further along the working stream.
    const real draws_per_cycle_unit = static_cast<real>(std::int64_t{100} * s.rand_cycle_count);
    for (integer slot = 1; slot <= 9; ++slot) {
      const real u = aunif(working);
      advance_seed(working, static_cast<std::int64_t>(draws_per_cycle_unit * u));
      if (s.max_hrus >= 1) s.hru_rand_seed(slot, 1) = working;
    }
    // Shuffle of the stream order, from the same working stream. A deviate of exactly 1.0
    // would pick one past the last stream still in play: it picks that last one instead.
    for (integer stream = 9; stream >= 1; --stream) {
      const integer kept = s.rand_stream_index(stream);
      const real u = aunif(working);
      integer pick = static_cast<integer>(static_cast<real>(stream) * u + 1.0f);
      if (pick > stream) pick = stream;
      s.rand_stream_index(stream) = s.rand_stream_index(pick);
      s.rand_stream_index(pick) = kept;
    }
  }

  for (integer j = 1; j <= s.max_hrus; ++j)
    s.hru_rand_seed(10, j) = s.hru_rand_seed(s.rand_stream_index(6), j);
  // The first member of each day-pair of the normal deviates (solar, rain, tmax, tmin);
  // each draw moves its stream on.
  for (integer j = 1; j <= s.max_hrus; ++j) {
    s.hru_rnd_prev_solar(j) = aunif(s.hru_rand_seed(s.rand_stream_index(2), j));
    s.hru_rnd_prev_precip(j) = aunif(s.hru_rand_seed(s.rand_stream_index(3), j));
    s.hru_rnd_prev_tmax(j) = aunif(s.hru_rand_seed(s.rand_stream_index(8), j));
    s.hru_rnd_prev_tmin(j) = aunif(s.hru_rand_seed(s.rand_stream_index(9), j));
  }
}

}  // namespace vorn
