// Tests of the fruit machine's rules: the strip, the reels' motion, the pay table, the bonus and the bets.
#include "slots/slot_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace slots {
namespace {

// Checks the rules of the slot machine without a screen or a trace, by calling them on plain
// values. The motion tests follow the order of a real spin: SpinUpFrame for each spin-up frame,
// StartFullSpeed, then SpinFrame until it returns true, with stopRequested set in between as the
// STOP press. Positions are strip rows from 0 to below 448 that fall as a reel turns, and a reel
// rests on multiples of 28. The remaining tests cover the payouts, the bet and the limits of the
// machine's state.
TEST(SymbolAt, ReadsTheSlotsCodeAtEachRestingPosition) {
  // The codes run 7 to 1, then 5 to 1, 3 to 1 and a last 1, so 7 and 6 have one slot each and 1
  // has four.
  const char* expected[] = {"7", "6", "5", "4", "3", "2", "1", "5", "4", "3", "2", "1", "3", "2", "1", "1"};
  for (int slot = 0; slot < 16; ++slot) {
    EXPECT_EQ(SymbolAt(28 * slot), expected[slot]) << "slot " << slot;
  }
}

TEST(StartPosition, PutsEachReelOnOneOfTheLastEightSlots) {
  const struct {
    double random;
    // Each eighth of the random range steps one slot down from 15: 0.124 still gives slot 15
    // (420), 0.125 gives 14 (392), 0.5 gives 11 (308) and values just under 1 give 8 (224).
    double position;
  } cases[] = {{0.0, 420}, {0.124, 420}, {0.125, 392}, {0.5, 308}, {0.99999, 224}};
  for (const auto& c : cases) {
    EXPECT_EQ(StartPosition(c.random), c.position) << c.random;
  }
}

TEST(MoveReel, WrapsPastTheTopOfTheStrip) {
  const struct {
    // Landing exactly on row 0 stays 0, while half a row further wraps to 447.5; 448 itself is
    // never a position.
    double from, rows, to;
  } cases[] = {{4, 10, 442}, {10, 10, 0}, {0, 0.5, 447.5}, {100, 8, 92}, {0, 11, 437}};
  for (const auto& c : cases) {
    Reel reel{.position = c.from};
    MoveReel(reel, c.rows);
    EXPECT_EQ(reel.position, c.to) << c.from << " - " << c.rows;
  }
}

// Half a row more in each frame, from 0 in frame 0 to 8 in frame 16, adds up to 0.5 * (1 + ... +
// 16) = 68. A whole number of rows matters because full speed then moves in whole rows and must be
// able to land on a multiple of 28.
TEST(SpinUp, MovesSixtyEightRowsInSeventeenFramesAndEndsOnAWholeRow) {
  Reels reels{Reel{.position = 28}, Reel{.position = 420}, Reel{.position = 0}};
  SpinUpFrame(reels, AllReels, 0);
  EXPECT_EQ(reels[0].position, 28);
  SpinUpFrame(reels, AllReels, 1);
  EXPECT_EQ(reels[0].position, 27.5);
  for (int frame = 2; frame < SpinUpFrames; ++frame) SpinUpFrame(reels, AllReels, frame);
  // 28 - 68 is -40, so this reel passes row 0 and ends at 408; the middle one stays above it, at
  // 352.
  EXPECT_EQ(reels[0].position, 28 - 68 + 448);
  EXPECT_EQ(reels[1].position, 420 - 68);
  EXPECT_EQ(reels[2].position, 448 - 68);
}

TEST(SpinUp, TouchesOnlyTheReelsOfTheSet) {
  Reels reels{Reel{.position = 28}, Reel{.position = 56}, Reel{.position = 84}};
  for (int frame = 0; frame < SpinUpFrames; ++frame) SpinUpFrame(reels, MiddleReel, frame);
  EXPECT_EQ(reels[0].position, 28);
  EXPECT_EQ(reels[1].position, 56 - 68 + 448);
  EXPECT_EQ(reels[2].position, 84);
}

TEST(SpinFrame, TurnsAtFullSpeedUntilTheStopPress) {
  Reels reels{Reel{.position = 100}, Reel{.position = 200}, Reel{.position = 300}};
  StartFullSpeed(reels, AllReels, 10);
  // No press comes, so the spin must not end however long it runs.
  for (int frame = 0; frame < 100; ++frame) {
    ASSERT_FALSE(SpinFrame(reels, AllReels));
  }
  // 100 frames of 10 rows are 1000 rows. Three strips are added first because fmod keeps a
  // negative sign; the result is 444.
  EXPECT_EQ(reels[0].position, std::fmod(100 - 1000 + 448 * 3, 448));
  EXPECT_EQ(reels[0].speed, 10);
}

TEST(SpinFrame, SlowsByOneAFrameThenRestsWithoutCreepingWhenOnASymbol) {
  // 10 + 9 + ... + 1 = 55 rows after the press, from 139 to 84: slot 3 exactly.
  Reels reels{Reel{.position = 149}};
  // The set holds the first reel alone, so the spin can end without a press on the other two.
  StartFullSpeed(reels, ReelSet{0, 1}, 10);
  ASSERT_FALSE(SpinFrame(reels, ReelSet{0, 1}));
  ASSERT_EQ(reels[0].position, 139);
  // Set after a frame at speed, so 139 is the position drawn when the press is read and the
  // slowing counts from there.
  reels[0].stopRequested = 1;
  int frames = 0;
  while (!SpinFrame(reels, ReelSet{0, 1})) ++frames;
  EXPECT_EQ(frames, 9);  // the tenth frame moves the last row and ends the spin
  EXPECT_EQ(reels[0].position, 84);
  EXPECT_EQ(reels[0].speed, 0);
}

TEST(SpinFrame, CreepsOneRowAFrameDownToTheNextSymbol) {
  Reels reels{Reel{.position = 150}};
  StartFullSpeed(reels, ReelSet{0, 1}, 10);
  // The press is already there before the first frame, which still moves the full 10 rows, to 140.
  reels[0].stopRequested = 1;
  std::vector<double> positions;
  while (!SpinFrame(reels, ReelSet{0, 1})) positions.push_back(reels[0].position);
  // 150 - 55 = 95, then 94 ... 84.
  EXPECT_EQ(positions[8], 96);
  // Ten slowing frames have moved 55 rows; index 8 is one row short of that, after 54.
  EXPECT_EQ(positions[9], 95);
  // The frame that reaches 84 returns true, so the loop ends before storing it and the last stored
  // row is 85.
  EXPECT_EQ(positions.back(), 85);
  EXPECT_EQ(reels[0].position, 84);
}

TEST(SpinFrame, EndsOnlyWhenEveryReelOfTheSetRests) {
  Reels reels{Reel{.position = 84}, Reel{.position = 200}, Reel{.position = 0}};
  StartFullSpeed(reels, AllReels, 10);
  reels[0].stopRequested = 1;
  reels[2].stopRequested = 1;
  // 60 frames outlast the slowing and creeping of the two pressed reels, at most 37 frames, so
  // only the middle reel keeps the spin going.
  for (int frame = 0; frame < 60; ++frame) {
    ASSERT_FALSE(SpinFrame(reels, AllReels)) << frame;
  }
  EXPECT_EQ(reels[0].speed, 0);
  EXPECT_EQ(reels[2].speed, 0);
  reels[1].stopRequested = 1;
  // The body is empty because the call in the condition moves the reels on.
  while (!SpinFrame(reels, AllReels)) {
  }
  // Only a resting position is asked for here, not which one. The middle reel is at 48 when
  // pressed, slows to 441 and creeps to 420, slot 15.
  EXPECT_EQ(std::fmod(reels[1].position, 28), 0);
}

// The spin as the screen runs it, on reels resting at every slot, with the STOP press of each
// reel read in each frame at speed in turn: each reel rests on the slot the travel after the
// press gives, counted from the position drawn in the frame that read the press.
struct SpinKind {
  const char* name;
  Spin spin;
  // Rows moved from the drawing that read the press to the end of the slowing, before any creep:
  // 10 + ... + 1 = 55 and 11 + ... + 1 = 66.
  int travel;
};

TEST(SpinReelsProperty, EveryReelRestsWhereItsPressFrameSays) {
  const SpinKind kinds[] = {{"main", MainSpin, 55}, {"bonus", BonusSpin, 66}};
  for (const SpinKind& kind : kinds) {
    for (int slot = 0; slot < 16; ++slot) {
      // 60 press frames at 10 rows or more cover at least 600 rows, over a full turn, so presses
      // fall all round the strip.
      for (int pressFrame = 0; pressFrame < 60; ++pressFrame) {
        Reels reels;
        // The offset of 5 slots puts the reels on different symbols: slot 14 gives 14, 3 and 8.
        for (int i = 0; i < 3; ++i) reels[i].position = 28 * ((slot + 5 * i) % 16);
        const Reels before = reels;
        for (int frame = 0; frame < SpinUpFrames; ++frame) SpinUpFrame(reels, kind.spin.reels, frame);
        StartFullSpeed(reels, kind.spin.reels, kind.spin.startSpeed);
        // Each reel's press comes a few frames after the one before it.
        int pressAt[3];
        double drawnAtPress[3] = {};
        for (int i = 0; i < 3; ++i) pressAt[i] = pressFrame + 7 * i;
        bool ended = false;
        int frame = 0;
        // The last press comes at frame 73 and a reel needs at most 38 more, so 500 is never
        // reached unless a spin fails to end; the limit then fails the test instead of hanging it.
        for (; !ended && frame < 500; ++frame) {
          ended = SpinFrame(reels, kind.spin.reels);
          if (ended) break;
          for (int i = kind.spin.reels.first; i < kind.spin.reels.End(); ++i) {
            // Checked after SpinFrame, so the press belongs to the position just drawn and first
            // slows the reel in the next frame.
            if (frame == pressAt[i]) {
              drawnAtPress[i] = reels[i].position;
              reels[i].stopRequested = 1;
            }
          }
        }
        ASSERT_TRUE(ended) << kind.name << " slot " << slot << " press " << pressFrame;
        for (int i = 0; i < 3; ++i) {
          const bool turns = i >= kind.spin.reels.first && i < kind.spin.reels.End();
          if (!turns) {
            EXPECT_EQ(reels[i].position, before[i].position);
            continue;
          }
          // Adding a strip keeps the fmod argument from going negative: drawn at 20 with travel 55
          // gives 413, and the floor below makes that slot 14, row 392.
          const double travelled = std::fmod(drawnAtPress[i] - kind.travel + 448, 448);
          const int restSlot = static_cast<int>(std::floor(travelled / 28));
          EXPECT_EQ(reels[i].position, 28 * restSlot)
              << kind.name << " reel " << i + 1 << " from slot " << slot << ", press read in frame " << pressAt[i]
              << " at " << drawnAtPress[i];
          EXPECT_EQ(reels[i].speed, 0);
        }
      }
    }
  }
}

// Cherries, code 1, count from reel 1 without a gap: 1-2-1 pays as a single cherry and 2-1-1 pays
// nothing. The other symbols pay only three alike. A line that pays nothing has multiplier 0 and
// row 0.
TEST(PayTable, GivesEachRowsMultiplierAndPlaceInTheTable) {
  const struct {
    const char *s1, *s2, *s3;
    int multiplier, payRow;
  } cases[] = {
      {"1", "5", "4", 2, 1},    // cherries on reel 1
      {"1", "2", "1", 2, 1},    // with a lemon and cherries
      {"1", "1", "3", 3, 2},    // cherries, cherries
      {"1", "1", "1", 5, 3},    // three cherries
      {"2", "2", "2", 5, 4},    // three lemons
      {"3", "3", "3", 10, 5},   // plums
      {"4", "4", "4", 20, 6},   // watermelons
      {"5", "5", "5", 30, 7},   // apples
      {"6", "6", "6", 50, 8},   // BARs
      {"7", "7", "7", 100, 9},  // sevens
      {"2", "1", "1", 0, 0},     // cherries on reels 2 and 3 only
      {"5", "1", "5", 0, 0},    {"7", "7", "6", 0, 0}, {"6", "7", "7", 0, 0}, {"3", "3", "4", 0, 0},
  };
  for (const auto& c : cases) {
    const Payout payout = ReadPayTable(c.s1, c.s2, c.s3);
    EXPECT_EQ(payout.multiplier, c.multiplier) << c.s1 << c.s2 << c.s3;
    // The row is checked as well because the multiplier does not identify it: three cherries and
    // three lemons both pay 5.
    EXPECT_EQ(payout.payRow, c.payRow) << c.s1 << c.s2 << c.s3;
  }
}

// The factor depends on the middle symbol alone, the only one passed in.
TEST(BonusFactor, PaysOnlyForBarAndTheSeven) {
  const struct {
    const char* s2;
    int factor;
  } cases[] = {{"7", 10}, {"6", 5}, {"5", 0}, {"4", 0}, {"3", 0}, {"2", 0}, {"1", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(BonusFactor(c.s2), c.factor) << c.s2;
  }
}

TEST(SlotMachine, StartsWithAHundredCreditsAndNoBet) {
  const SlotMachine machine;
  EXPECT_EQ(machine.credits, 100);
  EXPECT_EQ(machine.bet, 0);
}

TEST(SlotMachine, TheArrowsKeepTheBetBetweenNoneAndTenAndTheCredits) {
  const struct {
    long credits;
    int bet;
    // Raising stops at 10 or at the credits, whichever is lower, so 7 credits hold the bet at 7;
    // lowering stops at 0.
    int raised, lowered;
  } cases[] = {{100, 0, 1, 0}, {100, 9, 10, 8}, {100, 10, 10, 9}, {7, 7, 7, 6}, {0, 0, 0, 0}, {1, 0, 1, 0}};
  for (const auto& c : cases) {
    SlotMachine up{.credits = c.credits, .bet = c.bet};
    up.RaiseBet();
    EXPECT_EQ(up.bet, c.raised) << c.credits << " credits, bet " << c.bet;
    // A fresh machine, so that lowering starts from the case's bet and not from the raised one.
    SlotMachine down{.credits = c.credits, .bet = c.bet};
    down.LowerBet();
    EXPECT_EQ(down.bet, c.lowered) << c.credits << " credits, bet " << c.bet;
  }
}

TEST(SlotMachine, ABetAboveTheCreditsIsCutToThem) {
  SlotMachine machine{.credits = 7, .bet = 10};
  machine.CutBetToCredits();
  EXPECT_EQ(machine.bet, 7);
  // With credits to spare the bet must stay as it is, not rise towards them.
  SlotMachine rich{.credits = 70, .bet = 10};
  rich.CutBetToCredits();
  EXPECT_EQ(rich.bet, 10);
}

TEST(SlotMachine, StaysWithinItsLimits) {
  // Applies one change to a new machine with valid defaults, so a false result comes from that
  // change alone.
  const auto with = [](auto change) {
    SlotMachine machine;
    change(machine);
    return WithinLimits(machine);
  };
  EXPECT_TRUE(with([](SlotMachine&) {}));
  EXPECT_TRUE(with([](SlotMachine& m) { m.credits = 1'009'999; }));
  // The largest values still allowed together: half a row below the end of the strip and speed 11,
  // which the bonus spin's travel of 66 rows needs.
  EXPECT_TRUE(with([](SlotMachine& m) { m.reels[2] = {.position = 447.5, .speed = 11, .stopRequested = 1}; }));
  EXPECT_FALSE(with([](SlotMachine& m) { m.credits = 1'010'000; }));
  EXPECT_FALSE(with([](SlotMachine& m) { m.credits = -1; }));
  // The 100 default credits would cover this bet, so it is the limit of 10 that refuses it.
  EXPECT_FALSE(with([](SlotMachine& m) { m.bet = 11; }));
  EXPECT_FALSE(with([](SlotMachine& m) { m.reels[1].position = 448; }));
  EXPECT_FALSE(with([](SlotMachine& m) { m.reels[0].position = -0.5; }));
  EXPECT_FALSE(with([](SlotMachine& m) { m.reels[0].speed = 12; }));
  EXPECT_FALSE(with([](SlotMachine& m) { m.reels[0].speed = -1; }));
}

}  // namespace
}  // namespace slots
