// Pictures in PNG files, through SDL_image.
#include "tests/support/pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <stdexcept>

namespace test_support {

// Moves pictures between PNG files and plain 0xRRGGBB pixels, and describes how two pictures
// differ. LoadPng and SavePng both go through a 32-bit SDL surface, which they free before
// returning or throwing. Difference works on the pixels alone, so a picture loaded from a file can
// be compared with any other Picture.
Picture LoadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    throw std::runtime_error("cannot read " + path + ": " + IMG_GetError());
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) {
    throw std::runtime_error("cannot convert " + path + ": " + SDL_GetError());
  }
  Picture picture{.width = rgb->w, .height = rgb->h, .pixels = {}};
  picture.pixels.reserve(static_cast<std::size_t>(rgb->w) * rgb->h);
  for (int y = 0; y < rgb->h; ++y) {
    // pitch is the length of a row in bytes and may exceed 4 * width, so the step is taken on a
    // byte pointer before the cast.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch);
    // The top byte of this format carries no colour; masking it keeps it from counting as a
    // difference.
    for (int x = 0; x < rgb->w; ++x) picture.pixels.push_back(row[x] & 0xFFFFFFU);
  }
  SDL_FreeSurface(rgb);
  return picture;
}

void SavePng(const Picture& picture, const std::string& path) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) {
    throw std::runtime_error("cannot make a surface for " + path + ": " + SDL_GetError());
  }
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < picture.width; ++x) row[x] = picture.At(x, y);
  }
  // The result is kept so that the surface can be freed before a failure is thrown.
  const int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) {
    throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
  }
}

std::string Difference(const Picture& actual, const Picture& expected) {
  char text[160];
  // Sizes come first: the loops below use one pair of coordinates for both pictures, which is in
  // range only when the sizes match.
  if (actual.width != expected.width || actual.height != expected.height) {
    std::snprintf(text, sizeof text, "the sizes differ: %dx%d, expected %dx%d", actual.width, actual.height,
                  expected.width, expected.height);
    return text;
  }
  int firstX = -1, firstY = -1;
  long count = 0;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      if (actual.At(x, y) == expected.At(x, y)) continue;
      // Only the first difference finds the count at 0, so its place is kept while the count goes
      // on.
      if (count++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (count == 0) return "";
  std::snprintf(text, sizeof text, "first differing pixel at (%d,%d): #%06X, expected #%06X; %ld pixels differ",
                firstX, firstY, static_cast<unsigned>(actual.At(firstX, firstY)),
                static_cast<unsigned>(expected.At(firstX, firstY)), count);
  return text;
}

}  // namespace test_support
