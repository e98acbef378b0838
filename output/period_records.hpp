#pragma once
// Pieces shared by the daily driver and the month, year and run roll-ups: the HRU pesticide
// records of output.pst, the columns of a period reservoir record, and whole-array sums.
#include <array>
#include <cstddef>
#include <span>

#include "platform/layout.hpp"
#include "state/model_state.hpp"

namespace vorn {

// Each pesticide's soluble (term 1) and sorbed (term 2) load of HRU `hru` in `loads`
// (pesticide x term x HRU, mg), pesticide by pesticide. The span lives in a buffer reused by
// every call, valid until the next one.
std::span<const float> hru_pest_pairs(const ModelState& s, const Array3<real>& loads, integer hru);

// One output.pst record per HRU with pesticides whose soluble and sorbed loads of the period
// add up to more than 0: the HRU, the calendar year, `period` (the day or the month; left out
// when null), then the pairs. Written only when pest_output_flag is 1, in every pass.
void write_hru_pest_records(ModelState& s, const Array3<real>& loads, const Layout& layout,
                            const integer* period);

// The 41 columns of a monthly or yearly output.rsv record of reservoir `res` from its period
// sums: the volume and Secchi depth at the period's end, the rate and concentration columns
// divided by `days` (1 when the sums were turned into means already), the rest as sums.
std::array<float, 41> res_period_columns(const ModelState& s, const Array2<real>& sums, integer res,
                                         real days);

// dst += src and array = 0 over the whole allocated extent, element by element.
template <class A>
void add_whole(A& dst, const A& src) {
  float* d = dst.data();
  const float* v = src.data();
  const std::size_t n = dst.size() < src.size() ? dst.size() : src.size();
  for (std::size_t i = 0; i < n; ++i) d[i] += v[i];
}
template <class A>
void clear_whole(A& a) {
  a.fill(0.0f);
}
template <class A>
void divide_whole(A& a, real by) {
  float* d = a.data();
  for (std::size_t i = 0; i < a.size(); ++i) d[i] /= by;
}

}  // namespace vorn
