// Integer arithmetic the pointer grids, the card table and the random choices share.
#pragma once

#include <cmath>

namespace quib {

// Division rounding towards minus infinity, so that a point left of or above a grid lies in cell -1.
constexpr int FloorDiv(int value, int divisor) {
  const int quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// A whole number from 0 to n - 1 out of one draw of the random generator in [0, 1).
inline int WholeBelow(int n, double draw) { return static_cast<int>(std::floor(draw * n)); }

}  // namespace quib
