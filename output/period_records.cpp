#include "output/period_records.hpp"

#include <vector>

#include "input/open_output_files.hpp"

namespace vorn {

std::span<const float> hru_pest_pairs(const ModelState& s, const Array3<real>& loads, integer hru) {
  // Grows once to the largest pesticide count; no allocation after that.
  thread_local std::vector<float> pairs;
  const auto count = static_cast<std::size_t>(s.pesticide_count > 0 ? s.pesticide_count : 0);
  if (pairs.size() < 2 * count) pairs.resize(2 * count);
  for (std::size_t j = 0; j < count; ++j) {
    const auto pest = static_cast<integer>(j) + 1;
    pairs[2 * j] = loads(pest, 1, hru);
    pairs[2 * j + 1] = loads(pest, 2, hru);
  }
  return {pairs.data(), 2 * count};
}

void write_hru_pest_records(ModelState& s, const Array3<real>& loads, const Layout& layout,
                            const integer* period) {
  if (s.pest_output_flag != 1) return;
  OutputFile* out = nullptr;
  for (integer k = 1; k <= s.hru_count; ++k) {
    if (s.hru_has_pesticide(k) != 1) continue;
    float total = 0.0f;
    for (integer j = 1; j <= s.pesticide_count; ++j) total += loads(j, 1, k) + loads(j, 2, k);
    if (!(total > 0.0f)) continue;
    if (out == nullptr) out = &s.units.out(kOutputPstUnit);
    const std::span<const float> pairs = hru_pest_pairs(s, loads, k);
    if (period != nullptr)
      write_fmt(*out, layout, k, s.calendar_year, *period, pairs);
    else
      write_fmt(*out, layout, k, s.calendar_year, pairs);
  }
}

namespace {

// Column c (1-41) of a reservoir record: the out_res_* slot it shows, negative for a slot
// shown as a mean over the period's days; 0 for the volume (1) and the Secchi depth (30).
constexpr std::array<int, 41> kResColumnSlots = {
    0,  -1, -2,  19, 17, 18,  3,  4,  -5, 22, 23, -38, 24, 25, -36, 26, 27, -39, 28,  29, -40,
    30, 31, -41, 32, 33, -37, 34, 35, 0,  6,  7,  8,   9,  10, 11,  12, 13, 14,  -15, -16};

}  // namespace

std::array<float, 41> res_period_columns(const ModelState& s, const Array2<real>& sums, integer res,
                                         real days) {
  std::array<float, 41> cols{};
  for (std::size_t c = 0; c < cols.size(); ++c) {
    const int slot = kResColumnSlots[c];
    if (slot > 0)
      cols[c] = sums(slot, res);
    else if (slot < 0)
      cols[c] = sums(-slot, res) / days;
  }
  cols[0] = s.res_volume(res);
  cols[29] = s.res_secchi_depth(res);
  return cols;
}

}  // namespace vorn
