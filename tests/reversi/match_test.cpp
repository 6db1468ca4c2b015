// Whole reversi matches played by a player that reads the board from what is drawn: to the
// verdict and back to the menu, and a match ended by two passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "art/regions.h"
#include "reversi/messages.h"
#include "tests/reversi/match_player.h"
#include "tests/scenario/language_check.h"

namespace reversi_test {
namespace {

namespace text = reversi::text;
using reversi::Blue;
using reversi::Red;

// Plays whole reversi matches from script to menu and checks the trace against outcomes worked out
// beforehand. A MatchPlayer drives each run with a strategy; afterwards Messages pulls the message
// line out of the trace and ExpectEnding checks the robot's moves, the count, the verdict, its
// faces and the timing to the menu. The clock second chosen by ClockForMirror fixes which copy of
// the robot's list is used, so a match can be repeated move for move. The last test takes the
// scripts of the same matches and compares the languages with them.
struct Message {
  double ms;
  std::string text;
};

std::vector<Message> Messages(const scenario::ReplayRun& run) {
  std::vector<Message> messages;
  // The red score label is written at the same place, so the count's label lines are in the result
  // too. Callers therefore look for messages by their text.
  for (const scenario::TraceLine& line : run.Matching("text 23 6 ")) {
    const std::size_t quote = line.event.find('"');
    // The length leaves out both quotes: in text 23 6 7 "ab" the first quote is at 12 and the size
    // is 16, so 16 - 12 - 2 = 2 bytes are taken.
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
      return text::YouCrushedMe.ja;
    case reversi::Verdict::UserWins:
      return text::YouWin.ja;
    case reversi::Verdict::RobotCrushes:
      return text::ICrushedYou.ja;
    case reversi::Verdict::RobotWins:
      return text::IWin.ja;
    case reversi::Verdict::Draw:
      return text::Draw.ja;
  }
  // Reached only for a value outside the enum.
  return "";
}

// Pads to the two cells of the score: 5 becomes " 5", 15 stays as it is.
std::string TwoDigits(int n) { return (n < 10 ? " " : "") + std::to_string(n); }

// What a match comes to, worked out by hand from the rules for the moves its player makes: the
// robot's replies in turn, the count and the verdict.
struct Outcome {
  // Compared as text with what Written gives, so the squares must be in order of play with single
  // spaces between them.
  std::string_view robot;  // squares, column then row
  int red, blue;
  reversi::Verdict verdict;
};

// Checks what every match shows from its last move on: the count, the verdict, the farewell, the menu.
void ExpectEnding(const scenario::ReplayRun& run, const MatchPlayer& player, const Outcome& outcome) {
  EXPECT_TRUE(player.menuBack) << "the game menu came back";
  // The streamed part is evaluated only when the check fails, and then the list has a first
  // element.
  EXPECT_TRUE(player.mismatches.empty()) << player.mismatches.front();
  // The robot replied, every time, with the first capturing square of its copy.
  std::vector<Square> robot;
  for (const RobotMove& move : player.robotMoves) robot.push_back(move.square);
  EXPECT_EQ(Written(robot), outcome.robot);
  const reversi::DiscCounts drawn = reversi::CountDiscs(player.drawn);
  EXPECT_EQ(drawn.red, outcome.red) << "red discs on the board";
  EXPECT_EQ(drawn.blue, outcome.blue) << "blue discs on the board";
  const std::vector<Message> messages = Messages(run);
  int over = -1;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // No break, so the last such message is the one kept.
    if (messages[i].text == text::MatchOver.ja) over = static_cast<int>(i);
  }
  // A failed ASSERT leaves this function only; the calling test goes on.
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
  // The count must finish on the full totals: 28 red discs are written as "28", none as " 0".
  EXPECT_EQ(reds.back().event, "text 27 6 2 \"" + TwoDigits(outcome.red) + "\"");
  EXPECT_EQ(blues.back().event, "text 35 6 1 \"" + TwoDigits(outcome.blue) + "\"");
  EXPECT_EQ(run.Count("text 23 6 2 \" Ｒ:\""), 64);
  EXPECT_EQ(run.Count("text 29 6 1 \"   Ｂ:\""), 64);
  // After the last square's 6 hundredths the score stays 10 + 350 + 5, then the verdict.
  int verdict = -1;
  const std::string_view expected = VerdictText(outcome.verdict);
  // Starting at the end-of-match message keeps anything written earlier from being taken for the
  // verdict.
  for (std::size_t i = over; i < messages.size(); ++i) {
    if (messages[i].text == expected) verdict = static_cast<int>(i);
  }
  ASSERT_GE(verdict, 0) << "the verdict \"" << expected << "\" for " << outcome.red << " to " << outcome.blue;
  // Its faces, and after a crushing win the second text, each held 350 + 5 hundredths.
  std::vector<std::string> faces;
  for (const scenario::TraceLine& line : run.Matching("image sprite ")) {
    // The millisecond of slack lets in a face drawn just before its text, while the faces shown
    // during the count stay out.
    if (line.event.ends_with(" 24 24 184 80") && line.time / 1000.0 >= messages[verdict].ms - 1)
      faces.push_back(line.event);
  }
  std::vector<std::string> wanted;
  const reversi::Verdict judged = outcome.verdict;
  // A crushing result shows two faces, any other result one; the waving face of the farewell
  // follows in every case.
  switch (judged) {
    case reversi::Verdict::UserCrushes:
      wanted = {FaceLine(art::FaceFromBehind), FaceLine(art::FaceCollapsed)};
      break;
    case reversi::Verdict::UserWins:
      wanted = {FaceLine(art::FaceFromBehind)};
      break;
    case reversi::Verdict::RobotCrushes:
      wanted = {FaceLine(art::FaceCheering), FaceLine(art::FaceSunglasses)};
      break;
    case reversi::Verdict::RobotWins:
      wanted = {FaceLine(art::FaceCheering)};
      break;
    case reversi::Verdict::Draw:
      wanted = {FaceLine(art::FaceIdleB)};
      break;
  }
  wanted.push_back(FaceLine(art::FaceWaving));
  // The whole lists are compared, so an extra face or a wrong order fails as well.
  EXPECT_EQ(faces, wanted);
  const bool crushing = judged == reversi::Verdict::UserCrushes || judged == reversi::Verdict::RobotCrushes;
  if (crushing) {
    EXPECT_EQ(messages[verdict + 1].text, std::string(16, ' '));
    EXPECT_EQ(messages[verdict + 2].text, judged == reversi::Verdict::UserCrushes ? text::IGiveUp.ja : text::TryHarder.ja);
    // The first text and its blank take 350 + 5 hundredths, which is 3550 ms.
    EXPECT_NEAR(messages[verdict + 2].ms - messages[verdict].ms, 3550, 10);
  }
  // The verdict is an index, so the size is that index plus the messages from it on. A crushing
  // win adds a second text and its blank, which makes 6 instead of 4.
  EXPECT_EQ(static_cast<int>(messages.size()), verdict + (crushing ? 6 : 4))
      << "the verdict, its blank, the farewell, its blank";
  // From the last blue number: 6 hundredths for the last square, 10 of pause, then 350 + 5,
  // together 3710 ms.
  EXPECT_NEAR(messages[verdict].ms - blues.back().time / 1000.0, 60 + 100 + 3550, 15);
  ASSERT_GE(static_cast<int>(messages.size()), verdict + 2);
  // The last message is the blank that wipes the farewell, so the farewell is the one before it.
  const Message& farewell = messages[messages.size() - 2];
  EXPECT_EQ(farewell.text, text::PlayAgain.ja);
  EXPECT_EQ(messages.back().text, std::string(16, ' '));
  const int waving = run.Find(FaceLine(art::FaceWaving));
  ASSERT_GE(waving, 0);
  // The whiteout follows the farewell's 370 + 5 hundredths, then the menu.
  const int whiteout = run.Find("box 176 0 319 127 15");
  ASSERT_GE(whiteout, 0);
  EXPECT_NEAR(run.lines[whiteout].time / 1000.0 - farewell.ms, 3750, 10);
  // The search starts at the whiteout so that an earlier drawing of the menu picture does not
  // count.
  EXPECT_GE(run.Find("image artwork 0 128 320 128 0 0", whiteout), 0);
}

// Inverts ClockForMirror by trying each copy. It knows just the one second that function returns
// for a copy; another second gives -1 even if it leads to the same copy.
int MirrorOf(int clock) {
  for (int mirror = 0; mirror < reversi::MirrorCount; ++mirror) {
    if (ClockForMirror(mirror) == clock) return mirror;
  }
  return -1;
}

// A player who picks any of its legal squares, by a seeded draw.
Strategy RandomPlayer(unsigned seed) {
  // The generator lives in the closure, so a player made anew from the same seed repeats the same
  // draws. The standard fixes the numbers mt19937 gives, which the listed outcomes depend on.
  return [random = std::mt19937(seed)](const ReversiBoard& board) mutable -> std::optional<Square> {
    std::vector<Square> legal;
    // The order of the squares is part of the result: the same draw on a list collected by columns
    // would pick another square.
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 8; ++column) {
        if (board.At(column, row) == reversi::Empty && reversi::CanPlace(board, column, row, Red)) {
          legal.push_back({column, row});
        }
      }
    }
    // No legal square means asking for a pass; it also keeps the remainder below from dividing by
    // zero.
    if (legal.empty()) return std::nullopt;
    // A plain remainder rather than a library distribution, whose results may differ between
    // implementations. With 5 legal squares a draw of 12 picks index 2.
    return legal[random() % legal.size()];
  };
}

