// The reels on screen: their random start, their drawing, and a spin with its STOP buttons.
#include "core/invariant.h"
#include "shell/game_menu.h"
#include "slots/slot_screen.h"

namespace slots {

void DrawPiece(shell::Program& program, const art::Rect& at, art::BitmapId bitmap, const art::Rect& source) {
  program.screen.DrawImage(at.x, at.y, source.w, source.h, bitmap, source.x, source.y);
}

void DrawReel(shell::Program& program, const SlotMachine& machine, int reel) {
  const art::Rect window = art::ReelWindow(reel);
  program.screen.DrawImage(window.x, window.y, window.w, window.h, art::BitmapId::Reel, 0,
                           machine.reels[reel].position);
}

void PlaceReelsAtRandom(shell::Program& program, SlotMachine& machine) {
  for (Reel& reel : machine.reels) {
    reel.position = StartPosition(program.screen.Random());
  }
  for (int reel = 0; reel < art::ReelCount; ++reel) {
    DrawReel(program, machine, reel);
  }
}

void DrawStopUp(shell::Program& program, int reel) {
  DrawPiece(program, art::StopButton(reel), art::BitmapId::Artwork, art::StopUpPicture(reel));
}

void DrawStartUp(shell::Program& program) {
  DrawPiece(program, art::StartButton, art::BitmapId::Artwork, art::StartUpPicture);
}

void DrawStartPressed(shell::Program& program) {
  DrawPiece(program, art::StartButton, art::BitmapId::Sprite, art::StartPressedSprite);
}

void DrawWinRowFrame(shell::Program& program, int winRowTop, int colour) {
  program.screen.DrawBox(178, winRowTop, 228, winRowTop + 11, colour);
}

namespace {

void DrawReels(shell::Program& program, const SlotMachine& machine, ReelSet set) {
  for (int reel = set.first; reel < set.first + set.count; ++reel) {
    DrawReel(program, machine, reel);
  }
}

}  // namespace

void SpinReels(shell::Program& program, SlotMachine& machine, ReelSet set, int startSpeed, int framePause) {
  screen::Services& screen = program.screen;
  // The spin-up reads nothing: a STOP press or a right click that ends meanwhile is not seen.
  for (int frame = 0; frame < SpinUpFrames; ++frame) {
    SpinUpFrame(machine.reels, set, frame);
    DrawReels(program, machine, set);
    screen.Pause(3);
  }
  StartFullSpeed(machine.reels, set, startSpeed);
  for (;;) {
    const bool ended = SpinFrame(machine.reels, set);
    QUIB_INVARIANT(WithinLimits(machine), "reels on the strip at speeds from 0 to 11");
    DrawReels(program, machine, set);
    screen.Pause(framePause);
    if (ended) {
      return;
    }
    // The button is read as held, not as a click: dragging across the STOP buttons stops each reel in turn.
    const int x = screen.MouseX();
    const int y = screen.MouseY();
    const bool left = screen.ButtonDown(0);
    for (int reel = set.first; reel < set.first + set.count; ++reel) {
      if (left && StrictlyInside(art::StopButton(reel), x, y)) {
        DrawPiece(program, art::StopButton(reel), art::BitmapId::Sprite, art::StopPressedSprite);
        machine.reels[reel].stopRequested = 1;
      }
    }
    shell::CheckRightButton(program);
  }
}

}  // namespace slots
