// Reversi's rules: the bordered board, the capture test, the discs a move turns, the robot's
// preference lists and its choice, the verdict.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace reversi {

// Cell values, and the players by the same numbers: the user plays red, the robot blue.
inline constexpr int Empty = 0;
inline constexpr int Red = 1;
inline constexpr int Blue = 2;

inline constexpr int BoardSquares = 64;
// Sixty moves fill the squares left empty by the initial position.
inline constexpr int MovesToFill = 60;

struct Square {
  int column = 0;
  int row = 0;
  friend bool operator==(const Square&, const Square&) = default;
};

// The 8 x 8 board inside a border of cells that stay empty, so that a scan leaving the board
// stops there without a bounds test. Indexed [column][row]; columns 1 to 8 run left to right and
// rows 1 to 8 top to bottom.
struct ReversiBoard {
  std::array<std::array<std::uint8_t, 10>, 10> cells{};

  int At(int column, int row) const { return cells[column][row]; }
  void Set(int column, int row, int player) { cells[column][row] = static_cast<std::uint8_t>(player); }
  int At(Square s) const { return At(s.column, s.row); }

  // Empties the playing squares and sets the four discs of the initial position.
  void Reset();
};

// True when a disc of the player on the playing square would capture at least one disc: never on
// a square that holds a disc. One scan, DiscsTurned's, answers both.
bool CanPlace(const ReversiBoard& board, int column, int row, int player);

// The discs a move turns, none on a square that holds a disc, in the order they turn: line by line up-left, left, down-left, up,
// down, up-right, right, down-right, and along each line from the new disc outwards.
struct TurnedDiscs {
  // No move on an 8 x 8 board can turn more than 19 discs.
  std::array<Square, 19> squares{};
  int count = 0;

  const Square* begin() const { return squares.data(); }
  const Square* end() const { return squares.data() + count; }
  bool empty() const { return count == 0; }
};
TurnedDiscs DiscsTurned(const ReversiBoard& board, int column, int row, int player);

// Sets the disc and turns what it captures; returns the turned discs. CanPlace has allowed it.
TurnedDiscs PlayMove(ReversiBoard& board, int column, int row, int player);

// The first empty square, rows from the top and each row from the left, where the player can
// place a disc; none when the player has no move.
std::optional<Square> FirstLegalSquare(const ReversiBoard& board, int player);

struct DiscCounts {
  int red = 0;
  int blue = 0;
};
// The discs on the first `squares` squares, taken column by column from the left and each column
// from the top, as the end's count sweeps them: the whole board unless told otherwise.
DiscCounts CountDiscs(const ReversiBoard& board, int squares = BoardSquares);

// The robot's preference list: 64 entries, numbered 1 to 64, in four mirror images (copies 0 to
// 3: as stored, left to right, top to bottom, half a turn). Entry 0 is unused.
inline constexpr int MirrorCount = 4;
struct SquareOrder {
  std::array<std::array<std::uint8_t, MirrorCount>, BoardSquares + 1> column{};
  std::array<std::array<std::uint8_t, MirrorCount>, BoardSquares + 1> row{};

  Square Entry(int entry, int copy) const { return {column[entry][copy], row[entry][copy]}; }
};
// The robot's list, built when the program is compiled.
extern const SquareOrder RobotSquareOrder;

// The entries the robot tries: the four centre squares are occupied from the start.
inline constexpr int FirstTriedEntry = 5;

// The robot's move: the first empty square of its list (copy `mirror`) where blue captures,
// however few discs it turns; none when it must pass.
std::optional<Square> ChooseRobotMove(const ReversiBoard& board, const SquareOrder& order, int mirror);

enum class Verdict { UserCrushes, UserWins, RobotCrushes, RobotWins, Draw };
// A margin of 30 or more, or a loser left with no disc, is a crushing win.
Verdict JudgeMatch(int redCount, int blueCount);

}  // namespace reversi
