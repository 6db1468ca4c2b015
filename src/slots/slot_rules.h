// The fruit machine's rules: the reel strip, the reels' motion frame by frame, the pay table and the bonus.
#pragma once

#include <array>
#include <string_view>

#include "core/sizes.h"

namespace slots {

// The code of each of the strip's 16 slots, slot 0 first: 7 seven, 6 BAR, 5 apple, 4 watermelon,
// 3 plum, 2 lemon, 1 cherries.
inline constexpr std::string_view ReelSymbolCodes = "7654321543213211";
static_assert(ReelSymbolCodes.size() == sizes::ReelSymbolCount);
using sizes::ReelCount;
using sizes::ReelSlotHeight;
using sizes::ReelStripLength;

// The symbol a resting reel shows whole: a one-character code "1" to "7".
std::string_view SymbolAt(double position);

struct Reel {
  double position = 0;  // strip row at the top of the reel window, 0 <= position < 448
  int speed = 0;        // rows a frame
  int stopRequested = 0;
};

// Moves a reel down the strip by some rows, wrapping past row 0 to the end of the strip.
void MoveReel(Reel& reel, double rows);

// Where a reel starts on entry into the game, from one draw of the random generator in [0, 1):
// one of slots 8 to 15.
double StartPosition(double random);

// The reels a spin turns: `count` reels from reel `first` (0-based).
struct ReelSet {
  int first;
  int count;
  constexpr int End() const { return first + count; }
};
inline constexpr ReelSet AllReels{.first = 0, .count = ReelCount};
inline constexpr ReelSet MiddleReel{.first = 1, .count = 1};

using Reels = std::array<Reel, ReelCount>;

// A spin: the reels it turns, their speed when full speed begins, and the pause after each frame
// drawn at speed, in hundredths. The bonus spins its one reel faster than the main spin.
struct Spin {
  ReelSet reels;
  int startSpeed;
  int framePause;
};
inline constexpr Spin MainSpin{.reels = AllReels, .startSpeed = 10, .framePause = 2};
inline constexpr Spin BonusSpin{.reels = MiddleReel, .startSpeed = 11, .framePause = 1};
inline constexpr int FastestReel = BonusSpin.startSpeed;

// The spin-up: 17 frames moving every reel of the set by 0, 0.5, ..., 8 rows; no input is read.
inline constexpr int SpinUpFrames = 17;
void SpinUpFrame(Reels& reels, ReelSet set, int frame);

// Full speed begins: every reel of the set at startSpeed, no STOP press yet.
void StartFullSpeed(Reels& reels, ReelSet set, int startSpeed);

// One frame at speed, before the reels are drawn: each reel moves by its speed; a stopped reel
// slows by one, and one that has slowed to nothing between two symbols creeps on one row a frame.
// Returns whether the spin ends with this frame: every reel of the set at rest.
bool SpinFrame(Reels& reels, ReelSet set);

// The multiplier of a spin and its pay-table row: 1 for cherries on reel 1 at the bottom up to
// 9 for three sevens at the top, 0 when nothing pays.
struct Payout {
  int multiplier = 0;
  int payRow = 0;
};

// The pay table, tested in order, each later row that holds replacing the earlier ones.
Payout ReadPayTable(std::string_view s1, std::string_view s2, std::string_view s3);

// The bonus factor of the middle reel's symbol: 10 for the seven, 5 for BAR, 0 for a lost bonus.
int BonusFactor(std::string_view s2);

inline constexpr long StartingCredits = 100;
inline constexpr int MaxBet = 10;
inline constexpr long BankLimit = 1'000'000;

// The game's record, set up on every entry.
struct SlotMachine {
  Reels reels{};
  long credits = StartingCredits;
  int bet = 0;
  int multiplier = 0;
  int payRow = 0;

  // The up arrow: one more, up to 10 and to the credits. The down arrow: one less, down to 0.
  void RaiseBet();
  void LowerBet();
  // At the start of each play the bet never exceeds the credits.
  void CutBetToCredits();
};

// The most credits there can be: a payout of 10 x 100 x 10 that starts just below the bank's limit.
inline constexpr long MostCredits = BankLimit + MaxBet * 100 * 10 - 1;  // 1,009,999

// What holds throughout a game: credits from 0 to MostCredits, a bet from 0 to MaxBet, every reel
// on the strip at a speed from 0 to FastestReel.
bool WithinLimits(const SlotMachine& machine);

}  // namespace slots
