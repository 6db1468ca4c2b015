// A long session of the slot machine on the headless front end: a player who stops every reel on the
// seven and takes every bonus breaks the bank from 100 credits, about three virtual hours of
// payouts, and the run reports how much faster than real time it went.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <istream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>

#include "replay/script.h"
#include "platform/headless/headless_front_end.h"
#include "top/run.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the player needs to know of the trace: where each reel was drawn last, and the messages.
// Each line is formatted as quib-replay prints it, so the run costs what a replay costs.
class Watcher final : public driver::TraceSink {
 public:
  struct Draw {
    std::int64_t time = 0;
    int position = 0;
  };

  void Line(std::int64_t time, std::string_view text) override {
    formatted_ = driver::FormatTime(time);
    formatted_ += ' ';
    formatted_ += text;
    benchmark::DoNotOptimize(formatted_.data());
    now = time;
    int sx = 0, sy = 0, w = 0, h = 0, x = 0, y = 0;
    if (text.starts_with("image reel ") && std::sscanf(formatted_.c_str() + formatted_.find(' ') + 1,
                                                       "image reel %d %d %d %d %d %d", &sx, &sy, &w, &h, &x, &y) == 6) {
      const int reel = (x - 236) / 28;
      before[reel] = last[reel];
      last[reel] = {time, sy};
    } else if (text.starts_with("text 29 6 ")) {
      message = std::string(text.substr(text.find('"')));
      ++messages;
    } else if (text.starts_with("text 30 5 ")) {
      ++creditPrints;
    }
  }
  void Flush() override {}

  std::int64_t now = 0;
  std::array<Draw, 3> last{}, before{};
  std::string message;
  long messages = 0;
  long creditPrints = 0;

 private:
  std::string formatted_;
};

std::string At(std::int64_t micros, const std::string& event) { return driver::FormatTime(micros) + " " + event + "\n"; }

// The jackpot player: bet 10, three sevens, the bonus seven, every time.
class JackpotPlayer {
 public:
  explicit JackpotPlayer(const Watcher& seen) : seen_(seen) {}

  std::string Next() {
    const std::int64_t t = now_;
    switch (step_++) {
      case 0:
        return "clock 00:00:00\n" + At(300'000, "click left 148 112") + At(800'000, "click left 248 20") +
               Sync(1'800'000);
      case 1: {
        std::string lines;
        for (int i = 0; i < 10; ++i) lines += At(t + 300'000 * i + 50'000, "click left 271 75");
        return lines + Sync(t + 3'100'000);
      }
      case 2:
        ++spins;
        return At(t + 50'000, "click left 303 80") + Sync(t + 1'400'000);
      case 3:
      case 4:
      case 5:
        return StopOnSeven(step_ - 4);
      case 6:
        return Sync(t + 1'500'000);
      case 7:
        if (seen_.message != "\"Try EXTRA?\"") throw std::logic_error("no bonus offer after three sevens");
        return At(t + 50'000, "click left 303 80") + Sync(t + 1'200'000);
      case 8:
        return StopOnSeven(1);
      case 9:
        // Reel 2 rests, "U got it !", the count of the stake; then 10,000 credits at 0.01 s each.
        return Sync(t + 101'000'000);
      default:
        // The payout of 10,000 credits takes 100 s; then the next play, or the bank is broken.
        if (seen_.message == "\" Give up! \"") {
          if (ended_) return "";
          ended_ = true;
          return Sync(t + 5'000'000);
        }
        if (seen_.message == "\"          \"") {
          step_ = 2;
          return Next();
        }
        --step_;
        return Sync(t + 200'000);
    }
  }

  int spins = 0;

 private:
  std::string Sync(std::int64_t micros) {
    now_ = micros;
    return At(micros, "sync");
  }

  // Presses the reel's STOP in the first frame to come from which it comes to rest on the seven.
  std::string StopOnSeven(int reel) {
    const Watcher::Draw& last = seen_.last[reel];
    const Watcher::Draw& before = seen_.before[reel];
    const int speed = (before.position - last.position + 448) % 448;
    const std::int64_t period = last.time - before.time;
    const int travel = speed * (speed + 1) / 2;
    for (int j = 1; j < 100; ++j) {
      const std::int64_t press = last.time + j * period + period / 2;
      const int position = ((last.position - j * speed - travel) % 448 + 448) % 448;
      if (press <= now_ || position / 28 != 0) continue;
      const std::string where = std::to_string(247 + 28 * reel) + " 48";
      return At(press, "press left " + where) + At(press + period, "release left") + Sync(press + period + 1'000);
    }
    throw std::logic_error("the reel is not turning");
  }

  const Watcher& seen_;
  int step_ = 0;
  std::int64_t now_ = 0;
  bool ended_ = false;
};

// The script as the player writes it: asked for more only when the run needs the next line.
class PlayerScript final : public std::streambuf {
 public:
  explicit PlayerScript(std::function<std::string()> next) : next_(std::move(next)) {}

 protected:
  int_type underflow() override {
    if (gptr() == egptr()) {
      text_ = next_();
      setg(text_.data(), text_.data(), text_.data() + text_.size());
    }
    return gptr() == egptr() ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

 private:
  std::function<std::string()> next_;
  std::string text_;
};

void BM_JackpotRunToGiveUp(benchmark::State& state) {
  for (auto _ : state) {
    Watcher seen;
    JackpotPlayer player(seen);
    PlayerScript buffer([&player] { return player.Next(); });
    std::istream in(&buffer);
    replay::Script script(in);
    platform::headless::HeadlessFrontEnd headless;
    const shell::StartingState starting{.timeOfDay = top::StartingTimeOfDay(headless, &script)};
    const Clock::time_point start = Clock::now();
    const top::Ending ending =
        top::RunProgram(headless, platform::headless::HeadlessOptions(script, &seen), starting);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(wall);
    if (ending.status != 0) state.SkipWithError(ending.error.c_str());
    if (seen.message != "\" Give up! \"") state.SkipWithError("the bank was not broken");
    const double virtualSeconds = static_cast<double>(ending.time) / 1e6;
    state.counters["virtual_s"] = virtualSeconds;
    state.counters["wall_s"] = wall;
    state.counters["speedup"] = virtualSeconds / wall;
    state.counters["spins"] = player.spins;
    state.counters["credit_prints"] = static_cast<double>(seen.creditPrints);
  }
}
BENCHMARK(BM_JackpotRunToGiveUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
