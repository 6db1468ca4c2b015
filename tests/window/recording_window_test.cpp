// A session clicked in the real window and recorded: quib-replay of the recording prints the
// session's own trace, and quib --play of it shows the same session again at the same pace; and a
// session played by keys alone, whose recording replays to its trace too.
#include "window_fixture.h"

#include "driver/scripted_input.h"

namespace window_test {
namespace {

// The time of the trace's last line, the end, in seconds.
double EndTime(const std::string& trace) {
  const std::size_t last = trace.rfind('\n', trace.size() - 2);
  const std::size_t start = last == std::string::npos ? 0 : last + 1;
  const std::optional<std::int64_t> time =
      driver::ParseMilliseconds(std::string_view(trace).substr(start, trace.find(' ', start) - start));
  return time ? static_cast<double>(*time) / 1e6 : -1;
}

TEST_F(WindowTest, ARecordedSessionReplaysToItsTraceAndPlaysBackAtItsPace) {
  const std::string recording = Path("session.txt"), trace = Path("session-trace.txt");
  ASSERT_NO_FATAL_FAILURE(Launch({}, {"--record", recording, "--trace", trace}));
  // The calculator, the width toggled there and back, the menu, and reversi: the robot or the
  // user begins; two clicks on the board and a few moves over it.
  for (const Click& click : {Key1, Plus, Key2, Equals, RightClick, RightClick, GameKey, Left(248, 52)}) {
    ASSERT_NO_FATAL_FAILURE(PerformClick(click));
  }
  std::this_thread::sleep_for(1500ms);
  ASSERT_NO_FATAL_FAILURE(MoveTo(200, 30));
  ASSERT_NO_FATAL_FAILURE(MoveTo(230, 60));
  ASSERT_NO_FATAL_FAILURE(PerformClick(Left(190, 20)));
  std::this_thread::sleep_for(2500ms);
  ASSERT_NO_FATAL_FAILURE(PerformClick(Left(238, 52)));
  ASSERT_NO_FATAL_FAILURE(PerformClick(Tap(Left(206, 68))));
  std::this_thread::sleep_for(2500ms);
  screen_->RequestClose(window_);
  const std::optional<Exit> done = quib_.Wait(5s);
  ASSERT_TRUE(done && done->normal && done->code == 0) << (done ? done->Describe() : "still runs");

  const std::string recorded = ReadFile(recording), traced = ReadFile(trace);
  EXPECT_TRUE(recorded.starts_with("clock ")) << recorded;
  EXPECT_NE(recorded.find(" press right\n"), std::string::npos) << recorded;
  EXPECT_TRUE(recorded.ends_with(" close\n")) << recorded;
  EXPECT_TRUE(traced.ends_with(" end\n")) << traced;
  EXPECT_NE(traced.find("display \" 3\""), std::string::npos) << "the sum is not in the trace";
  EXPECT_NE(traced.find("size 320 128"), std::string::npos);

  const std::string replayed = RunReplayScript(recorded, directory_, "replayed");
  EXPECT_EQ(FirstTraceDifference(replayed, traced), "") << "quib-replay of " << recording << " against " << trace;
  EXPECT_TRUE(replayed == traced);

  // Played back in the window: the same trace, at the session's pace.
  const std::string playedTrace = Path("played-trace.txt"), rerecorded = Path("played-session.txt");
  const auto start = std::chrono::steady_clock::now();
  Child player = Child::Start({QUIB_EXECUTABLE, "--play", recording, "--trace", playedTrace, "--record", rerecorded},
                              QuibEnvironment(screen_->Name()), Path("play.out"), Path("play.err"));
  const std::optional<Exit> played = player.Wait(120s);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(played && played->normal && played->code == 0)
      << (played ? played->Describe() : "still runs") << ": " << ReadFile(Path("play.err"));
  EXPECT_EQ(FirstTraceDifference(ReadFile(playedTrace), traced), "") << "quib --play of " << recording;
  EXPECT_EQ(ReadFile(rerecorded), recorded);
  // The pace is the program's own clock: the playback ends at the session's end to the hundredth
  // of a millisecond. The wall clock is kept for the record only, as it is not the program's.
  const double session = EndTime(traced);
  EXPECT_EQ(EndTime(ReadFile(playedTrace)), session) << "the session took " << session << " s of program time";
  RecordProperty("playback_wall_seconds", std::to_string(seconds));
}

// The keyboard's cursor and the presses the keys make there cost the program the time they cost
// in the window, however quickly the keys come: the arrows and Return typed at xdotool's own pace.
TEST_F(WindowTest, ASessionPlayedByKeysAloneReplaysToItsTrace) {
  const std::string recording = Path("session.txt"), trace = Path("session-trace.txt");
  ASSERT_NO_FATAL_FAILURE(Launch({}, {"--record", recording, "--trace", trace}));
  ASSERT_NO_FATAL_FAILURE(Xdotool({"windowfocus", "--sync", std::to_string(window_)}));
  // The width there and back, the menu by arrows, reversi: Space held to choose who begins, then
  // squares by the cursor and by coordinates. (Up stays on the first title: with an odd number of
  // arrows, the menu's loop, four reads a pass, would not come round to the same read by chance.)
  ASSERT_NO_FATAL_FAILURE(Xdotool({"key", "--delay", "300", "shift+F10", "shift+F10", "g"}));
  ASSERT_NO_FATAL_FAILURE(Xdotool({"sleep", "1", "key", "Down", "Up", "Down", "Return"}));
  ASSERT_NO_FATAL_FAILURE(Xdotool({"sleep", "1.5", "keydown", "space", "sleep", "0.1", "keyup", "space", "sleep", "4"}));
  ASSERT_NO_FATAL_FAILURE(Xdotool({"key", "Right", "Down", "Right", "space", "sleep", "3"}));
  ASSERT_NO_FATAL_FAILURE(Xdotool({"key", "--delay", "200", "d", "3", "c", "4", "sleep", "3"}));
  screen_->RequestClose(window_);
  const std::optional<Exit> done = quib_.Wait(5s);
  ASSERT_TRUE(done && done->normal && done->code == 0) << (done ? done->Describe() : "still runs");

  const std::string recorded = ReadFile(recording), traced = ReadFile(trace);
  EXPECT_EQ(recorded.find(" press "), std::string::npos) << "keys alone:\n" << recorded;
  EXPECT_NE(recorded.find(" keydown Down\n"), std::string::npos) << recorded;
  EXPECT_NE(traced.find(" cursor off\n"), std::string::npos) << traced;
  EXPECT_NE(traced.find(" image artwork 320 128 144 128 176 0\n"), std::string::npos) << "no reversi:\n" << traced;
  const std::string replayed = RunReplayScript(recorded, directory_, "replayed");
  EXPECT_EQ(FirstTraceDifference(replayed, traced), "") << "quib-replay of " << recording << " against " << trace;
  EXPECT_TRUE(replayed == traced);
}

}  // namespace
}  // namespace window_test
