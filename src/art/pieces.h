// The pieces of the pictures that carry a game's state, for a screen reader: what a panel holds,
// how a copy onto it changes a piece, and which sprite says what. Each game describes its own
// panel; a copy that matches none of its pieces is decoration (a disc half turned, a card in motion).
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "art/regions.h"

namespace art {

// A button: a press at the middle of its place presses it.
struct Button {
  std::string_view label;
  Rect place;
  std::string_view name = {};  // what it does, where the label does not say it (a game's title)
};
constexpr Rect Cap(int column, int row) { return {.x = KeyColumnX[column], .y = KeyRowY[row], .w = KeyWidth, .h = KeyHeight}; }
// The calculator's caps, always on screen.
inline constexpr Button CapButtons[] = {
    {"7", Cap(0, 0)},   {"8", Cap(1, 0)}, {"9", Cap(2, 0)}, {"÷", Cap(3, 0)}, {"AC", Cap(4, 0)},
    {"4", Cap(0, 1)},   {"5", Cap(1, 1)}, {"6", Cap(2, 1)}, {"×", Cap(3, 1)}, {"C", Cap(4, 1)},
    {"1", Cap(0, 2)},   {"2", Cap(1, 2)}, {"3", Cap(2, 2)}, {"−", Cap(3, 2)}, {"0", Cap(0, 3)},
    {".", Cap(1, 3)},   {"=", Cap(2, 3)}, {"+", Cap(3, 3)}, {"D⇔G", Cap(4, 3)},
};

// What a reader says in Japanese for an English word of the pieces, the buttons and the rows; a
// word no table lists (a square's coordinates, a card's kind as its face prints it) is said as it
// is. These are the calculator's; each panel brings its own.
struct Translation {
  std::string_view en, ja;
};
inline constexpr Translation ReaderWords[] = {
    {"divide", "割る"}, {"times", "掛ける"}, {"minus", "引く"}, {"plus", "足す"}, {"equals", "イコール"},
    {"point", "小数点"}, {"all clear", "オールクリア"}, {"clear", "クリア"}, {"game key", "ゲームキー"},
};

// A button's name as a reader says it in English: what the control does, where its label is a
// sign ("D⇔G" is the game key) or a game's title ("R vs B" opens reversi).
inline std::string_view ButtonName(const Button& button) {
  if (!button.name.empty()) return button.name;
  struct LabelName {
    std::string_view label, name;
  };
  constexpr LabelName Names[] = {{"÷", "divide"}, {"×", "times"},     {"−", "minus"}, {"+", "plus"},
                                 {"=", "equals"}, {".", "point"},     {"AC", "all clear"}, {"C", "clear"},
                                 {"D⇔G", "game key"}};
  for (const LabelName& name : Names) {
    if (name.label == button.label) return name.name;
  }
  return button.label;
}

// The number after an English prefix ("reel 2": 2), if the word is one: for the panels' numbered
// names.
inline std::optional<int> NumberAfter(std::string_view word, std::string_view prefix) {
  if (!word.starts_with(prefix) || word.size() == prefix.size()) return std::nullopt;
  int n = 0;
  for (const char c : word.substr(prefix.size())) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A piece, what it shows and where: its place in the window, and its cell in the panel's table
// (none for a reel).
struct PieceState {
  std::string name;
  std::string shows;
  Rect place{};
  int row = -1, column = -1;
};

// A panel's pieces as a table a reader walks by rows and columns, with the headers of each.
struct Table {
  std::string_view name;
  int rows = 0, columns = 0;
  std::string (*rowHeader)(int row) = nullptr;
  std::string (*columnHeader)(int column) = nullptr;
};

// Reels, each a window onto a strip that shows a symbol whole only where it may come to rest.
struct Reels {
  int count = 0;
  Rect (*window)(int reel) = nullptr;
  std::string (*name)(int reel) = nullptr;
  // The symbol a window from strip row `top` shows whole; none between two.
  std::string_view (*wholeSymbol)(int top) = nullptr;
  std::string_view spinning = {};  // what a reel shows meanwhile
  Rect pressedStop{};         // the sprite of a STOP pressed during the spin, which is no end of it
};

// One part of a game's state: a row of text as the panel names it ("credits 97"), or a word and
// its number ("red", "2").
struct StatePart {
  std::string_view word = {};
  std::string value = {};
  int row = -1;
};

// A picture copied whole at one place (the menu over the window, a game's panel over the game
// area) and what a screen reader finds on it while it is there. Every function may be absent.
struct Panel {
  Rect picture{};  // in the artwork
  int x = GameArea.x, y = GameArea.y;
  std::span<const Button> buttons = {};  // shown for as long as the panel is there
  const Rect* usableCaps = nullptr;  // the calculator's caps a press still works on, if any
  const Table* table = nullptr;      // its pieces as rows and columns, if so
  const Reels* reels = nullptr;
  std::string_view taken = {};  // what a piece taken away shows ("no card"), counted for the state
  // Every piece as the panel is first copied, with what it shows then (an empty board).
  std::vector<PieceState> (*firstPieces)() = nullptr;
  // The piece a copy of `source` from `bitmap` to (x, y) sets, if any.
  std::optional<PieceState> (*drawn)(BitmapId bitmap, const Rect& source, int x, int y) = nullptr;
  // The piece a black fill takes away, if any.
  std::optional<PieceState> (*filledBlack)(int x1, int y1, int x2, int y2) = nullptr;
  // Whether a person notices the change without looking for it (a disc laid).
  bool (*noticed)(std::string_view was, std::string_view shows) = nullptr;
  // The name of a row of text ("credits"), if the panel names it.
  std::string_view (*rowName)(int row) = nullptr;
  // The game's state in a few words, from its pieces and how many were taken.
  std::vector<StatePart> (*state)(const std::map<std::string, PieceState>& pieces, int taken) = nullptr;
  // The Japanese for the panel's words, and for its numbered names ("reel 2"), if the word is one.
  std::span<const Translation> words = {};
  std::string (*japanese)(std::string_view english) = nullptr;

  bool CopiedBy(BitmapId bitmap, const Rect& source, int atX, int atY) const {
    return bitmap == BitmapId::Artwork && source.x == picture.x && source.y == picture.y && source.w == picture.w &&
           source.h == picture.h && atX == x && atY == y;
  }
};

}  // namespace art
