// Month-end roll-up: the month's means, basin line and tables, its sums into the year.
#include <span>

#include "input/calendar.hpp"
#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "output/period_records.hpp"
#include "platform/layout.hpp"

namespace vorn {
namespace {

// Simulated days of month `month` closed today. The month runs from its first day of year,
// or from the run's first day when the run started in it, to its last day, or to the run's
// last day when the run ends in it; both can hold for a run shorter than a month.
integer month_day_count(const ModelState& s, integer month, bool run_last_day) {
  integer first = month_first_day(s, month);
  integer last = month_last_day(s, month);
  if (s.months_elapsed == 1 && s.year_index == 1 && s.sim_start_day >= 1 && s.sim_start_day > first)
    first = s.sim_start_day;
  if (run_last_day && s.sim_day < last) last = s.sim_day;
  const integer days = last - first + 1;
  return days >= 1 ? days : 1;
}

}  // namespace

void writem(ModelState& s) {
  s.cal_month_end_flag = 0;
  const bool run_last_day = s.sim_day == s.sim_end_day && s.year_index == s.sim_years;
  if (s.current_month == s.previous_day_month && !run_last_day) return;

  const integer month = s.previous_day_month;
  s.months_elapsed += 1;
  s.days_in_month = month_day_count(s, month, run_last_day);
  const real days = static_cast<real>(s.days_in_month);

  Array1<real>& mon = s.out_bsn_mon;
  // Mean daily maximum and minimum air temperature of the month.
  mon(8) = mon(8) / days;
  mon(9) = mon(9) / days;

  if (s.print_code != 2 && s.year_index > s.skip_years) {
    if (OutputFile* out = pass_output_file(s, kOutputStdUnit, kOutput2StdUnit)) {
      static const Layout line("(I5,15F7.2,1X,4F8.2)");
      // The soil water is the state of the month's last day, not a sum.
      write_fmt(*out, line, month, mon(1), mon(3), mon(4), mon(104), mon(5), mon(109),
                s.out_bsn_day(35), mon(7), mon(108), mon(6), mon(12), mon(42), mon(45), mon(46),
                mon(44), mon(40), mon(43), mon(41));
    }
  }

  if (s.print_code == 0) {
    static const Layout pest_line("(1X,I4,1X,I4,1X,I3,1X,250(E16.4,1X))");
    write_hru_pest_records(s, s.out_hru_pest_mon, pest_line, &month);

    if (OutputFile* out = pass_output_file(s, kOutputRsvUnit, kOutput2RsvUnit)) {
      static const Layout res_line("('RES   ',I8,1X,I4,41E12.4)");
      for (integer i = 1; i <= s.reservoir_count; ++i) {
        const bool operating =
            s.calendar_year > s.res_start_year(i) ||
            (s.calendar_year == s.res_start_year(i) && month >= s.res_start_month(i));
        if (!operating) continue;
        const auto cols = res_period_columns(s, s.out_res_mon, i, days);
        write_fmt(*out, res_line, i, month, std::span<const float>(cols));
      }
    }

    hrumon(s);
    impndmon(s);
    submon(s);
    rchmon(s, s.days_in_month);
  }

  if (s.year_index > s.skip_years) {
    // Calendar-month sums: rain, snowfall, surface runoff, lateral flow, water yield, ET,
    // sediment yield (t/ha), potential ET.
    constexpr integer kCalmonSlots[8] = {1, 39, 3, 4, 6, 7, 12, 108};
    for (integer k = 1; k <= 8; ++k) s.out_bsn_calmon(month, k) += mon(kCalmonSlots[k - 1]);
    add_whole(s.out_bsn_yr, s.out_bsn_mon);
    add_whole(s.out_bsn_pest_yr, s.out_bsn_pest_mon);
    add_whole(s.out_hru_yr, s.out_hru_mon);
    add_whole(s.out_impnd_yr, s.out_impnd_mon);
    add_whole(s.out_sub_yr, s.out_sub_mon);
    add_whole(s.out_rch_yr, s.out_rch_mon);
    add_whole(s.out_res_yr, s.out_res_mon);
    add_whole(s.out_hru_pest_yr, s.out_hru_pest_mon);
  }

  clear_whole(s.out_bsn_mon);
  clear_whole(s.out_bsn_pest_mon);
  clear_whole(s.out_hru_mon);
  clear_whole(s.out_impnd_mon);
  clear_whole(s.out_sub_mon);
  clear_whole(s.out_rch_mon);
  clear_whole(s.out_res_mon);
  clear_whole(s.out_hru_pest_mon);

  writea(s);
}

}  // namespace vorn
