// The 640 x 432 canvas: larger than the window, so what is drawn beyond the visible part stays.
#pragma once

#include <array>
#include <cstdint>

#include "screen/bitmap.h"
#include "screen/palette.h"

namespace screen {

inline constexpr int CanvasWidth = 640;
inline constexpr int CanvasHeight = 432;

// Every colour on the canvas is one of the drawing palette's or of the bitmaps', so a pixel is
// kept as an index into the canvas's own colour table: a quarter of the memory of RGB.
class Canvas {
 public:
  Canvas();

  Rgb At(int x, int y) const { return colours_[pixels_[y * CanvasWidth + x]]; }
  const std::uint8_t* Row(int y) const { return &pixels_[y * CanvasWidth]; }
  const std::array<Rgb, 256>& Colours() const { return colours_; }

  // Re-indexes a bitmap into the canvas's colours, so that copying it copies bytes.
  void Adopt(Bitmap& bitmap);

  // Drawing colours are their own indices.
  void Fill(int drawingColour) { pixels_.fill(static_cast<std::uint8_t>(drawingColour)); }
  // Both corners included, in any order; clipped to the canvas.
  void FillRect(int x1, int y1, int x2, int y2, int drawingColour);
  void Outline(int x1, int y1, int x2, int y2, int drawingColour);
  // Copies a rectangle of an adopted bitmap; the parts outside the bitmap or the canvas are skipped.
  void Copy(const Bitmap& bitmap, int sx, int sy, int w, int h, int x, int y);

 private:
  std::array<std::uint8_t, CanvasWidth * CanvasHeight> pixels_;
  std::array<Rgb, 256> colours_{};
  int colourCount_ = 0;
};

}  // namespace screen
