// Each screen's keys: the press a mouse would make at a place of the screen, or a move of the
// keyboard's cursor over the screen's buttons, squares or cards; and the buttons a screen reader
// presses where no picture shows one. The press then takes the mouse's own path, so the screens'
// rules never learn that a key or a reader made it.
#pragma once

#include "art/pieces.h"
#include "art/regions.h"
#include "screen/keys.h"

namespace shell::keys {

using screen::Key;
using screen::KeyAction;
using screen::KeyGrid;
using screen::KeyTable;

// A press at the middle of a button.
constexpr KeyAction PressOn(Key key, const art::Rect& button) {
  return {.key = key, .kind = KeyAction::Press, .x = button.x + button.w / 2, .y = button.y + button.h / 2};
}
constexpr KeyAction Do(Key key, KeyAction::Kind kind, int x = 0, int y = 0) {
  return {.key = key, .kind = kind, .x = x, .y = y};
}
// In every game, s has a screen reader say the state of the game (the score, the credits and bet,
// the pairs found).
inline constexpr KeyAction TellState = Do(Key::LetterS, KeyAction::TellState);

// The game menu: the titles by number or by the cursor, and the calculator's game key. Return
// chooses only once an arrow has shown what it chooses.
inline constexpr KeyAction MenuActions[] = {
    PressOn(Key::Digit1, art::SlotMachineTitle), PressOn(Key::Pad1, art::SlotMachineTitle),
    PressOn(Key::Digit2, art::ReversiTitle),     PressOn(Key::Pad2, art::ReversiTitle),
    PressOn(Key::Digit3, art::PairsTitle),       PressOn(Key::Pad3, art::PairsTitle),
    PressOn(Key::LetterG, art::BackButton),      Do(Key::Up, KeyAction::CursorUp),
    Do(Key::Down, KeyAction::CursorDown),        Do(Key::Return, KeyAction::PressAtShownCursor),
    Do(Key::PadEnter, KeyAction::PressAtShownCursor), Do(Key::Space, KeyAction::PressAtShownCursor),
};
// The titles, each with a pixel of the menu's white around it for the outline.
inline constexpr KeyTable Menu{MenuActions,
                               {.left = art::SlotMachineTitle.x - 1, .top = art::SlotMachineTitle.y - 1,
                                .pitchX = 0, .pitchY = art::ReversiTitle.y - art::SlotMachineTitle.y,
                                .width = art::SlotMachineTitle.w + 2, .height = art::SlotMachineTitle.h + 2,
                                .columns = 1, .rows = 3}};

// The slot machine waiting for START: the bet's arrows and START.
inline constexpr KeyAction SlotWaitActions[] = {
    PressOn(Key::Up, art::BetUpArrow),        PressOn(Key::Down, art::BetDownArrow),
    PressOn(Key::Space, art::StartButton),    PressOn(Key::Return, art::StartButton),
    PressOn(Key::PadEnter, art::StartButton), TellState,
};
inline constexpr KeyTable SlotWait{SlotWaitActions};

// The reels spinning: the STOP buttons by number, and Space on the first reel from the left that
// still spins (one table for each).
constexpr KeyAction StopOn(Key key, int reel) { return PressOn(key, art::StopButton(reel)); }
inline constexpr KeyAction SlotSpinActions[3][8] = {
    {StopOn(Key::Space, 0), StopOn(Key::Digit1, 0), StopOn(Key::Digit2, 1), StopOn(Key::Digit3, 2),
     StopOn(Key::Pad1, 0), StopOn(Key::Pad2, 1), StopOn(Key::Pad3, 2), TellState},
    {StopOn(Key::Space, 1), StopOn(Key::Digit1, 0), StopOn(Key::Digit2, 1), StopOn(Key::Digit3, 2),
     StopOn(Key::Pad1, 0), StopOn(Key::Pad2, 1), StopOn(Key::Pad3, 2), TellState},
    {StopOn(Key::Space, 2), StopOn(Key::Digit1, 0), StopOn(Key::Digit2, 1), StopOn(Key::Digit3, 2),
     StopOn(Key::Pad1, 0), StopOn(Key::Pad2, 1), StopOn(Key::Pad3, 2), TellState},
};
inline constexpr KeyTable SlotSpin[3] = {KeyTable{SlotSpinActions[0]}, KeyTable{SlotSpinActions[1]},
                                          KeyTable{SlotSpinActions[2]}};

// The bonus offer: START takes it; Escape collects, as a press anywhere else does (here, on the
// credits).
inline constexpr KeyAction SlotOfferActions[] = {
    PressOn(Key::Space, art::StartButton),    PressOn(Key::Return, art::StartButton),
    PressOn(Key::PadEnter, art::StartButton), PressOn(Key::Escape, art::SlotCreditBox), TellState,
};
inline constexpr KeyTable SlotOffer{SlotOfferActions};
// A screen reader's button for what Escape does there; START takes the offer as ever.
inline constexpr art::Button SlotOfferButtons[] = {{"collect", art::SlotCreditBox}};

// Reversi: the cursor over the squares, a to h then 1 to 8 as the coordinates, and p for the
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
inline constexpr art::Button ReversiChoiceButtons[] = {{"who begins", art::MessageLine}};
inline constexpr art::Button ReversiMatchButtons[] = {{"pass", OffTheBoard}};
// Square (1, 1) and on, the outline on the grid lines around each square.
inline constexpr KeyTable Reversi{ReversiActions,
                                  {.left = art::BoardSquare(1, 1).x, .top = art::BoardSquare(1, 1).y,
                                   .pitchX = art::SquareSize, .pitchY = art::SquareSize,
                                   .width = art::SquareSize + 1, .height = art::SquareSize + 1, .columns = 8,
                                   .rows = 8}};

// Pairs: the cursor over the cards; a pick once an arrow has shown the cursor.
inline constexpr KeyAction PairsActions[] = {
    Do(Key::Left, KeyAction::CursorLeft),        Do(Key::Right, KeyAction::CursorRight),
    Do(Key::Up, KeyAction::CursorUp),            Do(Key::Down, KeyAction::CursorDown),
    Do(Key::Space, KeyAction::PressAtShownCursor),    Do(Key::Return, KeyAction::PressAtShownCursor),
    Do(Key::PadEnter, KeyAction::PressAtShownCursor), TellState,
};
// The outline two pixels deep on the seam around the card, its edge and its neighbours', so that it
// stands out from the striped backs and hides none of a card's picture.
inline constexpr KeyTable Pairs{PairsActions,
                                {.left = art::CardTable.x - 1, .top = art::CardTable.y - 1, .pitchX = art::CardWidth,
                                 .pitchY = art::CardHeight, .width = art::CardWidth + 2, .height = art::CardHeight + 2,
                                 .columns = sizes::TableColumns, .rows = sizes::TableRows, .ring = 2}};

}  // namespace shell::keys
