// Writing 16-colour Windows bitmaps, the format the program loads its pictures in.
#pragma once

#include <array>
#include <string>

#include "image.h"

namespace artgen {

using Palette16 = std::array<Rgb, 16>;

Palette16 StandardPalette();
// The reel strip's palette: the standard one with entries 7 and 8 exchanged.
Palette16 ReelPalette();

// Writes img as an uncompressed 4-bit BMP (BITMAPINFOHEADER, bottom-up rows
// padded to 4 bytes). Pixels hold standard colour numbers; each is stored as
// the index of the same colour in the given palette.
void WriteBmp4(const std::string& path, const Image& img, const Palette16& palette);

}  // namespace artgen
