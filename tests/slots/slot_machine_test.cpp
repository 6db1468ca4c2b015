// The slot machine played by mouse on the headless front end, from the menu to its two endings.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "art/regions.h"
#include "art/resources.h"
#include "tests/scenario/language_check.h"
#include "tests/slots/slot_player.h"

namespace slots_test {
namespace {

using scenario::Replay;

// The panel's pictures as the window shows them.
constexpr const char* PanelImage = "image artwork 320 0 144 128 176 0";
// Trace lines name the source picture, then the source x, y, width and height, then the window x
// and y. Pressed buttons come from the sprite picture and released ones from the panel in the
// artwork, so for released ones the source x is the window x plus 144: 292 + 144 = 436 for START.
constexpr const char* StartPressed = "image sprite 24 16 24 16 292 72";
constexpr const char* StartUp = "image artwork 436 72 24 16 292 72";
constexpr const char* UpPressed = "image sprite 24 32 16 8 264 72";
constexpr const char* DownPressed = "image sprite 24 40 16 8 264 80";
// One 16 by 16 picture restores both arrows at once, so its count in a trace is the sum of up and
// down presses.
constexpr const char* ArrowsUp = "image artwork 408 72 16 16 264 72";
// Reels count from 0 here, and the STOP buttons stand 28 pixels apart: 236, 264 and 292. The y of
// 40 is the button's top; the tests click at y 48 to land inside it.
std::string StopPressed(int reel) { return "image sprite 24 0 24 16 " + std::to_string(236 + 28 * reel) + " 40"; }
std::string StopUp(int reel) {
  return "image artwork " + std::to_string(380 + 28 * reel) + " 40 24 16 " + std::to_string(236 + 28 * reel) + " 40";
}
// The corners are inclusive, as in the full game area's box 176 0 319 127. A row top of 54 in
// colour 15 gives "box 178 54 228 65 15".
std::string Highlight(int winRowTop, int colour) {
  return "box 178 " + std::to_string(winRowTop) + " 228 " + std::to_string(winRowTop + 11) + " " +
         std::to_string(colour);
}

// Slots of the strip by their symbol, for aiming.
constexpr int Seven = 0, Bar = 1, Apple = 2, Watermelon = 3, Plum = 4, Lemon = 5, Cherries = 6, Cherries2 = 11;

screen::Bitmap Artwork() { return screen::DecodeBmp(art::Resource("artwork.bmp")); }

// Makes std::string elements, so that EXPECT_EQ against a trace's texts compares characters and
// not pointers.
std::vector<std::string> Texts(std::initializer_list<const char*> texts) { return {texts.begin(), texts.end()}; }

// The index of the first line at or after `from` that is exactly the event; -1 if none.
int FindExactly(const ReplayRun& run, const std::string& event, std::size_t from = 0) {
  // The whole line has to match, since a prefix would take a box in colour 15 for one in colour 1.
  // A `from` of -1, passed on from a failed search, turns into the largest size_t, so the loop
  // does not run and the result is -1 again.
  for (std::size_t i = from; i < run.lines.size(); ++i) {
    if (run.lines[i].event == event) return static_cast<int>(i);
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Entering

TEST(Entering, BlacksOutTheGameAreaThenShowsThePanelTheReelsAndTheFields) {
  // The first click brings up the menu and the second picks the machine by its title. The snapshot
  // at 2000 ms comes after the opening has finished drawing.
  const std::string shot = scenario::OutputPath("slots-entry.png");
  const auto run = Replay("300 click left 148 112\n800 click left 248 20\n2000 snapshot " + shot + "\n2100 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const int first = FindExactly(run, "box 208 64 287 63 0");
  const int last = FindExactly(run, "box 176 0 319 127 0");
  ASSERT_GE(first, 0);
  // Over 64 steps the top goes from row 64 to 0 and the left edge from 208 to 176, so each step
  // adds one row above and below but only half a column on either side.
  ASSERT_EQ(last, first + 64) << "65 boxes, growing from the centre";
  const int panel = FindExactly(run, PanelImage);
  ASSERT_EQ(panel, last + 1);
  // Trace times are in microseconds, so 200'000 is 0.2 s, or 20 hundredths. Script times at the
  // start of a line are in milliseconds.
  EXPECT_GE(run.lines[panel].time - run.lines[last].time, 200'000) << "Pause 20 before the panel";
  // Three reels, each on one of slots 8 to 15, then the buttons up and the fields.
  for (int reel = 0; reel < 3; ++reel) {
    // Each opening draw is one trace line, so starting the search one line further on for each
    // reel makes draws[0] that reel's own line and also pins the order 1, 2, 3.
    const std::vector<ReelDraw> draws = ReelDraws(run, panel + 1 + reel);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].reel, reel);
    // A slot is 28 rows high and the strip has 16 of them, 448 rows in all. A reel at rest is at a
    // multiple of 28: 224 is slot 8 and 420 is slot 15.
    EXPECT_TRUE(draws[0].position % 28 == 0 && draws[0].position >= 224 && draws[0].position <= 420)
        << draws[0].position;
  }
  for (int reel = 0; reel < 3; ++reel) {
    EXPECT_EQ(run.lines[panel + 4 + reel].event, StopUp(reel));
  }
  // The offsets from the panel line are exact: three reel draws, three STOP buttons, then bet,
  // credits and message. Anything new drawn in the opening shifts them. The bet is padded to 3
  // places, the credits to 8 and the message to 10, so a new text covers the whole of the old one.
  EXPECT_EQ(run.lines[panel + 7].event, "text 30 4 0 \"  0\"");
  EXPECT_EQ(run.lines[panel + 8].event, "text 30 5 0 \"     100\"");
  EXPECT_EQ(run.lines[panel + 9].event, "text 29 6 0 \"          \"");

  // Outside the reel windows and the fields' boxes the window shows the panel as drawn: the
  // fields keep to their boxes. Inside the boxes the digits are there.
  const scenario::Picture picture = scenario::LoadPng(shot);
  const screen::Bitmap artwork = Artwork();
  // The places where the window may differ from the artwork. Every other pixel of the panel is
  // compared one by one.
  const art::Rect holes[] = {art::SlotReelHousing, art::SlotBetBox, art::SlotCreditBox, art::SlotMessageBox};
  int dark = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 176; x < 320; ++x) {
      const bool inHole =
          std::any_of(std::begin(holes), std::end(holes), [&](const art::Rect& r) { return r.Contains(x, y); });
      if (inHole) {
        // Counts pixels of colour 0, the colour the bet and credits are printed in, within their
        // two boxes only. The reels and the message box are skipped without a check.
        dark += picture.At(x, y) == 0 && (art::SlotBetBox.Contains(x, y) || art::SlotCreditBox.Contains(x, y));
        continue;
      }
      // The panel starts at column 320 in the artwork and at column 176 in the window, so window
      // column 319 is compared with artwork column 463.
      ASSERT_EQ(picture.At(x, y), artwork.At(320 + x - 176, y)) << "at (" << x << "," << y << ")";
    }
  }
  EXPECT_GT(dark, 40) << "the bet and the credits are printed in their boxes";
}

TEST(Entering, EveryClockPutsTheReelsOnTheLastEightSlots) {
  std::set<int> seen;
  // Twenty start times, 0 to 57 seconds. The clock sets the seed, so this samples twenty openings.
  for (int second = 0; second < 60; second += 3) {
    char clock[16];
    std::snprintf(clock, sizeof clock, "00:00:%02d", second);
    const auto run =
        Replay(std::string("clock ") + clock + "\n300 click left 148 112\n800 click left 248 20\n1800 close\n");
    const std::vector<ReelDraw> draws = ReelDraws(run);
    // The script closes before any spin, so the trace holds only the opening's draw of each reel.
    ASSERT_EQ(draws.size(), 3U) << clock;
    for (const ReelDraw& draw : draws) {
      EXPECT_TRUE(draw.position % 28 == 0 && draw.position >= 224 && draw.position <= 420) << draw.position;
      seen.insert(draw.position);
    }
  }
  // Only eight positions can pass the check above, so six different ones means that nearly all of
  // them turn up.
  EXPECT_GE(seen.size(), 6U) << "the start varies with the seed";
}

// ---------------------------------------------------------------------------------------------
// Bets

TEST(Bets, StartDoesNothingUntilTheBetIsAboveNothing) {
  // With a bet of 0 START must not even show its pressed picture, and the only reel draws left are
  // the three of the opening.
  const auto run = SlotPlayer().EnterGame().Click(Start).Click(Start).Wait(500).Play();
  EXPECT_EQ(run.Count(StartPressed), 0);
  EXPECT_EQ(CreditTexts(run), Texts({"     100"}));
  EXPECT_TRUE(ReelDraws(run).size() == 3U) << "no reel moves";
}

TEST(Bets, TheArrowsStopAtTenAndAtNothingAndActEvenWhenTheBetCannotChange) {
  const auto run = SlotPlayer().EnterGame().RaiseBet(12).LowerBet(11).Play();
  // One text from the opening, then one for each press, 1 + 12 + 11 = 24. A press at either limit
  // prints the same bet again, which is why 10 appears three times in a row and 0 twice at the
  // end.
  EXPECT_EQ(BetTexts(run), Texts({"  0", "  1", "  2", "  3", "  4", "  5", "  6", "  7", "  8", "  9", " 10", " 10",
                                  " 10", "  9", "  8", "  7", "  6", "  5", "  4", "  3", "  2", "  1", "  0", "  0"}));
  EXPECT_EQ(run.Count(UpPressed), 12);
  EXPECT_EQ(run.Count(DownPressed), 11);
  // Twelve up presses and eleven down presses, each of which restores the shared picture of the
  // two arrows.
  EXPECT_EQ(run.Count(ArrowsUp), 23);
  // Each press shows its picture for 0.2 s.
  const int pressed = run.Find(UpPressed);
  const int up = FindExactly(run, ArrowsUp, pressed);
  EXPECT_GE(run.lines[up].time - run.lines[pressed].time, 200'000);
  EXPECT_LT(run.lines[up].time - run.lines[pressed].time, 200'100);
}

TEST(Bets, TheUpArrowStopsAtTheCredits) {
  // The limit is the lower of ten and the credits: with 5 credits, presses six and seven leave the
  // bet at 5 but still print it.
  const auto run = SlotPlayer().StartWithCredits(5).EnterGame().RaiseBet(7).Play();
  EXPECT_EQ(BetTexts(run), Texts({"  0", "  1", "  2", "  3", "  4", "  5", "  5", "  5"}));
}

TEST(Bets, AnArrowHeldDownStepsAboutFiveTimesASecond) {
  // Each step takes 0.2 s, so a button held for 0.99 s is read at 0, 0.2, 0.4, 0.6 and 0.8 s. The
  // release comes just before a sixth step at 1.0 s.
  const auto run = SlotPlayer().EnterGame().Press(UpArrow, 990).Release().Play();
  EXPECT_EQ(BetTexts(run), Texts({"  0", "  1", "  2", "  3", "  4", "  5"}));
}

TEST(Bets, TheHitBoxesLeaveOutTheButtonsEdges) {
  // The arrows' and START's outermost pixels, and the line between the arrows, do nothing.
  SlotPlayer player;
  player.EnterGame();
  // The up arrow covers 264 to 279 by 72 to 79 and the down arrow lies right below it, to row 87.
  // These are points on the left, right, top and bottom edges and on the two rows where the arrows
  // meet.
  for (const Point p :
       {Point{264, 75}, Point{279, 75}, Point{271, 72}, Point{271, 79}, Point{271, 80}, Point{271, 87}}) {
    player.Click(p, 300);
  }
  // A bet of 1 is needed before the clicks on START's edges: with nothing bet START ignores every
  // click, and the check would prove nothing.
  player.Click(UpArrow, 300);
  for (const Point p : {Point{292, 80}, Point{315, 80}, Point{303, 72}, Point{303, 87}}) player.Click(p, 300);
  // The corners just inside the edges do count: (265, 73) raises the bet to 2 and (278, 86) lowers
  // it to 1 again.
  player.Click({265, 73}, 300).Click({278, 86}, 300);
  const auto run = player.Play();
  EXPECT_EQ(BetTexts(run), Texts({"  0", "  1", "  2", "  1"}));
  EXPECT_EQ(run.Count(StartPressed), 0);
}

// ---------------------------------------------------------------------------------------------
// A spin

TEST(Spin, TheBetIsPaidOneCreditAtATimeThenTheReelsSpinUpWithoutReadingTheMouse) {
  const auto run = SlotPlayer().EnterGame().RaiseBet(3).PressStart().Play();
  const int pressed = run.Find(StartPressed);
  ASSERT_GE(pressed, 0);
  // The first text is the opening's. The bet of 3 then leaves the credits one by one, 40 ms apart,
  // and START comes up only after the last of these pauses.
  EXPECT_EQ(CreditTexts(run), Texts({"     100", "      99", "      98", "      97"}));
  const auto credits = run.Matching("text 30 5 ");
  EXPECT_NEAR(credits[3].time - credits[2].time, 40'000, 100);
  const int restored = FindExactly(run, StartUp, pressed);
  ASSERT_GT(restored, pressed);
  EXPECT_GE(run.lines[restored].time - credits[3].time, 40'000);
  // 17 frames of spin-up, 0.03 s apart, moving 0, 0.5, ..., 8 rows: 68 in all.
  const std::vector<ReelDraw> draws = ReelDraws(run, restored);
  ASSERT_GE(draws.size(), 3U * 20);
  const std::vector<ReelDraw> start = ReelDraws(run, 0);
  for (int frame = 0; frame < 17; ++frame) {
    EXPECT_EQ(draws[3 * frame + 1].time - draws[3 * frame].time, 10) << "the three reels are drawn together";
  }
  EXPECT_EQ(draws[3 * 16].position, (start[0].position - 68 + 448) % 448);
  // Frame 17 is the first at full speed: 68 rows from the spin-up plus 10 make 78. A reel that
  // started at 224 is then at 146. Positions fall as the reel turns, and adding 448 before the
  // remainder keeps the result from going negative.
  EXPECT_EQ(draws[3 * 17].position, (start[0].position - 78 + 448) % 448) << "then 10 rows a frame";
  // The last spin-up frame still pauses for 0.03 s. From the first frame at speed on, frames are
  // 0.02 s apart.
  EXPECT_NEAR(draws[3 * 17].time - draws[3 * 16].time, 30'000, 100);
  EXPECT_NEAR(draws[3 * 18].time - draws[3 * 17].time, 20'000, 100);
}

// The frame that read a reel's STOP press drew it at the position the reel was at when its
// pressed STOP picture first appeared.
int PositionAtPress(const ReplayRun& run, int reel, std::size_t from = 0) {
  const int pressed = FindExactly(run, StopPressed(reel), from);
  int position = -1;
  for (const ReelDraw& draw : ReelDraws(run, from)) {
    // Later draws overwrite earlier ones, so what remains is the last draw of this reel before its
    // button went down. Draws of the other reels in the same frame are passed over, and -1 stays
    // if the reel was not drawn in time.
    if (draw.time < run.lines[pressed].time && draw.reel == reel) position = draw.position;
  }
  return position;
}

TEST(Spin, EachReelRestsOnTheSlotItsPressFrameGives) {
  // Presses at chosen moments after START (ms), for each of the three reels.
  const int moments[][3] = {{700, 900, 1100}, {1013, 1057, 1101}, {1500, 1200, 2300}, {2222, 1333, 1444}};
  for (const auto& m : moments) {
    SlotPlayer player;
    player.EnterGame().RaiseBet(1).Click(Start, 0);
    player.Then([&m](SlotPlayer& p, const ReplayRun&) {
      const std::int64_t t = p.Now() + 50'000;
      // Script lines go forward in time.
      std::vector<std::pair<int, int>> order;
      // Pairs sort by moment first, so {1500, 1200, 2300} is written out as reel 2 at 1200, reel 1
      // at 1500 and reel 3 at 2300.
      for (const int reel : {0, 1, 2}) order.emplace_back(m[reel], reel);
      std::sort(order.begin(), order.end());
      std::string lines;
      for (const auto& [moment, reel] : order) {
        // The moments are in milliseconds and At takes microseconds, hence the factor of 1000.
        lines += SlotPlayer::At(t + moment * 1000, "click left " + std::to_string(Stop(reel).x) + " 48 30");
      }
      // The script runs on until 4 s after START, well past the latest press at 2.3 s, so that
      // LastPositions sees reels at rest and not in motion.
      return lines + p.SyncAfter(t + 4'000'000);
    });
    const auto run = player.Play();
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<int> rest = LastPositions(run);
    for (int reel = 0; reel < 3; ++reel) {
      const int position = PositionAtPress(run, reel);
      ASSERT_GE(position, 0) << "reel " << reel + 1 << " was not stopped";
      // The resting slot is worked out from the position in the press frame and the speed of 10
      // rows a frame. The test thus follows the reel from wherever the seed started it.
      EXPECT_EQ(rest[reel], 28 * RestSlot(position, 10)) << "reel " << reel + 1 << " pressed at " << m[reel];
    }
  }
}

TEST(Spin, AStopPressThatEndsInTheSpinUpIsNotSeenButOneStillHeldCountsAtOnce) {
  // START at t, the spin-up from t + 0.04 to t + 0.55: STOP 1 clicked in the middle of it is lost;
  // STOP 2 held from then on stops reel 2 in the first frame at speed.
  SlotPlayer player;
  player.EnterGame().RaiseBet(1).Click(Start, 0).Then([](SlotPlayer& p, const ReplayRun&) {
    const std::int64_t t = p.Now() + 50'000;
    // The two buttons differ in one thing: the click on STOP 1 is over before the spin-up ends at
    // 0.55 s, while STOP 2 is pressed during it and held until 1.5 s, so it is still down at the
    // first read.
    return SlotPlayer::At(t + 200'000, "click left 247 48 100") + SlotPlayer::At(t + 400'000, "press left 275 48") +
           SlotPlayer::At(t + 1'500'000, "release left") + p.SyncAfter(t + 1'600'000);
  });
  const auto run = player.Play();
  EXPECT_EQ(run.Count(StopPressed(0)), 0);
  const std::vector<ReelDraw> start = ReelDraws(run);
  const int pressed = FindExactly(run, StopPressed(1));
  ASSERT_GT(pressed, 0);
  // The first frame at speed drew reel 2 at 78 rows below its start.
  EXPECT_EQ(PositionAtPress(run, 1), (start[1].position - 78 + 448) % 448);
  const std::vector<int> rest = LastPositions(run);
  // From slot 8, row 224, the reel is at 146 when STOP is read, a little past slot 5, and comes to
  // rest on slot 3, row 84. That is always five slots below the start, because the start is a
  // whole slot and the 78 rows are fixed.
  EXPECT_EQ(rest[1], 28 * ((start[1].position / 28 - 5 + 16) % 16));
}

TEST(Spin, AStopTapReleasedInTheLastTwentyMillisecondsBeforeTheFirstReadIsSeenByIt) {
  // The spin-up and the first frame at speed read nothing; the first read ends that frame's pause.
  const auto probe = SlotPlayer().EnterGame().RaiseBet(1).Click(Start, 0).Wait(1500).Play();
  const std::vector<ReelDraw> draws = ReelDraws(probe);
  ASSERT_GT(draws.size(), 3U + 3 * 17);
  // Index 54 is reel 1 in the first frame at speed: 3 draws in the opening and 3 in each of the 17
  // spin-up frames. The read follows that frame's pause of 20 ms.
  const std::int64_t firstRead = draws[3 + 3 * 17].time + 20'000;  // after the opening's draw and the spin-up
  struct Case {
    const char* name;
    std::int64_t releaseBefore;  // microseconds before the first read
    bool seen;
  };
  // The two releases lie on either side of the 20 ms limit, and in both cases the button is
  // already up when the mouse is read. Only the tap released 12 ms before is still reported.
  for (const Case c : {Case{"released 12 ms before", 12'000, true}, Case{"released 25 ms before", 25'000, false}}) {
    SCOPED_TRACE(c.name);
    SlotPlayer player;
    player.EnterGame().RaiseBet(1).Click(Start, 0).Then([&](SlotPlayer& p, const ReplayRun&) {
      const std::int64_t release = firstRead - c.releaseBefore;
      // The tap lasts 3 ms, so the press and the release both fall within the pause in the first
      // case, and both before it in the second.
      return SlotPlayer::At(release - 3'000, "press left 275 48") + SlotPlayer::At(release, "release left") +
             p.SyncAfter(firstRead + 1'500'000);
    });
    const auto run = player.Play();
    // If the spin ran at other times than in the probe, firstRead would be wrong and either result
    // could come about by chance.
    ASSERT_EQ(ReelDraws(run, 0)[3 + 3 * 17].time, draws[3 + 3 * 17].time) << "the same spin as the probe's";
    EXPECT_EQ(run.Count(StopPressed(1)), c.seen ? 1 : 0);
    if (c.seen) {
      // Stopped in the first frame at speed, 78 rows below where it started.
      EXPECT_EQ(PositionAtPress(run, 1), (draws[1].position - 78 + 448) % 448);
    }
  }
}

TEST(Spin, HoldingStopTwoAndSlidingOntoStopThreeStopsBoth) {
  SlotPlayer player;
  // The button goes down once and is not released between the two STOPs. Reel 3 stops because a
  // button held over its STOP counts, without a new press.
  player.EnterGame().RaiseBet(1).PressStart().Press(Stop(1), 200).MoveTo(Stop(2), 200).Release(1000);
  const auto run = player.Play();
  const int stop2 = FindExactly(run, StopPressed(1));
  const int stop3 = FindExactly(run, StopPressed(2));
  ASSERT_GT(stop2, 0);
  ASSERT_GT(stop3, stop2);
  EXPECT_EQ(run.Count(StopPressed(0)), 0);
  // Reels 2 and 3 rest where their press frames say; reel 1 still turns at full speed.
  const std::vector<ReelDraw> draws = ReelDraws(run);
  const std::vector<int> rest = LastPositions(run);
  EXPECT_EQ(rest[1], 28 * RestSlot(PositionAtPress(run, 1), 10));
  EXPECT_EQ(rest[2], 28 * RestSlot(PositionAtPress(run, 2), 10));
  const ReelDraw& last = draws.back();
  // Reels are drawn in the order 1, 2, 3 in every frame, so a complete last frame ends with reel
  // 3. That makes the draw three from the end reel 1, and the one six from the end reel 1 a frame
  // earlier.
  EXPECT_EQ(last.reel, 2);
  EXPECT_EQ((draws[draws.size() - 6].position - draws[draws.size() - 3].position + 448) % 448, 10);
}

TEST(Spin, TheRightButtonFreezesTheReelsAndTogglesTheWidth) {
  SlotPlayer player;
  player.EnterGame().RaiseBet(1).PressStart().RightClick(700).RightClick(100).StopAllOn(Plum, Apple, Lemon);
  const auto run = player.Play();
  const auto sizes = run.Matching("size ");
  ASSERT_EQ(sizes.size(), 3U) << "the menu, then two toggles";
  EXPECT_EQ(sizes[1].event, "size 168 128");
  EXPECT_EQ(sizes[2].event, "size 320 128");
  // No reel moves from the toggle until the release 0.7 s later.
  const std::vector<ReelDraw> draws = ReelDraws(run);
  std::int64_t gap = 0;
  for (std::size_t i = 1; i < draws.size(); ++i) gap = std::max(gap, draws[i].time - draws[i - 1].time);
  EXPECT_GE(gap, 650'000);
  const std::vector<int> rest = LastPositions(run);
  // The stops are still aimed correctly after the freeze, so the toggles cost time but no rows.
  EXPECT_EQ(rest, (std::vector<int>{28 * Plum, 28 * Apple, 28 * Lemon}));
}

// ---------------------------------------------------------------------------------------------
// Results and payouts

TEST(Payout, ALosingSpinStartsTheNextPlay) {
  const auto run = SlotPlayer().EnterGame().RaiseBet(2).PressStart().StopAllOn(Watermelon, Apple, Plum).Play();
  // One blank message from the opening and one from the next play: a losing spin with credits left
  // prints nothing between them.
  EXPECT_EQ(Messages(run), Texts({"          ", "          "}));
  EXPECT_EQ(CreditTexts(run).back(), "      98");
  EXPECT_EQ(run.Count(StopUp(0)), 2) << "the buttons up again for the next play";
  EXPECT_EQ(BetTexts(run).back(), "  2");
}

TEST(Payout, AWinCollectedIsCountedUpOneCreditAtATimeAndItsRowFramed) {
  // The three slots all carry a plum. Three plums pay ten times the bet: 100 - 2 + 20 = 118.
  const auto run = SlotPlayer()
                       .EnterGame()
                       .RaiseBet(2)
                       .PressStart()
                       .StopAllOn(Plum, Plum + 5, Plum + 8)
                       .Click(PayTable, 1000)
                       .Play();
  EXPECT_EQ(Messages(run), Texts({"          ", "Try EXTRA?", "          "}));
  const int offer = run.Find("text 29 6 0 \"Try EXTRA?\"");
  // The winning row is framed in colour 15 on the line just before the offer's text.
  EXPECT_EQ(run.lines[offer - 1].event, Highlight(54, 15));
  const std::vector<std::string> credits = CreditTexts(run);
  // The opening's 100 and the two credits of the bet make 3 texts, the count from 99 to 118 makes
  // 20, and the next play prints the total once more.
  ASSERT_EQ(credits.size(), 3U + 20 + 1);
  EXPECT_EQ(credits[3], "      99");
  EXPECT_EQ(credits[22], "     118");
  EXPECT_EQ(credits[23], "     118") << "the next play";
  const auto counted = run.Matching("text 30 5 ");
  EXPECT_NEAR(counted[4].time - counted[3].time, 10'000, 100);
  // 0.2 s after the last credit the row is framed in dark blue, and the next play begins.
  const int framed = FindExactly(run, Highlight(54, 2), run.Find("text 30 5 0 \"     118\""));
  ASSERT_GT(framed, 0);
  EXPECT_GE(run.lines[framed].time - counted[22].time, 200'000);
  EXPECT_EQ(run.lines[framed + 1].event, StopUp(0));
}

TEST(Payout, TheOfferFlickersOncePerFrameUntilAPressElsewhereCollects) {
  const auto run = SlotPlayer()
                       .EnterGame()
                       .RaiseBet(1)
                       .PressStart()
                       .StopAllOn(Cherries, Apple, Apple)
                       .Wait(1000)
                       .Click(PayTable)
                       .Play();
  const int offer = run.Find("text 29 6 0 \"Try EXTRA?\"");
  std::vector<std::int64_t> passes;
  std::set<std::string> colours;
  // The offer draws only boxes, so the first line that is neither a box nor a sync, which is the
  // payout's first credit, ends the walk. The box around START is drawn once in each pass and
  // serves to count them.
  for (std::size_t i = offer + 1;
       i < run.lines.size() && (run.lines[i].event.starts_with("box ") || run.lines[i].event == "sync"); ++i) {
    if (run.lines[i].event.starts_with("box 292 72 315 87 ")) passes.push_back(run.lines[i].time);
    colours.insert(run.lines[i].event);
  }
  ASSERT_GT(passes.size(), 50U) << "over a second of offer";
  EXPECT_NEAR(static_cast<double>(passes.size() - 1), (passes.back() - passes.front()) / 20'000.0, 1.0)
      << "one pass each 20 ms";
  EXPECT_GE(passes[1] - passes[0], 20'000);
  EXPECT_LT(passes[1] - passes[0], 21'000);
  // The set holds whole lines, so the same colour on the two outlines counts as two.
  EXPECT_GT(colours.size(), 12U) << "random colours on both outlines";
  EXPECT_EQ(CreditTexts(run).back(), "     101") << "2 x 1 paid";
}

TEST(Payout, ALeftButtonStillHeldWhenTheOfferOpensCollectsAtOnce) {
  SlotPlayer player;
  player.EnterGame()
      .RaiseBet(1)
      .PressStart()
      .StopOn(0, Cherries)
      .StopOn(1, Apple)
      .Then([](SlotPlayer& p, const ReplayRun&) {
        // Press STOP 3 and keep it down until well after the reels rest.
        const std::int64_t t = p.Now() + 50'000;
        return SlotPlayer::At(t, "press left 303 48") + SlotPlayer::At(t + 2'500'000, "release left") +
               p.SyncAfter(t + 3'000'000);
      });
  const auto run = player.Play();
  const int offer = run.Find("text 29 6 0 \"Try EXTRA?\"");
  ASSERT_GT(offer, 0);
  // The bet of 1 left 99 credits. After the offer come the two outlines of its single pass, and
  // the third line is already the first credit of the payout.
  EXPECT_EQ(run.lines[offer + 3].event, "text 30 5 0 \"     100\"") << "one pass, then the payout";
}

// All cases start from the same spin: bet 2 on cherries, with 98 credits left. Without a bonus it
// would pay 4.
struct BonusCase {
  const char* name;
  int slot;  // where reel 2 comes to rest in the bonus spin
  std::vector<std::string> message;
  std::vector<std::string> betCount;  // the bet field from the bonus on
  const char* credits;                // after the payout of bet 2 on cherries (x 2)
};

TEST(Bonus, BarWinsFiveTimesTheSevenTenTimesAnythingElseLosesToTheBet) {
  // A bonus win counts the bet field up in steps of the bet, to 5 x 2 = 10 for BAR and 10 x 2 = 20
  // for the seven. That total is then paid at the cherries' rate of 2: 98 + 20 = 118 and 98 + 40 =
  // 138. A loss gives back only the bet, 98 + 2 = 100.
  const BonusCase cases[] = {
      {"BAR", Bar, {"U got it !"}, {"  2", "  4", "  6", "  8", " 10"}, "     118"},
      {"seven",
       Seven,
       {"U got it !"},
       {"  2", "  4", "  6", "  8", " 10", " 12", " 14", " 16", " 18", " 20"},
       "     138"},
      {"lemon", Lemon, {" Too bad. "}, {}, "     100"},
      {"cherries", Cherries2, {" Too bad. "}, {}, "     100"},
  };
  for (const BonusCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = SlotPlayer()
                         .EnterGame()
                         .RaiseBet(2)
                         .PressStart()
                         .StopAllOn(Cherries, Apple, Watermelon)
                         .Click(Start, 1000)
                         .StopOn(1, c.slot)
                         .Wait(2500)
                         .Play();
    const int offer = run.Find("text 29 6 0 \"Try EXTRA?\"");
    ASSERT_GT(offer, 0);
    // START pressed for 0.1 s, then START and STOP 2 up; only reel 2 turns, at 11 rows a frame.
    const int pressed = FindExactly(run, StartPressed, offer);
    ASSERT_GT(pressed, offer);
    EXPECT_EQ(run.lines[pressed + 1].event, StartUp);
    EXPECT_NEAR(run.lines[pressed + 1].time - run.lines[pressed].time, 100'000, 100);
    EXPECT_EQ(run.lines[pressed + 2].event, StopUp(1));
    const std::vector<ReelDraw> spin = ReelDraws(run, pressed);
    ASSERT_GT(spin.size(), 20U);
    EXPECT_TRUE(std::all_of(spin.begin(), spin.end(), [](const ReelDraw& d) { return d.reel == 1; }));
    // Only reel 2 is drawn, so neighbouring draws are neighbouring frames. The bonus spin is
    // faster than the ordinary one in both ways: 11 rows instead of 10, every 10 ms instead of 20.
    EXPECT_EQ((spin[17].position - spin[18].position + 448) % 448, 11);
    EXPECT_NEAR(spin[18].time - spin[17].time, 10'000, 100);
    EXPECT_EQ(spin.back().position, 28 * c.slot);

    std::vector<std::string> messages = Messages(run);
    // Leaves out the opening's blank and the offer in front, and the next play's blank at the end,
    // so that only the result of the bonus remains.
    EXPECT_EQ(std::vector<std::string>(messages.begin() + 2, messages.end() - 1), c.message);
    const std::vector<std::string> bets = BetTexts(run);
    // Leaves out 0, 1 and 2 from the opening and the two raises, and the bet printed by the next
    // play. After a lost bonus nothing is left between them.
    const std::vector<std::string> count(bets.begin() + 3, bets.end() - 1);
    EXPECT_EQ(count, c.betCount);
    EXPECT_EQ(CreditTexts(run).back(), c.credits);
    EXPECT_EQ(bets.back(), "  2") << "the next play shows the bet again";
  }
}

TEST(Bonus, OnlyStopTwoStopsTheBonusSpin) {
  SlotPlayer player;
  player.EnterGame().RaiseBet(1).PressStart().StopAllOn(Cherries, Apple, Watermelon).Click(Start, 1000);
  player.Click(Stop(0), 300).Click(Stop(2), 300).Wait(300);
  const auto run = player.Play();
  // STOP 2 coming up after the offer marks the start of the bonus spin. STOP 1 and STOP 3 were
  // pressed in the ordinary spin, so the searches below have to begin here.
  const int bonus = FindExactly(run, StopUp(1), run.Find("text 29 6 0 \"Try EXTRA?\""));
  ASSERT_GT(bonus, 0);
  EXPECT_EQ(FindExactly(run, StopPressed(0), bonus), -1);
  EXPECT_EQ(FindExactly(run, StopPressed(2), bonus), -1);
  const std::vector<ReelDraw> spin = ReelDraws(run, bonus);
  // The last two draws are still 11 rows apart, so neither click on the other buttons stopped or
  // slowed the reel.
  EXPECT_EQ((spin[spin.size() - 2].position - spin.back().position + 448) % 448, 11) << "still at full speed";
}

// ---------------------------------------------------------------------------------------------
// The endings

TEST(Ending, NoCreditsAfterALosingSpinIsGameOverAndTheWayBackToTheMenu) {
  SlotPlayer player;
  // The only credit is bet and lost, which leaves 0. The wait has to outlast the 3.51 s of the
  // message and the whiteout, so that the next click reaches the menu.
  player.StartWithCredits(1).EnterGame().RaiseBet(1).PressStart().StopAllOn(Watermelon, Apple, Plum).Wait(4500);
  player.Click({248, 20}, 1500);  // the title again: a new game
  const auto run = player.Play();
  const int over = run.Find("text 29 6 0 \"Game over.\"");
  ASSERT_GT(over, 0);
  // 351 hundredths with the toggle alive, then the whiteout and the menu.
  const int whiteout = FindExactly(run, "box 176 0 319 127 15", over);
  ASSERT_GT(whiteout, over);
  EXPECT_GE(run.lines[whiteout].time - run.lines[over].time, 3'510'000);
  EXPECT_LT(run.lines[whiteout].time - run.lines[over].time, 3'530'000);
  // The whiteout is the opening's blackout run backwards in colour 15: the same 65 boxes, from the
  // full area down to the centre. Only then is the window cleared and the menu drawn.
  EXPECT_EQ(run.lines[whiteout + 64].event, "box 208 64 287 63 15");
  EXPECT_EQ(run.lines[whiteout + 65].event, "clear");
  EXPECT_EQ(run.lines[whiteout + 66].event, "image artwork 0 128 320 128 0 0");
  // Nothing survives: the next game starts with no bet.
  EXPECT_EQ(BetTexts(run).back(), "  0");
  EXPECT_EQ(run.Count(PanelImage), 2);
}

TEST(Ending, InEnglishEveryMessageIsTheSameAsInJapanese) {
  // The machine's texts are English already: either language shows the same, byte for byte.
  struct Case {
    std::string name;
    SlotPlayer player;
    std::vector<std::string> messages;
  };
  Case cases[] = {
      {"Over", SlotPlayer(), {"Game over."}},
      {"Bonus", SlotPlayer(), {"Try EXTRA?", "U got it !"}},
      {"NoBonus", SlotPlayer(), {"Try EXTRA?", " Too bad. "}},
  };
  cases[0].player.StartWithCredits(1).EnterGame().RaiseBet(1).PressStart().StopAllOn(Watermelon, Apple, Plum).Wait(4500);
  // The two bonus cases share everything up to the slot reel 2 stops on: BAR wins and the lemon
  // loses.
  for (Case* c : {&cases[1], &cases[2]}) {
    c->player.EnterGame().RaiseBet(2).PressStart().StopAllOn(Cherries, Apple, Watermelon).Click(Start, 1000);
    c->player.StopOn(1, c == &cases[1] ? Bar : Lemon).Wait(2500);
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The player is run once to get its finished script, with the aimed stops already turned into
    // fixed times. That same script is then replayed in both languages.
    const ReplayRun run = c.player.Play();
    // The pictures are slots-english-CASE-en-N.png.
    const scenario::LanguageRuns runs =
        scenario::CompareLanguages(run.script, "slots-english-" + c.name, {}, c.player.Starting());
    // Compared inside EXPECT_TRUE, so that a failure prints the short message and not two whole
    // traces.
    EXPECT_TRUE(runs.english.trace == runs.japanese.trace) << "the traces differ";
    for (const std::string& message : c.messages) {
      EXPECT_NE(std::find(runs.englishTexts.begin(), runs.englishTexts.end(), message), runs.englishTexts.end())
          << message;
    }
  }
}

TEST(Ending, ALosingSpinThatLeavesCreditsGoesOnAndTheBetIsCutToThem) {
  const auto run =
      SlotPlayer().StartWithCredits(17).EnterGame().RaiseBet(10).PressStart().StopAllOn(Watermelon, Apple, Plum).Play();
  EXPECT_EQ(run.Find("text 29 6 0 \"Game over.\""), -1);
  EXPECT_EQ(CreditTexts(run).back(), "       7");
  EXPECT_EQ(BetTexts(run).back(), "  7");
}

// Plays one winning spin that changes the credits by -10 + 30 = +20, so 999'980 ends at exactly a
// million and 999'979 one short of it. The long wait at the end leaves time for the whole ending.
std::vector<std::string> BankRun(long startingCredits) {
  // Bet 10 on cherries, cherries (x 3): 30 credits back.
  const auto run = SlotPlayer()
                       .StartWithCredits(startingCredits)
                       .EnterGame()
                       .RaiseBet(10)
                       .PressStart()
                       .StopAllOn(Cherries, Cherries2, Apple)
                       .Click(PayTable, 600)
                       .Wait(15000)
                       .Play();
  std::vector<std::string> events;
  for (const auto& line : run.lines) {
    // Sync lines come from the script and not from the game. Without them, events that the game
    // draws one after the other are neighbours in the list, which the steps by one in the test
    // below rely on.
    if (line.event != "sync") events.push_back(line.event);
  }
  return events;
}

TEST(Ending, APayoutReachingAMillionBreaksTheBank) {
  const std::vector<std::string> events = BankRun(999'980);
  const auto first = std::find(events.begin(), events.end(), "text 30 5 0 \"  999970\"");
  ASSERT_NE(first, events.end());
  // The search starts from the credits left after the bet, so the million found is the one the
  // payout counts up to.
  const auto million = std::find(first, events.end(), "text 30 5 0 \" 1000000\"");
  ASSERT_NE(million, events.end());
  // 0.2 s later the row is framed; then 501 prints in random colours 0 to 6, one more in black, then " Give up! ".
  std::set<std::string> colours;
  EXPECT_EQ(*(million + 1), "box 178 87 228 98 2");
  auto line = million + 2;
  int prints = 0;
  for (; line != events.end() && line->starts_with("text 30 5 "); ++line) {
    ++prints;
    // The first 12 characters are "text 30 5 ", one digit of colour and a space. The rest is the
    // quoted number, which must stay the same in every print.
    colours.insert(line->substr(0, 12));
    EXPECT_EQ(line->substr(12), "\" 1000000\"");
  }
  EXPECT_EQ(prints, 502);
  EXPECT_EQ(*(line - 1), "text 30 5 0 \" 1000000\"");
  // With 501 random prints every one of the seven colours is expected to turn up, and none beyond
  // 6.
  EXPECT_EQ(colours, (std::set<std::string>{"text 30 5 0 ", "text 30 5 1 ", "text 30 5 2 ", "text 30 5 3 ",
                                            "text 30 5 4 ", "text 30 5 5 ", "text 30 5 6 "}));
  EXPECT_EQ(*line, "text 29 6 0 \" Give up! \"");
  EXPECT_NE(std::find(line, events.end(), "box 176 0 319 127 15"), events.end()) << "the whiteout follows";
}

TEST(Ending, NineHundredNinetyNineThousandNineHundredNinetyNineIsNotEnough) {
  const std::vector<std::string> events = BankRun(999'979);
  EXPECT_NE(std::find(events.begin(), events.end(), "text 30 5 0 \"  999999\""), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "text 29 6 0 \" Give up! \""), events.end());
  // The end of the count prints 999999 once and the next play prints it again. The second print
  // shows that the game went on.
  EXPECT_EQ(std::count(events.begin(), events.end(), "text 30 5 0 \"  999999\""), 2) << "the next play";
}

// ---------------------------------------------------------------------------------------------
// The right button toggles the width while waiting, in the spin at speed (above), during the
// offer, the payout, breaking the bank and the final wait, and nowhere else.

int Toggles(const ReplayRun& run) { return static_cast<int>(run.Matching("size ").size()) - 1; }

TEST(RightButton, TogglesWhileWaitingAndDuringTheOfferAndThePayout) {
  SlotPlayer player;
  // The right clicks come in pairs because the narrow window is 168 wide and the panel starts at
  // 176: an odd number would leave the buttons out of reach for the next click.
  player.EnterGame().RightClick(100).RightClick(100).RaiseBet(5).PressStart().StopAllOn(Plum, Plum + 5, Plum + 8);
  // Two toggles in the offer, then two in the payout, whose 50 credits at 10 ms each take about
  // half a second. With the two before the bet that makes 6, and the credits end at 100 - 5 + 50 =
  // 145.
  player.RightClick(100).RightClick(100).Click(PayTable, 150).RightClick(100).RightClick(100).Wait(1000);
  const auto run = player.Play();
  EXPECT_EQ(Toggles(run), 6);
  EXPECT_EQ(CreditTexts(run).back(), "     145");
}

TEST(RightButton, IsNotReadInTheOpeningTheBetsCountDownTheSpinUpOrAnArrowsPause) {
  SlotPlayer player;
  player.Then([](SlotPlayer& p, const ReplayRun&) {
    // During the blackout, and during its pause: released more than 20 ms before the first read,
    // after which a quick tap still counts.
    return SlotPlayer::At(300'000, "click left 148 112") + SlotPlayer::At(800'000, "click left 248 20") +
           SlotPlayer::At(900'000, "click right 100 60 50") + SlotPlayer::At(1'150'000, "click right 100 60 50") +
           p.SyncAfter(1'800'000);
  });
  player.RaiseBet(10).Then([](SlotPlayer& p, const ReplayRun&) {
    // In an arrow's pause.
    const std::int64_t t = p.Now() + 10'000;
    // The bet is at its limit of ten already, but the arrow still makes its pause of 0.2 s. The
    // right click 50 ms into it falls where the mouse is not read.
    return SlotPlayer::At(t, "click left 271 75") + SlotPlayer::At(t + 50'000, "click right 100 60 50") +
           p.SyncAfter(t + 400'000);
  });
  player.Click(Start, 0).Then([](SlotPlayer& p, const ReplayRun&) {
    // In the count-down of the bet, then in the spin-up.
    const std::int64_t t = p.Now() + 50'000;
    // Ten credits at 40 ms each keep the count-down going for 0.4 s, and the spin-up takes another
    // 0.51 s. The clicks at 0.1 s and 0.6 s after START fall one into each.
    return SlotPlayer::At(t + 100'000, "click right 100 60 50") + SlotPlayer::At(t + 600'000, "click right 100 60 50") +
           p.SyncAfter(t + 1'200'000);
  });
  const auto run = player.Play();
  EXPECT_EQ(Toggles(run), 0);
  // 90 shows that the bet of 10 was really paid, so the spin whose phases are tested did take
  // place.
  EXPECT_EQ(CreditTexts(run).back(), "      90");
}

TEST(RightButton, TogglesWhileTheBankBreaksAndInTheFinalWait) {
  SlotPlayer player;
  player.StartWithCredits(999'980).EnterGame().RaiseBet(10).PressStart().StopAllOn(Cherries, Cherries2, Apple);
  player.Click(PayTable, 1500);
  // The first pair comes while the million flickers and the second after " Give up! ". The wait of
  // 9 s between them spans the rest of the flicker.
  player.RightClick(100).RightClick(100).Wait(9000).RightClick(100).RightClick(100).Wait(5000);
  const auto run = player.Play();
  const int giveUp = run.Find("text 29 6 0 \" Give up! \"");
  ASSERT_GT(giveUp, 0);
  const auto sizes = run.Matching("size ");
  ASSERT_EQ(sizes.size(), 5U);
  // Index 0 is the menu's size, so 1 and 2 are the pair before the message and 3 and 4 the pair
  // after it.
  EXPECT_LT(sizes[2].time, run.lines[giveUp].time);
  EXPECT_GT(sizes[3].time, run.lines[giveUp].time);
}

TEST(RightButton, AGameDrawnWhileNarrowShowsCompleteWhenWidened) {
  // The same spin and payout, once with the window narrowed during the payout and widened after.
  const std::string wideShot = scenario::OutputPath("slots-wide.png");
  const std::string narrowShot = scenario::OutputPath("slots-narrowed.png");
  auto play = [](bool narrow, const std::string& shot) {
    // A fixed clock gives both runs the same seed. Otherwise the pictures could differ for reasons
    // that have nothing to do with the width.
    SlotPlayer player("00:00:31");
    player.EnterGame().RaiseBet(3).PressStart().StopAllOn(Plum, Plum + 5, Plum + 8).Click(PayTable, 50);
    // Narrowed during the count of 30 credits and widened only after the wait, so the rest of the
    // payout and the start of the next play are drawn while the panel is out of view.
    if (narrow) player.RightClick(50);
    player.Wait(1500);
    if (narrow) player.RightClick(50);
    return player.Snapshot(shot).Play();
  };
  const auto wide = play(false, wideShot);
  const auto narrowed = play(true, narrowShot);
  ASSERT_EQ(Toggles(narrowed), 2);
  EXPECT_EQ(CreditTexts(narrowed).back(), "     127");
  EXPECT_EQ(test_support::Difference(scenario::LoadPng(narrowShot), scenario::LoadPng(wideShot)), "");
}

#ifdef QUIB_INVARIANTS
TEST(BrokenInvariant, StopsATestProgramOnTheSpot) {
  // More credits than the machine can ever hold: the first frame at speed finds them.
  EXPECT_DEATH(SlotPlayer().StartWithCredits(2'000'000).EnterGame().RaiseBet(1).Click(Start, 1500).Play(),
               "quib: invariant broken at .*slots/reels\\.cpp:[0-9]+: ");
}
#endif

}  // namespace
}  // namespace slots_test
