// The calculator screen's polling loop: the mouse and the keyboard on the keypad, copy and paste.
#include "calculator/keypad.h"

#include <array>
#include <optional>
#include <string_view>

#include "art/regions.h"
#include "core/arithmetic.h"
#include "shell/width_toggle.h"

namespace calculator {

namespace {

// The keypad's top edge on the 8 x 8 pointer grid: the top of its first row of caps.
constexpr int KeypadTop = art::KeyRowY[0];

// The key code under each cell of the pointer grid, row by row from the keypad's top edge and
// from column 1: each key is three cells wide and two high, with a blank cell between keys.
constexpr std::string_view KeypadTopRow = "777 888 999 /// AAA";
constexpr std::string_view KeypadSecondRow = "444 555 666 *** CCC";
constexpr std::string_view KeypadThirdRow = "111 222 333 ---    ";
constexpr std::string_view KeypadBottomRow = "000 ... === +++ GGG";
constexpr std::array<std::string_view, 11> KeypadRows = {
    KeypadTopRow, KeypadTopRow, "", KeypadSecondRow, KeypadSecondRow, "", KeypadThirdRow, KeypadThirdRow, "",
    KeypadBottomRow, KeypadBottomRow};

// The keyboard's keys and the key codes of the caps they press. BackSpace clears the entry, as
// C does: the keypad has no key that takes back one digit, and C is the one that undoes no more
// than the number being typed.
struct KeyboardKey {
  screen::Key key;
  char code;
};
constexpr KeyboardKey KeyboardMap[] = {
    {screen::Key::Digit0, '0'},      {screen::Key::Digit1, '1'},       {screen::Key::Digit2, '2'},
    {screen::Key::Digit3, '3'},      {screen::Key::Digit4, '4'},       {screen::Key::Digit5, '5'},
    {screen::Key::Digit6, '6'},      {screen::Key::Digit7, '7'},       {screen::Key::Digit8, '8'},
    {screen::Key::Digit9, '9'},      {screen::Key::Pad0, '0'},         {screen::Key::Pad1, '1'},
    {screen::Key::Pad2, '2'},        {screen::Key::Pad3, '3'},         {screen::Key::Pad4, '4'},
    {screen::Key::Pad5, '5'},        {screen::Key::Pad6, '6'},         {screen::Key::Pad7, '7'},
    {screen::Key::Pad8, '8'},        {screen::Key::Pad9, '9'},         {screen::Key::Period, '.'},
    {screen::Key::Comma, '.'},       {screen::Key::PadDecimal, '.'},   {screen::Key::Plus, '+'},
    {screen::Key::PadAdd, '+'},      {screen::Key::Minus, '-'},        {screen::Key::PadSubtract, '-'},
    {screen::Key::Asterisk, '*'},    {screen::Key::PadMultiply, '*'},  {screen::Key::LetterX, '*'},
    {screen::Key::Slash, '/'},       {screen::Key::PadDivide, '/'},    {screen::Key::Equal, '='},
    {screen::Key::Return, '='},      {screen::Key::PadEnter, '='},     {screen::Key::Escape, 'A'},
    {screen::Key::Delete, 'C'},      {screen::Key::BackSpace, 'C'},    {screen::Key::LetterG, 'G'},
};

// A cell of the 8 x 8 pointer grid, rows counted from the keypad's top edge.
struct GridCell {
  int column;
  int row;
};

// Where a keyboard key presses the keypad: the top-left cell of its cap; nothing for a key
// that presses no cap.
std::optional<GridCell> CapOfKey(screen::KeyStroke stroke) {
  if (stroke.ctrl) return std::nullopt;
  for (const KeyboardKey& entry : KeyboardMap) {
    if (entry.key != stroke.key) continue;
    for (int row = 0; row < static_cast<int>(KeypadRows.size()); ++row) {
      const std::size_t at = KeypadRows[row].find(entry.code);
      if (at != std::string_view::npos) return GridCell{static_cast<int>(at) + 1, row};
    }
  }
  return std::nullopt;
}

// Ctrl+V: the clipboard's number goes in as if its keys were typed, one after another; a text
// that is not a plain number changes nothing.
void Paste(shell::Program& program) {
  screen::Services& screen = program.screen;
  const std::optional<std::string> keys = PastedKeys(screen.ClipboardText());
  if (!keys) {
    screen.Beep();
    return;
  }
  std::optional<std::string> shown;
  for (const char key : *keys) {
    program.currentKey = key;
    const KeyOutcome outcome = ApplyKey(program.registers, key, program.previousKey);
    program.previousKey = key;
    if (outcome.display) shown = outcome.display;
  }
  if (shown) screen.SetDisplay(*shown);
}

}  // namespace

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
  // The keypad takes the keys itself, from the keyboard's queue.
  screen.SetKeys(nullptr);
  screen.ListenToKeys(true);
  for (;;) {
    const int x = screen.MouseX();
    const int y = screen.MouseY();
    // The pointer's cell of the keypad's grid, read before the right button, as every loop reads it.
    int column = quib::FloorDiv(x, 8);
    int row = quib::FloorDiv(y - KeypadTop, 8);
    shell::CheckRightButton(program);
    // A key of the keyboard is a second hand on the keypad: it presses its cap as the mouse
    // would, and waits its turn while the mouse or another key holds a cap.
    bool byKeyboard = false;
    if (screen.ButtonDown(0)) {
      if (column < 1 || column > 19 || row < 0 || row > 10) {
        continue;  // outside the keypad: no redraw, no wait
      }
    } else if (const std::optional<screen::KeyStroke> stroke = screen.NextKey()) {
      if (stroke->ctrl && stroke->key == screen::Key::LetterC) {
        screen.SetClipboard(CopiedText(screen.DisplayText()));
        screen.WaitForKeyRelease();
        continue;
      }
      if (stroke->ctrl && stroke->key == screen::Key::LetterV) {
        Paste(program);
        screen.WaitForKeyRelease();
        return shell::Entry::ShowCalculator;
      }
      const std::optional<GridCell> cell = CapOfKey(*stroke);
      if (!cell) {
        screen.DoneWithKey();
        continue;
      }
      column = cell->column;
      row = cell->row;
      byKeyboard = true;
    } else {
      continue;
    }
    const std::string_view keys = KeypadRows[row];
    program.currentKey = keys.empty() ? '\0' : keys[column - 1];

    if (program.currentKey == 'G') {
      screen.DrawPiece(art::BackButton.x, art::BackButton.y, art::BitmapId::Sprite, art::PressedCap(art::GameKeyCap));
      screen.Pause(10);
      screen.WaitForRelease(0);
      // Keys do nothing on the other screens, and what was typed meanwhile is not kept for later.
      screen.ListenToKeys(false);
      return shell::Entry::OpenGameMenu;
    }

    const KeyOutcome outcome = ApplyKey(program.registers, program.currentKey, program.previousKey);
    if (outcome.display) {
      screen.SetDisplay(*outcome.display);
    }
    if (!outcome.taken) {
      return shell::Entry::ShowCalculator;
    }
    // A cap and the gap after it take four columns and three rows of the grid.
    screen.DrawPiece(art::KeyColumnX[column / 4], art::KeyRowY[row / 3], art::BitmapId::Sprite,
                     art::PressedCap(CapNumber(program.currentKey)));
    screen.Pause(4);
    if (byKeyboard) {
      screen.WaitForKeyRelease();
    } else {
      screen.WaitForRelease(0);
    }
    return shell::Entry::ShowCalculator;
  }
}

}  // namespace calculator
