// Reading the bitmap resources with SDL's BMP loader.
#include "screen/bitmap.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace screen {

Bitmap DecodeBmp(std::span<const unsigned char> file) {
  SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(
      stream != nullptr ? SDL_LoadBMP_RW(stream, 1) : nullptr, SDL_FreeSurface);
  if (loaded == nullptr) {
    throw std::runtime_error(std::string("cannot read a bitmap: ") + SDL_GetError());
  }
  // Reading through RGB keeps every BMP flavour in one path; the palette is rebuilt from the colours.
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgb(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0), SDL_FreeSurface);
  if (rgb == nullptr) {
    throw std::runtime_error(std::string("cannot convert a bitmap: ") + SDL_GetError());
  }
  Bitmap bitmap{.width = rgb->w, .height = rgb->h, .pixels = {}, .palette = {}};
  bitmap.pixels.reserve(static_cast<std::size_t>(rgb->w) * rgb->h);
  SDL_LockSurface(rgb.get());
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x) {
      const Rgb colour = row[x] & 0xFFFFFF;
      auto found = std::find(bitmap.palette.begin(), bitmap.palette.end(), colour);
      if (found == bitmap.palette.end()) {
        if (bitmap.palette.size() == 256) {
          SDL_UnlockSurface(rgb.get());
          throw std::runtime_error("a bitmap has more than 256 colours");
        }
        found = bitmap.palette.insert(found, colour);
      }
      bitmap.pixels.push_back(static_cast<std::uint8_t>(found - bitmap.palette.begin()));
    }
  }
  SDL_UnlockSurface(rgb.get());
  return bitmap;
}

}  // namespace screen
