// The fruit machine's rules.
#include "slots/slot_rules.h"

#include <cmath>

#include "core/arithmetic.h"

namespace slots {

// Dividing by the slot height of 28 and rounding down gives the slot: position 60 is slot 2, code
// "5". The position must lie on the strip, from 0 up to but not including 448.
std::string_view SymbolAt(double position) {
  const int slot = static_cast<int>(std::floor(position / ReelSlotHeight));
  return ReelSymbolCodes.substr(static_cast<std::size_t>(slot), 1);
}

void MoveReel(Reel& reel, double rows) {
  reel.position -= rows;
  // One addition is enough because a step is far shorter than the strip: from 3, a step of 10
  // gives -7, which becomes 441.
  if (reel.position < 0) {
    reel.position += ReelStripLength;
  }
}

// The draw gives 0 to 7, so the result runs from 420 (slot 15) down to 224 (slot 8), always on a
// slot boundary.
double StartPosition(double random) { return 420 - ReelSlotHeight * quib::WholeBelow(8, random); }

// Frames 0 to 16 add up to 68 rows, a whole number, so positions are whole again when full speed
// begins. The exact remainder test in SpinFrame depends on that.
void SpinUpFrame(Reels& reels, ReelSet set, int frame) {
  for (int i = set.first; i < set.End(); ++i) {
    MoveReel(reels[i], frame * 0.5);
  }
}

void StartFullSpeed(Reels& reels, ReelSet set, int startSpeed) {
  for (int i = set.first; i < set.End(); ++i) {
    reels[i].speed = startSpeed;
    reels[i].stopRequested = 0;
  }
}

bool SpinFrame(Reels& reels, ReelSet set) {
  for (int i = set.first; i < set.End(); ++i) {
    MoveReel(reels[i], reels[i].speed);
  }
  int speeds = 0;
  for (int i = set.first; i < set.End(); ++i) {
    Reel& reel = reels[i];
    if (reel.speed > 0 && reel.stopRequested == 1) {
      --reel.speed;
    }
    // Speed 1 lasts for one frame, then drops to 0 and is tested again. A reel that would stop at
    // 30 goes to 29, then 28, and rests there.
    if (reel.speed == 0 && std::fmod(reel.position, ReelSlotHeight) != 0) {
      reel.speed = 1;
    }
    speeds += reel.speed;
  }
  // Speeds are never negative, so a sum of 0 means that each reel of the set is at rest.
  return speeds == 0;
}

namespace {

struct PayRow {
  bool (*holds)(std::string_view s1, std::string_view s2, std::string_view s3);
  int multiplier;
};

constexpr bool Three(std::string_view s1, std::string_view s2, std::string_view s3, std::string_view code) {
  return s1 == code && s2 == code && s3 == code;
}

// From the bottom row of the table up: cherries count from the left only; every other row needs
// three of a kind.
constexpr PayRow PayTable[sizes::PayTableRows] = {
    {[](auto s1, auto, auto) { return s1 == "1"; }, 2},
    {[](auto s1, auto s2, auto) { return s1 == "1" && s2 == "1"; }, 3},
    {[](auto s1, auto s2, auto s3) { return Three(s1, s2, s3, "1"); }, 5},
    {[](auto s1, auto s2, auto s3) { return Three(s1, s2, s3, "2"); }, 5},
    {[](auto s1, auto s2, auto s3) { return Three(s1, s2, s3, "3"); }, 10},
    {[](auto s1, auto s2, auto s3) { return Three(s1, s2, s3, "4"); }, 20},
    {[](auto s1, auto s2, auto s3) { return Three(s1, s2, s3, "5"); }, 30},
    {[](auto s1, auto s2, auto s3) { return Three(s1, s2, s3, "6"); }, 50},
    {[](auto s1, auto s2, auto s3) { return Three(s1, s2, s3, "7"); }, 100},
};

}  // namespace

Payout ReadPayTable(std::string_view s1, std::string_view s2, std::string_view s3) {
  Payout result;
  for (int row = 1; row <= sizes::PayTableRows; ++row) {
    // The scan does not stop at the first match because the cherry rows overlap: three cherries
    // hold in rows 1, 2 and 3, and the last of them leaves multiplier 5.
    if (PayTable[row - 1].holds(s1, s2, s3)) {
      result = {.multiplier = PayTable[row - 1].multiplier, .payRow = row};
    }
  }
  return result;
}

int BonusFactor(std::string_view s2) {
  if (s2 == "7") return 10;
  if (s2 == "6") return 5;
  return 0;
}

void SlotMachine::RaiseBet() {
  if (bet < MaxBet && bet < credits) {
    ++bet;
  }
}

void SlotMachine::LowerBet() {
  if (bet > 0) {
    --bet;
  }
}

void SlotMachine::CutBetToCredits() {
  if (bet > credits) {
    // The cast cannot lose anything, since credits are below an int here.
    bet = static_cast<int>(credits);
  }
}

bool WithinLimits(const SlotMachine& machine) {
  for (const Reel& reel : machine.reels) {
    if (reel.position < 0 || reel.position >= ReelStripLength || reel.speed < 0 || reel.speed > FastestReel) return false;
  }
  return machine.credits >= 0 && machine.credits <= MostCredits && machine.bet >= 0 && machine.bet <= MaxBet;
}

}  // namespace slots
