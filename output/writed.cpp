// Daily output step: the day's basin line, pesticide records and reach table, the velocity
// line of every reach, and the day's basin sums into the month.
#include <optional>
#include <span>
#include <string>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "output/period_records.hpp"
#include "platform/layout.hpp"

namespace vorn {
namespace {

// The velocity line holds every reach on one line, so its layout depends on the reach count
// of the basin; it is parsed again only when that count changes (a new basin).
const Layout& tempvel_layout(integer reaches) {
  thread_local integer built_for = -1;
  thread_local std::optional<Layout> layout;
  if (!layout || built_for != reaches) {
    layout.emplace(reaches > 0 ? "(2I5," + std::to_string(reaches) + "F12.4)" : "(2I5)");
    built_for = reaches;
  }
  return *layout;
}

}  // namespace

void writed(ModelState& s) {
  const Array1<real>& day = s.out_bsn_day;

  if (s.print_code == 1) {
    if (OutputFile* out = pass_output_file(s, kOutputStdUnit, kOutput2StdUnit)) {
      static const Layout line("(I5,13F7.2,2F5.2,1X,4F8.2)");
      write_fmt(*out, line, s.day_of_year, day(1), day(3), day(4), day(104), day(5), day(109),
                day(35), day(7), day(108), day(6), day(12) / s.bsn_area_ha, day(42), day(45),
                day(46), day(44), day(40), day(43), day(41));
    }
    static const Layout pest_line("(1X,I4,1X,I4,1X,I3,1X,250(E16.4,1X))");
    write_hru_pest_records(s, s.out_hru_pest_day, pest_line, &s.day_of_year);
    rchday(s);
  }

  integer reaches = s.reach_count > 0 ? s.reach_count : 0;
  if (reaches > s.rch_velocity.extent()) reaches = s.rch_velocity.extent();
  write_fmt(s.units.out(kTempvelUnit), tempvel_layout(reaches), s.day_of_year, s.calendar_year,
            std::span<const float>(s.rch_velocity.data(), static_cast<std::size_t>(reaches)));

  // Sediment in t/ha from here on, for every reader of the day's vector and the month's sums.
  s.out_bsn_day(12) = s.out_bsn_day(12) / s.bsn_area_ha;

  add_whole(s.out_bsn_mon, s.out_bsn_day);
  add_whole(s.out_bsn_pest_mon, s.out_bsn_pest_day);
  // The HRUs' pesticide loads are added into their month by sumv, HRU by HRU.
}

}  // namespace vorn
