// The real quib natively on Wayland: under sway at output scales 1 and 2, clicked and typed at
// through the compositor's own seat, its pixels against quib-replay's snapshots (each pixel a
// square of the output's scale), its width toggled, a played session's trace against the replay's;
// and a compositor without a seat, where quib says so in one line or runs on X.
#include <signal.h>

#include <string>

#include "wayland_compositor.h"
#include "window_fixture.h"

namespace window_test {
namespace {

// quib's floating window once the compositor gives it the size, in the compositor's units (it may
// show the window's first size a moment before), or as it stands at the deadline; empty when gone.
std::optional<Placement> AwaitSize(const Compositor& sway, Size wanted) {
  const auto deadline = std::chrono::steady_clock::now() + SettleTimeout;
  for (;;) {
    const std::optional<Placement> seen = sway.FindWindow("quib", 1s);
    if ((seen && seen->width == wanted.width && seen->height == wanted.height) ||
        std::chrono::steady_clock::now() >= deadline) {
      return seen;
    }
    std::this_thread::sleep_for(50ms);
  }
}

// Empty once the area shows the picture, else where it still differs at the deadline; the last
// shot is kept in the PNG file.
std::string AwaitPicture(const Compositor& sway, const Placement& area, const Picture& expected,
                         const std::string& png) {
  const auto deadline = std::chrono::steady_clock::now() + SettleTimeout;
  for (;;) {
    const std::string difference = Difference(sway.Screenshot(area, png), expected);
    if (difference.empty() || std::chrono::steady_clock::now() >= deadline) return difference;
    std::this_thread::sleep_for(50ms);
  }
}

class WaylandWindowTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    directory_ = ClientDirectory(OutputDirectory());
    sway_ = std::make_unique<Compositor>(Compositor::Sway, directory_, GetParam());
  }
  void TearDown() override {
    quib_.Stop();
    sway_.reset();
  }

  std::string Path(const std::string& file) const { return directory_ + "/" + file; }

  void Launch(const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> argv{QUIB_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    quib_ = Child::Start(sway_->AsClient(argv), sway_->ClientEnvironment(), Path("quib.out"), Path("quib.err"));
    const std::optional<Placement> found =
        sway_->FindWindow("quib", std::chrono::duration_cast<std::chrono::milliseconds>(StartTimeout));
    ASSERT_TRUE(found) << "no floating window of quib's within 10 s; quib "
                       << (quib_.Poll() ? quib_.Poll()->Describe() : std::string("still runs"))
                       << ", stderr: " << ReadFile(Path("quib.err"));
    window_ = *found;
  }

  void PerformClick(const Click& click) { sway_->Click(window_.x + click.x, window_.y + click.y, click.button); }

  // The window's size in the compositor's units once it has settled.
  void ExpectSize(Size wanted, const std::string& when) {
    const std::optional<Placement> seen = AwaitSize(*sway_, wanted);
    ASSERT_TRUE(seen) << "the window is gone " << when;
    window_ = *seen;
    EXPECT_TRUE(seen->width == wanted.width && seen->height == wanted.height)
        << when << ": " << seen->width << "x" << seen->height << ", expected " << wanted.width << "x" << wanted.height;
  }

  // The window shows the snapshot, each pixel a square of the output's scale, once it has settled.
  void ExpectScreenshotEquals(const std::string& expectedPng, const std::string& label) {
    const std::string actualPng = Path(label + "-window.png");
    const std::string difference = AwaitPicture(*sway_, window_, Upscale(LoadPng(expectedPng), GetParam()), actualPng);
    EXPECT_EQ(difference, "") << label << " at scale " << GetParam()
                              << ": the window differs from the quib-replay snapshot\n  window:  " << actualPng
                              << "\n  replay:  " << expectedPng;
  }

  std::string directory_;
  std::unique_ptr<Compositor> sway_;
  Child quib_;
  Placement window_;
};

TEST_P(WaylandWindowTest, TheCalculatorShowsTheSnapshotsOfItsClicksAndKeysAndWidens) {
  const std::string launched = Path("launch-replay.png"), product = Path("product-replay.png"),
                    typed = Path("typed-replay.png"), wide = Path("wide-replay.png");
  RunReplayScript("500 snapshot " + launched + "\n1000 click left 20 40\n1500 click left 116 64\n"
                  "2000 click left 52 40\n2500 click left 84 112\n3000 snapshot " + product +
                  "\n3500 key minus\n+200 key 3\n+200 key Return\n+500 snapshot " + typed +
                  "\n4500 click right 84 64\n5000 snapshot " + wide + "\n5500 close\n",
                  directory_);
  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_EQ(window_.width, Narrow.width);
  EXPECT_EQ(window_.height, Narrow.height);
  ExpectScreenshotEquals(launched, "launch");
  for (const Click& key : {Key7, Left(116, 64), Left(52, 40), Equals}) PerformClick(key);
  ExpectScreenshotEquals(product, "product");
  sway_->Type({"minus", "3", "Return"});
  ExpectScreenshotEquals(typed, "typed");
  PerformClick(RightClick);
  ASSERT_NO_FATAL_FAILURE(ExpectSize(Wide, "widened"));
  ExpectScreenshotEquals(wide, "wide");
  ASSERT_FALSE(quib_.Poll()) << "quib ended: " << quib_.Poll()->Describe() << ", " << ReadFile(Path("quib.err"));
  // SIGTERM ends it as a close does, wherever it waits.
  kill(quib_.Pid(), SIGTERM);
  const std::optional<Exit> ended = quib_.Wait(5s);
  EXPECT_TRUE(ended && ended->normal && ended->code == 0) << (ended ? ended->Describe() : "still runs 5 s after SIGTERM");
  EXPECT_EQ(ReadFile(Path("quib.err")), "");
}

TEST_P(WaylandWindowTest, APlayedSessionEndsByItselfWithTheReplaysTrace) {
  ExpectThePlayedSessionsTrace(directory_, [&](const std::vector<std::string>& argv) {
    return Child::Start(sway_->AsClient(argv), sway_->ClientEnvironment(), Path("play.out"), Path("play.err"));
  });
  EXPECT_EQ(ReadFile(Path("play.err")), "");
}

INSTANTIATE_TEST_SUITE_P(Sway, WaylandWindowTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "Scale" + std::to_string(info.param); });

