// The game menu.
#include "shell/game_menu.h"

#include "art/regions.h"
#include "core/arithmetic.h"
#include "shell/width_toggle.h"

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

}  // namespace

Entry OpenGameMenu(Program& program) {
  program.wideWindow = false;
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
    // The cell of the menu's 8 x 8 pointer grid, read before the right button, as every loop reads it.
    const int column = quib::FloorDiv(x, 8);
    const int row = quib::FloorDiv(y, 8);
    CheckRightButton(program);
    if (!screen.ButtonDown(0)) {
      continue;
    }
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
      program.wideWindow = true;
      ToggleWindowWidth(program);
      // A press still held would land on the calculator's game key and reopen the menu.
      screen.WaitForRelease(0);
      return Entry::ShowCalculator;
    }
  }
}

}  // namespace shell
