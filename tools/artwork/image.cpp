/*
 * Pixels are stored row by row as one byte each, and every drawing call ends in Set, which clips
 * and skips Clear. Reading is stricter: At throws outside the picture, so Blit and Crop need a
 * source rectangle that lies inside their source, while a Blit target may overhang.
 */
#include "image.h"

#include <stdexcept>

namespace artgen {

// The fill bypasses Set, so a picture can start out all Clear; once a pixel is painted, no drawing
// call can make it Clear again.
Image::Image(int width, int height, std::uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

std::uint8_t Image::At(int x, int y) const {
  if (!Inside(x, y)) throw std::out_of_range("pixel outside picture");
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Image::Set(int x, int y, std::uint8_t colour) {
  if (colour == Clear || !Inside(x, y)) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

void Image::Fill(art::Rect r, std::uint8_t colour) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) Set(x, y, colour);
}

void Image::HLine(int x, int y, int w, std::uint8_t colour) { Fill({x, y, w, 1}, colour); }
void Image::VLine(int x, int y, int h, std::uint8_t colour) { Fill({x, y, 1, h}, colour); }

void Image::Frame(art::Rect r, std::uint8_t colour) {
  HLine(r.x, r.y, r.w, colour);
  HLine(r.x, r.y + r.h - 1, r.w, colour);
  VLine(r.x, r.y, r.h, colour);
  VLine(r.x + r.w - 1, r.y, r.h, colour);
}

void Image::RoundFrame(art::Rect r, std::uint8_t colour) {
  HLine(r.x + 1, r.y, r.w - 2, colour);
  HLine(r.x + 1, r.y + r.h - 1, r.w - 2, colour);
  VLine(r.x, r.y + 1, r.h - 2, colour);
  VLine(r.x + r.w - 1, r.y + 1, r.h - 2, colour);
}

void Image::Blit(const Image& src, int x, int y) { Blit(src, {0, 0, src.Width(), src.Height()}, x, y); }

void Image::Blit(const Image& src, art::Rect from, int x, int y) {
  for (int j = 0; j < from.h; ++j)
    for (int i = 0; i < from.w; ++i) Set(x + i, y + j, src.At(from.x + i, from.y + j));
}

Image Image::Crop(art::Rect r) const {
  // The copy starts out White and Set skips Clear, so a Clear pixel in the cropped area comes out
  // White.
  Image out(r.w, r.h);
  for (int j = 0; j < r.h; ++j)
    for (int i = 0; i < r.w; ++i) out.Set(i, j, At(r.x + i, r.y + j));
  return out;
}

void Image::Recolour(art::Rect r, std::uint8_t from, std::uint8_t to) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (Inside(x, y) && At(x, y) == from) Set(x, y, to);
}

void Checkerboard(Image& img, art::Rect r, int originX, int originY) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      // Division truncates toward zero, so the origin must not lie right of or below r's top left,
      // or offsets -7 to 7 would merge into one wide square. With originX = -24, x = 0 falls in
      // column 24 / 8 = 3.
      const int sx = (x - originX) / 8, sy = (y - originY) / 8;
      img.Set(x, y, (sx + sy) % 2 == 0 ? Silver : White);
    }
}

}  // namespace artgen
