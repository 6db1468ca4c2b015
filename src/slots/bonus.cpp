// The bonus offer after a win, and the bonus spin of the middle reel.
#include "core/arithmetic.h"
#include "screen/palette.h"
#include "shell/width_toggle.h"
#include "slots/keys.h"
#include "slots/slot_screen.h"

namespace slots {

namespace {

// One pass of the offer's flicker is held this long: drawn as fast as the machine can, the
// colours would change faster than any display shows them, and the wait would keep a core busy.
constexpr int OfferFrameTime = 20'000;  // microseconds

int RandomColour(screen::Services& screen) { return quib::WholeBelow(16, screen.Random()); }

int PlayBonusSpin(shell::Program& program, SlotMachine& machine) {
  screen::Services& screen = program.screen;
  DrawStartPressed(program);
  screen.Pause(10);
  DrawStartUp(program);
  // STOP 1 and STOP 3 keep their pressed pictures from the main spin.
  const int reel = BonusSpin.reels.first;
  DrawStopUp(program, reel);
  SpinReels(program, machine, BonusSpin);
  const int factor = BonusFactor(SymbolAt(machine.reels[reel].position));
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
  return machine.multiplier * factor;
}

}  // namespace

int OfferBonus(shell::Program& program, SlotMachine& machine) {
  screen::Services& screen = program.screen;
  DrawWinRowFrame(program, machine.payRow, screen::White);
  ShowSlotMessage(program, "Try EXTRA?");
  screen.SetKeys(&keys::SlotOffer);
  screen.OfferButtons(keys::SlotOfferButtons);
  for (;;) {
    DrawWinRowFrame(program, machine.payRow, RandomColour(screen));
    const art::Rect& start = art::StartButton;
    screen.DrawBox(start.x, start.y, start.x + start.w - 1, start.y + start.h - 1, RandomColour(screen));
    const int x = screen.MouseX();
    const int y = screen.MouseY();
    const bool left = screen.ButtonDown(0);
    shell::CheckRightButton(program);
    if (left && StrictlyInside(art::StartButton, x, y)) {
      screen.OfferButtons({});
      return PlayBonusSpin(program, machine);
    }
    // A press anywhere else collects, even one still held from the last STOP.
    if (left) {
      screen.OfferButtons({});
      return machine.multiplier;
    }
    screen.PaceFrame(OfferFrameTime);
  }
}

}  // namespace slots
