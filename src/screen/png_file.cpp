// PNG files through SDL_image.
#include "screen/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

namespace screen {

// Copies the frame pixel by pixel into a 24-bit SDL surface and saves that through SDL_image;
// false means that either the surface or the save failed.
bool WritePng(const Frame& frame, const std::string& path) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 24, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) {
    return false;
  }
  for (int y = 0; y < frame.height; ++y) {
    // Rows are stepped by pitch, as SDL may pad a row beyond its 3 * width bytes.
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < frame.width; ++x) {
      const Rgb c = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
      row[3 * x] = static_cast<Uint8>(c >> 16);
      row[3 * x + 1] = static_cast<Uint8>(c >> 8);
      row[3 * x + 2] = static_cast<Uint8>(c);
    }
  }
  const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return written;
}

}  // namespace screen
