// The pieces of the pictures that carry a game's state, for a screen reader: where each game puts
// its squares, cards and reels, and which sprite says what. A copy that matches one of them is a
// change of that piece; every other copy is decoration (a disc half turned, a card in motion).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "art/regions.h"

namespace art {

// What the game area holds: which panel was last copied over the whole of it.
enum class Panel { None, Menu, SlotMachine, Reversi, Pairs };

inline Panel PanelAt(BitmapId bitmap, const Rect& source, int x, int y) {
  if (bitmap != BitmapId::Artwork) return Panel::None;
  const auto is = [&](const Rect& r, int atX, int atY) {
    return source.x == r.x && source.y == r.y && source.w == r.w && source.h == r.h && x == atX && y == atY;
  };
  if (is(MenuPicture, 0, 0)) return Panel::Menu;
  if (is(SlotMachinePanel, GameArea.x, GameArea.y)) return Panel::SlotMachine;
  if (is(ReversiPanel, GameArea.x, GameArea.y)) return Panel::Reversi;
  if (is(PairsPanel, GameArea.x, GameArea.y)) return Panel::Pairs;
  return Panel::None;
}

// The game menu's titles, which its cursor stands on.
inline constexpr std::string_view MenuTitleNames[3] = {"SLOT", "R vs B", "PAIRS"};
inline constexpr const Rect* MenuTitles[3] = {&SlotMachineTitle, &ReversiTitle, &PairsTitle};

// The buttons: the calculator's caps, always on screen, and each game's own.
struct Button {
  std::string_view label;
  Rect place;
};
constexpr Rect Cap(int column, int row) { return {.x = KeyColumnX[column], .y = KeyRowY[row], .w = KeyWidth, .h = KeyHeight}; }
inline constexpr Button CapButtons[] = {
    {"7", Cap(0, 0)},   {"8", Cap(1, 0)}, {"9", Cap(2, 0)}, {"÷", Cap(3, 0)}, {"AC", Cap(4, 0)},
    {"4", Cap(0, 1)},   {"5", Cap(1, 1)}, {"6", Cap(2, 1)}, {"×", Cap(3, 1)}, {"C", Cap(4, 1)},
    {"1", Cap(0, 2)},   {"2", Cap(1, 2)}, {"3", Cap(2, 2)}, {"−", Cap(3, 2)}, {"0", Cap(0, 3)},
    {".", Cap(1, 3)},   {"=", Cap(2, 3)}, {"+", Cap(3, 3)}, {"D⇔G", Cap(4, 3)},
};
inline constexpr Button SlotButtons[] = {
    {"bet up", BetUpArrow},       {"bet down", BetDownArrow},   {"START", StartButton},
    {"STOP 1", StopButton(0)},    {"STOP 2", StopButton(1)},    {"STOP 3", StopButton(2)},
};
// The menu's titles, which its cursor also stands on.
inline constexpr Button MenuButtons[] = {
    {MenuTitleNames[0], SlotMachineTitle}, {MenuTitleNames[1], ReversiTitle}, {MenuTitleNames[2], PairsTitle}};

// The buttons a panel's picture shows for as long as it is there.
inline std::span<const Button> PanelButtons(Panel panel) {
  if (panel == Panel::Menu) return MenuButtons;
  if (panel == Panel::SlotMachine) return SlotButtons;
  return {};
}

// The rows of text a panel names: the slot machine's bet and credits.
inline constexpr int BetRow = 4, CreditsRow = 5;
inline std::string_view RowName(Panel panel, int row) {
  if (panel != Panel::SlotMachine) return {};
  if (row == BetRow) return "bet";
  if (row == CreditsRow) return "credits";
  return {};
}

// The reel strip's symbols by slot (see ReelSymbol).
inline constexpr std::string_view ReelSymbolNames[ReelSymbolCount] = {
    "seven", "BAR",   "apple",  "watermelon", "plum", "lemon", "cherries", "apple",
    "watermelon", "plum", "lemon", "cherries", "plum", "lemon", "cherries", "cherries"};

// The pay table's rows as the picture shows them, from the bottom row (1) up.
struct PayLine {
  std::string_view wins, pays;
};
inline constexpr PayLine PayLines[PayTableRows] = {
    {"cherries on reel 1", "2 times the bet"},   {"cherries on reels 1 and 2", "3 times the bet"},
    {"three cherries", "5 times the bet"},       {"three lemons", "5 times the bet"},
    {"three plums", "10 times the bet"},         {"three watermelons", "20 times the bet"},
    {"three apples", "30 times the bet"},        {"three BARs", "50 times the bet"},
    {"three sevens", "100 times the bet"},
};

// What a reader says in Japanese for each English word of the pieces, the buttons and the rows;
// a word not listed (a square's coordinates, a card's kind as its face prints it) is said as it is.
struct Translation {
  std::string_view en, ja;
};
inline constexpr Translation ReaderWords[] = {
    {"empty", "空き"}, {"red", "赤"}, {"blue", "青"}, {"face down", "裏向き"}, {"no card", "カードなし"},
    {"spinning", "回転中"}, {"seven", "セブン"}, {"BAR", "バー"}, {"apple", "リンゴ"}, {"watermelon", "スイカ"},
    {"plum", "プラム"}, {"lemon", "レモン"}, {"cherries", "チェリー"}, {"bet", "ベット"}, {"credits", "クレジット"},
    {"board", "盤"}, {"table", "カード"}, {"divide", "割る"}, {"times", "掛ける"}, {"minus", "引く"},
    {"plus", "足す"}, {"equals", "イコール"}, {"point", "小数点"}, {"all clear", "オールクリア"},
    {"clear", "クリア"}, {"game key", "ゲームキー"}, {"slot machine", "スロットマシン"}, {"reversi", "リバーシ"},
    {"pairs", "神経衰弱"}, {"bet up", "ベットを上げる"}, {"bet down", "ベットを下げる"}, {"START", "スタート"},
    {"who begins", "先攻を選ぶ"}, {"pass", "パス"}, {"collect", "受け取る"},
    {"cherries on reel 1", "リール1にチェリー"}, {"cherries on reels 1 and 2", "リール1と2にチェリー"},
    {"three cherries", "チェリー3つ"}, {"three lemons", "レモン3つ"}, {"three plums", "プラム3つ"},
    {"three watermelons", "スイカ3つ"}, {"three apples", "リンゴ3つ"}, {"three BARs", "バー3つ"},
    {"three sevens", "セブン3つ"}, {"pairs found", "見つけたペア"},
};

// A button's name as a reader says it in English: what the control does, where its label is a
// sign ("D⇔G" is the game key) or a game's title ("R vs B" opens reversi).
inline std::string_view ButtonName(std::string_view label) {
  struct LabelName {
    std::string_view label, name;
  };
  constexpr LabelName Names[] = {
      {"÷", "divide"}, {"×", "times"}, {"−", "minus"}, {"+", "plus"}, {"=", "equals"}, {".", "point"},
      {"AC", "all clear"}, {"C", "clear"}, {"D⇔G", "game key"}, {"SLOT", "slot machine"}, {"R vs B", "reversi"},
      {"PAIRS", "pairs"}};
  for (const LabelName& name : Names) {
    if (name.label == label) return name.name;
  }
  return label;
}

// The words under each card kind's face, kind 1 first.
inline constexpr std::string_view CardKindNames[CardKindCount] = {"STAR",  "MOON",   "SUN",   "EARTH",
                                                                   "PLANT", "ANIMAL", "HUMAN", "LOVE"};

// Reversi's squares by their coordinates, as the keys give them: column a to h, row 1 to 8.
inline std::string SquareName(int column, int row) {
  return std::string(1, static_cast<char>('a' + column - 1)) + std::to_string(row);
}
inline std::string CardName(int column, int row) {
  return "row " + std::to_string(row + 1) + ", card " + std::to_string(column + 1);
}
inline std::string ReelName(int reel) { return "reel " + std::to_string(reel + 1); }

inline constexpr std::string_view EmptySquare = "empty";
inline constexpr std::string_view FaceDown = "face down";
inline constexpr std::string_view NoCard = "no card";
inline constexpr std::string_view Spinning = "spinning";
inline constexpr std::string_view RedDisc = "red";
inline constexpr std::string_view BlueDisc = "blue";

// The changes a person notices without looking for them: a reel that comes to rest, a disc laid
// or turned, a card turned face up. The rest (the board as it is first shown, the cards dealt,
// turned back or taken) is read where it is.
inline bool Noticed(Panel panel, std::string_view was, std::string_view shows) {
  if (panel == Panel::SlotMachine) return was == Spinning && shows != Spinning;
  if (panel == Panel::Reversi) return shows == RedDisc || shows == BlueDisc;
  if (panel == Panel::Pairs) return was == FaceDown && shows != NoCard && shows != FaceDown;
  return false;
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
inline constexpr Table ReversiTable{"board", 8, 8, [](int row) { return std::to_string(row + 1); },
                                    [](int column) { return std::string(1, static_cast<char>('a' + column)); }};
inline constexpr Table PairsTable{"table", sizes::TableRows, sizes::TableColumns,
                                  [](int row) { return "row " + std::to_string(row + 1); },
                                  [](int column) { return "card " + std::to_string(column + 1); }};
inline const Table* PanelTable(Panel panel) {
  if (panel == Panel::Reversi) return &ReversiTable;
  if (panel == Panel::Pairs) return &PairsTable;
  return nullptr;
}

inline PieceState Square(int column, int row, std::string_view shows) {
  return {SquareName(column, row), std::string(shows), BoardSquare(column, row), row - 1, column - 1};
}
inline PieceState Card(int column, int row, std::string_view shows) {
  return {CardName(column, row), std::string(shows), CardCell(column, row), row, column};
}

// The piece a copy of `source` from `bitmap` to (x, y) sets, if any, in the panel shown.
inline std::optional<PieceState> PieceDrawn(Panel panel, BitmapId bitmap, const Rect& source, int x, int y) {
  if (panel == Panel::Reversi && bitmap == BitmapId::Sprite && source.w == SquareSize && source.h == SquareSize) {
    for (int player = 1; player <= 2; ++player) {
      const Rect disc = DiscSprite(player, 0);
      if (source.x != disc.x || source.y != disc.y) continue;
      for (int column = 1; column <= 8; ++column) {
        for (int row = 1; row <= 8; ++row) {
          const Rect square = BoardSquare(column, row);
          if (square.x == x && square.y == y) return Square(column, row, player == 1 ? RedDisc : BlueDisc);
        }
      }
    }
    return std::nullopt;
  }
  if (panel == Panel::Pairs && bitmap == BitmapId::Sprite && source.w == CardWidth && source.h == CardHeight &&
      CardTable.Contains(x, y) && (x - CardTable.x) % CardWidth == 0 && (y - CardTable.y) % CardHeight == 0) {
    const int column = (x - CardTable.x) / CardWidth, row = (y - CardTable.y) / CardHeight;
    if (source.x == CardBack.x && source.y % CardHeight == 0) return Card(column, row, FaceDown);
    const Rect face = CardPicture(1, 0);
    if (source.x == face.x && source.y % CardHeight == 0 && source.y / CardHeight < CardKindCount) {
      return Card(column, row, CardKindNames[source.y / CardHeight]);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// The reel whose window a copy from the reel strip fills, if any.
inline std::optional<int> ReelDrawn(Panel panel, BitmapId bitmap, const Rect& source, int x, int y) {
  if (panel != Panel::SlotMachine || bitmap != BitmapId::Reel) return std::nullopt;
  for (int reel = 0; reel < ReelCount; ++reel) {
    const Rect window = ReelWindow(reel);
    if (window.x == x && window.y == y && source.w == window.w && source.h == window.h) return reel;
  }
  return std::nullopt;
}
// The symbol a reel window from strip row `top` shows whole, in its middle; none between two.
inline std::string_view WholeSymbol(int top) {
  if (top % ReelSlotHeight != 0) return {};
  return ReelSymbolNames[(top / ReelSlotHeight) % ReelSymbolCount];
}

// A black fill over a card's cell takes the card away.
inline std::optional<PieceState> PieceFilledBlack(Panel panel, int x1, int y1, int x2, int y2) {
  if (panel != Panel::Pairs || !CardTable.Contains(x1, y1) || (x1 - CardTable.x) % CardWidth != 0 ||
      (y1 - CardTable.y) % CardHeight != 0 || x2 - x1 < CardWidth - 2 || y2 - y1 < CardHeight - 2) {
    return std::nullopt;
  }
  return Card((x1 - CardTable.x) / CardWidth, (y1 - CardTable.y) / CardHeight, NoCard);
}

}  // namespace art

namespace art {

// Every piece a panel shows as it is first copied, with what it shows then: an empty board, a table
// with no cards yet. The reels are told as they are drawn; the menu's titles are buttons.
template <typename Each>
void PanelPieces(Panel panel, Each each) {
  if (panel == Panel::Reversi) {
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 8; ++column) each(Square(column, row, EmptySquare));
    }
  } else if (panel == Panel::Pairs) {
    for (int row = 0; row < sizes::TableRows; ++row) {
      for (int column = 0; column < sizes::TableColumns; ++column) each(Card(column, row, NoCard));
    }
  } else if (panel == Panel::SlotMachine) {
    // The pay table, a line of text a row, from the top row down as it is read.
    for (int order = PayTableRows; order >= 1; --order) {
      each(PieceState{std::string(PayLines[order - 1].wins), std::string(PayLines[order - 1].pays), PayRowBox(order)});
    }
  }
}

// The piece under a window point (the middle of the keyboard's cursor), if the panel has one
// there: on the menu, the title's button.
inline std::string PieceAt(Panel panel, int x, int y) {
  if (panel == Panel::Menu) {
    for (int i = 0; i < 3; ++i) {
      if (MenuTitles[i]->Contains(x, y)) return std::string(MenuTitleNames[i]);
    }
  } else if (panel == Panel::Reversi) {
    for (int column = 1; column <= 8; ++column) {
      for (int row = 1; row <= 8; ++row) {
        if (BoardSquare(column, row).Contains(x, y)) return SquareName(column, row);
      }
    }
  } else if (panel == Panel::Pairs && CardTable.Contains(x, y)) {
    return CardName((x - CardTable.x) / CardWidth, (y - CardTable.y) / CardHeight);
  }
  return {};
}

}  // namespace art
