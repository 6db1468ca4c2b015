// Reversi on the menu: its title, its panel, its screen and its keys, and what a screen reader
// reads on its board.
#include "reversi/descriptor.h"

#include "reversi/keys.h"
#include "reversi/reversi.h"

namespace reversi {

namespace {

constexpr const screen::KeyTable* Keys[] = {&keys::Reversi};

constexpr std::string_view EmptySquare = "empty", RedDisc = "red", BlueDisc = "blue";

// The squares by their coordinates, as the keys give them: column a to h, row 1 to 8.
art::PieceState Square(int column, int row, std::string_view shows) {
  return {std::string(1, static_cast<char>('a' + column - 1)) + std::to_string(row), std::string(shows),
          art::BoardSquare(column, row), row - 1, column - 1};
}

constexpr art::Table Board{"board", 8, 8, [](int row) { return std::to_string(row + 1); },
                           [](int column) { return std::string(1, static_cast<char>('a' + column)); }};

// The board as it is first shown, before the discs are laid.
std::vector<art::PieceState> EmptyBoard() {
  std::vector<art::PieceState> squares;
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) squares.push_back(Square(column, row, EmptySquare));
  }
  return squares;
}

// A whole disc of either player laid on a square; the frames of a disc turning are decoration.
std::optional<art::PieceState> Drawn(art::BitmapId bitmap, const art::Rect& source, int x, int y) {
  if (bitmap != art::BitmapId::Sprite || source.w != art::SquareSize || source.h != art::SquareSize) return std::nullopt;
  for (int player = 1; player <= 2; ++player) {
    const art::Rect disc = art::DiscSprite(player, 0);
    if (source.x != disc.x || source.y != disc.y) continue;
    for (int column = 1; column <= 8; ++column) {
      for (int row = 1; row <= 8; ++row) {
        const art::Rect square = art::BoardSquare(column, row);
        if (square.x == x && square.y == y) return Square(column, row, player == 1 ? RedDisc : BlueDisc);
      }
    }
  }
  return std::nullopt;
}

// The score: the discs of each colour on the board.
std::vector<art::StatePart> Score(const std::map<std::string, art::PieceState>& squares, int) {
  int red = 0, blue = 0;
  for (const auto& [name, square] : squares) {
    red += square.shows == RedDisc;
    blue += square.shows == BlueDisc;
  }
  return {{.word = RedDisc, .value = std::to_string(red)}, {.word = BlueDisc, .value = std::to_string(blue)}};
}

constexpr art::Translation Words[] = {
    {"empty", "空き"}, {"red", "赤"},       {"blue", "青"},      {"board", "盤"},
    {"reversi", "リバーシ"}, {"who begins", "先攻を選ぶ"}, {"pass", "パス"},
};

}  // namespace

const shell::Game Descriptor{
    .name = "reversi",
    .title = art::ReversiTitle,
    .label = "R vs B",
    .play = PlayReversi,
    .keys = Keys,
    .offeredButtons = keys::ReversiButtons,
    .keysHelp = "in reversi a to h then 1 to 8 play there and p passes",
    .panel = {.picture = art::ReversiPanel,
              .table = &Board,
              .firstPieces = EmptyBoard,
              .drawn = Drawn,
              // A disc laid or turned.
              .noticed = [](std::string_view, std::string_view shows) { return shows == RedDisc || shows == BlueDisc; },
              .state = Score,
              .words = Words},
};

}  // namespace reversi
