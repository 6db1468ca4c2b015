// The real window soaked in random clicks and drags over every screen: it must not crash, must
// end with code 0 on the close request, must not grow, and must rest when nobody clicks.
// QUIB_SOAK_SECONDS sets the length (60 here; make soak-window runs 600).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace window_test {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIB_TEST_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUIB_TEST_UNDER_ASAN 1
#endif

// AddressSanitizer holds freed blocks in its quarantine and instruments every access, so a
// sanitized quib's RSS climbs and its rests cost more with no fault of its own. There the soak
// looks for crashes and, at the exit, LeakSanitizer looks for leaks; growth and rest are judged
// in the plain build.
#ifdef QUIB_TEST_UNDER_ASAN
constexpr bool kJudgeGrowthAndRest = false;
#else
constexpr bool kJudgeGrowthAndRest = true;
#endif

struct Usage {
  long rssKb = 0;
  double cpuSeconds = 0;
};

Usage Read(pid_t pid) {
  Usage usage;
  std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) usage.rssKb = std::stol(line.substr(6));
  }
  // The scheduler's count of the time spent on a processor, in nanoseconds: finer than ticks.
  std::istringstream schedstat(ReadFile("/proc/" + std::to_string(pid) + "/schedstat"));
  long long nanoseconds = 0;
  schedstat >> nanoseconds;
  usage.cpuSeconds = static_cast<double>(nanoseconds) / 1e9;
  return usage;
}

// Where a person clicks on each screen, all at once: the keys, the titles, the back button, the
// slot machine's buttons, the reversi board and the cards.
struct Area {
  int x, y, w, h, weight;
};
const Area Areas[] = {
    {8, 32, 152, 88, 4},    // the keypad
    {136, 104, 24, 16, 6},  // the game key and the back button
    {208, 8, 80, 88, 8},    // the three titles
    {264, 72, 16, 16, 3},   // the bet arrows
    {292, 72, 24, 16, 3},   // START
    {236, 40, 80, 16, 3},   // the STOP buttons
    {216, 7, 96, 96, 6},    // the reversi board and the card table
    {0, 0, 320, 128, 2},    // anywhere
};

TEST_F(WindowTest, SoakOfRandomClicksOverEveryScreen) {
  const char* configured = std::getenv("QUIB_SOAK_SECONDS");
  const int seconds = configured != nullptr ? std::max(30, std::atoi(configured)) : 60;
  const auto length = std::chrono::seconds(seconds);
  // Memory is compared with what it was once every screen has been through its first uses.
  const auto settled = length / 6;
  std::mt19937 random(static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed()) + 12345u);
  const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<int> weights;
  for (const Area& area : Areas) weights.push_back(area.weight);
  std::discrete_distribution<int> pickArea(weights.begin(), weights.end());
  const auto somewhere = [&] {
    const Area& area = Areas[pickArea(random)];
    return std::pair{area.x + uniform(0, area.w - 1), area.y + uniform(0, area.h - 1)};
  };

  ASSERT_NO_FATAL_FAILURE(Launch());
  const std::string window = std::to_string(window_);
  const auto start = std::chrono::steady_clock::now();
  long settledRss = 0;
  std::vector<double> idleCpu;
  int clicks = 0;
  while (std::chrono::steady_clock::now() - start < length) {
    // A burst: clicks, quick taps, long presses, drags, now and then the right button; one
    // xdotool run each, so that none comes near its time limit.
    for (int n = uniform(6, 20); n > 0; --n) {
      const auto [x, y] = somewhere();
      const int kind = uniform(0, 99);
      std::vector<std::string> action{"mousemove", "--window", window, std::to_string(x), std::to_string(y)};
      if (kind < 8) {
        action.insert(action.end(), {"click", "3"});
      } else if (kind < 20) {
        const auto [x2, y2] = somewhere();
        action.insert(action.end(), {"mousedown", "1", "sleep", "0.1", "mousemove", "--window", window,
                                     std::to_string(x2), std::to_string(y2), "sleep", "0.1", "mouseup", "1"});
      } else if (kind < 30) {
        action.insert(action.end(), {"mousedown", "1", "sleep", "1.5", "mouseup", "1"});
      } else if (kind < 45) {
        action.insert(action.end(), {"mousedown", "1", "mouseup", "1"});
      } else {
        action.insert(action.end(), {"mousedown", "1", "sleep", "0.08", "mouseup", "1"});
      }
      action.insert(action.end(), {"sleep", std::to_string(uniform(1, 40) / 100.0)});
      ASSERT_NO_FATAL_FAILURE(Xdotool(action));
      ++clicks;
    }
    ASSERT_FALSE(quib_.Poll()) << "quib ended during the soak: " << quib_.Poll()->Describe()
                               << ", stderr: " << ReadFile(Path("quib.err"));
    // A rest: the animations a burst started run out, then the CPU of a second of waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(uniform(1500, 3000)));
    const Usage before = Read(quib_.Pid());
    std::this_thread::sleep_for(1s);
    const Usage after = Read(quib_.Pid());
    idleCpu.push_back(100 * (after.cpuSeconds - before.cpuSeconds));
    if (settledRss == 0 && std::chrono::steady_clock::now() - start >= settled) settledRss = after.rssKb;
  }
  const Usage last = Read(quib_.Pid());

  screen_->RequestClose(window_);
  const std::optional<Exit> done = quib_.Wait(5s);
  ASSERT_TRUE(done.has_value()) << "quib still runs 5 s after the close request";
  EXPECT_TRUE(done->normal && done->code == 0) << "quib ended with " << done->Describe()
                                               << ", stderr: " << ReadFile(Path("quib.err"));

  std::sort(idleCpu.begin(), idleCpu.end());
  const double medianIdle = idleCpu[idleCpu.size() / 2];
  RecordProperty("clicks", clicks);
  RecordProperty("rss_settled_kb", std::to_string(settledRss));
  RecordProperty("rss_end_kb", std::to_string(last.rssKb));
  RecordProperty("idle_cpu_median_percent", std::to_string(medianIdle));
  std::printf("soak: %d s, %d clicks; RSS %ld kB after %lld s, %ld kB at the end; CPU at rest: median %.2f %%, "
              "highest %.2f %% over %zu rests\n",
              seconds, clicks, settledRss, static_cast<long long>(settled.count()), last.rssKb, medianIdle,
              idleCpu.back(), idleCpu.size());
  if (!kJudgeGrowthAndRest) return;
  EXPECT_LE(last.rssKb - settledRss, 1024) << "RSS grew from " << settledRss << " kB to " << last.rssKb << " kB";
  // Some rests fall in an animation that a burst started; most must find quib waiting.
  EXPECT_LE(medianIdle, 1.0) << "quib used " << medianIdle << " % of a core at rest (median)";
}

}  // namespace
}  // namespace window_test
