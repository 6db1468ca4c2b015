// The reels on screen: their random start, their drawing, and a spin with its STOP buttons.
#include "core/invariant.h"
#include "shell/width_toggle.h"
#include "slots/keys.h"
#include "slots/slot_screen.h"

namespace slots {

namespace {

void DrawReel(shell::Program& program, const SlotMachine& machine, int reel) {
  const art::Rect window = art::ReelWindow(reel);
  program.screen.DrawImage(window.x, window.y, window.w, window.h, art::BitmapId::Reel, 0,
                           machine.reels[reel].position);
}

void DrawReels(shell::Program& program, const SlotMachine& machine, ReelSet set) {
  for (int reel = set.first; reel < set.End(); ++reel) {
    DrawReel(program, machine, reel);
  }
}

// The first reel from the left that no STOP has reached yet (the last when every one has).
int NextToStop(const SlotMachine& machine, ReelSet set) {
  for (int reel = set.first; reel < set.End(); ++reel) {
    if (machine.reels[reel].stopRequested == 0) return reel;
  }
  return set.End() - 1;
}

}  // namespace

void PlaceReelsAtRandom(shell::Program& program, SlotMachine& machine) {
  for (Reel& reel : machine.reels) {
    reel.position = StartPosition(program.screen.Random());
  }
  DrawReels(program, machine, AllReels);
}

void DrawStopUp(shell::Program& program, int reel) {
  const art::Rect button = art::StopButton(reel);
  program.screen.DrawPiece(button.x, button.y, art::BitmapId::Artwork, art::StopUpPicture(reel));
}

void DrawStartUp(shell::Program& program) {
  program.screen.DrawPiece(art::StartButton.x, art::StartButton.y, art::BitmapId::Artwork, art::StartUpPicture);
}

void DrawStartPressed(shell::Program& program) {
  program.screen.DrawPiece(art::StartButton.x, art::StartButton.y, art::BitmapId::Sprite, art::StartPressedSprite);
}

void DrawWinRowFrame(shell::Program& program, int payRow, int colour) {
  const art::Rect box = art::PayRowBox(payRow);
  program.screen.DrawBox(box.x, box.y, box.x + box.w - 1, box.y + box.h - 1, colour);
}

void SpinReels(shell::Program& program, SlotMachine& machine, const Spin& spin) {
  screen::Services& screen = program.screen;
  const ReelSet set = spin.reels;
  // The spin-up reads nothing: a STOP press or a right click that ends meanwhile is not seen.
  for (int frame = 0; frame < SpinUpFrames; ++frame) {
    SpinUpFrame(machine.reels, set, frame);
    DrawReels(program, machine, set);
    screen.Pause(3);
  }
  StartFullSpeed(machine.reels, set, spin.startSpeed);
  for (;;) {
    const bool ended = SpinFrame(machine.reels, set);
    QUIB_INVARIANT(WithinLimits(machine), "reels on the strip at speeds from 0 to 11");
    DrawReels(program, machine, set);
    screen.Pause(spin.framePause);
    if (ended) {
      return;
    }
    screen.SetKeys(&keys::SlotSpin[NextToStop(machine, set)]);
    // The button is read as held, not as a click: dragging across the STOP buttons stops each reel in turn.
    const int x = screen.MouseX();
    const int y = screen.MouseY();
    const bool left = screen.ButtonDown(0);
    for (int reel = set.first; reel < set.End(); ++reel) {
      const art::Rect button = art::StopButton(reel);
      if (left && StrictlyInside(button, x, y)) {
        program.screen.DrawPiece(button.x, button.y, art::BitmapId::Sprite, art::StopPressedSprite);
        machine.reels[reel].stopRequested = 1;
      }
    }
    shell::CheckRightButton(program);
  }
}

}  // namespace slots
