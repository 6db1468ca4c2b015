// Cost of one key in the calculator engine and of writing one number as text.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <string>

#include "calculator/engine.h"

namespace {

// A typical calculation: typing, operators evaluating as they go, a repeated "=", then AC.
void BM_ApplyKey(benchmark::State& state) {
  const std::string keys = "1234.5+678*9=-0.25=/3==A";
  calculator::Registers registers;
  char previous = ' ';
  std::size_t i = 0;
  for (auto _ : state) {
    const char key = keys[i];
    benchmark::DoNotOptimize(calculator::ApplyKey(registers, key, previous));
    previous = key;
    if (++i == keys.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyKey);

// A digit typed at the end of a long entry: the entry is copied into the displayed text.
void BM_ApplyKeyLongEntry(benchmark::State& state) {
  calculator::Registers registers;
  registers.entryText = "1" + std::string(calculator::MaxEntryLength - 2, '0');
  for (auto _ : state) {
    benchmark::DoNotOptimize(calculator::ApplyKey(registers, '7', '0'));
    registers.entryText.pop_back();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyKeyLongEntry);

// One call of convert per iteration, over the inputs in turn, so that no one input's path is timed alone.
template <typename Input, std::size_t Count, typename Convert>
void CycleThrough(benchmark::State& state, const Input (&inputs)[Count], Convert convert) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(convert(inputs[i]));
    if (++i == Count) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_NumberToText(benchmark::State& state) {
  const float values[] = {0.0F, 12.0F, -5.0F, 1.0F / 3.0F, 12345.678F, 999999.5F, 1234567.0F,
                          0.0000015F, FLT_MAX, 1.0e-40F};
  CycleThrough(state, values, calculator::NumberToText);
}
BENCHMARK(BM_NumberToText);

void BM_TextToNumber(benchmark::State& state) {
  const char* texts[] = {" 12", "-5", " .333333", " 1.23457E+06", "123456789", "-.5", "+"};
  CycleThrough(state, texts, calculator::TextToNumber);
}
BENCHMARK(BM_TextToNumber);

}  // namespace
