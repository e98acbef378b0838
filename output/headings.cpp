/*
 * Supplies the fixed text and the column positions of the tabular output files. The title arrays
 * are constant data, tied to their values by position alone. One function writes the opening lines
 * of a file from the run's date and titles and leaves the state as it was. The other writes to no
 * file: it fills four heading tables in the state with start columns from the header's formulas.
 * Neither needs the other to have run first.
 */
#include "output/headings.hpp"

#include <span>

#include "output/output.hpp"
#include "platform/layout.hpp"

namespace vorn {

// Inserting or moving a title shifts every later one against its values: SW_INIT, the 7th, belongs
// over the column starting at 43 + 10 x 6 = 103. A list shorter than 68 still compiles and leaves
// empty titles at the end.
const std::array<std::string_view, 68> kHruColumnTitles = {
    "  PRECIPmm", " SNOFALLmm", " SNOMELTmm", "     IRRmm", "     PETmm", "      ETmm",
    " SW_INITmm", "  SW_ENDmm", "    PERCmm", " GW_RCHGmm", " DA_RCHGmm", "   REVAPmm",
    "  SA_IRRmm", "  DA_IRRmm", "   SA_STmm", "   DA_STmm", "SURQ_GENmm", "SURQ_CNTmm",
    "   TLOSSmm", "    LATQmm", "    GW_Qmm", "    WYLDmm", "   DAILYCN", " TMP_AVdgC",
    " TMP_MXdgC", " TMP_MNdgC", "SOL_TMPdgC", "SOLARMJ/m2", "  SYLDt/ha", "  USLEt/ha",
    "N_APPkg/ha", "P_APPkg/ha", "NAUTOkg/ha", "PAUTOkg/ha", " NGRZkg/ha", " PGRZkg/ha",
    "NCFRTkg/ha", "PCFRTkg/ha", "NRAINkg/ha", " NFIXkg/ha", " F-MNkg/ha", " A-MNkg/ha",
    " A-SNkg/ha", " F-MPkg/ha", "AO-LPkg/ha", " L-APkg/ha", " A-SPkg/ha", " DNITkg/ha",
    "  NUPkg/ha", "  PUPkg/ha", " ORGNkg/ha", " ORGPkg/ha", " SEDPkg/ha", "NSURQkg/ha",
    "NLATQkg/ha", " NO3Lkg/ha", "NO3GWkg/ha", " SOLPkg/ha", " P_GWkg/ha", "    W_STRS",
    "  TMP_STRS", "    N_STRS", "    P_STRS", "  BIOMt/ha", "       LAI", "   YLDt/ha",
    "   BACTPct", "  BACTLPct",
};

// The order is this table's own: PET is column 3 here but 5 in the HRU table, so column codes
// cannot be carried from one to the other.
const std::array<std::string_view, 17> kSubColumnTitles = {
    "  PRECIPmm", " SNOMELTmm", "     PETmm", "      ETmm", "      SWmm", "    PERCmm",
    "    SURQmm", "    GW_Qmm", "    WYLDmm", "  SYLDt/ha", " ORGNkg/ha", " ORGPkg/ha",
    "NSURQkg/ha", " SOLPkg/ha", " SEDPkg/ha", " LAT Q(mm)", "LATNO3kg/h",
};

// A title may fill all 12 characters, as SEDCONCmg/kg does in column 7, and then follows its
// neighbour without a blank.
const std::array<std::string_view, 42> kRchColumnTitles = {
    "  FLOW_INcms", " FLOW_OUTcms", "     EVAPcms", "    TLOSScms", "  SED_INtons", " SED_OUTtons",
    "SEDCONCmg/kg", "   ORGN_INkg", "  ORGN_OUTkg", "   ORGP_INkg", "  ORGP_OUTkg", "    NO3_INkg",
    "   NO3_OUTkg", "    NH4_INkg", "   NH4_OUTkg", "    NO2_INkg", "   NO2_OUTkg", "   MINP_INkg",
    "  MINP_OUTkg", "   CHLA_INkg", "  CHLA_OUTkg", "   CBOD_INkg", "  CBOD_OUTkg", "  DISOX_INkg",
    " DISOX_OUTkg", " SOLPST_INmg", "SOLPST_OUTmg", " SORPST_INmg", "SORPST_OUTmg", "  REACTPSTmg",
    "    VOLPSTmg", "  SETTLPSTmg", "RESUSP_PSTmg", "DIFFUSEPSTmg", "REACBEDPSTmg", "   BURYPSTmg",
    "   BED_PSTmg", " BACTP_OUTct", "BACTLP_OUTct", "  CMETAL#1kg", "  CMETAL#2kg", "  CMETAL#3kg",
};

// Volume comes first, so the inflow is column 2 here, starting at 50, against column 1 in the
// reach table.
const std::array<std::string_view, 41> kResColumnTitles = {
    "    VOLUMEm3", "  FLOW_INcms", " FLOW_OUTcms", "    PRECIPm3", "      EVAPm3", "   SEEPAGEm3",
    "  SED_INtons", " SED_OUTtons", " SED_CONCppm", "   ORGN_INkg", "  ORGN_OUTkg", " RES_ORGNppm",
    "   ORGP_INkg", "  ORGP_OUTkg", " RES_ORGPppm", "    NO3_INkg", "   NO3_OUTkg", "  RES_NO3ppm",
    "    NO2_INkg", "   NO2_OUTkg", "  RES_NO2ppm", "    NH3_INkg", "   NH3_OUTkg", "  RES_NH3ppm",
    "   MINP_INkg", "  MINP_OUTkg", " RES_MINPppm", "   CHLA_INkg", "  CHLA_OUTkg", "SECCHIDEPTHm",
    "   PEST_INmg", "  REACTPSTmg", "    VOLPSTmg", "  SETTLPSTmg", "RESUSP_PSTmg", "DIFFUSEPSTmg",
    "REACBEDPSTmg", "   BURYPSTmg", "  PEST_OUTmg", "PSTCNCWmg/m3", "PSTCNCBmg/m3",
};

// Columns 1-14 the pond, 15-28 the wetland, 29-37 the pothole, 38-40 the HRU.
const std::array<std::string_view, 40> kImpndColumnTitles = {
    "  PNDPCPmm", "  PND_INmm", "PSED_It/ha", "  PNDEVPmm", "  PNDSEPmm", " PND_OUTmm",
    "PSED_Ot/ha", " PNDVOLm^3", "PNDORGNppm", " PNDNO3ppm", "PNDORGPppm", "PNDMINPppm",
    "PNDCHLAppm", "  PNDSECIm", "  WETPCPmm", "  WET_INmm", "WSED_It/ha", "  WETEVPmm",
    "  WETSEPmm", " WET_OUTmm", "WSED_Ot/ha", " WETVOLm^3", "WETORGNppm", " WETNO3ppm",
    "WETORGPppm", "WETMINPppm", "WETCHLAppm", "  WETSECIm", "  POTPCPmm", "  POT_INmm",
    "OSED_It/ha", "  POTEVPmm", "  POTSEPmm", " POT_OUTmm", "OSED_Ot/ha", " POTVOLm^3",
    "  POT_SAha", "HRU_SURQmm", "PLANT_ETmm", " SOIL_ETmm",
};

void write_title_block(const ModelState& s, OutputFile& out) {
  // Static, so the layout is built on the first call and reused for later files. The doubled slash
  // after the time makes the empty line, and each 20A4 takes 20 four-character pieces, 80
  // characters, of the run title.
  static const Layout layout(
      "('1',/,T5,A80,T105,I2,'/',I2,'/',I4,5X,I2,':',I2,':',I2,/,/,"
      "T5,20A4,/,T5,20A4,/,T5,20A4)");
  const auto& date = s.run_date_values;
  // The arguments follow the layout's fields, not the slot order: slot 1, the year, goes third to
  // meet the I4 field, and slot 4 is not printed.
  write_fmt(out, layout, s.program_title, date(2), date(3), date(1), date(5), date(6), date(7),
            std::span<const FixedText<4>>(s.run_title));
}

namespace {

// The table's own extent sets how many starts are stored, not the number of titles.
void fill_starts(Array1<integer>& table, integer (*start)(integer)) {
  for (integer k = 1; k <= table.extent(); ++k) table(k) = start(k);
}

}  // namespace

// Column 3, for example, gets 63 in the HRU table, 55 in the subbasin table and 62 in the reach
// and reservoir tables.
void header(ModelState& s) {
  fill_starts(s.out_hru_headings, [](integer k) { return hru_column_start(k); });
  fill_starts(s.out_sub_headings, [](integer k) { return sub_column_start(k); });
  fill_starts(s.out_rch_headings, [](integer k) { return rch_column_start(k); });
  fill_starts(s.out_res_headings, [](integer k) { return res_column_start(k); });
}

}  // namespace vorn
