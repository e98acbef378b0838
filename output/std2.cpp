#include <algorithm>
#include <string_view>

#include "input/messages.hpp"
#include "input/open_output_files.hpp"
#include "output/crop_code.hpp"
#include "output/output.hpp"
#include "platform/layout.hpp"

namespace vorn {

namespace {

std::string_view mark(bool on) { return on ? "x" : " "; }

// The first HRU of subbasin s, or 0 for a subbasin without HRUs: its pond, wetland and
// tributary columns then show no impoundment and a length of 0.
integer first_hru(const ModelState& s, integer sub) {
  const integer f = s.sub_first_hru(sub);
  return f >= 1 && f <= s.hru_count && f <= s.hru_sub_area_frac.extent() ? f : 0;
}

void write_subbasins(const ModelState& s, OutputFile& out, integer subs) {
  static const Layout heading(
      "(/,T10,'Subbasin Input Summary:',/,"
      "T10,' Sub Latitude  Elev(m) #HRUs Ponds Elevbnds Wetlnd')");
  static const Layout line("(T10,I4,2F9.2,I6,3X,A1,6X,A1,7X,A1,2X)");
  write_fmt(out, heading);
  for (integer i = 1; i <= subs; ++i) {
    // Ponds and wetlands as the first HRU has them, elevation bands by the first band.
    const integer f = first_hru(s, i);
    write_fmt(out, line, i, s.sub_latitude(i), s.sub_elevation(i), s.sub_hru_count(i),
              mark(f > 0 && s.pnd_drain_frac(f) > 0.0f), mark(s.sub_band_frac(1, i) > 0.0f),
              mark(f > 0 && s.wet_drain_frac(f) > 0.0f));
  }
}

void write_hru_tables(const ModelState& s, OutputFile& out, integer hrus) {
  static const Layout table1_heading(
      "(/,T10,'HRU Input Summary Table 1:',/,"
      "T10,' Sub   HRU   Area(ha) Slope SlpLgth(m) Ovrlnd_N CondII_CN',' TimeConc(hr) ESCO EPCO')");
  static const Layout table1("(T10,I4,1X,I5,F11.2,F6.3,F11.2,F9.3,F10.2,F13.3,2F5.2)");
  write_fmt(out, table1_heading);
  for (integer j = 1; j <= hrus; ++j)
    write_fmt(out, table1, s.hru_subbasin(j), j, s.hru_area_ha(j), s.hru_slope(j),
              s.hru_slope_length(j), s.hru_overland_n(j), s.hru_cn2(j), s.hru_tconc(j),
              s.hru_soil_evap_comp(j), s.hru_plant_uptake_comp(j));

  static const Layout cn_heading(
      "(/,T10,'HRU CN Input Summary Table:',/,"
      "T10,' Sub   HRU   Area(ha)  LULC      Soil    CN1    CN2    ',"
      "'CN3  Wilting Point (mm H2O)  Field Capacity (mm H2O)','  Saturation (mm H2O)')");
  static const Layout cn("(T10,I4,1X,I5,F11.2,2X,A4,2X,A8,3F7.1,18X,F6.1,19X,F6.1,15X,F6.1)");
  write_fmt(out, cn_heading);
  for (integer j = 1; j <= hrus; ++j)
    write_fmt(out, cn, s.hru_subbasin(j), j, s.hru_area_ha(j), hru_crop_code(s, j),
              s.hru_soil_name(j), s.hru_cn1(j), s.hru_cn2(j), s.hru_cn3(j), s.hru_soil_wp(j),
              s.hru_soil_fc(j), s.hru_soil_sat(j));

  static const Layout table2_heading(
      "(/,T10,'HRU Input Summary Table 2:',/,"
      "T10,' Sub   HRU   Area(ha)         SoilName Hydgrp MaxRtDpth',"
      "'(mm) Albedo USLE_K USLE_P USLE_LS ProfileAWC(mm) IniSoil','H2O(mm)')");
  static const Layout table2("(T10,I4,1X,I5,F11.2,1X,A16,3X,A1,3X,F14.2,3F7.2,F8.2,F11.3,F15.3)");
  write_fmt(out, table2_heading);
  for (integer j = 1; j <= hrus; ++j)
    write_fmt(out, table2, s.hru_subbasin(j), j, s.hru_area_ha(j), s.hru_soil_name(j),
              s.hru_soil_hyd_group(j), s.hru_root_depth_max(j), s.hru_soil_albedo(j),
              s.hru_usle_k(j), s.hru_usle_p(j), s.hru_usle_ls(j), s.hru_soil_fc(j),
              s.hru_soil_water(j));

  static const Layout table3_heading(
      "(/,T10,'HRU Input Summary Table 3:',/,"
      "T10,' Sub   HRU   Area(ha) Urban Irrig DrainTiles Pothole',' Pstcide Biomix')");
  static const Layout table3("(T10,I4,1X,I5,F11.2,3X,A1,5X,A1,8X,A1,8X,A1,6X,A1,5X,F6.2)");
  write_fmt(out, table3_heading);
  for (integer j = 1; j <= hrus; ++j)
    // The pothole mark is the pothole HRU's own; the HRUs draining into it have none.
    write_fmt(out, table3, s.hru_subbasin(j), j, s.hru_area_ha(j), mark(s.hru_urban_method(j) >= 1),
              s.hru_irr_mark(j), mark(s.hru_drain_depth(j) > 0.0f), mark(s.hru_pothole_hru(j) == j),
              mark(s.hru_has_pesticide(j) > 0), s.hru_biomix_eff(j));

  static const Layout table4_heading(
      "(/,T10,'HRU Input Summary Table 4 (Groundwater):',/,"
      "T10,' Sub   HRU   Area(ha) GWdelay(days), GWalpha(days)',"
      "' GWQmin(mm) GWrevap Revapmin(mm) Deepfr NO3(ppm)',' SolP(ppm)')");
  static const Layout table4("(T10,I4,1X,I5,F11.2,2F14.3,F11.3,F8.3,F13.3,F7.3,F9.3,F10.3)");
  write_fmt(out, table4_heading);
  for (integer j = 1; j <= hrus; ++j)
    write_fmt(out, table4, s.hru_subbasin(j), j, s.hru_area_ha(j), s.hru_gw_delay(j),
              s.hru_gw_alpha(j), s.hru_gwq_min(j), s.hru_revap_coef(j), s.hru_revap_min(j),
              s.hru_deep_perc_frac(j), s.hru_gw_no3_conc(j), s.hru_gw_solp_conc(j));
}

// The subbasin's tributary length, km: its first HRU holds the share of its area.
real tributary_length(const ModelState& s, integer sub) {
  const integer f = first_hru(s, sub);
  if (f == 0 || !(s.hru_sub_area_frac(f) > 0.0f)) return 0.0f;
  return s.hru_trib_ch_length(f) / s.hru_sub_area_frac(f);
}

void write_channels(const ModelState& s, OutputFile& out, integer subs) {
  static const Layout heading("(/,T10,'Tributary/Main Channel Characteristics')");
  static const Layout muskingum_heading(
      "(T10,'     |--------------Tributary--------------------|',"
      "'---------------------Main---------------------------','-------|',/,"
      "T10,' Sub  Length(km) Slope Width(m) Cond(mm/hr)     N',1X,"
      "'Length(km) Slope Width(m) Depth(m) Cond(mm/hr)     N','  MSK_K')");
  static const Layout muskingum_line(
      "(T10,I4,2X,F10.2,F6.3,F9.2,F12.4,1X,F5.3,1X,F10.2,F6.3,2F9.2,F12.4,1X,F5.3,1X,F6.3)");
  static const Layout storage_heading(
      "(T10,'     |--------------Tributary--------------------|',"
      "'---------------------Main---------------------------|',/,"
      "T10,' Sub  Length(km) Slope Width(m) Cond(mm/hr)     N',1X,"
      "'Length(km) Slope Width(m) Depth(m) Cond(mm/hr)     N')");
  static const Layout storage_line(
      "(T10,I4,2X,F10.2,F6.3,F9.2,F12.4,1X,F5.3,1X,F10.2,F6.3,2F9.2,F12.4,1X,F5.3)");

  const bool muskingum = s.routing_method == 1;
  write_fmt(out, heading);
  write_fmt(out, muskingum ? muskingum_heading : storage_heading);
  for (integer i = 1; i <= subs; ++i) {
    // The main channel is the reach numbered like the subbasin.
    const real trib = tributary_length(s, i);
    if (muskingum) {
      // Storage time constant of the reach, h: the two coefficients weight the constants at
      // bankfull and at 0.1 bankfull depth.
      const real msk_k =
          s.bsn_msk_co1 * s.ch_geom_table(10, i) + s.bsn_msk_co2 * s.ch_geom_table(13, i);
      write_fmt(out, muskingum_line, i, trib, s.ch_slope(1, i), s.ch_width(1, i),
                s.ch_hyd_cond(1, i), s.ch_manning_n(1, i), s.ch_length(i), s.ch_slope(2, i),
                s.ch_width(2, i), s.ch_depth(i), s.ch_hyd_cond(2, i), s.ch_manning_n(2, i), msk_k);
    } else {
      write_fmt(out, storage_line, i, trib, s.ch_slope(1, i), s.ch_width(1, i), s.ch_hyd_cond(1, i),
                s.ch_manning_n(1, i), s.ch_length(i), s.ch_slope(2, i), s.ch_width(2, i),
                s.ch_depth(i), s.ch_hyd_cond(2, i), s.ch_manning_n(2, i));
    }
  }
}

}  // namespace

void std2(ModelState& s) {
  OutputFile& out = s.units.out(kInputStdUnit);
  // The counts stay within the tables the sizing pass allocated; a count beyond them would
  // read past their ends.
  const integer subs = std::clamp(s.subbasin_count, 0, s.sub_first_hru.extent());
  const integer hrus = std::clamp(s.hru_count, 0, s.hru_subbasin.extent());
  write_subbasins(s, out, subs);
  write_hru_tables(s, out, hrus);
  write_channels(s, out, subs);

  // Initial channel dimensions by reach number, below the heading of chan.deg. Two route
  // commands may name one reach, so the count can exceed the reach numbers the tables hold.
  static const Layout dimensions("(I4,3F12.4)");
  OutputFile& chan = s.units.out(kChanDegUnit);
  const integer reaches = std::clamp(s.reach_count, 0, s.ch_depth.extent());
  for (integer r = 1; r <= reaches; ++r)
    write_fmt(chan, dimensions, r, s.ch_depth(r), s.ch_width(2, r), s.ch_slope(2, r));
}

}  // namespace vorn
