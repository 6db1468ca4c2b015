// What every window test needs: a private Xvfb, the real quib in it, clicks made like a person
// with xdotool, and quib-replay's snapshots of the same clicks to compare the window with.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "processes.h"
#include "tests/support/pictures.h"
#include "tests/support/trace_text.h"
#include "xserver.h"

namespace window_test {

using namespace std::chrono_literals;
using test_support::Difference;
using test_support::LoadPng;
using test_support::SavePng;

inline const std::string Title = "Ｑｕｉｂ";
constexpr Size Narrow{168, 128};
constexpr Size Wide{320, 128};
// Generous bounds, so that a loaded machine does not fail a test; none of them is a speed goal.
constexpr auto StartTimeout = 10s;
constexpr auto SettleTimeout = 3s;
// How long a test waits for quib to show or write what it expects next.
constexpr auto AnswerTimeout = 10s;

// One click, as a person makes it: move, a moment, press, a moment, release, a pause.
struct Click {
  int button;  // 1 left, 3 right, as xdotool numbers them
  int x, y;
  bool tap = false;  // released at once, as a touchpad tap is, instead of 100 ms later
  bool drag = false;  // the pointer moves on to (toX, toY) before the release
  int toX = 0, toY = 0;
};
constexpr Click Left(int x, int y) { return {1, x, y}; }
constexpr Click Right(int x, int y) { return {3, x, y}; }
constexpr Click Tap(Click click) { return {click.button, click.x, click.y, true}; }
constexpr Click Drag(Click click, int toX, int toY) { return {click.button, click.x, click.y, false, true, toX, toY}; }

// The keys' centres in client pixels.
constexpr Click Key0 = Left(20, 112), Key1 = Left(20, 88), Key2 = Left(52, 88), Key3 = Left(84, 88),
                Key7 = Left(20, 40), Plus = Left(116, 112), Divide = Left(116, 40), Equals = Left(84, 112),
                GameKey = Left(148, 112);
// The menu's back button covers the game key's place.
constexpr Click Back = Left(148, 112);
// The right button toggles the width wherever it is pressed over the window.
constexpr Click RightClick = Right(84, 64);

// Each pixel as a k x k square, as the window shows it at scale k.
inline Picture Upscale(const Picture& picture, int k) {
  Picture big{.width = picture.width * k, .height = picture.height * k, .pixels = {}};
  big.pixels.reserve(static_cast<std::size_t>(big.width) * big.height);
  for (int y = 0; y < big.height; ++y) {
    for (int x = 0; x < big.width; ++x) big.pixels.push_back(picture.At(x / k, y / k));
  }
  return big;
}

inline std::string OutputDirectory() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  const std::string directory = std::string(WINDOW_TEST_OUTPUT) + "/" + name;
  std::filesystem::create_directories(directory);
  return directory;
}

