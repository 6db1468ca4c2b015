// The slot machine in the real window, played with real clicks, against quib-replay's snapshot of
// the same game. Where the reels rest depends on the frame in which each STOP press is read,
// which real clicks cannot choose; so the headless run is made to follow the real one: its clock
// is the second the real quib started in (its seed, checked on the panel as entered), and its STOP
// presses go in the frames that bring each reel to the slot the real reel came to rest on. Then
// the two must show the same window, pixel for pixel, once the reels rest and the next play is drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/scripted_input.h"
#include "window_fixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;

constexpr Click SlotTitle = Left(248, 20), UpArrow = Left(271, 75), Start = Left(303, 80);
constexpr Click Stop(int reel) { return Left(247 + 28 * reel, 48); }
constexpr int ReelX(int reel) { return 236 + 28 * reel; }

// The reel strip as the window shows it, read from the build's artwork.
class ReelStrip {
 public:
  ReelStrip() {
    const std::string file =
        (std::filesystem::path(QUIB_EXECUTABLE).parent_path() / "resources" / "reels.bmp").string();
    SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
    if (loaded == nullptr) throw std::runtime_error("cannot read " + file);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (rgb == nullptr) throw std::runtime_error("cannot convert " + file);
    width_ = rgb->w;
    for (int y = 0; y < rgb->h; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch);
      for (int x = 0; x < rgb->w; ++x) pixels_.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(rgb);
  }

  // The slot a resting reel shows in the picture, or -1 when it shows none whole.
  int SlotShown(const Picture& window, int reel) const {
    for (int slot = 0; slot < 16; ++slot) {
      bool same = true;
      for (int y = 0; y < 32 && same; ++y) {
        for (int x = 0; x < 24 && same; ++x) {
          same = window.At(ReelX(reel) + x, 4 + y) == pixels_[static_cast<std::size_t>(28 * slot + y) * width_ + x];
        }
      }
      if (same) return slot;
    }
    return -1;
  }

 private:
  int width_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// The local time's seconds, which quib seeds its generator with at start-up.
int LocalSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_sec;
}

struct Draw {
  double time;  // ms
  int reel;
  int position;
};

std::vector<Draw> ReelDraws(const std::string& trace) {
  std::vector<Draw> draws;
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    double time = 0;
    int sx = 0, sy = 0, w = 0, h = 0, x = 0, y = 0;
    if (std::sscanf(line.c_str(), "%lf image reel %d %d %d %d %d %d", &time, &sx, &sy, &w, &h, &x, &y) == 7) {
      draws.push_back({time, (x - 236) / 28, sy});
    }
  }
  return draws;
}

// Whether the draws show the reel moving the rows of full speed from one frame to the next: the
// spin-up, which reads no STOP press, is over.
bool AtFullSpeed(const std::vector<Draw>& draws, int reel, int speed) {
  std::optional<int> before;
  for (const Draw& d : draws) {
    if (d.reel != reel) continue;
    if (before && (*before - d.position + 448) % 448 == speed) return true;
    before = d.position;
  }
  return false;
}

double TimeOf(const std::string& trace, const std::string& event) {
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t space = line.find(' ');
    if (line.compare(space + 1, std::string::npos, event) != 0) continue;
    const std::optional<std::int64_t> time = driver::ParseMilliseconds(std::string_view(line).substr(0, space));
    return time ? static_cast<double>(*time) / 1000 : -1;
  }
  return -1;
}

// The headless game, built up as the real one goes.
class HeadlessGame {
 public:
  HeadlessGame(std::string directory, int seconds) : directory_(std::move(directory)) {
    char clock[32];
    std::snprintf(clock, sizeof clock, "clock 00:00:%02d\n", seconds);
    script_ = clock;
  }

  // A click as the window test makes it: move, press 0.1 s later, release 0.1 s after that.
  void Click(double at, const Click& click) {
    Line(at, "move " + std::to_string(click.x) + " " + std::to_string(click.y));
    Line(at + 100, "press left");
    Line(at + 200, "release left");
  }
  void Line(double at, const std::string& event) {
    script_ += Time(at) + " " + event + "\n";
    last_ = at;
  }
  double Last() const { return last_; }

