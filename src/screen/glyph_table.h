// The glyph table: both fonts' glyphs as rendered at build time, its file format, and the display.
//
// quib-glyphs renders the table while the program builds (through glyph_renderer, with SDL_ttf
// and fontconfig) and the build embeds it as the resource "glyphs.bin". A front end does nothing
// for text: the compositor takes every glyph from screen::Fonts, which reads that resource, so
// no front end opens a font at run time and every front end shows the same pixels. What a build
// for a front end compiles of it is this file, text_layer.cpp and fonts.cpp, with no font library.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "art/window.h"

namespace screen {

// One glyph of the text cells as on/off pixels over its cells: width 8 or 16, height 18.
struct GlyphMask {
  int width = 0;
  std::vector<std::uint8_t> on;  // width * CellHeight

  bool operator==(const GlyphMask&) const = default;
};

// One character of the display box as SDL_ttf renders it alone: as wide as its advance, as
// high as the font's line, the darkness of every pixel from 0 white to 255 black.
struct DisplayGlyph {
  int width = 0;
  std::vector<std::uint8_t> darkness;  // width * the table's displayHeight

  bool operator==(const DisplayGlyph&) const = default;
};

// The display box rendered: the darkness of every pixel, 0 white to 255 black.
using DisplayImage = std::array<std::uint8_t, art::DisplayBox.w * art::DisplayBox.h>;

// The display's text lies this far from the box's right edge.
inline constexpr int DisplayRightMargin = 2;
// How far past the box's width a long text is kept, so that its cut-off end lies well outside.
inline constexpr int DisplayOverrun = 26;

class MalformedGlyphTable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GlyphTable {
  std::unordered_map<char32_t, GlyphMask> cells;
  int displayHeight = 0;
  std::unordered_map<char32_t, DisplayGlyph> display;
  // Pixels added to the step from the first character of a pair to the second (kerning).
  std::map<std::pair<char32_t, char32_t>, int> kerning;

  // The display text right-aligned in the box, its glyphs at whole-pixel steps and combined by
  // a bitwise or where they overlap, as SDL_ttf composes a shaded line; a text wider than the
  // box shows its right end. Characters without a glyph take no room.
  void RenderDisplay(std::string_view utf8, DisplayImage& out) const;
};

std::vector<unsigned char> WriteGlyphTable(const GlyphTable& table);
// Throws MalformedGlyphTable.
GlyphTable ReadGlyphTable(std::span<const unsigned char> bytes);

}  // namespace screen
