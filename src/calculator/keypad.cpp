// The calculator screen's polling loop.
#include "calculator/keypad.h"

#include <string_view>

#include "art/regions.h"
#include "core/arithmetic.h"
#include "shell/game_menu.h"

namespace calculator {

namespace {

// The keypad's top edge on the 8 x 8 pointer grid.
constexpr int KeypadTop = 32;

}  // namespace

std::array<std::string, 11> BuildKeypadRows() {
  // Each key is three cells wide and two high, with a blank cell between keys.
  const std::string top = "777 888 999 /// AAA";
  const std::string second = "444 555 666 *** CCC";
  const std::string third = "111 222 333 ---    ";
  const std::string bottom = "000 ... === +++ GGG";
  return {top, top, "", second, second, "", third, third, "", bottom, bottom};
}

int CapNumber(char key) {
  static constexpr std::string_view Others = ".+-*/=AC";
  if (key >= '0' && key <= '9') {
    return key - '0';
  }
  const std::size_t at = Others.find(key);
  return at == std::string_view::npos ? 0 : 10 + static_cast<int>(at);
}

shell::Entry ShowCalculator(shell::Program& program) {
  screen::Services& screen = program.screen;
  screen.DrawPiece(0, 0, art::BitmapId::Artwork, art::CalculatorPicture);
  program.previousKey = program.currentKey;
  for (;;) {
    const int x = screen.MouseX();
    const int y = screen.MouseY();
    program.pointerColumn = quib::FloorDiv(x, 8);
    program.pointerRow = quib::FloorDiv(y - KeypadTop, 8);
    shell::CheckRightButton(program);
    if (!screen.ButtonDown(0)) {
      continue;
    }
    const int column = program.pointerColumn;
    const int row = program.pointerRow;
    if (column < 1 || column > 19 || row < 0 || row > 10) {
      continue;  // outside the keypad: no redraw, no wait
    }
    const std::string& keys = program.KeypadRows[row];
    program.currentKey = keys.empty() ? '\0' : keys[column - 1];

    if (program.currentKey == 'G') {
      screen.DrawPiece(art::BackButton.x, art::BackButton.y, art::BitmapId::Sprite, art::PressedCap(art::GameKeyCap));
      screen.Pause(10);
      screen.WaitForRelease(0);
      return shell::Entry::OpenGameMenu;
    }

    const KeyOutcome outcome = ApplyKey(program.registers, program.currentKey, program.previousKey);
    if (outcome.display) {
      screen.SetDisplay(*outcome.display);
    }
    if (!outcome.taken) {
      return shell::Entry::ShowCalculator;
    }
    screen.DrawPiece((column / 4) * 32 + 8, (row / 3) * 24 + KeypadTop, art::BitmapId::Sprite,
                     art::PressedCap(CapNumber(program.currentKey)));
    screen.Pause(4);
    screen.WaitForRelease(0);
    return shell::Entry::ShowCalculator;
  }
}

}  // namespace calculator
