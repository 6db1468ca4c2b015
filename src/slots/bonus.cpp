// The bonus offer after a win, and the bonus spin of the middle reel.
#include <cmath>

#include "screen/palette.h"
#include "shell/game_menu.h"
#include "slots/slot_screen.h"

namespace slots {

namespace {

// One pass of the offer's flicker is held this long: drawn as fast as the machine can, the
// colours would change faster than any display shows them, and the wait would keep a core busy.
constexpr int OfferFrameTime = 20'000;  // microseconds

int RandomColour(screen::Services& screen) { return static_cast<int>(std::floor(screen.Random() * 16)); }

int BonusSpin(shell::Program& program, SlotMachine& machine, int multiplier) {
  screen::Services& screen = program.screen;
  DrawStartPressed(program);
  screen.Pause(10);
  DrawStartUp(program);
  // STOP 1 and STOP 3 keep their pressed pictures from the main spin.
  DrawStopUp(program, MiddleReel.first);
  SpinReels(program, machine, MiddleReel, 11, 1);
  const int factor = BonusFactor(SymbolAt(machine.reels[MiddleReel.first].position));
  if (factor == 0) {
    ShowSlotMessage(program, " Too bad. ");
    screen.Pause(40);
    // The payout then gives back the bet once.
    return 1;
  }
  ShowSlotMessage(program, "U got it !");
  screen.Pause(10);
  for (int i = 1; i <= factor; ++i) {
    ShowBetField(program, static_cast<long>(machine.bet) * i);
    screen.Pause(4);
  }
  return multiplier * factor;
}

}  // namespace

int OfferBonus(shell::Program& program, SlotMachine& machine, int multiplier, int winRowTop) {
  screen::Services& screen = program.screen;
  DrawWinRowFrame(program, winRowTop, screen::White);
  ShowSlotMessage(program, "Try EXTRA?");
  for (;;) {
    DrawWinRowFrame(program, winRowTop, RandomColour(screen));
    const art::Rect& start = art::StartButton;
    screen.DrawBox(start.x, start.y, start.x + start.w - 1, start.y + start.h - 1, RandomColour(screen));
    const int x = screen.MouseX();
    const int y = screen.MouseY();
    const bool left = screen.ButtonDown(0);
    shell::CheckRightButton(program);
    if (left && StrictlyInside(art::StartButton, x, y)) {
      return BonusSpin(program, machine, multiplier);
    }
    // A press anywhere else collects, even one still held from the last STOP.
    if (left) {
      return multiplier;
    }
    screen.PaceFrame(OfferFrameTime);
  }
}

}  // namespace slots
