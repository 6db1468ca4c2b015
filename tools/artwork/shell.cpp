/*
 * Draws the calculator picture, the menu picture and the pressed key caps from one table of keys.
 * Positions come from KeyRect and colours from LookOf, so all three stay in step. The full
 * pictures are layered as checkerboard, display frame, keys and divider, with the menu's titles
 * laid on last.
 */
#include "shell.h"

#include "art/regions.h"
#include "font.h"

namespace artgen {

// The order is a contract, since PressedCap takes an index into this table. Of the 5 x 4 = 20
// places, column 4, row 2 has no key.
const KeyDef Keys[19] = {
    {U"0", 0, 3, KeyKind::Plain}, {U"1", 0, 2, KeyKind::Plain}, {U"2", 1, 2, KeyKind::Plain},
    {U"3", 2, 2, KeyKind::Plain}, {U"4", 0, 1, KeyKind::Plain}, {U"5", 1, 1, KeyKind::Plain},
    {U"6", 2, 1, KeyKind::Plain}, {U"7", 0, 0, KeyKind::Plain}, {U"8", 1, 0, KeyKind::Plain},
    {U"9", 2, 0, KeyKind::Plain}, {U".", 1, 3, KeyKind::Plain}, {U"+", 3, 3, KeyKind::Plain},
    {U"-", 3, 2, KeyKind::Plain}, {U"×", 3, 1, KeyKind::Plain}, {U"÷", 3, 0, KeyKind::Plain},
    {U"=", 2, 3, KeyKind::Plain}, {U"AC", 4, 0, KeyKind::Clear}, {U"C", 4, 1, KeyKind::Clear},
    {U"D⇔G", 4, 3, KeyKind::Game},
};

art::Rect KeyRect(const KeyDef& key) {
  return {.x = art::KeyColumnX[key.column], .y = art::KeyRowY[key.row], .w = art::KeyWidth, .h = art::KeyHeight};
}

namespace {

struct KeyLook {
  std::uint8_t face, highlight, shadow, glyph;
};

// An inactive plain key changes just its glyph, a Clear key changes all four colours, and a Game
// key ignores the flag.
KeyLook LookOf(KeyKind kind, bool active) {
  switch (kind) {
    case KeyKind::Plain:
      return {Silver, White, Grey, active ? Black : Grey};
    case KeyKind::Clear:
      return active ? KeyLook{Red, Yellow, DarkRed, White} : KeyLook{Magenta, White, Purple, Grey};
    case KeyKind::Game:
      return {Blue, Cyan, Navy, White};
  }
  return {};
}

// Where the glyph of a key sits, relative to the key's top left when up.
void DrawGlyph(Image& img, const KeyDef& key, int x, int y, std::uint8_t colour) {
  const Font& f = KeyFont();
  const int spacing = 1;
  const int w = f.TextWidth(key.label, spacing);
  // The + 1 sends an odd spare pixel to the left side: a label 5 wide on a key 24 wide starts at
  // 20 / 2 = 10 and leaves 9 on the right.
  DrawText(img, f, x + (art::KeyWidth - w + 1) / 2, y + 4, key.label, colour, spacing);
}

void DrawKeyUp(Image& img, const KeyDef& key, bool active) {
  const art::Rect r = KeyRect(key);
  const KeyLook look = LookOf(key.kind, active);
  img.RoundFrame(r, Black);
  img.Fill({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, look.face);
  img.HLine(r.x + 1, r.y + 1, r.w - 2, look.highlight);
  img.VLine(r.x + 1, r.y + 1, r.h - 2, look.highlight);
  // Drawn after the highlight, so the shadow wins the two corners they share, bottom left and top
  // right.
  img.HLine(r.x + 1, r.y + r.h - 2, r.w - 2, look.shadow);
  img.VLine(r.x + r.w - 2, r.y + 1, r.h - 2, look.shadow);
  DrawGlyph(img, key, r.x, r.y, look.glyph);
}

void DrawDisplayFrame(Image& img, std::uint8_t colour) {
  const art::Rect outer{6, 6, 156, 20};
  img.RoundFrame(outer, colour);
  img.Frame({7, 7, 154, 18}, colour);
  img.Fill(art::DisplayBox, White);
}

void DrawDivider(Image& img) {
  const art::Rect d = art::Divider;
  // The strips are fixed at 2 + 4 + 2 = 8 pixels; d.w is not consulted.
  img.Fill({d.x, d.y, 2, d.h}, White);
  img.Fill({d.x + 2, d.y, 4, d.h}, Silver);
  img.Fill({d.x + 6, d.y, 2, d.h}, Grey);
}

}  // namespace

Image CalculatorPicture() {
  Image img(art::CalculatorPicture.w, art::CalculatorPicture.h);
  Checkerboard(img, {0, 0, img.Width(), img.Height()});
  DrawDisplayFrame(img, Black);
  for (const KeyDef& k : Keys) DrawKeyUp(img, k, true);
  DrawDivider(img);
  return img;
}

// n must be 0 to 18.
Image PressedCap(int n) {
  const KeyDef& key = Keys[n];
  // Besides the size, this gives the checkerboard origin, negated: for a key at x = 10, cap pixel
  // 0 is tested as 0 + 10, just like pixel 10 of the full picture.
  const art::Rect r = KeyRect(key);
  const KeyLook look = LookOf(key.kind, true);
  // The key sinks: the background shows along the top and left where the cap
  // used to be, the cap's outline and face move one pixel in, and the face
  // shows a dark edge along its top and left instead of the highlight.
  Image cap(r.w, r.h);
  const art::Rect sunk{1, 1, r.w - 1, r.h - 1};
  // The background under the key is the calculator's checkerboard.
  Checkerboard(cap, {0, 0, r.w, r.h}, -r.x, -r.y);
  // On a 24 x 16 cap the outline runs from 1 to 23 across and the face from 2 to 22, so the
  // shifted cap still fits its rectangle.
  cap.RoundFrame(sunk, Black);
  cap.Fill({2, 2, r.w - 3, r.h - 3}, look.face);
  cap.HLine(2, 2, r.w - 3, look.shadow);
  cap.VLine(2, 2, r.h - 3, look.shadow);
  // The offset of 1, 1 moves the glyph along with the face.
  DrawGlyph(cap, key, 1, 1, look.glyph);
  return cap;
}

Image MenuPicture(const Image& titles) {
  Image img(art::MenuPicture.w, art::MenuPicture.h);
  Checkerboard(img, {0, 0, img.Width(), img.Height()});
  DrawDisplayFrame(img, Grey);
  for (const KeyDef& k : Keys) DrawKeyUp(img, k, k.kind == KeyKind::Game);
  DrawDivider(img);
  // MenuTitles returns a picture of the full menu size, so it goes at 0, 0, and its Clear pixels
  // keep the keys visible.
  img.Blit(titles, 0, 0);
  return img;
}

}  // namespace artgen
