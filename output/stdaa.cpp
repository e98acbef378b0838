// End-of-run summary of output.std (output2.std in the second pass of a second-output run):
// irrigation, crop yields, HRU statistics, monthly basin means, stress days and the average
// annual basin budgets of water, sediment, impounded water, nutrients and bacteria.
#include <algorithm>
#include <array>
#include <span>

#include "input/open_output_files.hpp"
#include "output/crop_code.hpp"
#include "output/output.hpp"
#include "platform/layout.hpp"

namespace vorn {

namespace {

// The title block of the output files without the date and time of the run.
void write_page_header(const ModelState& s, OutputFile& out) {
  // The 1 in the first column is the old Fortran printer control for a new page. The program title
  // follows on the next line, then a blank line and three lines of 20 four-character pieces, so up
  // to 60 pieces of the run title.
  static const Layout layout("('1',/,T5,A80,/,/,T5,20A4,/,T5,20A4,/,T5,20A4)");
  write_fmt(out, layout, s.program_title, std::span<const FixedText<4>>(s.run_title));
}

// Lists the irrigated HRUs with their number of applications and applied depth, and leaves the
// whole section out when the basin has no irrigation.
void write_irrigation(const ModelState& s, OutputFile& out) {
  // The sum over the HRUs is not an area-weighted mean and is not printed; it only decides whether
  // the section appears.
  real total = 0.0f;
  for (integer j = 1; j <= s.hru_count; ++j) total += s.out_hru_irr_aa(j);
  // This test is on the sum, the one in the loop on a single HRU. Two HRUs with 0.00005 mm each
  // pass here with 0.0001 but get no row, which leaves the heading alone.
  if (total <= 0.0f) return;
  static const Layout heading(
      "(/,/,T21,'IRRIGATION - AVE. ANNUAL',/,T14,'HRU',T27,'NO.OF ',T44,'VOLUME',/,"
      "T14,'NO.',T24,'APPLICATIONS',T42,'APPLIED(MM)',/)");
  static const Layout line("(11X,I6,9X,I4,13X,F8.3)");
  write_fmt(out, heading);
  for (integer j = 1; j <= s.hru_count; ++j)
    if (s.out_hru_irr_aa(j) > 0.0001f)
      write_fmt(out, line, j, s.out_hru_irr_count(j), s.out_hru_irr_aa(j));
}

// One row per HRU and rotation year, with yield and biomass side by side for each crop. The page
// header and headings are printed even when no row follows.
void write_crops(const ModelState& s, OutputFile& out) {
  static const Layout heading(
      "(41X,'Average Crop Values',/,26X,'Crop 1',15X,'Crop 2',15X,'Crop 3',/,"
      "20X,'Yld',T30,'Biomass',T41,'Yld',T51,'Biomass',T62,'Yld',T72,'Biomass',/,"
      "T19,'(kg/ha)',T30,'(kg/ha)',T40,'(kg/ha)',T51,'(kg/ha)',T61,'(kg/ha)',T72,'(kg/ha)',/)");
  // Six value fields make room for three crops; a row hands over two values per crop and may use
  // fewer fields.
  static const Layout line("(1X,A4,2X,'HRU ',I6,' Rot ',I3,6(F8.1,2X))");
  write_page_header(s, out);
  write_fmt(out, heading);
  // At most three crops of a rotation year, as many as the schedule has room for.
  const integer crops = std::min({s.max_crops_per_year, 3, s.out_hru_crop_yld.extent(2)});
  // The first dimension of the yield table is the rotation year and bounds the loop below.
  const integer rotation_room = s.out_hru_crop_yld.extent(1);
  // Two values for each of at most three crops. The cap of 3 on the crop count is what keeps the
  // writes below inside these six places.
  std::array<real, 6> values{};
  for (integer j = 1; j <= s.hru_count; ++j) {
    // The crop growing at the end of the run names every rotation year of the HRU.
    const std::string_view crop = hru_crop_code(s, j);
    // A rotation longer than the table is cut to the years it holds; an HRU with 0 rotation years
    // prints no row.
    const integer years = std::min(s.hru_rotation_years(j), rotation_room);
    for (integer k = 1; k <= years; ++k) {
      // Starts again for each rotation year, so every row overwrites the one before. With two
      // crops n ends at 4 and the row shows four values.
      std::size_t n = 0;
      for (integer l = 1; l <= crops; ++l) {
        // Yield goes before biomass, as in the headings; the table index runs rotation year, crop,
        // HRU.
        values[n++] = s.out_hru_crop_yld(k, l, j);
        values[n++] = s.out_hru_crop_bio(k, l, j);
      }
      write_fmt(out, line, crop, j, k, std::span<const real>(values.data(), n));
    }
  }
}

// One row per HRU: five identifying columns, then 16 values that take their column from their
// place in the array. A new value needs a place in the heading, the array size and the repeat
// count of the line layout together.
void write_hru_statistics(const ModelState& s, OutputFile& out) {
  static const Layout heading(
      "(/,T5,'HRU STATISTICS',/,/,T17,'AVE ANNUAL VALUES',/,"
      "1X,'HRU',T6,' SUB',T11,'CPMN',T16,'SOIL',T24,'AREAkm2',T36,'CN',T42,'AWCmm',"
      "T48,'USLE_LS',T58,'IRRmm',T64,'AUTONkh ',T72,'AUTOPkh ',T82,'MIXEF',T89,'PRECmm',"
      "T97,'SURQmm',T106,'GWQmm',T115,'ETmm',T122,'SEDth ',T129,'NO3kgh ',T136,'ORGNkgh ',"
      "T145,'BIOMth',T154,'YLDth')");
  // E8.3 is just wide enough for a positive area without its leading zero: 12.5 km2 prints as
  // .125E+02.
  static const Layout line("(I6,I4,1X,A4,A8,E8.3,16F8.2)");
  write_fmt(out, heading);
  for (integer j = 1; j <= s.hru_count; ++j) {
    // Fixes the HRU, so that the list below names just the slot of the annual averages.
    auto aa = [&s, j](integer slot) { return s.out_hru_aa(slot, j); };
    // Two columns are sums made here and not stored: lateral flow of 30 mm and groundwater flow of
    // 45 mm appear as 75.00 under GWQmm, and NO3kgh joins its two nitrate paths the same way.
    const std::array<real, 16> values = {
        s.hru_cn2(j),
        s.hru_soil_fc(j),
        s.hru_usle_ls(j),
        aa(22),  // irrigation, mm
        aa(28),  // N of automatic fertilisation, kg/ha
        aa(29),  // P of automatic fertilisation, kg/ha
        s.out_hru_mixeff_aa(j),
        aa(1),            // precipitation, mm
        aa(4),            // surface runoff reaching the channel, mm
        aa(5) + aa(6),    // lateral plus groundwater flow, mm
        aa(12),           // evapotranspiration, mm
        aa(14),           // sediment yield, t/ha
        aa(37) + aa(38),  // nitrate in surface runoff plus in lateral flow, kg/ha
        aa(35),           // organic N, kg/ha
        s.out_hru_bio_aa(j),
        s.out_hru_yld_aa(j),
    };
    write_fmt(out, line, j, s.hru_subbasin(j), hru_crop_code(s, j), s.hru_soil_name(j),
              s.hru_area_km2(j), std::span<const real>(values));
  }
}

// Prints a row for each calendar month, whatever part of the year the run covered. The table is
// read by month first and then by column, and its eight columns are already in the order of the
// headings.
void write_monthly_basin(const ModelState& s, OutputFile& out) {
  static const Layout heading(
      "(/,/,/,T17,'AVE MONTHLY BASIN VALUES',/,T20,'SNOW',T46,'WATER',T66,'SED',/,"
      "T3,'MON',T11,'RAIN',T20,'FALL',T27,'SURF Q',T37,'LAT Q',T46,'YIELD',T58,'ET',"
      "T64,'YIELD',T75,'PET',/,"
      "T11,'(MM)',T20,'(MM)',T29,'(MM)',T38,'(MM)',T47,'(MM)',T56,'(MM)',T63,'(T/HA)',"
      "T74,'(MM)')");
  // The layout has more value fields than the eight that a row fills.
  static const Layout line("(I5,14F9.2)");
  write_fmt(out, heading);
  std::array<real, 8> values{};
  for (integer m = 1; m <= 12; ++m) {
    for (integer k = 1; k <= 8; ++k)
      values[static_cast<std::size_t>(k - 1)] = s.out_bsn_calmon(m, k);
    write_fmt(out, line, m, std::span<const real>(values));
  }
}

// The four totals are matched to their labels by position: water, temperature, nitrogen,
// phosphorus.
void write_stress_days(const ModelState& s, OutputFile& out) {
  static const Layout layout(
      "(/,T5,' AVE ANNUAL BASIN STRESS DAYS',/,T15,' WATER STRESS DAYS = ',F8.2,/,"
      "T15,' TEMPERATURE STRESS DAYS = ',F8.2,/,T15,' NITROGEN STRESS DAYS = ',F8.2,/,"
      "T15,' PHOSPHORUS STRESS DAYS = ',F8.2)");
  write_fmt(out, layout, s.out_bsn_w_stress_days, s.out_bsn_tmp_stress_days,
            s.out_bsn_n_stress_days, s.out_bsn_p_stress_days);
}

// The labels and values of this page meet only by position: 31 fields take 24 basin slots and 7
// reservoir values. The slots do not rise in order, since ET is slot 7 and PET slot 108, so a line
// added to the layout needs its argument at the same place in the call.
void write_water_budget(const ModelState& s, OutputFile& out) {
  static const Layout layout(
      "(T10,'AVE ANNUAL BASIN VALUES',/,/,"
      "T15,'PRECIP = ',F8.1,' MM',/,"
      "T15,'SNOW FALL =',F8.2,' MM',/,"
      "T15,'SNOW MELT = ',F8.2,' MM',/,"
      "T15,'SUBLIMATION = ',F8.2,' MM',/,"
      "T15,'SURFACE RUNOFF Q = ',F8.2,' MM',/,"
      "T15,'LATERAL SOIL Q =',F8.2,' MM',/,"
      "T15,'TILE Q = ',F8.2,' MM',/,"
      "T15,'GROUNDWATER (SHAL AQ) Q = ',F8.2,' MM',/,"
      "T15,'REVAP (SHAL AQ => SOIL/PLANTS) =',F8.2,' MM',/,"
      "T15,'DEEP AQ RECHARGE = ',F8.2,' MM',/,"
      "T15,'TOTAL AQ RECHARGE =',F8.2,' MM',/,"
      "T15,'TOTAL WATER YLD = ',F8.2,' MM',/,"
      "T15,'PERCOLATION OUT OF SOIL =',F8.2,' MM',/,"
      "T15,'ET = ',F8.1,' MM',/,"
      "T15,'PET = ',F8.1,'MM',/,"
      "T15,'TRANSMISSION LOSSES = ',F8.2,' MM',/,"
      "T15,'TOTAL SEDIMENT LOADING =  ',F8.3,' T/HA',/,"
      "T15,'POND BUDGET',/,"
      "T20,'EVAPORATION = ',F8.3,' MM',/,"
      "T20,'SEEPAGE = ',F8.3,' MM',/,"
      "T20,'RAINFALL ON POOL =',F8.3,' MM',/,"
      "T20,'INFLOW',/,"
      "T25,'WATER = ',F8.3,' MM',/,"
      "T25,'SEDIMENT = ',F8.3,' T/HA',/,"
      "T20,'OUTFLOW',/,"
      "T25,'WATER = ',F8.3,' MM',/,"
      "T25,'SEDIMENT = ',F8.3,' T/HA',/,"
      "T15,'RESERVOIR BUDGET',/,"
      "T20,'EVAPORATION = ',F8.3,' MM',/,"
      "T20,'SEEPAGE = ',F8.3,' MM',/,"
      "T20,'RAINFALL ON RESERVOIR = ',F8.3,' MM',/,"
      "T20,'INFLOW',/,"
      "T25,'WATER = ',F8.3,' MM',/,"
      "T25,'SEDIMENT = ',F8.3,' T/HA',/,"
      "T20,'OUTFLOW',/,"
      "T25,'WATER = ',F8.3,' MM',/,"
      "T25,'SEDIMENT = ',F8.3,' T/HA')");
  // References, not copies; both tables hold values ready to print, and nothing is divided by the
  // years here.
  const Array1<real>& bsn = s.out_bsn_aa;
  const Array1<real>& res = s.out_bsn_res_budget;
  write_page_header(s, out);
  // The pond lines begin with slot 19, evaporation. Their sediment comes from slots 13 and 14,
  // between the water slots 22 for inflow and 23 for outflow.
  write_fmt(out, layout, bsn(1), bsn(39), bsn(36), bsn(37), bsn(3), bsn(4), bsn(109), bsn(104),
            bsn(105), bsn(106), bsn(107), bsn(6), bsn(5), bsn(7), bsn(108), bsn(38), bsn(12),
            bsn(19), bsn(20), bsn(21), bsn(22), bsn(13), bsn(23), bsn(14), res(1), res(2), res(3),
            res(4), res(5), res(6), res(7));

  static const Layout yield_loss(
      "(T15,'YIELD LOSS FROM PONDS',/,T20,'WATER = ',F7.3,' MM',/,"
      "T20,'SEDIMENT = ',F7.3,' T/HA',/,T15,'YIELD LOSS FROM RESERVOIRS',/,"
      "T20,'WATER = ',F7.3,' MM',/,T20,'SEDIMENT = ',F7.3,' T/HA')");
  // Water comes before sediment for ponds and then for reservoirs. The F7.3 fields hold up to
  // 999.999, one digit less than the F8.3 fields of the budget above.
  write_fmt(out, yield_loss, bsn(33), bsn(15), bsn(34), bsn(11));
}

void write_impounded_water(const ModelState& s, OutputFile& out) {
  // Only a basin with some HRU draining into a pothole has impounded water.
  integer potholes = 0;
  // Adds up the numbers of the pothole HRUs, not a count of them: HRUs 7 and 8 both draining into
  // 7 give 14. Only whether the sum reaches 1 matters.
  for (integer j = 1; j <= s.hru_count; ++j) potholes += s.hru_pothole_hru(j);
  if (potholes < 1) return;
  static const Layout layout(
      "(T15,'OUTFLOW FROM IMPOUNDED WATER =  ',F8.3,' (MM)',/,"
      "T15,'EVAPORATION FROM IMPOUNDED WATER =  ',F8.3,' (MM)',/,"
      "T15,'SEEPAGE INTO SOIL FROM IMPOUNDED WATER = ',F8.3,' (MM)',/,"
      "T15,'RAINFALL ON IMPOUNDED WATER = ',F8.3,' (MM)')");
  write_fmt(out, layout, s.out_bsn_impnd_outflow, s.out_bsn_impnd_evap, s.out_bsn_impnd_seep,
            s.out_bsn_impnd_rain);
}

// Prints the nutrient page in four groups, each with its own layout and call. Each group pairs
// labels with arguments by position, so a change to one group leaves the others in step.
void write_nutrients(const ModelState& s, OutputFile& out) {
  static const Layout title("(T15,'AVE ANNUAL BASIN VALUES')");
  static const Layout yields(
      "(/,/,T15,'NUTRIENTS',/,"
      "T20,'ORGANIC N =  ',F8.3,' (KG/HA)',/,"
      "T20,'ORGANIC P =  ',F8.3,' (KG/HA)',/,"
      "T20,'NO3 YIELD (SQ) =  ',F8.3,' (KG/HA)',/,"
      "T20,'NO3 YIELD (SSQ) = ',F8.3,' (KG/HA)',/,"
      "T20,'SOL P YIELD = ',F8.3,' (KG/HA)',/,"
      "T20,'NO3 LEACHED =  ',F8.3,' (KG/HA)',/,"
      "T20,'P LEACHED =  ',F8.3,' (KG/HA)',/,"
      "T20,'N UPTAKE =  ',F8.3,' (KG/HA)',/,"
      "T20,'P UPTAKE = ',F8.3,' (KG/HA)',/,"
      "T20,'NO3 YIELD (GWQ) =  ',F8.3,' (KG/HA)')");
  static const Layout flows(
      "(T20,'ACTIVE TO SOLUTION P FLOW =  ',F8.3,' (KG/HA)',/,"
      "T20,'ACTIVE TO STABLE P FLOW =  ',F8.3,' (KG/HA)',/,"
      "T20,'N FERTILIZER APPLIED = ',F8.3,' (KG/HA)',/,"
      "T20,'P FERTILIZER APPLIED = ',F8.3,' (KG/HA)',/,"
      "T20,'N FIXATION = ',F8.3,' (KG/HA)',/,"
      "T20,'DENITRIFICATION = ',F8.3,' (KG/HA)')");
  static const Layout mineralisation(
      "(T20,'HUMUS MIN ON ACTIVE ORG N =  ',F8.3,' (KG/HA)',/,"
      "T20,'ACTIVE TO STABLE ORG N =  ',F8.3,' (KG/HA)',/,"
      "T20,'HUMUS MIN ON ACTIVE ORG P = ',F8.3,' (KG/HA)',/,"
      "T20,'MIN FROM FRESH ORG N = ',F8.3,' (KG/HA)',/,"
      "T20,'MIN FROM FRESH ORG P = ',F8.3,' (KG/HA)')");
  // The initial and final soil stocks get F10.3, the yearly flows F8.3: a stock of 12500.000 kg/ha
  // takes nine characters and would not fit the narrower field.
  static const Layout stocks(
      "(T20,'NO3 IN RAINFALL =  ',F8.3,' (KG/HA)',/,"
      "T20,'INITIAL NO3 IN SOIL =  ',F10.3,' (KG/HA)',/,"
      "T20,'FINAL NO3 IN SOIL =  ',F10.3,' (KG/HA)',/,"
      "T20,'INITIAL ORG N IN SOIL =  ',F10.3,' (KG/HA)',/,"
      "T20,'FINAL ORG N IN SOIL =  ',F10.3,' (KG/HA)',/,"
      "T20,'INITIAL MIN P IN SOIL =  ',F10.3,' (KG/HA)',/,"
      "T20,'FINAL MIN P IN SOIL =  ',F10.3,' (KG/HA)',/,"
      "T20,'INITIAL ORG P IN SOIL =  ',F10.3,' (KG/HA)',/,"
      "T20,'FINAL ORG P IN SOIL =  ',F10.3,' (KG/HA)',/,"
      "T20,'NO3 IN FERT =  ',F8.3,' (KG/HA)',/,"
      "T20,'AMMONIA IN FERT =  ',F8.3,' (KG/HA)',/,"
      "T20,'ORG N IN FERT =  ',F8.3,' (KG/HA)',/,"
      "T20,'MINERAL P IN FERT =  ',F8.3,' (KG/HA)',/,"
      "T20,'ORG P IN FERT =  ',F8.3,' (KG/HA)',/,"
      "T20,'N REMOVED IN YIELD =  ',F8.3,' (KG/HA)',/,"
      "T20,'P REMOVED IN YIELD =  ',F8.3,' (KG/HA)',/,"
      "T20,'AMMONIA VOLATILIZATION =  ',F8.3,' (KG/HA)',/,"
      "T20,'AMMONIA NITRIFICATION = ',F8.3,' (KG/HA)',/,"
      "T20,'NO3 EVAP-LAYER 2 TO 1 = ',F8.3)");
  const Array1<real>& bsn = s.out_bsn_aa;
  write_page_header(s, out);
  write_fmt(out, title);
  // Two of the ten values, phosphorus leached and phosphorus uptake, are separate fields of the
  // state and sit between the slots of the basin table.
  write_fmt(out, yields, bsn(40), bsn(41), bsn(42), bsn(45), bsn(43), bsn(46), s.out_bsn_p_leached,
            bsn(44), s.out_bsn_p_uptake, bsn(110));
  write_fmt(out, flows, s.out_bsn_p_act_to_sol, s.out_bsn_p_act_to_sta, s.bsn_fert_n, s.bsn_fert_p,
            s.out_bsn_n_fixed, s.out_bsn_denitrif);
  write_fmt(out, mineralisation, s.out_bsn_humus_min_n, s.out_bsn_act_to_sta_n,
            s.out_bsn_humus_min_p, s.out_bsn_minn_fresh, s.out_bsn_minp_fresh);
  // Each initial stock is followed by its final one, in the order nitrate, organic N, mineral P,
  // organic P, so the change over the run can be read from two neighbouring lines.
  write_fmt(out, stocks, s.out_bsn_no3_rain, s.out_bsn_init_no3, s.out_bsn_final_no3,
            s.out_bsn_init_orgn, s.out_bsn_final_orgn, s.out_bsn_init_minp, s.out_bsn_final_minp,
            s.out_bsn_init_orgp, s.out_bsn_final_orgp, s.bsn_fert_no3, s.bsn_fert_nh4,
            s.bsn_fert_orgn, s.bsn_fert_minp, s.bsn_fert_orgp, s.bsn_yield_n, s.bsn_yield_p,
            s.out_bsn_volat, s.out_bsn_nitrif, s.out_bsn_no3_evap_up);
}

// Continues below the nutrients without a page header of its own. Values come in pairs, P before
// LP, for each path.
void write_bacteria(const ModelState& s, OutputFile& out) {
  // Counts per ha and year; the F8.1 fields fill with asterisks for counts of 10^6 and more.
  static const Layout layout(
      "(/,T20,'DIE-GRO P Q =  ',F8.1,' (No/HA)',/,"
      "T20,'DIE-GRO LP Q =  ',F8.1,' (No/HA)',/,"
      "T20,'DIE-GRO P SED = ',F8.1,' (No/HA)',/,"
      "T20,'DIE-GRO LP SED = ',F8.1,' (No/HA)',/,"
      "T20,'BACT P RUNOFF = ',F8.1,' (No/HA)',/,"
      "T20,'BACT LP RUNOFF = ',F8.1,' (No/HA)',/,"
      "T20,'BACT P SEDIMENT = ',F8.1,' (No/HA)',/,"
      "T20,'BACT LP SEDIMENT = ',F8.1,' (No/HA)',/,"
      "T20,'BACT P INCORP = ',F8.1,' (No/HA)',/,"
      "T20,'BACT LP INCORP = ',F8.1,' (No/HA)',/)");
  write_fmt(out, layout, s.out_bsn_bactp_dieoff_sol, s.out_bsn_bactlp_dieoff_sol,
            s.out_bsn_bactp_dieoff_sed, s.out_bsn_bactlp_dieoff_sed, s.out_bsn_bactp_runoff,
            s.out_bsn_bactlp_runoff, s.out_bsn_bactp_sed, s.out_bsn_bactlp_sed,
            s.out_bsn_bactp_incorp, s.out_bsn_bactlp_incorp);
}

}  // namespace

// Runs the sections one after another into a single file. The writers take the state as const and
// do no averaging over the years, so the annual means have to be complete before this call; the
// order below only sets the order of the pages.
void stdaa(ModelState& s) {
  // Later passes of a forecast run leave no summary.
  OutputFile* target = pass_output_file(s, kOutputStdUnit, kOutput2StdUnit);
  // Leaves before the first header, so that a pass without this output adds nothing, not even an
  // empty page.
  if (target == nullptr) return;
  OutputFile& out = *target;

  static const Layout final_values("(T5,'FINAL VALUES',/)");
  // The opening page carries just the title and the words FINAL VALUES, ahead of the irrigation
  // table if there is one.
  write_page_header(s, out);
  write_fmt(out, final_values);

  write_irrigation(s, out);
  write_crops(s, out);
  write_hru_statistics(s, out);
  write_monthly_basin(s, out);
  write_stress_days(s, out);
  write_water_budget(s, out);
  // Like the irrigation section, this one may print nothing; it then leaves no gap between the
  // water budget and the nutrient page.
  write_impounded_water(s, out);
  write_nutrients(s, out);
  write_bacteria(s, out);
}

}  // namespace vorn
