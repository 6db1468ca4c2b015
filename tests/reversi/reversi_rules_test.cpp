// Reversi's rules: tables of capture, robot and verdict cases, and random matches against the robot.
#include "reversi/reversi_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace reversi {
namespace {

// A board drawn as eight rows of eight: '.' empty, 'R' red, 'B' blue.
ReversiBoard Board(const std::vector<std::string>& rows) {
  // Each string is one row, top row first, while Set takes the column first. With "..RB...." as
  // the first string, the 'R' at index 2 lands on (3,1). Exactly eight rows of at least eight
  // characters are read, and any character other than 'R' or 'B' gives an empty square.
  ReversiBoard board;
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      const char c = rows[row - 1][column - 1];
      board.Set(column, row, c == 'R' ? Red : c == 'B' ? Blue : Empty);
    }
  }
  return board;
}

ReversiBoard Initial() {
  ReversiBoard board;
  board.Reset();
  return board;
}

// The copy keeps the order in which DiscsTurned lists the discs, so a test can check the sequence
// and not just the set.
std::vector<Square> Turned(const ReversiBoard& board, int column, int row, int player) {
  const TurnedDiscs turned = DiscsTurned(board, column, row, player);
  return {turned.begin(), turned.end()};
}

// Comparing these texts compares squares and order in one step, and a failure prints readable
// coordinates: {2,1}, {3,1} becomes "(2,1) (3,1) ". An empty list gives an empty string.
std::string Describe(const std::vector<Square>& squares) {
  std::string text;
  for (const Square& s : squares) text += "(" + std::to_string(s.column) + "," + std::to_string(s.row) + ") ";
  return text;
}

// --- Captures

struct CaptureCase {
  // Becomes part of the GoogleTest test name, so it must be unique in its table and hold only
  // letters, digits or underscores.
  std::string name;
  std::vector<std::string> rows;
  // Must be an empty square of rows; the test asserts this before it tries the move.
  Square move;
  int player;
  std::vector<Square> turned;  // in the order they turn; empty: the move is not allowed
};

