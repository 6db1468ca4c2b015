// Reversi against the robot: its screen.
#include "reversi/reversi.h"

#include "shell/game_menu.h"

namespace reversi {

shell::Entry PlayReversi(shell::Program& program) {
  shell::BlackoutGameArea(program);
  shell::WhiteoutGameArea(program);
  return shell::Entry::ShowGameMenu;
}

}  // namespace reversi
