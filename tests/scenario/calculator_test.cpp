// The calculator, the width toggle and the game menu, driven by mouse as a person would.
#include <gtest/gtest.h>

#include "art/resources.h"
#include "tests/scenario/harness.h"
#include "tests/support/key_sequences.h"

namespace {

using scenario::Replay;

// The display after each key of a sequence clicked one every 200 ms; G opens the game menu, whose
// back button, where the game key was, is clicked 400 ms later, and the next key 400 ms after it
// (the back button holds its cap 200 ms).
std::vector<std::string> DisplaysAfterEachKey(std::string_view keys) {
  std::string script;
  std::vector<int> looked;  // when each key's display is read: as the next key comes
  int time = 500;
  for (const char key : keys) {
    script += scenario::ClickKeys(std::string(1, key), time, 0);
    if (key == 'G') {
      time += 400;
      script += scenario::ClickKeys("G", time, 0);
      time += 200;
    }
    time += 200;
    looked.push_back(time);
  }
  const auto run = Replay(script + std::to_string(time) + " close\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> shown;
  for (const int at : looked) shown.push_back(run.DisplayBefore(std::int64_t{at} * 1000));
  return shown;
}

TEST(KeySequences, ShowWhatTheCalculatorComputes) {
  for (const test_support::KeySequence& c : test_support::KeySequences()) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> all = DisplaysAfterEachKey(c.keys);
    const std::vector<std::string> expected = test_support::LastDisplays(c);
    ASSERT_LE(expected.size(), all.size());
    EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(expected.size()), all.end()), expected);
  }
}

TEST(Keypad, AHeldKeyActsOnceAndItsCapStaysUntilTheRelease) {
  const auto run = Replay("500 click left 20 88 2000\n2600 click left 20 88\n3000 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0", "1", "11"}));
  const auto caps = run.Matching("image sprite 0 16 24 16 8 80");
  ASSERT_EQ(caps.size(), 2U);
  // The picture comes back only after the release at 2500.
  const int cap = run.Find("image sprite 0 16 24 16 8 80");
  EXPECT_EQ(run.lines[cap + 1].event, "image artwork 0 0 320 128 0 0");
  EXPECT_GE(run.lines[cap + 1].time, 2'500'000);
}

TEST(Keypad, TheCapIsShownAtTheKeysPlace) {
  const struct {
    char key;
    const char* cap;
  } cases[] = {{'7', "image sprite 0 112 24 16 8 32"},   {'/', "image sprite 0 224 24 16 104 32"},
               {'A', "image sprite 0 256 24 16 136 32"}, {'C', "image sprite 0 272 24 16 136 56"},
               {'*', "image sprite 0 208 24 16 104 56"}, {'-', "image sprite 0 192 24 16 104 80"},
               {'0', "image sprite 0 0 24 16 8 104"},    {'.', "image sprite 0 160 24 16 40 104"},
               {'=', "image sprite 0 240 24 16 72 104"}, {'+', "image sprite 0 176 24 16 104 104"},
               {'G', "image sprite 0 288 24 16 136 104"}};
  for (const auto& c : cases) {
    const auto run = Replay(scenario::ClickKeys(std::string(1, c.key), 500, 200) + "800 close\n");
    EXPECT_EQ(run.Count(c.cap), 1) << c.key;
  }
}