  // Runs what is scripted so far and a while more; returns the trace.
  std::string Probe(double moreMs) {
    return RunReplayScript(script_ + Time(last_ + moreMs) + " close\n", directory_, "probe" + std::to_string(probes_++));
  }

  // Presses the reel's STOP in the first frame after `after` that brings it to rest on the slot.
  void StopOn(int reel, int slot, double after) {
    const std::vector<Draw> all = ReelDraws(Probe(3000));
    std::vector<Draw> draws;
    for (const Draw& d : all) {
      if (d.reel == reel) draws.push_back(d);
    }
    for (std::size_t i = 1; i + 1 < draws.size(); ++i) {
      const int speed = (draws[i - 1].position - draws[i].position + 448) % 448;
      const double period = draws[i + 1].time - draws[i].time;
      if (draws[i].time <= after || (speed != 10 && speed != 11)) continue;
      const int travel = speed * (speed + 1) / 2;
      if ((draws[i].position - travel + 448) % 448 / 28 != slot) continue;
      // The frame reads the mouse at the end of its pause: a press in the middle of it is its own.
      Line(draws[i].time + period / 2,
           "press left " + std::to_string(Stop(reel).x) + " " + std::to_string(Stop(reel).y));
      Line(draws[i].time + period, "release left");
      return;
    }
    throw std::runtime_error("no frame brings reel " + std::to_string(reel + 1) + " to slot " + std::to_string(slot));
  }

  std::string Snapshot(double at, const std::string& name) {
    const std::string file = directory_ + "/" + name + "-replay.png";
    Line(at, "snapshot " + file);
    Line(at + 100, "close");
    RunReplayScript(script_, directory_, name);
    return file;
  }

 private:
  // A script's time, in the trace's format, of a time in ms given to the hundredth.
  static std::string Time(double ms) { return driver::FormatTime(std::llround(ms * 1000)); }

  std::string directory_;
  std::string script_;
  double last_ = 0;
  int probes_ = 0;
};

class SlotsWindowTest : public WindowTest {
 protected:
  // Waits until the trace shows the spin over, then until the window shows each of the reels on a
  // symbol (the frame that brought the last of them to rest may not have been shown yet).
  Picture AwaitRest(const ReelStrip& strip, const std::vector<int>& reels,
                    const std::function<bool(const std::string&)>& spinOver) {
    EXPECT_TRUE(AwaitFile(Trace(), spinOver, AnswerTimeout)) << "the spin is not over within 10 s: " << Trace();
    const auto deadline = std::chrono::steady_clock::now() + SettleTimeout;
    for (;;) {
      const Picture shown = screen_->Screenshot(window_);
      const bool resting =
          std::all_of(reels.begin(), reels.end(), [&](int reel) { return strip.SlotShown(shown, reel) >= 0; });
      if (resting || std::chrono::steady_clock::now() >= deadline) return shown;
      std::this_thread::sleep_for(50ms);
    }
  }

  // Waits until the trace shows the reel at full speed.
  void AwaitFullSpeed(int reel, int speed) {
    ASSERT_TRUE(AwaitFile(Trace(), [&](const std::string& text) { return AtFullSpeed(ReelDraws(text), reel, speed); },
                          AnswerTimeout))
        << "reel " << reel + 1 << " not at full speed within 10 s: " << Trace();
  }

  // The trace the window's quib writes.
  std::string Trace() const { return Path("trace.txt"); }
};

