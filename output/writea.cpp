// Year-end roll-up of the output sums: the year's lines and tables, then its sums into the
// run totals.
#include <span>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "output/period_records.hpp"
#include "platform/layout.hpp"

namespace vorn {

void writea(ModelState& s) {
  const bool run_last_day = s.sim_day == s.sim_end_day && s.year_index == s.sim_years;
  // A later month of the same year follows: not a year end.
  if (s.current_month > s.previous_day_month && !run_last_day) return;

  Array1<real>& yr = s.out_bsn_yr;
  // The yearly temperature slots sum the monthly means; twelve months make the year's mean
  // (also in a partial year, which the run average then weighs by its share of a year).
  yr(8) = yr(8) / 12.0f;
  yr(9) = yr(9) / 12.0f;

  if (OutputFile* out = pass_output_file(s, kOutputStdUnit, kOutput2StdUnit)) {
    static const Layout line("(/,I5,15F7.2,1X,4F8.2,/,/)");
    write_fmt(*out, line, s.calendar_year, yr(1), yr(3), yr(4), yr(104), yr(5), yr(109),
              s.out_bsn_day(35), yr(7), yr(108), yr(6), yr(12), yr(42), yr(45), yr(46), yr(44),
              yr(40), yr(43), yr(41));
  }

  if (s.channel_degradation_code == 1) {
    static const Layout heading(
        "(/,' Year End',I5,' Channel Dimensions ',/,' Reach','    Depth (m)','  Width (m)',"
        "'  Slope (m/m)')");
    static const Layout reach_line("(I4,3F12.4)");
    OutputFile& out = s.units.out(kChanDegUnit);
    write_fmt(out, heading, s.calendar_year);
    for (integer i = 1; i <= s.reach_count; ++i)
      write_fmt(out, reach_line, i, s.ch_depth(i), s.ch_width(2, i), s.ch_slope(2, i));
  }

  if (s.print_code != 1) {
    static const Layout pest_line("(1X,I4,1X,I4,4X,1X,250(E16.4,1X))");
    write_hru_pest_records(s, s.out_hru_pest_yr, pest_line, nullptr);

    hruyr(s);
    impndyr(s);
    subyr(s);
    rchyr(s);

    // Days simulated in this year: fewer than a whole year in a partial first or last year.
    const real days = static_cast<real>(year_days_simulated(s));
    constexpr integer kMeanSlots[] = {1, 2, 5, 15, 16, 36, 37, 38, 39, 40, 41};
    OutputFile* out = pass_output_file(s, kOutputRsvUnit, kOutput2RsvUnit);
    static const Layout res_line("('RES   ',I8,1X,I4,41E12.4)");
    for (integer i = 1; i <= s.reservoir_count; ++i) {
      for (integer slot : kMeanSlots) s.out_res_yr(slot, i) = s.out_res_yr(slot, i) / days;
      if (out == nullptr || s.calendar_year < s.res_start_year(i)) continue;
      const auto cols = res_period_columns(s, s.out_res_yr, i, 1.0f);
      write_fmt(*out, res_line, i, s.calendar_year, std::span<const float>(cols));
    }
  }

  if (s.year_index > s.skip_years) {
    for (integer i = 1; i <= s.hru_count; ++i) {
      s.out_hru_bio_aa(i) += s.hru_bio_year(i);
      s.out_hru_laimx_aa(i) += s.out_hru_laimx_yr(i);
      s.out_hru_yld_aa(i) += s.hru_yield_year(i);
    }
    add_whole(s.out_bsn_aa, s.out_bsn_yr);
    add_whole(s.out_bsn_pest_aa, s.out_bsn_pest_yr);
    add_whole(s.out_hru_aa, s.out_hru_yr);
    add_whole(s.out_impnd_aa, s.out_impnd_yr);
    add_whole(s.out_sub_aa, s.out_sub_yr);
    add_whole(s.out_rch_aa, s.out_rch_yr);
    add_whole(s.out_res_aa, s.out_res_yr);
    add_whole(s.out_hru_pest_aa, s.out_hru_pest_yr);
  }

  clear_whole(s.out_bsn_yr);
  clear_whole(s.out_bsn_pest_yr);
  clear_whole(s.out_hru_yr);
  clear_whole(s.out_impnd_yr);
  clear_whole(s.out_sub_yr);
  clear_whole(s.out_rch_yr);
  clear_whole(s.out_res_yr);
  clear_whole(s.out_hru_pest_yr);
}

}  // namespace vorn
