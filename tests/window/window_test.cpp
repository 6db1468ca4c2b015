// The real quib window under a private Xvfb, clicked like a person with xdotool, against the
// headless quib-replay run of the same input: equal pictures pixel for pixel, sizes, closing.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "window_fixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;

// ---------------------------------------------------------------------------------------------
// Journeys: the same clicks on the real window and in quib-replay; after each step the window's
// size, the headless display text and the pictures are compared.

struct Step {
  std::string name;
  std::vector<Click> clicks;
  Size client;
  std::string display;  // what quib-replay says the display box holds then
};

struct Journey {
  std::string name;
  std::vector<Step> steps;  // the first one is start-up itself
};

void PrintTo(const Journey& journey, std::ostream* out) { *out << journey.name; }

const Step StartUp{"start", {}, Narrow, "0"};

const Journey Journeys[] = {
    {"StartUp", {StartUp}},
    {"OnePlusTwoShowsThree", {StartUp, {"sum", {Key1, Plus, Key2, Equals}, Narrow, " 3"}}},
    {"QuickTapsAreNotLost", {StartUp, {"sum", {Tap(Key1), Tap(Plus), Tap(Key2), Tap(Equals)}, Narrow, " 3"},
                             {"wide", {Tap(RightClick)}, Wide, " 3"}}},
    {"RightClickWidensThenNarrows", {StartUp, {"wide", {RightClick}, Wide, "0"}, {"narrow", {RightClick}, Narrow, "0"}}},
    {"GameKeyOpensMenuAndBackReturns", {StartUp, {"menu", {GameKey}, Wide, "0"}, {"back", {Back}, Narrow, "0"}}},
    {"RightClickOnMenu", {StartUp, {"menu", {GameKey}, Wide, "0"}, {"narrow", {RightClick}, Narrow, "0"},
                          {"wide", {RightClick}, Wide, "0"}}},
    {"PendingStepSurvivesMenu",
     {StartUp, {"menu", {Key7, Plus, GameKey}, Wide, " 7"}, {"nine", {Back, Key2, Equals}, Narrow, " 9"}}},
    // A button pressed over the window comes up wherever it is released; a press outside is not seen.
    {"NarrowingUnderThePointer",
     {StartUp, {"wide", {RightClick}, Wide, "0"}, {"narrow", {Right(250, 64)}, Narrow, "0"},
      {"keys", {Key1, Key2, Key3}, Narrow, "123"}}},
    {"KeySlidOffTheWindow",
     {StartUp, {"slid-off", {Drag(Key1, 250, 88)}, Narrow, "1"}, {"next-key", {Key2}, Narrow, "12"},
      {"slid-off-the-bottom", {Drag(Key3, 84, 160)}, Narrow, "123"}}},
    {"PressOutsideIsNotSeen",
     {StartUp, {"outside", {Left(250, 88), Right(250, 88)}, Narrow, "0"},
      {"slid-onto-a-key", {Drag(Left(250, 88), 20, 88), Drag(Right(84, 160), 84, 64)}, Narrow, "0"}}},
};

struct HeadlessRun {
  std::vector<std::string> snapshots;  // one picture per step
  std::vector<std::string> displays;   // the display text at each step
};

// The clicks as quib-replay script lines, at the pace the real clicks go.
HeadlessRun RunHeadless(const Journey& journey, const std::string& directory) {
  std::ostringstream script;
  HeadlessRun run;
  int t = 1000;
  for (const Step& step : journey.steps) {
    for (const Click& click : step.clicks) {
      const char* button = click.button == 1 ? "left" : "right";
      script << t << " move " << click.x << ' ' << click.y << '\n' << t + 100 << " press " << button << '\n';
      if (click.drag) {
        script << t + 150 << " move " << click.toX << ' ' << click.toY << '\n';
      }
      script << t + (click.tap ? 101 : 200) << " release " << button << '\n';
      t += 500;
    }
    const std::string snapshot = directory + "/" + step.name + "-replay.png";
    script << t << " snapshot " << snapshot << '\n' << t << " sync\n";
    run.snapshots.push_back(snapshot);
    t += 500;
  }
  script << t << " close\n";
  std::istringstream trace(RunReplayScript(script.str(), directory));
  std::string line, display;
  while (std::getline(trace, line)) {
    const std::string event = line.substr(line.find(' ') + 1);
    if (event.rfind("display ", 0) == 0) display = test_support::QuotedText(event);
    if (event == "sync") run.displays.push_back(display);
  }
  return run;
}

