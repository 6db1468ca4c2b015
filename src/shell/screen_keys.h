// What the screens' key tables are written in: the press a mouse would make at a place of the
// screen, or a move of the keyboard's cursor over the screen's buttons, squares or cards. The press
// then takes the mouse's own path, so the screens' rules never learn that a key or a reader made it.
#pragma once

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

}  // namespace shell::keys
