// The two fonts as the program carries them: Unifont's Japanese face for the text cells and
// DejaVu Sans Bold for the display, read from the glyph table built into the program.
#pragma once

#include <span>
#include <string_view>

#include "screen/glyph_table.h"

namespace screen {

// The table built into the program (the resource "glyphs.bin"), read once; throws StartupError when
// it cannot be read.
const GlyphTable& BuiltInGlyphs();

class Fonts {
 public:
  // The table built into the program (the resource "glyphs.bin"); throws StartupError when it
  // cannot be read.
  Fonts();
  // Throws MalformedGlyphTable.
  explicit Fonts(std::span<const unsigned char> table);

  // An empty mask, as wide as the character's cells, for a character the table lacks.
  const GlyphMask& Glyph(char32_t ch) const;
  bool HasGlyph(char32_t ch) const { return table_.cells.contains(ch); }
  bool HasDisplayGlyph(char32_t ch) const { return table_.display.contains(ch); }
  // Right-aligned; a text wider than the box shows its right end.
  void RenderDisplay(std::string_view utf8, DisplayImage& out) const { table_.RenderDisplay(utf8, out); }

 private:
  explicit Fonts(GlyphTable table);

  GlyphTable table_;
  GlyphMask blank_[2];
};

}  // namespace screen
