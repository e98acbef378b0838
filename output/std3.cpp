/*
 * Starts a yearly part of the standard output with a title page, the year line and the column
 * headings of the watershed table, in the file that belongs to the current pass.
 */
#include <span>

#include "input/open_output_files.hpp"
#include "output/output.hpp"
#include "platform/layout.hpp"

namespace vorn {

void std3(ModelState& s) {
  OutputFile* target = pass_output_file(s, kOutputStdUnit, kOutput2StdUnit);
  // A pass without a standard output gets no headings.
  if (target == nullptr) return;
  OutputFile& out = *target;

  static const Layout title("('1',/,T5,A80,/,/,T5,20A4,/,T5,20A4,/,T5,20A4)");
  static const Layout year("('Annual Summary for Watershed in year ',I4,' of simulation',/)");
  static const Layout columns(
      "(' UNIT',T36,'PERCO',T44,'TILE',T71,'WATER',T80,'SED',T87,'NO3',T94,'NO3',T101,'NO3',"
      "T108,'NO3',T119,'N',T127,'P       P',/,"
      "' TIME',T9,'PREC',T16,'SURQ',T23,'LATQ',T31,'GWQ',T37,'LATE',T47,'Q',T52,'SW',T59,'ET',"
      "T66,'PET',T71,'YIELD',T78,'YIELD',T86,'SURQ',T93,'LATQ',T100,'PERC',T107,'CROP',"
      "T113,'ORGANIC',T121,'SOLUBLE',T129,'ORGANIC',/,"
      "T9,'(mm)',T16,'(mm)',T23,'(mm)',T30,'(mm)',T37,'(mm)',T44,'(mm)',T51,'(mm)',T58,'(mm)',"
      "T65,'(mm)',T72,'(mm)',T77,'(t/ha)',"
      "T85,'-----------------(kg nutrient/ha)------------------')");
  write_fmt(out, title, s.program_title, std::span<const FixedText<4>>(s.run_title));
  // Prints the year's number within the run, where the yearly reach lines carry the calendar year.
  write_fmt(out, year, s.year_index);
  write_fmt(out, columns);
}

}  // namespace vorn