TEST_F(SlotsWindowTest, AStoppedSpinShowsWhatTheReplayOfTheSameGameShows) {
  const ReelStrip strip;
  const int secondsBefore = LocalSeconds();
  ASSERT_NO_FATAL_FAILURE(Launch({}, {"--trace", Trace()}));

  // Into the game: the menu, the title, then the panel with the reels on their random start.
  ASSERT_NO_FATAL_FAILURE(PerformClick(GameKey));
  // Once the menu has answered, start-up has seeded the generator: the window shows before it does.
  ASSERT_NO_FATAL_FAILURE(ExpectClientSize(Wide, "on the menu"));
  const int secondsAfter = LocalSeconds();
  ASSERT_NO_FATAL_FAILURE(PerformClick(SlotTitle));
  ASSERT_NO_FATAL_FAILURE(ExpectClientSize(Wide, "in the game"));

  // The replay's clock is the one whose seed put the reels where the real ones stand: the window
  // comes to show the panel of one of the seconds it could have started in.
  std::vector<int> candidates;
  std::vector<std::string> panels;
  for (int s = secondsBefore;; s = (s + 1) % 60) {
    HeadlessGame probe(directory_, s);
    probe.Click(1000, GameKey);
    probe.Click(1500, SlotTitle);
    candidates.push_back(s);
    panels.push_back(probe.Snapshot(3000, "entered-" + std::to_string(s)));
    if (s == secondsAfter) break;
  }
  const int found = AwaitOneOf(panels, "entered", AnswerTimeout);
  ASSERT_GE(found, 0) << "no second from " << secondsBefore << " to " << secondsAfter
                      << " gives the panel the window shows; see " << Path("entered-window.png");
  const int seconds = candidates[found];

  // One credit, START, and the three STOP buttons in turn.
  ASSERT_NO_FATAL_FAILURE(PerformClick(UpArrow));
  ASSERT_NO_FATAL_FAILURE(PerformClick(Start));
  ASSERT_NO_FATAL_FAILURE(AwaitFullSpeed(0, 10));
  for (const Click& click : {Stop(0), Stop(1), Stop(2)}) {
    ASSERT_NO_FATAL_FAILURE(PerformClick(click));
  }
  // Over once STOP 3 has been seen pressed and then the bonus is offered (a win) or the next play
  // draws the STOP buttons up (no win).
  Picture rested = AwaitRest(strip, {0, 1, 2}, [](const std::string& text) {
    return ContainsInTurn(text, {" image sprite 24 0 24 16 292 40\n", " text 29 6 0 \"Try EXTRA?\"\n"}) ||
           ContainsInTurn(text, {" image sprite 24 0 24 16 292 40\n", " image artwork 380 40 24 16 236 40\n"});
  });
  std::array<int, 3> slots{};
  for (int reel = 0; reel < 3; ++reel) {
    slots[reel] = strip.SlotShown(rested, reel);
    ASSERT_GE(slots[reel], 0) << "reel " << reel + 1 << " does not rest on a symbol";
  }
  HeadlessGame game(directory_, seconds);
  game.Click(1000, GameKey);
  game.Click(1500, SlotTitle);
  game.Click(3000, UpArrow);
  game.Click(3500, Start);
  double after = game.Last() + 600;  // past the spin-up
  for (int reel = 0; reel < 3; ++reel) {
    game.StopOn(reel, slots[reel], after);
    after = game.Last();
  }

  // A win offers the bonus: the window takes it, since its flickering colours depend on how long
  // the offer lasted, and START's pressed picture and the paid row's frame cover them again.
  const std::string trace = game.Probe(2000);
  const double offer = TimeOf(trace, "text 29 6 0 \"Try EXTRA?\"");
  if (offer >= 0) {
    ASSERT_NO_FATAL_FAILURE(PerformClick(Start));
    ASSERT_NO_FATAL_FAILURE(AwaitFullSpeed(1, 11));
    ASSERT_NO_FATAL_FAILURE(PerformClick(Stop(1)));
    rested = AwaitRest(strip, {1}, [](const std::string& text) {
      return ContainsInTurn(text, {" text 29 6 0 \"Try EXTRA?\"\n", " text 29 6 0 \"U got it !\"\n"}) ||
             ContainsInTurn(text, {" text 29 6 0 \"Try EXTRA?\"\n", " text 29 6 0 \" Too bad. \"\n"});
    });
    const int bonusSlot = strip.SlotShown(rested, 1);
    ASSERT_GE(bonusSlot, 0) << "reel 2 does not rest on a symbol after the bonus spin";
    game.Click(offer + 300, Start);
    game.StopOn(1, bonusSlot, game.Last() + 700);
  }
  // The payout, if any, and the next play.
  const std::string expected = game.Snapshot(game.Last() + 15'000, "rested");
  ExpectScreenshotEquals(expected, "rested", 1, 15s);
  EXPECT_FALSE(quib_.Poll()) << "quib ended early: " << quib_.Poll()->Describe();
}

}  // namespace
}  // namespace window_test
