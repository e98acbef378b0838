// readcnst: the constant record file of a reccnst command (unit 109): the daily loads of a
// point source or inlet for the whole run, stored by record-file number (in sim_day). In the
// input-uncertainty method (cal_method 9) each load is perturbed as it is read.
#include <charconv>
#include <string>

#include "input/pinuesamp.hpp"
#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// The tables in the order of the values of the file.
Array1<real> RecordLoadArrays::*const kConstantTables[18] = {
    &RecordLoadArrays::reccnst_flow,    &RecordLoadArrays::reccnst_sed,
    &RecordLoadArrays::reccnst_orgn,    &RecordLoadArrays::reccnst_orgp,
    &RecordLoadArrays::reccnst_no3,     &RecordLoadArrays::reccnst_nh4,
    &RecordLoadArrays::reccnst_no2,     &RecordLoadArrays::reccnst_minp,
    &RecordLoadArrays::reccnst_cbod,    &RecordLoadArrays::reccnst_do,
    &RecordLoadArrays::reccnst_chla,    &RecordLoadArrays::reccnst_solpst,
    &RecordLoadArrays::reccnst_sorpst,  &RecordLoadArrays::reccnst_bact_p,
    &RecordLoadArrays::reccnst_bact_lp, &RecordLoadArrays::reccnst_metal1,
    &RecordLoadArrays::reccnst_metal2,  &RecordLoadArrays::reccnst_metal3,
};

// Index of the constant record files in the table of draw modes.
constexpr integer kConstantLoadDrawMode = 7;

// The drawn factor of one perturbation, in the draw mode of the constant loads.
double perturbation_draw(ModelState& s) {
  const integer mode = s.cal_pert_mode.extent() >= kConstantLoadDrawMode
                           ? s.cal_pert_mode(kConstantLoadDrawMode)
                           : 0;
  pinuesamp(s, s.cal_pert_factor, mode);
  return s.cal_pert_factor;
}

// Value k of file n times 1 + (f x term 2 + term 1) / 100, the terms in percent (0 where
// the perturbation table was not sized).
void perturb(ModelState& s, const InputFile& f, integer n, int k, real& value) {
  const double factor = perturbation_draw(s);
  double term1 = 0.0;
  double term2 = 0.0;
  if (n <= s.reccnst_pert.extent(1) && s.reccnst_pert.extent(2) >= 18 &&
      s.reccnst_pert.extent(3) >= 2) {
    term1 = s.reccnst_pert(n, k, 1);
    term2 = s.reccnst_pert(n, k, 2);
  }
  const double perturbed = static_cast<double>(value) * (1.0 + (factor * term2 + term1) / 100.0);
  // The perturbed load keeps to the range of a load read.
  const auto load = static_cast<std::size_t>(k - 1);
  const bool real_value = to_real(perturbed, value);
  if (real_value && record_file::load_in_range(load, value, record_file::Period::day)) return;
  // The real refused, as it reads back (the product rounded to fewer digits may read as the
  // bound); a product beyond any real in seven digits.
  std::string refused = real_value ? real_text(value) : std::string();
  if (!real_value) {
    char text[32];
    char* end =
        std::to_chars(text, text + sizeof text, perturbed, std::chars_format::general, 7).ptr;
    refused.assign(text, end);
  }
  fatal(file_label(f) + ": the perturbed value of " + record_file::kLoadNames[k - 1] + " is " +
        refused + "; a load lies " + record_file::load_range(load, record_file::Period::day));
}

}  // namespace

void readcnst(ModelState& s) {
  InputFile& f = s.units.in(kConstantRecordUnit);
  const integer n = s.sim_day;
  record_file::check_number(f, n, s.reccnst_flow.extent(1), "constant record");
  record_file::skip_titles(f);

  if (!skip_blank_records(f))
    fatal(end_of_file_message(f, "the 18 daily loads of the constant record file"));
  record_file::Field fields[18];
  for (int k = 0; k < 18; ++k)
    fields[k] = record_file::load_field((s.*kConstantTables[k])(n), k, record_file::kLoadNames[k],
                                        record_file::Period::day);
  record_file::read_fields(f, fields);

  if (s.cal_method == 9) {
    for (int k = 1; k <= 18; ++k) perturb(s, f, n, k, (s.*kConstantTables[k - 1])(n));
  }
  s.units.close(kConstantRecordUnit);
}

}  // namespace vorn
