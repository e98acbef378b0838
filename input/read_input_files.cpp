// read_input_files: the readers' sequence from the master file to the watershed
// configuration, one for the start-up and every rerun of a calibration method.
#include "input/readers.hpp"

namespace vorn {

void read_input_files(ModelState& s, InputReading reading) {
  readfile(s);
  if (reading == InputReading::startup && s.cal_method == 9) {
    // Perturbations of the input-uncertainty method.
    s.allocate_cal_perturbation(s);
  }
  readbsn(s);
  readwwq(s);
  // The starting values clear the forecast statistics, so a rerun reads them again too.
  if (s.forecast_start_year > 0 && s.forecast_start_day > 0) readfcst(s);
  readcrop(s);
  readtill(s);
  readpest(s);
  readfert(s);
  readurban(s);
  readfig(s);
}

}  // namespace vorn
