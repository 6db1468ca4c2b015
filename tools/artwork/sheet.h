#pragma once

#include "compose.h"
#include "named_regions.h"
#include "png.h"

namespace artgen {

// Every bitmap at 4x, nearest neighbour, with each region outlined and named.
RgbaImage ContactSheet(const Bitmaps& b);

}  // namespace artgen
