// The two fonts: Unifont's Japanese face for the text cells, DejaVu Sans Bold for the display.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "art/window.h"
#include "screen/text_layer.h"

namespace screen {

// One glyph as on/off pixels over its cells: width 8 or 16, height 18.
struct GlyphMask {
  int width = 0;
  std::vector<std::uint8_t> on;  // width * CellHeight
};

// The display box rendered: the darkness of every pixel, 0 white to 255 black.
using DisplayImage = std::array<std::uint8_t, art::DisplayBox.w * art::DisplayBox.h>;

class Fonts {
 public:
  // Finds both fonts through fontconfig; throws StartupError when one is missing.
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  const GlyphMask& Glyph(char32_t ch);
  // Right-aligned; a text wider than the box shows its right end.
  void RenderDisplay(std::string_view utf8, DisplayImage& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unordered_map<char32_t, GlyphMask> glyphs_;
};

}  // namespace screen