// The program's environment: our own display and nothing that could pick another video system.
inline std::vector<std::string> QuibEnvironment(const std::string& display) {
  return Environment({"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_VIDEO_X11_VISUALID", "QUIB_SCALE", "GDK_SCALE", "QUIB_LANG"},
                     {"DISPLAY=" + display});
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = OutputDirectory();
    screen_ = std::make_unique<VirtualScreen>(XVFB_EXECUTABLE, directory_ + "/xvfb.log");
  }

  void TearDown() override {
    quib_.Stop();
    screen_.reset();
  }

  std::string Path(const std::string& file) const { return directory_ + "/" + file; }

  // Starts quib, with these NAME=VALUE entries added to its environment and these arguments, and
  // finds its window by the title.
  void Launch(const std::vector<std::string>& extraEnvironment = {}, const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> environment = QuibEnvironment(screen_->Name());
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<std::string> argv{QUIB_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    quib_ = Child::Start(argv, environment, Path("quib.out"), Path("quib.err"));
    window_ = screen_->FindByTitle(Title, std::chrono::duration_cast<std::chrono::milliseconds>(StartTimeout));
    ASSERT_NE(window_, 0UL) << "no viewable window titled " << Title << " within 10 s; quib "
                            << (quib_.Poll() ? quib_.Poll()->Describe() : std::string("still runs"))
                            << ", stderr: " << ReadFile(Path("quib.err"));
  }

  void Xdotool(const std::vector<std::string>& commands) {
    std::vector<std::string> argv{XDOTOOL_EXECUTABLE};
    argv.insert(argv.end(), commands.begin(), commands.end());
    const std::optional<Exit> done =
        RunToEnd(argv, Environment({}, {"DISPLAY=" + screen_->Name()}), "", Path("xdotool.err"), 10s);
    ASSERT_TRUE(done && done->normal && done->code == 0)
        << "xdotool failed: " << (done ? done->Describe() : "no end") << ", " << ReadFile(Path("xdotool.err"));
  }

  void MoveTo(int x, int y) {
    Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y)});
  }

  void PerformClick(const Click& click) {
    const std::string button = std::to_string(click.button);
    if (click.tap) {
      Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(click.x), std::to_string(click.y),
               "sleep", "0.1", "mousedown", button, "mouseup", button, "sleep", "0.4"});
      return;
    }
    if (click.drag) {
      Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(click.x), std::to_string(click.y),
               "sleep", "0.1", "mousedown", button, "sleep", "0.05", "mousemove", "--window", std::to_string(window_),
               std::to_string(click.toX), std::to_string(click.toY), "sleep", "0.05", "mouseup", button, "sleep",
               "0.3"});
      return;
    }
    Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(click.x), std::to_string(click.y),
             "sleep", "0.1", "mousedown", button, "sleep", "0.1", "mouseup", button, "sleep", "0.3"});
  }

  // Presses and keeps the button down.
  void Hold(const Click& click) {
    const std::string button = std::to_string(click.button);
    Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(click.x), std::to_string(click.y),
             "sleep", "0.1", "mousedown", button, "sleep", "0.3"});
  }

  void ExpectClientSize(Size wanted, const std::string& when) {
    const std::optional<Size> size =
        screen_->AwaitClientSize(window_, wanted, std::chrono::duration_cast<std::chrono::milliseconds>(SettleTimeout));
    ASSERT_TRUE(size.has_value()) << "the window is gone " << when;
    EXPECT_EQ(*size, wanted) << when << ": client area " << size->width << "x" << size->height << ", expected "
                             << wanted.width << "x" << wanted.height;
  }

  // Empty once the window, as `seen` turns its pixels, shows the picture; else where it still
  // differs at the deadline. The last shot, so turned, is kept as LABEL-window.png.
  std::string AwaitPicture(const Picture& expected, const std::string& label, std::chrono::milliseconds timeout,
                           const std::function<Picture(const Picture&)>& seen = [](const Picture& shot) { return shot; }) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const Picture actual = seen(screen_->Screenshot(window_));
      const std::string difference = Difference(actual, expected);
      if (difference.empty() || std::chrono::steady_clock::now() >= deadline) {
        SavePng(actual, Path(label + "-window.png"));
        return difference;
      }
      std::this_thread::sleep_for(50ms);
    }
  }

  // The window shows the picture, each pixel as scale x scale, within the timeout; the actual
  // picture is kept beside the expected one.
  void ExpectScreenshotEquals(const std::string& expectedPng, const std::string& label, int scale = 1,
                              std::chrono::milliseconds timeout = SettleTimeout) {
    const std::string difference = AwaitPicture(Upscale(LoadPng(expectedPng), scale), label, timeout);
    const std::string actualPng = Path(label + "-window.png");
    EXPECT_EQ(difference, "") << label << ": the window's client area differs from the quib-replay snapshot\n  window:  "
                              << actualPng << "\n  replay:  " << expectedPng;
  }

  // Waits until the window equals one of the pictures; its index, or -1 with the last picture kept.
  int AwaitOneOf(const std::vector<std::string>& pngs, const std::string& label, std::chrono::milliseconds timeout) {
    std::vector<Picture> expected;
    for (const std::string& png : pngs) expected.push_back(LoadPng(png));
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Picture actual;
    for (;;) {
      actual = screen_->Screenshot(window_);
      for (std::size_t i = 0; i < expected.size(); ++i) {
        if (Difference(actual, expected[i]).empty()) {
          SavePng(actual, Path(label + "-window.png"));
          return static_cast<int>(i);
        }
      }
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(50ms);
    }
    SavePng(actual, Path(label + "-window.png"));
    return -1;
  }

  std::string directory_;
  std::unique_ptr<VirtualScreen> screen_;
  Child quib_;
  Window window_ = 0;
};


