#include "games.h"

#include <stdexcept>
#include <string>

#include "art/regions.h"
#include "font.h"
#include "named_regions.h"

namespace artgen {

namespace {

// A window rectangle of the game area in panel coordinates.
art::Rect InPanel(art::Rect window) { return {window.x - art::GameArea.x, window.y - art::GameArea.y, window.w, window.h}; }

// A raised button: black outline with cut corners, highlight top and left,
// shadow bottom and right.
void RaisedButton(Image& img, art::Rect r, std::uint8_t face, std::uint8_t highlight, std::uint8_t shadow) {
  img.RoundFrame(r, Black);
  img.Fill({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, face);
  img.HLine(r.x + 1, r.y + 1, r.w - 2, highlight);
  img.VLine(r.x + 1, r.y + 1, r.h - 2, highlight);
  img.HLine(r.x + 1, r.y + r.h - 2, r.w - 2, shadow);
  img.VLine(r.x + r.w - 2, r.y + 1, r.h - 2, shadow);
}

// The same button pushed in: outline and face one pixel further right and
// down, a dark edge along the top and left, no highlight.
void PressedButton(Image& img, art::Rect r, std::uint8_t face, std::uint8_t edge) {
  img.RoundFrame({r.x + 1, r.y + 1, r.w - 1, r.h - 1}, Black);
  img.Fill({r.x + 2, r.y + 2, r.w - 3, r.h - 3}, face);
  img.HLine(r.x + 2, r.y + 2, r.w - 3, edge);
  img.VLine(r.x + 2, r.y + 2, r.h - 3, edge);
}

// A white box with a black frame, as the games print into.
void TextBox(Image& img, art::Rect r) {
  img.Fill(r, White);
  img.Frame(r, Black);
}

void Triangle(Image& img, int cx, int y, bool up, std::uint8_t colour) {
  // 7 wide, 4 tall, point at the top (up) or at the bottom.
  for (int j = 0; j < 4; ++j) {
    const int half = up ? j : 3 - j;
    img.HLine(cx - half, y + j, 2 * half + 1, colour);
  }
}

constexpr std::uint8_t SlotBackground = Navy;

constexpr int PaySymbolOrder[9][3] = {
    {6, -1, -1}, {6, 6, -1}, {6, 6, 6}, {5, 5, 5}, {4, 4, 4}, {3, 3, 3}, {2, 2, 2}, {1, 1, 1}, {0, 0, 0},
};
const char32_t* const PayMultipliers[9] = {U"×2", U"×3", U"×5", U"×5", U"×10", U"×20", U"×30", U"×50", U"×100"};

}  // namespace

Image SlotPanel(const Pieces& p, const Image& strip) {
  Image img(art::SlotMachinePanel.w, art::SlotMachinePanel.h, SlotBackground);

  // Pay table: a white card; each row sits inside the box the game outlines
  // when that row pays, so those boxes are drawn faintly here.
  const art::Rect table = InPanel(art::SlotPayTable);
  img.Fill(table, White);
  for (int order = 1; order <= art::PayTableRows; ++order) {
    const int top = art::PayRowTop(order);
    const art::Rect box = InPanel(art::PayRowBox(order));
    img.Frame(box, Silver);
    for (int i = 0; i < 3; ++i) {
      const int sym = PaySymbolOrder[order - 1][i];
      const int x = box.x + 1 + 10 * i, y = top + 1;
      if (sym < 0)
        img.HLine(x + 2, y + 4, 5, Grey);
      else
        img.Blit(p.minis[sym], x, y);
    }
    const Font& f = TinyFont();
    const std::u32string m = PayMultipliers[order - 1];
    DrawText(img, f, box.x + box.w - 2 - f.TextWidth(m), top + 3, m, DarkRed);
  }
  img.Frame(table, Black);

  // Reel housing with a chrome rim around it.
  const art::Rect housing = InPanel(art::SlotReelHousing);
  img.Fill({housing.x - 1, housing.y - 1, housing.w + 2, housing.h + 2}, Grey);
  img.HLine(housing.x - 1, housing.y - 1, housing.w + 1, White);
  img.VLine(housing.x - 1, housing.y - 1, housing.h + 1, White);
  img.Fill(housing, Black);
  for (int i = 0; i < art::ReelCount; ++i) {
    const art::Rect w = InPanel(art::ReelWindow(i));
    img.Blit(strip, {0, 0, w.w, w.h}, w.x, w.y);
  }

  for (int i = 0; i < art::ReelCount; ++i) {
    const art::Rect b = InPanel(art::StopButton(i));
    RaisedButton(img, b, Red, Yellow, DarkRed);
    DrawTextCentred(img, TinyFont(), {b.x, b.y + 1, b.w, b.h - 1}, U"STOP", White);
  }

  const art::Rect bet = InPanel(art::SlotBetBox);
  TextBox(img, bet);
  DrawText(img, KeyFont(), bet.x + 3, bet.y + 4, U"×", Black);
  DrawText(img, TinyFont(), bet.x, bet.y - 7, U"BET", Yellow);

  const art::Rect up = InPanel(art::BetUpArrow), down = InPanel(art::BetDownArrow);
  RaisedButton(img, up, Green, White, DarkGreen);
  Triangle(img, up.x + 7, up.y + 2, true, DarkGreen);
  RaisedButton(img, down, Green, White, DarkGreen);
  Triangle(img, down.x + 7, down.y + 2, false, DarkGreen);

  const art::Rect start = InPanel(art::StartButton);
  RaisedButton(img, start, Blue, Cyan, Navy);
  DrawTextCentred(img, TinyFont(), {start.x, start.y + 1, start.w, start.h - 1}, U"START", White);

  const art::Rect credit = InPanel(art::SlotCreditBox);
  TextBox(img, credit);
  const art::Rect dollar = InPanel(art::SlotDollarSign);
  {
    const std::vector<std::string> sign = {"..#...", ".####.", "#.#..#", "#.#...", ".###..", "..#.#.", "..#..#", "#.#..#", ".####.", "..#..."};
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 6; ++i)
        if (sign[j][i] == '#') img.Set(dollar.x + i, dollar.y + 3 + j, DarkGreen);
  }
  TextBox(img, InPanel(art::SlotMessageBox));

