// Reading the bitmap resources: uncompressed Windows BMP files, as the artwork tool writes them.
#include "screen/bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace screen {

namespace {

// Turns the bytes of a BMP file into pixels that index a palette. DecodeBmp checks the header,
// loads the colour table for depths up to 8, then walks the pixels from the top row down, giving
// each new colour the next index. All bytes come through this range-checked reader, so a truncated
// file throws instead of being read past its end.
std::uint32_t Read(std::span<const unsigned char> file, std::size_t at, int bytes) {
  if (at + static_cast<std::size_t>(bytes) > file.size()) throw std::runtime_error("cannot read a bitmap: it is cut short");
  std::uint32_t value = 0;
  // The last byte goes in first, so the lowest address ends up least significant: 42 4D gives
  // 0x4D42, and a blue, green, red triple gives 0xRRGGBB.
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | file[at + static_cast<std::size_t>(i)];
  return value;
}

}  // namespace

Bitmap DecodeBmp(std::span<const unsigned char> file) {
  if (Read(file, 0, 2) != 0x4D42) throw std::runtime_error("cannot read a bitmap: it is not a BMP file");
  const std::size_t pixelsAt = Read(file, 10, 4);
  const std::uint32_t headerSize = Read(file, 14, 4);
  const auto width = static_cast<std::int32_t>(Read(file, 18, 4));
  const auto height = static_cast<std::int32_t>(Read(file, 22, 4));
  const std::uint32_t depth = Read(file, 28, 2);
  const std::uint32_t compression = Read(file, 30, 4);
  std::uint32_t colours = Read(file, 46, 4);
  const bool indexed = depth == 1 || depth == 4 || depth == 8;
  // The lower bound on the height also keeps its negation below from overflowing.
  if (headerSize < 40 || compression != 0 || !(indexed || depth == 24 || depth == 32) || width <= 0 || height == 0 ||
      width > 65536 || height > 65536 || height < -65536) {
    throw std::runtime_error("cannot read a bitmap: only uncompressed BMP files are read");
  }
  // A count of 0 means a full table, 16 colours at depth 4; a count too large for the depth is cut
  // to the same size.
  if (indexed && (colours == 0 || colours > (1U << depth))) colours = 1U << depth;
  std::vector<Rgb> fileColours;
  for (std::uint32_t i = 0; indexed && i < colours; ++i) {
    // Table entries take four bytes, of which the fourth is ignored.
    fileColours.push_back(Read(file, 14 + headerSize + 4 * i, 3));
  }

  // Rows run bottom-up unless the height is negative; each is padded to four bytes.
  const int rows = height < 0 ? -height : height;
  // Bits rounded up to whole 32-bit words: 5 pixels at depth 24 are 120 bits, so 16 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * depth + 31) / 32 * 4;
  Bitmap bitmap{.width = width, .height = rows, .pixels = {}, .palette = {}};
  bitmap.pixels.reserve(static_cast<std::size_t>(width) * rows);
  // The palette is the colours in the order they first appear, whatever the file's own order.
  for (int y = 0; y < rows; ++y) {
    const std::size_t row = pixelsAt + static_cast<std::size_t>(height < 0 ? y : rows - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      Rgb colour = 0;
      if (indexed) {
        const std::size_t bit = static_cast<std::size_t>(x) * depth;
        const std::uint32_t byte = Read(file, row + bit / 8, 1);
        // The leftmost pixel sits in the highest bits: at depth 4, x = 0 shifts by 4 and x = 1 by
        // 0.
        const std::uint32_t index = byte >> (8 - depth - bit % 8) & ((1U << depth) - 1);
        if (index >= fileColours.size()) throw std::runtime_error("cannot read a bitmap: a pixel has no colour");
        colour = fileColours[index];
      } else {
        colour = Read(file, row + static_cast<std::size_t>(x) * (depth / 8), 3);
      }
      auto found = std::find(bitmap.palette.begin(), bitmap.palette.end(), colour);
      if (found == bitmap.palette.end()) {
        // Checked only for a new colour, so exactly 256 pass and an index still fits in a byte.
        if (bitmap.palette.size() == 256) throw std::runtime_error("a bitmap has more than 256 colours");
        found = bitmap.palette.insert(found, colour);
      }
      bitmap.pixels.push_back(static_cast<std::uint8_t>(found - bitmap.palette.begin()));
    }
  }
  return bitmap;
}

}  // namespace screen
