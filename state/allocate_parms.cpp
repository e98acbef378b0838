#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fatal.hpp"
#include "platform/system.hpp"
#include "state/model_state.hpp"

namespace vorn {
namespace {

// Elements of an array of the given extents; an extent of 0 or less is empty. In double: the
// product of three counts may lie beyond any integer type, and an estimate is all it needs.
double elements(std::initializer_list<std::int64_t> extents) {
  double n = 1.0;
  for (std::int64_t e : extents) n *= e > 0 ? static_cast<double>(e) : 0.0;
  return n;
}

// The extents of an array of one to three dimensions, the missing ones 1.
std::array<std::int64_t, 3> padded(std::initializer_list<std::int64_t> extents) noexcept {
  std::array<std::int64_t, 3> out{1, 1, 1};
  std::size_t k = 0;
  for (std::int64_t e : extents) out[k++] = e;
  return out;
}

struct ArrayNeed {
  const char* name;
  const char* extents;  // as the table writes them, e.g. "d.max_rotation_years, d.max_hrus"
  double bytes;
};

// Plain data, one entry per array, so that a thousand entries compile quickly.
struct ArrayShape {
  const char* name;
  const char* extents;
  std::size_t element_bytes;
  std::array<std::int64_t, 3> sizes;  // unused dimensions 1
};

std::vector<ArrayShape> array_shapes(const Dimensions& d) {
  return {
#define VORN_ARRAY(kind, type, name, ...) \
  {#name, #__VA_ARGS__, sizeof(type), padded({__VA_ARGS__})},
#include "state/allocated_arrays.def"
#undef VORN_ARRAY
  };
}

std::vector<ArrayNeed> array_needs(const Dimensions& d) {
  const std::vector<ArrayShape> shapes = array_shapes(d);
  std::vector<ArrayNeed> needs;
  needs.reserve(std::size(shapes));
  for (const ArrayShape& shape : shapes) {
    needs.push_back({shape.name, shape.extents,
                     static_cast<double>(shape.element_bytes) *
                         elements({shape.sizes[0], shape.sizes[1], shape.sizes[2]})});
  }
  return needs;
}

std::string gib(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f GiB", bytes / (1024.0 * 1024.0 * 1024.0));
  return text;
}

// "d.max_rotation_years, d.max_hrus" as "max_rotation_years x max_hrus".
std::string counts_of(std::string extents) {
  std::string out;
  for (char c : extents) {
    if (c == ',')
      out += " x";
    else
      out += c;
  }
  std::string::size_type at;
  while ((at = out.find("d.")) != std::string::npos) out.erase(at, 2);
  return out;
}

void set_fixed_sizes(Dimensions& d) {
  d.hyd_var_count = 33;
  d.hru_output_var_count = 68;
  d.reach_output_var_count = 42;
  d.subbasin_output_var_count = 17;
  d.basin_summary_var_count = 112;

  // HRU numbers printed: 20 from "file.cio", or every HRU.
  d.max_print_hrus = d.max_hrus > 20 ? d.max_hrus : 20;
}

// The arrays of the HRU records at the counts d, in the records' order: each a table array whose
// last extent is the HRU count.
std::vector<RecordEntry> hru_record_entries(const Dimensions& d) {
  const std::vector<ArrayShape> shapes = array_shapes(d);
  std::vector<RecordEntry> entries;
  for (const std::string_view name : detail::kHruRecordArrays) {
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [name](const ArrayShape& a) {
      return std::string_view(a.name) == name;
    });
    const std::string_view extents = shape == shapes.end() ? "" : shape->extents;
    if (!extents.ends_with("d.max_hrus"))
      fatal("internal error: " + std::string(name) +
            " is listed for the HRU records but is no state array whose last extent is max_hrus");
    // The elements of one HRU: every extent but the last.
    const std::size_t dims = static_cast<std::size_t>(std::count(extents.begin(), extents.end(), ',')) + 1;
    std::size_t inner = shape->element_bytes;
    for (std::size_t k = 0; k + 1 < dims; ++k)
      inner *= static_cast<std::size_t>(std::max<std::int64_t>(shape->sizes[k], 0));
    entries.push_back({shape->name, inner, shape->element_bytes, dims == 1});
  }
  return entries;
}

}  // namespace

double state_bytes_needed(const Dimensions& counts) {
  Dimensions d = counts;
  set_fixed_sizes(d);
  double total = 0.0;
  for (const ArrayNeed& need : array_needs(d)) total += need.bytes;
  return total;
}

void require_state_fits(const Dimensions& counts, double memory_bytes) {
  Dimensions d = counts;
  set_fixed_sizes(d);
  std::vector<ArrayNeed> needs = array_needs(d);
  double total = 0.0;
  for (const ArrayNeed& need : needs) total += need.bytes;
  if (total <= memory_bytes) return;
  // Arrays of the same shape grow together: sum them by their extents.
  std::vector<ArrayNeed> shapes;
  std::vector<int> members;
  for (const ArrayNeed& need : needs) {
    std::size_t k = 0;
    while (k < shapes.size() && std::string(shapes[k].extents) != need.extents) ++k;
    if (k == shapes.size()) {
      shapes.push_back({need.name, need.extents, 0.0});
      members.push_back(0);
    }
    shapes[k].bytes += need.bytes;
    ++members[k];
  }
  std::vector<std::size_t> order(shapes.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return shapes[a].bytes > shapes[b].bytes; });
  std::string largest;
  for (std::size_t k = 0; k < 3 && k < order.size(); ++k) {
    const std::size_t at = order[k];
    if (k > 0 && shapes[at].bytes < 0.01 * total) break;  // a share too small to matter
    largest += std::string(k ? "; " : "") + gib(shapes[at].bytes) + " in " +
               std::to_string(members[at]) + (members[at] == 1 ? " array" : " arrays") + " of " +
               counts_of(shapes[at].extents) + " (" + shapes[at].name +
               (members[at] > 1 ? ", ...)" : ")");
  }
  const std::pair<const char*, integer> drivers[] = {{"max_hrus", d.max_hrus},
                                                     {"max_subbasins", d.max_subbasins},
                                                     {"max_rotation_years", d.max_rotation_years},
                                                     {"max_ops_per_year", d.max_ops_per_year},
                                                     {"max_soil_layers", d.max_soil_layers},
                                                     {"max_pesticides_used", d.max_pesticides_used},
                                                     {"max_years", d.max_years},
                                                     {"max_hyd_storage", d.max_hyd_storage},
                                                     {"max_steps_per_day", d.max_steps_per_day}};
  std::string counts_text;
  for (const auto& [name, value] : drivers) {
    counts_text +=
        std::string(counts_text.empty() ? "" : ", ") + name + " = " + std::to_string(value);
  }
  fatal("the model state of this basin needs " + gib(total) + ", more than the " +
        gib(memory_bytes) + " of physical memory: " + largest +
        "; counts from the input files: " + counts_text);
}

