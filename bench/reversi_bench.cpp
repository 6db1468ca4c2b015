// Reversi's costs: the capture test and the robot's choice per call, and a whole match run on the
// headless front end against the virtual time it takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "replay/script.h"
#include "reversi/messages.h"
#include "reversi/reversi_rules.h"
#include "platform/headless/headless_front_end.h"
#include "top/run.h"
#include "tests/screen/fixture.h"

namespace {

using namespace reversi;

// The user's move in these matches: the square that turns the most red discs, the first of equals.
std::optional<Square> GreedyMove(const ReversiBoard& board) {
  std::optional<Square> move;
  int most = 0;
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      const int n = board.At(column, row) == Empty ? DiscsTurned(board, column, row, Red).count : 0;
      if (n > most) {
        most = n;
        move = Square{column, row};
      }
    }
  }
  return move;
}

// Positions along one match of the robot against a player who takes the most discs.
int Opponent(int player) { return player == Red ? Blue : Red; }

std::vector<ReversiBoard> MatchPositions(int mirror) {
  const SquareOrder order = RobotSquareOrder;
  std::vector<ReversiBoard> positions;
  ReversiBoard board;
  board.Reset();
  for (int player = Red, passes = 0; passes < 2; player = Opponent(player)) {
    positions.push_back(board);
    std::optional<Square> move;
    if (player == Blue) {
      move = ChooseRobotMove(board, order, mirror);
    } else {
      move = GreedyMove(board);
    }
    passes = move ? 0 : passes + 1;
    if (move) PlayMove(board, move->column, move->row, player);
  }
  return positions;
}

void BM_CanPlace(benchmark::State& state) {
  const std::vector<ReversiBoard> positions = MatchPositions(0);
  std::vector<std::pair<const ReversiBoard*, Square>> calls;
  for (const ReversiBoard& board : positions) {
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 8; ++column) {
        if (board.At(column, row) == Empty) calls.push_back({&board, {column, row}});
      }
    }
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [board, s] = calls[i];
    benchmark::DoNotOptimize(CanPlace(*board, s.column, s.row, Blue));
    i = i + 1 == calls.size() ? 0 : i + 1;
  }
  state.counters["squares"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_CanPlace);

void BM_ChooseRobotMove(benchmark::State& state) {
  const SquareOrder order = RobotSquareOrder;
  const std::vector<ReversiBoard> positions = MatchPositions(0);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ChooseRobotMove(positions[i], order, static_cast<int>(i % MirrorCount)));
    i = i + 1 == positions.size() ? 0 : i + 1;
  }
  state.counters["positions"] = static_cast<double>(positions.size());
}
BENCHMARK(BM_ChooseRobotMove);

// --- A whole match on the headless front end

// The clock second whose match the robot plays with copy 0: start-up seeds with the seconds and
// the match draws its copy first.
int ClockForCopyZero() {
  for (int seconds = 0; seconds < 60; ++seconds) {
    testing_support::Headless headless;
    headless.services.SeedRandom(static_cast<std::uint32_t>(seconds));
    if (std::floor(headless.services.Random() * MirrorCount) == 0) return seconds;
  }
  return 0;
}

// The script of a whole match: the user begins (the press on the title is still held when the
// choice looks), and each of the user's clicks comes a little after the prompt the rules foresee.
struct MatchScript {
  std::string text;
  int moves = 0;
};

MatchScript WholeMatchScript() {
  const SquareOrder order = RobotSquareOrder;
  const int clock = ClockForCopyZero();
  std::ostringstream script;
  script << "clock 00:00:" << (clock < 10 ? "0" : "") << clock << "\n"
         << "500 click left 148 112\n1000 press left 210 52\n2000 release left\n";
  constexpr int Slack = 150;  // ms after the foreseen prompt; the virtual clock drifts a few ms a turn
  const auto placing = [](int turned) { return 560 + 290 * turned; };
  ReversiBoard board;
  board.Reset();
  int moves = 0;
  bool userPassed = false, robotPassed = false;
  std::int64_t prompt = 2512, end = 0;
  while (end == 0) {
    const std::int64_t click = prompt + Slack;
    const std::optional<Square> move = GreedyMove(board);
    std::int64_t robot = 0;
    if (move) {
      script << click << " click left " << 12 * move->column + 210 << ' ' << 12 * move->row + 1 << "\n";
      userPassed = false;
      robot = click + 10 + placing(PlayMove(board, move->column, move->row, Red).count);
      if (++moves == MovesToFill) end = robot;
    } else {
      script << click << " click left 190 20\n";
      userPassed = true;
      if (robotPassed) end = click + 10;
      robot = click + 10 + 2050;
    }
    if (end != 0) break;
    const std::optional<Square> reply = ChooseRobotMove(board, order, 0);
    if (reply) {
      robotPassed = false;
      prompt = robot + 1250 + placing(PlayMove(board, reply->column, reply->row, Blue).count);
      if (++moves == MovesToFill) end = prompt;
    } else {
      robotPassed = true;
      prompt = robot + 1250 + 1050;
      if (userPassed) end = prompt;
    }
  }
  // The count, the verdict and the farewell take well under 20 s.
  script << end + 20'000 << " close\n";
  return {script.str(), moves};
}

// Notes when the game menu comes back after the farewell; formats each line as quib-replay would.
class MenuBack final : public driver::TraceSink {
 public:
  void Line(std::int64_t time, std::string_view text) override {
    formatted_ = driver::FormatTime(time);
    formatted_ += ' ';
    formatted_ += text;
    benchmark::DoNotOptimize(formatted_.data());
    if (text.find(reversi::text::PlayAgain.ja) != std::string_view::npos) farewell = true;
    if (farewell && menuTime == 0 && text == "image artwork 0 128 320 128 0 0") menuTime = time;
  }
  void Flush() override {}
  bool farewell = false;
  std::int64_t menuTime = 0;

 private:
  std::string formatted_;
};

void BM_WholeMatchHeadless(benchmark::State& state) {
  const MatchScript match = WholeMatchScript();
  double virtualSeconds = 0, realSeconds = 0;
  for (auto _ : state) {
    std::istringstream in(match.text);
    replay::Script script(in);
    MenuBack trace;
    platform::headless::HeadlessFrontEnd headless;
    const shell::StartingState starting{.timeOfDay = top::StartingTimeOfDay(headless, &script)};
    const auto start = std::chrono::steady_clock::now();
    const top::Ending ending =
        top::RunProgram(headless, platform::headless::HeadlessOptions(script, &trace), starting);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (ending.status != 0) {
      state.SkipWithError(ending.error.c_str());
      return;
    }
    if (trace.menuTime == 0) {
      state.SkipWithError("the match did not come back to the menu");
      return;
    }
    state.SetIterationTime(seconds);
    virtualSeconds = static_cast<double>(trace.menuTime) / 1e6;  // from launch to the menu again
    realSeconds = seconds;
  }
  state.counters["moves"] = match.moves;
  state.counters["virtual_s"] = virtualSeconds;
  state.counters["faster_than_real_time"] = realSeconds > 0 ? virtualSeconds / realSeconds : 0;
}
BENCHMARK(BM_WholeMatchHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
