// The slot machine: its screen.
#include "slots/slot_machine.h"

#include "shell/game_menu.h"

namespace slots {

shell::Entry PlaySlotMachine(shell::Program& program) {
  shell::BlackoutGameArea(program);
  shell::WhiteoutGameArea(program);
  return shell::Entry::ShowGameMenu;
}

}  // namespace slots