class JourneyWindowTest : public WindowTest {
 protected:
  // Plays the journey in quib-replay, then in the real window started with `environment`, and
  // compares them after each step.
  void PlayJourney(const Journey& journey, const std::vector<std::string>& environment = {}) {
    const HeadlessRun headless = RunHeadless(journey, directory_);
    ASSERT_EQ(headless.displays.size(), journey.steps.size()) << "quib-replay answered too few syncs";
    ASSERT_NO_FATAL_FAILURE(Launch(environment));
    for (std::size_t i = 0; i < journey.steps.size(); ++i) {
      const Step& step = journey.steps[i];
      SCOPED_TRACE("step " + step.name);
      for (const Click& click : step.clicks) {
        ASSERT_NO_FATAL_FAILURE(PerformClick(click));
      }
      // The comparison means something only when the headless run shows what the step is for.
      EXPECT_EQ(headless.displays[i], step.display) << "quib-replay's display after step " << step.name;
      ASSERT_NO_FATAL_FAILURE(ExpectClientSize(step.client, "after step " + step.name));
      ExpectScreenshotEquals(headless.snapshots[i], step.name);
    }
  }
};

class JourneyTest : public JourneyWindowTest, public testing::WithParamInterface<Journey> {};

TEST_P(JourneyTest, WindowMatchesReplay) {
  ASSERT_NO_FATAL_FAILURE(PlayJourney(GetParam()));
  EXPECT_FALSE(quib_.Poll()) << "quib ended early: " << quib_.Poll()->Describe();
}

INSTANTIATE_TEST_SUITE_P(Window, JourneyTest, testing::ValuesIn(Journeys),
                         [](const testing::TestParamInfo<Journey>& info) { return info.param.name; });

// A finger's taps: the pointer lands, and the button goes down and up, in one burst of requests,
// each after more than a second without input. Each acts on the key under it, never on the one
// where the pointer was before.
TEST_F(WindowTest, TapsWhoseMoveComesWithThePressActWhereTheyAreMade) {
  const std::string typed = Path("typed-replay.png");
  RunReplayScript("1000 click left 20 88\n1500 click left 84 40\n2000 click left 84 88\n2500 click left 20 40\n"
                  "3000 snapshot " + typed + "\n3100 close\n",
                  directory_);
  ASSERT_NO_FATAL_FAILURE(Launch());
  for (const Click& key : {Key1, Left(84, 40), Key3, Key7}) {
    std::this_thread::sleep_for(1200ms);
    ASSERT_NO_FATAL_FAILURE(Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(key.x),
                                     std::to_string(key.y), "mousedown", "1", "mouseup", "1"}));
  }
  ExpectScreenshotEquals(typed, "typed");
  EXPECT_FALSE(quib_.Poll()) << "quib ended early: " << quib_.Poll()->Describe();
}

// ---------------------------------------------------------------------------------------------

TEST_F(WindowTest, FoundByItsExactTitleAtItsPlace) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_EQ(screen_->Title(window_), Title);
  EXPECT_EQ(screen_->WindowPid(window_), static_cast<long>(quib_.Pid())) << "the window is not our quib's";
  const std::optional<Size> size = screen_->ClientSize(window_);
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(*size, Narrow) << size->width << "x" << size->height;
  // With no window manager there is no frame: the client area takes the frame's corner.
  const std::optional<Point> place = screen_->ScreenPosition(window_);
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(*place, (Point{200, 120})) << "at (" << place->x << "," << place->y << ")";
}

TEST_F(JourneyWindowTest, WithoutAnyFontInstalledItShowsItsTextsAsInTheReplay) {
  // The glyphs are built into the program: a font configuration that knows no fonts at all
  // changes nothing on the screen, neither the display's digits nor the menu's Japanese.
  const std::string config = Path("no-fonts.conf");
  WriteFile(config, "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + Path("no-fonts") + "</dir><cachedir>" +
                        Path("font-cache") + "</cachedir></fontconfig>\n");
  const Journey journey{"NoFonts", {StartUp, {"sum", {Key1, Plus, Key2, Equals}, Narrow, " 3"},
                                    {"menu", {GameKey}, Wide, " 3"}}};
  ASSERT_NO_FATAL_FAILURE(PlayJourney(journey, {"FONTCONFIG_FILE=" + config}));
  EXPECT_FALSE(quib_.Poll()) << "quib ended without its fonts: " << quib_.Poll()->Describe();
}

// ---------------------------------------------------------------------------------------------
// A close request ends the process with code 0 within half a second, whatever the program is doing;
// so does SIGTERM, which the session sends at logout and kill sends by default.

