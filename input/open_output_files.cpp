/*
 * Walks two tables of unit and name pairs and opens each file for writing under its fixed unit, so
 * that later writers need only the unit. The standard table is opened on every call, the
 * second-pass table only on the flag in the model state.
 */
#include "input/open_output_files.hpp"

#include "input/messages.hpp"

namespace vorn {

// The adjacent literals join into one line, so the blank that opens the third piece is part of the
// heading; without it every later label would move one column left.
const char* const kWatqualHeading =
    "                  "
    "WTEMP(C)ALGAE_INppmALGAE_OUTppm ORGN_INppmORGN_OUTppm NH4_INppm NH4_OUTppm NO2_INppm"
    " NO2_OUTppm NO3_INppm NO3_OUTppm ORGP_INppmORGP_OUTppm SOLP_INppmSOLP_OUTppm CBOD_INppm"
    "CBOD_OUTppm SAT_OXppmDISOX_INppmDISOX_OUTppmH20VOLUMEm3TRVL_TIMEhr";

namespace {

struct OutputName {
  UnitId unit;
  const char* name;
};

// In the order they are opened.
constexpr OutputName kStandardFiles[] = {
    {kInputStdUnit, "input.std"},   {kOutputStdUnit, "output.std"},
    {kOutputHruUnit, "output.hru"}, {kOutputWtrUnit, "output.wtr"},
    {kOutputPstUnit, "output.pst"}, {kOutputSubUnit, "output.sub"},
    {kOutputRchUnit, "output.rch"}, {kOutputRsvUnit, "output.rsv"},
    {kWatqualUnit, "watqual.out"},  {kRchDatUnit, "rch.dat"},
    {kHruDatUnit, "hru.dat"},       {kSubDatUnit, "sub.dat"},
    {kRsvDatUnit, "rsv.dat"},       {kHydOutUnit, "hyd.out"},
    {kChanDegUnit, "chan.deg"},     {kTempUnit, "temp"},
    {kQstUnit, "vorn.qst"},         {kTempvelUnit, "tempvel"},
};

// pass_output_file picks these units on the same test of second_output_flag, so the two conditions
// must stay alike.
constexpr OutputName kSecondPassFiles[] = {
    {kOutput2StdUnit, "output2.std"},
    {kOutput2RchUnit, "output2.rch"},
    {kOutput2HruUnit, "output2.hru"},
    {kOutput2RsvUnit, "output2.rsv"},
};

}  // namespace

void open_output_files(ModelState& s) {
  for (const OutputName& f : kStandardFiles) {
    OutputFile& out = s.units.open_write(f.unit, f.name);
    if (f.unit == kWatqualUnit) out.write_line(kWatqualHeading);
  }
  if (s.second_output_flag == 1) {
    for (const OutputName& f : kSecondPassFiles) s.units.open_write(f.unit, f.name);
  }
}

}  // namespace vorn
