// A 4-bit indexed picture being composed, and the drawing primitives the
// generator builds every screen from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art/window.h"

namespace artgen {

// Colour numbers of the shared 16-entry palette.
enum Colour : std::uint8_t {
  Black = 0,
  DarkRed = 1,
  DarkGreen = 2,
  Olive = 3,
  Navy = 4,
  Purple = 5,
  Teal = 6,
  Grey = 7,
  Silver = 8,
  Red = 9,
  Green = 10,
  Yellow = 11,
  Blue = 12,
  Magenta = 13,
  Cyan = 14,
  White = 15,
};

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb Palette[16] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},     {128, 0, 128},
    {0, 128, 128},   {128, 128, 128}, {192, 192, 192}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// Marks a pixel of a source picture that lets the picture beneath show through.
inline constexpr std::uint8_t Clear = 0xff;

class Image {
 public:
  Image() = default;
  Image(int width, int height, std::uint8_t fill = White);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  std::uint8_t At(int x, int y) const;
  // Writes one pixel; Clear and pixels outside the picture are ignored.
  void Set(int x, int y, std::uint8_t colour);

  void Fill(art::Rect r, std::uint8_t colour);
  void HLine(int x, int y, int w, std::uint8_t colour);
  void VLine(int x, int y, int h, std::uint8_t colour);
  // One-pixel outline along the inside edge of r.
  void Frame(art::Rect r, std::uint8_t colour);
  // Outline with the four corner pixels left untouched.
  void RoundFrame(art::Rect r, std::uint8_t colour);

  // Copies src (or part of it) with its top left at (x, y); Clear pixels are skipped.
  void Blit(const Image& src, int x, int y);
  void Blit(const Image& src, art::Rect from, int x, int y);
  Image Crop(art::Rect r) const;
  // Replaces every pixel of one colour inside r.
  void Recolour(art::Rect r, std::uint8_t from, std::uint8_t to);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// The 8 x 8 silver and white checkerboard of the shell screens, silver where
// (x div 8 + y div 8) is even, counted from the picture's own top left.
void Checkerboard(Image& img, art::Rect r, int originX = 0, int originY = 0);

}  // namespace artgen