struct MatchCase {
  std::string name;
  int mirror;
  MatchPlayer::Begin begin;
  // A factory and not a strategy, because the cases are played in two tests and a random player
  // must start from its seed each time.
  std::function<Strategy()> strategy;
  Outcome outcome;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

using enum reversi::Verdict;

// Each outcome belongs to its copy, beginner and strategy together. Changing a seed, the way
// RandomPlayer draws or the way Greedy breaks ties changes the moves, and the squares and counts
// must be worked out again. The two counts add up to 64 in every row, since these matches fill the
// board.
const MatchCase MatchCases[] = {
    {"GreedyUserBegins", 0, MatchPlayer::Begin::User, [] { return Strategy(Greedy); },
     {"65 33 46 64 86 43 11 31 66 13 88 24 37 16 38 18 56 68 67 74 83 76 62 52 15 48 84 72 81 78", 28, 36,
      RobotWins}},
    {"GreedyRobotBegins", 3, MatchPlayer::Begin::Robot, [] { return Strategy(Greedy); },
     {"65 63 83 43 61 34 35 53 31 86 66 33 56 36 47 68 16 13 73 38 62 32 11 51 18 88 14 48 71 28 78", 20, 44,
      RobotWins}},
    {"UserCrushes", 0, MatchPlayer::Begin::User, [] { return RandomPlayer(37); },
     {"34 36 56 16 38 63 66 81 68 33 86 35 13 53 31 11 18 88 83 25 61 37 57 73 62 42 15 32 58", 49, 15,
      UserCrushes}},
    {"UserWins", 0, MatchPlayer::Begin::User, [] { return RandomPlayer(6); },
     {"34 36 24 46 66 16 65 88 86 68 64 53 23 25 11 31 61 37 73 62 48 85 47 14 18 38 41 72 82 71", 36, 28,
      UserWins}},
    {"RobotCrushes", 0, MatchPlayer::Begin::User, [] { return RandomPlayer(1); },
     {"65 33 66 86 88 68 36 35 11 13 63 53 23 16 57 18 61 43 31 37 83 38 81 74 52 14 48 84 41 72", 15, 49,
      RobotCrushes}},
    {"RobotWins", 0, MatchPlayer::Begin::User, [] { return RandomPlayer(2); },
     {"65 63 34 36 43 66 23 83 88 38 81 13 61 16 46 18 47 68 67 76 62 11 31 75 32 15 48 84 27 78", 25, 39,
      RobotWins}},
    {"Draw", 0, MatchPlayer::Begin::User, [] { return RandomPlayer(71); },
     {"34 36 56 13 33 53 25 16 31 38 68 66 64 61 26 67 88 18 83 81 75 76 62 15 11 48 85 41 27", 32, 32, Draw}},
};

// What the lines that end by two passes come to, copy by copy.
const Outcome TwoPassesOutcomes[reversi::MirrorCount] = {
    {"65 33 43 34 46", 15, 0, UserCrushes},
    {"63 65 56 36", 13, 0, UserCrushes},
    {"43 63 34 36", 13, 0, UserCrushes},
    {"65 43 33 64 34", 15, 0, UserCrushes},
};

class WholeMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(WholeMatch, IsPlayedToTheVerdictAndTheMenu) {
  const MatchCase& c = GetParam();
  const int clock = ClockForMirror(c.mirror);
  ASSERT_EQ(MirrorOf(clock), c.mirror);
  MatchPlayer player(clock, c.begin, c.strategy());
  // Must be set before the run, as the player puts the snapshot lines into the script while it
  // follows the match.
  player.snapshotPrefix = scenario::OutputPath("reversi-" + c.name);
  // The driver holds a pointer to this player, so the player must outlive the run; its records are
  // read afterwards.
  const scenario::ReplayRun run = scenario::Drive(player.AsDriver());
  ASSERT_EQ(run.status, 0) << run.errors;
  // Guards against a match that stopped early and still reached the menu.
  EXPECT_GE(player.userMoves.size() + player.robotMoves.size(), 50U);
  ExpectEnding(run, player, c.outcome);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Match, WholeMatch, testing::ValuesIn(MatchCases),
                         [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

TEST(Match, TwoPassesInARowEndTheMatchBeforeTheBoardIsFull) {
  for (int mirror = 0; mirror < reversi::MirrorCount; ++mirror) {
    SCOPED_TRACE("copy " + std::to_string(mirror));
    MatchPlayer player(ClockForMirror(mirror), MatchPlayer::Begin::User, Line(TwoPassesLines[mirror]));
    const scenario::ReplayRun run = scenario::Drive(player.AsDriver());
    ASSERT_EQ(run.status, 0) << run.errors;
    const int moves = static_cast<int>(player.userMoves.size() + player.robotMoves.size());
    // Shows that the match ended through the passes and not through a full board.
    EXPECT_LT(moves, reversi::MovesToFill);
    // Checked on the board the player kept by the rules, for both colours: neither side has a move
    // left.
    EXPECT_FALSE(reversi::FirstLegalSquare(player.played, Red));
    EXPECT_FALSE(reversi::FirstLegalSquare(player.played, Blue));
    // Either the user asks to pass after the robot's pass, and the match ends at once, without
    // "パスですね"; or the robot passes after the user's pass.
    const std::vector<Message> messages = Messages(run);
    std::vector<std::string> tail;
    for (const Message& m : messages) {
      // Stops at the end of the match, so the tail holds only what led up to it.
      if (m.text == text::MatchOver.ja) break;
      tail.push_back(m.text);
    }
    const std::string blank(16, ' ');
    // The robot passes and the prompt returns; the user's pass then ends the match with no further
    // message.
    const std::vector<std::string> userLast = {std::string(text::IPass.ja), blank, std::string(text::YourTurn.ja)};
    // The user's pass is acknowledged, the robot thinks, then passes in its turn.
    const std::vector<std::string> robotLast = {std::string(text::YouPass.ja),  blank, std::string(text::Thinking.ja),
                                                blank, std::string(text::IPass.ja), blank};
    const auto endsWith = [&](const std::vector<std::string>& pattern) {
      // Compares from the back. The size is tested first, so a short tail is not read past its
      // beginning.
      return tail.size() >= pattern.size() && std::equal(pattern.rbegin(), pattern.rend(), tail.rbegin());
    };
    EXPECT_TRUE(endsWith(userLast) || endsWith(robotLast)) << "\"" << tail.back() << "\" before the end";
    EXPECT_EQ(player.passRequests, 1) << "the user asked to pass once, with no move left";
    // Every square of the line was really played. For copy 0 that is 6 user moves and 5 robot
    // moves on top of the 4 starting discs, the 15 red discs of its outcome.
    EXPECT_EQ(Written(player.userMoves), TwoPassesLines[mirror]);
    ExpectEnding(run, player, TwoPassesOutcomes[mirror]);
  }
}

// The same matches in English: every message in its cells at its time, and every one of them
// shown by one match or another. The pictures are reversi-english-CASE-en-N.png.
TEST(InEnglish, EveryMatchShowsItsMessagesInTheirCellsAtTheirTimes) {
  // Gathered over all the runs, because no single match shows every message; it is checked once at
  // the end.
  std::set<std::string> shown;
  const auto compare = [&shown](const std::string& script, const std::string& name) {
    SCOPED_TRACE(name);
    const scenario::LanguageRuns runs = scenario::CompareLanguages(script, "reversi-english-" + name);
    shown.insert(runs.englishTexts.begin(), runs.englishTexts.end());
  };
  for (const MatchCase& c : MatchCases) {
    MatchPlayer player(ClockForMirror(c.mirror), c.begin, c.strategy());
    // The player recognises messages by their Japanese text, so the match is first driven in that
    // language. Its finished script has the times and clicks written out and can be run again
    // without a player.
    compare(scenario::Drive(player.AsDriver()).script, c.name);
  }
  for (int mirror = 0; mirror < reversi::MirrorCount; ++mirror) {
    MatchPlayer player(ClockForMirror(mirror), MatchPlayer::Begin::User, Line(TwoPassesLines[mirror]));
    compare(scenario::Drive(player.AsDriver()).script, "TwoPasses" + std::to_string(mirror));
  }
  // The user begins, asks to pass while a move is there, presses on a disc and on a square that
  // takes nothing, then plays.
  const auto click = [](int ms, const Square& s) {
    // For square (5,3) this gives 12 * 5 + 210 = 270 and 12 * 3 + 1 = 37.
    const scenario::Point p = SquareCentre(s);
    return std::to_string(ms) + " click left " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  };
  // Written by hand, as MatchPlayer plays on to the menu and has no step for trying refused
  // squares. The script closes the window itself in the middle of the match.
  compare("500 click left 148 112\n1000 press left 210 52\n2000 release left\n3000 click left 190 20\n" +
              click(5500, {4, 4}) + click(8000, {1, 1}) + click(10500, {5, 3}) + "16000 close\n",
          "Refusals");
  // The list is kept by hand: a new message is checked for being shown only once it is added here.
  for (const shell::Text& message : {text::YouBegin,  text::IBegin,       text::YourTurn,    text::CannotPlace,
                                     text::YouCanPlace, text::YouPass,    text::Thinking,    text::PlacingHere,
                                     text::IPass,     text::MatchOver,    text::YouCrushedMe, text::IGiveUp,
                                     text::YouWin,    text::ICrushedYou,  text::TryHarder,   text::IWin,
                                     text::Draw,      text::PlayAgain,    text::RedScore,    text::BlueScore}) {
    EXPECT_TRUE(shown.contains(std::string(message.en))) << "\"" << message.en << "\" never shown";
  }
}

}  // namespace
}  // namespace reversi_test
