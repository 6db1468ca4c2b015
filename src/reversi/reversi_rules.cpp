// Reversi's rules: capture scans over the bordered board, the robot's lists and its choice.
#include "reversi/reversi_rules.h"

namespace reversi {

namespace {

// Copy 0 of the robot's list, entries 1 to 64: the centre, the corners, the edge squares two
// steps from a corner, the ring round the centre, the next ring in, the middles of the edges,
// and last the squares next to a corner.
constexpr std::uint8_t StoredPairs[BoardSquares][2] = {
    {4, 4}, {4, 5}, {5, 4}, {5, 5}, {1, 1}, {1, 8}, {8, 1}, {8, 8},  //
    {1, 3}, {1, 6}, {3, 1}, {3, 8}, {6, 1}, {6, 8}, {8, 3}, {8, 6},  //
    {3, 3}, {3, 4}, {3, 5}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {6, 5},  //
    {6, 4}, {6, 3}, {5, 3}, {4, 3}, {2, 3}, {2, 4}, {2, 5}, {2, 6},  //
    {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 6}, {7, 5}, {7, 4}, {7, 3},  //
    {6, 2}, {5, 2}, {4, 2}, {3, 2}, {1, 4}, {1, 5}, {4, 8}, {5, 8},  //
    {8, 5}, {8, 4}, {5, 1}, {4, 1}, {2, 2}, {2, 7}, {7, 2}, {7, 7},  //
    {1, 2}, {1, 7}, {2, 8}, {7, 8}, {8, 7}, {8, 2}, {7, 1}, {2, 1},  //
};

// How many opponent discs the ray from (column, row) in direction (dx, dy), never (0, 0),
// captures: 0 when it meets an empty cell, the border or, at once, a disc of the player's own.
int RayCapture(const ReversiBoard& board, int column, int row, int dx, int dy, int player) {
  for (int k = 1;; ++k) {
    const int v = board.At(column + k * dx, row + k * dy);
    if (v == Empty) return 0;
    if (v == player) return k - 1;
  }
}

}  // namespace

void ReversiBoard::Reset() {
  for (int column = 1; column <= 8; ++column) {
    for (int row = 1; row <= 8; ++row) {
      Set(column, row, Empty);
    }
  }
  Set(4, 4, Red);
  Set(5, 5, Red);
  Set(4, 5, Blue);
  Set(5, 4, Blue);
}

bool CanPlace(const ReversiBoard& board, int column, int row, int player) {
  return !DiscsTurned(board, column, row, player).empty();
}

TurnedDiscs DiscsTurned(const ReversiBoard& board, int column, int row, int player) {
  TurnedDiscs turned;
  // A disc already there is never placed on: no scan starts from it.
  if (board.At(column, row) != Empty) return turned;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;  // the square itself is no direction
      const int captured = RayCapture(board, column, row, dx, dy, player);
      for (int j = 1; j <= captured; ++j) {
        turned.squares[turned.count++] = {column + j * dx, row + j * dy};
      }
    }
  }
  return turned;
}

TurnedDiscs PlayMove(ReversiBoard& board, int column, int row, int player) {
  const TurnedDiscs turned = DiscsTurned(board, column, row, player);
  board.Set(column, row, player);
  for (const Square& s : turned) {
    board.Set(s.column, s.row, player);
  }
  return turned;
}

std::optional<Square> FirstLegalSquare(const ReversiBoard& board, int player) {
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      if (board.At(column, row) == Empty && CanPlace(board, column, row, player)) return Square{column, row};
    }
  }
  return std::nullopt;
}

DiscCounts CountDiscs(const ReversiBoard& board, int squares) {
  DiscCounts counts;
  for (int n = 0; n < squares; ++n) {
    const int disc = board.At(n / 8 + 1, n % 8 + 1);
    counts.red += disc == Red;
    counts.blue += disc == Blue;
  }
  return counts;
}

namespace {

constexpr SquareOrder MirroredOrder() {
  SquareOrder order;
  for (int entry = 1; entry <= BoardSquares; ++entry) {
    const std::uint8_t c = StoredPairs[entry - 1][0];
    const std::uint8_t r = StoredPairs[entry - 1][1];
    const auto mirrored = [](std::uint8_t v) { return static_cast<std::uint8_t>(9 - v); };
    order.column[entry] = {c, mirrored(c), c, mirrored(c)};
    order.row[entry] = {r, r, mirrored(r), mirrored(r)};
  }
  return order;
}

}  // namespace

constexpr SquareOrder RobotSquareOrder = MirroredOrder();

std::optional<Square> ChooseRobotMove(const ReversiBoard& board, const SquareOrder& order, int mirror) {
  for (int entry = FirstTriedEntry; entry <= BoardSquares; ++entry) {
    const Square s = order.Entry(entry, mirror);
    if (board.At(s) == Empty && CanPlace(board, s.column, s.row, Blue)) return s;
  }
  return std::nullopt;
}

Verdict JudgeMatch(int redCount, int blueCount) {
  if (redCount - blueCount > 29 || blueCount == 0) return Verdict::UserCrushes;
  if (redCount > blueCount) return Verdict::UserWins;
  if (blueCount - redCount > 29 || redCount == 0) return Verdict::RobotCrushes;
  if (blueCount > redCount) return Verdict::RobotWins;
  return Verdict::Draw;
}

}  // namespace reversi
