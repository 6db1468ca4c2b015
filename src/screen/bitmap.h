// A 16-colour bitmap, kept as the colours of its pixels.
#pragma once

#include <span>
#include <vector>

#include "screen/palette.h"

namespace screen {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Decodes a Windows BMP file; throws std::runtime_error when it cannot be read.
Bitmap DecodeBmp(std::span<const unsigned char> file);

}  // namespace screen
