// The width toggle, the game menu and the game area's transitions.
#include "shell/game_menu.h"

#include "art/regions.h"
#include "core/arithmetic.h"
#include "screen/palette.h"

namespace shell {

namespace {

void DrawPicture(Program& program, const art::Rect& picture) {
  program.screen.DrawPiece(0, 0, art::BitmapId::Artwork, picture);
}

// The menu's active areas on its 8 x 8 pointer grid, tested in this order: the cells that the
// buttons' pictures cover.
struct MenuArea {
  int firstColumn, lastColumn, firstRow, lastRow;
  bool Contains(int column, int row) const {
    return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
  }
};
constexpr MenuArea OnGrid(const art::Rect& button) {
  return {button.x / 8, (button.x + button.w) / 8 - 1, button.y / 8, (button.y + button.h) / 8 - 1};
}
constexpr MenuArea SlotMachineArea = OnGrid(art::SlotMachineTitle);
constexpr MenuArea ReversiArea = OnGrid(art::ReversiTitle);
constexpr MenuArea PairsArea = OnGrid(art::PairsTitle);
constexpr MenuArea BackArea = OnGrid(art::BackButton);

// Each box of a transition is held this long, so that the 65 boxes take about a quarter of a
// second: drawn as fast as the machine can, the whole transition would be one flash.
constexpr int TransitionFrameTime = 4'000;  // microseconds

// The 65 boxes of the transitions, from the centre of the game area out to its edge.
void GameAreaBox(Program& program, int v, int colour) {
  program.screen.DrawBox(208 - v / 2.0, 64 - v, 287 + v / 2.0, 63 + v, colour);
  program.screen.PaceFrame(TransitionFrameTime);
}

}  // namespace

void ToggleWindowWidth(Program& program) {
  screen::Services& screen = program.screen;
  program.wideWindow = 1 - program.wideWindow;
  screen.SetWindowSize(program.wideWindow == 1 ? art::WideOuterWidth : art::NarrowOuterWidth, art::OuterHeight);
  screen.Pause(5);
  // Whatever called us stands still until the right button is up.
  screen.WaitForRelease(1);
}

void CheckRightButton(Program& program) {
  if (program.screen.ButtonDown(1)) {
    ToggleWindowWidth(program);
  }
}

Entry OpenGameMenu(Program& program) {
  program.wideWindow = 0;
  ToggleWindowWidth(program);
  return Entry::ShowGameMenu;
}

Entry ShowGameMenu(Program& program) {
  screen::Services& screen = program.screen;
  screen.ClearWindow();
  DrawPicture(program, art::MenuPicture);
  screen.SetKeys(&keys::Menu);
  for (;;) {
    const int x = screen.MouseX();
    const int y = screen.MouseY();
    program.pointerColumn = quib::FloorDiv(x, 8);
    program.pointerRow = quib::FloorDiv(y, 8);
    CheckRightButton(program);
    if (!screen.ButtonDown(0)) {
      continue;
    }
    const int column = program.pointerColumn;
    const int row = program.pointerRow;
    // A title enters its game at once: no pressed picture, no wait for the release.
    if (SlotMachineArea.Contains(column, row)) {
      return Entry::PlaySlotMachine;
    }
    if (ReversiArea.Contains(column, row)) {
      return Entry::PlayReversi;
    }
    if (PairsArea.Contains(column, row)) {
      return Entry::PlayPairs;
    }
    if (BackArea.Contains(column, row)) {
      screen.DrawPiece(art::BackButton.x, art::BackButton.y, art::BitmapId::Sprite, art::PressedCap(art::GameKeyCap));
      screen.Pause(20);
      DrawPicture(program, art::CalculatorPicture);
      program.wideWindow = 1;
      ToggleWindowWidth(program);
      // A press still held would land on the calculator's game key and reopen the menu.
      screen.WaitForRelease(0);
      return Entry::ShowCalculator;
    }
  }
}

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