struct CloseCase {
  std::string name;
  std::vector<Click> clicks;  // made first
  std::optional<Click> held;  // then this button is pressed and kept down
  Size client;
  bool terminate = false;  // SIGTERM instead of the window manager's close request
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

const CloseCase CloseCases[] = {
    {"IdleOnCalculator", {}, std::nullopt, Narrow},
    {"AfterASum", {Key1, Plus, Key2, Equals}, std::nullopt, Narrow},
    {"WhileAKeyIsHeld", {}, Key1, Narrow},
    {"WhileTheRightButtonIsHeld", {}, RightClick, Wide},
    {"OnTheMenu", {GameKey}, std::nullopt, Wide},
    {"WhileBackIsHeld", {GameKey}, Back, Narrow},
    {"TerminatedIdleOnCalculator", {}, std::nullopt, Narrow, true},
    {"TerminatedOnTheMenu", {GameKey}, std::nullopt, Wide, true},
    {"TerminatedWhileAKeyIsHeld", {}, Key1, Narrow, true},
};

class CloseTest : public WindowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, EndsWithCodeZeroWithinHalfASecond) {
  const CloseCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Launch());
  for (const Click& click : c.clicks) {
    ASSERT_NO_FATAL_FAILURE(PerformClick(click));
  }
  if (c.held) {
    ASSERT_NO_FATAL_FAILURE(Hold(*c.held));
  }
  ASSERT_NO_FATAL_FAILURE(ExpectClientSize(c.client, "before the close request"));
  ASSERT_FALSE(quib_.Poll()) << "quib ended before the close request: " << quib_.Poll()->Describe();

  const auto sent = std::chrono::steady_clock::now();
  if (c.terminate) {
    kill(quib_.Pid(), SIGTERM);
  } else {
    screen_->RequestClose(window_);
  }
  const std::optional<Exit> done = quib_.Wait(5s);
  const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
  const std::string request = c.terminate ? "SIGTERM" : "the close request";
  ASSERT_TRUE(done.has_value()) << "quib still runs 5 s after " << request;
  EXPECT_TRUE(done->normal && done->code == 0) << "quib ended with " << done->Describe()
                                               << ", stderr: " << ReadFile(Path("quib.err"));
  EXPECT_LE(elapsed, 500.0) << "quib took " << elapsed << " ms to end after " << request;
  RecordProperty("close_to_exit_ms", std::to_string(elapsed));
}

INSTANTIATE_TEST_SUITE_P(Window, CloseTest, testing::ValuesIn(CloseCases),
                         [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// A run that goes well prints nothing, not even where the machine has no sound card to beep on.
TEST_F(WindowTest, ABeepAndACloseLeaveStandardErrorEmpty) {
  const Journey beep{"beep", {StartUp, {"err", {Key1, Divide, Key0, Equals}, Narrow, "ERR"}}};
  const HeadlessRun headless = RunHeadless(beep, directory_);
  ASSERT_EQ(headless.displays.back(), "ERR");
  ASSERT_NO_FATAL_FAILURE(Launch());
  for (const Click& click : beep.steps.back().clicks) {
    ASSERT_NO_FATAL_FAILURE(PerformClick(click));
  }
  // The error trap's beep is what shows ERR.
  ExpectScreenshotEquals(headless.snapshots.back(), "err");
  std::this_thread::sleep_for(500ms);
  screen_->RequestClose(window_);
  const std::optional<Exit> done = quib_.Wait(5s);
  ASSERT_TRUE(done.has_value()) << "quib still runs 5 s after the close request";
  EXPECT_TRUE(done->normal && done->code == 0) << "quib ended with " << done->Describe();
  EXPECT_EQ(ReadFile(Path("quib.err")), "");
  EXPECT_EQ(ReadFile(Path("quib.out")), "");
}

// ---------------------------------------------------------------------------------------------
// Without a display quib says so in one line on standard error and exits with code 1.

// A display number with no server behind it, neither a socket file nor an abstract socket.
std::string UnusedDisplay() {
  const std::string sockets = ReadFile("/proc/net/unix");
  for (int n = 4000 + static_cast<int>(getpid() % 1000);; ++n) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (!std::filesystem::exists(socket) && !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") &&
        sockets.find(socket + "\n") == std::string::npos) {
      return ":" + std::to_string(n);
    }
  }
}

struct NoDisplayCase {
  std::string name;
  bool unset;
  std::string display;  // when set; "unused" picks a free display number
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

const NoDisplayCase NoDisplayCases[] = {
    {"Unset", true, ""},
    {"Empty", false, ""},
    {"NoServerThere", false, "unused"},
    {"Malformed", false, "no-such-display"},
};

class NoDisplayTest : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayTest, OneLineOnStandardErrorAndCodeOne) {
  const NoDisplayCase& c = GetParam();
  const std::string directory = OutputDirectory();
  std::vector<std::string> add;
  if (!c.unset) add.push_back("DISPLAY=" + (c.display == "unused" ? UnusedDisplay() : c.display));
  const std::vector<std::string> environment =
      Environment({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, add);
  const std::optional<Exit> done =
      RunToEnd({QUIB_EXECUTABLE}, environment, directory + "/quib.out", directory + "/quib.err", 5s);
  ASSERT_TRUE(done.has_value()) << "quib still runs after 5 s without a display";
  EXPECT_TRUE(done->normal && done->code == 1) << "quib ended with " << done->Describe();
  const std::string errors = ReadFile(directory + "/quib.err");
  EXPECT_TRUE(errors.size() > 1 && errors.back() == '\n' && errors.find('\n') == errors.size() - 1)
      << "standard error is not one line: \"" << errors << "\"";
  EXPECT_EQ(ReadFile(directory + "/quib.out"), "") << "quib wrote on standard output";
}

INSTANTIATE_TEST_SUITE_P(Window, NoDisplayTest, testing::ValuesIn(NoDisplayCases),
                         [](const testing::TestParamInfo<NoDisplayCase>& info) { return info.param.name; });

}  // namespace
}  // namespace window_test
