// Reversi's keys, and the buttons a screen reader presses where no picture shows one.
#pragma once

#include <span>

#include "art/pieces.h"
#include "shell/screen_keys.h"

namespace reversi::keys {

using screen::Key;
using screen::KeyAction;
using screen::KeyTable;
using shell::keys::Do;
using shell::keys::PressOn;
using shell::keys::TellState;

// The cursor over the squares, a to h then 1 to 8 as the coordinates, and p for the
// press outside the board that asks to pass.
inline constexpr art::Rect OffTheBoard{.x = art::GameArea.x + 8, .y = 8, .w = 16, .h = 16};
constexpr KeyAction ColumnKey(int column) {
  return Do(static_cast<Key>(static_cast<int>(Key::LetterA) + column), KeyAction::CursorColumn, column);
}
constexpr KeyAction RowKey(int row) {
  return Do(static_cast<Key>(static_cast<int>(Key::Digit1) + row), KeyAction::CursorRowPress, 0, row);
}
inline constexpr KeyAction ReversiActions[] = {
    Do(Key::Left, KeyAction::CursorLeft),        Do(Key::Right, KeyAction::CursorRight),
    Do(Key::Up, KeyAction::CursorUp),            Do(Key::Down, KeyAction::CursorDown),
    Do(Key::Space, KeyAction::PressAtCursor),    Do(Key::Return, KeyAction::PressAtCursor),
    Do(Key::PadEnter, KeyAction::PressAtCursor), PressOn(Key::LetterP, OffTheBoard), TellState,
    ColumnKey(0), ColumnKey(1), ColumnKey(2), ColumnKey(3), ColumnKey(4), ColumnKey(5), ColumnKey(6), ColumnKey(7),
    RowKey(0),    RowKey(1),    RowKey(2),    RowKey(3),    RowKey(4),    RowKey(5),    RowKey(6),    RowKey(7),
};
// A screen reader's buttons for what the keys do off the board, as presses at the same kind of
// place: while the prompt flickers, a press on it (any press chooses, by the text it finds); in
// the match, the press beside the board that asks to pass.
inline constexpr art::Button ReversiButtons[] = {{"who begins", art::MessageLine}, {"pass", OffTheBoard}};
inline constexpr std::span<const art::Button> ReversiChoiceButtons{ReversiButtons, 1};
inline constexpr std::span<const art::Button> ReversiMatchButtons{ReversiButtons + 1, 1};
// Square (1, 1) and on, the outline on the grid lines around each square.
inline constexpr KeyTable Reversi{ReversiActions,
                                  {.left = art::BoardSquare(1, 1).x, .top = art::BoardSquare(1, 1).y,
                                   .pitchX = art::SquareSize, .pitchY = art::SquareSize,
                                   .width = art::SquareSize + 1, .height = art::SquareSize + 1, .columns = 8,
                                   .rows = 8}};

}  // namespace reversi::keys
