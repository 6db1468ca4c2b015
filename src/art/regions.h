// Named rectangles of the three bitmaps, and where the screens put them in the window.
#pragma once

#include "art/window.h"
#include "core/sizes.h"

namespace art {

// Artwork bitmap: whole screens and game panels.
inline constexpr Rect CalculatorPicture{.x = 0, .y = 0, .w = 320, .h = 128};
inline constexpr Rect MenuPicture{.x = 0, .y = 128, .w = 320, .h = 128};
inline constexpr Rect SlotMachinePanel{.x = 320, .y = 0, .w = 144, .h = 128};
inline constexpr Rect ReversiPanel{.x = 320, .y = 128, .w = 144, .h = 128};
inline constexpr Rect PairsPanel{.x = 320, .y = 256, .w = 144, .h = 128};

// The game area of the wide window, where every panel is drawn.
inline constexpr Rect GameArea{.x = 176, .y = 0, .w = 144, .h = 128};

// The calculator's keys: 24 x 16 caps in five columns and four rows.
inline constexpr int KeyWidth = 24;
inline constexpr int KeyHeight = 16;
inline constexpr int KeyColumnX[5] = {8, 40, 72, 104, 136};
inline constexpr int KeyRowY[4] = {32, 56, 80, 104};

// Sprite bitmap: the pressed key caps, cap n at (0, 16n).
inline constexpr int PressedCapCount = 19;
constexpr Rect PressedCap(int n) { return {.x = 0, .y = KeyHeight * n, .w = KeyWidth, .h = KeyHeight}; }
inline constexpr int GameKeyCap = 18;

// The game menu's buttons, in window pixels.
inline constexpr Rect SlotMachineTitle{.x = 208, .y = 8, .w = 80, .h = 24};
inline constexpr Rect ReversiTitle{.x = 208, .y = 40, .w = 80, .h = 24};
inline constexpr Rect PairsTitle{.x = 208, .y = 72, .w = 80, .h = 24};
inline constexpr Rect MenuLabel{.x = 216, .y = 104, .w = 64, .h = 16};
inline constexpr Rect BackButton{.x = 136, .y = 104, .w = 24, .h = 16};

// The divider between the calculator and the game area.
inline constexpr Rect Divider{.x = 168, .y = 0, .w = 8, .h = 128};

}  // namespace art

