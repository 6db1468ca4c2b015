/*
 * Turns indexed pictures into 32-bit ARGB and saves them as PNG or BMP. Upscale sends each colour
 * number through Argb, and the writers copy the result into a temporary SDL surface for saving.
 * SDL failures become exceptions that carry its error text.
 */
#include "png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

namespace artgen {

std::uint32_t Argb(std::uint8_t colour) {
  // Clear lies beyond the 16 palette entries, so it must be caught before the lookup; Red gives
  // 0xffff0000.
  if (colour == Clear) return 0;
  const Rgb& c = Palette[colour];
  return 0xff000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

RgbaImage Upscale(const Image& img, int factor) {
  RgbaImage out(img.Width() * factor, img.Height() * factor, 0);
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) out.Fill(x * factor, y * factor, factor, factor, Argb(img.At(x, y)));
  return out;
}

namespace {

SDL_Surface* ToSurface(const RgbaImage& img) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.width, img.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) throw std::runtime_error(std::string("cannot make surface: ") + SDL_GetError());
  SDL_LockSurface(s);
  for (int y = 0; y < img.height; ++y) {
    // Rows are stepped by pitch, in bytes, because SDL may pad them.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < img.width; ++x) row[x] = img.pixels[static_cast<std::size_t>(y) * img.width + x];
  }
  SDL_UnlockSurface(s);
  return s;
}

}  // namespace

void WritePng(const std::string& path, const RgbaImage& img) {
  SDL_Surface* s = ToSurface(img);
  const int rc = IMG_SavePNG(s, path.c_str());
  // Freed before the result is tested, so the throw cannot leak the surface.
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}

void WriteBmp32(const std::string& path, const RgbaImage& img) {
  SDL_Surface* s = ToSurface(img);
  const int rc = SDL_SaveBMP(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("cannot write " + path + ": " + SDL_GetError());
}

}  // namespace artgen
