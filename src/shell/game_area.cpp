// The game area's transitions.
#include "shell/game_area.h"

#include "screen/palette.h"

namespace shell {

namespace {

// Each box of a transition is held this long, so that the 65 boxes take about a quarter of a
// second: drawn as fast as the machine can, the whole transition would be one flash.
constexpr int TransitionFrameTime = 4'000;  // microseconds

// The 65 boxes of the transitions, from the centre of the game area out to its edge.
void GameAreaBox(Program& program, int v, int colour) {
  program.screen.DrawBox(208 - v / 2.0, 64 - v, 287 + v / 2.0, 63 + v, colour);
  program.screen.PaceFrame(TransitionFrameTime);
}

}  // namespace

void BlackoutGameArea(Program& program) {
  for (int v = 0; v <= 64; ++v) {
    GameAreaBox(program, v, screen::Black);
  }
}

void WhiteoutGameArea(Program& program) {
  for (int v = 64; v >= 0; --v) {
    GameAreaBox(program, v, screen::White);
  }
}

void EnterGameArea(Program& program, const art::Rect& panel) {
  // The menu's keys end with it; the game hands over its own when it reads them.
  program.screen.SetKeys(nullptr);
  BlackoutGameArea(program);
  program.screen.Pause(20);
  program.screen.DrawPiece(art::GameArea.x, art::GameArea.y, art::BitmapId::Artwork, panel);
}

}  // namespace shell