// QUIB_SCALE counts the output's own pixels: at 1 on an output of scale 2 the window is half as
// large in the compositor's units, and shows each pixel once.
TEST(WaylandWindowScale, QuibScaleCountsTheOutputsOwnPixels) {
  const std::string directory = ClientDirectory(OutputDirectory());
  Compositor sway(Compositor::Sway, directory, 2);
  const std::string launched = directory + "/launch-replay.png";
  RunReplayScript("500 snapshot " + launched + "\n600 close\n", directory);
  Child quib = Child::Start(sway.AsClient({QUIB_EXECUTABLE}), sway.ClientEnvironment({"QUIB_SCALE=1"}),
                            directory + "/quib.out", directory + "/quib.err");
  ASSERT_TRUE(sway.FindWindow("quib", 10s)) << "no window; " << ReadFile(directory + "/quib.err");
  const std::optional<Placement> window = AwaitSize(sway, {Narrow.width / 2, Narrow.height / 2});
  ASSERT_TRUE(window) << "the window is gone; " << ReadFile(directory + "/quib.err");
  EXPECT_EQ(window->width, Narrow.width / 2);
  EXPECT_EQ(window->height, Narrow.height / 2);
  const std::string difference = AwaitPicture(sway, *window, LoadPng(launched), directory + "/launch-window.png");
  EXPECT_EQ(difference, "") << "the window differs from the quib-replay snapshot: " << directory;
}

// A window that cannot be shown (no EGL, which SDL's Wayland windows draw with) ends quib with one
// line, rather than running unseen.
TEST(WaylandWindowThatCannotBeShown, QuibSaysSoInOneLine) {
  const std::string directory = ClientDirectory(OutputDirectory());
  Compositor sway(Compositor::Sway, directory);
  const std::string err = directory + "/quib.err";
  const std::optional<Exit> done =
      sway.Run({QUIB_EXECUTABLE}, "", err, 30s, {"SDL_VIDEO_EGL_DRIVER=" + directory + "/no-such-libEGL.so"});
  ASSERT_TRUE(done) << "quib still runs, unseen";
  EXPECT_TRUE(done->normal && done->code == 1) << done->Describe();
  const std::string said = ReadFile(err);
  EXPECT_TRUE(said.starts_with("quib: cannot ") && said.find('\n') == said.size() - 1) << said;
}

// weston's headless backend offers no seat, on which SDL could not start: quib says so and ends,
// or opens its window on X where there is an X display as well.
TEST(WaylandWithoutASeat, QuibSaysSoInOneLineOrRunsOnX) {
  const std::string directory = ClientDirectory(OutputDirectory());
  Compositor weston(Compositor::SeatlessWeston, directory);
  VirtualScreen x(XVFB_EXECUTABLE, directory + "/xvfb.log");
  const std::string script = directory + "/good.txt";
  WriteFile(script, "500 click left 20 88\n+100 close\n");
  const std::string refused = "quib: cannot open the Wayland display \"" + weston.Name() +
                              "\": the compositor offers no seat (wl_seat), so no keyboard or pointer\n";
  const struct {
    std::string name;
    std::vector<std::string> environment;
    int status;
    std::string err;
  } cases[] = {
      {"no X display", {}, 1, refused},
      {"SDL_VIDEODRIVER=wayland beside an X display", {"DISPLAY=" + x.Name(), "SDL_VIDEODRIVER=wayland"}, 1, refused},
      {"an X display as well", {"DISPLAY=" + x.Name()}, 0, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string err = directory + "/case-" + std::to_string(++n) + ".err";
    const std::optional<Exit> done = weston.Run({QUIB_EXECUTABLE, "--play", script}, "", err, 30s, c.environment);
    ASSERT_TRUE(done) << c.name << ": quib still runs";
    EXPECT_TRUE(done->normal && done->code == c.status) << c.name << ": " << done->Describe();
    EXPECT_EQ(ReadFile(err), c.err) << c.name;
  }
}

}  // namespace
}  // namespace window_test