void allocate_parms(ModelState& s) {
  // Refuse up front a basin whose state cannot be held, rather than run out of memory part of
  // the way through the allocation. The size counts the pass snapshot's copies too, which the
  // take of a run of several passes allocates later: the number of passes is not read yet.
  const double memory = physical_memory_bytes();
  if (memory > 0.0) require_state_fits(s, memory);
  set_fixed_sizes(s);

  // The arrays of the HRU records take their places there as they are allocated, and only
  // here: a stop part of the way through leaves no other allocation placing arrays there.
  s.hru_records.start(s.max_hrus, hru_record_entries(s));
  struct Finish {
    HruRecords& records;
    ~Finish() { records.finish(); }
  } finish{s.hru_records};
  s.allocate_record_gauge_reach(s);
  s.allocate_subbasin(s);
  s.allocate_soil_layer(s);
  s.allocate_reservoir(s);
  s.allocate_database(s);
  s.allocate_schedule(s);
  s.allocate_command_hydrograph(s);
  s.allocate_hru_water(s);
  s.allocate_hru_impoundment(s);
  s.allocate_hru_plant(s);
  s.allocate_hru_subdaily(s);
  s.allocate_hru_table(s);
  s.rch_step_flow.allocate(kStepFlowCount, s.subbasins_or_reaches());
  s.rch_step_count.allocate(s.subbasins_or_reaches());
  s.rch_step_section.allocate(4, s.subbasins_or_reaches());
  s.allocate_record_load(s);
  s.allocate_calendar_basin(s);
  // The pass snapshot's copies are left empty: only a run of several passes takes the snapshot,
  // and storeinitial allocates them then.
  s.allocate_text_tables(s);
  // curno's once-per-HRU warning flags, cleared again by readcrop on every reading.
  s.hru_cn_fit_warned.allocate(s.max_hrus);

  {
    // The arrays were just allocated, every element 0: an array's first clear changes
    // nothing, and left out it leaves the pages of an array the run never writes untouched.
    struct FirstClearsFresh {
      FirstClearsFresh() { detail::t_first_clears_fresh = true; }
      ~FirstClearsFresh() { detail::t_first_clears_fresh = false; }
    } fresh;
    zero0(s);
    zero1(s);
    zero2(s);
    zeroini(s);
  }

  // The kept parameter-only terms of the daily soil routines, none computed yet.
  s.sol_volat_depth_term.allocate(s.max_soil_layers, s.max_hrus);
  s.hru_damping_depth.allocate(s.max_hrus);
  s.hru_canopy_terms.allocate(s.max_hrus);
  s.sol_uptake_exp.allocate(s.max_soil_layers, s.max_hrus);
  s.sol_nutrient_uptake_exp.allocate(s.max_soil_layers, s.max_hrus);
  // The HRUs' records of their due tests' schedule entries, none read yet.
  s.hru_sched_due.allocate(s.max_hrus);
  // The kept terms of the land hydrology, none selected or computed yet.
  s.hru_wuse_kept.allocate(s.max_hrus);
  s.sol_perc_exp.allocate(s.max_soil_layers, s.max_hrus);
  s.hru_perc_gap_exp.allocate(s.max_hrus);
  // The kept residue terms of albedo, etact and solt, none computed yet.
  s.hru_residue_terms.allocate(s.max_hrus);
  // The kept monthly terms of the humidity generator, none computed yet.
  s.sub_humidity_terms.allocate(s.max_subbasins);
}

std::size_t state_bytes(const ModelState& s) {
  std::size_t total = 0;
  const auto add = [&total](const auto& array) { total += array.bytes(); };
  s.visit_arrays(add);
  s.visit_text_tables(add);
  s.visit_run_control(add);
  return total;
}

}  // namespace vorn
