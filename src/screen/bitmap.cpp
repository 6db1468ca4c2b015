// Reading the bitmap resources with SDL's BMP loader.
#include "screen/bitmap.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace screen {

Bitmap DecodeBmp(std::span<const unsigned char> file) {
  SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  SDL_Surface* loaded = stream != nullptr ? SDL_LoadBMP_RW(stream, 1) : nullptr;
  if (loaded == nullptr) {
    throw std::runtime_error(std::string("cannot read a bitmap: ") + SDL_GetError());
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) {
    throw std::runtime_error(std::string("cannot convert a bitmap: ") + SDL_GetError());
  }
  Bitmap bitmap{.width = rgb->w, .height = rgb->h, .pixels = {}};
  bitmap.pixels.resize(static_cast<std::size_t>(rgb->w) * rgb->h);
  SDL_LockSurface(rgb);
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x) {
      bitmap.pixels[static_cast<std::size_t>(y) * rgb->w + x] = row[x] & 0xFFFFFF;
    }
  }
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return bitmap;
}

}  // namespace screen
