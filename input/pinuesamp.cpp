// One random factor of an input-uncertainty run, by draw mode.
#include <algorithm>
#include <string>

#include "input/pinuesamp.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "state/random.hpp"

namespace vorn {

namespace {

const Layout kSignRecord("(F10.3)");

// The scratch file for writing: a unit the driver left reading it is turned back to writing
// it from its start (as a rewind before the paired run does); an unopened unit writes
// "fort.18011".
OutputFile& sign_writer(ModelState& s) {
  if (s.units.is_open_for_read(kSampleSignUnit)) {
    const std::string name = s.units.in(kSampleSignUnit).name();
    s.units.close(kSampleSignUnit);
    return s.units.open_write(kSampleSignUnit, name);
  }
  return s.units.out(kSampleSignUnit);
}

// The scratch file for reading: the file the unit writes is read from its start (the driver
// rewinds it before the paired run); an unopened unit reads "fort.18011".
InputFile& sign_reader(ModelState& s) {
  if (s.units.is_open_for_read(kSampleSignUnit)) return s.units.in(kSampleSignUnit);
  const std::string name = s.units.is_open(kSampleSignUnit)
                               ? s.units.out(kSampleSignUnit).name()
                               : "fort." + std::to_string(kSampleSignUnit);
  return s.units.open_read(kSampleSignUnit, name);
}

// The sign the paired run wrote for this draw.
double read_sign(ModelState& s) {
  InputFile& f = sign_reader(s);
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok)
    fatal(end_of_file_message(f, "the sign of a paired perturbation draw (F10.3)"));
  const FixedRecord fr(f, rec);
  double sign = 0.0;
  if (!parse_fixed_real(fr.field(1, 10), 3, sign))
    fatal(read_error_message(f, f.line_number(), "the sign of a paired perturbation draw (F10.3)",
                             fr.field(1, 10)));
  return sign;
}

}  // namespace

double perturbation_sign(double u) { return u > 0.5 ? 1.0 : -1.0; }

double perturbation_normal_factor(double g) { return std::clamp(2.0 * g - 1.0, -1.0, 1.0); }

void pinuesamp(ModelState& s, double& factor, integer mode) {
  switch (mode) {
    case 0:
      factor = 0.0;
      return;
    case 1:  // a random sign, kept for the paired run
      factor = perturbation_sign(ran1(s.cal_sample_seed));
      write_fmt(sign_writer(s), kSignRecord, factor);
      return;
    case 2:  // the opposite of the paired run's sign
      factor = -read_sign(s);
      return;
    case 3:  // uniform in [-1, 1]
      factor = 2.0 * ran1(s.cal_sample_seed) - 1.0;
      return;
    case 4:
      factor = perturbation_normal_factor(gasdev(s.cal_sample_seed));
      return;
    default:
      return;  // any other mode leaves the factor as it was
  }
}

}  // namespace vorn
