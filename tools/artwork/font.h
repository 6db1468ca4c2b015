// Small bitmap fonts for the lettering on keys, buttons, cards and labels.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "image.h"

namespace artgen {

struct Font {
  int height;
  // Each glyph is a list of rows; '#' is ink, anything else is left alone.
  std::map<char32_t, std::vector<std::string>> glyphs;

  const std::vector<std::string>& Glyph(char32_t c) const;
  int TextWidth(const std::u32string& text, int spacing = 1) const;
};

// 3 x 5 capitals, digits and signs: labels, pay table, card words.
const Font& TinyFont();
// The tiny font with narrow E, M, N, I and L, for the words on the cards.
const Font& CardFont();
// 5 x 7 digits, signs and a few capitals: the calculator's key glyphs.
const Font& KeyFont();

// Draws text with its top left at (x, y); returns the width drawn.
int DrawText(Image& img, const Font& font, int x, int y, const std::u32string& text, std::uint8_t colour,
             int spacing = 1);
// Draws one glyph with a horizontal shear: row r is shifted right by
// (rows below r) / slant pixels, which makes upright glyphs italic.
void DrawGlyphItalic(Image& img, const std::vector<std::string>& glyph, int x, int y, std::uint8_t colour, int slant);

// Centres text inside r.
int DrawTextCentred(Image& img, const Font& font, art::Rect r, const std::u32string& text, std::uint8_t colour,
                    int spacing = 1);

}  // namespace artgen
