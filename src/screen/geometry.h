// Rounding of the real coordinates the screens compute to whole pixels.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/run_time_error.h"

namespace screen {

// To the nearest whole pixel, halves away from zero; a value that does not fit a
// signed 16-bit number is an overflow, as the drawing calls have always reported it.
inline int ToPixel(double value) {
  const double rounded = std::round(value);
  if (!(rounded >= std::numeric_limits<std::int16_t>::min() && rounded <= std::numeric_limits<std::int16_t>::max())) {
    throw quib::RunTimeError("overflow");
  }
  return static_cast<int>(rounded);
}

}  // namespace screen
