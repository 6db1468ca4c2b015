// The keys of the keyboard that quib tells apart, by the names the X window system gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace screen {

// Every front end reports a key as one of these; a key not listed is not reported at all.
enum class Key : std::uint8_t {
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Pad0, Pad1, Pad2, Pad3, Pad4, Pad5, Pad6, Pad7, Pad8, Pad9,
  Period, Comma, PadDecimal,
  Plus, PadAdd, Minus, PadSubtract, Asterisk, PadMultiply, Slash, PadDivide,
  Equal, Return, PadEnter, Escape, Delete, BackSpace,
  LetterA, LetterB, LetterC, LetterD, LetterE, LetterF, LetterG, LetterH, LetterI, LetterJ, LetterK, LetterL,
  LetterM, LetterN, LetterO, LetterP, LetterQ, LetterR, LetterS, LetterT, LetterU, LetterV, LetterW, LetterX,
  LetterY, LetterZ,
  Up, Down, Left, Right, Space, Menu, ShiftF10,
};
constexpr int KeyCount = static_cast<int>(Key::ShiftF10) + 1;

// A key as it goes down: which, and whether Ctrl was held.
struct KeyStroke {
  Key key = Key::Digit0;
  bool ctrl = false;
  bool operator==(const KeyStroke&) const = default;
};

// The X key name ("KP_7", "asterisk", "Return", "x"); F10 is told apart only with Shift held, and
// named "shift+F10" as xdotool writes it.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

// "ctrl+" before the name while Ctrl is held, as xdotool writes it.
std::string StrokeName(KeyStroke stroke);
std::optional<KeyStroke> StrokeFromName(std::string_view name);

// What a key presses on a screen that is played with the mouse: the press a mouse would make at a
// place, or a move of the keyboard's cursor over a grid of places. A screen hands its table to the
// services; a key it does not list presses nothing.
struct KeyAction {
  enum Kind {
    Press,          // the left button at (x, y)
    CursorLeft, CursorRight, CursorUp, CursorDown,
    PressAtCursor,  // the left button at the middle of the cursor's cell
    PressAtShownCursor,  // the same once a key has shown the cursor; nothing before
    CursorColumn,   // the cursor to column x of its row
    CursorRowPress, // the cursor to row y of its column, and a press there
    TellState,      // nothing on screen: a screen reader says the state of the game
  };
  Key key;
  Kind kind;
  int x = 0;
  int y = 0;
};

// The cursor's cells: cell (c, r) has its top-left corner at (left + c * pitchX, top + r * pitchY)
// and is width x height pixels; its outline is drawn on the cell's edge pixels, `ring` pixels deep.
struct KeyGrid {
  int left = 0, top = 0, pitchX = 0, pitchY = 0, width = 0, height = 0, columns = 0, rows = 0;
  int ring = 1;
};

// A cell of the cursor's grid.
struct KeyCell {
  int column = 0;
  int row = 0;
};

struct KeyTable {
  const KeyAction* actions = nullptr;
  int count = 0;
  KeyGrid grid = {};
  template <int N>
  constexpr KeyTable(const KeyAction (&table)[N], KeyGrid cells = {}) : actions(table), count(N), grid(cells) {}
  constexpr KeyTable(std::span<const KeyAction> table, KeyGrid cells)
      : actions(table.data()), count(static_cast<int>(table.size())), grid(cells) {}
  constexpr KeyTable() = default;
  const KeyAction* Find(Key key) const {
    for (int i = 0; i < count; ++i) {
      if (actions[i].key == key) return &actions[i];
    }
    return nullptr;
  }
};

}  // namespace screen
