// Puts every picture at its place in the three bitmaps.
#pragma once

#include "image.h"
#include "pieces.h"

namespace artgen {

struct Bitmaps {
  Image artwork;  // 464 x 384
  Image sprites;  // 128 x 304
  Image reels;    // 24 x 480
  Image icon;     // 32 x 32
};

Bitmaps Compose(const Pieces& pieces);

}  // namespace artgen