  // The bonus: BAR pays five times, the seven ten times.
  DrawText(img, TinyFont(), 2, 112, U"EXTRA", Yellow);
  img.Fill({2, 118, 9, 9}, White);
  img.Blit(p.minis[1], 2, 118);
  DrawText(img, TinyFont(), 12, 120, U"×5", Yellow);
  img.Blit(p.minis[0], 24, 118);
  DrawText(img, TinyFont(), 34, 120, U"×10", Yellow);
  return img;
}

Image ReelStrip(const Pieces& p) {
  static constexpr int Order[art::ReelSymbolCount] = {0, 1, 2, 3, 4, 5, 6, 2, 3, 4, 5, 6, 4, 5, 6, 6};
  Image img(24, art::ReelStripLength + art::ReelWindowHeight, Black);
  for (int k = 0; k < art::ReelSymbolCount; ++k) {
    const art::Rect r = art::ReelSymbol(k);
    img.Blit(p.symbols[Order[k]], r.x, r.y);
  }
  img.Blit(img.Crop({0, 0, 24, art::ReelWindowHeight}), 0, art::ReelStripLength);
  return img;
}

void DrawSlotSprites(Image& sprites) {
  // Pressed pictures replace the whole button rectangle, so the corners and
  // the strip the button moves away from show the panel behind it.
  for (const art::Rect& r : {art::StopPressedSprite, art::StartPressedSprite, art::BetUpPressedSprite,
                             art::BetDownPressedSprite})
    sprites.Fill(r, SlotBackground);
  const art::Rect stop = art::StopPressedSprite;
  PressedButton(sprites, stop, DarkRed, Black);
  DrawTextCentred(sprites, TinyFont(), {stop.x + 1, stop.y + 2, stop.w, stop.h - 1}, U"STOP", Silver);
  const art::Rect start = art::StartPressedSprite;
  PressedButton(sprites, start, Navy, Black);
  DrawTextCentred(sprites, TinyFont(), {start.x + 1, start.y + 2, start.w, start.h - 1}, U"START", Silver);
  const art::Rect up = art::BetUpPressedSprite, down = art::BetDownPressedSprite;
  PressedButton(sprites, up, DarkGreen, Black);
  Triangle(sprites, up.x + 8, up.y + 3, true, Green);
  PressedButton(sprites, down, DarkGreen, Black);
  Triangle(sprites, down.x + 8, down.y + 3, false, Green);
}

Image EmptySquare() {
  Image sq(art::SquareSize, art::SquareSize, Silver);
  sq.HLine(0, 0, art::SquareSize, Black);
  sq.VLine(0, 0, art::SquareSize, Black);
  return sq;
}

namespace {

struct DiscColours {
  std::uint8_t face, dark, light;
};
constexpr DiscColours RedDisc{Red, DarkRed, White};
constexpr DiscColours BlueDisc{Blue, Navy, Cyan};

// The four turning frames inside the 11 x 11 of a square: F face, D its dark
// edge, L its light, O the other side's colour showing at the rim, P that
// rim's dark edge. The disc turns about its upright axis, so the rim shows on
// the right while the new colour opens up and on the left before.
const char* const DiscFrames[4][11] = {
    {"...........", "...DDDDD...", "..DLLFFFD..", ".DLFFFFFFD.", ".DLFFFFFFD.", ".DFFFFFFFD.",
     ".DFFFFFFFD.", ".DFFFFFFFD.", "..DFFFFFD..", "...DDDDD...", "..........."},
    {"...........", "....DDDP...", "...DLFDOP..", "...DLFFDOP.", "...DFFFDOP.", "...DFFFDOP.",
     "...DFFFDOP.", "...DFFFDOP.", "...DFFDOP..", "....DDDP...", "..........."},
    {"...........", "....DP.....", "....FO.....", "...DFOP....", "...DFOP....", "...DFOP....",
     "...DFOP....", "...DFOP....", "....FO.....", "....DP.....", "..........."},
    {"...........", "...PDDD....", "..PODLFD...", ".PODLFFD...", ".PODFFFD...", ".PODFFFD...",
     ".PODFFFD...", ".PODFFFD...", "..PODFFD...", "...PDDD....", "..........."},
};

void Disc(Image& sq, int frame, const DiscColours& face, const DiscColours& rim) {
  for (int j = 0; j < 11; ++j)
    for (int i = 0; i < 11; ++i) {
      std::uint8_t c = Clear;
      switch (DiscFrames[frame][j][i]) {
        case 'F': c = face.face; break;
        case 'D': c = face.dark; break;
        case 'L': c = face.light; break;
        case 'O': c = rim.face; break;
        case 'P': c = rim.dark; break;
        default: break;
      }
      sq.Set(1 + i, 1 + j, c);
    }
}

}  // namespace

void DrawDiscSprites(Image& sprites) {
  for (int player = 1; player <= 2; ++player) {
    const DiscColours& own = player == 1 ? RedDisc : BlueDisc;
    const DiscColours& other = player == 1 ? BlueDisc : RedDisc;
    for (int frame = 0; frame < art::DiscFrameCount; ++frame) {
      Image sq = EmptySquare();
      // Frame 3 is the opponent's disc just starting to turn over to this player.
      if (frame == 3)
        Disc(sq, frame, other, own);
      else
        Disc(sq, frame, own, other);
      const art::Rect r = art::DiscSprite(player, frame);
      sprites.Blit(sq, r.x, r.y);
    }
  }
}

void DrawFaceSprites(Image& sprites, const Pieces& p) {
  for (std::size_t i = 0; i < RobotFaces().size(); ++i) {
    const art::Rect& r = RobotFaces()[i].rect;
    sprites.Fill(r, White);
    sprites.Blit(p.faces.at(i), r.x, r.y);
  }
}

namespace {

// The word under each card's picture. In a lettering a space is a blank
// column and '-' lets two letters share a column where their shapes leave it
// free (the bar of a T beside the leg of the next letter, and so on). The
// letters alternate red and blue, which tells them apart where they stand
// without a gap and, unlike black, never runs into the black round the card.
const char32_t* const CardWords[8] = {U"S T-A R", U"MOON", U"S U N", U"EAR-TH", U"PLAN-T", U"ANIMAL", U"HUMAN", U"L O V E"};
constexpr std::uint8_t CardInks[2] = {Red, Blue};

int LetteringWidth(const Font& font, const std::u32string& lettering) {
  int w = 0;
  for (const char32_t c : lettering) w += c == U' ' ? 1 : c == U'-' ? -1 : static_cast<int>(font.Glyph(c)[0].size());
  return w;
}

void DrawLettering(Image& img, const Font& font, int x, int y, const std::u32string& lettering) {
  int letter = 0;
  for (const char32_t c : lettering) {
    if (c == U' ' || c == U'-') {
      x += c == U' ' ? 1 : -1;
      continue;
    }
    DrawText(img, font, x, y, std::u32string(1, c), CardInks[letter++ % 2]);
    x += static_cast<int>(font.Glyph(c)[0].size());
  }
}

// A 15 x 23 card with rounded corners on the black of its 16 x 24 cell.
void CardBlank(Image& cell, std::uint8_t face, std::uint8_t light, std::uint8_t shade) {
  cell.Fill({0, 0, 16, 24}, Black);
  cell.Fill({1, 0, 13, 23}, face);
  cell.Fill({0, 1, 15, 21}, face);
  cell.HLine(1, 0, 13, light);
  cell.VLine(0, 1, 21, light);
  cell.HLine(1, 22, 13, shade);
  cell.VLine(14, 1, 21, shade);
}

Image CardFace(const Pieces& p, int kind) {
  Image cell(16, 24, Black);
  CardBlank(cell, Silver, White, Grey);
  cell.Blit(p.cards[kind - 1], 1, 1);
  // The word sits on a white band across the foot of the card, between its
  // lit and its shaded edge where it fits there (five letters with two
  // strokes each, as in HUMAN, take all fifteen columns).
  cell.Fill({1, 16, 13, 6}, White);
  const std::u32string word = CardWords[kind - 1];
  const int w = LetteringWidth(CardFont(), word);
  if (w > 15) throw std::runtime_error("card word wider than the card: " + std::to_string(kind));
  DrawLettering(cell, CardFont(), (15 - w) / 2, 17, word);
  return cell;
}

Image CardBackPicture() {
  Image cell(16, 24, Black);
  CardBlank(cell, White, White, Grey);
  static constexpr std::uint8_t Stripes[] = {Red, Yellow, Green, Cyan, Blue, Magenta};
  for (int y = 1; y < 22; ++y)
    for (int x = 1; x < 14; ++x) cell.Set(x, y, Stripes[((x + y) / 2) % 6]);
  return cell;
}

// The picture squeezed to `columns` columns about the card's middle, as it
// looks half turned.
Image Squeeze(const Image& full, int columns) {
  Image out(16, 24, Black);
  const int left = 7 - columns / 2;
  for (int i = 0; i < columns; ++i) {
    const int src = columns == 1 ? 7 : (i * 14 + (columns - 1) / 2) / (columns - 1);
    for (int y = 0; y < 23; ++y) out.Set(left + i, y, full.At(src, y));
  }
  return out;
}

Image EdgeOn() {
  Image out(16, 24, Black);
  out.VLine(7, 1, 21, White);
  out.VLine(8, 1, 21, Grey);
  return out;
}

}  // namespace

void DrawCardSprites(Image& sprites, const Pieces& p) {
  const Image back = CardBackPicture();
  for (int kind = 1; kind <= art::CardKindCount; ++kind) {
    const Image face = CardFace(p, kind);
    const Image stages[art::CardStageCount] = {face, Squeeze(face, 7), EdgeOn(), Squeeze(back, 7), back};
    for (int s = 0; s < art::CardStageCount; ++s) {
      const art::Rect r = art::CardPicture(kind, s);
      sprites.Blit(stages[s], r.x, r.y);
    }
  }
}

Image ReversiPanel() {
  Image img(art::ReversiPanel.w, art::ReversiPanel.h, DarkGreen);
  const Image sq = EmptySquare();
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) {
      const art::Rect s = InPanel(art::BoardSquare(c, r));
      img.Blit(sq, s.x, s.y);
    }
  const art::Rect board = InPanel(art::ReversiBoard);
  img.VLine(board.x + board.w - 1, board.y, board.h, Black);
  img.HLine(board.x, board.y + board.h - 1, board.w, Black);
  // A shadow to the lower right lifts the board off the table.
  img.VLine(board.x + board.w, board.y + 2, board.h - 1, Black);
  img.HLine(board.x + 2, board.y + board.h, board.w - 1, Black);

