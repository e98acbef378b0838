#pragma once
// Terms of the daily evaporation, albedo, soil temperature and generated humidity kept beside
// the values they come from. Each is recomputed, with the same operations, whenever one of its
// inputs no longer has the value it was computed from, so whatever writes the inputs (weather,
// tillage, harvest, calibration, a pass rewind) needs not know of them.
#include <limits>

#include "state/arrays.hpp"
#include "state/quality_kept.hpp"
#include "state/soil_setup_extra.hpp"

namespace vorn {

// exp() terms of an HRU's surface residue (kg/ha), each kept with the residue it was
// computed from: the residue moves only with decay, tillage, harvest and grazing, and the
// albedo and the soil evaporation read the first on the same day.
struct KeptResidueTerms {
  KeptSoilTerm cover;     // exp(-5e-5 (residue + 0.1)): ground the residue leaves bare
  KeptSoilTerm solt_bcv;  // exp(7.563 - 1.297e-4 residue) of solt's residue cover
};

// The terms of the potential evaporation that depend on the air alone. The HRUs of a
// subbasin share one day's generated weather and run in a row, so all but the first find
// the terms of their day kept. The long-wave terms are valid only with the air's keys too
// (a new air key voids them).
struct KeptAirTerms {
  static constexpr real kNone = std::numeric_limits<real>::quiet_NaN();
  // Keys: mean air temperature (deg C), subbasin elevation (m), relative humidity.
  real tmean = kNone;
  real elevation = kNone;
  real humidity = kNone;
  real latent_heat = 0.0f;    // xl, MJ/kg
  real psychrometric = 0.0f;  // gma, kPa/deg C
  real sat_vapour = 0.0f;     // ea, kPa
  real vapour = 0.0f;         // ed, kPa
  real slope = 0.0f;          // dlt, kPa/deg C
  // Keys of the net long-wave radiation: the solar radiation and its clear-sky maximum
  // (MJ/m2).
  real solar = kNone;
  real max_solar = kNone;
  real long_wave = 0.0f;  // rout, MJ/m2
};

// The humidity generator's terms of a subbasin's monthly statistics: they change with the
// month (or the forecast's statistics) only, and the two exponentials of the triangle's bounds
// take one of two means a month, a dry day's and a wet day's (index 0 dry, 1 wet).
struct KeptHumidityTerms {
  KeptTerm2 monthly;     // ee(dew point) / ee(mean air temperature) of the month
  KeptTerm exp_rise[2];  // exp(mean - 1)
  KeptTerm exp_fall[2];  // exp(-mean)
};

struct EtKept {
  // By HRU (sized by allocate_parms; a state without it computes the terms every day).
  Array1<KeptResidueTerms> hru_residue_terms{"hru_residue_terms"};
  // The last air etpot saw.
  KeptAirTerms et_air_terms;
  // The wind profile terms of the last canopy height etpot worked them out for.
  KeptCanopyTerms et_last_canopy_terms;
  // By subbasin (sized by allocate_parms; a state without it computes the terms every day).
  Array1<KeptHumidityTerms> sub_humidity_terms{"sub_humidity_terms"};
};

}  // namespace vorn
