// The program-wide state every screen shares, and the names of the entry points.
#pragma once

#include <array>
#include <string>

#include "calculator/engine.h"
#include "reversi/reversi_rules.h"
#include "screen/services.h"

namespace shell {

// Every screen is entered afresh and names the screen to enter next; nothing returns to the screen it left.
enum class Entry { StartUp, ShowCalculator, OpenGameMenu, ShowGameMenu, PlaySlotMachine, PlayReversi, PlayPairs };

struct Program {
  explicit Program(screen::Services& services) : screen(services) {}

  screen::Services& screen;
  int wideWindow = 0;
  int pointerColumn = 0;
  int pointerRow = 0;
  char currentKey = '\0';  // '\0' is the empty key
  char previousKey = '\0';
  calculator::Registers registers;
  std::array<std::string, 11> KeypadRows;
  std::array<std::string, 6> RatingTexts;
  reversi::SquareOrder SquareOrder;  // the robot's preference lists
};

}  // namespace shell
