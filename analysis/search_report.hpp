/*
 * Keeps the wording and column positions of the search's control report as constant layouts,
 * beside a few integer limits, and runs no logic of its own. The layouts are Fortran-style format
 * strings: quoted text prints as it stands, a slash starts a new line, and each I, F or A field
 * takes the next value of the write. A caller must therefore pass its values in the order and type
 * of those fields.
 */
#pragma once
// The report lines and limits of the search's control file that the ParaSol controls and the
// older search's controls share: errors and warnings, their totals, the tables of the controls
// and of the parameter bounds.
#include "platform/layout.hpp"
#include "state/arrays.hpp"

namespace vorn {

inline const Layout kComplexError(
    "(/,/,1X,'**ERROR** NUMBER OF COMPLEXES IN INITIAL ',' POPULATION ',I5,' IS NOT A VALID "
    "CHOICE')");
inline const Layout kStopLoopsWarning(
    "(/,/,1X,'**WARNING** THE NUMBER OF SHUFFLING LOOPS IN',' WHICH THE CRITERION VALUE MUST "
    "CHANGE ',/,13X,'SHOULD BE',' GREATER THAN 0 AND LESS THAN 10.  ','kstop = ',I2,' WAS "
    "SPECIFIED.',/,13X,'BUT kstop = 5 WILL BE USED INSTEAD.')");
inline const Layout kErrorTotal("(/,/,1X,'*** TOTAL NUMBER OF ERROR MESSAGES IS ',I2)");
inline const Layout kWarningTotal("(/,/,1X,'*** TOTAL NUMBER OF WARNING MESSAGES IS ',I2)");
inline const Layout kControlHeading(
    "(/,/,2X,'SCE CONTROL',5X,'MAX TRIALS',5X,'REQUIRED IMPROVEMENT',5X,'RANDOM',/,3X,"
    "'PARAMETER',8X,'ALLOWED',6X,'PERCENT',4X,'NO. LOOPS',6X,'SEED',/,2X,11('-'),5X,10('-'),5X,"
    "7('-'),4X,9('-'),5X,6('-'))");
// One row under kControlHeading; the field widths and gaps follow the dashes there, so the two
// must change together.
inline const Layout kControlRow("(3X,A10,7X,I5,10X,F3.1,9X,I2,9X,I5)");
// Heading and row share this layout: the closing 5(I5,10X) takes the five integers in the same
// write.
inline const Layout kAlgorithmTable(
    "(/,/,18X,'SCE ALGORITHM CONTROL PARAMETERS',/,18X,32('='),/,/,2X,'NUMBER OF',5X,"
    "'POINTS PER',5X,'POINTS IN',6X,'POINTS PER',4X,'EVOL. STEPS',/,2X,'COMPLEXES',6X,"
    "'COMPLEX',6X,'INI. POPUL.',5X,'SUB-COMPLX',4X,'PER COMPLEX',/,2X,9('-'),5X,10('-'),4X,"
    "11('-'),5X,10('-'),4X,11('-'),5X,/,2X,5(I5,10X))");
inline const Layout kBoundsHeading(
    "(/,/,8X,'INITIAL PARAMETER VALUES AND PARAMETER BOUNDS',/,8X,45('='),/,/,2X,'PARAMETER',"
    "5X,'INITIAL VALUE',5X,'LOWER BOUND',5X,'UPPER BOUND',/,2X,9('-'),5X,13('-'),5X,11('-'),5X,"
    "11('-'))");
inline const Layout kNotConducted(
    "(/,/,'*** THE OPTIMIZATION SEARCH IS NOT CONDUCTED BECAUSE',' OF INPUT DATA ERROR ***')");

inline constexpr integer kMaxComplexes = 1319;
inline constexpr integer kDefaultSeed = 1969;
inline constexpr integer kMaxStopLoops = 19;

}  // namespace vorn