// The games' pieces. Window rectangles say where a screen draws or tests a
// piece; artwork and sprite rectangles say where the piece is copied from.
namespace art {

// Each game panel is drawn over the game area, so a window point (x, y) of a
// game is panel pixel (x - 176, y) and artwork pixel (panel.x + x - 176, panel.y + y).
constexpr Rect PanelToArtwork(const Rect& panel, const Rect& window) {
  return {.x = panel.x + window.x - GameArea.x, .y = panel.y + window.y - GameArea.y, .w = window.w, .h = window.h};
}

// Slot machine, window rectangles.
inline constexpr Rect SlotPayTable{.x = 177, .y = 8, .w = 53, .h = 102};
using sizes::PayTableRows;
inline constexpr int PayRowPitch = 11;
// Top of the highlight box of pay-table row `order` (1 = cherries on reel 1 at
// the bottom, 9 = three sevens at the top); the box runs from x 178 to 228 and
// from this row to 11 rows further down.
constexpr int PayRowTop(int order) { return 109 - PayRowPitch * order; }
constexpr Rect PayRowBox(int order) { return {.x = 178, .y = PayRowTop(order), .w = 51, .h = PayRowPitch + 1}; }
inline constexpr Rect SlotReelHousing{.x = 233, .y = 2, .w = 86, .h = 36};
using sizes::ReelCount;
constexpr Rect ReelWindow(int reel) { return {.x = 236 + 28 * reel, .y = 4, .w = 24, .h = 32}; }      // reel 0 to 2
constexpr Rect StopButton(int reel) { return {.x = 236 + 28 * reel, .y = 40, .w = 24, .h = 16}; }     // reel 0 to 2
inline constexpr Rect SlotBetBox{.x = 230, .y = 72, .w = 34, .h = 16};
inline constexpr Rect BetArrows{.x = 264, .y = 72, .w = 16, .h = 16};
inline constexpr Rect BetUpArrow{.x = 264, .y = 72, .w = 16, .h = 8};
inline constexpr Rect BetDownArrow{.x = 264, .y = 80, .w = 16, .h = 8};
inline constexpr Rect StartButton{.x = 292, .y = 72, .w = 24, .h = 16};
inline constexpr Rect SlotCreditBox{.x = 231, .y = 90, .w = 82, .h = 17};
inline constexpr Rect SlotDollarSign{.x = 304, .y = 90, .w = 6, .h = 17};
inline constexpr Rect SlotMessageBox{.x = 231, .y = 108, .w = 82, .h = 17};
// The slot machine's text fields in the boxes above, in text cells: the bet, the credits and the
// message. Whatever is written into one stays inside it.
struct TextField {
  int column, row, width;
};
inline constexpr TextField SlotBetField{.column = 30, .row = 4, .width = 3};
inline constexpr TextField SlotCreditField{.column = 30, .row = 5, .width = 8};
inline constexpr TextField SlotMessageField{.column = 29, .row = 6, .width = 10};

// Slot machine, pictures: the up pictures are parts of the panel, the pressed
// ones are sprites.
constexpr Rect StopUpPicture(int reel) { return PanelToArtwork(SlotMachinePanel, StopButton(reel)); }
inline constexpr Rect StartUpPicture = PanelToArtwork(SlotMachinePanel, StartButton);       // (436, 72)
inline constexpr Rect BetArrowsUpPicture = PanelToArtwork(SlotMachinePanel, BetArrows);     // (408, 72)
inline constexpr Rect StopPressedSprite{.x = 24, .y = 0, .w = 24, .h = 16};
inline constexpr Rect StartPressedSprite{.x = 24, .y = 16, .w = 24, .h = 16};
inline constexpr Rect BetUpPressedSprite{.x = 24, .y = 32, .w = 16, .h = 8};
inline constexpr Rect BetDownPressedSprite{.x = 24, .y = 40, .w = 16, .h = 8};

// Reel strip: 16 slots of 28 rows, each symbol in rows 4 to 27 of its slot,
// and a copy of the first 32 rows below the last slot so that any 32-row
// window from row 0 to 447 stays inside the strip.
using sizes::ReelSlotHeight;
using sizes::ReelStripLength;
using sizes::ReelSymbolCount;
inline constexpr int ReelSymbolTop = 4;
inline constexpr int ReelWindowHeight = 32;
constexpr Rect ReelSymbol(int slot) { return {.x = 0, .y = ReelSlotHeight * slot + ReelSymbolTop, .w = 24, .h = 24}; }

// Reversi, window rectangles. Square (c, r), c and r from 1 to 8, holds its
// own top and left grid lines; the frame lines at x 312 and y 103 close the board.
inline constexpr int SquareSize = 12;
constexpr Rect BoardSquare(int column, int row) {
  return {.x = 12 * column + 204, .y = 12 * row - 5, .w = SquareSize, .h = SquareSize};
}
inline constexpr Rect ReversiBoard{.x = 216, .y = 7, .w = 97, .h = 97};  // with the closing frame lines
inline constexpr Rect FaceBox{.x = 184, .y = 80, .w = 24, .h = 24};
// The games' message line under the board and under the pairs table: 16 text cells from column 23
// of row 6, over the inside of the white box that holds it.
inline constexpr int MessageColumn = 23;
inline constexpr int MessageRow = 6;
inline constexpr int MessageWidth = 16;  // every message is as wide, so that each covers the one before it
inline constexpr Rect MessageLine{.x = 184, .y = 108, .w = 128, .h = 16};

// Reversi, sprites: disc of player p (1 red, 2 blue) in turning frame f
// (0 full, 1 narrow, 2 edge-on, 3 narrow in the other colour), each with its
// light grey square and black top and left grid lines.
inline constexpr int DiscFrameCount = 4;
constexpr Rect DiscSprite(int player, int frame) {
  return {.x = 12 * player + 12, .y = 48 + 12 * frame, .w = SquareSize, .h = SquareSize};
}
inline constexpr Rect FaceIdleA{.x = 24, .y = 108, .w = 24, .h = 24};
inline constexpr Rect FaceIdleB{.x = 24, .y = 132, .w = 24, .h = 24};
inline constexpr Rect FaceThinking{.x = 24, .y = 156, .w = 24, .h = 24};
inline constexpr Rect FacePointing{.x = 24, .y = 180, .w = 24, .h = 24};
inline constexpr Rect FaceRefusing{.x = 24, .y = 204, .w = 24, .h = 24};
inline constexpr Rect FaceFromBehind{.x = 24, .y = 228, .w = 24, .h = 24};
inline constexpr Rect FaceCollapsed{.x = 48, .y = 228, .w = 24, .h = 24};
inline constexpr Rect FaceCheering{.x = 24, .y = 252, .w = 24, .h = 24};
inline constexpr Rect FaceSunglasses{.x = 48, .y = 252, .w = 24, .h = 24};
inline constexpr Rect FaceGlasses{.x = 24, .y = 276, .w = 24, .h = 24};
inline constexpr Rect FaceWaving{.x = 48, .y = 276, .w = 24, .h = 24};

// Pairs, window rectangles: card cell (c, r), c 0 to 7, r 0 to 3.
using sizes::CardHeight;
using sizes::CardWidth;
constexpr Rect CardCell(int column, int row) {
  return {.x = sizes::CardTableLeft + CardWidth * column, .y = sizes::CardTableTop + CardHeight * row, .w = CardWidth,
          .h = CardHeight};
}
inline constexpr Rect CardTable{.x = sizes::CardTableLeft, .y = sizes::CardTableTop,
                                .w = CardWidth * sizes::TableColumns, .h = CardHeight * sizes::TableRows};

// Pairs, sprites: picture `stage` of card kind 1 to 8; stage 0 is the face,
// 1 the face half turned, 2 edge-on, 3 the back half turned, 4 the back.
using sizes::CardKindCount;
inline constexpr int CardStageCount = 5;
constexpr Rect CardPicture(int kind, int stage) {
  return {.x = 48 + CardWidth * stage, .y = CardHeight * (kind - 1), .w = CardWidth, .h = CardHeight};
}
inline constexpr Rect CardBack = CardPicture(1, 4);  // (112, 0), the same in every row

}  // namespace art
