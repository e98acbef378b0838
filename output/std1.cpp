/*
 * Writes the opening text of a run's summary files. The first output gets the most: title block,
 * run length and area, random-number seeds, weather sources and the chosen model options. The
 * standard output, and the second one when it is switched on, get the title block, length and
 * area, and two tables get their column headings. The helpers append to the file they are handed,
 * so the order of calls in std1 is the order on the page. It has to run before std2, which
 * continues the first output and puts its reach rows under the heading left here.
 */
#include <array>

#include "input/messages.hpp"
#include "input/open_output_files.hpp"
#include "output/headings.hpp"
#include "output/output.hpp"
#include "platform/layout.hpp"

namespace vorn {

namespace {

// Built once, on the first call, and shared by the headers of all the files; the slash breaks the
// line between run length and area.
const Layout& run_length_layout() {
  static const Layout layout(
      "(T10,'Number of years in run: ',I4,/,T10,'Area of watershed: ',F12.3,' km2')");
  return layout;
}

// The title block and the run length and area that open input.std and output.std.
void write_run_header(const ModelState& s, OutputFile& out) {
  write_title_block(s, out);
  write_fmt(out, run_length_layout(), s.sim_years, s.bsn_area_km2);
}

// Labels of the nine random-number streams, all 46 characters long.
constexpr std::array<const char*, 9> kSeedLabels = {
    "Initial random number seed: wet/dry day prob  ",
    "Initial random number seed: radiation         ",
    "Initial random number seed: precipitation     ",
    "Initial random number seed: 0.5 hr rainfall   ",
    "Initial random number seed: wind speed        ",
    "Initial random number seed: irrigation        ",
    "Initial random number seed: relative humidity ",
    "Initial random number seed: max temperature   ",
    "Initial random number seed: min temperature   ",
};

// The seed that stream k starts from in HRU 1 (0 when its seed column is outside the table).
integer stream_seed(const ModelState& s, integer k) {
  // The stream number is not the seed column itself: the index table says which column stream k
  // uses.
  const integer column = s.rand_stream_index(k);
  // Tested before the read, since the column comes from another table; the last test covers a seed
  // table with room for no HRU, where even HRU 1 would lie outside.
  if (column < 1 || column > s.hru_rand_seed.extent(1) || s.hru_rand_seed.extent(2) < 1) return 0;
  return s.hru_rand_seed(column, 1);
}

// A source code other than 1 or 2 prints the heading with no line below it, for rain and
// temperature alike.
void write_weather_sources(const ModelState& s, OutputFile& out) {
  static const Layout read_gages("(T11,'Multiple gages read for watershed')");
  static const Layout simulated_gages("(T11,'Multiple gages simulated for watershed')");

  static const Layout precip_heading("(/,T10,'Precipitation data used in run:')");
  static const Layout daily_rain("(T14,'Daily rainfall data used')");
  static const Layout subdaily_rain(
      "(T14,'Subdaily rainfall data used, summarized every ',I2,'min')");
  write_fmt(out, precip_heading);
  if (s.precip_source == 1) {
    write_fmt(out, read_gages);
    // Options 0 and 1 go with daily rain, 2 and 3 with subdaily rain, in step with the route texts
    // of write_options. Option 2 with a step of 30 prints "summarized every 30min".
    if (s.rain_runoff_route_opt <= 1)
      write_fmt(out, daily_rain);
    else
      write_fmt(out, subdaily_rain, s.step_minutes);
  } else if (s.precip_source == 2) {
    write_fmt(out, simulated_gages);
  }

  static const Layout temp_heading("(/,T10,'Temperature data used in run:')");
  write_fmt(out, temp_heading);
  if (s.temp_source == 1)
    write_fmt(out, read_gages);
  else if (s.temp_source == 2)
    write_fmt(out, simulated_gages);

  // The position in the array is the method code, so reordering the entries would print the wrong
  // name: code 2 gives Hargreaves.
  static const std::array<Layout, 4> pet = {
      Layout("(/,T10,'PET method used: Priestley-Taylor')"),
      Layout("(/,T10,'PET method used: Penman-Monteith')"),
      Layout("(/,T10,'PET method used: Hargreaves')"),
      Layout("(/,T10,'PET method used: read in values')"),
  };
  // Keeps the code inside the four entries; another value leaves the line out.
  if (s.pet_method >= 0 && s.pet_method <= 3)
    write_fmt(out, pet[static_cast<std::size_t>(s.pet_method)]);
}

// Each switch prints a fixed text for its known values; an unknown value drops the text without a
// message.
void write_options(const ModelState& s, OutputFile& out) {
  static const Layout heading("(/,T10,'Rainfall/Runoff/Routing Option:')");
  // Indexed by the option code, 0 to 3. Neighbouring quoted pieces print with no gap, so the blank
  // between "with" and the method name has to stay inside one of them.
  static const std::array<Layout, 4> route = {
      Layout("(T11,'Daily rainfall data',/,T11,'Runoff estimated with ','curve number method',/,"
             "T11,'Daily stream routing')"),
      Layout("(T11,'Daily rainfall data',/,T11,'Runoff estimated with ','Green & Ampt method',/,"
             "T11,'Daily stream routing')"),
      Layout("(T11,'Subdaily rainfall data',/,T11,'Runoff estimated with',' Green & Ampt method',"
             "/,T11,'Daily stream routing')"),
      Layout("(T11,'Subdaily rainfall data',/,T11,'Runoff estimated with',' Green & Ampt method',"
             "/,T11,'Hourly stream routing')"),
  };
  write_fmt(out, heading);
  if (s.rain_runoff_route_opt >= 0 && s.rain_runoff_route_opt <= 3)
    write_fmt(out, route[static_cast<std::size_t>(s.rain_runoff_route_opt)]);

  static const Layout variable_storage("(T12,'Variable Storage routing method')");
  static const Layout muskingum("(T12,'Muskingum routing method')");
  // Two separate tests instead of an else, here and for the switches below, so that a value other
  // than 0 or 1 claims neither choice.
  if (s.routing_method == 0) write_fmt(out, variable_storage);
  if (s.routing_method == 1) write_fmt(out, muskingum);

  static const Layout constant_channel("(T12,'Channel dimensions remain constant')");
  static const Layout degrading_channel(
      "(T12,'Channel dimensions change due to deposition/degrad','ation')");
  if (s.channel_degradation_code == 0) write_fmt(out, constant_channel);
  if (s.channel_degradation_code == 1) write_fmt(out, degrading_channel);

  static const Layout no_subbasin_wq("(T12,'Subbasin algae/CBOD loadings not modeled')");
  static const Layout subbasin_wq("(T12,'Subbasin algae/CBOD loadings modeled')");
  if (s.subbasin_wq_code == 0) write_fmt(out, no_subbasin_wq);
  if (s.subbasin_wq_code == 1) write_fmt(out, subbasin_wq);

  static const Layout no_instream("(T12,'In-stream nutrient transformations not modeled')");
  static const Layout qual2e(
      "(T12,'In-stream nutrient transformations modeled using',' QUAL2E equations')");
  if (s.instream_wq_code == 0) write_fmt(out, no_instream);
  if (s.instream_wq_code == 1) write_fmt(out, qual2e);

  static const Layout crack("(/,T10,'Crack flow modeled')");
  // Only the switched-on case is reported; without this line the code was not 1.
  if (s.crack_flow_code == 1) write_fmt(out, crack);
}

}  // namespace

void std1(ModelState& s) {
  OutputFile& std_in = s.units.out(kInputStdUnit);
  write_run_header(s, std_in);

  static const Layout default_cycles(
      "(T10,'Random number generator cycles: 0, use default numbers')");
  static const Layout cycles("(T10,'Random number generator cycles: ',I4)");
  if (s.rand_cycle_count == 0)
    write_fmt(std_in, default_cycles);
  else
    write_fmt(std_in, cycles, s.rand_cycle_count);

  static const Layout first_seed("(/,T10,A,1X,I14)");
  static const Layout seed("(T10,A,1X,I14)");
  // The first seed line alone carries the leading slash, which sets the group off by a blank line.
  // Labels count from 0 and streams from 1: stream 3 takes label 2, precipitation.
  for (integer k = 1; k <= 9; ++k)
    write_fmt(std_in, k == 1 ? first_seed : seed, kSeedLabels[static_cast<std::size_t>(k - 1)],
              stream_seed(s, k));

  write_weather_sources(s, std_in);
  write_options(s, std_in);

  write_run_header(s, s.units.out(kOutputStdUnit));
  // The unit is looked up only with the flag at 1, so a run without a second output does not ask
  // for it.
  if (s.second_output_flag == 1) write_run_header(s, s.units.out(kOutput2StdUnit));

  static const Layout hyd_heading(
      "(' code        hyd',26X,'flow (m^3)',5X,'sed (t)',2X,'org n (kg)',2X,'org p (kg)',1X,"
      "'nitrate(kg)',2X,'sol. p(kg)','sol. pst(mg)')");
  write_fmt(s.units.out(kHydOutUnit), hyd_heading);

  static const Layout chan_heading(
      "(/,' Initial Dimen',' Channel Dimensions ',/,' Reach','    Depth (m)','  Width (m)',"
      "'  Slope (m/m)')");
  // Depth, width and slope stand in the order in which std2 writes them for each reach.
  write_fmt(s.units.out(kChanDegUnit), chan_heading);
}

}  // namespace vorn
