// Reversi in the real window, clicked with xdotool, against quib-replay's snapshots of the same
// clicks. The user begins by keeping the press on the title down: the choice finds it held at its
// first look, so the flicker of the two texts cannot change who begins; the held press beside the
// board then asks for a pass. Both comparisons fall inside timed holds (the answer to the pass
// request, the robot's thinking) whose pictures the random seed does not touch.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "window_fixture.h"

#include "driver/scripted_input.h"

namespace window_test {
namespace {

// The left end of the reversi title lies beside the board; (5,3) is a move of the user's.
constexpr Click ReversiTitleBesideTheBoard = Left(210, 52);
constexpr Click SquareFiveThree = Left(270, 37);

// The last message-line text written before the time, from a quib-replay trace.
std::string MessageBefore(const std::string& trace, double ms) {
  std::istringstream lines(trace);
  std::string line, message;
  while (std::getline(lines, line)) {
    const std::size_t space = line.find(' ');
    const std::optional<std::int64_t> time = driver::ParseMilliseconds(std::string_view(line).substr(0, space));
    if (!time || static_cast<double>(*time) / 1000 >= ms) break;
    if (line.compare(space + 1, 10, "text 23 6 ") == 0) message = test_support::QuotedText(line);
  }
  return message;
}

// The language the window is asked for, the texts the two pictures must show in it, and the
// message that gives the user the turn back after the answer.
struct Language {
  std::vector<std::string> environment = {}, arguments = {}, replayOptions = {};
  std::string canPlace, thinking, yourTurn;
};

class ReversiWindowTest : public WindowTest {
 protected:
  void PlayAsTheReplayDoes(const Language& language);
};

void ReversiWindowTest::PlayAsTheReplayDoes(const Language& language) {
  // The same clicks at the pace of the real ones: move, press 100 ms later, release 100 ms after.
  const std::string canPlace = Path("can-place-replay.png"), thinking = Path("thinking-replay.png");
  const std::string trace = RunReplayScript(
      "1000 move 148 112\n1100 press left\n1200 release left\n"
      "1600 move 210 52\n1700 press left\n"
      "4200 snapshot " + canPlace + "\n4300 release left\n"
      "7000 move 270 37\n7100 press left\n7200 release left\n"
      "8500 snapshot " + thinking + "\n9000 close\n",
      directory_, "script", language.replayOptions);
  // The pictures mean something only when they show what they are for.
  ASSERT_EQ(MessageBefore(trace, 4200), language.canPlace);
  ASSERT_EQ(MessageBefore(trace, 8500), language.thinking);

  const std::string played = Path("trace.txt");
  std::vector<std::string> arguments = language.arguments;
  arguments.insert(arguments.end(), {"--trace", played});
  ASSERT_NO_FATAL_FAILURE(Launch(language.environment, arguments));
  ASSERT_NO_FATAL_FAILURE(PerformClick(GameKey));
  ASSERT_NO_FATAL_FAILURE(ExpectClientSize(Wide, "on the menu"));
  ASSERT_NO_FATAL_FAILURE(Hold(ReversiTitleBesideTheBoard));
  ExpectScreenshotEquals(canPlace, "can-place");
  ASSERT_NO_FATAL_FAILURE(Xdotool({"mouseup", "1"}));
  // Until the answer's hold is over and the turn is the user's again, a click would not be looked at.
  ASSERT_NO_FATAL_FAILURE(AwaitTrace(played, {"text 23 6 0 \"" + language.canPlace + "\"",
                                              "text 23 6 0 \"" + language.yourTurn + "\""}));
  ASSERT_NO_FATAL_FAILURE(PerformClick(SquareFiveThree));
  ExpectScreenshotEquals(thinking, "thinking");
}

TEST_F(ReversiWindowTest, ReversiTheUserBeginsAsksToPassAndPlaysAMoveAsTheReplayDoes) {
  PlayAsTheReplayDoes({.canPlace = "    置けるよ    ", .thinking = "   考えてます   ", .yourTurn = " あなたの番です "});
  EXPECT_FALSE(quib_.Poll()) << "quib ended early: " << quib_.Poll()->Describe();
}

// QUIB_LANG=en in the window, --lang=en for the replay: the same pictures, in English.
TEST_F(ReversiWindowTest, ReversiInEnglishByTheEnvironmentAsTheReplayDoesByItsOption) {
  PlayAsTheReplayDoes({.environment = {"QUIB_LANG=en"}, .replayOptions = {"--lang=en"},
                       .canPlace = "You have a move!", .thinking = "  Thinking...   ", .yourTurn = "   Your turn.   "});
  EXPECT_FALSE(quib_.Poll()) << "quib ended early: " << quib_.Poll()->Describe();
}

// --lang=en wins over QUIB_LANG=ja.
TEST_F(ReversiWindowTest, ReversiInEnglishByTheOptionOverTheEnvironment) {
  PlayAsTheReplayDoes({.environment = {"QUIB_LANG=ja"}, .arguments = {"--lang=en"}, .replayOptions = {"--lang", "en"},
                       .canPlace = "You have a move!", .thinking = "  Thinking...   ", .yourTurn = "   Your turn.   "});
  EXPECT_FALSE(quib_.Poll()) << "quib ended early: " << quib_.Poll()->Describe();
}

}  // namespace
}  // namespace window_test