// The refused moves cover the ways a ray can fail: it runs off the board, meets an empty square,
// or starts with the mover's own disc. In the first case red at (1,1) passes seven blue discs and
// finds no red one behind them, so nothing turns.
const CaptureCase CaptureCases[] = {
    {"LineToTheEdgeWithoutTheMoversDisc",
     {".BBBBBBB", "........", "........", "........", "........", "........", "........", "........"},
     {1, 1},
     Red,
     {}},
    {"LineEndingInAnEmptySquare",
     {".BB.R...", "........", "........", "........", "........", "........", "........", "........"},
     {1, 1},
     Red,
     {}},
    {"RayStartingWithTheMoversOwnDisc",
     {".RBR....", "R.......", "B.......", "R.......", "........", "........", "........", "........"},
     {1, 1},
     Red,
     {}},
    {"EndsAtTheBorderBelow",
     {"........", "........", "........", "...B....", "...B....", "...B....", "...B....", "...B...."},
     {4, 3},
     Red,
     {}},
    {"OneDiscAlongTheTopEdge",
     {".BR.....", "........", "........", "........", "........", "........", "........", "........"},
     {1, 1},
     Red,
     {{2, 1}}},
    {"AlongTheWholeEdgeToTheFarCorner",
     {".BBBBBBR", "........", "........", "........", "........", "........", "........", "........"},
     {1, 1},
     Red,
     {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
    {"BlueCapturesToo",
     {"........", "........", "........", "...RB...", "...BR...", "........", "........", "........"},
     {6, 5},
     Blue,
     {{5, 5}}},
    // Every line at once: up-left, left, down-left, up, down, up-right, right, down-right, each
    // from the new disc outwards.
    {"EightLinesInTheListedOrder",
     {"R..R..R.", ".B.B.B..", "..BBB...", "RBB.BBBR", "..BBB...", ".B.B.B..", "R..B..R.", "...R...."},
     {4, 4},
     Red,
     {{3, 3},
      {2, 2},
      {3, 4},
      {2, 4},
      {3, 5},
      {2, 6},
      {4, 3},
      {4, 2},
      {4, 5},
      {4, 6},
      {4, 7},
      {5, 3},
      {6, 2},
      {5, 4},
      {6, 4},
      {7, 4},
      {5, 5},
      {6, 6}}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CaptureCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const CaptureCase& c, std::ostream* out) { *out << c.name; }

class Captures : public testing::TestWithParam<CaptureCase> {};

// Holds three functions to one expected list: CanPlace must be true exactly when the list is not
// empty, DiscsTurned must give the list in order, and PlayMove must change the board accordingly.
TEST_P(Captures, TurnExactlyTheCapturedDiscsInOrder) {
  const CaptureCase& c = GetParam();
  ReversiBoard board = Board(c.rows);
  ASSERT_EQ(board.At(c.move), Empty);
  EXPECT_EQ(CanPlace(board, c.move.column, c.move.row, c.player), !c.turned.empty());
  EXPECT_EQ(Describe(Turned(board, c.move.column, c.move.row, c.player)), Describe(c.turned));
  // A refused move ends here, so PlayMove is tried only with moves that capture.
  if (c.turned.empty()) return;
  // PlayMove changes the board in place, so the comparison below needs a copy from before the
  // move.
  const ReversiBoard before = board;
  PlayMove(board, c.move.column, c.move.row, c.player);
  for (int column = 1; column <= 8; ++column) {
    for (int row = 1; row <= 8; ++row) {
      // All 64 squares are compared, not only the listed ones, so a disc turned by mistake
      // elsewhere fails too. The new disc's square counts as a change although it is not in the
      // turned list.
      const bool changes = Square{column, row} == c.move ||
                           std::find(c.turned.begin(), c.turned.end(), Square{column, row}) != c.turned.end();
      EXPECT_EQ(board.At(column, row), changes ? c.player : before.At(column, row)) << column << "," << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, Captures, testing::ValuesIn(CaptureCases),
                         [](const testing::TestParamInfo<CaptureCase>& info) { return info.param.name; });

TEST(Captures, TheInitialPositionGivesEachPlayerItsFourMoves) {
  const ReversiBoard board = Initial();
  std::set<std::pair<int, int>> red, blue;
  for (int column = 1; column <= 8; ++column) {
    for (int row = 1; row <= 8; ++row) {
      if (board.At(column, row) != Empty) continue;
      if (CanPlace(board, column, row, Red)) red.insert({column, row});
      if (CanPlace(board, column, row, Blue)) blue.insert({column, row});
    }
  }
  EXPECT_EQ(red, (std::set<std::pair<int, int>>{{3, 5}, {4, 6}, {5, 3}, {6, 4}}));
  EXPECT_EQ(blue, (std::set<std::pair<int, int>>{{3, 4}, {4, 3}, {5, 6}, {6, 5}}));
  // Red's moves tell the two scan directions apart: row by row, (5,3) in row 3 comes first,
  // whereas a scan column by column would reach (3,5) first.
  EXPECT_EQ(FirstLegalSquare(board, Red), (Square{5, 3})) << "rows from the top, each row from the left";
}

// An occupied square is never a move, whoever's disc is on it, and however many discs a disc there
// would capture: the scan never starts from it (it once read the square itself as a ninth ray,
// which ended only on an empty square and so never on the opponent's disc).
TEST(Captures, NoDiscIsPlacedOnAnOccupiedSquare) {
  const struct {
    const char* name;
    // An empty list stands for the initial position.
    std::vector<std::string> rows;
    Square square;
  } cases[] = {
      {"red's own disc, for blue", {}, {4, 4}},
      {"blue's disc, for red", {}, {4, 5}},
      {"a disc in a line that a disc there would capture",
       {"........", "........", "........", "...RB...", "...BR...", "........", "........", "........"}, {4, 4}},
      {"a corner between captures",
       {"B.......", "RR......", "R.R.....", "B..B....", "........", "........", "........", "........"}, {1, 1}},
  };
  // In the last case blue has two real lines from the corner: down over (1,2) and (1,3) to its
  // disc at (1,4), and diagonally over (2,2) and (3,3) to (4,4). The move must still be refused,
  // because (1,1) already holds a disc.
  for (const auto& c : cases) {
    const ReversiBoard board = c.rows.empty() ? Initial() : Board(c.rows);
    ASSERT_NE(board.At(c.square), Empty) << c.name;
    // Trying both colours covers the mover's own disc and the opponent's disc on the same square.
    for (const int player : {Red, Blue}) {
      EXPECT_FALSE(CanPlace(board, c.square.column, c.square.row, player)) << c.name << ", player " << player;
      EXPECT_TRUE(DiscsTurned(board, c.square.column, c.square.row, player).empty()) << c.name;
    }
  }
}

// --- The robot's list

// The entry number of each square in copy 0, row by row.
constexpr int EntryMap[8][8] = {
    {5, 64, 11, 52, 51, 13, 63, 7},   {57, 53, 44, 43, 42, 41, 55, 62}, {9, 29, 17, 28, 27, 26, 40, 15},
    {45, 30, 18, 1, 3, 25, 39, 50},   {46, 31, 19, 2, 4, 24, 38, 49},   {10, 32, 20, 21, 22, 23, 37, 16},
    {58, 54, 33, 34, 35, 36, 56, 61}, {6, 59, 12, 47, 48, 14, 60, 8},
};

// Odd copies mirror the columns and copies 2 and 3 mirror the rows, so copy 3 does both. Entry 5
// is (1,1) in copy 0 and (8,1) in copy 1; undoing the mirroring gives column 9 - 8 = 1 again,
// where the map holds 5.
TEST(SquareOrder, CopyZeroIsTheStoredListAndTheOthersItsMirrorImages) {
  const SquareOrder order = RobotSquareOrder;
  for (int copy = 0; copy < MirrorCount; ++copy) {
    std::set<std::pair<int, int>> seen;
    for (int entry = 1; entry <= BoardSquares; ++entry) {
      const Square s = order.Entry(entry, copy);
      // This has to stop the test before the lookup below, since a square off the board would
      // index outside EntryMap.
      ASSERT_TRUE(s.column >= 1 && s.column <= 8 && s.row >= 1 && s.row <= 8) << entry << " of copy " << copy;
      seen.insert({s.column, s.row});
      // Undo the mirroring and look the square up on the map of copy 0.
      const int c = copy % 2 == 1 ? 9 - s.column : s.column;
      const int r = copy >= 2 ? 9 - s.row : s.row;
      EXPECT_EQ(EntryMap[r - 1][c - 1], entry) << "copy " << copy << " entry " << entry;
    }
    // There are 64 entries and each was found to be on the board, so 64 different squares mean
    // that none is missing or repeated.
    EXPECT_EQ(seen.size(), 64U) << "copy " << copy << " names every square once";
  }
  // Entries 5 to 8 are the corners. They are written out by hand for each copy, so this check does
  // not depend on the mirroring arithmetic above.
  const std::vector<Square> corners[MirrorCount] = {{{1, 1}, {1, 8}, {8, 1}, {8, 8}},
                                                    {{8, 1}, {8, 8}, {1, 1}, {1, 8}},
                                                    {{1, 8}, {1, 1}, {8, 8}, {8, 1}},
                                                    {{8, 8}, {8, 1}, {1, 8}, {1, 1}}};
  for (int copy = 0; copy < MirrorCount; ++copy) {
    EXPECT_EQ(Describe({order.Entry(5, copy), order.Entry(6, copy), order.Entry(7, copy), order.Entry(8, copy)}),
              Describe(corners[copy]))
        << "copy " << copy;
  }
}

struct RobotCase {
  std::string name;
  std::vector<std::string> rows;
  std::optional<Square> moves[MirrorCount];  // the robot's choice with each copy; none: a pass
};

// The robot plays blue. In the first case its moves (3,4), (4,3), (5,6) and (6,5) are entries 18,
// 28, 22 and 24 of copy 0, so (3,4) is played. In copy 1 the same squares are entries 25, 27, 21
// and 19, so (6,5) comes first.
const RobotCase RobotCases[] = {
    {"FirstMoveFromTheInitialPosition",
     {"........", "........", "........", "...RB...", "...BR...", "........", "........", "........"},
     {Square{3, 4}, Square{6, 5}, Square{3, 4}, Square{6, 5}}},
    // (1,1) captures along the diagonal; (3,4), (4,3) and others capture too, earlier in no copy.
    {"ACapturingCornerBeforeAnythingElse",
     {"........", ".R......", "..B.....", "...RB...", "...BR...", "........", "........", "........"},
     {Square{1, 1}, Square{1, 1}, Square{1, 1}, Square{1, 1}}},
    // Only (2,1), next to a corner, captures: entry 64 of copy 0 is still played.
    {"ASquareNextToACornerWhenNothingElseCaptures",
     {"..RB....", "........", "........", "........", "........", "........", "........", "........"},
     {Square{2, 1}, Square{2, 1}, Square{2, 1}, Square{2, 1}}},
    // (2,1) captures, and so does (3,4), which every copy lists earlier.
    {"ASquareNextToACornerOnlyAfterTheRest",
     {"..RB....", "........", "........", "...RB...", "........", "........", "........", "........"},
     {Square{3, 4}, Square{3, 4}, Square{3, 4}, Square{3, 4}}},
    {"PassWithEmptySquaresLeft",
     {"RRRRRRRR", "RRRRRRRR", "........", "........", "........", "........", "........", "BBBBBBBB"},
     {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
};

void PrintTo(const RobotCase& c, std::ostream* out) { *out << c.name; }

class Robot : public testing::TestWithParam<RobotCase> {};

TEST_P(Robot, PlaysTheFirstCapturingSquareOfItsCopy) {
  const RobotCase& c = GetParam();
  const SquareOrder order = RobotSquareOrder;
  const ReversiBoard board = Board(c.rows);
  for (int copy = 0; copy < MirrorCount; ++copy) {
    const std::optional<Square> move = ChooseRobotMove(board, order, copy);
    EXPECT_EQ(move.has_value(), c.moves[copy].has_value()) << "copy " << copy;
    // A wrong pass has already been reported above; this test keeps an empty optional from being
    // dereferenced.
    if (move && c.moves[copy]) {
      EXPECT_EQ(Describe({*move}), Describe({*c.moves[copy]})) << "copy " << copy;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, Robot, testing::ValuesIn(RobotCases),
                         [](const testing::TestParamInfo<RobotCase>& info) { return info.param.name; });

// --- The count, square by square as the end's sweep shows it

TEST(CountDiscs, CountsTheFirstSquaresColumnByColumnEachFromTheTop) {
  // Column 1 holds a red disc in row 8; column 2 blue in rows 1 and 2; the corner (8, 8) red.
  const ReversiBoard board = Board({
      ".B......",
      ".B......",
      "........",
      "........",
      "........",
      "........",
      "........",
      "R......R",
  });
  // Square number n runs down column 1 first, so 8 is (1,8), 9 is (2,1) and 64 is (8,8). The 7
  // tells the directions apart: counting row by row would already have met the blue disc at (2,1).
  const struct {
    int squares, red, blue;
  } cases[] = {{0, 0, 0}, {7, 0, 0}, {8, 1, 0}, {9, 1, 1}, {10, 1, 2}, {63, 1, 2}, {64, 2, 2}};
  for (const auto& c : cases) {
    const DiscCounts counts = CountDiscs(board, c.squares);
    EXPECT_EQ(counts.red, c.red) << c.squares << " squares";
    EXPECT_EQ(counts.blue, c.blue) << c.squares << " squares";
  }
  // Without a number of squares the whole board is counted.
  EXPECT_EQ(CountDiscs(board).red, 2);
  EXPECT_EQ(CountDiscs(board).blue, 2);
}

// --- The verdict

TEST(Verdict, MarginsZerosAndDraws) {
  struct Case {
    int red, blue;
    Verdict verdict;
  };
  // The first number is the user's red discs, the second the robot's blue ones. Both sides are
  // tried on each side of the limit, 47 to 17 and 46 to 17, and the 20 to 20 draw shows that the
  // board need not be full.
  const Case cases[] = {
      {47, 17, Verdict::UserCrushes},  // a margin of 30
      {46, 17, Verdict::UserWins},     // 29
      {13, 0, Verdict::UserCrushes},   // a wipe-out, whatever the margin
      {64, 0, Verdict::UserCrushes},  {33, 31, Verdict::UserWins},    {17, 47, Verdict::RobotCrushes},
      {17, 46, Verdict::RobotWins},   {0, 13, Verdict::RobotCrushes}, {31, 33, Verdict::RobotWins},
      {32, 32, Verdict::Draw},        {20, 20, Verdict::Draw},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgeMatch(c.red, c.blue), c.verdict) << c.red << " to " << c.blue;
  }
}

// --- Random matches: the robot against a player who picks any legal move

int Opponent(int player) { return player == Red ? Blue : Red; }

// What a move captures, worked out square by square with bounds tests instead of the border.
std::set<std::pair<int, int>> CapturedByHand(const ReversiBoard& board, int column, int row, int player) {
  std::set<std::pair<int, int>> captured;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      // A step of (0,0) would never leave the starting square, so the walk below could not
      // advance.
      if (dx == 0 && dy == 0) continue;
      std::set<std::pair<int, int>> line;
      int c = column + dx, r = row + dy;
      while (c >= 1 && c <= 8 && r >= 1 && r <= 8 && board.At(c, r) == Opponent(player)) {
        line.insert({c, r});
        c += dx;
        r += dy;
      }
      // The walk may have stopped off the board, so the bounds are tested again before At. The
      // line counts only if it stopped on the player's own disc; a walk of no length adds nothing.
      if (c >= 1 && c <= 8 && r >= 1 && r <= 8 && board.At(c, r) == player) captured.insert(line.begin(), line.end());
    }
  }
  return captured;
}

// Covers the ring of squares at index 0 and 9 around the board. A failed ASSERT leaves only this
// helper, not the test that called it.
void ExpectBorderEmpty(const ReversiBoard& board) {
  for (int i = 0; i <= 9; ++i) {
    ASSERT_EQ(board.At(0, i), Empty);
    ASSERT_EQ(board.At(9, i), Empty);
    ASSERT_EQ(board.At(i, 0), Empty);
    ASSERT_EQ(board.At(i, 9), Empty);
  }
}

TEST(RandomMatches, EveryMoveIsLegalAndTurnsExactlyWhatItCaptures) {
  const SquareOrder order = RobotSquareOrder;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The C++ standard fixes the sequence of mt19937, so the seed in a failure message replays the
    // same match. Adding, removing or reordering calls to random() changes every match.
    std::mt19937 random(seed);
    const int mirror = static_cast<int>(random() % MirrorCount);
    int player = random() % 2 == 0 ? Red : Blue;
    ReversiBoard board = Initial();
    int moves = 0;
    // Indexed directly by Red and Blue, so both values must stay below 3.
    bool passed[3] = {false, false, false};
    // The players alternate and each turn rewrites the mover's flag, so both flags are set only
    // after two passes in a row. Passes do not count as moves.
    while (moves < MovesToFill && !(passed[Red] && passed[Blue])) {
      // Every empty square: CanPlace agrees with the hand count and with the list of turned discs.
      std::vector<Square> legal;
      for (int column = 1; column <= 8; ++column) {
        for (int row = 1; row <= 8; ++row) {
          if (board.At(column, row) != Empty) continue;
          const bool can = CanPlace(board, column, row, player);
          ASSERT_EQ(can, !CapturedByHand(board, column, row, player).empty()) << column << "," << row;
          ASSERT_EQ(can, !DiscsTurned(board, column, row, player).empty()) << column << "," << row;
          if (can) legal.push_back({column, row});
        }
      }
      std::optional<Square> move;
      // Blue is the robot and uses its list; red picks at random. The check for an empty list also
      // prevents a division by zero in the modulo.
      if (player == Blue) {
        move = ChooseRobotMove(board, order, mirror);
      } else if (!legal.empty()) {
        move = legal[random() % legal.size()];
      }
      // For blue this is a real check: the robot must find a move whenever the scan above found
      // one, and pass otherwise.
      ASSERT_EQ(move.has_value(), !legal.empty()) << "a player passes exactly when it has no move";
      if (!move) {
        passed[player] = true;
      } else {
        passed[player] = false;
        ASSERT_EQ(board.At(*move), Empty);
        ASSERT_TRUE(CanPlace(board, move->column, move->row, player));
        const auto captured = CapturedByHand(board, move->column, move->row, player);
        const ReversiBoard before = board;
        const TurnedDiscs turned = PlayMove(board, move->column, move->row, player);
        std::set<std::pair<int, int>> turnedSet;
        for (const Square& s : turned) turnedSet.insert({s.column, s.row});
        ASSERT_EQ(turnedSet, captured);
        // The set drops repeats, so the sizes agree only if each turned disc was listed once.
        ASSERT_EQ(turnedSet.size(), static_cast<std::size_t>(turned.count)) << "no disc turns twice";
        for (int column = 1; column <= 8; ++column) {
          for (int row = 1; row <= 8; ++row) {
            const bool changes = Square{column, row} == *move || captured.count({column, row}) > 0;
            ASSERT_EQ(board.At(column, row), changes ? player : before.At(column, row)) << column << "," << row;
          }
        }
        ++moves;
      }
      ExpectBorderEmpty(board);
      const DiscCounts counts = CountDiscs(board);
      int empty = 0;
      for (int column = 1; column <= 8; ++column) {
        for (int row = 1; row <= 8; ++row) empty += board.At(column, row) == Empty;
      }
      ASSERT_LE(counts.red + counts.blue, 64);
      ASSERT_EQ(counts.red + counts.blue, 64 - empty);
      // A move adds one disc and turning only changes colours, so the total is the four starting
      // discs plus the moves. A pass leaves it as it was.
      ASSERT_EQ(counts.red + counts.blue, 4 + moves);
      player = Opponent(player);
    }
    if (moves < MovesToFill) {
      // A pass does not change the board, so the position on which both players passed is still
      // there and neither may have a move on it.
      EXPECT_FALSE(FirstLegalSquare(board, Red)) << "the match ended by two passes";
      EXPECT_FALSE(FirstLegalSquare(board, Blue));
    }
  }
}

}  // namespace
}  // namespace reversi
