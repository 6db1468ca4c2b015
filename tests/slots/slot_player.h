// A player of the slot machine for the scenario tests: it clicks the panel as a person would and,
// reading the reels from the trace, presses STOP in the frame that brings a reel to the slot it wants.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/scenario/harness.h"

namespace slots_test {

using scenario::Point;
using scenario::ReplayRun;

// Points inside the panel's hit boxes, and one on the pay table that is no button.
constexpr Point UpArrow{271, 75}, DownArrow{271, 84}, Start{303, 80}, PayTable{200, 60};
constexpr Point Stop(int reel) { return {247 + 28 * reel, 48}; }  // reel 0 to 2

// One drawing of a reel: when, which reel (0 to 2) and the strip row at the top of its window.
struct ReelDraw {
  std::int64_t time;
  int reel;
  int position;
};
std::vector<ReelDraw> ReelDraws(const ReplayRun& run, std::size_t fromLine = 0);

// The slot a reel comes to rest on when its STOP press is read in the frame that drew it at
// `position` while it turned at `speed` rows a frame: it slows by one a frame, then creeps down
// to the next symbol.
int RestSlot(int position, int speed);

// The texts written into the panel's fields, in order.
std::vector<std::string> FieldTexts(const ReplayRun& run, int column, int row);
inline std::vector<std::string> BetTexts(const ReplayRun& run) { return FieldTexts(run, 30, 4); }
inline std::vector<std::string> CreditTexts(const ReplayRun& run) { return FieldTexts(run, 30, 5); }
inline std::vector<std::string> Messages(const ReplayRun& run) { return FieldTexts(run, 29, 6); }

// Where every reel rests once the trace is over.
std::vector<int> LastPositions(const ReplayRun& run);

class SlotPlayer {
 public:
  // A move writes script lines from the trace so far and ends them with a sync (SyncAfter).
  using Move = std::function<std::string(SlotPlayer&, const ReplayRun&)>;

  explicit SlotPlayer(std::string clock = "00:00:00") : clock_(std::move(clock)) {}

  // Every game of the run starts with these credits instead of the usual 100.
  SlotPlayer& StartWithCredits(long credits);
  const shell::StartingState& Starting() const { return starting_; }
  SlotPlayer& Then(Move move);
  // From the calculator: the game key, then the slot machine's title; waits for the panel.
  SlotPlayer& EnterGame();
  SlotPlayer& Click(Point at, int settleMs = 400);
  SlotPlayer& Press(Point at, int settleMs = 100);
  SlotPlayer& MoveTo(Point at, int settleMs = 100);
  SlotPlayer& Release(int settleMs = 100);
  SlotPlayer& RightClick(int holdMs, int settleMs = 200);
  SlotPlayer& RaiseBet(int times);
  SlotPlayer& LowerBet(int times);
  // START, then a wait until the reels turn at full speed.
  SlotPlayer& PressStart();
  // Presses the reel's STOP in the first frame still to come from which it rests on the slot.
  SlotPlayer& StopOn(int reel, int slot);
  SlotPlayer& StopAllOn(int slot1, int slot2, int slot3);
  SlotPlayer& Wait(int ms);
  SlotPlayer& Snapshot(const std::string& file);

  // Plays every move, then closes the window a moment later.
  ReplayRun Play();

  // For writing moves: the time the trace has reached, in microseconds, and script lines.
  std::int64_t Now() const { return now_; }
  static std::string At(std::int64_t micros, const std::string& event);
  std::string SyncAfter(std::int64_t micros);

 private:
  std::string clock_;
  shell::StartingState starting_;
  std::vector<Move> moves_;
  std::size_t next_ = 0;
  std::int64_t now_ = 0;
};

}  // namespace slots_test
