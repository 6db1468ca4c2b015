// Whole reversi matches played by a player that reads the board from what is drawn: to the
// verdict and back to the menu, and a match ended by two passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "art/regions.h"
#include "reversi/messages.h"
#include "tests/reversi/match_player.h"

namespace reversi_test {
namespace {

namespace text = reversi::text;
using reversi::Blue;
using reversi::Red;

struct Message {
  double ms;
  std::string text;
};

std::vector<Message> Messages(const scenario::ReplayRun& run) {
  std::vector<Message> messages;
  for (const scenario::TraceLine& line : run.Matching("text 23 6 ")) {
    const std::size_t quote = line.event.find('"');
    messages.push_back({line.time / 1000.0, line.event.substr(quote + 1, line.event.size() - quote - 2)});
  }
  return messages;
}

std::string FaceLine(const art::Rect& face) {
  return "image sprite " + std::to_string(face.x) + " " + std::to_string(face.y) + " 24 24 184 80";
}

std::string_view VerdictText(reversi::Verdict verdict) {
  switch (verdict) {
    case reversi::Verdict::UserCrushes:
      return text::YouCrushedMe;
    case reversi::Verdict::UserWins:
      return text::YouWin;
    case reversi::Verdict::RobotCrushes:
      return text::ICrushedYou;
    case reversi::Verdict::RobotWins:
      return text::IWin;
    case reversi::Verdict::Draw:
      return text::Draw;
  }
  return "";
}

std::string TwoDigits(int n) { return (n < 10 ? " " : "") + std::to_string(n); }

// Checks what every match shows from its last move on: the count, the verdict, the farewell, the menu.
void ExpectEnding(const scenario::ReplayRun& run, const MatchPlayer& player, int mirror) {
  EXPECT_TRUE(player.menuBack) << "the game menu came back";
  EXPECT_TRUE(player.mismatches.empty()) << player.mismatches.front();
  // The robot played, every time, the first capturing square of its copy.
  const reversi::SquareOrder order = reversi::BuildSquareOrder();
  for (const RobotMove& move : player.robotMoves) {
    const std::optional<reversi::Square> expected = reversi::ChooseRobotMove(move.before, order, mirror);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(*expected, move.square) << "robot at (" << move.square.column << "," << move.square.row << ")";
  }
  const reversi::DiscCounts counts = reversi::CountDiscs(player.played);
  const std::vector<Message> messages = Messages(run);
  int over = -1;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (messages[i].text == text::MatchOver) over = static_cast<int>(i);
  }
  ASSERT_GE(over, 0);
  // "終了です" for 280 + 5 hundredths, then the count: 64 frames, each a score line of four pieces.
  const int glasses = run.Find(FaceLine(art::FaceGlasses));
  ASSERT_GE(glasses, 0);
  EXPECT_NEAR(run.lines[glasses].time / 1000.0 - messages[over].ms, 2850, 10);
  EXPECT_EQ(run.Matching("box ").size(), 64U + 65 + 65) << "the count's frames and the two transitions";
  const std::vector<scenario::TraceLine> reds = run.Matching("text 27 6 2 ");
  const std::vector<scenario::TraceLine> blues = run.Matching("text 35 6 1 ");
  ASSERT_EQ(reds.size(), 64U);
  ASSERT_EQ(blues.size(), 64U);
  EXPECT_EQ(reds.back().event, "text 27 6 2 \"" + TwoDigits(counts.red) + "\"");
  EXPECT_EQ(blues.back().event, "text 35 6 1 \"" + TwoDigits(counts.blue) + "\"");
  EXPECT_EQ(run.Count("text 23 6 2 \" Ｒ:\""), 64);
  EXPECT_EQ(run.Count("text 29 6 1 \"   Ｂ:\""), 64);
  // After the last square's 6 hundredths the score stays 10 + 350 + 5, then the verdict.
  int verdict = -1;
  const std::string_view expected = VerdictText(reversi::JudgeMatch(counts.red, counts.blue));
  for (std::size_t i = over; i < messages.size(); ++i) {
    if (messages[i].text == expected) verdict = static_cast<int>(i);
  }
  ASSERT_GE(verdict, 0) << "the verdict \"" << expected << "\" for " << counts.red << " to " << counts.blue;
  EXPECT_NEAR(messages[verdict].ms - blues.back().time / 1000.0, 60 + 100 + 3550, 15);
  ASSERT_GE(static_cast<int>(messages.size()), verdict + 2);
  const Message& farewell = messages[messages.size() - 2];
  EXPECT_EQ(farewell.text, text::PlayAgain);
  EXPECT_EQ(messages.back().text, std::string(16, ' '));
  const int waving = run.Find(FaceLine(art::FaceWaving));
  ASSERT_GE(waving, 0);
  // The whiteout follows the farewell's 370 + 5 hundredths, then the menu.
  const int whiteout = run.Find("box 176 0 319 127 15");
  ASSERT_GE(whiteout, 0);
  EXPECT_NEAR(run.lines[whiteout].time / 1000.0 - farewell.ms, 3750, 10);
  EXPECT_GE(run.Find("image artwork 0 128 320 128 0 0", whiteout), 0);
}

int MirrorOf(int clock) {
  for (int mirror = 0; mirror < reversi::MirrorCount; ++mirror) {
    if (ClockForMirror(mirror) == clock) return mirror;
  }
  return -1;
}

TEST(Match, AWholeMatchIsPlayedToTheVerdictAndTheMenu) {
  for (const auto& [mirror, begin] :
       {std::pair{0, MatchPlayer::Begin::User}, std::pair{3, MatchPlayer::Begin::Robot}}) {
    SCOPED_TRACE("copy " + std::to_string(mirror));
    const int clock = ClockForMirror(mirror);
    ASSERT_EQ(MirrorOf(clock), mirror);
    MatchPlayer player(clock, begin, Greedy);
    const scenario::ReplayRun run = scenario::Drive(player.AsDriver());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_GE(player.userMoves.size() + player.robotMoves.size(), 50U);
    ExpectEnding(run, player, mirror);
  }
}

// A line of user moves, found by search, after which neither side can move; none if there is no
// short one. The robot's replies follow from its copy of the list.
std::optional<Square> TowardsTwoPasses(const ReversiBoard& board, int mirror) {
  const reversi::SquareOrder order = reversi::BuildSquareOrder();
  std::function<bool(const ReversiBoard&, int, int)> ends = [&](const ReversiBoard& b, int moves, int depth) {
    if (!reversi::FirstLegalSquare(b, Red)) return !reversi::ChooseRobotMove(b, order, mirror);
    if (depth == 0) return false;
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 8; ++column) {
        if (b.At(column, row) != reversi::Empty || !reversi::CanPlace(b, column, row, Red)) continue;
        ReversiBoard next = b;
        reversi::PlayMove(next, column, row, Red);
        const std::optional<Square> reply = reversi::ChooseRobotMove(next, order, mirror);
        if (!reply) {
          if (!reversi::FirstLegalSquare(next, Red)) return true;
        } else {
          reversi::PlayMove(next, reply->column, reply->row, Blue);
        }
        if (moves + 2 < reversi::MovesToFill && ends(next, moves + 2, depth - 1)) return true;
      }
    }
    return false;
  };
  // The shortest line first: a deep search down the first moves would take minutes.
  for (int depth = 0; depth <= 7; ++depth) {
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 8; ++column) {
        if (board.At(column, row) != reversi::Empty || !reversi::CanPlace(board, column, row, Red)) continue;
        ReversiBoard next = board;
        reversi::PlayMove(next, column, row, Red);
        const std::optional<Square> reply = reversi::ChooseRobotMove(next, order, mirror);
        if (!reply && !reversi::FirstLegalSquare(next, Red)) return Square{column, row};
        if (reply) reversi::PlayMove(next, reply->column, reply->row, Blue);
        if (ends(next, 2, depth)) return Square{column, row};
      }
    }
  }
  return reversi::FirstLegalSquare(board, Red);
}

