// Tests of the BMP reader: the embedded bitmaps read as SDL's own loader reads them, and bad files refused.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "art/resources.h"
#include "screen/bitmap.h"

namespace screen {
namespace {

// Every pixel's colour as SDL reads the file.
std::vector<Rgb> ColoursBySdl(std::span<const unsigned char> file, int& width, int& height) {
  // SDL reads straight from the caller's bytes, which must outlive the load. The final 1 makes the
  // loader close the stream.
  SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  EXPECT_NE(loaded, nullptr) << SDL_GetError();
  // One 32-bit format for whatever depth the file has, so that each pixel can be read as 0xRRGGBB.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  width = rgb->w;
  height = rgb->h;
  std::vector<Rgb> colours;
  for (int y = 0; y < rgb->h; ++y) {
    // The pitch counts bytes and may include padding, so the row is found on a byte pointer before
    // the cast.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch);
    // The top byte carries no colour and is masked off.
    for (int x = 0; x < rgb->w; ++x) colours.push_back(row[x] & 0xFFFFFF);
  }
  SDL_FreeSurface(rgb);
  return colours;
}

TEST(DecodeBmp, ReadsEveryBitmapAsSdlDoes) {
  for (const char* name : {"artwork.bmp", "sprites.bmp", "reels.bmp"}) {
    SCOPED_TRACE(name);
    const auto file = art::Resource(name);
    ASSERT_FALSE(file.empty());
    int width = 0, height = 0;
    const std::vector<Rgb> expected = ColoursBySdl(file, width, height);
    const Bitmap bitmap = DecodeBmp(file);
    // Equal sizes come first, because the loops index both pictures by SDL's width and height.
    ASSERT_EQ(bitmap.width, width);
    ASSERT_EQ(bitmap.height, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The expected colours run row by row from the top: in a picture 320 wide, x 3 and y 2 is
        // entry 643.
        ASSERT_EQ(bitmap.At(x, y), expected[static_cast<std::size_t>(y) * width + x]) << "at " << x << "," << y;
      }
    }
    // The palette lists each colour once, in the order of first appearance.
    ASSERT_EQ(bitmap.palette.front(), expected.front());
  }
}

TEST(DecodeBmp, RefusesFilesItCannotRead) {
  const auto artwork = art::Resource("artwork.bmp");
  const std::vector<unsigned char> whole(artwork.begin(), artwork.end());
  std::vector<unsigned char> notBmp = whole;
  notBmp[0] = 'X';
  std::vector<unsigned char> compressed = whole;
  compressed[30] = 2;  // run-length encoded
  std::vector<unsigned char> noWidth = whole;
  // Bytes 18 to 21 of a BMP hold its width, low byte first.
  noWidth[18] = noWidth[19] = noWidth[20] = noWidth[21] = 0;
  // The last two cases are cut short: one ends just past the 54 bytes of the usual headers, the
  // other lacks only its final byte.
  const std::vector<unsigned char> cases[] = {
      {}, {'B', 'M'}, notBmp, compressed, noWidth, {whole.begin(), whole.begin() + 60}, {whole.begin(), whole.end() - 1},
  };
  for (const auto& file : cases) {
    EXPECT_THROW(DecodeBmp(file), std::runtime_error) << file.size() << " bytes";
  }
}

}  // namespace
}  // namespace screen