// Where two traces first part, for a message.
inline std::string FirstTraceDifference(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string lineA, lineE;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreE = static_cast<bool>(std::getline(e, lineE));
    if (!moreA && !moreE) return "";
    if (!moreA || !moreE || lineA != lineE) {
      return "line " + std::to_string(line) + ": \"" + (moreA ? lineA : "(none)") + "\", expected \"" +
             (moreE ? lineE : "(none)") + "\"";
    }
  }
}

// Waits until the trace file of a quib started with --trace shows the events (its lines without
// their times), each after the one before.
inline void AwaitTrace(const std::string& trace, const std::vector<std::string>& events) {
  std::vector<std::string> lines;
  for (const std::string& event : events) lines.push_back(" " + event + "\n");
  ASSERT_TRUE(AwaitFileContains(trace, lines, AnswerTimeout))
      << "no " << events.back() << " in " << trace << " within " << AnswerTimeout.count() << " s";
}

// Runs quib-replay over the script (written beside the test's other files) and returns its trace.
inline std::string RunReplayScript(const std::string& script, const std::string& directory,
                                   const std::string& name = "script", const std::vector<std::string>& options = {}) {
  const std::string scriptFile = directory + "/" + name + ".txt", traceFile = directory + "/" + name + "-trace.txt";
  WriteFile(scriptFile, script);
  std::vector<std::string> command = {QUIB_REPLAY_EXECUTABLE};
  command.insert(command.end(), options.begin(), options.end());
  command.push_back(scriptFile);
  const std::optional<Exit> done = RunToEnd(command, Environment({}, {}), traceFile,
                                            directory + "/" + name + "-replay.err", 120s);
  if (!done || !done->normal || done->code != 0) {
    throw std::runtime_error("quib-replay " + scriptFile + " failed: " + (done ? done->Describe() : "no end"));
  }
  return ReadFile(traceFile);
}

// A key, the width toggled by the right button, the menu, and reversi begun with a few moves over
// the board: a session that runs out, so that the window closes at the time of its last line.
inline const std::string PlayedSession =
    "clock 09:30:00\n"
    "1000 click left 20 40\n"     // 7
    "+400 click right 84 64\n"    // wide
    "+600 click right 84 64\n"    // narrow
    "+600 click left 148 112\n"   // the game key: the menu
    "+800 click left 248 52\n"    // the reversi title
    "+1500 click left 190 20\n"   // either may begin
    "+2500 move 230 60\n+200 move 206 68\n"
    "+300 click left 238 52\n"
    "+2000 move 100 100\n";

// Plays PlayedSession in the window with quib --play, which `start` starts with standard error
// going to play.err in the directory, to its own end; its trace is quib-replay's of the session.
inline void ExpectThePlayedSessionsTrace(const std::string& directory,
                                         const std::function<Child(const std::vector<std::string>&)>& start) {
  const std::string expected = RunReplayScript(PlayedSession, directory, "session");
  ASSERT_NE(expected.find("size 320 128"), std::string::npos) << expected;
  const std::string script = directory + "/played.txt", trace = directory + "/played-trace.txt";
  WriteFile(script, PlayedSession);
  Child player = start({QUIB_EXECUTABLE, "--play", script, "--trace", trace});
  const std::optional<Exit> played = player.Wait(60s);
  ASSERT_TRUE(played && played->normal && played->code == 0)
      << (played ? played->Describe() : "still runs after 60 s") << ": " << ReadFile(directory + "/play.err");
  EXPECT_EQ(FirstTraceDifference(ReadFile(trace), expected), "")
      << "quib --play's trace " << trace << " against quib-replay's " << directory << "/session-trace.txt";
  EXPECT_TRUE(ReadFile(trace) == expected);
}

}  // namespace window_test
