// Taps as a touch screen or a quick hand makes them: the pointer lands and the button goes down at
// once, or a moment later, after the program has waited a while for input. The press acts where it
// is made, never where the pointer was before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/scripted_input.h"
#include "tests/scenario/harness.h"

namespace {

using driver::FormatTime;

struct TapCase {
  std::int64_t moveBefore;  // microseconds from the move to the press
  int quiet;                // milliseconds without input before each tap
};

void PrintTo(const TapCase& c, std::ostream* out) {
  *out << "move " << c.moveBefore << " us before the press, after " << c.quiet << " ms without input";
}

class Taps : public testing::TestWithParam<TapCase> {};

// Four keys tapped in turn, each at another place than the one before, so that a press read at the
// pointer's old place types the previous key again.
TEST_P(Taps, EachTapActsOnTheKeyUnderIt) {
  const TapCase& c = GetParam();
  std::string script;
  std::int64_t release = 500'000;  // the calculator is drawn and waits by then
  for (const char key : std::string("1937")) {
    const scenario::Point p = scenario::KeyCentre(key);
    const std::int64_t press = release + std::int64_t{c.quiet} * 1000;
    script += FormatTime(press - c.moveBefore) + " move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    script += FormatTime(press) + " press left\n";
    release = press + 30'000;
    script += FormatTime(release) + " release left\n";
  }
  const auto run = scenario::Replay(script + FormatTime(release + 500'000) + " close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0", "1", "19", "193", "1937"})) << script;
}

std::vector<TapCase> TapCases() {
  std::vector<TapCase> cases;
  for (const int quiet : {400, 1200, 2000}) {
    for (const std::int64_t moveBefore : {0, 100, 1'000, 10'000}) cases.push_back({moveBefore, quiet});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(MoveAndPress, Taps, testing::ValuesIn(TapCases()), [](const auto& info) {
  return "Move" + std::to_string(info.param.moveBefore) + "usBefore_After" + std::to_string(info.param.quiet) + "ms";
});

}  // namespace
