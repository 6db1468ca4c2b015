// Rendering the glyphs with SDL_ttf from the fonts that fontconfig finds: for the build's glyph
// table and for the tests that hold the table against a live rendering; no program links it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string_view>

#include "screen/glyph_table.h"

namespace screen {

// A font that is not installed, or that SDL_ttf cannot open.
class FontMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GlyphRenderer {
 public:
  // Finds Unifont's Japanese face and DejaVu Sans Bold; throws FontMissing.
  GlyphRenderer();
  ~GlyphRenderer();
  GlyphRenderer(const GlyphRenderer&) = delete;
  GlyphRenderer& operator=(const GlyphRenderer&) = delete;

  // A glyph of the text cells, over as many cells as the character takes; empty where the
  // font has no glyph.
  GlyphMask CellGlyph(char32_t ch);
  // The character rendered alone in the display's font, as wide as the rendering comes out;
  // its advance, for a check that the rendering keeps within it.
  DisplayGlyph DisplayCharacter(char32_t ch, int& advance);
  int DisplayHeight();
  // The display box as SDL_ttf renders the whole text at once: the reference for the table.
  void RenderDisplay(std::string_view utf8, DisplayImage& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace screen
