// The program-wide state every screen shares, and the names of the entry points.
#pragma once

#include "calculator/engine.h"
#include "screen/services.h"
#include "shell/language.h"
#include "slots/slot_rules.h"

namespace shell {

// Every screen is entered afresh and names the screen to enter next; nothing returns to the screen it left.
enum class Entry { StartUp, ShowCalculator, OpenGameMenu, ShowGameMenu, PlaySlotMachine, PlayReversi, PlayPairs };

// Where a run begins: the usual start, unless a test asks to begin elsewhere (near the bank's limit, say).
struct StartingState {
  long slotCredits = slots::StartingCredits;  // what every game of the slot machine starts with
  Language language = Language::Japanese;     // the texts of every screen, chosen once at start-up
};

// What crosses screens: the services, how the run began, the window's width, and the
// calculator's registers and last keys, which outlive a visit to the games.
struct Program {
  explicit Program(screen::Services& services, const StartingState& starting = {})
      : screen(services), starting(starting) {}

  screen::Services& screen;
  const StartingState starting;
  bool wideWindow = false;
  char currentKey = '\0';  // '\0' is the empty key
  char previousKey = '\0';
  calculator::Registers registers;

  // The text in the language the program was started in.
  std::string_view In(const Text& text) const { return text.In(starting.language); }
};

}  // namespace shell
