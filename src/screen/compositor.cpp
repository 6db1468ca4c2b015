// Compositing the client area, and saving it.
#include "screen/compositor.h"

#include <algorithm>
#include <array>

#include "art/window.h"
#include "screen/palette.h"

namespace screen {

void Compositor::Compose(const Canvas& canvas, const TextLayer& text, std::string_view display, int width,
                         int height, Frame& frame) {
  width = std::clamp(width, 0, CanvasWidth);
  height = std::clamp(height, 0, CanvasHeight);
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(static_cast<std::size_t>(width) * height);
  // A copy of the colour table, which the frame's pixels cannot alias, lets the loop run unhindered.
  const std::array<Rgb, 256> colours = canvas.Colours();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* from = canvas.Row(y);
    Rgb* to = &frame.pixels[static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      to[x] = colours[from[x]];
    }
  }

  // Text has no background: only the strokes of each glyph cover the graphics.
  for (int row = 0; row < TextRows && row * CellHeight < height; ++row) {
    for (int column = 0; column < TextColumns && column * CellWidth < width; ++column) {
      const Cell& cell = text.At(column, row);
      if (cell.ch == 0 || cell.ch == U' ' || cell.ch == U'\u3000') continue;
      const GlyphMask& glyph = fonts_.Glyph(cell.ch);
      const Rgb colour = TextPalette[cell.colour % 8];
      for (int y = 0; y < CellHeight && row * CellHeight + y < height; ++y) {
        for (int x = 0; x < glyph.width && column * CellWidth + x < width; ++x) {
          if (glyph.on[static_cast<std::size_t>(y) * glyph.width + x]) {
            frame.pixels[static_cast<std::size_t>(row * CellHeight + y) * width + column * CellWidth + x] = colour;
          }
        }
      }
    }
  }

  // The display box lies above everything, black on white.
  if (!rendered_ || renderedText_ != display) {
    fonts_.RenderDisplay(display, displayImage_);
    renderedText_ = display;
    rendered_ = true;
  }
  constexpr art::Rect box = art::DisplayBox;
  for (int y = 0; y < box.h && box.y + y < height; ++y) {
    for (int x = 0; x < box.w && box.x + x < width; ++x) {
      const int grey = 255 - displayImage_[static_cast<std::size_t>(y) * box.w + x];
      frame.pixels[static_cast<std::size_t>(box.y + y) * width + box.x + x] = MakeRgb(grey, grey, grey);
    }
  }
}

}  // namespace screen
