// A player for driven reversi runs: it follows the board and the message line in the trace, and
// answers the prompt with a click chosen by its strategy.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reversi/reversi_rules.h"
#include "tests/scenario/harness.h"

namespace reversi_test {

using reversi::ReversiBoard;
using reversi::Square;

// A square for the user to play on, or none to ask for a pass (a click beside the board).
using Strategy = std::function<std::optional<Square>(const ReversiBoard&)>;

// The square of the most discs turned, the first of them by rows.
std::optional<Square> Greedy(const ReversiBoard& board);

// Squares written column then row, one pair of digits each, apart by spaces: "53 36 35".
std::vector<Square> Squares(std::string_view written);
std::string Written(const std::vector<Square>& squares);

// A player who plays the given squares in turn, then asks to pass at every prompt.
Strategy Line(std::string_view squares);

// Short lines of user moves, one against each copy of the robot's list, that leave the robot
// without a disc: the match ends by two passes, the robot's and then the user's.
inline constexpr std::string_view TwoPassesLines[reversi::MirrorCount] = {
    "53 36 35 75 32 47",
    "64 62 66 46 27",
    "53 33 73 35 27",
    "53 36 63 23 66 24",
};

// The clock second at launch whose match the robot plays with the given copy of its list.
int ClockForMirror(int mirror);

// Window pixels of a square's middle.
scenario::Point SquareCentre(const Square& s);

struct RobotMove {
  ReversiBoard before;
  Square square;
};

class MatchPlayer {
 public:
  enum class Begin { User, Robot };

  MatchPlayer(int clockSeconds, Begin begin, Strategy strategy)
      : clockSeconds_(clockSeconds), begin_(begin), strategy_(std::move(strategy)) {}

  // The driver: more script lines for the run so far; "" once the game menu is back.
  std::string Next(const scenario::ReplayRun& run);
  scenario::Driver AsDriver() {
    return [this](const scenario::ReplayRun& run) { return Next(run); };
  }

  // What it saw and did.
  ReversiBoard drawn;   // the discs as drawn on the board
  ReversiBoard played;  // the same moves played by the rules
  std::vector<RobotMove> robotMoves;
  std::vector<Square> userMoves;
  int passRequests = 0;
  std::vector<std::string> mismatches;  // prompts at which the drawn board was not the played one
  bool menuBack = false;
  // When set, snapshots of the ending are written to files with this prefix: half-way through
  // the count, and each face of the verdict.
  std::string snapshotPrefix;
  std::vector<std::string> snapshots;

 private:
  void Follow(const scenario::TraceLine& line);

  int clockSeconds_;
  Begin begin_;
  Strategy strategy_;
  std::size_t read_ = 0;  // trace lines looked at
  std::int64_t now_ = 0;  // ms: the time of the last line given
  bool started_ = false;  // the reversi panel is drawn
  bool chosen_ = false;
  bool promptPending_ = false;  // a prompt not answered yet
  bool counting_ = false;
  std::vector<std::pair<std::int64_t, std::string>> pendingShots_;  // ms, file
  std::string lastChoice_;
  std::int64_t lastChoiceTime_ = 0;  // microseconds
};

}  // namespace reversi_test
