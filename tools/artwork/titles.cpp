// The game menu's title buttons and label.
#include "titles.h"

#include "art/regions.h"
#include "font.h"

namespace artgen {

namespace {

using Glyph = std::vector<std::string>;

// Bold capitals for the slot machine's title, drawn upright and sheared.
const Glyph BoldS = {".######.", "########", "###..###", "###.....", "#######.", ".#######", ".....###", "###..###", "########", ".######."};
// One column narrower than the other three letters, which is why MenuTitles advances by each
// glyph's own width.
const Glyph BoldL = {"###....", "###....", "###....", "###....", "###....", "###....", "###....", "###....", "#######", "#######"};
const Glyph BoldO = {"..####..", ".######.", "###..###", "###..###", "###..###", "###..###", "###..###", "###..###", ".######.", "..####.."};
const Glyph BoldT = {"########", "########", "..###...", "..###...", "..###...", "..###...", "..###...", "..###...", "..###...", "..###..."};

// The two sides of the match: big R and B with a small "vs" between.
const Glyph BigR = {"#######.", "########", "###..###", "###..###", "########", "#######.", "###.###.", "###..###", "###..###", "###..###", "###..###"};
const Glyph BigB = {"#######.", "########", "###..###", "###..###", "#######.", "########", "###..###", "###..###", "###..###", "########", "#######."};
// Two letters in one glyph, in columns 0 to 2 and 4 to 6, with column 3 blank.
const Glyph SmallVs = {"#.#.###", "#.#.#..", "#.#.###", "#.#...#", ".#..###"};

// Serif capitals for the pairs game's title.
const Glyph SerifP = {"######.", ".##..##", ".##..##", ".##..##", ".#####.", ".##....", ".##....", ".##....", "####..."};
const Glyph SerifA = {"...#...", "..###..", "..###..", ".##.##.", ".##.##.", ".#####.", "##...##", "##...##", "###.###"};
const Glyph SerifI = {"####", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", "####"};
// The last row is 8 wide but the first, which sets the advance, is 7. The foot therefore reaches
// one column into the gap before the next letter.
const Glyph SerifR = {"######.", ".##..##", ".##..##", ".##..##", ".#####.", ".##.##.", ".##..##", ".##..##", "####.###"};
const Glyph SerifS = {".####.#", "##...##", "##....#", ".####..", "...###.", ".....##", "#....##", "##...##", "#.####."};

// Cells other than '#' are left untouched, so whatever was drawn before shows between the strokes.
// Each row is walked by its own length, so rows may differ.
void Stamp(Image& img, const Glyph& g, int x, int y, std::uint8_t colour) {
  for (std::size_t r = 0; r < g.size(); ++r)
    for (std::size_t c = 0; c < g[r].size(); ++c)
      if (g[r][c] == '#') img.Set(x + static_cast<int>(c), y + static_cast<int>(r), colour);
}

// Letters cast a black shadow one pixel down and right, as if raised off the face.
void StampRaised(Image& img, const Glyph& g, int x, int y, std::uint8_t colour) {
  // The shadow goes first; in the other order it would blacken parts of the letter.
  Stamp(img, g, x + 1, y + 1, Black);
  Stamp(img, g, x, y, colour);
}

// Both calls pass the same last argument, so that the shadow slants exactly as its letter does.
void StampItalicRaised(Image& img, const Glyph& g, int x, int y, std::uint8_t colour) {
  DrawGlyphItalic(img, g, x + 1, y + 1, Black, 3);
  DrawGlyphItalic(img, g, x, y, colour, 3);
}

// An 80 x 24 title button: a double black frame around a bevelled silver face.
void DrawTitleButton(Image& img, art::Rect r) {
  // Three nested one-pixel frames, black, white and black, use up 3 pixels a side, so an 80 x 24
  // button keeps a face of 74 x 18.
  img.Frame(r, Black);
  img.Frame({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, White);
  img.Frame({r.x + 2, r.y + 2, r.w - 4, r.h - 4}, Black);
  const art::Rect face{r.x + 3, r.y + 3, r.w - 6, r.h - 6};
  img.Fill(face, Silver);
  img.HLine(face.x, face.y, face.w, White);
  img.VLine(face.x, face.y, face.h, White);
  // Grey follows white, so it takes the bottom left and top right corners of the face.
  img.HLine(face.x, face.y + face.h - 1, face.w, Grey);
  img.VLine(face.x + face.w - 1, face.y, face.h, Grey);
}

}  // namespace

Image MenuTitles() {
  // Starts Clear rather than the default White, which would wipe out the whole shell when
  // MenuPicture blits this on top.
  Image img(art::MenuPicture.w, art::MenuPicture.h, Clear);

  const art::Rect slot = art::SlotMachineTitle;
  DrawTitleButton(img, slot);
  {
    const Glyph* letters[] = {&BoldS, &BoldL, &BoldO, &BoldT};
    const std::uint8_t colours[] = {Red, Blue, DarkGreen, Purple};
    int x = slot.x + 17;
    for (int i = 0; i < 4; ++i) {
      StampItalicRaised(img, *letters[i], x, slot.y + 7, colours[i]);
      // Width plus a gap of 3: from slot.x the letters start at 17, 28, 38 and 49.
      x += static_cast<int>((*letters[i])[0].size()) + 3;
    }
  }

  const art::Rect rev = art::ReversiTitle;
  DrawTitleButton(img, rev);
  StampRaised(img, BigR, rev.x + 21, rev.y + 6, Red);
  // Its 5 rows run from 12 to 16, ending on the same row as the 11-row capitals that start at 6.
  Stamp(img, SmallVs, rev.x + 36, rev.y + 12, Black);
  StampRaised(img, BigB, rev.x + 50, rev.y + 6, Blue);

  const art::Rect pairs = art::PairsTitle;
  DrawTitleButton(img, pairs);
  {
    const Glyph* letters[] = {&SerifP, &SerifA, &SerifI, &SerifR, &SerifS};
    const std::uint8_t colours[] = {Blue, Red, DarkGreen, Purple, Teal};
    int x = pairs.x + 15;
    for (int i = 0; i < 5; ++i) {
      StampRaised(img, *letters[i], x, pairs.y + 7, colours[i]);
      // The shadow takes one column of the gap of 2. The letters start at 15, 24, 33, 39 and 48
      // from pairs.x.
      x += static_cast<int>((*letters[i])[0].size()) + 2;
    }
  }

  const art::Rect label = art::MenuLabel;
  // White is an ordinary colour, not Clear, so the label hides the shell beneath it.
  img.Fill(label, White);
  img.Frame(label, Black);
  // The two text boxes cover label rows 1 to 6 and 8 to 13, which keeps them off the top frame
  // line and leaves row 7 between them.
  DrawTextCentred(img, TinyFont(), {label.x, label.y + 1, label.w, 6}, U"CLICK THE", Black);
  DrawTextCentred(img, TinyFont(), {label.x, label.y + 8, label.w, 6}, U"TITLE !", Black);
  return img;
}

}  // namespace artgen
