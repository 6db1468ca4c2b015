// Integer arithmetic the pointer grids and the card table share.
#pragma once

namespace quib {

// Division rounding towards minus infinity, so that a point left of or above a grid lies in cell -1.
constexpr int FloorDiv(int value, int divisor) {
  const int quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace quib
