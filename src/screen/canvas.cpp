// Drawing on the canvas.
#include "screen/canvas.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace screen {

// Keeps a grid of one-byte colour indices and the colour table they point into. The table starts
// with the drawing palette, so drawing colours serve directly as indices. Adopt adds a bitmap's
// colours and renumbers its pixels to match; it has to come before Copy, which moves indices
// untranslated. Drawing is clipped to the canvas.
Canvas::Canvas() {
  std::copy(std::begin(DrawingPalette), std::end(DrawingPalette), colours_.begin());
  colourCount_ = static_cast<int>(std::size(DrawingPalette));
  Fill(White);
}

// Colours are only appended, so indices handed out earlier stay valid. If the table overflows, the
// bitmap is still unchanged, but colours added before the throw remain.
void Canvas::Adopt(Bitmap& bitmap) {
  std::array<std::uint8_t, 256> index{};
  for (std::size_t i = 0; i < bitmap.palette.size(); ++i) {
    const auto end = colours_.begin() + colourCount_;
    auto found = std::find(colours_.begin(), end, bitmap.palette[i]);
    if (found == end) {
      if (colourCount_ == 256) {
        throw std::runtime_error("the bitmaps have more than 256 colours between them");
      }
      *found = bitmap.palette[i];
      ++colourCount_;
    }
    index[i] = static_cast<std::uint8_t>(found - colours_.begin());
  }
  for (std::uint8_t& pixel : bitmap.pixels) {
    pixel = index[pixel];
  }
  // The renumbered pixels now need the shared order, so the bitmap takes the whole table as its
  // palette.
  bitmap.palette.assign(colours_.begin(), colours_.end());
}

void Canvas::FillRect(int x1, int y1, int x2, int y2, int drawingColour) {
  const auto colour = static_cast<std::uint8_t>(drawingColour);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, CanvasWidth - 1);
  y2 = std::min(y2, CanvasHeight - 1);
  // Wholly off the canvas, the rectangle clips to nothing.
  if (x1 > x2 || y1 > y2) return;
  for (int y = y1; y <= y2; ++y) {
    // Both corners belong to the rectangle, hence the + 1 for the end of the range.
    std::fill(&pixels_[y * CanvasWidth + x1], &pixels_[y * CanvasWidth + x2] + 1, colour);
  }
}

void Canvas::Outline(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Each side is clipped as its own rectangle, so a side off the canvas disappears instead of
  // being drawn along the border.
  FillRect(x1, y1, x2, y1, colour);
  FillRect(x1, y2, x2, y2, colour);
  FillRect(x1, y1, x1, y2, colour);
  FillRect(x2, y1, x2, y2, colour);
}

void Canvas::Copy(const Bitmap& bitmap, int sx, int sy, int w, int h, int x, int y) {
  // Clip against the source, then against the canvas, moving both corners together.
  const auto clip = [](int& src, int& dst, int& size, int srcLimit, int dstLimit) {
    // With src 0, dst -3 and size 10, skip is 3: the copy starts at source 3, canvas 0, with 7
    // left.
    const int skip = std::max({0, -src, -dst});
    src += skip;
    dst += skip;
    size -= skip;
    size = std::min({size, srcLimit - src, dstLimit - dst});
  };
  clip(sx, x, w, bitmap.width, CanvasWidth);
  clip(sy, y, h, bitmap.height, CanvasHeight);
  if (w <= 0 || h <= 0) {
    return;
  }
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* from = &bitmap.pixels[static_cast<std::size_t>(sy + row) * bitmap.width + sx];
    std::copy(from, from + w, &pixels_[(y + row) * CanvasWidth + x]);
  }
}

}  // namespace screen
