// A bitmap of up to 256 colours: its pixels are indices into its palette.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "screen/palette.h"

namespace screen {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<Rgb> palette;

  Rgb At(int x, int y) const { return palette[pixels[static_cast<std::size_t>(y) * width + x]]; }
};

// Decodes a Windows BMP file; throws std::runtime_error when it cannot be read or has more
// than 256 colours.
Bitmap DecodeBmp(std::span<const unsigned char> file);

}  // namespace screen
