// The 640 x 432 canvas: larger than the window, so what is drawn beyond the visible part stays.
#pragma once

#include <array>

#include "screen/bitmap.h"
#include "screen/palette.h"

namespace screen {

inline constexpr int CanvasWidth = 640;
inline constexpr int CanvasHeight = 432;

class Canvas {
 public:
  Canvas() { pixels_.fill(DrawingPalette[White]); }

  Rgb At(int x, int y) const { return pixels_[y * CanvasWidth + x]; }
  const Rgb* Row(int y) const { return &pixels_[y * CanvasWidth]; }

  void Fill(Rgb colour) { pixels_.fill(colour); }
  // Both corners included, in any order; clipped to the canvas.
  void FillRect(int x1, int y1, int x2, int y2, Rgb colour);
  void Outline(int x1, int y1, int x2, int y2, Rgb colour);
  // Copies a rectangle of the bitmap; the parts outside the bitmap or the canvas are skipped.
  void Copy(const Bitmap& bitmap, int sx, int sy, int w, int h, int x, int y);

 private:
  std::array<Rgb, CanvasWidth * CanvasHeight> pixels_;
};

}  // namespace screen
