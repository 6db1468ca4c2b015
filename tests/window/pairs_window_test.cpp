// Pairs in the real window under a private Xvfb: the game entered and two cards turned with real
// clicks, the window against quib-replay's snapshots of the same clicks.
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "window_fixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;

constexpr Click PairsTitle = Left(248, 84);
// The middles of the top row's first two cells.
constexpr Click FirstCard = Left(192, 20), SecondCard = Left(208, 20);

// The deal follows the seed, which is the seconds of the time of day at start-up. The real run
// cannot be told its seconds, so the headless run is made for every second the start could have
// fallen in, and the window must equal the snapshots of one of them.
struct Candidate {
  int seconds = 0;
  std::string firstFace, secondFace, afterTurn;  // snapshots
  bool miss = false;
};

Candidate RunHeadless(int seconds, const std::string& directory) {
  Candidate c;
  c.seconds = seconds;
  const std::string name = "seconds-" + std::to_string(seconds);
  c.firstFace = directory + "/" + name + "-first-face-replay.png";
  c.secondFace = directory + "/" + name + "-second-face-replay.png";
  c.afterTurn = directory + "/" + name + "-after-turn-replay.png";
  std::ostringstream script;
  script << "clock 00:00:" << (seconds < 10 ? "0" : "") << seconds << '\n';
  // At the pace of the real clicks: the press 100 ms after the move, the release 100 ms later.
  const auto click = [&](int t, const Click& at) {
    script << t << " move " << at.x << ' ' << at.y << '\n'
           << t + 100 << " press left\n"
           << t + 200 << " release left\n";
  };
  click(1000, GameKey);
  click(1500, PairsTitle);
  // The prompt shows about 12.3 s after the title; the first card waits face up for the second.
  click(16000, FirstCard);
  script << 17000 << " snapshot " << c.firstFace << '\n';
  click(17500, SecondCard);
  // A miss holds both faces 1.2 s from about 17.9 s; a match has flashed and gone by 21 s.
  script << 18400 << " snapshot " << c.secondFace << '\n';
  script << 23000 << " snapshot " << c.afterTurn << '\n';
  script << 23500 << " close\n";
  const std::string trace = RunReplayScript(script.str(), directory, name);
  c.miss = trace.find("\"    外れです    \"") != std::string::npos;
  return c;
}

// The client area's message line, where the prompt shows.
bool MessageLineEquals(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 108; y < 124; ++y) {
    for (int x = 184; x < 312; ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

class PairsWindowTest : public WindowTest {};

int SecondsOf(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_sec % 60;
}

TEST_F(PairsWindowTest, TwoCardsTurnedByRealClicksLookAsInTheReplay) {
  const std::time_t before = std::time(nullptr);
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(PerformClick(GameKey));
  // quib has answered a click, so it has started up: its seconds lie between these two times.
  const std::time_t after = std::time(nullptr);
  ASSERT_NO_FATAL_FAILURE(PerformClick(PairsTitle));

  std::vector<Candidate> candidates;
  for (std::time_t t = before; t <= after; ++t) candidates.push_back(RunHeadless(SecondsOf(t), directory_));
  std::vector<std::string> firstFaces;
  for (const Candidate& c : candidates) firstFaces.push_back(c.firstFace);

  // The show, the sweeps and the deal take about 12 s; then the prompt.
  const Picture prompt = LoadPng(candidates[0].firstFace);
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!MessageLineEquals(screen_->Screenshot(window_), prompt)) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no prompt within 30 s of the title";
    std::this_thread::sleep_for(100ms);
  }

  ASSERT_NO_FATAL_FAILURE(PerformClick(FirstCard));
  const int found =
      AwaitOneOf(firstFaces, "first-face", std::chrono::duration_cast<std::chrono::milliseconds>(SettleTimeout));
  ASSERT_GE(found, 0) << "the window with the first card face up equals no replay snapshot; see "
                      << Path("first-face-window.png") << " and " << firstFaces[0];
  const Candidate& seed = candidates[found];
  RecordProperty("seconds", seed.seconds);

  ASSERT_NO_FATAL_FAILURE(PerformClick(SecondCard));
  if (seed.miss) {
    // Both faces stand 1.2 s under the miss message.
    EXPECT_EQ(AwaitOneOf({seed.secondFace}, "second-face", 1500ms), 0)
        << "both faces up: the window differs from " << seed.secondFace;
  }
  EXPECT_EQ(AwaitOneOf({seed.afterTurn}, "after-turn", 5s), 0)
      << "after the turn: the window differs from " << seed.afterTurn;
  EXPECT_FALSE(quib_.Poll()) << "quib ended early: " << quib_.Poll()->Describe();
}

}  // namespace
}  // namespace window_test
