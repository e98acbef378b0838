#pragma once
// Database input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

// What the plant database gave for a plant number (crop_entry_status).
inline constexpr integer kCropNotGiven = 0;      // no entry was read for it
inline constexpr integer kCropUsable = 1;        // read, with its growth curves if it grows
inline constexpr integer kCropCurvesFailed = 2;  // read, but a growth curve could not be
                                                 // fitted: finite stand-ins are stored
inline constexpr integer kCropUnreadable = 3;    // its entry was skipped as unreadable

struct DatabaseInput {
  // By plant number: what the plant database gave (kCrop*). A schedule must plant only a
  // usable plant (require_growable_plant). Sized and cleared by readcrop on every reading of
  // the input; input.std says why a plant is not usable.
  Array1<integer> crop_entry_status{"crop_entry_status"};
  // By HRU: 1 once curno has reported in input.std that it could not fit the HRU's
  // retention curve, so that the operations that call curno again during the run do not
  // repeat the line. Cleared by readcrop, the first database reader of every reading of
  // the input, so each reading's input.std reports it again.
  Array1<integer> hru_cn_fit_warned{"hru_cn_fit_warned"};
};

}  // namespace vorn
