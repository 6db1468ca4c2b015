// A broken invariant in a program linked as quib is: one line on standard error, then the error trap.
#include <gtest/gtest.h>

#include <regex>

#include "tests/slots/slot_player.h"

namespace slots_test {
namespace {

constexpr const char* StartPressed = "image sprite 24 16 24 16 292 72";

#ifdef QUIB_INVARIANTS
TEST(BrokenInvariant, BeepsShowsErrAndReturnsToTheCalculatorSayingWhatBrokeInOneLine) {
  // More credits than the machine can ever hold: the first frame at speed finds them.
  SlotPlayer player;
  player.StartWithCredits(2'000'000).EnterGame().RaiseBet(1).Click(Start, 1500);
  for (const char key : std::string("1+2=")) player.Click(scenario::KeyCentre(key), 300);
  testing::internal::CaptureStderr();
  const auto run = player.Play();
  const std::string errors = testing::internal::GetCapturedStderr();

  const std::regex oneLine("quib: invariant broken at [^\n]*slots/reels\\.cpp:[0-9]+: [^\n]+\n");
  EXPECT_TRUE(std::regex_match(errors, oneLine)) << errors;
  const int pressed = run.Find(StartPressed);
  const int beep = run.Find("beep");
  ASSERT_GT(pressed, 0);
  ASSERT_GT(beep, pressed);
  EXPECT_EQ(run.Count("beep"), 1);
  EXPECT_EQ(run.lines[beep + 1].event, "display \"ERR\"");
  EXPECT_EQ(run.lines[beep + 2].event, "image artwork 0 0 320 128 0 0") << "the calculator over the wide window";
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0", "ERR", "1", " 1", "2", " 3"})) << "the keypad works again";
}
#endif

}  // namespace
}  // namespace slots_test
