// The window on screens of 16 bits a pixel (RGB565, as VNC and remote desktops often give) and 30
// (10 bits a channel) beside the rig's 24, each offering a DirectColor visual too: the picture,
// read through the window's colormap, is the headless snapshot at the screen's precision, and a
// played session goes on to its end with quib-replay's trace.
#include <string>

#include "window_fixture.h"

namespace window_test {
namespace {

constexpr Click Key8 = Left(52, 40), Times = Left(116, 64);

// Each channel cut to its top bits, as a screen of that many bits a channel holds it.
Picture AtPrecision(const Picture& picture, const VirtualScreen::ChannelBits& bits) {
  const auto mask = [](int width) { return width >= 8 ? 0xFFU : (0xFFU << (8 - width)) & 0xFFU; };
  const std::uint32_t keep = mask(bits.red) << 16 | mask(bits.green) << 8 | mask(bits.blue);
  Picture cut = picture;
  for (std::uint32_t& pixel : cut.pixels) pixel &= keep;
  return cut;
}

class DepthTest : public WindowTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    directory_ = OutputDirectory();
    screen_ = std::make_unique<VirtualScreen>(XVFB_EXECUTABLE, directory_ + "/xvfb.log", GetParam());
    // A server that gives another depth than asked would test the wrong thing.
    ASSERT_EQ(screen_->Depth(), GetParam()) << "Xvfb gave another depth; see " << directory_ << "/xvfb.log";
    // Xvfb offers a DirectColor visual beside TrueColor at every depth, which SDL would pick: a
    // window shown through a colormap filled unevenly tints the picture.
    ASSERT_TRUE(screen_->OffersVisual(GetParam(), DirectColor));
  }

  // The window equals the snapshot once both are cut to the screen's bits a channel.
  void ExpectScreenshotAtPrecision(const std::string& expectedPng, const std::string& label) {
    const VirtualScreen::ChannelBits bits = screen_->VisualBits();
    const std::string difference =
        AwaitPicture(AtPrecision(LoadPng(expectedPng), bits), label, SettleTimeout,
                     [&](const Picture& shot) { return AtPrecision(shot, bits); });
    EXPECT_EQ(difference, "") << label << " at " << bits.red << "-" << bits.green << "-" << bits.blue
                              << " bits: the window differs from the quib-replay snapshot\n  window:  "
                              << Path(label + "-window.png") << "\n  replay:  " << expectedPng;
  }
};

TEST_P(DepthTest, TheCalculatorAndTheWideWindowAreTheSnapshotsAtTheScreensPrecision) {
  const std::string product = Path("product-replay.png"), wide = Path("wide-replay.png");
  RunReplayScript("1000 click left 20 40\n1500 click left 116 64\n2000 click left 52 40\n2500 click left 84 112\n"
                  "3000 snapshot " + product + "\n3500 click right 84 64\n4000 snapshot " + wide + "\n4500 close\n",
                  directory_);
  ASSERT_NO_FATAL_FAILURE(Launch());
  for (const Click& key : {Key7, Times, Key8, Equals}) ASSERT_NO_FATAL_FAILURE(PerformClick(key));
  ExpectScreenshotAtPrecision(product, "product");
  ASSERT_NO_FATAL_FAILURE(PerformClick(RightClick));
  ASSERT_NO_FATAL_FAILURE(ExpectClientSize(Wide, "widened"));
  ExpectScreenshotAtPrecision(wide, "wide");
  EXPECT_FALSE(quib_.Poll()) << "quib ended: " << quib_.Poll()->Describe() << ", " << ReadFile(Path("quib.err"));
}

TEST_P(DepthTest, APlayedSessionEndsByItselfWithTheReplaysTrace) {
  ExpectThePlayedSessionsTrace(directory_, [&](const std::vector<std::string>& argv) {
    return Child::Start(argv, QuibEnvironment(screen_->Name()), Path("play.out"), Path("play.err"));
  });
}

INSTANTIATE_TEST_SUITE_P(Window, DepthTest, testing::Values(16, 24, 30),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Bits"; });

}  // namespace
}  // namespace window_test
