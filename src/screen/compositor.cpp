// Compositing the client area, and saving it.
#include "screen/compositor.h"

#include <algorithm>
#include <array>

#include "art/window.h"
#include "screen/palette.h"

namespace screen {

void Compositor::Compose(const Canvas& canvas, const TextLayer& text, std::string_view display, int width,
                         int height, Frame& frame, const Area& area) {
  width = std::clamp(width, 0, CanvasWidth);
  height = std::clamp(height, 0, CanvasHeight);
  if (frame.width != width || frame.height != height) {
    // A frame of another size has nothing to keep.
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return Compose(canvas, text, display, width, height, frame, WholeWindow);
  }
  const int left = std::max(area.x1, 0), top = std::max(area.y1, 0);
  const int right = std::min(area.x2, width - 1), bottom = std::min(area.y2, height - 1);
  if (left > right || top > bottom) return;

  // A copy of the colour table, which the frame's pixels cannot alias, lets the loop run unhindered.
  const std::array<Rgb, 256> colours = canvas.Colours();
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* from = canvas.Row(y);
    Rgb* to = &frame.pixels[static_cast<std::size_t>(y) * width];
    for (int x = left; x <= right; ++x) {
      to[x] = colours[from[x]];
    }
  }

  // Text has no background: only the strokes of each glyph cover the graphics.
  for (int row = top / CellHeight; row < TextRows && row <= bottom / CellHeight; ++row) {
    for (int column = left / CellWidth; column < TextColumns && column <= right / CellWidth; ++column) {
      const Cell& cell = text.At(column, row);
      if (cell.ch == 0 || cell.ch == U' ' || cell.ch == U'\u3000') continue;
      const GlyphMask& glyph = fonts_.Glyph(cell.ch);
      const Rgb colour = TextPalette[cell.colour % 8];
      const int x0 = column * CellWidth, y0 = row * CellHeight;
      for (int y = std::max(0, top - y0); y < CellHeight && y0 + y <= bottom; ++y) {
        for (int x = std::max(0, left - x0); x < glyph.width && x0 + x <= right; ++x) {
          if (glyph.on[static_cast<std::size_t>(y) * glyph.width + x]) {
            frame.pixels[static_cast<std::size_t>(y0 + y) * width + x0 + x] = colour;
          }
        }
      }
    }
  }

  // The display box lies above everything, black on white.
  constexpr art::Rect box = art::DisplayBox;
  if (right < box.x || left >= box.x + box.w || bottom < box.y || top >= box.y + box.h) return;
  if (!rendered_ || renderedText_ != display) {
    fonts_.RenderDisplay(display, displayImage_);
    renderedText_ = display;
    rendered_ = true;
  }
  for (int y = std::max(0, top - box.y); y < box.h && box.y + y <= bottom; ++y) {
    for (int x = std::max(0, left - box.x); x < box.w && box.x + x <= right; ++x) {
      const int grey = 255 - displayImage_[static_cast<std::size_t>(y) * box.w + x];
      frame.pixels[static_cast<std::size_t>(box.y + y) * width + box.x + x] = MakeRgb(grey, grey, grey);
    }
  }
}

}  // namespace screen
