#pragma once
// The model state: one aggregate of every variable of the model. Each group of arrays has its
// own header, in the order of allocation; ModelState derives from all of them so that every
// variable keeps its flat name (s.sol_no3(layer, j), s.max_hrus).
#include <cstddef>

#include "platform/files.hpp"
#include "state/basin_extra.hpp"
#include "state/calendar_basin.hpp"
#include "state/channel_extra.hpp"
#include "state/command_state.hpp"
#include "state/current_reach.hpp"
#include "state/command_hydrograph.hpp"
#include "state/config_extra.hpp"
#include "state/database.hpp"
#include "state/dbinput_extra.hpp"
#include "state/dimensions.hpp"
#include "state/et_kept.hpp"
#include "state/hru_day.hpp"
#include "state/hru_impoundment.hpp"
#include "state/hru_plant.hpp"
#include "state/hru_records.hpp"
#include "state/hru_subdaily.hpp"
#include "state/hru_table.hpp"
#include "state/hru_water.hpp"
#include "state/hydro_kept.hpp"
#include "state/hydro_setup_extra.hpp"
#include "state/mgtin_extra.hpp"
#include "state/pass_snapshot.hpp"
#include "state/quality_kept.hpp"
#include "state/plant_kept.hpp"
#include "state/record_gauge_reach.hpp"
#include "state/record_load.hpp"
#include "state/reservoir.hpp"
#include "state/reservoir_extra.hpp"
#include "state/routing_setup_extra.hpp"
#include "state/run_control.hpp"
#include "state/run_place.hpp"
#include "state/scalars.hpp"
#include "state/schedule.hpp"
#include "state/schedule_due.hpp"
#include "state/soil_layer.hpp"
#include "state/soil_setup_extra.hpp"
#include "state/soilin_extra.hpp"
#include "state/sub_day_sums.hpp"
#include "state/subbasin.hpp"
#include "state/subhru_extra.hpp"
#include "state/text_tables.hpp"
#include "state/time_state.hpp"
#include "state/watershed_extra.hpp"
#include "state/weather_tables.hpp"
#include "state/wgnin_extra.hpp"
#include "state/wuspnd_extra.hpp"

namespace vorn {

struct ModelState : Dimensions,
                    RunControl,
                    TimeState,
                    CommandState,
                    RunPlace,
                    CurrentReach,
                    HruDay,
                    RecordGaugeReachArrays,
                    SubbasinArrays,
                    SoilLayerArrays,
                    ReservoirArrays,
                    DatabaseArrays,
                    ScheduleArrays,
                    CommandHydrographArrays,
                    HruWaterArrays,
                    HruImpoundmentArrays,
                    HruPlantArrays,
                    HruSubdailyArrays,
                    HruTableArrays,
                    RecordLoadArrays,
                    CalendarBasinArrays,
                    PassSnapshotArrays,
                    TextTables,
                    Scalars,
                    ConfigInput,
                    BasinInput,
                    DatabaseInput,
                    WatershedInput,
                    ChannelInput,
                    ReservoirInput,
                    SubbasinHruInput,
                    SoilInput,
                    WeatherGeneratorInput,
                    ManagementInput,
                    WaterUsePondInput,
                    RoutingSetup,
                    SoilSetup,
                    PlantKept,
                    QualityKept,
                    HydroSetup,
                    WeatherTables,
                    ScheduleDueState,
                    HydroKept,
                    SubDaySumsState,
                    EtKept {
  FileUnits units;
  // The place of the arrays of state/hru_record.def (allocate_parms fills it).
  HruRecords hru_records;

  // Out of line, like the groups' own: over a thousand members are constructed and destroyed
  // in one place rather than in every file that makes a state.
  ModelState();
  ~ModelState();
  ModelState(const ModelState&) = delete;
  ModelState& operator=(const ModelState&) = delete;

  // Calls f(array) for every array that allocate_parms sizes from the counts, group by group
  // (the name tables and the arrays of RunControl have their own visitors).
  template <class F>
  void visit_arrays(F&& f) {
    visit_all(*this, f);
  }
  template <class F>
  void visit_arrays(F&& f) const {
    visit_all(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_all(Self& self, F& f) {
    self.visit_record_gauge_reach(f);
    self.visit_subbasin(f);
    self.visit_soil_layer(f);
    self.visit_reservoir(f);
    self.visit_database(f);
    self.visit_schedule(f);
    self.visit_command_hydrograph(f);
    self.visit_hru_water(f);
    self.visit_hru_impoundment(f);
    self.visit_hru_plant(f);
    self.visit_hru_subdaily(f);
    self.visit_hru_table(f);
    self.visit_record_load(f);
    self.visit_calendar_basin(f);
    self.visit_pass_snapshot(f);
  }
};

// Allocates every array of the model state from the dimension counts and gives the state
// its starting values.
void allocate_parms(ModelState& s);

// Starting values, always run back to back in this order.
void zero0(ModelState& s);
void zero1(ModelState& s);
void zero2(ModelState& s);
void zeroini(ModelState& s);

// Bytes that the state's arrays take for the counts (the fixed sizes aside), the pass
// snapshot's copies included: whether a run takes it is not known when this is asked.
double state_bytes_needed(const Dimensions& counts);
// Stops the run, naming the size, the largest arrays and the counts that drive them, when the
// arrays allocate_parms sizes for the counts would take more than memory_bytes.
void require_state_fits(const Dimensions& counts, double memory_bytes);

// Bytes held by the arrays and name tables of the state.
std::size_t state_bytes(const ModelState& s);

}  // namespace vorn