TEST(Keypad, ASecondPointShowsNoCapAndDoesNotWaitForTheRelease) {
  const auto run = Replay("500 click left 52 112\n700 click left 52 112 300\n1100 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Count("image sprite 0 160 24 16 40 104"), 1);
  // Held on an ignored key, the screen redraws again and again.
  int redraws = 0;
  for (const auto& line : run.Matching("image artwork 0 0 320 128 0 0")) {
    redraws += line.time > 700'000 && line.time < 1'000'000;
  }
  EXPECT_GT(redraws, 10);
}

TEST(Keypad, APressOutsideTheKeypadDoesNothingAndAGapBlanksThePreviousKey) {
  // Outside the keypad the picture is not redrawn while the button is held.
  const auto outside = Replay("500 click left 100 12 300\n900 click left 164 60 300\n1300 close\n");
  EXPECT_EQ(outside.Count("image artwork 0 0 320 128 0 0"), 2);
  // On a gap it is redrawn; dragging onto a key with the button held makes that key act.
  const auto drag = Replay("500 press left 36 40\n600 move 20 40\n700 release left\n900 close\n");
  EXPECT_GT(drag.Count("image artwork 0 0 320 128 0 0"), 10);
  EXPECT_EQ(drag.Displays(), (std::vector<std::string>{"0", "7"}));
}

TEST(ErrorTrapOnTheKeypad, TheStillHeldKeyIsAppliedAgainOnTheClearedRegisters) {
  // 5 / 0 = with the "=" held: the trap beeps and shows ERR, and the held "=" acts once more
  // (nothing is pending, so the display stays), showing its cap until the release.
  const auto run = Replay(scenario::ClickKeys("5/0", 500, 200) + "1100 click left 84 112 800\n2200 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Count("beep"), 1);
  const int err = run.Find("display \"ERR\"");
  ASSERT_GE(err, 0);
  const int cap = run.Find("image sprite 0 240 24 16 72 104", err);
  ASSERT_GT(cap, err);
  EXPECT_LT(run.lines[cap].time, 1'200'000);
  EXPECT_EQ(run.Displays().back(), "ERR");
  EXPECT_EQ(run.Count("image sprite 0 240 24 16 72 104"), 1);
}

TEST(WidthToggle, TheRightButtonTogglesOncePerPressOnTheCalculatorAndTheMenu) {
  const auto run = Replay(
      "500 click right 50 50 700\n"   // held: one toggle
      "1500 click right 50 50\n"      // back to narrow
      "2000 click left 148 112\n"     // the game key: the menu, wide
      "2500 click right 100 110 400\n"
      "3200 click right 100 110\n"
      "3600 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> sizes;
  for (const auto& line : run.Matching("size ")) sizes.push_back(line.event);
  EXPECT_EQ(sizes, (std::vector<std::string>{"size 320 128", "size 168 128", "size 320 128", "size 168 128",
                                             "size 320 128"}));
}

TEST(WidthToggle, WithBothButtonsHeldTheWidthTogglesFirstThenTheKeyActs) {
  const auto run = Replay("500 press right 20 88\n500 press left 20 88\n800 release right\n900 release left\n1000 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const int size = run.Find("size 320 128");
  const int one = run.Find("display \"1\"");
  ASSERT_GE(size, 0);
  ASSERT_GT(one, size);
  EXPECT_GE(run.lines[one].time, 800'000);
}

// A button pressed over the window comes up wherever it is released; a press outside is not seen.
TEST(ReleaseOutside, NarrowingUnderThePointerLeavesTheKeysWorking) {
  // The right press on the game half narrows the window out from under the pointer, so the
  // release falls outside the narrow window.
  const auto run = Replay("500 click right 50 50\n1000 click right 250 64\n" + scenario::ClickKeys("123", 1500, 200) +
                          "2300 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> sizes;
  for (const auto& line : run.Matching("size ")) sizes.push_back(line.event);
  EXPECT_EQ(sizes, (std::vector<std::string>{"size 320 128", "size 168 128"}));
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0", "1", "12", "123"}));
}

TEST(ReleaseOutside, AKeyCapSlidOffTheWindowComesUpAtTheRelease) {
  const struct {
    const char* name;
    const char* slide;  // the key 1 pressed at 500, slid off and released at 700
  } cases[] = {
      {"right", "600 move 200 88\n700 release left 200 88\n"},
      {"bottom", "600 move 20 140\n700 release left 20 140\n"},
      {"left", "600 move -5 88\n700 release left -5 88\n"},
  };
  for (const auto& c : cases) {
    const std::string shot = scenario::OutputPath(std::string("slid-off-") + c.name + ".png");
    const auto run = Replay(std::string("500 press left 20 88\n") + c.slide + "750 snapshot " + shot +
                            "\n1000 click left 52 88\n1300 close\n");
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.errors;
    EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0", "1", "12"})) << c.name;
    // The cap comes up (the calculator picture is drawn again) at the release, not before.
    const int cap = run.Find("image sprite 0 16 24 16 8 80");
    ASSERT_GE(cap, 0) << c.name;
    const int up = run.Find("image artwork 0 0 320 128 0 0", static_cast<std::size_t>(cap));
    ASSERT_GT(up, cap) << c.name;
    EXPECT_GE(run.lines[up].time, 700'000) << c.name;
    EXPECT_LT(run.lines[up].time, 750'000) << c.name;
    // What a person sees then: the keypad as drawn, no key down.
    const screen::Bitmap artwork = screen::DecodeBmp(art::Resource("artwork.bmp"));
    EXPECT_EQ(scenario::FirstDifference(scenario::LoadPng(shot), 0, 0, artwork, 0, 0, 168, 128, true), "") << c.name;
  }
}

TEST(ReleaseOutside, APressOutsideIsStillNotSeen) {
  // Pressed outside, whether released there or slid onto a key and released on it.
  const auto run = Replay(
      "500 press left 200 88\n600 release left 200 88\n"
      "800 press left 20 140\n900 move 20 88\n1000 release left 20 88\n"
      "1200 press right 400 50\n1300 move 50 50\n1400 release right 50 50\n"
      "1600 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0"}));
  EXPECT_EQ(run.Count("image sprite 0 16 24 16 8 80"), 0);
  EXPECT_TRUE(run.Matching("size ").empty());
}

TEST(GameMenu, TheGameKeyOpensTheMenuWideAndTheBackButtonReturnsNarrow) {
  const std::string menuShot = scenario::OutputPath("menu.png");
  const std::string backShot = scenario::OutputPath("back.png");
  const auto run = Replay("500 click left 148 112\n900 snapshot " + menuShot +
                          "\n1000 click left 148 112\n1500 snapshot " + backShot + "\n1600 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const int cap = run.Find("image sprite 0 288 24 16 136 104");
  ASSERT_GE(cap, 0);
  EXPECT_EQ(run.lines[cap + 1].event, "size 320 128");
  EXPECT_EQ(run.lines[cap + 2].event, "clear");
  EXPECT_EQ(run.lines[cap + 3].event, "image artwork 0 128 320 128 0 0");
  // The back button: its cap, 200 ms, the calculator picture, narrow.
  const int back = run.Find("image sprite 0 288 24 16 136 104", cap + 1);
  ASSERT_GT(back, cap);
  EXPECT_EQ(run.lines[back + 1].event, "image artwork 0 0 320 128 0 0");
  EXPECT_GE(run.lines[back + 1].time - run.lines[back].time, 200'000);
  EXPECT_EQ(run.lines[back + 2].event, "size 168 128");

  const screen::Bitmap artwork = screen::DecodeBmp(art::Resource("artwork.bmp"));
  const scenario::Picture menu = scenario::LoadPng(menuShot);
  ASSERT_EQ(menu.width, 320);
  EXPECT_EQ(scenario::FirstDifference(menu, 0, 0, artwork, 0, 128, 320, 128, true), "");
  const scenario::Picture calculator = scenario::LoadPng(backShot);
  ASSERT_EQ(calculator.width, 168);
  EXPECT_EQ(scenario::FirstDifference(calculator, 0, 0, artwork, 0, 0, 168, 128, true), "");
}

TEST(GameMenu, OnlyTheTitlesAndTheBackButtonAreActive) {
  // The label, the gap between two titles, the inactive calculator and the divider do nothing;
  // a long press on the back button does not reopen the menu.
  const auto run = Replay(
      "500 click left 148 112\n"
      "900 click left 240 110\n"
      "1000 click left 20 88\n"
      "1100 click left 170 50\n"
      "1200 click left 240 36\n"
      "1400 click left 148 112 1000\n"
      "2700 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Count("image artwork 0 128 320 128 0 0"), 1);
  EXPECT_EQ(run.Count("image sprite 0 288 24 16 136 104"), 2);
  EXPECT_EQ(run.Displays(), (std::vector<std::string>{"0"}));
  EXPECT_EQ(run.Matching("size").back().event, "size 168 128");
}

TEST(GameMenu, EachButtonActsOverExactlyThePixelsOfItsPicture) {
  // What a click answers with: the game's panel over the game area, or the narrow window again.
  const std::string slots = "image artwork 320 0 144 128 176 0";
  const std::string reversi = "image artwork 320 128 144 128 176 0";
  const std::string pairs = "image artwork 320 256 144 128 176 0";
  const std::string back = "size 168 128";
  const struct {
    int x, y;
    const std::string& answer;
    bool acts;
  } cases[] = {
      {208, 8, slots, true},     {287, 31, slots, true},     {207, 8, slots, false},    {208, 7, slots, false},
      {288, 31, slots, false},   {287, 32, slots, false},    {208, 40, reversi, true},  {287, 63, reversi, true},
      {207, 40, reversi, false}, {208, 39, reversi, false},  {288, 63, reversi, false}, {287, 64, reversi, false},
      {208, 72, pairs, true},    {287, 95, pairs, true},     {207, 72, pairs, false},   {208, 71, pairs, false},
      {288, 95, pairs, false},   {287, 96, pairs, false},    {136, 104, back, true},    {159, 119, back, true},
      {135, 104, back, false},   {136, 103, back, false},    {160, 119, back, false},   {159, 120, back, false},
  };
  for (const auto& c : cases) {
    const auto run = Replay("500 click left 148 112\n900 click left " + std::to_string(c.x) + " " +
                            std::to_string(c.y) + "\n2000 close\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.Count(c.answer) > 0, c.acts) << c.x << "," << c.y << ": " << c.answer;
  }
}

TEST(GameMenu, OpeningItWhileWideSetsTheWidthAgain) {
  const auto run = Replay("500 click right 50 50\n800 click left 148 112\n1200 close\n");
  EXPECT_EQ(run.Count("size 320 128"), 2);
  EXPECT_EQ(run.Count("size 168 128"), 0);
}

TEST(GameMenu, APendingStepSurvivesAVisitToTheMenu) {
  const auto run = Replay(scenario::ClickKeys("7+G", 500, 200) + "1300 click left 148 112\n" +
                          scenario::ClickKeys("2=", 1700, 200) + "2200 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Displays().back(), " 9");
}

}  // namespace
