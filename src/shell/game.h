// What a game is to the rest of the program: the one descriptor each game folder exports, which the
// menu, the keys and the top walk without naming any game.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "art/pieces.h"
#include "art/regions.h"
#include "screen/keys.h"

namespace shell {

struct Program;

// Every screen is entered afresh and names the screen to enter next; nothing returns to the screen
// it left. PlayGame enters the game the menu chose.
enum class Entry { StartUp, ShowCalculator, OpenGameMenu, ShowGameMenu, PlayGame };

struct Game {
  std::string_view name;    // as a person calls it: "slot machine"
  art::Rect title;          // its title's place on the menu, in window pixels; a press there plays it
  std::string_view label;   // its title as a screen reader says it
  Entry (*play)(Program&);  // its screen, run until the game ends
  // Every table of keys its screens hand over, and the buttons its screens offer at times besides
  // those its panel shows.
  std::span<const screen::KeyTable* const> keys;
  std::span<const art::Button> offeredButtons;
  std::string_view keysHelp;  // how its keys play it, as the help says it; empty where the cursor says all
  // Its panel, copied over the whole game area, and the pieces of it a screen reader reads.
  art::Panel panel;
};

// The games on the menu, their titles from the top down, and the menu's keys for them (each title
// by its number, the cursor down the titles, and the back button) and its buttons.
class GameList {
 public:
  explicit GameList(std::span<const Game* const> games);
  GameList(const GameList&) = delete;
  GameList& operator=(const GameList&) = delete;

  std::span<const Game* const> All() const { return games_; }
  const screen::KeyTable& MenuKeys() const { return menuKeys_; }
  // What a screen reader finds on the menu and on each game's panel.
  std::span<const art::Panel* const> Panels() const { return panels_; }

 private:
  std::span<const Game* const> games_;
  std::vector<screen::KeyAction> menuActions_;
  screen::KeyTable menuKeys_;
  std::vector<art::Button> titles_;
  art::Panel menu_;
  std::vector<const art::Panel*> panels_;
};

}  // namespace shell
