// The glyph table built into the program, read once at start-up.
#include "screen/fonts.h"

#include <string>
#include <utility>

#include "art/resources.h"
#include "screen/startup_error.h"
#include "screen/text_layer.h"

namespace screen {

namespace {

// Rewraps a table that cannot be read as StartupError, keeping the reader's own message at the end
// of the text.
GlyphTable BuiltInTable() {
  try {
    return ReadGlyphTable(art::Resource("glyphs.bin"));
  } catch (const MalformedGlyphTable& e) {
    throw StartupError(std::string("the glyphs built into the program cannot be read: ") + e.what());
  }
}

}  // namespace

const GlyphTable& BuiltInGlyphs() {
  // Parsed on the first call and shared by later ones; if parsing throws, the static stays unset
  // and the next call tries again.
  static const GlyphTable table = BuiltInTable();
  return table;
}

Fonts::Fonts() : Fonts(GlyphTable(BuiltInGlyphs())) {}

Fonts::Fonts(std::span<const unsigned char> table) : Fonts(ReadGlyphTable(table)) {}

Fonts::Fonts(GlyphTable table) : table_(std::move(table)) {
  // blank_[0] is one cell wide and blank_[1] two, so Glyph can return a reference for a missing
  // character too.
  for (int cells = 1; cells <= 2; ++cells) {
    blank_[cells - 1].width = cells * CellWidth;
    blank_[cells - 1].on.assign(static_cast<std::size_t>(cells * CellWidth) * CellHeight, 0);
  }
}

const GlyphMask& Fonts::Glyph(char32_t ch) const {
  const auto it = table_.cells.find(ch);
  if (it != table_.cells.end()) return it->second;
  return blank_[CellWidthOf(ch) == 2 ? 1 : 0];
}

}  // namespace screen
