// readwus: the water-use file of one subbasin (unit 105, opened by readsub, subbasin number
// in sim_day): the water removed each day of every month from the ponds, the reach, the
// shallow and the deep aquifer. The reach withdrawals belong to the subbasin; the others go
// unchanged to every HRU of the subbasin, whose share by area the water-use set-up takes.
#include <algorithm>
#include <array>
#include <string>

#include "input/messages.hpp"
#include "input/origins.hpp"
#include "input/readers.hpp"
#include "input/readsub_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

using namespace subhru_input;

constexpr int kMonths = 12;
constexpr int kFieldWidth = 10;  // six fields of F10.1 a line, 10^4 m3/day
constexpr int kFieldDecimals = 1;

using Monthly = std::array<real, kMonths + 1>;  // element m is month m; element 0 unused

// A withdrawal of the file: where it goes and what it is, for messages.
struct Withdrawal {
  const char* what;
  Monthly* held;  // pond and aquifer values, held for the copy to the HRUs
  // Where the water-use set-up finds the line of months 1-6 (count: not kept).
  SubbasinValue origin;
};

// Months first_month..first_month+5 of a line: six fields of 10 columns. A field that is no
// number ends the line, as the months after it cannot be told apart from it; it is reported
// so that a typing error does not pass as no withdrawal.
void read_half_year(ModelState& s, const InputFile& f, std::string_view rec, int first_month,
                    const char* what, real* months) {
  const FixedRecord fr(f, rec);
  for (int k = 0; k < 6; ++k) {
    const int col = 1 + kFieldWidth * k;
    if (!fr.try_real_field(col, kFieldWidth, kFieldDecimals, months[first_month + k])) {
      input_warning(s, at_columns(f, f.line_number(), col, kFieldWidth) +
                           ": expected a number for the " + what + " of month " +
                           std::to_string(first_month + k) + " (10^4 m3/day, F10.1), found \"" +
                           std::string(fr.field(col, kFieldWidth)) +
                           "\"; this month and the rest of the line keep 0");
      return;
    }
    // A negative withdrawal would add water to the pond, reach or aquifer it is taken from.
    const real taken = months[first_month + k];
    if (taken < 0.0f)
      fatal(at_columns(f, f.line_number(), col, kFieldWidth) + ": expected a " + what +
            " of 0 or more for month " + std::to_string(first_month + k) +
            " (10^4 m3/day), found \"" + real_text(taken) + "\"");
  }
}

}  // namespace

void readwus(ModelState& s) {
  InputFile& f = s.units.in(kWaterUseUnit);
  const auto [i, first, count] =
      subbasin_target(s, f, std::min(s.sub_wuse_reach.extent(2), s.sub_hru_count.extent()),
                      s.hru_wuse_pond.extent(2));

  // A blank name in the subbasin file means no water use; a name of a file that is not
  // there leaves the subbasin without withdrawals, which should not pass unseen.
  if (f.missing() && !f.name().empty())
    input_warning(s, file_label(f) + ": the water-use file cannot be opened (" + f.open_error() +
                         "); subbasin " + std::to_string(i) + " withdraws no water");

  Monthly pond{}, shallow{}, deep{};
  Monthly reach{};
  for (int m = 1; m <= kMonths; ++m) reach[static_cast<std::size_t>(m)] = s.sub_wuse_reach(m, i);
  const Withdrawal withdrawals[] = {
      {"pond withdrawal", &pond, SubbasinValue::wuse_pond},
      {"reach withdrawal", &reach, SubbasinValue::count},
      {"shallow aquifer withdrawal", &shallow, SubbasinValue::wuse_shallow},
      {"deep aquifer withdrawal", &deep, SubbasinValue::wuse_deep},
  };

  // Every line may be missing: the end of the file ends the reading, and what was not read
  // keeps 0 (the reach withdrawals their starting values).
  bool more = true;
  for (int heading = 0; heading < 3 && more; ++heading)
    more = skip_record_status(f) == ReadStatus::ok;
  for (const Withdrawal& w : withdrawals) {
    for (int first_month : {1, 7}) {
      if (!more) break;
      std::string_view rec;
      more = read_record_status(f, rec) == ReadStatus::ok;
      if (!more) break;
      read_half_year(s, f, rec, first_month, w.what, w.held->data());
      if (first_month == 1 && w.origin != SubbasinValue::count)
        note_read(s, w.origin, i, f, f.line_number());
    }
  }

  for (int m = 1; m <= kMonths; ++m) s.sub_wuse_reach(m, i) = reach[static_cast<std::size_t>(m)];
  for (integer j = 0; j < count; ++j) {
    const integer h = first + j;
    s.current_hru = h;
    for (int m = 1; m <= kMonths; ++m) {
      const auto month = static_cast<std::size_t>(m);
      s.hru_wuse_pond(m, h) = pond[month];
      s.hru_wuse_shallow(m, h) = shallow[month];
      s.hru_wuse_deep(m, h) = deep[month];
    }
  }

  s.units.close(kWaterUseUnit);
}

}  // namespace vorn
