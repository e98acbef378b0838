#pragma once
// Readers of the input files and the derived-parameter set-up, in start-up order.
#include "state/model_state.hpp"

namespace vorn {

void readfile(ModelState& s);
void readbsn(ModelState& s);
void readwwq(ModelState& s);
void readfcst(ModelState& s);
void readcrop(ModelState& s);
void readtill(ModelState& s);
void readpest(ModelState& s);
void readfert(ModelState& s);
void readurban(ModelState& s);
void readfig(ModelState& s);
void readatmodep(ModelState& s);
void readinpt(ModelState& s);

}  // namespace vorn