  const art::Rect face = InPanel(art::FaceBox);
  img.Fill(face, White);
  img.Frame({face.x - 1, face.y - 1, face.w + 2, face.h + 2}, Black);
  const art::Rect msg = InPanel(art::MessageLine);
  img.Fill(msg, White);
  img.Frame({msg.x - 1, msg.y - 1, msg.w + 2, msg.h + 2}, Black);

  // Who plays which colour: the player red, the robot blue.
  const struct {
    int player, y;
    const char32_t* name;
  } sides[] = {{1, 40, U"YOU"}, {2, 58, U"COM"}};
  for (const auto& side : sides) {
    Image disc(art::SquareSize, art::SquareSize, Clear);
    Disc(disc, 0, side.player == 1 ? RedDisc : BlueDisc, BlueDisc);
    img.Blit(disc, 5, side.y - 2);
    DrawText(img, TinyFont(), 19, side.y + 2, side.name, White);
  }
  DrawText(img, TinyFont(), 6, 14, U"REVERSI", Yellow);
  img.HLine(6, 21, 27, Olive);
  return img;
}

Image PairsPanel() {
  Image img(art::PairsPanel.w, art::PairsPanel.h, Teal);
  const art::Rect table = InPanel(art::CardTable);
  img.Frame({table.x - 1, table.y - 1, table.w + 2, table.h + 2}, White);
  img.HLine(table.x - 1, table.y - 1, table.w + 1, Black);
  img.VLine(table.x - 1, table.y - 1, table.h + 1, Black);
  img.Fill(table, Black);
  const art::Rect msg = InPanel(art::MessageLine);
  img.Fill(msg, White);
  img.Frame({msg.x - 1, msg.y - 1, msg.w + 2, msg.h + 2}, Black);
  return img;
}

}  // namespace artgen
