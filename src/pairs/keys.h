// The pairs game's keys: the cursor over the cards.
#pragma once

#include "shell/screen_keys.h"

namespace pairs::keys {

using screen::Key;
using screen::KeyAction;
using screen::KeyTable;
using shell::keys::Do;
using shell::keys::TellState;

// The cursor over the cards; a pick once an arrow has shown the cursor.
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

}  // namespace pairs::keys
