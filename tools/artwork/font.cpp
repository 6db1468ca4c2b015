/*
 * Turns text into pixels using glyphs stored as rows of characters. Measuring and drawing both
 * look each letter up through Glyph and advance by the width of its first row plus the spacing, so
 * a measured width matches the drawn one. The plain and centred calls end in DrawTextColours,
 * while the italic one takes a single glyph and shears it. Each font is a static object built on
 * the first call and shared by later callers.
 */
#include "font.h"

#include <stdexcept>

namespace artgen {

// The reference points into the font's own map, so it is good only while the font lives and that
// glyph is not replaced. A character without a glyph throws instead of leaving a gap, so a
// lower-case letter fails in the fonts below.
const std::vector<std::string>& Font::Glyph(char32_t c) const {
  const auto it = glyphs.find(c);
  if (it == glyphs.end()) throw std::runtime_error("glyph missing from font: " + std::to_string(static_cast<unsigned>(c)));
  return it->second;
}

// Spacing counts only between letters: "START" in the tiny font is 5 * 3 + 4 = 19 pixels wide.
// Empty text gives 0.
int Font::TextWidth(const std::u32string& text, int spacing) const {
  int w = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    w += static_cast<int>(Glyph(text[i])[0].size());
    if (i + 1 < text.size()) w += spacing;
  }
  return w;
}

// Letters take the colours in turn, starting again when the list runs out: with two colours,
// letters 0, 2 and 4 get the first. The list must not be empty, because its size is the divisor.
// Letters are drawn as they are looked up, so a missing glyph throws with the earlier ones already
// in the image.
int DrawTextColours(Image& img, const Font& font, int x, int y, const std::u32string& text,
                    const std::vector<std::uint8_t>& colours, int spacing) {
  int cx = x;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& g = font.Glyph(text[i]);
    const std::uint8_t colour = colours[i % colours.size()];
    for (std::size_t r = 0; r < g.size(); ++r)
      for (std::size_t c = 0; c < g[r].size(); ++c)
        if (g[r][c] == '#') img.Set(cx + static_cast<int>(c), y + static_cast<int>(r), colour);
    // The first row stands for the whole glyph, so the rows of a glyph need equal lengths or the
    // next letter lands in the wrong column.
    cx += static_cast<int>(g[0].size()) + spacing;
  }
  // The loop adds a spacing after the last letter too, which is taken off here: "STOP" moves cx by
  // 16 and returns 15. Empty text added none.
  return cx - x - (text.empty() ? 0 : spacing);
}

int DrawText(Image& img, const Font& font, int x, int y, const std::u32string& text, std::uint8_t colour,
             int spacing) {
  // A list of one colour gives index 0 for each letter.
  return DrawTextColours(img, font, x, y, text, {colour}, spacing);
}

void DrawGlyphItalic(Image& img, const std::vector<std::string>& glyph, int x, int y, std::uint8_t colour, int slant) {
  const int rows = static_cast<int>(glyph.size());
  for (int r = 0; r < rows; ++r) {
    // With 7 rows and a slant of 2 the shifts from the top are 3, 2, 2, 1, 1, 0, 0. The bottom row
    // stays put, and the glyph needs (rows - 1) / slant more columns on its right. A slant of 0
    // would divide by zero.
    const int shift = (rows - 1 - r) / slant;
    for (std::size_t c = 0; c < glyph[r].size(); ++c)
      if (glyph[r][c] == '#') img.Set(x + shift + static_cast<int>(c), y + r, colour);
  }
}

int DrawTextCentred(Image& img, const Font& font, art::Rect r, const std::u32string& text, std::uint8_t colour,
                    int spacing) {
  const int w = font.TextWidth(text, spacing);
  // An odd pixel left over goes to the right: 19 pixels of text in a width of 30 leave 5 before
  // and 6 after. Text wider than r is not clipped here but sticks out on both sides.
  const int x = r.x + (r.w - w) / 2;
  const int y = r.y + (r.h - font.height) / 2;
  return DrawText(img, font, x, y, text, colour, spacing);
}

