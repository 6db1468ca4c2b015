// Pairs on the headless front end: a whole game from the menu to the verdict, against its length in
// virtual time; and the shuffle of the deal.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <random>
#include <sstream>
#include <string>

#include "art/regions.h"
#include "pairs/pairs_rules.h"
#include "replay/replay.h"

namespace {

constexpr int TurnGap = 4'000;  // ms: longer than a match's turn-ups, flashes and hold
constexpr int FirstTurn = 14'000;

std::string Click(int t, int index) {
  const art::Rect cell = art::CardCell(index % 8, index / 8);
  return std::to_string(t) + " click left " + std::to_string(cell.x + 8) + " " + std::to_string(cell.y + 12) + "\n";
}

// From start-up into the game; then a turn every 4 s from 14 s on, when the prompt has long shown.
std::string GameScript(const std::array<int, pairs::CardCount>& order, int endAt) {
  std::string script = "clock 12:00:07\n500 click left 148 112\n1000 click left 248 84\n";
  for (int turn = 0; turn < pairs::PairCount; ++turn) {
    const int t = FirstTurn + TurnGap * turn;
    script += Click(t, order[2 * turn]) + Click(t + 600, order[2 * turn + 1]);
  }
  return script + std::to_string(endAt) + " close\n";
}

std::string Run(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  replay::RunReplay(in, out, err);
  return out.str();
}

// Turns the cards two by two in table order and reads each one's kind from its face.
std::array<int, pairs::CardCount> LearnDeal() {
  std::array<int, pairs::CardCount> order{};
  for (int i = 0; i < pairs::CardCount; ++i) order[i] = i;
  std::istringstream trace(Run(GameScript(order, FirstTurn + TurnGap * pairs::PairCount)));
  std::array<int, pairs::CardCount> kinds{};
  bool dealt = false;
  for (std::string line; std::getline(trace, line);) {
    dealt = dealt || line.find("\"２枚選んで下さい\"") != std::string::npos;
    int sy, x, y;
    const std::size_t at = line.find(" image sprite 48 ");
    if (!dealt || at == std::string::npos) continue;
    std::istringstream words(line.substr(at + 17));
    std::string w, h;
    words >> sy >> w >> h >> x >> y;
    const pairs::Place cell = pairs::PlaceAt(x, y);
    if (w == "16" && h == "24" && cell.OnTable()) kinds[cell.Index()] = sy / 24 + 1;
  }
  return kinds;
}

// The pairs of the deal, one after another: 16 turns without a miss.
std::array<int, pairs::CardCount> PerfectOrder(const std::array<int, pairs::CardCount>& kinds) {
  std::array<int, pairs::CardCount> order{};
  std::array<bool, pairs::CardCount> used{};
  int n = 0;
  for (int i = 0; i < pairs::CardCount; ++i) {
    if (used[i]) continue;
    for (int j = i + 1; j < pairs::CardCount; ++j) {
      if (!used[j] && kinds[j] == kinds[i] && kinds[i] != 0) {
        used[i] = used[j] = true;
        order[n++] = i;
        order[n++] = j;
        break;
      }
    }
  }
  return order;
}

// A whole game: the show, the sweeps, the deal, 16 turns, the verdict and back to the menu.
void BM_WholeGame(benchmark::State& state) {
  const int endAt = FirstTurn + TurnGap * pairs::PairCount + 20'000;
  const std::string script = GameScript(PerfectOrder(LearnDeal()), endAt);
  const std::string trace = Run(script);
  if (trace.find("\"  天才です！！  \"") == std::string::npos ||
      trace.find("image artwork 0 128 320 128 0 0", trace.find("ゲーム終了です")) == std::string::npos) {
    state.SkipWithError("the scripted game did not end in the verdict and the menu");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(Run(script));
  }
  // Virtual seconds played per real second: how many times faster than a person sees it.
  state.counters["times_real_time"] = benchmark::Counter(endAt / 1000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond);

void BM_ShuffleCardGrid(benchmark::State& state) {
  std::mt19937 generator(7);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  pairs::Cards cards;
  for (auto _ : state) {
    pairs::FillCardGrid(cards);
    pairs::ShuffleCardGrid(cards, [&] { return uniform(generator); });
    benchmark::DoNotOptimize(cards);
  }
}
BENCHMARK(BM_ShuffleCardGrid);

}  // namespace
