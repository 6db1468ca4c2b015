// The pairs game: its screen.
#include "pairs/pairs.h"

#include "shell/game_menu.h"

namespace pairs {

shell::Entry PlayPairs(shell::Program& program) {
  shell::BlackoutGameArea(program);
  shell::WhiteoutGameArea(program);
  return shell::Entry::ShowGameMenu;
}

}  // namespace pairs