// Widths differ by glyph: most take 3 columns, N 4, M and W 5, the space 2. The height must equal
// the number of rows in each glyph, since centring relies on it.
const Font& TinyFont() {
  static const Font font{
      5,
      {
          {U'A', {".#.", "#.#", "###", "#.#", "#.#"}},
          {U'B', {"##.", "#.#", "##.", "#.#", "##."}},
          {U'C', {".##", "#..", "#..", "#..", ".##"}},
          {U'D', {"##.", "#.#", "#.#", "#.#", "##."}},
          {U'E', {"###", "#..", "##.", "#..", "###"}},
          {U'F', {"###", "#..", "##.", "#..", "#.."}},
          {U'G', {".##", "#..", "#.#", "#.#", ".##"}},
          {U'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
          {U'I', {"###", ".#.", ".#.", ".#.", "###"}},
          {U'J', {"..#", "..#", "..#", "#.#", ".#."}},
          {U'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
          {U'L', {"#..", "#..", "#..", "#..", "###"}},
          {U'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
          {U'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
          {U'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
          {U'P', {"##.", "#.#", "##.", "#..", "#.."}},
          {U'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
          {U'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
          {U'S', {".##", "#..", ".#.", "..#", "##."}},
          {U'T', {"###", ".#.", ".#.", ".#.", ".#."}},
          {U'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
          {U'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
          {U'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
          {U'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
          {U'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
          {U'Z', {"###", "..#", ".#.", "#..", "###"}},
          {U'0', {"###", "#.#", "#.#", "#.#", "###"}},
          {U'1', {".#.", "##.", ".#.", ".#.", "###"}},
          {U'2', {"##.", "..#", ".#.", "#..", "###"}},
          {U'3', {"##.", "..#", ".#.", "..#", "##."}},
          {U'4', {"#.#", "#.#", "###", "..#", "..#"}},
          {U'5', {"###", "#..", "##.", "..#", "##."}},
          {U'6', {".##", "#..", "###", "#.#", "###"}},
          {U'7', {"###", "..#", ".#.", ".#.", ".#."}},
          {U'8', {"###", "#.#", "###", "#.#", "###"}},
          {U'9', {"###", "#.#", "###", "..#", "##."}},
          {U' ', {"..", "..", "..", "..", ".."}},
          {U'!', {"#", "#", "#", ".", "#"}},
          {U'.', {".", ".", ".", ".", "#"}},
          {U'-', {"...", "...", "###", "...", "..."}},
          {U'+', {"...", ".#.", "###", ".#.", "..."}},
          {U'?', {"##.", "..#", ".#.", "...", ".#."}},
          {U'$', {".##", "##.", ".#.", ".##", "##."}},
          {U'×', {"...", "#.#", ".#.", "#.#", "..."}},
          {U':', {".", "#", ".", "#", "."}},
      }};
  return font;
}

const Font& CardFont() {
  static const Font font = [] {
    // Works on a copy, so the tiny font keeps its wide letters. Set without gaps, ANIMAL shrinks
    // from 21 columns to 3 + 3 + 1 + 3 + 3 + 2 = 15, and HUMAN from 18 to 15.
    Font f = TinyFont();
    // Narrow forms, so that even ANIMAL and HUMAN fit a 15-pixel card.
    f.glyphs[U'M'] = {"#.#", "###", "###", "#.#", "#.#"};
    f.glyphs[U'N'] = {"##.", "#.#", "#.#", "#.#", "#.#"};
    f.glyphs[U'I'] = {"#", "#", "#", "#", "#"};
    f.glyphs[U'L'] = {"#.", "#.", "#.", "#.", "##"};
    return f;
  }();
  return font;
}

// Has no space glyph, so text with a space in it throws. Most glyphs are 5 columns wide, but the
// point takes 2, D and G 4 and the double arrow 9.
const Font& KeyFont() {
  static const Font font{
      7,
      {
          {U'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
          {U'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
          {U'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
          {U'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
          {U'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
          {U'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
          {U'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
          {U'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
          {U'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
          {U'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
          {U'.', {"..", "..", "..", "..", "..", "##", "##"}},
          {U'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
          {U'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
          {U'×', {".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "....."}},
          {U'÷', {".....", "..#..", ".....", "#####", ".....", "..#..", "....."}},
          {U'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
          {U'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
          {U'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
          {U'D', {"###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."}},
          {U'G', {".##.", "#..#", "#...", "#.##", "#..#", "#..#", ".###"}},
          {U'⇔', {".........", "..#...#..", ".#######.", "#.......#", ".#######.", "..#...#..", "........."}},
      }};
  return font;
}

}  // namespace artgen
