/*
 * Builds the whole 4-bit bitmap in memory, from headers and palette to rows, then writes it in one
 * go. Pixels hold standard colour numbers, so a table built from the given palette first
 * translates them to the entries stored in the file. Both checks on the input throw before the
 * output is opened, so bad input leaves an existing file as it was.
 */
#include "bmp.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace artgen {

Palette16 StandardPalette() {
  Palette16 p;
  for (int i = 0; i < 16; ++i) p[i] = Palette[i];
  return p;
}

Palette16 ReelPalette() {
  Palette16 p = StandardPalette();
  // Colour 7 is then stored as index 8 and colour 8 as index 7, so the picture looks the same.
  std::swap(p[7], p[8]);
  return p;
}

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

}  // namespace

void WriteBmp4(const std::string& path, const Image& img, const Palette16& palette) {
  // Map each standard colour number to the entry holding that colour here.
  std::uint8_t slot[16];
  for (int c = 0; c < 16; ++c) {
    int found = -1;
    for (int i = 0; i < 16; ++i)
      if (palette[i] == Palette[c]) found = i;
    if (found < 0) throw std::runtime_error("palette lacks a standard colour");
    slot[c] = static_cast<std::uint8_t>(found);
  }

  const int w = img.Width(), h = img.Height();
  // Two pixels share a byte: a width of 5 needs 3 bytes, padded to 4.
  const std::uint32_t stride = ((w + 1) / 2 + 3) / 4 * 4;
  const std::uint32_t headers = 14 + 40 + 16 * 4;
  const std::uint32_t imageSize = stride * h;

  std::vector<std::uint8_t> out;
  out.reserve(headers + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, headers + imageSize);
  Put32(out, 0);
  Put32(out, headers);
  Put32(out, 40);  // BITMAPINFOHEADER
  Put32(out, w);
  Put32(out, h);  // positive: bottom-up rows
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);  // BI_RGB
  Put32(out, imageSize);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 16);
  Put32(out, 16);
  for (const Rgb& c : palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < w; ++x) {
      const std::uint8_t c = img.At(x, y);
      if (c > 15) throw std::runtime_error("unpainted pixel left in picture");
      const std::uint8_t v = slot[c];
      // The left pixel of a pair takes the high half: slots 3 and 10 give 0x3A.
      row[x / 2] |= (x % 2 == 0) ? static_cast<std::uint8_t>(v << 4) : v;
    }
    out.insert(out.end(), row.begin(), row.end());
  }

  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace artgen
