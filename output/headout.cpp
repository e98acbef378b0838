#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "output/headings.hpp"
#include "output/output.hpp"
#include "platform/layout.hpp"

namespace vorn {

namespace {

// The titles of the selected columns, in selection order. A code outside the table has
// no title (the master-file reader keeps none) and is left out.
template <std::size_t N>
std::vector<LayoutItem> selected_titles(const std::array<std::string_view, N>& titles,
                                        std::span<const integer> codes) {
  std::vector<LayoutItem> items;
  for (integer code : codes)
    if (code >= 1 && code <= static_cast<integer>(N))
      items.emplace_back(titles[static_cast<std::size_t>(code - 1)]);
  return items;
}

template <std::size_t N>
std::vector<LayoutItem> all_titles(const std::array<std::string_view, N>& titles) {
  std::vector<LayoutItem> items;
  for (std::string_view title : titles) items.emplace_back(title);
  return items;
}

void write_heading(const ModelState& s, OutputFile& out, const Layout& line,
                   const std::vector<LayoutItem>& titles) {
  write_title_block(s, out);
  write_layout(out, line, titles);
}

// One line per printed column: its 12-character title, start column and width. The start
// is the column's place when every column is printed, whatever the selection.
void write_column_map(OutputFile& out, std::string_view title, integer start, integer width) {
  static const Layout layout("(A12,12X,I4,4X,I4)");
  write_fmt(out, layout, HeadingCell(title), start, width);
}

template <std::size_t N>
void write_selected_map(ModelState& s, UnitId unit, const std::array<std::string_view, N>& titles,
                        std::span<const integer> codes, const Array1<integer>& starts,
                        integer width) {
  OutputFile& out = s.units.out(unit);
  for (integer code : codes) {
    if (code < 1 || code > static_cast<integer>(N) || code > starts.extent()) continue;
    write_column_map(out, titles[static_cast<std::size_t>(code - 1)], starts(code), width);
  }
  s.units.close(unit);
}

// The pesticide heading of output.pst: each simulated pesticide takes 34 columns, 17 for its
// soluble and 17 for its sorbed load. The lines grow with the number of pesticides and are
// written whole, so their layouts carry that number as the repeat count.
void write_pesticide_heading(ModelState& s) {
  OutputFile& out = s.units.out(kOutputPstUnit);
  write_title_block(s, out);
  static const Layout intro("('Pesticide loadings to main channel by HRU',/)");
  write_fmt(out, intro);

  const integer n = std::clamp(s.pesticide_count, 0, s.pesticide_db_index.extent());
  std::vector<LayoutItem> numbers, names;
  for (integer p = 1; p <= n; ++p) {
    const integer db = s.pesticide_db_index(p);
    const std::string_view name =
        db >= 1 && db <= s.pest_name.extent() ? s.pest_name(db).view() : std::string_view();
    for (int twice = 0; twice < 2; ++twice) {
      numbers.emplace_back(db);
      names.emplace_back(name);
    }
  }
  const std::string pairs = std::to_string(2 * std::max(n, 1));
  write_layout(out, Layout("('Pesticide #'," + pairs + "(13X,I3,1X))"), numbers);
  write_layout(out, Layout("('Pesticide name:      '," + pairs + "(A16,1X))"), names);
  const std::string loads =
      n > 0 ? "," + std::to_string(n) + "('SOLUBLE mg       SORBED mg',8X)" : std::string();
  write_layout(out, Layout("(2X,'HRU YEAR MON',7X" + loads + ")"), {});
}

}  // namespace

void headout(ModelState& s) {
  header(s);

  static const Layout hru_line("(/,/,'LULC HRU      GIS  SUB  MGT  MON','   AREAkm2',68A10)");
  static const Layout sub_line("(/,/,6X,' SUB      GIS  MON   AREAkm2',17A10)");
  static const Layout rch_line("(/,/,7X,'RCH      GIS   MON     AREAkm2',42A12)");
  static const Layout rsv_line("(/,/,6X,'     RES  MON',41A12)");
  static const Layout wtr_line("(/,/,'LULC HRU      GIS  SUB  MGT  MON','   AREAkm2',40A10)");
  const bool second = s.second_output_flag == 1;
  const auto hru_codes = selected_codes(s.print_hru_cols, s.print_hru_col_count);
  const auto sub_codes = selected_codes(s.print_sub_cols, s.print_sub_col_count);
  const auto rch_codes = selected_codes(s.print_reach_cols, s.print_reach_col_count);

  const auto hru_titles = selected_titles(kHruColumnTitles, hru_codes);
  write_heading(s, s.units.out(kOutputHruUnit), hru_line, hru_titles);
  if (second) write_heading(s, s.units.out(kOutput2HruUnit), hru_line, hru_titles);
  write_selected_map(s, kHruDatUnit, kHruColumnTitles, hru_codes, s.out_hru_headings, 10);

  write_heading(s, s.units.out(kOutputSubUnit), sub_line,
                selected_titles(kSubColumnTitles, sub_codes));
  write_selected_map(s, kSubDatUnit, kSubColumnTitles, sub_codes, s.out_sub_headings, 10);

  const auto rch_titles = selected_titles(kRchColumnTitles, rch_codes);
  write_heading(s, s.units.out(kOutputRchUnit), rch_line, rch_titles);
  if (second) write_heading(s, s.units.out(kOutput2RchUnit), rch_line, rch_titles);
  write_selected_map(s, kRchDatUnit, kRchColumnTitles, rch_codes, s.out_rch_headings, 12);

  const auto res_titles = all_titles(kResColumnTitles);
  write_heading(s, s.units.out(kOutputRsvUnit), rsv_line, res_titles);
  if (second) write_heading(s, s.units.out(kOutput2RsvUnit), rsv_line, res_titles);
  // The reservoir map lists the inflow to the nitrite inflow columns (2 to 19) at the start
  // columns of the reach table, 38 to 242, whatever the reservoirs of the basin.
  {
    OutputFile& out = s.units.out(kRsvDatUnit);
    for (integer k = 2; k <= 19; ++k)
      write_column_map(out, kResColumnTitles[static_cast<std::size_t>(k - 1)],
                       s.out_res_headings(k - 1), 12);
    s.units.close(kRsvDatUnit);
  }

  write_heading(s, s.units.out(kOutputWtrUnit), wtr_line, all_titles(kImpndColumnTitles));

  if (s.pest_output_flag != 0) write_pesticide_heading(s);
}

}  // namespace vorn
