// The program-wide state every screen shares.
#pragma once

#include <optional>

#include "calculator/engine.h"
#include "screen/services.h"
#include "shell/game.h"
#include "shell/language.h"

namespace shell {

// Where a run begins: the usual start, unless a test asks to begin elsewhere (near the bank's limit, say).
struct StartingState {
  std::optional<long> slotCredits = std::nullopt;  // what every game of the slot machine starts with, if not its own
  Language language = Language::Japanese;          // the texts of every screen, chosen once at start-up
  int timeOfDay = 0;  // at launch, in seconds since midnight: the random numbers are seeded from its seconds
};

// What crosses screens: the services, how the run began, the games, the window's width, and the
// calculator's registers and last keys, which outlive a visit to the games.
struct Program {
  explicit Program(screen::Services& services, const StartingState& starting = {}, const GameList* games = nullptr)
      : screen(services), starting(starting), games(games != nullptr ? *games : NoGames()) {}

  screen::Services& screen;
  const StartingState starting;
  const GameList& games;
  const Game* game = nullptr;  // the one the menu chose, which Entry::PlayGame enters
  bool wideWindow = false;
  char currentKey = '\0';  // '\0' is the empty key
  char previousKey = '\0';
  calculator::Registers registers;

  // The text in the language the program was started in.
  std::string_view In(const Text& text) const { return text.In(starting.language); }

 private:
  static const GameList& NoGames() {
    static const GameList none{{}};
    return none;
  }
};

}  // namespace shell
