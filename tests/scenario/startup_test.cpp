// Start-up, the error trap, closing and determinism, seen through quib-replay.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "art/resources.h"
#include "tests/scenario/harness.h"

namespace {

using scenario::Replay;

// Decoded from the embedded bitmap, so the picture checks compare with the source art, not with a
// stored snapshot.
screen::Bitmap Artwork() { return screen::DecodeBmp(art::Resource("artwork.bmp")); }

TEST(StartUp, ShowsTheCalculatorPictureAndZero) {
  const std::string shot = scenario::OutputPath("startup.png");
  const auto run = Replay("100 snapshot " + shot + "\n200 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The lines are indexed below, so a short trace has to stop the test here.
  ASSERT_GE(run.lines.size(), 3U);
  EXPECT_EQ(run.lines[0].event, "image artwork 0 0 320 128 0 0");
  EXPECT_EQ(run.lines[1].event, "display \"0\"");
  EXPECT_EQ(run.Count("image artwork 0 0 320 128 0 0"), 2) << "start-up, then the calculator screen";
  EXPECT_EQ(run.Matching("size").size(), 0U) << "the window starts narrow";
  EXPECT_EQ(run.lines.back().event, "end");
  // Scripts count in milliseconds and the trace in microseconds, so the close at 200 ends the run
  // at 200'000.
  EXPECT_EQ(run.lines.back().time, 200'000);

  const scenario::Picture picture = scenario::LoadPng(shot);
  ASSERT_EQ(picture.width, 168);
  ASSERT_EQ(picture.height, 128);
  // The trace draws the artwork 320 wide, but the narrow window shows just its left 168 columns.
  // An empty string means no pixel differs.
  EXPECT_EQ(scenario::FirstDifference(picture, 0, 0, Artwork(), 0, 0, 168, 128, true), "");
  // "0" stands at the right end of the white display, in black.
  int dark = 0, darkLeft = 0;
  for (int y = 8; y < 24; ++y) {
    for (int x = 8; x < 160; ++x) {
      const bool isDark = (picture.At(x, y) & 0xFF) < 128;
      dark += isDark;
      darkLeft += isDark && x < 140;
    }
  }
  // The digit must lie within columns 140 to 159. Asking for more than 15 dark pixels keeps a
  // blank display from passing the second check.
  EXPECT_GT(dark, 15);
  EXPECT_EQ(darkLeft, 0);
}

TEST(ErrorTrap, ARunTimeErrorBeepsShowsErrAndReturnsToTheCalculator) {
  const std::string script = scenario::ClickKeys("5/0=", 500, 200) + "1500 close\n";
  const auto run = Replay(script);
  ASSERT_EQ(run.status, 0) << run.errors;
  const int beep = run.Find("beep");
  // Stops the test if there was no beep, since the next lines index the trace from it.
  ASSERT_GE(beep, 0);
  EXPECT_EQ(run.Count("beep"), 1);
  EXPECT_EQ(run.lines[beep + 1].event, "display \"ERR\"");
  EXPECT_EQ(run.lines[beep + 2].event, "image artwork 0 0 320 128 0 0") << "the calculator screen is entered again";
  // Entering the calculator screen again must not put another text over ERR.
  EXPECT_EQ(run.Displays().back(), "ERR");
}

TEST(Closing, EndsTheRunAtAnyMoment) {
  // Before the first key, inside a key's 40 ms hold, while the key is held, between keys, during the
  // menu's opening pause and on the menu.
  for (const int closeAt : {0, 1, 505, 530, 545, 600, 930, 1000, 1100, 1305, 1400}) {
    const std::string script = scenario::ClickKeys("1+G", 500, 200) + "1300 click left 148 112\n" +
                               std::to_string(closeAt) + " close\n";
    std::string sorted;
    // Lines must not go back in time: drop the clicks after the close.
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      // std::stoi reads the leading number and stops at the space, so "1300 click left 148 112"
      // gives 1300. It would read a relative "+200" as 200, so this filter needs absolute times.
      // The close itself passes because equal times are kept.
      if (std::stoi(line) <= closeAt) sorted += line + "\n";
    }
    const auto run = Replay(sorted);
    ASSERT_EQ(run.status, 0) << closeAt << ": " << run.errors;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back().event, "end") << closeAt;
    EXPECT_GE(run.lines.back().time, closeAt * 1000) << closeAt;
    // The run has to end within 100 microseconds of the close: for 505 ms, from 505'000 up to
    // 505'099.
    EXPECT_LT(run.lines.back().time, closeAt * 1000 + 100) << closeAt;
  }
}

TEST(Determinism, TheSameScriptGivesTheSameTraceAndSnapshot) {
  std::string traces[2];
  std::string pictures[2];
  for (int i = 0; i < 2; ++i) {
    // Each run writes its own file, so the second cannot pass on the first one's picture. The
    // traces can then match only if they leave out the file name.
    const std::string shot = scenario::OutputPath("determinism" + std::to_string(i) + ".png");
    // The clock is fixed so that the time of day cannot make the two runs differ.
    const auto run = Replay("clock 12:34:56\n" + scenario::ClickKeys("12+7=G", 300, 150) + "1500 click right 100 100\n" +
                            "1800 snapshot " + shot + "\n2000 close\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    traces[i] = run.trace;
    std::ifstream file(shot, std::ios::binary);
    pictures[i].assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(traces[0], traces[1]);
  // Two missing files would both read as empty and compare equal.
  EXPECT_FALSE(pictures[0].empty());
  EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(ReplayExample, PrintsTheDisplaysOfOnePlusTwo) {
  const auto run = Replay(
      "clock 12:00:00\n"
      "500 click left 20 88      # the key 1\n"
      "+200 click left 116 112   # +\n"
      "+200 click left 52 88     # 2\n"
      "+200 click left 84 112    # =\n"
      "+500 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  // A number being typed has no leading space, while the one shown after + or = has.
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0", "1", " 1", "2", " 3"}));
  EXPECT_EQ(run.lines.back().event, "end");
  // A time with + counts from the line before: 500 + 200 + 200 + 200 + 500 = 1600 ms.
  EXPECT_EQ(run.lines.back().time, 1'600'000);
}

}  // namespace

namespace {

TEST(ErrorTrap, LeavesAWideWindowWideAndShowsTheCalculatorOverItsFullWidth) {
  const std::string shot = scenario::OutputPath("error-wide.png");
  const auto run = Replay("300 click right 50 50\n" + scenario::ClickKeys("5/0=", 500, 200) + "1300 snapshot " + shot +
                          "\n1400 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The right click widens the window and gives the one size line. A second would mean that the
  // error had resized it.
  EXPECT_EQ(run.Matching("size").size(), 1U);
  EXPECT_EQ(run.Displays().back(), "ERR");
  const scenario::Picture picture = scenario::LoadPng(shot);
  ASSERT_EQ(picture.width, 320);
  EXPECT_EQ(scenario::FirstDifference(picture, 0, 0, Artwork(), 0, 0, 320, 128, true), "");
}

}  // namespace
