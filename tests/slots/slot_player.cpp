// A player of the slot machine that answers what it sees in the trace.
#include "tests/slots/slot_player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "driver/scripted_input.h"
#include "tests/support/trace_text.h"

namespace slots_test {

namespace {

// A strip is 16 symbols of 28 rows each, so slots run from 0 to 15.
constexpr int Strip = 448;

// The remainder of a negative number is negative in C++, so a second step brings it into 0 to 447:
// -16 becomes 432.
int Wrap(int position) { return ((position % Strip) + Strip) % Strip; }

}  // namespace

std::vector<ReelDraw> ReelDraws(const ReplayRun& run, std::size_t fromLine) {
  std::vector<ReelDraw> draws;
  for (std::size_t i = fromLine; i < run.lines.size(); ++i) {
    const scenario::TraceLine& line = run.lines[i];
    int sx = 0, sy = 0, w = 0, h = 0, x = 0, y = 0;
    // All six numbers must be read; a line for another image or event stops matching early and is
    // skipped.
    if (std::sscanf(line.event.c_str(), "image reel %d %d %d %d %d %d", &sx, &sy, &w, &h, &x, &y) == 6) {
      // The reels are drawn 28 pixels apart from x = 236, so x = 264 gives reel 1.
      draws.push_back({line.time, (x - 236) / 28, sy});
    }
  }
  return draws;
}

int RestSlot(int position, int speed) {
  // The slowing reel covers speed + (speed - 1) + ... + 1 rows. At speed 8 that is 36, so from row
  // 100 it reaches row 64, in slot 2; from row 20 it wraps to row 432, in slot 15.
  const int travel = speed * (speed + 1) / 2;
  return Wrap(position - travel) / 28;
}

std::vector<std::string> FieldTexts(const ReplayRun& run, int column, int row) {
  // The closing space ends the row number, so row 4 does not also match row 40.
  const std::string prefix = "text " + std::to_string(column) + " " + std::to_string(row) + " ";
  std::vector<std::string> texts;
  for (const scenario::TraceLine& line : run.Matching(prefix)) {
    texts.push_back(test_support::QuotedText(line.event));
  }
  return texts;
}

std::vector<int> LastPositions(const ReplayRun& run) {
  // A reel that was never drawn keeps -1; otherwise later draws overwrite earlier ones.
  std::vector<int> positions(3, -1);
  for (const ReelDraw& draw : ReelDraws(run)) positions[draw.reel] = draw.position;
  return positions;
}

SlotPlayer& SlotPlayer::StartWithCredits(long credits) {
  starting_.slotCredits = credits;
  return *this;
}

std::string SlotPlayer::At(std::int64_t micros, const std::string& event) {
  return driver::FormatTime(micros) + " " + event + "\n";
}

std::string SlotPlayer::SyncAfter(std::int64_t micros) {
  // Rounds down to a multiple of 10 microseconds and stores the result, so the next move counts
  // from exactly the time of this sync.
  now_ = micros / 10 * 10;
  return At(now_, "sync");
}

// Only queues the move. It runs inside Play, when the trace of the moves before it is there to
// read.
SlotPlayer& SlotPlayer::Then(Move move) {
  moves_.push_back(std::move(move));
  return *this;
}

namespace {

std::string Where(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

}  // namespace

SlotPlayer& SlotPlayer::EnterGame() {
  return Then([](SlotPlayer& p, const ReplayRun&) {
    // The time is copied first because SyncAfter changes now_, and the operands of + may be
    // evaluated in either order.
    const std::int64_t t = p.Now();
    return At(t + 300'000, "click left 148 112") + At(t + 800'000, "click left 248 20") + p.SyncAfter(t + 1'800'000);
  });
}

SlotPlayer& SlotPlayer::Click(Point at, int settleMs) {
  return Then([=](SlotPlayer& p, const ReplayRun&) {
    const std::int64_t t = p.Now() + 50'000;
    return At(t, "click left " + Where(at)) + p.SyncAfter(t + settleMs * 1000);
  });
}

// Leaves the button down until a later Release.
SlotPlayer& SlotPlayer::Press(Point at, int settleMs) {
  return Then([=](SlotPlayer& p, const ReplayRun&) {
    const std::int64_t t = p.Now() + 10'000;
    return At(t, "press left " + Where(at)) + p.SyncAfter(t + settleMs * 1000);
  });
}

SlotPlayer& SlotPlayer::MoveTo(Point at, int settleMs) {
  return Then([=](SlotPlayer& p, const ReplayRun&) {
    const std::int64_t t = p.Now() + 10'000;
    return At(t, "move " + Where(at)) + p.SyncAfter(t + settleMs * 1000);
  });
}

SlotPlayer& SlotPlayer::Release(int settleMs) {
  return Then([=](SlotPlayer& p, const ReplayRun&) {
    const std::int64_t t = p.Now() + 10'000;
    return At(t, "release left") + p.SyncAfter(t + settleMs * 1000);
  });
}

SlotPlayer& SlotPlayer::RightClick(int holdMs, int settleMs) {
  return Then([=](SlotPlayer& p, const ReplayRun&) {
    const std::int64_t t = p.Now() + 10'000;
    // Over the calculator, which the window shows at both widths.
    return At(t, "press right 84 64") + At(t + holdMs * 1000, "release right") +
           p.SyncAfter(t + (holdMs + settleMs) * 1000);
  });
}

SlotPlayer& SlotPlayer::RaiseBet(int times) {
  for (int i = 0; i < times; ++i) Click(UpArrow, 300);
  return *this;
}

SlotPlayer& SlotPlayer::LowerBet(int times) {
  for (int i = 0; i < times; ++i) Click(DownArrow, 300);
  return *this;
}

SlotPlayer& SlotPlayer::PressStart() {
  // Paying a bet of 10 and the spin-up take 0.91 s; then a few frames at speed.
  return Click(Start, 1300);
}

SlotPlayer& SlotPlayer::StopOn(int reel, int slot) {
  return Then([=](SlotPlayer& p, const ReplayRun& run) {
    std::vector<ReelDraw> draws;
    for (const ReelDraw& draw : ReelDraws(run)) {
      if (draw.reel == reel) draws.push_back(draw);
    }
    if (draws.size() < 2) throw std::logic_error("the reel is not turning");
    const ReelDraw& last = draws.back();
    const ReelDraw& before = draws[draws.size() - 2];
    // The row falls as the reel turns, and the difference may cross the strip's end: from row 4 to
    // row 444 is Wrap(-440) = 8 rows a frame.
    const int speed = Wrap(before.position - last.position);
    const std::int64_t period = last.time - before.time;
    // Frame j is drawn at last.time + j * period and reads the mouse at the end of its pause:
    // a press in the middle of the pause is read by that frame and by no earlier one.
    for (int j = 1; j < 200; ++j) {
      const std::int64_t press = last.time + j * period + period / 2;
      // Skips presses the trace has already passed or nearly reached, then takes the first frame
      // that fits. From row 444 at speed 8, frames 1 and 2 rest on slot 14 and frame 3 (row 420,
      // less 36) on slot 13.
      if (press <= p.Now() + 1000 || RestSlot(Wrap(last.position - j * speed), speed) != slot) continue;
      // Held for one period, the button is down at the end of exactly one pause.
      const std::int64_t release = press + period;
      return At(press, "press left " + Where(Stop(reel))) + At(release, "release left") + p.SyncAfter(release + 1000);
    }
    throw std::logic_error("no frame stops the reel there");
  });
}

SlotPlayer& SlotPlayer::StopAllOn(int slot1, int slot2, int slot3) {
  // Each stop is worked out from the trace as it stands after the previous one, while the
  // remaining reels still turn.
  StopOn(0, slot1);
  StopOn(1, slot2);
  StopOn(2, slot3);
  // The last reel slows and creeps for at most 37 frames, then the result is read after 0.2 s.
  return Wait(1200);
}

SlotPlayer& SlotPlayer::Wait(int ms) {
  return Then([=](SlotPlayer& p, const ReplayRun&) { return p.SyncAfter(p.Now() + ms * 1000); });
}

SlotPlayer& SlotPlayer::Snapshot(const std::string& file) {
  return Then([=](SlotPlayer& p, const ReplayRun&) {
    // now_ is a multiple of 10, so this time is too, and the sync falls on the snapshot's own time
    // without being rounded back before it.
    const std::int64_t t = p.Now() + 10;
    return At(t, "snapshot " + file) + p.SyncAfter(t);
  });
}

ReplayRun SlotPlayer::Play() {
  // Starting over here lets the same moves be played again.
  next_ = 0;
  now_ = 0;
  bool first = true;
  ReplayRun run = scenario::Drive([this, &first](const ReplayRun& soFar) -> std::string {
    std::string lines = first ? "clock " + clock_ + "\n" : "";
    first = false;
    // An empty answer says there are no more moves; with none queued, even the clock line is
    // dropped.
    if (next_ == moves_.size()) return "";
    lines += moves_[next_++](*this, soFar);
    return lines;
  }, starting_);
  // A failed expectation does not return, so the trace of a failing run is still written below.
  EXPECT_EQ(run.status, 0) << run.errors;
  if (const char* keep = std::getenv("SLOTS_TRACE")) {
    std::ofstream(keep) << run.trace;
  }
  return run;
}

}  // namespace slots_test