TEST(Match, TwoPassesInARowEndTheMatchBeforeTheBoardIsFull) {
  for (int mirror = 0; mirror < reversi::MirrorCount; ++mirror) {
    SCOPED_TRACE("copy " + std::to_string(mirror));
    MatchPlayer player(ClockForMirror(mirror), MatchPlayer::Begin::User,
                       [mirror](const ReversiBoard& board) { return TowardsTwoPasses(board, mirror); });
    const scenario::ReplayRun run = scenario::Drive(player.AsDriver());
    ASSERT_EQ(run.status, 0) << run.errors;
    const int moves = static_cast<int>(player.userMoves.size() + player.robotMoves.size());
    EXPECT_LT(moves, reversi::MovesToFill);
    EXPECT_FALSE(reversi::FirstLegalSquare(player.played, Red));
    EXPECT_FALSE(reversi::FirstLegalSquare(player.played, Blue));
    // Either the user asks to pass after the robot's pass, and the match ends at once, without
    // "パスですね"; or the robot passes after the user's pass.
    const std::vector<Message> messages = Messages(run);
    std::vector<std::string> tail;
    for (const Message& m : messages) {
      if (m.text == text::MatchOver) break;
      tail.push_back(m.text);
    }
    const std::string blank(16, ' ');
    const std::vector<std::string> userLast = {std::string(text::IPass), blank, std::string(text::YourTurn)};
    const std::vector<std::string> robotLast = {std::string(text::YouPass), blank, std::string(text::Thinking), blank,
                                                std::string(text::IPass),   blank};
    const auto endsWith = [&](const std::vector<std::string>& pattern) {
      return tail.size() >= pattern.size() && std::equal(pattern.rbegin(), pattern.rend(), tail.rbegin());
    };
    EXPECT_TRUE(endsWith(userLast) || endsWith(robotLast)) << "\"" << tail.back() << "\" before the end";
    EXPECT_EQ(player.passRequests, 1) << "the user asked to pass once, with no move left";
    ExpectEnding(run, player, mirror);
  }
}

}  // namespace
}  // namespace reversi_test
