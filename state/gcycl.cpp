#include <cstdint>

#include "state/weather_random.hpp"

namespace vorn {

void gcycl(ModelState& s) {
  // Every column of the table: one per HRU, and beyond the HRUs those that the
  // weather-generator reader addresses by subbasin number.
  const integer columns = s.hru_rand_seed.extent(2);
  for (integer stream = 1; stream <= 9; ++stream) s.rand_stream_index(stream) = stream;
  for (integer j = 1; j <= columns; ++j)
    for (integer slot = 1; slot <= 9; ++slot) s.hru_rand_seed(slot, j) = kDefaultSeeds[slot - 1];

  integer working = kCycleSeed;
  if (s.rand_cycle_count != 0) {
    // Only HRU 1 gets cycled seeds: each stream starts a random number of draws (up to
    // 100 per cycle) further along the working stream.
    const real draws_per_cycle_unit = static_cast<real>(std::int64_t{100} * s.rand_cycle_count);
    for (integer slot = 1; slot <= 9; ++slot) {
      const real u = aunif(working);
      advance_seed(working, static_cast<std::int64_t>(draws_per_cycle_unit * u));
      if (columns >= 1) s.hru_rand_seed(slot, 1) = working;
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

  for (integer j = 1; j <= columns; ++j)
    s.hru_rand_seed(10, j) = s.hru_rand_seed(s.rand_stream_index(6), j);
  // The first member of each day-pair of the normal deviates (solar, rain, tmax, tmin);
  // each draw moves its stream on. A column beyond the HRUs makes the same draws without
  // keeping them, so that it stands where every HRU column stands.
  for (integer j = 1; j <= columns; ++j) {
    const real solar = aunif(s.hru_rand_seed(s.rand_stream_index(2), j));
    const real precip = aunif(s.hru_rand_seed(s.rand_stream_index(3), j));
    const real tmax = aunif(s.hru_rand_seed(s.rand_stream_index(8), j));
    const real tmin = aunif(s.hru_rand_seed(s.rand_stream_index(9), j));
    if (j > s.max_hrus) continue;
    s.hru_rnd_prev_solar(j) = solar;
    s.hru_rnd_prev_precip(j) = precip;
    s.hru_rnd_prev_tmax(j) = tmax;
    s.hru_rnd_prev_tmin(j) = tmin;
  }
}

}  // namespace vorn
